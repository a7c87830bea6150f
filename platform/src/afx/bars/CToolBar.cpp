// The toolbar bar: the toolbar control under a control bar's layout, idle updates, tips and prompts.
#include <afx/CBitmap.h>
#include <afx/CClientDC.h>
#include <afx/CCmdUI.h>
#include <afx/CDC.h>
#include <afx/CFrameWnd.h>
#include <afx/CToolBar.h>

#include <platform/commctrl.h>
#include <platform/imagelist.h>
#include <platform/resources.h>
#include <platform/sysmetrics.h>

#include <algorithm>
#include <climits>

// Runs the toolbar control as a control bar: the control keeps the buttons and draws them, while
// this class decides where rows break, draws the borders and routes the mouse. Button data is read
// from the control when needed and written back by message, so the window must exist for nearly
// everything except setting sizes. Layout first computes a wrap without touching the control and
// applies it only when the bar is really to look that way. Images are cut from a bitmap that is
// kept, so that they can be cut again when the image size changes.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

// clang-format off
BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()
// clang-format on

namespace {

// The width the control gives a separator that names none.
constexpr int kSeparatorWidth = 8;
// Pixels of this light gray in a button bitmap become transparent when AddImages builds the list.
constexpr COLORREF kTransparent = RGB(192, 192, 192);

// The button states the framework reports inverted: TBBS_DISABLED is set when TBSTATE_ENABLED is not.
UINT StyleFrom(const TBBUTTON& b)
{
    // The style is in the low word and the state in the high word. TBSTATE_ENABLED is 4, so an
    // enabled button with no other state gives a high word of 0, and a disabled one gives 4.
    return MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
}

// The state and style of a button as the update of one button changes them.
class CToolCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        // Marks the state as decided by a handler, which keeps DoUpdate from applying its default
        // afterwards.
        m_bEnableChanged = TRUE;
        Change(TBSTATE_ENABLED, bOn ? TBSTATE_ENABLED : 0);
    }
    void SetCheck(int nCheck) override
    {
        // 1 means checked and 2 undetermined; other values clear both. The mask covers both bits,
        // so a button cannot end up with the two together.
        BYTE bits = nCheck == 1 ? TBSTATE_CHECKED : nCheck == 2 ? TBSTATE_INDETERMINATE : 0;
        Change(TBSTATE_CHECKED | TBSTATE_INDETERMINATE, bits);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    // An update handler that sets a text leaves the button's label alone.
    void SetText(LPCTSTR) override {}

private:
    void Change(BYTE mask, BYTE bits)
    {
        HWND hBar = m_pOther->m_hWnd;
        TBBUTTON b{};
        if (!::SendMessage(hBar, TB_GETBUTTON, m_nIndex, reinterpret_cast<LPARAM>(&b)))
            return;
        // Disabling a pressed button: the state 6 (enabled 4, pressed 2) loses bit 4 and becomes
        // 2, and the rule below then clears the pressed bit too, leaving 0.
        BYTE state = static_cast<BYTE>((b.fsState & ~mask) | bits);
        // Disabled buttons are never shown pressed.
        if (!(state & TBSTATE_ENABLED))
            state &= ~TBSTATE_PRESSED;
        // Updates run again and again, mostly with the same result; stopping here avoids a message
        // and a repaint for each unchanged button.
        if (state == b.fsState)
            return;
        TBBUTTONINFO info{};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_BYINDEX | TBIF_STATE;
        info.fsState = state;
        ::SendMessage(hBar, TB_SETBUTTONINFO, m_nIndex, reinterpret_cast<LPARAM>(&info));
    }
};

} // namespace

CToolBar::CToolBar() = default;

CToolBar::~CToolBar()
{
    // The toolbar control does not free an image list it was given, so the list and the bitmap
    // behind it are released here.
    if (m_hImages)
        ImageList_Destroy(m_hImages);
    if (m_hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
}

// ---- Creation ------------------------------------------------------------------------------------------

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    // The rectangle holds four border widths, not coordinates. They and m_dwStyle are set before
    // the window is created, because creation already asks for the client area and OnNcCalcSize
    // reads them then.
    m_cxLeftBorder = rcBorders.left;
    m_cyTopBorder = rcBorders.top;
    m_cxRightBorder = rcBorders.right;
    m_cyBottomBorder = rcBorders.bottom;
    m_dwStyle = dwStyle & CBRS_ALL;
    m_dwCtrlStyle = dwCtrlStyle;
    // The bar's layout places and sizes the control, never the control itself.
    DWORD style = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | WS_CHILD | CCS_NOPARENTALIGN | CCS_NOMOVEY |
                  CCS_NODIVIDER | CCS_NORESIZE;
    if (m_dwStyle & CBRS_TOOLTIPS)
        style |= TBSTYLE_TOOLTIPS;
    return CWnd::CreateEx(0, TOOLBARCLASSNAME, nullptr, style, CRect(0, 0, 0, 0), pParentWnd, nID);
}

int CToolBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CControlBar::OnCreate(lpcs) == -1)
        return -1;
    // The control must know the size of the button structure before any button is added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    // SetSizes only records its values while there is no window; this is where they reach the
    // control.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(m_sizeImage.cx, m_sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(m_sizeButton.cx, m_sizeButton.cy));
    // Docked or floating, the bar's parent is a dock bar: clicks, drop-downs and tips go to the frame.
    if (m_pDockSite)
        SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(m_pDockSite->m_hWnd));
    return 0;
}

// ---- Buttons and images --------------------------------------------------------------------------------

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
    HRSRC hRsrc = hInst ? ::FindResource(hInst, lpszResourceName, RT_TOOLBAR) : nullptr;
    if (!hRsrc)
        return FALSE;
    HGLOBAL hData = ::LoadResource(hInst, hRsrc);
    const auto* words = static_cast<const WORD*>(::LockResource(hData));
    DWORD size = ::SizeofResource(hInst, hRsrc);
    // The resource begins with four words: a version that must be 1, the image width and height,
    // and the number of items. The IDs follow.
    if (!words || size < 4 * sizeof(WORD) || words[0] != 1)
        return FALSE;
    const int count = words[3];
    // The count comes from the data itself, so it is checked against the resource's size before
    // the IDs are read: 10 items need (4 + 10) * 2 = 28 bytes.
    if (size < (4 + static_cast<DWORD>(count)) * sizeof(WORD))
        return FALSE;
    std::vector<UINT> ids(words + 4, words + 4 + count);
    CSize image(words[1], words[2]);
    // An image of 16 by 15 gives buttons of 23 by 21. The sizes must be set before the bitmap is
    // loaded, because AddImages cuts it by m_sizeImage.
    SetSizes(CSize(image.cx + 7, image.cy + 6), image);
    if (!SetButtons(ids.data(), count))
        return FALSE;
    return LoadBitmap(lpszResourceName);
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(lpszResourceName))
        return FALSE;
    // Detach hands over the handle; otherwise the CBitmap would delete the bitmap on return while
    // m_hbmImageWell still refers to it.
    return SetBitmap(reinterpret_cast<HBITMAP>(bitmap.Detach()));
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell)
{
    // On failure the former bitmap and images stay in use and the handle is not taken over; on
    // success this object owns it.
    if (!hbmImageWell || !AddImages(hbmImageWell))
        return FALSE;
    // Setting the same bitmap again must not delete it, hence the comparison.
    if (m_hbmImageWell && m_hbmImageWell != hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
    m_hbmImageWell = hbmImageWell;
    return TRUE;
}

BOOL CToolBar::AddImages(HBITMAP hBitmap)
{
    HIMAGELIST list = ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK, 4, 4);
    if (!list)
        return FALSE;
    if (ImageList_AddMasked(list, hBitmap, kTransparent) < 0) {
        ImageList_Destroy(list);
        return FALSE;
    }
    // The control gets the new list before the old one is destroyed, so it does not refer to a
    // dead list in between.
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    if (m_hImages)
        ImageList_Destroy(m_hImages);
    m_hImages = list;
    Invalidate();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    // Deleting the first button moves the others down, so index 0 is right until none is left.
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons(static_cast<size_t>(std::max(nIDCount, 0)));
    // Images are numbered over real buttons only: for the items button, separator, button, the two
    // buttons get images 0 and 1.
    int image = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        TBBUTTON& b = buttons[i];
        b.iString = -1;
        // Without an ID array each item gets command 0 and so becomes a separator, a placeholder
        // to be filled in later.
        b.idCommand = lpIDArray ? static_cast<int>(lpIDArray[i]) : 0;
        b.fsState = TBSTATE_ENABLED;
        if (b.idCommand == ID_SEPARATOR) {
            // Empty items wait for SetButtonInfo; a separator takes no room from the images.
            b.fsStyle = TBSTYLE_SEP;
        } else {
            b.iBitmap = image++;
        }
    }
    BOOL ok = buttons.empty() ||
              SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    // The count is asked of the control, so it is right even if adding the buttons failed.
    m_nCount = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    return ok;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    // The old image size has to be compared before it is overwritten.
    const bool resized = m_sizeImage.cx != sizeImage.cx || m_sizeImage.cy != sizeImage.cy;
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (!m_hWnd)
        return;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
    // Images of another size need a list of that size, but only our own list: one the program set
    // stays the control's.
    const auto shown = reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST));
    if (resized && m_hImages && m_hbmImageWell && shown == m_hImages)
        AddImages(m_hbmImageWell);
}

