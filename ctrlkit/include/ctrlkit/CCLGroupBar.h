#pragma once
// A docking bar that gathers several toolbars of a frame and shows them either tabbed, as pages of a
// group tab inside it, or side by side, as the frame's own bars. A member is known by the control id of
// its window; its tab page is a copy with the same id. The layout, the current tab and the tabs'
// visibility are kept in the profile section "<profile name>-Bar-Tabbed<control id>".

#include <afx/CToolBar.h>

class CCLFrameEmulator;
class CCLGroupTab;
class CCLToolBarCarrier;
class CCLToolBarIE;
class CFrameWnd;
class CWinApp;

class CCLGroupBar : public CToolBar
{
    DECLARE_DYNAMIC(CCLGroupBar)
public:
    // Bits of the layout value.
    enum
    {
        layoutTabbed = 1,
        layoutHidden = 2
    };

    CCLGroupBar();
    ~CCLGroupBar() override;

    BOOL AddBar(CCLToolBarIE* pBar);
    BOOL AddBar(CCLToolBarCarrier* pCarrier);
    void DelAllBars();
    DWORD GetItemCount() const;
    CWnd* GetItemWnd(DWORD i) const;
    BOOL GetItemVisible(DWORD i) const;
    void SetItemVisible(DWORD i, BOOL bVisible);
    DWORD GetSelectTab() const;
    void SelectTab(DWORD i);
    CCLGroupTab* GetGroupTab() const { return m_pGroupTab; }

    BOOL IsEnableTabbedBar() const { return (m_dwLayout & layoutTabbed) != 0; }
    DWORD GetToolBarLayoutValue() const { return m_dwLayout; }
    void SetToolBarLayoutValue(DWORD dwLayout) { m_dwLayout = dwLayout; }
    void SetToolBarLayout(DWORD dwLayout);
    void ChangeToolBarLayout() { SetToolBarLayout(m_dwLayout ^ layoutTabbed); }

    BOOL IsBarInTab(UINT nID) const;
    BOOL IsBarInTabVisible(UINT nID) const;
    void SetBarInTabVisible(UINT nID, BOOL bVisible);
    BOOL CheckBarInTab(UINT nID);

    void GetParentFrame(CFrameWnd*& pFrame, CCLFrameEmulator*& pEmulator) const;
    void LoadTabState(CWinApp* pApp, DWORD dwDefaultLayout);
    void SaveTabState(CWinApp* pApp);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The tab of the member with that id, or -1.
    int FindMember(UINT nID) const;
    CString SectionName(CWinApp* pApp) const;
    CSize ButtonSize() const;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

    CCLGroupTab* m_pGroupTab;
    DWORD m_dwLayout;
    BOOL m_bFixedLayoutCalled;
};
