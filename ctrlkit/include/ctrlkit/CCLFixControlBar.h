#pragma once
// A control bar with a small flat close button beside its gripper that hides the bar. The button shows
// only while the bar is docked; floating, the small frame's own close box serves. The bar has no size
// of its own: derived classes give it through CalcFixedLayout, which serves docked and floating alike.
// Classes compiled outside the library derive from it, so the order of the fields and of the virtual
// operations is fixed.

#include <ctrlkit/CCLControlBar.h>
#include <ctrlkit/CCLFlatButton.h>

class CCmdUI;

class CCLFixControlBar : public CCLControlBar
{
    DECLARE_DYNCREATE(CCLFixControlBar)
public:
    CCLFixControlBar();
    ~CCLFixControlBar() override;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    CRect GetGripperRect() override;
    virtual CRect GetBtnCloseRect();

protected:
    // Shows the close button where the docked bar wants it, or hides it while floating (or hiding).
    void SyncCloseButton(BOOL bBarHiding);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnBarClose();
    afx_msg void OnUpdateBarClose(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    CCLFlatButton* m_pBtnClose;
};
