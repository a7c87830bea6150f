#pragma once
// The object window of an output view: it holds the page preview, shows the pages of the chosen
// option, and carries the page zoom, the expression scale, their status panes and the printing of the
// view's pages.

#include "CObjectWnd.h"
#include "COutputCtrl.h"


class COutputWnd : public CObjectWnd
{
    DECLARE_DYNCREATE(COutputWnd)
public:
    COutputWnd();
    ~COutputWnd() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    UINT GetUISchema() override;
    void DrawContent(CDC* pDC) override;
    void PrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void BeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void EndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    virtual void PrintPage(CDC* pDC, CPrintInfo* pInfo);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    COutputCtrl& GetPreview() { return m_ctrl; }

    // The page zoom table (per cent) of the commands from ID_PAGE_ZOOM_50, and the expression scale
    // table of those from ID_EXPRESSION_SCALE_AUTO; the index of a value, or -1.
    static int PageZoomIndex(int percent);
    static int ExpressionScaleIndex(int percent);

protected:
    void SizePreview(UINT flags);
    void ChangeExpressionScale(int percent);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnOptionActivated();
    afx_msg void OnOptionDeactivated();
    afx_msg void OnOptionChanged();
    afx_msg void OnPageZoom(UINT nID);
    afx_msg void OnUpdatePageZoom(CCmdUI* pCmdUI);
    afx_msg void OnZoomCycle();
    afx_msg void OnUpdateEnabled(CCmdUI* pCmdUI);
    afx_msg void OnExpressionScale(UINT nID);
    afx_msg void OnUpdateExpressionScale(CCmdUI* pCmdUI);
    afx_msg void OnExpressionScaleCycle();
    afx_msg void OnUpdateZoomPane(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePagePane(CCmdUI* pCmdUI);

    COutputCtrl m_ctrl;

    DECLARE_MESSAGE_MAP()
};
