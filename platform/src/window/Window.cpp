/*
 * Maps handles to window objects and does the tree and coordinate arithmetic on them. Register
 * gives a window its handle and the table owns it from then on. Forget ends the handle at once but
 * moves the object to a graveyard, which is emptied when no ProcedureCall is alive, so code inside
 * a window procedure can go on using its pointer. A mutex guards the table's lookups and changes,
 * but not the fields of the windows.
 */
#include "Window.h"

#include "TopLevelSurface.h"

#include <platform/sysmetrics.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace platform::window {

namespace {

struct Table
{
    std::unordered_map<HWND, std::unique_ptr<Window>> live;
    std::vector<std::unique_ptr<Window>> graveyard;
    std::unique_ptr<Window> desktop;
    // Handles go up in steps of 4, 0x10010, then 0x10014, and stay clear of the desktop's 0x10008.
    ULONG_PTR next = 0x10010;
    // Atomic because ProcedureCall counts up and down without taking the lock.
    std::atomic<int> calls{0};
};

// Never destroyed: windows still open when the program ends stay reachable, with what they hold.
Table& table()
{
    static Table& t = *new Table;
    return t;
}

// Other threads look windows up to post to them; the table changes only on the windows' own thread.
std::mutex& tableMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

Window::Window() = default;
Window::~Window() = default;

bool Window::IsReallyVisible() const
{
    for (const Window* w = this; w && !w->IsDesktop(); w = w->parent)
        if (!w->IsVisible())
            return false;
    return true;
}

Window* Window::TopLevel()
{
    Window* w = this;
    while (w->parent && !w->parent->IsDesktop())
        w = w->parent;
    return w;
}

bool Window::IsAncestorOf(const Window* other) const
{
    for (const Window* w = other ? other->parent : nullptr; w; w = w->parent)
        if (w == this)
            return true;
    return false;
}

// Adds up client origins along the parents, stopping below the desktop: a child client at (10, 20)
// in a top-level client at (104, 130) gives (114, 150).
POINT Window::ClientOriginOnScreen() const
{
    POINT p{clientRect.left, clientRect.top};
    if (parent && !parent->IsDesktop()) {
        POINT q = parent->ClientOriginOnScreen();
        p.x += q.x;
        p.y += q.y;
    }
    return p;
}

// Just the first step uses the window rectangle; the parents add their client origins, because a
// child's rectangle is relative to its parent's client area.
POINT Window::WindowOriginOnScreen() const
{
    POINT p{windowRect.left, windowRect.top};
    if (parent && !parent->IsDesktop()) {
        POINT q = parent->ClientOriginOnScreen();
        p.x += q.x;
        p.y += q.y;
    }
    return p;
}

QPoint Window::ClientOriginOnSurface()
{
    POINT c = ClientOriginOnScreen();
    Window* top = TopLevel();
    // The surface starts at the window's corner, not the client's: with the top-level window at
    // (100, 100), screen point (114, 150) becomes (14, 50).
    return {c.x - top->windowRect.left, c.y - top->windowRect.top};
}

QPoint Window::WindowOriginOnSurface()
{
    POINT c = WindowOriginOnScreen();
    Window* top = TopLevel();
    return {c.x - top->windowRect.left, c.y - top->windowRect.top};
}

// Takes the window out of its parent's list but leaves the parent pointer set. LinkAt does not do
// this itself, so a window that changes place must be unlinked first or it is listed twice.
void Window::Unlink()
{
    if (!parent)
        return;
    auto& list = parent->children;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Window::LinkAt(Window* newParent, size_t zIndex)
{
    parent = newParent;
    auto& list = newParent->children;
    if (zIndex > list.size())
        zIndex = list.size();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(zIndex), this);
}

size_t Window::ZIndex() const
{
    if (!parent)
        return 0;
    auto& list = parent->children;
    return static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

Window* Desktop()
{
    Table& t = table();
    if (!t.desktop) {
        t.desktop = std::make_unique<Window>();
        // The parent stays null, which is what IsDesktop tests. The desktop is not in the live
        // map, so Lookup compares its handle separately.
        t.desktop->handle = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x10008));
        t.desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
        int cx = GetSystemMetrics(SM_CXSCREEN);
        int cy = GetSystemMetrics(SM_CYSCREEN);
        t.desktop->windowRect = {0, 0, cx > 0 ? cx : 1024, cy > 0 ? cy : 768};
        t.desktop->clientRect = t.desktop->windowRect;
    }
    return t.desktop.get();
}

Window* Lookup(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    std::lock_guard lock(tableMutex());
    Table& t = table();
    if (t.desktop && hwnd == t.desktop->handle)
        return t.desktop.get();
    auto it = t.live.find(hwnd);
    return it == t.live.end() ? nullptr : it->second.get();
}

Window* LookupOrDesktop(HWND hwnd)
{
    return hwnd ? Lookup(hwnd) : Desktop();
}

bool ThreadOfWindow(HWND hwnd, DWORD* threadId)
{
    std::lock_guard lock(tableMutex());
    auto it = table().live.find(hwnd);
    if (it == table().live.end())
        return false;
    *threadId = it->second->threadId;
    return true;
}

void PrepareWindowTable()
{
    table();
    tableMutex();
}

void ReleaseSurfacesAtExit()
{
    std::lock_guard lock(tableMutex());
    for (auto& [h, w] : table().live)
        w->surface.reset();
}

HWND Register(std::unique_ptr<Window> window)
{
    std::lock_guard lock(tableMutex());
    Table& t = table();
    HWND h = reinterpret_cast<HWND>(t.next);
    t.next += 4;
    window->handle = h;
    t.live.emplace(h, std::move(window));
    return h;
}

void Forget(Window* window)
{
    {
        std::lock_guard lock(tableMutex());
        Table& t = table();
        auto it = t.live.find(window->handle);
        if (it == t.live.end())
            return;
        window->destroyed = true;
        t.graveyard.push_back(std::move(it->second));
        t.live.erase(it);
    }
    // CollectDestroyed takes the same non-recursive mutex, so the block above has to release it
    // first.
    CollectDestroyed();
}

void CollectDestroyed()
{
    std::lock_guard lock(tableMutex());
    Table& t = table();
    if (t.calls == 0)
        t.graveyard.clear();
}

std::vector<Window*> AllWindows()
{
    std::lock_guard lock(tableMutex());
    std::vector<Window*> all;
    for (auto& [h, w] : table().live)
        all.push_back(w.get());
    return all;
}

ProcedureCall::ProcedureCall()
{
    ++table().calls;
}

ProcedureCall::~ProcedureCall()
{
    // Calls nest, and the count is shared by all threads; the one that brings it to zero frees the
    // graveyard.
    if (--table().calls == 0) {
        std::lock_guard lock(tableMutex());
        table().graveyard.clear();
    }
}

QRect ToQRect(const RECT& r)
{
    // QRect's corner constructor includes the last pixel and RECT does not: right = 10 becomes 9
    // here, and ToRect adds the 1 again.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

RECT ToRect(const QRect& r)
{
    if (r.isEmpty())
        return {0, 0, 0, 0};
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

} // namespace platform::window
