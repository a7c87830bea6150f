// The tab control: tabs (or buttons) laid out in a row, wrapped into rows with TCS_MULTILINE, over a
// display area; a single row wider than the control scrolls by an up-down child with id 1.
#include "ControlCommon.h"

#include <platform/ctltab.h>
#include <platform/ctlupdown.h>
#include <platform/imagelist.h>

#include <algorithm>
#include <vector>

namespace platform::controls {

namespace {

// One tab: what the application set, plus the place Layout gave it.
struct TabItem
{
    std::wstring text;
    // A negative index means no image, and then no room is reserved for one.
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0;
    // In client coordinates and valid only after Layout. Tabs scrolled off to the left have
    // negative positions.
    RECT rect{};
};

// Per-window state of the tab control. Layout derives the item rectangles, rows, first and upDown
// from the other fields; painting, hit testing and scrolling only read the results. Code that
// changes the items, font, padding, sizes or images must therefore run Layout before those are
// used again.
struct TabState
{
    HFONT font = nullptr;
    HIMAGELIST images = nullptr;
    std::vector<TabItem> items;
    // The selected tab, or -1 for none. With tabs the focus moves along with the selection, while
    // TCM_SETCURFOCUS can move it alone among buttons.
    int cur = -1;
    int focus = -1;
    int first = 0; // the first tab shown when the row scrolls
    int rows = 1;
    SIZE padding{6, 3};
    // Zero means automatic: the height then comes from font and image, and the width of
    // fixed-width tabs from kDefaultFixedWidth.
    SIZE itemSize{0, 0};
    // Exists only while a single row overflows, so other methods test it to learn whether the row
    // scrolls.
    HWND upDown = nullptr;
};

constexpr int kTabTop = 2;     // room for the selected tab to stand out
constexpr int kButtonGap = 3;  // between buttons
constexpr int kFrameInset = 4; // from the window's edges to the display area
constexpr int kDefaultFixedWidth = 96;

bool Buttons(HWND hwnd)
{
    return (StyleOf(hwnd) & TCS_BUTTONS) != 0;
}

// Gives 0 by 0 without an image list, so callers can add the result without a check.
SIZE ImageSize(TabState* s)
{
    int cx = 0, cy = 0;
    if (s->images)
        ImageList_GetIconSize(s->images, &cx, &cy);
    return {cx, cy};
}

// A set item height wins. Otherwise the taller of text line and image is padded above and below: a
// line of 16 with padding 3 gives 22.
int RowHeight(HWND hwnd, TabState* s)
{
    if (s->itemSize.cy > 0)
        return s->itemSize.cy;
    return std::max<int>(LineHeight(hwnd, s->font), ImageSize(s).cy) + 2 * s->padding.cy;
}

// The DC must already have the control's font selected, since the text is measured with it. Text
// of 40 pixels with padding 6 and a 16 pixel image takes 40 + 12 + 16 + 6 = 74. The set item width
// counts only with TCS_FIXEDWIDTH.
int TabWidth(HWND hwnd, TabState* s, HDC dc, const TabItem& item)
{
    if (StyleOf(hwnd) & TCS_FIXEDWIDTH)
        return s->itemSize.cx > 0 ? s->itemSize.cx : kDefaultFixedWidth;
    SIZE extent{};
    GetTextExtentPoint32(dc, item.text.c_str(), static_cast<int>(item.text.size()), &extent);
    int width = extent.cx + 2 * s->padding.cx;
    if (s->images && item.image >= 0)
        width += ImageSize(s).cx + s->padding.cx;
    return width;
}

// Relies on the row count of the last Layout. For two rows of 22, buttons take 2 * 25 = 50 and
// tabs 2 * 22 + 2 = 46.
int TabAreaHeight(HWND hwnd, TabState* s)
{
    int rh = RowHeight(hwnd, s);
    return Buttons(hwnd) ? s->rows * (rh + kButtonGap) : s->rows * rh + kTabTop;
}

int UpDownWidth()
{
    return 2 * GetSystemMetrics(SM_CXVSCROLL);
}

// Places every tab, and shows or hides the scrolling arrows of a single row that does not fit.
void Layout(HWND hwnd, TabState* s)
{
    RECT c;
    GetClientRect(hwnd, &c);
    DWORD style = StyleOf(hwnd);
    bool buttons = Buttons(hwnd), multiline = (style & TCS_MULTILINE) != 0;
    int rh = RowHeight(hwnd, s);
    int gap = buttons ? kButtonGap : 0;
    int left = buttons ? 0 : kTabTop;
    // Widths are measured once up front with the control's font, as both the overflow test and the
    // placing need them.
    HDC dc = GetDC(hwnd);
    HGDIOBJ oldFont = SelectObject(dc, EffectiveFont(s->font));
    std::vector<int> widths;
    for (const TabItem& item : s->items)
        widths.push_back(TabWidth(hwnd, s, dc, item));
    SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);

