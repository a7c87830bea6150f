/*
 * Lays out, draws and operates a strip of tabs led by scroll buttons, along any side of an area.
 * The items sit in one list whose first PROJECTBAR_FIRST_TAB places are the scroll buttons, so
 * those must be added before the tabs. Layout measures the tabs and sets the rectangles on which
 * drawing, hit testing and EnsureCurrentVisible rely; it has to run again whenever scrolling or
 * selecting moves the first visible tab. Mouse handling works on the item last found under the
 * pointer, and a selection reports to the owner window through synchronous command messages. The
 * mouse and selection methods return 0 for nothing done, 1 when no tab moved and 2 when Layout is
 * due.
 */
#include "CProjectBar.h"

#include <afx/CBrush.h>
#include <afx/CDC.h>
#include <afx/CPen.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/ctrlkitImage.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/imagelist.h>
#include <platform/messages.h>
#include <platform/winuser.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

// In the order of the enum below, which indexes the same items in the bar's list.
const wchar_t* const kScrollIds[PROJECTBAR_FIRST_TAB] = {L"Prev10", L"Prev", L"Next", L"Next10"};
enum
{
    prev10,
    prev,
    next,
    next10
};

constexpr COLORREF kStripColours[CProjectBar::colourCount] = {0xB9D9D1, 0xBFE2FF, 0x364DA7,
                                                              0xF2F2F2, 0x80B6A8, 0xCCF2FF};

int Brightness(COLORREF c)
{
    // Weighted by how bright the eye sees each channel, from 0 to about 255: full green gives 149,
    // full red 76. DrawTab puts dark text on anything above 128.
    return static_cast<int>(0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c));
}

// The text orientation of a style for the state-drawing function: 0 unturned, 1 to 3 quarter turns.
long TextTurn(DWORD style)
{
    // If several turn bits are set, the lowest turn wins.
    if (style & PROJECTBAR_TEXT_TURN1)
        return 1;
    if (style & PROJECTBAR_TEXT_TURN2)
        return 2;
    if (style & PROJECTBAR_TEXT_TURN3)
        return 3;
    return 0;
}

bool TurnedSideways(DWORD style)
{
    // A quarter turn either way swaps the text's width and height; a half turn leaves them as they
    // are.
    return (style & (PROJECTBAR_TEXT_TURN1 | PROJECTBAR_TEXT_TURN3)) != 0;
}

} // namespace

CProjectBar::CProjectBar(const wchar_t* name, DWORD style, HWND owner)
    : m_strName(name ? name : L""), m_dwStyle(style), m_hOwner(owner)
{
    std::copy(std::begin(kStripColours), std::end(kStripColours), m_colours);
}

CProjectBar::~CProjectBar()
{
    // The bar owns its items, but not the windows and model objects they point to.
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
        delete m_items[i];
    m_items.RemoveAll();
    m_images.DeleteImageList();
}

CProjectItem* CProjectBar::AddItem(const wchar_t* id, int image, const wchar_t* name, HWND window,
                                   DOZ_ZevereBasicObject* object)
{
    // Null texts become empty ones. The returned item belongs to the bar and must not be deleted
    // by the caller.
    auto* item = new CProjectItem;
    item->m_strId = id ? id : L"";
    item->m_nImage = image;
    item->m_strName = name ? name : L"";
    item->m_hWnd = window;
    item->m_pObject = object;
    m_items.Add(item);
    return item;
}

void CProjectBar::AddScrollButtons()
{
    // Works only on an empty bar: scroll buttons are recognised by their position in the list, not
    // by their ids. The image index -1 means no image.
    for (const wchar_t* id : kScrollIds)
        AddItem(id, -1, L"", nullptr, nullptr);
}

BOOL CProjectBar::LoadImages(const wchar_t* path, int count)
{
    if (!path || count <= 0)
        return FALSE;
    // The new list is loaded before the old one is given up, so a file that cannot be read leaves
    // the present images in place.
    CImageList* loaded = LoadImageList(path, static_cast<UINT>(count), 0xC0C0C0);
    if (!loaded)
        return FALSE;
    m_images.DeleteImageList();
    BOOL ok = m_images.Create(loaded);
    delete loaded;
    return ok;
}

CProjectItem* CProjectBar::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[index] : nullptr;
}

