#pragma once
// Keyboard input from a surface: virtual keys from Qt's keys, the key state, and the text each key
// press typed, which TranslateMessage turns into WM_CHAR.

#include "Window.h"

#include <string>

namespace platform::window {

UINT VirtualKeyFromQt(int qtKey);
int QtKeyFromVirtualKey(UINT vk);
// A key went down or up in a top-level window: WM_(SYS)KEYDOWN/UP posted to the focus window (or to
// the active window when nothing has the focus, as a system key).
void KeyInput(Window* top, bool down, UINT vk, bool autoRepeat, const std::wstring& text, bool alt);
void MouseButtonState(int button, bool down);
// A key or mouse button message of the input queue was taken (or dropped): the calling thread's key
// state (GetKeyState) follows it.
void InputMessageTaken(const MSG& msg);
// The text a key press typed, once; for key messages made by the program, the character the key stands for.
std::wstring TakeKeyText(UINT vk, LPARAM lParam);

} // namespace platform::window