    int total = left;
    for (int w : widths)
        total += w + gap;
    // With three tabs of 80 in a client 200 wide the total is 2 + 240 = 242, so the row overflows.
    // With TCS_MULTILINE it wraps instead.
    bool overflow = !multiline && total > c.right && !widths.empty();
    int maxFirst = 0;
    if (overflow) {
        // Looks from the last tab backwards for the furthest useful scroll position, where the
        // final tabs just fill the space beside the arrows. With tabs of 80, a client of 200 and
        // arrows of 34, avail is 164: two tabs fit, a third does not, and maxFirst is 1. If even
        // the last tab is too wide, it stays the limit.
        int avail = c.right - UpDownWidth() - left, tail = 0;
        maxFirst = static_cast<int>(widths.size()) - 1;
        for (int i = maxFirst; i >= 0 && tail + widths[static_cast<size_t>(i)] <= avail; --i) {
            tail += widths[static_cast<size_t>(i)] + gap;
            maxFirst = i;
        }
    }
    // Tabs may have gone or the window may have grown since the last layout, so the scroll
    // position is brought back into range, or to 0 when everything fits.
    s->first = overflow ? std::clamp(s->first, 0, maxFirst) : 0;

    int x = left, row = 0;
    // Starts far enough left for tab number first to land at the margin. With first = 1 and a tab
    // of 80, x starts at 2 - 80 = -78 and the second tab at 2.
    for (int i = 0; i < s->first; ++i)
        x -= widths[static_cast<size_t>(i)] + gap;
    std::vector<int> rowOf;
    for (size_t i = 0; i < widths.size(); ++i) {
        // The x > left test keeps a tab wider than the control on the row it starts, where
        // otherwise an empty row would be left above it.
        if (multiline && x > left && x + widths[i] > c.right) {
            x = left;
            ++row;
        }
        s->items[i].rect = {x, 0, x + widths[i], rh};
        rowOf.push_back(row);
        x += widths[i] + gap;
    }
    s->rows = row + 1;
    // The tops are set in a second pass over the recorded rows. TCS_BOTTOM mirrors them so that
    // row 0 lies nearest the bottom edge: with a client 300 high and rows of 22, its top is 300 -
    // 2 - 22 = 276.
    for (size_t i = 0; i < widths.size(); ++i) {
        int top = buttons ? rowOf[i] * (rh + kButtonGap) : kTabTop + rowOf[i] * rh;
        if (style & TCS_BOTTOM)
            top = c.bottom - top - rh;
        s->items[i].rect.top = top;
        s->items[i].rect.bottom = top + rh;
    }