void CToolBar::SetHeight(int cyHeight)
{
    CRect inside(0, 0, 0, 0);
    m_cyTopBorder = m_cyBottomBorder = 0;
    CalcInsideRect(inside, TRUE);
    // With its own top and bottom borders at 0, the inside height is 0 or negative and stands for
    // whatever else the frame takes. A height of 30 with buttons of 21 and nothing else taken
    // leaves 9, split into 4 above and 5 below; a height that is too small gives no borders.
    int spare = std::max(0, cyHeight - m_sizeButton.cy + inside.Height());
    m_cyTopBorder = spare / 2;
    m_cyBottomBorder = spare - m_cyTopBorder;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nIDFind));
}

UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON b{};
    // The control refuses an index out of range, and 0 is returned, which is also a separator's
    // ID.
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b)))
        return 0;
    return static_cast<UINT>(b.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)))
        ::SetRectEmpty(lpRect);
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    TBBUTTON b{};
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b)))
        return 0;
    return StyleFrom(b);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    TBBUTTONINFO info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
    info.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
    // The inversion from StyleFrom is undone, so a style of 0 gives an enabled button. The whole
    // state is replaced: a wrap or hidden bit missing from nStyle is lost, and wraps come back
    // only when a layout applies them.
    info.fsState = static_cast<BYTE>(HIWORD(nStyle) ^ TBSTATE_ENABLED);
    SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    TBBUTTON b{};
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b))) {
        nID = nStyle = 0;
        iImage = 0;
        return;
    }
    nID = static_cast<UINT>(b.idCommand);
    nStyle = StyleFrom(b);
    // For a separator this number is its width, not an image; WrapButtons reads it that way too.
    iImage = b.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    TBBUTTONINFO info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_IMAGE | TBIF_STYLE | TBIF_STATE;
    info.idCommand = static_cast<int>(nID);
    // For a separator, pass the wanted width here; with 0 or less, WrapButtons assumes the default
    // width.
    info.iImage = iImage;
    info.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
    info.fsState = static_cast<BYTE>(HIWORD(nStyle) ^ TBSTATE_ENABLED);
    SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText)
{
    TBBUTTONINFO info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    // The cast only satisfies the structure's type, as the control reads the text when setting it.
    // A null text clears the label.
    info.pszText = const_cast<LPWSTR>(lpszText ? lpszText : L"");
    return static_cast<BOOL>(
        SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info)));
}

CString CToolBar::GetButtonText(int nIndex) const
{
    WCHAR text[256] = {};
    TBBUTTONINFO info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = text;
    // The buffer size includes the terminator, so at most 255 characters of a label are returned.
    info.cchText = static_cast<int>(std::size(text));
    if (SendMessage(TB_GETBUTTONINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info)) < 0)
        return CString();
    return CString(text);
}

int CToolBar::GetCount() const
{
    return static_cast<int>(SendMessage(TB_BUTTONCOUNT));
}

// ---- Layout --------------------------------------------------------------------------------------------

