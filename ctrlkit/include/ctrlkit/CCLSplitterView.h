#pragma once
// A document view holding a grid of rows x columns of pane windows with draggable splitters between
// them. Panes are made from run-time classes; rows and columns can be added, removed, hidden and shown;
// the active pane gets the focus and the commands; the whole grid (sizes, visibility, pane classes and
// each pane's own data) goes into the document's archive.

#include <afx/CView.h>

#include <common/CDSRArray.h>
#include <common/CDSRMatrix.h>

class CArchive;

enum SVHitTest
{
    SVHT_NOTHING = 0,
    SVHT_PANE = 1,
    SVHT_VSPLITTER = 2, // between two columns
    SVHT_HSPLITTER = 3, // between two rows
    SVHT_CROSSING = 4
};

class CCLSplitterView : public CView
{
    DECLARE_DYNCREATE(CCLSplitterView)
public:
    CCLSplitterView();
    ~CCLSplitterView() override;

    static long m_cxSplitter;
    static CSize m_sizeDefault;

    // ---- Structure ----
    BOOL Resize(long rows, long cols);
    BOOL AddRow(long n);
    BOOL AddCol(long n);
    // FALSE when the user cancels the question (bAsk) about panes in the way.
    BOOL DeleteRow(long row, BOOL bAsk);
    BOOL DeleteCol(long col, BOOL bAsk);
    BOOL DeleteAllRowCol(BOOL bAsk);
    long GetRowCount() const { return static_cast<long>(m_matPanes.GetRows()); }
    long GetColCount() const { return static_cast<long>(m_matPanes.GetCols()); }

    // ---- Sizes and visibility ----
    long GetRowHeight(long row) const;
    long GetColWidth(long col) const;
    void SetRowHeight(long row, long height);
    void SetColWidth(long col, long width);
    BOOL IsRowVisible(long row) const;
    BOOL IsColVisible(long col) const;
    void ShowRow(long row, BOOL bShow);
    void ShowCol(long col, BOOL bShow);
    void Adjust();

    // ---- Panes ----
    BOOL SetPane(long row, long col, CRuntimeClass* pClass);
    BOOL DeletePane(long row, long col);
    CWnd* GetPane(long row, long col) const;
    CWnd* GetActivePane() const;
    BOOL SetActivePane(long row, long col);
    long GetActiveRow() const { return m_nActiveRow; }
    long GetActiveCol() const { return m_nActiveCol; }

    void OnDraw(CDC* pDC) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void Serialize(CArchive& ar) override;

    void GetPaneRect(long row, long col, RECT* pRect) const;
    void PaneRect2Client(long row, long col, RECT* pCell, RECT* pClient) const;
    SVHitTest HitTest(POINT* pPoint, long& row, long& col) const;
    BOOL IsTracking() const { return m_bTracking; }

protected:
    void InvertTracker();
    void StartTracking(POINT point);
    void MoveTracking(POINT point);
    void StopTracking(POINT point);
    void MovePanes();
    // Ends a drag without applying it.
    void CancelTracking();
    BOOL InGrid(long row, long col) const
    {
        return row >= 0 && col >= 0 && row < GetRowCount() && col < GetColCount();
    }
    // The cell's rectangle fitted to the client area.
    CRect FittedRect(long row, long col) const;
    // Destroys the pane's window and deletes the object unless it deletes itself.
    static void DestroyPane(CWnd* pPane);
    BOOL RowHasPanes(long row) const;
    BOOL ColHasPanes(long col) const;
    BOOL Ask(const wchar_t* text);

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

    CDSRMatrix<CWnd*> m_matPanes;
    CDSRArray<long> m_arrRowHeight;
    CDSRArray<long> m_arrColWidth;
    CDSRArray<int> m_arrRowVisible;
    CDSRArray<int> m_arrColVisible;
    long m_nActiveRow = 0;
    long m_nActiveCol = 0;
    BOOL m_bTracking = FALSE;
    CPoint m_ptTrackCur;
    CPoint m_ptTrackStart;
    long m_nTrackRow = -1;
    long m_nTrackCol = -1;
};