int CProjectBar::IndexOf(const CProjectItem* item) const
{
    // Compares pointers, not ids, so two items with equal ids stay distinct; null gives -1.
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[i] == item)
            return i;
    return -1;
}

void CProjectBar::SetItemFlag(CProjectItem* item, BOOL set, DWORD bits)
{
    // Null is accepted because OnMouseMove passes it when the pointer comes from or goes to a
    // place without an item.
    if (!item)
        return;
    if (set)
        item->m_dwFlags |= bits;
    else
        item->m_dwFlags &= ~bits;
}

bool CProjectBar::IsScrollButton(const CProjectItem* item) const
{
    const int i = IndexOf(item);
    return i >= 0 && i < PROJECTBAR_FIRST_TAB;
}

CSize CProjectBar::ImageSize(int image) const
{
    int cx = 0, cy = 0;
    // An index without a picture counts as size 0, which DrawTab takes as having no image.
    if (m_images.GetSafeHandle() && image >= 0 && image < m_images.GetImageCount() &&
        m_images.GetIconSize(&cx, &cy))
        return CSize(cx, cy);
    return CSize(0, 0);
}

int CProjectBar::Length(const CProjectItem* item) const
{
    return IsHorizontal() ? item->m_rect.Width() : item->m_rect.Height();
}

int CProjectBar::AvailableLength(int buttonSize) const
{
    // The length between the paddings less the scroll buttons and a gap for each. With a width of
    // 400, paddings of 2, buttons of 20 and a gap of 2 this is 396 - 4 * 22 = 308.
    const int length = IsHorizontal() ? m_rect.Width() - m_padding.left - m_padding.right
                                      : m_rect.Height() - m_padding.top - m_padding.bottom;
    return length - PROJECTBAR_FIRST_TAB * (buttonSize + m_nGap);
}

