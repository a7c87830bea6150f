/*
 * Draws a grid of colour cells with a "Custom color" button below, and turns colours into text and
 * back. Mouse and keys move a hot cell or button, and a release, Enter or Space commits it: the
 * colour goes into m_clrCurrent and SendResult2Parent reports 1 for accept or 2 for cancel. The
 * receiver reads the colour and hides the palette; nothing here hides it. Layout comes from
 * ctrlkitData each time it is needed, but the tooltips store their rectangles, so UpdateText must
 * run after the table or the sizes change.
 */
#include <ctrlkit/CCLColourPlace.h>

#include "CCLHover.h"

#include <afx/CBrush.h>
#include <afx/CColorDialog.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/input.h>

#include <array>
#include <cwchar>
#include <cwctype>

namespace {

// Table values are written 0xRRGGBB, as people read them.
constexpr COLORREF Rgb(DWORD rrggbb)
{
    // A COLORREF holds red in its lowest byte, so the outer bytes swap: 0xFF6600 becomes 0x0066FF.
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

// clang-format off
// Five rows of eight, row by row, written 0xRRGGBB.
constexpr DWORD kRrggbb[5 * 8] = {
    0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
    0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080,
    0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x969696,
    0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0,
    0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
};

constexpr std::array<COLORREF, 5 * 8> MakeColours()
{
    std::array<COLORREF, 5 * 8> out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = Rgb(kRrggbb[i]);
    return out;
}
// Built at compile time and kept for the whole run, so palettes can point at it without a copy.
constexpr std::array<COLORREF, 5 * 8> kColours = MakeColours();

// "Pale green " keeps its trailing blank: it is what the palette shows and what Colour2Text gives.
const wchar_t* const kNames[5 * 8] = {
    L"Black", L"Brown", L"Dark Olive Green", L"Dark Green", L"Dark Teal", L"Dark blue", L"Indigo",
        L"Dark gray",
    L"Dark red", L"Orange", L"Dark yellow", L"Green", L"Teal", L"Blue", L"Blue-gray", L"Gray 50%",
    L"Red", L"Light orange", L"Lime", L"Sea green", L"Aqua", L"Light blue", L"Violet", L"Gray 40%",
    L"Pink", L"Gold", L"Yellow", L"Bright green", L"Turquoise", L"Skyblue", L"Plum", L"Light gray",
    L"Rose", L"Tan", L"Light yellow", L"Pale green ", L"Pale turquoise", L"Pale blue", L"Lavender", L"White",
};
// clang-format on

const wchar_t kCustom[] = L"Custom color";
// Timer ids belong to a window, so this one doesn't collide with the same number used by the box.
const UINT_PTR kHoverTimer = 1;

} // namespace

BEGIN_MESSAGE_MAP(CCLColourPlace, CCLDoubleBufferWnd)
ON_WM_CREATE()
ON_WM_SETTINGCHANGE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_TIMER()
ON_WM_CAPTURECHANGED()
ON_WM_DESTROY()
END_MESSAGE_MAP()

const COLORREF* CCLColourPlace::DefaultColours()
{
    return kColours.data();
}

const wchar_t* const* CCLColourPlace::DefaultNames()
{
    return kNames;
}

CCLColourPlace::CCLColourPlace() : m_pColours(kColours.data()), m_pNames(kNames) {}

CCLColourPlace::~CCLColourPlace() = default;

// Keeps the pointers, not copies: both arrays must hold rows * cols entries and outlive their use
// here. Neither the tooltips nor the picture change until UpdateText is called, which the colour
// box does at each opening.
void CCLColourPlace::SetColourTable(int rows, int cols, const COLORREF* colours, const wchar_t* const* names)
{
    m_nRows = rows;
    m_nCols = cols;
    m_pColours = colours;
    m_pNames = names;
}

BOOL CCLColourPlace::IsPopup() const
{
    return m_hWnd && (GetStyle() & WS_POPUP) != 0;
}

// Gives the client size; the caller adds the window frame. With scroll sizes of 17, frames of 3,
// cyBorder2 2 and cyMenu 19, five rows of eight need 8 * 17 + 6 = 142 by 6 * 17 + 19 + 10 = 131.
// The extra row is for the separator.
void CCLColourPlace::GetPlaceRect(CRect& rect) const
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    rect.SetRect(0, 0, m_nCols * d.cxVScroll + 2 * d.cxDlgFrame,
                 (m_nRows + 1) * d.cyHScroll + d.cyMenu + 2 * (d.cyBorder2 + d.cyDlgFrame));
}

