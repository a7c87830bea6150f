// Frame windows.
#include <afx/CCreateContext.h>
#include <afx/CDC.h>
#include <afx/CDocument.h>
#include <afx/CFrameWnd.h>
#include <afx/CMenu.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>
#include <afx/afxres.h>

#include <platform/accelerators.h>
#include <platform/ctltooltip.h>
#include <platform/images.h>
#include <platform/resources.h>
#include <platform/sysmetrics.h>

#include <cwchar>
#include <vector>

// Runs a frame window from creation to close: it builds the menu, title, accelerators and view
// from one resource ID, shares its client area between bars and a central pane, and routes
// commands. LoadFrame calls Create, and the window's WM_CREATE then makes the view and does the
// first layout. Focus, titles, accelerators, commands and closing start from the active view held
// in m_pViewActive. Status prompts work by comparing m_nIDTracking, the prompt wanted, with
// m_nIDLastMessage, the prompt shown; menu and idle handlers send the difference. A frame deletes
// itself with its window, so it must come from new.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// clang-format off
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_ERASEBKGND()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_ENTERIDLE()
    ON_WM_EXITMENULOOP()
    ON_WM_DROPFILES()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_KANA, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI_RANGE(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, OnUpdateControlBarMenu)
    ON_COMMAND_EX_RANGE(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, OnBarCheck)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()
// clang-format on

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

// ---- The frame a window sits in ------------------------------------------------------------------------

CFrameWnd* CWnd::GetParentFrame() const
{
    // The search begins at the parent, so a frame asking for its parent frame does not get itself
    // back. Without a window, or with no frame above, the result is null.
    if (!m_hWnd)
        return nullptr;
    // For a popup ::GetParent gives the owner, so the climb also leads from an owned floating
    // window to the frame that owns it.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd* p = FromHandlePermanent(h);
        if (p && p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(p);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (!m_hWnd)
        return nullptr;
    // Unlike GetParentFrame, the search may end at this window itself when it is a frame with no
    // frame above it.
    CFrameWnd* pFrame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                                                           : GetParentFrame();
    // Climbs from frame to frame and keeps the last one found. When there was no frame to start
    // from, the loop is skipped and null is returned.
    while (pFrame) {
        CFrameWnd* pUp = pFrame->GetParentFrame();
        if (!pUp)
            break;
        pFrame = pUp;
    }
    return pFrame;
}

// ---- Creation ------------------------------------------------------------------------------------------

LPCTSTR CFrameWnd::GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource)
{
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), RT_GROUP_ICON);
    HICON hIcon = ::LoadIcon(hInst, MAKEINTRESOURCE(nIDResource));
    // A resource without an icon gives a null class name. LoadFrame hands that on to Create, and
    // PreCreateWindow then fills in the default frame class.
    if (!hIcon)
        return nullptr;
    (void)dwDefaultStyle;
    // The frame class with the resource's icon.
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                               reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), hIcon);
}

