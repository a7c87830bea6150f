#include "CChildFrame.h"

#include "CMainFrame.h"
#include "resource.h"

#include <afx/CCmdUI.h>
#include <afx/CView.h>
#include <afx/afxmsgmap.h>
#include <platform/winuser.h>

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
ON_WM_MDIACTIVATE()
ON_UPDATE_COMMAND_UI_RANGE(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, OnUpdateBarCommand)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return TRUE;
}

void CChildFrame::ActivateFrame(int nCmdShow)
{
    // The first document window fills the frame. The client makes a new child active as soon as it is
    // made, so "no child active before" means no other document window.
    CMDIFrameWnd* frame = GetMDIFrame();
    bool other = false;
    if (frame && frame->m_hWndMDIClient) {
        for (HWND h = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); h && !other;
             h = ::GetWindow(h, GW_HWNDNEXT))
            other = h != m_hWnd && dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h)) != nullptr;
    }
    if (frame && !other && !IsWindowVisible())
        nCmdShow = SW_SHOWMAXIMIZED;
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    auto* main = dynamic_cast<CMainFrame*>(GetMDIFrame());
    if (bActivate) {
        if (main && !pDeactivateWnd)
            main->SetUISchema(CMainFrame::schemaNoDocument);
        // The view names the schema of its current object window.
        if (CView* view = GetActiveView(); view && view->GetSafeHwnd())
            view->SendMessage(WM_COMMAND, ID_PROJECTBAR_ITEM_CHANGED, 0);
    } else if (!pActivateWnd && main) {
        main->SetUISchema(CMainFrame::schemaNoDocument);
    }
}

void CChildFrame::OnUpdateBarCommand(CCmdUI* pCmdUI)
{
    // The bars are the main frame's (the status bar's toggle and the palettes' lie in this range too).
    if (GetControlBar(pCmdUI->m_nID))
        OnUpdateControlBarMenu(pCmdUI);
    else
        pCmdUI->ContinueRouting();
}
