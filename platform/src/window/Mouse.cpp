/*
 * Turns mouse events of a surface into window messages and keeps the state behind the mouse API:
 * cursor position, capture window, last click and tracking request, all shared by the whole
 * process. MouseInput records the position and picks a receiver: the focus window for the wheel,
 * else the capture window, else the window found by position and hit test. PostTo then queues the
 * message on the receiver's thread. The hit test, cursor and activation messages are sent on the
 * way and can destroy windows, so handles are kept across them and looked up again after each.
 */
#include "Mouse.h"

#include "Cursors.h"
#include "Dispatch.h"
#include "Internal.h"
#include "MessageQueue.h"
#include "Timers.h"
#include "WindowClass.h"

#include <platform/input.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>

#include <cstdlib>

namespace platform::window {

namespace {

HWND g_capture = nullptr;
POINT g_cursor{};
UINT g_doubleClickTime = 500;

// The press that the next one is compared with. It is emptied after a double click, so a third
// quick press counts as a first one again.
struct LastClick
{
    HWND hwnd = nullptr;
    UINT message = 0;
    DWORD time = 0;
    POINT pt{};
} g_lastClick;

// The one tracking request in force; a null hwnd means none. Of the TME_ bits, flags holds only
// TME_HOVER and TME_LEAVE, while the client or non-client choice sits in nonClient.
struct Tracking
{
    HWND hwnd = nullptr;
    DWORD flags = 0;
    DWORD hoverTime = 0;
    POINT hoverStart{};
    bool nonClient = false;
} g_track;

// Only the address counts: it identifies the hover timer when setting and killing it.
const int kHoverKey = 0;

// The deepest visible, enabled window of the tree of `w` under a screen point.
Window* WindowAt(Window* w, POINT screen)
{
    // The first child that contains the point wins, so the order of the list decides between
    // overlapping siblings.
    for (Window* c : w->children) {
        if (!c->IsVisible())
            continue;
        POINT o = c->WindowOriginOnScreen();
        if (screen.x < o.x || screen.y < o.y || screen.x >= o.x + c->Width() || screen.y >= o.y + c->Height())
            continue;
        // Only the parent's client area shows its children.
        POINT co = w->ClientOriginOnScreen();
        if (screen.x < co.x || screen.y < co.y || screen.x >= co.x + w->ClientWidth() ||
            screen.y >= co.y + w->ClientHeight())
            continue;
        // A disabled child gives the mouse to its parent, not to a sibling lying beneath it.
        if (!c->IsEnabled())
            return w;
        return WindowAt(c, screen);
    }
    return w;
}

void PostTo(Window* w, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageQueue* q = MessageQueue::OfThread(w->threadId);
    if (!q)
        return;
    // The stamped position is in screen coordinates; NotifyParentsOfPress and DragDetect rely on
    // that when they read msg.pt.
    MSG msg{w->handle, message, wParam, lParam, GetTickCount(), g_cursor};
    q->PostInput(msg);
}

// During capture the mouse may be left of or above the client area: cursor x 90 with a client
// origin at 100 gives -10, stored as 0xFFF6.
LPARAM ClientPoint(Window* w, POINT screen)
{
    POINT o = w->ClientOriginOnScreen();
    return MAKELPARAM(static_cast<SHORT>(screen.x - o.x), static_cast<SHORT>(screen.y - o.y));
}

// A hover is reported once per request: the timer and TME_HOVER go, while a pending TME_LEAVE
// stays in force.
void HoverDue()
{
    KillSystemTimer(&kHoverKey);
    Window* w = Lookup(g_track.hwnd);
    if (!w || !(g_track.flags & TME_HOVER))
        return;
    g_track.flags &= ~TME_HOVER;
    if (g_track.nonClient)
        PostTo(w, WM_NCMOUSEHOVER, HTCLIENT, MAKELPARAM(g_cursor.x, g_cursor.y));
    else
        PostTo(w, WM_MOUSEHOVER, 0, ClientPoint(w, g_cursor));
}

void StartHover()
{
    g_track.hoverStart = g_cursor;
    DWORD t = g_track.hoverTime == HOVER_DEFAULT || g_track.hoverTime == 0 ? 400 : g_track.hoverTime;
    SetSystemTimer(&kHoverKey, t, HoverDue);
}

void UpdateTracking(Window* under, bool nonClient)
{
    if (!g_track.hwnd)
        return;
    Window* tracked = Lookup(g_track.hwnd);
    if (!tracked) {
        g_track = Tracking{};
        return;
    }
    // Crossing between the client area and the frame of the same window also counts as leaving.
    bool left = under != tracked || nonClient != g_track.nonClient;
    if (left && (g_track.flags & TME_LEAVE)) {
        // This must come before g_track is reset, because nonClient selects the message.
        PostTo(tracked, g_track.nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
        KillSystemTimer(&kHoverKey);
        g_track = Tracking{};
        return;
    }
    if (left) {
        KillSystemTimer(&kHoverKey);
        g_track = Tracking{};
        return;
    }
    if (g_track.flags & TME_HOVER) {
        // Small movements do not disturb the hover: with a double-click width of 4 the mouse may
        // stray 3 pixels, and the fourth starts the wait anew from there.
        int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2 + 1, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2 + 1;
        if (std::abs(g_cursor.x - g_track.hoverStart.x) > cx ||
            std::abs(g_cursor.y - g_track.hoverStart.y) > cy)
            StartHover();
    }
}

// For Down and Up, `button` indexes the tables unchecked and must be 0 to 2; a move ignores it.
UINT ButtonMessage(MouseAction action, int button)
{
    static const UINT down[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT up[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    switch (action) {
    case MouseAction::Down:
        return down[button];
    case MouseAction::Up:
        return up[button];
    default:
        return WM_MOUSEMOVE;
    }
}

} // namespace

void MouseInput(Window* top, MouseAction action, QPoint surfacePos, int button, UINT keys, int wheelDelta)
{
    // The surface position counts from the upper-left corner of the top-level window.
    g_cursor = {top->windowRect.left + surfacePos.x(), top->windowRect.top + surfacePos.y()};
    SetCursorWindow(top->handle);
    // The wheel follows the keyboard focus, not the cursor, and its lParam holds screen
    // coordinates, unlike that of client button messages.
    if (action == MouseAction::Wheel) {
        Window* target = FocusWindow() ? FocusWindow() : ActiveWindow();
        if (!target)
            target = top;
        PostTo(target, WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<SHORT>(wheelDelta)),
               MAKELPARAM(static_cast<SHORT>(g_cursor.x), static_cast<SHORT>(g_cursor.y)));
        return;
    }
    UINT message = ButtonMessage(action, button);
    Window* capture = Lookup(g_capture);
    // Capture skips everything below: no hit test, cursor message, activation or double click. The
    // message is a client one even with the mouse outside the window.
    if (capture) {
        UpdateTracking(capture, false);
        PostTo(capture, message, keys, ClientPoint(capture, g_cursor));
        return;
    }
    Window* target = WindowAt(top, g_cursor);
    if (!target->IsEnabled()) {
        // A disabled window (a modal dialog's owner) takes no mouse input.
        SendTo(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target->handle), MAKELPARAM(HTERROR, message));
        return;
    }
    HWND targetHandle = target->handle;
    LRESULT hit = SendTo(target, WM_NCHITTEST, 0, MAKELPARAM(g_cursor.x, g_cursor.y));
    // HTTRANSPARENT passes the question on to the parent, stopping below the desktop.
    while (hit == HTTRANSPARENT && (target = Lookup(targetHandle)) && target->parent &&
           !target->parent->IsDesktop()) {
        target = target->parent;
        targetHandle = target->handle;
        hit = SendTo(target, WM_NCHITTEST, 0, MAKELPARAM(g_cursor.x, g_cursor.y));
    }
    if (!(target = Lookup(targetHandle)))
        return;
    SendTo(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(targetHandle), MAKELPARAM(hit, message));
    if (!(target = Lookup(targetHandle)))
        return;

    if (action == MouseAction::Down) {
        Window* root = target->TopLevel();
        // The target is compared, not its root, so a press in a child asks even when the root is
        // already active; the root test below then prevents a second activation.
        if (target != ActiveWindow()) {
            LRESULT ma = SendTo(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root->handle),
                                MAKELPARAM(hit, message));
            if (!(target = Lookup(targetHandle)))
                return;
            root = target->TopLevel();
            // No MA_ value is 0, so a procedure that leaves the message unanswered counts as
            // agreeing to activation.
            if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) && root != ActiveWindow() &&
                root->IsEnabled() && !(root->exStyle & WS_EX_NOACTIVATE))
                ActivateWindow(root, WA_CLICKACTIVE);
            // An eaten press ends here, before it is recorded, so it cannot become the first half
            // of a double click.
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT)
                return;
            if (!(target = Lookup(targetHandle)))
                return;
        }
        // Double clicks for classes that ask for them.
        DWORD now = GetTickCount();
        int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // The time difference is unsigned and survives a wrap of the tick count: 5 - 0xFFFFFFFB is
        // 10. Window and button must match too, and with a double-click width of 4 the presses may
        // lie 2 pixels apart.
        bool dbl = target->windowClass && (target->windowClass->style & CS_DBLCLKS) &&
                   g_lastClick.hwnd == targetHandle && g_lastClick.message == message &&
                   now - g_lastClick.time <= g_doubleClickTime &&
                   std::abs(g_cursor.x - g_lastClick.pt.x) <= cx &&
                   std::abs(g_cursor.y - g_lastClick.pt.y) <= cy;
        if (dbl) {
            // Each button's double-click message lies 2 above its press: 0x0201 becomes 0x0203.
            message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
            g_lastClick = LastClick{};
        } else {
            g_lastClick = {targetHandle, message, now, g_cursor};
        }
    }
    bool client = hit == HTCLIENT;
    if (action == MouseAction::Move)
        UpdateTracking(target, !client);
    // The non-client messages run parallel to the client ones: WM_LBUTTONDOWN 0x0201 - 0x0200 +
    // 0x00A0 gives 0x00A1, WM_NCLBUTTONDOWN. They carry the hit code and screen coordinates
    // instead of keys and client coordinates.
    if (client)
        PostTo(target, message, keys, ClientPoint(target, g_cursor));
    else
        PostTo(target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit),
               MAKELPARAM(static_cast<SHORT>(g_cursor.x), static_cast<SHORT>(g_cursor.y)));
}

