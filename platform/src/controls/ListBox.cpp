// The list box control, and the drop-down list of combo boxes (class ComboLBox, style LBS_COMBOBOX).
#include "ControlCommon.h"
#include "ListBoxPrivate.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace platform::controls {

namespace {

// Keeps a list of items for one window and answers the list box messages that fill, search,
// select, scroll and draw it. ListBoxProc fetches the window's ListBoxState and hands most work to
// the helpers above it, which read the window style afresh to choose between single, multiple and
// extended selection and between own and owner drawing. Mouse and keyboard input ends in
// SelectSingle or SelectRange, then a repaint and, when the selection changed, LBN_SELCHANGE.
// Messages to the parent can run foreign code, so after some of them the window is checked before
// the state is touched again.
struct Item
{
    std::wstring text;
    // The caller's value for the item. In an owner-drawn list without strings it takes the place
    // of the text and is what Find and GetText work with.
    ULONG_PTR data = 0;
    // Read only in multiple and extended lists; a single-selection list goes by ListBoxState::sel
    // instead, so the two must not be mixed.
    bool selected = false;
    // Filled in by MeasureItem or LB_SETITEMHEIGHT, and used only with LBS_OWNERDRAWVARIABLE;
    // other lists take the common itemHeight.
    int height = 0;
};

// An index of -1 means none. Insert and Delete shift sel, caret and anchor together so that they
// keep naming the same items; another stored item index would have to be shifted there too.
struct ListBoxState
{
    std::vector<Item> items;
    int sel = -1;    // the selection of a single-selection list
    int caret = -1;  // the item with the focus rectangle
    int anchor = -1; // where a range selection starts
    // Index of the first visible item. Scrolling is by whole items, and SetTop, Delete and WM_SIZE
    // clamp it to the range 0 to MaxTop.
    int top = 0;
    int itemHeight = 16;
    HFONT font = nullptr;
    bool focus = false;
    // True between a button press in the list and its release or the loss of the capture; outside
    // combo box lists, mouse moves select only while it is set.
    bool tracking = false;
    bool frameTracking = false; // an open combo box list following a press on its scroll bar
    bool vscroll = false;       // made with WS_VSCROLL (hiding the bar takes the style away)
};

bool IsMulti(DWORD style)
{
    return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

bool IsOwnerDraw(DWORD style)
{
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// An owner-drawn list stores text only if it asks for it with LBS_HASSTRINGS. Where this is false,
// the lParam of add, insert and find messages is a plain value and must not be read as a pointer.
bool HasStrings(DWORD style)
{
    return !IsOwnerDraw(style) || (style & LBS_HASSTRINGS);
}

bool IsComboList(HWND hwnd)
{
    return (StyleOf(hwnd) & LBS_COMBOBOX) != 0;
}

int Count(const ListBoxState* s)
{
    return static_cast<int>(s->items.size());
}

// The cast to a signed type makes a WPARAM of -1 fail the first test instead of looking like a
// huge index.
bool Valid(const ListBoxState* s, WPARAM index)
{
    return static_cast<INT_PTR>(index) >= 0 && static_cast<INT_PTR>(index) < Count(s);
}

// An index out of range gets the common height, which lets ItemRect answer for item 0 of an empty
// list.
int HeightOf(HWND hwnd, const ListBoxState* s, int index)
{
    if ((StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE) && index >= 0 && index < Count(s))
        return s->items[static_cast<size_t>(index)].height;
    return s->itemHeight;
}

// Measures from the top item, which sits at y = 0. Items above it get negative coordinates: with
// 16-pixel rows and top = 3, item 5 starts at 32 and item 1 at -32. Nothing is clipped to the
// client area.
RECT ItemRect(HWND hwnd, const ListBoxState* s, int index)
{
    RECT client;
    GetClientRect(hwnd, &client);
    int y = 0;
    if (index >= s->top)
        for (int i = s->top; i < index; ++i)
            y += HeightOf(hwnd, s, i);
    else
        for (int i = index; i < s->top; ++i)
            y -= HeightOf(hwnd, s, i);
    return RECT{0, y, client.right, y + HeightOf(hwnd, s, index)};
}

// Items that fit wholly from the top index (at least one).
int PageSize(HWND hwnd, const ListBoxState* s)
{
    RECT client;
    GetClientRect(hwnd, &client);
    int n = 0;
    int y = 0;
    for (int i = s->top; i < Count(s); ++i) {
        y += HeightOf(hwnd, s, i);
        if (y > client.bottom)
            break;
        ++n;
    }
    // Reached when the list is empty or its top item is taller than the window. The common height
    // then gives an estimate, for example 50 / 16 = 3 rows.
    if (n == 0 && s->itemHeight > 0)
        n = std::max(1, static_cast<int>(client.bottom / s->itemHeight));
    return std::max(1, n);
}

// The largest top index that still fills the window, found by adding heights from the last item
// upwards. With 10 items of 16 pixels and a client height of 50, three rows fit (48), so the
// answer is 7.
int MaxTop(HWND hwnd, const ListBoxState* s)
{
    RECT client;
    GetClientRect(hwnd, &client);
    int y = 0;
    int i = Count(s);
    while (i > 0 && y + HeightOf(hwnd, s, i - 1) <= client.bottom) {
        y += HeightOf(hwnd, s, i - 1);
        --i;
    }
    // If even the last item is too tall to fit, the loop leaves i at Count, which is no item; this
    // brings it back to the last one. An empty list gives 0.
    return std::min(i, std::max(0, Count(s) - 1));
}

// Must run after a change to the item count, the heights, the window size or the top index, since
// the scroll bar holds its own copy of these values.
void UpdateScroll(HWND hwnd, ListBoxState* s)
{
    DWORD style = StyleOf(hwnd);
    if (!s->vscroll)
        return;
    // Windows limits the thumb to maximum - page + 1. For 10 items and a page of 3 that is 9 - 3 +
    // 1 = 7, the same as MaxTop for equal heights. A page that covers the range hides the bar.
    SCROLLINFO si{sizeof(SCROLLINFO),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, Count(s) - 1),
                  static_cast<UINT>(PageSize(hwnd, s)),
                  s->top,
                  0};
    // Keeps a bar with nothing to scroll in place but greyed, instead of hiding it.
    if (style & LBS_DISABLENOSCROLL)
        si.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// Only invalidates the window; the drawing happens at the next WM_PAINT. With LBS_NOREDRAW the
// caller has to ask for the repaint.
void Redraw(HWND hwnd)
{
    if (!(StyleOf(hwnd) & LBS_NOREDRAW))
        InvalidateRect(hwnd, nullptr, TRUE);
}

// Takes any number, even a negative one or one past the end, so callers can add or subtract a page
// without checking. The early return avoids a repaint when the list is already at its limit.
void SetTop(HWND hwnd, ListBoxState* s, int top)
{
    top = std::clamp(top, 0, MaxTop(hwnd, s));
    if (top == s->top)
        return;
    s->top = top;
    UpdateScroll(hwnd, s);
    Redraw(hwnd);
}

// Scrolls as little as possible: an item above the top becomes the top, and one below comes to
// rest at the bottom edge.
void EnsureVisible(HWND hwnd, ListBoxState* s, int index)
{
    if (index < 0 || index >= Count(s))
        return;
    if (index < s->top) {
        SetTop(hwnd, s, index);
        return;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    int top = s->top;
    // Raises the top until the rows from it to the item fit. With 16-pixel rows, a client height
    // of 50, top = 0 and index = 5, the sums are 96, 80, 64 and 48, so the top becomes 3. For an
    // item taller than the window the loop ends with that item at the top.
    while (top < index) {
        int y = 0;
        for (int i = top; i <= index; ++i)
            y += HeightOf(hwnd, s, i);
        if (y <= client.bottom)
            break;
        ++top;
    }
    SetTop(hwnd, s, top);
}

// The index must be valid, because a multiple-selection list reads the item without a check.
bool IsSelected(HWND hwnd, const ListBoxState* s, int index)
{
    if (IsMulti(StyleOf(hwnd)))
        return s->items[static_cast<size_t>(index)].selected;
    return index == s->sel;
}

// Without LBS_NOTIFY the parent hears nothing of selection, focus or double clicks.
void Notify(HWND hwnd, UINT code)
{
    if (StyleOf(hwnd) & LBS_NOTIFY)
        NotifyParent(hwnd, code);
}

// The index must name an existing item. An owner-drawn row is left to the parent, which gets the
// state flags and the item's data; the colours and the focus rectangle below apply only to rows
// drawn here.
void DrawItem(HWND hwnd, ListBoxState* s, HDC dc, int index, UINT action)
{
    DWORD style = StyleOf(hwnd);
    RECT r = ItemRect(hwnd, s, index);
    bool selected = IsSelected(hwnd, s, index);
    bool hasFocus = s->focus && index == s->caret;
    if (IsOwnerDraw(style)) {
        UINT state = 0;
        if (selected)
            state |= ODS_SELECTED;
        if (hasFocus)
            state |= ODS_FOCUS;
        if (!IsWindowEnabled(hwnd))
            state |= ODS_DISABLED;
        SendDrawItem(hwnd, ODT_LISTBOX, static_cast<UINT>(index), action, state, dc, r,
                     s->items[static_cast<size_t>(index)].data);
        return;
    }
    const Item& item = s->items[static_cast<size_t>(index)];
    // Saved and put back because Paint uses one device context for the rows; otherwise a
    // highlighted row would pass its colours on to the next.
    COLORREF oldText = GetTextColor(dc);
    COLORREF oldBk = GetBkColor(dc);
    if (selected) {
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    } else if (!IsWindowEnabled(hwnd)) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    // An opaque fill of the whole row, then the text in it.
    ExtTextOut(dc, r.left + 2, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, L"", 0, nullptr);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    // Tabs expand to the default stops, counted from the text's own left edge so that columns line
    // up from row to row.
    if (style & LBS_USETABSTOPS)
        TabbedTextOut(dc, r.left + 2, r.top, item.text.c_str(), static_cast<int>(item.text.size()), 0,
                      nullptr, r.left + 2);
    else
        TextOut(dc, r.left + 2, r.top, item.text.c_str(), static_cast<int>(item.text.size()));
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    // DrawFocusRect inverts pixels, so it has to come after the fill and the text, and drawing it
    // twice would erase it.
    if (hasFocus)
        DrawFocusRect(dc, &r);
}

void Paint(HWND hwnd, ListBoxState* s, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    HGDIOBJ oldFont = SelectObject(dc, EffectiveFont(s->font));
    HBRUSH brush = ControlBrush(hwnd, dc, WM_CTLCOLORLISTBOX);
    FillRect(dc, &client, brush);
    int y = 0;
    // Goes on until a row starts below the window, so a partly visible last row is drawn too. A
    // client height of 50 with 16-pixel rows draws four, though PageSize counts three.
    for (int i = s->top; i < Count(s) && y < client.bottom; ++i) {
        DrawItem(hwnd, s, dc, i, ODA_DRAWENTIRE);
        y += HeightOf(hwnd, s, i);
    }
    // An empty list with the focus shows the rectangle where its first row would be, so that the
    // user can see where the keyboard goes.
    if (s->focus && Count(s) == 0 && !IsOwnerDraw(StyleOf(hwnd))) {
        RECT r{0, 0, client.right, s->itemHeight};
        DrawFocusRect(dc, &r);
    }
    SelectObject(dc, oldFont);
}

// Compares character by character after towlower, not by the user's language rules. If one text
// begins the other, the shorter comes first: "ab" sorts before "ABC". Sorting and searching share
// this order.
int CompareNoCase(const std::wstring& a, const std::wstring& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        wint_t x = std::towlower(a[i]), y = std::towlower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// Compares an item not yet in the list with one that is. A negative result puts the new item
// first. Lists without strings ask the parent, which has to order the two data values itself.
int CompareItems(HWND hwnd, const ListBoxState* s, const Item& a, int indexB)
{
    DWORD style = StyleOf(hwnd);
    const Item& b = s->items[static_cast<size_t>(indexB)];
    if (HasStrings(style))
        return CompareNoCase(a.text, b.text);
    COMPAREITEMSTRUCT cis{};
    cis.CtlType = ODT_LISTBOX;
    cis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    cis.hwndItem = hwnd;
    // The new item has no index yet, so the parent gets -1 and must go by itemData1.
    cis.itemID1 = static_cast<UINT>(-1);
    cis.itemData1 = a.data;
    cis.itemID2 = static_cast<UINT>(indexB);
    cis.itemData2 = b.data;
    return static_cast<int>(
        SendMessage(NotifyTarget(hwnd), WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis)));
}

void MeasureItem(HWND hwnd, ListBoxState* s, int index, Item& item)
{
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    mis.itemID = static_cast<UINT>(index);
    // The common height goes in as the default and is kept if the parent leaves the field alone or
    // there is no parent.
    mis.itemHeight = static_cast<UINT>(s->itemHeight);
    mis.itemData = item.data;
    RECT client;
    GetClientRect(hwnd, &client);
    mis.itemWidth = static_cast<UINT>(client.right);
    if (HWND parent = NotifyTarget(hwnd))
        SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    item.height = static_cast<int>(mis.itemHeight);
}

// Stores a copy of the text, or the bare value for a list without strings, and returns the index
// the item ended up at. In the unsorted case a negative index appends.
LRESULT Insert(HWND hwnd, ListBoxState* s, int index, LPARAM lParam, bool sorted)
{
    DWORD style = StyleOf(hwnd);
    Item item;
    if (HasStrings(style))
        item.text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
    else
        item.data = static_cast<ULONG_PTR>(lParam);
    if (sorted) {
        index = 0;
        // A linear search that passes equal items, so duplicates stay in the order they were
        // added: adding "Apple" to "apple", "banana" gives index 1. It relies on the existing
        // items being in order already.
        while (index < Count(s) && CompareItems(hwnd, s, item, index) >= 0)
            ++index;
    } else if (index < 0 || index > Count(s)) {
        index = Count(s);
    }
    // The parent is asked before the item joins the list, with the index the item is about to
    // take, so the height is known when the scroll bar is updated.
    if (style & LBS_OWNERDRAWVARIABLE)
        MeasureItem(hwnd, s, index, item);
    s->items.insert(s->items.begin() + index, std::move(item));
    // Items from the insertion point on move down by one. With sel = 2, an insert at 1 or 2 makes
    // it 3, while an insert at 3 leaves it. A value of -1 is below any index and stays.
    for (int* at : {&s->sel, &s->caret, &s->anchor})
        if (*at >= index)
            ++*at;
    UpdateScroll(hwnd, s);
    Redraw(hwnd);
    return index;
}

// Lets the parent of an owner-drawn list free what the item's data refers to. Call it while the
// item is still in the list, since the data is read from there.
void SendDeleteItem(HWND hwnd, const ListBoxState* s, int index)
{
    if (!IsOwnerDraw(StyleOf(hwnd)))
        return;
    DELETEITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemID = static_cast<UINT>(index);
    dis.hwndItem = hwnd;
    dis.itemData = s->items[static_cast<size_t>(index)].data;
    if (HWND parent = NotifyTarget(hwnd))
        SendMessage(parent, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// Returns the number of items left, or LB_ERR for a bad index. It sends no LBN_SELCHANGE, even if
// the selected item goes.
LRESULT Delete(HWND hwnd, ListBoxState* s, WPARAM wParam)
{
    if (!Valid(s, wParam))
        return LB_ERR;
    int index = static_cast<int>(wParam);
    SendDeleteItem(hwnd, s, index);
    s->items.erase(s->items.begin() + index);
    for (int* at : {&s->sel, &s->caret, &s->anchor}) {
        // Deleting the selected item leaves nothing selected, but the caret and the anchor pass to
        // the item that moves into its place. Deleting the last of 5 items gives min(4, 3) = 3,
        // and deleting the only item gives -1.
        if (*at == index)
            *at = at == &s->sel ? -1 : std::min(index, Count(s) - 1);
        else if (*at > index)
            --*at;
    }
    // With fewer items the old top may leave empty space at the end. The clamp has to follow the
    // erase because MaxTop counts the items.
    s->top = std::clamp(s->top, 0, MaxTop(hwnd, s));
    UpdateScroll(hwnd, s);
    Redraw(hwnd);
    return Count(s);
}

void Reset(HWND hwnd, ListBoxState* s)
{
    // The parent is told about the items before any is removed, so the indexes it receives are the
    // ones it knows.
    for (int i = 0; i < Count(s); ++i)
        SendDeleteItem(hwnd, s, i);
    s->items.clear();
    s->sel = s->caret = s->anchor = -1;
    s->top = 0;
    UpdateScroll(hwnd, s);
    Redraw(hwnd);
}

// Begins after the start item and wraps round, so the start item is tried last. Lists without
// strings compare the data value, whether exact or not.
int Find(HWND hwnd, const ListBoxState* s, WPARAM start, LPARAM lParam, bool exact)
{
    int n = Count(s);
    if (n == 0)
        return LB_ERR;
    bool strings = HasStrings(StyleOf(hwnd));
    std::wstring wanted = strings && lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
    int first = static_cast<int>(static_cast<INT_PTR>(start));
    // A start of -1 or out of range becomes -1, which makes the search begin at item 0.
    if (first < -1 || first >= n)
        first = -1;
    for (int k = 1; k <= n; ++k) {
        // With n = 5 and first = 3 the order is 4, 0, 1, 2, 3; with first = -1 it is 0 to 4.
        int i = (first + k) % n;
        const Item& item = s->items[static_cast<size_t>(i)];
        if (!strings) {
            if (item.data == static_cast<ULONG_PTR>(lParam))
                return i;
        } else if (exact ? CompareNoCase(item.text, wanted) == 0 : StartsWithNoCase(item.text, wanted)) {
            return i;
        }
    }
    return LB_ERR;
}

void SetCaret(HWND hwnd, ListBoxState* s, int index)
{
    if (index == s->caret)
        return;
    s->caret = index;
    Redraw(hwnd);
}

// Single selection; returns whether it changed.
bool SelectSingle(HWND hwnd, ListBoxState* s, int index)
{
    // The caret follows the selection even when the selection stays the same. An index of -1
    // clears both.
    s->caret = index;
    if (index == s->sel)
        return false;
    s->sel = index;
    Redraw(hwnd);
    return true;
}

// Selects the items between two indexes given in either order. With `only` the rest are cleared,
// otherwise they keep their state: item 1 selected and a range of 4 to 2 leaves 2, 3, 4 with
// `only`, and 1, 2, 3, 4 without. The result says whether any item changed, which decides on the
// notification.
bool SelectRange(HWND hwnd, ListBoxState* s, int from, int to, bool only)
{
    if (from > to)
        std::swap(from, to);
    bool changed = false;
    for (int i = 0; i < Count(s); ++i) {
        bool inRange = i >= from && i <= to;
        bool want = inRange ? true : (only ? false : s->items[static_cast<size_t>(i)].selected);
        if (s->items[static_cast<size_t>(i)].selected != want) {
            s->items[static_cast<size_t>(i)].selected = want;
            changed = true;
        }
    }
    if (changed)
        Redraw(hwnd);
    return changed;
}

// The item under a client point; `outside` when the point is below the last item or beside the box.
int ItemFromPoint(HWND hwnd, const ListBoxState* s, POINT p, bool* outside)
{
    RECT client;
    GetClientRect(hwnd, &client);
    *outside = !PtInRect(&client, p);
    if (Count(s) == 0) {
        *outside = true;
        return 0;
    }
    // A point above the window gives the item just above the top one, so that dragging upwards
    // scrolls by one item for each mouse move.
    if (p.y < 0) {
        *outside = true;
        return std::max(0, s->top - 1);
    }
    int y = 0;
    // Walks down from the top item and does not stop at the window's edge, so a point below the
    // window can name a hidden item. With top = 3 and 16-pixel rows, y = 40 gives item 5.
    for (int i = s->top; i < Count(s); ++i) {
        int h = HeightOf(hwnd, s, i);
        if (p.y < y + h)
            return i;
        y += h;
    }
    *outside = true;
    return Count(s) - 1;
}

// A click or drag on an item, with the keys held.
void MouseSelect(HWND hwnd, ListBoxState* s, int index, UINT keys, bool first, bool notify = true)
{
    DWORD style = StyleOf(hwnd);
    if (style & LBS_NOSEL)
        return;
    bool changed = false;
    if (style & LBS_EXTENDEDSEL) {
        if (keys & MK_SHIFT) {
            if (s->anchor < 0)
                s->anchor = index;
            // Shift selects from the anchor to the item and leaves the anchor, so further Shift
            // clicks grow or shrink the same range. With Ctrl held as well, items outside the
            // range stay selected.
            changed = SelectRange(hwnd, s, s->anchor, index, !(keys & MK_CONTROL));
        } else if ((keys & MK_CONTROL) && first) {
            // Ctrl and a click toggle one item and leave the others, and the next Shift range
            // starts here.
            s->items[static_cast<size_t>(index)].selected = !s->items[static_cast<size_t>(index)].selected;
            s->anchor = index;
            changed = true;
            Redraw(hwnd);
        } else if (!(keys & MK_CONTROL)) {
            if (first)
                s->anchor = index;
            changed = SelectRange(hwnd, s, s->anchor, index, true);
        }
        SetCaret(hwnd, s, index);
    } else if (style & LBS_MULTIPLESEL) {
        if (first) {
            s->items[static_cast<size_t>(index)].selected = !s->items[static_cast<size_t>(index)].selected;
            changed = true;
            Redraw(hwnd);
        }
        SetCaret(hwnd, s, index);
    } else {
        changed = SelectSingle(hwnd, s, index);
    }
    if (changed && notify)
        Notify(hwnd, LBN_SELCHANGE);
}

void KeyMove(HWND hwnd, ListBoxState* s, WPARAM key)
{
    int n = Count(s);
    if (n == 0)
        return;
    int page = PageSize(hwnd, s);
    // With no caret, Down and Page Down start from -1, so that Down lands on item 0 and not on
    // item 1.
    int from = s->caret < 0 ? (key == VK_DOWN || key == VK_NEXT ? -1 : 0) : s->caret;
    int to;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        to = from - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        to = from + 1;
        break;
    case VK_PRIOR:
        // One row less than a page, so that a row of the old view stays in sight: with a page of
        // 3, Page Up from item 6 goes to 4. A page of one row still moves by one.
        to = from - (page - 1 > 0 ? page - 1 : 1);
        break;
    case VK_NEXT:
        to = from + (page - 1 > 0 ? page - 1 : 1);
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = n - 1;
        break;
    default:
        return;
    }
    to = std::clamp(to, 0, n - 1);
    DWORD style = StyleOf(hwnd);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool changed = false;
    if (style & LBS_EXTENDEDSEL) {
        if (shift) {
            // The first Shift move fixes the anchor at the item being left, so that item is part
            // of the range.
            if (s->anchor < 0)
                s->anchor = from < 0 ? to : from;
            // With Ctrl but no Shift neither branch runs: only the caret moves, and the selection
            // stays.
            changed = SelectRange(hwnd, s, s->anchor, to, !ctrl);
        } else if (!ctrl) {
            s->anchor = to;
            changed = SelectRange(hwnd, s, to, to, true);
        }
        SetCaret(hwnd, s, to);
    } else if (style & LBS_MULTIPLESEL) {
        // Arrow keys move the caret alone here; the space bar toggles the item under it.
        SetCaret(hwnd, s, to);
    } else if (!(style & LBS_NOSEL)) {
        changed = SelectSingle(hwnd, s, to);
    }
    EnsureVisible(hwnd, s, to);
    if (changed)
        Notify(hwnd, LBN_SELCHANGE);
}

// A key that names an item (its first letter, or the parent's answer to it) moves there: the caret
// and the selection in an extended list, the caret alone in a multiple-selection list, the selection
// in a single one.
void SelectTypedItem(HWND hwnd, ListBoxState* s, int index)
{
    DWORD style = StyleOf(hwnd);
    bool changed = false;
    if (style & LBS_EXTENDEDSEL) {
        s->anchor = index;
        changed = SelectRange(hwnd, s, index, index, true);
        SetCaret(hwnd, s, index);
    } else if (style & LBS_MULTIPLESEL) {
        SetCaret(hwnd, s, index);
    } else {
        changed = SelectSingle(hwnd, s, index);
    }
    EnsureVisible(hwnd, s, index);
    if (changed)
        Notify(hwnd, LBN_SELCHANGE);
}

void CharSelect(HWND hwnd, ListBoxState* s, wchar_t c)
{
    if (!HasStrings(StyleOf(hwnd)) || Count(s) == 0)
        return;
    wchar_t prefix[2] = {c, 0};
    // The search starts after the caret, so pressing the same letter again steps through the items
    // that begin with it and wraps at the end. A caret of -1 survives the cast to WPARAM and back,
    // and means a start at item 0.
    int index = Find(hwnd, s, static_cast<WPARAM>(s->caret), reinterpret_cast<LPARAM>(prefix), false);
    if (index == LB_ERR)
        return;
    SelectTypedItem(hwnd, s, index);
}

// The message carries no buffer size, so the caller's buffer must hold the text and its
// terminating zero, one more than the length returned here and by LB_GETTEXTLEN. A list without
// strings writes the data value instead and returns its size in bytes.
LRESULT GetText(HWND hwnd, const ListBoxState* s, WPARAM index, LPARAM buffer)
{
    if (!Valid(s, index))
        return LB_ERR;
    const Item& item = s->items[index];
    if (!HasStrings(StyleOf(hwnd))) {
        if (buffer)
            *reinterpret_cast<ULONG_PTR*>(buffer) = item.data;
        return sizeof(ULONG_PTR);
    }
    if (buffer) {
        auto* out = reinterpret_cast<wchar_t*>(buffer);
        std::copy(item.text.begin(), item.text.end(), out);
        out[item.text.size()] = 0;
    }
    return static_cast<LRESULT>(item.text.size());
}

// With LBS_WANTKEYBOARDINPUT the parent sees keys first (WM_VKEYTOITEM; WM_CHARTOITEM for lists
// without strings): -2 means it handled the key, -1 leaves it to the list, an index moves the caret
// there. Returns whether the list is done with the key.
bool AskParentAboutKey(HWND hwnd, ListBoxState* s, UINT message, WPARAM key)
{
    if (!(StyleOf(hwnd) & LBS_WANTKEYBOARDINPUT) || IsComboList(hwnd))
        return false;
    HWND parent = NotifyTarget(hwnd);
    if (!parent)
        return false;
    LRESULT r = SendMessage(parent, message, MAKEWPARAM(LOWORD(key), static_cast<WORD>(s->caret)),
                            reinterpret_cast<LPARAM>(hwnd));
    // The parent may destroy the list while it handles the message. The state must not be touched
    // then, so the window test comes first and the key counts as handled.
    if (!IsWindow(hwnd) || r == -2)
        return true;
    if (r < 0 || r >= Count(s))
        return false;
    int index = static_cast<int>(r);
    SelectTypedItem(hwnd, s, index);
    return true;
}

} // namespace

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListBoxState* s = StateFor<ListBoxState>(hwnd, message);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // The creation parameter of a combo box's list is kept as a window property until
        // WM_NCDESTROY removes it.
        if (cs && (cs->style & LBS_COMBOBOX) && cs->lpCreateParams)
            SetProp(hwnd, COMBO_OF_LIST_PROP, cs->lpCreateParams);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE: {
        s->vscroll = (reinterpret_cast<CREATESTRUCT*>(lParam)->style & WS_VSCROLL) != 0;
        s->itemHeight = LineHeight(hwnd, s->font);
        // A fixed-height owner-drawn list is measured once for all its items, using an empty item
        // with index 0; a height of zero or less is ignored in favour of the font's line height.
        if (StyleOf(hwnd) & LBS_OWNERDRAWFIXED) {
            Item probe;
            MeasureItem(hwnd, s, 0, probe);
            s->itemHeight = probe.height > 0 ? probe.height : s->itemHeight;
        }
        UpdateScroll(hwnd, s);
        return 0;
    }
    case WM_NCDESTROY:
        // The items still in the list are reported to the parent before DetachState, as the loop
        // needs the state.
        if (IsOwnerDraw(StyleOf(hwnd)))
            for (int i = 0; i < Count(s); ++i)
                SendDeleteItem(hwnd, s, i);
        DetachState<ListBoxState>(hwnd);
        RemoveProp(hwnd, COMBO_OF_LIST_PROP);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // A new font sets the row height, except where the parent has already chosen it through
        // WM_MEASUREITEM.
        if (!(StyleOf(hwnd) & LBS_OWNERDRAWFIXED) || !s->itemHeight)
            s->itemHeight = LineHeight(hwnd, s->font);
        UpdateScroll(hwnd, s);
        if (LOWORD(lParam))
            Redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SIZE:
        s->top = std::clamp(s->top, 0, MaxTop(hwnd, s));
        UpdateScroll(hwnd, s);
        return 0;
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd, message, wParam, [&](HDC dc) { Paint(hwnd, s, dc); });
    case WM_SETFOCUS:
        s->focus = true;
        // Gives the keyboard a starting point without selecting anything: the caret goes to the
        // selected item, or to the first.
        if (s->caret < 0 && Count(s) > 0)
            s->caret = s->sel >= 0 ? s->sel : 0;
        Redraw(hwnd);
        Notify(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focus = false;
        Redraw(hwnd);
        Notify(hwnd, LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        bool outside = false;
        int index = ItemFromPoint(hwnd, s, p, &outside);
        if (IsComboList(hwnd)) {
            RECT client;
            GetClientRect(hwnd, &client);
            // An open combo box list holds the capture, so presses anywhere on the screen can
            // arrive here. Those outside the client area are either on the list's own frame or a
            // reason to close it.
            if (!PtInRect(&client, p)) {
                POINT screen = p;
                ClientToScreen(hwnd, &screen);
                RECT frame;
                GetWindowRect(hwnd, &frame);
                if (PtInRect(&frame, screen)) {
                    // The list's own scroll bar: track it, then hold the capture again.
                    LRESULT hit = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
                    // DefWindowProc takes the capture for the scroll bar and returns only when the
                    // button is up. The flag must be set beforehand, or WM_CAPTURECHANGED would
                    // take this for a loss of the capture and close the list.
                    s->frameTracking = true;
                    DefWindowProc(hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit),
                                  MAKELPARAM(screen.x, screen.y));
                    // The list may be gone after the scrolling, so this test has to come before
                    // the state is used again.
                    if (!IsWindow(hwnd))
                        return 0;
                    s->frameTracking = false;
                    if (IsWindowVisible(hwnd))
                        SetCapture(hwnd);
                    return 0;
                }
                // FALSE tells the combo box to close the list without taking the marked item.
                SendMessage(NotifyTarget(hwnd), CBX_LISTDONE, FALSE, 0);
                return 0;
            }
            s->tracking = true;
            // The open list of a combo box marks the item under the mouse; the choice is made when it closes.
            if (!outside)
                MouseSelect(hwnd, s, index, 0, true, false);
            return 0;
        }
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        // SetFocus sends focus messages whose handlers may destroy the list; the window test comes
        // first because Count reads the state.
        if (!IsWindow(hwnd) || Count(s) == 0)
            return 0;
        // With the capture the list goes on receiving moves and the release when the mouse leaves
        // the window, which dragging depends on.
        SetCapture(hwnd);
        s->tracking = true;
        // A press on the empty space below the last item selects that item, as ItemFromPoint
        // returns it there.
        if (!outside || p.y >= 0)
            MouseSelect(hwnd, s, index, static_cast<UINT>(wParam), true);
        return 0;
    }
    case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        bool outside = false;
        int index = ItemFromPoint(hwnd, s, p, &outside);
        if (IsComboList(hwnd)) {
            // The open list follows the mouse while it is over it.
            if (!outside && Count(s) > 0)
                MouseSelect(hwnd, s, index, 0, false, false);
            return 0;
        }
        if (!s->tracking || Count(s) == 0)
            return 0;
        DWORD style = StyleOf(hwnd);
        // In a multiple-selection list a press toggles one item, and dragging does nothing more.
        if (style & LBS_MULTIPLESEL)
            return 0;
        // While the mouse is outside the window, the index lies beyond the visible rows, so this
        // call is what scrolls the list during a drag.
        EnsureVisible(hwnd, s, index);
        // In an extended list a drag acts like a Shift click: the range runs from the item pressed
        // to the current one. Ctrl is removed so that the range can shrink again when the mouse
        // turns back.
        MouseSelect(hwnd, s, index,
                    (static_cast<UINT>(wParam) & ~MK_CONTROL) | ((style & LBS_EXTENDEDSEL) ? MK_SHIFT : 0),
                    false);
        return 0;
    }
    case WM_LBUTTONUP:
        if (IsComboList(hwnd)) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT client;
            GetClientRect(hwnd, &client);
            bool wasTracking = s->tracking;
            s->tracking = false;
            // A release over the list takes the marked item and closes it; one outside the client
            // area leaves the list open.
            if (PtInRect(&client, p) && (wasTracking || Count(s) > 0))
                SendMessage(NotifyTarget(hwnd), CBX_LISTDONE, TRUE, 0);
            return 0;
        }
        if (s->tracking) {
            s->tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        // The second press of a quick pair arrives as a double click, and an open combo box list
        // has to treat it like any other press.
        if (IsComboList(hwnd))
            return ListBoxProc(hwnd, WM_LBUTTONDOWN, wParam, lParam);
        Notify(hwnd, LBN_DBLCLK);
        return 0;
    case WM_CAPTURECHANGED:
        s->tracking = false;
        // An open combo box list that loses the capture to somebody else closes.
        if (IsComboList(hwnd) && !s->frameTracking && IsWindowVisible(hwnd) &&
            reinterpret_cast<HWND>(lParam) != hwnd)
            PostMessage(NotifyTarget(hwnd), CBX_LISTDONE, FALSE, 0);
        return 0;
    case WM_KEYDOWN:
        // The parent is asked before the list acts on the key, so it can replace even the arrow
        // keys.
        if (AskParentAboutKey(hwnd, s, WM_VKEYTOITEM, wParam))
            return 0;
        switch (wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            KeyMove(hwnd, s, wParam);
            return 0;
        case VK_SPACE:
            // Only LBS_MULTIPLESEL lists toggle with the space bar. The caret may still be -1,
            // which Valid rejects.
            if ((StyleOf(hwnd) & LBS_MULTIPLESEL) && Valid(s, static_cast<WPARAM>(s->caret))) {
                Item& item = s->items[static_cast<size_t>(s->caret)];
                item.selected = !item.selected;
                Redraw(hwnd);
                Notify(hwnd, LBN_SELCHANGE);
            }
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
    case WM_CHAR:
        if (!HasStrings(StyleOf(hwnd)) && AskParentAboutKey(hwnd, s, WM_CHARTOITEM, wParam))
            return 0;
        // Leaves out the space and control characters such as Enter, Tab and Backspace, which also
        // arrive as WM_CHAR.
        if (wParam > L' ')
            CharSelect(hwnd, s, static_cast<wchar_t>(wParam));
        return 0;
    case WM_VSCROLL: {
        int page = PageSize(hwnd, s);
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            SetTop(hwnd, s, s->top - 1);
            break;
        case SB_LINEDOWN:
            SetTop(hwnd, s, s->top + 1);
            break;
        case SB_PAGEUP:
            // The scroll bar moves by a full page, unlike Page Up and Page Down, which keep one
            // row in view.
            SetTop(hwnd, s, s->top - page);
            break;
        case SB_PAGEDOWN:
            SetTop(hwnd, s, s->top + page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            SetTop(hwnd, s, HIWORD(wParam));
            break;
        case SB_TOP:
            SetTop(hwnd, s, 0);
            break;
        case SB_BOTTOM:
            SetTop(hwnd, s, Count(s));
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_MOUSEWHEEL: {
        int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        // A positive line count moves towards the start of the list; SetTop stops at both ends.
        SetTop(hwnd, s, s->top - WheelLines(delta, PageSize(hwnd, s)));
        return 0;
    }
    case LB_ADDSTRING: {
        DWORD style = StyleOf(hwnd);
        return Insert(hwnd, s, -1, lParam, (style & LBS_SORT) != 0);
    }
    case LB_INSERTSTRING:
        // Only an index past the end is refused; an index equal to the count appends, and so does
        // -1. LBS_SORT is not applied, so the item stays where the caller puts it.
        if (static_cast<INT_PTR>(wParam) > Count(s))
            return LB_ERR;
        return Insert(hwnd, s, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam, false);
    case LB_DELETESTRING:
        return Delete(hwnd, s, wParam);
    case LB_RESETCONTENT:
        Reset(hwnd, s);
        return 0;
    case LB_GETCOUNT:
        return Count(s);
    case LB_GETCURSEL:
        // Multiple-selection lists have no single selection, so they report the caret instead.
        if (IsMulti(StyleOf(hwnd)))
            return s->caret;
        return s->sel;
    case LB_SETCURSEL: {
        if (IsMulti(StyleOf(hwnd)))
            return LB_ERR;
        int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        // An index of -1, the usual way to clear the selection, also ends here and gets LB_ERR
        // although it worked. Neither path sends LBN_SELCHANGE, because the program made the
        // change itself.
        if (!Valid(s, wParam)) {
            SelectSingle(hwnd, s, -1);
            return LB_ERR;
        }
        SelectSingle(hwnd, s, index);
        EnsureVisible(hwnd, s, index);
        return index;
    }
    case LB_GETSEL:
        if (!Valid(s, wParam))
            return LB_ERR;
        return IsSelected(hwnd, s, static_cast<int>(wParam)) ? 1 : 0;
    case LB_SETSEL: {
        if (!IsMulti(StyleOf(hwnd)))
            return LB_ERR;
        int index = static_cast<int>(lParam);
        // The index is in lParam and the new state in wParam. An index of -1 sets all items and
        // leaves the caret and the anchor alone.
        if (index == -1) {
            for (auto& item : s->items)
                item.selected = wParam != 0;
        } else if (Valid(s, static_cast<WPARAM>(index))) {
            s->items[static_cast<size_t>(index)].selected = wParam != 0;
            s->caret = index;
            if (wParam)
                s->anchor = index;
        } else {
            return LB_ERR;
        }
        Redraw(hwnd);
        return 0;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (!IsMulti(StyleOf(hwnd)))
            return LB_ERR;
        int first, last;
        bool select;
        if (message == LB_SELITEMRANGE) {
            select = wParam != 0;
            first = LOWORD(lParam);
            last = HIWORD(lParam);
        } else {
            first = static_cast<int>(wParam);
            last = static_cast<int>(lParam);
            // The order of the two indexes carries the meaning: 2 and 5 select items 2 to 5, while
            // 5 and 2 deselect them. It has to be read before the swap below.
            select = first <= last;
        }
        if (first > last)
            std::swap(first, last);
        // The range is cut to the items that exist, so indexes beyond the end are no error.
        for (int i = std::max(0, first); i <= last && i < Count(s); ++i)
            s->items[static_cast<size_t>(i)].selected = select;
        Redraw(hwnd);
        return 0;
    }
    case LB_GETSELCOUNT: {
        if (!IsMulti(StyleOf(hwnd)))
            return LB_ERR;
        return std::count_if(s->items.begin(), s->items.end(), [](const Item& i) { return i.selected; });
    }
    case LB_GETSELITEMS: {
        if (!IsMulti(StyleOf(hwnd)))
            return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // Writes the indexes in ascending order and stops after wParam of them, the room in the
        // caller's buffer.
        for (int i = 0; i < Count(s) && n < static_cast<int>(wParam); ++i)
            if (s->items[static_cast<size_t>(i)].selected)
                out[n++] = i;
        return n;
    }
    case LB_GETTEXT:
        return GetText(hwnd, s, wParam, lParam);
    case LB_GETTEXTLEN:
        if (!Valid(s, wParam))
            return LB_ERR;
        return HasStrings(StyleOf(hwnd)) ? static_cast<LRESULT>(s->items[wParam].text.size())
                                         : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_FINDSTRING:
        return Find(hwnd, s, wParam, lParam, false);
    case LB_FINDSTRINGEXACT:
        return Find(hwnd, s, wParam, lParam, true);
    case LB_SELECTSTRING: {
        int index = Find(hwnd, s, wParam, lParam, false);
        if (index == LB_ERR)
            return LB_ERR;
        if (IsMulti(StyleOf(hwnd))) {
            // Adds the item found to the selection without clearing the others.
            s->items[static_cast<size_t>(index)].selected = true;
            s->caret = index;
            Redraw(hwnd);
        } else {
            SelectSingle(hwnd, s, index);
        }
        EnsureVisible(hwnd, s, index);
        return index;
    }
    case LB_GETITEMDATA:
        if (!Valid(s, wParam))
            return LB_ERR;
        return static_cast<LRESULT>(s->items[wParam].data);
    case LB_SETITEMDATA:
        if (!Valid(s, wParam))
            return LB_ERR;
        s->items[wParam].data = static_cast<ULONG_PTR>(lParam);
        return 0;
    case LB_GETITEMHEIGHT:
        if ((StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE)) {
            if (!Valid(s, wParam))
                return LB_ERR;
            return s->items[wParam].height;
        }
        return s->itemHeight;
    case LB_SETITEMHEIGHT: {
        int h = LOWORD(lParam);
        // Accepts heights from 1 to 255. Zero would also be a divisor in PageSize, where it is
        // guarded against separately.
        if (h <= 0 || h > 255)
            return LB_ERR;
        if (StyleOf(hwnd) & LBS_OWNERDRAWVARIABLE) {
            if (!Valid(s, wParam))
                return LB_ERR;
            s->items[wParam].height = h;
        } else {
            s->itemHeight = h;
        }
        UpdateScroll(hwnd, s);
        Redraw(hwnd);
        return 0;
    }
    case LB_GETTOPINDEX:
        return s->top;
    case LB_SETTOPINDEX:
        // Index 0 and above is accepted for an empty list, where SetTop brings it to 0.
        if (static_cast<INT_PTR>(wParam) < 0 || (static_cast<INT_PTR>(wParam) >= Count(s) && Count(s) > 0))
            return LB_ERR;
        SetTop(hwnd, s, static_cast<int>(wParam));
        return 0;
    case LB_GETITEMRECT: {
        // Item 0 of an empty list is allowed and gives the place of its first row; other missing
        // items are an error.
        if (!lParam || (!Valid(s, wParam) && !(wParam == 0 && Count(s) == 0)))
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, static_cast<int>(wParam));
        return 1;
    }
    case LB_ITEMFROMPOINT: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        bool outside = false;
        int index = ItemFromPoint(hwnd, s, p, &outside);
        // The low word holds the index and the high word is 1 for a point outside, in which case
        // the index is only the nearest item ItemFromPoint could name.
        return MAKELRESULT(index, outside ? 1 : 0);
    }
    case LB_GETCARETINDEX:
        return s->caret;
    case LB_SETCARETINDEX:
        if (!Valid(s, wParam))
            return LB_ERR;
        SetCaret(hwnd, s, static_cast<int>(wParam));
        // A low word of zero asks for the item to be scrolled into view.
        if (!LOWORD(lParam))
            EnsureVisible(hwnd, s, static_cast<int>(wParam));
        return 0;
    case LB_GETANCHORINDEX:
        return s->anchor;
    case LB_SETANCHORINDEX:
        if (!Valid(s, wParam))
            return LB_ERR;
        s->anchor = static_cast<int>(wParam);
        return 0;
    case LB_SETTABSTOPS:
        return TRUE;
    case LB_SETHORIZONTALEXTENT:
    case LB_SETCOLUMNWIDTH:
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return 0;
    case LB_INITSTORAGE:
        // Makes room for wParam more items without adding any; the amount of text memory in lParam
        // is not used.
        s->items.reserve(s->items.size() + wParam);
        return static_cast<LRESULT>(s->items.capacity());
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
