// The multi-row tab strip: items and scroll items, layout along a side, selection walks that ask the
// owner first, mouse feedback and drawing.
#include <ctrlkit/CCLAdvancedTab.h>
#include <ctrlkit/CCLMultiTab.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/ctrlkitImage.h>

#include <afx/CBrush.h>
#include <afx/CDC.h>
#include <afx/CPen.h>

#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/winuser.h>

#include <algorithm>

namespace {

bool IsScrollId(UINT nID)
{
    return nID == CLTAB_SCROLL_BACK10 || nID == CLTAB_SCROLL_BACK1 || nID == CLTAB_SCROLL_FORWARD1 ||
           nID == CLTAB_SCROLL_FORWARD10;
}

// Text turned by a quarter takes the place of its height along the row.
bool TurnedSideways(DWORD style)
{
    // A half turn is left out because it keeps width and height as they are.
    return (style & (CLTAB_TEXT_TURN1 | CLTAB_TEXT_TURN3)) != 0;
}

// Gives the number of the turn, 0 to 3. When several turn bits are set, the lowest numbered one
// wins.
long TextTurn(DWORD style)
{
    if (style & CLTAB_TEXT_TURN1)
        return 1;
    if (style & CLTAB_TEXT_TURN2)
        return 2;
    if (style & CLTAB_TEXT_TURN3)
        return 3;
    return 0;
}

} // namespace

// The parent is borrowed and may be null; each call to it in this class is guarded by a test.
CCLAdvancedTab::CCLAdvancedTab(UINT nID, DWORD dwStyle, CCLMultiTab* pParent)
    : m_dwTabStyle(dwStyle), m_nID(nID), m_pParentWnd(pParent)
{
}

CCLAdvancedTab::~CCLAdvancedTab()
{
    // Tells the parent to forget each item, so a non-null parent must still be able to take that
    // call when the strip is destroyed.
    DelAllItems();
}

// ---- Items ----------------------------------------------------------------------------------------

CCLAdvancedTabItem* CCLAdvancedTab::AddItem(UINT nID, UINT nImage, const wchar_t* text, CWnd* pWnd)
{
    // The strip owns the item, and the returned pointer stays valid until DelItem or DelAllItems
    // removes it. Its rectangle gets a size and a place in the next RecalcLayout.
    auto* pItem = new CCLAdvancedTabItem;
    pItem->nID = nID;
    pItem->nImage = nImage;
    pItem->strText = text ? text : L"";
    pItem->pWnd = pWnd;
    m_arrItems.Add(pItem);
    return pItem;
}

BOOL CCLAdvancedTab::AddItemBase(UINT nID)
{
    if (!IsScrollId(nID))
        return FALSE;
    auto* pItem = new CCLAdvancedTabItem;
    pItem->nID = nID;
    // Turns negative when cast to int, which ImageSize treats as having no image.
    pItem->nImage = static_cast<UINT>(-1);
    // Scroll items stay in front of the normal items, whenever they are added.
    m_arrItems.InsertAt(m_nItemBase, pItem);
    ++m_nItemBase;
    // The insertion moved all normal items up by one, so the selected index follows its item: with
    // one scroll item before, selected 3 becomes 4.
    if (m_nSelectedItem >= 0)
        ++m_nSelectedItem;
    ClampFirstVisible();
    return TRUE;
}

void CCLAdvancedTab::DelItem(DWORD index)
{
    if (index >= GetItemCount())
        return;
    // The hot and pressed pointers may refer to this item and have to be dropped before it is
    // deleted, or the next mouse call would follow a dangling pointer.
    CCLAdvancedTabItem* pItem = m_arrItems[index];
    if (m_pHotItem == pItem)
        m_pHotItem = nullptr;
    if (m_pPressedItem == pItem)
        m_pPressedItem = nullptr;
    if (m_pPressedScroll == pItem)
        m_pPressedScroll = nullptr;
    // Deleting the selected item leaves nothing selected and no neighbour is activated; deleting
    // an earlier one shifts the index down with its item.
    if (m_nSelectedItem == static_cast<long>(index))
        m_nSelectedItem = -1;
    else if (m_nSelectedItem > static_cast<long>(index))
        --m_nSelectedItem;
    // A scroll item was removed, so the boundary between scroll and normal items moves down with
    // it.
    if (index < m_nItemBase)
        --m_nItemBase;
    // Comes before the delete so that the parent still receives a valid pointer.
    if (m_pParentWnd)
        m_pParentWnd->ForgetItem(pItem);
    m_arrItems.RemoveAt(index);
    delete pItem;
    // Has to follow RemoveAt, because the upper bound is the new item count.
    ClampFirstVisible();
    if (m_nVisibleEnd > GetItemCount())
        m_nVisibleEnd = GetItemCount();
}

