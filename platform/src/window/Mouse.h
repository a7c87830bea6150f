#pragma once
// Mouse input from a surface: finding the window under the mouse or the capture window, hit testing,
// the cursor, activation by click, double clicks and mouse tracking.

#include "Window.h"

#include <QPoint>

namespace platform::window {

enum class MouseAction
{
    Move,
    Down,
    Up,
    Wheel
};

// `button` 0 left, 1 right, 2 middle; `keys` the MK_ bits held (buttons and modifiers).
void MouseInput(Window* top, MouseAction action, QPoint surfacePos, int button, UINT keys, int wheelDelta);

// Sends WM_PARENTNOTIFY for a button press taken from the queue, as the press is delivered.
void NotifyParentsOfPress(const MSG& msg);

} // namespace platform::window
