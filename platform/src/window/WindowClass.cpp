/*
 * Keeps the list of registered window classes and answers queries about them. A class is found by
 * its name, ignoring case, or by the atom its registration returned, passed in place of the name
 * pointer. The list is shared by the whole process and has no lock. Windows hold their class by
 * shared_ptr, so the calls that take a window handle reach the class through the window and not
 * through the list.
 */
#include "WindowClass.h"

#include "Window.h"

#include <platform/system.h>

#include <algorithm>
#include <cwctype>

namespace platform::window {

namespace {

std::vector<std::shared_ptr<WindowClass>>& classes()
{
    static std::vector<std::shared_ptr<WindowClass>> list;
    return list;
}

bool SameName(const std::wstring& a, LPCWSTR b)
{
    // The name must not be null; the callers reject that before they get here.
    size_t n = std::wcslen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

bool Matches(const WindowClass& c, LPCWSTR name)
{
    // An atom travels as a small integer in the pointer, so it must be recognised before anything
    // reads it as a string.
    if (IS_INTRESOURCE(name))
        return c.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    return SameName(c.name, name);
}

// Checks the arguments, then the list for a duplicate, and adds the class last, so a failed
// registration changes nothing and uses up no atom.
ATOM Register(UINT style, WNDPROC proc, int clsExtra, int wndExtra, HINSTANCE instance, HICON icon,
              HCURSOR cursor, HBRUSH background, LPCWSTR menuName, LPCWSTR className, HICON smallIcon)
{
    if (!className || !proc || clsExtra < 0 || wndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // An atom names a class that exists already, so it cannot name a new one.
    if (IS_INTRESOURCE(className)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (auto& c : classes())
        if (c->instance == instance && Matches(*c, className)) {
            SetLastError(1410); // ERROR_CLASS_ALREADY_EXISTS
            return 0;
        }
    static ATOM next = 0xC000;
    auto c = std::make_shared<WindowClass>();
    c->atom = next++;
    c->name = className;
    c->style = style;
    c->proc = proc;
    c->classExtra = clsExtra;
    c->windowExtra = wndExtra;
    c->instance = instance;
    c->icon = icon;
    c->smallIcon = smallIcon;
    c->cursor = cursor;
    c->background = background;
    // A menu given by string is copied, so the caller's buffer may go away. One given by integer
    // is kept as the pointer value, and null takes the same path.
    if (menuName && !IS_INTRESOURCE(menuName)) {
        c->menuName = menuName;
        c->menuResource = nullptr;
    } else {
        c->menuResource = menuName;
    }
    // The extra bytes start as zero, so reading a slot that was never set gives 0.
    c->extra.assign(static_cast<size_t>(clsExtra), 0);
    classes().push_back(c);
    return c->atom;
}

} // namespace

// Prefers the class of the asking instance and falls back to the first registered one that
// matches. If A and then B registered the same name, B gets its own and a third instance C gets
// A's.
std::shared_ptr<WindowClass> FindClass(LPCWSTR name, HINSTANCE instance)
{
    if (!name)
        return nullptr;
    std::shared_ptr<WindowClass> any;
    for (auto& c : classes()) {
        if (!Matches(*c, name))
            continue;
        if (c->instance == instance)
            return c;
        if (!any)
            any = c;
    }
    return any;
}

} // namespace platform::window

using namespace platform::window;

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance, wc->hIcon,
                    wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr);
}

ATOM RegisterClassEx(const WNDCLASSEX* wc)
{
    // A cbSize that differs from the structure's size means the caller's layout is another one, so
    // no further field is read.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance, wc->hIcon,
                    wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, wc->hIconSm);
}

// Looks for an exact instance, without FindClass's fallback, so one instance cannot remove
// another's class. A class whose window count is above zero stays registered.
BOOL UnregisterClass(LPCWSTR className, HINSTANCE instance)
{
    auto& list = classes();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->instance != instance || !className)
            continue;
        bool match = IS_INTRESOURCE(className)
                         ? (*it)->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className))
                         : std::wcslen(className) == (*it)->name.size() &&
                               std::equal((*it)->name.begin(), (*it)->name.end(), className,
                                          [](wchar_t a, wchar_t b) { return towlower(a) == towlower(b); });
        if (!match)
            continue;
        if ((*it)->windows > 0) {
            SetLastError(1412); // ERROR_CLASS_HAS_WINDOWS
            return FALSE;
        }
        list.erase(it);
        return TRUE;
    }
    SetLastError(1411); // ERROR_CLASS_DOES_NOT_EXIST
    return FALSE;
}

