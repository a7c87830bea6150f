/*
 * Runs a scrollable grid of cells with optional row and column headers, whose edges can be dragged
 * to resize, and which can also run as a modal pop-up. Subclasses draw the cells and follow
 * changes through hooks that are empty here. m_nTop and m_nLeft are the first visible row and
 * column, m_nBottom and m_nRight the bounds after the last; painting, hit testing, keys and scroll
 * bars all read them, so a change of size or count must bring them up to date, mostly through
 * SetTop and SetLeft. Key, mouse and timer selection goes through Sel, which rewrites m_Sel, calls
 * OnSelItem and repaints.
 */
#include <ctrlkit/CCLListControl.h>

#include <afx/CPen.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/input.h>

#include <algorithm>

namespace {

const UINT_PTR kScrollTimer = 1;
const long kBand = 5; // half the height (width) of a sizing band
// Lower limit, in pixels, for a size set by dragging, so that no row, column or header can be
// dragged down to zero or below. SetRowHeight and SetColWidth don't apply it themselves.
const long kMinSize = 5;

UINT HeaderFormat(long style)
{
    switch (style) {
    case 1:
        return DT_LEFT;
    case 2:
        return DT_RIGHT;
    case 4:
        return DT_CENTER;
    default:
        return 0;
    }
}

// A header cell: its text inset by the margins, one line, centred vertically, then a raised frame.
void DrawHeaderCell(CDC* pDC, const CRect& cell, const CTRLKIT_LCHI& item, long mx, long my)
{
    // Text is drawn for the three alignment styles alone; with any other style the cell gets its
    // frame and no text.
    const long style = item.style;
    if (style == 1 || style == 2 || style == 4) {
        CRect text = cell;
        text.DeflateRect(static_cast<int>(mx), static_cast<int>(my));
        pDC->DrawText(item.text, -1, &text, DT_SINGLELINE | DT_VCENTER | HeaderFormat(style));
    }
    pDC->Draw3dRect(&cell, ctrlkitData.clrBtnHilite, ctrlkitData.clrBtnShadow);
}

} // namespace

BEGIN_MESSAGE_MAP(CCLListControl, CCLDoubleBufferWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_CAPTURECHANGED()
ON_WM_TIMER()
END_MESSAGE_MAP()

CCLListControl::CCLListControl() : m_nColHeight(ctrlkitData.cyMenu)
{
    // The selection starts with one cell, even though the list is still empty. Sel and the delete
    // methods keep at least one entry, so the current cell can lie outside the list and has to be
    // range-checked before it is used as an index.
    m_Sel.Add(CTRLKIT_LCCI{0, 0});
    m_clrBkgnd = ctrlkitData.clrWindow;
}

CCLListControl::~CCLListControl() = default;

// ---- Styles, margins, headers ----------------------------------------------------------------------------

void CCLListControl::SetMargins(long x, long y)
{
    m_nMarginX = x;
    m_nMarginY = y;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCLListControl::SetRowWidth(long width)
{
    m_nRowWidth = width;
    UpdateHScroll();
}

void CCLListControl::SetColHeight(long height)
{
    m_nColHeight = height;
    UpdateVScroll();
}

// The row header takes up width only while its style is set and there is at least one row. Page
// size, painting and hit testing all go through this method, so they agree on where the cells
// begin.
long CCLListControl::GetRowWidth() const
{
    return (m_nStyle & lcRowHeader) && !m_Rows.empty() ? m_nRowWidth : 0;
}

long CCLListControl::GetColHeight() const
{
    return (m_nStyle & lcColHeader) && !m_Cols.empty() ? m_nColHeight : 0;
}

// Height left for the rows below the column header. Without a window the client area counts as
// empty, so the result is zero or negative, and BoundAfter and FirstOfPageEndingAt have to cope
// with that.
long CCLListControl::PageHeight() const
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    return client.Height() - GetColHeight();
}

long CCLListControl::PageWidth() const
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    return client.Width() - GetRowWidth();
}

// ---- Rows and columns ------------------------------------------------------------------------------------

void CCLListControl::InsertRow(long index, const wchar_t* text, long style, long height, BOOL)
{
    CTRLKIT_LCHI item;
    item.size = height;
    item.style = style;
    item.text = text ? text : L"";
    // Only an index inside the list inserts; anything else (a negative one included) appends, and the
    // subclass is told where the row went so its own items stay in step.
    if (index < 0 || index >= GetRowCount())
        index = GetRowCount();
    m_Rows.insert(m_Rows.begin() + index, item);
    m_nTotalHeight += height;
    // Each insertion scrolls back to the first row and recomputes m_nBottom for the new count. The
    // hook runs last, when the row is already in place at the index it is given.
    SetTop(0);
    OnInsertRow(index);
}

void CCLListControl::InsertCol(long index, const wchar_t* text, long style, long width, BOOL)
{
    CTRLKIT_LCHI item;
    item.size = width;
    item.style = style;
    item.text = text ? text : L"";
    if (index < 0 || index >= GetColCount())
        index = GetColCount();
    m_Cols.insert(m_Cols.begin() + index, item);
    m_nTotalWidth += width;
    SetLeft(0);
    OnInsertCol(index);
}

// Needs a valid index, as nothing here checks it. The hook runs first, while the row still exists
// and the indexes are unchanged.
void CCLListControl::DeleteRow(long index)
{
    OnDeleteRow(index);
    if (index < m_nTop)
        --m_nTop;
    else if (index <= m_nBottom)
        --m_nBottom;
    // The size has to be taken off the total before the item that holds it is removed.
    m_nTotalHeight -= m_Rows[static_cast<size_t>(index)].size;
    m_Rows.RemoveAt(static_cast<unsigned>(index));
    // Selected cells may refer to rows that have moved or gone, so only the first entry is kept.
    // Its row number is not adjusted.
    m_Sel.resize(1);
    SetTop(0);
    // SetTop does nothing on an empty list, so the scroll bar and the repaint need their own call
    // once the last row has gone.
    if (m_Rows.empty())
        UpdateVScroll();
}