// Row m_nRows is allowed and gives the separator row, which Draw and ButtonRect rely on. With the
// sizes above, row 1, column 2 starts at (37, 20).
CRect CCLColourPlace::CellRect(int row, int col) const
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    const int x = d.cxDlgFrame + col * d.cxVScroll;
    const int y = d.cyDlgFrame + row * d.cyHScroll;
    return CRect(x, y, x + d.cxVScroll, y + d.cyHScroll);
}

CRect CCLColourPlace::ButtonRect() const
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    // Right below the separator row's inset square.
    const int top = CellRect(m_nRows, 0).bottom - 2;
    return CRect(2, top, CellRect(0, m_nCols - 1).right, top + 2 * d.cyBorder2 + d.cyMenu);
}

// Checked against the present table size at each use, so a hot cell left from a larger table
// counts as none.
BOOL CCLColourPlace::HotCellValid() const
{
    return m_nHotRow >= 0 && m_nHotRow < m_nRows && m_nHotCol >= 0 && m_nHotCol < m_nCols;
}

// Changes just the highlight, never m_clrCurrent. A cell and the button may both be marked; the
// handlers that commit look at the button first.
void CCLColourPlace::SetHot(int row, int col, BOOL button)
{
    m_nHotRow = row;
    m_nHotCol = col;
    m_bButtonHot = button;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCLColourPlace::UpdateText()
{
    if (!m_ToolTip.GetSafeHwnd())
        return;
    // The count is read once, before deleting lowers it. Ids run from 1 without gaps, so this also
    // clears the tools of a table of another size.
    const int count = m_ToolTip.GetToolCount();
    for (int id = 1; id <= count; ++id)
        m_ToolTip.DelTool(this, static_cast<UINT_PTR>(id));
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c) {
            CRect square = CellRect(r, c);
            square.DeflateRect(2, 2);
            // Ids start at 1, never 0: with eight columns, row 1, column 2 gets 1 * 8 + 2 + 1 =
            // 11.
            m_ToolTip.AddTool(this, GetColourText(r, c), &square, static_cast<UINT_PTR>(r * m_nCols + c + 1));
        }
    Invalidate(FALSE);
}

// ---- Text form ---------------------------------------------------------------------------------------

void CCLColourPlace::Colour2Text(COLORREF clr, CString& text) const
{
    text.Empty();
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (GetColour(r, c) == clr) {
                // The first in a row; a later row's match wins over an earlier row's.
                text = GetColourText(r, c);
                break;
            }
    if (text.IsEmpty()) {
        // Also reached when the matching entry has an empty name. Red goes back to the top, and
        // "%x" drops leading zeros: a colour of red 0, green 0, blue 10 gives "#a", which
        // Text2Colour reads back the same.
        const DWORD rrggbb = (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
        text.Format(L"#%x", rrggbb);
    }
}

// For callers that accept black for unreadable text; use the other overload to tell the two apart.
COLORREF CCLColourPlace::Text2Colour(CString& text) const
{
    bool readable = false;
    return Text2Colour(text, readable);
}

COLORREF CCLColourPlace::Text2Colour(CString& text, bool& readable) const
{
    readable = true;
    // The caller's string itself is trimmed. Empty text counts as readable and gives black, so a
    // caller that wants to treat it differently must test for it.
    text.Trim();
    if (text.IsEmpty())
        return 0;
    CString body = text;
    // One leading "#" is dropped for names as well as numbers. Names have to be tried first: "Dark
    // red" also begins with the hex digits "Da" and would otherwise read as 0xDA.
    if (body[0] == L'#')
        body = body.Mid(1);
    // Names are compared trimmed on both sides, so a stored name with a stray blank still matches.
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c) {
            CString name = GetColourText(r, c);
            name.Trim();
            if (!name.IsEmpty() && body.CompareNoCase(name) == 0)
                return GetColour(r, c);
        }
    // A hexadecimal number at the start of the text, as "%x" reads it.
    const wchar_t* start = body;
    const wchar_t* p = start;
    while (*p && std::iswspace(*p))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    // The prefix is skipped only if a digit follows it, so "0x" alone reads as its 0.
    if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && std::iswxdigit(p[2]))
        p += 2;
    if (!std::iswxdigit(*p)) {
        readable = false;
        return 0;
    }
    DWORD value = 0;
    // Reading stops at the first other character and the rest is ignored. Longer numbers lose
    // their top digits: "#1234567" ends up as 0x234567 after the mask below.
    for (; std::iswxdigit(*p); ++p) {
        const wchar_t ch = static_cast<wchar_t>(std::towlower(*p));
        value = (value << 4) | static_cast<DWORD>(ch <= L'9' ? ch - L'0' : ch - L'a' + 10);
    }
    if (negative)
        value = 0u - value;
    // Only 24 bits are a colour: typed text never makes the box's "no single colour" marker.
    return Rgb(value & 0xFFFFFF);
}

