// The splitter view: the grid of panes, its sizes and visibility, the splitter drag, the frames around
// the panes and the grid's archive form, which refuses damaged input.
#include <ctrlkit/CCLSplitterView.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <afx/CArchive.h>
#include <afx/CBrush.h>
#include <afx/CClientDC.h>
#include <afx/CDC.h>
#include <afx/CException.h>
#include <afx/CFrameWnd.h>

#include <platform/dialogs.h>
#include <platform/sysmetrics.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CCLSplitterView, CView)

// clang-format off
BEGIN_MESSAGE_MAP(CCLSplitterView, CView)
    ON_WM_NCCREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()
// clang-format on

long CCLSplitterView::m_cxSplitter = 3;
// Gives the first cell its size and fills rows and columns that Resize adds, until Adjust shares
// out the client area.
CSize CCLSplitterView::m_sizeDefault(300, 200);

namespace {

const wchar_t kCaption[] = L"Confirming ...";
const wchar_t kRowText[] = L"This row have non empty panes";
const wchar_t kColText[] = L"This column have non empty panes";
const wchar_t kAllText[] = L"Columns or rows have non empty panes";

bool IsPaneWindow(const CWnd* pWnd)
{
    return pWnd && ::IsWindow(pWnd->GetSafeHwnd());
}

// Leaves by exception, so code after a call to it can rely on the checked condition.
[[noreturn]] void RefuseArchive(int cause)
{
    AfxThrowArchiveException(cause);
}

} // namespace

// The grid starts as one visible, empty cell. The pane matrix and the four row and column arrays
// must agree on the counts at all times, so each structural change updates them together.
CCLSplitterView::CCLSplitterView()
    : m_arrRowHeight(1, m_sizeDefault.cy), m_arrColWidth(1, m_sizeDefault.cx), m_arrRowVisible(1, 1),
      m_arrColVisible(1, 1)
{
    m_matPanes.Resize(1, 1, nullptr);
}

CCLSplitterView::~CCLSplitterView() = default;

BOOL CCLSplitterView::PreCreateWindow(CREATESTRUCT& cs)
{
    // Lets the dialog keys, such as Tab, step into the controls inside the panes.
    cs.dwExStyle |= WS_EX_CONTROLPARENT;
    return CView::PreCreateWindow(cs);
}

// CView requires this override; the view's own picture of frames and splitters is painted in
// OnEraseBkgnd.
void CCLSplitterView::OnDraw(CDC*) {}

BOOL CCLSplitterView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CCLSplitterView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CCLSplitterView::OnEndPrinting(CDC*, CPrintInfo*) {}

// ---- Panes ------------------------------------------------------------------------------------------

void CCLSplitterView::DestroyPane(CWnd* pPane)
{
    if (!pPane)
        return;
    // Views and frames delete themselves when their window goes.
    const bool selfDeleting =
        pPane->IsKindOf(RUNTIME_CLASS(CView)) || pPane->IsKindOf(RUNTIME_CLASS(CFrameWnd));
    // Must be read before DestroyWindow: afterwards a view or frame has already freed itself and
    // the pointer may not be touched.
    const bool hadWindow = IsPaneWindow(pPane);
    if (hadWindow)
        pPane->DestroyWindow();
    // Deletes plain windows, and also views and frames that had no window and so had nothing to
    // trigger their own deletion.
    if (!selfDeleting || !hadWindow)
        delete pPane;
}

CWnd* CCLSplitterView::GetPane(long row, long col) const
{
    // Indices outside the grid give null, which also covers the -1, -1 that marks the absence of
    // an active pane.
    return InGrid(row, col) ? m_matPanes.GetAt(static_cast<unsigned>(row), static_cast<unsigned>(col))
                            : nullptr;
}

CWnd* CCLSplitterView::GetActivePane() const
{
    return GetPane(m_nActiveRow, m_nActiveCol);
}

BOOL CCLSplitterView::SetActivePane(long row, long col)
{
    CWnd* pPane = GetPane(row, col);
    // A cell without a live window is refused, and the active cell stays as it was.
    if (!IsPaneWindow(pPane))
        return FALSE;
    m_nActiveRow = row;
    m_nActiveCol = col;
    // The indices are already set, so if the focus comes back to the view, OnSetFocus passes it to
    // this pane.
    pPane->SetFocus();
    return TRUE;
}

