#pragma once
// Calling window procedures: the one place where a message reaches a window, sent or posted.

#include "Window.h"

namespace platform::window {

// Calls the window's procedure now (a sent message). The window may be destroyed on return.
LRESULT SendTo(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
// Calls it for a message taken from the queue.
LRESULT DispatchTo(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
bool CurrentMessageIsPosted();

} // namespace platform::window