CSize CToolBar::WrapButtons(int nWidth, std::vector<bool>& wrap) const
{
    // Works in three passes: measure each item, choose the breaks, then add up the size they give.
    // The control is only read, so a caller can try many widths without the buttons moving. The
    // result covers the buttons alone, without borders.
    const int count = GetCount();
    wrap.assign(static_cast<size_t>(count), false);
    std::vector<TBBUTTON> buttons(static_cast<size_t>(count));
    std::vector<int> widths(static_cast<size_t>(count), 0);
    DWORD packed = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
    const CSize button(LOWORD(packed), HIWORD(packed));
    for (int i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[static_cast<size_t>(i)];
        SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        if (b.fsStyle & TBSTYLE_SEP) {
            // A separator keeps its width in the field that holds the image number of a button.
            widths[static_cast<size_t>(i)] = b.iBitmap > 0 ? b.iBitmap : kSeparatorWidth;
        } else {
            // Text, drop arrows and sized buttons make a button wider than the others.
            RECT r{};
            SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
            widths[static_cast<size_t>(i)] = r.right > r.left ? r.right - r.left : button.cx;
        }
    }
    // A row ends before the button that would pass the width; the item before it carries the wrap.
    int x = 0, last = -1;
    for (int i = 0; i < count; ++i) {
        const TBBUTTON& b = buttons[static_cast<size_t>(i)];
        // Hidden buttons take no room and cannot carry a wrap, so last stays on the visible item
        // before them.
        if (b.fsState & TBSTATE_HIDDEN)
            continue;
        const int w = widths[static_cast<size_t>(i)];
        // Three buttons of 23 in a width of 50: the first two reach 46, the third would reach 69,
        // so the second carries the wrap. A separator does not start a row, and the first button
        // of a row is accepted however wide it is, so a width of 0 puts one button on each row.
        if (!(b.fsStyle & TBSTYLE_SEP) && last >= 0 && x > 0 && x + w > nWidth) {
            // A separator at the end of a row becomes the gap between the rows.
            wrap[static_cast<size_t>(last)] = true;
            x = 0;
        }
        x += w;
        last = i;
    }
    // The size the control's own placement gives these wraps.
    int right = 0, y = 0, bottom = 0;
    x = 0;
    for (int i = 0; i < count; ++i) {
        const TBBUTTON& b = buttons[static_cast<size_t>(i)];
        if (b.fsState & TBSTATE_HIDDEN)
            continue;
        const int w = widths[static_cast<size_t>(i)];
        const bool sep = (b.fsStyle & TBSTYLE_SEP) != 0;
        // A wrapping separator adds its width as height between the rows and does not widen its
        // row: with buttons 21 high and a separator of 8, the next row starts at 29.
        if (sep && wrap[static_cast<size_t>(i)]) {
            y += button.cy + w;
            bottom = std::max(bottom, y);
            x = 0;
            continue;
        }
        x += w;
        right = std::max(right, x);
        bottom = std::max(bottom, y + static_cast<int>(button.cy));
        if (wrap[static_cast<size_t>(i)]) {
            x = 0;
            y += button.cy;
        }
    }
    return CSize(right, bottom);
}

void CToolBar::ApplyWrap(const std::vector<bool>& wrap)
{
    for (size_t i = 0; i < wrap.size(); ++i) {
        TBBUTTON b{};
        if (!SendMessage(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b)))
            continue;
        // Only the wrap bit changes; the enabled, checked and other bits are carried over from the
        // control.
        BYTE state = static_cast<BYTE>(wrap[i] ? (b.fsState | TBSTATE_WRAP) : (b.fsState & ~TBSTATE_WRAP));
        if (state == b.fsState)
            continue;
        TBBUTTONINFO info{};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_BYINDEX | TBIF_STATE;
        info.fsState = state;
        SendMessage(TB_SETBUTTONINFO, i, reinterpret_cast<LPARAM>(&info));
    }
}