void CCLAdvancedTab::DelAllItems()
{
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        if (m_pParentWnd)
            m_pParentWnd->ForgetItem(m_arrItems[i]);
        delete m_arrItems[i];
    }
    m_arrItems.RemoveAll();
    m_pHotItem = m_pPressedItem = m_pPressedScroll = nullptr;
    m_nItemBase = 0;
    m_nFirstVisible = m_nVisibleEnd = 0;
    m_nSelectedItem = -1;
    // The image lists go along with the items, so a refilled strip has no images until lists are
    // loaded again.
    delete m_pImageList_n;
    delete m_pImageList_h;
    delete m_pImageList_d;
    m_pImageList_n = m_pImageList_h = m_pImageList_d = nullptr;
}

CCLAdvancedTabItem* CCLAdvancedTab::GetItem(DWORD index) const
{
    return index < GetItemCount() ? m_arrItems[index] : nullptr;
}

long CCLAdvancedTab::GetSelectedItemNo_MinusBase() const
{
    // Counts among normal items: with two scroll items, index 5 gives 3. The cast keeps the
    // subtraction signed.
    return m_nSelectedItem < 0 ? -1 : m_nSelectedItem - static_cast<long>(m_nItemBase);
}

CCLAdvancedTabItem* CCLAdvancedTab::GetSelectedItem() const
{
    // The negative test must come before the cast, which would turn -1 into a huge index.
    return m_nSelectedItem < 0 ? nullptr : GetItem(static_cast<DWORD>(m_nSelectedItem));
}

void CCLAdvancedTab::ClampFirstVisible()
{
    // The count is allowed as a value and means there is no first item. The bounds are in order
    // because every scroll item is also part of the count.
    m_nFirstVisible = std::clamp(m_nFirstVisible, m_nItemBase, GetItemCount());
}

// ---- Owner calls ------------------------------------------------------------------------------------

BOOL CCLAdvancedTab::OnItemDeactivate(CCLAdvancedTabItem* pItem)
{
    // Nothing was selected, so there is no one to ask and the change may go ahead.
    if (!pItem)
        return TRUE;
    // A refusal returns before the flag is touched, so the item stays active.
    if (m_pParentWnd && !m_pParentWnd->OnItemDeactivate(pItem))
        return FALSE;
    pItem->dwFlags &= ~CLTAB_ITEM_ACTIVE;
    return TRUE;
}

void CCLAdvancedTab::OnItemActivate(CCLAdvancedTabItem* pItem)
{
    if (!pItem)
        return;
    // Set before the parent is called, so the parent sees the item already active.
    pItem->dwFlags |= CLTAB_ITEM_ACTIVE;
    if (m_pParentWnd)
        m_pParentWnd->OnItemActivate(pItem);
}

void CCLAdvancedTab::OnItemChanged()
{
    if (m_pParentWnd)
        m_pParentWnd->OnItemChanged();
}

// ---- Selection --------------------------------------------------------------------------------------

int CCLAdvancedTab::DoItem(DWORD index, int dir)
{
    // The owner can veto here, and then 0 is returned with the selection untouched. Otherwise the
    // result is that of Selection2Center: 1 when the visible range stayed, 2 when it changed.
    // Selecting the current item again also passes through deactivation and activation.
    if (!OnItemDeactivate(GetSelectedItem()))
        return 0;

    // The walk stays among the normal items: a scroll item is never selected.
    const long base = static_cast<long>(m_nItemBase);
    const long count = static_cast<long>(GetItemCount());
    const long normal = count - base;
    long found = -1;
    if (index >= m_nItemBase && index < GetItemCount()) {
        long i = static_cast<long>(index);
        // At most one step per normal item, so a strip with all of them disabled ends the walk
        // with nothing found instead of circling forever.
        for (long step = 0; step < normal; ++step) {
            if (!(m_arrItems[i]->dwFlags & CLTAB_ITEM_DISABLED)) {
                found = i;
                break;
            }
            // Direction 0 means this item or none; a disabled one is not replaced by a neighbour.
            if (dir == 0)
                break;
            // Wraps inside the normal items: with base 2 and count 6, forward from 5 goes to 2 and
            // back from 2 goes to 5.
            i = dir > 0 ? (i + 1 < count ? i + 1 : base) : (i > base ? i - 1 : count - 1);
        }
    }
    // The old item is already deactivated, so a failed walk or an index outside the normal items
    // leaves the strip with no selection. The index is stored before the owner is called, so the
    // callbacks find the new selection in place.
    m_nSelectedItem = found;
    OnItemActivate(GetSelectedItem());
    OnItemChanged();
    return Selection2Center();
}

int CCLAdvancedTab::SelectItem(UINT nID)
{
    // Looks for the first item with this ID and, if it is disabled, lets DoItem move forward to
    // the next usable one. ID 0 or an unknown ID falls through to the default choice below.
    if (nID != 0) {
        for (DWORD i = m_nItemBase; i < GetItemCount(); ++i)
            if (m_arrItems[i]->nID == nID)
                return DoItem(i, 1);
    }
    // DoItem gives 0 just when the owner refuses, so the first pass normally ends this loop. After
    // a refusal the owner is asked again for the next start. Without normal items the owner isn't
    // called and the result is 0.
    for (DWORD i = m_nItemBase; i < GetItemCount(); ++i)
        if (int result = DoItem(i, 1))
            return result;
    return 0;
}