void NotifyParentsOfPress(const MSG& msg)
{
    if (msg.message != WM_LBUTTONDOWN && msg.message != WM_RBUTTONDOWN && msg.message != WM_MBUTTONDOWN)
        return;
    // A press in a child tells its parents, up to the first that asks not to be told.
    for (Window* c = Lookup(msg.hwnd); c && c->IsChild() && !(c->exStyle & WS_EX_NOPARENTNOTIFY);) {
        Window* parent = c->parent;
        if (!parent || parent->IsDesktop())
            break;
        // If the parent destroys itself while handling the message, the lookup by handle yields
        // null and the walk ends.
        HWND parentHandle = parent->handle;
        SendTo(parent, WM_PARENTNOTIFY, MAKEWPARAM(msg.message, 0), ClientPoint(parent, msg.pt));
        c = Lookup(parentHandle);
    }
}

void ReleaseCaptureWithin(Window* root)
{
    Window* c = Lookup(g_capture);
    if (c && (c == root || root->IsAncestorOf(c)))
        ReleaseCapture();
}

// Drops the references silently: the window gets neither a leave message nor WM_CAPTURECHANGED.
void ForgetMouseWindow(Window* w)
{
    if (g_track.hwnd == w->handle) {
        KillSystemTimer(&kHoverKey);
        g_track = Tracking{};
    }
    if (g_lastClick.hwnd == w->handle)
        g_lastClick = LastClick{};
    if (g_capture == w->handle)
        g_capture = nullptr;
}

} // namespace platform::window