CSize CToolBar::Bordered(CSize content, BOOL bHorz) const
{
    CRect inside(0, 0, 0, 0);
    // Starting from an empty rectangle, the inside comes out negative by the size of the edges.
    // With borders of 2 on both sides its width is -4, so content 100 wide becomes 104.
    CalcInsideRect(inside, bHorz);
    return CSize(content.cx - inside.Width(), content.cy - inside.Height());
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    std::vector<bool> wrap;
    // One row along a top or bottom edge, one column along a side.
    CSize size = Bordered(WrapButtons(bHorz ? INT_MAX : 0, wrap), bHorz);
    ApplyWrap(wrap);
    // Stretching replaces only the size along the bar; 32767 stands for as long as there is room.
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

CSize CToolBar::CalcDynamicLayout(int nLength, DWORD nMode)
{
    // A docked bar does not wrap to a length, so the length is ignored and the fixed layout is
    // used, which applies its wraps at once.
    if (nMode & (LM_HORZDOCK | LM_VERTDOCK))
        return CalcFixedLayout(nMode & LM_STRETCH, (nMode & LM_HORZDOCK) != 0);
    std::vector<bool> wrap;
    // The border of empty content is the total width and height of the edges. They are taken off
    // the requested length before wrapping and added again at the end.
    const CSize edges = Bordered(CSize(0, 0), TRUE);
    CSize content;
    if (nMode & LM_MRUWIDTH) {
        content = WrapButtons(m_nMRUWidth - edges.cx, wrap);
    } else if ((nMode & LM_LENGTHY) || !(nMode & LM_HORZ)) {
        // A height asked for: the narrowest wrap that fits it, else the lowest one.
        const int single = WrapButtons(INT_MAX, wrap).cx;
        const int wantY = nLength - edges.cy;
        // A width of 0 gives the narrowest possible shape, which is where the search starts.
        content = WrapButtons(0, wrap);
        // Widths are tried a pixel at a time and the first that fits is taken. Three buttons of 23
        // by 21 with 45 of height wanted: 23 gives 63, which is too high, and 46 gives two rows,
        // 42 high. At the width of a single row the result is taken even if it is too high, so the
        // search always ends with a wrap.
        for (int width = content.cx; width <= single; ++width) {
            std::vector<bool> trial;
            CSize s = WrapButtons(width, trial);
            if (s.cy <= wantY || width == single) {
                content = s;
                wrap = trial;
                break;
            }
        }
    } else {
        content = WrapButtons(nLength - edges.cx, wrap);
    }
    CSize size(content.cx + edges.cx, content.cy + edges.cy);
    // The outer width is kept, edges included, which is why the LM_MRUWIDTH case subtracts them.
    if (nMode & LM_COMMIT)
        m_nMRUWidth = size.cx;
    // Only what the bar will look like changes the buttons; a measure while sizing leaves them.
    if (nMode & (LM_COMMIT | LM_MRUWIDTH))
        ApplyWrap(wrap);
    return size;
}

// ---- Painting and the mouse ----------------------------------------------------------------------------

void CToolBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp)
{
    // The borders and the gripper are the bar's frame; the control's client area holds only buttons.
    CRect rect(lpncsp->rgrc[0]);
    // A bar marked both vertical and horizontal counts as horizontal.
    const bool vert = (m_dwStyle & CBRS_ORIENT_VERT) && !(m_dwStyle & CBRS_ORIENT_HORZ);
    CalcInsideRect(rect, !vert);
    // A window smaller than its edges, such as the empty one at creation, would give an inverted
    // rectangle; the client area becomes empty instead.
    rect.right = std::max(rect.left, rect.right);
    rect.bottom = std::max(rect.top, rect.bottom);
    lpncsp->rgrc[0] = rect;
}

void CToolBar::OnNcPaint()
{
    CWindowDC dc(this);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    // A window's device context has its origin at the window's corner, so both rectangles are
    // moved from screen coordinates to that origin.
    client.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
    // The client area is cut out before the fill, so the background does not paint over the
    // buttons.
    dc.ExcludeClipRect(&client);
    dc.FillSolidRect(&window, ::GetSysColor(COLOR_BTNFACE));
    CRect rect = window;
    DrawBorders(&dc, rect);
    DrawGripper(&dc, rect);
}

void CToolBar::OnPaint()
{
    // The control paints its buttons.
    Default();
}

BOOL CToolBar::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A button takes the press; the bar around the buttons starts a drag.
    if (OnToolHitTest(point, nullptr) != -1)
        Default();
    else
        CControlBar::OnLButtonDown(nFlags, point);
}

void CToolBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The same test as for a single press: on a button the control handles it, elsewhere the
    // control bar does.
    if (OnToolHitTest(point, nullptr) != -1)
        Default();
    else
        CControlBar::OnLButtonDblClk(nFlags, point);
}

// ---- Commands ------------------------------------------------------------------------------------------

INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    POINT pt{point.x, point.y};
    int index = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
    // The control returns a negative number for a point on a separator or outside the buttons.
    if (index < 0 || index >= GetCount())
        return -1;
    TBBUTTON b{};
    SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b));
    // Items without a command count as empty bar, so they show no tip and a press on them goes to
    // the control bar.
    if ((b.fsStyle & TBSTYLE_SEP) || b.idCommand == 0)
        return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(b.idCommand);
        GetItemRect(index, &pTI->rect);
        // The tip asks for its text when it is about to be shown, so no string has to be kept
        // alive here.
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return b.idCommand;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    // The updates find the toolbar's window through this pointer, so it must be set before the
    // first DoUpdate.
    state.m_pOther = this;
    const int count = GetCount();
    state.m_nIndexMax = static_cast<UINT>(count);
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        // Separators have no state to update, but they still count in the index, which must be the
        // control's own.
        if (b.fsStyle & TBSTYLE_SEP)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = static_cast<UINT>(b.idCommand);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // Controls placed on the bar update as a dialog's do.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