// Fills the structure with pointers into the class object, not copies, so the name and menu
// strings last as long as the class does. The atom is returned as the true value.
BOOL GetClassInfoEx(HINSTANCE instance, LPCWSTR className, LPWNDCLASSEX wc)
{
    auto c = FindClass(className, instance);
    if (!c || !wc) {
        SetLastError(1411);
        return FALSE;
    }
    wc->cbSize = sizeof(WNDCLASSEX);
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->classExtra;
    wc->cbWndExtra = c->windowExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName =
        c->menuResource ? c->menuResource : (c->menuName.empty() ? nullptr : c->menuName.c_str());
    wc->lpszClassName = c->name.c_str();
    wc->hIconSm = c->smallIcon;
    return c->atom;
}

BOOL GetClassInfo(HINSTANCE instance, LPCWSTR className, LPWNDCLASS wc)
{
    // The plain structure has no size or small icon field, so the extended one is filled here and
    // the shared fields are copied over.
    WNDCLASSEX ex{};
    if (!wc || !GetClassInfoEx(instance, className, &ex))
        return FALSE;
    wc->style = ex.style;
    wc->lpfnWndProc = ex.lpfnWndProc;
    wc->cbClsExtra = ex.cbClsExtra;
    wc->cbWndExtra = ex.cbWndExtra;
    wc->hInstance = ex.hInstance;
    wc->hIcon = ex.hIcon;
    wc->hCursor = ex.hCursor;
    wc->hbrBackground = ex.hbrBackground;
    wc->lpszMenuName = ex.lpszMenuName;
    wc->lpszClassName = ex.lpszClassName;
    return TRUE;
}

int GetClassName(HWND hwnd, LPWSTR buffer, int maxCount)
{
    Window* w = Lookup(hwnd);
    if (!w || !w->windowClass || !buffer || maxCount <= 0) {
        SetLastError(1400);
        return 0;
    }
    // One place is kept for the terminator: "Button" with maxCount 4 gives min(6, 3) = 3, so "But"
    // is stored and 3 returned.
    int n = std::min<int>(static_cast<int>(w->windowClass->name.size()), maxCount - 1);
    std::wmemcpy(buffer, w->windowClass->name.c_str(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index)
{
    Window* w = Lookup(hwnd);
    if (!w || !w->windowClass) {
        SetLastError(1400);
        return 0;
    }
    WindowClass& c = *w->windowClass;
    // The named indexes are negative and so never collide with the byte offsets into the extra
    // memory, which start at 0.
    switch (index) {
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM:
        return reinterpret_cast<ULONG_PTR>(c.smallIcon);
    case GCLP_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_CBWNDEXTRA:
        return static_cast<ULONG_PTR>(c.windowExtra);
    case GCL_CBCLSEXTRA:
        return static_cast<ULONG_PTR>(c.classExtra);
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE:
        return c.style;
    case GCW_ATOM:
        return c.atom;
    default:
        // The whole value must fit: with 8-byte values and 16 extra bytes, index 8 is the last one
        // accepted. The sign is tested before the cast, which would turn a negative index into a
        // huge one.
        if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= c.extra.size()) {
            LONG_PTR v;
            // Copied bytewise because an offset need not be aligned for LONG_PTR.
            std::memcpy(&v, c.extra.data() + index, sizeof v);
            return static_cast<ULONG_PTR>(v);
        }
        SetLastError(1413); // ERROR_INVALID_INDEX
        return 0;
    }
}

// Changes the class object itself, which windows of the class share, and returns the value from
// before.
ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = Lookup(hwnd);
    if (!w || !w->windowClass) {
        SetLastError(1400);
        return 0;
    }
    WindowClass& c = *w->windowClass;
    // Read before the switch overwrites it.
    ULONG_PTR old = GetClassLongPtr(hwnd, index);
    switch (index) {
    case GCLP_HBRBACKGROUND:
        c.background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCLP_HCURSOR:
        c.cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCLP_HICON:
        c.icon = reinterpret_cast<HICON>(value);
        break;
    case GCLP_HICONSM:
        c.smallIcon = reinterpret_cast<HICON>(value);
        break;
    case GCLP_WNDPROC:
        // The proc field of windows that already exist is separate and is not touched here.
        c.proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCL_STYLE:
        c.style = static_cast<UINT>(value);
        break;
    // The instance, the atom and the two extra sizes can be read but not set: their negative
    // indexes fail the test below and end in the error.
    default:
        if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= c.extra.size()) {
            std::memcpy(c.extra.data() + index, &value, sizeof value);
            break;
        }
        SetLastError(1413);
        return 0;
    }
    return old;
}
