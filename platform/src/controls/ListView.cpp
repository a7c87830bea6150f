// The list view: items laid out as large icons in rows (labels centred and wrapped below them), small
// icons in rows, a list in columns, or a report of one row per item; the layout is always arranged, so
// positions follow from the order of the items. Selection and focus changes go through one place that
// asks the parent first (LVN_ITEMCHANGING) and tells it after (LVN_ITEMCHANGED).
#include "ControlCommon.h"

#include <platform/ctllistview.h>

#include <platform/imagelist.h>
#include <platform/wcrt.h>

#include <algorithm>
#include <cwctype>
#include <vector>

namespace platform::controls {

namespace {

// One item of the list. Its place in the items vector is its index in the messages and
// notifications, so inserting or deleting an item renumbers those behind it.
struct LvItem
{
    std::wstring text;
    // Grows on demand: sub-item n lives at sub[n - 1], and an item with fewer entries than there
    // are columns reads as empty text in the rest.
    std::vector<std::wstring> sub; // texts of sub-items 1, 2, ...
    int image = 0;
    LPARAM param = 0;
    UINT state = 0;
    // Counted in widths of the small icon, not in pixels, and used by the report view for the left
    // edge of the icon.
    int indent = 0;
};

struct LvColumn
{
    std::wstring text;
    int width = 100;
    int fmt = LVCFMT_LEFT;
    // Which text the column shows. It is kept apart from the column's position, so the column goes
    // on showing the same texts when others are inserted or deleted before it.
    int subItem = 0;
};

// Everything a list view window keeps between messages. No layout is stored: cells, lines and
// rectangles are worked out from these fields, the window style and the client area whenever they
// are needed. The font and the image lists are plain handles that the control uses but does not
// destroy.
struct ListViewState
{
    HFONT font = nullptr;
    std::vector<LvItem> items;
    std::vector<LvColumn> columns;
    // Indexed by LVSIL_NORMAL, LVSIL_SMALL and LVSIL_STATE, which are 0, 1 and 2.
    HIMAGELIST images[3] = {};
    DWORD exStyle = 0;
    SIZE spacing{0, 0}; // 0: from the system metrics
    int listWidth = 0;  // the column width of the list view; 0: from the labels
    bool redraw = true;
    // Set while UpdateBars runs, so that a WM_SIZE sent from inside it does not start it again.
    bool updatingBars = false;
    int top = 0; // the first line shown: a row of items, or a column of the list view
    // The fixed end of a Shift selection, or -1 when there is none. It is an index, so InsertItem
    // and DeleteItem shift it to stay on the same item.
    int anchor = -1;
    int pressed = -1; // the item a left press began on; -2 when no press is on
    // CLR_DEFAULT is stored as it is and turned into a system colour when it is used, so a changed
    // colour scheme shows at the next paint.
    COLORREF bk = CLR_DEFAULT, text = CLR_DEFAULT, textBk = CLR_DEFAULT;
};

// Rectangles in client coordinates with the scroll position already taken off. For an item
// scrolled out of view they lie outside the visible area, with negative values where it is above
// or to the left.
struct ItemRects
{
    RECT bounds, icon, label;
};

UINT View(HWND hwnd)
{
    return StyleOf(hwnd) & LVS_TYPEMASK;
}

// Falls back when there is no image list or when its icon size cannot be read.
SIZE ImageSize(HIMAGELIST list, SIZE fallback)
{
    int cx = 0, cy = 0;
    if (list && ImageList_GetIconSize(list, &cx, &cy))
        return {cx, cy};
    return fallback;
}

SIZE LargeIcon(ListViewState* s)
{
    return ImageSize(s->images[LVSIL_NORMAL], {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)});
}

// Without a small image list the size is 0 by 0, so the row and cell formulas need no special
// case: the icon takes no room and its empty rectangle cannot be hit.
SIZE SmallIcon(ListViewState* s)
{
    return ImageSize(s->images[LVSIL_SMALL], {0, 0});
}

SIZE Spacing(ListViewState* s)
{
    return {s->spacing.cx > 0 ? s->spacing.cx : GetSystemMetrics(SM_CXICONSPACING),
            s->spacing.cy > 0 ? s->spacing.cy : GetSystemMetrics(SM_CYICONSPACING)};
}

int RowHeight(HWND hwnd, ListViewState* s)
{
    return std::max<int>(LineHeight(hwnd, s->font), SmallIcon(s).cy) + 2;
}

// Zero stands for "no header", which lets the other methods subtract or add the result in any
// view. A report without columns has no header either.
int HeaderHeight(HWND hwnd, ListViewState* s)
{
    if (View(hwnd) != LVS_REPORT || s->columns.empty() || (StyleOf(hwnd) & LVS_NOCOLUMNHEADER))
        return 0;
    return LineHeight(hwnd, s->font) + 6;
}

// Measures with the font that painting uses. A wrapWidth of 0 asks for a single line; 0x7FFF is
// then just a width wide enough not to matter. With a positive wrapWidth the text breaks at words
// and the height covers the lines it needs.
SIZE TextSize(HWND hwnd, ListViewState* s, const std::wstring& text, int wrapWidth = 0)
{
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, EffectiveFont(s->font));
    RECT r{0, 0, wrapWidth > 0 ? wrapWidth : 0x7FFF, 0};
    UINT format = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return {r.right - r.left, r.bottom - r.top};
}

// The cell width of the small-icon and list views.
int CellWidth(HWND hwnd, ListViewState* s)
{
    // A width set by LVM_SETCOLUMNWIDTH wins in the list view and spares measuring the labels.
    if (View(hwnd) == LVS_LIST && s->listWidth > 0)
        return s->listWidth;
    int widest = 0;
    for (const LvItem& item : s->items)
        widest = std::max<int>(widest, TextSize(hwnd, s, item.text).cx);
    // The clamp keeps cells usable when the labels are very short and stops one long label from
    // stretching them all. With a 16 pixel icon, a widest label of 100 gives 16 + 100 + 12 = 128,
    // one of 10 gives 16 + 32 + 12 = 60, and one of 500 gives 16 + 300 + 12 = 328.
    return SmallIcon(s).cx + std::clamp(widest, 32, 300) + 12;
}

// The one description of the layout that drawing, hit testing, scrolling and keyboard movement
// share. An item's line is index / perLine and its place in that line is index % perLine.
struct Grid
{
    int cellW, cellH; // one cell
    int perLine;      // items in a line (a row, or a column of the list view)
    int lineSize;     // the height of a row, or the width of a list column
    int page;         // whole lines that fit
};