LPCTSTR AfxFrameWndClass()
{
    // A window class takes a system colour as a brush by its index plus one, so that index 0 is
    // not mistaken for no brush: COLOR_WINDOW is 5 and 6 is passed.
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                               reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // A class name that is already set is kept. If none is given and the default cannot be
    // registered, FALSE stops the creation.
    if (!cs.lpszClass && !(cs.lpszClass = AfxFrameWndClass()))
        return FALSE;
    // A frame that shows its document's title also gets the prefix style, which makes
    // UpdateFrameTitleForDocument put the document before the frame's own title.
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    // The menu handle belongs to this method until a window takes it over, so each way out after
    // the load has to account for it.
    HMENU hMenu = nullptr;
    if (lpszMenuName) {
        HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, RT_MENU);
        hMenu = ::LoadMenu(hInst, lpszMenuName);
        // A menu name that cannot be loaded fails the whole creation, before any window exists.
        if (!hMenu)
            return FALSE;
    }
    m_strTitle = lpszWindowName ? lpszWindowName : L"";
    // Wrapping arithmetic: the default rectangle's width and height come out as CW_USEDEFAULT.
    const int width = static_cast<int>(static_cast<unsigned>(rect.right) - static_cast<unsigned>(rect.left));
    // For rectDefault this is 0 minus 0x80000000, which wraps to 0x80000000, the value of
    // CW_USEDEFAULT. The same subtraction in signed integers would overflow.
    const int height = static_cast<int>(static_cast<unsigned>(rect.bottom) - static_cast<unsigned>(rect.top));
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, width, height,
                  AfxGetSafeHwnd(pParentWnd), hMenu, pContext)) {
        // The window took the menu with it when it was made; a failed creation did not.
        if (hMenu && ::IsMenu(hMenu))
            ::DestroyMenu(hMenu);
        // From the failed CreateEx on, only locals are used: if the window was made and then
        // destroyed, PostNcDestroy may already have deleted this object.
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // The same ID names the title string, the icon, the menu and the accelerator table.
    m_nIDHelp = nIDResource;
    CString full;
    // The title is the string up to its first line break: "App\nDoc" gives "App", and a string
    // without a break is taken whole. If the string cannot be loaded, m_strTitle stays as it was.
    if (full.LoadString(nIDResource)) {
        std::wstring text(full);
        m_strTitle = text.substr(0, text.find(L'\n')).c_str();
    }
    LPCTSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    // Create assigns m_strTitle from the name it is given, so it gets a separate string here and
    // not the member's own text.
    CString title = m_strTitle;
    // The menu resource is required, since Create fails without it. After a failure no member is
    // touched, because the object may be gone.
    if (!Create(lpszClass, title, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCE(nIDResource), 0,
                pContext))
        return FALSE;
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), RT_ACCELERATOR);
    // The accelerator table is optional. A missing one leaves the handle null, which
    // PreTranslateMessage checks before use.
    m_hAccelTable = ::LoadAccelerators(hInst, MAKEINTRESOURCE(nIDResource));
    // Without a creation context the windows get their initial update here. With one it is left to
    // the caller, who can use InitialUpdateFrame once the frame has its document.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // The context given to Create travels through CreateEx as the window's creation parameter and
    // comes back here.
    return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    // A return of -1 from any of these steps makes Windows destroy the half-made window, and
    // CreateEx then reports failure.
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // Keeps the menu the window was created with, so that OnUpdateFrameMenu can return to it and
    // OnDestroy can put it back. A default that is already set is not replaced.
    if (!m_hMenuDefault)
        m_hMenuDefault = ::GetMenu(m_hWnd);
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    // The idle prompt shows once the frame is running.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    // Comes after the client is made, since the view is created with no size and gets its real
    // rectangle from this layout.
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // No context, or one without a view class, is not an error: the frame is then made without a
    // view.
    if (pContext && pContext->m_pNewViewClass) {
        // The pane's ID ties things together: RecalcLayout gives the window with this ID the space
        // the bars leave, and InitialUpdateFrame looks for the view under it.
        if (!CreateView(pContext, AFX_IDW_PANE_FIRST))
            return FALSE;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    // The class is chosen at run time, so the cast checks that it made a window. An object of
    // another kind is deleted here, and a null result fails the same way.
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    auto* pView = dynamic_cast<CWnd*>(pObject);
    if (!pView) {
        delete pObject;
        return nullptr;
    }
    // The view's own creation adds it to the document; a failed one leaves nothing behind.
    if (!pView->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext))
        return nullptr;
    return pView;
}

// No member may be used once the window has been destroyed, and an override that calls this must
// do so as its last step.
void CFrameWnd::PostNcDestroy()
{
    // Frames belong to their windows.
    delete this;
}

void CFrameWnd::OnDestroy()
{
    // The default menu goes with the window; a document's menu in its place stays with its template.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    // WM_DESTROY reaches the frame before its children are destroyed, so the bars in the list can
    // still be found through their windows here.
    DestroyDockBars();
    CWnd::OnDestroy();
}

