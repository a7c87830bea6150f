#pragma once
// The menu bar in a window's frame: where it is on the screen, as the frame last drew it.

#include <platform/wintypes.h>

namespace platform::menus {
// The screen position of the top-left corner of the menu bar of `hwnd`.
POINT MenuBarOrigin(HWND hwnd);
// Forgets what the bar of a destroyed window remembered.
void ForgetMenuBar(HWND hwnd);
} // namespace platform::menus