void CProjectBar::Layout(CDC* pDC, const CRect& area)
{
    if (!IsActive()) {
        // An empty rectangle contains no point, so an inactive strip cannot be hit.
        m_rect.SetRect(0, 0, 0, 0);
        return;
    }
    const bool horizontal = IsHorizontal();
    const bool images = (m_dwStyle & PROJECTBAR_IMAGES) != 0;
    const bool text = (m_dwStyle & PROJECTBAR_TEXT) != 0;
    const bool stacked = (m_dwStyle & (PROJECTBAR_IMAGE_ABOVE | PROJECTBAR_IMAGE_BELOW)) != 0;
    const int count = GetItemCount();

    // Measure the tabs along the axis; start[i] is tab i's offset from where the tabs begin.
    std::vector<int> start(static_cast<size_t>(std::max(count, PROJECTBAR_FIRST_TAB) + 1), 0);
    // Both arrays have one entry more than there are items and reach past the buttons even without
    // tabs, so start[count] and start[PROJECTBAR_FIRST_TAB] can be read in any case.
    std::vector<int> length(start.size(), 0);
    int cursor = 0;
    int thickness = 0;
    for (int i = PROJECTBAR_FIRST_TAB; i < count; ++i) {
        CProjectItem* item = m_items[i];
        // Every tab counts as shown at first; the placing loop below takes the flag from those out
        // of view.
        item->m_dwFlags |= PROJECTITEM_SHOWN;
        CSize content(0, 0);
        const CSize image = images ? ImageSize(item->m_nImage) : CSize(0, 0);
        CSize extent(0, 0);
        if (text && pDC) {
            // Without a DC the text measures 0 and only images and margins count.
            extent = pDC->GetTextExtent(item->m_strName);
            if (TurnedSideways(m_dwStyle))
                std::swap(extent.cx, extent.cy);
        }
        if (images && text) {
            // The 3 is the space between image and text, and DrawTab leaves the same; the two must
            // change together.
            if (stacked)
                content = CSize(std::max(image.cx, extent.cx), image.cy + extent.cy + 3);
            else
                content = CSize(image.cx + extent.cx + 3, std::max(image.cy, extent.cy));
        } else if (images) {
            content = image;
        } else if (text) {
            content = extent;
        }
        const CSize size(content.cx + m_margins.left + m_margins.right,
                         content.cy + m_margins.top + m_margins.bottom);
        // The gap goes before each tab. With a gap of 2 and tabs of 50 and 60 the starts are 2 and
        // 54 and the closing entry is 116, so the difference of two starts is the length of the
        // tabs between them, gaps included.
        cursor += m_nGap;
        start[static_cast<size_t>(i)] = cursor;
        length[static_cast<size_t>(i)] = horizontal ? size.cx : size.cy;
        cursor += length[static_cast<size_t>(i)];
        // The thickest tab sets the thickness of the strip, of all tabs and of the scroll buttons.
        thickness = std::max(thickness, horizontal ? size.cy : size.cx);
    }
    start[static_cast<size_t>(std::max(count, PROJECTBAR_FIRST_TAB))] = cursor + m_nGap;

    // The strip's rectangle on its side of the area.
    m_rect = area;
    if (m_dwStyle & PROJECTBAR_TOP)
        m_rect.bottom = area.top + m_padding.top + thickness + m_padding.bottom;
    else if (m_dwStyle & PROJECTBAR_BOTTOM)
        m_rect.top = area.bottom - (m_padding.top + thickness + m_padding.bottom);
    else if (m_dwStyle & PROJECTBAR_RIGHT)
        m_rect.left = area.right - (m_padding.left + thickness + m_padding.right);
    else
        m_rect.right = area.left + m_padding.left + thickness + m_padding.right;

    // Scroll buttons: squares of the thickness from the strip's corner.
    const CPoint corner(m_rect.left + m_padding.left, m_rect.top + m_padding.top);
    for (int k = 0; k < PROJECTBAR_FIRST_TAB && k < count; ++k) {
        // With a thickness of 20 and a gap of 2 the buttons begin at 0, 22, 44 and 66 and the last
        // ends at 86; that is the base below, and the first tab's start of 2 puts it at 88.
        const int at = k * (thickness + m_nGap);
        CPoint p = horizontal ? CPoint(corner.x + at, corner.y) : CPoint(corner.x, corner.y + at);
        m_items[k]->m_rect.SetRect(p.x, p.y, p.x + thickness, p.y + thickness);
    }
    // The tabs begin one gap after the fourth button (the gap is part of start[]).
    const int base = PROJECTBAR_FIRST_TAB * thickness + (PROJECTBAR_FIRST_TAB - 1) * m_nGap;

    int available = AvailableLength(thickness);
    // The first visible tab may be left over from an earlier state of the list, so it is brought
    // into range before it is used as an index.
    m_nFirst = std::clamp(m_nFirst, PROJECTBAR_FIRST_TAB, std::max(count, PROJECTBAR_FIRST_TAB));
    int shift = m_nFirst > PROJECTBAR_FIRST_TAB
                    ? start[static_cast<size_t>(m_nFirst)] - start[PROJECTBAR_FIRST_TAB]
                    : 0;
    // m_nEnd becomes the index after the last tab that fits completely, counted from m_nFirst; it
    // equals m_nFirst if not even that one fits.
    m_nEnd = m_nFirst;
    while (m_nEnd < count) {
        available -= m_nGap + length[static_cast<size_t>(m_nEnd)];
        if (available < 0)
            break;
        ++m_nEnd;
    }
    if (m_nEnd == count) {
        // Everything from first on fits: pull earlier tabs in while they fit completely.
        while (m_nFirst > PROJECTBAR_FIRST_TAB && available > 0) {
            // This cost equals start[m_nFirst] - start[m_nFirst - 1], so the shift keeps matching
            // the new first tab. With tabs of 50, 60 and 40, a gap of 2 and room for 130, starting
            // at the third leaves 88; the second costs 62 and comes in, the first costs 52 against
            // the 26 left and stays out.
            const int cost = m_nGap + length[static_cast<size_t>(m_nFirst - 1)];
            if (available - cost < 0)
                break;
            available -= cost;
            --m_nFirst;
            shift -= cost;
        }
    }

    for (int i = PROJECTBAR_FIRST_TAB; i < count; ++i) {
        CProjectItem* item = m_items[i];
        // The shift moves the first visible tab to the place right after the buttons. Earlier tabs
        // land on or before the buttons and are kept from view only by losing their shown flag.
        const int from = base + start[static_cast<size_t>(i)] - shift;
        const int len = length[static_cast<size_t>(i)];
        if (horizontal)
            item->m_rect.SetRect(corner.x + from, corner.y, corner.x + from + len, corner.y + thickness);
        else
            item->m_rect.SetRect(corner.x, corner.y + from, corner.x + thickness, corner.y + from + len);
        // The tab at m_nEnd, the first that does not fit whole, stays shown; Draw clips it at the
        // strip's edge.
        if (i < m_nFirst || i > m_nEnd)
            item->m_dwFlags &= ~PROJECTITEM_SHOWN;
    }

    if (count >= PROJECTBAR_FIRST_TAB) {
        const BOOL atStart = m_nFirst == PROJECTBAR_FIRST_TAB;
        // There is nothing further to scroll to when the last tab is fully visible or is already
        // the first one shown. Without tabs all four buttons end up disabled.
        const BOOL atEnd = m_nFirst + 1 == count || m_nEnd == count;
        SetItemFlag(m_items[prev10], atStart, PROJECTITEM_DISABLED);
        SetItemFlag(m_items[prev], atStart, PROJECTITEM_DISABLED);
        SetItemFlag(m_items[next], atEnd, PROJECTITEM_DISABLED);
        SetItemFlag(m_items[next10], atEnd, PROJECTITEM_DISABLED);
    }
}