// ---- Layout --------------------------------------------------------------------------------------------

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    // The wanted rectangle is in the parent's client coordinates, while GetWindowRect answers in
    // screen coordinates, so the old one is converted before they are compared.
    HWND hParent = ::GetParent(hWnd);
    RECT old;
    ::GetWindowRect(hWnd, &old);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&old), 2);
    // A window already in place is left alone, which saves a needless move and repaint.
    if (::EqualRect(&old, lpRect))
        return;
    // DeferWindowPos may return a different handle from the one passed in, so the result is stored
    // back in the layout for the next window.
    if (lpLayout && lpLayout->hDWP)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
                                          lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                                          SWP_NOACTIVATE | SWP_NOZORDER);
    else
        ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                       lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
}

void CFrameWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                               LPCRECT lpRectClient, BOOL bStretch)
{
    // This one structure goes from bar to bar. Its rectangle starts as the client area, or the
    // caller's, and what the bars leave of it goes to the pane.
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // The pane flag is masked out first, so a query combined with reposNoPosLeftOver still counts
    // as a query. A query opens no batch and moves nothing itself.
    bool query = (nFlags & ~reposNoPosLeftOver) == reposQuery;
    // The 8 is a starting size and not a limit; the batch grows when more windows are added.
    layout.hDWP = query ? nullptr : ::BeginDeferWindowPos(8);
    HWND hLeftOver = nullptr;
    // Children are asked from the top of the Z order down, so where two bars want the same edge
    // the higher one takes its room first.
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        UINT nID = static_cast<UINT>(::GetDlgCtrlID(hChild));
        // The pane is tested before the range because RecalcLayout passes 0 to 0xFFFF, which
        // includes the pane's own ID.
        if (nID == nIDLeftOver)
            hLeftOver = hChild;
        else if (nID >= nIDFirst && nID <= nIDLast && FromHandlePermanent(hChild))
            ::SendMessage(hChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (query) {
        if (lpRectParam) {
            if (bStretch)
                *lpRectParam = layout.rect;
            else {
                // Without stretching the answer is a size at the origin: a total of 300 by 40
                // comes back as (0, 0, 300, 40).
                lpRectParam->left = lpRectParam->top = 0;
                lpRectParam->right = layout.sizeTotal.cx;
                lpRectParam->bottom = layout.sizeTotal.cy;
            }
        }
        return;
    }
    // Here the parameter holds four border widths and not a rectangle. With 2 on each side, a
    // remaining area of (0, 26, 800, 580) becomes (2, 28, 798, 578).
    if ((nFlags & ~reposNoPosLeftOver) == reposExtra && lpRectParam) {
        layout.rect.left += lpRectParam->left;
        layout.rect.top += lpRectParam->top;
        layout.rect.right -= lpRectParam->right;
        layout.rect.bottom -= lpRectParam->bottom;
    }
    // With reposNoPosLeftOver the bars still move but the pane stays where it is.
    if (hLeftOver && !(nFlags & reposNoPosLeftOver)) {
        CWnd* pLeftOver = FromHandle(hLeftOver);
        RECT rc = layout.rect;
        pLeftOver->CalcWindowRect(&rc, CWnd::adjustBorder);
        // A window that cannot be smaller than nothing is laid out as empty.
        if (rc.right < rc.left)
            rc.right = rc.left;
        if (rc.bottom < rc.top)
            rc.bottom = rc.top;
        AfxRepositionWindow(&layout, hLeftOver, &rc);
    }
    // The collected moves take effect together here, so bars and pane do not slide over each other
    // one at a time.
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // Moving windows can lead back here through OnSize. The nested call returns at once, and the
    // layout in progress finishes the work.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    // The range covers all control IDs, so any bar may claim room. m_rectBorder supplies the
    // border widths kept free around the pane.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    RecalcFloatingLayout();
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify)
{
    // Requests are merged as flags, so several before the next idle pass cost one layout.
    // OnIdleUpdateCmdUIFrame carries it out.
    m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0);
}

