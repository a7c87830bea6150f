// The helpers of a window object over the window calls: the tree, styles, text, placement, scroll bars.
#include <afx/CWinApp.h>
#include <afx/CWnd.h>

#include <platform/sysmetrics.h>

#include <vector>

// Clears the dwRemove bits before setting the dwAdd bits, so a bit named in both ends up set:
// style 0x5 with remove 0x1 and add 0x3 gives 0x7. FALSE means the style already had the wanted
// value and the window was not touched.
BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    auto style = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongPtr(hWnd, GWL_STYLE, static_cast<LONG_PTR>(newStyle));
    // Writing the style does not make the window work out its frame again, so a caller that
    // changes a border or caption passes SWP_FRAMECHANGED here. The fixed flags keep size, place,
    // Z order and activation as they are.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

// Follows the same steps and return rule as ModifyStyle, on the extended style word.
BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    auto style = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_EXSTYLE));
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongPtr(hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(newStyle));
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// Returns the former ID, since SetWindowLongPtr hands back the value it replaced.
int CWnd::SetDlgCtrlID(int nID)
{
    return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, nID));
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

// A null pWndNewParent becomes a null handle, which makes the desktop the parent. The result is
// the former parent.
CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    return FromHandle(::SetParent(m_hWnd, AfxGetSafeHwnd(pWndNewParent)));
}

// An owner stored in m_hWndOwner takes precedence over the window system's own parent link.
CWnd* CWnd::GetOwner() const
{
    if (m_hWndOwner)
        return FromHandle(m_hWndOwner);
    return GetParent();
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND hWnd = m_hWnd;
    // For a popup ::GetParent gives the owner, so this climb crosses from child to parent and from
    // popup to owner until neither is left.
    for (HWND hParent; (hParent = ::GetParent(hWnd)) != nullptr;)
        hWnd = hParent;
    return FromHandle(hWnd);
}

CWnd* CWnd::GetTopLevelOwner() const
{
    HWND hWnd = m_hWnd;
    // Follows owner links only, where GetTopLevelParent also follows parent links.
    for (HWND hOwner; (hOwner = ::GetWindow(hWnd, GW_OWNER)) != nullptr;)
        hWnd = hOwner;
    return FromHandle(hWnd);
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    return GetDescendantWindow(m_hWnd, nID, bOnlyPerm);
}

// Searches the tree below hWnd for nID. A window without children ends the recursion with nullptr,
// and with bOnlyPerm a match counts only if a permanent object is attached to it.
CWnd* CWnd::GetDescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm)
{
    // The direct child first, then the depth.
    if (HWND hChild = ::GetDlgItem(hWnd, nID)) {
        // A match deeper inside the child wins over the child itself, so containers that share an
        // ID with their content yield the inner window.
        if (::GetTopWindow(hChild)) {
            if (CWnd* p = GetDescendantWindow(hChild, nID, bOnlyPerm))
                return p;
        }
        // With bOnlyPerm this can be null although the window exists; the search then goes on
        // through the other children instead of failing.
        CWnd* p = bOnlyPerm ? FromHandlePermanent(hChild) : FromHandle(hChild);
        if (p)
            return p;
    }
    for (HWND hChild = ::GetTopWindow(hWnd); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (CWnd* p = GetDescendantWindow(hChild, nID, bOnlyPerm))
            return p;
    }
    return nullptr;
}

