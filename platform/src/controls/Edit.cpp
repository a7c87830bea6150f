// The edit control: single and multi-line text with a selection, the caret, the clipboard, one level
// of undo, margins, a length limit and scrolling.
#include "ControlCommon.h"

#include <platform/clipboard.h>
#include <platform/memory.h>
#include <platform/menus.h>

#include <algorithm>
#include <cwctype>
#include <vector>

namespace platform::controls {

namespace {

// Runs an edit window from one EditState, with EditProc turning window messages into calls on the
// helpers. Cuts, pastes, deletions and typed characters all end in ReplaceSelection, while SetText
// swaps in a whole new text and Undo swaps back the previous one. Each of these calls Layout,
// because s->lines holds indexes into the current text and PosOf, CharFromPoint, Paint and
// scrolling rely on them. Changes of font, width, margins or rectangle need a new Layout for the
// same reason. Notifications run the parent's code, which may destroy the window, so IsWindow is
// checked before the state is used again.
constexpr int kDefaultLimit = 32767;

// One displayed line as the half-open index range [start, end) of the text. At a wrap the next
// line starts exactly at this end. At a line break it starts one or two characters later, so
// "a\r\nb" gives {0,1} and {3,4}.
struct Line
{
    int start;
    int end; // without the line break
};

// All that one edit window remembers between messages. The indexes count characters of text, not
// pixels or bytes, and anchor and caret stay within 0 to the text's length.
struct EditState
{
    std::wstring text;
    // The end of the selection that stays put while the caret moves; equal to caret when nothing
    // is selected. It can lie on either side of the caret, so code that needs order uses SelStart
    // and SelEnd.
    int anchor = 0;
    int caret = 0;
    int limit = kDefaultLimit;
    bool modified = false;
    // Zero shows the text itself; any other value is drawn and measured in place of each
    // character, and blocks copying and cutting.
    wchar_t passwordChar = 0;
    int leftMargin = 1;
    int rightMargin = 1;
    // One level of undo: the text before the last change, and where the two differ: from undoFrom to
    // undoTail characters before the end. Undoing swaps the texts (selecting what it restored), so a
    // second undo redoes.
    bool canUndo = false;
    std::wstring undoText;
    int undoFrom = 0;
    int undoTail = 0;
    bool typing = false; // typed characters since the last other change join one undo step
    // Horizontal offset in pixels, whereas firstLine below counts whole lines.
    int scrollX = 0;
    int firstLine = 0;
    // Filled by Layout, which leaves at least one line even for empty text; callers index it
    // without testing for empty.
    std::vector<Line> lines;
    // Set by WM_SETFONT and only borrowed: nothing here deletes it.
    HFONT font = nullptr;
    int lineHeight = 16;
    bool focus = false;
    // True while a mouse drag that began in this window is extending the selection.
    bool tracking = false;
    // While set, formatRect replaces the client area less its margins as the place for text, so
    // the margins have no effect.
    bool hasRect = false;
    HLOCAL textBlock = nullptr;  // the copy of the text EM_GETHANDLE hands out
    DWORD bars = 0;              // WS_HSCROLL and WS_VSCROLL as made (hiding a bar takes its style away)
    RECT formatRect{};
};

DWORD Style(HWND hwnd)
{
    return StyleOf(hwnd);
}

bool IsMultiLine(HWND hwnd)
{
    return (Style(hwnd) & ES_MULTILINE) != 0;
}

int Length(const EditState* s)
{
    return static_cast<int>(s->text.size());
}

int SelStart(const EditState* s)
{
    return std::min(s->anchor, s->caret);
}

int SelEnd(const EditState* s)
{
    return std::max(s->anchor, s->caret);
}

// A DC with the control's font selected, for measuring.
class MeasureDC
{
public:
    // Takes the window's DC and remembers the font it had, so that measuring uses the same font as
    // Paint.
    MeasureDC(HWND hwnd, HFONT font) : m_hwnd(hwnd), m_dc(GetDC(hwnd))
    {
        m_old = SelectObject(m_dc, EffectiveFont(font));
    }
    // The old font goes back in before the DC is released, so the control's font is not left
    // selected in a DC this object no longer holds.
    ~MeasureDC()
    {
        SelectObject(m_dc, m_old);
        ReleaseDC(m_hwnd, m_dc);
    }
    // A copy would release the same DC twice.
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    operator HDC() const { return m_dc; }

private:
    HWND m_hwnd;
    HDC m_dc;
    HGDIOBJ m_old;
};

// The characters as they appear on screen for [from, to). Measuring and painting both go through
// here, so caret positions match the drawn text under a password character too. `from` must not
// exceed the text's length, or substr throws.
std::wstring Shown(const EditState* s, int from, int to)
{
    if (s->passwordChar)
        return std::wstring(static_cast<size_t>(std::max(0, to - from)), s->passwordChar);
    return s->text.substr(static_cast<size_t>(from), static_cast<size_t>(std::max(0, to - from)));
}

// Pixel width of [from, to) as shown, measured as one run of text; an empty or reversed range is 0
// wide.
int Width(HDC dc, const EditState* s, int from, int to)
{
    if (to <= from)
        return 0;
    std::wstring shown = Shown(s, from, to);
    SIZE size{};
    GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    return size.cx;
}

// The rectangle text is laid out and drawn in, in client coordinates. A rectangle from EM_SETRECT
// is returned untouched. Otherwise margins wider than the window give a width of 0 rather than a
// negative one, and Layout does not wrap at that width.
RECT FormatRect(HWND hwnd, const EditState* s)
{
    if (s->hasRect)
        return s->formatRect;
    RECT r;
    GetClientRect(hwnd, &r);
    r.left += s->leftMargin;
    r.right -= s->rightMargin;
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

// Wrapping is the default for multi-line text and is turned off by either kind of horizontal
// scrolling. It asks s->bars rather than the current style, because a bar that is hidden for the
// moment would otherwise switch wrapping on.
bool WordWraps(HWND hwnd, const EditState* s)
{
    return IsMultiLine(hwnd) && !(Style(hwnd) & ES_AUTOHSCROLL) && !(s->bars & WS_HSCROLL);
}

// Breaks the text into lines at line breaks and, for wrapping multi-line controls, at the width.
void Layout(HWND hwnd, EditState* s)
{
    s->lines.clear();
    // A single-line control has one line over the whole text, however wide it is.
    if (!IsMultiLine(hwnd)) {
        s->lines.push_back(Line{0, Length(s)});
        return;
    }
    bool wrap = WordWraps(hwnd, s);
    RECT fr = FormatRect(hwnd, s);
    int width = fr.right - fr.left;
    MeasureDC dc(hwnd, s->font);
    int n = Length(s);
    int start = 0;
    while (true) {
        int end = start;
        while (end < n && s->text[static_cast<size_t>(end)] != L'\r' &&
               s->text[static_cast<size_t>(end)] != L'\n')
            ++end;
        // [start, end) is one paragraph; wrap it.
        int lineStart = start;
        // Runs while the rest of the paragraph is too wide. Each pass takes at least one
        // character, because fit starts at lineStart + 1, so the loop ends even where one
        // character is wider than the control.
        while (wrap && width > 0 && Width(dc, s, lineStart, end) > width) {
            int fit = lineStart + 1;
            while (fit < end && Width(dc, s, lineStart, fit + 1) <= width)
                ++fit;
            // Prefers to break after the last space that fits and otherwise cuts inside the word.
            // With room for 8 equal characters, "hello world" has fit 8, finds the space at index
            // 5 and breaks at 6, giving [0,6) and [6,11); the space stays on the first line.
            int brk = fit;
            for (int i = fit; i > lineStart; --i)
                if (s->text[static_cast<size_t>(i - 1)] == L' ') {
                    brk = i;
                    break;
                }
            s->lines.push_back(Line{lineStart, brk});
            lineStart = brk;
        }
        // Adds what is left of the paragraph, which may be empty. A text ending in a line break
        // thus gets a last empty line where the caret can stand.
        s->lines.push_back(Line{lineStart, end});
        if (end >= n)
            break;
        // Skip "\r\n", "\r" or "\n".
        if (s->text[static_cast<size_t>(end)] == L'\r' && end + 1 < n &&
            s->text[static_cast<size_t>(end + 1)] == L'\n')
            start = end + 2;
        else
            start = end + 1;
    }
}

// Searches from the end for the last line that starts at or before index. An index at a wrap
// therefore belongs to the lower line, and one inside a line break to the line before the break.
int LineOf(const EditState* s, int index)
{
    for (int i = static_cast<int>(s->lines.size()) - 1; i >= 0; --i)
        if (index >= s->lines[static_cast<size_t>(i)].start)
            return i;
    return 0;
}

// Counts whole lines only: 50 pixels at a line height of 16 give 3. The result is at least 1, so
// paging moves even in a very low control.
int VisibleLines(HWND hwnd, const EditState* s)
{
    RECT fr = FormatRect(hwnd, s);
    return std::max(1, static_cast<int>((fr.bottom - fr.top) / std::max(1, s->lineHeight)));
}

int AlignOffset(HWND hwnd, HDC dc, const EditState* s, const Line& line)
{
    DWORD style = Style(hwnd);
    if (!(style & (ES_CENTER | ES_RIGHT)))
        return 0;
    RECT fr = FormatRect(hwnd, s);
    int room = (fr.right - fr.left) - Width(dc, s, line.start, line.end);
    if (room <= 0)
        return 0;
    return (style & ES_RIGHT) ? room : room / 2;
}

// Client position of the top left corner of the character at index. It may lie outside the window
// when the text is scrolled, which ScrollToCaret relies on.
POINT PosOf(HWND hwnd, const EditState* s, int index)
{
    MeasureDC dc(hwnd, s->font);
    RECT fr = FormatRect(hwnd, s);
    int line = LineOf(s, index);
    // An index inside a line break is past l.end, so the width below is cut there and the position
    // is the end of the line.
    const Line& l = s->lines[static_cast<size_t>(line)];
    int x =
        fr.left - s->scrollX + AlignOffset(hwnd, dc, s, l) + Width(dc, s, l.start, std::min(index, l.end));
    int y = fr.top + (line - s->firstLine) * s->lineHeight;
    return POINT{x, y};
}

// The reverse of PosOf: the text index nearest a client point. Points outside the text are brought
// to the nearest line and to that line's start or end.
int CharFromPoint(HWND hwnd, const EditState* s, POINT p)
{
    MeasureDC dc(hwnd, s->font);
    RECT fr = FormatRect(hwnd, s);
    // A point above the text is given the line before the first visible one. Plain division would
    // round a small negative distance to 0, and dragging above the top would then not scroll up.
    int line = s->firstLine + (p.y - fr.top >= 0 ? (p.y - fr.top) / std::max(1, s->lineHeight) : -1);
    line = std::clamp(line, 0, static_cast<int>(s->lines.size()) - 1);
    const Line& l = s->lines[static_cast<size_t>(line)];
    int x = p.x - fr.left + s->scrollX - AlignOffset(hwnd, dc, s, l);
    int best = l.start;
    int prev = 0;
    for (int i = l.start + 1; i <= l.end; ++i) {
        int w = Width(dc, s, l.start, i);
        // The midpoint of a character decides between its two sides. With characters 10 wide, x =
        // 4 gives the first index, x = 5 to 14 the second and x = 15 the third.
        if (x < (prev + w) / 2)
            break;
        best = i;
        prev = w;
    }
    return best;
}

void UpdateScrollBars(HWND hwnd, EditState* s)
{
    if (!IsMultiLine(hwnd))
        return;
    if (s->bars & WS_VSCROLL) {
        // The page equals the visible lines, which sizes the thumb and lets the system hide the
        // bar when everything fits.
        SCROLLINFO si{sizeof(SCROLLINFO),
                      SIF_RANGE | SIF_PAGE | SIF_POS,
                      0,
                      static_cast<int>(s->lines.size()) - 1,
                      static_cast<UINT>(VisibleLines(hwnd, s)),
                      s->firstLine,
                      0};
        SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    }
    if (s->bars & WS_HSCROLL) {
        MeasureDC dc(hwnd, s->font);
        int widest = 0;
        // The horizontal range needs the widest line, so each call measures all lines when there
        // is a horizontal bar.
        for (const Line& l : s->lines)
            widest = std::max(widest, Width(dc, s, l.start, l.end));
        RECT fr = FormatRect(hwnd, s);
        SCROLLINFO si{sizeof(SCROLLINFO),
                      SIF_RANGE | SIF_PAGE | SIF_POS,
                      0,
                      widest,
                      static_cast<UINT>(std::max(1, static_cast<int>(fr.right - fr.left))),
                      s->scrollX,
                      0};
        SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
    }
}

// Moves the caret to match s->caret and the scroll offsets, so it is called after either changes.
// Without the focus the window has no caret of its own to move, and WM_SETFOCUS places it later.
void PlaceCaret(HWND hwnd, EditState* s)
{
    if (!s->focus)
        return;
    POINT p = PosOf(hwnd, s, s->caret);
    SetCaretPos(p.x, p.y);
}

void Redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Scrolls so the caret shows; returns whether anything moved.
bool ScrollToCaret(HWND hwnd, EditState* s)
{
    DWORD style = Style(hwnd);
    bool moved = false;
    RECT fr = FormatRect(hwnd, s);
    int width = fr.right - fr.left;
    if (!WordWraps(hwnd, s) && (style & ES_AUTOHSCROLL || IsMultiLine(hwnd))) {
        POINT p = PosOf(hwnd, s, s->caret);
        // PosOf has already taken the scroll offset away, so it is added back to compare with
        // scrollX.
        int x = p.x - fr.left + s->scrollX; // caret position in the text
        int old = s->scrollX;
        // Scrolling goes a third of the width further than needed, so that typing at the edge does
        // not scroll at every character. With width 300, scrollX 0 and x = 320, the new offset is
        // 320 - 300 + 1 + 100 = 121 and the caret shows at 199.
        if (x < s->scrollX)
            s->scrollX = std::max(0, x - width / 3);
        else if (x > s->scrollX + width - 1)
            s->scrollX = x - width + 1 + width / 3;
        if (s->scrollX != old)
            moved = true;
    }
    if (IsMultiLine(hwnd)) {
        int line = LineOf(s, s->caret);
        int visible = VisibleLines(hwnd, s);
        int old = s->firstLine;
        // Vertically it moves by just enough lines to make the caret's line the first or the last
        // visible one.
        if (line < s->firstLine)
            s->firstLine = line;
        else if (line >= s->firstLine + visible)
            s->firstLine = line - visible + 1;
        if (s->firstLine != old)
            moved = true;
    }
    if (moved) {
        UpdateScrollBars(hwnd, s);
        Redraw(hwnd);
    }
    // Placed even when nothing scrolled, because callers may have moved the caret within the view.
    PlaceCaret(hwnd, s);
    return moved;
}

// Sets both ends, cut to the text, without scrolling to them; callers that want the caret in view
// call ScrollToCaret next.
void SetSelection(HWND hwnd, EditState* s, int anchor, int caret)
{
    anchor = std::clamp(anchor, 0, Length(s));
    caret = std::clamp(caret, 0, Length(s));
    // Done before the early return, so even a caret key or click that moves nothing ends the
    // current undo step, and the next typed character starts a new one.
    s->typing = false;
    if (anchor == s->anchor && caret == s->caret)
        return;
    bool hadSelection = s->anchor != s->caret;
    s->anchor = anchor;
    s->caret = caret;
    // Only a highlight that appears, changes or goes away needs painting; a bare caret move does
    // not.
    if (hadSelection || anchor != caret)
        Redraw(hwnd);
    PlaceCaret(hwnd, s);
}

// Text the control would show wider than it is (single-line without ES_AUTOHSCROLL), or lines below
// its bottom (multi-line without ES_AUTOVSCROLL), is refused.
bool Overflows(HWND hwnd, EditState* s)
{
    DWORD style = Style(hwnd);
    RECT fr = FormatRect(hwnd, s);
    if (!IsMultiLine(hwnd)) {
        if (style & ES_AUTOHSCROLL)
            return false;
        MeasureDC dc(hwnd, s->font);
        return Width(dc, s, 0, Length(s)) > fr.right - fr.left;
    }
    if ((style & ES_AUTOVSCROLL) || (s->bars & WS_VSCROLL))
        return false;
    // Counts the lines of the last Layout, so the text under test must be laid out before this is
    // called.
    return static_cast<int>(s->lines.size()) > VisibleLines(hwnd, s);
}

// Replaces the selection with `insert`: cut at the length limit (EN_MAXTEXT), recorded for undo when
// asked, then EN_UPDATE and EN_CHANGE to the parent.
bool ReplaceSelection(HWND hwnd, EditState* s, std::wstring insert, bool undoable, bool typed)
{
    DWORD style = Style(hwnd);
    if (!IsMultiLine(hwnd)) {
        // A single-line control keeps only what comes before the first line break, so pasting
        // "one\r\ntwo" inserts "one".
        size_t brk = insert.find_first_of(L"\r\n");
        if (brk != std::wstring::npos)
            insert.resize(brk);
    }
    if (style & ES_UPPERCASE)
        for (auto& c : insert)
            c = static_cast<wchar_t>(std::towupper(c));
    else if (style & ES_LOWERCASE)
        for (auto& c : insert)
            c = static_cast<wchar_t>(std::towlower(c));
    int start = SelStart(s), end = SelEnd(s);
    // The selection's characters are about to go, so they count as free. With a limit of 10, a
    // length of 8 and 3 selected, there is room for 10 - (8 - 3) = 5.
    int room = s->limit - (Length(s) - (end - start));
    bool truncated = false;
    if (static_cast<int>(insert.size()) > room) {
        // Room is negative when the text is already longer than the limit. Nothing is inserted
        // then, but a selection is still removed.
        insert.resize(static_cast<size_t>(std::max(0, room)));
        truncated = true;
    }
    // Nothing goes in and nothing comes out, so the undo step and the modified flag stay as they
    // are.
    if (insert.empty() && start == end) {
        if (truncated)
            NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    // The old text serves twice: to roll back if the new one does not fit, and as the undo text if
    // it does.
    std::wstring before = s->text;
    int beforeAnchor = s->anchor, beforeCaret = s->caret;
    s->text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), insert);
    s->anchor = s->caret = start + static_cast<int>(insert.size());
    Layout(hwnd, s);
    // Whether the new text fits is known only after it has been laid out, so the change is made
    // first and taken back here, with a second Layout to restore the lines.
    if (Overflows(hwnd, s)) {
        s->text = std::move(before);
        s->anchor = beforeAnchor;
        s->caret = beforeCaret;
        Layout(hwnd, s);
        NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    // Starts a new undo step, unless this is typing that continues a step of typing. Replacing
    // [2,4) of "abcdef" by "X" stores from 2 and tail 6 - 4 = 2, the unchanged characters on
    // either side.
    if (undoable && !(typed && s->typing)) {
        s->undoFrom = start;
        s->undoTail = static_cast<int>(before.size()) - end;
        s->undoText = std::move(before);
        s->canUndo = true;
    } else if (undoable && s->canUndo) {
        // Typing on in the same step widens what differs from the text before it.
        s->undoFrom = std::min(s->undoFrom, start);
        // Both sides can only shrink. Typing "x" in "abc|def" stores 3 and 3; backspacing twice
        // then removes the "x" and the "c", the second starting at 2, so the pair becomes 2 and 3
        // and an undo selects the "c".
        s->undoTail = std::min(s->undoTail, static_cast<int>(before.size()) - end);
    } else if (!undoable) {
        // A change that cannot be undone leaves nothing older to undo either.
        s->canUndo = false;
        s->undoText.clear();
    }
    s->typing = typed;
    s->modified = true;
    if (IsWindow(hwnd))
        NotifyParent(hwnd, EN_UPDATE);
    // The state is detached in WM_NCDESTROY, so if the parent destroyed the control during
    // EN_UPDATE, s must not be used any more.
    if (!IsWindow(hwnd))
        return true;
    ScrollToCaret(hwnd, s);
    UpdateScrollBars(hwnd, s);
    Redraw(hwnd);
    NotifyParent(hwnd, EN_CHANGE);
    if (truncated && IsWindow(hwnd))
        NotifyParent(hwnd, EN_MAXTEXT);
    return true;
}

// New text with the selection, scrolling, undo and the modified flag reset; the parent hears of it
// unless the text came with a new buffer.
void SetText(HWND hwnd, EditState* s, const wchar_t* text, bool notify = true)
{
    s->text = text ? text : L"";
    s->anchor = s->caret = 0;
    s->scrollX = 0;
    s->firstLine = 0;
    // The old undo text may stay in memory, but nothing uses it while canUndo is false.
    s->canUndo = false;
    s->typing = false;
    s->modified = false;
    Layout(hwnd, s);
    if (notify)
        NotifyParent(hwnd, EN_UPDATE);
    if (!IsWindow(hwnd))
        return;
    UpdateScrollBars(hwnd, s);
    PlaceCaret(hwnd, s);
    Redraw(hwnd);
    if (notify)
        NotifyParent(hwnd, EN_CHANGE);
}

void Undo(HWND hwnd, EditState* s)
{
    if (!s->canUndo)
        return;
    // canUndo stays true and undoFrom and undoTail stay as they are, because they count the parts
    // common to both texts and so fit whichever is current.
    std::swap(s->text, s->undoText);
    s->typing = false;
    s->modified = true;
    // What the undo put back is selected (an empty selection where it only took text away).
    s->anchor = std::clamp(s->undoFrom, 0, Length(s));
    // After "abcdef" became "abXef" with from 2 and tail 2, undo selects [2, 6 - 2), the "cd"; a
    // second undo selects [2, 5 - 2), the "X". The clamps keep the caret from falling before the
    // anchor.
    s->caret = std::clamp(Length(s) - s->undoTail, s->anchor, Length(s));
    Layout(hwnd, s);
    NotifyParent(hwnd, EN_UPDATE);
    if (!IsWindow(hwnd))
        return;
    ScrollToCaret(hwnd, s);
    UpdateScrollBars(hwnd, s);
    Redraw(hwnd);
    NotifyParent(hwnd, EN_CHANGE);
}

// Leaves the clipboard as it was when nothing is selected or the text is masked.
void Copy(HWND hwnd, const EditState* s)
{
    if (s->passwordChar || s->anchor == s->caret)
        return;
    PutClipboardText(
        hwnd, s->text.substr(static_cast<size_t>(SelStart(s)), static_cast<size_t>(SelEnd(s) - SelStart(s))));
}

bool ReadOnly(HWND hwnd)
{
    return (Style(hwnd) & ES_READONLY) != 0;
}

bool IsWordChar(wchar_t c)
{
    return std::iswalnum(c) || c == L'_';
}

// Skips spaces and punctuation first, then the word before them, and so lands on a word's start:
// in "foo bar" from 7 to 4, and from 4 to 0.
int WordLeft(const EditState* s, int from)
{
    int i = from;
    while (i > 0 && !IsWordChar(s->text[static_cast<size_t>(i - 1)]))
        --i;
    while (i > 0 && IsWordChar(s->text[static_cast<size_t>(i - 1)]))
        --i;
    return i;
}

// Skips the rest of the word and then the gap, so it too lands on a word's start, or on the text's
// end: in "foo bar" from 0 to 4.
int WordRight(const EditState* s, int from)
{
    int n = Length(s);
    int i = from;
    while (i < n && IsWordChar(s->text[static_cast<size_t>(i)]))
        ++i;
    while (i < n && !IsWordChar(s->text[static_cast<size_t>(i)]))
        ++i;
    return i;
}

// Where a caret key moves the caret to.
int KeyTarget(HWND hwnd, EditState* s, WPARAM key, bool ctrl)
{
    int line = LineOf(s, s->caret);
    const Line& l = s->lines[static_cast<size_t>(line)];
    int lines = static_cast<int>(s->lines.size());
    switch (key) {
    case VK_LEFT:
        // Without Shift an arrow first collapses the selection to its edge on that side instead of
        // moving by one character.
        if (!ctrl && s->anchor != s->caret && GetKeyState(VK_SHIFT) >= 0)
            return SelStart(s);
        if (ctrl)
            return WordLeft(s, s->caret);
        if (s->caret > 0 && s->caret == l.start && line > 0)
            return s->lines[static_cast<size_t>(line - 1)].end;
        return std::max(0, s->caret - 1);
    case VK_RIGHT:
        if (!ctrl && s->anchor != s->caret && GetKeyState(VK_SHIFT) >= 0)
            return SelEnd(s);
        if (ctrl)
            return WordRight(s, s->caret);
        // From a line's end the caret goes to the next line's start and so passes "\r\n" in one
        // step: in "a\r\nb" from 1 to 3.
        if (s->caret == l.end && line + 1 < lines)
            return s->lines[static_cast<size_t>(line + 1)].start;
        return std::min(Length(s), s->caret + 1);
    case VK_HOME:
        return ctrl ? 0 : l.start;
    case VK_END:
        return ctrl ? Length(s) : l.end;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        if (!IsMultiLine(hwnd)) {
            // A single line moves by a character on the up and down arrows, as on the left and right ones.
            if (key == VK_UP)
                return std::max(0, s->caret - 1);
            if (key == VK_DOWN)
                return std::min(Length(s), s->caret + 1);
            return s->caret;
        }
        int step = (key == VK_UP || key == VK_DOWN) ? 1 : VisibleLines(hwnd, s);
        int target = (key == VK_UP || key == VK_PRIOR) ? line - step : line + step;
        target = std::clamp(target, 0, lines - 1);
        // Already on the first or last line: the caret stays where it is instead of going to the
        // line's start or end.
        if (target == line)
            return s->caret;
        // Keep the column: the character nearest the caret's x on the target line.
        POINT p = PosOf(hwnd, s, s->caret);
        int savedFirst = s->firstLine;
        // CharFromPoint counts lines from firstLine, so making the target line the first for a
        // moment lets a point at the top hit it, even when it is scrolled out of view. The old
        // value must be put back before anything else reads it.
        s->firstLine = target;
        RECT fr = FormatRect(hwnd, s);
        int index = CharFromPoint(hwnd, s, POINT{p.x, fr.top});
        s->firstLine = savedFirst;
        return index;
    }
    default:
        return s->caret;
    }
}

// Fills the whole client area and then draws the lines in view; it changes no state.
void Paint(HWND hwnd, EditState* s, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    bool enabled = IsWindowEnabled(hwnd);
    HBRUSH brush = ControlBrush(hwnd, dc, (ReadOnly(hwnd) || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    FillRect(dc, &client, brush);
    HGDIOBJ oldFont = SelectObject(dc, EffectiveFont(s->font));
    // Read after ControlBrush, because a WM_CTLCOLOR handler sets the text colour in the DC.
    COLORREF textColour = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    RECT fr = FormatRect(hwnd, s);
    RECT clip = fr;
    // A rectangle from EM_SETRECT may reach outside the window, so drawing is limited to the part
    // both share.
    IntersectRect(&clip, &clip, &client);
    // A selection is hidden without the focus unless ES_NOHIDESEL is set, which is why focus
    // changes redraw when there is one.
    bool showSel = s->anchor != s->caret && (s->focus || (Style(hwnd) & ES_NOHIDESEL));
    int selStart = SelStart(s), selEnd = SelEnd(s);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    // One more than the whole lines that fit, so a line cut off at the bottom is drawn too.
    int visible = VisibleLines(hwnd, s) + 1;
    for (int li = s->firstLine; li < static_cast<int>(s->lines.size()) && li < s->firstLine + visible; ++li) {
        const Line& l = s->lines[static_cast<size_t>(li)];
        int y = fr.top + (li - s->firstLine) * s->lineHeight;
        int x0 = fr.left - s->scrollX + AlignOffset(hwnd, dc, s, l);
        // Three runs: before, inside and after the selection.
        int cuts[4] = {l.start, std::clamp(selStart, l.start, l.end), std::clamp(selEnd, l.start, l.end),
                       l.end};
        // Leaves the whole line as the first run, drawn in the plain colour.
        if (!showSel)
            cuts[1] = cuts[2] = l.end;
        for (int run = 0; run < 3; ++run) {
            int a = cuts[run], b = cuts[run + 1];
            if (b <= a)
                continue;
            // Measured from the line's start, as PosOf does, so the caret stands where the run is
            // drawn.
            int x = x0 + Width(dc, s, l.start, a);
            int w = Width(dc, s, a, b);
            std::wstring shown = Shown(s, a, b);
            if (run == 1) {
                RECT sel{x, y, x + w, y + s->lineHeight};
                IntersectRect(&sel, &sel, &clip);
                FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(dc, textColour);
            }
            ExtTextOut(dc, x, y, ETO_CLIPPED, &clip, shown.c_str(), static_cast<UINT>(shown.size()), nullptr);
        }
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void SetFontOf(HWND hwnd, EditState* s, HFONT font)
{
    s->font = font;
    // The new height must be known before scrolling and caret placement, which both work from
    // lineHeight.
    s->lineHeight = LineHeight(hwnd, font);
    Layout(hwnd, s);
    if (s->focus) {
        // A caret's height is fixed when it is created, so a new font needs a new caret; it starts
        // out hidden and has to be shown.
        DestroyCaret();
        CreateCaret(hwnd, nullptr, 1, s->lineHeight);
        ShowCaret(hwnd);
    }
    ScrollToCaret(hwnd, s);
    UpdateScrollBars(hwnd, s);
}

void ScrollLines(HWND hwnd, EditState* s, int lines)
{
    // Scrolling may go on until the last line is at the top. Callers can pass more lines than
    // there are, as SB_BOTTOM does, and rely on this limit.
    int maxFirst = std::max(0, static_cast<int>(s->lines.size()) - 1);
    int first = std::clamp(s->firstLine + lines, 0, maxFirst);
    if (first == s->firstLine)
        return;
    s->firstLine = first;
    UpdateScrollBars(hwnd, s);
    PlaceCaret(hwnd, s);
    Redraw(hwnd);
}

void ScrollPixels(HWND hwnd, EditState* s, int x)
{
    x = std::max(0, x);
    if (x == s->scrollX)
        return;
    s->scrollX = x;
    UpdateScrollBars(hwnd, s);
    PlaceCaret(hwnd, s);
    Redraw(hwnd);
}

// Handles what the keyboard turns into characters. Ctrl with a letter arrives as the letter's
// place in the alphabet, C as 3 and V as 0x16, while keys without a character go to OnKeyDown.
LRESULT OnChar(HWND hwnd, EditState* s, wchar_t c)
{
    DWORD style = Style(hwnd);
    switch (c) {
    case 0x03: // Ctrl+C
        Copy(hwnd, s);
        return 0;
    case 0x16: // Ctrl+V
        // Sent as a message rather than done here, so the WM_PASTE handler's read-only test
        // applies; cut and undo go the same way.
        SendMessage(hwnd, WM_PASTE, 0, 0);
        return 0;
    case 0x18: // Ctrl+X
        SendMessage(hwnd, WM_CUT, 0, 0);
        return 0;
    case 0x1A: // Ctrl+Z
        SendMessage(hwnd, WM_UNDO, 0, 0);
        return 0;
    case VK_BACK:
        if (ReadOnly(hwnd))
            return 0;
        if (s->anchor == s->caret) {
            if (s->caret == 0)
                return 0;
            int from = s->caret - 1;
            // A "\r\n" counts as one step: at the end of "a\r\n" from goes from 2 to 1 and both
            // characters are removed, leaving no stray half.
            if (from > 0 && s->text[static_cast<size_t>(from)] == L'\n' &&
                s->text[static_cast<size_t>(from - 1)] == L'\r')
                --from;
            // Backspace selects the character and then replaces the selection with nothing, so
            // limit, undo and notifications work as in any other edit.
            s->anchor = from;
        }
        // Passed as typed, so corrections made while typing belong to the same undo step.
        ReplaceSelection(hwnd, s, L"", true, true);
        return 0;
    case L'\r':
    case L'\n':
        if (!IsMultiLine(hwnd) || ReadOnly(hwnd))
            return 0;
        // Enter stores "\r\n" whichever of the two characters arrived.
        ReplaceSelection(hwnd, s, L"\r\n", true, true);
        return 0;
    case L'\t':
        if (!IsMultiLine(hwnd) || ReadOnly(hwnd))
            return 0;
        ReplaceSelection(hwnd, s, L"\t", true, true);
        return 0;
    default:
        break;
    }
    // Other control characters have no text to insert.
    if (c < L' ' || ReadOnly(hwnd))
        return 0;
    if ((style & ES_NUMBER) && !(c >= L'0' && c <= L'9')) {
        MessageBeep(0);
        return 0;
    }
    ReplaceSelection(hwnd, s, std::wstring(1, c), true, true);
    return 0;
}

LRESULT OnKeyDown(HWND hwnd, EditState* s, WPARAM key)
{
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT: {
        int target = KeyTarget(hwnd, s, key, ctrl);
        // With Shift the anchor stays and only the caret moves; without it both go to the target
        // and the selection collapses.
        SetSelection(hwnd, s, shift ? s->anchor : target, target);
        ScrollToCaret(hwnd, s);
        return 0;
    }
    case VK_DELETE:
        if (ReadOnly(hwnd))
            return 0;
        if (shift) {
            SendMessage(hwnd, WM_CUT, 0, 0);
            return 0;
        }
        if (s->anchor == s->caret) {
            if (s->caret >= Length(s))
                return 0;
            int to = s->caret + 1;
            // Deletes "\r\n" as a unit, as Backspace does in the other direction.
            if (s->text[static_cast<size_t>(s->caret)] == L'\r' && to < Length(s) &&
                s->text[static_cast<size_t>(to)] == L'\n')
                ++to;
            s->anchor = to;
        }
        // Not passed as typed, so each Delete is an undo step of its own.
        ReplaceSelection(hwnd, s, L"", true, false);
        return 0;
    case VK_INSERT:
        if (ctrl)
            SendMessage(hwnd, WM_COPY, 0, 0);
        else if (shift)
            SendMessage(hwnd, WM_PASTE, 0, 0);
        return 0;
    default:
        return 0;
    }
}

// The edit's own context menu: undo, the clipboard commands, delete and select all, each available
// only when it would do something.
void ContextMenu(HWND hwnd, EditState* s, LPARAM lParam)
{
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    // SetFocus sends focus messages and notifications, during which the window may be destroyed.
    if (!IsWindow(hwnd))
        return;
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Both coordinates are -1 when the menu was asked for with the keyboard and there is no mouse
    // position to use.
    if (at.x == -1 && at.y == -1) {
        // From the keyboard: at the caret.
        at = PosOf(hwnd, s, s->caret);
        at.y += s->lineHeight;
        ClientToScreen(hwnd, &at);
    }
    bool readOnly = ReadOnly(hwnd);
    bool selection = s->anchor != s->caret;
    auto state = [](bool on) { return static_cast<UINT>(MF_STRING | (on ? 0 : MF_GRAYED)); };
    HMENU menu = CreatePopupMenu();
    // The item identifiers are message numbers, so the chosen command can be sent to the window as
    // it is.
    AppendMenu(menu, state(s->canUndo && !readOnly), WM_UNDO, L"&Undo");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, state(selection && !readOnly && !s->passwordChar), WM_CUT, L"Cu&t");
    AppendMenu(menu, state(selection && !s->passwordChar), WM_COPY, L"&Copy");
    AppendMenu(menu, state(!readOnly && IsClipboardFormatAvailable(CF_UNICODETEXT)), WM_PASTE, L"&Paste");
    AppendMenu(menu, state(selection && !readOnly), WM_CLEAR, L"&Delete");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    // Greyed when all is selected already, and also for empty text, where 0 < 0 is false.
    AppendMenu(menu, state(SelEnd(s) - SelStart(s) < Length(s)), EM_SETSEL, L"Select &All");
    UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr));
    DestroyMenu(menu);
    // The menu runs its own message loop, in which the window may go away; 0 means it was closed
    // without a choice.
    if (!IsWindow(hwnd) || command == 0)
        return;
    // Select All is the one command with parameters: 0 and -1 stand for the whole text.
    if (command == EM_SETSEL)
        SendMessage(hwnd, EM_SETSEL, 0, -1);
    else
        SendMessage(hwnd, command, 0, 0);
}

// The text in a local memory block of the control's, valid until the next EM_GETHANDLE or the control's
// end: exactly the characters and a terminator, so that LocalSize tells the text's size in bytes.
HLOCAL TextHandle(EditState* s)
{
    SIZE_T bytes = (s->text.size() + 1) * sizeof(wchar_t);
    // The block is kept when its size still fits and resized otherwise, which may change the
    // handle. If resizing fails the old block is freed and a new one tried below.
    if (s->textBlock && LocalSize(s->textBlock) != bytes) {
        HLOCAL resized = LocalReAlloc(s->textBlock, bytes, LMEM_MOVEABLE);
        if (!resized)
            LocalFree(s->textBlock);
        s->textBlock = resized;
    }
    if (!s->textBlock)
        s->textBlock = LocalAlloc(LMEM_MOVEABLE, bytes);
    if (!s->textBlock)
        return nullptr;
    auto* out = static_cast<wchar_t*>(LocalLock(s->textBlock));
    std::copy(s->text.begin(), s->text.end(), out);
    out[s->text.size()] = 0;
    LocalUnlock(s->textBlock);
    return s->textBlock;
}

LRESULT GetLine(HWND hwnd, EditState* s, WPARAM lineIndex, LPARAM buffer)
{
    if (!buffer)
        return 0;
    auto* out = reinterpret_cast<wchar_t*>(buffer);
    // The caller puts the buffer's size in characters into its first WORD. It has to be read
    // before the copy, which overwrites it.
    int room = *reinterpret_cast<WORD*>(buffer);
    int line = IsMultiLine(hwnd) ? static_cast<int>(lineIndex) : 0;
    if (line < 0 || line >= static_cast<int>(s->lines.size()))
        return 0;
    const Line& l = s->lines[static_cast<size_t>(line)];
    int n = std::min(room, l.end - l.start);
    std::copy(s->text.begin() + l.start, s->text.begin() + l.start + n, out);
    // A line that fills the buffer gets no terminator, so callers must go by the returned length.
    if (n < room)
        out[n] = 0;
    return n;
}

} // namespace

// The window procedure. Messages that arrive while the window has no state go straight to the
// default handling.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditState* s = StateFor<EditState>(hwnd, message);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            s->text = cs->lpszName;
        // Taken from the creation data; the bars are kept in s->bars because the window's own
        // style can lose them later.
        DWORD style = static_cast<DWORD>(cs ? cs->style : 0);
        if (style & ES_PASSWORD)
            s->passwordChar = L'*';
        if (style & ES_MULTILINE)
            s->limit = 0x7FFFFFFE;
        s->bars = style & (WS_HSCROLL | WS_VSCROLL);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE:
        s->lineHeight = LineHeight(hwnd, s->font);
        // The first Layout: until now s->lines is empty. It follows the line height, which
        // UpdateScrollBars needs for its page size.
        Layout(hwnd, s);
        UpdateScrollBars(hwnd, s);
        return 0;
    case WM_NCDESTROY:
        if (s->focus)
            DestroyCaret();
        // This may be a block made by TextHandle or one handed over with EM_SETHANDLE; the control
        // owns either.
        if (s->textBlock)
            LocalFree(s->textBlock);
        // The state is gone after this, so s must not be used in the call below.
        DetachState<EditState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (IsMultiLine(hwnd)) {
            code |= DLGC_WANTALLKEYS;
            // lParam is null when the question is not about a particular key.
            auto* msg = reinterpret_cast<MSG*>(lParam);
            // In a dialog Escape and Tab stay the dialog's, and Enter too unless ES_WANTRETURN.
            if (msg && msg->message == WM_KEYDOWN &&
                (msg->wParam == VK_ESCAPE || msg->wParam == VK_TAB ||
                 (msg->wParam == VK_RETURN && !(Style(hwnd) & ES_WANTRETURN))))
                code &= ~DLGC_WANTALLKEYS;
        }
        return code;
    }
    case WM_SETFONT:
        SetFontOf(hwnd, s, reinterpret_cast<HFONT>(wParam));
        if (LOWORD(lParam))
            Redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT:
        SetText(hwnd, s, reinterpret_cast<LPCWSTR>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        if (!lParam || wParam == 0)
            return 0;
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        // wParam counts the terminator too: a buffer of 4 gets "hel" from "hello" and 3 is
        // returned. The test for 0 above keeps the subtraction from wrapping round.
        size_t n = std::min(s->text.size(), static_cast<size_t>(wParam) - 1);
        std::copy(s->text.begin(), s->text.begin() + static_cast<std::ptrdiff_t>(n), out);
        out[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return Length(s);
    case WM_SIZE:
        Layout(hwnd, s);
        // A wider window can wrap into fewer lines, which would leave firstLine past the end.
        s->firstLine = std::min(s->firstLine, std::max(0, static_cast<int>(s->lines.size()) - 1));
        UpdateScrollBars(hwnd, s);
        PlaceCaret(hwnd, s);
        Redraw(hwnd);
        return 0;
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd, message, wParam, [&](HDC dc) { Paint(hwnd, s, dc); });
    case WM_SETFOCUS:
        // Must come before PlaceCaret, which does nothing without the focus.
        s->focus = true;
        CreateCaret(hwnd, nullptr, 1, s->lineHeight);
        PlaceCaret(hwnd, s);
        ShowCaret(hwnd);
        if (s->anchor != s->caret)
            Redraw(hwnd);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focus = false;
        // Coming back to the control later starts a new undo step.
        s->typing = false;
        if (s->tracking) {
            // Cleared before the capture is released, since that sends WM_CAPTURECHANGED back to
            // this window.
            s->tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        DestroyCaret();
        if (s->anchor != s->caret)
            Redraw(hwnd);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        if (!IsWindow(hwnd))
            return 0;
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int at = CharFromPoint(hwnd, s, p);
        // Shift with a click extends the selection from its present anchor.
        SetSelection(hwnd, s, (wParam & MK_SHIFT) ? s->anchor : at, at);
        ScrollToCaret(hwnd, s);
        // Capture keeps mouse messages coming when the pointer leaves the window, so a drag can go
        // on and scroll the text.
        SetCapture(hwnd);
        s->tracking = true;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->tracking) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            int at = CharFromPoint(hwnd, s, p);
            SetSelection(hwnd, s, s->anchor, at);
            ScrollToCaret(hwnd, s);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->tracking) {
            s->tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        // A double click selects the word under the mouse.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int at = CharFromPoint(hwnd, s, p);
        // Grows in both directions from the click: in "foo bar" index 5 becomes [4,7). Away from
        // any word nothing grows and only the caret is set.
        int from = at, to = at;
        while (from > 0 && IsWordChar(s->text[static_cast<size_t>(from - 1)]))
            --from;
        while (to < Length(s) && IsWordChar(s->text[static_cast<size_t>(to)]))
            ++to;
        SetSelection(hwnd, s, from, to);
        ScrollToCaret(hwnd, s);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the mouse, so moves that still arrive here must not change the
        // selection.
        s->tracking = false;
        return 0;
    case WM_KEYDOWN:
        return OnKeyDown(hwnd, s, wParam);
    case WM_CHAR:
        return OnChar(hwnd, s, static_cast<wchar_t>(wParam));
    case WM_VSCROLL:
    case EM_SCROLL: {
        int before = s->firstLine;
        int page = VisibleLines(hwnd, s);
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            ScrollLines(hwnd, s, -1);
            break;
        case SB_LINEDOWN:
            ScrollLines(hwnd, s, 1);
            break;
        case SB_PAGEUP:
            ScrollLines(hwnd, s, -page);
            break;
        case SB_PAGEDOWN:
            ScrollLines(hwnd, s, page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The thumb's position becomes a distance from the first line: position 12 with
            // firstLine 5 scrolls by 7. EM_SCROLL carries no position, so it skips this.
            if (message == WM_VSCROLL)
                ScrollLines(hwnd, s, static_cast<int>(HIWORD(wParam)) - s->firstLine);
            break;
        case SB_TOP:
            ScrollLines(hwnd, s, -s->firstLine);
            break;
        case SB_BOTTOM:
            ScrollLines(hwnd, s, static_cast<int>(s->lines.size()));
            break;
        default:
            break;
        }
        if (message == WM_VSCROLL && LOWORD(wParam) != SB_ENDSCROLL)
            NotifyParent(hwnd, EN_VSCROLL);
        if (message == EM_SCROLL)
            return MAKELRESULT(s->firstLine - before, TRUE);
        return 0;
    }
    case WM_HSCROLL: {
        RECT fr = FormatRect(hwnd, s);
        int page = std::max(1, static_cast<int>(fr.right - fr.left));
        MeasureDC dc(hwnd, s->font);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        // One step is an average character, and at least a pixel so that the arrows do move.
        int step = std::max(1, static_cast<int>(tm.tmAveCharWidth));
        switch (LOWORD(wParam)) {
        case SB_LINELEFT:
            ScrollPixels(hwnd, s, s->scrollX - step);
            break;
        case SB_LINERIGHT:
            ScrollPixels(hwnd, s, s->scrollX + step);
            break;
        case SB_PAGELEFT:
            ScrollPixels(hwnd, s, s->scrollX - page);
            break;
        case SB_PAGERIGHT:
            ScrollPixels(hwnd, s, s->scrollX + page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            ScrollPixels(hwnd, s, HIWORD(wParam));
            break;
        case SB_LEFT:
            ScrollPixels(hwnd, s, 0);
            break;
        default:
            break;
        }
        if (LOWORD(wParam) != SB_ENDSCROLL)
            NotifyParent(hwnd, EN_HSCROLL);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // Scrolling by the user (scroll bars, the wheel) is reported; following the caret is not.
        if (IsMultiLine(hwnd)) {
            // Negated because rolling the wheel forward gives a positive delta and should show
            // earlier lines.
            ScrollLines(hwnd, s, -WheelLines(GET_WHEEL_DELTA_WPARAM(wParam), VisibleLines(hwnd, s)));
            NotifyParent(hwnd, EN_VSCROLL);
        }
        return 0;
    case WM_CONTEXTMENU:
        ContextMenu(hwnd, s, lParam);
        return 0;
    case WM_CUT:
        // A masked text is not cut at all; Copy would put nothing on the clipboard and the text
        // would be lost.
        if (ReadOnly(hwnd) || s->passwordChar)
            return 0;
        Copy(hwnd, s);
        // With no selection this changes nothing.
        ReplaceSelection(hwnd, s, L"", true, false);
        return 0;
    case WM_COPY:
        Copy(hwnd, s);
        return 0;
    case WM_PASTE:
        if (ReadOnly(hwnd))
            return 0;
        ReplaceSelection(hwnd, s, ClipboardText(hwnd), true, false);
        return 0;
    case WM_CLEAR:
        if (ReadOnly(hwnd))
            return 0;
        ReplaceSelection(hwnd, s, L"", true, false);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        if (!s->canUndo)
            return FALSE;
        Undo(hwnd, s);
        return TRUE;
    case EM_CANUNDO:
        return s->canUndo;
    case EM_EMPTYUNDOBUFFER:
        // All three go together, so that the next typed character starts a fresh step instead of
        // joining one that was dropped.
        s->canUndo = false;
        s->typing = false;
        s->undoText.clear();
        return 0;
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelStart(s));
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelEnd(s));
        // The result has 16 bits for each end, so positions above 65535 come through whole only by
        // the pointers.
        return MAKELRESULT(SelStart(s), SelEnd(s));
    case EM_SETSEL: {
        int start = static_cast<int>(static_cast<INT_PTR>(wParam));
        int end = static_cast<int>(lParam);
        // -1 as the start removes the selection and leaves the caret in place.
        if (start == -1) {
            SetSelection(hwnd, s, s->caret, s->caret);
            return 0;
        }
        // A negative end means the end of the text, so 0 and -1 select everything.
        if (end < 0)
            end = Length(s);
        if (start < 0)
            start = Length(s);
        // The start becomes the anchor and the end the caret, in the order given: 5 and 2 leave
        // the caret at 2. The view does not follow; EM_SCROLLCARET does that.
        SetSelection(hwnd, s, start, end);
        return 0;
    }
    case EM_REPLACESEL:
        // wParam says whether this can be undone; if not, the older undo step is dropped as well.
        ReplaceSelection(hwnd, s, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"", wParam != 0, false);
        return 0;
    case EM_LIMITTEXT: {
        int limit = static_cast<int>(wParam);
        if (limit <= 0)
            limit = 0x7FFFFFFE;
        // Text already longer than the limit is kept; the limit counts at the next insertion.
        s->limit = limit;
        return 0;
    }
    case EM_GETLIMITTEXT:
        return s->limit;
    case EM_GETLINECOUNT:
        return IsMultiLine(hwnd) ? static_cast<LRESULT>(s->lines.size()) : 1;
    case EM_LINEINDEX: {
        int line = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (line == -1)
            line = LineOf(s, s->caret);
        if (line < 0 || line >= static_cast<int>(s->lines.size()))
            return -1;
        return s->lines[static_cast<size_t>(line)].start;
    }
    case EM_LINELENGTH: {
        // A character index, not a line number: the answer is the length of the line that holds
        // it.
        int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!IsMultiLine(hwnd))
            return Length(s);
        if (index == -1) {
            // The characters of the selection's lines that are not selected.
            const Line& a = s->lines[static_cast<size_t>(LineOf(s, SelStart(s)))];
            const Line& b = s->lines[static_cast<size_t>(LineOf(s, SelEnd(s)))];
            // With lines [0,5) and [7,12) and the selection 3 to 9, this is (3 - 0) + (12 - 9) =
            // 6.
            return (SelStart(s) - a.start) + (b.end - SelEnd(s));
        }
        if (index < 0 || index > Length(s))
            return 0;
        const Line& l = s->lines[static_cast<size_t>(LineOf(s, index))];
        return l.end - l.start;
    }
    case EM_GETLINE:
        return GetLine(hwnd, s, wParam, lParam);
    case EM_LINEFROMCHAR: {
        int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (!IsMultiLine(hwnd))
            return 0;
        if (index < 0)
            index = SelStart(s);
        return LineOf(s, std::min(index, Length(s)));
    }
    case EM_POSFROMCHAR: {
        int index = static_cast<int>(wParam);
        // The text's length itself is allowed and gives the position after the last character.
        if (index < 0 || index > Length(s))
            return -1;
        POINT p = PosOf(hwnd, s, index);
        return MAKELRESULT(p.x, p.y);
    }
    case EM_CHARFROMPOS: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int index = CharFromPoint(hwnd, s, p);
        return MAKELRESULT(index, IsMultiLine(hwnd) ? LineOf(s, index) : 0);
    }
    case EM_GETFIRSTVISIBLELINE:
        if (IsMultiLine(hwnd))
            return s->firstLine;
        {
            // A single line has no first line to report, so the answer is the index of the first
            // character in view, found at the left edge.
            POINT p{FormatRect(hwnd, s).left, 0};
            return CharFromPoint(hwnd, s, p);
        }
    case EM_LINESCROLL:
        if (!IsMultiLine(hwnd))
            return FALSE;
        ScrollLines(hwnd, s, static_cast<int>(lParam));
        // wParam counts characters, turned into pixels by the font's average width; lParam above
        // counts lines.
        if (wParam) {
            MeasureDC dc(hwnd, s->font);
            TEXTMETRIC tm{};
            GetTextMetrics(dc, &tm);
            ScrollPixels(hwnd, s,
                         s->scrollX + static_cast<int>(static_cast<INT_PTR>(wParam)) * tm.tmAveCharWidth);
        }
        return TRUE;
    case EM_SCROLLCARET:
        ScrollToCaret(hwnd, s);
        return TRUE;
    case EM_GETMODIFY:
        return s->modified;
    case EM_SETMODIFY:
        s->modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        DWORD style = Style(hwnd);
        style = wParam ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
        // The style bit is the only record of this: ReadOnly reads it for every edit, and Paint
        // for its background.
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
        Redraw(hwnd);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
        if (IsMultiLine(hwnd))
            return 0;
        s->passwordChar = static_cast<wchar_t>(wParam);
        DWORD style = Style(hwnd);
        style = wParam ? (style | ES_PASSWORD) : (style & ~static_cast<DWORD>(ES_PASSWORD));
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
        Layout(hwnd, s);
        // The mask has other widths than the text, so the caret's position moves though its index
        // does not.
        PlaceCaret(hwnd, s);
        Redraw(hwnd);
        return 0;
    }
    case EM_GETPASSWORDCHAR:
        return s->passwordChar;
    case EM_SETMARGINS: {
        // Tested first and by equality, because this value also contains both margin flags.
        if (wParam == EC_USEFONTINFO) {
            MeasureDC dc(hwnd, s->font);
            TEXTMETRIC tm{};
            GetTextMetrics(dc, &tm);
            s->leftMargin = s->rightMargin = std::max(1, static_cast<int>(tm.tmAveCharWidth / 2));
        } else {
            if (wParam & EC_LEFTMARGIN)
                s->leftMargin = static_cast<short>(LOWORD(lParam));
            if (wParam & EC_RIGHTMARGIN)
                s->rightMargin = static_cast<short>(HIWORD(lParam));
        }
        Layout(hwnd, s);
        PlaceCaret(hwnd, s);
        Redraw(hwnd);
        return 0;
    }
    case EM_GETMARGINS:
        return MAKELRESULT(s->leftMargin, s->rightMargin);
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = FormatRect(hwnd, s);
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (lParam) {
            s->formatRect = *reinterpret_cast<const RECT*>(lParam);
            // From now on resizing the window leaves the text's rectangle alone, until a null
            // lParam goes back to the client area.
            s->hasRect = true;
        } else {
            s->hasRect = false;
        }
        Layout(hwnd, s);
        if (message == EM_SETRECT)
            Redraw(hwnd);
        return 0;
    case EM_SETTABSTOPS:
        return TRUE;
    case EM_GETHANDLE:
        return reinterpret_cast<LRESULT>(TextHandle(s));
    case EM_SETHANDLE: {
        // A multi-line edit takes the block as its buffer; the caller frees the one it had.
        auto block = reinterpret_cast<HGLOBAL>(wParam);
        if (!IsMultiLine(hwnd) || !block)
            return 0;
        std::wstring text;
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(block))) {
            // The search for the terminator stops at the block's end, so a block without one is
            // taken whole.
            size_t room = GlobalSize(block) / sizeof(wchar_t);
            text.assign(p, std::find(p, p + room, L'\0'));
            GlobalUnlock(block);
        }
        // The block now belongs to the control, which frees it at its end. Its text was copied, so
        // later edits reach the block only when EM_GETHANDLE writes them there.
        s->textBlock = block;
        SetText(hwnd, s, text.c_str(), false);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
