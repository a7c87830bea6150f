#pragma once
// A view: the window that shows a document and takes the user's commands for it. It may be the child
// of any window; it joins its document when it is created with a CCreateContext that names one, leaves
// it when it is deleted, and is deleted with its window.

#include <afx/CWnd.h>

class CDC;
class CDocument;
class CFrameWnd;
class CPrintInfo;

class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)
protected:
    CView();

public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // Whether a document item is selected in this view (for in-place items).
    virtual BOOL IsSelected(const CObject* pDocItem) const;

    // Sent as WM_INITIALUPDATE once the view's frame is up, before it is shown.
    virtual void OnInitialUpdate();
    virtual void OnDraw(CDC* pDC) = 0;
    // Before drawing on the screen (pInfo null) and before each printed page.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);

    // The view's own entries first, then its document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Makes the printer DC of the run in pInfo (into pInfo->m_pPD): through the print dialog with the
    // run's page range, or without a dialog from the application's printer when printing directly or
    // for the shell; FALSE when the user cancels or no printer can be had.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

protected:
    // A change of the document: pSender made it, lHint and pHint say what changed. Invalidates the view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

    // The printing hooks of the print loop. OnPreparePrinting says whether printing goes ahead.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    // ID_FILE_PRINT and ID_FILE_PRINT_DIRECT: the print loop (CViewPrinting.cpp).
    afx_msg void OnFilePrint();
    // ID_FILE_PRINT_PREVIEW: there is no preview window; the document is printed into a PDF file the
    // user names, on the application's paper, to look at.
    afx_msg void OnFilePrintPreview();

    CDocument* m_pDocument = nullptr;

    friend class CDocument;

private:
    void RunPrintJob(CPrintInfo* pInfo);

    DECLARE_MESSAGE_MAP()
};
