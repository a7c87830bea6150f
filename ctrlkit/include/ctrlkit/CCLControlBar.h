#pragma once
// A docking bar that draws its own gripper (two raised lines, or a flat caption-coloured strip) at the
// start of the bar, at the left when docked along the top or bottom and across the top when docked on a
// side, and carries a tool-tip control for the windows placed on it. Where the bar is docked is told
// by the id of its parent dock bar. Classes compiled outside the library derive from it, so the order
// of the fields and of the virtual operations is fixed.

#include <afx/CToolBar.h>
#include <afx/CToolTipCtrl.h>

class CCLControlBar : public CToolBar
{
    DECLARE_DYNAMIC(CCLControlBar)
protected:
    CCLControlBar();

public:
    ~CCLControlBar() override;

    void SetGripper(BOOL bShow, BOOL bFlat);
    BOOL IsGripper() const { return m_bShowGripper; }
    BOOL IsFlatGripper() const { return m_bFlatGripper; }

    BOOL IsTopDocked() const;
    BOOL IsBottomDocked() const;
    BOOL IsLeftDocked() const;
    BOOL IsRightDocked() const;
    BOOL IsHorzDocked() const;
    BOOL IsVertDocked() const;
    // Parented by anything but one of the four dock bars of a frame.
    BOOL IsFloating() const;

    // The client rectangle less the gripper strip.
    virtual void GetBarClientRect(RECT* rect);
    virtual CRect GetGripperRect();

    void DrawGripper(CDC* pDC);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The offset that centres a box of size nSize in the caption strip (cySmCaption high).
    static int CenterOffset(int nSize);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    UINT GetDockID() const;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    BOOL m_bShowGripper;
    BOOL m_bFlatGripper;
    CToolTipCtrl* m_pToolTip;
};
