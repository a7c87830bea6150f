#pragma once
// Frame windows: the window a document's views live in, with its menu, accelerators and title from one
// resource id, the layout of its bars around the pane, the active view, the command route through it,
// status prompts and the idle update of its state.

#include <afx/CControlBar.h>
#include <afx/CPtrList.h>
#include <afx/CWnd.h>

class CView;
class CDocument;
class CDocTemplate;
class CDockBar;
class CDockState;
struct CCreateContext;

// Frame styles beside the window styles.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

// The default style of a view made by a frame.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

// What WM_SIZEPARENT carries: the bars take their room from rect, one after the other.
struct AFX_SIZEPARENTPARAMS
{
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

// The window class frames are made of when no other is named (double clicks, the arrow, the window colour).
LPCTSTR AfxFrameWndClass();

// Moves a child to lpRect (parent client coordinates) as part of a layout.
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);

class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;

    // Menu, accelerators, icon and title (the first line of string nIDResource) from one id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr,
                        LPCTSTR lpszMenuName = nullptr, DWORD dwExStyle = 0,
                        CCreateContext* pContext = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL IsFrameWnd() const override { return TRUE; }

    // ---- Layout ----
    // The bars take their room, the pane (id AFX_IDW_PANE_FIRST) gets the rest.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // At the next idle time instead of now.
    void DelayRecalcLayout(BOOL bNotify = TRUE);
    enum RepositionFlags
    {
        reposDefault = 0,
        reposQuery = 1,
        reposExtra = 2,
        reposNoPosLeftOver = 0x8000
    };
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags = reposDefault,
                        LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);
    CRect m_rectBorder; // room kept free around the pane (reposExtra)

    // ---- Control bars and docking ----
    // Makes the dock bars of the sides in dwDockStyle (CBRS_ALIGN_* bits).
    void EnableDocking(DWORD dwDockStyle);
    // nDockBarID 0: the dock bar lpRect (screen) falls on, or else the first the bar allows of top,
    // bottom, left, right.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    // Puts the bar in a floating frame at point (screen), laid out along dwStyle's orientation.
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    // The side (CBRS_ALIGN_* bit) of the allowed dock bar a screen rectangle touches, 0 for none.
    DWORD CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar = nullptr);
    void SaveBarState(LPCTSTR lpszProfileName) const;
    void LoadBarState(LPCTSTR lpszProfileName);
    void GetDockState(CDockState& state) const;
    void SetDockState(const CDockState& state);
    // View-menu commands of the bars: toggle the bar with that id; checked while it shows.
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    CPtrList m_listControlBars; // CControlBar*, also the dock bars and the floating frames' dock bars
    DWORD m_dwDockStyle = 0;

    // ---- Views and documents ----
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = 0xE900);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);

    // ---- Title, menu, accelerators ----
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    LPCTSTR GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
    virtual HACCEL GetDefaultAccelerator();
    HMENU m_hMenuDefault = nullptr; // the menu when no document asks for its own
    HMENU m_hMenuAlt = nullptr;
    HACCEL m_hAccelTable = nullptr;
    CString m_strTitle;
    int m_nWindow = -1; // the number after the title when a document has several frames (-1: none)
    UINT m_nIDHelp = 0;
    BOOL m_bAutoMenuEnable = TRUE; // commands without a handler are greyed in menus

    // ---- Status prompts ----
    // The prompt of a command: its string resource up to the first line break.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    virtual CWnd* GetMessageBar();
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    UINT m_nIDTracking = 0;    // the command being pointed at in a menu
    UINT m_nIDLastMessage = 0; // the command whose prompt shows

    // ---- Idle ----
    enum IdleFlags
    {
        idleMenu = 1,
        idleTitle = 2,
        idleNotify = 4,
        idleLayout = 8
    };
    UINT m_nIdleFlags = 0;
    void OnIdleUpdateCmdUIFrame();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    LPCTSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg void OnExitMenuLoop(BOOL bIsTrackPopupMenu);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnSysColorChange();
    // A bar button's tip: the text after the line break of the command's string.
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    // The key-state indicators of a status bar: enabled (shown) while the key's toggle is on.
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    void DestroyDockBars();
    void RecalcFloatingLayout();
    void SendToFloatingBars(UINT message, WPARAM wParam, LPARAM lParam);

    CView* m_pViewActive = nullptr;
    BOOL m_bInRecalcLayout = FALSE;
    BOOL m_bNoPopMessage = FALSE; // a prompt set by WM_SETMESSAGESTRING stays until the next one

    DECLARE_MESSAGE_MAP()
};