void CCLListControl::DeleteCol(long index)
{
    // Same order as in DeleteRow: hook, bounds, total, removal, selection, then a scroll back to
    // the first column.
    OnDeleteCol(index);
    if (index < m_nLeft)
        --m_nLeft;
    else if (index <= m_nRight)
        --m_nRight;
    m_nTotalWidth -= m_Cols[static_cast<size_t>(index)].size;
    m_Cols.RemoveAt(static_cast<unsigned>(index));
    m_Sel.resize(1);
    SetLeft(0);
    if (m_Cols.empty())
        UpdateHScroll();
}

void CCLListControl::DeleteAllRows()
{
    // The hook gets rising indexes from the full list, since no row is removed until the loop has
    // ended. A subclass must not expect the rows to close up between calls.
    for (long i = 0; i < GetRowCount(); ++i)
        OnDeleteRow(i);
    m_Rows.clear();
    m_nTotalHeight = 0;
    m_Sel.resize(1);
    m_nTop = m_nBottom = 0;
    UpdateVScroll();
}

void CCLListControl::DeleteAllCols()
{
    for (long i = 0; i < GetColCount(); ++i)
        OnDeleteCol(i);
    m_Cols.clear();
    m_nTotalWidth = 0;
    m_Sel.resize(1);
    m_nLeft = m_nRight = 0;
    UpdateHScroll();
}

void CCLListControl::SetRowText(long index, const wchar_t* text, long style, BOOL redraw)
{
    CTRLKIT_LCHI& item = m_Rows[static_cast<size_t>(index)];
    item.text = text ? text : L"";
    item.style = style;
    if (redraw && m_hWnd)
        Invalidate(FALSE);
}

void CCLListControl::SetColText(long index, const wchar_t* text, long style, BOOL redraw)
{
    CTRLKIT_LCHI& item = m_Cols[static_cast<size_t>(index)];
    item.text = text ? text : L"";
    item.style = style;
    if (redraw && m_hWnd)
        Invalidate(FALSE);
}

void CCLListControl::SetRowHeight(long index, long height)
{
    CTRLKIT_LCHI& item = m_Rows[static_cast<size_t>(index)];
    // The total changes by the difference alone: 200 with a row going from 20 to 35 becomes 215.
    // The first visible row stays, but fewer or more rows may now fit, so the lower bound is
    // worked out again.
    m_nTotalHeight += height - item.size;
    item.size = height;
    m_nBottom = GetBottom(m_nTop);
    UpdateVScroll();
}

void CCLListControl::SetColWidth(long index, long width)
{
    CTRLKIT_LCHI& item = m_Cols[static_cast<size_t>(index)];
    m_nTotalWidth += width - item.size;
    item.size = width;
    SetLeft(m_nLeft);
}

// ---- Page bounds -----------------------------------------------------------------------------------------

namespace {

// Returns the bound after the last item that is at least partly visible when the page starts at
// first. With ten items of 20 and a page of 50, starting at 0 leaves 30, 10, then -10, so the
// result is 3 and item 2 is cut off. A page without room returns first, which means nothing is
// visible.
long BoundAfter(const CDSRBaseVector<CTRLKIT_LCHI>& items, long first, long page)
{
    long space = page;
    if (space <= 0)
        return first;
    const long count = static_cast<long>(items.size());
    for (long r = std::max(first, 0L); r < count; ++r) {
        space -= items[static_cast<size_t>(r)].size;
        if (space <= 0)
            return r + 1;
    }
    // One more than the count says that the items end before the page does. The scroll code tells
    // this from a plain count, where the last item is cut off or ends exactly at the edge, so
    // callers must clamp the bound before using it as an index limit.
    return count + 1;
}

// The reverse of BoundAfter: finds the first item of a page whose bound is n, walking back from
// there until the page is full. With ten items of 20 and a page of 50, n = 5 uses up items 5, 4
// and 3 and returns 2, and BoundAfter from 2 gives 5 again.
long FirstOfPageEndingAt(const CDSRBaseVector<CTRLKIT_LCHI>& items, long n, long page)
{
    const long count = static_cast<long>(items.size());
    long space = page;
    // How far n lies past the last index: 1 for the count, 2 for the count plus one. It is added
    // back at the end, so with ten items of 20 and a page of 50, n = 11 walks from 9 down to 6 and
    // returns 8, from where the last items fit whole.
    long extra = std::max(n - count + 1, 0L);
    n = std::min(n, count - 1);
    while (space > 0 && n > 0) {
        space -= items[static_cast<size_t>(n)].size;
        --n;
    }
    // Reached with space left only when all the items are shorter than the page. Bringing extra
    // down to zero makes a short list start at 0: three items of 20 on a page of 200 with n = 4 go
    // from extra 2 to 0. The test against count keeps the index inside the list.
    while (space > 0 && extra > 0 && extra < count) {
        space -= items[static_cast<size_t>(extra)].size;
        --extra;
    }
    return std::max(n + extra, 0L);
}

// Finds the item at a pixel distance from the start of the whole list, not of the visible page.
// With items of 20, distance 65 gives 3, since the sum first exceeds it at 80. A distance past the
// end returns the fallback.
int Neighbour(const CDSRBaseVector<CTRLKIT_LCHI>& items, int distance, long fallback)
{
    long sum = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        sum += items[i].size;
        if (sum > distance)
            return static_cast<int>(i);
    }
    return static_cast<int>(fallback);
}

} // namespace

long CCLListControl::GetBottom(long t) const
{
    return BoundAfter(m_Rows, t, PageHeight());
}

