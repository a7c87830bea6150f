#pragma once
// Cursor objects: the standard shapes and cursors made from pictures (by the resource loader).

#include <platform/wintypes.h>

#include <QCursor>
#include <QImage>

namespace platform::window {

HCURSOR CreateCursorFromImage(const QImage& image, QPoint hotSpot);
// Cursors of modules come from the resource loader, which registers itself here.
using CursorLoader = HCURSOR (*)(HINSTANCE instance, LPCWSTR name);
void SetCursorLoader(CursorLoader loader);
// The Qt cursor for a handle; false for a handle that is not a cursor of ours.
bool QtCursorOf(HCURSOR cursor, QCursor* out);
// Shows the current cursor over the window under the mouse.
void ApplyCursor();
void SetCursorWindow(HWND topLevel);

} // namespace platform::window