long CCLAdvancedTab::ItemLength(const CCLAdvancedTabItem* pItem) const
{
    // Measures along the strip, from the rectangle that RecalcLayout set last.
    return IsRow() ? pItem->rect.Width() : pItem->rect.Height();
}

DWORD CCLAdvancedTab::VisibleEndFrom(DWORD first) const
{
    // The gap is taken off after an item has fitted, so the last one needs no gap behind it. With
    // room 84, gap 4 and two items of 40, 40 is left for the second and it fits; with room 83 its
    // index is returned as the end.
    long room = m_nAvailLength;
    for (DWORD i = first; i < GetItemCount(); ++i) {
        const long len = ItemLength(m_arrItems[i]);
        if (room < len)
            return i;
        room -= len + m_nItemSpace;
    }
    return GetItemCount();
}

// Grows a window around the selected item, taking in turn one item after it and one before it.
// With 100 of room, items of 20 and no gap, selection 5 takes in 6, 4, 7 and 3, so the range
// starts at 3 and ends before 8.
int CCLAdvancedTab::Selection2Center()
{
    // No selection (or an empty strip): the visible range stays.
    if (m_nSelectedItem < static_cast<long>(m_nItemBase) || !GetItem(m_nFirstVisible) || !GetSelectedItem())
        return 1;
    const DWORD count = GetItemCount();
    DWORD start = static_cast<DWORD>(m_nSelectedItem);
    DWORD last = start;
    long room = m_nAvailLength - ItemLength(m_arrItems[start]) - m_nItemSpace;
    bool endDone = false, startDone = false;
    while (room > 0 && !(endDone && startDone)) {
        if (!endDone) {
            if (last + 1 < count) {
                ++last;
                // The item behind is charged even when it does not fit whole, as the strip can
                // show it clipped. Room may turn negative here, and the check below then stops the
                // growth.
                room -= ItemLength(m_arrItems[last]) + m_nItemSpace;
            } else {
                endDone = true;
            }
        }
        if (room <= 0)
            break;
        if (!startDone) {
            // At the base there is no item before, so the index stays on start itself; the length
            // read then goes unused because the next condition fails first.
            const long len = ItemLength(m_arrItems[start - (start > m_nItemBase ? 1 : 0)]);
            if (start > m_nItemBase && len <= room) {
                --start;
                room -= len + m_nItemSpace;
            } else {
                startDone = true;
            }
        }
    }
    // Measured afresh from the final start, since last may stand on an item that fits just partly.
    const DWORD end = VisibleEndFrom(start);
    // Result 1 tells the caller that the range is as it was, and 2 that items have to be laid out
    // in new places.
    if (start == m_nFirstVisible && end == m_nVisibleEnd)
        return 1;
    m_nFirstVisible = start;
    m_nVisibleEnd = end;
    return 2;
}

int CCLAdvancedTab::DoScroll(CCLAdvancedTabItem* pItem)
{
    if (!pItem || (pItem->dwFlags & CLTAB_ITEM_DISABLED) || !IsScrollId(pItem->nID))
        return 0;
    const DWORD count = GetItemCount();
    // Items may have been removed since the last layout, so the start is brought back into bounds
    // before it is moved.
    ClampFirstVisible();
    DWORD first = m_nFirstVisible;
    switch (pItem->nID) {
    case CLTAB_SCROLL_BACK10:
        // The test for more than 9 keeps the unsigned subtraction from wrapping. With base 4,
        // first 15 goes to 5, while first 11 would give 1 and is held at 4.
        first = first > 9 ? std::max(first - 10, m_nItemBase) : m_nItemBase;
        break;
    case CLTAB_SCROLL_BACK1:
        if (first > m_nItemBase)
            --first;
        break;
    case CLTAB_SCROLL_FORWARD1:
        // Stops with the last item in first place, so scrolling can't empty the strip.
        if (first + 1 < count)
            ++first;
        break;
    default: {
        // Moves by the number of items from the visible end onward, ten at most: with count 30 and
        // visible end 26 the step is 4.
        const DWORD rest = count > m_nVisibleEnd ? count - m_nVisibleEnd : 0;
        first += std::min<DWORD>(rest, 10);
        if (count > 0 && first > count - 1)
            first = count - 1;
        break;
    }
    }
    m_nFirstVisible = first;
    ClampFirstVisible();
    // Returned even when the start could not move. The visible end and the item rectangles still
    // describe the old position until RecalcLayout runs.
    return 2;
}

// ---- Mouse ------------------------------------------------------------------------------------------