long CCLListControl::GetRight(long l) const
{
    return BoundAfter(m_Cols, l, PageWidth());
}

long CCLListControl::GetTop(long n) const
{
    return FirstOfPageEndingAt(m_Rows, n, PageHeight());
}

long CCLListControl::GetLeft(long n) const
{
    return FirstOfPageEndingAt(m_Cols, n, PageWidth());
}

int CCLListControl::GetRowNeighbour(int y) const
{
    return Neighbour(m_Rows, y, m_nTop);
}

int CCLListControl::GetColNeighbour(int x) const
{
    return Neighbour(m_Cols, x, m_nLeft);
}

// The usual way to move the page: it sets the first row, derives the bound from it and updates the
// scroll bar. An index outside the list is ignored, which lets callers pass the current position
// plus or minus one, but also means an empty list gets no update at all.
void CCLListControl::SetTop(long top)
{
    if (top < 0 || top >= GetRowCount())
        return;
    m_nTop = top;
    m_nBottom = GetBottom(top);
    UpdateVScroll();
}

void CCLListControl::SetLeft(long left)
{
    if (left < 0 || left >= GetColCount())
        return;
    m_nLeft = left;
    m_nRight = GetRight(left);
    UpdateHScroll();
}

// Pulls the page back when it shows blank space after the last row although earlier rows would
// fit. With ten rows of 20, top 8 and a page grown from 50 to 90, the bound is 11, GetTop gives 6
// and rows 6 to 9 fill 80 of the 90.
void CCLListControl::CheckTop()
{
    const long top = GetTop(m_nBottom);
    if (top != m_nTop && m_nBottom == GetRowCount() + 1)
        SetTop(top);
}

void CCLListControl::CheckLeft()
{
    const long left = GetLeft(m_nRight);
    if (left != m_nLeft && m_nRight == GetColCount() + 1)
        SetLeft(left);
}

// Brings the current cell into view with the least movement. A cell before the page becomes its
// first; a cell after it becomes the last one shown, though it may be cut off. A current cell
// outside the list moves nothing.
void CCLListControl::ScrollShift()
{
    const long row = GetCurRow(), col = GetCurCol();
    if (col >= 0 && col < GetColCount()) {
        if (col < m_nLeft)
            SetLeft(col);
        else if (col >= m_nRight)
            SetLeft(std::max(m_nLeft, std::min(GetLeft(col + 1), GetLeft(GetColCount() + 1))));
    }
    if (row >= 0 && row < GetRowCount()) {
        if (row < m_nTop)
            SetTop(row);
        else if (row >= m_nBottom)
            SetTop(std::max(m_nTop, std::min(GetTop(row + 1), GetTop(GetRowCount() + 1))));
    }
}

// ---- Scroll bars -----------------------------------------------------------------------------------------

void CCLListControl::UpdateVScroll()
{
    if (!m_hWnd)
        return;
    // The bar works in pixels while the list scrolls by whole rows, so the position is the summed
    // height of the rows above m_nTop: 60 for top 3 with rows of 20.
    long above = 0;
    for (long r = 0; r < m_nTop && r < GetRowCount(); ++r)
        above += m_Rows[static_cast<size_t>(r)].size;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range includes both ends, hence the minus one: ten rows of 20 run from 0 to 199. Windows
    // hides the bar when the page covers the range, and the change in client size can come back
    // through OnSize.
    si.nMax = static_cast<int>(m_nTotalHeight - 1);
    si.nPage = static_cast<UINT>(std::max(PageHeight(), 0L));
    si.nPos = static_cast<int>(above);
    SetScrollInfo(SB_VERT, &si, TRUE);
    Invalidate(FALSE);
}

void CCLListControl::UpdateHScroll()
{
    if (!m_hWnd)
        return;
    long before = 0;
    for (long c = 0; c < m_nLeft && c < GetColCount(); ++c)
        before += m_Cols[static_cast<size_t>(c)].size;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = static_cast<int>(m_nTotalWidth - 1);
    si.nPage = static_cast<UINT>(std::max(PageWidth(), 0L));
    si.nPos = static_cast<int>(before);
    SetScrollInfo(SB_HORZ, &si, TRUE);
    Invalidate(FALSE);
}

void CCLListControl::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    const long count = GetRowCount();
    switch (nSBCode) {
    case SB_LINEUP:
        if (m_nTop > 0)
            SetTop(m_nTop - 1);
        break;
    case SB_LINEDOWN:
        // A bound up to the count means the last row is cut off, ends at the edge or lies below
        // the page, so one more step is allowed. Once the bound is the count plus one, the end is
        // in full view and scrolling stops.
        if (m_nBottom <= count)
            SetTop(m_nTop + 1);
        break;
    case SB_PAGEUP:
        // The second limit guarantees a step of at least one row, even when GetTop finds no room
        // to go back, as it does for a page without height.
        if (m_nTop > 0)
            SetTop(std::min(GetTop(m_nTop), m_nTop - 1));
        break;
    case SB_PAGEDOWN:
        // The last row shown, which may be cut off, becomes the first of the next page: bound 3
        // gives top 2. The step is at least one row, so a row taller than the page can't block it,
        // and it ends at the last full page.
        if (m_nBottom <= count)
            SetTop(std::min(std::max(m_nBottom - 1, m_nTop + 1), GetTop(count + 1)));
        break;
    case SB_THUMBTRACK: {
        // The 32-bit track position; the message's own is 16 bits.
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        GetScrollInfo(SB_VERT, &si, SIF_TRACKPOS);
        // The track position is in pixels from the start of the list, so it is turned into the row
        // that covers it, and the page snaps to whole rows.
        SetTop(GetRowNeighbour(si.nTrackPos));
        break;
    }
    case SB_TOP:
        SetTop(0);
        break;
    case SB_BOTTOM:
        SetTop(GetTop(count + 1));
        break;
    default:
        break;
    }
    Invalidate(FALSE);
}