// ---- Drawing -----------------------------------------------------------------------------------------

void CCLColourPlace::Draw(CDC* pDC, CRect& rect, LONG_PTR, UINT_PTR)
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    const BOOL enabled = IsWindowEnabled();
    CBrush shadow(d.clrBtnShadow);

    // The raised hot frame is left out on the current colour, whose cell gets a sunken frame in
    // the loop below.
    if (HotCellValid() && GetColour(m_nHotRow, m_nHotCol) != m_clrCurrent)
        pDC->Draw3dRect(CellRect(m_nHotRow, m_nHotCol), d.clrBtnHilite, d.clrBtnShadow);

    BOOL found = FALSE;
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c) {
            CRect square = CellRect(r, c);
            square.DeflateRect(2, 2);
            pDC->FillSolidRect(&square, GetColour(r, c));
            pDC->FrameRect(&square, &shadow);
            // Each cell with the current colour is framed, so duplicates in a table all show as
            // chosen. A disabled palette never sets found and so takes the swatch form of the
            // button.
            if (enabled && GetColour(r, c) == m_clrCurrent) {
                CRect outer = square;
                outer.InflateRect(2, 2);
                pDC->Draw3dRect(&outer, d.clrBtnShadow, d.clrBtnHilite);
                found = TRUE;
            }
        }

    const CRect sepRow = CellRect(m_nRows, 0);
    const int middle = (sepRow.top + sepRow.bottom) / 2;
    const int right = CellRect(0, m_nCols - 1).right;
    // Two pixels high, so the dark top and light bottom edges meet and look like a groove.
    pDC->Draw3dRect(CRect(2, middle - 2, right, middle), d.clrBtnShadow, d.clrBtnHilite);

    CRect button = ButtonRect();
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldText = pDC->SetTextColor(enabled ? d.clrBtnText : d.clrGrayText);
    // Selected before the text is measured, so that the width matches what is drawn.
    HGDIOBJ oldFont = pDC->SelectObject(reinterpret_cast<HGDIOBJ>(d.hfontGui));
    // The current colour is in no cell, so the button itself looks pressed and shows that colour
    // beside its text.
    if (!found) {
        if (enabled)
            pDC->Draw3dRect(&button, d.clrBtnShadow, d.clrBtnHilite);
        CRect text = button;
        text.left += d.cxVScroll;
        pDC->DrawText(kCustom, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        const int textWidth = pDC->GetTextExtent(CString(kCustom)).cx;
        const int w = d.cxVScroll - 4, h = d.cyHScroll - 4;
        // Swatch and text are centred as one unit. With a button 137 wide from 2, a text of 70 and
        // cxVScroll 17, the swatch spans 29 to 42 and the text starts at 44.
        const int left = button.left + (button.Width() - textWidth - d.cxVScroll + 4) / 2;
        const int top = button.top + (button.Height() - h) / 2;
        CRect swatch(left, top, left + w, top + h);
        pDC->FillSolidRect(&swatch, m_clrCurrent);
        pDC->FrameRect(&swatch, &shadow);
    } else {
        if (enabled && m_bButtonHot)
            pDC->Draw3dRect(&button, d.clrBtnHilite, d.clrBtnShadow);
        pDC->DrawText(kCustom, -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
    (void)rect;
}

// ---- Mouse -------------------------------------------------------------------------------------------

void CCLColourPlace::UpdatePos(UINT nFlags, const CPoint& point)
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    CRect inset;
    GetClientRect(&inset);
    inset.DeflateRect(d.cxDlgFrame, d.cyDlgFrame);
    // This also keeps the divisions below right: they round towards zero, so a point just left of
    // the frame would give (2 - 3) / 17 = 0 and count as column 0.
    if (!inset.PtInRect(point))
        return;
    const int row = (point.y - d.cyDlgFrame) / d.cyHScroll;
    const int col = (point.x - d.cxDlgFrame) / d.cxVScroll;
    if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) {
        if (HotCellValid())
            SetHot(kNone, kNone, m_bButtonHot);
    } else {
        if (row != m_nHotRow || col != m_nHotCol)
            SetHot(row, col, m_bButtonHot);
        // Dragging with the button down changes the colour at once as a preview; the release then
        // reports it.
        if (nFlags & MK_LBUTTON)
            m_clrCurrent = GetColour(row, col);
        Invalidate(FALSE);
    }
    CRect buttonArea = inset;
    buttonArea.top = buttonArea.bottom - (2 * d.cyBorder2 + d.cyMenu);
    // The current cell is passed along, so that only the button's mark changes.
    if (buttonArea.PtInRect(point))
        SetHot(m_nHotRow, m_nHotCol, TRUE);
    else if (m_bButtonHot)
        SetHot(m_nHotRow, m_nHotCol, FALSE);
}

