#pragma once
// The program's main frame: the multiple-document frame that keeps its placement, with its status bar,
// one tool bar per UI schema, the palettes of eqlib's toolbar set and the group bar that gathers the input
// tool bar and the palettes. Three UI schemas follow the active context: 0 no document window, 1 an input
// view, 2 an output view; each brings its menu, its bars and its status panes.

#include <ctrlkit/CCLGroupBar.h>
#include <ctrlkit/CCLMDIFrameWnd.h>
#include <ctrlkit/CCLSchemaMan.h>
#include <ctrlkit/CCLToolBarIE.h>
#include <ctrlkit/CCLToolBarManager.h>

#include <afx/CStatusBar.h>

class CCmdUI;
class CObjectWnd;

class CMainFrame : public CCLMDIFrameWnd
{
    DECLARE_DYNCREATE(CMainFrame)
public:
    // The schemas.
    enum
    {
        schemaNoDocument = 0,
        schemaInput = 1,
        schemaOutput = 2
    };

    CMainFrame();
    ~CMainFrame() override;

    BOOL CreateControlBars(CWnd* pParent) override;
    void DeleteControlBars() override;
    BOOL LoadPlacement(CWinApp* pApp) override;
    BOOL SavePlacement(CWinApp* pApp) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void GetMessageString(UINT nID, CString& rMessage) const override;
    // Without a menu of its own the frame shows the current schema's.
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;

    BOOL SetUISchema(UINT nSchema) { return m_wndSchemas.SetUISchema(nSchema); }
    UINT GetUISchema() const { return m_wndSchemas.GetUISchema(); }
    CMenu* GetMainMenu() const { return m_wndSchemas.GetMainMenu(); }

    // The object window of the active document window's view, or null.
    CObjectWnd* GetActiveObjectWindow() const;

    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CCLToolBarIE& GetMainBar() { return m_wndMainBar; }
    CCLToolBarIE& GetInputBar() { return m_wndInputBar; }
    CCLToolBarIE& GetOutputBar() { return m_wndOutputBar; }
    CCLGroupBar& GetGroupBar() { return m_wndGroupBar; }
    CCLToolBarManager& GetPalettes() { return m_wndPalettes; }
    const CCLSchemaMan& GetSchemas() const { return m_wndSchemas; }

protected:
    // A tool bar of a schema: created, its buttons loaded, docked, titled and given its pictures.
    BOOL CreateSchemaBar(CCLToolBarIE& bar, DWORD dwStyle, UINT nID, UINT nResource, const UINT* pBitmaps,
                         UINT* pDropDowns, UINT nDropDowns);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnClose();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg BOOL OnViewBar(UINT nID);
    afx_msg void OnUpdateViewBar(CCmdUI* pCmdUI);
    afx_msg void OnUpdateTabbedBar(CCmdUI* pCmdUI);
    afx_msg BOOL OnViewGroupMember(UINT nID);
    afx_msg void OnUpdateViewGroupMember(CCmdUI* pCmdUI);
    afx_msg void OnChangeLayout();
    afx_msg void OnUpdateChangeLayout(CCmdUI* pCmdUI);
    afx_msg void OnSelectToolBar(UINT nID);
    afx_msg void OnUpdateSelectToolBar(CCmdUI* pCmdUI);
    afx_msg void OnSelectButton(UINT nID);
    afx_msg void OnUpdateSelectButton(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    CStatusBar m_wndStatusBar;
    CCLToolBarIE m_wndMainBar;
    CCLToolBarIE m_wndInputBar;
    CCLGroupBar m_wndGroupBar;
    CCLToolBarManager m_wndPalettes;
    CCLToolBarIE m_wndOutputBar;
    CCLSchemaMan m_wndSchemas;
};