// Works as OnVScroll does, with columns, m_nLeft and m_nRight in place of rows, m_nTop and
// m_nBottom.
void CCLListControl::OnHScroll(UINT nSBCode, UINT, CScrollBar*)
{
    const long count = GetColCount();
    switch (nSBCode) {
    case SB_LINELEFT:
        if (m_nLeft > 0)
            SetLeft(m_nLeft - 1);
        break;
    case SB_LINERIGHT:
        if (m_nRight <= count)
            SetLeft(m_nLeft + 1);
        break;
    case SB_PAGELEFT:
        if (m_nLeft > 0)
            SetLeft(std::min(GetLeft(m_nLeft), m_nLeft - 1));
        break;
    case SB_PAGERIGHT:
        if (m_nRight <= count)
            SetLeft(std::min(std::max(m_nRight - 1, m_nLeft + 1), GetLeft(count + 1)));
        break;
    case SB_THUMBTRACK: {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        GetScrollInfo(SB_HORZ, &si, SIF_TRACKPOS);
        SetLeft(GetColNeighbour(si.nTrackPos));
        break;
    }
    case SB_LEFT:
        SetLeft(0);
        break;
    case SB_RIGHT:
        SetLeft(GetLeft(count + 1));
        break;
    default:
        break;
    }
    Invalidate(FALSE);
}

// ---- Selection -------------------------------------------------------------------------------------------

void CCLListControl::GetSel(long index, long& row, long& col) const
{
    const CTRLKIT_LCCI& cell = m_Sel[static_cast<size_t>(index)];
    row = cell.row;
    col = cell.col;
}

namespace {
// Takes the smallest or largest row or column over all selected cells, as their order follows the
// way they were selected and not their position. An empty selection gives -1.
template <class Pick> long SelBound(const CDSRBaseVector<CTRLKIT_LCCI>& sel, Pick pick, bool smallest)
{
    if (sel.empty())
        return -1;
    long v = pick(sel[0]);
    for (const CTRLKIT_LCCI& c : sel)
        v = smallest ? std::min(v, pick(c)) : std::max(v, pick(c));
    return v;
}
} // namespace

long CCLListControl::GetSelFirstRow() const
{
    return SelBound(
        m_Sel, [](const CTRLKIT_LCCI& c) { return c.row; }, true);
}

long CCLListControl::GetSelLastRow() const
{
    return SelBound(
        m_Sel, [](const CTRLKIT_LCCI& c) { return c.row; }, false);
}

long CCLListControl::GetSelFirstCol() const
{
    return SelBound(
        m_Sel, [](const CTRLKIT_LCCI& c) { return c.col; }, true);
}

long CCLListControl::GetSelLastCol() const
{
    return SelBound(
        m_Sel, [](const CTRLKIT_LCCI& c) { return c.col; }, false);
}

// Changes the selection to, or by, one cell. The last entry of m_Sel is the anchor that the next
// extension starts from, so each branch has to leave the right cell at the end. Row and column are
// not checked against the list.
void CCLListControl::Sel(long row, long col, long flags)
{
    const CTRLKIT_LCCI cell{row, col};
    // Mouse moves within one cell repeat the same extension, and this skips the hooks and the
    // repaint for them.
    if ((flags & selExtend) && !m_Sel.empty() && m_Sel.back() == cell)
        return;
    const bool multi = (m_nStyle & lcMultiSel) != 0;
    // Without multiple selection the flags are ignored, so dragging with the extend flag simply
    // moves the single selected cell along.
    if (!multi || !(flags & (selExtend | selToggle)) || m_Sel.empty()) {
        // The loop runs over a copy, so it stays valid if a hook changes m_Sel.
        const CDSRBaseVector<CTRLKIT_LCCI> old = m_Sel;
        for (const CTRLKIT_LCCI& c : old)
            OnSelItem(c.row, c.col, FALSE);
        m_Sel.clear();
        m_Sel.Add(cell);
        OnSelItem(row, col, TRUE);
    } else if (flags & selExtend) {
        // The rectangle from (row, col) to the anchor, listed so that the anchor comes last.
        const CTRLKIT_LCCI anchor = m_Sel.back();
        // The steps lead from the new cell towards the anchor. From (2, 3) with the anchor at (1,
        // 1) both are -1 and the order is (2, 3), (2, 2), (2, 1), (1, 3), (1, 2), (1, 1), which
        // leaves the anchor at the back for the next extension.
        const long dr = anchor.row >= row ? 1 : -1, dc = anchor.col >= col ? 1 : -1;
        m_Sel.clear();
        for (long r = row;; r += dr) {
            for (long c = col;; c += dc) {
                m_Sel.Add(CTRLKIT_LCCI{r, c});
                OnSelItem(r, c, TRUE);
                if (c == anchor.col)
                    break;
            }
            if (r == anchor.row)
                break;
        }
    } else {
        const int found = m_Sel.Find(cell);
        if (found >= 0) {
            // The last selected cell can't be toggled off, which keeps m_Sel from becoming empty.
            if (m_Sel.size() > 1) {
                m_Sel.RemoveAt(static_cast<unsigned>(found));
                OnSelItem(row, col, FALSE);
            }
        } else {
            m_Sel.Add(cell);
            OnSelItem(row, col, TRUE);
        }
    }
    if (m_hWnd) {
        Invalidate(FALSE);
        // Paints at once instead of waiting for the queue to run dry, so the selection keeps up
        // with a drag or a held key.
        UpdateWindow();
    }
}