    if (overflow) {
        int top = (style & TCS_BOTTOM) ? c.bottom - kTabTop - rh : kTabTop;
        if (!s->upDown)
            s->upDown = CreateWindowEx(0, UPDOWN_CLASS, nullptr, WS_CHILD | WS_VISIBLE | UDS_HORZ, 0, 0, 0, 0,
                                       hwnd, reinterpret_cast<HMENU>(1), nullptr, nullptr);
        SetWindowPos(s->upDown, nullptr, c.right - UpDownWidth(), top, UpDownWidth(), rh - 2,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // The range ends at maxFirst so the arrows stop at the last useful position, and the
        // position is sent as well because clamping or EnsureVisible may have changed first.
        SendMessage(s->upDown, UDM_SETRANGE32, 0, maxFirst);
        SendMessage(s->upDown, UDM_SETPOS32, 0, s->first);
    } else if (s->upDown) {
        // The field is cleared before the window is destroyed, because DestroyWindow sends
        // messages while it runs and their handlers must not meet the dying handle.
        HWND upDown = s->upDown;
        s->upDown = nullptr;
        DestroyWindow(upDown);
    }
}

// For changes that can move tabs: the layout comes first so that the repaint uses the new
// rectangles.
void Changed(HWND hwnd, TabState* s)
{
    Layout(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Also rejects -1, the mark for no tab, so callers can pass cur, focus or a hit test result
// unchecked.
bool Valid(TabState* s, int index)
{
    return index >= 0 && index < static_cast<int>(s->items.size());
}

// Scrolls a single row so that `index` is wholly in view.
void EnsureVisible(HWND hwnd, TabState* s, int index)
{
    // Without the arrows the row is not scrolled, so there is nothing to do.
    if (!s->upDown || !Valid(s, index))
        return;
    RECT c;
    GetClientRect(hwnd, &c);
    int avail = c.right - UpDownWidth();
    if (index < s->first)
        s->first = index;
    // The rectangles still reflect the old scroll position, so they are laid out again before the
    // loop reads them.
    Layout(hwnd, s);
    // Scrolls one tab at a time until the right edge clears the arrows. With tabs of 80 and avail
    // 166, tab 2 ends at 242 for first = 0 and at 162 for first = 1, where the loop stops. A tab
    // wider than the space ends the loop once it is the first one shown.
    while (s->first < index && s->items[static_cast<size_t>(index)].rect.right > avail) {
        ++s->first;
        Layout(hwnd, s);
    }
}

// Sends WM_NOTIFY and returns the parent's answer, or 0 without a parent. For a larger structure
// the caller passes its embedded header, which must be the first member, since the parent gets the
// header's address and casts it back.
LRESULT Notify(HWND hwnd, int code, NMHDR* header = nullptr)
{
    NMHDR own{};
    NMHDR* nm = header ? header : &own;
    nm->hwndFrom = hwnd;
    nm->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    nm->code = static_cast<UINT>(code);
    HWND parent = GetParent(hwnd);
    return parent ? SendMessage(parent, WM_NOTIFY, nm->idFrom, reinterpret_cast<LPARAM>(nm)) : 0;
}

// A change the user asked for: the parent may refuse it.
void SelectByUser(HWND hwnd, TabState* s, int index)
{
    if (!Valid(s, index) || index == s->cur)
        return;
    // A nonzero answer refuses the change, so this is asked before any state is touched.
    if (Notify(hwnd, TCN_SELCHANGING))
        return;
    s->cur = s->focus = index;
    EnsureVisible(hwnd, s, index);
    InvalidateRect(hwnd, nullptr, TRUE);
    // Sent last, so that a parent asking for TCM_GETCURSEL in its handler already gets the new
    // tab.
    Notify(hwnd, TCN_SELCHANGE);
}

// Returns the index of the tab at a client point, or -1. Passing null for flags skips the question
// of which part of the tab was hit.
int HitTest(HWND hwnd, TabState* s, POINT pt, UINT* flags)
{
    RECT c;
    GetClientRect(hwnd, &c);
    // Tabs continue beneath the scrolling arrows, and the covered stretch must not count as a hit.
    int limit = s->upDown ? c.right - UpDownWidth() : c.right;
    for (size_t i = 0; i < s->items.size(); ++i) {
        const RECT& r = s->items[i].rect;
        if (PtInRect(&r, pt) && pt.x >= 0 && pt.x < limit) {
            if (flags) {
                bool icon =
                    s->images && s->items[i].image >= 0 && pt.x < r.left + s->padding.cx + ImageSize(s).cx;
                *flags = icon ? TCHT_ONITEMICON : TCHT_ONITEMLABEL;
            }
            return static_cast<int>(i);
        }
    }
    if (flags)
        *flags = TCHT_NOWHERE;
    return -1;
}

// Converts a window rectangle to its display area, or back when larger is set: the sign flips
// every step, so the two directions undo each other. With one row of 22 on top, 0,0,300,200
// becomes 4,26,296,196, the top being 22 + 2 for the tab area and 2 more.
void AdjustRect(HWND hwnd, TabState* s, BOOL larger, RECT* r)
{
    int area = TabAreaHeight(hwnd, s);
    bool bottom = (StyleOf(hwnd) & TCS_BOTTOM) != 0;
    int inset = Buttons(hwnd) ? 0 : kFrameInset;
    int sign = larger ? -1 : 1;
    r->left += sign * inset;
    r->right -= sign * inset;
    if (bottom) {
        r->top += sign * inset;
        r->bottom -= sign * (area + (Buttons(hwnd) ? 0 : 2));
    } else {
        r->top += sign * (area + (Buttons(hwnd) ? 0 : 2));
        r->bottom -= sign * inset;
    }
}

void PaintTab(HWND hwnd, TabState* s, HDC dc, int index, bool focused)
{
    const TabItem& item = s->items[static_cast<size_t>(index)];
    DWORD style = StyleOf(hwnd);
    bool bottom = (style & TCS_BOTTOM) != 0;
    // TCIS_BUTTONPRESSED draws an item as selected without making it the current one.
    bool selected = index == s->cur || (item.state & TCIS_BUTTONPRESSED);
    RECT r = item.rect;
    if (Buttons(hwnd)) {
        if (selected) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
            DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
        } else if (!(style & TCS_FLATBUTTONS)) {
            RECT e = r;
            DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
        }
    } else {
        if (selected) {
            // The selected tab grows 2 pixels sideways and outwards and 1 towards the display
            // area, where it covers the frame line. On top, 2,2,82,24 becomes 0,0,84,25, which is
            // why Layout leaves kTabTop free at the edge and the left.
            InflateRect(&r, 2, 0);
            if (bottom)
                r.bottom += 2, r.top -= 1;
            else
                r.top -= 2, r.bottom += 1;
        }
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        RECT e = r;
        // The side facing the display area gets no edge, so the tab opens into it.
        DrawEdge(dc, &e, EDGE_RAISED, BF_LEFT | BF_RIGHT | (bottom ? BF_BOTTOM : BF_TOP));
    }
    // Content is placed by the laid-out rectangle, not the grown one, so text and image stay put
    // when the selection changes.
    RECT content = item.rect;
    if (s->images && item.image >= 0) {
        SIZE img = ImageSize(s);
        ImageList_Draw(s->images, item.image, dc, content.left + s->padding.cx,
                       content.top + (content.bottom - content.top - img.cy) / 2, ILD_TRANSPARENT);
        // The text is then centred in what remains beside the image.
        content.left += img.cx + s->padding.cx;
    }
    COLORREF colour = GetSysColor((item.state & TCIS_HIGHLIGHTED) ? COLOR_HIGHLIGHT : COLOR_BTNTEXT);
    DrawControlText(dc, item.text, content, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                    IsWindowEnabled(hwnd) != FALSE, colour);
    if (focused && index == s->focus) {
        RECT f = item.rect;
        InflateRect(&f, -3, -3);
        DrawFocusRect(dc, &f);
    }
}

void Paint(HWND hwnd, TabState* s, HDC dc)
{
    RECT c;
    GetClientRect(hwnd, &c);
    FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
    if (!Buttons(hwnd)) {
        RECT frame = c;
        int area = TabAreaHeight(hwnd, s);
        if (StyleOf(hwnd) & TCS_BOTTOM)
            frame.bottom -= area;
        else
            frame.top += area;
        DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    }
    HGDIOBJ oldFont = SelectObject(dc, EffectiveFont(s->font));
    bool focused = GetFocus() == hwnd;
    for (int i = 0; i < static_cast<int>(s->items.size()); ++i)
        if (i != s->cur)
            PaintTab(hwnd, s, dc, i, focused);
    // The selected tab last, as it overlaps its neighbours and the frame.
    if (Valid(s, s->cur))
        PaintTab(hwnd, s, dc, s->cur, focused);
    SelectObject(dc, oldFont);
}

// The size counts the terminator, so "Hello" with size 4 becomes "Hel". A null buffer or a size
// below 1 is left untouched.
void CopyText(const std::wstring& text, LPWSTR out, int size)
{
    if (!out || size <= 0)
        return;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::copy_n(text.c_str(), n, out);
    out[n] = 0;
}

// Takes over only the fields named in the mask, so the others keep their values. TCM_INSERTITEMW
// relies on this for the defaults of a new tab.
void Apply(TabItem& item, const TCITEMW& in)
{
    if (in.mask & TCIF_TEXT)
        item.text = in.pszText ? in.pszText : L"";
    if (in.mask & TCIF_IMAGE)
        item.image = in.iImage;
    if (in.mask & TCIF_PARAM)
        item.param = in.lParam;
    // Only the bits in dwStateMask change. With TCIS_BUTTONPRESSED (1) set, writing
    // TCIS_HIGHLIGHTED (2) under mask 2 gives 3.
    if (in.mask & TCIF_STATE)
        item.state = (item.state & ~in.dwStateMask) | (in.dwState & in.dwStateMask);
}

} // namespace

LRESULT CALLBACK TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TabState* s = StateFor<TabState>(hwnd, message);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        DetachState<TabState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SIZE:
        Changed(hwnd, s);
        return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        Layout(hwnd, s);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    // Asks the dialog manager to leave the arrow keys to the control, which WM_KEYDOWN uses to
    // move the selection.
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd, message, wParam, [&](HDC dc) { Paint(hwnd, s, dc); });
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        Notify(hwnd, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int index = HitTest(hwnd, s, pt, nullptr);
        // A click beside the tabs does not take the focus; the -1 it yields is then ignored by
        // SelectByUser.
        if (!(StyleOf(hwnd) & TCS_FOCUSNEVER) && index >= 0)
            SetFocus(hwnd);
        SelectByUser(hwnd, s, index);
        return 0;
    }
    case WM_LBUTTONUP:
        Notify(hwnd, NM_CLICK);
        return 0;
    case WM_RBUTTONUP:
        Notify(hwnd, NM_RCLICK);
        return 0;
    case WM_KEYDOWN: {
        NMTCKEYDOWN nm{};
        nm.wVKey = static_cast<WORD>(wParam);
        nm.flags = static_cast<UINT>(HIWORD(lParam));
        // The parent hears of the key before it moves the selection.
        Notify(hwnd, TCN_KEYDOWN, &nm.hdr);
        // With no selection the arrows start from the focused tab, and with neither the right
        // arrow picks tab 0. At either end the next index is invalid and SelectByUser ignores it,
        // so there is no wrapping.
        int from = s->cur >= 0 ? s->cur : s->focus;
        if (wParam == VK_LEFT || wParam == VK_UP)
            SelectByUser(hwnd, s, from - 1);
        else if (wParam == VK_RIGHT || wParam == VK_DOWN)
            SelectByUser(hwnd, s, from + 1);
        return 0;
    }
    case WM_HSCROLL:
        // lParam is null for a window's own scroll bar and would equal an absent upDown, hence the
        // extra null test.
        if (reinterpret_cast<HWND>(lParam) == s->upDown && s->upDown && LOWORD(wParam) == SB_THUMBPOSITION) {
            s->first = static_cast<short>(HIWORD(wParam));
            Changed(hwnd, s);
        }
        return 0;
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(s->items.size());
    case TCM_INSERTITEMW: {
        auto* in = reinterpret_cast<const TCITEMW*>(lParam);
        int index = static_cast<int>(wParam);
        if (!in || index < 0)
            return -1;
        // An index past the end appends.
        index = std::min(index, static_cast<int>(s->items.size()));
        TabItem item;
        Apply(item, *in);
        s->items.insert(s->items.begin() + index, item);
        // The very first tab becomes the selected one, without a notification. Otherwise the marks
        // move along with their tabs: with tab 2 selected, inserting at 1 makes it 3.
        if (s->cur < 0 && s->items.size() == 1)
            s->cur = 0;
        else if (s->cur >= index)
            ++s->cur;
        if (s->focus >= index)
            ++s->focus;
        Changed(hwnd, s);
        return index;
    }
    case TCM_DELETEITEM: {
        int index = static_cast<int>(wParam);
        if (!Valid(s, index))
            return FALSE;
        s->items.erase(s->items.begin() + index);
        // Deleting the marked tab leaves no mark, and no neighbour is selected in its place. Marks
        // further right move down by one.
        for (int* mark : {&s->cur, &s->focus}) {
            if (*mark == index)
                *mark = -1;
            else if (*mark > index)
                --*mark;
        }
        Changed(hwnd, s);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        s->items.clear();
        s->cur = s->focus = -1;
        s->first = 0;
        Changed(hwnd, s);
        return TRUE;
    case TCM_GETITEMW: {
        auto* out = reinterpret_cast<TCITEMW*>(lParam);
        int index = static_cast<int>(wParam);
        if (!out || !Valid(s, index))
            return FALSE;
        const TabItem& item = s->items[static_cast<size_t>(index)];
        if (out->mask & TCIF_TEXT)
            CopyText(item.text, out->pszText, out->cchTextMax);
        if (out->mask & TCIF_IMAGE)
            out->iImage = item.image;
        if (out->mask & TCIF_PARAM)
            out->lParam = item.param;
        if (out->mask & TCIF_STATE)
            out->dwState = item.state & out->dwStateMask;
        return TRUE;
    }
    case TCM_SETITEMW: {
        auto* in = reinterpret_cast<const TCITEMW*>(lParam);
        int index = static_cast<int>(wParam);
        if (!in || !Valid(s, index))
            return FALSE;
        Apply(s->items[static_cast<size_t>(index)], *in);
        Changed(hwnd, s);
        return TRUE;
    }
    case TCM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        int index = static_cast<int>(wParam);
        if (!r || !Valid(s, index))
            return FALSE;
        *r = s->items[static_cast<size_t>(index)].rect;
        return TRUE;
    }
    case TCM_GETCURSEL:
        return s->cur;
    // A change made by the program: unlike SelectByUser it sends no notification and cannot be
    // refused. The result is the previous index, so -1 can mean either a bad index or no earlier
    // selection.
    case TCM_SETCURSEL: {
        int index = static_cast<int>(wParam);
        if (!Valid(s, index))
            return -1;
        int old = s->cur;
        s->cur = s->focus = index;
        EnsureVisible(hwnd, s, index);
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case TCM_GETCURFOCUS:
        return s->focus;
    case TCM_SETCURFOCUS: {
        int index = static_cast<int>(wParam);
        if (!Valid(s, index))
            return 0;
        // Buttons can have the focus moved without being selected, so here only the focus
        // rectangle changes.
        if (Buttons(hwnd)) {
            s->focus = index;
            InvalidateRect(hwnd, nullptr, FALSE);
        } else {
            // Among tabs the focus is the selection.
            SelectByUser(hwnd, s, index);
        }
        return 0;
    }
    case TCM_ADJUSTRECT:
        if (lParam)
            AdjustRect(hwnd, s, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
        return 0;
    case TCM_SETPADDING:
        s->padding = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        Changed(hwnd, s);
        return 0;
    case TCM_SETITEMSIZE: {
        // The old size is worked out before the new one is stored. It reports the real width of
        // the first tab, and the set width only when there are no tabs.
        LRESULT old =
            MAKELONG(static_cast<WORD>(s->items.empty() ? s->itemSize.cx
                                                        : s->items[0].rect.right - s->items[0].rect.left),
                     static_cast<WORD>(RowHeight(hwnd, s)));
        s->itemSize = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        Changed(hwnd, s);
        return old;
    }
    // The previous list goes back to the caller and is not destroyed here.
    case TCM_SETIMAGELIST: {
        HIMAGELIST old = s->images;
        s->images = reinterpret_cast<HIMAGELIST>(lParam);
        Changed(hwnd, s);
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(s->images);
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        return info ? HitTest(hwnd, s, info->pt, &info->flags) : -1;
    }
    case TCM_GETROWCOUNT:
        return s->rows;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

namespace {

// Makes WC_TABCONTROL available through a static object's constructor. CS_DBLCLKS in the class
// style means the second press of a double click arrives as WM_LBUTTONDBLCLK instead of
// WM_LBUTTONDOWN.
struct TabRegistrar
{
    TabRegistrar()
    {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
        wc.lpfnWndProc = TabProc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = WC_TABCONTROL;
        RegisterClass(&wc);
    }
};

const TabRegistrar registrar;

} // namespace

} // namespace platform::controls