CCLAdvancedTabItem* CCLAdvancedTab::HitTest(const CPoint& point) const
{
    // The item at the visible end may reach beyond the strip; testing the strip first keeps that
    // outer part from being hit.
    if (!m_rectTab.PtInRect(point))
        return nullptr;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        CCLAdvancedTabItem* pItem = m_arrItems[i];
        // Items scrolled out of view keep rectangles, so the flag is what excludes them.
        if ((pItem->dwFlags & CLTAB_ITEM_VISIBLE) && pItem->rect.PtInRect(point))
            return pItem;
    }
    return nullptr;
}

int CCLAdvancedTab::MouseMove(UINT, const CPoint& point)
{
    // A point outside the strip gives null, which is how the highlight goes away when the mouse
    // leaves. The result is 1 just when the hot item changed, so moves within one item ask for
    // nothing.
    CCLAdvancedTabItem* pHot = HitTest(point);
    if (pHot == m_pHotItem)
        return 0;
    if (m_pHotItem)
        m_pHotItem->dwFlags &= ~CLTAB_ITEM_HOT;
    m_pHotItem = pHot;
    if (pHot)
        pHot->dwFlags |= CLTAB_ITEM_HOT;
    return 1;
}

int CCLAdvancedTab::MouseDown(UINT, const CPoint&)
{
    // The point is ignored and the item found by the last MouseMove is used, so a move has to come
    // before the press.
    CCLAdvancedTabItem* pItem = m_pHotItem;
    if (!pItem || (pItem->dwFlags & CLTAB_ITEM_DISABLED))
        return 0;
    const CCLAdvancedTabItem* const* scroll = m_arrItems.GetData();
    // Scroll items fill the first m_nItemBase places, so finding the pointer there decides between
    // scrolling and selecting.
    if (std::find(scroll, scroll + m_nItemBase, pItem) != scroll + m_nItemBase) {
        // Scrolls at once on the press; the item is then remembered so that Scroll can repeat the
        // step while it is held.
        DoScroll(pItem);
        m_pPressedScroll = pItem;
        return 2;
    }
    // A normal item is just remembered here; the selection waits for MouseUp on the same item.
    m_pPressedItem = pItem;
    return 1;
}

int CCLAdvancedTab::MouseUp(UINT, const CPoint&)
{
    m_pPressedScroll = nullptr;
    // Releasing over another item, or over none, abandons the click without asking the owner.
    if (!m_pPressedItem || m_pHotItem != m_pPressedItem) {
        m_pPressedItem = nullptr;
        return 0;
    }
    CCLAdvancedTabItem* pItem = m_pPressedItem;
    // Cleared before DoItem calls the owner, so no press is pending during the callbacks.
    m_pPressedItem = nullptr;
    // The press kept a pointer, so its present index is looked up again. Direction 0 makes a click
    // apply to this item and not to a neighbour.
    for (DWORD i = m_nItemBase; i < GetItemCount(); ++i)
        if (m_arrItems[i] == pItem)
            return DoItem(i, 0);
    return 0;
}

int CCLAdvancedTab::Scroll()
{
    // Repeats the step while the mouse is still over the held scroll item. RecalcLayout disables
    // that item once the end is reached, and the repeat then stops.
    if (m_pPressedScroll && m_pHotItem == m_pPressedScroll &&
        !(m_pPressedScroll->dwFlags & CLTAB_ITEM_DISABLED))
        return DoScroll(m_pPressedScroll);
    return 0;
}

void CCLAdvancedTab::CancelPress()
{
    // The hot item is kept, since cancelling a press says nothing about where the mouse is.
    m_pPressedItem = nullptr;
    m_pPressedScroll = nullptr;
}

// ---- Layout -----------------------------------------------------------------------------------------

CImageList* CCLAdvancedTab::ImageListOf(const CCLAdvancedTabItem* pItem) const
{
    // Hot is tested before disabled, so an item with both flags uses the hot list if one is
    // loaded. A missing list falls back to the normal one, which may itself be null.
    if ((pItem->dwFlags & CLTAB_ITEM_HOT) && m_pImageList_h)
        return m_pImageList_h;
    if ((pItem->dwFlags & CLTAB_ITEM_DISABLED) && m_pImageList_d)
        return m_pImageList_d;
    return m_pImageList_n;
}

CSize CCLAdvancedTab::ImageSize(const CCLAdvancedTabItem* pItem) const
{
    CImageList* pList = ImageListOf(pItem);
    int cx = 0, cy = 0;
    // An image number of -1 or past the end of the list gives size zero, and Draw takes a zero
    // width as nothing to draw.
    if (pList && static_cast<int>(pItem->nImage) >= 0 &&
        static_cast<int>(pItem->nImage) < pList->GetImageCount() && pList->GetIconSize(&cx, &cy))
        return CSize(cx, cy);
    return CSize(0, 0);
}

