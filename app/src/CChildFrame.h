#pragma once
// The frame of one document window: it opens maximised when it is the first, and on activation hands
// the main frame the UI schema of its view's current object window (schema 0 when no document window is
// active any more).

#include <afx/CMDIFrameWnd.h>

class CCmdUI;

class CChildFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    void ActivateFrame(int nCmdShow = -1) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    afx_msg void OnUpdateBarCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