LRESULT CFrameWnd::OnSizeParent(WPARAM, LPARAM)
{
    // A frame inside another takes no room of its own.
    return 0;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no client area to share out, and laying it out would shrink the
    // children to nothing. Restoring it sends another WM_SIZE.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    // The view covers the frame's client area: nothing to erase under it.
    if (m_pViewActive)
        return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

// ---- Views ---------------------------------------------------------------------------------------------

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // While the old view is told that it loses activation the frame has no active view, so nothing
    // called from there is routed to either view. The new one is set before it is told.
    m_pViewActive = nullptr;
    if (bNotify && pViewOld)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView ? pView->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // With -1 the window's state decides: a hidden frame is shown, a minimized one is restored,
    // and one already on view keeps -1 and is just raised.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        if (!(GetStyle() & WS_CHILD))
            ::SetForegroundWindow(m_hWnd);
    }
    if (!(GetStyle() & WS_CHILD))
        ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // Stays null when the frame already has an active view, so that view is not activated a second
    // time below.
    CView* pView = nullptr;
    if (!GetActiveView()) {
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pWnd);
            // Set without notice, because the view is told further down, after the frame has been
            // shown.
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        // The views load their contents before the frame appears, so the first painting already
        // has something to show.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView)
            pView->OnActivateFrame(WA_INACTIVE, this);
        ActivateFrame(-1);
        if (pView)
            pView->OnActivateView(TRUE, pView, pView);
    }
    // The frame counts come before the title, because the title includes this frame's number,
    // m_nWindow.
    if (pDoc)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The frame keeps no focus for itself: keys go to the active view as long as that view has a
    // window.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        ::SetFocus(m_pViewActive->m_hWnd);
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    CView* pActiveView = GetActiveView();
    // A frame without a view of its own, such as an MDI main window, uses the view of its active
    // frame.
    if (!pActiveView && GetActiveFrame() != this)
        pActiveView = GetActiveFrame()->GetActiveView();
    if (pActiveView) {
        // Losing activation is reported through OnActivateFrame alone, since the view stays the
        // frame's active view for when the frame comes back.
        if (nState != WA_INACTIVE && !bMinimized)
            pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
        pActiveView->OnActivateFrame(nState, this);
    }
}

// ---- Titles, menus and accelerators ---------------------------------------------------------------------

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    std::wstring text;
    std::wstring title(m_strTitle);
    // For the title "App", the document "Report" and window number 2, the caption is "Report:2 -
    // App" with FWS_PREFIXTITLE and "App - Report:2" without. A window number of 0 adds nothing,
    // and a null or empty name leaves the frame's title alone.
    if (lpszDocName && *lpszDocName) {
        std::wstring doc = lpszDocName;
        if (m_nWindow > 0)
            doc += L":" + std::to_wstring(m_nWindow);
        if (GetStyle() & FWS_PREFIXTITLE)
            text = title.empty() ? doc : doc + L" - " + title;
        else
            text = title.empty() ? doc : title + L" - " + doc;
    } else {
        text = title;
    }
    CString current;
    GetWindowText(current);
    // An unchanged caption is not set again, so repeated updates do not make it flicker.
    if (std::wstring(current) != text)
        ::SetWindowText(m_hWnd, text.c_str());
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    // Null means back to the frame's own menu. SetMenu does not destroy the menu it replaces, so
    // the default can be put back later.
    if (!hMenuAlt)
        hMenuAlt = m_hMenuDefault;
    if (hMenuAlt && ::GetMenu(m_hWnd) != hMenuAlt)
        ::SetMenu(m_hWnd, hMenuAlt);
}

