#pragma once
// What tests need to drive windows headless: the pixels of a top-level window, input injected at window
// coordinates through the same path the window system's input takes, and pumping the queue until idle.

#include <platform/wintypes.h>

#include <vector>

namespace platform::testing {

// The pixels of the top-level window that holds `hwnd`, as the surface shows them, row by row from the
// top; width and height are those of the top-level window. Empty for an unknown window.
struct WindowPixels
{
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
WindowPixels ReadWindowPixels(HWND hwnd);
// One pixel at client coordinates of `hwnd` (any window in the tree); CLR_INVALID outside the surface.
COLORREF ReadClientPixel(HWND hwnd, int x, int y);

enum class MouseButton
{
    None,
    Left,
    Right,
    Middle
};
// Mouse input at client coordinates of `hwnd`; its top-level window must be shown. Keys held are
// the MK_SHIFT, MK_CONTROL and MK_ALT bits.
void MouseMove(HWND hwnd, int x, int y, UINT keys = 0);
void MouseDown(HWND hwnd, int x, int y, MouseButton button = MouseButton::Left, UINT keys = 0);
void MouseUp(HWND hwnd, int x, int y, MouseButton button = MouseButton::Left, UINT keys = 0);
void MouseClick(HWND hwnd, int x, int y, MouseButton button = MouseButton::Left, UINT keys = 0);
void MouseWheel(HWND hwnd, int x, int y, int delta, UINT keys = 0);
// Keyboard input to the active top-level window: a virtual key and the text it types (may be empty),
// with the modifiers held after it as MK_ bits (a modifier key's own bit is on as it goes down and off
// as it comes up, whatever `keys` says). KeyDown and KeyUp only mark the key as pressed with them; with
// MK_ALT, KeyPress also presses and releases Alt around the key, as a person typing Alt+key does
// (Alt+F opens the F menu, Alt+Space the system menu).
void KeyDown(UINT virtualKey, const wchar_t* text = L"", UINT keys = 0);
void KeyUp(UINT virtualKey, UINT keys = 0);
void KeyPress(UINT virtualKey, const wchar_t* text = L"", UINT keys = 0);
void TypeText(const wchar_t* text);

// Dispatches every message that is there now, and the painting that follows, without waiting for
// timers. Returns the number of messages dispatched. A WM_QUIT met on the way is put back.
int PumpUntilIdle();
// Pumps for the given time, dispatching timers as they fall due.
void PumpFor(DWORD milliseconds);

// Whether the window procedure now running was called for a message taken from the queue (posted), as
// opposed to one sent to it.
bool CurrentMessageIsPosted();

} // namespace platform::testing
