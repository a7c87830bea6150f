#include "ShapePainter.h"

#include "GdiBrush.h"
#include "GdiPen.h"
#include "Raster.h"

namespace platform::gdi {

bool HasVisiblePen(const DeviceContext& dc)
{
    return dc.State().pen && !dc.State().pen->IsNull() && dc.State().rop2 != R2_NOP;
}

bool HasThinPen(const DeviceContext& dc)
{
    return HasVisiblePen(dc) && DevicePenWidth(dc, dc.State().pen) <= 1;
}

void FillDevicePath(DeviceContext& dc, const QPainterPath& path)
{
    const PatternSource pattern(dc, dc.State().brush);
    if (pattern.IsNull() || dc.State().rop2 == R2_NOP)
        return;
    const QRectF bounds = path.boundingRect();
    const QRect box = bounds.toAlignedRect();
    // Rectangles are filled exactly by the raster code; anything else by the painter.
    if (path.elementCount() == 5 && path == [&] {
            QPainterPath rect;
            rect.addRect(QRectF(box));
            return rect;
        }()) {
        FillRop2(dc, QRegion(box) & dc.EffectiveClip(), pattern);
        return;
    }
    QPainter* painter = dc.Painter();
    if (!painter)
        return;
    QColor color;
    QBrush brush = pattern.ToQBrush();
    if (!ApplyMixMode(*painter, dc.State().rop2, color))
        return;
    if (color.isValid())
        brush = QBrush(color);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawPath(path);
}

void StrokeDevicePath(DeviceContext& dc, const QPainterPath& path)
{
    if (!HasVisiblePen(dc))
        return;
    QPainter* painter = dc.Painter();
    if (!painter)
        return;
    const GdiPen* pen = dc.State().pen;
    const int width = DevicePenWidth(dc, pen);
    QPen qpen = ToQPen(dc, pen, width <= 1 ? 0.0 : width);
    QColor color;
    if (!ApplyMixMode(*painter, dc.State().rop2, color))
        return;
    if (color.isValid())
        qpen.setColor(color);
    painter->setPen(qpen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
}

void StrokeDevicePolyline(DeviceContext& dc, const QPolygon& points, bool closed)
{
    if (!HasVisiblePen(dc) || points.size() < 2)
        return;
    if (HasThinPen(dc)) {
        const ClipRects clip(dc.EffectiveClip());
        dc.styleCounter = 0;
        for (int i = 0; i + 1 < points.size(); ++i)
            DrawCosmeticLine(dc, clip, points[i], points[i + 1], dc.State().pen);
        if (closed && points.first() != points.last())
            DrawCosmeticLine(dc, clip, points.last(), points.first(), dc.State().pen);
        return;
    }
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    if (closed)
        path.closeSubpath();
    StrokeDevicePath(dc, path);
}

} // namespace platform::gdi