// Computed afresh from the style, the client area, the font, the images and the labels, so a
// change to any of them counts at the next call. perLine is kept at 1 or more because other
// methods divide by it. page may be 0 when not even one line fits, which is why callers raise it
// to 1 where they need a step.
Grid GridOf(HWND hwnd, ListViewState* s)
{
    RECT c;
    GetClientRect(hwnd, &c);
    int width = std::max<LONG>(1, c.right), height = std::max<LONG>(1, c.bottom - HeaderHeight(hwnd, s));
    switch (View(hwnd)) {
    case LVS_ICON: {
        SIZE sp = Spacing(s);
        // With a client width of 320 and a spacing of 75, 320 / 75 gives 4 icons in a row; the 20
        // pixels left over stay empty on the right.
        return {sp.cx, sp.cy, std::max(1, width / static_cast<int>(sp.cx)), sp.cy, height / sp.cy};
    }
    case LVS_SMALLICON: {
        int cw = CellWidth(hwnd, s), rh = RowHeight(hwnd, s);
        return {cw, rh, std::max(1, width / cw), rh, height / rh};
    }
    case LVS_LIST: {
        int cw = CellWidth(hwnd, s), rh = RowHeight(hwnd, s);
        // The list view fills downwards, so a line is a column here: a height of 200 with rows of
        // 18 puts 11 items in each column, and page counts the columns that fit across.
        return {cw, rh, std::max(1, height / rh), cw, width / cw};
    }
    default: {
        int rh = RowHeight(hwnd, s);
        return {width, rh, 1, rh, height / rh};
    }
    }
}

int LineCount(HWND hwnd, ListViewState* s)
{
    Grid g = GridOf(hwnd, s);
    // Rounds up, so that a partly filled last line counts: 10 items at 4 in a line give (10 + 3) /
    // 4 = 3. An empty list gives 0.
    return (static_cast<int>(s->items.size()) + g.perLine - 1) / g.perLine;
}

// The width of the rows. Without columns a row spans the client area.
int ReportWidth(HWND hwnd, ListViewState* s)
{
    if (s->columns.empty()) {
        RECT c;
        GetClientRect(hwnd, &c);
        return c.right;
    }
    int total = 0;
    for (const LvColumn& col : s->columns)
        total += col.width;
    return total;
}

// Turns an index into its rectangles from the grid and the scroll position. Painting, hit testing,
// invalidating and the rectangle messages all take them from here, so they agree with each other.
// The index must be valid, as it is used without a check.
ItemRects RectsOf(HWND hwnd, ListViewState* s, int index)
{
    const LvItem& item = s->items[static_cast<size_t>(index)];
    Grid g = GridOf(hwnd, s);
    int line = index / g.perLine, place = index % g.perLine;
    ItemRects r{};
    switch (View(hwnd)) {
    case LVS_ICON: {
        int x = place * g.cellW, y = (line - s->top) * g.cellH;
        SIZE icon = LargeIcon(s);
        // Centres the icon in its cell. In a cell 75 wide at x = 75, a 32 pixel icon runs from 75
        // + 43 / 2 = 96 to 75 + 107 / 2 = 128, and so keeps its full width despite the rounding.
        r.icon = {x + (g.cellW - icon.cx) / 2, y + 2, x + (g.cellW + icon.cx) / 2, y + 2 + icon.cy};
        int avail = g.cellW - 4;
        // Wrapped at the width the text is drawn in (the label less its margins), so that the
        // label is as tall as the lines painted into it.
        SIZE text = (StyleOf(hwnd) & LVS_NOLABELWRAP) ? TextSize(hwnd, s, item.text)
                                                      : TextSize(hwnd, s, item.text, std::max(1, avail - 4));
        int lw = std::min<int>(avail, text.cx + 4);
        // The label is at least one text line high, so an item with empty text still has a label
        // that can be clicked and marked.
        r.label = {x + (g.cellW - lw) / 2, r.icon.bottom + 2, x + (g.cellW + lw) / 2,
                   r.icon.bottom + 2 + std::max<int>(text.cy, LineHeight(hwnd, s->font))};
        UnionRect(&r.bounds, &r.icon, &r.label);
        return r;
    }
    case LVS_SMALLICON:
    case LVS_LIST: {
        bool list = View(hwnd) == LVS_LIST;
        // The two views share the cell and differ in direction: in the list view the line chooses
        // the column and scrolls sideways, in the small-icon view it chooses the row and scrolls
        // up and down.
        int x = (list ? line - s->top : place) * g.cellW;
        int y = (list ? place : line - s->top) * g.cellH;
        SIZE icon = SmallIcon(s);
        r.icon = {x + 2, y + (g.cellH - icon.cy) / 2, x + 2 + icon.cx, y + (g.cellH + icon.cy) / 2};
        // The label is as wide as its text plus a margin of 2 on each side, but ends at the edge
        // of the cell; a longer text is cut off there with an ellipsis when painted.
        int lw = std::min<int>(TextSize(hwnd, s, item.text).cx + 4, x + g.cellW - r.icon.right - 2);
        r.label = {r.icon.right + 2, y, r.icon.right + 2 + lw, y + g.cellH};
        r.bounds = {x, y, r.label.right, y + g.cellH};
        return r;
    }
    default: {
        // A report has one item in a line, so the index is the line. The row at s->top sits
        // directly below the header, and earlier rows get positions behind or above it.
        int y = HeaderHeight(hwnd, s) + (index - s->top) * g.cellH;
        SIZE icon = SmallIcon(s);
        // An indent of 2 with a 16 pixel icon starts the icon at 2 + 2 * 16 = 34. Without a small
        // image list the indent moves nothing, since its unit is then 0.
        int left = 2 + item.indent * icon.cx;
        r.icon = {left, y + (g.cellH - icon.cy) / 2, left + icon.cx, y + (g.cellH + icon.cy) / 2};
        int first = s->columns.empty() ? ReportWidth(hwnd, s) : s->columns[0].width;
        // When the first column is narrower than the indent and the icon, the label shrinks to
        // zero width instead of turning inside out.
        r.label = {r.icon.right + 2, y, std::max<int>(r.icon.right + 2, first), y + g.cellH};
        r.bounds = {0, y, ReportWidth(hwnd, s), y + g.cellH};
        return r;
    }
    }
}

bool Valid(ListViewState* s, int index)
{
    return index >= 0 && index < static_cast<int>(s->items.size());
}

// Does nothing while drawing is switched off; WM_SETREDRAW repaints the whole window when it is
// switched on again. Without a rectangle the whole client area is marked.
void Invalidate(HWND hwnd, ListViewState* s, const RECT* r = nullptr)
{
    if (s->redraw)
        InvalidateRect(hwnd, r, TRUE);
}

void InvalidateItem(HWND hwnd, ListViewState* s, int index)
{
    if (!Valid(s, index))
        return;
    ItemRects r = RectsOf(hwnd, s, index);
    if (View(hwnd) == LVS_REPORT) {
        // A report row is repainted up to the right edge of the window, past its last column.
        RECT c;
        GetClientRect(hwnd, &c);
        r.bounds.right = std::max(r.bounds.right, c.right);
    }
    Invalidate(hwnd, s, &r.bounds);
}

bool Vertical(HWND hwnd)
{
    return View(hwnd) != LVS_LIST;
}

// The highest value for s->top, at which the last line is the last one shown whole: 20 lines with
// 6 to a page give 14. It is 0 when everything fits.
int MaxTop(HWND hwnd, ListViewState* s)
{
    return std::max(0, LineCount(hwnd, s) - std::max(1, GridOf(hwnd, s).page));
}

