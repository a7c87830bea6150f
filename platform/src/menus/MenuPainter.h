#pragma once
// Measuring and drawing menus in the classic look: pop-ups (with owner-drawn items measured and drawn
// by their owner) and menu bars.

#include "Menu.h"

namespace platform::menus {

HFONT MenuFont(bool bold);

// Lays out the items of a pop-up (item rectangles in its client coordinates) and returns the size of its
// window, frame included. Owner-drawn items not yet measured are measured by `owner`.
SIZE LayoutPopup(Menu* menu, HWND owner);
// The frame width of a pop-up window.
int PopupFrame();
void PaintPopup(Menu* menu, HDC dc, const RECT& client, HWND owner, int selected);

// Lays out a menu bar `width` pixels wide (item rectangles relative to the bar) and returns its height.
int LayoutBar(Menu* menu, int width);
void PaintBar(Menu* menu, HDC dc, const RECT& bar, HWND owner);

} // namespace platform::menus
