/*
 * Resolves window handles through Lookup and walks the parent, children and owner links to answer
 * questions about the window tree, and re-parents or disables windows in it. The desktop is the
 * root, its children are the top-level windows, and a children list runs from the top of the
 * z-order to the bottom. Parent and owner are separate links: a child hangs below its parent,
 * while an owned window is still a child of the desktop. Code that runs callbacks or handlers
 * keeps HWNDs and looks them up again afterwards, because a Window pointer dies with its window.
 */
#include "Dispatch.h"
#include "Internal.h"
#include "TopLevelSurface.h"
#include "Window.h"
#include "WindowClass.h"

#include <platform/input.h>
#include <platform/system.h>

#include <cwctype>

namespace platform::window {

namespace {

constexpr DWORD kInvalidWindow = 1400;

// A null pattern matches any text; otherwise the whole text must be equal, including case.
bool SameText(const std::wstring& a, LPCWSTR b)
{
    if (!b)
        return true;
    return a == b;
}

// Compares class objects rather than names, looking the name up under the instance of the window's
// own class. A window without a class matches only a null name.
bool ClassMatches(Window* w, LPCWSTR name)
{
    if (!name)
        return true;
    auto c = FindClass(name, w->windowClass ? w->windowClass->instance : nullptr);
    return c && c == w->windowClass;
}

// Visits descendants depth first, a parent before its children: with A holding A1 and a sibling B,
// the order is A, A1, B. False from the callback unwinds through all levels.
bool EnumTree(Window* parent, WNDENUMPROC proc, LPARAM lParam)
{
    // Handles are copied first because the callback may create, destroy or reorder windows, which
    // would invalidate an iterator over children.
    std::vector<HWND> list;
    for (Window* c : parent->children)
        list.push_back(c->handle);
    for (HWND h : list) {
        if (!IsWindow(h))
            continue;
        if (!proc(h, lParam))
            return false;
        // The callback may have destroyed this window, so it is looked up again before descending.
        if (Window* c = Lookup(h))
            if (!EnumTree(c, proc, lParam))
                return false;
    }
    return true;
}

} // namespace

} // namespace platform::window

using namespace platform::window;

HWND GetParent(HWND hwnd)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop()) {
        if (!w)
            SetLastError(kInvalidWindow);
        return nullptr;
    }
    if (w->IsChild())
        return w->parent && !w->parent->IsDesktop() ? w->parent->handle : nullptr;
    // An owner counts as the parent only for a WS_POPUP window; an owned window without that style
    // yields null.
    if (w->style & WS_POPUP)
        return w->owner ? w->owner->handle : nullptr;
    return nullptr;
}