// Finds the window that should own a modal box and, through pWndTop, disables the topmost owner as
// well. The caller has to enable the window returned in *pWndTop again once the box is closed;
// null there means nothing was disabled.
HWND CWnd::GetSafeOwner_(HWND hParent, HWND* pWndTop)
{
    HWND hWnd = hParent;
    if (!hWnd) {
        CWnd* pMain = AfxGetMainWnd();
        hWnd = AfxGetSafeHwnd(pMain);
    }
    // The top-level window of the parent; a child never owns.
    while (hWnd && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    // The climb starts before the last active popup is chosen, so hWndTop is the root of the owner
    // chain whichever popup becomes the owner.
    HWND hWndTop = hWnd;
    for (HWND hOwner; hWndTop && (hOwner = ::GetWindow(hWndTop, GW_OWNER)) != nullptr;)
        hWndTop = hOwner;
    // Without a parent the box belongs to the popup in use over the main window (a modal dialog), not
    // to the main window that dialog disabled.
    if (!hParent && hWnd)
        hWnd = ::GetLastActivePopup(hWnd);
    // The top window is disabled for the box's time, as the box's owner is.
    if (pWndTop) {
        *pWndTop = nullptr;
        // A window that is already disabled is left out, so the caller later enables only what
        // this call disabled. The owner itself is left out too, as the box disables it.
        if (hWndTop && hWndTop != hWnd && ::IsWindowEnabled(hWndTop)) {
            ::EnableWindow(hWndTop, FALSE);
            *pWndTop = hWndTop;
        }
    }
    return hWnd;
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop)
{
    return FromHandle(GetSafeOwner_(AfxGetSafeHwnd(pParent), pWndTop));
}

void CWnd::GetWindowText(CString& rString) const
{
    // The length excludes the terminator, hence the extra element; an empty title still gets a
    // buffer of one zero character.
    int n = ::GetWindowTextLength(m_hWnd);
    std::vector<wchar_t> buffer(static_cast<size_t>(n) + 1, L'\0');
    ::GetWindowText(m_hWnd, buffer.data(), n + 1);
    rString = buffer.data();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing control leaves an empty string and not the caller's old text.
    rString.Empty();
    HWND hItem = ::GetDlgItem(m_hWnd, nID);
    if (!hItem)
        return 0;
    FromHandle(hItem)->GetWindowText(rString);
    return rString.GetLength();
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const
{
    // The range includes both ends and relies on consecutive IDs. Zero means that none is checked,
    // which is also the result when the first ID is above the last.
    for (int nID = nIDFirstButton; nID <= nIDLastButton; ++nID) {
        if (::IsDlgButtonChecked(m_hWnd, nID))
            return nID;
    }
    return 0;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    // A null caption would make the system show its own default title, so the application's name
    // takes its place.
    if (!lpszCaption)
        lpszCaption = AfxGetAppName();
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // The special places (HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST) come as pseudo-pointers.
    auto special = reinterpret_cast<LONG_PTR>(pWndInsertAfter);
    // The four special values run from -2 to 1 and must not be dereferenced. A null pointer falls
    // in that range as 0, which is HWND_TOP.
    HWND hAfter = (special >= -2 && special <= 1) ? reinterpret_cast<HWND>(special) : pWndInsertAfter->m_hWnd;
    return ::SetWindowPos(m_hWnd, hAfter, x, y, cx, cy, nFlags);
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

// Centres on the given window, else on the parent of a child or the owner of a popup, else on the
// whole area, and then moves the result back inside the area.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    DWORD style = GetStyle();
    HWND hCenter = AfxGetSafeHwnd(pAlternateOwner);
    if (!hCenter)
        hCenter = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    // An owner that is hidden or minimised gives no place to centre on.
    if (hCenter && !(style & WS_CHILD) && (!::IsWindowVisible(hCenter) || ::IsIconic(hCenter)))
        hCenter = nullptr;

    RECT rcDlg;
    ::GetWindowRect(m_hWnd, &rcDlg);
    RECT rcArea;
    RECT rcCenter;
    // SetWindowPos takes a child's position in its parent's client coordinates and a popup's in
    // screen coordinates. All three rectangles are therefore brought into the one system that fits
    // before any arithmetic.
    if (style & WS_CHILD) {
        HWND hParent = ::GetParent(m_hWnd);
        ::GetClientRect(hParent, &rcArea);
        if (hCenter) {
            ::GetClientRect(hCenter, &rcCenter);
            ::MapWindowPoints(hCenter, hParent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
        } else {
            rcCenter = rcArea;
        }
        ::MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rcDlg), 2);
    } else {
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcArea, 0);
        if (hCenter)
            ::GetWindowRect(hCenter, &rcCenter);
        else
            rcCenter = rcArea;
    }
    int w = rcDlg.right - rcDlg.left;
    int h = rcDlg.bottom - rcDlg.top;
    // With a centre rectangle from 100 to 500 and a width of 200, x is 300 - 100 = 200.
    int x = (rcCenter.left + rcCenter.right) / 2 - w / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - h / 2;
    // Kept inside the area.
    if (x + w > rcArea.right)
        x = rcArea.right - w;
    // The left edge is tested after the right so that it wins when the window is wider than the
    // area: 1000 in an area of 0 to 800 gives -200, then 0. The vertical tests keep the same order
    // for the top edge.
    if (x < rcArea.left)
        x = rcArea.left;
    if (y + h > rcArea.bottom)
        y = rcArea.bottom - h;
    if (y < rcArea.top)
        y = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    DWORD exStyle = GetExStyle();
    // Type 0 leaves the client edge out of the calculation; the window's real style is not
    // changed.
    if (nAdjustType == 0)
        exStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, exStyle);
    if (nAdjustType == adjustOutside) {
        // The scroll bars sit outside the client area too.
        DWORD style = GetStyle();
        // AdjustWindowRectEx makes no room for scroll bars, so their thickness is added here, on
        // the left side for windows with WS_EX_LEFTSCROLLBAR.
        if (style & WS_VSCROLL) {
            int cx = ::GetSystemMetrics(SM_CXVSCROLL);
            if (exStyle & WS_EX_LEFTSCROLLBAR)
                lpClientRect->left -= cx;
            else
                lpClientRect->right += cx;
        }
        if (style & WS_HSCROLL)
            lpClientRect->bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    }
}

