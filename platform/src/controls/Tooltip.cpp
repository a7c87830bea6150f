// The tool tip control: a top-most pop-up that shows the text of the tool the mouse rests on, after
// the initial delay, until the mouse leaves the tool, a button is pressed or the auto-pop delay ends.
#include "ControlCommon.h"

#include <platform/commctrl.h>
#include <platform/gdihelpers.h>
#include <platform/imagelist.h>
#include <platform/resources.h>
#include <platform/sysmetrics.h>

#include <algorithm>
#include <map>
#include <vector>

namespace platform::controls {

namespace {

// Timer ids on the tip's own window. SetTimer with an id that is already running restarts that
// timer, so there is at most one of each per tip.
constexpr UINT_PTR kInitialTimer = 1;
constexpr UINT_PTR kAutoPopTimer = 2;
constexpr UINT_PTR kWatchTimer = 3; // notices the mouse leaving a tool whose window no longer hears it
// Milliseconds between checks: a tip whose tool the mouse has left silently stays up for about a
// tenth of a second more.
constexpr UINT kWatchInterval = 100;
constexpr int kTextMargin = 2; // between the frame and the text

// One registered tool. The pair of hwnd and id is its key, which FindTool compares. With
// TTF_IDISHWND the id is itself a window handle and the whole of that window is the tool;
// otherwise the tool is rect, in hwnd's client coordinates.
struct Tool
{
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE hinst = nullptr;
    // When set, text and stringId are not used; TextOf asks hwnd for the text each time it is
    // needed.
    bool callback = false;
    UINT stringId = 0; // nonzero: the text is this string of hinst
    std::wstring text;
    LPARAM lParam = 0;

