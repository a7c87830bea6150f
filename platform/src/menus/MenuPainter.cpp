/*
 * Sizes and draws pop-up menus and menu bars in two passes that share their data through the
 * items. A layout pass measures the text, or asks the owner, and stores a rectangle in each item;
 * the paint pass reads those rectangles back and measures no text. Layout must therefore run
 * before painting, and again after items, texts or the bar's width change. Both passes use the
 * same fonts, column widths and label splitting, so a change to one of these has to suit both.
 * Pop-up rectangles leave out the window frame, and bar rectangles start at the bar's own corner;
 * the painter adds the offset.
 */
#include "MenuPainter.h"

#include <platform/images.h>
#include <platform/wingdi.h>
#include <platform/winuser.h>

#include <algorithm>

namespace platform::menus {

namespace {

constexpr int kFrame = 3;        // the raised edge and a pixel of margin
constexpr int kCheckColumn = 20; // check marks and bullets
constexpr int kArrowColumn = 16; // the arrow of a sub-menu
constexpr int kTabGap = 12;      // between label and shortcut
constexpr int kBarPadding = 6;   // each side of a menu-bar label

// Measuring happens while windows paint, so it uses a memory DC rather than the screen's.
struct ScreenDC
{
    // Only text is measured with it, so the tiny bitmap a new memory DC starts with is enough. The
    // caller has to select the old font back before this goes out of scope.
    HDC dc = CreateCompatibleDC(nullptr);
    ~ScreenDC() { DeleteDC(dc); }
};

// The label before the first tab, and the shortcut after it.
void SplitText(const std::wstring& text, std::wstring& label, std::wstring& shortcut)
{
    size_t tab = text.find(L'\t');
    // Without a tab, `tab` is npos and substr takes the whole text. "Open\tCtrl+O" gives "Open"
    // and "Ctrl+O"; a second tab would stay in the shortcut.
    label = text.substr(0, tab);
    shortcut = tab == std::wstring::npos ? std::wstring() : text.substr(tab + 1);
}

// Measures with the font currently selected in `dc`, so callers select the normal or bold font
// first. An ampersand that marks a mnemonic adds no width, because DT_NOPREFIX is not given here
// or when drawing.
SIZE TextSize(HDC dc, const std::wstring& text)
{
    RECT r{0, 0, 0, 0};
    // Empty text has no width but still takes the height of a line, read from the font.
    if (text.empty()) {
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        return SIZE{0, tm.tmHeight};
    }
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Translates the stored item state into the flags of DRAWITEMSTRUCT. The selection is passed in
// because it belongs to the menu loop rather than to the item.
UINT OwnerDrawState(const MenuItem& item, bool selected)
{
    UINT s = 0;
    if (selected)
        s |= ODS_SELECTED;
    if (item.state & MF_GRAYED)
        s |= ODS_GRAYED;
    if (item.state & MF_DISABLED)
        s |= ODS_DISABLED;
    if (item.state & MFS_CHECKED)
        s |= ODS_CHECKED;
    if (item.state & MFS_DEFAULT)
        s |= ODS_DEFAULT;
    return s;
}

// Asks the owner once and keeps the answer in the item. Later layouts reuse it for as long as
// `measured` stays set.
void MeasureOwnerDrawn(MenuItem& item, HWND owner)
{
    if (item.measured)
        return;
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, item.MessageId(), 0, 0, item.data};
    // The height is filled in beforehand, so an owner that doesn't answer leaves an item as high
    // as a menu bar, with width 0.
    mis.itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENU));
    if (owner)
        SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    item.drawnWidth = mis.itemWidth;
    item.drawnHeight = mis.itemHeight;
    item.measured = true;
}

// A bar item that shows a bitmap rather than text.
bool IsBitmapItem(const MenuItem& item)
{
    return item.itemBitmap && item.text.empty() && !item.IsSeparator() && !item.IsOwnerDrawn();
}

