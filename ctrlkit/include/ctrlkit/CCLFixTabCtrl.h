#pragma once
// A tab control of flat buttons whose font is scaled so that a tab is exactly as high as a horizontal
// scroll bar; subclasses that map WM_PAINT to OnPaint get the tabs drawn flat by OnDraw.

#include <ctrlkit/CCLTabCtrl.h>

class CFont;

class CCLFixTabCtrl : public CCLTabCtrl
{
    DECLARE_DYNAMIC(CCLFixTabCtrl)
public:
    CCLFixTabCtrl();
    ~CCLFixTabCtrl() override;

    // The client area above (or below, with TCS_BOTTOM) the row of tabs.
    void GetTabCtrlClientRect(RECT* r) override;
    CFont* GetScaledFont() const { return m_pFont; }

protected:
    virtual void OnDraw(CDC* pDC);
    // Not in the class's own map: a subclass maps WM_PAINT to it.
    afx_msg void OnPaint();
    // Makes the font that gives tabs the height of a horizontal scroll bar; the old font stays when the
    // tabs have no height or the font cannot be made.
    void ScaleFont();

    CFont* m_pFont;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
