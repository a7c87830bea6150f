// The frames of the multiple-document interface.
#include <afx/CCreateContext.h>
#include <afx/CDocTemplate.h>
#include <afx/CDocument.h>
#include <afx/CMDIFrameWnd.h>
#include <afx/CMenu.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>
#include <afx/afxres.h>

#include <platform/accelerators.h>
#include <platform/sysmetrics.h>

// Runs a main frame whose document windows live inside a system MDICLIENT window, together with
// those child frames. Window operations travel as WM_MDI messages to the client, whose handle the
// frame holds from CreateClient until OnDestroy; a child cannot be created without it. Which child
// is active is not stored here: MDIGetActive asks the client each time. For commands,
// accelerators, menu and title the frame consults the active child and falls back to its own. In
// the other direction, a child finds its frame through two parent links and refreshes the frame's
// menu and title when activation changes.
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
END_MESSAGE_MAP()
// clang-format on

// clang-format off
BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_MDIACTIVATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_CHILDACTIVATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

// ---- The main frame ------------------------------------------------------------------------------------

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext)
{
    // The base call creates the window and its menu, so the menu can be read only after it has
    // succeeded. Both OnUpdateFrameMenu methods go back to the handle saved here.
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // The frame's own menu is the one to come back to when no child is active.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (!hMenuBar)
        return nullptr;
    // The pop-up that holds a Window command; otherwise the one before last, where it usually sits.
    int n = ::GetMenuItemCount(hMenuBar);
    // Goes from right to left and looks at direct items only; a nested pop-up is not entered. If
    // GetMenuItemCount fails with -1, the loop starts at -2 and does not run.
    for (int i = n - 1; i >= 0; --i) {
        HMENU hPopup = ::GetSubMenu(hMenuBar, i);
        if (!hPopup)
            continue;
        int items = ::GetMenuItemCount(hPopup);
        for (int j = 0; j < items; ++j) {
            UINT id = ::GetMenuItemID(hPopup, j);
            if (id >= AFX_IDM_WINDOW_FIRST && id <= AFX_IDM_WINDOW_LAST)
                return hPopup;
        }
    }
    return nullptr;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    // The client lists its open children in the Window pop-up, so the pop-up is looked up before
    // the client is made. With none found the client starts without a list, and a later
    // WM_MDISETMENU can still give it one.
    HMENU hWindowMenu = GetWindowMenuPopup(::GetMenu(m_hWnd));
    return CreateClient(lpcs, hWindowMenu ? CMenu::FromHandle(hWindowMenu) : nullptr);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu)
{
    CLIENTCREATESTRUCT ccs{};
    ccs.hWindowMenu = pWindowMenu ? pWindowMenu->m_hMenu : nullptr;
    // The client numbers its children upwards from this id and uses the numbers as menu commands.
    // OnCommand compares against the same constant to pass such commands back, so the two must
    // stay equal.
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    // MDIS_ALLCHILDSTYLES makes the client take a child's style bits as they are given.
    // CMDIChildWnd::Create needs that, because it asks for a child without WS_VISIBLE and shows it
    // later.
    DWORD style = WS_VISIBLE | WS_CHILD | WS_BORDER | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
    // The frame's scroll bars belong to the client.
    if (lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL))
        style |= lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL);
    DWORD exStyle = 0;
    // The sunken edge goes from the frame to the client.
    if (GetExStyle() & WS_EX_CLIENTEDGE) {
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        exStyle = WS_EX_CLIENTEDGE;
        // The sunken edge replaces the thin border; with both, the client would have two outlines.
        style &= ~WS_BORDER;
    }
    // The size is zero because the layout places the client afterwards. The id marks it as the
    // frame's main pane.
    m_hWndMDIClient = ::CreateWindowEx(exStyle, L"MDICLIENT", nullptr, style, 0, 0, 0, 0, m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                       AfxGetInstanceHandle(), &ccs);
    if (!m_hWndMDIClient)
        return FALSE;
    ::BringWindowToTop(m_hWndMDIClient);
    return TRUE;
}

void CMDIFrameWnd::OnDestroy()
{
    // The handle is cleared after the base has finished, so its teardown can still reach the
    // client. From then on MDIGetActive returns null without sending a message.
    CFrameWnd::OnDestroy();
    m_hWndMDIClient = nullptr;
}

void CMDIFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    // The layout places the client itself; DefFrameProc must not do it again.
    CWnd::OnSize(nType, cx, cy);
    // A minimised frame has no useful client area, so the panes keep their places until it is
    // restored.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // DefFrameProc answers WM_SIZE by stretching the client over the whole client area, which
    // would cover the bars that the layout has placed. Other messages do need DefFrameProc, which
    // handles the MDI side of activation, focus, menu keys and commands.
    if (message == WM_SIZE)
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    return ::DefFrameProc(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    // Callers may ask before the client exists or after it is gone; the flag is written on this
    // path too, so they can read it without checking the result.
    if (!m_hWndMDIClient) {
        if (pbMaximized)
            *pbMaximized = FALSE;
        return nullptr;
    }
    HWND hChild = reinterpret_cast<HWND>(
        ::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
    // Only a window already tied to a C++ object counts. If the active window is not a
    // CMDIChildWnd, the result is null and the flag is reset below, so it cannot report a
    // maximised child that the caller did not get.
    CWnd* p = FromHandlePermanent(hChild);
    auto* pChild = p && p->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(p) : nullptr;
    if (!pChild && pbMaximized)
        *pbMaximized = FALSE;
    return pChild;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWndActivate)), 0);
}

void CMDIFrameWnd::MDINext()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

void CMDIFrameWnd::MDIPrev()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWnd)), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWnd)), 0);
}

void CMDIFrameWnd::MDICascade(int nType)
{
    ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, static_cast<WPARAM>(nType), 0);
}

void CMDIFrameWnd::MDITile(int nType)
{
    ::SendMessage(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0);
}

void CMDIFrameWnd::MDIIconArrange()
{
    ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

// A null frame menu leaves the present one in place. The menu bar is not redrawn here: the
// OnUpdateFrameMenu methods follow the same message with DrawMenuBar, and a caller of this method
// has to do so as well.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    auto previous = reinterpret_cast<HMENU>(::SendMessage(
        m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(pFrameMenu ? pFrameMenu->m_hMenu : nullptr),
        reinterpret_cast<LPARAM>(pWindowMenu ? pWindowMenu->m_hMenu : nullptr)));
    return CMenu::FromHandle(previous);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    switch (nID) {
    case ID_WINDOW_ARRANGE:
        MDIIconArrange();
        return TRUE;
    case ID_WINDOW_CASCADE:
        MDICascade();
        return TRUE;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        return TRUE;
    case ID_WINDOW_TILE_VERT:
        MDITile(MDITILE_VERTICAL);
        return TRUE;
    default:
        // FALSE tells the ON_COMMAND_EX routing that the command was not handled, so the search
        // for a handler goes on.
        return FALSE;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

void CMDIFrameWnd::OnWindowNew()
{
    // A second window on the active document: a frame of the same template.
    CMDIChildWnd* pActive = MDIGetActive();
    CDocument* pDocument = pActive ? pActive->GetActiveDocument() : nullptr;
    CDocTemplate* pTemplate = pDocument ? pDocument->GetDocTemplate() : nullptr;
    if (!pTemplate)
        return;
    CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDocument, pActive);
    // CreateNewFrame only builds the windows; this step gives the views their initial update and
    // shows the frame. It comes last because it works on the finished frame.
    if (pFrame)
        pTemplate->InitialUpdateFrame(pFrame, pDocument);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pChild = MDIGetActive();
    // Without an active child the frame answers for itself, so the result is not null.
    return pChild ? static_cast<CFrameWnd*>(pChild) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    return CFrameWnd::GetActiveDocument();
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pChild = MDIGetActive(&bMaximized);
    CDocument* pDocument = pChild ? pChild->GetActiveDocument() : nullptr;
    // A maximised child's name is shown by the client beside the frame's title.
    if (bAddToTitle && pChild && !bMaximized && pDocument) {
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    } else if (bAddToTitle && pChild && !bMaximized) {
        // A child without a document lends its own caption. An empty caption becomes null, the
        // same value that is passed when there is no child to name.
        CString childTitle;
        pChild->GetWindowText(childTitle);
        UpdateFrameTitleForDocument(childTitle.IsEmpty() ? nullptr : static_cast<LPCTSTR>(childTitle));
    } else {
        UpdateFrameTitleForDocument(nullptr);
    }
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CMDIChildWnd* pChild = MDIGetActive();
    // An active child chooses the menu, since its document or template may have one. It is passed
    // as the activated window too, so that the call looks like an activation and not like the last
    // child leaving.
    if (pChild) {
        pChild->OnUpdateFrameMenu(TRUE, pChild, hMenuAlt);
        return;
    }
    if (!hMenuAlt)
        hMenuAlt = m_hMenuDefault;
    ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                  reinterpret_cast<LPARAM>(GetWindowMenuPopup(hMenuAlt)));
    ::DrawMenuBar(m_hWnd);
}