// Moves a window to the top of the new parent's children and returns the previous parent, or the
// desktop handle if it was top-level. A null newParent means the desktop. The style bits stay as
// they are, so WS_CHILD is the caller's business.
HWND SetParent(HWND child, HWND newParent)
{
    Window* w = Lookup(child);
    Window* p = newParent ? Lookup(newParent) : Desktop();
    // Linking a window under itself or its own descendant would close a loop in the tree, and the
    // walks up the parents would not end.
    if (!w || w->IsDesktop() || !p || p == w || w->IsAncestorOf(p)) {
        SetLastError(w && p ? ERROR_INVALID_PARAMETER : kInvalidWindow);
        return nullptr;
    }
    Window* old = w->parent;
    HWND oldHandle = old && !old->IsDesktop() ? old->handle : GetDesktopWindow();
    if (old == p)
        return oldHandle;
    bool visible = w->IsVisible();
    if (visible)
        ShowWindow(child, SW_HIDE);
    // Hiding can run the window's handlers, which may destroy it.
    if (!(w = Lookup(child)))
        return nullptr;
    w->Unlink();
    w->LinkAt(p, 0);
    // A surface belongs to a top-level window, so it is created on arrival at the desktop and
    // dropped under any other parent. The Qt application has to exist before the surface does.
    if (p->IsDesktop() && !w->surface && !w->messageOnly) {
        EnsureGuiApplication();
        w->surface = std::make_unique<TopLevelSurface>(w);
    } else if (!p->IsDesktop()) {
        w->surface.reset();
    }
    if (visible)
        ShowWindow(child, SW_SHOWNA);
    return oldHandle;
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop())
        return nullptr;
    switch (flags) {
    // Unlike GetParent, this gives the desktop for a top-level window and ignores owners.
    case GA_PARENT:
        return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT:
        return w->TopLevel()->handle;
    case GA_ROOTOWNER: {
        Window* r = w->TopLevel();
        // Alternates between owner and top-level window: for a button in a dialog owned by a main
        // window, GA_ROOT gives the dialog and GA_ROOTOWNER the main window.
        while (r->owner)
            r = r->owner->TopLevel();
        return r->handle;
    }
    default:
        return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT command)
{
    Window* w = Lookup(hwnd);
    if (!w) {
        SetLastError(kInvalidWindow);
        return nullptr;
    }
    // These commands need no siblings, so they are answered before the parent check and work on
    // the desktop too.
    switch (command) {
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front()->handle;
    case GW_OWNER:
        return w->owner ? w->owner->handle : nullptr;
    case GW_ENABLEDPOPUP:
        for (Window* t : Desktop()->children)
            if (t->owner == w && (t->style & WS_POPUP) && t->IsVisible() && t->IsEnabled())
                return t->handle;
        return nullptr;
    default:
        break;
    }
    if (!w->parent)
        return nullptr;
    auto& list = w->parent->children;
    size_t i = w->ZIndex();
    switch (command) {
    case GW_HWNDFIRST:
        return list.front()->handle;
    case GW_HWNDLAST:
        return list.back()->handle;
    // With siblings A, B, C and B at index 1, next is C and previous is A; past either end the
    // result is null.
    case GW_HWNDNEXT:
        return i + 1 < list.size() ? list[i + 1]->handle : nullptr;
    case GW_HWNDPREV:
        return i > 0 ? list[i - 1]->handle : nullptr;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    Window* w = hwnd ? Lookup(hwnd) : Desktop();
    if (!w || w->children.empty())
        return nullptr;
    return w->children.front()->handle;
}

HWND GetNextWindow(HWND hwnd, UINT command)
{
    return GetWindow(hwnd, command);
}

HWND GetDlgItem(HWND dialog, int id)
{
    Window* d = Lookup(dialog);
    if (!d) {
        SetLastError(kInvalidWindow);
        return nullptr;
    }
    // Searches direct children only; if ids repeat, the one highest in the z-order wins.
    for (Window* c : d->children)
        if (static_cast<int>(c->id) == id)
            return c->handle;
    SetLastError(1421); // ERROR_CONTROL_ID_NOT_FOUND
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* w = Lookup(hwnd);
    if (!w || !w->IsChild())
        return 0;
    return static_cast<int>(w->id);
}

int SetDlgCtrlID(HWND hwnd, int id)
{
    Window* w = Lookup(hwnd);
    if (!w || !w->IsChild())
        return 0;
    int old = static_cast<int>(w->id);
    w->id = id;
    return old;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

// The result tells only whether the enumeration could start: a callback that stops it early still
// gives TRUE, unlike in EnumWindows.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    Window* p = parent ? Lookup(parent) : Desktop();
    if (!p || !proc)
        return FALSE;
    EnumTree(p, proc, lParam);
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return FALSE;
    std::vector<HWND> list;
    for (Window* t : Desktop()->children)
        if (!t->messageOnly)
            list.push_back(t->handle);
    // Windows created during the enumeration are not visited, and those destroyed meanwhile are
    // skipped.
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return FALSE;
    std::vector<HWND> list;
    for (Window* t : Desktop()->children)
        if (t->threadId == threadId && !t->messageOnly)
            list.push_back(t->handle);
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

HWND FindWindowEx(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName)
{
    Window* p = parent ? Lookup(parent) : Desktop();
    if (!p)
        return nullptr;
    // With children A, B, C and childAfter B, matching begins at C. If childAfter is not a direct
    // child of this parent, nothing ever matches.
    bool started = childAfter == nullptr;
    for (Window* c : p->children) {
        if (!started) {
            started = c->handle == childAfter;
            continue;
        }
        if (c->messageOnly)
            continue;
        if (ClassMatches(c, className) && SameText(c->text, windowName))
            return c->handle;
    }
    return nullptr;
}

HWND FindWindow(LPCWSTR className, LPCWSTR windowName)
{
    return FindWindowEx(nullptr, nullptr, className, windowName);
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    Window* p = Lookup(parent);
    Window* w = Lookup(hwnd);
    if (!p || !w)
        return FALSE;
    // The climb stops at the first window that is not a child, so ownership does not count, and a
    // window is not its own child.
    for (Window* c = w; c->IsChild() && c->parent; c = c->parent)
        if (c->parent == p)
            return TRUE;
    return FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    Window* w = Lookup(hwnd);
    return w && w->IsReallyVisible() ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = Lookup(hwnd);
    return w && w->IsEnabled() ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call. Messages go out only when the state
// really changes.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop()) {
        SetLastError(kInvalidWindow);
        return FALSE;
    }
    BOOL wasDisabled = w->IsEnabled() ? FALSE : TRUE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendTo(w, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // Whatever the window was in the middle of (a drag, a menu) ends before it goes dead.
        SendTo(w, WM_CANCELMODE, 0, 0);
        if (!(w = Lookup(hwnd)))
            return wasDisabled;
        w->style |= WS_DISABLED;
        // Focus leaves once the style is set, also when a descendant holds it, so keyboard input
        // does not stay inside a disabled window.
        Window* focus = FocusWindow();
        if (focus && (focus == w || w->IsAncestorOf(focus)))
            SetFocus(nullptr);
        // The focus change runs handlers, hence a fresh lookup before each remaining step.
        if ((w = Lookup(hwnd)))
            ReleaseCaptureWithin(w);
        if ((w = Lookup(hwnd)))
            SendTo(w, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

// Only an active window owned directly by this one counts; otherwise the handle comes back
// unchanged.
HWND GetLastActivePopup(HWND hwnd)
{
    Window* w = Lookup(hwnd);
    if (!w)
        return nullptr;
    Window* active = ActiveWindow();
    if (active && active->owner == w)
        return active->handle;
    return hwnd;
}

BOOL IsWindowUnicode(HWND hwnd)
{
    return IsWindow(hwnd);
}