BOOL CCLSplitterView::SetPane(long row, long col, CRuntimeClass* pClass)
{
    if (!InGrid(row, col) || !pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)))
        return FALSE;
    CObject* pObject = pClass->CreateObject();
    auto* pWnd = static_cast<CWnd*>(pObject);
    if (!pWnd)
        return FALSE;
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ctrlkitData.hcurArrow, ::GetSysColorBrush(COLOR_WINDOW));
    if (!pWnd->Create(cls, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0)) {
        if (!IsPaneWindow(pWnd) && !pWnd->IsKindOf(RUNTIME_CLASS(CView)) &&
            !pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            delete pWnd;
        return FALSE;
    }
    // GetAt returns a reference into the matrix, so this stores the pane. It was created with an
    // empty rectangle, and MovePanes below gives it its real place.
    m_matPanes.GetAt(static_cast<unsigned>(row), static_cast<unsigned>(col)) = pWnd;
    m_nActiveRow = row;
    m_nActiveCol = col;
    MovePanes();
    return TRUE;
}

BOOL CCLSplitterView::DeletePane(long row, long col)
{
    CWnd* pPane = GetPane(row, col);
    if (pPane) {
        // The cell is emptied first so that messages sent while the window is being destroyed do
        // not find the dying pane through the grid.
        m_matPanes.GetAt(static_cast<unsigned>(row), static_cast<unsigned>(col)) = nullptr;
        DestroyPane(pPane);
        if (row == m_nActiveRow && col == m_nActiveCol)
            m_nActiveRow = m_nActiveCol = -1;
    }
    MovePanes();
    if (GetSafeHwnd())
        Invalidate();
    return TRUE;
}

BOOL CCLSplitterView::RowHasPanes(long row) const
{
    // Counts pane objects, whether or not they have a window.
    for (long c = 0; c < GetColCount(); ++c)
        if (GetPane(row, c))
            return TRUE;
    return FALSE;
}

BOOL CCLSplitterView::ColHasPanes(long col) const
{
    for (long r = 0; r < GetRowCount(); ++r)
        if (GetPane(r, col))
            return TRUE;
    return FALSE;
}

BOOL CCLSplitterView::Ask(const wchar_t* text)
{
    const HWND owner = GetSafeHwnd();
    return ::MessageBox(owner, text, kCaption, MB_OKCANCEL) != IDCANCEL;
}

// ---- Structure --------------------------------------------------------------------------------------

BOOL CCLSplitterView::Resize(long rows, long cols)
{
    // The grid never goes below one row and one column.
    if (rows < 1 || cols < 1)
        return FALSE;
    // Cells that go take their panes with them.
    for (long r = 0; r < GetRowCount(); ++r)
        for (long c = 0; c < GetColCount(); ++c)
            if ((r >= rows || c >= cols) && GetPane(r, c)) {
                CWnd* pPane = GetPane(r, c);
                m_matPanes.GetAt(static_cast<unsigned>(r), static_cast<unsigned>(c)) = nullptr;
                DestroyPane(pPane);
            }
    // New cells are filled with null, while the cells that remain keep their panes.
    m_matPanes.Resize(static_cast<unsigned>(rows), static_cast<unsigned>(cols), nullptr);
    m_arrRowHeight.resize(static_cast<size_t>(rows), m_sizeDefault.cy);
    m_arrRowVisible.resize(static_cast<size_t>(rows), 1);
    m_arrColWidth.resize(static_cast<size_t>(cols), m_sizeDefault.cx);
    m_arrColVisible.resize(static_cast<size_t>(cols), 1);
    // If the active cell was cut off, both indices are reset together; they are not left half
    // valid.
    if (!InGrid(m_nActiveRow, m_nActiveCol))
        m_nActiveRow = m_nActiveCol = -1;
    // Shares the space evenly again, so sizes set by dragging do not survive a resize.
    Adjust();
    return TRUE;
}

BOOL CCLSplitterView::AddRow(long n)
{
    // A negative count removes rows from the end, and Resize refuses if none would be left.
    return Resize(GetRowCount() + n, GetColCount());
}

BOOL CCLSplitterView::AddCol(long n)
{
    return Resize(GetRowCount(), GetColCount() + n);
}

