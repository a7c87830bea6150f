#pragma once
// The floating frame of a bar: it holds a floating dock bar (AFX_IDW_DOCKBAR_FLOAT) as the bar's parent,
// shows the bar's text as its caption, hides the bar when closed, and reshapes a CBRS_SIZE_DYNAMIC bar
// as its edges are dragged.

#include <afx/CDockBar.h>
#include <afx/CMiniFrameWnd.h>

class CMiniDockFrameWnd : public CMiniFrameWnd
{
    DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();
    ~CMiniDockFrameWnd() override;

    // A floating frame owned by pParent (the dock site) for bars of dwBarStyle's orientation.
    virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
    void RecalcLayout(BOOL bNotify = TRUE) override;
    // Grows a client rectangle (screen) to the window rectangle of a floating frame for such a bar.
    static void CalcFloatingRect(CRect& rect, DWORD dwBarStyle);
    static DWORD FloatingFrameStyle(DWORD dwBarStyle);

    CDockBar m_wndDockBar;

protected:
    CControlBar* FirstBar() const;
    afx_msg void OnClose();
    afx_msg void OnSizing(UINT nSide, LPRECT lpRect);
    afx_msg LRESULT OnExitSizeMove(WPARAM wParam, LPARAM lParam);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

    UINT m_nSizingSide = 0; // the WMSZ_ edge being dragged, 0 when none
    int m_nSizingLength = 0;
    DWORD m_dwSizingMode = 0;

    DECLARE_MESSAGE_MAP()
};
