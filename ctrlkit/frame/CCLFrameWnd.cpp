#include <ctrlkit/CCLFrameWnd.h>

#include "CCLFrameShared.h"

#include <afx/CStatusBar.h>
#include <afx/CToolBar.h>
#include <afx/afxmsgmap.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

IMPLEMENT_DYNCREATE(CCLFrameWnd, CFrameWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CCLFrameWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()
// clang-format on

CCLFrameWnd::CCLFrameWnd() = default;

CCLFrameWnd::~CCLFrameWnd() = default;

BOOL CCLFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CCLFrameWnd::CreateControlBars(CWnd*)
{
    EnableDocking(CBRS_ALIGN_ANY);
    return TRUE;
}

void CCLFrameWnd::DeleteControlBars() {}

BOOL CCLFrameWnd::LoadPlacement(CWinApp* pApp)
{
    if (pApp && pApp->m_pszProfileName)
        LoadBarState(pApp->m_pszProfileName);
    return TRUE;
}

BOOL CCLFrameWnd::SavePlacement(CWinApp* pApp)
{
    if (pApp && pApp->m_pszProfileName)
        SaveBarState(pApp->m_pszProfileName);
    return TRUE;
}

int CCLFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    CWinApp* pApp = AfxGetApp();
    ctrlkit_frame::RestorePlacement(this, pApp);
    if (!CreateControlBars(this))
        return -1;
    LoadPlacement(pApp);
    return 0;
}

void CCLFrameWnd::OnClose()
{
    // Written on every close request, also when the program then refuses to close.
    CWinApp* pApp = AfxGetApp();
    ctrlkit_frame::StorePlacement(this, pApp);
    SavePlacement(pApp);
    CFrameWnd::OnClose();
}

void CCLFrameWnd::OnDestroy()
{
    DeleteControlBars();
    CFrameWnd::OnDestroy();
}

void CCLFrameWnd::OnSysColorChange()
{
    ctrlkitData.UpdateColors();
    ctrlkitData.UpdateBrushes();
    ctrlkitData.UpdateCustomUI();
    CFrameWnd::OnSysColorChange();
}

void CCLFrameWnd::OnSettingChange(UINT, LPCTSTR)
{
    Default();
}

void CCLFrameWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    CFrameWnd::OnSysCommand(nID, lParam);
    const UINT command = nID & 0xFFF0;
    if (command == SC_MOVE || command == SC_MAXIMIZE || command == SC_RESTORE)
        m_nIdleFlags |= idleLayout | idleNotify;
}

void CCLFrameWnd::UpdateIndicator(const CString& text, UINT nIndicatorID)
{
    ctrlkit_frame::SetIndicatorPane(DYNAMIC_DOWNCAST(CStatusBar, GetMessageBar()), text, nIndicatorID);
}

void CCLFrameWnd::UpdateIndicator(UINT nCommandID, UINT nIndicatorID)
{
    CString text;
    if (GetIndicatorText(nCommandID, text))
        UpdateIndicator(text, nIndicatorID);
}

BOOL CCLFrameWnd::GetIndicatorText(UINT nCommandID, CString& text)
{
    return ctrlkit_frame::MenuCommandText(::GetMenu(m_hWnd), nCommandID, text);
}

void CCLFrameWnd::DockControlBarLeftOf(CToolBar* pBar, CToolBar* pNeighbour)
{
    CRect rect = ctrlkit_frame::DockRectBeside(pBar, pNeighbour, ctrlkit_frame::Beside::Left);
    DockControlBar(pBar, 0u, &rect);
}

void CCLFrameWnd::DockControlBarRightOf(CToolBar* pBar, CToolBar* pNeighbour)
{
    CRect rect = ctrlkit_frame::DockRectBeside(pBar, pNeighbour, ctrlkit_frame::Beside::Right);
    DockControlBar(pBar, 0u, &rect);
}

void CCLFrameWnd::DockControlBarBottomOf(CToolBar* pBar, CToolBar* pNeighbour)
{
    CRect rect = ctrlkit_frame::DockRectBeside(pBar, pNeighbour, ctrlkit_frame::Beside::Below);
    DockControlBar(pBar, 0u, &rect);
}
