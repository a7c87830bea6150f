/*
 * Creates a static control as a child window through CWnd::Create.
 */
#include <afx/CStatic.h>

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_STATIC, lpszText, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}
