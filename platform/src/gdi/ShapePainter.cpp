/*
 * Draws filled shapes and outlines, given in device coordinates, with the brush, pen and mix mode
 * held in the DC's state. A paged DC goes to FillOnPaper or StrokeOnPaper, where the mix is worked
 * out as ink. On other DCs, whole-pixel rectangles and thin polylines go to raster code that is
 * handed the clip, and the rest goes through the DC's QPainter once ApplyMixMode has accepted the
 * mode. A null brush or pen, or R2_NOP, ends the call before drawing.
 */
#include "ShapePainter.h"

#include "GdiBrush.h"
#include "GdiPen.h"
#include "Raster.h"

namespace platform::gdi {

namespace {

// Outlines on a printer's page: thin pens are one device pixel wide, with their dashes stretched from
// screen pixels to the device's resolution so that they look the same on paper.
void StrokeOnPaper(DeviceContext& dc, const QPainterPath& path)
{
    QPainter* painter = dc.Painter();
    if (!painter)
        return;
    const GdiPen* pen = dc.State().pen;
    const int mode = dc.State().rop2;
    const QRgb color = PenColor(dc, pen);
    QRgb ink = 0;
    // The mix is evaluated over white and over black, and InkOnPaper turns the two results into
    // one ink; when it returns false, nothing is stroked.
    if (!InkOnPaper(Rop2(mode, color, 0xFFFFFFFFu), Rop2(mode, color, 0xFF000000u), ink))
        return;
    const int width = DevicePenWidth(dc, pen);
    QPen qpen = ToQPen(dc, pen, width);
    qpen.setColor(QColor::fromRgb(ink));
    painter->setBrush(Qt::NoBrush);
    if (width <= 1) {
        const std::vector<int> dashes = CosmeticDashes(pen);
        if (!dashes.empty()) {
            // Qt counts dash lengths in pen widths, here one device pixel. At 600 dpi the scale is
            // 6.25, so a dash of 3 becomes 18.75.
            const double scale = dc.LogPixels() / 96.0;
            QList<qreal> pattern;
            for (int d : dashes)
                pattern << d * scale;
            qpen.setDashPattern(pattern);
            QRgb gapInk = 0;
            const QRgb background = ToQRgb(dc.State().bkColor);
            if (dc.State().bkMode != TRANSPARENT && InkOnPaper(Rop2(mode, background, 0xFFFFFFFFu),
                                                               Rop2(mode, background, 0xFF000000u), gapInk)) {
                // The solid copy goes down first in the background ink, so the dashes drawn over
                // it leave that ink showing in their gaps.
                QPen gaps(qpen);
                gaps.setStyle(Qt::SolidLine);
                gaps.setColor(QColor::fromRgb(gapInk));
                painter->setPen(gaps);
                painter->drawPath(path);
            }
        }
    }
    painter->setPen(qpen);
    painter->drawPath(path);
}

} // namespace

bool HasVisiblePen(const DeviceContext& dc)
{
    return dc.State().pen && !dc.State().pen->IsNull() && dc.State().rop2 != R2_NOP;
}

// Also false when nothing would be drawn, so false alone does not mean a wide pen.
bool HasThinPen(const DeviceContext& dc)
{
    return HasVisiblePen(dc) && DevicePenWidth(dc, dc.State().pen) <= 1;
}

void FillDevicePath(DeviceContext& dc, const QPainterPath& path)
{
    const PatternSource pattern(dc, dc.State().brush);
    if (pattern.IsNull() || dc.State().rop2 == R2_NOP)
        return;
    if (dc.IsPaged()) {
        const int mode = dc.State().rop2;
        FillOnPaper(dc, path, pattern, [mode](QRgb p, QRgb d) { return Rop2(mode, p, d); });
        return;
    }
    const QRectF bounds = path.boundingRect();
    // toAlignedRect grows outward to whole pixels, so only a rectangle already on integer
    // coordinates matches the rebuilt path. One spanning 10.5 to 20.5 gives 10 to 21, fails the
    // comparison and goes to the painter.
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
    // A valid colour from ApplyMixMode replaces the whole brush, pattern included.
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
    if (dc.IsPaged()) {
        StrokeOnPaper(dc, path);
        return;
    }
    QPainter* painter = dc.Painter();
    if (!painter)
        return;
    const GdiPen* pen = dc.State().pen;
    const int width = DevicePenWidth(dc, pen);
    // In Qt, width 0 means a cosmetic line, one pixel wide under any transform.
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
    if (dc.IsPaged()) {
        // Through the pixel centres, as the raster line runs on a screen.
        QPainterPath path;
        path.addPolygon(QPolygonF(points).translated(0.5, 0.5));
        if (closed)
            path.closeSubpath();
        StrokeOnPaper(dc, path);
        return;
    }
    if (HasThinPen(dc)) {
        const ClipRects clip(dc.EffectiveClip());
        // Reset once per outline rather than per segment, so the count is not restarted at each
        // corner.
        dc.styleCounter = 0;
        for (int i = 0; i + 1 < points.size(); ++i)
            DrawCosmeticLine(dc, clip, points[i], points[i + 1], dc.State().pen);
        // Skipped when the last point already repeats the first, which would add a zero-length
        // segment.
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
