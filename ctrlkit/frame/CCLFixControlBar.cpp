// The control bar with a close button.
#include <ctrlkit/CCLFixControlBar.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include "CtrlkitModule.h"

#include <ctrlkit/ctrlkitres.h>

#include <afx/CCmdUI.h>
#include <afx/CFrameWnd.h>

#include <platform/gdihelpers.h>

IMPLEMENT_DYNCREATE(CCLFixControlBar, CCLControlBar)

// clang-format off
BEGIN_MESSAGE_MAP(CCLFixControlBar, CCLControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_WINDOWPOSCHANGED()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_COMMAND(SC_CLOSE, OnBarClose)
    ON_UPDATE_COMMAND_UI(SC_CLOSE, OnUpdateBarClose)
END_MESSAGE_MAP()
// clang-format on

CCLFixControlBar::CCLFixControlBar() : m_pBtnClose(nullptr) {}

CCLFixControlBar::~CCLFixControlBar()
{
    delete m_pBtnClose;
}

CSize CCLFixControlBar::CalcFixedLayout(BOOL, BOOL)
{
    return CSize(0, 0);
}

CSize CCLFixControlBar::CalcDynamicLayout(int, DWORD)
{
    // Through the virtual call, so that a derived class's fixed size serves for both.
    return CalcFixedLayout(TRUE, TRUE);
}

CRect CCLFixControlBar::GetBtnCloseRect()
{
    CRect rect;
    GetClientRect(&rect);
    rect.OffsetRect(-rect.left, -rect.top);
    if (IsHorzDocked()) {
        rect.left = CenterOffset(ctrlkitData.cxSmSize);
        rect.right = rect.left + ctrlkitData.cxSmSize;
        rect.top = 0;
        rect.bottom = ctrlkitData.cySmSize;
    } else {
        rect.top = CenterOffset(ctrlkitData.cySmSize);
        rect.bottom = rect.top + ctrlkitData.cySmSize;
        rect.left = rect.right - ctrlkitData.cxSmSize;
    }
    return rect;
}

CRect CCLFixControlBar::GetGripperRect()
{
    CRect rect = CCLControlBar::GetGripperRect();
    if (m_pBtnClose && m_pBtnClose->m_hWnd) {
        const CRect close = GetBtnCloseRect();
        if (IsHorzDocked())
            rect.top = close.bottom + ctrlkitData.cyDlgFrame;
        else
            rect.right = close.left - ctrlkitData.cxDlgFrame;
    }
    return rect;
}

int CCLFixControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CCLControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pBtnClose = new CCLFlatButton;
    if (!m_pBtnClose->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, SC_CLOSE)) {
        delete m_pBtnClose;
        m_pBtnClose = nullptr;
        return -1;
    }
    m_pBtnClose->SetFrameControl(DFC_CAPTION, DFCS_CAPTIONCLOSE);
    CString text;
    {
        AFX_MANAGE_STATE(CtrlkitModuleState());
        text.LoadString(IDS_CTRLKIT_HIDE_DOCKED);
    }
    if (m_pToolTip)
        m_pToolTip->AddTool(m_pBtnClose, text);
    return 0;
}

void CCLFixControlBar::OnDestroy()
{
    if (m_pBtnClose) {
        if (m_pBtnClose->m_hWnd)
            m_pBtnClose->DestroyWindow();
        delete m_pBtnClose;
        m_pBtnClose = nullptr;
    }
    CCLControlBar::OnDestroy();
}

void CCLFixControlBar::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CCLControlBar::OnWindowPosChanged(lpwndpos);
    // A bar that goes into a floating frame is hidden, moved to the frame's dock bar and shown there
    // while that frame is still hidden: the last message it hears is its hiding, so the button goes
    // with it and only a docked bar shows it again.
    SyncCloseButton((lpwndpos->flags & SWP_HIDEWINDOW) != 0);
}

void CCLFixControlBar::SyncCloseButton(BOOL bBarHiding)
{
    if (!m_pBtnClose || !m_pBtnClose->m_hWnd)
        return;
    if (bBarHiding || IsFloating()) {
        if (m_pBtnClose->GetStyle() & WS_VISIBLE)
            m_pBtnClose->ShowWindow(SW_HIDE);
    } else {
        const CRect rect = GetBtnCloseRect();
        m_pBtnClose->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

LRESULT CCLFixControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    // A bar shown again while its frame was hidden heard nothing of it; the idle time puts the button
    // right.
    const LRESULT result = CCLControlBar::OnIdleUpdateCmdUI(wParam, lParam);
    if (m_hWnd && (GetStyle() & WS_VISIBLE))
        SyncCloseButton(FALSE);
    return result;
}

void CCLFixControlBar::OnBarClose()
{
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->ShowControlBar(this, FALSE, FALSE);
}

void CCLFixControlBar::OnUpdateBarClose(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
