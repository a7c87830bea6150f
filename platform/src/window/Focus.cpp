/*
 * Tracks the active top-level window and the focus window, and sends the messages that go with a
 * change of either. ActivateWindow deactivates the old window, raises the new one and then settles
 * the focus, while SetFocus activates the target's top-level window before moving the focus into
 * it. Handlers may destroy windows or change activation and focus again, so state is stored before
 * messages go out and rechecked after them.
 */
#include "Dispatch.h"
#include "Internal.h"
#include "TopLevelSurface.h"
#include "Window.h"

#include <platform/input.h>
#include <platform/system.h>

namespace platform::window {

namespace {

// Kept as handles, not pointers: once a window is gone, Lookup yields null for them instead of a
// dangling pointer.
HWND g_active = nullptr;
HWND g_focus = nullptr;

// Handles are collected before anything is sent, since handlers may create or destroy windows and
// so change the children list. The window passed as except is not left out: it is told first.
void SendActivateApp(BOOL active, Window* except)
{
    std::vector<HWND> tops;
    for (Window* t : Desktop()->children)
        if (t != except && !t->messageOnly)
            tops.push_back(t->handle);
    if (except)
        tops.insert(tops.begin(), except->handle);
    for (HWND h : tops)
        if (Window* t = Lookup(h))
            SendTo(t, WM_ACTIVATEAPP, active, static_cast<LPARAM>(GetCurrentThreadId()));
}

void SetFocusTo(Window* w)
{
    HWND old = g_focus;
    HWND target = w ? w->handle : nullptr;
    if (old == target)
        return;
    // Stored before WM_KILLFOCUS goes out, so a handler that calls SetFocus leaves a different
    // value behind, which the check below notices.
    g_focus = target;
    if (Window* o = Lookup(old))
        SendTo(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(target), 0);
    if (g_focus != target)
        return; // the handler moved the focus elsewhere
    if (Window* n = Lookup(target))
        SendTo(n, WM_SETFOCUS, reinterpret_cast<WPARAM>(Lookup(old) ? old : nullptr), 0);
}

} // namespace

Window* ActiveWindow()
{
    return Lookup(g_active);
}

Window* FocusWindow()
{
    return Lookup(g_focus);
}

// Passing focus as false keeps the window from taking the focus itself at the end; SetFocus does
// this because it places the focus on its own target.
void ActivateWindow(Window* w, WORD how, bool focus)
{
    HWND oldHandle = g_active;
    Window* old = Lookup(oldHandle);
    HWND newHandle = w ? w->handle : nullptr;
    if (old == w)
        return;
    g_active = newHandle;
    if (old) {
        SendTo(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(newHandle));
        // The WM_NCACTIVATE handler may have destroyed the old window.
        if ((old = Lookup(oldHandle)))
            SendTo(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (old->style & WS_MINIMIZE) ? 1 : 0),
                   reinterpret_cast<LPARAM>(newHandle));
    }
    // No window of the application is active any more, so all of them hear of it.
    if (oldHandle && !newHandle)
        SendActivateApp(FALSE, nullptr);
    if (g_active != newHandle)
        return; // a handler activated another window meanwhile
    w = Lookup(newHandle);
    if (!w) {
        if (g_focus)
            SetFocusTo(nullptr);
        return;
    }
    if (!old)
        SendActivateApp(TRUE, w);
    if (!(w = Lookup(newHandle)))
        return;
    // The activated window comes to the top of the others.
    // Topmost windows stay above the others.
    w->Unlink();
    // Counts the topmost windows in front: with two of them an ordinary window goes to index 2,
    // while a topmost one goes to 0.
    size_t place = 0;
    if (!(w->exStyle & WS_EX_TOPMOST))
        while (place < Desktop()->children.size() && (Desktop()->children[place]->exStyle & WS_EX_TOPMOST))
            ++place;
    w->LinkAt(Desktop(), place);
    // Windows it owns stay above it.
    std::vector<Window*> owned;
    // Gathered into a separate list first, because relinking changes the children being walked.
    for (Window* t : Desktop()->children)
        if (t->owner == w)
            owned.push_back(t);
    // Inserting at the index w holds at that moment puts the owned window directly in front of w.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        (*it)->Unlink();
        (*it)->LinkAt(Desktop(), w->ZIndex());
    }
    if (w->surface)
        w->surface->RequestActivate();
    SendTo(w, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(oldHandle));
    if (!(w = Lookup(newHandle)))
        return;
    // The default WM_ACTIVATE handling calls SetFocus, so the focus may already be inside w when
    // this returns.
    SendTo(w, WM_ACTIVATE, MAKEWPARAM(how, (w->style & WS_MINIMIZE) ? 1 : 0),
           reinterpret_cast<LPARAM>(Lookup(oldHandle) ? oldHandle : nullptr));
    if (!(w = Lookup(newHandle)) || g_active != newHandle)
        return;
    // A window whose WM_ACTIVATE placed no focus in it gets the focus itself, unless SetFocus is about
    // to place it; a focus left in another top-level window does not stay there.
    Window* now = FocusWindow();
    if (now == w || (now && w->IsAncestorOf(now)))
        return;
    if (focus && !(w->style & WS_MINIMIZE))
        SetFocusTo(w);
    else if (now)
        SetFocusTo(nullptr);
}