    // The window whose mouse messages matter for this tool, and the one that gets subclassed.
    // Notifications still go to hwnd, which may be a different window.
    HWND Window() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(id) : hwnd; }
};

// Everything one tip window remembers. Both current and shown are indexes into tools with -1 for
// none, so removing a tool has to adjust them. They differ while the initial delay runs (current
// set, shown -1) and while tracking (shown set, current -1).
struct TooltipState
{
    std::vector<Tool> tools;
    bool active = true;
    // A negative width means one unbroken line; zero or more turns on word wrapping at that width.
    int maxWidth = -1;
    UINT initial = 0;
    UINT autoPop = 0;
    UINT reshow = 0;
    int current = -1; // the tool under the mouse
    int shown = -1;
    bool suppressed = false; // after a click or the auto-pop, until the mouse moves to another tool
    bool tracking = false;
    // In screen coordinates. It is stored even when tracking is off, so a position sent before
    // activation is used at the first show.
    POINT trackPos{};
    HFONT font = nullptr;
    COLORREF background = CLR_DEFAULT;
    COLORREF foreground = CLR_DEFAULT;
    // The text as measured by the last Show. Paint draws this copy, so repainting does not send a
    // callback tool's window another request.
    std::wstring shownText;
};

// Derives the three delays from the double-click time: at 500 ms the first tip waits 500 ms, stays
// 5000 ms, and the next one after moving between tools waits 100 ms.
void ResetDelays(TooltipState* s)
{
    const UINT base = GetDoubleClickTime();
    s->initial = base;
    s->autoPop = base * 10;
    s->reshow = base / 5;
}

// The tool tips listening to each subclassed tool window, and the procedure it had.
struct Subclass
{
    WNDPROC previous = nullptr;
    std::vector<HWND> tips;
};
// Shared by all tips, because a window can be subclassed only once here however many tips listen
// to it. The function-local static is built on first use.
std::map<HWND, Subclass>& Subclasses()
{
    static std::map<HWND, Subclass> map;
    return map;
}

// The client range runs from mouse move to middle double-click, so button releases count as well
// as presses, while the wheel lies outside it. The non-client move sits apart from the non-client
// button range and is tested by itself.
bool IsMouseMessage(UINT m)
{
    return (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK) || m == WM_NCMOUSEMOVE ||
           (m >= WM_NCLBUTTONDOWN && m <= WM_NCMBUTTONDBLCLK);
}

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = Subclasses().find(hwnd);
    if (it == Subclasses().end())
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Copied out before anything is sent: a relayed message can lead to a notification whose
    // handler removes the tool and with it this map entry, and the final CallWindowProc still
    // needs the procedure.
    WNDPROC previous = it->second.previous;
    if (IsMouseMessage(message)) {
        MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
        GetCursorPos(&msg.pt);
        // Iterates over a copy because handling a relayed event can add or remove listeners. The
        // IsWindow test covers a tip destroyed by an earlier turn of the loop.
        const std::vector<HWND> tips = it->second.tips;
        for (HWND tip : tips)
            if (IsWindow(tip))
                SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    } else if (message == WM_NCDESTROY) {
        // The old procedure is put back only if ours is still the outermost one; otherwise a later
        // subclass would be cut out of the chain. The entry goes in either case, since the handle
        // may be reused for a new window.
        if (GetWindowLongPtr(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(SubclassProc))
            SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        Subclasses().erase(hwnd);
    }
    return CallWindowProc(previous, hwnd, message, wParam, lParam);
}

// Makes `tip` hear the mouse messages of `window`. The first listener installs SubclassProc; later
// ones only join the list. An entry left behind by StopListening is reused, so the procedure is
// not installed on top of itself.
void Listen(HWND tip, HWND window)
{
    if (!IsWindow(window))
        return;
    auto it = Subclasses().find(window);
    if (it == Subclasses().end()) {
        Subclass sub;
        sub.previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
        it = Subclasses().emplace(window, sub).first;
    }
    auto& tips = it->second.tips;
    // A tip with several tools in one window is listed once, otherwise each mouse message would
    // reach it several times.
    if (std::find(tips.begin(), tips.end(), tip) == tips.end())
        tips.push_back(tip);
}

// Stops listening to `window` when none of the tip's tools needs it any more.
void StopListening(HWND tip, const TooltipState* s, HWND window)
{
    for (const Tool& t : s->tools)
        if ((t.flags & TTF_SUBCLASS) && t.Window() == window)
            return;
    auto it = Subclasses().find(window);
    if (it == Subclasses().end())
        return;
    auto& tips = it->second.tips;
    tips.erase(std::remove(tips.begin(), tips.end(), tip), tips.end());
    // Someone who subclassed after us keeps our procedure in their chain; it just stops relaying.
    if (tips.empty() && IsWindow(window) &&
        GetWindowLongPtr(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(SubclassProc)) {
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
        Subclasses().erase(it);
    }
}

// Returns the first match, so if two tools share a window and id, the one added earlier is found.
int FindTool(const TooltipState* s, HWND hwnd, UINT_PTR id)
{
    for (size_t i = 0; i < s->tools.size(); ++i)
        if (s->tools[i].hwnd == hwnd && s->tools[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// Also serves as the argument check for the tool messages: a null pointer or a structure smaller
// than the first version gives -1, the same as an unknown tool.
int FindTool(const TooltipState* s, const TOOLINFO* ti)
{
    return ti && ti->cbSize >= TTTOOLINFOW_V1_SIZE ? FindTool(s, ti->hwnd, ti->uId) : -1;
}

// The tool at `p` in `hwnd`'s client coordinates: a rectangle of the window, the window itself, or
// one of its parents' tools.
int ToolAt(const TooltipState* s, HWND hwnd, POINT p)
{
    for (HWND h = hwnd; h && IsWindow(h);) {
        for (size_t i = 0; i < s->tools.size(); ++i) {
            const Tool& t = s->tools[i];
            if (!(t.flags & TTF_IDISHWND) && !(t.flags & TTF_TRACK) && t.hwnd == h && PtInRect(&t.rect, p))
                return static_cast<int>(i);
        }
        for (size_t i = 0; i < s->tools.size(); ++i) {
            const Tool& t = s->tools[i];
            if ((t.flags & TTF_IDISHWND) && !(t.flags & TTF_TRACK) && t.Window() == h)
                return static_cast<int>(i);
        }
        // A top-level window ends the climb; its GetParent would be an owner, which does not
        // contain it.
        if (!(StyleOf(h) & WS_CHILD))
            break;
        HWND parent = GetParent(h);
        // The point must follow the climb: for a child whose client area starts at (10, 20) in its
        // parent, (5, 5) becomes (15, 25) there.
        MapWindowPoints(h, parent, &p, 1);
        h = parent;
    }
    return -1;
}

// Checks the real cursor position instead of a message, since both timers need to know where the
// mouse is now and not where it was last reported.
bool CursorOnTool(HWND tip, const TooltipState* s, int index)
{
    if (index < 0 || index >= static_cast<int>(s->tools.size()))
        return false;
    const Tool& t = s->tools[static_cast<size_t>(index)];
    HWND window = t.Window();
    if (!IsWindow(window))
        return false;
    POINT screen;
    GetCursorPos(&screen);
    // Asked by message and not by a direct call, so a program that subclasses the tip can answer
    // for another window.
    HWND under =
        reinterpret_cast<HWND>(SendMessage(tip, TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&screen)));
    // Another window covering the tool means the mouse is not on it, even if the coordinates fit.
    // The tip itself and children of the tool's window do not count as cover.
    if (under && under != tip && under != window && !IsChild(window, under))
        return false;
    if (t.flags & TTF_IDISHWND)
        return true;
    POINT p = screen;
    ScreenToClient(window, &p);
    return PtInRect(&t.rect, p) != FALSE;
}

// Sends a plain NMHDR to the tool's hwnd. If that window is gone the result is 0, the same as from
// a handler that does nothing.
void Notify(HWND tip, const Tool& t, UINT code, LRESULT* result = nullptr)
{
    NMHDR hdr{tip, t.id, code};
    LRESULT r = IsWindow(t.hwnd) ? SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr)) : 0;
    if (result)
        *result = r;
}

std::wstring LoadText(HINSTANCE hinst, UINT id)
{
    LPCWSTR text = nullptr;
    // With a buffer size of 0, LoadString stores a pointer to the resource itself and returns its
    // length. That text need not end in a null, so the string is built from the length.
    int n = LoadString(hinst, id, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 && text ? std::wstring(text, static_cast<size_t>(n)) : std::wstring();
}

// The tool's text now: its own, its string, or what its window answers to TTN_GETDISPINFO.
std::wstring TextOf(HWND tip, TooltipState* s, int index)
{
    Tool& t = s->tools[static_cast<size_t>(index)];
    if (!t.callback)
        return t.stringId ? LoadText(t.hinst, t.stringId) : t.text;
    NMTTDISPINFO di{};
    di.hdr = NMHDR{tip, t.id, TTN_GETDISPINFO};
    // Starts at the empty built-in buffer, so a handler that does nothing gives an empty text. The
    // handler can fill the buffer, point to its own string, or give a string id of di.hinst.
    di.lpszText = di.szText;
    di.hinst = t.hinst;
    di.uFlags = t.flags;
    di.lParam = t.lParam;
    if (IsWindow(t.hwnd))
        SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&di));
    std::wstring text;
    UINT stringId = 0;
    // The callback marker is excluded first; taken as a pointer, it would be read as a string. If
    // the handler answers with it, the text stays empty.
    if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACK && IS_INTRESOURCE(di.lpszText)) {
        stringId = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(di.lpszText));
        text = LoadText(di.hinst, stringId);
    } else if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACK) {
        // The buffer is 80 characters; an unterminated one ends there.
        text = di.lpszText == di.szText ? std::wstring(di.szText, std::find(di.szText, di.szText + 80, L'\0'))
                                        : std::wstring(di.lpszText);
    }
    // The handler asked for its answer to be kept, so the tool stops being a callback and later
    // calls use the stored id or text. The index is tested again because the list may have shrunk
    // during the message.
    if ((di.uFlags & TTF_DI_SETITEM) && index < static_cast<int>(s->tools.size())) {
        Tool& kept = s->tools[static_cast<size_t>(index)];
        kept.callback = false;
        kept.stringId = stringId;
        kept.hinst = di.hinst;
        kept.text = stringId ? std::wstring() : text;
    }
    return text;
}

