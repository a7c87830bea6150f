// The frame's status bar over the status-bar control.
#include <afx/CClientDC.h>
#include <afx/CFrameWnd.h>
#include <afx/CStatusBar.h>
#include <afx/afxres.h>

#include <platform/ctlnotify.h>
#include <platform/ctlstatusbar.h>
#include <platform/resources.h>
#include <platform/sysmetrics.h>

#include <string>

// Keeps the panes in a vector and mirrors them into the status-bar control, which does the
// drawing. SetIndicators builds the panes and expects the window to exist, since it measures text
// in the window's font. Later changes go into the vector first and are then pushed to the control,
// with the pane edges worked out again when a width, a stretch style or the bar's size changes.
// Command updates reach the panes through a CCmdUI whose overrides call the same setters, and the
// window text is redirected to the first separator pane.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

// clang-format off
BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()
// clang-format on

namespace {

// Room inside a pane beside its text.
constexpr int kPaneBorder = 6;

// The state of a pane, set by the update handler of its indicator.
class CStatusCmdUI : public CCmdUI
{
public:
    // OnUpdateCmdUI sets this before the first update; the overrides use it unchecked.
    CStatusBar* m_pBar = nullptr;
    void Enable(BOOL bOn) override
    {
        // This tells DoUpdate that a handler has decided the state, so it does not apply its own
        // default for commands without a handler.
        m_bEnableChanged = TRUE;
        // The bit is cleared and then set again if needed. SetPaneStyle returns early when the
        // result equals the old style, so repeated updates do not redraw the pane.
        UINT style = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
        if (!bOn)
            style |= SBPS_DISABLED;
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), style);
    }
    // A checked pane looks pressed out of the bar.
    void SetCheck(int nCheck) override
    {
        UINT style = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
        if (nCheck)
            style |= SBPS_POPOUT;
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), style);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR lpszText) override { m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }
};

} // namespace