// ---- Scroll bars ----------------------------------------------------------------------------------------

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    // With null here ScrollTarget falls back to the window's own bars.
    return nullptr;
}

namespace {

// The scroll-bar control that stands for the window's own bar, or the window with SB_CTL.
HWND ScrollTarget(const CWnd* pWnd, int& nBar)
{
    // Changes nBar along with the handle it returns, and callers must use both together: SB_VERT
    // with a control attached becomes the control's handle and SB_CTL. SB_CTL passed in is left
    // alone and means this window itself.
    if (nBar == SB_HORZ || nBar == SB_VERT) {
        if (CScrollBar* pBar = pWnd->GetScrollBarCtrl(nBar)) {
            nBar = SB_CTL;
            // This cast does not adjust the pointer, so CWnd must lie at the very start of a
            // CScrollBar.
            return reinterpret_cast<CWnd*>(pBar)->m_hWnd;
        }
    }
    return pWnd->m_hWnd;
}

} // namespace

int CWnd::GetScrollPos(int nBar) const
{
    // nBar is a by-value parameter that ScrollTarget may rewrite, so this call has to come before
    // nBar is used.
    HWND h = ScrollTarget(this, nBar);
    return ::GetScrollPos(h, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    HWND h = ScrollTarget(this, nBar);
    return ::SetScrollPos(h, nBar, nPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const
{
    HWND h = ScrollTarget(this, nBar);
    ::GetScrollRange(h, nBar, lpMinPos, lpMaxPos);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    HWND h = ScrollTarget(this, nBar);
    ::SetScrollRange(h, nBar, nMinPos, nMaxPos, bRedraw);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    // Size and mask are filled in here, so the caller's values for them are overwritten.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    HWND h = ScrollTarget(this, nBar);
    return ::GetScrollInfo(h, nBar, lpScrollInfo);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    // Only the size is filled in; the caller must have set fMask to say which members count.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    HWND h = ScrollTarget(this, nBar);
    ::SetScrollInfo(h, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

// Gives the highest position the thumb can reach. With nMax 99 and a page of 10 that is 99 - 9 =
// 90; a page of 0 or 1 leaves nMax itself. A failed query gives 0.
int CWnd::GetScrollLimit(int nBar) const
{
    SCROLLINFO info{};
    if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE))
        return 0;
    int page = static_cast<int>(info.nPage);
    return info.nMax - (page > 1 ? page - 1 : 0);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable)
{
    // Split in two because one direction may have a scroll-bar control while the other uses the
    // window's own bar.
    if (nBar == SB_BOTH) {
        EnableScrollBarCtrl(SB_HORZ, bEnable);
        EnableScrollBarCtrl(SB_VERT, bEnable);
        return;
    }
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar)) {
        ::EnableWindow(reinterpret_cast<CWnd*>(pBar)->m_hWnd, bEnable);
        // A control is greyed or enabled in place, while the window's own bar is shown or hidden
        // instead.
        return;
    }
    ::ShowScrollBar(m_hWnd, nBar, bEnable);
}

// ---- Command states of child controls -------------------------------------------------------------------

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        UINT nID = static_cast<UINT>(::GetDlgCtrlID(hChild));
        // Statics and other controls without a command usually carry these IDs, so no handler is
        // looked up for them.
        if (nID == 0 || nID == 0xFFFF)
            continue;
        state.m_pOther = FromHandle(hChild);
        state.m_nID = nID;
        // A control whose object answers the update itself keeps its own state.
        CWnd* pPerm = FromHandlePermanent(hChild);
        if (pPerm && pPerm->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        // IDs from 0xF000 up are in the system command range and are not disabled for want of a
        // handler.
        state.DoUpdate(pTarget, bDisableIfNoHndler && nID < 0xF000);
    }
}