HACCEL CFrameWnd::GetDefaultAccelerator()
{
    HACCEL hAccel = m_hAccelTable;
    CDocument* pDoc = GetActiveDocument();
    if (pDoc) {
        // The document's table replaces the frame's rather than adding to it, so shared keys must
        // be in both.
        if (HACCEL hDocAccel = pDoc->GetDefaultAccelerator())
            hAccel = hDocAccel;
    }
    return hAccel;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        // The key turns into a command sent to this frame, whichever child has the focus, and so
        // enters the frame's command route.
        return hAccel && ::TranslateAccelerator(m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

// ---- The command route ---------------------------------------------------------------------------------

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view (and through it its document) first, then the frame, then the application.
    CView* pView = GetActiveView();
    // The first target to return TRUE ends the search, so a view can take over a command that the
    // frame or the application handles too.
    if (pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A command from a menu or accelerator clears the prompt of the menu it came from.
    if (lParam == 0 && m_nIDTracking)
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    return CWnd::OnCommand(wParam, lParam);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || !pMenu)
        return;
    AfxUpdatePopupMenu(this, pMenu->m_hMenu, ::GetMenu(GetTopLevelParent()->m_hWnd), m_bAutoMenuEnable);
}

// ---- Status prompts ------------------------------------------------------------------------------------

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    std::wstring text;
    // The status bar uses the part before the line break: "Opens a file\nOpen" gives "Opens a
    // file". A missing string clears the result instead of leaving old text in it.
    if (platform::LoadChainString(nID, text))
        rMessage = text.substr(0, text.find(L'\n')).c_str();
    else
        rMessage.Empty();
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    // The message is sent and not posted, so the text has to last only until this call returns.
    // Its ID of 0 becomes both the shown and the wanted prompt, so the next idle pass leaves the
    // text alone.
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(nID));
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT nIDLast = m_nIDLastMessage;
    m_bNoPopMessage = FALSE;
    if (CWnd* pBar = GetMessageBar()) {
        CString message;
        LPCTSTR lpsz = nullptr;
        // Given text wins over an ID, and with neither the bar is cleared.
        if (lParam) {
            lpsz = reinterpret_cast<LPCTSTR>(lParam);
        } else if (wParam) {
            GetMessageString(static_cast<UINT>(wParam), message);
            lpsz = message;
        }
        ::SetWindowText(pBar->m_hWnd, lpsz ? lpsz : L"");
        // The frame that owns the bar follows the prompt too.
        if (CFrameWnd* pOwner = pBar->GetParentFrame()) {
            // The bar may belong to another frame. Without this, that frame's next idle pass would
            // see a difference and put its old prompt back.
            pOwner->m_nIDLastMessage = static_cast<UINT>(wParam);
            pOwner->m_nIDTracking = static_cast<UINT>(wParam);
        }
    }
    m_nIDLastMessage = static_cast<UINT>(wParam);
    m_nIDTracking = static_cast<UINT>(wParam);
    return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    // OnMenuSelect sets this flag so that a late pop cannot wipe a menu prompt. The next prompt
    // that is set clears it.
    if (m_bNoPopMessage)
        return 0;
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    CFrameWnd* pFrame = GetTopLevelFrame();
    if (!pFrame)
        pFrame = this;
    // Windows reports a closed menu with all flag bits set.
    if (nFlags == 0xFFFF) {
        // The menu closed: back to the idle prompt now.
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
        pFrame->SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
        m_nIDLastMessage = m_nIDTracking;
        return;
    }
    // Separators and submenus have no prompt, so 0 blanks the bar. System commands are 16 apart:
    // SC_CLOSE, 0xF060, gives 0x60 >> 4 = 6, the seventh string from AFX_IDS_SCFIRST.
    if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
        m_nIDTracking = 0;
    else if (nItemID >= 0xF000 && nItemID < 0xF1F0)
        m_nIDTracking = ((nItemID - 0xF000) >> 4) + AFX_IDS_SCFIRST; // the system commands' own prompts
    else if (nItemID >= AFX_IDM_FIRST_MDICHILD)
        m_nIDTracking = AFX_IDS_MDICHILD;
    else
        m_nIDTracking = nItemID;
    pFrame->m_bNoPopMessage = TRUE;
    (void)hSysMenu;
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho)
{
    CWnd::OnEnterIdle(nWhy, pWho);
    // OnMenuSelect just records the wanted prompt, and it is shown here when the menu goes idle,
    // so running quickly over items does not redraw the bar for each one.
    if (nWhy != MSGF_MENU || m_nIDTracking == m_nIDLastMessage)
        return;
    SetMessageText(m_nIDTracking);
}

