/*
 * Runs the scroll bars that belong to a window's frame. The API functions change or read the
 * ScrollBarState kept in the window, one for each direction, and pass SB_CTL on to a scroll-bar
 * control as messages. Measure turns that state into arrow and thumb positions, which
 * PaintScrollBar draws and TrackScrollBar uses for hit testing, so picture and mouse agree.
 * TrackScrollBar runs its own message loop while the button is down and only notifies the window;
 * the position changes when the window's handler sets it.
 */
#include "ScrollBars.h"

#include "Dispatch.h"
#include "Internal.h"
#include "NonClient.h"
#include "ScrollInfo.h"
#include "Timers.h"
#include "WindowDC.h"

#include <platform/gdihelpers.h>
#include <platform/input.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>

#include <algorithm>

namespace platform::window {

namespace {

ScrollBarState& StateOf(Window* w, int bar)
{
    return bar == SB_VERT ? w->vscroll : w->hscroll;
}

struct Geometry
{
    int length = 0; // along the bar
    int arrow = 0;
    int thumbStart = 0; // from the bar's start
    int thumbLength = 0;
    bool thumb = false;
};

// The last page ends at the maximum: a range of 0..100 with a page of 10 stops at 91, which shows
// 91..100. A page of 0 allows the full 100.
int MaxPosition(const ScrollBarState& s)
{
    int range = s.maxPos - s.minPos;
    int page = s.page ? static_cast<int>(s.page) - 1 : 0;
    return s.minPos + std::max(0, range - page);
}

// For a bar 200 long and 16 thick, range 0..99, page 10, position 45: the arrows take 16 each and
// leave a track of 168. The thumb is 168 * 10 / 100 = 16 long, and starts at 16 + (168 - 16) * 45
// / 90 = 92.
Geometry Measure(const ScrollBarState& s, int length, int thickness)
{
    Geometry g;
    g.length = length;
    // A bar too short for two square arrows splits its length between them, leaving at most one
    // pixel of track.
    g.arrow = std::min(thickness, length / 2);
    int track = length - 2 * g.arrow;
    int range = s.maxPos - s.minPos + 1;
    if (track <= 0 || range <= 0 || (s.page && static_cast<int>(s.page) >= range) || s.disabledArrows == 3)
        return g;
    // A thumb in proportion to a small page could vanish, so it keeps at least 8 pixels, or the
    // whole track if that is shorter. Without a page it is as long as the bar is thick.
    int minThumb = std::min(track, 8);
    g.thumbLength = s.page
                        ? std::max(minThumb, static_cast<int>(static_cast<long long>(track) * s.page / range))
                        : std::min(track, thickness);
    // A thumb that fills the track could not move, so none is shown.
    if (g.thumbLength >= track)
        return g;
    int span = MaxPosition(s) - s.minPos;
    int pos = std::clamp(s.pos, s.minPos, MaxPosition(s)) - s.minPos;
    g.thumbStart =
        g.arrow +
        (span > 0 ? static_cast<int>(static_cast<long long>(track - g.thumbLength) * pos / span) : 0);
    g.thumb = true;
    return g;
}

RECT BarRect(Window* w, int bar)
{
    FrameLayout f = LayoutFrame(w, w->Width(), w->Height());
    return bar == SB_VERT ? f.vscroll : f.hscroll;
}

void RedrawBar(Window* w, int bar)
{
    RECT r = BarRect(w, bar);
    // The layout leaves the rectangle empty when the window has no such bar. Otherwise the bar is
    // painted at once, without going through the update region.
    if (IsRectEmpty(&r) || !w->IsReallyVisible())
        return;
    HDC dc = CreateWindowDC(w, DcArea::NonClient, QRegion(), false);
    if (!dc)
        return;
    PaintScrollBar(w, dc, bar, r);
    ReleaseWindowDC(dc);
}

// True when there is a position beyond the minimum. For 0..99 a page of 99 still leaves position
// 1, while a page of 100 shows everything.
bool Scrollable(const ScrollBarState& s)
{
    int range = s.maxPos - s.minPos;
    return range > 0 && (s.page == 0 || static_cast<int>(s.page) <= range);
}

void SetShown(Window* w, int bar, bool show)
{
    DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    bool shown = (w->style & bit) != 0;
    if (shown == show)
        return;
    if (show)
        w->style |= bit;
    else
        w->style &= ~bit;
    // The bar takes room from the client area, so the frame has to be worked out again; the other
    // flags keep place, size, order and activation as they are.
    SetWindowPos(w->handle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void PaintScrollBar(Window* w, HDC dc, int bar, const RECT& rect)
{
    ScrollBarState& s = StateOf(w, bar);
    bool vertical = bar == SB_VERT;
    int length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    int thickness = vertical ? rect.right - rect.left : rect.bottom - rect.top;
    Geometry g = Measure(s, length, thickness);
    // Maps a stretch along the bar to a rectangle, so the drawing below serves both directions.
    auto part = [&](int from, int to) {
        return vertical ? RECT{rect.left, rect.top + from, rect.right, rect.top + to}
                        : RECT{rect.left + from, rect.top, rect.left + to, rect.bottom};
    };
    bool disabled = !Scrollable(s);
    RECT a1 = part(0, g.arrow), a2 = part(length - g.arrow, length);
    DrawFrameControl(dc, &a1, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) |
                         ((disabled || (s.disabledArrows & ESB_DISABLE_LTUP)) ? DFCS_INACTIVE : 0));
    DrawFrameControl(dc, &a2, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) |
                         ((disabled || (s.disabledArrows & ESB_DISABLE_RTDN)) ? DFCS_INACTIVE : 0));
    RECT track = part(g.arrow, length - g.arrow);
    FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
    if (g.thumb && !disabled) {
        RECT t = part(g.thumbStart, g.thumbStart + g.thumbLength);
        FillRect(dc, &t, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &t, EDGE_RAISED, BF_RECT);
    }
}

void TrackScrollBar(Window* w, int bar, POINT screen)
{
    HWND h = w->handle;
    UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    RECT r = BarRect(w, bar);
    POINT origin = w->WindowOriginOnScreen();
    bool vertical = bar == SB_VERT;
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int thickness = vertical ? r.right - r.left : r.bottom - r.top;
    // The bar's rectangle is in window coordinates and the mouse in screen coordinates; the result
    // is the distance from the bar's start, as in Geometry.
    auto along = [&](POINT p) { return vertical ? p.y - origin.y - r.top : p.x - origin.x - r.left; };
    ScrollBarState& s0 = StateOf(w, bar);
    if (!Scrollable(s0))
        return;
    Geometry g = Measure(s0, length, thickness);
    int at = along(screen);
    int code;
    if (at < g.arrow)
        code = SB_LINEUP;
    else if (at >= length - g.arrow)
        code = SB_LINEDOWN;
    else if (g.thumb && at >= g.thumbStart && at < g.thumbStart + g.thumbLength)
        code = SB_THUMBTRACK;
    else if (g.thumb && at < g.thumbStart)
        code = SB_PAGEUP;
    else
        code = SB_PAGEDOWN;

    // Where inside the thumb the press landed; subtracting it during the drag keeps the thumb from
    // jumping to the pointer.
    int grab = at - g.thumbStart;
    int trackPos = s0.pos;
    // Only the address matters, as the key that KillSystemTimer needs to find the same timer
    // again.
    static const int repeatKey = 0;
    // Looks the window up on each call, because a scroll handler may destroy it between two
    // notifications. The message carries just the low 16 bits of the position; the full value of a
    // drag is in trackPos, which GetScrollInfo returns.
    auto send = [h, message](int c, int pos) {
        if (Window* cur = Lookup(h))
            SendTo(cur, message, MAKEWPARAM(c, static_cast<WORD>(pos)), 0);
    };
    if (code != SB_THUMBTRACK) {
        send(code, 0);
        // Held down, the arrow or page keeps scrolling.
        SetSystemTimer(&repeatKey, 50, [send, code] { send(code, 0); });
    }
    SetCapture(h);
    for (;;) {
        // The button may be up already (the release waits in the queue behind the press).
        if (!(GetKeyState(VK_LBUTTON) & 0x8000))
            break;
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // WM_QUIT was taken by this inner loop, so it is posted again with its exit code for
            // the outer loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsWindow(h))
            break;
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP)
            break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            if (code == SB_THUMBTRACK) {
                Window* cur = Lookup(h);
                ScrollBarState& s = StateOf(cur, bar);
                // Measured again on each move, since the handler may have changed the range or
                // page since the last one.
                Geometry now = Measure(s, length, thickness);
                int track = length - 2 * now.arrow - now.thumbLength;
                // Reverses the mapping in Measure: with the numbers given there, a thumb start of
                // 92 is 76 into a free track of 152, and 90 * 76 / 152 gives position 45. Clamping
                // holds the thumb at an end when the pointer goes past it.
                int start = std::clamp(along(msg.pt) - grab, now.arrow, now.arrow + track) - now.arrow;
                int span = MaxPosition(s) - s.minPos;
                int pos = s.minPos +
                          (track > 0 ? static_cast<int>(static_cast<long long>(span) * start / track) : 0);
                // Several pixels can map to one position, and only a new position is reported.
                if (pos != trackPos) {
                    trackPos = pos;
                    s.trackPos = pos;
                    send(SB_THUMBTRACK, pos);
                }
            }
            continue;
        }
        if (msg.message == WM_CAPTURECHANGED)
            break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        // A dispatched message may have moved the capture elsewhere, which ends the tracking.
        if (GetCapture() != h)
            break;
    }
    // The loop leaves by break only, so each way out stops the repeat and sends the closing
    // notifications. Capture is released only if this window still holds it.
    KillSystemTimer(&repeatKey);
    if (GetCapture() == h)
        ReleaseCapture();
    if (code == SB_THUMBTRACK)
        send(SB_THUMBPOSITION, trackPos);
    send(SB_ENDSCROLL, 0);
}

} // namespace platform::window

