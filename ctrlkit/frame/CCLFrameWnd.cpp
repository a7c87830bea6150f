/*
 * Extends CFrameWnd so that window placement and bar state survive between runs. On creation the
 * placement is restored, CreateControlBars is called and only then is the bar state loaded, since
 * it needs existing bars. Closing stores both while the windows still exist.
 */
#include <ctrlkit/CCLFrameWnd.h>

#include "CCLFrameBody.h"

#include <afx/afxmsgmap.h>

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
    // Must come before a bar is docked in this frame; a derived class that builds its own bars
    // needs it first.
    EnableDocking(CBRS_ALIGN_ANY);
    return TRUE;
}

// Does nothing here; OnDestroy calls it before the base class takes the frame down.
void CCLFrameWnd::DeleteControlBars() {}

BOOL CCLFrameWnd::LoadPlacement(CWinApp* pApp)
{
    return ctrlkit_frame::LoadBarPlacement(*this, pApp);
}

BOOL CCLFrameWnd::SavePlacement(CWinApp* pApp)
{
    return ctrlkit_frame::SaveBarPlacement(*this, pApp);
}

int CCLFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    return ctrlkit_frame::FinishCreate(*this);
}

void CCLFrameWnd::OnClose()
{
    // Stored before the base handling, which may destroy the window.
    ctrlkit_frame::StoreOnClose(*this);
    CFrameWnd::OnClose();
}

void CCLFrameWnd::OnDestroy()
{
    DeleteControlBars();
    CFrameWnd::OnDestroy();
}

void CCLFrameWnd::OnSysColorChange()
{
    // The shared colours and brushes are renewed first, so repainting set off by the base class
    // finds the new ones.
    ctrlkit_frame::RefreshSysColours();
    CFrameWnd::OnSysColorChange();
}

void CCLFrameWnd::OnSettingChange(UINT, LPCTSTR)
{
    Default();
}

void CCLFrameWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    CFrameWnd::OnSysCommand(nID, lParam);
    // After the base class, so that the layout is requested for the new state. The low four bits
    // of nID are masked off there: 0xF012 counts as SC_MOVE, 0xF010.
    ctrlkit_frame::AfterSysCommand(*this, nID);
}

void CCLFrameWnd::UpdateIndicator(const CString& text, UINT nIndicatorID)
{
    ctrlkit_frame::UpdateIndicatorPane(*this, text, nIndicatorID);
}

void CCLFrameWnd::UpdateIndicator(UINT nCommandID, UINT nIndicatorID)
{
    CString text;
    // When the command is not in the menu, the pane keeps its text.
    if (GetIndicatorText(nCommandID, text))
        UpdateIndicator(text, nIndicatorID);
}

BOOL CCLFrameWnd::GetIndicatorText(UINT nCommandID, CString& text)
{
    return ctrlkit_frame::IndicatorTextOf(*this, nCommandID, text);
}

void CCLFrameWnd::DockControlBarLeftOf(CToolBar* pBar, CToolBar* pNeighbour)
{
    ctrlkit_frame::DockBeside(*this, pBar, pNeighbour, ctrlkit_frame::Beside::Left);
}

void CCLFrameWnd::DockControlBarRightOf(CToolBar* pBar, CToolBar* pNeighbour)
{
    ctrlkit_frame::DockBeside(*this, pBar, pNeighbour, ctrlkit_frame::Beside::Right);
}

void CCLFrameWnd::DockControlBarBottomOf(CToolBar* pBar, CToolBar* pNeighbour)
{
    ctrlkit_frame::DockBeside(*this, pBar, pNeighbour, ctrlkit_frame::Beside::Below);
}