COLORREF CProjectBar::StateColour(const CProjectItem* item, bool scrollButton) const
{
    // The order of the tests is the precedence: a disabled item never lights up under the pointer,
    // and the current tab keeps its colour there. Completion shows only on tabs that are none of
    // these.
    if (item->Has(PROJECTITEM_DISABLED))
        return m_colours[colourDisabled];
    if (item->Has(PROJECTITEM_CURRENT))
        return m_colours[colourCurrent];
    if (item->Has(PROJECTITEM_HOT))
        return m_colours[colourHot];
    if (!scrollButton && item->Has(PROJECTITEM_COMPLETE))
        return m_colours[colourComplete];
    return m_colours[colourNormal];
}

void CProjectBar::Draw(CDC* pDC)
{
    if (!IsActive() || !pDC)
        return;
    // Restoring this state at the end takes the local pen out of the DC before it is destroyed,
    // and also removes the clipping and the stock brush.
    const int saved = pDC->SaveDC();
    pDC->FillSolidRect(&m_rect, m_colours[colourBackground]);
    if (m_dwStyle & PROJECTBAR_FRAME) {
        CBrush frame;
        frame.CreateSolidBrush(ctrlkitData.clr3DShadow);
        pDC->FrameRect(&m_rect, &frame);
    }
    CRect clip = m_rect;
    // One unit inside the strip, so that a tab cut off at the end does not paint over the frame.
    clip.DeflateRect(1, 1);
    pDC->IntersectClipRect(&clip);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, ctrlkitData.clrActiveCaption);
    pDC->SelectObject(&pen);

    const bool horizontal = IsHorizontal();
    for (int k = 0; k < PROJECTBAR_FIRST_TAB && k < GetItemCount(); ++k) {
        CProjectItem* button = m_items[k];
        CBrush face;
        face.CreateSolidBrush(StateColour(button, true));
        CBrush* old = pDC->SelectObject(&face);
        pDC->RoundRect(&button->m_rect, CPoint(7, 7));
        // The brush lives for this pass of the loop only and must leave the DC before it is
        // destroyed.
        pDC->SelectObject(old);
        pDC->SelectStockObject(button->Has(PROJECTITEM_DISABLED) ? GRAY_BRUSH : BLACK_BRUSH);
        CRect inner = button->m_rect;
        inner.DeflateRect(m_margins.left, m_margins.top, m_margins.right, m_margins.bottom);
        const CPoint centre = inner.CenterPoint();
        const int w = ctrlkitData.cxVScroll, h = ctrlkitData.cyHScroll;
        // Adding the full width to the left edge keeps odd sizes whole: a width of 17 runs from
        // centre - 8 to centre + 9.
        const CRect arrow(centre.x - w / 2, centre.y - h / 2, centre.x - w / 2 + w, centre.y - h / 2 + h);
        const long back = horizontal ? 0 : 1, forward = horizontal ? 2 : 3;
        switch (k) {
        case prev10:
            DrawScrollPageImage(pDC, arrow, back);
            break;
        case prev:
            DrawScrollImage(pDC, arrow, back);
            break;
        case next:
            DrawScrollImage(pDC, arrow, forward);
            break;
        default:
            DrawScrollPageImage(pDC, arrow, forward);
            break;
        }
    }
    for (int i = PROJECTBAR_FIRST_TAB; i < GetItemCount(); ++i)
        if (m_items[i]->Has(PROJECTITEM_SHOWN))
            DrawTab(pDC, m_items[i]);
    pDC->RestoreDC(saved);
}

