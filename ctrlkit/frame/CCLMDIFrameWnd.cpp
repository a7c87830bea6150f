/*
 * Gives an MDI main frame saved bar placement, indicator panes and side-by-side docking by passing
 * itself to the ctrlkit_frame helpers. The message handlers combine a helper with the CMDIFrameWnd
 * handler, and the order matters: creation runs the base first, while closing and destruction do
 * their own work before the base takes the window down.
 */
#include <ctrlkit/CCLMDIFrameWnd.h>

#include "CCLFrameBody.h"

#include <afx/afxmsgmap.h>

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
    // No bar is made here; the frame only accepts docking on all four sides.
    EnableDocking(CBRS_ALIGN_ANY);
    return TRUE;
}

void CCLMDIFrameWnd::DeleteControlBars() {}

BOOL CCLMDIFrameWnd::LoadPlacement(CWinApp* pApp)
{
    return ctrlkit_frame::LoadBarPlacement(*this, pApp);
}

BOOL CCLMDIFrameWnd::SavePlacement(CWinApp* pApp)
{
    return ctrlkit_frame::SaveBarPlacement(*this, pApp);
}

int CCLMDIFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    return ctrlkit_frame::FinishCreate(*this);
}

void CCLMDIFrameWnd::OnClose()
{
    // Stored before the base handler, which may destroy the window and its bars. It therefore also
    // happens when the base then refuses to close.
    ctrlkit_frame::StoreOnClose(*this);
    CMDIFrameWnd::OnClose();
}

void CCLMDIFrameWnd::OnDestroy()
{
    DeleteControlBars();
    CMDIFrameWnd::OnDestroy();
}

void CCLMDIFrameWnd::OnSysColorChange()
{
    ctrlkit_frame::RefreshSysColours();
    CMDIFrameWnd::OnSysColorChange();
}

void CCLMDIFrameWnd::OnSettingChange(UINT, LPCTSTR)
{
    // Hands the message straight to the default window procedure and bypasses the CMDIFrameWnd
    // handler.
    Default();
}

void CCLMDIFrameWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    CMDIFrameWnd::OnSysCommand(nID, lParam);
    ctrlkit_frame::AfterSysCommand(*this, nID);
}

void CCLMDIFrameWnd::UpdateIndicator(const CString& text, UINT nIndicatorID)
{
    ctrlkit_frame::UpdateIndicatorPane(*this, text, nIndicatorID);
}

void CCLMDIFrameWnd::UpdateIndicator(UINT nCommandID, UINT nIndicatorID)
{
    CString text;
    // When no text is found for the command, the pane keeps what it shows.
    if (GetIndicatorText(nCommandID, text))
        UpdateIndicator(text, nIndicatorID);
}

BOOL CCLMDIFrameWnd::GetIndicatorText(UINT nCommandID, CString& text)
{
    return ctrlkit_frame::IndicatorTextOf(*this, nCommandID, text);
}

void CCLMDIFrameWnd::DockControlBarLeftOf(CToolBar* pBar, CToolBar* pNeighbour)
{
    ctrlkit_frame::DockBeside(*this, pBar, pNeighbour, ctrlkit_frame::Beside::Left);
}

void CCLMDIFrameWnd::DockControlBarRightOf(CToolBar* pBar, CToolBar* pNeighbour)
{
    ctrlkit_frame::DockBeside(*this, pBar, pNeighbour, ctrlkit_frame::Beside::Right);
}

void CCLMDIFrameWnd::DockControlBarBottomOf(CToolBar* pBar, CToolBar* pNeighbour)
{
    ctrlkit_frame::DockBeside(*this, pBar, pNeighbour, ctrlkit_frame::Beside::Below);
}