// Gives the cell's place in client coordinates, headers included, for the current scroll position.
// A cell outside the list or the visible page gives an empty rectangle; one that is cut off gets
// its full size, past the client edge.
void CCLListControl::GetItemRect(long row, long col, CRect& rect) const
{
    rect.SetRectEmpty();
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColCount() || row < m_nTop ||
        row >= m_nBottom || col < m_nLeft || col >= m_nRight)
        return;
    long x = GetRowWidth(), y = GetColHeight();
    for (long c = m_nLeft; c < col; ++c)
        x += m_Cols[static_cast<size_t>(c)].size;
    for (long r = m_nTop; r < row; ++r)
        y += m_Rows[static_cast<size_t>(r)].size;
    rect.SetRect(static_cast<int>(x), static_cast<int>(y),
                 static_cast<int>(x + m_Cols[static_cast<size_t>(col)].size),
                 static_cast<int>(y + m_Rows[static_cast<size_t>(row)].size));
}

// Finds the visible cell under a client point. The outputs count only when the result is TRUE: a
// point above the cells leaves col as it was, and a point in the row header can still set row.
BOOL CCLListControl::CellFromPoint(CPoint point, long& row, long& col) const
{
    const long lastRow = std::min(m_nBottom, GetRowCount());
    const long lastCol = std::min(m_nRight, GetColCount());
    long y = GetColHeight();
    row = -1;
    if (point.y < y)
        return FALSE;
    for (long r = m_nTop; r < lastRow; ++r) {
        y += m_Rows[static_cast<size_t>(r)].size;
        if (point.y < y) {
            row = r;
            break;
        }
    }
    long x = GetRowWidth();
    col = -1;
    if (point.x < x)
        return FALSE;
    for (long c = m_nLeft; c < lastCol; ++c) {
        x += m_Cols[static_cast<size_t>(c)].size;
        if (point.x < x) {
            col = c;
            break;
        }
    }
    return row >= 0 && col >= 0;
}

// ---- Painting --------------------------------------------------------------------------------------------

void CCLListControl::Draw(CDC* pDC, CRect& rect, LONG_PTR value, UINT_PTR)
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    const BOOL enabled = m_hWnd ? IsWindowEnabled() : TRUE;
    if (!enabled)
        pDC->FillSolidRect(&rect, d.clrBtnFace);
    pDC->SetBkMode(TRANSPARENT);

    // The bounds can be one past the count, so they are clamped before they serve as index limits.
    const long rowEnd = std::min(m_nBottom, GetRowCount());
    const long colEnd = std::min(m_nRight, GetColCount());
    const long rowW = GetRowWidth(), colH = GetColHeight();

    // Headers are filled over the full length of the control first and then divided into cells, so
    // the part beyond the last row or column still has the header colour.
    if (rowW > 0) {
        pDC->FillSolidRect(0, rect.top, static_cast<int>(rowW), rect.Height(), d.clrBtnFace);
        long y = colH;
        for (long r = m_nTop; r < rowEnd; ++r) {
            const CTRLKIT_LCHI& item = m_Rows[static_cast<size_t>(r)];
            DrawHeaderCell(
                pDC, CRect(0, static_cast<int>(y), static_cast<int>(rowW), static_cast<int>(y + item.size)),
                item, m_nMarginX, m_nMarginY);
            y += item.size;
        }
    }
    if (colH > 0) {
        pDC->FillSolidRect(rect.left, 0, rect.Width(), static_cast<int>(colH), d.clrBtnFace);
        long x = rowW;
        for (long c = m_nLeft; c < colEnd; ++c) {
            const CTRLKIT_LCHI& item = m_Cols[static_cast<size_t>(c)];
            DrawHeaderCell(
                pDC, CRect(static_cast<int>(x), 0, static_cast<int>(x + item.size), static_cast<int>(colH)),
                item, m_nMarginX, m_nMarginY);
            x += item.size;
        }
    }

    // Each selected cell is found once, so the copy shrinks as the page is drawn.
    CDSRBaseVector<CTRLKIT_LCCI> unseen = m_Sel;
    long y = colH;
    for (long r = m_nTop; r < rowEnd; ++r) {
        const long h = m_Rows[static_cast<size_t>(r)].size;
        long x = rowW;
        for (long c = m_nLeft; c < colEnd; ++c) {
            const long w = m_Cols[static_cast<size_t>(c)].size;
            const int found = unseen.Find(CTRLKIT_LCCI{r, c});
            if (found >= 0)
                unseen.RemoveAt(static_cast<unsigned>(found));
            CRect cell(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w),
                       static_cast<int>(y + h));
            // The cell's content is left to the subclass, which gets the full rectangle even when
            // the cell is cut off, plus its selection state. The grid is drawn afterwards, so its
            // lines lie on top.
            OnDrawItem(pDC, cell, r, c, found >= 0, value, 0);
            x += w;
        }
        y += h;
    }
    const long xEnd = [&] {
        long x = rowW;
        for (long c = m_nLeft; c < colEnd; ++c)
            x += m_Cols[static_cast<size_t>(c)].size;
        return x;
    }();
    const long yEnd = y;

    CPen pen(PS_SOLID, 1, enabled ? d.clrBtnFace : d.clrBtnShadow);
    CPen* oldPen = pDC->SelectObject(&pen);
    if (m_nStyle & lcHorzGrid) {
        long gy = colH;
        for (long r = m_nTop; r < rowEnd; ++r) {
            gy += m_Rows[static_cast<size_t>(r)].size;
            // The line goes on the last pixel inside the row, not on the first of the next one: a
            // row from 20 to 40 has its line at 39. The vertical lines do the same.
            pDC->MoveTo(static_cast<int>(rowW), static_cast<int>(gy - 1));
            pDC->LineTo(static_cast<int>(xEnd), static_cast<int>(gy - 1));
        }
    }
    if (m_nStyle & lcVertGrid) {
        long gx = rowW;
        for (long c = m_nLeft; c < colEnd; ++c) {
            gx += m_Cols[static_cast<size_t>(c)].size;
            pDC->MoveTo(static_cast<int>(gx - 1), static_cast<int>(colH));
            pDC->LineTo(static_cast<int>(gx - 1), static_cast<int>(yEnd));
        }
    }
    // The old pen has to go back before the local one is destroyed, since GDI can't properly
    // delete a pen that is still selected.
    pDC->SelectObject(oldPen);
}

