#pragma once
// The file drops of the window system, turned into WM_DROPFILES.

#include <platform/wintypes.h>

#include <string>
#include <vector>

namespace platform::dragdrop {

// Watches the window system's drag-and-drop events on our surfaces (once).
void WatchDrops();
// The window that takes a drop at a screen point: the deepest window there that accepts files, or its
// nearest ancestor that does; null when none.
HWND DropTargetAt(POINT screen);
// Posts WM_DROPFILES to `target` for files dropped at a screen point.
bool PostDrop(HWND target, POINT screen, const std::vector<std::wstring>& files);

} // namespace platform::dragdrop
