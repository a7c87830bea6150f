#pragma once
// The Qt window behind a top-level window: draws the surface's image and hands input to the layer.

#include <platform/wintypes.h>

#include <QRasterWindow>

namespace platform::window {

class SurfaceWindow : public QRasterWindow
{
public:
    SurfaceWindow(HWND hwnd, const QImage* image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    HWND m_hwnd;
    const QImage* m_image;
};

} // namespace platform::window