// These handles are reserved constants rather than real bitmaps, so they are recognised by
// comparison before anything is passed to GetObject.
bool IsBarButton(HBITMAP b)
{
    return b == HBMMENU_MBAR_MINIMIZE || b == HBMMENU_MBAR_MINIMIZE_D || b == HBMMENU_MBAR_RESTORE ||
           b == HBMMENU_MBAR_CLOSE || b == HBMMENU_MBAR_CLOSE_D;
}

// The width LayoutBar reserves for a bitmap item. The 4 added pixels leave 2 on each side, as
// PaintBarBitmap centres the picture. A handle that can't be measured gets the width of an empty
// label, 2 * 6 = 12.
int BitmapItemWidth(HBITMAP b)
{
    if (b == HBMMENU_SYSTEM)
        return GetSystemMetrics(SM_CXSMICON) + 4;
    if (IsBarButton(b))
        return GetSystemMetrics(SM_CXMENUSIZE);
    BITMAP bm{};
    if (b != HBMMENU_CALLBACK && GetObject(b, sizeof bm, &bm))
        return bm.bmWidth + 4;
    return 2 * kBarPadding;
}

// Tries the class's small icon, then its large one, then the stock application icon. A handle that
// is no longer a window goes straight to the last.
HICON SmallIconOf(HWND hwnd)
{
    HICON icon = nullptr;
    if (IsWindow(hwnd)) {
        icon = reinterpret_cast<HICON>(GetClassLongPtr(hwnd, GCLP_HICONSM));
        if (!icon)
            icon = reinterpret_cast<HICON>(GetClassLongPtr(hwnd, GCLP_HICON));
    }
    return icon ? icon : LoadIcon(nullptr, IDI_APPLICATION);
}

// The window icon of a system-menu item, the caption buttons of a maximised document window (pressed
// while selected), or a bitmap of the program's own, centred in the item.
void PaintBarBitmap(const MenuItem& item, HDC dc, const RECT& r, bool selected)
{
    HBITMAP b = item.itemBitmap;
    int width = r.right - r.left, height = r.bottom - r.top;
    // For this handle the item's data is read as the window whose icon is shown.
    if (b == HBMMENU_SYSTEM) {
        int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
        DrawIconEx(dc, r.left + (width - cx) / 2, r.top + (height - cy) / 2,
                   SmallIconOf(reinterpret_cast<HWND>(item.data)), cx, cy, 0, nullptr, DI_NORMAL);
        return;
    }
    if (IsBarButton(b)) {
        UINT glyph = (b == HBMMENU_MBAR_RESTORE)                                    ? DFCS_CAPTIONRESTORE
                     : (b == HBMMENU_MBAR_MINIMIZE || b == HBMMENU_MBAR_MINIMIZE_D) ? DFCS_CAPTIONMIN
                                                                                    : DFCS_CAPTIONCLOSE;
        bool grey = b == HBMMENU_MBAR_MINIMIZE_D || b == HBMMENU_MBAR_CLOSE_D || !item.IsEnabled();
        // Slightly smaller than the space reserved: an item SM_CXMENUSIZE wide leaves one pixel
        // free on each side of the button.
        int bw = GetSystemMetrics(SM_CXMENUSIZE) - 2, bh = GetSystemMetrics(SM_CYMENUSIZE) - 4;
        RECT button{r.left + (width - bw) / 2, r.top + (height - bh) / 2, 0, 0};
        button.right = button.left + bw;
        button.bottom = button.top + bh;
        // A grey button is never drawn pushed, even while it is selected.
        DrawFrameControl(dc, &button, DFC_CAPTION,
                         glyph | (grey ? DFCS_INACTIVE : 0) | (selected && !grey ? DFCS_PUSHED : 0));
        return;
    }
    BITMAP bm{};
    if (b == HBMMENU_CALLBACK || !GetObject(b, sizeof bm, &bm))
        return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, b);
    BitBlt(dc, r.left + (width - bm.bmWidth) / 2, r.top + (height - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight,
           mem, 0, 0, SRCCOPY);
    // The bitmap belongs to the program and can be selected into only one DC at a time, so it is
    // released here before the DC goes.
    SelectObject(mem, old);
    DeleteDC(mem);
}

} // namespace

