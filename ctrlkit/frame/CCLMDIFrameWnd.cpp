#include <ctrlkit/CCLMDIFrameWnd.h>

#include "CCLFrameShared.h"

#include <afx/CStatusBar.h>
#include <afx/CToolBar.h>
#include <afx/afxmsgmap.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

IMPLEMENT_DYNCREATE(CCLMDIFrameWnd, CMDIFrameWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CCLMDIFrameWnd, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()
// clang-format on

CCLMDIFrameWnd::CCLMDIFrameWnd() = default;

CCLMDIFrameWnd::~CCLMDIFrameWnd() = default;

BOOL CCLMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    return CMDIFrameWnd::PreCreateWindow(cs);
}

BOOL CCLMDIFrameWnd::CreateControlBars(CWnd*)
{
    EnableDocking(CBRS_ALIGN_ANY);
    return TRUE;
}

void CCLMDIFrameWnd::DeleteControlBars() {}

BOOL CCLMDIFrameWnd::LoadPlacement(CWinApp* pApp)
{
    if (pApp && pApp->m_pszProfileName)
        LoadBarState(pApp->m_pszProfileName);
    return TRUE;
}

BOOL CCLMDIFrameWnd::SavePlacement(CWinApp* pApp)
{
    if (pApp && pApp->m_pszProfileName)
        SaveBarState(pApp->m_pszProfileName);
    return TRUE;
}

int CCLMDIFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    CWinApp* pApp = AfxGetApp();
    ctrlkit_frame::RestorePlacement(this, pApp);
    if (!CreateControlBars(this))
        return -1;
    LoadPlacement(pApp);
    return 0;
}

void CCLMDIFrameWnd::OnClose()
{
    // Written on every close request, also when the program then refuses to close.
    CWinApp* pApp = AfxGetApp();
    ctrlkit_frame::StorePlacement(this, pApp);
    SavePlacement(pApp);
    CMDIFrameWnd::OnClose();
}

void CCLMDIFrameWnd::OnDestroy()
{
    DeleteControlBars();
    CMDIFrameWnd::OnDestroy();
}

void CCLMDIFrameWnd::OnSysColorChange()
{
    ctrlkitData.UpdateColors();
    ctrlkitData.UpdateBrushes();
    ctrlkitData.UpdateCustomUI();
    CMDIFrameWnd::OnSysColorChange();
}

void CCLMDIFrameWnd::OnSettingChange(UINT, LPCTSTR)
{
    Default();
}

void CCLMDIFrameWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    CMDIFrameWnd::OnSysCommand(nID, lParam);
    const UINT command = nID & 0xFFF0;
    if (command == SC_MOVE || command == SC_MAXIMIZE || command == SC_RESTORE)
        m_nIdleFlags |= idleLayout | idleNotify;
}

void CCLMDIFrameWnd::UpdateIndicator(const CString& text, UINT nIndicatorID)
{
    ctrlkit_frame::SetIndicatorPane(DYNAMIC_DOWNCAST(CStatusBar, GetMessageBar()), text, nIndicatorID);
}

void CCLMDIFrameWnd::UpdateIndicator(UINT nCommandID, UINT nIndicatorID)
{
    CString text;
    if (GetIndicatorText(nCommandID, text))
        UpdateIndicator(text, nIndicatorID);
}

BOOL CCLMDIFrameWnd::GetIndicatorText(UINT nCommandID, CString& text)
{
    return ctrlkit_frame::MenuCommandText(::GetMenu(m_hWnd), nCommandID, text);
}

void CCLMDIFrameWnd::DockControlBarLeftOf(CToolBar* pBar, CToolBar* pNeighbour)
{
    CRect rect = ctrlkit_frame::DockRectBeside(pBar, pNeighbour, ctrlkit_frame::Beside::Left);
    DockControlBar(pBar, 0u, &rect);
}

void CCLMDIFrameWnd::DockControlBarRightOf(CToolBar* pBar, CToolBar* pNeighbour)
{
    CRect rect = ctrlkit_frame::DockRectBeside(pBar, pNeighbour, ctrlkit_frame::Beside::Right);
    DockControlBar(pBar, 0u, &rect);
}

void CCLMDIFrameWnd::DockControlBarBottomOf(CToolBar* pBar, CToolBar* pNeighbour)
{
    CRect rect = ctrlkit_frame::DockRectBeside(pBar, pNeighbour, ctrlkit_frame::Beside::Below);
    DockControlBar(pBar, 0u, &rect);
}