void CProjectBar::DrawTab(CDC* pDC, CProjectItem* item)
{
    const COLORREF colour = StateColour(item, false);
    {
        CBrush face;
        face.CreateSolidBrush(colour);
        CBrush* old = pDC->SelectObject(&face);
        pDC->RoundRect(&item->m_rect, CPoint(7, 7));
        pDC->SelectObject(old);
    }
    CRect inner = item->m_rect;
    inner.DeflateRect(m_margins.left, m_margins.top, m_margins.right, m_margins.bottom);
    const CSize image = (m_dwStyle & PROJECTBAR_IMAGES) ? ImageSize(item->m_nImage) : CSize(0, 0);
    // Each branch also cuts the image and its space off the inner rectangle, so the text is later
    // centred in what remains. Without an image the text has the whole inside.
    if (image.cx > 0 && image.cy > 0) {
        const CPoint centre = inner.CenterPoint();
        CPoint at;
        if (m_dwStyle & PROJECTBAR_IMAGE_ABOVE) {
            at = CPoint(centre.x - image.cx / 2, inner.top);
            inner.top += image.cy + 3;
        } else if (m_dwStyle & PROJECTBAR_IMAGE_BELOW) {
            at = CPoint(centre.x - image.cx / 2, inner.bottom - image.cy);
            inner.bottom -= image.cy + 3;
        } else if (m_dwStyle & PROJECTBAR_IMAGE_RIGHT) {
            at = CPoint(inner.right - image.cx, centre.y - image.cy / 2);
            inner.right -= image.cx + 3;
        } else {
            at = CPoint(inner.left, centre.y - image.cy / 2);
            inner.left += image.cx + 3;
        }
        m_images.Draw(pDC, item->m_nImage, at, ILD_NORMAL);
    }
    if (!(m_dwStyle & PROJECTBAR_TEXT) || item->m_strName.IsEmpty())
        return;
    const bool disabled = item->Has(PROJECTITEM_DISABLED);
    // The text is laid on a filled background, which must be the tab's own colour; for a disabled
    // tab it is the grey text colour, and the text colour is chosen to contrast with it.
    const COLORREF back = disabled ? ctrlkitData.clrGrayText : colour;
    CSize extent = pDC->GetTextExtent(item->m_strName);
    const long turn = TextTurn(m_dwStyle);
    // The place is computed from the turned size, while the drawing call gets the unturned one.
    // Text of 60 by 12 turned by a quarter takes 12 by 60, so around a centre of (50, 50) it
    // begins at (44, 20).
    const CSize occupied = (turn == 1 || turn == 3) ? CSize(extent.cy, extent.cx) : extent;
    const CPoint centre = inner.CenterPoint();
    CPoint at(centre.x - occupied.cx / 2, centre.y - occupied.cy / 2);
    // The state-drawing function lays the text on the DC's brush in the DC's colours.
    CBrush textBack;
    textBack.CreateSolidBrush(back);
    CBrush* old = pDC->SelectObject(&textBack);
    const COLORREF oldBk = pDC->SetBkColor(back);
    const COLORREF oldText =
        pDC->SetTextColor(Brightness(back) > 128 ? ctrlkitData.clrWindowText : ctrlkitData.clrCaptionText);
    DrawState(pDC, at, extent, item->m_strName, disabled ? DSS_DISABLED : 0, turn);
    // The DC serves the next tab too, so its colours and brush are put back, the brush before
    // textBack is destroyed.
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBk);
    pDC->SelectObject(old);
}

CProjectItem* CProjectBar::HitTest(CPoint point) const
{
    // The strip is tested first because the last shown tab may reach beyond it. Disabled items are
    // found as well; the callers turn them away.
    if (!m_rect.PtInRect(point))
        return nullptr;
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[i]->Has(PROJECTITEM_SHOWN) && m_items[i]->m_rect.PtInRect(point))
            return m_items[i];
    return nullptr;
}