void CFrameWnd::OnExitMenuLoop(BOOL bIsTrackPopupMenu)
{
    CWnd::OnExitMenuLoop(bIsTrackPopupMenu);
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    if (m_nIDLastMessage != AFX_IDS_IDLEMESSAGE)
        SetMessageText(AFX_IDS_IDLEMESSAGE);
}

// ---- Idle -----------------------------------------------------------------------------------------------

void CFrameWnd::OnIdleUpdateCmdUIFrame()
{
    // The menu comes before the layout because a new menu can change the height of the client
    // area.
    if (m_nIdleFlags & idleMenu) {
        m_nIdleFlags &= ~idleMenu;
        OnUpdateFrameMenu(m_hMenuAlt);
    }
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    if (m_nIdleFlags & idleLayout) {
        RecalcLayout(m_nIdleFlags & idleNotify);
        UpdateWindow();
    }
    // Catches a prompt that was recorded but not sent, as when OnCommand goes back to the idle
    // message.
    if (m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
    m_nIdleFlags = 0;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    OnIdleUpdateCmdUIFrame();
    // Floating frames are not among the frame's descendants; their bars update with it.
    SendToFloatingBars(WM_IDLEUPDATECMDUI, wParam, lParam);
    return 0;
}

// ---- Closing and the rest --------------------------------------------------------------------------------

void CFrameWnd::OnClose()
{
    CDocument* pDocument = GetActiveDocument();
    // The document can refuse here, for instance when the user cancels saving, and the frame then
    // stays open.
    if (pDocument && !pDocument->CanCloseFrame(this))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
        // The main window asks about every document before anything goes.
        if (!pDocument && !pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        // No main window now means that closing the documents took this frame with it, so only the
        // application object is read before leaving.
        if (!pApp->m_pMainWnd) {
            ::PostQuitMessage(0);
            return;
        }
    }
    // The last frame of a document closes the document, which takes its frames with it.
    if (pDocument && pDocument->m_bAutoDelete) {
        bool otherFrame = false;
        POSITION pos = pDocument->GetFirstViewPosition();
        while (pos) {
            CView* pView = pDocument->GetNextView(pos);
            // Several views in one frame, as in a splitter, do not count as another frame. With a
            // second window open on the document, its view is found here and just this frame is
            // destroyed.
            if (pView->GetParentFrame() != this) {
                otherFrame = true;
                break;
            }
        }
        if (!otherFrame) {
            // Closing the document destroys this frame too, so the method must return without
            // reaching DestroyWindow.
            pDocument->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    ::SetActiveWindow(m_hWnd);
    UINT nFiles = ::DragQueryFile(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    CWinApp* pApp = AfxGetApp();
    for (UINT i = 0; i < nFiles; ++i) {
        // With no buffer the call returns the length without the terminator, hence the extra
        // place: an 8-character name needs 9.
        UINT n = ::DragQueryFile(hDropInfo, i, nullptr, 0);
        std::vector<wchar_t> name(n + 1, L'\0');
        ::DragQueryFile(hDropInfo, i, name.data(), n + 1);
        if (pApp)
            pApp->OpenDocumentFile(name.data());
    }
    ::DragFinish(hDropInfo);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int vk;
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS:
        vk = VK_CAPITAL;
        break;
    case ID_INDICATOR_NUM:
        vk = VK_NUMLOCK;
        break;
    case ID_INDICATOR_SCRL:
        vk = VK_SCROLL;
        break;
    case ID_INDICATOR_KANA:
        vk = VK_KANA;
        break;
    default:
        // An ID this handler does not know is passed on, so that another handler can still update
        // it.
        pCmdUI->ContinueRouting();
        return;
    }
    // The low bit of GetKeyState tells whether the key is toggled on, whatever its position; the
    // high bit would tell whether it is held down.
    pCmdUI->Enable((::GetKeyState(vk) & 1) != 0);
}

void CFrameWnd::OnSysColorChange()
{
    // The frame's windows hear of it too.
    SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE, TRUE);
    CWnd::OnSysColorChange();
}