void CCLColourPlace::OnMouseMove(UINT nFlags, CPoint point)
{
    Default();
    UpdatePos(nFlags, point);
    SetTimer(kHoverTimer, 40);
}

void CCLColourPlace::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHoverTimer) {
        CCLDoubleBufferWnd::OnTimer(nIDEvent);
        return;
    }
    // Leaving the window brings no mouse move, so the timer looks for it. It keeps running while
    // the cursor is inside and ends once the hot state is cleared; the next move starts it again.
    if (!ctrlkit_controls::CursorOverWindow(*this)) {
        SetHot(kNone, kNone, FALSE);
        KillTimer(kHoverTimer);
    }
}

void CCLColourPlace::OnLButtonDown(UINT nFlags, CPoint point)
{
    Default();
    UpdatePos(nFlags, point);
    m_bPressed = TRUE;
}

void CCLColourPlace::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bPressed) {
        // The release of the click that opened the palette.
        m_bPressed = TRUE;
        return;
    }
    // Cleared before any result goes out, because the parent may hide the palette or a dialog may
    // run during the calls below.
    m_bPressed = FALSE;
    // A release outside ends the hot state at once rather than when the hover timer notices, so it
    // cancels however quickly it follows the last move.
    CRect window;
    GetWindowRect(&window);
    CPoint screen = point;
    ClientToScreen(&screen);
    if (!window.PtInRect(screen))
        SetHot(kNone, kNone, FALSE);
    if (m_bButtonHot) {
        // The dialog's IDOK and IDCANCEL are 1 and 2, the same codes the parent expects, so its
        // result is passed straight on.
        SendResult2Parent(CustomColorDialog());
    } else if (HotCellValid()) {
        m_clrCurrent = GetColour(m_nHotRow, m_nHotCol);
        SendResult2Parent(1);
    } else {
        CRect client;
        GetClientRect(&client);
        // With nothing hot, a release inside, as on the separator, accepts the present colour, and
        // one outside cancels.
        SendResult2Parent(client.PtInRect(point) ? 1 : 2);
    }
}

void CCLColourPlace::OnCaptureChanged(CWnd* pWnd)
{
    // The box releases the capture when it closes the palette, so the next opening starts with the
    // flag clear and the release of the opening click is again ignored.
    m_bPressed = FALSE;
    CCLDoubleBufferWnd::OnCaptureChanged(pWnd);
}

// ---- Keyboard ----------------------------------------------------------------------------------------

