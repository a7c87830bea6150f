/*
 * Replays a picture's items in their stored order, so later ones cover earlier ones. PaintMetafile
 * maps the frame onto the target and clips to it; each item is then painted in picture units by
 * the function for its kind, on top of that transform. Clips and transforms set for one item are
 * undone before the next.
 */
#include "QdeMetafilePainter.h"

#include "QdeGuiApplication.h"
#include "QdeQtPath.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace qde {

namespace {

QColor Color(COLORREF c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void PaintShape(QPainter& p, const QdeMfItem& item)
{
    QPainterPath path;
    if (!BuildQtPath(item.points.data(), item.types.data(), static_cast<int>(item.points.size()), path))
        return;
    path.setFillRule(item.winding ? Qt::WindingFill : Qt::OddEvenFill);
    // A negative hatch means a solid brush; otherwise it is an index into kHatches.
    if (item.fill && item.brushHatch < 0) {
        p.fillPath(path, Color(item.brushColor));
    } else if (item.fill) {
        static const Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        if (item.hatchOpaque)
            p.fillPath(path, Color(item.backColor));
        // Hatch lines keep their spacing on the device, as the platform draws them.
        QBrush hatch(Color(item.brushColor), kHatches[item.brushHatch]);
        // The painter applies its own transform to the brush as well, and the inverse cancels it:
        // at a scale of 4 the pattern is first shrunk to a quarter.
        hatch.setTransform(p.worldTransform().inverted());
        p.fillPath(path, hatch);
    }
    if (item.stroke) {
        QPen pen(Color(item.penColor), item.penWidth);
        // A width of 0 gives a line one device pixel wide at any scale; positive widths are in
        // picture units and grow with the picture.
        pen.setCosmetic(item.penWidth <= 0);
        static const Qt::PenStyle kDashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                               Qt::DashDotDotLine};
        pen.setStyle(kDashes[std::clamp(item.penDash, 0, 4)]);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.strokePath(path, pen);
    }
}

void PaintText(QPainter& p, const QdeMfItem& item)
{
    // Written as a negation so that a NaN height is turned away too.
    if (!(item.fontHeight > 0) || !EnsureGuiApplication())
        return;
    // Laid out at a fixed pixel size and scaled, so that tiny or huge picture units work alike.
    constexpr double kPx = 100.0;
    QFont font(item.face.empty() ? QStringLiteral("Liberation Sans") : QString::fromStdWString(item.face));
    font.setPixelSize(static_cast<int>(kPx));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(item.weight > 0 ? item.weight : 400, 100, 900)));
    font.setItalic(item.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QString text = QString::fromStdWString(item.text);
    const QFontMetricsF metrics(font);
    double x = 0, y = 0;
    // drawText takes the left end of the baseline, so x and y shift the text from there.
    // Horizontally 6 centres, 2 ends the text at the origin and the rest start there; vertically 0
    // hangs the text below the origin, 8 stands it above, and the rest put the baseline on it.
    const int h = item.align & 6, v = item.align & 24;
    if (h == 6)
        x = -metrics.horizontalAdvance(text) / 2;
    else if (h == 2)
        x = -metrics.horizontalAdvance(text);
    if (v == 0)
        y = metrics.ascent();
    else if (v == 8)
        y = -metrics.descent();
    p.save();
    p.translate(item.origin.x, item.origin.y);
    // The text turns about its origin, and x and y, measured at 100 pixels, are scaled with it. At
    // a font height of 12 the scale is 0.12, so a centred text 250 wide starts 125 * 0.12 = 15
    // units before the origin.
    p.rotate(item.angle);
    p.scale(item.fontHeight / kPx, item.fontHeight / kPx);
    p.setFont(font);
    p.setPen(Color(item.textColor));
    p.drawText(QPointF(x, y), text);
    p.restore();
}

void PaintBitmap(QPainter& p, const QdeMfItem& item)
{
    if (item.points.size() < 3 || item.width <= 0 || item.height <= 0 ||
        item.pixels.size() < static_cast<size_t>(item.width) * item.height)
        return;
    // The image wraps the item's pixels without copying them, hence the size check above; it is
    // used only within this call.
    const QImage image(reinterpret_cast<const uchar*>(item.pixels.data()), item.width, item.height,
                       item.width * 4, QImage::Format_ARGB32);
    const PointQde& o = item.points[0];
    const PointQde& r = item.points[1];
    const PointQde& d = item.points[2];
    // The points say where the top left, top right and bottom left corners go, so a bitmap may be
    // turned, mirrored or slanted. With the first two at x 10 and 30 and a width of 40, each pixel
    // is half a unit wide.
    const QTransform place((r.x - o.x) / item.width, (r.y - o.y) / item.width, (d.x - o.x) / item.height,
                           (d.y - o.y) / item.height, o.x, o.y);
    p.save();
    p.setWorldTransform(place, true);
    p.drawImage(QPointF(0, 0), image);
    p.restore();
}

} // namespace

void PaintMetafile(QPainter& painter, const QdeMetafile& picture, const RectQde& target)
{
    const RectQde& f = picture.frame;
    // An empty or NaN frame has no scale, and the divisions below need a width and height above
    // zero.
    if (!(f.Width() > 0) || !(f.Height() > 0))
        return;
    const double sx = target.Width() / f.Width(), sy = target.Height() / f.Height();
    painter.save();
    // A frame from 100 to 300 put on a target from 10 to 60 gets the scale 0.25 and the shift 10 -
    // 25 = -15, so 100 lands on 10 and 300 on 60.
    painter.setWorldTransform(QTransform(sx, 0, 0, sy, target.left - f.left * sx, target.top - f.top * sy),
                              true);
    painter.setClipRect(QRectF(f.left, f.top, f.Width(), f.Height()), Qt::IntersectClip);
    for (const QdeMfItem& item : picture.items) {
        if (item.clipped) {
            // Within the frame, so that the device sees only sizes of the target rectangle.
            const QRectF clip = QRectF(item.clip.left, item.clip.top, item.clip.Width(), item.clip.Height())
                                    .intersected(QRectF(f.left, f.top, f.Width(), f.Height()));
            // Skipped before the save, so that saves and restores stay paired.
            if (!clip.isValid())
                continue;
            painter.save();
            painter.setClipRect(clip, Qt::IntersectClip);
        }
        switch (item.kind) {
        case QdeMfItem::Kind::Shape:
            PaintShape(painter, item);
            break;
        case QdeMfItem::Kind::Text:
            PaintText(painter, item);
            break;
        case QdeMfItem::Kind::Bitmap:
            PaintBitmap(painter, item);
            break;
        }
        if (item.clipped)
            painter.restore();
    }
    painter.restore();
}

} // namespace qde