// Creates both fonts on the first call and returns the same handles from then on. They are shared
// by all menus, so callers must not delete them.
HFONT MenuFont(bool bold)
{
    static HFONT normal = nullptr;
    static HFONT heavy = nullptr;
    if (!normal) {
        NONCLIENTMETRICS ncm{};
        ncm.cbSize = sizeof(ncm);
        LOGFONT lf{};
        if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
            lf = ncm.lfMenuFont;
        else
            GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        normal = CreateFontIndirect(&lf);
        // The bold font differs from the normal one in weight only, so default items keep the
        // menu's face and size.
        lf.lfWeight = FW_BOLD;
        heavy = CreateFontIndirect(&lf);
    }
    return bold ? heavy : normal;
}

int PopupFrame()
{
    return kFrame;
}

// Goes over the items twice: first to find the widest label, shortcut and owner-drawn item, then
// to give each item a rectangle of the common width. The heights are kept in between because the
// width isn't known until the first pass ends.
SIZE LayoutPopup(Menu* menu, HWND owner)
{
    ScreenDC screen;
    HGDIOBJ old = SelectObject(screen.dc, MenuFont(false));
    int labelWidth = 0, shortcutWidth = 0, ownerWidth = 0;
    // The taller of text and check mark sets the line. With text 15 high and a mark 13 high this
    // is max(21, 15) = 21.
    int lineHeight = std::max<int>(TextSize(screen.dc, L"X").cy + 6, GetSystemMetrics(SM_CYMENUCHECK) + 2);
    std::vector<int> heights;
    for (MenuItem& item : menu->items) {
        int h = lineHeight;
        // Tested before the separator, as in PaintPopup, so an owner-drawn separator is measured
        // and drawn by its owner.
        if (item.IsOwnerDrawn()) {
            MeasureOwnerDrawn(item, owner);
            h = static_cast<int>(item.drawnHeight);
            ownerWidth = std::max(ownerWidth, static_cast<int>(item.drawnWidth));
        } else if (item.IsSeparator()) {
            h = 9;
        } else {
            std::wstring label, shortcut;
            SplitText(item.text, label, shortcut);
            // The default item is drawn bold, which is wider, so it is measured in bold too.
            SelectObject(screen.dc, MenuFont((item.state & MFS_DEFAULT) != 0));
            labelWidth = std::max<int>(labelWidth, TextSize(screen.dc, label).cx);
            if (!shortcut.empty())
                shortcutWidth = std::max<int>(shortcutWidth, TextSize(screen.dc, shortcut).cx);
        }
        heights.push_back(h);
    }
    SelectObject(screen.dc, old);
    // The longest label and longest shortcut may come from different items; adding both keeps the
    // two columns apart in every line. Label 80 and shortcut 50 give 20 + 80 + 12 + 50 + 16 = 178.
    int textWidth = kCheckColumn + labelWidth + (shortcutWidth ? kTabGap + shortcutWidth : 0) + kArrowColumn;
    // Owner-drawn items get the check-mark column in front of the width they asked for.
    int width = std::max(textWidth, ownerWidth ? ownerWidth + GetSystemMetrics(SM_CXMENUCHECK) : 0);
    width = std::max(width, 40);
    int y = 0;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        menu->items[i].rect = RECT{0, y, width, y + heights[i]};
        y += heights[i];
    }
    // An empty menu still gets a small window: 40 + 6 wide and 4 + 6 high.
    return SIZE{width + 2 * kFrame, std::max(y, 4) + 2 * kFrame};
}

