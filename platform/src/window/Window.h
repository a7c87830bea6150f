#pragma once
// A window of our own tree: what a handle stands for, and the table that tells live handles from stale
// ones. Rectangles are kept in the parent's client coordinates (the screen for top-level windows).

#include <platform/window.h>

#include <QRegion>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::window {

class WindowClass;
class TopLevelSurface;

struct ScrollBarState
{
    int minPos = 0;
    int maxPos = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    UINT disabledArrows = 0;
};

class Window
{
public:
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0; // the control id of a child; the menu of a top-level window
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::wstring text;
    std::map<std::wstring, HANDLE> props;
    DWORD threadId = 0;

    Window* parent = nullptr; // the desktop for top-level windows
    Window* owner = nullptr;
    std::vector<Window*> children; // z-order: front is the top

    RECT windowRect{};
    RECT clientRect{};
    RECT normalRect{}; // the restored rectangle of a minimised or maximised window
    POINT minPosition{-1, -1};
    POINT maxPosition{-1, -1};

    // Painting state: the update region in client coordinates.
    QRegion update;
    bool erasePending = false;
    bool framePending = false;
    bool internalPaint = false;
    bool inPaint = false;

    ScrollBarState hscroll;
    ScrollBarState vscroll;

    bool ncActive = false; // the caption shows the active colours
    bool messageOnly = false;
    bool destroying = false;
    bool destroyed = false;
    bool created = false; // WM_NCCREATE returned
    // A top-level window that has had no WM_SIZE yet: its first showing sends WM_SIZE and WM_MOVE.
    bool needsFirstSize = false;

    std::unique_ptr<TopLevelSurface> surface; // top-level windows only

    Window();
    ~Window();

    bool IsDesktop() const { return parent == nullptr; }
    bool IsChild() const { return (style & (WS_CHILD | WS_POPUP)) == WS_CHILD; }
    bool IsTopLevel() const { return parent && parent->IsDesktop(); }
    bool IsVisible() const { return (style & WS_VISIBLE) != 0; }
    // Visible itself and through every ancestor.
    bool IsReallyVisible() const;
    bool IsEnabled() const { return (style & WS_DISABLED) == 0; }
    Window* TopLevel();
    bool IsAncestorOf(const Window* other) const;

    int Width() const { return windowRect.right - windowRect.left; }
    int Height() const { return windowRect.bottom - windowRect.top; }
    int ClientWidth() const { return clientRect.right - clientRect.left; }
    int ClientHeight() const { return clientRect.bottom - clientRect.top; }

    // The screen position of the client area's and of the window's top-left corner.
    POINT ClientOriginOnScreen() const;
    POINT WindowOriginOnScreen() const;
    // The same, relative to the top-level window's top-left corner (the surface's pixels).
    QPoint ClientOriginOnSurface();
    QPoint WindowOriginOnSurface();

    void Unlink();
    void LinkAt(Window* newParent, size_t zIndex); // zIndex beyond the end: the bottom
    size_t ZIndex() const;
};

// Handles: never reused, so a stale handle stays stale.
Window* Lookup(HWND hwnd);
// A window that lives on, for calls that must not fail on the desktop handle.
Window* LookupOrDesktop(HWND hwnd);
Window* Desktop();
// The thread of a live window, safe to ask from any thread.
bool ThreadOfWindow(HWND hwnd, DWORD* threadId);
HWND Register(std::unique_ptr<Window> window);
// A program that ends with windows still open: their surfaces go while the window system is still there.
void ReleaseSurfacesAtExit();
// Makes the window table, so that a clean-up registered after this runs while the table is still there.
void PrepareWindowTable();
// Forgets the handle; the object itself lives until no window procedure runs any more.
void Forget(Window* window);
void CollectDestroyed();
// Every live window, for enumeration (in no particular order).
std::vector<Window*> AllWindows();

// Counts calls of window procedures in progress, so destroyed windows are freed only when unused.
class ProcedureCall
{
public:
    ProcedureCall();
    ~ProcedureCall();
};

QRect ToQRect(const RECT& r);
RECT ToRect(const QRect& r);

} // namespace platform::window
