#pragma once
// A small flat push button drawn with a frame-control picture (a caption's close box, a scroll arrow):
// flat while the mouse is away, raised under it, sunken while pressed inside. It never takes the
// activation, so a click on it leaves a floating frame inactive. A click released inside sends
// WM_COMMAND with its id to its owner (its parent when it has none).

#include <afx/CRect.h>
#include <afx/CWnd.h>

class CCLFlatButton : public CWnd
{
public:
    CCLFlatButton();
    ~CCLFlatButton() override;

    using CWnd::Create;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The DrawFrameControl type and state of its picture, say DFC_CAPTION and DFCS_CAPTIONCLOSE.
    void SetFrameControl(UINT nType, UINT nState);

    BOOL IsPressed() const { return m_bPressed; }
    BOOL IsHover() const { return m_bHover; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Draws the picture in the given state with the border that goes with it.
    void DrawButton(CDC* pDC, UINT nState);
    // The hover check of timer 1: whether the cursor is still over the button.
    void TrackHover();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    BOOL m_bPressed;
    BOOL m_bHover;
    UINT m_nFrameCtrlType;
    UINT m_nFrameCtrlState;
    CRect m_rcClient;
};
