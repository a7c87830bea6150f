/*
 * Drives windows from tests by sending synthetic Qt mouse, wheel and key events to the Qt window
 * behind a handle, and reads pixels back from its surface image. Mouse input takes client
 * coordinates and is mapped to the surface of the top-level window, while key input goes to
 * whatever window is active. Events are delivered synchronously, but messages they queue run only
 * when PumpUntilIdle or PumpFor is called. The set of held buttons is shared by all mouse and
 * wheel calls, so presses and releases have to be paired.
 */
#include "Dispatch.h"
#include "Keyboard.h"
#include "MessageQueue.h"
#include "Mouse.h"
#include "SurfaceWindow.h"
#include "Timers.h"
#include "TopLevelSurface.h"
#include "Window.h"

#include <platform/input.h>
#include <platform/system.h>
#include <platform/windowtesting.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace platform::testing {

using namespace platform::window;

namespace {

// Buttons currently down, kept between calls because a Qt mouse event reports the whole set as
// well as the button that changed.
Qt::MouseButtons g_held;

Qt::MouseButton QtButton(MouseButton b)
{
    switch (b) {
    case MouseButton::Left:
        return Qt::LeftButton;
    case MouseButton::Right:
        return Qt::RightButton;
    case MouseButton::Middle:
        return Qt::MiddleButton;
    default:
        return Qt::NoButton;
    }
}

Qt::KeyboardModifiers Modifiers(UINT keys)
{
    Qt::KeyboardModifiers m;
    if (keys & MK_SHIFT)
        m |= Qt::ShiftModifier;
    if (keys & MK_CONTROL)
        m |= Qt::ControlModifier;
    if (keys & MK_ALT)
        m |= Qt::AltModifier;
    return m;
}

// The MK_ bit of a modifier key. A Qt key event of a modifier key carries the modifiers from before it,
// and reports them with the key's own modifier toggled.
UINT OwnModifier(UINT vk)
{
    return vk == VK_SHIFT ? MK_SHIFT : vk == VK_CONTROL ? MK_CONTROL : vk == VK_MENU ? MK_ALT : 0;
}

// The Qt window of the top-level window of `hwnd` and the surface position of a client point.
SurfaceWindow* Target(HWND hwnd, int x, int y, QPointF* local, QPointF* global)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop())
        return nullptr;
    Window* top = w->TopLevel();
    if (!top->surface || !top->surface->QtWindow())
        return nullptr;
    // Half a pixel is added to aim at the pixel's centre. Client point (3, 4) in a window whose
    // client origin is (10, 20) gives local (13.5, 24.5); with the top-level window at (100, 50),
    // global is (113.5, 74.5).
    QPoint p = w->ClientOriginOnSurface() + QPoint(x, y);
    *local = QPointF(p) + QPointF(0.5, 0.5);
    *global = QPointF(top->windowRect.left + p.x(), top->windowRect.top + p.y()) + QPointF(0.5, 0.5);
    return top->surface->QtWindow();
}

void SendMouse(QEvent::Type type, HWND hwnd, int x, int y, MouseButton button, UINT keys)
{
    QPointF local, global;
    SurfaceWindow* target = Target(hwnd, x, y, &local, &global);
    if (!target)
        return;
    Qt::MouseButton b = QtButton(button);
    // The set is updated before the event is built: Qt expects a press to include its own button
    // and a release to leave it out. Without a target this point is not reached and the set stays
    // unchanged.
    if (type == QEvent::MouseButtonPress)
        g_held |= b;
    else if (type == QEvent::MouseButtonRelease)
        g_held &= ~b;
    QMouseEvent e(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : b, g_held,
                  Modifiers(keys));
    QCoreApplication::sendEvent(target, &e);
}

// Key events need an active window with a surface; otherwise the key calls do nothing.
QWindow* KeyTarget()
{
    HWND active = GetActiveWindow();
    Window* w = Lookup(active);
    if (!w || !w->surface)
        return nullptr;
    return w->surface->QtWindow();
}

// Letters map to their uppercase code, and only capitals ask for Shift: 'a' gives 'A' with no
// keys, 'A' gives 'A' with MK_SHIFT. Zero means there is no mapping.
UINT VirtualKeyOfChar(wchar_t ch, UINT* keys)
{
    *keys = 0;
    if (ch >= L'a' && ch <= L'z')
        return static_cast<UINT>(ch - L'a' + 'A');
    if (ch >= L'A' && ch <= L'Z') {
        *keys = MK_SHIFT;
        return static_cast<UINT>(ch);
    }
    if (ch >= L'0' && ch <= L'9')
        return static_cast<UINT>(ch);
    switch (ch) {
    case L' ':
        return VK_SPACE;
    case L'\r':
    case L'\n':
        return VK_RETURN;
    case L'\t':
        return VK_TAB;
    case L'-':
        return VK_OEM_MINUS;
    case L'+':
        return VK_OEM_PLUS;
    case L',':
        return VK_OEM_COMMA;
    case L'.':
        return VK_OEM_PERIOD;
    default:
        return 0;
    }
}

} // namespace

// Captures the whole top-level window even when given a child. The result stays as constructed if
// there is no surface.
WindowPixels ReadWindowPixels(HWND hwnd)
{
    WindowPixels out;
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop() || !w->TopLevel()->surface)
        return out;
    const QImage* image = w->TopLevel()->surface->Image();
    out.width = w->TopLevel()->Width();
    out.height = w->TopLevel()->Height();
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // The image can be smaller than the window; pixels beyond its edge are reported as
            // black.
            QRgb c = (x < image->width() && y < image->height()) ? image->pixel(x, y) : 0;
            out.pixels[static_cast<size_t>(y) * out.width + x] = RGB(qRed(c), qGreen(c), qBlue(c));
        }
    return out;
}