BOOL CCLSplitterView::DeleteRow(long row, BOOL bAsk)
{
    // The only row, or an index outside the grid, is left alone and still reported as TRUE. FALSE
    // means that the user cancelled.
    if (GetRowCount() <= 1 || row < 0 || row >= GetRowCount())
        return TRUE;
    if (bAsk && RowHasPanes(row) && !Ask(kRowText))
        return FALSE;
    // The panes must be destroyed before the row's cells go, since the matrix holds the pointers
    // through which they are reached.
    for (long c = 0; c < GetColCount(); ++c)
        if (GetPane(row, c))
            DeletePane(row, c);
    if (row == GetRowCount() - 1) {
        Resize(GetRowCount() - 1, GetColCount());
    } else {
        // The range is half open, so row to row + 1 takes out exactly one row. The height and
        // visibility arrays must lose the same index to stay in step.
        m_matPanes.DeleteRows(static_cast<unsigned>(row), static_cast<unsigned>(row + 1));
        m_arrRowHeight.RemoveAt(static_cast<unsigned>(row));
        m_arrRowVisible.RemoveAt(static_cast<unsigned>(row));
        // Rows below the deleted one move up: with row 3 active, deleting row 1 makes it row 2. If
        // the active row itself goes, no pane is active.
        if (m_nActiveRow > row)
            --m_nActiveRow;
        else if (m_nActiveRow == row)
            m_nActiveRow = m_nActiveCol = -1;
        Adjust();
    }
    return TRUE;
}

BOOL CCLSplitterView::DeleteCol(long col, BOOL bAsk)
{
    // The same rules as in DeleteRow: nothing to do counts as success, and FALSE means cancelled.
    if (GetColCount() <= 1 || col < 0 || col >= GetColCount())
        return TRUE;
    if (bAsk && ColHasPanes(col) && !Ask(kColText))
        return FALSE;
    for (long r = 0; r < GetRowCount(); ++r)
        if (GetPane(r, col))
            DeletePane(r, col);
    if (col == GetColCount() - 1) {
        Resize(GetRowCount(), GetColCount() - 1);
    } else {
        // As with rows, the matrix, the widths and the visibility flags each drop the same column.
        m_matPanes.DeleteCols(static_cast<unsigned>(col), static_cast<unsigned>(col + 1));
        m_arrColWidth.RemoveAt(static_cast<unsigned>(col));
        m_arrColVisible.RemoveAt(static_cast<unsigned>(col));
        if (m_nActiveCol > col)
            --m_nActiveCol;
        else if (m_nActiveCol == col)
            m_nActiveRow = m_nActiveCol = -1;
        Adjust();
    }
    return TRUE;
}

BOOL CCLSplitterView::DeleteAllRowCol(BOOL bAsk)
{
    if (bAsk) {
        // All the questions come before the first pane is destroyed, so a Cancel at any of them
        // leaves the grid whole.
        for (long r = 0; r < GetRowCount(); ++r)
            if (RowHasPanes(r) && !Ask(kAllText))
                return FALSE;
    }
    for (long r = 0; r < GetRowCount(); ++r)
        for (long c = 0; c < GetColCount(); ++c)
            if (CWnd* pPane = GetPane(r, c)) {
                // The cells are cleared directly instead of through DeletePane, which would lay
                // out the panes again for each one.
                m_matPanes.GetAt(static_cast<unsigned>(r), static_cast<unsigned>(c)) = nullptr;
                DestroyPane(pPane);
            }
    m_matPanes.Resize(1, 1, nullptr);
    m_matPanes.GetAt(0, 0) = nullptr;
    m_arrRowHeight.resize(1);
    m_arrColWidth.resize(1);
    // Assigned rather than resized, because the remaining row or column may have been hidden.
    m_arrRowVisible.assign(1, 1);
    m_arrColVisible.assign(1, 1);
    m_nActiveRow = m_nActiveCol = -1;
    Adjust();
    return TRUE;
}

// ---- Sizes and visibility ---------------------------------------------------------------------------

long CCLSplitterView::GetRowHeight(long row) const
{
    // An index outside the grid has no height, so callers can add up sizes without checking first.
    return row >= 0 && row < GetRowCount() ? m_arrRowHeight[static_cast<size_t>(row)] : 0;
}

long CCLSplitterView::GetColWidth(long col) const
{
    return col >= 0 && col < GetColCount() ? m_arrColWidth[static_cast<size_t>(col)] : 0;
}

void CCLSplitterView::SetRowHeight(long row, long height)
{
    // The lower limit keeps a dragged row from vanishing; SetColWidth applies the same limit to
    // columns.
    if (row >= 0 && row < GetRowCount())
        m_arrRowHeight[static_cast<size_t>(row)] = std::max<long>(height, ctrlkitData.cyEdge);
}

void CCLSplitterView::SetColWidth(long col, long width)
{
    if (col >= 0 && col < GetColCount())
        m_arrColWidth[static_cast<size_t>(col)] = std::max<long>(width, ctrlkitData.cyEdge);
}

