// The toolbar control: buttons laid out in rows, pressed with the mouse, checked, grouped, dropped
// down and hot-tracked, drawn in the flat-3D look.
#include "ControlCommon.h"

#include <platform/commctrl.h>
#include <platform/gdihelpers.h>
#include <platform/imagelist.h>
#include <platform/resources.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace platform::controls {

namespace {

// Used for a separator whose image field is zero or negative; a positive image value is taken as
// the width instead, see SeparatorWidth.
constexpr int kSeparatorWidth = 8;
// WidthOf adds this to the button, DrawButton cuts it off the right end, and LeftDown tests clicks
// against it. All three must use the same value, or clicks would miss the drawn arrow.
constexpr int kDropArrowWidth = 14;
constexpr int kListGap = 4;       // between image and text in the list style
constexpr int kDividerHeight = 2; // the etched line above the buttons without CCS_NODIVIDER
constexpr SIZE kDefaultBitmap{16, 15};
// With the default bitmap and no text, FaceSize gives 16 + 7 + 1 = 24 by 15 + 6 + 1 = 22 pixels.
constexpr SIZE kDefaultPadding{7, 6};

// One item of the bar. Commands find it by id, while hot, pressed and dropPressed in ToolbarState
// refer to it by its position in the vector.
struct Button
{
    // For a separator this is not an image but its width, or the height of the gap when the
    // separator wraps.
    int image = 0;
    int id = 0;
    BYTE state = 0;
    BYTE style = 0;
    DWORD_PTR data = 0;
    // Index into ToolbarState::strings, -1 for none. It is ignored while ownText is set, but
    // ToRecord still hands it back unchanged.
    INT_PTR string = -1;
    bool ownText = false; // text given as a pointer or set with TBIF_TEXT
    std::wstring text;
    int cx = 0; // width set with TBIF_SIZE, 0 to measure
    // In client coordinates and written by Layout alone. Drawing, hit testing and tooltips all
    // read it, so a change that moves buttons has to be followed by Layout. Hidden buttons have an
    // empty rectangle.
    RECT rect{};
    bool IsSeparator() const { return (style & TBSTYLE_SEP) != 0; }
};

// The state of one toolbar window. The three button indices hot, pressed and dropPressed use -1
// for none and must be shifted whenever an item is inserted or deleted before them.
struct ToolbarState
{
    std::vector<Button> buttons;
    std::vector<std::wstring> strings;
    SIZE bitmap = kDefaultBitmap;
    SIZE buttonMin{0, 0};
    SIZE padding = kDefaultPadding;
    // Limits set with TB_SETBUTTONWIDTH, where 0 means no limit. They apply to the common button
    // size, not to autosized buttons or to those with a width of their own.
    int minWidth = 0;
    int maxWidth = 0;
    HIMAGELIST images = nullptr;
    // True only for a list that AddBitmap created; WM_NCDESTROY destroys that one and leaves lists
    // given by the caller alone.
    bool ownImages = false;
    HIMAGELIST hotImages = nullptr;
    HIMAGELIST disabledImages = nullptr;
    DWORD exStyle = 0;
    int hot = -1;
    int pressed = -1;     // the button held down with the mouse
    int dropPressed = -1; // the button whose drop-down is being asked for
    // True from the press of a button until its release or the loss of the capture. Hot tracking
    // stands still meanwhile.
    bool tracking = false;
    // A leave request is outstanding. TrackMouseEvent works once per request, so WM_MOUSELEAVE
    // clears this and the next mouse move asks again.
    bool leaveTracked = false;
    HWND owner = nullptr;
    HWND tooltip = nullptr;
    bool ownTooltip = false;
    HFONT font = nullptr;
    // The bits of the DrawText format that drawTextFlags decides; the other bits stay as the
    // toolbar chose them.
    DWORD drawTextMask = 0;
    DWORD drawTextFlags = 0;
    int indent = 0;
    int rows = 1;
    // The extent of the laid-out rows. The width counts from the client's left edge and so
    // includes the indent; the height leaves out the divider.
    SIZE content{0, 0};
};

HWND Owner(HWND hwnd, const ToolbarState* s)
{
    return s->owner ? s->owner : GetParent(hwnd);
}

// The result refers to the button, the string table or a static empty string, so it must not be
// kept across a change to either vector. A string index beyond the table gives empty text, which
// lets buttons be added before their strings.
const std::wstring& TextOf(const ToolbarState* s, const Button& b)
{
    static const std::wstring empty;
    if (b.ownText)
        return b.text;
    if (b.string >= 0 && b.string < static_cast<INT_PTR>(s->strings.size()))
        return s->strings[static_cast<size_t>(b.string)];
    return empty;
}

// Text normally shows whenever there is some. Only when the list style and the mixed-buttons style
// are both set does a button need BTNS_SHOWTEXT as well.
bool ShowsText(HWND hwnd, const ToolbarState* s, const Button& b)
{
    if (TextOf(s, b).empty())
        return false;
    if ((StyleOf(hwnd) & TBSTYLE_LIST) && (s->exStyle & TBSTYLE_EX_MIXEDBUTTONS))
        return (b.style & BTNS_SHOWTEXT) != 0;
    return true;
}

// A split arrow is a separate part with its own edge and click area. It needs the extended style,
// and a whole-drop-down button never has one because its arrow belongs to the face.
bool HasSplitArrow(const ToolbarState* s, const Button& b)
{
    return (b.style & TBSTYLE_DROPDOWN) && (s->exStyle & TBSTYLE_EX_DRAWDDARROWS) &&
           !(b.style & BTNS_WHOLEDROPDOWN);
}

bool HasArrow(const ToolbarState* s, const Button& b)
{
    return HasSplitArrow(s, b) || (b.style & BTNS_WHOLEDROPDOWN);
}

// Replaces the masked bits of the base format. With a mask of DT_CENTER | DT_RIGHT (3) and flags
// of DT_RIGHT (2), a centred base of 1 becomes (1 & ~3) | (2 & 3) = 2, right-aligned.
UINT TextFormat(HWND hwnd, const ToolbarState* s, UINT base)
{
    if (StyleOf(hwnd) & TBSTYLE_NOPREFIX)
        base |= DT_NOPREFIX;
    return (base & ~s->drawTextMask) | (s->drawTextFlags & s->drawTextMask);
}

// A height of 0 means that no button shows text. The widest can be 0 with a height above 0 when
// all buttons with text are autosized.
struct TextMetrics
{
    int height = 0;
    int widest = 0;
};

int TextWidth(HDC dc, const std::wstring& text)
{
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT makes DrawText grow the rectangle to fit the text without drawing it.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

// Runs f on a window DC with the toolbar's font selected, since text widths depend on it. The
// result is held by value, so f must return something and must not return a reference into the
// DC's lifetime; the old font goes back before the DC is released.
template <class F> auto WithFontDC(HWND hwnd, const ToolbarState* s, F f)
{
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, EffectiveFont(s->font));
    auto result = f(dc);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return result;
}

// The size of a button face around an image and a text of `textWidth` (0: no text).
SIZE FaceSize(HWND hwnd, const ToolbarState* s, int textWidth, int textHeight)
{
    SIZE size = s->bitmap;
    const bool list = (StyleOf(hwnd) & TBSTYLE_LIST) != 0;
    // Any text on the bar makes every button as tall as a text line needs.
    if (textHeight > 0)
        size.cy = list ? std::max<LONG>(size.cy, textHeight) : size.cy + textHeight;
    // In the list style the image, the gap and the text stand side by side; otherwise the text is
    // below the image and the wider one counts. A 16-pixel image and 30 pixels of text give 16 + 4
    // + 30 = 50 or max(16, 30) = 30, before the padding.
    if (textWidth > 0)
        size.cx = list ? size.cx + kListGap + textWidth : std::max<LONG>(size.cx, textWidth);
    // The padding around the face and one pixel for the edge.
    size.cx += s->padding.cx + 1;
    size.cy += s->padding.cy + 1;
    return size;
}

// Finds the text line height and the widest text, from which the common button size follows.
// Hidden buttons are measured too, so hiding or showing one does not resize the others.
TextMetrics MeasureTexts(HWND hwnd, const ToolbarState* s)
{
    return WithFontDC(hwnd, s, [&](HDC dc) {
        TextMetrics m;
        for (const Button& b : s->buttons) {
            if (b.IsSeparator() || !ShowsText(hwnd, s, b))
                continue;
            // One font serves the whole bar, so the first button with text settles the line
            // height.
            if (!m.height) {
                TEXTMETRIC tm{};
                GetTextMetrics(dc, &tm);
                m.height = tm.tmHeight;
            }
            // An autosized button gets its own width in WidthOf and must not widen the rest, but
            // its text still counts for the common height above.
            if (!(b.style & TBSTYLE_AUTOSIZE))
                m.widest = std::max(m.widest, TextWidth(dc, TextOf(s, b)));
        }
        return m;
    });
}

// The limits are applied in order, so the maximum has the last word: a face 38 wide with a minimum
// of 50 and a maximum of 40 comes out 40 wide.
SIZE ButtonSize(HWND hwnd, const ToolbarState* s, const TextMetrics& m)
{
    SIZE size = FaceSize(hwnd, s, m.widest, m.height);
    size.cx = std::max(size.cx, s->buttonMin.cx);
    size.cy = std::max(size.cy, s->buttonMin.cy);
    if (s->minWidth > 0)
        size.cx = std::max<LONG>(size.cx, s->minWidth);
    if (s->maxWidth > 0)
        size.cx = std::min<LONG>(size.cx, s->maxWidth);
    return size;
}

SIZE ButtonSize(HWND hwnd, const ToolbarState* s)
{
    return ButtonSize(hwnd, s, MeasureTexts(hwnd, s));
}

int SeparatorWidth(const Button& b)
{
    return b.image > 0 ? b.image : kSeparatorWidth;
}

// A width set by the caller wins over autosizing, which wins over the common width. The arrow is
// added on top of whichever was chosen, so a set width of 40 with an arrow takes 54 pixels.
int WidthOf(HWND hwnd, const ToolbarState* s, const Button& b, SIZE button, int textHeight)
{
    if (b.IsSeparator())
        return SeparatorWidth(b);
    int cx = button.cx;
    if (b.cx > 0) {
        cx = b.cx;
    } else if (b.style & TBSTYLE_AUTOSIZE) {
        // The text is measured only when it shows; a width of 0 makes FaceSize leave out the gap
        // and size the face for the image alone.
        int w = ShowsText(hwnd, s, b)
                    ? WithFontDC(hwnd, s, [&](HDC dc) { return TextWidth(dc, TextOf(s, b)); })
                    : 0;
        cx = FaceSize(hwnd, s, w, textHeight).cx;
    }
    if (HasArrow(s, b))
        cx += kDropArrowWidth;
    return cx;
}

int TopOf(HWND hwnd)
{
    return (StyleOf(hwnd) & CCS_NODIVIDER) ? 0 : kDividerHeight;
}

// Places every button: left to right, a new row after TBSTATE_WRAP, and with TBSTYLE_WRAPABLE where the
// next button would pass the right edge. A separator that wraps becomes a gap between the rows.
void Layout(HWND hwnd, ToolbarState* s)
{
    // Measured once for the whole pass and handed on, so that WidthOf does not measure all texts
    // again for each button.
    const TextMetrics m = MeasureTexts(hwnd, s);
    const SIZE button = ButtonSize(hwnd, s, m);
    RECT client;
    GetClientRect(hwnd, &client);
    const bool wrapable = (StyleOf(hwnd) & TBSTYLE_WRAPABLE) != 0;
    const int top = TopOf(hwnd);
    // x and y are where the next button goes, and right is the furthest edge reached in any row so
    // far.
    int x = s->indent, y = top, right = 0, rows = 1;
    // Keeps a button wider than the client from wrapping again at the start of a row; it is placed
    // there and runs past the edge.
    bool rowEmpty = true;
    std::vector<Button*> wrappedSeparators;
    for (Button& b : s->buttons) {
        // The empty rectangle drops the button from the bottom edge computed below and takes no
        // room in the row.
        if (b.state & TBSTATE_HIDDEN) {
            b.rect = RECT{};
            continue;
        }
        const int w = WidthOf(hwnd, s, b, button, m.height);
        // The separator becomes a band below the current row. With y = 2, buttons 22 high and a
        // width of 8, it covers 24 to 32 and the next row starts at 32. Its right edge is not
        // known yet and is filled in after the loop.
        if (b.IsSeparator() && (b.state & TBSTATE_WRAP)) {
            b.rect = RECT{0, y + button.cy, 0, y + button.cy + SeparatorWidth(b)};
            wrappedSeparators.push_back(&b);
            y = b.rect.bottom;
            x = s->indent;
            rowEmpty = true;
            ++rows;
            continue;
        }
        // In a client 100 wide with an indent of 0, four 24-pixel buttons end at 96. A fifth would
        // end at 120, so it starts the next row.
        if (wrapable && !rowEmpty && x + w > client.right) {
            x = s->indent;
            y += button.cy;
            ++rows;
        }
        b.rect = RECT{x, y, x + w, y + button.cy};
        x += w;
        right = std::max(right, x);
        rowEmpty = false;
        // An explicit break works with or without TBSTYLE_WRAPABLE and comes after the button that
        // carries it.
        if (b.state & TBSTATE_WRAP) {
            x = s->indent;
            y += button.cy;
            rowEmpty = true;
            ++rows;
        }
    }
    // A wrap on the last visible item opened a row that nothing filled, so it is taken off the
    // count again.
    if (rowEmpty && rows > 1)
        --rows;
    // The bands span the widest row, which is known only once every button has been placed.
    for (Button* b : wrappedSeparators)
        b->rect.right = right;
    // Starting at the top gives a bar without visible items a content height of 0 rather than a
    // negative one.
    int bottom = top;
    for (const Button& b : s->buttons)
        bottom = std::max<int>(bottom, b.rect.bottom);
    s->rows = rows;
    s->content = SIZE{right, bottom - top};
    // The tip keeps one tool per button, identified by this window and the command id. Its
    // rectangle is updated, and the tool is added when that message returns zero. This is how new
    // buttons and a new tip get their tools without a separate registration step.
    if (s->tooltip) {
        for (const Button& b : s->buttons) {
            if (b.IsSeparator())
                continue;
            TOOLINFO ti{};
            ti.cbSize = sizeof(ti);
            ti.hwnd = hwnd;
            ti.uId = static_cast<UINT_PTR>(b.id);
            ti.rect = b.rect;
            // The tip asks for the text when it needs it; the request arrives here as WM_NOTIFY
            // and is passed to the owner.
            ti.lpszText = LPSTR_TEXTCALLBACK;
            if (!SendMessage(s->tooltip, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti)))
                SendMessage(s->tooltip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        }
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Sizes the bar to its rows and places it along the parent's top or bottom edge, as its CCS_ styles say.
void AutoSize(HWND hwnd, ToolbarState* s)
{
    const DWORD style = StyleOf(hwnd);
    HWND parent = GetParent(hwnd);
    // The bar keeps its size and place here, but the buttons still have to be arranged within it.
    if ((style & CCS_NORESIZE) || !parent) {
        Layout(hwnd, s);
        return;
    }
    RECT pc, wr;
    GetClientRect(parent, &pc);
    GetWindowRect(hwnd, &wr);
    POINT at{wr.left, wr.top};
    ScreenToClient(parent, &at);
    int x = 0, width = pc.right - pc.left;
    // Without alignment to the parent, the bar keeps its own left edge and width, and only the
    // height follows the rows.
    if (style & CCS_NOPARENTALIGN) {
        x = at.x;
        width = wr.right - wr.left;
    }
    // The rows depend on the width when the buttons wrap.
    SetWindowPos(hwnd, nullptr, 0, 0, width, wr.bottom - wr.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Called directly because WM_SIZE does not come when the width was already right, and the
    // height below needs current rows.
    Layout(hwnd, s);
    RECT client, window;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &window);
    // The height taken by borders, which must be added because SetWindowPos takes the size of the
    // whole window.
    const int frame = (window.bottom - window.top) - (client.bottom - client.top);
    // The bar is at least one button tall, even when empty: with default sizes, a divider and no
    // border that is 2 + max(0, 22) + 0 = 24.
    const int height = TopOf(hwnd) + std::max<int>(s->content.cy, ButtonSize(hwnd, s).cy) + frame;
    int y = 0;
    // The low two bits hold one position value, not separate flags. CCS_BOTTOM (3) contains the
    // bits of CCS_TOP (1) and CCS_NOMOVEY (2), so they have to be compared as a whole.
    if ((style & CCS_NOPARENTALIGN) || (style & 3) == CCS_NOMOVEY)
        y = at.y;
    else if ((style & 3) == CCS_BOTTOM)
        y = pc.bottom - height;
    SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    Layout(hwnd, s);
}

// The first match wins when several items share an id, and separators take part in the search like
// buttons.
int IndexOfCommand(const ToolbarState* s, int id)
{
    for (size_t i = 0; i < s->buttons.size(); ++i)
        if (s->buttons[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// Separators are found too, so callers that want a button must check for that. PtInRect leaves out
// the right and bottom edges, so a point on the border of two neighbours belongs to the second.
int IndexAt(const ToolbarState* s, POINT p)
{
    for (size_t i = 0; i < s->buttons.size(); ++i)
        if (!(s->buttons[i].state & TBSTATE_HIDDEN) && PtInRect(&s->buttons[i].rect, p))
            return static_cast<int>(i);
    return -1;
}

// TB_HITTEST: a button's index; otherwise negative, the separator's index or the nearest button's
// (-1 when that is the first item).
int HitTest(const ToolbarState* s, POINT p)
{
    int at = IndexAt(s, p);
    if (at >= 0 && !s->buttons[static_cast<size_t>(at)].IsSeparator())
        return at;
    if (at < 0) {
        // Squared distances are enough for comparing and avoid a square root. On a tie the earlier
        // button stays, because only a smaller distance replaces it.
        long best = LONG_MAX;
        for (size_t i = 0; i < s->buttons.size(); ++i) {
            const Button& b = s->buttons[i];
            if (b.IsSeparator() || (b.state & TBSTATE_HIDDEN))
                continue;
            // The right edge lies outside the rectangle, hence the added 1: for a button from 0 to
            // 24, a point at x = 24 is 1 pixel away, and one at x = 23 is 0.
            long dx = p.x < b.rect.left     ? b.rect.left - p.x
                      : p.x >= b.rect.right ? p.x - b.rect.right + 1
                                            : 0;
            long dy = p.y < b.rect.top       ? b.rect.top - p.y
                      : p.y >= b.rect.bottom ? p.y - b.rect.bottom + 1
                                             : 0;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                at = static_cast<int>(i);
            }
        }
    }
    // A nearest item at index 3 gives -3. Index 0 cannot be told apart by its sign, so it shares
    // -1 with index 1 and with a bar that has no visible buttons.
    return at > 0 ? -at : -1;
}

void InvalidateButton(HWND hwnd, const ToolbarState* s, int index)
{
    // The range check lets callers pass -1, or an index that became stale while the owner handled
    // a notification.
    if (index >= 0 && index < static_cast<int>(s->buttons.size()))
        InvalidateRect(hwnd, &s->buttons[static_cast<size_t>(index)].rect, FALSE);
}

// Text set with TBIF_TEXT does not show up in the record; iString is the value the button was
// added with.
TBBUTTON ToRecord(const Button& b)
{
    TBBUTTON r{};
    r.iBitmap = b.image;
    r.idCommand = b.id;
    r.fsState = b.state;
    r.fsStyle = b.style;
    r.dwData = b.data;
    r.iString = b.string;
    return r;
}

Button FromRecord(const TBBUTTON& r)
{
    Button b;
    b.image = r.iBitmap;
    b.id = r.idCommand;
    b.state = r.fsState;
    b.style = r.fsStyle;
    b.data = r.dwData;
    // The field is either a string index, -1 or a pointer. -1 has to be ruled out before the
    // pointer test, because as an address it is not a small integer. Pointed-to text is copied, so
    // the caller's buffer may go away afterwards.
    b.string = r.iString;
    // Anything that is not a small index is the text itself.
    if (r.iString != -1 && !IS_INTRESOURCE(reinterpret_cast<LPCWSTR>(r.iString))) {
        b.ownText = true;
        b.text = reinterpret_cast<LPCWSTR>(r.iString);
    }
    return b;
}

// Hot tracking: the owner may refuse the change (TBN_HOTITEMCHANGE); only the two buttons repaint.
void SetHot(HWND hwnd, ToolbarState* s, int index, DWORD flags)
{
    // Mouse moves within one button end here, so the owner hears only of real changes.
    if (index == s->hot)
        return;
    if (HWND owner = Owner(hwnd, s)) {
        NMTBHOTITEM nm{};
        nm.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), TBN_HOTITEMCHANGE};
        // An id of 0 stands for no button, and the flags below tell that case apart from a button
        // whose id is 0.
        nm.idOld = s->hot >= 0 ? s->buttons[static_cast<size_t>(s->hot)].id : 0;
        nm.idNew = index >= 0 ? s->buttons[static_cast<size_t>(index)].id : 0;
        nm.dwFlags = flags | (s->hot < 0 ? HICF_ENTERING : 0) | (index < 0 ? HICF_LEAVING : 0);
        // A nonzero answer refuses the change, and the old button stays hot.
        if (SendMessage(owner, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)))
            return;
        // The owner may destroy the toolbar while handling the notification, so the window is
        // checked before the state is touched again.
        if (!IsWindow(hwnd))
            return;
    }
    InvalidateButton(hwnd, s, s->hot);
    s->hot = index;
    InvalidateButton(hwnd, s, s->hot);
}

// Only the flat style has hot buttons. Separators and disabled buttons count as no button, so
// moving onto one clears the hot state.
int HotCandidate(HWND hwnd, const ToolbarState* s, POINT p)
{
    if (!(StyleOf(hwnd) & TBSTYLE_FLAT))
        return -1;
    int i = IndexAt(s, p);
    if (i < 0)
        return -1;
    const Button& b = s->buttons[static_cast<size_t>(i)];
    return b.IsSeparator() || !(b.state & TBSTATE_ENABLED) ? -1 : i;
}

// The run of adjacent TBSTYLE_CHECKGROUP buttons that holds `index`.
std::pair<int, int> GroupOf(const ToolbarState* s, int index)
{
    // TBSTYLE_CHECKGROUP combines the check and group bits, so both must be present; a plain check
    // button or an ordinary separator ends the run. With group buttons at 2 to 4, an index of 3
    // gives {2, 4}.
    auto inGroup = [&](int i) {
        return i >= 0 && i < static_cast<int>(s->buttons.size()) &&
               (s->buttons[static_cast<size_t>(i)].style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    };
    int first = index, last = index;
    while (inGroup(first - 1))
        --first;
    while (inGroup(last + 1))
        ++last;
    return {first, last};
}

// Checking a group button first clears the others in its run, so one stays checked. Clearing one
// does not check another, so a group can be left with none. Only buttons whose state changes are
// repainted, and the index must be valid.
void SetChecked(HWND hwnd, ToolbarState* s, int index, bool checked)
{
    Button& b = s->buttons[static_cast<size_t>(index)];
    if (checked && (b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
        auto [first, last] = GroupOf(s, index);
        for (int i = first; i <= last; ++i) {
            Button& other = s->buttons[static_cast<size_t>(i)];
            if (i != index && (other.state & TBSTATE_CHECKED)) {
                other.state &= ~TBSTATE_CHECKED;
                InvalidateButton(hwnd, s, i);
            }
        }
    }
    BYTE state = checked ? (b.state | TBSTATE_CHECKED) : (b.state & ~TBSTATE_CHECKED);
    if (state != b.state) {
        b.state = state;
        InvalidateButton(hwnd, s, index);
    }
}

// TBN_DROPDOWN for the button, to the owner, with the drop-down part shown pressed meanwhile.
LRESULT DropDown(HWND hwnd, ToolbarState* s, int index)
{
    // The mark is painted at once with UpdateWindow, because the owner usually runs a menu inside
    // the notification and returns only when it closes.
    s->dropPressed = index;
    InvalidateButton(hwnd, s, index);
    UpdateWindow(hwnd);
    const Button& b = s->buttons[static_cast<size_t>(index)];
    NMTOOLBAR nm{};
    nm.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), TBN_DROPDOWN};
    nm.iItem = b.id;
    // The notification carries a copy of the button. The reference b is not used after the send,
    // since the owner may add or delete buttons meanwhile.
    nm.tbButton = ToRecord(b);
    nm.rcButton = b.rect;
    LRESULT r = 0;
    if (HWND owner = Owner(hwnd, s))
        r = SendMessage(owner, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    // The mark is taken back only if the window still exists with the same state object; the owner
    // may have destroyed it from its handler.
    if (IsWindow(hwnd) && StateOf<ToolbarState>(hwnd) == s) {
        s->dropPressed = -1;
        InvalidateButton(hwnd, s, index);
    }
    return r;
}

void SetPressedLook(HWND hwnd, ToolbarState* s, int index, bool pressed)
{
    Button& b = s->buttons[static_cast<size_t>(index)];
    BYTE state = pressed ? (b.state | TBSTATE_PRESSED) : (b.state & ~TBSTATE_PRESSED);
    if (state != b.state) {
        b.state = state;
        InvalidateButton(hwnd, s, index);
    }
}

void EndPress(HWND hwnd, ToolbarState* s)
{
    if (!s->tracking)
        return;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // its handler must find that there is nothing left to undo.
    s->tracking = false;
    if (s->pressed >= 0 && s->pressed < static_cast<int>(s->buttons.size()))
        SetPressedLook(hwnd, s, s->pressed, false);
    s->pressed = -1;
    if (GetCapture() == hwnd)
        ReleaseCapture();
}

void LeftDown(HWND hwnd, ToolbarState* s, POINT p)
{
    int i = IndexAt(s, p);
    if (i < 0)
        return;
    const Button& b = s->buttons[static_cast<size_t>(i)];
    if (b.IsSeparator() || !(b.state & TBSTATE_ENABLED))
        return;
    // Without a split arrow, a click anywhere on a drop-down button opens it. With one, only the
    // last 14 pixels do: for a right edge at 60, the arrow starts at 46.
    const bool onArrow =
        (b.style & BTNS_WHOLEDROPDOWN) ||
        ((b.style & TBSTYLE_DROPDOWN) && (!HasSplitArrow(s, b) || p.x >= b.rect.right - kDropArrowWidth));
    // For most answers the drop-down was the whole action. TBDDRET_TREATPRESSED asks for an
    // ordinary press as well, which then ends in a command on release.
    if (onArrow && DropDown(hwnd, s, i) != TBDDRET_TREATPRESSED)
        return;
    // The owner's handler may have destroyed the window or removed buttons, so both are checked
    // before the index is used again.
    if (!IsWindow(hwnd) || i >= static_cast<int>(s->buttons.size()))
        return;
    // The capture brings the moves and the release here even when the mouse leaves the bar, so the
    // press can end properly.
    SetCapture(hwnd);
    s->tracking = true;
    s->pressed = i;
    SetPressedLook(hwnd, s, i, true);
}

void LeftUp(HWND hwnd, ToolbarState* s, POINT p)
{
    if (!s->tracking)
        return;
    // Read before EndPress, which sets pressed back to -1.
    const int i = s->pressed;
    const bool inside = IndexAt(s, p) == i;
    EndPress(hwnd, s);
    if (!inside || i < 0)
        return;
    Button& b = s->buttons[static_cast<size_t>(i)];
    // The group test comes first because group buttons also carry the check bit. They stay checked
    // when clicked again, while plain check buttons toggle.
    if ((b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP)
        SetChecked(hwnd, s, i, true);
    else if (b.style & TBSTYLE_CHECK)
        SetChecked(hwnd, s, i, !(b.state & TBSTATE_CHECKED));
    // The new check state is in place before the command goes out, so the owner can query it from
    // its handler. Sending is the last step, and nothing here is touched after it.
    const int id = b.id;
    if (HWND owner = Owner(hwnd, s))
        SendMessage(owner, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

// ---- Drawing ----

void DrawDither(HDC dc, const RECT& r)
{
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
    // The colour depends on the sum of the coordinates, not on the offset within the rectangle, so
    // neighbouring areas and later repaints continue the same checkerboard.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            SetPixel(dc, x, y, ((x + y) & 1) ? face : light);
}

void DrawArrowGlyph(HDC dc, const RECT& r, bool enabled)
{
    HBRUSH brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // The glyph is a triangle of three rows, 5, 3 and 1 pixels wide. In an arrow part from 46 to
    // 60 and 2 to 24, x is (106 - 5) / 2 = 50 and y is (26 - 3) / 2 = 11, so the rows cover 50-55,
    // 51-54 and 52-53.
    const int x = (r.left + r.right - 5) / 2, y = (r.top + r.bottom - 3) / 2;
    for (int k = 0; k < 3; ++k) {
        RECT line{x + k, y + k, x + 5 - k, y + k + 1};
        FillRect(dc, &line, brush);
    }
}

void DrawImage(HWND hwnd, const ToolbarState* s, HDC dc, const Button& b, int x, int y, bool enabled,
               bool hot)
{
    // Guards each list by its own count, since the lists may hold different numbers of images and
    // a button may have a negative image index.
    auto has = [&](HIMAGELIST list) {
        return list && b.image >= 0 && b.image < ImageList_GetImageCount(list);
    };
    if (!enabled) {
        if (has(s->disabledImages)) {
            ImageList_Draw(s->disabledImages, b.image, dc, x, y, ILD_TRANSPARENT);
        } else if (has(s->images)) {
            // Without a disabled image, the normal one is turned into an icon that DrawState can
            // grey. The icon belongs to this code and is destroyed after drawing.
            HICON icon = ImageList_GetIcon(s->images, b.image, ILD_NORMAL);
            DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, s->bitmap.cx,
                      s->bitmap.cy, DST_ICON | DSS_DISABLED);
            DestroyIcon(icon);
        }
        return;
    }
    // A missing hot image falls back to the normal one for that button alone, so a hot list may be
    // shorter than the main list.
    HIMAGELIST list = hot && has(s->hotImages) ? s->hotImages : s->images;
    if (!has(list))
        return;
    if (b.state & TBSTATE_INDETERMINATE)
        ImageList_DrawEx(list, b.image, dc, x, y, 0, 0, CLR_NONE, GetSysColor(COLOR_BTNFACE),
                         ILD_TRANSPARENT | ILD_BLEND50);
    else
        ImageList_Draw(list, b.image, dc, x, y, ILD_TRANSPARENT);
    (void)hwnd;
}

void DrawSeparator(HWND hwnd, const Button& b, HDC dc)
{
    // Without the flat style, a separator is just an empty gap between raised buttons.
    if (!(StyleOf(hwnd) & TBSTYLE_FLAT))
        return;
    const RECT& r = b.rect;
    if (b.state & TBSTATE_WRAP) {
        // A dark line and a light one below it, together in the middle of the band: for 24 to 32,
        // y is 27, with the dark line at 27 and the light one at 28.
        const int y = (r.top + r.bottom) / 2 - 1;
        RECT dark{r.left, y, r.right, y + 1}, light{r.left, y + 1, r.right, y + 2};
        FillRect(dc, &dark, GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(dc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    } else {
        const int x = (r.left + r.right) / 2 - 1;
        RECT dark{x, r.top + 1, x + 1, r.bottom - 1}, light{x + 1, r.top + 1, x + 2, r.bottom - 1};
        FillRect(dc, &dark, GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(dc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    }
}

void DrawButton(HWND hwnd, const ToolbarState* s, HDC dc, int index)
{
    const Button& b = s->buttons[static_cast<size_t>(index)];
    if (b.IsSeparator()) {
        DrawSeparator(hwnd, b, dc);
        return;
    }
    const bool flat = (StyleOf(hwnd) & TBSTYLE_FLAT) != 0;
    const bool list = (StyleOf(hwnd) & TBSTYLE_LIST) != 0;
    const bool enabled = (b.state & TBSTATE_ENABLED) != 0;
    const bool checked = (b.state & TBSTATE_CHECKED) != 0;
    const bool whole = (b.style & BTNS_WHOLEDROPDOWN) != 0;
    // A whole-drop-down button looks pressed while its menu is open. With a split arrow only the
    // arrow part does, which is handled further down.
    const bool pressed = (b.state & TBSTATE_PRESSED) || (whole && s->dropPressed == index);
    const bool hot = index == s->hot && enabled;
    RECT face = b.rect, arrow{};
    if (HasArrow(s, b)) {
        arrow = face;
        arrow.left = face.right - kDropArrowWidth;
        // A split arrow gets its own edge, so the face ends where it begins. A whole-drop-down
        // button keeps one edge around both.
        if (HasSplitArrow(s, b))
            face.right = arrow.left;
    }
    // The checkerboard marks a checked button at rest; under the mouse or while pressed it shows
    // the plain face.
    if (checked && !hot && !pressed)
        DrawDither(dc, face);
    RECT edge = face;
    if (flat) {
        if (pressed || checked)
            DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
        else if (hot)
            DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
    } else {
        DrawEdge(dc, &edge, pressed || checked ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    if (HasSplitArrow(s, b)) {
        RECT a = arrow;
        const bool arrowDown = s->dropPressed == index;
        if (!flat)
            DrawEdge(dc, &a, arrowDown ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        else if (arrowDown)
            DrawEdge(dc, &a, BDR_SUNKENOUTER, BF_RECT);
        else if (hot)
            DrawEdge(dc, &a, BDR_RAISEDINNER, BF_RECT);
    }
    // The image and text move one pixel down and right with the sunken edge, which makes the
    // button look pushed in.
    const int shift = pressed || checked ? 1 : 0;
    RECT content = face;
    if (whole)
        content.right = arrow.left;
    OffsetRect(&content, shift, shift);
    const bool text = ShowsText(hwnd, s, b);
    int x, y;
    if (list) {
        x = content.left + s->padding.cx / 2;
        y = (content.top + content.bottom - s->bitmap.cy) / 2;
    } else {
        // The image is centred across the face: 24 wide with a 16-pixel image puts it 4 pixels in.
        // With text it moves to the top to leave room for the line below, otherwise it is centred
        // vertically too.
        x = (content.left + content.right - s->bitmap.cx) / 2;
        y = text ? content.top + s->padding.cy / 2 : (content.top + content.bottom - s->bitmap.cy) / 2;
    }
    DrawImage(hwnd, s, dc, b, x, y, enabled, hot);
    if (text) {
        const std::wstring& label = TextOf(s, b);
        RECT tr;
        UINT format;
        if (list) {
            tr = RECT{x + s->bitmap.cx + kListGap, content.top, content.right - 1, content.bottom};
            format = TextFormat(hwnd, s, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        } else {
            tr = RECT{content.left + 1, y + s->bitmap.cy, content.right - 1, content.bottom - 1};
            format = TextFormat(hwnd, s, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS);
        }
        DrawControlText(dc, label, tr, format, enabled, GetSysColor(COLOR_BTNTEXT));
    }
    if (HasArrow(s, b)) {
        RECT a = arrow;
        // The arrow moves only while its drop-down is open, not with an ordinary press of the
        // face.
        OffsetRect(&a, s->dropPressed == index ? 1 : 0, s->dropPressed == index ? 1 : 0);
        DrawArrowGlyph(dc, a, enabled);
    }
}

void Paint(HWND hwnd, ToolbarState* s, HDC dc)
{
    RECT client, clip;
    GetClientRect(hwnd, &client);
    if (GetClipBox(dc, &clip) == ERROR)
        clip = client;
    const DWORD style = StyleOf(hwnd);
    if (!(style & TBSTYLE_TRANSPARENT))
        FillRect(dc, &clip, GetSysColorBrush(COLOR_BTNFACE));
    if (!(style & CCS_NODIVIDER)) {
        RECT dark{client.left, 0, client.right, 1}, light{client.left, 1, client.right, 2};
        FillRect(dc, &dark, GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(dc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    }
    HGDIOBJ oldFont = SelectObject(dc, EffectiveFont(s->font));
    for (size_t i = 0; i < s->buttons.size(); ++i) {
        const Button& b = s->buttons[i];
        RECT common;
        // Only buttons touching the clip box are drawn, so a hot change repaints little more than
        // the two buttons concerned.
        if (!(b.state & TBSTATE_HIDDEN) && IntersectRect(&common, &b.rect, &clip))
            DrawButton(hwnd, s, dc, static_cast<int>(i));
    }
    SelectObject(dc, oldFont);
}

// ---- Messages ----

int AddBitmap(ToolbarState* s, int count, const TBADDBITMAP* add)
{
    if (!add || count <= 0)
        return -1;
    HBITMAP bitmap = nullptr;
    bool loaded = false;
    // With a module handle, nID names a bitmap resource that is loaded here and must be deleted
    // again. Without one, nID is itself a bitmap handle that stays the caller's.
    if (add->hInst) {
        bitmap = LoadBitmap(add->hInst, MAKEINTRESOURCE(add->nID));
        loaded = true;
    } else {
        bitmap = reinterpret_cast<HBITMAP>(add->nID);
    }
    if (!bitmap)
        return -1;
    // The first bitmap creates the list with the current image size, so TB_SETBITMAPSIZE has to
    // come before it to take effect.
    if (!s->images) {
        s->images = ImageList_Create(s->bitmap.cx, s->bitmap.cy, ILC_COLOR32 | ILC_MASK, count, 4);
        s->ownImages = true;
    }
    const int before = ImageList_GetImageCount(s->images);
    // Toolbar bitmaps are drawn on light grey, which stands for the button face.
    int first = ImageList_AddMasked(s->images, bitmap, RGB(192, 192, 192));
    if (loaded)
        DeleteObject(bitmap);
    if (first < 0)
        return -1;
    // A bitmap may hold fewer or more images than it claims; the count it claims is what is added.
    ImageList_SetImageCount(s->images, static_cast<UINT>(before + count));
    return first;
}

int AddStrings(HWND hwnd, ToolbarState* s, WPARAM wParam, LPARAM lParam)
{
    // The return value is the index of the first new string, which buttons then use in their
    // string field.
    const int first = static_cast<int>(s->strings.size());
    if (wParam) {
        std::wstring text;
        wchar_t buffer[512];
        int n = LoadString(reinterpret_cast<HINSTANCE>(wParam), static_cast<UINT>(lParam), buffer, 512);
        if (n <= 0)
            return -1;
        s->strings.emplace_back(buffer, static_cast<size_t>(n));
    } else {
        auto p = reinterpret_cast<LPCWSTR>(lParam);
        if (!p)
            return -1;
        // One string after another, ended by an empty one.
        while (*p) {
            // Steps over the text and its terminator. For "New" and "Open", p moves by 4 and then
            // by 5, and lands on the empty string that ends the list.
            std::wstring one(p);
            p += one.size() + 1;
            s->strings.push_back(std::move(one));
        }
    }
    Layout(hwnd, s);
    return first;
}

// With TBIF_BYINDEX, wParam is a position; otherwise it is a command id. Both give -1 when there
// is no such item.
int InfoIndex(const ToolbarState* s, WPARAM wParam, const TBBUTTONINFO* info)
{
    if (info->dwMask & TBIF_BYINDEX)
        return static_cast<size_t>(wParam) < s->buttons.size() ? static_cast<int>(wParam) : -1;
    return IndexOfCommand(s, static_cast<int>(wParam));
}

LRESULT GetButtonInfo(const ToolbarState* s, WPARAM wParam, TBBUTTONINFO* info)
{
    if (!info || info->cbSize < sizeof(TBBUTTONINFO))
        return -1;
    const int i = InfoIndex(s, wParam, info);
    if (i < 0)
        return -1;
    const Button& b = s->buttons[static_cast<size_t>(i)];
    const DWORD mask = info->dwMask;
    if (mask & TBIF_COMMAND)
        info->idCommand = b.id;
    if (mask & TBIF_IMAGE)
        info->iImage = b.image;
    if (mask & TBIF_STATE)
        info->fsState = b.state;
    if (mask & TBIF_STYLE)
        info->fsStyle = b.style;
    if (mask & TBIF_LPARAM)
        info->lParam = b.data;
    // This is the width from the last layout, including a drop-down arrow, and 0 for a hidden
    // button.
    if (mask & TBIF_SIZE)
        info->cx = static_cast<WORD>(b.rect.right - b.rect.left);
    if ((mask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
        const std::wstring& text = TextOf(s, b);
        // One character is kept for the terminator, so a buffer of 10 receives at most 9
        // characters of text.
        size_t n = std::min(text.size(), static_cast<size_t>(info->cchText - 1));
        text.copy(info->pszText, n);
        info->pszText[n] = L'\0';
    }
    return i;
}

LRESULT SetButtonInfo(HWND hwnd, ToolbarState* s, WPARAM wParam, const TBBUTTONINFO* info)
{
    if (!info || info->cbSize < sizeof(TBBUTTONINFO))
        return FALSE;
    const int i = InfoIndex(s, wParam, info);
    if (i < 0)
        return FALSE;
    Button& b = s->buttons[static_cast<size_t>(i)];
    const DWORD mask = info->dwMask;
    if (mask & TBIF_COMMAND)
        b.id = info->idCommand;
    if (mask & TBIF_IMAGE)
        b.image = info->iImage;
    if (mask & TBIF_STATE)
        b.state = info->fsState;
    if (mask & TBIF_STYLE)
        b.style = info->fsStyle;
    if (mask & TBIF_LPARAM)
        b.data = info->lParam;
    if (mask & TBIF_SIZE)
        b.cx = info->cx;
    if (mask & TBIF_TEXT) {
        // From here on the string table no longer matters for this button. A null pointer or the
        // callback value gives it empty text.
        b.ownText = true;
        b.text = info->pszText && info->pszText != LPSTR_TEXTCALLBACK ? info->pszText : L"";
    }
    Layout(hwnd, s);
    return TRUE;
}

// The state messages that take a command id and a flag: set or clear one TBSTATE_ bit.
LRESULT ChangeState(HWND hwnd, ToolbarState* s, int id, BYTE bit, bool on)
{
    const int i = IndexOfCommand(s, id);
    if (i < 0)
        return FALSE;
    Button& b = s->buttons[static_cast<size_t>(i)];
    // Checking goes through SetChecked so that the other buttons of a group are cleared.
    if (bit == TBSTATE_CHECKED) {
        SetChecked(hwnd, s, i, on);
        return TRUE;
    }
    const BYTE state = on ? (b.state | bit) : (b.state & ~bit);
    if (state == b.state)
        return TRUE;
    // Only the hidden and wrap bits move other buttons and call for a new layout; for the rest,
    // repainting this one is enough.
    const BYTE changed = state ^ b.state;
    b.state = state;
    // A disabled button cannot be hot, and the next mouse move may be long in coming, so the hot
    // state is cleared now.
    if (!(state & TBSTATE_ENABLED) && s->hot == i)
        SetHot(hwnd, s, -1, HICF_OTHER);
    if (changed & (TBSTATE_HIDDEN | TBSTATE_WRAP))
        Layout(hwnd, s);
    else
        InvalidateButton(hwnd, s, i);
    return TRUE;
}

// Keeps the stored indices on the same buttons. After deleting index 2, a stored 2 becomes -1, 4
// becomes 3, and 1 stays.
void FixIndicesAfterDelete(ToolbarState* s, int index)
{
    auto fix = [&](int& i) {
        if (i == index)
            i = -1;
        else if (i > index)
            --i;
    };
    fix(s->hot);
    fix(s->pressed);
    fix(s->dropPressed);
}

void SetRows(HWND hwnd, ToolbarState* s, int rows, RECT* out)
{
    rows = std::max(1, rows);
    std::vector<size_t> visible;
    for (size_t i = 0; i < s->buttons.size(); ++i) {
        // Earlier breaks are removed first, or they would add rows to the new division.
        s->buttons[i].state &= ~TBSTATE_WRAP;
        if (!(s->buttons[i].state & TBSTATE_HIDDEN))
            visible.push_back(i);
    }
    // Rounded up, so there may be fewer rows than asked for but not more. Seven visible items in 3
    // rows give (7 + 3 - 1) / 3 = 3 per row, split as 3, 3 and 1; four items give 2 per row and so
    // just 2 rows. Separators count as items.
    const size_t perRow = (visible.size() + static_cast<size_t>(rows) - 1) / static_cast<size_t>(rows);
    for (size_t k = perRow; perRow && k < visible.size(); k += perRow)
        s->buttons[visible[k - 1]].state |= TBSTATE_WRAP;
    Layout(hwnd, s);
    if (out)
        *out = RECT{0, TopOf(hwnd), s->content.cx, TopOf(hwnd) + s->content.cy};
}

void RelayToTooltip(HWND hwnd, ToolbarState* s, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!s->tooltip)
        return;
    // The tip expects a queued message as the message loop would see it, so one is rebuilt from
    // the parameters, with the time of the current message and the cursor in screen coordinates.
    MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    GetCursorPos(&msg.pt);
    SendMessage(s->tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ToolbarState* s = StateFor<ToolbarState>(hwnd, message);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        s->owner = cs->hwndParent;
        if (cs->style & TBSTYLE_TOOLTIPS) {
            // The tip is a popup owned by the toolbar. The layout that follows through AutoSize
            // can give it its tools, so it must be created first.
            s->tooltip =
                CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASS, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
            s->ownTooltip = s->tooltip != nullptr;
        }
        AutoSize(hwnd, s);
        return 0;
    }
    case WM_NCDESTROY:
        if (s->ownImages)
            ImageList_Destroy(s->images);
        // The tip is owned by this window and may already have been destroyed along with it, hence
        // the check.
        if (s->ownTooltip && IsWindow(s->tooltip))
            DestroyWindow(s->tooltip);
        // Comes after the last use of s in this case.
        DetachState<ToolbarState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SIZE:
        Layout(hwnd, s);
        return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        Layout(hwnd, s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_ERASEBKGND: {
        // The face behind the buttons, for windows that paint over the bar but leave the erasing to it.
        if (!(StyleOf(hwnd) & TBSTYLE_TRANSPARENT)) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            RECT clip;
            if (GetClipBox(dc, &clip) == ERROR)
                GetClientRect(hwnd, &clip);
            FillRect(dc, &clip, GetSysColorBrush(COLOR_BTNFACE));
        }
        // Nonzero tells the system that the background has been dealt with.
        return 1;
    }
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd, message, wParam, [&](HDC dc) { Paint(hwnd, s, dc); });
    case WM_MOUSEMOVE: {
        RelayToTooltip(hwnd, s, message, wParam, lParam);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // While the button is held, the pressed look goes away outside the button and comes back
        // inside, which shows whether a release would count.
        if (s->tracking) {
            if (s->pressed >= 0)
                SetPressedLook(hwnd, s, s->pressed, IndexAt(s, p) == s->pressed);
            return 0;
        }
        if (!s->leaveTracked) {
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd, 0};
            s->leaveTracked = TrackMouseEvent(&tme) != FALSE;
        }
        SetHot(hwnd, s, HotCandidate(hwnd, s, p), HICF_MOUSE);
        return 0;
    }
    case WM_MOUSELEAVE:
        s->leaveTracked = false;
        if (!s->tracking)
            SetHot(hwnd, s, -1, HICF_MOUSE);
        return 0;
    case WM_LBUTTONDOWN:
    // The class asks for double clicks, so the second press of a quick pair arrives as this
    // message. Treating it like a normal press makes every quick click count.
    case WM_LBUTTONDBLCLK:
        RelayToTooltip(hwnd, s, message, wParam, lParam);
        LeftDown(hwnd, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        RelayToTooltip(hwnd, s, message, wParam, lParam);
        LeftUp(hwnd, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // The command may have destroyed the window. If not, the hot button is worked out again,
        // because it was not followed during the press.
        if (IsWindow(hwnd))
            SetHot(hwnd, s, HotCandidate(hwnd, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}),
                   HICF_MOUSE);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        RelayToTooltip(hwnd, s, message, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the press is given up without a command. EndPress
        // has already cleared tracking when the toolbar itself lets go.
        if (s->tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
            s->tracking = false;
            if (s->pressed >= 0)
                SetPressedLook(hwnd, s, s->pressed, false);
            s->pressed = -1;
        }
        return 0;
    case WM_CANCELMODE:
        EndPress(hwnd, s);
        return 0;
    case WM_NOTIFY: {
        // The tip asks the owner for a button's text, by the button's command id.
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // The check for a null tooltip keeps a notification without a sender from matching a bar
        // that has no tip.
        if (hdr && hdr->hwndFrom == s->tooltip && s->tooltip)
            if (HWND owner = Owner(hwnd, s))
                return SendMessage(owner, WM_NOTIFY, hdr->idFrom, lParam);
        return 0;
    }

    case TB_BUTTONSTRUCTSIZE:
        return 0;
    case TB_ADDBITMAP:
        return AddBitmap(s, static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_ADDBUTTONS:
    case TB_INSERTBUTTON: {
        const auto* records = reinterpret_cast<const TBBUTTON*>(lParam);
        if (!records)
            return FALSE;
        if (message == TB_ADDBUTTONS) {
            for (UINT k = 0; k < static_cast<UINT>(wParam); ++k)
                s->buttons.push_back(FromRecord(records[k]));
        } else {
            // An index past the end appends the button.
            const size_t at = std::min(static_cast<size_t>(wParam), s->buttons.size());
            s->buttons.insert(s->buttons.begin() + static_cast<std::ptrdiff_t>(at), FromRecord(*records));
            const int index = static_cast<int>(at);
            // Stored indices at or after the new item move up by one: inserting at 2 turns a hot 3
            // into 4 and leaves 1 as it is. The value -1 stays, because the insert position is not
            // negative.
            for (int* i : {&s->hot, &s->pressed, &s->dropPressed})
                if (*i >= index)
                    ++*i;
        }
        Layout(hwnd, s);
        return TRUE;
    }
    case TB_DELETEBUTTON: {
        if (wParam >= s->buttons.size())
            return FALSE;
        const int index = static_cast<int>(wParam);
        // The press is ended while the index still names this button, so that the capture is
        // released and no command follows.
        if (s->tracking && s->pressed == index)
            EndPress(hwnd, s);
        // The tip knows the tool by the command id, so it has to be removed before the button is
        // erased.
        if (s->tooltip && !s->buttons[wParam].IsSeparator()) {
            TOOLINFO ti{};
            ti.cbSize = sizeof(ti);
            ti.hwnd = hwnd;
            ti.uId = static_cast<UINT_PTR>(s->buttons[wParam].id);
            SendMessage(s->tooltip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        }
        s->buttons.erase(s->buttons.begin() + index);
        FixIndicesAfterDelete(s, index);
        Layout(hwnd, s);
        return TRUE;
    }
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(s->buttons.size());
    case TB_GETBUTTON: {
        auto* out = reinterpret_cast<TBBUTTON*>(lParam);
        if (wParam >= s->buttons.size() || !out)
            return FALSE;
        *out = ToRecord(s->buttons[wParam]);
        return TRUE;
    }
    case TB_GETBUTTONINFO:
        return GetButtonInfo(s, wParam, reinterpret_cast<TBBUTTONINFO*>(lParam));
    case TB_SETBUTTONINFO:
        return SetButtonInfo(hwnd, s, wParam, reinterpret_cast<const TBBUTTONINFO*>(lParam));
    case TB_GETBUTTONTEXT: {
        const int i = IndexOfCommand(s, static_cast<int>(wParam));
        if (i < 0)
            return -1;
        const std::wstring& text = TextOf(s, s->buttons[static_cast<size_t>(i)]);
        // A null buffer asks only for the length, without the terminator. A caller can size its
        // buffer from that and must allow one character more.
        if (auto* out = reinterpret_cast<LPWSTR>(lParam)) {
            text.copy(out, text.size());
            out[text.size()] = L'\0';
        }
        return static_cast<LRESULT>(text.size());
    }
    case TB_ADDSTRING:
        return AddStrings(hwnd, s, wParam, lParam);
    case TB_SETIMAGELIST:
    case TB_SETHOTIMAGELIST:
    case TB_SETDISABLEDIMAGELIST: {
        HIMAGELIST& slot = message == TB_SETIMAGELIST      ? s->images
                           : message == TB_SETHOTIMAGELIST ? s->hotImages
                                                           : s->disabledImages;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        // The main list sets the image size for the whole bar. The new list stays the caller's,
        // and the returned old one is no longer destroyed here, even if AddBitmap had made it.
        if (message == TB_SETIMAGELIST) {
            s->ownImages = false;
            int cx = 0, cy = 0;
            if (slot && ImageList_GetIconSize(slot, &cx, &cy))
                s->bitmap = SIZE{cx, cy};
        }
        Layout(hwnd, s);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(s->images);
    case TB_GETHOTIMAGELIST:
        return reinterpret_cast<LRESULT>(s->hotImages);
    case TB_GETDISABLEDIMAGELIST:
        return reinterpret_cast<LRESULT>(s->disabledImages);
    case TB_SETBUTTONSIZE:
        // This is a lower bound: images, text and padding can still make the buttons larger.
        s->buttonMin = SIZE{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        Layout(hwnd, s);
        return TRUE;
    case TB_SETBITMAPSIZE:
        if (s->images && s->ownImages && ImageList_GetImageCount(s->images) > 0)
            return FALSE; // the images are already cut
        s->bitmap = SIZE{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        if (s->images && s->ownImages)
            ImageList_SetIconSize(s->images, s->bitmap.cx, s->bitmap.cy);
        Layout(hwnd, s);
        return TRUE;
    case TB_GETBUTTONSIZE: {
        SIZE size = ButtonSize(hwnd, s);
        return MAKELONG(size.cx, size.cy);
    }
    case TB_SETBUTTONWIDTH:
        s->minWidth = LOWORD(lParam);
        s->maxWidth = HIWORD(lParam);
        Layout(hwnd, s);
        return TRUE;
    case TB_SETPADDING: {
        LRESULT old = MAKELONG(s->padding.cx, s->padding.cy);
        s->padding = SIZE{LOWORD(lParam), HIWORD(lParam)};
        Layout(hwnd, s);
        return old;
    }
    case TB_GETPADDING:
        return MAKELONG(s->padding.cx, s->padding.cy);
    case TB_SETINDENT:
        s->indent = static_cast<int>(wParam);
        Layout(hwnd, s);
        return TRUE;
    case TB_GETITEMRECT:
    case TB_GETRECT: {
        // TB_GETRECT takes a command id, TB_GETITEMRECT a position. From here on both work on the
        // index.
        const int i = message == TB_GETRECT        ? IndexOfCommand(s, static_cast<int>(wParam))
                      : wParam < s->buttons.size() ? static_cast<int>(wParam)
                                                   : -1;
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (i < 0 || !out || (s->buttons[static_cast<size_t>(i)].state & TBSTATE_HIDDEN))
            return FALSE;
        *out = s->buttons[static_cast<size_t>(i)].rect;
        return TRUE;
    }
    case TB_COMMANDTOINDEX:
        return IndexOfCommand(s, static_cast<int>(wParam));
    case TB_HITTEST: {
        const auto* p = reinterpret_cast<const POINT*>(lParam);
        return p ? HitTest(s, *p) : -1;
    }
    case TB_ENABLEBUTTON:
        return ChangeState(hwnd, s, static_cast<int>(wParam), TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON:
        return ChangeState(hwnd, s, static_cast<int>(wParam), TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON:
        return ChangeState(hwnd, s, static_cast<int>(wParam), TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON:
        return ChangeState(hwnd, s, static_cast<int>(wParam), TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_INDETERMINATE:
        return ChangeState(hwnd, s, static_cast<int>(wParam), TBSTATE_INDETERMINATE, LOWORD(lParam) != 0);
    case TB_MARKBUTTON:
        return ChangeState(hwnd, s, static_cast<int>(wParam), TBSTATE_MARKED, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN:
    case TB_ISBUTTONINDETERMINATE: {
        const int i = IndexOfCommand(s, static_cast<int>(wParam));
        if (i < 0)
            return 0;
        const BYTE bit = message == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                         : message == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                         : message == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                         : message == TB_ISBUTTONHIDDEN  ? TBSTATE_HIDDEN
                                                         : TBSTATE_INDETERMINATE;
        return (s->buttons[static_cast<size_t>(i)].state & bit) ? TRUE : FALSE;
    }
    case TB_SETSTATE: {
        const int i = IndexOfCommand(s, static_cast<int>(wParam));
        if (i < 0)
            return FALSE;
        // The whole state byte is replaced at once. Unlike TB_CHECKBUTTON, this does not pass
        // through SetChecked, so other buttons of a check group keep their state.
        Button& b = s->buttons[static_cast<size_t>(i)];
        const BYTE state = static_cast<BYTE>(LOWORD(lParam));
        const bool relayout = ((state ^ b.state) & (TBSTATE_HIDDEN | TBSTATE_WRAP)) != 0;
        b.state = state;
        if (!(state & TBSTATE_ENABLED) && s->hot == i)
            SetHot(hwnd, s, -1, HICF_OTHER);
        if (relayout)
            Layout(hwnd, s);
        else
            InvalidateButton(hwnd, s, i);
        return TRUE;
    }
    case TB_GETSTATE: {
        const int i = IndexOfCommand(s, static_cast<int>(wParam));
        return i < 0 ? -1 : s->buttons[static_cast<size_t>(i)].state;
    }
    case TB_SETSTYLE:
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(static_cast<DWORD>(lParam)));
        Layout(hwnd, s);
        return 0;
    case TB_GETSTYLE:
        return static_cast<LRESULT>(StyleOf(hwnd));
    case TB_SETEXTENDEDSTYLE: {
        LRESULT old = static_cast<LRESULT>(s->exStyle);
        s->exStyle = static_cast<DWORD>(lParam);
        Layout(hwnd, s);
        return old;
    }
    case TB_GETEXTENDEDSTYLE:
        return static_cast<LRESULT>(s->exStyle);
    case TB_SETDRAWTEXTFLAGS: {
        LRESULT old = static_cast<LRESULT>(s->drawTextFlags);
        s->drawTextMask = static_cast<DWORD>(wParam);
        s->drawTextFlags = static_cast<DWORD>(lParam);
        // These flags are used only when text is drawn, not when it is measured, so a repaint is
        // enough.
        InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case TB_AUTOSIZE:
        AutoSize(hwnd, s);
        return 0;
    case TB_SETROWS:
        SetRows(hwnd, s, LOWORD(wParam), reinterpret_cast<RECT*>(lParam));
        return 0;
    case TB_GETROWS:
        return s->rows;
    case TB_GETMAXSIZE: {
        auto* out = reinterpret_cast<SIZE*>(lParam);
        if (!out)
            return FALSE;
        *out = s->content;
        return TRUE;
    }
    case TB_SETHOTITEM: {
        const int old = s->hot;
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        // An index out of range clears the hot button. The owner can refuse the change here too,
        // and the return value is the earlier index either way.
        SetHot(hwnd, s, index >= 0 && index < static_cast<int>(s->buttons.size()) ? index : -1, HICF_OTHER);
        return old;
    }
    case TB_GETHOTITEM:
        return s->hot;
    case TB_SETPARENT: {
        // Only the receiver of notifications and commands changes, not the window's parent. A null
        // handle brings the parent back into that role.
        HWND old = Owner(hwnd, s);
        s->owner = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(s->tooltip);
    case TB_SETTOOLTIPS:
        // A tip made here is destroyed when another takes its place. One given by the caller is
        // only let go, and the new one also stays the caller's.
        if (s->ownTooltip && s->tooltip != reinterpret_cast<HWND>(wParam) && IsWindow(s->tooltip))
            DestroyWindow(s->tooltip);
        s->tooltip = reinterpret_cast<HWND>(wParam);
        s->ownTooltip = false;
        // Layout registers a tool for each button with the new tip.
        Layout(hwnd, s);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Registers the window class from its constructor, so creating the single object below is all the
// setup there is.
struct ToolbarRegistrar
{
    ToolbarRegistrar()
    {
        WNDCLASS wc{};
        // CS_DBLCLKS is what brings WM_LBUTTONDBLCLK to the procedure. No background brush is set,
        // because WM_ERASEBKGND and Paint fill the face themselves.
        wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
        wc.lpfnWndProc = ToolbarProc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = TOOLBARCLASSNAME;
        RegisterClass(&wc);
    }
};

// Initialised with the other namespace-scope objects when the module starts, so no toolbar can be
// created by class name before that has run.
const ToolbarRegistrar registrar;

} // namespace

} // namespace platform::controls