// The scroll bar follows the lines; changing it can change the client area, hence the guard.
void UpdateBars(HWND hwnd, ListViewState* s)
{
    if (s->updatingBars || !s->redraw)
        return;
    s->updatingBars = true;
    // The clamp also applies to windows without scroll bars, since items may have been deleted or
    // the window enlarged since top was set.
    s->top = std::clamp(s->top, 0, MaxTop(hwnd, s));
    if (!(StyleOf(hwnd) & LVS_NOSCROLL)) {
        int bar = Vertical(hwnd) ? SB_VERT : SB_HORZ;
        SCROLLINFO si{sizeof(si),
                      SIF_RANGE | SIF_PAGE | SIF_POS,
                      0,
                      std::max(0, LineCount(hwnd, s) - 1),
                      static_cast<UINT>(std::max(1, GridOf(hwnd, s).page)),
                      s->top,
                      0};
        SetScrollInfo(hwnd, bar, &si, TRUE);
        // Hides the bar of the other direction, which may remain from a view that scrolled that
        // way.
        ShowScrollBar(hwnd, bar == SB_VERT ? SB_HORZ : SB_VERT, FALSE);
        // Showing or hiding a bar changes the client area and with it the number of lines and the
        // page, so top is clamped against the new layout and the thumb set once more.
        s->top = std::clamp(s->top, 0, MaxTop(hwnd, s));
        si.fMask = SIF_POS;
        si.nPos = s->top;
        SetScrollInfo(hwnd, bar, &si, TRUE);
    }
    s->updatingBars = false;
}

// Callers may pass a position beyond either end, because it is clamped here. When that leaves top
// where it was, nothing is redrawn.
void ScrollTo(HWND hwnd, ListViewState* s, int top)
{
    top = std::clamp(top, 0, MaxTop(hwnd, s));
    if (top == s->top)
        return;
    s->top = top;
    UpdateBars(hwnd, s);
    Invalidate(hwnd, s);
}

void EnsureVisible(HWND hwnd, ListViewState* s, int index, bool partialOk)
{
    if (!Valid(s, index))
        return;
    Grid g = GridOf(hwnd, s);
    int line = index / g.perLine, page = std::max(1, g.page);
    // The report row directly after the last whole one may be showing in part, and with partialOk
    // that is enough.
    if (partialOk && View(hwnd) == LVS_REPORT && line == s->top + page)
        return;
    if (line < s->top)
        ScrollTo(hwnd, s, line);
    else if (line >= s->top + page)
        ScrollTo(hwnd, s, line - page + 1);
}

// Fills in the common header and sends the notification. The parent answers before this returns
// and may send messages back to the list meanwhile. Without a parent the result is 0, which
// callers that ask for permission read as consent.
LRESULT Notify(HWND hwnd, int code, NMHDR* nm)
{
    nm->hwndFrom = hwnd;
    nm->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    nm->code = static_cast<UINT>(code);
    HWND parent = GetParent(hwnd);
    return parent ? SendMessage(parent, WM_NOTIFY, nm->idFrom, reinterpret_cast<LPARAM>(nm)) : 0;
}

// An index of -1 is used for notifications about the whole list; lParam then stays 0. For a valid
// index the item's own param goes along, so the parent can recognise the item without asking for
// it.
LRESULT NotifyItem(HWND hwnd, ListViewState* s, int code, int index, UINT newState = 0, UINT oldState = 0,
                   UINT changed = 0)
{
    NMLISTVIEW nm{};
    nm.iItem = index;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changed;
    if (Valid(s, index))
        nm.lParam = s->items[static_cast<size_t>(index)].param;
    return Notify(hwnd, code, &nm.hdr);
}

// Used for clicks and activation. The index may be -1 for a click on empty space. The Shift and
// Control flags are those at the time of the input message being handled.
void NotifyActivate(HWND hwnd, ListViewState* s, int code, int index, POINT pt)
{
    NMITEMACTIVATE nm{};
    nm.iItem = index;
    nm.ptAction = pt;
    if (Valid(s, index))
        nm.lParam = s->items[static_cast<size_t>(index)].param;
    if (GetKeyState(VK_SHIFT) < 0)
        nm.uKeyFlags |= LVKF_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        nm.uKeyFlags |= LVKF_CONTROL;
    Notify(hwnd, code, &nm.hdr);
}

// Every state change passes here: the parent may refuse it; one item at most has the focus, and a
// single-selection list one selected item.
bool ChangeState(HWND hwnd, ListViewState* s, int index, UINT state, UINT mask)
{
    LvItem& item = s->items[static_cast<size_t>(index)];
    // Only the bits in mask may change. With old = 1 (focused), state = 2 and mask = 2 (selected),
    // next is (1 & ~2) | (2 & 2) = 3, so the focus is kept. A result equal to the old state counts
    // as success and sends nothing.
    UINT old = item.state, next = (old & ~mask) | (state & mask);
    if (next == old)
        return true;
    if (NotifyItem(hwnd, s, LVN_ITEMCHANGING, index, next, old, LVIF_STATE))
        return false;
    // Only bits that are newly set can take something from other items; clearing a bit, or setting
    // one that is already set, leaves them alone.
    UINT gained = next & ~old;
    for (int i = 0; i < static_cast<int>(s->items.size()); ++i) {
        if (i == index)
            continue;
        UINT clear =
            (gained & LVIS_FOCUSED) | ((StyleOf(hwnd) & LVS_SINGLESEL) ? (gained & LVIS_SELECTED) : 0);
        // Goes through ChangeState, so the parent hears about each item that loses its state, and
        // hears it before this one gains it. The inner call gains no bits, so its own loop clears
        // nothing and the recursion stops there.
        if (s->items[static_cast<size_t>(i)].state & clear)
            ChangeState(hwnd, s, i, 0, clear);
    }
    s->items[static_cast<size_t>(index)].state = next;
    InvalidateItem(hwnd, s, index);
    NotifyItem(hwnd, s, LVN_ITEMCHANGED, index, next, old, LVIF_STATE);
    return true;
}

// The focus is not stored by index but looked up from the item states, so it needs no adjusting
// when items are inserted or deleted. Returns -1 when no item has it.
int FocusedItem(ListViewState* s)
{
    for (size_t i = 0; i < s->items.size(); ++i)
        if (s->items[i].state & LVIS_FOCUSED)
            return static_cast<int>(i);
    return -1;
}