void PaintPopup(Menu* menu, HDC dc, const RECT& client, HWND owner, int selected)
{
    RECT frame = client;
    FillRect(dc, &frame, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    int savedMode = SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont(false));
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        RECT r = item.rect;
        // Layout counted from inside the frame, so each item moves in by its width.
        OffsetRect(&r, kFrame, kFrame);
        bool sel = static_cast<int>(i) == selected;
        if (item.IsOwnerDrawn()) {
            // The owner gets the rectangle in client coordinates with the frame already added, and
            // is asked to draw the entire item each time. By the Windows convention the window
            // field carries the menu handle.
            DRAWITEMSTRUCT dis{ODT_MENU,
                               0,
                               item.MessageId(),
                               ODA_DRAWENTIRE,
                               OwnerDrawState(item, sel),
                               reinterpret_cast<HWND>(menu->handle),
                               dc,
                               r,
                               item.data};
            if (owner)
                SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
            // The owner draws everything, so no highlight, mark or text is added here.
            continue;
        }
        if (item.IsSeparator()) {
            // A two-pixel band in the middle of the item: for an item from 0 to 9 it runs from 3
            // to 5.
            RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        bool enabled = item.IsEnabled();
        // A disabled item is highlighted as well, but its text stays grey.
        if (sel)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        COLORREF text = !enabled ? GetSysColor(COLOR_GRAYTEXT)
                        : sel    ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                 : GetSysColor(COLOR_MENUTEXT);
        SetTextColor(dc, text);
        if (item.state & MFS_CHECKED) {
            // The glyph is black on white; it is drawn where the check column is and inverted on a
            // highlighted item.
            int cx = GetSystemMetrics(SM_CXMENUCHECK), cy = GetSystemMetrics(SM_CYMENUCHECK);
            RECT mark{r.left + (kCheckColumn - cx) / 2, r.top + (r.bottom - r.top - cy) / 2, 0, 0};
            mark.right = mark.left + cx;
            mark.bottom = mark.top + cy;
            HDC mem = CreateCompatibleDC(dc);
            HBITMAP bmp = CreateCompatibleBitmap(dc, cx, cy);
            HGDIOBJ oldBmp = SelectObject(mem, bmp);
            RECT local{0, 0, cx, cy};
            DrawFrameControl(mem, &local, DFC_MENU,
                             (item.type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK);
            // SRCAND keeps the black glyph and lets the menu show through the white. MERGEPAINT
            // inverts the source and ORs it in, so the glyph turns white and the highlight around
            // it stays.
            BitBlt(dc, mark.left, mark.top, cx, cy, mem, 0, 0, sel ? MERGEPAINT : SRCAND);
            // A bitmap can't be deleted while it is selected, so the old one goes back first.
            SelectObject(mem, oldBmp);
            DeleteObject(bmp);
            DeleteDC(mem);
        }
        std::wstring label, shortcut;
        SplitText(item.text, label, shortcut);
        SelectObject(dc, MenuFont((item.state & MFS_DEFAULT) != 0));
        // Label and shortcut share this rectangle, one aligned left and the other right. They
        // don't meet because layout made room for both.
        RECT tr{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
        auto draw = [&](const std::wstring& s, UINT align) {
            // The light copy is drawn first so that the grey text lies on top of it. A highlighted
            // item goes without, and the text colour is put back for the real text.
            if (!enabled && !sel) {
                // The engraved look: a highlight copy one pixel down and right.
                RECT shadow = tr;
                OffsetRect(&shadow, 1, 1);
                SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
                DrawText(dc, s.c_str(), static_cast<int>(s.size()), &shadow,
                         DT_SINGLELINE | DT_VCENTER | align);
                SetTextColor(dc, text);
            }
            DrawText(dc, s.c_str(), static_cast<int>(s.size()), &tr, DT_SINGLELINE | DT_VCENTER | align);
        };
        draw(label, DT_LEFT);
        if (!shortcut.empty())
            draw(shortcut, DT_RIGHT);
        if (item.popup) {
            int cx = GetSystemMetrics(SM_CXMENUCHECK), cy = GetSystemMetrics(SM_CYMENUCHECK);
            RECT arrow{r.right - kArrowColumn, r.top + (r.bottom - r.top - cy) / 2, 0, 0};
            arrow.right = arrow.left + cx;
            arrow.bottom = arrow.top + cy;
            HDC mem = CreateCompatibleDC(dc);
            HBITMAP bmp = CreateCompatibleBitmap(dc, cx, cy);
            HGDIOBJ oldBmp = SelectObject(mem, bmp);
            RECT local{0, 0, cx, cy};
            DrawFrameControl(mem, &local, DFC_MENU, DFCS_MENUARROW);
            // The same raster operations as for the check mark, so the arrow is black normally and
            // white on the highlight.
            BitBlt(dc, arrow.left, arrow.top, cx, cy, mem, 0, 0, sel ? MERGEPAINT : SRCAND);
            SelectObject(mem, oldBmp);
            DeleteObject(bmp);
            DeleteDC(mem);
        }
    }
    SelectObject(dc, oldFont);
    SetBkMode(dc, savedMode);
}

// Fills rows from left to right and starts a new one when an item doesn't fit or asks for a break.
// Rectangles are final only after finishRow has handled their row.
int LayoutBar(Menu* menu, int width)
{
    ScreenDC screen;
    HGDIOBJ old = SelectObject(screen.dc, MenuFont(false));
    int rowHeight = GetSystemMetrics(SM_CYMENU);
    int x = 0, y = 0;
    // Items from a right-justified one to the end of its row go to the right end of that row.
    int justifyFrom = -1;
    // `end` is one past the row's last item. With a width of 400, a right-justified item at 100
    // and a row ending at 150, everything from that item on moves by 250 and ends at 400. A row
    // already wider than the bar stays where it is.
    auto finishRow = [&](size_t end) {
        if (justifyFrom < 0 || end == 0)
            return;
        int shift = width - menu->items[end - 1].rect.right;
        if (shift > 0)
            for (size_t k = static_cast<size_t>(justifyFrom); k < end; ++k)
                OffsetRect(&menu->items[k].rect, shift, 0);
        justifyFrom = -1;
    };
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        std::wstring label, shortcut;
        SplitText(item.text, label, shortcut);
        // Only the label counts, as PaintBar doesn't draw shortcuts. A label 30 wide takes 30 + 2
        // * 6 = 42.
        int w = TextSize(screen.dc, label).cx + 2 * kBarPadding;
        if (item.IsSeparator())
            w = kBarPadding;
        else if (IsBitmapItem(item))
            w = BitmapItemWidth(item.itemBitmap);
        // The test for x > 0 keeps an item wider than the whole bar from leaving an empty row
        // before it. The old row must be finished before x and y move on.
        if (x > 0 && (x + w > width || (item.type & (MFT_MENUBREAK | MFT_MENUBARBREAK)))) {
            finishRow(i);
            x = 0;
            y += rowHeight;
        }
        // Checked after the wrap, so the item counts for the row it really lands in. The first
        // such item in a row sets the start, and later ones move along with it.
        if ((item.type & MFT_RIGHTJUSTIFY) && justifyFrom < 0)
            justifyFrom = static_cast<int>(i);
        item.rect = RECT{x, y, x + w, y + rowHeight};
        x += w;
    }
    finishRow(menu->items.size());
    SelectObject(screen.dc, old);
    // One more pixel than the rows need. An empty menu still has the height of one row.
    return y + rowHeight + 1;
}

void PaintBar(Menu* menu, HDC dc, const RECT& bar, HWND owner)
{
    RECT fill = bar;
    FillRect(dc, &fill, GetSysColorBrush(COLOR_MENU));
    int savedMode = SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont(false));
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        // In a bar a separator is just a gap.
        if (item.IsSeparator())
            continue;
        RECT r = item.rect;
        OffsetRect(&r, bar.left, bar.top);
        // An item is lit either by the menu loop, through barSelection, or by the program, through
        // its MFS_HILITE state.
        bool sel = static_cast<int>(i) == menu->barSelection || (item.state & MFS_HILITE);
        // Bitmap items get no highlight behind them; caption buttons show the selection by looking
        // pressed.
        if (IsBitmapItem(item)) {
            PaintBarBitmap(item, dc, r, sel);
            continue;
        }
        if (sel)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, !item.IsEnabled() ? GetSysColor(COLOR_GRAYTEXT)
                         : sel             ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                           : GetSysColor(COLOR_MENUTEXT));
        std::wstring label, shortcut;
        SplitText(item.text, label, shortcut);
        DrawText(dc, label.c_str(), static_cast<int>(label.size()), &r,
                 DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    SelectObject(dc, oldFont);
    SetBkMode(dc, savedMode);
}

} // namespace platform::menus