int CProjectBar::Scroll(CProjectItem* button)
{
    const int k = IndexOf(button);
    // Only m_nFirst moves here; the tabs' rectangles and the buttons' disabled flags follow with
    // the next Layout.
    if (!IsActive() || k < 0 || k >= PROJECTBAR_FIRST_TAB || button->Has(PROJECTITEM_DISABLED))
        return 0;
    const int count = GetItemCount();
    switch (k) {
    case prev10:
        // Ten back, but not into the buttons: from 20 to 10, from 12 to the first tab instead of
        // 2.
        m_nFirst =
            (m_nFirst < 10 || m_nFirst - 10 < PROJECTBAR_FIRST_TAB) ? PROJECTBAR_FIRST_TAB : m_nFirst - 10;
        break;
    case prev:
        if (m_nFirst > PROJECTBAR_FIRST_TAB)
            --m_nFirst;
        break;
    case next:
        if (m_nFirst + 1 < count)
            ++m_nFirst;
        break;
    default:
        // Moves on by ten or by the number of tabs not yet fully visible, whichever is less, and
        // never past the last tab. With 30 items, the first at 15 and the end at 25, it goes to
        // 20.
        m_nFirst = std::min(count - m_nEnd > 9 ? m_nFirst + 10 : m_nFirst + (count - m_nEnd), count - 1);
        break;
    }
    return 2;
}

// SendMessage returns only after the owner has handled the command, so the owner's handlers run in
// the middle of Select and see the bar as it is at that moment.
void CProjectBar::Notify(UINT id) const
{
    ::SendMessage(m_hOwner, WM_COMMAND, id, 0);
}

int CProjectBar::Select(int index, int direction)
{
    if (!m_hOwner || !::IsWindow(m_hOwner))
        return 0;
    if (CProjectItem* old = GetCurrentItem()) {
        // Sent while the old tab is still current, so that the owner can ask the bar which one is
        // being left.
        Notify(ID_PROJECTBAR_ITEM_DEACTIVATED);
        old->m_dwFlags &= ~PROJECTITEM_CURRENT;
    }
    // The walk goes over the tabs only: a scroll button never becomes current.
    const int count = GetItemCount();
    const int tabs = count - PROJECTBAR_FIRST_TAB;
    int taken = -1;
    // An index that is not a tab's selects nothing: the old tab is still deactivated and no tab
    // becomes current.
    if (index >= PROJECTBAR_FIRST_TAB && index < count) {
        int n = index;
        // The step limit ends the walk when all tabs are disabled. With 7 items, index 6 disabled
        // and direction 1, the walk wraps to 4. Direction 0 tries the given tab only.
        for (int step = 0; step <= tabs; ++step) {
            if (!m_items[n]->Has(PROJECTITEM_DISABLED)) {
                taken = n;
                break;
            }
            if (direction == 0)
                break;
            if (direction < 0)
                n = n == PROJECTBAR_FIRST_TAB ? count - 1 : n - 1;
            else
                n = n == count - 1 ? PROJECTBAR_FIRST_TAB : n + 1;
        }
    }
    // Must be set before the activation is sent, whose handler reads the new tab from the bar.
    m_nCurrent = taken;
    if (CProjectItem* item = GetCurrentItem()) {
        item->m_dwFlags |= PROJECTITEM_CURRENT;
        Notify(ID_PROJECTBAR_ITEM_ACTIVATED);
    }
    // Sent even if no tab could be taken, so the owner learns that the selection is now empty.
    Notify(ID_PROJECTBAR_ITEM_CHANGED);
    return EnsureCurrentVisible();
}

int CProjectBar::SelectById(const wchar_t* id)
{
    if (id && id[0]) {
        for (int i = PROJECTBAR_FIRST_TAB; i < GetItemCount(); ++i)
            if (std::wcscmp(m_items[i]->m_strId, id) == 0)
                return Select(i, 1);
    }
    // Without a match the search starts at the first tab, and Select itself walks on to one that
    // is enabled.
    for (int i = PROJECTBAR_FIRST_TAB; i < GetItemCount(); ++i)
        if (int result = Select(i, 1))
            return result;
    return 0;
}

