#include "CMainFrame.h"

#include "CObjectWnd.h"
#include "CProjectView.h"
#include "resource.h"

#include <ctrlkit/CCLToolBarCarrier.h>
#include <eqlib/EQUARION__GlobalsStorage.h>
#include <eqlib/EqlibStartup.h>

#include <afx/CCmdUI.h>
#include <afx/CMenu.h>
#include <afx/CWinApp.h>
#include <afx/afxmsgmap.h>
#include <afx/afxres.h>
#include <platform/ctltoolbar.h>
#include <platform/winuser.h>

IMPLEMENT_DYNCREATE(CMainFrame, CCLMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CCLMDIFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_ACTIVATE()
ON_COMMAND_EX(ID_VIEW_MAINBAR, OnViewBar)
ON_COMMAND_EX(ID_VIEW_OUTPUTBAR, OnViewBar)
ON_COMMAND_EX(ID_VIEW_TABBED_TOOLBAR, OnViewBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_MAINBAR, OnUpdateViewBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_OUTPUTBAR, OnUpdateViewBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_TABBED_TOOLBAR, OnUpdateTabbedBar)
ON_COMMAND_EX(ID_VIEW_INPUTBAR, OnViewGroupMember)
ON_COMMAND_EX_RANGE(CTRLKIT_ID_CARRIER_BAR_FIRST, CTRLKIT_ID_CARRIER_BAR_LAST, OnViewGroupMember)
ON_UPDATE_COMMAND_UI(ID_VIEW_INPUTBAR, OnUpdateViewGroupMember)
ON_UPDATE_COMMAND_UI_RANGE(CTRLKIT_ID_CARRIER_BAR_FIRST, CTRLKIT_ID_CARRIER_BAR_LAST, OnUpdateViewGroupMember)
ON_COMMAND(ID_VIEW_CHANGE_LAYOUT, OnChangeLayout)
ON_UPDATE_COMMAND_UI(ID_VIEW_CHANGE_LAYOUT, OnUpdateChangeLayout)
ON_COMMAND_RANGE(CTRLKIT_ID_CARRIER_FIRST, CTRLKIT_ID_CARRIER_LAST, OnSelectToolBar)
ON_UPDATE_COMMAND_UI_RANGE(CTRLKIT_ID_CARRIER_FIRST, CTRLKIT_ID_CARRIER_LAST, OnUpdateSelectToolBar)
ON_COMMAND_RANGE(CTRLKIT_ID_PALETTE_FIRST, CTRLKIT_ID_PALETTE_LAST, OnSelectButton)
ON_UPDATE_COMMAND_UI_RANGE(CTRLKIT_ID_PALETTE_FIRST, CTRLKIT_ID_PALETTE_LAST, OnUpdateSelectButton)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kStatusBarStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM;
constexpr DWORD kBarStyle =
    WS_CHILD | CBRS_GRIPPER | CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC; // 0x40402834
// The palettes and the group bar show their own tips.
constexpr DWORD kPaletteStyle =
    WS_CHILD | CBRS_GRIPPER | CBRS_TOP | CBRS_FLYBY | CBRS_SIZE_DYNAMIC; // 0x40402824
constexpr DWORD kMaskColour = 0xFF00FF;
// A removed group of eqlib's set: its contents are not picked from a palette here.
constexpr const wchar_t* kRemovedGroup = L"Content";
// The group bar's layout without a stored one: tabbed, the bar shown with its schema.
constexpr DWORD kDefaultGroupLayout = CCLGroupBar::layoutTabbed | CCLGroupBar::layoutHidden;

const UINT kMainBitmaps[] = {IDB_MAINBAR_NORMAL, IDB_MAINBAR_HOT, IDB_MAINBAR_DISABLED};
const UINT kInputBitmaps[] = {IDB_INPUTBAR_NORMAL, IDB_INPUTBAR_HOT, IDB_INPUTBAR_DISABLED};
const UINT kOutputBitmaps[] = {IDB_OUTPUTBAR_NORMAL, IDB_OUTPUTBAR_HOT, IDB_OUTPUTBAR_DISABLED};

bool IsCarrierBar(UINT nID)
{
    return nID >= CTRLKIT_ID_CARRIER_BAR_FIRST && nID <= CTRLKIT_ID_CARRIER_BAR_LAST;
}

} // namespace

CMainFrame::CMainFrame() : m_wndSchemas(schemaNoDocument) {}

