#pragma once
// The non-client area in the classic look: frame, caption with its buttons, menu bar, edges and the
// window's scroll bars, laid out in window coordinates (0,0 at the window's top-left corner).

#include "Window.h"

namespace platform::window {

struct FrameLayout
{
    int frameX = 0; // frame width on each side
    int frameY = 0;
    RECT caption{}; // empty without a caption
    RECT sysMenu{}; // the caption's icon box
    RECT closeBox{};
    RECT maxBox{};
    RECT minBox{};
    RECT menuBar{};   // empty without a menu bar
    RECT edgeOuter{}; // inside the caption and menu: where client and static edges are drawn
    int edge = 0;     // width of the client or static edge
    RECT vscroll{};
    RECT hscroll{};
    RECT sizeBox{}; // the corner between two scroll bars
    RECT client{};
};

FrameLayout LayoutFrame(const Window* w, int width, int height);

// The menu bar belongs to the menus; they tell the frame how tall it is and draw it.
struct MenuBarHooks
{
    int (*height)(HWND hwnd, int width) = nullptr;
    void (*paint)(HWND hwnd, HDC windowDC, const RECT& bar) = nullptr;
};
void SetMenuBarHooks(const MenuBarHooks& hooks);

} // namespace platform::window