// Picks a successor for a window about to lose activation: its owner if visible and enabled,
// otherwise the frontmost suitable top-level window. If none qualifies, next stays null and
// nothing is active afterwards.
void ActivateOtherWindow(Window* leaving)
{
    Window* next = nullptr;
    if (leaving->owner && leaving->owner->IsReallyVisible() && leaving->owner->IsEnabled())
        next = leaving->owner;
    if (!next)
        for (Window* t : Desktop()->children)
            if (t != leaving && !t->messageOnly && t->IsVisible() && t->IsEnabled() &&
                !(t->style & WS_MINIMIZE) && !(t->exStyle & WS_EX_NOACTIVATE) && !leaving->IsAncestorOf(t)) {
                next = t;
                break;
            }
    ActivateWindow(next, WA_ACTIVE);
}

// Does nothing unless the focus is on root or below it. A child hands the focus to its parent; a
// top-level window leaves it with nobody.
void MoveFocusOutOf(Window* root)
{
    Window* focus = FocusWindow();
    if (!focus || (focus != root && !root->IsAncestorOf(focus)))
        return;
    if (root->IsChild() && root->parent && !root->parent->IsDesktop())
        SetFocusTo(root->parent);
    else
        SetFocusTo(nullptr);
}

} // namespace platform::window

using namespace platform::window;

HWND SetFocus(HWND hwnd)
{
    HWND old = g_focus;
    if (!hwnd) {
        SetFocusTo(nullptr);
        return old;
    }
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop()) {
        SetLastError(1400);
        return nullptr;
    }
    // A window of another thread cannot be given the focus from here.
    if (w->threadId != GetCurrentThreadId())
        return nullptr;
    if (hwnd == g_focus)
        return old;
    Window* top = w->TopLevel();
    if (top != ActiveWindow()) {
        ActivateWindow(top, WA_ACTIVE, false);
        if (!(w = Lookup(hwnd)))
            return nullptr;
        // A handler activated something else in the meantime, so the focus is not forced into a
        // window that is no longer active.
        if (ActiveWindow() != w->TopLevel())
            return nullptr;
    }
    // Read again because the activation above may have moved the focus.
    old = g_focus;
    SetFocusTo(w);
    return Lookup(old) ? old : nullptr;
}

HWND GetFocus()
{
    return FocusWindow() ? g_focus : nullptr;
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = ActiveWindow() ? g_active : nullptr;
    if (!hwnd) {
        ActivateWindow(nullptr, WA_INACTIVE);
        return old;
    }
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop()) {
        SetLastError(1400);
        return nullptr;
    }
    // Only top-level windows can be active, so a child is refused here, whereas
    // SetForegroundWindow climbs to its top-level window.
    if (w->IsChild())
        return nullptr;
    ActivateWindow(w, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow()
{
    return ActiveWindow() ? g_active : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop())
        return FALSE;
    ActivateWindow(w->TopLevel(), WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}