void CCLAdvancedTab::RecalcLayout(CDC* pDC, const CRect& rcAvail)
{
    // Rectangles are first built from position 0 and moved into place in step 8. The steps depend
    // on each other: thickness from step 1 sizes the strip and the scroll squares, and the room
    // left after those decides the visible range.
    const bool row = IsRow();
    const DWORD count = GetItemCount();
    const bool text = (m_dwTabStyle & CLTAB_TEXT) != 0;
    const bool image = (m_dwTabStyle & CLTAB_IMAGE) != 0;

    // 1. Item sizes along a running cursor.
    long cursor = 0, thickness = 0;
    for (DWORD i = m_nItemBase; i < count; ++i) {
        CCLAdvancedTabItem* pItem = m_arrItems[i];
        // Set for every normal item at first; step 8 takes it away from those out of range.
        pItem->dwFlags |= CLTAB_ITEM_VISIBLE;
        // With scroll items present even the first normal item gets a gap in front, which step 5
        // cancels by measuring from that item's own start.
        if (i != 0)
            cursor += m_nItemSpace;
        CSize content(0, 0);
        CSize sizeImage = image ? ImageSize(pItem) : CSize(0, 0);
        CSize sizeText(0, 0);
        // Without a device context text can't be measured and counts as zero in size.
        if (text && pDC) {
            sizeText = pDC->GetTextExtent(pItem->strText);
            if (TurnedSideways(m_dwTabStyle))
                std::swap(sizeText.cx, sizeText.cy);
        }
        if (image && text) {
            // The same gap of 3 is used again in Draw. An image of 16 by 16 with text of 40 by 13
            // needs 40 by 32 when stacked and 59 by 16 side by side.
            if (m_dwTabStyle & (CLTAB_IMAGE_ABOVE | CLTAB_IMAGE_BELOW))
                content = CSize(std::max(sizeImage.cx, sizeText.cx), sizeImage.cy + 3 + sizeText.cy);
            else
                content = CSize(sizeImage.cx + 3 + sizeText.cx, std::max(sizeImage.cy, sizeText.cy));
        } else if (image) {
            content = sizeImage;
        } else if (text) {
            content = sizeText;
        }
        content.cx += m_rectItemBorders.left + m_rectItemBorders.right;
        content.cy += m_rectItemBorders.top + m_rectItemBorders.bottom;
        if (row) {
            pItem->rect.SetRect(cursor, 0, cursor + content.cx, content.cy);
            cursor += content.cx;
            // The largest item sets the thickness for the whole strip, and step 8 stretches the
            // others to it.
            thickness = std::max<long>(thickness, content.cy);
        } else {
            pItem->rect.SetRect(0, cursor, content.cx, cursor + content.cy);
            cursor += content.cy;
            thickness = std::max<long>(thickness, content.cx);
        }
    }

    // 2. The strip's own rectangle along its side.
    m_rectTab = rcAvail;
    // One edge stays put and the opposite one is recomputed. With top 100, borders 2 and 3 and
    // thickness 20, the bottom becomes 125. No matching side bit means the left side.
    if (m_dwTabStyle & CLTAB_TOP)
        m_rectTab.bottom = m_rectTab.top + m_rectBorders.top + m_rectBorders.bottom + thickness;
    else if (m_dwTabStyle & CLTAB_BOTTOM)
        m_rectTab.top = m_rectTab.bottom - m_rectBorders.top - m_rectBorders.bottom - thickness;
    else if (m_dwTabStyle & CLTAB_RIGHT)
        m_rectTab.left = m_rectTab.right - m_rectBorders.left - m_rectBorders.right - thickness;
    else
        m_rectTab.right = m_rectTab.left + m_rectBorders.left + m_rectBorders.right + thickness;

    // 3. Scroll items: squares of the thickness from the inner origin.
    const CPoint origin(m_rectTab.left + m_rectBorders.left, m_rectTab.top + m_rectBorders.top);
    long along = row ? origin.x : origin.y;
    for (DWORD i = 0; i < m_nItemBase; ++i) {
        CCLAdvancedTabItem* pItem = m_arrItems[i];
        if (row)
            pItem->rect.SetRect(along, origin.y, along + thickness, origin.y + thickness);
        else
            pItem->rect.SetRect(origin.x, along, origin.x + thickness, along + thickness);
        // After the loop this is the start of the normal items, gap included: origin 10, thickness
        // 20, gap 4 and two scroll items give 58.
        along += thickness + m_nItemSpace;
    }

    // 4. Room for the normal items.
    const long length = row ? m_rectTab.Width() : m_rectTab.Height();
    const long bordersAlong =
        row ? m_rectBorders.left + m_rectBorders.right : m_rectBorders.top + m_rectBorders.bottom;
    // Each scroll item costs its square and one gap: a length of 300 with borders of 4 and two
    // squares of 20 with gap 4 leaves 248. A very short strip can make this negative, and then no
    // item counts as fitting.
    m_nAvailLength = length - bordersAlong - static_cast<long>(m_nItemBase) * (thickness + m_nItemSpace);

    // 5. The first visible item starts right after the scroll items.
    ClampFirstVisible();
    // The distance that brings the first visible item to the start: if it was built at 120 and the
    // start is 58, the offset is -62.
    long offset = along;
    if (m_nFirstVisible < count)
        offset -= row ? m_arrItems[m_nFirstVisible]->rect.left : m_arrItems[m_nFirstVisible]->rect.top;

    // 6. The first item that does not fit completely ends the range (and stays, clipped).
    m_nVisibleEnd = VisibleEndFrom(m_nFirstVisible);

    // 7. All fit from the first visible on: earlier items are pulled in while they fit.
    if (m_nVisibleEnd == count) {
        // With 100 available, gap 4 and two items of 20 showing, 52 is left. An earlier item of 20
        // fits and leaves 28, and one of 30 before it ends the pull.
        long room = m_nAvailLength;
        for (DWORD i = m_nFirstVisible; i < count; ++i)
            room -= ItemLength(m_arrItems[i]) + m_nItemSpace;
        while (m_nFirstVisible > m_nItemBase) {
            const long len = ItemLength(m_arrItems[m_nFirstVisible - 1]);
            if (len > room)
                break;
            --m_nFirstVisible;
            room -= len + m_nItemSpace;
            // Everything moves along by the pulled item and its gap, so that item now begins right
            // after the scroll items.
            offset += len + m_nItemSpace;
        }
    }

    // 8. Items are moved into place; those outside the range are neither drawn nor hit.
    for (DWORD i = m_nItemBase; i < count; ++i) {
        CCLAdvancedTabItem* pItem = m_arrItems[i];
        if (row) {
            pItem->rect.OffsetRect(offset, origin.y);
            // Levels the item to the common thickness, whatever its own content needed.
            pItem->rect.bottom = pItem->rect.top + thickness;
        } else {
            pItem->rect.OffsetRect(origin.x, offset);
            pItem->rect.right = pItem->rect.left + thickness;
        }
        // The end index itself is kept: with first 3 and end 6, items 3 to 6 stay visible and 6 is
        // clipped when drawn.
        if (i < m_nFirstVisible || i > m_nVisibleEnd)
            pItem->dwFlags &= ~CLTAB_ITEM_VISIBLE;
    }

    // 9. Scroll items that have nowhere to go are disabled.
    for (DWORD i = 0; i < m_nItemBase; ++i) {
        CCLAdvancedTabItem* pItem = m_arrItems[i];
        bool disabled = false;
        // Forward has nowhere to go when the last item is already first or all the rest fit; back
        // has none at the first normal item. This uses the range as step 7 left it.
        if (pItem->nID == CLTAB_SCROLL_FORWARD1 || pItem->nID == CLTAB_SCROLL_FORWARD10)
            disabled = count == m_nFirstVisible + 1 || count == m_nVisibleEnd;
        else
            disabled = m_nFirstVisible == m_nItemBase;
        if (disabled)
            pItem->dwFlags |= CLTAB_ITEM_DISABLED;
        else
            pItem->dwFlags &= ~CLTAB_ITEM_DISABLED;
    }
}

