/*
 * Holds the image a top-level window is painted into and the Qt window that shows it. The image
 * exists from construction on, so painting works before the first Show makes the Qt window; until
 * then, size and position are just remembered. The Qt window keeps a pointer to m_image, so Resize
 * replaces the content of that member and the pointer stays good.
 */
#include "TopLevelSurface.h"

#include "SurfaceWindow.h"
#include "Window.h"

#include <platform/sysmetrics.h>

#include <QPainter>

namespace platform::window {

namespace {

QColor FaceColour()
{
    COLORREF c = GetSysColor(COLOR_BTNFACE);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

TopLevelSurface::TopLevelSurface(Window* window) : m_window(window)
{
    m_geometry = ToQRect(window->windowRect);
    Resize(m_geometry.size());
}

// Defined here because the unique_ptr needs the full SurfaceWindow type, which the header merely
// declares.
TopLevelSurface::~TopLevelSurface() = default;

void TopLevelSurface::Resize(QSize size)
{
    // A window of size 0 by 0 still gets a 1 by 1 image, since a QImage without pixels cannot be
    // painted on.
    size = size.expandedTo(QSize(1, 1));
    if (m_image.size() == size)
        return;
    QImage next(size, QImage::Format_RGB32);
    next.fill(FaceColour());
    if (!m_image.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, m_image);
    }
    m_image = std::move(next);
    if (m_qwindow)
        m_qwindow->resize(size);
}

void TopLevelSurface::SetGeometry(const QRect& screenRect)
{
    m_geometry = screenRect;
    Resize(screenRect.size());
    if (m_qwindow)
        m_qwindow->setGeometry(QRect(screenRect.topLeft(), m_image.size()));
}

void TopLevelSurface::MakeQtWindow()
{
    if (m_qwindow)
        return;
    m_qwindow = std::make_unique<SurfaceWindow>(m_window->handle, &m_image);
    m_qwindow->setFlags(Qt::Window | Qt::FramelessWindowHint);
    m_qwindow->setGeometry(QRect(m_geometry.topLeft(), m_image.size()));
}

void TopLevelSurface::Show()
{
    MakeQtWindow();
    m_qwindow->show();
}

void TopLevelSurface::Hide()
{
    if (m_qwindow)
        m_qwindow->hide();
}

void TopLevelSurface::RequestActivate()
{
    if (m_qwindow && m_qwindow->isVisible())
        m_qwindow->requestActivate();
}

void TopLevelSurface::Flush(const QRect& rect)
{
    if (m_qwindow && m_qwindow->isVisible())
        m_qwindow->update(rect);
}

void TopLevelSurface::SetCursor(const QCursor& cursor)
{
    if (m_qwindow)
        m_qwindow->setCursor(cursor);
}

} // namespace platform::window
