/*
 * Creates and destroys windows, sending the messages that each stage owes. CreateWindowEx settles
 * class, parent, owner, styles and size, registers and links the window, then asks the CBT hook
 * and sends the size limit, WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE messages before it shows
 * anything. DestroyTree hides the window, destroys what it owns and moves activation and focus
 * away; WM_DESTROY then goes down the tree, and WM_NCDESTROY with the freeing comes back up.
 * Handlers may destroy the window in the middle of this, so creation fetches the pointer again
 * from the handle after its sends.
 */
#include "Caret.h"
#include "Dispatch.h"
#include "Hooks.h"
#include "Internal.h"
#include "Mdi.h"
#include "MessageQueue.h"
#include "Timers.h"
#include "TopLevelSurface.h"
#include "Window.h"
#include "WindowClass.h"

#include "../ole/DragRouter.h"

#include <platform/hooks.h>
#include <platform/input.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>

// The menus of a top-level window live in the menus, which may not be linked in.
HMENU LoadMenu(HINSTANCE instance, LPCWSTR name) __attribute__((weak));
namespace platform::menus {
// A weak function that is not linked in has a null address, which is why the callers test it
// before the call.
void WindowDestroyed(HWND hwnd, HMENU menu) __attribute__((weak));
} // namespace platform::menus

