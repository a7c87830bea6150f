#include "SurfaceWindow.h"

#include <platform/input.h>

#include "Keyboard.h"
#include "Mouse.h"
#include "Window.h"

#include "../ole/DragRouter.h"

#include <platform/messages.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace platform::window {

namespace {

int ButtonIndex(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 0;
    case Qt::RightButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    default:
        return -1;
    }
}

UINT KeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    UINT k = 0;
    if (buttons & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        k |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        k |= MK_CONTROL;
    return k;
}

QPoint PosOf(const QSinglePointEvent* e)
{
    QPointF p = e->position();
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

} // namespace

SurfaceWindow::SurfaceWindow(HWND hwnd, const QImage* image) : m_hwnd(hwnd), m_image(image) {}

void SurfaceWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, *m_image);
}

void SurfaceWindow::mousePressEvent(QMouseEvent* e)
{
    platform::window::Window* top = Lookup(m_hwnd);
    int b = ButtonIndex(e->button());
    if (!top || b < 0)
        return;
    MouseButtonState(b, true);
    MouseInput(top, MouseAction::Down, PosOf(e), b, KeysOf(e->buttons(), e->modifiers()), 0);
}

void SurfaceWindow::mouseReleaseEvent(QMouseEvent* e)
{
    platform::window::Window* top = Lookup(m_hwnd);
    int b = ButtonIndex(e->button());
    if (!top || b < 0)
        return;
    MouseButtonState(b, false);
    MouseInput(top, MouseAction::Up, PosOf(e), b, KeysOf(e->buttons(), e->modifiers()), 0);
}

void SurfaceWindow::mouseDoubleClickEvent(QMouseEvent*)
{
    // The layer tells double clicks itself, by class style; Qt's press before this one did the work.
}

void SurfaceWindow::mouseMoveEvent(QMouseEvent* e)
{
    if (platform::window::Window* top = Lookup(m_hwnd))
        MouseInput(top, MouseAction::Move, PosOf(e), 0, KeysOf(e->buttons(), e->modifiers()), 0);
}

void SurfaceWindow::wheelEvent(QWheelEvent* e)
{
    platform::window::Window* top = Lookup(m_hwnd);
    int delta = e->angleDelta().y();
    if (!top || delta == 0)
        return;
    MouseInput(top, MouseAction::Wheel, PosOf(e), 0, KeysOf(e->buttons(), e->modifiers()), delta);
}

namespace {

// A key that comes with Shift or Ctrl held whose own press this window never saw (it went down while
// another window had the keyboard, or input was made without it): the press is given first, so that
// the key state of the messages says what the user holds; such a press is let go again with the first
// key that comes without it.
bool g_caughtUp[2] = {false, false};

void CatchUpModifiers(platform::window::Window* top, Qt::KeyboardModifiers modifiers, UINT vk)
{
    using platform::window::KeyInput;
    struct Modifier
    {
        Qt::KeyboardModifier qt;
        UINT vk;
    };
    const Modifier modifierKeys[2] = {{Qt::ShiftModifier, VK_SHIFT}, {Qt::ControlModifier, VK_CONTROL}};
    for (int i = 0; i < 2; ++i) {
        const Modifier& m = modifierKeys[i];
        if (vk == m.vk || vk == VK_LSHIFT || vk == VK_RSHIFT || vk == VK_LCONTROL || vk == VK_RCONTROL)
            continue;
        bool held = (modifiers & m.qt) != 0;
        bool down = (GetAsyncKeyState(static_cast<int>(m.vk)) & 0x8000) != 0;
        bool alt = (modifiers & Qt::AltModifier) != 0;
        if (held && !down) {
            KeyInput(top, true, m.vk, false, std::wstring(), alt);
            g_caughtUp[i] = true;
        } else if (!held && down && g_caughtUp[i]) {
            KeyInput(top, false, m.vk, false, std::wstring(), alt);
            g_caughtUp[i] = false;
        } else if (!down) {
            g_caughtUp[i] = false;
        }
    }
}

} // namespace

void SurfaceWindow::keyPressEvent(QKeyEvent* e)
{
    if (platform::window::Window* top = Lookup(m_hwnd))
        CatchUpModifiers(top, e->modifiers(), VirtualKeyFromQt(e->key()));
    if (platform::window::Window* top = Lookup(m_hwnd))
        KeyInput(top, true, VirtualKeyFromQt(e->key()), e->isAutoRepeat(), e->text().toStdWString(),
                 (e->modifiers() & Qt::AltModifier) != 0);
}

void SurfaceWindow::keyReleaseEvent(QKeyEvent* e)
{
    if (platform::window::Window* top = Lookup(m_hwnd))
        KeyInput(top, false, VirtualKeyFromQt(e->key()), false, std::wstring(),
                 (e->modifiers() & Qt::AltModifier) != 0);
}

bool SurfaceWindow::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Close:
        // The close box of the window system asks the window, which decides.
        e->ignore();
        PostMessage(m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        platform::ole::SurfaceDragEvent(m_hwnd, e);
        return true;
    default:
        return QRasterWindow::event(e);
    }
}

} // namespace platform::window