// ---- Drawing ----------------------------------------------------------------------------------------

COLORREF CCLAdvancedTab::TextColorOn(COLORREF reference)
{
    // The weights add up to 1, so the result runs from 0 to 255. Full green gives about 150 and
    // takes the window text colour; full red gives about 76 and takes the caption text colour.
    const double luminance =
        0.299 * GetRValue(reference) + 0.587 * GetGValue(reference) + 0.114 * GetBValue(reference);
    return luminance > 128 ? ctrlkitData.clrWindowText : ctrlkitData.clrCaptionText;
}

void CCLAdvancedTab::Draw(CDC* pDC)
{
    if (!pDC)
        return;
    const bool row = IsRow();
    pDC->FillSolidRect(&m_rectTab, m_clrBackground);
    CPen pen(PS_SOLID, 1, ctrlkitData.clrActiveCaption);
    CBrush brNormal(m_clrNormal), brHilight(m_clrHilight), brSelect(m_clrSelect), brDisable(m_clrDisable),
        brFill(m_clrFill);
    // The previous pen and brush are kept because the ones made here are destroyed on return and
    // must not stay selected in the device context.
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brNormal);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);

    // Scroll items.
    for (DWORD i = 0; i < m_nItemBase; ++i) {
        CCLAdvancedTabItem* pItem = m_arrItems[i];
        const DWORD f = pItem->dwFlags;
        // Disabled outranks active, and active outranks hot.
        CBrush* pBrush = (f & CLTAB_ITEM_DISABLED) ? &brDisable
                         : (f & CLTAB_ITEM_ACTIVE) ? &brSelect
                         : (f & CLTAB_ITEM_HOT)    ? &brHilight
                                                   : &brNormal;
        CRect r = pItem->rect;
        if (m_dwTabStyle & CLTAB_SCROLL_RECT) {
            pDC->SelectObject(pBrush);
            pDC->Rectangle(&r);
        } else if (m_dwTabStyle & CLTAB_SCROLL_ROUND) {
            pDC->SelectObject(pBrush);
            pDC->RoundRect(&r, CPoint(7, 7));
        } else if (m_dwTabStyle & (CLTAB_SCROLL_EDGE1 | CLTAB_SCROLL_EDGE2)) {
            pDC->FillRect(&r, pBrush);
            pDC->DrawEdge(&r, EDGE_SUNKEN, BF_RECT);
        } else {
            pDC->FillRect(&r, pBrush);
        }
        CRect content(r.left + m_rectItemBorders.left, r.top + m_rectItemBorders.top,
                      r.right - m_rectItemBorders.right, r.bottom - m_rectItemBorders.bottom);
        const CPoint c = content.CenterPoint();
        const int cx = ctrlkitData.cxVScroll, cy = ctrlkitData.cyHScroll;
        // Adding the full size after subtracting half keeps odd sizes whole: centre 50 and width
        // 17 give 42 to 59. The intersection then trims the box when the item is smaller than
        // that.
        CRect box(c.x - cx / 2, c.y - cy / 2, c.x - cx / 2 + cx, c.y - cy / 2 + cy);
        box.IntersectRect(&box, &content);
        CBrush black(RGB(0, 0, 0));
        CBrush* pArrow = (f & CLTAB_ITEM_DISABLED)
                             ? CBrush::FromHandle(reinterpret_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)))
                             : &black;
        CPen arrowPen(PS_SOLID, 1, (f & CLTAB_ITEM_DISABLED) ? RGB(128, 128, 128) : RGB(0, 0, 0));
        pDC->SelectObject(pArrow);
        CPen* pPrev = pDC->SelectObject(&arrowPen);
        const long forward = row ? 2 : 3, back = row ? 0 : 1;
        switch (pItem->nID) {
        case CLTAB_SCROLL_FORWARD10:
            DrawScrollPageImage(pDC, box, forward);
            break;
        case CLTAB_SCROLL_FORWARD1:
            DrawScrollImage(pDC, box, forward);
            break;
        case CLTAB_SCROLL_BACK1:
            DrawScrollImage(pDC, box, back);
            break;
        default:
            DrawScrollPageImage(pDC, box, back);
            break;
        }
        // arrowPen ends with this pass of the loop, so the previous pen has to be selected again
        // first.
        pDC->SelectObject(pPrev);
    }

    // Normal items in the visible range, clipped to the strip's inside.
    const int saved = pDC->SaveDC();
    CRect inner(m_rectTab.left + m_rectBorders.left, m_rectTab.top + m_rectBorders.top,
                m_rectTab.right - m_rectBorders.right, m_rectTab.bottom - m_rectBorders.bottom);
    pDC->IntersectClipRect(&inner);
    pDC->SelectObject(&pen);
    // Starts at the inner edge, so it has a usable value even if no item gets drawn.
    long lastEdge = row ? inner.left : inner.top;
    for (DWORD i = m_nItemBase; i < GetItemCount(); ++i) {
        CCLAdvancedTabItem* pItem = m_arrItems[i];
        const DWORD f = pItem->dwFlags;
        if (!(f & CLTAB_ITEM_VISIBLE))
            continue;
        CBrush* pBrush = &brNormal;
        // Follows the chosen brush, so that the text colour can be picked to stand out from the
        // actual fill.
        COLORREF reference = m_clrNormal;
        UINT state = DSS_NORMAL;
        // The order matters when flags combine: disabled, then active, then hot, then the fill
        // colour.
        if (f & CLTAB_ITEM_DISABLED) {
            pBrush = &brDisable;
            reference = m_clrDisable;
            state = DSS_DISABLED;
        } else if (f & CLTAB_ITEM_ACTIVE) {
            pBrush = &brSelect;
            reference = m_clrSelect;
        } else if (f & CLTAB_ITEM_HOT) {
            pBrush = &brHilight;
            reference = m_clrHilight;
        } else if (f & CLTAB_ITEM_FILL) {
            pBrush = &brFill;
            reference = m_clrFill;
        }
        pDC->SelectObject(pBrush);
        pDC->RoundRect(&pItem->rect, CPoint(7, 7));
        lastEdge = row ? pItem->rect.right : pItem->rect.bottom;
        CRect content(pItem->rect.left + m_rectItemBorders.left, pItem->rect.top + m_rectItemBorders.top,
                      pItem->rect.right - m_rectItemBorders.right,
                      pItem->rect.bottom - m_rectItemBorders.bottom);

        CImageList* pList = ImageListOf(pItem);
        const CSize sizeImage = ImageSize(pItem);
        if ((m_dwTabStyle & CLTAB_IMAGE) && pList && sizeImage.cx > 0) {
            CPoint at;
            // The image takes its side of the content and the rest shrinks by its size plus the
            // gap of 3, so the text is centred in what remains. On the left, content from 100 to
            // 160 and a width of 16 leave 119 to 160.
            if (m_dwTabStyle & CLTAB_IMAGE_ABOVE) {
                at = CPoint(content.left + (content.Width() - sizeImage.cx) / 2, content.top);
                content.top += sizeImage.cy + 3;
            } else if (m_dwTabStyle & CLTAB_IMAGE_BELOW) {
                at = CPoint(content.left + (content.Width() - sizeImage.cx) / 2,
                            content.bottom - sizeImage.cy);
                content.bottom -= sizeImage.cy + 3;
            } else if (m_dwTabStyle & CLTAB_IMAGE_RIGHT) {
                at =
                    CPoint(content.right - sizeImage.cx, content.top + (content.Height() - sizeImage.cy) / 2);
                content.right -= sizeImage.cx + 3;
            } else {
                at = CPoint(content.left, content.top + (content.Height() - sizeImage.cy) / 2);
                content.left += sizeImage.cx + 3;
            }
            pList->Draw(pDC, static_cast<int>(pItem->nImage), at, ILD_NORMAL);
        }

        if ((m_dwTabStyle & CLTAB_TEXT) && !pItem->strText.IsEmpty()) {
            CSize size = pDC->GetTextExtent(pItem->strText);
            const long turn = TextTurn(m_dwTabStyle);
            // Centring needs the space the turned text covers, while DrawState is still given the
            // unturned size.
            const CSize box = (turn == 1 || turn == 3) ? CSize(size.cy, size.cx) : size;
            CPoint at(content.left + (content.Width() - box.cx) / 2,
                      content.top + (content.Height() - box.cy) / 2);
            pDC->SetBkColor(reference);
            pDC->SetTextColor((state & DSS_DISABLED) ? ctrlkitData.clrGrayText : TextColorOn(reference));
            ::DrawState(pDC, at, size, pItem->strText, static_cast<long>(state), turn);
        }
    }
    pDC->RestoreDC(saved);

    // The description after the last item.
    if ((m_dwTabStyle & (CLTAB_DESCRIPTION | CLTAB_TEXT_TURN2)) && !m_strDescription.IsEmpty()) {
        CRect r = inner;
        // With normal items present, the text starts two frame widths past the last one drawn:
        // edge 200 and frame 3 give 206. Otherwise it has the whole inside.
        if (GetItemCount() > m_nItemBase) {
            if (row)
                r.left = lastEdge + 2 * ctrlkitData.cxDlgFrame;
            else
                r.top = lastEdge + 2 * ctrlkitData.cxDlgFrame;
        }
        pDC->SetTextColor(ctrlkitData.clrWindowText);
        pDC->DrawText(m_strDescription, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }

    // The old objects go back while the local pen and brushes still exist.
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

// ---- Image lists ------------------------------------------------------------------------------------

BOOL CCLAdvancedTab::ReplaceImageList(CImageList*& pSlot, CImageList* pNew)
{
    // A null list is refused and the slot keeps what it had. Otherwise the slot takes ownership of
    // the new list, which must not be the one it already holds, as that is deleted first.
    if (!pNew)
        return FALSE;
    delete pSlot;
    pSlot = pNew;
    return TRUE;
}

BOOL CCLAdvancedTab::LoadBitmapList(CImageList*& pSlot, UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    auto* pList = new CImageList;
    // The new list is built completely before the slot is touched, so a failed load leaves the old
    // images in use.
    if (!pList->Create(nBitmapID, cx, nGrow, crMask)) {
        delete pList;
        return FALSE;
    }
    return ReplaceImageList(pSlot, pList);
}

BOOL CCLAdvancedTab::LoadImageList_n(const wchar_t* path, long n)
{
    // A count of zero or less stops before anything is loaded, and a null result from the loader
    // leaves the current list in place.
    return n > 0 && ReplaceImageList(m_pImageList_n, LoadImageList(path, static_cast<UINT>(n), 0xFF00FF));
}

BOOL CCLAdvancedTab::LoadImageList_h(const wchar_t* path, long n)
{
    // This list is used for items under the mouse; without it they use the disabled or normal one.
    return n > 0 && ReplaceImageList(m_pImageList_h, LoadImageList(path, static_cast<UINT>(n), 0xFF00FF));
}

BOOL CCLAdvancedTab::LoadImageList_d(const wchar_t* path, long n)
{
    // This list serves disabled items that are not hot.
    return n > 0 && ReplaceImageList(m_pImageList_d, LoadImageList(path, static_cast<UINT>(n), 0xFF00FF));
}

BOOL CCLAdvancedTab::LoadImageList_n(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    // Loading doesn't lay the strip out again, so item sizes follow the new image size from the
    // next RecalcLayout.
    return LoadBitmapList(m_pImageList_n, nBitmapID, cx, nGrow, crMask);
}

BOOL CCLAdvancedTab::LoadImageList_h(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return LoadBitmapList(m_pImageList_h, nBitmapID, cx, nGrow, crMask);
}

BOOL CCLAdvancedTab::LoadImageList_d(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return LoadBitmapList(m_pImageList_d, nBitmapID, cx, nGrow, crMask);
}