// Used both to measure and to paint; if the two differed, the text would not fit the window sized
// for it.
UINT TextFormat(HWND tip, const TooltipState* s)
{
    UINT format = s->maxWidth >= 0 ? DT_WORDBREAK : DT_SINGLELINE;
    format |= (StyleOf(tip) & TTS_NOPREFIX) ? DT_NOPREFIX : DT_HIDEPREFIX;
    return format | DT_EXPANDTABS;
}

// The window size for `text` in the tip's font. DT_CALCRECT only measures and draws nothing.
SIZE TipSize(HWND tip, const TooltipState* s, const std::wstring& text)
{
    HDC dc = GetDC(tip);
    HGDIOBJ old = SelectObject(dc, EffectiveFont(s->font));
    RECT r{0, 0, s->maxWidth >= 0 ? s->maxWidth : 0, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, TextFormat(tip, s) | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(tip, dc);
    // One pixel of frame and the margin on both sides, 2 * (1 + 2) = 6, so text of 50 by 13 needs
    // a window of 56 by 19. Paint insets by the same 3 on each side.
    const int edge = 2 * (1 + kTextMargin);
    return SIZE{r.right - r.left + edge, r.bottom - r.top + edge};
}

// Where the tip goes: below the cursor, centred below the tool with TTF_CENTERTIP, at the tracking
// point for tracking tools.
POINT TipPosition(const TooltipState* s, const Tool& t, SIZE size)
{
    if (s->tracking)
        return s->trackPos;
    POINT cursor;
    GetCursorPos(&cursor);
    if (t.flags & TTF_CENTERTIP) {
        RECT r = t.rect;
        if (t.flags & TTF_IDISHWND)
            GetClientRect(t.Window(), &r);
        MapWindowPoints(t.Window(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        // Example: a tool from x = 100 to 200 and a tip 60 wide give (300 - 60) / 2 = 120, so the
        // tip spans 120 to 180.
        return POINT{(r.left + r.right - size.cx) / 2, r.bottom};
    }
    int below = GetSystemMetrics(SM_CYCURSOR);
    // Two thirds of the cursor's height clears the usual arrow: a height of 32 puts the tip 21
    // pixels below the hot spot.
    return POINT{cursor.x, cursor.y + (below > 0 ? below * 2 / 3 : 20)};
}

// Ends the visible tip but leaves current and suppressed alone; callers decide whether the tool
// may show again. It can be called when nothing is shown.
void Hide(HWND tip, TooltipState* s)
{
    KillTimer(tip, kAutoPopTimer);
    if (s->shown < 0)
        return;
    // The tool is copied and shown is cleared before anything is sent, because the TTN_POP handler
    // may delete the tool or call back into the tip, which must then find it already hidden.
    const Tool t = s->tools[static_cast<size_t>(s->shown)];
    s->shown = -1;
    ShowWindow(tip, SW_HIDE);
    Notify(tip, t, TTN_POP);
}

bool MayShow(HWND tip, const TooltipState* s, const Tool& t)
{
    if (!s->active)
        return false;
    if (StyleOf(tip) & TTS_ALWAYSTIP)
        return true;
    // Without TTS_ALWAYSTIP only the active window's tools show tips.
    HWND active = GetActiveWindow();
    return active && (GetAncestor(t.Window(), GA_ROOT) == active || GetAncestor(tip, GA_ROOTOWNER) == active);
}

// Shows the tip for a tool, or refreshes it in place when that tool is already shown. A refresh
// fetches, measures and positions again and restarts the auto-pop delay, but sends no second
// TTN_SHOW.
void Show(HWND tip, TooltipState* s, int index)
{
    if (index < 0 || index >= static_cast<int>(s->tools.size()))
        return;
    if (!MayShow(tip, s, s->tools[static_cast<size_t>(index)]))
        return;
    std::wstring text = TextOf(tip, s, index);
    if (!IsWindow(tip) || index >= static_cast<int>(s->tools.size()))
        return;
    // No text means no tip, and a refresh that comes back empty takes the visible one down.
    if (text.empty()) {
        Hide(tip, s);
        return;
    }
    const Tool& t = s->tools[static_cast<size_t>(index)];
    if (s->shown >= 0 && s->shown != index)
        Hide(tip, s);
    s->shownText = text;
    const SIZE size = TipSize(tip, s, text);
    const POINT at = TipPosition(s, t, size);
    // Placed and sized while still hidden, so that during TTN_SHOW the window has its final size
    // and the handler can move it.
    SetWindowPos(tip, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE);
    const bool wasShown = s->shown == index;
    // Set before TTN_SHOW goes out: a handler that pops the tip resets it, and the test after the
    // message then stops the tip from appearing.
    s->shown = index;
    if (!wasShown) {
        // A nonzero answer means the tool's window placed the tip itself.
        LRESULT placed = 0;
        Notify(tip, t, TTN_SHOW, &placed);
        (void)placed;
    }
    if (!IsWindow(tip) || s->shown != index)
        return;
    // Keeps position and size, so whatever placement the handler chose survives.
    SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(tip, nullptr, TRUE);
    // A tracking tip has no time limit; it stays until it is deactivated.
    if (!s->tracking)
        SetTimer(tip, kAutoPopTimer, s->autoPop, nullptr);
}

// Returns to the state of a mouse on no tool. It does not hide anything, so callers that need the
// tip gone call Hide first.
void ForgetCurrent(HWND tip, TooltipState* s)
{
    KillTimer(tip, kInitialTimer);
    KillTimer(tip, kWatchTimer);
    s->current = -1;
    s->suppressed = false;
}

// The heart of the mouse handling, fed by SubclassProc or by a program sending TTM_RELAYEVENT.
// While a tracking tip is active it ignores the mouse, which keeps current at -1.
void Relay(HWND tip, TooltipState* s, const MSG* msg)
{
    if (!msg || s->tracking)
        return;
    if (msg->message == WM_MOUSEMOVE) {
        const int tool = ToolAt(s, msg->hwnd, POINT{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)});
        // Movement within the same tool changes nothing, so the initial delay is not restarted and
        // a suppressed tip stays away.
        if (tool == s->current)
            return;
        // Read before Hide clears it, as it chooses the delay below.
        const bool wasShown = s->shown >= 0;
        Hide(tip, s);
        ForgetCurrent(tip, s);
        if (tool < 0 || !s->active)
            return;
        s->current = tool;
        // Moving from one tip to the next shows the next one sooner.
        SetTimer(tip, kInitialTimer, wasShown ? s->reshow : s->initial, nullptr);
        SetTimer(tip, kWatchTimer, kWatchInterval, nullptr);
        return;
    }
    if (msg->message != WM_NCMOUSEMOVE && IsMouseMessage(msg->message)) {
        // A press hides the tip; it stays away until the mouse goes to another tool.
        Hide(tip, s);
        KillTimer(tip, kInitialTimer);
        s->suppressed = true;
    }
}

void OnTimer(HWND tip, TooltipState* s, UINT_PTR id)
{
    switch (id) {
    case kInitialTimer:
        // Windows timers repeat until killed, and this one should fire once per tool entered.
        KillTimer(tip, kInitialTimer);
        if (s->current >= 0 && !s->suppressed && CursorOnTool(tip, s, s->current))
            Show(tip, s, s->current);
        break;
    case kAutoPopTimer:
        Hide(tip, s);
        // The mouse may still rest on the tool; without this flag nothing would record that its
        // time is up.
        s->suppressed = true;
        break;
    case kWatchTimer:
        if (s->current < 0 || !CursorOnTool(tip, s, s->current)) {
            Hide(tip, s);
            ForgetCurrent(tip, s);
        }
        break;
    default:
        break;
    }
}

// Reports a tool as it was registered: a callback tool yields the callback marker and its window
// is not asked. With a null text pointer, stored text is left out.
void FillInfo(const Tool& t, TOOLINFO* ti)
{
    ti->uFlags = t.flags;
    ti->hwnd = t.hwnd;
    ti->uId = t.id;
    ti->rect = t.rect;
    ti->hinst = t.hinst;
    if (t.callback) {
        ti->lpszText = LPSTR_TEXTCALLBACK;
    } else if (t.stringId) {
        ti->lpszText = MAKEINTRESOURCE(t.stringId);
    } else if (ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACK && !IS_INTRESOURCE(ti->lpszText)) {
        // The caller's buffer, taken to hold 80 characters.
        size_t n = std::min<size_t>(t.text.size(), 79);
        t.text.copy(ti->lpszText, n);
        ti->lpszText[n] = L'\0';
    }
    // The older, shorter structure has no lParam, so writing it would go past the end of the
    // caller's memory.
    if (ti->cbSize >= TTTOOLINFOW_V2_SIZE)
        ti->lParam = t.lParam;
}

// Sorts the text pointer into its three forms: callback marker, string id, or a string, which is
// copied. Null leaves the tool with no text, so it shows no tip.
void SetText(Tool& t, HINSTANCE hinst, LPCWSTR text)
{
    t.hinst = hinst;
    t.callback = text == LPSTR_TEXTCALLBACK;
    t.stringId = 0;
    t.text.clear();
    if (t.callback || !text)
        return;
    if (IS_INTRESOURCE(text))
        t.stringId = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text));
    else
        t.text = text;
}

