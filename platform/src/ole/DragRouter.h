#pragma once
// Qt's drags over the surfaces of top-level windows, handed to the windows registered as drop targets
// and to the windows that accept files.

#include <platform/wintypes.h>

class QEvent;

namespace platform::ole {

// A drag event (enter, move, leave, drop) on the surface of the top-level window `top`.
void SurfaceDragEvent(HWND top, QEvent* event);
// The window is going: its target is revoked, and a drag over it ends there.
void WindowDestroyed(HWND hwnd);

} // namespace platform::ole