BOOL CCLSplitterView::IsRowVisible(long row) const
{
    return row >= 0 && row < GetRowCount() && m_arrRowVisible[static_cast<size_t>(row)];
}

BOOL CCLSplitterView::IsColVisible(long col) const
{
    return col >= 0 && col < GetColCount() && m_arrColVisible[static_cast<size_t>(col)];
}

void CCLSplitterView::ShowRow(long row, BOOL bShow)
{
    // Comparing against FALSE lets any nonzero bShow count as true. Leaving early when nothing
    // changes matters because Adjust would even out all sizes.
    if (row < 0 || row >= GetRowCount() || (IsRowVisible(row) != FALSE) == (bShow != FALSE))
        return;
    // MovePanes skips hidden rows, so the windows have to be hidden or shown here.
    for (long c = 0; c < GetColCount(); ++c)
        if (CWnd* pPane = GetPane(row, c); IsPaneWindow(pPane))
            pPane->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    // Must be exactly 1 for visible, because Adjust counts the entries equal to 1.
    m_arrRowVisible[static_cast<size_t>(row)] = bShow ? 1 : 0;
    Adjust();
}

void CCLSplitterView::ShowCol(long col, BOOL bShow)
{
    // An unchanged state returns early here too, so the sizes keep what a drag gave them.
    if (col < 0 || col >= GetColCount() || (IsColVisible(col) != FALSE) == (bShow != FALSE))
        return;
    for (long r = 0; r < GetRowCount(); ++r)
        if (CWnd* pPane = GetPane(r, col); IsPaneWindow(pPane))
            pPane->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    m_arrColVisible[static_cast<size_t>(col)] = bShow ? 1 : 0;
    Adjust();
}

void CCLSplitterView::Adjust()
{
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&client);
    // Only visible columns and rows share the space. A client 306 wide with three shown columns
    // and a splitter of 3 gives 306 / 3 - 3 = 99 each. Hidden ones get the same size, ready for
    // when they are shown, and a count of zero skips the division.
    const long shownCols = static_cast<long>(std::count(m_arrColVisible.begin(), m_arrColVisible.end(), 1));
    const long shownRows = static_cast<long>(std::count(m_arrRowVisible.begin(), m_arrRowVisible.end(), 1));
    // Never below the least size a drag leaves, also before the first size is known.
    if (shownCols > 0)
        for (long& w : m_arrColWidth)
            w = std::max<long>(client.Width() / shownCols - m_cxSplitter, ctrlkitData.cyEdge);
    if (shownRows > 0)
        for (long& h : m_arrRowHeight)
            h = std::max<long>(client.Height() / shownRows - m_cxSplitter, ctrlkitData.cyEdge);
    MovePanes();
}

// ---- Geometry ---------------------------------------------------------------------------------------

void CCLSplitterView::GetPaneRect(long row, long col, RECT* pRect) const
{
    // Adds up what lies before the cell. A visible row adds its height and a splitter, a hidden
    // one takes a splitter back. With rows of 100, hidden and 100 and a splitter of 3, the third
    // row starts at 100 + 3 - 3 = 100.
    long top = 0, left = 0;
    for (long r = 0; r < row && r < GetRowCount(); ++r)
        top += IsRowVisible(r) ? GetRowHeight(r) + m_cxSplitter : -m_cxSplitter;
    for (long c = 0; c < col && c < GetColCount(); ++c)
        left += IsColVisible(c) ? GetColWidth(c) + m_cxSplitter : -m_cxSplitter;
    pRect->left = left;
    pRect->top = top;
    // A hidden row or column has no extent, so its rectangle is empty.
    pRect->right = left + (IsColVisible(col) ? GetColWidth(col) : 0);
    pRect->bottom = top + (IsRowVisible(row) ? GetRowHeight(row) : 0);
}

void CCLSplitterView::PaneRect2Client(long row, long col, RECT* pCell, RECT* pClient) const
{
    // A cell that starts beyond the client area collapses onto its edge, and one that crosses the
    // edge is cut. The last column is stretched to the edge and so takes up the rounding of
    // Adjust: in 300 pixels, three columns of 97 would end at 297, and the last is drawn out to
    // 300.
    if (pCell->left >= pClient->right)
        pCell->left = pCell->right = pClient->right;
    else if (pCell->right > pClient->right || col == GetColCount() - 1)
        pCell->right = pClient->right;
    if (pCell->top >= pClient->bottom)
        pCell->top = pCell->bottom = pClient->bottom;
    else if (pCell->bottom > pClient->bottom || row == GetRowCount() - 1)
        pCell->bottom = pClient->bottom;
}