void CCLColourPlace::MoveHotByKey(UINT nChar)
{
    const int cells = m_nRows * m_nCols;
    // Without cells there is nowhere to go, and the divisions below would divide by zero.
    if (cells <= 0)
        return;
    // The button acts as one more stop between the last cell and the first, so the arrows go round
    // in a ring.
    if (m_bButtonHot) {
        switch (nChar) {
        case VK_LEFT:
        case VK_UP:
            SetHot(m_nRows - 1, m_nCols - 1, FALSE);
            break;
        case VK_RIGHT:
        case VK_DOWN:
        case VK_HOME:
        case VK_PRIOR:
            SetHot(0, 0, FALSE);
            break;
        case VK_END:
            SetHot(0, m_nCols - 1, FALSE);
            break;
        case VK_NEXT:
            SetHot(m_nRows - 1, 0, FALSE);
            break;
        default:
            break;
        }
        return;
    }
    const int r = m_nHotRow, c = m_nHotCol;
    // Left and Right count along the rows, Up and Down along the columns. In five rows of eight,
    // Right from (0, 7) goes from 7 to 8, which is (1, 0); Down from (4, 0) goes from 4 to 5,
    // which is (0, 1). OnKeyDown makes sure that the hot cell is valid here.
    const int rowMajor = r * m_nCols + c;
    const int colMajor = c * m_nRows + r;
    switch (nChar) {
    case VK_LEFT:
        if (rowMajor == 0)
            SetHot(kNone, kNone, TRUE);
        else
            SetHot((rowMajor - 1) / m_nCols, (rowMajor - 1) % m_nCols, FALSE);
        break;
    case VK_RIGHT:
        if (rowMajor == cells - 1)
            SetHot(kNone, kNone, TRUE);
        else
            SetHot((rowMajor + 1) / m_nCols, (rowMajor + 1) % m_nCols, FALSE);
        break;
    case VK_UP:
        if (colMajor == 0)
            SetHot(kNone, kNone, TRUE);
        else
            SetHot((colMajor - 1) % m_nRows, (colMajor - 1) / m_nRows, FALSE);
        break;
    case VK_DOWN:
        if (colMajor == cells - 1)
            SetHot(kNone, kNone, TRUE);
        else
            SetHot((colMajor + 1) % m_nRows, (colMajor + 1) / m_nRows, FALSE);
        break;
    case VK_HOME:
        SetHot(r, 0, FALSE);
        break;
    case VK_END:
        SetHot(r, m_nCols - 1, FALSE);
        break;
    case VK_PRIOR:
        SetHot(0, c, FALSE);
        break;
    case VK_NEXT:
        SetHot(m_nRows - 1, c, FALSE);
        break;
    default:
        break;
    }
}

void CCLColourPlace::OnKeyDown(UINT nChar, UINT, UINT)
{
    Default();
    // A first key with nothing hot starts at the first cell and is then handled as usual: Right
    // lands on (0, 1), and Enter picks (0, 0).
    if (!HotCellValid() && !m_bButtonHot && m_nRows > 0 && m_nCols > 0)
        SetHot(0, 0, FALSE);
    switch (nChar) {
    case VK_RETURN:
    case VK_SPACE:
        m_bPressed = FALSE;
        if (m_bButtonHot) {
            SendResult2Parent(CustomColorDialog());
        } else if (HotCellValid()) {
            m_clrCurrent = GetColour(m_nHotRow, m_nHotCol);
            SendResult2Parent(1);
        }
        break;
    case VK_ESCAPE:
        m_bPressed = FALSE;
        SendResult2Parent(2);
        break;
    default:
        MoveHotByKey(nChar);
        break;
    }
}

// ---- Results -----------------------------------------------------------------------------------------

int CCLColourPlace::SendResult2Parent(int code)
{
    // A popup reports to the window given to it beforehand, an embedded palette to its parent. The
    // code is returned even if there is nobody to tell.
    CWnd* target = IsPopup() ? m_pPopupParent : GetParent();
    if (target && target->GetSafeHwnd())
        target->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(code), 0), 0);
    return code;
}

int CCLColourPlace::CustomColorDialog()
{
    CColorDialog dialog(m_clrCurrent, CC_FULLOPEN, nullptr);
    const int result = static_cast<int>(dialog.DoModal());
    // Cancelling the dialog leaves the colour as it was.
    if (result == IDOK)
        m_clrCurrent = dialog.GetColor();
    return result;
}

// ---- Life --------------------------------------------------------------------------------------------

int CCLColourPlace::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CCLDoubleBufferWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_ToolTip.Create(this, 0))
        return -1;
    m_ToolTip.Activate(TRUE);
    // Needs the tooltip window, without which UpdateText returns at once.
    UpdateText();
    return 0;
}

void CCLColourPlace::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CCLDoubleBufferWnd::OnSettingChange(uFlags, lpszSection);
    UpdateText();
}

BOOL CCLColourPlace::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip sees the mouse only through messages relayed to it; relaying doesn't consume
    // them.
    if (m_ToolTip.GetSafeHwnd())
        m_ToolTip.RelayEvent(pMsg);
    return CCLDoubleBufferWnd::PreTranslateMessage(pMsg);
}

void CCLColourPlace::OnDestroy()
{
    KillTimer(kHoverTimer);
    if (m_ToolTip.GetSafeHwnd())
        m_ToolTip.DestroyWindow();
    CCLDoubleBufferWnd::OnDestroy();
}