// ---- Modal loops ----------------------------------------------------------------------------------------

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    // The result is stored before the flag is cleared, as RunModalLoop returns m_nModalResult once
    // it sees the flag gone.
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes the loop if it is waiting.
        ::PostMessage(m_hWnd, WM_NULL, 0, 0);
    }
}

// Alternates between an idle phase while the queue is empty and a pumping phase that runs until
// the queue is empty again. It ends through EndModalLoop, the window's destruction, a quit message
// or, with MLF_ENDWHENEMPTY, an empty queue. The C++ object must outlive the call, since its flags
// and result are read at the end.
int CWnd::RunModalLoop(DWORD dwFlags)
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // Showing waits for the first idle moment, so messages already queued are handled before the
    // window appears.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    // Kept apart from m_hWnd, which is cleared when the window goes, so that IsWindow still tests
    // the original handle.
    HWND hWndSelf = m_hWnd;
    for (;;) {
        MSG msg;
        while (bIdle && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // The parent hears of idleness once per idle phase, as the count is above zero after
            // the first WM_KICKIDLE.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && lIdleCount == 0)
                ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            // Zero from WM_KICKIDLE means no idle work is left; any other answer brings another
            // round with a higher count.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
            // Idle handlers can end the loop or destroy the window, so both are tested before any
            // more waiting.
            if (!::IsWindow(hWndSelf) || !ContinueModal())
                goto ExitModal;
        }
        if ((dwFlags & MLF_ENDWHENEMPTY) && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // A scripted loop whose input is used up ends instead of waiting for a person.
            m_nModalResult = -1;
            goto ExitModal;
        }
        do {
            // A false result means WM_QUIT was taken from the queue. It is posted again so that
            // the loops outside this one end as well.
            if (!AfxPumpMessage()) {
                ::PostQuitMessage(0);
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            if (!::IsWindow(hWndSelf) || !ContinueModal())
                goto ExitModal;
            MSG* pMsg = AfxGetThread() ? &AfxGetThread()->m_msgCur : nullptr;
            // Only a message that counts for idle work starts a new idle phase, with its count
            // back at 0.
            if (!pMsg || AfxIsIdleMessage(pMsg)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

INT_PTR CWnd::OnToolHitTest(CPoint, TOOLINFO*) const
{
    // Plain windows have no tools; bars and controls that show tips say otherwise.
    return -1;
}
