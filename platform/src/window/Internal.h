#pragma once
// Operations that several parts of the window layer share.

#include "Window.h"

#include <QRegion>

namespace platform::window {

// Focus and activation (Focus.cpp).
Window* ActiveWindow();
Window* FocusWindow();
// With `focus`, a window that has no focus in it after WM_ACTIVATE takes the focus itself (SetFocus,
// which places the focus next, activates without).
void ActivateWindow(Window* w, WORD how, bool focus = true);
// Gives the activation to another top-level window when `leaving` is hidden or destroyed.
void ActivateOtherWindow(Window* leaving);
// Moves the focus out of the tree of `root` (to its parent, or nowhere for a top-level window).
void MoveFocusOutOf(Window* root);

// Capture and input state (Mouse.cpp).
void ReleaseCaptureWithin(Window* root);
void ForgetMouseWindow(Window* w);

// Non-client geometry (NonClient.cpp): the client rectangle for a window rectangle.
RECT DefaultClientRect(Window* w, const RECT& windowRect);
LRESULT DefaultHitTest(Window* w, POINT screen);
// The sizes a window may take, as WM_GETMINMAXINFO receives them before the window changes them.
void DefaultMinMaxInfo(Window* w, MINMAXINFO* mmi);
void DefaultNcPaint(Window* w);

// Painting (Painting.cpp).
bool NeedsPaint(const Window* w);
// The core of RedrawWindow: `region` in client coordinates, or the whole client area when null.
void Redraw(Window* w, const QRegion* region, UINT flags);
// Invalidates the part of `parent`'s client area (client coordinates) that a moved or hidden child
// uncovered, with the children there.
void Expose(Window* parent, const QRegion& area);
void UpdateNow(Window* w, bool children);
void EraseNow(Window* w, bool children);
// The pixels a window may paint, in its surface's coordinates.
QRegion VisibleRegion(Window* w, bool client, bool clipChildren, bool clipSiblings);

// Creation and destruction (WindowLifetime.cpp).
void DestroyTree(Window* w);

// The layer's Qt application (GuiApplication.cpp): made when the first surface needs it.
void EnsureGuiApplication();

} // namespace platform::window
