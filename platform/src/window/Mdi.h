#pragma once
// CreateWindowEx hands a window with WS_EX_MDICHILD under an MDI client to the client, which makes it
// one of its children.

#include <platform/window.h>

namespace platform::window {

// True when `parent` is an MDI client: `*result` is then the child it created (or null).
bool CreateAsMdiChild(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int cx,
                      int cy, HWND parent, HINSTANCE instance, LPVOID param, HWND* result);

} // namespace platform::window
