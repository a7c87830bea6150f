/*
 * Draws list rows as indented tree entries with an optional image, and lets the selection follow
 * the mouse. m_Items runs parallel to the rows of the base list: OnInsertRow() and OnDeleteRow()
 * keep the two in step, and OnDrawItem() looks up the item by row number. A caller can also pass
 * an item of its own to OnDrawItem(), which then leaves m_Items alone.
 */
#include <ctrlkit/CCLListree.h>

#include <afx/CBitmap.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <algorithm>

BEGIN_MESSAGE_MAP(CCLListree, CCLListControl)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CCLListree::CCLListree()
{
    m_nStyle = lcMultiSel;
    m_nMarginY = 0;
}

CCLListree::~CCLListree()
{
    delete m_pImageList;
}

BOOL CCLListree::SetImageList(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    if (!m_pImageList)
        m_pImageList = new CImageList;
    // The old list goes before a new one is made from the bitmap; a list an earlier failure left
    // without a handle has nothing to destroy.
    if (m_pImageList->GetSafeHandle() && !m_pImageList->DeleteImageList())
        return FALSE;
    return m_pImageList->Create(nBitmapID, cx, nGrow, crMask);
}

void CCLListree::OnInsertRow(long index)
{
    // Items left over from rows removed behind this class's back (through the base class) go first.
    if (GetItemCount() > GetRowCount() - 1)
        m_Items.resize(static_cast<size_t>(std::max(GetRowCount() - 1, 0L)));
    // The row count already includes the new row here. An index past the end fills the gap with
    // default items: with 3 items, index 5 gives 6. A negative index adds nothing.
    if (index >= 0 && index < GetItemCount())
        m_Items.insert(m_Items.begin() + index, CTRLKIT_LISTREEITEM());
    else if (index >= 0)
        m_Items.resize(static_cast<size_t>(index) + 1);
}

void CCLListree::OnDeleteRow(long index)
{
    if (index >= 0 && index < GetItemCount())
        m_Items.RemoveAt(static_cast<unsigned>(index));
}

void CCLListree::OnDrawItem(CDC* pDC, CRect& rect, long row, long col, BOOL selected, LONG_PTR value,
                            UINT_PTR extra)
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    pDC->SetBkMode(TRANSPARENT);
    pDC->FillSolidRect(&rect, selected ? d.clrActiveCaption : d.clrWindow);
    pDC->SetTextColor(selected ? d.clrCaptionText : d.clrWindowText);

    const CTRLKIT_LISTREEITEM* item = nullptr;
    UINT format = 0;
    // Zero means the row's own item, with the alignment taken from row and column styles.
    // Otherwise value is a pointer to an item and extra holds the finished DrawText flags.
    if (value == 0) {
        if (row < 0 || row >= GetItemCount() || row >= GetRowCount() || col < 0 || col >= GetColCount())
            return;
        item = &m_Items[static_cast<size_t>(row)];
        const long rowStyle = GetRowStyle(row), colStyle = GetColStyle(col);
        format = DT_SINGLELINE | DT_END_ELLIPSIS;
        format |= (rowStyle & 1) ? DT_TOP : (rowStyle & 2) ? DT_BOTTOM : DT_VCENTER;
        format |= (colStyle & 1) ? DT_LEFT : (colStyle & 2) ? DT_RIGHT : DT_CENTER;
    } else {
        item = reinterpret_cast<const CTRLKIT_LISTREEITEM*>(value);
        format = static_cast<UINT>(extra);
    }

    CRect r = rect;
    r.DeflateRect(static_cast<int>(m_nMarginX), static_cast<int>(m_nMarginY));
    // Each level indents by one cxSmSize: level 2 at 15 pixels starts 30 pixels further right.
    r.left += static_cast<int>(item->level * d.cxSmSize);

    if (m_pImageList && m_pImageList->GetSafeHandle() && item->image >= 0 &&
        item->image < m_pImageList->GetImageCount()) {
        int cx = 0, cy = 0;
        m_pImageList->GetIconSize(&cx, &cy);
        CDC mem;
        CBitmap bitmap;
        if (cx > 0 && cy > 0 && mem.CreateCompatibleDC(pDC) && bitmap.CreateCompatibleBitmap(pDC, cx, cy)) {
            CBitmap* old = mem.SelectObject(&bitmap);
            // The image is drawn transparently, so the bitmap needs a defined background first.
            mem.PatBlt(0, 0, cx, cy, PATCOPY);
            m_pImageList->Draw(&mem, static_cast<int>(item->image), CPoint(0, 0), ILD_TRANSPARENT);
            pDC->StretchBlt(r.left + d.cxBorder, r.top + d.cyBorder, cx - d.cxBorder2,
                            r.Height() - d.cyBorder2, &mem, 0, 0, cx, cy, SRCCOPY);
            // The bitmap must leave the DC before its destructor deletes it.
            mem.SelectObject(old);
        }
        r.left += cx + d.cxBorder2;
    }
    pDC->DrawText(item->text.c_str(), -1, &r, format);
}

void CCLListree::OnMouseMove(UINT nFlags, CPoint point)
{
    CCLListControl::OnMouseMove(nFlags, point);
    // No button is needed to select, so a row or column being resized must block it.
    if (!IsWindowEnabled() || m_nResizedRow >= 0 || m_nResizedCol >= 0)
        return;
    long row, col;
    if (CellFromPoint(point, row, col))
        Sel(row, col, (nFlags & MK_SHIFT) ? selExtend : 0);
}