using namespace platform::window;

HWND SetCapture(HWND hwnd)
{
    HWND old = Lookup(g_capture) ? g_capture : nullptr;
    Window* w = Lookup(hwnd);
    // An unknown window, null included, or the desktop leaves the capture as it was.
    if (!w || w->IsDesktop())
        return old;
    // Set before the old owner is told, so that GetCapture inside its handler already names the
    // new one.
    g_capture = hwnd;
    if (old && old != hwnd)
        if (Window* o = Lookup(old))
            SendTo(o, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture()
{
    HWND old = g_capture;
    // Cleared before the send, so a handler that calls ReleaseCapture again does not cause a
    // second notice.
    g_capture = nullptr;
    if (Window* o = Lookup(old))
        SendTo(o, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return Lookup(g_capture) ? g_capture : nullptr;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (track->dwFlags & TME_QUERY) {
        track->dwFlags = g_track.hwnd ? g_track.flags | (g_track.nonClient ? TME_NONCLIENT : 0) : 0;
        track->hwndTrack = g_track.hwnd;
        track->dwHoverTime = g_track.hoverTime;
        return TRUE;
    }
    Window* w = Lookup(track->hwndTrack);
    if (!w) {
        SetLastError(1400);
        return FALSE;
    }
    DWORD wanted = track->dwFlags & (TME_HOVER | TME_LEAVE);
    if (track->dwFlags & TME_CANCEL) {
        if (g_track.hwnd == track->hwndTrack) {
            // Only the named kinds are withdrawn; the request ends when neither hover nor leave
            // remains.
            g_track.flags &= ~wanted;
            if (!(g_track.flags & TME_HOVER))
                KillSystemTimer(&kHoverKey);
            if (!g_track.flags)
                g_track = Tracking{};
        }
        return TRUE;
    }
    // A window the mouse is not over gets its WM_MOUSELEAVE at once.
    POINT o = w->WindowOriginOnScreen();
    bool inside = g_cursor.x >= o.x && g_cursor.y >= o.y && g_cursor.x < o.x + w->Width() &&
                  g_cursor.y < o.y + w->Height();
    bool nonClient = (track->dwFlags & TME_NONCLIENT) != 0;
    // A hover requested from outside the window is dropped, since nothing is stored on this path.
    if (!inside) {
        if (wanted & TME_LEAVE)
            PostTo(w, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    if (g_track.hwnd != track->hwndTrack) {
        g_track = Tracking{};
        g_track.hwnd = track->hwndTrack;
    }
    // Requests for the same window add up: asking for hover keeps an earlier leave request.
    g_track.flags |= wanted;
    g_track.nonClient = nonClient;
    g_track.hoverTime = track->dwHoverTime;
    if (wanted & TME_HOVER)
        StartHover();
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = g_cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    g_cursor = {x, y};
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return g_doubleClickTime;
}

BOOL SetDoubleClickTime(UINT milliseconds)
{
    // Zero restores the default of 500 ms.
    g_doubleClickTime = milliseconds ? milliseconds : 500;
    return TRUE;
}

BOOL DragDetect(HWND hwnd, POINT point)
{
    // Waits for the mouse to leave the drag rectangle (TRUE) or the button to come up (FALSE).
    Window* w = Lookup(hwnd);
    if (!w)
        return FALSE;
    POINT start = point;
    // The given point is in client coordinates, while msg.pt below is in screen coordinates.
    ClientToScreen(hwnd, &start);
    int dx = GetSystemMetrics(SM_CXDRAG), dy = GetSystemMetrics(SM_CYDRAG);
    HWND oldCapture = GetCapture();
    // With capture, moves outside the window still reach this loop.
    SetCapture(hwnd);
    BOOL result = FALSE;
    for (;;) {
        if (!(GetKeyState(VK_LBUTTON) & 0x8000) && !(GetKeyState(VK_RBUTTON) & 0x8000))
            break;
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The quit request was consumed here, so it is raised again for the caller's own
            // message loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP || msg.message == WM_KEYDOWN) {
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            // The limit itself is not yet a drag: with SM_CXDRAG at 4, moving 4 pixels keeps
            // waiting and 5 returns TRUE.
            if (std::abs(msg.pt.x - start.x) > dx || std::abs(msg.pt.y - start.y) > dy) {
                result = TRUE;
                break;
            }
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // A message dispatched above may have moved the capture elsewhere; then it is left alone.
    if (GetCapture() == hwnd) {
        if (oldCapture)
            SetCapture(oldCapture);
        else
            ReleaseCapture();
    }
    return result;
}
