// Default handlers that offer a control's message back to the control's own object before the default
// procedure, and the end of a window's object.
#include <afx/CWinApp.h>
#include <afx/CWnd.h>

namespace {

// The control's object answers first; the result it gives is the message's.
bool Reflected(HWND hWndCtrl, LRESULT* pResult = nullptr)
{
    // A null handle counts as not reflected, so the caller goes on to Default().
    return hWndCtrl && CWnd::ReflectLastMsg(hWndCtrl, pResult);
}

} // namespace

// The order matters: Default() runs while the handle is still attached, then the former procedure
// is put back, then the object is detached. PostNcDestroy comes last because an override may
// delete the object.
void CWnd::OnNcDestroy()
{
    // The main window going ends the thread's loop.
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this) {
            ::PostQuitMessage(0);
            pThread->m_pMainWnd = nullptr;
        }
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = nullptr;
    }
    Default();
    // Restored only while AfxWndProc is still the installed procedure; a subclass put on top later
    // would otherwise be cut off.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC)) == AfxWndProc &&
        *GetSuperWndProcAddr())
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*GetSuperWndProcAddr()));
    Detach();
    PostNcDestroy();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // For the window's own bar there is no control, so the handle is null and Default() handles
    // the message.
    if (Reflected(AfxGetSafeHwnd(reinterpret_cast<CWnd*>(pScrollBar))))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (Reflected(AfxGetSafeHwnd(reinterpret_cast<CWnd*>(pScrollBar))))
        return;
    Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // The type is tested first because hwndItem holds a menu handle, not a window, for menu items.
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        if (AfxDispatchMenuDrawItem(lpDrawItemStruct))
            return;
    } else if (Reflected(lpDrawItemStruct->hwndItem)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType == ODT_MENU) {
        if (AfxDispatchMenuMeasureItem(lpMeasureItemStruct))
            return;
    } else if (CWnd* pChild = GetDescendantWindow(nIDCtl, TRUE); pChild && pChild->SendChildNotifyLastMsg()) {
        return;
    }
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    LRESULT lResult = 0;
    // Zero is a valid comparison result (equal), so whether the control answered is reported
    // separately from lResult.
    if (Reflected(lpCompareItemStruct->hwndItem, &lResult))
        return static_cast<int>(lResult);
    return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    if (Reflected(lpDeleteItemStruct->hwndItem))
        return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    // The brush the control's object chose travels back as the message result.
    if (pWnd && Reflected(pWnd->m_hWnd, &lResult))
        return reinterpret_cast<HBRUSH>(lResult);
    return reinterpret_cast<HBRUSH>(Default());
}
