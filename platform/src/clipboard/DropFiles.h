#pragma once
// The file drops of the window system, turned into WM_DROPFILES.

#include <platform/wintypes.h>

#include <string>
#include <vector>

class QMimeData;

namespace platform::dragdrop {

// The local files a drag or the clipboard carries, as URLs.
std::vector<std::wstring> FilesOf(const QMimeData* data);
// A new DROPFILES block of the names.
HGLOBAL MakeDropFiles(POINT point, BOOL nonClient, const std::vector<std::wstring>& files);
// Posts WM_DROPFILES to `target` for files dropped at a screen point.
bool PostDrop(HWND target, POINT screen, const std::vector<std::wstring>& files);

} // namespace platform::dragdrop