// Takes client coordinates. The failure value cannot be mistaken for a colour, since RGB leaves
// the top byte zero.
COLORREF ReadClientPixel(HWND hwnd, int x, int y)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop() || !w->TopLevel()->surface)
        return 0xFFFFFFFF;
    const QImage* image = w->TopLevel()->surface->Image();
    QPoint p = w->ClientOriginOnSurface() + QPoint(x, y);
    if (!image->rect().contains(p))
        return 0xFFFFFFFF;
    QRgb c = image->pixel(p);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

void MouseMove(HWND hwnd, int x, int y, UINT keys)
{
    SendMouse(QEvent::MouseMove, hwnd, x, y, MouseButton::None, keys);
}

void MouseDown(HWND hwnd, int x, int y, MouseButton button, UINT keys)
{
    SendMouse(QEvent::MouseButtonPress, hwnd, x, y, button, keys);
}

void MouseUp(HWND hwnd, int x, int y, MouseButton button, UINT keys)
{
    SendMouse(QEvent::MouseButtonRelease, hwnd, x, y, button, keys);
}

void MouseClick(HWND hwnd, int x, int y, MouseButton button, UINT keys)
{
    MouseDown(hwnd, x, y, button, keys);
    MouseUp(hwnd, x, y, button, keys);
}

void MouseWheel(HWND hwnd, int x, int y, int delta, UINT keys)
{
    QPointF local, global;
    SurfaceWindow* target = Target(hwnd, x, y, &local, &global);
    if (!target)
        return;
    // The delta is passed as Qt's vertical angle delta, where 120 is one notch of a common wheel;
    // the pixel delta is left empty.
    QWheelEvent e(local, global, QPoint(), QPoint(0, delta), g_held, Modifiers(keys), Qt::NoScrollPhase,
                  false);
    QCoreApplication::sendEvent(target, &e);
}

void KeyDown(UINT virtualKey, const wchar_t* text, UINT keys)
{
    QWindow* target = KeyTarget();
    if (!target)
        return;
    // The key's own modifier is removed on press and added on release, so callers need not care:
    // KeyDown(VK_SHIFT, L"", MK_SHIFT) carries no modifier, and KeyUp(VK_SHIFT, 0) carries Shift.
    QKeyEvent e(QEvent::KeyPress, QtKeyFromVirtualKey(virtualKey), Modifiers(keys & ~OwnModifier(virtualKey)),
                QString::fromWCharArray(text ? text : L""));
    QCoreApplication::sendEvent(target, &e);
}

void KeyUp(UINT virtualKey, UINT keys)
{
    QWindow* target = KeyTarget();
    if (!target)
        return;
    QKeyEvent e(QEvent::KeyRelease, QtKeyFromVirtualKey(virtualKey),
                Modifiers(keys | OwnModifier(virtualKey)));
    QCoreApplication::sendEvent(target, &e);
}

// With MK_ALT the Alt key itself is pressed first and released last, as on a keyboard. Shift and
// Control are only reported as modifiers, so a caller who wants their key events sends them, as
// TypeText does.
void KeyPress(UINT virtualKey, const wchar_t* text, UINT keys)
{
    bool alt = (keys & MK_ALT) && virtualKey != VK_MENU;
    if (alt)
        KeyDown(VK_MENU, L"", MK_ALT);
    KeyDown(virtualKey, text, keys);
    KeyUp(virtualKey, keys);
    if (alt)
        KeyUp(VK_MENU, keys & ~MK_ALT);
}

void TypeText(const wchar_t* text)
{
    for (const wchar_t* p = text; p && *p; ++p) {
        UINT keys = 0;
        UINT vk = VirtualKeyOfChar(*p, &keys);
        wchar_t one[2] = {*p, 0};
        if (keys & MK_SHIFT)
            KeyDown(VK_SHIFT, L"", 0);
        // A character with no mapping goes out under VK_SPACE but keeps its own text. For 'A' the
        // sequence is Shift down, A down, A up, Shift up.
        KeyPress(vk ? vk : VK_SPACE, one, keys);
        if (keys & MK_SHIFT)
            KeyUp(VK_SHIFT, 0);
    }
}

// Returns the number of messages dispatched, not counting WM_QUIT.
int PumpUntilIdle()
{
    int count = 0;
    // The limit ends the loop even if handlers keep posting new messages.
    for (int guard = 0; guard < 100000; ++guard) {
        // Qt runs first on each turn, so messages its events queue are seen by the peek below.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD))
            break;
        if (msg.message == WM_QUIT) {
            // WM_QUIT goes back to the front so that the message loop that owns it still receives
            // it.
            MessageQueue::Current().PushFront(msg);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++count;
    }
    return count;
}

void PumpFor(DWORD milliseconds)
{
    ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        PumpUntilIdle();
        ULONGLONG now = GetTickCount64();
        if (now >= end)
            break;
        long long wait = static_cast<long long>(end - now);
        long long due = NextTimerDue();
        // Sleeps until the deadline or the next timer, whichever is sooner: 50 ms left and a timer
        // due in 20 gives 20, and an overdue timer gives 0. A negative due time leaves the wait at
        // the full remainder.
        if (due >= 0)
            wait = std::min<long long>(wait, std::max<long long>(0, due - static_cast<long long>(now)));
        MessageQueue::Current().Wait(wait);
    }
}

// The qualified name matters: unqualified, the call would find this function again and recurse
// without end.
bool CurrentMessageIsPosted()
{
    return platform::window::CurrentMessageIsPosted();
}

} // namespace platform::testing