CRect CCLSplitterView::FittedRect(long row, long col) const
{
    // The cell as it appears on screen. Layout, hit test, painting and tracker all use it, so they
    // agree on where the splitters are.
    CRect cell, client(0, 0, 0, 0);
    GetPaneRect(row, col, &cell);
    if (GetSafeHwnd())
        GetClientRect(&client);
    PaneRect2Client(row, col, &cell, &client);
    return cell;
}

void CCLSplitterView::MovePanes()
{
    if (!GetSafeHwnd())
        return;
    for (long r = 0; r < GetRowCount(); ++r) {
        if (!IsRowVisible(r))
            continue;
        for (long c = 0; c < GetColCount(); ++c) {
            // Cells without a live window are left to OnEraseBkgnd, which fills them.
            CWnd* pPane = GetPane(r, c);
            if (!IsColVisible(c) || !IsPaneWindow(pPane))
                continue;
            CRect rect = FittedRect(r, c);
            // Leaves a rim of two pixels, where OnEraseBkgnd draws the two frame lines.
            rect.DeflateRect(2, 2);
            // A cell less than 4 pixels wide turns inside out when deflated: 0 to 3 becomes 2 to
            // 1. Normalizing swaps the edges back.
            rect.NormalizeRect();
            CRect now;
            pPane->GetWindowRect(&now);
            ScreenToClient(&now);
            // Panes already in place are not moved, which spares them a repaint.
            if (now != rect)
                pPane->MoveWindow(&rect, TRUE);
        }
    }
    Invalidate();
}

SVHitTest CCLSplitterView::HitTest(POINT* pPoint, long& row, long& col) const
{
    // A value of -1 means that the dimension is not involved. The tracking code relies on this to
    // tell which bands to draw and which sizes to change.
    row = col = -1;
    const CPoint pt = *pPoint;
    const long rows = GetRowCount(), cols = GetColCount();
    for (long r = 0; r < rows; ++r)
        for (long c = 0; c < cols; ++c)
            if (IsRowVisible(r) && IsColVisible(c) && FittedRect(r, c).PtInRect(pt)) {
                row = r;
                col = c;
                return SVHT_PANE;
            }
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&client);
    // Crossings must be tested before the splitters, because a crossing lies inside both a row
    // band and a column band and would otherwise be reported as one of them.
    if (rows >= 2) {
        for (long r = 0; r + 1 < rows; ++r)
            for (long c = 0; c + 1 < cols; ++c) {
                if (!IsRowVisible(r) || !IsColVisible(c))
                    continue;
                // The crossing is the gap between the lower right corner of one cell and the upper
                // left corner of its diagonal neighbour.
                const CRect a = FittedRect(r, c), b = FittedRect(r + 1, c + 1);
                if (CRect(a.right, a.bottom, b.left, b.top).PtInRect(pt)) {
                    row = r;
                    col = c;
                    return SVHT_CROSSING;
                }
            }
    }
    for (long r = 0; r + 1 < rows; ++r) {
        if (!IsRowVisible(r))
            continue;
        const CRect a = FittedRect(r, 0), b = FittedRect(r + 1, 0);
        // The band runs across the whole client width. With a first row 100 high and a splitter of
        // 3 it covers y from 100 to 102, and col stays -1.
        if (CRect(client.left, a.bottom, client.right, b.top).PtInRect(pt)) {
            row = r;
            return SVHT_HSPLITTER;
        }
    }
    for (long c = 0; c + 1 < cols; ++c) {
        if (!IsColVisible(c))
            continue;
        const CRect a = FittedRect(0, c), b = FittedRect(0, c + 1);
        if (CRect(a.right, client.top, b.left, client.bottom).PtInRect(pt)) {
            col = c;
            return SVHT_VSPLITTER;
        }
    }
    return SVHT_NOTHING;
}

// ---- Dragging ---------------------------------------------------------------------------------------

