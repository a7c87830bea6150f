/*
 * Converts points and rectangles between screen and client coordinates and finds the window at a
 * given point. The conversion calls resolve each handle through Lookup and report error 1400 when
 * that fails or the output pointer is null. Hit testing comes in two kinds: WindowFromPoint takes
 * a screen point and descends through nested children, while the ChildWindowFromPoint family takes
 * a point in the parent's client coordinates and looks one level down.
 */
#include "Internal.h"
#include "Window.h"

#include <platform/system.h>

namespace platform::window {

namespace {

// The deepest visible and enabled window of the tree under a screen point.
Window* DeepestAt(Window* w, POINT screen)
{
    POINT co = w->ClientOriginOnScreen();
    // On the frame or a scroll bar the children are not searched, because they live inside the
    // client area; the window itself is the answer.
    if (screen.x < co.x || screen.y < co.y || screen.x >= co.x + w->ClientWidth() ||
        screen.y >= co.y + w->ClientHeight())
        return w;
    // Children are stored front to back, so the first one containing the point wins over those it
    // overlaps.
    for (Window* c : w->children) {
        if (!c->IsVisible() || !c->IsEnabled())
            continue;
        POINT o = c->WindowOriginOnScreen();
        if (screen.x >= o.x && screen.y >= o.y && screen.x < o.x + c->Width() && screen.y < o.y + c->Height())
            return DeepestAt(c, screen);
    }
    return w;
}

} // namespace

} // namespace platform::window

using namespace platform::window;

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    Window* w = Lookup(hwnd);
    if (!w || !rect) {
        SetLastError(1400);
        return FALSE;
    }
    POINT o = w->WindowOriginOnScreen();
    *rect = {o.x, o.y, o.x + w->Width(), o.y + w->Height()};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    Window* w = Lookup(hwnd);
    if (!w || !rect) {
        SetLastError(1400);
        return FALSE;
    }
    *rect = {0, 0, w->ClientWidth(), w->ClientHeight()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    Window* w = Lookup(hwnd);
    if (!w || !point) {
        SetLastError(1400);
        return FALSE;
    }
    // The desktop's client origin counts as (0, 0), so its client and screen coordinates are
    // equal.
    POINT o = w->IsDesktop() ? POINT{0, 0} : w->ClientOriginOnScreen();
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    Window* w = Lookup(hwnd);
    if (!w || !point) {
        SetLastError(1400);
        return FALSE;
    }
    POINT o = w->IsDesktop() ? POINT{0, 0} : w->ClientOriginOnScreen();
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    Window* a = from ? Lookup(from) : Desktop();
    Window* b = to ? Lookup(to) : Desktop();
    if (!a || !b) {
        SetLastError(1400);
        return 0;
    }
    // A return of 0 is also valid when both origins coincide, so the error is cleared to let
    // callers tell that from a failure.
    SetLastError(0);
    POINT oa = a->IsDesktop() ? POINT{0, 0} : a->ClientOriginOnScreen();
    POINT ob = b->IsDesktop() ? POINT{0, 0} : b->ClientOriginOnScreen();
    // With origins (100, 50) and (30, 20) the shift is (70, 30), and point (5, 5) becomes (75,
    // 35).
    int dx = oa.x - ob.x, dy = oa.y - ob.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

HWND WindowFromPoint(POINT point)
{
    for (Window* t : Desktop()->children) {
        if (!t->IsVisible() || t->messageOnly)
            continue;
        // A top-level window's windowRect is in screen coordinates and can be compared directly.
        if (point.x >= t->windowRect.left && point.x < t->windowRect.right && point.y >= t->windowRect.top &&
            point.y < t->windowRect.bottom)
            return DeepestAt(t, point)->handle;
    }
    return nullptr;
}

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags)
{
    Window* p = Lookup(parent);
    if (!p)
        return nullptr;
    if (!p->IsDesktop()) {
        RECT client{0, 0, p->ClientWidth(), p->ClientHeight()};
        if (point.x < client.left || point.y < client.top || point.x >= client.right ||
            point.y >= client.bottom) {
            // Outside the client area, but maybe on the frame: the parent itself.
            POINT s = point;
            ClientToScreen(parent, &s);
            RECT wr;
            GetWindowRect(parent, &wr);
            return PtInRect(&wr, s) ? parent : nullptr;
        }
    }
    for (Window* c : p->children) {
        if ((flags & CWP_SKIPINVISIBLE) && !c->IsVisible())
            continue;
        if ((flags & CWP_SKIPDISABLED) && !c->IsEnabled())
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT))
            continue;
        // A child's windowRect is relative to the parent's client area, as the point is, so
        // neither needs converting.
        if (PtInRect(&c->windowRect, point))
            return c->handle;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

HWND RealChildWindowFromPoint(HWND parent, POINT point)
{
    // Disabled children can still be returned here; hidden and transparent ones are passed over.
    return ChildWindowFromPointEx(parent, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
}