namespace platform::window {

namespace {

constexpr DWORD kInvalidWindow = 1400;

// Where overlapped windows with CW_USEDEFAULT go: cascading from the top-left of the screen.
POINT NextDefaultPosition()
{
    // With a caption of 20 and a frame of 4 the step is 24: the fifth window goes to (96, 96), and
    // the ninth starts again at (0, 0).
    static int n = 0;
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    POINT p{step * (n % 8), step * (n % 8)};
    ++n;
    return p;
}

// Climbs from parent to parent until one is the desktop, is not a child itself or has
// WS_EX_NOPARENTNOTIFY. The parameters stay those of the window that started it, with its id cut
// to 16 bits.
void NotifyParents(Window* w, UINT event)
{
    if (w->exStyle & WS_EX_NOPARENTNOTIFY)
        return;
    WPARAM wParam = MAKEWPARAM(event, static_cast<WORD>(w->id));
    for (Window* child = w; child->IsChild() && !(child->exStyle & WS_EX_NOPARENTNOTIFY);) {
        Window* parent = child->parent;
        if (!parent || parent->IsDesktop())
            break;
        SendTo(parent, WM_PARENTNOTIFY, wParam, reinterpret_cast<LPARAM>(w->handle));
        child = parent;
    }
}

// Tells the parent before its children. Handles are copied first because a handler may change the
// list or destroy a sibling, and Lookup then skips those that are gone.
void SendDestroy(Window* w)
{
    SendTo(w, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    for (Window* c : w->children)
        children.push_back(c->handle);
    for (HWND h : children)
        if (Window* c = Lookup(h)) {
            // A handler that calls DestroyWindow on this child now gets TRUE at once and does not
            // start a second destruction.
            c->destroying = true;
            SendDestroy(c);
        }
}

// Works from the leaves up, so a window's children are freed before it gets its own WM_NCDESTROY.
// The caller must not use `w` afterwards.
void SendNcDestroyAndFree(Window* w)
{
    std::vector<HWND> children;
    for (Window* c : w->children)
        children.push_back(c->handle);
    for (HWND h : children)
        if (Window* c = Lookup(h))
            SendNcDestroyAndFree(c);
    SendTo(w, WM_NCDESTROY, 0, 0);
    platform::ole::WindowDestroyed(w->handle);
    // A top-level window takes the menu it still has and its system menu with it.
    if (platform::menus::WindowDestroyed)
        platform::menus::WindowDestroyed(w->handle, w->IsChild() ? nullptr : reinterpret_cast<HMENU>(w->id));
    // Timers and queued messages refer to the window by handle, so they are dropped before the
    // handle is forgotten.
    KillWindowTimers(w->handle);
    if (MessageQueue* q = MessageQueue::OfThread(w->threadId))
        q->Purge(w->handle);
    ForgetMouseWindow(w);
    CaretWindowDestroyed(w);
    if (w->windowClass)
        --w->windowClass->windows;
    w->Unlink();
    // Children still linked here, such as ones made during the messages above, would otherwise
    // keep a pointer to a freed parent.
    for (Window* c : w->children)
        c->parent = nullptr;
    w->children.clear();
    // Owner links are plain pointers too, so they are cleared by searching all windows.
    for (Window* other : AllWindows())
        if (other->owner == w)
            other->owner = nullptr;
    w->surface.reset();
    Forget(w);
}

} // namespace

void DestroyTree(Window* w)
{
    HWND h = w->handle;
    // Set before the first message, so that a nested DestroyWindow for this window returns without
    // doing anything.
    w->destroying = true;
    if (w->IsChild())
        NotifyParents(w, WM_DESTROY);
    if (!Lookup(h))
        return;
    // Hiding goes through SetWindowPos while the window is still whole, which also has the parent
    // repaint the area it covered.
    if (w->IsVisible())
        SetWindowPos(h, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(w = Lookup(h)))
        return;
    // Owned windows go first.
    if (!w->IsChild()) {
        // Collected as handles and checked again one by one, since destroying one owned window may
        // take others with it.
        std::vector<HWND> owned;
        for (Window* other : AllWindows())
            if (other->owner == w && !other->destroying)
                owned.push_back(other->handle);
        for (HWND o : owned)
            if (IsWindow(o))
                DestroyWindow(o);
    }
    if (!(w = Lookup(h)))
        return;
    // Activation, focus and capture leave the window before WM_DESTROY is sent.
    if (ActiveWindow() == w)
        ActivateOtherWindow(w);
    MoveFocusOutOf(w);
    ReleaseCaptureWithin(w);
    if (!(w = Lookup(h)))
        return;
    SendDestroy(w);
    if ((w = Lookup(h)))
        SendNcDestroyAndFree(w);
}

} // namespace platform::window

using namespace platform::window;

// Returns null on failure. Once the window is registered, backing out also means lowering the
// class count, unlinking it and forgetting it, or going through DestroyWindow.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID param)
{
    HWND mdiChild = nullptr;
    if ((exStyle & WS_EX_MDICHILD) && CreateAsMdiChild(exStyle, className, windowName, style, x, y, cx, cy,
                                                       parentHandle, instance, param, &mdiChild))
        return mdiChild;
    auto cls = FindClass(className, instance);
    if (!cls) {
        SetLastError(1407); // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    Window* parent = nullptr;
    Window* owner = nullptr;
    bool messageOnly = parentHandle == HWND_MESSAGE;
    // HWND_MESSAGE is a marker and not a window to look up. Such a window hangs under the desktop
    // but gets no surface.
    if (messageOnly) {
        style &= ~(WS_CHILD | WS_VISIBLE);
    } else if (parentHandle) {
        Window* given = Lookup(parentHandle);
        if (!given) {
            SetLastError(kInvalidWindow);
            return nullptr;
        }
        // WS_CHILD counts only without WS_POPUP. In the other cases the given window becomes the
        // owner, raised to its top-level window, and the desktop gives no owner.
        if ((style & (WS_CHILD | WS_POPUP)) == WS_CHILD)
            parent = given;
        else if (!given->IsDesktop())
            owner = given->TopLevel();
    } else if ((style & (WS_CHILD | WS_POPUP)) == WS_CHILD) {
        SetLastError(1406); // ERROR_TLW_WITH_WSCHILD
        return nullptr;
    }
    if (!parent)
        parent = Desktop();

    bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    if (overlapped)
        style |= WS_CLIPSIBLINGS | WS_CAPTION;
    if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_DLGFRAME | WS_THICKFRAME)))
        if (!(exStyle & WS_EX_STATICEDGE))
            exStyle |= WS_EX_WINDOWEDGE;

    if (overlapped) {
        // The default in `x` also replaces `y`, and the one in `cx` also replaces `cy`. Windows
        // that are not overlapped get 0 for them below.
        if (x == CW_USEDEFAULT) {
            POINT p = NextDefaultPosition();
            x = p.x;
            y = p.y;
        }
        if (cx == CW_USEDEFAULT) {
            // Multiplied before dividing: a screen of 1920 by 1080 gives 1440 by 810.
            cx = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
            cy = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (cx == CW_USEDEFAULT)
            cx = cy = 0;
    }
    if (cx < 0)
        cx = 0;
    if (cy < 0)
        cy = 0;

    // An overlapped or pop-up window made without a menu gets its class's menu.
    if (!menu && (style & (WS_CHILD | WS_POPUP)) != WS_CHILD && !messageOnly && cls->menuResource && LoadMenu)
        menu = LoadMenu(cls->instance, cls->menuResource);

    auto window = std::make_unique<Window>();
    Window* w = window.get();
    w->windowClass = cls;
    w->proc = cls->proc;
    // Visibility is held back until the creation messages are through; the local `style` still
    // remembers that it was asked for.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->instance = instance;
    // For a child this is its control id, for other windows the menu. Destruction relies on the
    // same split when it passes a menu on.
    w->id = reinterpret_cast<LONG_PTR>(menu);
    w->extra.assign(static_cast<size_t>(cls->windowExtra), 0);
    w->threadId = GetCurrentThreadId();
    MessageQueue::Current(); // the thread of a window has a queue from its first window on
    w->owner = owner;
    w->messageOnly = messageOnly;
    // Cleared by the first WM_SIZE a SetWindowPos reports (in WM_CREATE, say) or by the first showing.
    w->needsFirstSize = !messageOnly && (style & (WS_CHILD | WS_POPUP)) != WS_CHILD;
    // The client area equals the whole window until WM_NCCALCSIZE has taken the frame off.
    w->windowRect = {x, y, x + cx, y + cy};
    w->clientRect = w->windowRect;
    // Ownership moves away here, so from now on `w` is valid only as long as Lookup finds the
    // handle.
    HWND hwnd = Register(std::move(window));
    ++cls->windows;
    // Children go to the bottom of their siblings (so the first one created comes first in the
    // z-order, and in tab order); top-level windows go on top.
    w->LinkAt(parent, parent->IsDesktop() ? 0 : parent->children.size());
    if (w->IsTopLevel() && !messageOnly) {
        EnsureGuiApplication();
        w->surface = std::make_unique<TopLevelSurface>(w);
    }

    // CREATESTRUCT has height before width and y before x. The hook and both creation messages get
    // this same structure.
    CREATESTRUCT cs{param,      instance,  menu,   parentHandle, cy, cx, y, x, static_cast<LONG>(style),
                    windowName, className, exStyle};

    if (HasHooks(WH_CBT)) {
        CBT_CREATEWND cbt{&cs, HWND_TOP};
        // A nonzero answer refuses the window. Creation has sent it no message yet, so it is
        // dropped without WM_NCDESTROY.
        if (CallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)) ||
            !(w = Lookup(hwnd))) {
            if ((w = Lookup(hwnd))) {
                --w->windowClass->windows;
                w->Unlink();
                Forget(w);
            }
            return nullptr;
        }
    }

    if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
        MINMAXINFO mmi{};
        DefaultMinMaxInfo(w, &mmi);
        SendTo(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (!(w = Lookup(hwnd)))
            return nullptr;
        int maxX = mmi.ptMaxTrackSize.x, maxY = mmi.ptMaxTrackSize.y;
        int minX = mmi.ptMinTrackSize.x, minY = mmi.ptMinTrackSize.y;
        // A maximum of zero or less sets no limit.
        if (maxX > 0 && cx > maxX)
            cx = maxX;
        if (maxY > 0 && cy > maxY)
            cy = maxY;
        // Checked after the maximum, so the minimum wins a conflict: a width of 50 with maximum 40
        // and minimum 60 becomes 40 and then 60.
        if (cx < minX)
            cx = minX;
        if (cy < minY)
            cy = minY;
        w->windowRect = {x, y, x + cx, y + cy};
        w->clientRect = w->windowRect;
        // The creation messages must report the size the window really has.
        cs.cx = cx;
        cs.cy = cy;
    }
    if (w->surface)
        w->surface->Resize(QSize(cx, cy));

    if (!SendTo(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if ((w = Lookup(hwnd))) {
            // A refused WM_NCCREATE is answered with WM_NCDESTROY but no WM_DESTROY; the flag
            // keeps a handler from starting a full destruction meanwhile.
            w->destroying = true;
            SendTo(w, WM_NCDESTROY, 0, 0);
            platform::ole::WindowDestroyed(hwnd);
            if (platform::menus::WindowDestroyed)
                platform::menus::WindowDestroyed(
                    hwnd, (w = Lookup(hwnd)) && !w->IsChild() ? reinterpret_cast<HMENU>(w->id) : nullptr);
            if ((w = Lookup(hwnd))) {
                --w->windowClass->windows;
                w->Unlink();
                Forget(w);
            }
        }
        return nullptr;
    }
    if (!(w = Lookup(hwnd)))
        return nullptr;
    w->created = true;

    // Goes in as the window rectangle and comes back as the client rectangle, in the same
    // coordinates. FALSE says that the parameter is a plain RECT.
    RECT rc = w->windowRect;
    SendTo(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    if (!(w = Lookup(hwnd)))
        return nullptr;
    w->clientRect = rc;

    // By now the window may have children and other state, so a refusal takes the full
    // DestroyWindow path.
    if (SendTo(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (Lookup(hwnd))
            DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = Lookup(hwnd)))
        return nullptr;

    // A child has its first WM_SIZE and WM_MOVE now; an overlapped or pop-up window when it is first
    // shown (or sized), as on the platform.
    if (messageOnly || (style & (WS_CHILD | WS_POPUP)) == WS_CHILD) {
        WPARAM sizeType = (w->style & WS_MAXIMIZE)   ? SIZE_MAXIMIZED
                          : (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                                     : SIZE_RESTORED;
        SendTo(w, WM_SIZE, sizeType, MAKELPARAM(w->ClientWidth(), w->ClientHeight()));
        if (!(w = Lookup(hwnd)))
            return nullptr;
        SendTo(w, WM_MOVE, 0, MAKELPARAM(w->clientRect.left, w->clientRect.top));
        if (!(w = Lookup(hwnd)))
            return nullptr;
    }

    if (w->IsChild())
        NotifyParents(w, WM_CREATE);
    if (!(w = Lookup(hwnd)))
        return nullptr;

    if (style & WS_VISIBLE) {
        int show = (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                   : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                           : SW_SHOW;
        // With these bits left set, ShowWindow would see no change of state and keep the creation
        // rectangle instead of working out the maximized or minimized one.
        w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
        ShowWindow(hwnd, show);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Only the thread that created a window may destroy it. A second call during the destruction
// succeeds and does nothing.
BOOL DestroyWindow(HWND hwnd)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop()) {
        SetLastError(kInvalidWindow);
        return FALSE;
    }
    if (w->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (w->destroying)
        return TRUE;
    DestroyTree(w);
    return TRUE;
}

// Looks at `destroyed` and not at `destroying`, so a window in the middle of its destruction still
// counts.
BOOL IsWindow(HWND hwnd)
{
    Window* w = Lookup(hwnd);
    return w && !w->destroyed ? TRUE : FALSE;
}

HWND GetDesktopWindow()
{
    return Desktop()->handle;
}

// The process is the calling one for each window found. Zero is the answer for the desktop as well
// as for a bad handle; only the latter sets the last error.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId)
{
    Window* w = Lookup(hwnd);
    if (!w) {
        SetLastError(kInvalidWindow);
        return 0;
    }
    if (processId)
        *processId = GetCurrentProcessId();
    return w->IsDesktop() ? 0 : w->threadId;
}
