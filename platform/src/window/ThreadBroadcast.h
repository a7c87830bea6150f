#pragma once
// Telling the calling thread's top-level windows of a change to the system's settings.

#include <platform/wintypes.h>

namespace platform::window {

// Sends (not posts) the message to every top-level window of the calling thread, in z-order; a window
// destroyed by an earlier one's answer is skipped.
void SendToThreadTopLevels(UINT message, WPARAM wParam, LPARAM lParam);

// Invalidates every visible top-level window of the calling thread with its frame and children.
void RepaintThreadTopLevels();

} // namespace platform::window
