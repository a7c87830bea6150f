#pragma once
// Device contexts on a window's pixels in its top-level surface.

#include "Window.h"

#include <QRegion>

namespace platform::window {

enum class DcArea
{
    Client,    // device (0,0) at the client's top-left, clipped to the client area
    Window,    // device (0,0) at the window's top-left, the whole window
    NonClient, // as Window, less the client area
};

// A DC clipped to what the window may paint (children and siblings clipped by its styles, or by
// `clipChildren` when asked), and further to `limit` (surface coordinates) when that is not empty.
HDC CreateWindowDC(Window* w, DcArea area, const QRegion& limit, bool clipChildren);
HDC CreateWindowDCWithStyles(Window* w, DcArea area, const QRegion& limit, bool clipChildren,
                             bool clipSiblings);
// Releases a DC made above and shows what was drawn.
void ReleaseWindowDC(HDC hdc);
Window* WindowOfDC(HDC hdc);

} // namespace platform::window
