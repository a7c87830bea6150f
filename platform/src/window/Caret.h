#pragma once
// The caret: one per thread, drawn by inverting its rectangle and blinking by a layer timer.

#include "Window.h"

namespace platform::window {

void HideCaretForPaint(Window* w);
void ShowCaretAfterPaint(Window* w);
void CaretWindowDestroyed(Window* w);

} // namespace platform::window
