#pragma once
// A registered window class: procedure, styles, cursor, background, extra bytes.

#include <platform/window.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::window {

class WindowClass
{
public:
    ATOM atom = 0;
    std::wstring name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::wstring menuName;
    LPCWSTR menuResource = nullptr; // a numeric menu name, or menuName.c_str()
    std::vector<BYTE> extra;
    int windows = 0; // live windows of the class; such a class cannot be unregistered
};

// Finds a class by name or atom: the instance's own first, then any (global and system classes).
std::shared_ptr<WindowClass> FindClass(LPCWSTR name, HINSTANCE instance);

} // namespace platform::window
