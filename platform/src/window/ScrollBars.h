#pragma once
// The window's own scroll bars (WS_HSCROLL, WS_VSCROLL): their state, drawing and mouse tracking.

#include "Window.h"

namespace platform::window {

void PaintScrollBar(Window* w, HDC windowDC, int bar, const RECT& rect);
// Follows a press on a window scroll bar, sending WM_HSCROLL or WM_VSCROLL until the button comes up.
void TrackScrollBar(Window* w, int bar, POINT screen);

} // namespace platform::window