void CCLSplitterView::InvertTracker()
{
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush* pOld = dc.SelectObject(CDC::GetHalftoneBrush());
    // The layout does not change during a drag, so the bands are the splitters' resting places
    // shifted by this offset.
    const CSize d = m_ptTrackCur - m_ptTrackStart;
    CRect rowBand, colBand;
    if (m_nTrackRow >= 0) {
        const CRect a = FittedRect(m_nTrackRow, 0), b = FittedRect(m_nTrackRow + 1, 0);
        rowBand.SetRect(client.left, a.bottom + d.cy, client.right, b.top + d.cy);
        // Inverting twice restores the pixels, so a second call with the same current point erases
        // the tracker.
        dc.PatBlt(rowBand.left, rowBand.top, rowBand.Width(), rowBand.Height(), PATINVERT);
    }
    if (m_nTrackCol >= 0) {
        const CRect a = FittedRect(0, m_nTrackCol), b = FittedRect(0, m_nTrackCol + 1);
        colBand.SetRect(a.right + d.cx, client.top, b.left + d.cx, client.bottom);
        dc.PatBlt(colBand.left, colBand.top, colBand.Width(), colBand.Height(), PATINVERT);
    }
    // Both bands covered the crossing; once more so that it shows inverted.
    if (m_nTrackRow >= 0 && m_nTrackCol >= 0) {
        CRect crossing;
        if (crossing.IntersectRect(&rowBand, &colBand))
            dc.PatBlt(crossing.left, crossing.top, crossing.Width(), crossing.Height(), PATINVERT);
    }
    // The halftone brush must be out of the device context before the context is released.
    dc.SelectObject(pOld);
}

void CCLSplitterView::StartTracking(POINT point)
{
    if (m_bTracking)
        return;
    // The hit test writes straight into the tracking fields. After a hit on a pane they hold its
    // cell, which does no harm as long as m_bTracking stays FALSE.
    const SVHitTest hit = HitTest(&point, m_nTrackRow, m_nTrackCol);
    if (hit != SVHT_VSPLITTER && hit != SVHT_HSPLITTER && hit != SVHT_CROSSING)
        return;
    // Both points start out equal, so the first tracker covers the splitter itself.
    m_ptTrackStart = m_ptTrackCur = point;
    m_bTracking = TRUE;
    InvertTracker();
    // Comes after m_bTracking is set, because OnSetFocus would otherwise hand the focus on to the
    // active pane.
    SetFocus();
    SetCapture();
}

void CCLSplitterView::MoveTracking(POINT point)
{
    if (!m_bTracking)
        return;
    // The old tracker must be erased before m_ptTrackCur changes, as its position is computed from
    // that point.
    InvertTracker();
    CRect client;
    GetClientRect(&client);
    // A dimension that is not dragged is -1 and is read as 0 here; its value then goes unused,
    // because the clamps below are skipped for it.
    const CRect cell = FittedRect(std::max<long>(m_nTrackRow, 0), std::max<long>(m_nTrackCol, 0));
    CPoint pt = point;
    // The pointer stops at the left edge of the column being sized and at the right edge of the
    // client. Fitted cells never start beyond the client edge, so the bounds are in order.
    if (m_nTrackCol >= 0)
        pt.x = std::clamp<long>(pt.x, cell.left, client.right);
    if (m_nTrackRow >= 0)
        pt.y = std::clamp<long>(pt.y, cell.top, client.bottom);
    m_ptTrackCur = pt;
    InvertTracker();
}

void CCLSplitterView::StopTracking(POINT)
{
    if (!m_bTracking)
        return;
    InvertTracker();
    // Cleared before the release, since the WM_CAPTURECHANGED it sends would lead to
    // CancelTracking and invert the tracker once more.
    m_bTracking = FALSE;
    if (GetCapture() == this)
        ::ReleaseCapture();
    // Only the dimensions being dragged change: a column splitter has no row, a row splitter no column.
    const CSize d = m_ptTrackCur - m_ptTrackStart;
    if (m_nTrackRow >= 0)
        SetRowHeight(m_nTrackRow, GetRowHeight(m_nTrackRow) + d.cy);
    // A column of 100 dragged from x = 101 to x = 131 becomes 130. Later columns keep their widths
    // and shift, and the fitting to the client area absorbs the difference at the edge.
    if (m_nTrackCol >= 0)
        SetColWidth(m_nTrackCol, GetColWidth(m_nTrackCol) + d.cx);
    // MovePanes rather than Adjust, which would even out the sizes just set.
    MovePanes();
    Invalidate();
}

void CCLSplitterView::CancelTracking()
{
    if (!m_bTracking)
        return;
    // Erasing the tracker is all there is to undo: row heights and column widths do not change
    // before StopTracking. The capture is already gone when this runs.
    InvertTracker();
    m_bTracking = FALSE;
}

// ---- Messages ---------------------------------------------------------------------------------------

BOOL CCLSplitterView::OnNcCreate(LPCREATESTRUCT)
{
    if (!Default())
        return FALSE;
    // The view draws its own frames around the panes, so the sunken edge is taken off both this
    // window and its parent. SWP_FRAMECHANGED makes the system recompute the border.
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    if (CWnd* pParent = GetParent())
        pParent->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return TRUE;
}

