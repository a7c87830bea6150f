#pragma once
// A script that tests hand to the next menu loop (see platform/dialogtesting.h).

#include <platform/wintypes.h>

#include <functional>

namespace platform::menus {
// The script waiting for the next menu loop, taken out (empty when none).
std::function<void(HWND)> TakeMenuScript();
} // namespace platform::menus
