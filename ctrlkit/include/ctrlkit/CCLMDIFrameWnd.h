#pragma once
// A multiple-document frame that keeps its window placement in the profile (section "Settings"), builds and
// frees its control bars at fixed points of its life and shows texts in status-bar indicators. Derived
// classes rely on the order of the four virtual hooks below; keep it.

#include <afx/CMDIFrameWnd.h>

class CToolBar;
class CWinApp;

class CCLMDIFrameWnd : public CMDIFrameWnd
{
    DECLARE_DYNCREATE(CCLMDIFrameWnd)
protected:
    CCLMDIFrameWnd();

public:
    ~CCLMDIFrameWnd() override;

    // Called on creation with the frame itself; FALSE fails the creation. The base allows docking on
    // every side.
    virtual BOOL CreateControlBars(CWnd* pParent);
    // Called on destruction; the base has nothing to free.
    virtual void DeleteControlBars();
    // The bars' state under the application's profile name.
    virtual BOOL LoadPlacement(CWinApp* pApp);
    virtual BOOL SavePlacement(CWinApp* pApp);

    // The status bar's pane for the indicator shows the indicator's string, a blank and the text.
    void UpdateIndicator(const CString& text, UINT nIndicatorID);
    // The same with the menu text of a command.
    void UpdateIndicator(UINT nCommandID, UINT nIndicatorID);
    // The command's menu text without its shortcut and '&'s; FALSE without a menu or such an item.
    BOOL GetIndicatorText(UINT nCommandID, CString& text);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    void DockControlBarLeftOf(CToolBar* pBar, CToolBar* pNeighbour);
    void DockControlBarRightOf(CToolBar* pBar, CToolBar* pNeighbour);
    void DockControlBarBottomOf(CToolBar* pBar, CToolBar* pNeighbour);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
