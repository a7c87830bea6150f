#pragma once
// A docking bar with three remembered sizes (floating, docked in a row along the top or bottom, docked
// in a column on a side), an expand button beside the close button that can give the bar the whole
// length of its row and give it back, and a process-wide list of every bar made, so that TidyUp can
// delete them all at exit. TidyUp deletes every bar still constructed: bars that are members of other
// objects or live on the stack must be gone before it runs.

#include <afx/CObArray.h>
#include <ctrlkit/CCLFixControlBar.h>

class CCLSizeControlBar : public CCLFixControlBar
{
    DECLARE_DYNCREATE(CCLSizeControlBar)
public:
    CCLSizeControlBar();
    ~CCLSizeControlBar() override;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    CRect GetGripperRect() override;
    virtual CRect GetBtnExpandRect();
    virtual CSize GetMinSize(BOOL bHorz);

    BOOL IsMinSize();
    BOOL IsProbablyFloating();
    // Deletes every bar still in the list, the last first.
    static void TidyUp();
    static CObArray* GetAllocBars() { return m_parrAllocBars; }

    CSize m_szFloat;
    CSize m_szHorz;
    CSize m_szVert;
    CSize m_szHorzRestore;
    CSize m_szVertRestore;

protected:
    CCLFlatButton* m_pBtnExpand;
    BOOL m_bExpandDisabled;
    BOOL m_bExpanded;
    int m_nBtnState;

    static CObArray* m_parrAllocBars;

    // Puts the button where the docked bar wants it, or hides it while floating (or hiding).
    void SyncExpandButton(BOOL bBarHiding);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnButtonExpand();
    afx_msg void OnUpdateButtonExpand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