using namespace platform::window;

namespace {

Window* BarWindow(HWND hwnd, int bar)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop() || (bar != SB_HORZ && bar != SB_VERT)) {
        // An existing window means that the desktop or an unsuitable bar was given; SB_BOTH is
        // refused here too.
        SetLastError(w ? ERROR_INVALID_PARAMETER : 1400);
        return nullptr;
    }
    return w;
}

} // namespace

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    Window* w = BarWindow(hwnd, bar);
    if (!w || !info)
        return 0;
    ScrollBarState& s = StateOf(w, bar);
    // The values are references, so this writes straight into the window's state, with page and
    // position already limited to the range.
    ApplyScrollInfo({s.minPos, s.maxPos, s.page, s.pos}, *info);
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        bool scrollable = Scrollable(s);
        // With this flag a bar with nothing to scroll stays visible but disabled, as for 0..99
        // with a page of 100. Without the flag it disappears, and returns once scrolling is
        // possible.
        if (info->fMask & SIF_DISABLENOSCROLL) {
            SetShown(w, bar, true);
            s.disabledArrows = scrollable ? 0 : ESB_DISABLE_BOTH;
        } else {
            SetShown(w, bar, scrollable);
        }
        if (!(w = Lookup(hwnd)))
            return 0;
    }
    if (redraw)
        RedrawBar(w, bar);
    // The position after clamping, which may differ from the one asked for.
    return StateOf(w, bar).pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    Window* w = BarWindow(hwnd, bar);
    if (!w || !info)
        return FALSE;
    ScrollBarState& s = StateOf(w, bar);
    if (info->fMask & SIF_RANGE) {
        info->nMin = s.minPos;
        info->nMax = s.maxPos;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = s.page;
    if (info->fMask & SIF_POS)
        info->nPos = s.pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s.trackPos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
    Window* w = BarWindow(hwnd, bar);
    if (!w)
        return 0;
    ScrollBarState& s = StateOf(w, bar);
    int old = s.pos;
    // Clamped to where a full page still fits; the previous position is returned.
    s.pos = std::clamp(pos, s.minPos, MaxPosition(s));
    if (redraw)
        RedrawBar(w, bar);
    return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
    Window* w = BarWindow(hwnd, bar);
    return w ? StateOf(w, bar).pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE,
                                             static_cast<WPARAM>(minPos), maxPos));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    // Checked separately because the result of SetScrollInfo is a position, and 0 there need not
    // mean failure. Only the range is masked in, so the zeros for page and position are ignored.
    if (!BarWindow(hwnd, bar))
        return FALSE;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos)
{
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos),
                                             reinterpret_cast<LPARAM>(maxPos)));
    Window* w = BarWindow(hwnd, bar);
    if (!w)
        return FALSE;
    if (minPos)
        *minPos = StateOf(w, bar).minPos;
    if (maxPos)
        *maxPos = StateOf(w, bar).maxPos;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (bar == SB_CTL)
        return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop())
        return FALSE;
    // Both bits are changed together, so SB_BOTH costs one frame change. BarWindow is not used
    // because it refuses SB_BOTH.
    DWORD bits = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    if (style == w->style)
        return TRUE;
    w->style = style;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop())
        return FALSE;
    if (bar == SB_HORZ || bar == SB_BOTH) {
        // Replaces the whole mask. With both arrows disabled, Measure also leaves out the thumb.
        w->hscroll.disabledArrows = arrows;
        RedrawBar(w, SB_HORZ);
    }
    if (bar == SB_VERT || bar == SB_BOTH) {
        w->vscroll.disabledArrows = arrows;
        RedrawBar(w, SB_VERT);
    }
    return TRUE;
}