void CCLListControl::OnDrawItem(CDC*, CRect&, long, long, BOOL, LONG_PTR, UINT_PTR) {}
void CCLListControl::OnSelItem(long, long, BOOL) {}
void CCLListControl::OnKeyItem(long, long, long) {}
void CCLListControl::OnInsertRow(long) {}
void CCLListControl::OnDeleteRow(long) {}
void CCLListControl::OnInsertCol(long) {}
void CCLListControl::OnDeleteCol(long) {}

// ---- Creation and size -----------------------------------------------------------------------------------

int CCLListControl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CCLDoubleBufferWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Rows and columns may have been added before the window existed, when the page had no size
    // and the scroll bars could not be set. Both are worked out here from the real client area.
    SetLeft(0);
    SetTop(0);
    return 0;
}

void CCLListControl::OnSize(UINT nType, int cx, int cy)
{
    CCLDoubleBufferWnd::OnSize(nType, cx, cy);
    // Setting the same position again recomputes the bounds for the new size. CheckTop and
    // CheckLeft depend on those bounds, so they come after.
    SetTop(m_nTop);
    SetLeft(m_nLeft);
    CheckTop();
    CheckLeft();
}

// ---- Keyboard --------------------------------------------------------------------------------------------

void CCLListControl::OnKeyDown(UINT nChar, UINT, UINT)
{
    Default();
    if (!IsWindowEnabled())
        return;
    const long rows = GetRowCount(), cols = GetColCount();
    // Bit 1 follows Shift and bit 2 follows Ctrl, and the value goes to Sel as its flags. It is
    // read before the switch, so a modifier key's own press affects later keys only.
    const long flags = m_nModifiers;
    const bool shift = (m_nModifiers & 1) != 0;
    const long row = GetCurRow(), col = GetCurCol();
    bool moved = false;
    switch (nChar) {
    case VK_SHIFT:
    case VK_RSHIFT:
        m_nModifiers |= 1;
        break;
    case VK_CONTROL:
    case VK_RCONTROL:
        m_nModifiers |= 2;
        break;
    case VK_RETURN:
        if (m_bPopupRunning)
            EndModalLoop(1);
        break;
    case VK_ESCAPE:
        if (m_bPopupRunning)
            EndModalLoop(2);
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        moved = true;
        // Nothing to walk in a list without rows or columns.
        if (rows == 0 || cols == 0)
            break;
        switch (nChar) {
        case VK_LEFT:
            if (shift) {
                if (GetSelFirstCol() > 0)
                    Sel(GetSelFirstRow(), GetSelFirstCol() - 1, flags);
            } else {
                // Without Shift the arrows wrap within the row or column: left from column 0 goes
                // to the last one, and a column outside the list does too. With Shift they widen
                // the selection from its outer edge and stop at the end of the list.
                Sel(row, col > 0 && col < cols ? col - 1 : cols - 1, flags);
            }
            break;
        case VK_RIGHT:
            if (shift) {
                if (GetSelLastCol() < cols - 1)
                    Sel(GetSelFirstRow(), GetSelLastCol() + 1, flags);
            } else {
                Sel(row, col >= 0 && col < cols - 1 ? col + 1 : 0, flags);
            }
            break;
        case VK_UP:
            if (shift) {
                if (GetSelFirstRow() > 0)
                    Sel(GetSelFirstRow() - 1, GetSelFirstCol(), flags);
            } else {
                Sel(row > 0 && row < rows ? row - 1 : rows - 1, col, flags);
            }
            break;
        case VK_DOWN:
            if (shift) {
                if (GetSelLastRow() < rows - 1)
                    Sel(GetSelLastRow() + 1, GetSelFirstCol(), flags);
            } else {
                Sel(row >= 0 && row < rows - 1 ? row + 1 : 0, col, flags);
            }
            break;
        case VK_PRIOR:
            // Ctrl only picks the jump to the first row here, so its bit is cleared before Sel
            // sees it. Without Ctrl the key goes to the top of the page first, and from there to
            // the page above.
            if (flags & 2)
                Sel(0, col, flags & ~2L);
            else
                Sel(row != m_nTop ? m_nTop : GetTop(m_nTop), col, flags);
            break;
        case VK_NEXT:
            if (flags & 2) {
                Sel(rows - 1, col, flags & ~2L);
            } else if (row == m_nBottom - 1) {
                // The last row shown is already current, so the next page starts at the old bound.
                // With ten rows of 20, a page of 50 and row 2 current, the top becomes 3 and
                // GetBottom(3) is 6, which selects row 5. At the end of the list SetTop ignores
                // the bound and the clamp keeps the last row.
                const long oldBottom = m_nBottom;
                SetTop(m_nBottom);
                Sel(std::max(std::min(GetBottom(oldBottom), rows) - 1, 0L), col, flags);
            } else {
                Sel(std::max(std::min(m_nBottom - 1, rows - 1), 0L), col, flags);
            }
            break;
        case VK_HOME:
            if (flags & 2)
                Sel(row, 0, flags & ~2L);
            else
                Sel(row, col != m_nLeft ? m_nLeft : GetLeft(m_nLeft), flags);
            break;
        case VK_END:
            if (flags & 2) {
                Sel(row, cols - 1, flags & ~2L);
            } else if (col == m_nRight - 1) {
                const long oldRight = m_nRight;
                SetLeft(m_nRight);
                Sel(row, std::max(std::min(GetRight(oldRight), cols) - 1, 0L), flags);
            } else {
                Sel(row, std::max(std::min(m_nRight - 1, cols - 1), 0L), flags);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    if (moved && rows > 0 && cols > 0) {
        ScrollShift();
        Invalidate(FALSE);
    }
    // The hook is called for keys that move nothing as well, and after any move, so it gets the
    // final current cell.
    OnKeyItem(GetCurRow(), GetCurCol(), static_cast<long>(nChar));
}

void CCLListControl::OnKeyUp(UINT nChar, UINT, UINT)
{
    Default();
    if (nChar == VK_SHIFT || nChar == VK_RSHIFT)
        m_nModifiers &= ~1L;
    else if (nChar == VK_CONTROL || nChar == VK_RCONTROL)
        m_nModifiers &= ~2L;
}

// ---- Mouse -----------------------------------------------------------------------------------------------

void CCLListControl::BandFromPoint(CPoint point, long& row, long& col) const
{
    // Tells which header edge lies under the point. A plain row or column index means that item's
    // own size. The header value is crossed over: in col it stands for the column header's height,
    // in row for the row header's width. Both stay -1 when no edge is near.
    row = col = -1;
    const long rowW = GetRowWidth(), colH = GetColHeight();
    // The band includes its lower end and not its upper one: an edge at 50 takes 45 to 54. Where
    // the bands of small items overlap, the first item found wins.
    auto near = [](long p, long edge) { return p >= edge - kBand && p < edge + kBand; };
    if (rowW > 0 && (m_nStyle & lcSizeRows) && point.x >= 0 && point.x < rowW) {
        if (colH > 0 && near(point.y, colH)) {
            col = kHeader;
            return;
        }
        long y = colH;
        for (long r = m_nTop; r < std::min(m_nBottom, GetRowCount()); ++r) {
            y += m_Rows[static_cast<size_t>(r)].size;
            if (near(point.y, y)) {
                row = r;
                return;
            }
        }
    }
    if (colH > 0 && (m_nStyle & lcSizeCols) && point.y >= 0 && point.y < colH) {
        if (rowW > 0 && near(point.x, rowW)) {
            row = kHeader;
            return;
        }
        long x = rowW;
        for (long c = m_nLeft; c < std::min(m_nRight, GetColCount()); ++c) {
            x += m_Cols[static_cast<size_t>(c)].size;
            if (near(point.x, x)) {
                col = c;
                return;
            }
        }
    }
}

BOOL CCLListControl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT && IsWindowEnabled()) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        long row, col;
        BandFromPoint(point, row, col);
        // A row's lower edge, or the column header's: heights; a column's right edge, or the row
        // header's: widths.
        if (row >= 0 && row != kHeader) {
            ::SetCursor(ctrlkitData.hcurSplitRow);
            // TRUE ends the handling here; passing the message on would let the default put its
            // own cursor back.
            return TRUE;
        }
        if (col == kHeader) {
            ::SetCursor(ctrlkitData.hcurSplitRow);
            return TRUE;
        }
        if (col >= 0 || row == kHeader) {
            ::SetCursor(ctrlkitData.hcurSplitColumn);
            return TRUE;
        }
    }
    return CCLDoubleBufferWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CCLListControl::OnLButtonDown(UINT nFlags, CPoint point)
{
    Default();
    if (!IsWindowEnabled())
        return;
    long row, col;
    BandFromPoint(point, row, col);
    // The header value also has to be non-negative, or pressing on a header's edge would not start
    // a drag.
    if (row >= 0 || col >= 0) {
        // The distance between pointer and size is stored, so the edge doesn't jump to the
        // pointer. Pressing at y = 100 on a row 30 high stores 70, and moving to 112 then gives
        // 42. The size at the start is kept for a drag that gets cancelled.
        m_nResizedRow = row;
        m_nResizedCol = col;
        if (row == kHeader)
            m_nDragStartSize = m_nRowWidth, m_nDragOffset = point.x - m_nRowWidth;
        else if (col == kHeader)
            m_nDragStartSize = m_nColHeight, m_nDragOffset = point.y - m_nColHeight;
        else if (row >= 0)
            m_nDragStartSize = GetRowHeight(row), m_nDragOffset = point.y - GetRowHeight(row);
        else
            m_nDragStartSize = GetColWidth(col), m_nDragOffset = point.x - GetColWidth(col);
        SetCapture();
        return;
    }
    if (CellFromPoint(point, row, col)) {
        // The press holds the mouse until its release, so auto-scrolling stops with the button even
        // when it is released outside the window.
        if (!m_bPopupRunning && CWnd::GetCapture() != this) {
            m_bCellPress = TRUE;
            SetCapture();
        }
        Sel(row, col, ((nFlags & MK_SHIFT) ? selExtend : 0) | ((nFlags & MK_CONTROL) ? selToggle : 0));
    }
}

void CCLListControl::OnMouseMove(UINT nFlags, CPoint point)
{
    Default();
    if (!IsWindowEnabled())
        return;
    // Each move stops the timer and a move with the button down starts it again, so automatic
    // scrolling sets in only once the pointer has rested for 100 ms.
    KillTimer(kScrollTimer);
    if (m_nResizedRow >= 0 || m_nResizedCol >= 0) {
        if (m_nResizedRow == kHeader) {
            m_nRowWidth = std::max(point.x - m_nDragOffset, kMinSize);
            // A wider row header leaves less room for columns, so the right bound is recomputed.
            // SetLeft does nothing without columns, which is why the scroll bar is updated
            // separately.
            SetLeft(m_nLeft);
            UpdateHScroll();
        } else if (m_nResizedCol == kHeader) {
            m_nColHeight = std::max(point.y - m_nDragOffset, kMinSize);
            SetTop(m_nTop);
            UpdateVScroll();
        } else if (m_nResizedRow >= 0) {
            SetRowHeight(m_nResizedRow, std::max(point.y - m_nDragOffset, kMinSize));
        } else {
            SetColWidth(m_nResizedCol, std::max(point.x - m_nDragOffset, kMinSize));
        }
        return;
    }
    if (nFlags & MK_LBUTTON) {
        SetTimer(kScrollTimer, 100);
        long row, col;
        if (CellFromPoint(point, row, col))
            Sel(row, col, selExtend);
    }
}

void CCLListControl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kScrollTimer) {
        CCLDoubleBufferWnd::OnTimer(nIDEvent);
        return;
    }
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    // The cells selected are the ones brought into view, never a bound past the list.
    if (point.x < client.left) {
        // Each tick moves one column and, tested separately below, one row, so a pointer outside a
        // corner scrolls both ways. The scrolling comes before Sel because the cell to select
        // depends on the new bounds.
        if (m_nLeft > 0) {
            SetLeft(m_nLeft - 1);
            Sel(GetCurRow(), m_nLeft, selExtend);
        }
    } else if (point.x >= client.right) {
        if (m_nRight <= GetColCount()) {
            SetLeft(m_nLeft + 1);
            Sel(GetCurRow(), std::min(m_nRight, GetColCount()) - 1, selExtend);
        }
    }
    if (point.y < client.top) {
        if (m_nTop > 0) {
            SetTop(m_nTop - 1);
            Sel(m_nTop, GetCurCol(), selExtend);
        }
    } else if (point.y >= client.bottom) {
        if (m_nBottom <= GetRowCount()) {
            SetTop(m_nTop + 1);
            Sel(std::min(m_nBottom, GetRowCount()) - 1, GetCurCol(), selExtend);
        }
    }
}