CStatusBar::CStatusBar()
{
    // The bar's borders are the control's own.
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    // The CBRS_ bits are kept for the bar's layout and masked out of the window style below, where
    // the control would take them for something else.
    m_dwStyle = dwStyle & CBRS_ALL;
    // The layout places the bar: the control must not place itself.
    DWORD style =
        (dwStyle & ~CBRS_ALL) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    // A grip makes sense only under a parent that can be resized.
    if (pParentWnd && (pParentWnd->GetStyle() & WS_THICKFRAME))
        style |= SBARS_SIZEGRIP;
    CRect rect(0, 0, 0, 0);
    return CWnd::Create(STATUSCLASSNAME, nullptr, style, rect, pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // Assigning fresh panes drops the texts, styles and widths of the former ones. A negative
    // count is treated as zero.
    m_panes.assign(static_cast<size_t>(nIDCount > 0 ? nIDCount : 0), Pane{});
    m_nCount = static_cast<int>(m_panes.size());
    BOOL bResult = TRUE;
    CClientDC dc(nullptr);
    // Text is measured in the bar's own font, because a new device context starts with a different
    // one and would give wrong widths. The former font is selected back before the context goes
    // away.
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ hOld = hFont ? ::SelectObject(dc.m_hDC, hFont) : nullptr;
    for (int i = 0; i < m_nCount; ++i) {
        Pane& pane = m_panes[static_cast<size_t>(i)];
        // Without an ID array each pane gets ID 0, the separator's, so the first one stretches and
        // the others start with no width.
        pane.nID = lpIDArray ? lpIDArray[i] : 0;
        if (pane.nID != ID_SEPARATOR) {
            std::wstring text;
            if (platform::LoadChainString(pane.nID, text)) {
                pane.strText = text.c_str();
                SIZE size{};
                ::GetTextExtentPoint32(dc.m_hDC, text.c_str(), static_cast<int>(text.size()), &size);
                pane.cxText = size.cx;
            } else {
                // The loop goes on after a missing string: FALSE reports it, but the pane still
                // exists and the others are complete.
                bResult = FALSE; // an indicator without its string has no width
            }
        } else if (i == 0) {
            // The message pane takes the room the others leave.
            pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
        }
    }
    if (hOld)
        ::SelectObject(dc.m_hDC, hOld);
    UpdateAllPanes(TRUE, TRUE);
    return bResult;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    // With several panes of the same ID the first one wins; for ID_SEPARATOR that is normally the
    // message pane at index 0.
    for (size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].nID == nIDFind)
            return static_cast<int>(i);
    }
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    // The 0 returned for a bad index is also the ID of a separator, so it does not prove that the
    // index is invalid.
    return nIndex >= 0 && nIndex < m_nCount ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    ::SendMessage(m_hWnd, SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_nCount ? m_panes[static_cast<size_t>(nIndex)].strText : CString();
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    rString = GetPaneText(nIndex);
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return FALSE;
    m_panes[static_cast<size_t>(nIndex)].strText = lpszNewText ? lpszNewText : L"";
    // With bUpdate FALSE the text is only stored; the control shows it after the next
    // UpdatePaneText for this pane.
    if (bUpdate)
        UpdatePaneText(nIndex);
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    // A bad index leaves the three outputs untouched, so callers should initialize them.
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    // The exclusive or leaves the bits in which the styles differ. Only a new width or a change of
    // SBPS_STRETCH moves pane edges; other changes need just this pane redrawn.
    bool relayout = pane.cxText != cxWidth || ((pane.nStyle ^ nStyle) & SBPS_STRETCH);
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxText = cxWidth;
    if (relayout)
        UpdateAllPanes(TRUE, FALSE);
    UpdatePaneText(nIndex);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_nCount ? m_panes[static_cast<size_t>(nIndex)].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= m_nCount || m_panes[static_cast<size_t>(nIndex)].nStyle == nStyle)
        return;
    // The comparison has to be made before the new style overwrites the old one.
    bool relayout = (m_panes[static_cast<size_t>(nIndex)].nStyle ^ nStyle) & SBPS_STRETCH;
    m_panes[static_cast<size_t>(nIndex)].nStyle = nStyle;
    if (relayout)
        UpdateAllPanes(TRUE, FALSE);
    UpdatePaneText(nIndex);
}

void CStatusBar::UpdatePaneText(int nIndex)
{
    // Before the window exists the text simply stays in the pane. The index is not checked here,
    // so callers must pass a valid one.
    if (!m_hWnd)
        return;
    // The message carries the pane index and the drawing style in one parameter; the SBPS_ bits
    // kept by the mask have the values the control expects there.
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    // A disabled pane shows nothing (a key that is not on).
    WPARAM flags =
        (pane.nStyle & (SBPS_NOBORDERS | SBPS_POPOUT | SBPS_OWNERDRAW)) | static_cast<WPARAM>(nIndex);
    ::SendMessage(m_hWnd, SB_SETTEXT, flags,
                  (pane.nStyle & SBPS_DISABLED)
                      ? reinterpret_cast<LPARAM>(L"")
                      : reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(pane.strText)));
}

