/*
 * A field with an arrow button that drops down a list of tree items and shows the selection while
 * closed. AddItem fills m_List, a click or key calls Popup, and Popup runs the list, then passes
 * the outcome to the parent through UpdateData. While the list is open, Draw takes the selection
 * from m_SavedSel, because the one in m_List may be changing. A timer started by mouse movement
 * drives the hot look.
 */
#include <ctrlkit/CCLDropDownTree.h>

#include "CCLHover.h"

#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/input.h>

namespace {
const UINT_PTR kHoverTimer = 1;
const wchar_t kMultiple[] = L"Multiple Selection";
} // namespace

BEGIN_MESSAGE_MAP(CCLDropDownTree, CCLDoubleBufferWnd)
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CCLDropDownTree::CCLDropDownTree() = default;

CCLDropDownTree::~CCLDropDownTree() = default;

void CCLDropDownTree::AddItem(const wchar_t* text, long level, long image, long rowStyle, long colStyle)
{
    // The first item creates the single column, so colStyle counts in that call and is ignored
    // afterwards.
    if (m_List.GetColCount() == 0)
        m_List.InsertCol(0, L"", colStyle, 63);
    m_List.InsertRow(m_List.GetRowCount(), L"", rowStyle, ctrlkitData.cyMenu);
    const long row = m_List.GetRowCount() - 1;
    CTRLKIT_LISTREEITEM item;
    item.text = text ? text : L"";
    item.level = level;
    item.image = image;
    m_List.SetItem(row, item);
}

void CCLDropDownTree::Popup()
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    const long rows = m_List.GetRowCount();
    if (rows == 0 || m_List.GetColCount() == 0)
        return;

    // Rows are added until the total passes m_nMaxDropHeight. With a border of 4, rows of 20 and a
    // maximum of 100, the sums run 24, 44, 64, 84, 104: the fifth row ends the loop and the drop
    // is 104 high.
    long height = d.cyBorder2;
    bool beyond = false;
    for (long r = 0; r < rows; ++r) {
        height += m_List.GetRowHeight(r);
        if (height > m_nMaxDropHeight) {
            beyond = true; // this row is still included
            break;
        }
    }
    CRect field;
    GetWindowRect(&field);
    CRect desktop;
    CWnd::GetDesktopWindow()->GetWindowRect(&desktop);
    // The list opens below the field, or above it when it would reach the bottom of the desktop.
    CRect rect(field.left, field.bottom, field.right, field.bottom + height);
    if (rect.bottom >= desktop.bottom)
        rect.SetRect(field.left, field.top - height, field.right, field.top);

    m_List.SetColWidth(0, rect.Width() - d.cxBorder2 - (beyond ? d.cxVScroll : 0));

    m_SavedSel.clear();
    for (long i = 0; i < m_List.GetSelCount(); ++i) {
        long row, col;
        m_List.GetSel(i, row, col);
        m_SavedSel.Add(row);
    }
    Invalidate(FALSE);

    const int result = m_List.Popup(rect, this, 0);
    // Result 2 brings back the selection from before the drop. The first row is selected with no
    // flags and the others with selToggle, so that they join it instead of replacing it.
    if (result == 2) {
        m_List.Sel(-1, -1, 0);
        if (!m_SavedSel.empty()) {
            m_List.Sel(m_SavedSel[0], 0, 0);
            for (size_t i = 1; i < m_SavedSel.size(); ++i)
                m_List.Sel(m_SavedSel[i], 0, CCLListControl::selToggle);
        }
    }
    m_SavedSel.clear();
    m_bHot = FALSE;
    // Result 1 saves the controls into the parent's data; other results refresh the controls from
    // that data.
    if (CWnd* parent = GetParent())
        parent->UpdateData(result == 1);
    // The window may have been destroyed during the popup or the parent's update, so the handle is
    // tested again.
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCLDropDownTree::Draw(CDC* pDC, CRect& rect, LONG_PTR value, UINT_PTR extra)
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    const BOOL enabled = m_hWnd ? IsWindowEnabled() : TRUE;
    const bool hot = enabled && m_bHot && value == 0;
    if (hot)
        pDC->Draw3dRect(&rect, d.clrBtnShadow, d.clrBtnHilite);

    CRect r = rect;
    r.DeflateRect(2, 2);
    // Leaves room for a square button and a one-pixel gap. A 100 by 20 rect gives r from 2 to 98,
    // text from 2 to 81 and a button from 82 to 98.
    CRect text(r.left, r.top, r.right - r.Height() - 1, r.bottom);
    pDC->FillSolidRect(&text, d.clrWindow);

    CTRLKIT_LISTREEITEM multiple;
    multiple.text = kMultiple;
    multiple.level = 0;
    multiple.image = 0;
    const bool dropped = m_List.GetSafeHwnd() != nullptr;
    // A value from the caller wins over the control's own selection. Two or more selected rows
    // show the fixed text, since one line cannot show them all. An open list with nothing saved
    // leaves the field blank.
    if (value != 0)
        m_List.OnDrawItem(pDC, text, -1, 0, FALSE, value, extra);
    else if (dropped && m_SavedSel.size() >= 2)
        m_List.OnDrawItem(pDC, text, -1, 0, FALSE, reinterpret_cast<LONG_PTR>(&multiple), extra);
    else if (dropped && m_SavedSel.size() == 1)
        m_List.OnDrawItem(pDC, text, m_SavedSel[0], 0, FALSE, 0, 0);
    else if (!dropped && m_List.GetSelCount() >= 2)
        m_List.OnDrawItem(pDC, text, -1, 0, FALSE, reinterpret_cast<LONG_PTR>(&multiple), extra);
    else if (!dropped)
        m_List.OnDrawItem(pDC, text, m_List.GetCurRow(), 0, FALSE, 0, 0);

    CRect button(r.right - r.Height(), r.top, r.right, r.bottom);
    pDC->DrawFrameControl(&button, DFC_SCROLL, DFCS_SCROLLDOWN);
    if (hot)
        pDC->Draw3dRect(&button, d.clrBtnHilite, d.clrBtnShadow);
    else
        pDC->Draw3dRect(&button, d.clrBtnFace, d.clrBtnFace);
    button.DeflateRect(1, 1);
    pDC->Draw3dRect(&button, d.clrBtnFace, d.clrBtnFace);
}

void CCLDropDownTree::OnMouseMove(UINT, CPoint)
{
    Default();
    // Setting a timer with the same id replaces it, so repeated moves do not pile up timers.
    if (IsWindowEnabled())
        SetTimer(kHoverTimer, 40);
}

void CCLDropDownTree::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHoverTimer) {
        CCLDoubleBufferWnd::OnTimer(nIDEvent);
        return;
    }
    ctrlkit_controls::HoverTick(*this, kHoverTimer, m_bHot, [this] { Invalidate(FALSE); });
}

void CCLDropDownTree::OnLButtonDown(UINT, CPoint)
{
    Default();
    if (IsWindowEnabled())
        Popup();
}

void CCLDropDownTree::OnKeyDown(UINT nChar, UINT, UINT)
{
    Default();
    if (nChar == VK_RETURN || nChar == VK_DOWN)
        Popup();
}
