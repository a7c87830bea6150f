// The scroll bar control: arrows, track and thumb, with WM_HSCROLL / WM_VSCROLL to the parent from the
// mouse (repeating by timer while a button is held) and from the keys.
#include "ControlCommon.h"

#include "../window/ScrollInfo.h"

#include <algorithm>

namespace platform::controls {

namespace {

// The places a point can fall, in order from the top or left end. None doubles as "nothing is
// pressed" in the state and as "no hit" from HitTest.
enum class Part
{
    None,
    Arrow1,
    Page1,
    Thumb,
    Page2,
    Arrow2
};

// A held arrow or page area steps once at the press, again after 400 ms, then every 50 ms. One
// timer id serves both delays, so setting it again replaces the running interval.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstDelay = 400;
constexpr UINT kRepeatDelay = 50;

// One instance per window. Positions are in the caller's scroll units, while grabOffset and mouse
// are client pixels.
struct ScrollBarState
{
    int min = 0;
    int max = 100;
    // Zero means no page size: the thumb then takes the system's fixed length and pos can reach
    // max itself.
    UINT page = 0;
    // Mouse and keys never change this directly. They only notify the parent, which moves the bar
    // by sending SBM_SETPOS or SBM_SETSCROLLINFO.
    int pos = 0;
    // Where a dragged thumb is drawn. It is meaningful only while pressed is Thumb, and pos stays
    // as it was during the drag.
    int trackPos = 0;
    // A bit mask of ESB_DISABLE_LTUP and ESB_DISABLE_RTDN. Both bits together also remove the
    // thumb.
    UINT disabledArrows = ESB_ENABLE_BOTH;
    Part pressed = Part::None; // the part held down with the mouse
    bool over = false;         // the mouse is still over the pressed part
    int grabOffset = 0;        // where in the thumb it was grabbed
    POINT mouse{};
};

// SBS_HORZ is zero and cannot be tested for, so horizontal is simply the absence of SBS_VERT.
bool IsVertical(HWND hwnd)
{
    return (StyleOf(hwnd) & SBS_VERT) != 0;
}

bool IsSizeBox(HWND hwnd)
{
    return (StyleOf(hwnd) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0;
}

// The highest position that still shows a full page. With range 0 to 100 and page 10 it is 100 - 9
// = 91, where units 91 to 100 are in view. It never falls below min, which Clamp relies on because
// std::clamp needs ordered bounds.
int MaxPos(const ScrollBarState* s)
{
    int page = s->page > 0 ? static_cast<int>(s->page) - 1 : 0;
    return std::max(s->min, s->max - page);
}

int Clamp(const ScrollBarState* s, int pos)
{
    return std::clamp(pos, s->min, MaxPos(s));
}

// Positions along the bar: arrows at both ends, the thumb between.
struct Layout
{
    int length = 0; // along the bar
    int arrow = 0;  // length of each arrow
    int thumbStart = 0;
    int thumbLength = 0; // 0: no thumb
};

// Painting, hit testing and dragging all take their geometry from here, so they agree on where
// each part lies. The caller chooses pos, which lets a dragged thumb be laid out at trackPos.
Layout LayoutOf(HWND hwnd, const ScrollBarState* s, int pos)
{
    RECT client;
    GetClientRect(hwnd, &client);
    bool vert = IsVertical(hwnd);
    Layout l;
    l.length = vert ? client.bottom : client.right;
    int thickness = vert ? client.right : client.bottom;
    // Arrows are square until the bar gets too short, then they share its length: 20 long and 17
    // thick gives two of 10 and no track.
    l.arrow = std::min(thickness, l.length / 2);
    int track = l.length - 2 * l.arrow;
    int range = s->max - s->min;
    bool enabled = IsWindowEnabled(hwnd) && range > 0 && s->disabledArrows != ESB_DISABLE_BOTH;
    // Returning here leaves thumbLength at 0 but the arrows already measured, so they can still be
    // drawn and hit.
    if (!enabled || track < 8)
        return l;
    int thumb;
    // The thumb covers the same share of the track as the page does of the range. A bar 200 long
    // and 17 thick has a track of 166; range 0 to 100 with page 10 gives 166 * 10 / 101 = 16. The
    // 64-bit product keeps large pages from overflowing.
    if (s->page > 0)
        thumb = static_cast<int>(static_cast<long long>(track) * s->page / (range + 1));
    else
        thumb = GetSystemMetrics(vert ? SM_CYVTHUMB : SM_CXHTHUMB);
    thumb = std::clamp(thumb, std::min(8, track), track);
    if (thumb >= track && s->page > 0 && static_cast<int>(s->page) > range)
        return l; // everything is in view
    // The travel left for the thumb is spread over the reachable positions. In the same example
    // pos 91 gives 17 + 150 * 91 / 91 = 167, so the thumb ends at 183, exactly where the second
    // arrow begins. A zero span would divide by zero and keeps the thumb at the start.
    int span = MaxPos(s) - s->min;
    l.thumbLength = thumb;
    l.thumbStart =
        l.arrow +
        (span > 0 ? static_cast<int>(static_cast<long long>(track - thumb) * (pos - s->min) / span) : 0);
    return l;
}

RECT PartRect(HWND hwnd, const Layout& l, int from, int to)
{
    RECT client;
    GetClientRect(hwnd, &client);
    if (IsVertical(hwnd))
        return RECT{0, from, client.right, to};
    return RECT{from, 0, to, client.bottom};
}

// Bounds are half open, so a pixel on a border belongs to the part that starts there. A captured
// mouse outside the client area yields None, which is what pauses repeating.
Part HitTest(HWND hwnd, const ScrollBarState* s, POINT p)
{
    RECT client;
    GetClientRect(hwnd, &client);
    if (!PtInRect(&client, p))
        return Part::None;
    // Must pick the same position as Paint, or hits would not match the thumb on screen during a
    // drag.
    Layout l = LayoutOf(hwnd, s, s->pressed == Part::Thumb ? s->trackPos : s->pos);
    int at = IsVertical(hwnd) ? p.y : p.x;
    if (at < l.arrow)
        return Part::Arrow1;
    if (at >= l.length - l.arrow)
        return Part::Arrow2;
    if (l.thumbLength == 0)
        return Part::None;
    if (at < l.thumbStart)
        return Part::Page1;
    if (at >= l.thumbStart + l.thumbLength)
        return Part::Page2;
    return Part::Thumb;
}

void Paint(HWND hwnd, ScrollBarState* s, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    if (IsSizeBox(hwnd)) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        DrawFrameControl(dc, &client, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        return;
    }
    bool vert = IsVertical(hwnd);
    Layout l = LayoutOf(hwnd, s, s->pressed == Part::Thumb ? s->trackPos : s->pos);
    bool enabled = IsWindowEnabled(hwnd) && s->max > s->min;
    UINT a1 = vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT;
    UINT a2 = vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
    if (!enabled || (s->disabledArrows & ESB_DISABLE_LTUP))
        a1 |= DFCS_INACTIVE;
    else if (s->pressed == Part::Arrow1 && s->over)
        a1 |= DFCS_PUSHED | DFCS_FLAT;
    if (!enabled || (s->disabledArrows & ESB_DISABLE_RTDN))
        a2 |= DFCS_INACTIVE;
    else if (s->pressed == Part::Arrow2 && s->over)
        a2 |= DFCS_PUSHED | DFCS_FLAT;
    RECT r1 = PartRect(hwnd, l, 0, l.arrow);
    RECT r2 = PartRect(hwnd, l, l.length - l.arrow, l.length);
    DrawFrameControl(dc, &r1, DFC_SCROLL, a1);
    DrawFrameControl(dc, &r2, DFC_SCROLL, a2);

    HBRUSH track = ControlBrush(hwnd, dc, WM_CTLCOLORSCROLLBAR);
    RECT trackRect = PartRect(hwnd, l, l.arrow, l.length - l.arrow);
    FillRect(dc, &trackRect, track);
    // Without a thumb there are no page areas either, so the plain track is the finished picture.
    if (l.thumbLength == 0)
        return;
    // The strip between arrow and thumb is darkened while it is held, and reverts when the mouse
    // leaves it.
    if ((s->pressed == Part::Page1 || s->pressed == Part::Page2) && s->over) {
        RECT held = s->pressed == Part::Page1
                        ? PartRect(hwnd, l, l.arrow, l.thumbStart)
                        : PartRect(hwnd, l, l.thumbStart + l.thumbLength, l.length - l.arrow);
        FillRect(dc, &held, GetSysColorBrush(COLOR_3DDKSHADOW));
    }
    RECT thumb = PartRect(hwnd, l, l.thumbStart, l.thumbStart + l.thumbLength);
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

// SendMessage returns only after the parent has handled the scroll, so the parent may already have
// changed pos, or even destroyed this window, by then. The position travels in the high 16 bits of
// wParam; larger values have to be read through SIF_TRACKPOS.
void Send(HWND hwnd, UINT code, int pos = 0)
{
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessage(parent, IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
                    reinterpret_cast<LPARAM>(hwnd));
}

// The vertical codes serve both directions, since SB_LINELEFT and SB_PAGELEFT share their values
// with SB_LINEUP and SB_PAGEUP.
UINT CodeOf(Part part)
{
    switch (part) {
    case Part::Arrow1:
        return SB_LINEUP;
    case Part::Arrow2:
        return SB_LINEDOWN;
    case Part::Page1:
        return SB_PAGEUP;
    case Part::Page2:
        return SB_PAGEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

bool ArrowDisabled(const ScrollBarState* s, Part part)
{
    return (part == Part::Arrow1 && (s->disabledArrows & ESB_DISABLE_LTUP)) ||
           (part == Part::Arrow2 && (s->disabledArrows & ESB_DISABLE_RTDN));
}

// A repeat step: only while the mouse is over the part it pressed (for the track, the part left
// between the thumb and the mouse).
void Repeat(HWND hwnd, ScrollBarState* s)
{
    // When the parent pages in response, the thumb moves toward the mouse. Once it reaches it the
    // hit becomes Thumb instead of the page area, and paging stops there.
    bool over = HitTest(hwnd, s, s->mouse) == s->pressed;
    if (over != s->over) {
        s->over = over;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    if (over)
        Send(hwnd, CodeOf(s->pressed));
}

// Every way a press can end comes through here, and a call with nothing pressed does nothing.
void EndPress(HWND hwnd, ScrollBarState* s)
{
    Part was = s->pressed;
    if (was == Part::None)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. The nested call then
    // finds None and returns, so the parent is not notified twice.
    s->pressed = Part::None;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    if (was == Part::Thumb)
        Send(hwnd, SB_THUMBPOSITION, s->trackPos);
    // The parent may have destroyed the control while handling SB_THUMBPOSITION.
    if (IsWindow(hwnd))
        Send(hwnd, SB_ENDSCROLL);
}

// The inverse of the thumb placement in LayoutOf, from a pixel to a position. Adding room / 2
// rounds to the nearest: with room 150 and span 91, a thumb start of 92 is 75 pixels along, and
// (75 * 91 + 75) / 150 gives 46. Starts beyond either end are clamped to it.
int PosFromThumb(HWND hwnd, const ScrollBarState* s, int thumbStart)
{
    Layout l = LayoutOf(hwnd, s, s->pos);
    int room = l.length - 2 * l.arrow - l.thumbLength;
    if (room <= 0)
        return s->min;
    int span = MaxPos(s) - s->min;
    int at = std::clamp(thumbStart - l.arrow, 0, room);
    return s->min + static_cast<int>((static_cast<long long>(at) * span + room / 2) / room);
}

// Fills only the fields named in fMask and leaves the others as the caller had them. Outside a
// drag the track position equals pos.
void GetInfo(const ScrollBarState* s, SCROLLINFO* info)
{
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = s->page;
    if (info->fMask & SIF_POS)
        info->nPos = s->pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s->pressed == Part::Thumb ? s->trackPos : s->pos;
}

int SetInfo(HWND hwnd, ScrollBarState* s, const SCROLLINFO* info, BOOL redraw)
{
    platform::window::ApplyScrollInfo({s->min, s->max, s->page, s->pos}, *info);
    if (redraw)
        InvalidateRect(hwnd, nullptr, FALSE);
    return s->pos;
}

} // namespace

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ScrollBarState* s = StateFor<ScrollBarState>(hwnd, message);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    // The timer goes first, then the state; s must not be used after DetachState.
    case WM_NCDESTROY:
        KillTimer(hwnd, kRepeatTimer);
        DetachState<ScrollBarState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Without this a dialog would take the arrow keys to move the focus between its controls.
        return DLGC_WANTARROWS;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd, message, wParam, [&](HDC dc) { Paint(hwnd, s, dc); });
    case WM_LBUTTONDOWN:
    // In a class with CS_DBLCLKS the second of two quick presses arrives as a double click, and it
    // has to scroll like any other press.
    case WM_LBUTTONDBLCLK: {
        if (IsSizeBox(hwnd))
            return 0;
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        Part part = HitTest(hwnd, s, p);
        if (part == Part::None || ArrowDisabled(s, part))
            return 0;
        if (StyleOf(hwnd) & WS_TABSTOP)
            SetFocus(hwnd);
        // Capture keeps moves and the button release coming after the mouse leaves the bar.
        SetCapture(hwnd);
        s->pressed = part;
        s->over = true;
        s->mouse = p;
        if (part == Part::Thumb) {
            Layout l = LayoutOf(hwnd, s, s->pos);
            // Keeps the thumb from jumping to the mouse. Grabbed at 97 with its start at 92, the
            // offset is 5, so moving to 112 puts the start at 107.
            s->grabOffset = (IsVertical(hwnd) ? p.y : p.x) - l.thumbStart;
            s->trackPos = s->pos;
        } else {
            Send(hwnd, CodeOf(part));
            SetTimer(hwnd, kRepeatTimer, kFirstDelay, nullptr);
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->pressed == Part::None)
            return 0;
        // Kept for the timer, whose messages carry no mouse position.
        s->mouse = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (s->pressed == Part::Thumb) {
            // Only the coordinate along the bar counts, so a drag continues when the mouse strays
            // sideways.
            int at = (IsVertical(hwnd) ? s->mouse.y : s->mouse.x) - s->grabOffset;
            int pos = PosFromThumb(hwnd, s, at);
            if (pos != s->trackPos) {
                s->trackPos = pos;
                InvalidateRect(hwnd, nullptr, FALSE);
                Send(hwnd, SB_THUMBTRACK, pos);
            }
        } else {
            bool over = HitTest(hwnd, s, s->mouse) == s->pressed;
            if (over != s->over) {
                s->over = over;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
        }
        return 0;
    case WM_TIMER:
        // A WM_TIMER already queued survives KillTimer, so the pressed part is checked again. A
        // thumb drag starts no timer.
        if (wParam == kRepeatTimer && s->pressed != Part::None && s->pressed != Part::Thumb) {
            // Switches from the first delay to the shorter one, before Repeat, because the
            // parent's handler may destroy the window.
            SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
            Repeat(hwnd, s);
        }
        return 0;
    case WM_LBUTTONUP:
        EndPress(hwnd, s);
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture. Losing it to another one ends the press as a
        // release would.
        if (s->pressed != Part::None && reinterpret_cast<HWND>(lParam) != hwnd)
            EndPress(hwnd, s);
        return 0;
    case WM_CANCELMODE:
        EndPress(hwnd, s);
        return 0;
    case WM_KEYDOWN: {
        bool vert = IsVertical(hwnd);
        switch (wParam) {
        case VK_UP:
        case VK_LEFT:
            Send(hwnd, SB_LINEUP);
            return 0;
        case VK_DOWN:
        case VK_RIGHT:
            Send(hwnd, SB_LINEDOWN);
            return 0;
        case VK_PRIOR:
            Send(hwnd, SB_PAGEUP);
            return 0;
        case VK_NEXT:
            Send(hwnd, SB_PAGEDOWN);
            return 0;
        case VK_HOME:
            Send(hwnd, SB_TOP);
            return 0;
        case VK_END:
            Send(hwnd, SB_BOTTOM);
            return 0;
        default:
            (void)vert;
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
    }
    // Closes a run of key steps with SB_ENDSCROLL, as the release of the mouse does.
    case WM_KEYUP:
        switch (wParam) {
        case VK_UP:
        case VK_LEFT:
        case VK_DOWN:
        case VK_RIGHT:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            Send(hwnd, SB_ENDSCROLL);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
    // Returns the previous position and does not notify the parent. With range 0 to 100 and page
    // 10, a request for 200 is stored as 91.
    case SBM_SETPOS: {
        int old = s->pos;
        s->pos = Clamp(s, static_cast<int>(wParam));
        if (lParam && old != s->pos)
            InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case SBM_GETPOS:
        return s->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // Read before the new range is applied, since the message returns the earlier position.
        int old = s->pos;
        SCROLLINFO range{
            sizeof range, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
        platform::window::ApplyScrollInfo({s->min, s->max, s->page, s->pos}, range);
        if (message == SBM_SETRANGEREDRAW)
            InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    // Either pointer may be null, and that bound is then skipped.
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = s->min;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = s->max;
        return 0;
    case SBM_ENABLE_ARROWS: {
        // Bits other than the two arrow flags are dropped, so the comparison sees only real
        // changes. FALSE reports that nothing changed.
        UINT arrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
        if (arrows == s->disabledArrows)
            return FALSE;
        s->disabledArrows = arrows;
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case SBM_SETSCROLLINFO:
        if (!lParam)
            return 0;
        return SetInfo(hwnd, s, reinterpret_cast<const SCROLLINFO*>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO:
        if (!lParam)
            return FALSE;
        GetInfo(s, reinterpret_cast<SCROLLINFO*>(lParam));
        return TRUE;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
