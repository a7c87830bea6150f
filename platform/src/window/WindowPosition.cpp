/*
 * Moves, sizes, stacks, shows and hides windows, with most of the work done in SetWindowPos. It
 * drops the parts of a request that change nothing, lets WM_WINDOWPOSCHANGING edit the rest, works
 * out the new client area, stores rectangles, z-order and visibility, and only then repaints,
 * activates and reports. ShowWindow, SetWindowPlacement, MoveWindow and the deferred batches
 * mostly just work out a rectangle and flags for it. Rectangles are in the parent's client
 * coordinates, or on the screen for a top-level window. Handlers may destroy the window, so its
 * handle is looked up again after messages.
 */
#include "Dispatch.h"
#include "Internal.h"
#include "TopLevelSurface.h"
#include "Window.h"

#include <platform/input.h>
#include <platform/paint.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>

#include <set>

namespace platform::window {

namespace {

constexpr DWORD kInvalidWindow = 1400;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Moves `w` in its parent's list; returns whether its place changed.
bool Reorder(Window* w, HWND insertAfter)
{
    Window* parent = w->parent;
    if (!parent)
        return false;
    size_t old = w->ZIndex();
    size_t target;
    // Index 0 is the front. The two topmost values go there as well and differ from HWND_TOP only
    // in the style bit they set or clear.
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        target = 0;
        if (insertAfter == HWND_TOPMOST)
            w->exStyle |= WS_EX_TOPMOST;
        else if (insertAfter == HWND_NOTOPMOST)
            w->exStyle &= ~WS_EX_TOPMOST;
    } else if (insertAfter == HWND_BOTTOM) {
        target = parent->children.size();
    } else {
        Window* after = Lookup(insertAfter);
        // The reference window has to be another child of the same parent; otherwise the order
        // stays as it is.
        if (!after || after->parent != parent || after == w)
            return false;
        target = after->ZIndex() + 1;
    }
    w->Unlink();
    // Unlinking moves later siblings forward by one. In A B C D, putting A after C gives target 3,
    // which becomes 2, and the result is B C A D.
    if (target > old)
        --target;
    w->LinkAt(parent, target);
    return w->ZIndex() != old;
}

} // namespace

} // namespace platform::window

using namespace platform::window;

