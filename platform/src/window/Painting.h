#pragma once
// Finding the next window to paint, for the message loop.

#include "Window.h"

namespace platform::window {

// The first window of the thread that needs WM_PAINT: parents before children, siblings from the bottom
// of the z-order up. Only windows matching the filter (itself or its descendants) count.
Window* FindWindowToPaint(DWORD threadId, HWND filter);

} // namespace platform::window
