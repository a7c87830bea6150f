#include "DeviceContext.h"

namespace platform::gdi {

DeviceContext::DeviceContext(Target target)
    : GdiObject(target == Target::Memory ? ObjectKind::MemoryDc : ObjectKind::Dc), m_target(target)
{
}

DeviceContext::~DeviceContext()
{
    Detach();
}

void DeviceContext::Attach(QImage* image, QPoint origin, const QRegion& limit, bool flipped)
{
    Detach();
    m_image = image;
    m_origin = origin;
    m_limit = limit;
    m_flipped = flipped;
    if (m_image && !m_image->isNull() && m_painter.begin(m_image))
        ApplyBase();
}

void DeviceContext::Detach()
{
    if (m_painter.isActive())
        m_painter.end();
    m_image = nullptr;
}

QPainter* DeviceContext::Painter()
{
    return m_painter.isActive() ? &m_painter : nullptr;
}

QSize DeviceContext::DeviceSize() const
{
    if (!m_image)
        return {};
    return m_image->size();
}

void DeviceContext::ApplyBase()
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.resetTransform();
    m_painter.setClipRegion(m_limit);
    QTransform base;
    if (m_flipped)
        base = QTransform(1, 0, 0, -1, 0, m_image->height());
    base.translate(m_origin.x(), m_origin.y());
    m_painter.setTransform(base);
}

} // namespace platform::gdi
