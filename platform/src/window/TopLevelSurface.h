#pragma once
// The Qt surface of one top-level window: the image the layer paints the window's whole tree into, and
// the Qt window that shows it and brings input in.

#include <QCursor>
#include <QImage>
#include <QRect>

#include <memory>

namespace platform::window {

class Window;
class SurfaceWindow;

class TopLevelSurface
{
public:
    explicit TopLevelSurface(Window* window);
    ~TopLevelSurface();
    TopLevelSurface(const TopLevelSurface&) = delete;
    TopLevelSurface& operator=(const TopLevelSurface&) = delete;

    QImage* Image() { return &m_image; }
    // Keeps the pixels that still fit; new ones start in the button-face colour.
    void Resize(QSize size);
    // Screen rectangle of the window.
    void SetGeometry(const QRect& screenRect);
    void Show();
    void Hide();
    void RequestActivate();
    // Shows the pixels of `rect` (surface coordinates) on screen.
    void Flush(const QRect& rect);
    void SetCursor(const QCursor& cursor);
    // The Qt window, made when the surface is first shown; null before.
    SurfaceWindow* QtWindow() { return m_qwindow.get(); }

private:
    void MakeQtWindow();

    Window* m_window;
    QImage m_image;
    QRect m_geometry;
    std::unique_ptr<SurfaceWindow> m_qwindow;
};

} // namespace platform::window
