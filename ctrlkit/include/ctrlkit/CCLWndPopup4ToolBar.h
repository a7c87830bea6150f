#pragma once
// The popup window of a palette: a borderless tool window that holds the palette bar, never takes the
// activation, and whose palette bar sends its clicks to the popup's owner (the frame).

#include <ctrlkit/CCLToolBarIE.h>

#include <afx/CWnd.h>

class CCLWndPopup4ToolBar : public CWnd
{
    DECLARE_DYNAMIC(CCLWndPopup4ToolBar)
public:
    CCLWndPopup4ToolBar();
    ~CCLWndPopup4ToolBar() override;

    virtual BOOL Create(DWORD dwExStyle, DWORD dwStyle, int x, int y, int cx, int cy, CWnd* pParentWnd);

    CCLToolBarIEPopup& GetToolBar() { return m_wndToolBar; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    CCLToolBarIEPopup m_wndToolBar;
};
