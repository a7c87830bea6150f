// Control containment: a window object that takes over the window of a hosted control.
#include <afx/CWnd.h>

#include <platform/webbrowser.h>

BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID)
{
    if (m_hWnd)
        return FALSE;
    HWND hwnd = ::CreateHostedControl(clsid, lpszWindowName, dwStyle, rect,
                                      pParentWnd ? pParentWnd->m_hWnd : nullptr, nID);
    if (!hwnd)
        return FALSE;
    if (!SubclassWindow(hwnd)) {
        ::DestroyWindow(hwnd);
        return FALSE;
    }
    return TRUE;
}

IUnknown* CWnd::GetControlUnknown() const
{
    return ::GetHostedControl(m_hWnd);
}
