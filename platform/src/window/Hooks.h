#pragma once
// The window layer's side of the hooks (see platform/hooks.h).

#include <platform/wintypes.h>

namespace platform::window {
bool HasHooks(int id);
LRESULT CallHooks(int id, int code, WPARAM wParam, LPARAM lParam);
} // namespace platform::window