// Returns FALSE for a bad handle or when the window is destroyed before the new position is
// stored, and TRUE when it is destroyed after that.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop()) {
        SetLastError(kInvalidWindow);
        return FALSE;
    }
    // These two bits are results worked out further down, so whatever the caller passed in them is
    // dropped.
    flags &= ~(SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE);
    if (cx < 0)
        cx = 0;
    if (cy < 0)
        cy = 0;
    // What does not change is not reported as changing.
    if (!(flags & SWP_NOSIZE) && cx == w->Width() && cy == w->Height())
        flags |= SWP_NOSIZE;
    if (!(flags & SWP_NOMOVE) && x == w->windowRect.left && y == w->windowRect.top)
        flags |= SWP_NOMOVE;
    // Showing a visible window or hiding a hidden one must not touch the surface or cause a
    // repaint later on.
    if ((flags & SWP_SHOWWINDOW) && w->IsVisible())
        flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !w->IsVisible())
        flags &= ~SWP_HIDEWINDOW;
    if (insertAfter == hwnd)
        flags |= SWP_NOZORDER;
    if (w->IsChild() || ActiveWindow() == w)
        flags |= SWP_NOACTIVATE;

    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    // With SWP_NOMOVE or SWP_NOSIZE the caller's numbers mean nothing, so the handler is given the
    // current ones.
    if (flags & SWP_NOMOVE) {
        pos.x = w->windowRect.left;
        pos.y = w->windowRect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->Width();
        pos.cy = w->Height();
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendTo(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (!(w = Lookup(hwnd)))
            return FALSE;
    }
    // Read back because the handler may have changed the flags, just as it may have changed the
    // rectangle and the place in the z-order.
    flags = pos.flags;
    RECT oldWindow = w->windowRect;
    RECT oldClient = w->clientRect;
    RECT newWindow = oldWindow;
    // Moves both edges, keeping the size: 10 to 110 moved to x 30 gives 30 to 130. The size is
    // then applied from the new top-left corner.
    if (!(flags & SWP_NOMOVE))
        OffsetRect(&newWindow, pos.x - oldWindow.left, pos.y - oldWindow.top);
    if (!(flags & SWP_NOSIZE)) {
        newWindow.right = newWindow.left + std::max(0, pos.cx);
        newWindow.bottom = newWindow.top + std::max(0, pos.cy);
    }
    // Unless the frame is worked out again, the client area just travels with the window.
    RECT newClient = oldClient;
    OffsetRect(&newClient, newWindow.left - oldWindow.left, newWindow.top - oldWindow.top);
    bool sizeChanged = (newWindow.right - newWindow.left) != (oldWindow.right - oldWindow.left) ||
                       (newWindow.bottom - newWindow.top) != (oldWindow.bottom - oldWindow.top);
    if (sizeChanged || (flags & SWP_FRAMECHANGED)) {
        // The first rectangle goes in as the new window and comes back as the new client area; the
        // other two give the handler the old window and the old client.
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = newWindow;
        params.rgrc[1] = oldWindow;
        params.rgrc[2] = oldClient;
        params.lppos = &pos;
        SendTo(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        if (!(w = Lookup(hwnd)))
            return FALSE;
        newClient = params.rgrc[0];
    }
    // Compares the outcome and not the request: a frame change can resize the client area while
    // the window keeps its size.
    if (newClient.right - newClient.left == oldClient.right - oldClient.left &&
        newClient.bottom - newClient.top == oldClient.bottom - oldClient.top)
        flags |= SWP_NOCLIENTSIZE;
    if (newClient.left == oldClient.left && newClient.top == oldClient.top)
        flags |= SWP_NOCLIENTMOVE;

    // Taken before anything is stored, to compare with the visibility afterwards.
    bool wasVisible = w->IsReallyVisible();
    w->windowRect = newWindow;
    w->clientRect = newClient;
    bool zChanged = !(flags & SWP_NOZORDER) && Reorder(w, pos.hwndInsertAfter);
    if (flags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        w->style &= ~WS_VISIBLE;
    bool nowVisible = w->IsReallyVisible();

    if (w->surface) {
        // The geometry is set before Show, so the surface appears in its new place.
        if (!SameRect(oldWindow, newWindow))
            w->surface->SetGeometry(ToQRect(newWindow));
        if (flags & SWP_SHOWWINDOW)
            w->surface->Show();
        if (flags & SWP_HIDEWINDOW)
            w->surface->Hide();
    }

    bool geometryChanged = !SameRect(oldWindow, newWindow) || !SameRect(oldClient, newClient);
    if (!(flags & SWP_NOREDRAW) &&
        (geometryChanged || zChanged || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) ||
         (flags & SWP_FRAMECHANGED))) {
        // What the window covered before and no longer covers is the parent's to paint again.
        if (wasVisible && !w->IsTopLevel() && w->parent && !w->parent->IsDesktop()) {
            // A window moved from x 0 to 100 over to 30 to 130 uncovers 0 to 30; a window that is
            // no longer visible uncovers all of its old rectangle.
            QRegion uncovered(ToQRect(oldWindow));
            if (nowVisible)
                uncovered -= QRegion(ToQRect(newWindow));
            if (!uncovered.isEmpty())
                Expose(w->parent, uncovered);
        }
        if (nowVisible &&
            (geometryChanged || zChanged || (flags & SWP_SHOWWINDOW) || (flags & SWP_FRAMECHANGED)))
            Redraw(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    } else if ((flags & SWP_FRAMECHANGED) && nowVisible) {
        // No repaint was wanted, so the window only remembers that its frame is out of date.
        w->framePending = true;
    }

    // Comes after position and visibility are stored, so handlers run by the activation see the
    // finished state.
    if (!(flags & SWP_NOACTIVATE) && nowVisible && !w->IsChild() && !(flags & SWP_HIDEWINDOW) &&
        w->IsEnabled() && !(w->exStyle & WS_EX_NOACTIVATE))
        ActivateWindow(w, WA_ACTIVE);
    if (!(w = Lookup(hwnd)))
        return TRUE;

    // The report holds the position in effect, even for the parts that the flags mark as
    // unchanged.
    pos.x = newWindow.left;
    pos.y = newWindow.top;
    pos.cx = newWindow.right - newWindow.left;
    pos.cy = newWindow.bottom - newWindow.top;
    pos.flags = flags;
    // A size reported now is the window's first; a top-level window shown without one gets its first
    // WM_SIZE and WM_MOVE after WM_WINDOWPOSCHANGED, even when nothing changed.
    if (!(flags & SWP_NOCLIENTSIZE) || (flags & SWP_STATECHANGED))
        w->needsFirstSize = false;
    // The mark is cleared before any message goes out, so a handler that calls SetWindowPos again
    // does not cause a second first size.
    bool firstSize = w->needsFirstSize && (flags & SWP_SHOWWINDOW);
    if (firstSize)
        w->needsFirstSize = false;
    SendTo(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = Lookup(hwnd)))
        return TRUE;
    if (firstSize) {
        WPARAM type = (w->style & WS_MAXIMIZE)   ? SIZE_MAXIMIZED
                      : (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                                 : SIZE_RESTORED;
        SendTo(w, WM_SIZE, type, MAKELPARAM(w->ClientWidth(), w->ClientHeight()));
        if (!(w = Lookup(hwnd)))
            return TRUE;
        SendTo(w, WM_MOVE, 0, MAKELPARAM(w->clientRect.left, w->clientRect.top));
        if (!(w = Lookup(hwnd)))
            return TRUE;
    }
    // Activation may sit on the hidden window or on one inside it; in both cases it has to move
    // elsewhere.
    if ((flags & SWP_HIDEWINDOW) && ActiveWindow() &&
        (ActiveWindow() == w || w->IsAncestorOf(ActiveWindow())))
        ActivateOtherWindow(w);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {

// The HDWP given to callers is the address of this object. It belongs to the batch until
// EndDeferWindowPos, or a failing DeferWindowPos, deletes it.
struct DeferredPositions
{
    std::vector<WINDOWPOS> list;
};

// Lists the live batches, so that a stale or foreign handle is recognized by its value before
// anything is read through it.
std::set<DeferredPositions*>& deferred()
{
    static std::set<DeferredPositions*> s;
    return s;
}

} // namespace

// `count` only reserves room; zero is fine and the list may grow past it.
HDWP BeginDeferWindowPos(int count)
{
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* d = new DeferredPositions;
    d->list.reserve(static_cast<size_t>(count));
    deferred().insert(d);
    return reinterpret_cast<HDWP>(d);
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    auto* d = reinterpret_cast<DeferredPositions*>(info);
    if (!deferred().count(d)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!IsWindow(hwnd)) {
        // The whole set is abandoned, as the platform does.
        deferred().erase(d);
        delete d;
        SetLastError(kInvalidWindow);
        return nullptr;
    }
    // An entry that only moves followed by one that only sizes becomes a single entry doing both,
    // because each part given clears its "no" flag.
    for (auto& p : d->list)
        if (p.hwnd == hwnd) {
            // A later entry for the same window updates the earlier one.
            if (!(flags & SWP_NOMOVE)) {
                p.x = x;
                p.y = y;
                p.flags &= ~SWP_NOMOVE;
            }
            if (!(flags & SWP_NOSIZE)) {
                p.cx = cx;
                p.cy = cy;
                p.flags &= ~SWP_NOSIZE;
            }
            if (!(flags & SWP_NOZORDER)) {
                p.hwndInsertAfter = insertAfter;
                p.flags &= ~SWP_NOZORDER;
            }
            // Only these three flags are added; for the others the first entry's setting stays.
            p.flags |= flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED);
            return info;
        }
    d->list.push_back({hwnd, insertAfter, x, y, cx, cy, flags});
    return info;
}

BOOL EndDeferWindowPos(HDWP info)
{
    auto* d = reinterpret_cast<DeferredPositions*>(info);
    if (!deferred().count(d)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Taken off the list before the windows move, so a handler that uses this handle again is
    // refused and cannot change the list being walked.
    deferred().erase(d);
    std::unique_ptr<DeferredPositions> owner(d);
    BOOL ok = TRUE;
    // A window destroyed in the meantime is skipped and does not count as a failure. A failed one
    // does not stop the rest.
    for (auto& p : d->list)
        if (IsWindow(p.hwnd) && !SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags))
            ok = FALSE;
    return ok;
}

namespace {

// The full screen is the starting value, which remains if the query does not fill in the
// rectangle.
RECT WorkArea()
{
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

RECT MaximizedRect(Window* w)
{
    if (w->IsChild()) {
        Window* p = w->parent;
        RECT r{0, 0, p->ClientWidth(), p->ClientHeight()};
        RECT client = DefaultClientRect(w, r);
        // Grows the rectangle by the frame, so that the client area fills the parent's. With a
        // parent of 400 by 300 and a default client of 4, 24, 396, 296 the result is -4, -24, 404,
        // 304.
        return {r.left - (client.left - r.left), r.top - (client.top - r.top),
                r.right + (r.right - client.right), r.bottom + (r.bottom - client.bottom)};
    }
    RECT work = WorkArea();
    // The frame lies just outside the work area, so only the caption shows.
    int fx = 0, fy = 0;
    // WS_CAPTION contains both WS_DLGFRAME and WS_BORDER, so the tests go from the thickest frame
    // down and the first match decides. A frame of 4 on a work area 1920 wide gives -4 to 1924.
    if (w->style & WS_THICKFRAME) {
        fx = GetSystemMetrics(SM_CXFRAME);
        fy = GetSystemMetrics(SM_CYFRAME);
    } else if (w->style & WS_DLGFRAME) {
        fx = GetSystemMetrics(SM_CXDLGFRAME);
        fy = GetSystemMetrics(SM_CYDLGFRAME);
    } else if (w->style & WS_BORDER) {
        fx = GetSystemMetrics(SM_CXBORDER);
        fy = GetSystemMetrics(SM_CYBORDER);
    }
    return {work.left - fx, work.top - fy, work.right + fx, work.bottom + fy};
}

RECT MinimizedRect(Window* w)
{
    int cx = GetSystemMetrics(SM_CXMINIMIZED);
    int cy = GetSystemMetrics(SM_CYMINIMIZED);
    if (cx <= 0)
        cx = 160;
    if (cy <= 0)
        cy = 24;
    // A minimum position of (-1, -1) means that none was set. The window then goes to the bottom
    // left: with a bottom of 1080 and a height of 24 it spans 1056 to 1080.
    if (w->minPosition.x != -1 || w->minPosition.y != -1)
        return {w->minPosition.x, w->minPosition.y, w->minPosition.x + cx, w->minPosition.y + cy};
    int bottom = w->IsChild() ? w->parent->ClientHeight() : WorkArea().bottom;
    return {0, bottom - cy, cx, bottom};
}

} // namespace

// The result says whether the window was visible before, not whether the call worked. The command
// is reduced to show or hide, a new state and whether to activate, and SetWindowPos then carries
// it out.
BOOL ShowWindow(HWND hwnd, int command)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop()) {
        SetLastError(kInvalidWindow);
        return FALSE;
    }
    bool wasVisible = w->IsVisible();
    UINT swp = SWP_NOSIZE | SWP_NOMOVE;
    bool show = true;
    bool activate = true;
    RECT target = w->windowRect;
    bool stateChange = false;
    DWORD newState = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
    switch (command) {
    case SW_HIDE:
        show = false;
        activate = false;
        break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
        activate = false;
        [[fallthrough]];
    case SW_SHOWMINIMIZED:
        newState = WS_MINIMIZE;
        break;
    case SW_SHOWMAXIMIZED:
        newState = WS_MAXIMIZE;
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        activate = false;
        break;
    // Leaves `newState` alone, so a hidden maximized or minimized window comes back in that state.
    case SW_SHOW:
        break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_RESTORE:
        newState = 0;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (show && newState != (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        stateChange = true;
        // Saved only when leaving the normal state. Going from normal to maximized to minimized
        // and then restoring thus returns to the original rectangle.
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
            w->normalRect = w->windowRect;
        DWORD old = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
        w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | newState;
        if (newState == WS_MAXIMIZE)
            target = MaximizedRect(w);
        else if (newState == WS_MINIMIZE)
            target = MinimizedRect(w);
        else
            target = old ? w->normalRect : w->windowRect;
        // Replaces the starting flags, so that the target rectangle takes effect, and has the
        // client area worked out again even if the size stays equal.
        swp = SWP_FRAMECHANGED | SWP_STATECHANGED;
    }
    if (show == wasVisible && !stateChange)
        return wasVisible ? TRUE : FALSE;

    // Maximizing or minimizing a window that is already visible sends no WM_SHOWWINDOW.
    if (show != wasVisible) {
        SendTo(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(w = Lookup(hwnd)))
            return wasVisible ? TRUE : FALSE;
    }
    swp |= show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    if (!activate || w->IsChild())
        swp |= SWP_NOACTIVATE;
    if (w->IsChild() || !activate)
        swp |= SWP_NOZORDER;
    if (!show)
        swp |= SWP_NOZORDER;
    // A child about to be hidden must not keep the focus, be it on itself or on a window inside
    // it.
    if (!show && (FocusWindow() == w || w->IsAncestorOf(FocusWindow())) && w->IsChild())
        MoveFocusOutOf(w);
    if (!(w = Lookup(hwnd)))
        return wasVisible ? TRUE : FALSE;
    // A child of a hidden parent only changes its style: nothing of it shows either way.
    if (w->IsChild() && !stateChange && w->parent && !w->parent->IsReallyVisible()) {
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        return wasVisible ? TRUE : FALSE;
    }
    // HWND_TOP counts only when SWP_NOZORDER was not added above, which leaves top-level windows
    // being shown with activation.
    SetWindowPos(hwnd, HWND_TOP, target.left, target.top, target.right - target.left,
                 target.bottom - target.top, swp);
    if (!(w = Lookup(hwnd)))
        return wasVisible ? TRUE : FALSE;
    if (command == SW_MINIMIZE && ActiveWindow() == w)
        ActivateOtherWindow(w);
    return wasVisible ? TRUE : FALSE;
}

// The popups are shown without activation, so the window in use keeps it. Windows owned by the
// owner's own popups are not followed from here.
BOOL ShowOwnedPopups(HWND owner, BOOL show)
{
    Window* o = Lookup(owner);
    if (!o)
        return FALSE;
    for (Window* w : Desktop()->children)
        if (w->owner == o && (w->style & WS_POPUP))
            ShowWindow(w->handle, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    return TRUE;
}

BOOL IsIconic(HWND hwnd)
{
    Window* w = Lookup(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    Window* w = Lookup(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

// Without SWP_NOACTIVATE this also activates a visible, enabled top-level window.
BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop() || !placement) {
        SetLastError(kInvalidWindow);
        return FALSE;
    }
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    if (w->style & WS_MINIMIZE)
        placement->showCmd = SW_SHOWMINIMIZED;
    else if (w->style & WS_MAXIMIZE)
        placement->showCmd = SW_SHOWMAXIMIZED;
    else
        placement->showCmd = SW_SHOWNORMAL;
    placement->ptMinPosition = w->minPosition;
    placement->ptMaxPosition = w->maxPosition;
    // While the window is minimized or maximized its current rectangle belongs to that state, so
    // the saved one is reported.
    placement->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->windowRect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop() || !placement) {
        SetLastError(kInvalidWindow);
        return FALSE;
    }
    // The minimized position is taken over only on request, the maximized one regardless of the
    // flags.
    if (placement->flags & WPF_SETMINPOSITION)
        w->minPosition = placement->ptMinPosition;
    w->maxPosition = placement->ptMaxPosition;
    const RECT& r = placement->rcNormalPosition;
    // A minimized or maximized window only stores the rectangle; a later change to the normal
    // state moves it there. A normal window moves at once.
    if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        w->normalRect = r;
    } else {
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (!(w = Lookup(hwnd)))
            return FALSE;
        w->normalRect = r;
    }
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    // Showing the window, or a handler run by it, may have left a normal window somewhere else, so
    // it is put at the requested rectangle once more.
    if ((w = Lookup(hwnd)) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE)) && !(placement->showCmd == SW_HIDE) &&
        !EqualRect(&w->windowRect, &r))
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}