Tool FromInfo(const TOOLINFO* ti)
{
    Tool t;
    t.flags = ti->uFlags;
    t.hwnd = ti->hwnd;
    t.id = ti->uId;
    t.rect = ti->rect;
    SetText(t, ti->hinst, ti->lpszText);
    if (ti->cbSize >= TTTOOLINFOW_V2_SIZE)
        t.lParam = ti->lParam;
    return t;
}

// Hide comes first because it reads the tool through its index, and the tool must be out of the
// list before StopListening looks for remaining users.
void DeleteTool(HWND tip, TooltipState* s, int index)
{
    if (s->shown == index)
        Hide(tip, s);
    if (s->current == index)
        ForgetCurrent(tip, s);
    // A copy, since erase destroys or overwrites the element and its flags and window are still
    // needed.
    const Tool gone = s->tools[static_cast<size_t>(index)];
    s->tools.erase(s->tools.begin() + index);
    // Tools behind the gap move down by one: with shown at 3, deleting tool 1 makes it 2. A value
    // of -1 is not above any index and stays.
    for (int* i : {&s->current, &s->shown})
        if (*i > index)
            --*i;
    if (gone.flags & TTF_SUBCLASS)
        StopListening(tip, s, gone.Window());
}

void Paint(HWND tip, TooltipState* s, HDC dc)
{
    RECT client;
    GetClientRect(tip, &client);
    HBRUSH back =
        s->background == CLR_DEFAULT ? GetSysColorBrush(COLOR_INFOBK) : CreateSolidBrush(s->background);
    FillRect(dc, &client, back);
    // Only the brush created here may be deleted; the system colour brush belongs to Windows.
    if (s->background != CLR_DEFAULT)
        DeleteObject(back);
    FrameRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT text = client;
    InflateRect(&text, -(1 + kTextMargin), -(1 + kTextMargin));
    HGDIOBJ old = SelectObject(dc, EffectiveFont(s->font));
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF colour =
        SetTextColor(dc, s->foreground == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : s->foreground);
    DrawText(dc, s->shownText.c_str(), static_cast<int>(s->shownText.size()), &text, TextFormat(tip, s));
    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

LRESULT CALLBACK TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TooltipState* s = StateFor<TooltipState>(hwnd, message);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        ResetDelays(s);
        // Added to whatever the creator passed. The tool window style keeps the tip out of the
        // taskbar and the Alt+Tab list.
        SetWindowLongPtr(hwnd, GWL_EXSTYLE,
                         GetWindowLongPtr(hwnd, GWL_EXSTYLE) | WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DESTROY:
        KillTimer(hwnd, kInitialTimer);
        KillTimer(hwnd, kAutoPopTimer);
        KillTimer(hwnd, kWatchTimer);
        // Each tool is popped before its window is released, for the reason given at
        // StopListening. The subclasses must go now, as they would otherwise keep this handle in
        // their lists.
        while (!s->tools.empty()) {
            const Tool gone = s->tools.back();
            s->tools.pop_back();
            if (gone.flags & TTF_SUBCLASS)
                StopListening(hwnd, s, gone.Window());
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        DetachState<TooltipState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCHITTEST:
        // Lets the mouse through to a window of the same thread beneath the tip, so the tool goes
        // on hearing it.
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_WINDOWPOSCHANGING:
        // Applied to every change of position, including those from other code, so that the tip
        // does not take activation from the user's window.
        reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOACTIVATE;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        // The mouse on the tip itself: it gives way.
        Hide(hwnd, s);
        return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_TIMER:
        OnTimer(hwnd, s, wParam);
        return 0;
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd, message, wParam, [&](HDC dc) { Paint(hwnd, s, dc); });

    case TTM_ACTIVATE:
        s->active = wParam != 0;
        if (!s->active) {
            Hide(hwnd, s);
            ForgetCurrent(hwnd, s);
        }
        return 0;
    case TTM_ADDTOOL: {
        const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        if (!ti || ti->cbSize < TTTOOLINFOW_V1_SIZE)
            return FALSE;
        // Stored before listening starts, so the first relayed message can already find the tool.
        s->tools.push_back(FromInfo(ti));
        if (ti->uFlags & TTF_SUBCLASS)
            Listen(hwnd, s->tools.back().Window());
        return TRUE;
    }
    case TTM_DELTOOL: {
        const int i = FindTool(s, reinterpret_cast<const TOOLINFO*>(lParam));
        if (i >= 0)
            DeleteTool(hwnd, s, i);
        return 0;
    }
    case TTM_NEWTOOLRECT: {
        const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        const int i = FindTool(s, ti);
        if (i < 0)
            return FALSE;
        // The visible tip is not moved here. If the mouse is now outside the new rectangle, the
        // watch timer takes the tip down.
        s->tools[static_cast<size_t>(i)].rect = ti->rect;
        return TRUE;
    }
    case TTM_GETTOOLINFO: {
        auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
        const int i = FindTool(s, ti);
        if (i < 0)
            return FALSE;
        FillInfo(s->tools[static_cast<size_t>(i)], ti);
        return TRUE;
    }
    case TTM_SETTOOLINFO: {
        const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        const int i = FindTool(s, ti);
        if (i < 0)
            return 0;
        // The old flags decide whether the subclass changes, so they are saved before the tool is
        // replaced.
        const Tool old = s->tools[static_cast<size_t>(i)];
        s->tools[static_cast<size_t>(i)] = FromInfo(ti);
        if ((ti->uFlags & TTF_SUBCLASS) && !(old.flags & TTF_SUBCLASS))
            Listen(hwnd, s->tools[static_cast<size_t>(i)].Window());
        else if (!(ti->uFlags & TTF_SUBCLASS) && (old.flags & TTF_SUBCLASS))
            StopListening(hwnd, s, old.Window());
        if (s->shown == i)
            Show(hwnd, s, i);
        return 0;
    }
    case TTM_UPDATETIPTEXT: {
        const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        const int i = FindTool(s, ti);
        if (i < 0)
            return 0;
        SetText(s->tools[static_cast<size_t>(i)], ti->hinst, ti->lpszText);
        if (s->shown == i)
            Show(hwnd, s, i);
        return 0;
    }
    case TTM_GETTEXT: {
        auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
        const int i = FindTool(s, ti);
        if (i < 0 || !ti->lpszText)
            return 0;
        const std::wstring text = TextOf(hwnd, s, i);
        // The size includes the terminator: 10 allows 9 characters, and 0 stands for the customary
        // 80.
        const size_t room = wParam ? static_cast<size_t>(wParam) : 80;
        const size_t n = std::min(text.size(), room - 1);
        text.copy(ti->lpszText, n);
        ti->lpszText[n] = L'\0';
        return static_cast<LRESULT>(n);
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(s->tools.size());
    case TTM_ENUMTOOLS: {
        auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
        if (wParam >= s->tools.size() || !ti)
            return FALSE;
        FillInfo(s->tools[wParam], ti);
        return TRUE;
    }
    case TTM_GETCURRENTTOOL: {
        // Answers for the tool whose tip is visible, not the one waiting under the mouse. With a
        // null pointer it just says whether there is one.
        if (s->shown < 0)
            return FALSE;
        if (auto* ti = reinterpret_cast<TOOLINFO*>(lParam))
            FillInfo(s->tools[static_cast<size_t>(s->shown)], ti);
        return TRUE;
    }
    case TTM_HITTEST: {
        auto* hit = reinterpret_cast<TTHITTESTINFO*>(lParam);
        if (!hit)
            return FALSE;
        const int i = ToolAt(s, hit->hwnd, hit->pt);
        if (i < 0)
            return FALSE;
        FillInfo(s->tools[static_cast<size_t>(i)], &hit->ti);
        return TRUE;
    }
    case TTM_RELAYEVENT:
        Relay(hwnd, s, reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_WINDOWFROMPOINT: {
        const auto* p = reinterpret_cast<const POINT*>(lParam);
        return p ? reinterpret_cast<LRESULT>(WindowFromPoint(*p)) : 0;
    }
    case TTM_SETMAXTIPWIDTH: {
        const LRESULT old = s->maxWidth;
        s->maxWidth = static_cast<int>(lParam);
        return old;
    }
    case TTM_GETMAXTIPWIDTH:
        return s->maxWidth;
    case TTM_SETDELAYTIME: {
        // The low word is signed: -1 restores the default, 32767 ms is the longest delay, and
        // 40000 reads as -25536 and so restores the default too.
        const int ms = static_cast<SHORT>(LOWORD(lParam));
        const bool reset = ms < 0;
        switch (wParam) {
        case TTDT_AUTOMATIC:
            if (reset) {
                ResetDelays(s);
            } else {
                // The same proportions as in ResetDelays: 300 gives an auto-pop of 3000 and a
                // reshow of 60.
                s->initial = static_cast<UINT>(ms);
                s->autoPop = static_cast<UINT>(ms) * 10;
                s->reshow = static_cast<UINT>(ms) / 5;
            }
            break;
        case TTDT_INITIAL:
            s->initial = reset ? GetDoubleClickTime() : static_cast<UINT>(ms);
            break;
        case TTDT_AUTOPOP:
            s->autoPop = reset ? GetDoubleClickTime() * 10 : static_cast<UINT>(ms);
            break;
        case TTDT_RESHOW:
            s->reshow = reset ? GetDoubleClickTime() / 5 : static_cast<UINT>(ms);
            break;
        default:
            break;
        }
        return 0;
    }
    case TTM_GETDELAYTIME:
        switch (wParam) {
        case TTDT_INITIAL:
        case TTDT_AUTOMATIC:
            return s->initial;
        case TTDT_AUTOPOP:
            return s->autoPop;
        case TTDT_RESHOW:
            return s->reshow;
        default:
            return 0;
        }
    case TTM_POP:
        Hide(hwnd, s);
        KillTimer(hwnd, kInitialTimer);
        s->suppressed = true;
        return 0;
    case TTM_POPUP:
        // Skips the rest of the initial delay and lifts the suppression, but needs a tool under
        // the mouse; without one nothing happens.
        if (s->current >= 0) {
            KillTimer(hwnd, kInitialTimer);
            s->suppressed = false;
            Show(hwnd, s, s->current);
        }
        return 0;
    case TTM_UPDATE:
        if (s->shown >= 0)
            Show(hwnd, s, s->shown);
        return 0;
    case TTM_TRACKACTIVATE: {
        const int i = FindTool(s, reinterpret_cast<const TOOLINFO*>(lParam));
        if (wParam && i >= 0) {
            Hide(hwnd, s);
            ForgetCurrent(hwnd, s);
            // Must be set before Show, which uses it to pick the tracking position and to leave
            // out the auto-pop timer.
            s->tracking = true;
            Show(hwnd, s, i);
        } else if (!wParam) {
            Hide(hwnd, s);
            s->tracking = false;
        }
        return 0;
    }
    case TTM_TRACKPOSITION:
        // Signed extraction matters: monitors left of or above the primary one have negative
        // coordinates.
        s->trackPos = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (s->tracking && s->shown >= 0)
            SetWindowPos(hwnd, HWND_TOPMOST, s->trackPos.x, s->trackPos.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
    case TTM_SETTIPBKCOLOR:
        s->background = static_cast<COLORREF>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        s->foreground = static_cast<COLORREF>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TTM_GETTIPBKCOLOR:
        // Returns a real colour even when none was set, so callers do not see CLR_DEFAULT.
        return s->background == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : s->background;
    case TTM_GETTIPTEXTCOLOR:
        return s->foreground == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : s->foreground;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

struct TooltipRegistrar
{
    TooltipRegistrar()
    {
        WNDCLASS wc{};
        // CS_GLOBALCLASS lets other modules of the process create the control by name. CS_SAVEBITS
        // keeps the screen under the tip, so hiding it need not repaint the windows below.
        wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
        wc.lpfnWndProc = TooltipProc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = TOOLTIPS_CLASS;
        RegisterClass(&wc);
    }
};

// Its constructor registers the window class during static initialisation, before any tip can be
// created.
const TooltipRegistrar registrar;

} // namespace

} // namespace platform::controls
