#pragma once
// A self-drawn grid of rows and columns with optional header cells at the left and the top, a cell
// selection (one cell, or several in multiple-selection style), keyboard and mouse navigation, header
// drags that size rows and columns, scroll bars that move by whole rows and columns, auto-scrolling
// while a drag goes past the window, and a modal pop-up mode for drop-down use. Cells are drawn by
// the subclass (OnDrawItem); selection, keys, insertions and deletions are reported to it.

#include <afx/CRect.h>
#include <common/CDSRArray.h>
#include <ctrlkit/CCLDoubleBufferWnd.h>
#include <platform/CString.h>

// One row or one column.
struct CTRLKIT_LCHI
{
    long size = -1; // height or width in pixels
    long style = 1; // header text: 1 left, 2 right, 4 centred, anything else none
    CString text;   // header text
};

// One selected cell.
struct CTRLKIT_LCCI
{
    long row = 0;
    long col = 0;
    bool operator==(const CTRLKIT_LCCI& o) const { return row == o.row && col == o.col; }
};

class CCLListControl : public CCLDoubleBufferWnd
{
public:
    // Control style bits.
    enum
    {
        lcHorzGrid = 1,
        lcVertGrid = 2,
        lcSizeRows = 4, // row heights and the column header's height, dragged in the row header
        lcSizeCols = 8, // column widths and the row header's width, dragged in the column header
        lcMultiSel = 16,
        lcRowHeader = 32,
        lcColHeader = 64,
    };
    // Sel flags.
    enum
    {
        selExtend = 1,
        selToggle = 2,
    };
    // The resized row or column while a header's own size is dragged.
    static constexpr long kHeader = 2147483647;

    CCLListControl();
    ~CCLListControl() override;

    void ModifyControlStyle(long remove, long add) { m_nStyle = (m_nStyle & ~remove) | add; }
    long IsControlStyle(long mask) const { return m_nStyle & mask; }

    void SetMargins(long x, long y);
    long GetMarginX() const { return m_nMarginX; }
    long GetMarginY() const { return m_nMarginY; }

    void SetRowWidth(long width);
    void SetColHeight(long height);
    // The header sizes while the headers are shown (style bit and at least one row or column), else 0.
    long GetRowWidth() const;
    long GetColHeight() const;

    // 0 <= index < count inserts there, any other index appends; the subclass hears the index the row
    // or column really got. The last argument is not used.
    void InsertRow(long index, const wchar_t* text, long style, long height, BOOL = FALSE);
    void InsertCol(long index, const wchar_t* text, long style, long width, BOOL = FALSE);
    void DeleteRow(long index);
    void DeleteCol(long index);
    void DeleteAllRows();
    void DeleteAllCols();

    void SetRowText(long index, const wchar_t* text, long style, BOOL redraw);
    void SetColText(long index, const wchar_t* text, long style, BOOL redraw);
    CString& GetRowText(long index) { return m_Rows[static_cast<size_t>(index)].text; }
    CString& GetColText(long index) { return m_Cols[static_cast<size_t>(index)].text; }
    long GetRowStyle(long index) const { return m_Rows[static_cast<size_t>(index)].style; }
    long GetColStyle(long index) const { return m_Cols[static_cast<size_t>(index)].style; }
    long GetRowHeight(long index) const { return m_Rows[static_cast<size_t>(index)].size; }
    long GetColWidth(long index) const { return m_Cols[static_cast<size_t>(index)].size; }
    void SetRowHeight(long index, long height);
    void SetColWidth(long index, long width);

    long GetRowCount() const { return static_cast<long>(m_Rows.size()); }
    long GetColCount() const { return static_cast<long>(m_Cols.size()); }
    long GetSelCount() const { return static_cast<long>(m_Sel.size()); }
    void GetSel(long index, long& row, long& col) const;
    long GetCurRow() const { return m_Sel.empty() ? -1 : m_Sel.back().row; }
    long GetCurCol() const { return m_Sel.empty() ? -1 : m_Sel.back().col; }

    // flags: selExtend extends from the current cell, selToggle adds or removes one cell.
    void Sel(long row, long col, long flags);
    // The client rectangle of a visible cell; empty for one outside the page or the list.
    void GetItemRect(long row, long col, CRect& rect) const;

    // Runs the list as a modal pop-up at rect (screen coordinates): 1 for Enter or a release inside,
    // 2 for Esc, a release outside, the capture taken away, or a window that could not be made.
    int Popup(CRect& rect, CWnd* pParent, UINT nID);
    BOOL IsPopup() const;

    void Draw(CDC* pDC, CRect& rect, LONG_PTR value, UINT_PTR extra) override;

    // value is the third argument of the Draw call that paints the list (0 for the window); extra 0.
    virtual void OnDrawItem(CDC* pDC, CRect& rect, long row, long col, BOOL selected, LONG_PTR value,
                            UINT_PTR extra);
    virtual void OnSelItem(long row, long col, BOOL selected);
    virtual void OnKeyItem(long row, long col, long key);
    virtual void OnInsertRow(long index);
    virtual void OnDeleteRow(long index);
    virtual void OnInsertCol(long index);
    virtual void OnDeleteCol(long index);

protected:
    void UpdateVScroll();
    void UpdateHScroll();
    // The first row of the page that ends before row n (n = count + 1: the first row of the last page).
    long GetTop(long n) const;
    // One past the last row at least partly shown from row t; count + 1 when the last row is fully shown.
    long GetBottom(long t) const;
    long GetLeft(long n) const;
    long GetRight(long l) const;
    // The row (column) at that distance from row (column) 0; top (left) when beyond the last.
    int GetRowNeighbour(int y) const;
    int GetColNeighbour(int x) const;
    long GetSelFirstRow() const;
    long GetSelLastRow() const;
    long GetSelFirstCol() const;
    long GetSelLastCol() const;
    void SetTop(long top);
    void SetLeft(long left);
    // Brings the current cell into view.
    void ScrollShift();
    // Fills the last page when the list ends inside the page.
    void CheckTop();
    void CheckLeft();

    long PageHeight() const;
    long PageWidth() const;
    // The visible cell at a client point; FALSE when there is none.
    BOOL CellFromPoint(CPoint point, long& row, long& col) const;
    // The sizing band at a client point: the row (kHeader: the column header's height) or the column
    // (kHeader: the row header's width) whose edge it is; -1 for none.
    void BandFromPoint(CPoint point, long& row, long& col) const;
    void EndDrag(BOOL restore);

    long m_nStyle = 0x6F;
    long m_nMarginX = 5;
    long m_nMarginY = 2;
    long m_nModifiers = 0; // bit 1 Shift, bit 2 Ctrl
    long m_nResizedRow = -1;
    long m_nResizedCol = -1;
    long m_nDragOffset = 0;
    CDSRBaseVector<CTRLKIT_LCHI> m_Rows;
    CDSRBaseVector<CTRLKIT_LCHI> m_Cols;
    long m_nRowWidth = 63;
    long m_nColHeight;
    long m_nLeft = 0;
    long m_nTop = 0;
    long m_nRight = 0;
    long m_nBottom = 0;
    CDSRBaseVector<CTRLKIT_LCCI> m_Sel;
    BOOL m_bPopupGuard = FALSE;

    // Kept alongside: the sums of all heights and widths, the size a drag started from, whether the
    // mouse is held for a cell press, and whether Popup's loop runs.
    long m_nTotalHeight = 0;
    long m_nTotalWidth = 0;
    long m_nDragStartSize = 0;
    BOOL m_bCellPress = FALSE;
    BOOL m_bPopupRunning = FALSE;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()
};