// Selects the items from `from` to `to` (just `to` when `from` is -1), deselects the others, and puts
// the focus on `to`.
void SelectRange(HWND hwnd, ListViewState* s, int from, int to)
{
    if (from < 0)
        from = to;
    // The range may run either way: from 7 to 3 selects 3 to 7, with the focus on 3. Both ends
    // must be valid when from is given, because the loop below indexes the items without checking.
    int lo = std::min(from, to), hi = std::max(from, to);
    for (int i = 0; i < static_cast<int>(s->items.size()); ++i)
        if ((i < lo || i > hi) && (s->items[static_cast<size_t>(i)].state & LVIS_SELECTED))
            ChangeState(hwnd, s, i, 0, LVIS_SELECTED);
    for (int i = lo; i <= hi; ++i)
        if (i != to)
            ChangeState(hwnd, s, i, LVIS_SELECTED, LVIS_SELECTED);
    if (Valid(s, to))
        ChangeState(hwnd, s, to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Above or below can combine with left or right. LVHT_NOWHERE means that the point is inside the
// client area, and HitTest relies on that to decide whether to look for an item at all.
UINT OutsideFlags(HWND hwnd, POINT pt)
{
    RECT c;
    GetClientRect(hwnd, &c);
    UINT flags = 0;
    if (pt.y < 0)
        flags |= LVHT_ABOVE;
    if (pt.y >= c.bottom)
        flags |= LVHT_BELOW;
    if (pt.x < 0)
        flags |= LVHT_TOLEFT;
    if (pt.x >= c.right)
        flags |= LVHT_TORIGHT;
    return flags ? flags : LVHT_NOWHERE;
}

int HitTest(HWND hwnd, ListViewState* s, POINT pt, UINT* flags)
{
    UINT outside = OutsideFlags(hwnd, pt);
    // Points on the header are left out, because rows scrolled off the top have rectangles that
    // lie behind it and would otherwise be found.
    if (outside == LVHT_NOWHERE && pt.y >= HeaderHeight(hwnd, s)) {
        // With full-row selection a click anywhere in the row counts as a hit on the label;
        // without it only the icon and the first column's label do.
        bool fullRow = View(hwnd) == LVS_REPORT && (s->exStyle & LVS_EX_FULLROWSELECT);
        for (int i = 0; i < static_cast<int>(s->items.size()); ++i) {
            ItemRects r = RectsOf(hwnd, s, i);
            UINT hit = 0;
            if (PtInRect(&r.icon, pt))
                hit = LVHT_ONITEMICON;
            else if (PtInRect(&r.label, pt) || (fullRow && PtInRect(&r.bounds, pt)))
                hit = LVHT_ONITEMLABEL;
            if (hit) {
                if (flags)
                    *flags = hit;
                return i;
            }
        }
    }
    if (flags)
        *flags = outside;
    return -1;
}

// Left and right presses share the selection rules. Shift extends from the anchor and leaves the
// anchor in place, so further Shift clicks pivot on the same item; Control toggles one item; a
// plain click selects just the item hit and makes it the anchor.
void MouseDown(HWND hwnd, ListViewState* s, LPARAM lParam, WPARAM keys, bool right)
{
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    int hit = HitTest(hwnd, s, pt, nullptr);
    bool multi = !(StyleOf(hwnd) & LVS_SINGLESEL);
    if (hit < 0) {
        // A click on empty space clears the selection but not the focus; with Control held the
        // selection stays too.
        if (!(keys & MK_CONTROL))
            for (int i = 0; i < static_cast<int>(s->items.size()); ++i)
                ChangeState(hwnd, s, i, 0, LVIS_SELECTED);
    } else if (multi && (keys & MK_SHIFT) && Valid(s, s->anchor)) {
        SelectRange(hwnd, s, s->anchor, hit);
    } else if (multi && (keys & MK_CONTROL)) {
        UINT selected = s->items[static_cast<size_t>(hit)].state & LVIS_SELECTED;
        // Flips the selection and takes the focus in one change. For a selected item, 2 ^ 2 leaves
        // 0, so the new state is focused but not selected.
        ChangeState(hwnd, s, hit, (selected ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        s->anchor = hit;
    } else if (!(right && (s->items[static_cast<size_t>(hit)].state & LVIS_SELECTED))) {
        // Not reached by a right press on an item that is already selected, so a selection of
        // several items survives it and a context menu can apply to all of them.
        SelectRange(hwnd, s, -1, hit);
        s->anchor = hit;
    }
    // A partly visible report row is accepted, so the row does not move away under the mouse
    // between the clicks of a double click. Nothing happens when no item was hit.
    EnsureVisible(hwnd, s, hit, true);
    // A left press on empty space stores -1, which still counts as a press and is reported as a
    // click on no item. A right press stores -2, so that a left button release does not report a
    // click for it.
    s->pressed = right ? -2 : hit;
    // The capture brings the button release to this window even when the mouse has left it.
    if (!right)
        SetCapture(hwnd);
}

void KeyDown(HWND hwnd, ListViewState* s, WPARAM key)
{
    NMLVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(key);
    Notify(hwnd, LVN_KEYDOWN, &nm.hdr);
    // Counted after the notification, because the parent may have changed the items while handling
    // it.
    int count = static_cast<int>(s->items.size());
    if (count == 0)
        return;
    int focus = FocusedItem(s);
    if (key == VK_RETURN) {
        NMHDR hdr{};
        Notify(hwnd, NM_RETURN, &hdr);
        if (focus >= 0)
            NotifyActivate(hwnd, s, LVN_ITEMACTIVATE, focus, {0, 0});
        return;
    }
    Grid g = GridOf(hwnd, s);
    // A page is measured in items: with 3 whole lines of 4, Page Down moves the focus by 12.
    int page = std::max(1, g.page) * g.perLine;
    // Set for the list view, where up and down move by one item and left and right by a whole
    // column. The icon views run along rows, so the two are swapped; a report has no sideways
    // movement. With 4 icons in a row, Down goes from item 5 to item 9.
    int across = g.perLine, down = 1;
    if (View(hwnd) == LVS_ICON || View(hwnd) == LVS_SMALLICON)
        std::swap(across, down);
    else if (View(hwnd) == LVS_REPORT)
        across = 0;
    int target;
    switch (key) {
    case VK_UP:
        target = focus - down;
        break;
    case VK_DOWN:
        target = focus + down;
        break;
    case VK_LEFT:
        target = across ? focus - across : focus;
        break;
    case VK_RIGHT:
        target = across ? focus + across : focus;
        break;
    case VK_PRIOR:
        target = focus - page;
        break;
    case VK_NEXT:
        target = focus + page;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count - 1;
        break;
    default:
        // Other keys end here, before any selection changes; the parent has already been told of
        // them.
        return;
    }
    // Without a focused item, any of these keys goes to the first item. Otherwise moves past an
    // end stop at it: with 10 items, Down from 8 in rows of 4 gives 12 and is held at 9.
    target = focus < 0 ? 0 : std::clamp(target, 0, count - 1);
    bool multi = !(StyleOf(hwnd) & LVS_SINGLESEL);
    if (multi && GetKeyState(VK_SHIFT) < 0) {
        SelectRange(hwnd, s, Valid(s, s->anchor) ? s->anchor : target, target);
    } else if (multi && GetKeyState(VK_CONTROL) < 0) {
        // Control moves the focus alone and leaves the selection and the anchor as they are.
        ChangeState(hwnd, s, target, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        SelectRange(hwnd, s, -1, target);
        s->anchor = target;
    }
    EnsureVisible(hwnd, s, target, false);
}

COLORREF Colour(COLORREF chosen, int sysColour)
{
    return chosen == CLR_DEFAULT ? GetSysColor(sysColour) : chosen;
}

// The columns are laid side by side from the left edge with the same widths that PaintItem uses
// for the cells, so headings and texts line up.
void PaintHeader(HWND hwnd, ListViewState* s, HDC dc)
{
    int height = HeaderHeight(hwnd, s);
    if (!height)
        return;
    RECT c;
    GetClientRect(hwnd, &c);
    RECT strip{0, 0, c.right, height};
    FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
    int x = 0;
    for (const LvColumn& col : s->columns) {
        RECT r{x, 0, x + col.width, height};
        RECT e = r;
        DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
        InflateRect(&r, -6, 0);
        DrawControlText(dc, col.text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, true,
                        GetSysColor(COLOR_BTNTEXT));
        x += col.width;
    }
}

UINT AlignOf(int fmt)
{
    switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

void PaintItem(HWND hwnd, ListViewState* s, HDC dc, int index, bool focused)
{
    const LvItem& item = s->items[static_cast<size_t>(index)];
    ItemRects r = RectsOf(hwnd, s, index);
    bool report = View(hwnd) == LVS_REPORT, icons = View(hwnd) == LVS_ICON;
    // A selection is hidden while another window has the focus, unless LVS_SHOWSELALWAYS asks for
    // it; it is then drawn in the button colours instead of the highlight.
    bool shown = (item.state & LVIS_SELECTED) && (focused || (StyleOf(hwnd) & LVS_SHOWSELALWAYS));
    bool fullRow = report && (s->exStyle & LVS_EX_FULLROWSELECT);
    // The highlight starts at the label, so the icon is not covered; with full-row selection it
    // runs on across the other columns. The focus rectangle uses the same area.
    RECT mark = fullRow ? RECT{r.label.left, r.bounds.top, r.bounds.right, r.bounds.bottom} : r.label;
    COLORREF textColour = Colour(s->text, COLOR_WINDOWTEXT);
    if (shown) {
        FillRect(dc, &mark, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        textColour = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    } else if (s->textBk != CLR_DEFAULT && s->textBk != CLR_NONE) {
        // The text background fills just the label, and only when no selection is drawn over it.
        HBRUSH brush = CreateSolidBrush(s->textBk);
        FillRect(dc, &r.label, brush);
        DeleteObject(brush);
    }
    HIMAGELIST list = s->images[icons ? LVSIL_NORMAL : LVSIL_SMALL];
    if (list && item.image >= 0)
        ImageList_Draw(list, item.image, dc, r.icon.left, r.icon.top,
                       (shown && focused) ? ILD_SELECTED : ILD_TRANSPARENT);
    RECT text = r.label;
    InflateRect(&text, -2, 0);
    UINT format = icons ? DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS
                        : DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (icons && (StyleOf(hwnd) & LVS_NOLABELWRAP))
        format = DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (report && !s->columns.empty())
        format |= AlignOf(s->columns[0].fmt);
    DrawControlText(dc, item.text, text, format, IsWindowEnabled(hwnd) != FALSE, textColour);
    if (report) {
        int x = s->columns.empty() ? 0 : s->columns[0].width;
        for (size_t c = 1; c < s->columns.size(); ++c) {
            const LvColumn& col = s->columns[c];
            RECT cell{x + 6, r.bounds.top, x + col.width - 6, r.bounds.bottom};
            x += col.width;
            // Sub-item n is stored at n - 1. A later column set to sub-item 0 shows sub-item 1, as
            // the item's own text belongs to the first column.
            size_t sub = static_cast<size_t>(std::max(1, col.subItem)) - 1;
            if (sub < item.sub.size())
                DrawControlText(dc, item.sub[sub], cell, format | AlignOf(col.fmt),
                                IsWindowEnabled(hwnd) != FALSE,
                                (shown && fullRow) ? textColour : Colour(s->text, COLOR_WINDOWTEXT));
        }
    }
    if (focused && (item.state & LVIS_FOCUSED))
        DrawFocusRect(dc, &mark);
}

void Paint(HWND hwnd, ListViewState* s, HDC dc)
{
    RECT c;
    GetClientRect(hwnd, &c);
    HBRUSH bk = CreateSolidBrush(Colour(s->bk, COLOR_WINDOW));
    FillRect(dc, &c, bk);
    DeleteObject(bk);
    HGDIOBJ oldFont = SelectObject(dc, EffectiveFont(s->font));
    bool focused = GetFocus() == hwnd;
    int header = HeaderHeight(hwnd, s);
    for (int i = 0; i < static_cast<int>(s->items.size()); ++i) {
        ItemRects r = RectsOf(hwnd, s, i);
        // Items wholly outside the area below the header are skipped. Their rectangles are still
        // computed, but no drawing is done for them.
        if (r.bounds.bottom <= header || r.bounds.top >= c.bottom || r.bounds.right <= 0 ||
            r.bounds.left >= c.right)
            continue;
        PaintItem(hwnd, s, dc, i, focused);
    }
    // The header comes after the items, so its strip covers anything they drew in that area.
    PaintHeader(hwnd, s, dc);
    SelectObject(dc, oldFont);
}

std::wstring TextOf(const LvItem& item, int sub)
{
    if (sub == 0)
        return item.text;
    size_t at = static_cast<size_t>(sub) - 1;
    return at < item.sub.size() ? item.sub[at] : std::wstring();
}

void SetTextOf(LvItem& item, int sub, LPCWSTR text)
{
    // LPSTR_TEXTCALLBACKW is a marker value and not a pointer to text, so it is compared before
    // anything is read. It and null are both stored as empty text.
    std::wstring value = text && text != LPSTR_TEXTCALLBACKW ? text : L"";
    if (sub == 0) {
        item.text = value;
        return;
    }
    size_t at = static_cast<size_t>(sub) - 1;
    // Setting a later sub-item first leaves empty ones before it: sub-item 3 on an item with none
    // makes three entries, of which the first two are empty.
    if (item.sub.size() <= at)
        item.sub.resize(at + 1);
    item.sub[at] = value;
}

// Cuts the text to fit and terminates it, returning the number of characters without the
// terminator. "Report" into a buffer of 4 gives "Rep" and 3. With no buffer or no room nothing is
// written.
int CopyText(const std::wstring& text, LPWSTR out, int size)
{
    if (!out || size <= 0)
        return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::copy_n(text.c_str(), n, out);
    out[n] = 0;
    return static_cast<int>(n);
}

// Compares without regard to case. With prefix set, a must begin with b, and an empty b matches
// everything. The length check comes first so that the loop cannot run past the end of a.
bool SameText(const std::wstring& a, const std::wstring& b, bool prefix)
{
    if (prefix ? a.size() < b.size() : a.size() != b.size())
        return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

int SortedPlace(HWND hwnd, ListViewState* s, const std::wstring& text, int wanted)
{
    DWORD style = StyleOf(hwnd);
    if (!(style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)))
        return wanted;
    int i = 0;
    for (; i < static_cast<int>(s->items.size()); ++i) {
        int order = _wcsicmp(text.c_str(), s->items[static_cast<size_t>(i)].text.c_str());
        // Stops at the first item that belongs behind the new one, so equal texts keep their order
        // of insertion: adding "Pear" to "apple", "pear" in ascending order gives 2. This relies
        // on the items being in order already; SetItem does not move an item whose text changes.
        if ((style & LVS_SORTASCENDING) ? order < 0 : order > 0)
            break;
    }
    return i;
}

// Returns the index the item really got, which may differ from the one asked for: a sorted list
// chooses its own place, and an index past the end appends. The initial state is stored directly,
// without the change notifications that ChangeState sends.
LRESULT InsertItem(HWND hwnd, ListViewState* s, const LVITEMW* in)
{
    if (!in || in->iSubItem != 0 || in->iItem < 0)
        return -1;
    LvItem item;
    if (in->mask & LVIF_TEXT)
        SetTextOf(item, 0, in->pszText);
    if (in->mask & LVIF_IMAGE)
        item.image = in->iImage;
    if (in->mask & LVIF_PARAM)
        item.param = in->lParam;
    if (in->mask & LVIF_INDENT)
        item.indent = in->iIndent;
    if (in->mask & LVIF_STATE)
        item.state = in->state & in->stateMask;
    int index = SortedPlace(hwnd, s, item.text, std::min(in->iItem, static_cast<int>(s->items.size())));
    if (item.state & LVIS_FOCUSED)
        for (LvItem& other : s->items)
            other.state &= ~LVIS_FOCUSED;
    s->items.insert(s->items.begin() + index, item);
    // An item inserted at or before the anchor pushes the anchored item back by one. An anchor of
    // -1 is not touched, as index is never negative here.
    if (s->anchor >= index)
        ++s->anchor;
    UpdateBars(hwnd, s);
    Invalidate(hwnd, s);
    NotifyItem(hwnd, s, LVN_INSERTITEM, index);
    return index;
}

LRESULT SetItem(HWND hwnd, ListViewState* s, const LVITEMW* in)
{
    if (!in || !Valid(s, in->iItem))
        return FALSE;
    LvItem& item = s->items[static_cast<size_t>(in->iItem)];
    // Sub-items have nothing but text, and their changes are made without asking or telling the
    // parent.
    if (in->iSubItem != 0) {
        if (!(in->mask & LVIF_TEXT))
            return FALSE;
        SetTextOf(item, in->iSubItem, in->pszText);
        InvalidateItem(hwnd, s, in->iItem);
        return TRUE;
    }
    // The changes are gathered in a copy first, so a refusal by the parent leaves the item as it
    // was, and a call that alters nothing sends no notification.
    LvItem next = item;
    if (in->mask & LVIF_TEXT)
        SetTextOf(next, 0, in->pszText);
    if (in->mask & LVIF_IMAGE)
        next.image = in->iImage;
    if (in->mask & LVIF_PARAM)
        next.param = in->lParam;
    if (in->mask & LVIF_INDENT)
        next.indent = in->iIndent;
    UINT changed = (next.text != item.text ? LVIF_TEXT : 0) | (next.image != item.image ? LVIF_IMAGE : 0) |
                   (next.param != item.param ? LVIF_PARAM : 0) |
                   (next.indent != item.indent ? LVIF_INDENT : 0);
    if (changed) {
        if (NotifyItem(hwnd, s, LVN_ITEMCHANGING, in->iItem, 0, 0, changed))
            return FALSE;
        item = next;
        InvalidateItem(hwnd, s, in->iItem);
        NotifyItem(hwnd, s, LVN_ITEMCHANGED, in->iItem, 0, 0, changed);
    }
    // The state goes separately through ChangeState, with its own notifications. If the parent
    // refuses it, the result is FALSE although the other changes have been kept.
    if (in->mask & LVIF_STATE)
        return ChangeState(hwnd, s, in->iItem, in->state, in->stateMask);
    return TRUE;
}

LRESULT GetItem(ListViewState* s, LVITEMW* out)
{
    if (!out || !Valid(s, out->iItem))
        return FALSE;
    const LvItem& item = s->items[static_cast<size_t>(out->iItem)];
    if (out->mask & LVIF_TEXT)
        CopyText(TextOf(item, out->iSubItem), out->pszText, out->cchTextMax);
    if (out->mask & LVIF_IMAGE)
        out->iImage = item.image;
    if (out->mask & LVIF_PARAM)
        out->lParam = item.param;
    if (out->mask & LVIF_STATE)
        out->state = item.state & out->stateMask;
    if (out->mask & LVIF_INDENT)
        out->iIndent = item.indent;
    return TRUE;
}

// Removes the item without updating the bars or redrawing; the caller does that once, after the
// last deletion. The notification goes out first, while the item and its param can still be read.
void DeleteItem(HWND hwnd, ListViewState* s, int index, bool notify)
{
    if (notify)
        NotifyItem(hwnd, s, LVN_DELETEITEM, index);
    s->items.erase(s->items.begin() + index);
    if (s->anchor == index)
        s->anchor = -1;
    else if (s->anchor > index)
        --s->anchor;
}

LRESULT FindItem(ListViewState* s, int start, const LVFINDINFOW* info)
{
    if (!info)
        return -1;
    int count = static_cast<int>(s->items.size());
    int from = start < 0 ? 0 : start + 1;
    // Without wrapping the search ends at the last item; with it every item is tried once, the
    // starting one last. With 5 items and start 3, it looks at 4 alone, or at 4, 0, 1, 2, 3. A
    // start of -1 begins at item 0.
    int tries = (info->flags & LVFI_WRAP) ? count : count - from;
    for (int n = 0; n < tries; ++n) {
        int i = (from + n) % std::max(1, count);
        const LvItem& item = s->items[static_cast<size_t>(i)];
        // A search by param takes precedence: the text is then not looked at, even if string flags
        // are set too.
        if (info->flags & LVFI_PARAM) {
            if (item.param == info->lParam)
                return i;
        } else if ((info->flags & (LVFI_STRING | LVFI_PARTIAL)) && info->psz) {
            if (SameText(item.text, info->psz, (info->flags & LVFI_PARTIAL) != 0))
                return i;
        }
    }
    return -1;
}

int AutoWidth(HWND hwnd, ListViewState* s, int column, bool header)
{
    const LvColumn& col = s->columns[static_cast<size_t>(column)];
    int widest = header ? TextSize(hwnd, s, col.text).cx : 0;
    for (const LvItem& item : s->items)
        widest = std::max<int>(widest, TextSize(hwnd, s, TextOf(item, column == 0 ? 0 : col.subItem)).cx);
    // The 12 pixels are the margins of 6 that painting leaves on both sides of a cell and a
    // heading. The first column also needs room for the small icon and the gap after it, and its
    // width comes from the item's own text whatever its subItem says.
    return widest + 12 + (column == 0 ? SmallIcon(s).cx + 2 : 0);
}

void Relayout(HWND hwnd, ListViewState* s)
{
    UpdateBars(hwnd, s);
    Invalidate(hwnd, s);
}

} // namespace

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListViewState* s = StateFor<ListViewState>(hwnd, message);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        // The state is let go at the window's last message and not in WM_DESTROY, which still
        // needs it to notify the parent about the items.
        DetachState<ListViewState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DESTROY:
        // A nonzero answer means that the parent does not want to hear about each item. The items
        // stay in place while the notifications go out, so every index and param in them is valid.
        if (!NotifyItem(hwnd, s, LVN_DELETEALLITEMS, -1))
            for (int i = 0; i < static_cast<int>(s->items.size()); ++i)
                NotifyItem(hwnd, s, LVN_DELETEITEM, i);
        s->items.clear();
        return 0;
    case WM_SIZE:
    // The view is read from the window style, so changing the style is enough to switch the
    // layout; the scroll bars then have to follow.
    case WM_STYLECHANGED:
        Relayout(hwnd, s);
        return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        UpdateBars(hwnd, s);
        if (LOWORD(lParam))
            Invalidate(hwnd, s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETREDRAW:
        // Drawing off: changes pile up unseen, and the bars wait; on again shows them all at once.
        s->redraw = wParam != 0;
        if (s->redraw)
            Relayout(hwnd, s);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd, message, wParam, [&](HDC dc) { Paint(hwnd, s, dc); });
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The highlight and the focus rectangle depend on whether the window has the focus, so
        // every item may look different now.
        InvalidateRect(hwnd, nullptr, TRUE);
        NMHDR nm{};
        Notify(hwnd, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS, &nm);
        return 0;
    }
    case WM_LBUTTONDOWN:
        MouseDown(hwnd, s, lParam, wParam, false);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        // The second press of a double click arrives as WM_LBUTTONDBLCLK, which does not set
        // pressed, so its release sends no further NM_CLICK. The item reported is the one pressed,
        // even if the mouse has moved since.
        if (s->pressed != -2) {
            int item = s->pressed;
            s->pressed = -2;
            NotifyActivate(hwnd, s, NM_CLICK, item, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int hit = HitTest(hwnd, s, pt, nullptr);
        NotifyActivate(hwnd, s, NM_DBLCLK, hit, pt);
        if (hit >= 0)
            NotifyActivate(hwnd, s, LVN_ITEMACTIVATE, hit, pt);
        return 0;
    }
    case WM_RBUTTONDOWN:
        MouseDown(hwnd, s, lParam, wParam, true);
        return 0;
    case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        NotifyActivate(hwnd, s, NM_RCLICK, HitTest(hwnd, s, pt, nullptr), pt);
        return 0;
    }
    case WM_KEYDOWN:
        KeyDown(hwnd, s, wParam);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        // Messages for the direction in which this view does not scroll are ignored.
        if ((message == WM_VSCROLL) != Vertical(hwnd))
            return 0;
        int page = std::max(1, GridOf(hwnd, s).page);
        int top = s->top;
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= page;
            break;
        case SB_PAGEDOWN:
            top += page;
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            top = MaxTop(hwnd, s);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The position comes in the upper 16 bits of wParam; ScrollTo limits it, as it does
            // the results of the steps above.
            top = static_cast<short>(HIWORD(wParam));
            break;
        default:
            break;
        }
        ScrollTo(hwnd, s, top);
        return 0;
    }
    case WM_MOUSEWHEEL:
        ScrollTo(hwnd, s, s->top - WheelLines(GET_WHEEL_DELTA_WPARAM(wParam), GridOf(hwnd, s).page));
        return 0;
    case LVM_GETITEMCOUNT:
        return static_cast<LRESULT>(s->items.size());
    case LVM_INSERTITEMW:
        return InsertItem(hwnd, s, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_SETITEMW:
        return SetItem(hwnd, s, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMW:
        return GetItem(s, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMTEXTW: {
        auto* in = reinterpret_cast<LVITEMW*>(lParam);
        if (!in)
            return FALSE;
        // Works on a copy, so the caller's structure stays unchanged and nothing but the text is
        // taken from it, whatever its mask and iItem hold.
        LVITEMW item = *in;
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(wParam);
        return SetItem(hwnd, s, &item);
    }
    case LVM_GETITEMTEXTW: {
        auto* out = reinterpret_cast<LVITEMW*>(lParam);
        int index = static_cast<int>(wParam);
        if (!out || !Valid(s, index))
            return 0;
        return CopyText(TextOf(s->items[static_cast<size_t>(index)], out->iSubItem), out->pszText,
                        out->cchTextMax);
    }
    case LVM_DELETEITEM: {
        int index = static_cast<int>(wParam);
        if (!Valid(s, index))
            return FALSE;
        DeleteItem(hwnd, s, index, true);
        Relayout(hwnd, s);
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        // A nonzero answer suppresses the notifications for single items. Each item is deleted
        // from the front, so those notifications all carry index 0 and are told apart by their
        // lParam.
        bool each = !NotifyItem(hwnd, s, LVN_DELETEALLITEMS, -1);
        while (!s->items.empty())
            DeleteItem(hwnd, s, 0, each);
        s->top = 0;
        Relayout(hwnd, s);
        return TRUE;
    }
    case LVM_SETITEMSTATE: {
        auto* in = reinterpret_cast<const LVITEMW*>(lParam);
        int index = static_cast<int>(wParam);
        if (!in)
            return FALSE;
        if (index == -1) {
            bool all = true;
            for (int i = 0; i < static_cast<int>(s->items.size()); ++i)
                all = ChangeState(hwnd, s, i, in->state, in->stateMask) && all;
            return all;
        }
        return Valid(s, index) && ChangeState(hwnd, s, index, in->state, in->stateMask);
    }
    case LVM_GETITEMSTATE: {
        int index = static_cast<int>(wParam);
        return Valid(s, index) ? s->items[static_cast<size_t>(index)].state & static_cast<UINT>(lParam) : 0;
    }
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s->items.begin(), s->items.end(),
                             [](const LvItem& item) { return (item.state & LVIS_SELECTED) != 0; });
    case LVM_GETNEXTITEM: {
        int start = static_cast<int>(wParam);
        // The LVNI state flags have the same values as the LVIS ones, so they are compared with
        // the state directly. An item must have all of those asked for, and with none asked for
        // the next item matches. Flags for a direction are masked out: the search goes by index.
        UINT wanted =
            static_cast<UINT>(lParam) & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
        for (int i = start < 0 ? 0 : start + 1; i < static_cast<int>(s->items.size()); ++i)
            if ((s->items[static_cast<size_t>(i)].state & wanted) == wanted)
                return i;
        return -1;
    }
    case LVM_FINDITEMW:
        return FindItem(s, static_cast<int>(wParam), reinterpret_cast<const LVFINDINFOW*>(lParam));
    case LVM_SETIMAGELIST: {
        if (wParam > LVSIL_STATE)
            return 0;
        HIMAGELIST old = s->images[wParam];
        // Stores the handle and returns the one it replaces, so that the caller can dispose of it.
        // The icon size affects rows and cells, hence the new layout.
        s->images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
        Relayout(hwnd, s);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
        return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(s->images[wParam]) : 0;
    case LVM_INSERTCOLUMNW: {
        auto* in = reinterpret_cast<const LVCOLUMNW*>(lParam);
        int index = static_cast<int>(wParam);
        if (!in || index < 0)
            return -1;
        index = std::min(index, static_cast<int>(s->columns.size()));
        LvColumn col;
        if (in->mask & LVCF_TEXT)
            col.text = in->pszText ? in->pszText : L"";
        if (in->mask & LVCF_WIDTH)
            col.width = in->cx;
        if (in->mask & LVCF_FMT)
            col.fmt = in->fmt;
        // Without an explicit sub-item the column shows the one that matches its position, after
        // that position has been limited to the end of the list of columns.
        col.subItem = (in->mask & LVCF_SUBITEM) ? in->iSubItem : index;
        s->columns.insert(s->columns.begin() + index, col);
        Relayout(hwnd, s);
        return index;
    }
    case LVM_GETCOLUMNW:
    case LVM_SETCOLUMNW: {
        auto* io = reinterpret_cast<LVCOLUMNW*>(lParam);
        size_t index = wParam;
        if (!io || index >= s->columns.size())
            return FALSE;
        LvColumn& col = s->columns[index];
        if (message == LVM_GETCOLUMNW) {
            if (io->mask & LVCF_TEXT)
                CopyText(col.text, io->pszText, io->cchTextMax);
            if (io->mask & LVCF_WIDTH)
                io->cx = col.width;
            if (io->mask & LVCF_FMT)
                io->fmt = col.fmt;
            if (io->mask & LVCF_SUBITEM)
                io->iSubItem = col.subItem;
            return TRUE;
        }
        if (io->mask & LVCF_TEXT)
            col.text = io->pszText ? io->pszText : L"";
        if (io->mask & LVCF_WIDTH)
            col.width = io->cx;
        if (io->mask & LVCF_FMT)
            col.fmt = io->fmt;
        if (io->mask & LVCF_SUBITEM)
            col.subItem = io->iSubItem;
        Relayout(hwnd, s);
        return TRUE;
    }
    case LVM_DELETECOLUMN:
        if (wParam >= s->columns.size())
            return FALSE;
        // The items keep their sub-item texts; the remaining columns still find theirs through
        // subItem.
        s->columns.erase(s->columns.begin() + static_cast<std::ptrdiff_t>(wParam));
        Relayout(hwnd, s);
        return TRUE;
    case LVM_SETCOLUMNWIDTH: {
        // Read as a signed 16 bit value, so that the special widths LVSCW_AUTOSIZE (-1) and
        // LVSCW_AUTOSIZE_USEHEADER (-2) keep their sign. In the list view any negative width
        // becomes 0, which means "from the labels".
        int width = static_cast<short>(LOWORD(lParam));
        if (View(hwnd) == LVS_LIST) {
            s->listWidth = std::max(0, width);
        } else {
            if (wParam >= s->columns.size())
                return FALSE;
            if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
                width = AutoWidth(hwnd, s, static_cast<int>(wParam), width == LVSCW_AUTOSIZE_USEHEADER);
            s->columns[wParam].width = std::max(0, width);
        }
        Relayout(hwnd, s);
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        if (View(hwnd) == LVS_LIST)
            return CellWidth(hwnd, s);
        return wParam < s->columns.size() ? s->columns[wParam].width : 0;
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        int index = static_cast<int>(wParam);
        if (!r || !Valid(s, index))
            return FALSE;
        ItemRects rects = RectsOf(hwnd, s, index);
        // On entry the left field holds the code of the part that is wanted; the answer then
        // overwrites the whole rectangle.
        switch (r->left) {
        case LVIR_ICON:
            *r = rects.icon;
            break;
        case LVIR_LABEL:
            *r = rects.label;
            break;
        case LVIR_SELECTBOUNDS:
            UnionRect(r, &rects.icon, &rects.label);
            break;
        default:
            *r = rects.bounds;
            break;
        }
        return TRUE;
    }
    case LVM_GETITEMPOSITION: {
        auto* pt = reinterpret_cast<POINT*>(lParam);
        int index = static_cast<int>(wParam);
        if (!pt || !Valid(s, index))
            return FALSE;
        RECT b = RectsOf(hwnd, s, index).bounds;
        *pt = {b.left, b.top};
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        info->iItem = HitTest(hwnd, s, info->pt, &info->flags);
        info->iSubItem = 0;
        return info->iItem;
    }
    case LVM_SETICONSPACING: {
        // Taken before the change, since the message returns the previous spacing. Zero or
        // negative values, such as -1, go back to the system metrics.
        SIZE old = Spacing(s);
        int cx = static_cast<short>(LOWORD(lParam)), cy = static_cast<short>(HIWORD(lParam));
        s->spacing = {cx > 0 ? cx : 0, cy > 0 ? cy : 0};
        Relayout(hwnd, s);
        return MAKELONG(static_cast<WORD>(old.cx), static_cast<WORD>(old.cy));
    }
    case LVM_GETITEMSPACING: {
        if (wParam)
            return MAKELONG(static_cast<WORD>(CellWidth(hwnd, s)), static_cast<WORD>(RowHeight(hwnd, s)));
        SIZE sp = Spacing(s);
        return MAKELONG(static_cast<WORD>(sp.cx), static_cast<WORD>(sp.cy));
    }
    case LVM_ENSUREVISIBLE:
        if (!Valid(s, static_cast<int>(wParam)))
            return FALSE;
        EnsureVisible(hwnd, s, static_cast<int>(wParam), lParam != 0);
        return TRUE;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = s->exStyle;
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
        // Bits outside the mask keep their value, and a wParam of 0 replaces all of them. With
        // 0x01 set, a mask of 0x20 and a value of 0x20 give 0x21.
        s->exStyle = (s->exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        Invalidate(hwnd, s);
        return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(s->exStyle);
    case LVM_REDRAWITEMS:
        for (int i = std::max(0, static_cast<int>(wParam)); i <= static_cast<int>(lParam) && Valid(s, i); ++i)
            InvalidateItem(hwnd, s, i);
        return TRUE;
    case LVM_ARRANGE:
        // The layout follows from the order of the items, so there is nothing to move and a redraw
        // is enough.
        Invalidate(hwnd, s);
        return TRUE;
    case LVM_GETTOPINDEX:
        if (View(hwnd) == LVS_ICON || View(hwnd) == LVS_SMALLICON)
            return 0;
        // top counts lines, so it is turned into an item index: with 11 items in a column and top
        // at 2, the first item shown is 22.
        return s->top * GridOf(hwnd, s).perLine;
    case LVM_GETCOUNTPERPAGE:
        if (View(hwnd) == LVS_ICON || View(hwnd) == LVS_SMALLICON)
            return static_cast<LRESULT>(s->items.size());
        return std::max(0, GridOf(hwnd, s).page) * GridOf(hwnd, s).perLine;
    case LVM_SETBKCOLOR:
        s->bk = static_cast<COLORREF>(lParam);
        Invalidate(hwnd, s);
        return TRUE;
    case LVM_GETBKCOLOR:
        return Colour(s->bk, COLOR_WINDOW);
    case LVM_SETTEXTCOLOR:
        s->text = static_cast<COLORREF>(lParam);
        Invalidate(hwnd, s);
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return Colour(s->text, COLOR_WINDOWTEXT);
    case LVM_SETTEXTBKCOLOR:
        s->textBk = static_cast<COLORREF>(lParam);
        Invalidate(hwnd, s);
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        return Colour(s->textBk, COLOR_WINDOW);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

namespace {

// Registers the window class from its constructor. The object below has static storage, so this
// happens while the module is initialised, before any code creates a list view by class name.
struct ListViewRegistrar
{
    ListViewRegistrar()
    {
        WNDCLASS wc{};
        // Without CS_DBLCLKS Windows would send a second WM_LBUTTONDOWN instead of
        // WM_LBUTTONDBLCLK, and items could not be activated by a double click.
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = ListViewProc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = WC_LISTVIEW;
        RegisterClass(&wc);
    }
};

const ListViewRegistrar registrar;

} // namespace

} // namespace platform::controls