// Ends a resize and, on request, puts back the size from before it. The header value is tested
// first, because it would also pass as an index, and the range checks cover items deleted during
// the drag.
void CCLListControl::EndDrag(BOOL restore)
{
    if (restore && m_nResizedRow == kHeader)
        m_nRowWidth = m_nDragStartSize, SetLeft(m_nLeft), UpdateHScroll();
    else if (restore && m_nResizedCol == kHeader)
        m_nColHeight = m_nDragStartSize, SetTop(m_nTop), UpdateVScroll();
    else if (restore && m_nResizedRow >= 0 && m_nResizedRow < GetRowCount())
        SetRowHeight(m_nResizedRow, m_nDragStartSize);
    else if (restore && m_nResizedCol >= 0 && m_nResizedCol < GetColCount())
        SetColWidth(m_nResizedCol, m_nDragStartSize);
    m_nResizedRow = m_nResizedCol = -1;
    m_nDragOffset = 0;
}

void CCLListControl::OnLButtonUp(UINT, CPoint point)
{
    Default();
    const bool dragging = m_nResizedRow >= 0 || m_nResizedCol >= 0;
    // This must come before the capture is released: ReleaseCapture sends the capture message
    // straight away, and OnCaptureChanged would then restore the old size. With the indexes
    // already at -1 it finds nothing to undo.
    EndDrag(FALSE);
    KillTimer(kScrollTimer);
    // A running pop-up keeps the capture, because it needs it to notice a release outside its
    // window.
    if ((dragging || m_bCellPress) && !m_bPopupRunning) {
        m_bCellPress = FALSE;
        if (CWnd::GetCapture() == this)
            ::ReleaseCapture();
    }
    m_bCellPress = FALSE;
    // A release in the client area accepts with 1 and one outside the window cancels with 2. On
    // the border or a scroll bar neither applies and the pop-up stays open.
    if (m_bPopupRunning && !m_bPopupGuard) {
        CRect client, window;
        GetClientRect(&client);
        GetWindowRect(&window);
        CPoint screen = point;
        ClientToScreen(&screen);
        if (client.PtInRect(point))
            EndModalLoop(1);
        else if (!window.PtInRect(screen))
            EndModalLoop(2);
    }
    // The guard lets one release pass without closing the pop-up, such as that of the click that
    // opened it.
    m_bPopupGuard = FALSE;
}