void CCLSplitterView::OnDestroy()
{
    // WM_DESTROY reaches the parent before its children are destroyed, so the panes still have
    // windows here and DestroyPane can end them in the normal way. Nothing is asked at this point.
    DeleteAllRowCol(FALSE);
    CView::OnDestroy();
}

void CCLSplitterView::OnSize(UINT, int, int)
{
    Default();
    MovePanes();
}

BOOL CCLSplitterView::OnEraseBkgnd(CDC* pDC)
{
    if (!pDC)
        return TRUE;
    // The clip exclusions made below must not outlast this call, so the whole state is saved and
    // restored.
    const int saved = pDC->SaveDC();
    CRect client;
    GetClientRect(&client);
    for (long r = 0; r < GetRowCount(); ++r) {
        for (long c = 0; c < GetColCount(); ++c) {
            if (!IsRowVisible(r) || !IsColVisible(c))
                continue;
            CRect cell = FittedRect(r, c);
            if (cell.left >= client.right || cell.top >= client.bottom)
                continue;
            cell.DeflateRect(2, 2);
            // A cell with a pane is covered by the pane's window; an empty one has to be filled
            // here.
            if (!GetPane(r, c))
                pDC->FillSolidRect(&cell, ctrlkitData.clrBtnFace);
            CRect frame = cell;
            frame.InflateRect(1, 1);
            // Two nested frames with the light and dark colours swapped give an etched edge.
            pDC->Draw3dRect(&frame, ctrlkitData.clrBtnHilite, ctrlkitData.clrBtnShadow);
            frame.InflateRect(1, 1);
            pDC->Draw3dRect(&frame, ctrlkitData.clrBtnShadow, ctrlkitData.clrBtnHilite);
            // Takes the finished cell and its frame out of the clip region, so the fill after the
            // loops reaches only the splitters and any unused space.
            pDC->ExcludeClipRect(&frame);
        }
    }
    pDC->FillSolidRect(&client, ctrlkitData.clrBtnFace);
    pDC->RestoreDC(saved);
    return TRUE;
}

BOOL CCLSplitterView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The hit test below overwrites the tracking row and column, so it must not run during a drag,
    // when they name the splitter being moved.
    if (pWnd == this && nHitTest == HTCLIENT && !m_bTracking) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        HCURSOR cursor = nullptr;
        switch (HitTest(&pt, m_nTrackRow, m_nTrackCol)) {
        case SVHT_VSPLITTER:
            cursor = ctrlkitData.hcurSplitColumn;
            break;
        case SVHT_HSPLITTER:
            cursor = ctrlkitData.hcurSplitRow;
            break;
        case SVHT_CROSSING:
            cursor = ctrlkitData.hcurSplitCross;
            break;
        default:
            break;
        }
        // Over a pane or over nothing the base class chooses the cursor.
        if (cursor) {
            ::SetCursor(cursor);
            return TRUE;
        }
    }
    return CView::OnSetCursor(pWnd, nHitTest, message);
}

void CCLSplitterView::OnLButtonDown(UINT, CPoint point)
{
    StartTracking(point);
    Default();
}

void CCLSplitterView::OnMouseMove(UINT, CPoint point)
{
    MoveTracking(point);
    Default();
}

void CCLSplitterView::OnLButtonUp(UINT, CPoint point)
{
    StopTracking(point);
    Default();
}

void CCLSplitterView::OnCaptureChanged(CWnd* pWnd)
{
    // Losing the mouse mid-drag ends the drag without applying it.
    if (pWnd != this)
        CancelTracking();
    Default();
}

int CCLSplitterView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    const int result = CView::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (nHitTest == HTCLIENT) {
        CPoint pt;
        ::GetCursorPos(&pt);
        for (long r = 0; r < GetRowCount(); ++r)
            for (long c = 0; c < GetColCount(); ++c) {
                CWnd* pPane = GetPane(r, c);
                if (!IsRowVisible(r) || !IsColVisible(c) || !IsPaneWindow(pPane))
                    continue;
                CRect rect;
                pPane->GetWindowRect(&rect);
                // Only the active cell is recorded here; the focus is not moved. The scan goes by
                // window rectangles, so a click on a frame or a splitter leaves the active cell
                // unchanged.
                if (rect.PtInRect(pt)) {
                    m_nActiveRow = r;
                    m_nActiveCol = c;
                    return result;
                }
            }
    }
    return result;
}

void CCLSplitterView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    CWnd* pPane = GetActivePane();
    // During a drag the view keeps the focus itself, as StartTracking intends when it takes it.
    if (pOldWnd != this && !m_bTracking && IsPaneWindow(pPane))
        pPane->SetFocus();
}