CMainFrame::~CMainFrame() = default;

// ---- Bars ----------------------------------------------------------------------------------------------

BOOL CMainFrame::CreateSchemaBar(CCLToolBarIE& bar, DWORD dwStyle, UINT nID, UINT nResource,
                                 const UINT* pBitmaps, UINT* pDropDowns, UINT nDropDowns)
{
    bar.SetOwner(this);
    if (!bar.CreateEx(this, TBSTYLE_FLAT, dwStyle, CRect(3, 3, 3, 3), nID) || !bar.LoadToolBar(nResource))
        return FALSE;
    bar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&bar);
    CString title;
    title.LoadString(IDS_TOOLBAR_TITLE);
    bar.SetWindowText(title);
    // A picture that cannot be read leaves the strip's own images; the bar still works.
    for (int kind = 1; kind <= 3; ++kind)
        bar.SetImageList_TrueColor(pBitmaps[kind - 1], kind, kMaskColour);
    bar.SetDropDownButtons(pDropDowns, nDropDowns);
    return TRUE;
}

BOOL CMainFrame::CreateControlBars(CWnd* pParent)
{
    if (!CCLMDIFrameWnd::CreateControlBars(pParent))
        return FALSE;

    m_wndSchemas.Create(this);
    m_wndSchemas.AddToolBar(schemaNoDocument, ID_VIEW_MAINBAR, 1);
    m_wndSchemas.AddToolBar(schemaInput, ID_VIEW_INPUTBAR, 0);
    m_wndSchemas.AddToolBar(schemaInput, ID_VIEW_TABBED_TOOLBAR, 1);
    m_wndSchemas.AddToolBar(schemaOutput, ID_VIEW_OUTPUTBAR, 1);
    const UINT panes0[] = {ID_SEPARATOR};
    const UINT panes1[] = {ID_SEPARATOR, ID_INDICATOR_SIZE, ID_INDICATOR_STYLE, ID_INDICATOR_ZOOM};
    const UINT panes2[] = {ID_SEPARATOR, ID_INDICATOR_PAGE, ID_INDICATOR_ZOOM};
    for (UINT id : panes0)
        m_wndSchemas.AddIndicator(schemaNoDocument, id, 0);
    for (UINT id : panes1)
        m_wndSchemas.AddIndicator(schemaInput, id, 0);
    for (UINT id : panes2)
        m_wndSchemas.AddIndicator(schemaOutput, id, 0);
    m_wndSchemas.AddMenu(schemaNoDocument, IDR_MAINFRAME);
    m_wndSchemas.AddMenu(schemaInput, IDR_INPUTVIEW);
    m_wndSchemas.AddMenu(schemaOutput, IDR_OUTPUTVIEW);

    if (!m_wndStatusBar.Create(this, kStatusBarStyle, AFX_IDW_STATUS_BAR))
        return FALSE;

    UINT mainDropDowns[] = {ID_FILE_NEW_FROM_TEMPLATE};
    if (!CreateSchemaBar(m_wndMainBar, kBarStyle | WS_VISIBLE, ID_VIEW_MAINBAR, IDR_MAINFRAME, kMainBitmaps,
                         mainDropDowns, 1))
        return FALSE;
    UINT inputDropDowns[] = {ID_FILE_NEW_FROM_TEMPLATE, ID_ZOOM_DROPDOWN, ID_FILTER_MODE};
    if (!CreateSchemaBar(m_wndInputBar, kBarStyle, ID_VIEW_INPUTBAR, IDR_INPUTVIEW, kInputBitmaps,
                         inputDropDowns, 3))
        return FALSE;

    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    const CString images = Eqlib_GetImagesPath();
    if (!m_wndPalettes.SetQKToolBarSet(this, this, TBSTYLE_FLAT, kPaletteStyle,
                                       storage ? storage->getCurrentToolBarSet() : nullptr, images))
        return FALSE;
    m_wndPalettes.DeleteQKToolBarGroup(kRemovedGroup);
    for (DWORD i = 0; i < m_wndPalettes.GetSubSetCount(); ++i) {
        CCLToolBarCarrier* carrier = m_wndPalettes.GetToolBar(i);
        if (carrier && carrier->m_hWnd)
            m_wndSchemas.AddToolBar(schemaInput, static_cast<UINT>(carrier->GetDlgCtrlID()), 0);
    }

    m_wndGroupBar.SetOwner(this);
    if (!m_wndGroupBar.CreateEx(this, TBSTYLE_FLAT, kPaletteStyle, CRect(3, 3, 3, 3), ID_VIEW_TABBED_TOOLBAR))
        return FALSE;
    m_wndGroupBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndGroupBar);
    m_wndGroupBar.AddBar(&m_wndInputBar);
    for (DWORD i = 0; i < m_wndPalettes.GetSubSetCount(); ++i) {
        CCLToolBarCarrier* carrier = m_wndPalettes.GetToolBar(i);
        if (carrier && carrier->m_hWnd)
            m_wndGroupBar.AddBar(carrier);
    }

    UINT outputDropDowns[] = {ID_FILE_NEW_FROM_TEMPLATE, ID_ZOOM_DROPDOWN, ID_FILTER_MODE,
                              ID_EXPRESSION_SCALE_DROPDOWN};
    if (!CreateSchemaBar(m_wndOutputBar, kBarStyle, ID_VIEW_OUTPUTBAR, IDR_OUTPUTVIEW, kOutputBitmaps,
                         outputDropDowns, 4))
        return FALSE;
    return TRUE;
}