void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText)
{
    if (!m_hWnd)
        return;
    if (bUpdateRects && m_nCount > 0) {
        RECT rect;
        ::GetClientRect(m_hWnd, &rect);
        // The control fills in its left border, its top and bottom border, and the gap between
        // panes, in that order.
        int borders[3] = {0, 0, 0};
        ::SendMessage(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
        // What is left after every pane's text goes to the stretching panes.
        int extra = (rect.right - rect.left) - borders[0];
        int stretchy = 0;
        for (const Pane& pane : m_panes) {
            if (pane.nStyle & SBPS_STRETCH)
                ++stretchy;
            extra -= pane.cxText + kPaneBorder + borders[2];
        }
        // The grip covers the right end of the bar, so about a scroll bar's width is kept free of
        // panes.
        if (GetStyle() & SBARS_SIZEGRIP)
            extra -= ::GetSystemMetrics(SM_CXVSCROLL);
        std::vector<int> rights(m_panes.size());
        int right = borders[0];
        // With a client width of 400, no left border, gaps of 2 and no grip, a stretching pane
        // with no text and a pane of 40 leave 400 - 8 - 48 = 344 to share. The first pane then
        // ends at 6 + 344 = 350 and the second at 352 + 46 = 398.
        for (size_t i = 0; i < m_panes.size(); ++i) {
            right += m_panes[i].cxText + kPaneBorder;
            if ((m_panes[i].nStyle & SBPS_STRETCH) && extra > 0) {
                // Dividing what remains by the panes still waiting loses no pixel to rounding: 5
                // pixels over two panes give 2 and then 3. The divisor cannot be 0 here, since
                // this pane was counted above.
                int add = extra / stretchy;
                right += add;
                --stretchy;
                extra -= add;
            }
            rights[i] = right;
            right += borders[2];
        }
        ::SendMessage(m_hWnd, SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
    }
    // Texts go out after the parts are set, because a text can only be given to a part the control
    // already has.
    if (bUpdateText) {
        for (int i = 0; i < m_nCount; ++i)
            UpdatePaneText(i);
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    // One line of the bar's font inside the control's borders.
    CClientDC dc(nullptr);
    HFONT hFont = m_hWnd ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
    HGDIOBJ hOld = hFont ? ::SelectObject(dc.m_hDC, hFont) : nullptr;
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc.m_hDC, &tm);
    if (hOld)
        ::SelectObject(dc.m_hDC, hOld);
    CRect inside(0, 0, 0, 0);
    // The rectangle starts empty, so the insets make its height negative, and subtracting that
    // height below adds the bar's borders.
    CalcInsideRect(inside, bHorz);
    int borders[3] = {0, 0, 0};
    if (m_hWnd)
        ::SendMessage(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    // A font height of 16 with an internal leading of 3, a control border of 2 and a system border
    // of 1 gives 16 - 3 - 1 + 4 + 2 = 18, before the bar's own borders. The width of 32767 asks
    // for all the room there is.
    return CSize(32767, tm.tmHeight - tm.tmInternalLeading - 1 + borders[1] * 2 +
                            ::GetSystemMetrics(SM_CYBORDER) * 2 - inside.Height());
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CStatusCmdUI state;
    state.m_pBar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_nCount);
    // The loop counts in the state's own index because the overrides read it to find their pane.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].nID;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    // A new size moves the edges only; the control still has the texts.
    UpdateAllPanes(TRUE, FALSE);
}

void CStatusBar::OnPaint()
{
    // The control draws its panes.
    Default();
}

BOOL CStatusBar::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}

LRESULT CStatusBar::OnNcHitTest(CPoint)
{
    // The size grip is the control's.
    return Default();
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // The window text is the message pane's.
    int nIndex = CommandToIndex(ID_SEPARATOR);
    // Without a separator pane there is nowhere to put the text, and -1 reports the failure.
    if (nIndex < 0)
        return -1;
    return SetPaneText(nIndex, reinterpret_cast<LPCTSTR>(lParam)) ? TRUE : FALSE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    int nIndex = CommandToIndex(ID_SEPARATOR);
    CString text = nIndex >= 0 ? m_panes[static_cast<size_t>(nIndex)].strText : CString();
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    // A buffer size of 0 must be turned away here, since the subtraction below would wrap around
    // to a huge length.
    if (!buffer || wParam == 0)
        return 0;
    // The size in wParam includes the terminator: ten characters into a buffer of 5 copies four
    // and returns 4.
    size_t n = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(wParam) - 1);
    std::wmemcpy(buffer, static_cast<LPCTSTR>(text), n);
    buffer[n] = L'\0';
    return static_cast<LRESULT>(n);
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    // The length comes from the same pane that OnGetText copies, so a caller can size its buffer
    // as this value plus one.
    int nIndex = CommandToIndex(ID_SEPARATOR);
    return nIndex >= 0 ? m_panes[static_cast<size_t>(nIndex)].strText.GetLength() : 0;
}