BOOL CCLSplitterView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view's own routing comes first, and the active pane gets only the commands left
    // unhandled.
    if (CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWnd* pPane = GetActivePane();
    return IsPaneWindow(pPane) && pPane->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Archive ----------------------------------------------------------------------------------------

void CCLSplitterView::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order is counts, active cell, a size and visibility pair for each row and then each
        // column, and last the cells row by row. The loading branch reads in exactly this order,
        // so both must change together.
        ar << static_cast<int>(GetRowCount()) << static_cast<int>(GetColCount())
           << static_cast<int>(m_nActiveRow) << static_cast<int>(m_nActiveCol);
        for (long r = 0; r < GetRowCount(); ++r)
            ar << static_cast<int>(GetRowHeight(r)) << static_cast<int>(IsRowVisible(r) ? 1 : 0);
        for (long c = 0; c < GetColCount(); ++c)
            ar << static_cast<int>(GetColWidth(c)) << static_cast<int>(IsColVisible(c) ? 1 : 0);
        for (long r = 0; r < GetRowCount(); ++r)
            for (long c = 0; c < GetColCount(); ++c) {
                CWnd* pPane = GetPane(r, c);
                // A pane object without a window is stored as an empty cell.
                const bool exists = IsPaneWindow(pPane);
                ar << static_cast<int>(exists ? 1 : 0);
                if (exists) {
                    // The class goes before the data, because loading has to create the pane
                    // before the pane can read its own part.
                    ar.WriteClass(pPane->GetRuntimeClass());
                    pPane->Serialize(ar);
                }
            }
        return;
    }

    int rows = 0, cols = 0, activeRow = 0, activeCol = 0;
    ar >> rows >> cols >> activeRow >> activeCol;
    // The counts must fit what the archive can hold: 8 bytes a row and a column, 4 a cell.
    const ULONGLONG limit = ar.GetFile() ? ar.GetFile()->GetLength() : 0;
    // A grid of 2 rows and 3 columns needs at least 16 + 24 + 24 = 64 bytes. An archive with no
    // file behind it has a limit of 0, so no grid passes.
    if (rows < 1 || cols < 1 ||
        8ull * static_cast<ULONGLONG>(rows) + 8ull * static_cast<ULONGLONG>(cols) +
                4ull * static_cast<ULONGLONG>(rows) * static_cast<ULONGLONG>(cols) >
            limit)
        RefuseArchive(CArchiveException::badIndex);
    // Either both indices are -1 or both lie in the grid; a mix such as -1 and 2 is refused.
    if (!((activeRow == -1 && activeCol == -1) ||
          (activeRow >= 0 && activeCol >= 0 && activeRow < rows && activeCol < cols)))
        RefuseArchive(CArchiveException::badIndex);

    // The header has been checked by now, so a refusal up to here leaves the existing panes in
    // place. From here on they are gone, even if a later read throws.
    DeleteAllRowCol(FALSE);
    Resize(rows, cols);
    for (long r = 0; r < rows; ++r) {
        int height = 0, visible = 0;
        ar >> height >> visible;
        SetRowHeight(r, height);
        ShowRow(r, visible != 0);
    }
    for (long c = 0; c < cols; ++c) {
        int width = 0, visible = 0;
        ar >> width >> visible;
        SetColWidth(c, width);
        ShowCol(c, visible != 0);
    }
    for (long r = 0; r < rows; ++r)
        for (long c = 0; c < cols; ++c) {
            int exists = 0;
            ar >> exists;
            if (!exists)
                continue;
            CRuntimeClass* pClass = ar.ReadClass(RUNTIME_CLASS(CWnd));
            // A class without a creation function cannot be instantiated by SetPane, so it is
            // refused before the attempt.
            if (!pClass || !pClass->m_pfnCreateObject)
                RefuseArchive(CArchiveException::badClass);
            // A pane that cannot be made would leave its data unread and the rest misread.
            if (!SetPane(r, c, pClass))
                RefuseArchive(CArchiveException::badClass);
            // The pane must read exactly what it wrote, since the next cell's flag follows
            // directly.
            GetPane(r, c)->Serialize(ar);
        }
    // SetPane made each loaded pane active in turn, so the stored choice is applied last. If that
    // cell has no window, or the indices are -1, they are stored without moving the focus.
    if (!SetActivePane(activeRow, activeCol)) {
        m_nActiveRow = activeRow;
        m_nActiveCol = activeCol;
    }
    MovePanes();
}