void CMainFrame::DeleteControlBars()
{
    CCLMDIFrameWnd::DeleteControlBars();
    if (m_wndOutputBar.m_hWnd)
        m_wndOutputBar.DestroyWindow();
    if (m_wndGroupBar.m_hWnd) {
        // The tab pages are copies of bars that go next.
        m_wndGroupBar.DelAllBars();
        m_wndGroupBar.DestroyWindow();
    }
    m_wndPalettes.ClearQKToolBarSet();
    if (m_wndInputBar.m_hWnd)
        m_wndInputBar.DestroyWindow();
    if (m_wndMainBar.m_hWnd)
        m_wndMainBar.DestroyWindow();
    m_wndSchemas.Destroy();
}

BOOL CMainFrame::LoadPlacement(CWinApp* pApp)
{
    CCLMDIFrameWnd::LoadPlacement(pApp);
    m_wndGroupBar.LoadTabState(pApp, kDefaultGroupLayout);
    m_wndSchemas.LoadSettings(pApp);
    return TRUE;
}

BOOL CMainFrame::SavePlacement(CWinApp* pApp)
{
    CCLMDIFrameWnd::SavePlacement(pApp);
    m_wndGroupBar.SaveTabState(pApp);
    m_wndSchemas.SaveSettings(pApp);
    return TRUE;
}

// ---- Life ----------------------------------------------------------------------------------------------

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CCLMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    m_wndSchemas.SetUISchema(schemaNoDocument);
    return 0;
}

void CMainFrame::OnClose()
{
    // Placement and bar state are stored as schema 0 shows them, so that the next start begins there.
    // The close may destroy the frame and this object with it: only the locals are safe afterwards.
    const HWND hWnd = m_hWnd;
    const UINT previous = m_wndSchemas.GetUISchema();
    m_wndSchemas.SetUISchema(schemaNoDocument);
    CCLMDIFrameWnd::OnClose();
    if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this)
        return;
    // Closing was cancelled.
    m_wndSchemas.SetUISchema(previous);
}

void CMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CCLMDIFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    m_wndPalettes.OnHidePopup(nullptr, nullptr);
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    if (m_wndSchemas.GetUISchema() == schemaInput)
        m_wndPalettes.OnHidePopup(pMsg);
    return CCLMDIFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    if (!hMenuAlt) {
        if (CMenu* menu = m_wndSchemas.GetMainMenu())
            hMenuAlt = menu->GetSafeHmenu();
    }
    CCLMDIFrameWnd::OnUpdateFrameMenu(hMenuAlt);
}

// ---- Status texts --------------------------------------------------------------------------------------

CObjectWnd* CMainFrame::GetActiveObjectWindow() const
{
    CMDIChildWnd* child = m_hWnd ? MDIGetActive() : nullptr;
    auto* view = child ? dynamic_cast<CProjectView*>(child->GetActiveView()) : nullptr;
    if (!view || !view->GetSafeHwnd())
        return nullptr;
    CObjectWnd* window = view->GetCurrentObjectWindow();
    return window && window->GetSafeHwnd() ? window : nullptr;
}

