#pragma once
// A window's system menu, opened from its caption icon or with Alt+Space.

#include <platform/wintypes.h>

namespace platform::menus {
// Opens the system menu of `hwnd` under its caption icon and runs the menu loop; the choice is posted
// to the window as WM_SYSCOMMAND.
void TrackSystemMenu(HWND hwnd);
} // namespace platform::menus