int CProjectBar::EnsureCurrentVisible()
{
    const int count = GetItemCount();
    const CProjectItem* first = GetItem(m_nFirst);
    // The buttons are as thick as the tabs, so the thickness is read from a tab's rectangle, or
    // from the strip's inside when there is no such tab. Both date from the last Layout.
    const int button = first && m_nFirst >= PROJECTBAR_FIRST_TAB
                           ? (IsHorizontal() ? first->m_rect.Height() : first->m_rect.Width())
                           : (IsHorizontal() ? m_rect.Height() - m_padding.top - m_padding.bottom
                                             : m_rect.Width() - m_padding.left - m_padding.right);
    int available = AvailableLength(button);
    // The window is the range from c up to but not including i. It starts empty at the current
    // tab, or at the first tab when none is current.
    int i = m_nCurrent >= PROJECTBAR_FIRST_TAB && m_nCurrent < count ? m_nCurrent : PROJECTBAR_FIRST_TAB;
    int c = i;
    // Grow a window of tabs round the current one, forward and backward in turn, while it fits.
    bool grew = true;
    while (grew) {
        grew = false;
        // The first pass takes in the current tab itself. With tabs of 50, a gap of 2, room for
        // 170 and tab 6 current, 6, 5 and 7 come in and leave 14; tab 4 needs 52, so the window is
        // 5 up to 8.
        if (i < count) {
            const int cost = Length(m_items[i]) + m_nGap;
            if (available - cost < 0)
                break;
            available -= cost;
            ++i;
            grew = true;
        }
        if (c > PROJECTBAR_FIRST_TAB) {
            const int cost = Length(m_items[c - 1]) + m_nGap;
            if (available - cost < 0)
                break;
            available -= cost;
            --c;
            grew = true;
        }
    }
    // The same window as before needs no new layout, only a repaint for the changed current tab.
    if (m_nFirst == c && m_nEnd == i)
        return 1;
    m_nFirst = c;
    m_nEnd = i;
    return 2;
}

int CProjectBar::OnMouseMove(CPoint point)
{
    if (!IsActive())
        return 0;
    CProjectItem* hot = HitTest(point);
    // Moves within one item cost no repaint. A point outside the strip gives null, which clears
    // the highlight.
    if (hot == m_pHot)
        return 0;
    SetItemFlag(m_pHot, FALSE, PROJECTITEM_HOT);
    SetItemFlag(hot, TRUE, PROJECTITEM_HOT);
    m_pHot = hot;
    return 1;
}

int CProjectBar::OnLButtonDown(CPoint point)
{
    // The item comes from the last OnMouseMove, not from the point, so a move to this place must
    // have been handled before.
    if (!IsActive() || !m_pHot || m_pHot->Has(PROJECTITEM_DISABLED))
        return 0;
    if (IsScrollButton(m_pHot)) {
        // A scroll button acts on the press and is then held for OnRepeat; a tab is only
        // remembered and is selected on release.
        Scroll(m_pHot);
        m_pRepeat = m_pHot;
        return 2;
    }
    m_pPressed = m_pHot;
    return 1;
}

int CProjectBar::OnLButtonUp(CPoint point)
{
    m_pRepeat = nullptr;
    if (!IsActive() || !m_pPressed)
        return 0;
    CProjectItem* pressed = m_pPressed;
    // Released anywhere, the press is over: a later press elsewhere must not select this tab.
    m_pPressed = nullptr;
    if (m_pHot != pressed)
        return 0;
    const int index = IndexOf(pressed);
    // Direction 0, since a click means this tab and no neighbour. Clicking the current tab again
    // goes through the full deactivation and activation.
    return index >= PROJECTBAR_FIRST_TAB ? Select(index, 0) : 0;
}

int CProjectBar::OnRepeat()
{
    // Scrolling pauses while the pointer is off the held button and goes on when it returns. It
    // stops at the end of the tabs, where Layout disables the button.
    if (!IsActive() || !m_pRepeat || m_pHot != m_pRepeat || m_pRepeat->Has(PROJECTITEM_DISABLED))
        return 0;
    return Scroll(m_pRepeat);
}

void CProjectBar::CancelPress()
{
    // After this a release selects nothing and no repeat scrolls; the highlight under the pointer
    // is kept.
    m_pPressed = nullptr;
    m_pRepeat = nullptr;
}