void CMainFrame::GetMessageString(UINT nID, CString& rMessage) const
{
    if (nID == AFX_IDS_IDLEMESSAGE) {
        // Not "Ready": the current object window's text, or nothing.
        rMessage.Empty();
        if (CObjectWnd* window = GetActiveObjectWindow())
            window->GetIdleMessage(rMessage);
        return;
    }
    rMessage.Empty();
    if (m_wndSchemas.GetUISchema() == schemaInput)
        m_wndPalettes.GetMessageString(nID, rMessage);
    if (rMessage.IsEmpty())
        CCLMDIFrameWnd::GetMessageString(nID, rMessage);
}

// ---- The View menu's bar commands ----------------------------------------------------------------------

BOOL CMainFrame::OnViewBar(UINT nID)
{
    return OnBarCheck(nID);
}

void CMainFrame::OnUpdateViewBar(CCmdUI* pCmdUI)
{
    OnUpdateControlBarMenu(pCmdUI);
}

void CMainFrame::OnUpdateTabbedBar(CCmdUI* pCmdUI)
{
    OnUpdateControlBarMenu(pCmdUI);
    pCmdUI->Enable(m_wndSchemas.IsBarInCurentSchema(ID_VIEW_TABBED_TOOLBAR) && m_wndGroupBar.m_hWnd &&
                   m_wndGroupBar.IsEnableTabbedBar());
}

BOOL CMainFrame::OnViewGroupMember(UINT nID)
{
    if (m_wndGroupBar.m_hWnd && m_wndGroupBar.CheckBarInTab(nID))
        return TRUE;
    return OnBarCheck(nID);
}

void CMainFrame::OnUpdateViewGroupMember(CCmdUI* pCmdUI)
{
    const UINT nID = pCmdUI->m_nID;
    if (nID == ID_VIEW_INPUTBAR) {
        // The carriers follow the input bar in its pop-up, once.
        if (pCmdUI->m_pSubMenu) {
            // The item that opens the pop-up: keep it open to reach every bar inside.
            m_wndPalettes.UpdateToolBarMenuList(pCmdUI->m_pSubMenu);
            pCmdUI->Enable(TRUE);
            return;
        }
        m_wndPalettes.UpdateToolBarMenuList(pCmdUI->m_pMenu);
    } else if (!IsCarrierBar(nID) || !GetControlBar(nID)) {
        pCmdUI->Enable(FALSE);
        return;
    }
    if (m_wndGroupBar.m_hWnd && m_wndGroupBar.IsBarInTab(nID)) {
        pCmdUI->Enable(m_wndGroupBar.IsWindowVisible() &&
                       m_wndSchemas.IsBarInCurentSchema(ID_VIEW_TABBED_TOOLBAR));
        pCmdUI->SetCheck(m_wndGroupBar.IsBarInTabVisible(nID) ? 1 : 0);
        return;
    }
    OnUpdateControlBarMenu(pCmdUI);
    if (GetControlBar(nID))
        pCmdUI->Enable(m_wndSchemas.IsBarInCurentSchema(nID));
}

void CMainFrame::OnChangeLayout()
{
    if (!m_wndGroupBar.m_hWnd)
        return;
    // Side by side the group bar goes, tabbed it comes back: whether it shows at the moment must not
    // leave an empty group bar beside the bars or hide the tabs.
    const DWORD tabbed = m_wndGroupBar.IsEnableTabbedBar() ? 0 : CCLGroupBar::layoutTabbed;
    m_wndGroupBar.SetToolBarLayout(tabbed | CCLGroupBar::layoutHidden);
}

void CMainFrame::OnUpdateChangeLayout(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndGroupBar.m_hWnd && m_wndSchemas.IsBarInCurentSchema(ID_VIEW_TABBED_TOOLBAR));
}

// ---- Palettes ------------------------------------------------------------------------------------------

void CMainFrame::OnSelectToolBar(UINT nID)
{
    m_wndPalettes.OnSelectToolBar(nID);
}

void CMainFrame::OnUpdateSelectToolBar(CCmdUI* pCmdUI)
{
    const BOOL input = m_wndSchemas.GetUISchema() == schemaInput;
    pCmdUI->Enable(input);
    if (input)
        m_wndPalettes.OnUpdateSelectToolBar(pCmdUI);
}

void CMainFrame::OnSelectButton(UINT nID)
{
    m_wndPalettes.OnSelectButton(nID);
}

void CMainFrame::OnUpdateSelectButton(CCmdUI* pCmdUI)
{
    m_wndPalettes.OnUpdateSelectButton(pCmdUI);
}