void CCLListControl::OnCaptureChanged(CWnd* pWnd)
{
    // Capturing again for this same window also sends this message, and that must not cancel
    // anything.
    if (pWnd != this) {
        // Whatever held the mouse ends here: a drag keeps the size it started with.
        m_nModifiers = 0;
        EndDrag(TRUE);
        m_bCellPress = FALSE;
        KillTimer(kScrollTimer);
        if (m_bPopupRunning)
            EndModalLoop(2);
    }
    CCLDoubleBufferWnd::OnCaptureChanged(pWnd);
}

// ---- Pop-up mode -----------------------------------------------------------------------------------------

BOOL CCLListControl::IsPopup() const
{
    return m_hWnd && (GetStyle() & WS_POPUP) != 0;
}

// Creates the list as a pop-up, runs it until EndModalLoop is called and destroys it again. The
// result is 1 when accepted, and 2 when cancelled, when the capture is lost or when the window
// can't be created.
int CCLListControl::Popup(CRect& rect, CWnd* pParent, UINT nID)
{
    if (!Create(WS_POPUP | WS_VISIBLE | WS_BORDER, rect, pParent, nID))
        return 2;
    m_bPopupGuard = TRUE;
    m_bPopupRunning = TRUE;
    // Enter and Esc must reach the list; the focus goes back where it was afterwards.
    const HWND focus = ::GetFocus();
    SetFocus();
    SetCapture();
    const int result = RunModalLoop(0);
    // Cleared before the release, so that OnCaptureChanged doesn't try to end a loop that is
    // already over.
    m_bPopupRunning = FALSE;
    if (CWnd::GetCapture() == this)
        ::ReleaseCapture();
    DestroyWindow();
    // The window that had the focus may have been destroyed while the loop was handling messages.
    if (focus && ::IsWindow(focus))
        ::SetFocus(focus);
    return result;
}
