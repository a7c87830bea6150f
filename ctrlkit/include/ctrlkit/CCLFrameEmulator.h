#pragma once
// A plain child window that acts as a frame for control bars: it lays its visible bars along its edges
// by their alignment and gives the rest to one client window, owns a menu and an accelerator table,
// routes commands to the client window first, keeps the bars' command states up to date, drives a
// status bar's prompts and key indicators, and keeps the bars' alignment and visibility in the profile.
//
// The bars' command-state update gets the emulator as its target, passed where a frame is expected:
// bars use it only as the command target their states are routed through.
// Derived classes rely on the order of the fields and of the virtual operations; keep both.

#include <afx/CPtrList.h>
#include <afx/CWnd.h>

class CControlBar;
class CStatusBar;
class CWinApp;
class CCmdUI;

class CCLFrameEmulator : public CWnd
{
    DECLARE_DYNCREATE(CCLFrameEmulator)
public:
    CCLFrameEmulator();
    ~CCLFrameEmulator() override;

    virtual BOOL Create(DWORD dwStyle, CRect& rect, CWnd* pParentWnd);
    // The prompt of a command: its string up to the first line break; empty for the idle prompt.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    virtual void RecalcLayout();

protected:
    virtual BOOL CreateControlBars();
    virtual void DeleteControlBars();
    virtual void LoadControlBars(CWinApp* pApp);
    virtual void SaveControlBars(CWinApp* pApp);

public:
    virtual BOOL TranslateAccel(MSG* pMsg);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Tool tips ask for any tool, also one known by its window handle.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // ---- Bars ----
    void AddControlBar(CControlBar* pBar);
    void RemControlBar(CControlBar* pBar);
    CControlBar* GetControlBar(UINT nID) const;
    CControlBar* GetControlBarByIndex(UINT nIndex) const;
    // Exact, case-sensitive match of the bar's window text.
    CControlBar* GetControlBarByTitle(const wchar_t* lpszTitle) const;
    // The listed bar with the status bar's id, when it is a status bar.
    CStatusBar* GetMessageBar() const;
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);

    CWnd* GetClientWindow() const { return m_pClientWnd; }
    void SetClientWindow(CWnd* pWnd) { m_pClientWnd = pWnd; }
    // The emulator destroys its menu and accelerator table with its window; a menu held by a CMenu
    // object (a UI schema's) stays with that object.
    HMENU GetMainMenu() const { return m_hMenu; }
    void SetMainMenu(HMENU hMenu) { m_hMenu = hMenu; }
    void DelayUpdateFrameMenu(HMENU hMenu) { m_hMenu = hMenu; }
    HACCEL GetAccelTable() const { return m_hAccelTable; }
    void SetAccelTable(HACCEL hAccel) { m_hAccelTable = hAccel; }

    // ---- Indicators ----
    BOOL GetIndicatorText(UINT nCmdID, CString& text);
    void UpdateIndicator(const CString& text, UINT nPaneID);
    void UpdateIndicator(UINT nCmdID, UINT nPaneID);

    // The bars' state goes to the sections "<P>-Summary" and "<P>-Bar<i>", P being the application's
    // profile name, a hyphen and this key, so that it never meets the frame's own bar state or another
    // emulator's. The key defaults to the run-time class name; give each emulator of one class its own.
    void SetProfileKey(const wchar_t* lpszKey) { m_strProfileKey = lpszKey; }
    CString GetProfileKey() const;

protected:
    CPtrList m_listControlBars{10}; // CControlBar*, in layout order; not owned
    CWnd* m_pClientWnd = nullptr;   // not owned
    HMENU m_hMenu = nullptr;
    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDLastMessage = 0;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Every visible bar updates its command states through the emulator.
    void UpdateBars();
    void UpdateBarsAfter(const MSG* pMsg);
    // "<profile name>-<key>"; empty without a profile name.
    CString StateName(CWinApp* pApp) const;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CString m_strProfileKey;
};