HACCEL CMDIFrameWnd::GetDefaultAccelerator()
{
    // The order is the child's choice first, then the frame's table. PreTranslateMessage asks
    // again for each key message, so a change of active child takes effect at once.
    CMDIChildWnd* pChild = MDIGetActive();
    HACCEL hAccel = pChild ? pChild->GetDefaultAccelerator() : nullptr;
    return hAccel ? hAccel : m_hAccelTable;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child (its view, its document, the child, the application) first, then this frame.
    if (CMDIChildWnd* pChild = MDIGetActive()) {
        if (pChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The Window pop-up's children and the maximised child's system commands belong to the client, but
    // only when the route has no handler: a command of that range sent by a program (a palette's
    // notification) is the route's first.
    UINT nID = LOWORD(wParam);
    if (CFrameWnd::OnCommand(wParam, lParam))
        return TRUE;
    // A zero lParam means a menu or accelerator rather than a control. The mask picks system
    // commands: 0xF120 & 0xF000 is 0xF000, so SC_RESTORE goes on to DefFrameProc, while 0xE120
    // gives 0xE000 and is not matched by the mask.
    if (lParam == 0 && (nID >= AFX_IDM_FIRST_MDICHILD || (nID & 0xF000) == 0xF000)) {
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    CMDIChildWnd* pChild = MDIGetActive();
    // A message for the child or a window inside it is left out, because the message loop already
    // offers it to the child on the way up the parents. This covers the focus being elsewhere, for
    // example in a bar of the frame, where the child's keys should still work.
    if (pChild && pMsg->hwnd != pChild->m_hWnd && !::IsChild(pChild->m_hWnd, pMsg->hwnd) &&
        pChild->PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // The program's own table goes before the MDI system keys, so an entry for Ctrl+F4 or
        // Ctrl+F6 in it wins over the built-in meaning.
        HACCEL hAccel = GetDefaultAccelerator();
        if (hAccel && ::TranslateAccelerator(m_hWnd, hAccel, pMsg))
            return TRUE;
        if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
            ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
            return TRUE;
    }
    return FALSE;
}

// ---- The child frames ---------------------------------------------------------------------------------

CMDIChildWnd::CMDIChildWnd() = default;

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    // The direct parent is the MDICLIENT window and its parent is the frame. The result is null if
    // either link is missing or the outer window is not a CMDIFrameWnd, so callers test it.
    HWND hClient = ::GetParent(m_hWnd);
    HWND hFrame = hClient ? ::GetParent(hClient) : nullptr;
    CWnd* p = FromHandlePermanent(hFrame);
    return p && p->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(p) : nullptr;
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass && !(cs.lpszClass = AfxFrameWndClass()))
        return FALSE;
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    // The style is forced here because an MDI child must be a child window, whatever style the
    // caller asked for.
    cs.style |= WS_CHILD;
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    // A child's title is the document name field of its string.
    CString full;
    CString title;
    if (full.LoadString(nIDResource)) {
        // Takes the text between the first and second line breaks: "Main\nSheet\nOther" has breaks
        // at 4 and 10, so five characters from 5 give "Sheet". With one break the rest of the
        // string is used; with none the title stays empty.
        std::wstring text(full);
        size_t first = text.find(L'\n');
        if (first != std::wstring::npos) {
            size_t second = text.find(L'\n', first + 1);
            title =
                text.substr(first + 1, second == std::wstring::npos ? std::wstring::npos : second - first - 1)
                    .c_str();
        }
    }
    LPCTSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    CWnd* pParent = pParentWnd;
    // A parent of another class becomes null, and Create then tries the application's main window
    // instead.
    auto* pFrame = pParent && pParent->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))
                       ? static_cast<CMDIFrameWnd*>(pParent)
                       : nullptr;
    if (!Create(lpszClass, title, dwDefaultStyle, rectDefault, pFrame, pContext))
        return FALSE;
    return TRUE;
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    if (!pParentWnd) {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain && pMain->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
            pParentWnd = static_cast<CMDIFrameWnd*>(pMain);
    }
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient)
        return FALSE;
    // The client needs its real size before the child is made, since default positions and sizes
    // are worked out from it.
    pParentWnd->RecalcLayout();

    CREATESTRUCT cs{};
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = rect.left;
    cs.y = rect.top;
    // Wrapping arithmetic: the default rectangle's width and height come out as CW_USEDEFAULT.
    cs.cx = static_cast<int>(static_cast<unsigned>(rect.right) - static_cast<unsigned>(rect.left));
    // For rectDefault, bottom is 0 and top is 0x80000000; the unsigned difference is 0x80000000
    // again, which is CW_USEDEFAULT. A signed subtraction would overflow.
    cs.cy = static_cast<int>(static_cast<unsigned>(rect.bottom) - static_cast<unsigned>(rect.top));
    cs.hwndParent = pParentWnd->m_hWnd;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pContext;
    // PreCreateWindow may change the record, so everything below reads cs and not the parameters.
    // On refusal no window will ever send its last message, so the cleanup that belongs to it is
    // called by hand.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = cs.lpszName ? cs.lpszName : L"";
    MDICREATESTRUCT mcs{};
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = cs.hInstance;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    // Made hidden and shown below, so that showing activates it in one step.
    mcs.style = static_cast<DWORD>(cs.style) & ~(WS_MAXIMIZE | WS_VISIBLE);
    mcs.lParam = reinterpret_cast<LPARAM>(cs.lpCreateParams);
    // The hook ties this object to the window while it is being created, so that OnCreate already
    // runs on it. It must be set directly before the creating message.
    AfxHookWindowCreate(this);
    HWND hWnd = reinterpret_cast<HWND>(
        ::SendMessage(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    // A false result means the hook was not used, so no window was attached and none will trigger
    // the cleanup. The object may be gone after PostNcDestroy; only the local handle is tested
    // next.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    if (!hWnd)
        return FALSE;
    // The style in cs still has the bits that were masked out of mcs.style, so it tells how the
    // child was meant to appear. Without WS_VISIBLE the child stays hidden and inactive until
    // someone calls ActivateFrame.
    if (cs.style & WS_VISIBLE) {
        ::BringWindowToTop(hWnd);
        if (cs.style & WS_MINIMIZE)
            ShowWindow(SW_SHOWMINIMIZED);
        else if (cs.style & WS_MAXIMIZE)
            ShowWindow(SW_SHOWMAXIMIZED);
        else
            ShowWindow(SW_SHOWNORMAL);
        pParentWnd->MDIActivate(this);
        ::SendMessage(pParentWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
    return TRUE;
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // The context comes through the MDI creation record.
    auto* mcs = static_cast<MDICREATESTRUCT*>(lpcs->lpCreateParams);
    // For an MDI child, lpCreateParams points to the MDICREATESTRUCT, and the context that Create
    // stored sits in its lParam. Reading lpCreateParams as the context itself would interpret the
    // wrong structure.
    auto* pContext = mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr;
    if (pContext && pContext->m_pNewDocTemplate) {
        m_hMenuShared = pContext->m_pNewDocTemplate->m_hMenuShared;
        m_hAccelShared = pContext->m_pNewDocTemplate->m_hAccelTable;
    }
    return OnCreateHelper(lpcs, pContext);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefMDIChildProc(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // A child is destroyed through its client, so that the next one becomes active.
    if (GetMDIFrame()) {
        // The object may be deleted while the client handles the message, so no member is touched
        // after this call.
        MDIDestroy();
        return TRUE;
    }
    return CWnd::DestroyWindow();
}

void CMDIChildWnd::MDIDestroy()
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize()
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIMaximize(this);
}

void CMDIChildWnd::MDIRestore()
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIRestore(this);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (nCmdShow == -1 && pFrame) {
        // A new child comes as its predecessor was: maximised when that one was.
        BOOL bMaximized = FALSE;
        // Only the flag matters here, not the child returned. It must be read before this window
        // is shown or activated, while the previous child is still the active one.
        pFrame->MDIGetActive(&bMaximized);
        DWORD style = GetStyle();
        if (bMaximized || (style & WS_MAXIMIZE))
            nCmdShow = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE)
            nCmdShow = SW_SHOWMINIMIZED;
    }
    if (nCmdShow == -1) {
        // Still undecided: a hidden window is shown normally and an icon is restored. A window
        // that is visible and not an icon keeps -1, so ShowWindow is skipped and its size stays as
        // it is.
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    if (pFrame) {
        pFrame->MDIActivate(this);
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pFrame)
        return;
    // The menu is chosen in order: the caller's, the document's, then the one shared by the
    // template. If an activated child finds none, the last branch below keeps the present menu and
    // only refreshes the window list.
    if (!hMenuAlt && bActivate) {
        if (CDocument* pDoc = GetActiveDocument())
            hMenuAlt = pDoc->GetDefaultMenu();
    }
    if (!hMenuAlt && bActivate)
        hMenuAlt = m_hMenuShared;
    if (hMenuAlt && bActivate) {
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                      reinterpret_cast<LPARAM>(pFrame->GetWindowMenuPopup(hMenuAlt)));
    } else if (!bActivate && !pActivateWnd) {
        // The last child goes: the frame's own menu comes back.
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDISETMENU,
                      reinterpret_cast<WPARAM>(pFrame->m_hMenuDefault),
                      reinterpret_cast<LPARAM>(pFrame->GetWindowMenuPopup(pFrame->m_hMenuDefault)));
    } else {
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
    ::DrawMenuBar(pFrame->m_hWnd);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* pDocument = GetActiveDocument();
    if ((GetStyle() & FWS_ADDTOTITLE) && bAddToTitle && pDocument) {
        std::wstring text(pDocument->GetTitle());
        // The number tells apart several windows on one document: "Report" with m_nWindow 2
        // becomes "Report:2". Zero or less adds nothing.
        if (m_nWindow > 0)
            text += L":" + std::to_wstring(m_nWindow);
        CString current;
        GetWindowText(current);
        // The caption is set only when it differs, which spares a repaint on each of the frequent
        // title updates.
        if (std::wstring(current) != text)
            ::SetWindowText(m_hWnd, text.c_str());
    }
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(bAddToTitle);
}

HACCEL CMDIChildWnd::GetDefaultAccelerator()
{
    HACCEL hAccel = nullptr;
    // The document's table comes first, then the template's, then the one loaded for this frame.
    // Null means none has any, and the main frame then uses its own.
    if (CDocument* pDoc = GetActiveDocument())
        hAccel = pDoc->GetDefaultAccelerator();
    if (!hAccel)
        hAccel = m_hAccelShared;
    if (!hAccel)
        hAccel = m_hAccelTable;
    return hAccel;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // A child has no menu of its own: its accelerators act on the frame's.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        CMDIFrameWnd* pFrame = GetMDIFrame();
        HACCEL hAccel = GetDefaultAccelerator();
        // The commands go to the main frame's window, whose OnCmdMsg leads them back to the active
        // child first.
        return pFrame && hAccel && ::TranslateAccelerator(pFrame->m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    CFrameWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // The view hears of its frame's activation; the menu follows the active child.
    if (CView* pView = GetActiveView()) {
        if (bActivate)
            pView->OnActivateView(TRUE, pView, pView);
        pView->OnActivateFrame(bActivate ? WA_ACTIVE : WA_INACTIVE, this);
    }
    // When one child replaces another, the one being left skips this and the new one sets the
    // menu, so the bar changes once. A child leaving with no successor does call it, to bring back
    // the frame's menu.
    if (bActivate || !pActivateWnd)
        OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
    if (pFrame) {
        pFrame->OnUpdateFrameTitle(TRUE);
        // The prompt of the previous child's command is stale now.
        pFrame->m_nIdleFlags |= idleMenu | idleTitle;
    }
}

int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    int nResult = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // The base has refused activation, so the child must not be brought forward against that
    // answer.
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT)
        return nResult;
    MDIActivate();
    return nResult;
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    // Maximising or restoring arrives as a size change, and it decides whether the frame's title
    // carries the child's name, so the title is worked out again.
    CFrameWnd::OnSize(nType, cx, cy);
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnWindowPosChanging(WINDOWPOS* lpWndPos)
{
    CFrameWnd::OnWindowPosChanging(lpWndPos);
}

void CMDIChildWnd::OnChildActivate()
{
    CFrameWnd::OnChildActivate();
}

void CMDIChildWnd::OnDestroy()
{
    CFrameWnd::OnDestroy();
}
