/*
 * Reads and writes the data attached to a window: its named fields, extra bytes, properties and
 * text. Negative indices select named fields, while indices from zero up are byte offsets into the
 * extra storage, where the width of the accessor decides how many bytes are touched. Style changes
 * and text go through messages, so the window procedure can take part; the other values are
 * accessed directly.
 */
#include "Dispatch.h"
#include "Internal.h"
#include "Window.h"

#include <platform/system.h>

#include <cstring>

namespace platform::window {

namespace {

constexpr DWORD kInvalidWindow = 1400;
constexpr DWORD kInvalidIndex = 1413; // ERROR_INVALID_INDEX

// Integer names share the map with strings by turning into "#" and the number, so 5 becomes "#5".
// Null would count as integer 0, which is why callers reject it first.
std::wstring PropName(LPCWSTR name)
{
    if (IS_INTRESOURCE(name))
        return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

// Succeeds only if the whole value lies inside the extra bytes: with 8 bytes, a 4-byte read at
// offset 4 fits (4 + 4 = 8), an 8-byte one does not. The sign is tested before the cast, which
// would turn a negative index into a huge offset.
template <class T> bool ReadExtra(Window* w, int index, T* out)
{
    if (index < 0 || static_cast<size_t>(index) + sizeof(T) > w->extra.size())
        return false;
    // Offsets need not be aligned for the type, so the bytes are copied instead of read through a
    // cast pointer.
    std::memcpy(out, w->extra.data() + index, sizeof(T));
    return true;
}

template <class T> bool WriteExtra(Window* w, int index, T value)
{
    if (index < 0 || static_cast<size_t>(index) + sizeof(T) > w->extra.size())
        return false;
    std::memcpy(w->extra.data() + index, &value, sizeof(T));
    return true;
}

void SetStyle(Window* w, int index, DWORD value)
{
    HWND h = w->handle;
    // One structure serves both messages. A WM_STYLECHANGING handler may edit styleNew, and the
    // edited value is what gets stored and announced.
    STYLESTRUCT ss{index == GWL_STYLE ? w->style : w->exStyle, value};
    SendTo(w, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    // The handler may have destroyed the window.
    if (!(w = Lookup(h)))
        return;
    // The bits are taken as they are; a new frame shows after SWP_FRAMECHANGED, as on the platform.
    if (index == GWL_STYLE)
        w->style = ss.styleNew;
    else
        w->exStyle = ss.styleNew;
    SendTo(w, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
}

} // namespace

} // namespace platform::window

using namespace platform::window;

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop()) {
        SetLastError(kInvalidWindow);
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    // This index means the parent for a child window and the owner for the rest; SetWindowLongPtr
    // makes the same split.
    case GWLP_HWNDPARENT:
        if (w->IsChild())
            return w->parent && !w->parent->IsDesktop() ? reinterpret_cast<LONG_PTR>(w->parent->handle) : 0;
        return w->owner ? reinterpret_cast<LONG_PTR>(w->owner->handle) : 0;
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    default: {
        LONG_PTR v = 0;
        if (!ReadExtra(w, index, &v)) {
            SetLastError(kInvalidIndex);
            return 0;
        }
        return v;
    }
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop()) {
        SetLastError(kInvalidWindow);
        return 0;
    }
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    // Clears the error so that a returned 0 can be told apart: with the error still 0 it is a real
    // old value, otherwise the call failed.
    SetLastError(0);
    switch (index) {
    case GWLP_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_HWNDPARENT:
        if (w->IsChild()) {
            SetParent(hwnd, reinterpret_cast<HWND>(value));
        } else {
            Window* o = Lookup(reinterpret_cast<HWND>(value));
            // An owner is always top-level: passing a button's handle makes the window containing
            // the button the owner. Null, an unknown handle or the desktop clears it.
            w->owner = o && !o->IsDesktop() ? o->TopLevel() : nullptr;
        }
        break;
    case GWLP_ID:
        w->id = value;
        break;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        SetStyle(w, index, static_cast<DWORD>(value));
        break;
    case GWLP_USERDATA:
        w->userData = value;
        break;
    default:
        if (!WriteExtra(w, index, value)) {
            SetLastError(kInvalidIndex);
            return 0;
        }
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index)
{
    Window* w = Lookup(hwnd);
    // Extra bytes are read here at LONG width, because the pointer-sized path would need 8 bytes
    // on a 64-bit build and reject a valid LONG at the end of the storage.
    if (w && index >= 0) {
        LONG v = 0;
        if (!ReadExtra(w, index, &v))
            SetLastError(kInvalidIndex);
        return v;
    }
    return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    Window* w = Lookup(hwnd);
    if (w && index >= 0) {
        LONG old = 0;
        // Reading first fetches the old value and proves the range, so nothing is written when the
        // offset is bad.
        if (!ReadExtra(w, index, &old) || !WriteExtra(w, index, value)) {
            SetLastError(kInvalidIndex);
            return 0;
        }
        return old;
    }
    // Style bits are widened without sign, so 0x80000000 stays that value in 64 bits; other values
    // keep their sign, so -1 remains -1.
    LONG_PTR v = index == GWL_STYLE || index == GWL_EXSTYLE ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                            : static_cast<LONG_PTR>(value);
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, v));
}

WORD GetWindowWord(HWND hwnd, int index)
{
    Window* w = Lookup(hwnd);
    WORD v = 0;
    if (!w || !ReadExtra(w, index, &v))
        SetLastError(w ? kInvalidIndex : kInvalidWindow);
    return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value)
{
    Window* w = Lookup(hwnd);
    WORD old = 0;
    // Zero is also a valid old value, so only the last error tells a failure, and it is not
    // cleared on success.
    if (!w || !ReadExtra(w, index, &old) || !WriteExtra(w, index, value)) {
        SetLastError(w ? kInvalidIndex : kInvalidWindow);
        return 0;
    }
    return old;
}

BOOL SetProp(HWND hwnd, LPCWSTR name, HANDLE data)
{
    Window* w = Lookup(hwnd);
    if (!w || !name) {
        SetLastError(kInvalidWindow);
        return FALSE;
    }
    // Setting a name that already exists replaces its handle.
    w->props[PropName(name)] = data;
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCWSTR name)
{
    Window* w = Lookup(hwnd);
    if (!w || !name)
        return nullptr;
    auto it = w->props.find(PropName(name));
    return it == w->props.end() ? nullptr : it->second;
}

// Hands the stored handle back to the caller and drops only the map entry; nothing is freed here.
HANDLE RemoveProp(HWND hwnd, LPCWSTR name)
{
    Window* w = Lookup(hwnd);
    if (!w || !name)
        return nullptr;
    auto it = w->props.find(PropName(name));
    if (it == w->props.end())
        return nullptr;
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

BOOL SetWindowText(HWND hwnd, LPCWSTR text)
{
    if (!IsWindow(hwnd)) {
        SetLastError(kInvalidWindow);
        return FALSE;
    }
    // Null text is sent as an empty string, so handlers of WM_SETTEXT get a valid pointer from
    // here.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPWSTR buffer, int maxCount)
{
    if (!buffer || maxCount <= 0)
        return 0;
    // The buffer is terminated before the handle check, so it holds an empty string even when the
    // window is invalid. A size of zero or less has been refused by then, which leaves room for
    // the terminator.
    buffer[0] = 0;
    if (!IsWindow(hwnd)) {
        SetLastError(kInvalidWindow);
        return 0;
    }
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    if (!IsWindow(hwnd)) {
        SetLastError(kInvalidWindow);
        return 0;
    }
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
