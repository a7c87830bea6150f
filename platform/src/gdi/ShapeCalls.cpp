// Pixels, lines, shapes and paths.

#include "DeviceContext.h"
#include "GdiBrush.h"
#include "GdiPen.h"
#include "GdiRegion.h"
#include "Raster.h"
#include "ShapePainter.h"

#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdiregion.h>

#include <QPainterPathStroker>

#include <cmath>

using namespace platform::gdi;

namespace {

// Maps each point on its own to whole device pixels, for use where an outline is drawn from device
// points.
QPolygon DevicePoints(const DeviceContext& dc, const POINT* points, int count)
{
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << dc.ToDevice(QPoint(points[i].x, points[i].y));
    return polygon;
}

Qt::FillRule FillRule(const DeviceContext& dc)
{
    return dc.State().polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
}

// Draws or records a polyline in logical coordinates.
void Polyline(DeviceContext& dc, const QPolygon& logical, bool closed)
{
    // An open path collects logical coordinates and draws nothing; the mapping to the device waits
    // until TakePath. The polygon must have at least one point, because first() is read unchecked.
    if (dc.pathOpen) {
        dc.path.moveTo(logical.first());
        for (int i = 1; i < logical.size(); ++i)
            dc.path.lineTo(logical[i]);
        if (closed)
            dc.path.closeSubpath();
        return;
    }
    QPolygon device;
    for (const QPoint& p : logical)
        device << dc.ToDevice(p);
    // Points are mapped to whole pixels before stroking, so the stroke works on device positions.
    StrokeDevicePolyline(dc, device, closed);
}

// Fills then outlines a closed figure given as a logical path; `rectangle` marks the exact case.
void Shape(DeviceContext& dc, const QPainterPath& logical)
{
    if (dc.pathOpen) {
        dc.path.addPath(logical);
        return;
    }
    // The outline comes after the fill so that it lies on top. Both use the same mapped path.
    const QPainterPath device = dc.LogicalToDevice().map(logical);
    FillDevicePath(dc, device);
    StrokeDevicePath(dc, device);
}

// Holds both results of DeviceBox. Rectangle uses the device rectangle only when aligned is true
// and otherwise goes back to the logical corners.
struct Box
{
    QRect device; // exclusive bounds, normalised
    bool aligned;
};

Box DeviceBox(const DeviceContext& dc, int left, int top, int right, int bottom)
{
    Box box;
    box.aligned = dc.ToDeviceRect(RECT{left, top, right, bottom}, box.device);
    return box;
}

// Gives degrees from -180 to 180. The y difference is reversed because device y grows downwards,
// so a point straight above the centre is at 90, as QPainterPath counts angles.
double AngleOf(QPointF centre, QPointF point)
{
    return std::atan2(centre.y() - point.y(), point.x() - centre.x()) * 180.0 / M_PI;
}

// The start angle and sweep (degrees, counter-clockwise positive on the device) of an arc of the box
// from the radial through `start` to the radial through `end`, in the DC's arc direction.
void ArcAngles(const DeviceContext& dc, const QRectF& deviceBox, QPoint start, QPoint end, double& startAngle,
               double& sweep)
{
    const QPointF centre = deviceBox.center();
    const QPointF s = dc.ToDeviceF(QPointF(start));
    const QPointF e = dc.ToDeviceF(QPointF(end));
    // Radials are taken on the circle the ellipse is squeezed from.
    const double sx = deviceBox.width() > 0 ? deviceBox.height() / deviceBox.width() : 1.0;
    auto angle = [&](QPointF p) {
        return AngleOf(QPointF(centre.x() * sx, centre.y()), QPointF(p.x() * sx, p.y()));
    };
    startAngle = angle(s);
    const double endAngle = angle(e);
    bool counterClockwise = dc.State().arcDirection == AD_COUNTERCLOCKWISE;
    // A mapping with a negative determinant mirrors the picture, so a turn that is
    // counter-clockwise in logical space runs clockwise on the device.
    if (dc.LogicalToDevice().determinant() < 0)
        counterClockwise = !counterClockwise;
    // The loops bring the sweep into the wanted direction, and equal angles become a full turn.
    // From 170 to -170 the difference is -340: counter-clockwise this becomes 20, while clockwise
    // it stays -340.
    double difference = endAngle - startAngle;
    if (counterClockwise) {
        while (difference <= 0)
            difference += 360;
        sweep = difference;
    } else {
        while (difference >= 0)
            difference -= 360;
        sweep = difference;
    }
}

// Shared by the arc calls, with kind choosing how the curve is finished. The path is built in
// device coordinates because the angles are measured there.
bool ArcShape(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, int kind)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !dc->CanDraw())
        return false;
    DrawScope scope(dc);
    const QTransform t = dc->LogicalToDevice();
    const QRectF logicalBox(QPointF(std::min(left, right), std::min(top, bottom)),
                            QPointF(std::max(left, right), std::max(top, bottom)));
    // Right and bottom edges are exclusive, so one pixel comes off. A box from 0 to 10 becomes 0
    // to 9, and the half-pixel shift below then runs the outline from 0.5 to 9.5, through the
    // centres of the first and last pixels.
    const QRectF deviceBox = t.mapRect(logicalBox).adjusted(0, 0, -1, -1);
    double startAngle = 0, sweep = 0;
    ArcAngles(*dc, deviceBox, QPoint(xs, ys), QPoint(xe, ye), startAngle, sweep);
    const QRectF outline = deviceBox.translated(0.5, 0.5);
    QPainterPath path;
    if (kind == 2) { // pie
        // Starting at the centre makes arcTo add the first radius, and closing the subpath adds
        // the second.
        path.moveTo(outline.center());
        path.arcTo(outline, startAngle, sweep);
        path.closeSubpath();
    } else {
        // Moves to the start of the curve first; otherwise arcTo would join it by a line from the
        // path's current point.
        path.arcMoveTo(outline, startAngle);
        path.arcTo(outline, startAngle, sweep);
        if (kind == 1) // chord
            path.closeSubpath();
    }
    if (dc->pathOpen) {
        bool invertible = false;
        // The DC's path is logical, so the device path is mapped back before it is stored;
        // TakePath maps it forward again later.
        dc->path.addPath(t.inverted(&invertible).map(path));
        return true;
    }
    if (kind != 0)
        FillDevicePath(*dc, path);
    StrokeDevicePath(*dc, path);
    if (kind == 3) { // ArcTo: the current position moves to the arc's end
        const QPointF endPoint = path.currentPosition();
        bool invertible = false;
        const QPointF logicalEnd = t.inverted(&invertible).map(endPoint);
        dc->State().position = logicalEnd.toPoint();
    }
    return true;
}

} // namespace

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = DcOf(hdc);
    // Reading needs a surface with pixels, which paged devices do not offer.
    if (!dc || !dc->HasPixels())
        return CLR_INVALID;
    const QPoint p = dc->ToDevice(QPoint(x, y));
    // A point outside the clip reports CLR_INVALID, and no pixel is read.
    if (!dc->EffectiveClip().contains(p))
        return CLR_INVALID;
    DrawScope scope(dc);
    return ToColorRef(dc->PixelAt(p.x(), p.y()));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !dc->CanDraw())
        return CLR_INVALID;
    const QPoint p = dc->ToDevice(QPoint(x, y));
    if (!dc->EffectiveClip().contains(p))
        return CLR_INVALID;
    if (dc->IsPaged()) {
        QPainter* painter = dc->Painter();
        if (!painter)
            return CLR_INVALID;
        painter->fillRect(QRect(p, QSize(1, 1)), QColor::fromRgb(ToQRgb(color)));
        // Nothing can be read back from paper, so the requested colour is returned. Cutting off
        // the top byte keeps the result different from CLR_INVALID, which SetPixelV takes as
        // failure.
        return color & 0xFFFFFF;
    }
    DrawScope scope(dc);
    dc->SetPixelAt(p.x(), p.y(), ToQRgb(color));
    // The pixel is read back, so the caller learns the colour the surface now holds.
    return ToColorRef(dc->PixelAt(p.x(), p.y()));
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color)
{
    return SetPixel(hdc, x, y, color) != CLR_INVALID ? TRUE : FALSE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    // The old position has to be handed out before it is overwritten.
    if (previous)
        *previous = POINT{dc->State().position.x(), dc->State().position.y()};
    dc->State().position = QPoint(x, y);
    // With an open path this also starts a new subpath, so later lines do not join the earlier
    // figure.
    if (dc->pathOpen)
        dc->path.moveTo(x, y);
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    // The start is kept because the next statement replaces the position it comes from.
    const QPoint from = dc->State().position;
    dc->State().position = QPoint(x, y);
    if (dc->pathOpen) {
        // QPainterPath begins at (0, 0) when a line is added to an empty path, so the first line
        // of a path needs an explicit start at the current position.
        if (dc->path.elementCount() == 0)
            dc->path.moveTo(from);
        dc->path.lineTo(x, y);
        return TRUE;
    }
    if (!dc->CanDraw())
        return FALSE;
    DrawScope scope(dc);
    StrokeDevicePolyline(*dc, QPolygon({dc->ToDevice(from), dc->ToDevice(QPoint(x, y))}), false);
    return TRUE;
}

// Shares its name with the helper above and is told apart by its parameters. It neither reads nor
// moves the current position, unlike PolylineTo.
BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    DrawScope scope(dc);
    QPolygon logical;
    for (int i = 0; i < count; ++i)
        logical << QPoint(points[i].x, points[i].y);
    Polyline(*dc, logical, false);
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !points || count == 0)
        return FALSE;
    DrawScope scope(dc);
    QPolygon logical;
    // The current position is the first vertex, so a single point is enough for a line.
    logical << dc->State().position;
    for (DWORD i = 0; i < count; ++i)
        logical << QPoint(points[i].x, points[i].y);
    Polyline(*dc, logical, false);
    dc->State().position = logical.last();
    return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines)
{
    if (!points || !counts)
        return FALSE;
    for (DWORD i = 0; i < polylines; ++i) {
        // Each run has to pass the checks in Polyline, including at least two points. A failing
        // run ends the call, and the runs before it stay drawn or recorded.
        if (!Polyline(hdc, points, static_cast<int>(counts[i])))
            return FALSE;
        points += counts[i];
    }
    return TRUE;
}

static BOOL Bezier(HDC hdc, const POINT* points, DWORD count, bool fromCurrent)
{
    DeviceContext* dc = DcOf(hdc);
    // Each curve takes three points. From the current position the count must be a multiple of
    // three; otherwise the first point is the start, so 4, 7 or 10 points give one, two or three
    // curves.
    if (!dc || !points || (fromCurrent ? count % 3 != 0 : (count < 4 || (count - 1) % 3 != 0)))
        return FALSE;
    QPainterPath logical;
    DWORD i = 0;
    if (fromCurrent) {
        logical.moveTo(dc->State().position);
    } else {
        logical.moveTo(points[0].x, points[0].y);
        i = 1;
    }
    // With seven points and i starting at 1, the curves use points 1 to 3 and 4 to 6, and the loop
    // stops at i = 7.
    for (; i + 2 < count; i += 3)
        logical.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                        points[i + 2].y);
    // Done ahead of the path branch so that the position moves both when recording and when
    // drawing.
    if (fromCurrent)
        dc->State().position = QPoint(points[count - 1].x, points[count - 1].y);
    if (dc->pathOpen) {
        dc->path.addPath(logical);
        return TRUE;
    }
    DrawScope scope(dc);
    StrokeDevicePath(*dc, dc->LogicalToDevice().map(logical));
    return TRUE;
}

BOOL PolyBezier(HDC hdc, const POINT* points, DWORD count)
{
    return Bezier(hdc, points, count, false);
}

BOOL PolyBezierTo(HDC hdc, const POINT* points, DWORD count)
{
    return Bezier(hdc, points, count, true);
}

BOOL PolyDraw(HDC hdc, const POINT* points, const BYTE* types, int count)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !points || !types || count < 0)
        return FALSE;
    QPainterPath logical;
    logical.moveTo(dc->State().position);
    for (int i = 0; i < count; ++i) {
        // The close flag can be combined with a line or curve type, so it is masked out before the
        // type is compared.
        const BYTE type = types[i] & ~PT_CLOSEFIGURE;
        if (type == PT_MOVETO) {
            logical.moveTo(points[i].x, points[i].y);
        } else if (type == PT_LINETO) {
            logical.lineTo(points[i].x, points[i].y);
        } else if (type == PT_BEZIERTO && i + 2 < count) {
            logical.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                            points[i + 2].y);
            // A curve uses up three entries, and the loop adds the third step. The close flag
            // tested below is then that of the curve's last point.
            i += 2;
        } else {
            // An unknown type, or a curve with fewer than three points left, ends the call before
            // anything is drawn, recorded or moved, since the figure is still only in the local
            // path.
            return FALSE;
        }
        if (types[i] & PT_CLOSEFIGURE)
            logical.closeSubpath();
    }
    if (count > 0)
        dc->State().position = QPoint(points[count - 1].x, points[count - 1].y);
    if (dc->pathOpen) {
        dc->path.addPath(logical);
        return TRUE;
    }
    DrawScope scope(dc);
    StrokeDevicePath(*dc, dc->LogicalToDevice().map(logical));
    return TRUE;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ArcShape(hdc, left, top, right, bottom, xStart, yStart, xEnd, yEnd, 0) ? TRUE : FALSE;
}

BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ArcShape(hdc, left, top, right, bottom, xStart, yStart, xEnd, yEnd, 3) ? TRUE : FALSE;
}

BOOL AngleArc(HDC hdc, int x, int y, DWORD radius, FLOAT startAngle, FLOAT sweepAngle)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    const double r = radius;
    QPainterPath logical;
    logical.moveTo(dc->State().position);
    // Logical space is y-down like the device here, so counter-clockwise turns towards smaller y.
    const double a0 = startAngle * M_PI / 180.0;
    // Draws the line from the current position to where the arc begins, so arcTo needs no further
    // joining line. With centre (50, 50), radius 10 and a start angle of 90, that point is (50,
    // 40).
    logical.lineTo(x + r * std::cos(a0), y - r * std::sin(a0));
    logical.arcTo(QRectF(x - r, y - r, 2 * r, 2 * r), startAngle, sweepAngle);
    // The position moves to the arc's end, rounded to whole logical units.
    dc->State().position = logical.currentPosition().toPoint();
    if (dc->pathOpen) {
        dc->path.addPath(logical);
        return TRUE;
    }
    DrawScope scope(dc);
    StrokeDevicePath(*dc, dc->LogicalToDevice().map(logical));
    return TRUE;
}

// Handles the aligned case with exact pixel fills and leaves everything else to Shape. An open
// path is served before the CanDraw test, because recording touches no surface.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    if (dc->pathOpen) {
        dc->path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
        return TRUE;
    }
    if (!dc->CanDraw())
        return FALSE;
    DrawScope scope(dc);
    const Box box = DeviceBox(*dc, left, top, right, bottom);
    if (!box.aligned) {
        QPainterPath logical;
        logical.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
        Shape(*dc, logical);
        return TRUE;
    }
    const QRect r = box.device;
    const PatternSource brush(*dc, dc->State().brush);
    if (!HasVisiblePen(*dc)) {
        // Without a pen the platform fills one pixel less to the right and bottom.
        FillRop2(*dc, QRegion(r.adjusted(0, 0, -1, -1)) & dc->EffectiveClip(), brush);
        return TRUE;
    }
    const GdiPen* pen = dc->State().pen;
    const int width = DevicePenWidth(*dc, pen);
    if (width <= 1) {
        // The interior stops one pixel short on each side, so fill and outline do not overlap. In
        // a mode such as R2_XORPEN a shared pixel would be combined twice. A 10 by 10 box fills
        // the middle 8 by 8.
        FillRop2(*dc, QRegion(r.adjusted(1, 1, -1, -1)) & dc->EffectiveClip(), brush);
        if (r.width() >= 1 && r.height() >= 1)
            StrokeDevicePolyline(*dc, QPolygon({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}),
                                 true);
        return TRUE;
    }
    if (pen->LineStyle() == PS_INSIDEFRAME) {
        // The frame lies wholly inside the box: 10 pixels with a pen of 3 leave 4 for the brush.
        // When the pen takes up the whole box, inner is empty and everything gets the pen colour.
        const QRect inner = r.adjusted(width, width, -width, -width);
        FillRop2(*dc, QRegion(inner) & dc->EffectiveClip(), brush);
        // The frame is filled as a region with the pen's plain colour, so it has square corners
        // and still follows the mix mode.
        FillRop2(*dc, (QRegion(r) - QRegion(inner)) & dc->EffectiveClip(), PatternSource(PenColor(*dc, pen)));
        return TRUE;
    }
    FillRop2(*dc, QRegion(r.adjusted(1, 1, -1, -1)) & dc->EffectiveClip(), brush);
    QPainterPath outline;
    // The outline passes through the centres of the border pixels, so a wide pen spreads to both
    // sides of the edge. It is stroked after the fill and covers the part of it that lies beneath.
    outline.addRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1));
    StrokeDevicePath(*dc, outline);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    DeviceContext* dc = DcOf(hdc);
    // A DC that cannot draw is still accepted while a path is open, because Shape then only
    // records.
    if (!dc || (!dc->CanDraw() && !dc->pathOpen))
        return FALSE;
    DrawScope scope(dc);
    QPainterPath logical;
    // The right and bottom edges are exclusive: 0 to 10 becomes 0 to 9 and then 0.5 to 9.5, the
    // centres of the border pixels at a scale of one.
    const QRectF box =
        QRectF(QPointF(left, top), QPointF(right - 1, bottom - 1)).normalized().translated(0.5, 0.5);
    // The corner sizes are full diameters, so the radii are half of them.
    logical.addRoundedRect(box, std::abs(width) / 2.0, std::abs(height) / 2.0);
    Shape(*dc, logical);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || (!dc->CanDraw() && !dc->pathOpen))
        return FALSE;
    DrawScope scope(dc);
    QPainterPath logical;
    logical.addEllipse(
        QRectF(QPointF(left, top), QPointF(right - 1, bottom - 1)).normalized().translated(0.5, 0.5));
    Shape(*dc, logical);
    return TRUE;
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ArcShape(hdc, left, top, right, bottom, xStart, yStart, xEnd, yEnd, 2) ? TRUE : FALSE;
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ArcShape(hdc, left, top, right, bottom, xStart, yStart, xEnd, yEnd, 1) ? TRUE : FALSE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    // Passes the figure on as a list of one, so the checks and the fill rule of PolyPolygon apply
    // here too.
    const INT counts[1] = {count};
    return PolyPolygon(hdc, points, counts, 1);
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !points || !counts || polygons < 1)
        return FALSE;
    DrawScope scope(dc);
    if (dc->pathOpen) {
        const POINT* p = points;
        for (int i = 0; i < polygons; ++i) {
            QPolygon logical;
            for (int k = 0; k < counts[i]; ++k)
                logical << QPoint(p[k].x, p[k].y);
            // All polygons share one point array, so the pointer moves past the points just used.
            p += counts[i];
            dc->path.addPolygon(QPolygonF(logical));
            dc->path.closeSubpath();
        }
        return TRUE;
    }
    if (!dc->CanDraw())
        return FALSE;
    QPainterPath fill;
    // All polygons go into one fill path, so the rule also applies between them: in alternate mode
    // the area that two of them share stays unpainted.
    fill.setFillRule(FillRule(*dc));
    std::vector<QPolygon> outlines;
    const POINT* p = points;
    for (int i = 0; i < polygons; ++i) {
        // Drawing starts only after this loop, so a polygon with too few points makes the call
        // fail with nothing painted.
        if (counts[i] < 2)
            return FALSE;
        const QPolygon device = DevicePoints(*dc, p, counts[i]);
        p += counts[i];
        fill.addPolygon(QPolygonF(device));
        fill.closeSubpath();
        outlines.push_back(device);
    }
    FillDevicePath(*dc, fill);
    // Outlines follow the common fill, so no polygon's fill can cover the outline of another.
    for (const QPolygon& outline : outlines)
        StrokeDevicePolyline(*dc, outline, true);
    return TRUE;
}

// Drops any earlier path, even a finished one that was never used. pathOpen means drawing calls
// record, pathDone means the path can be consumed, and these calls never leave both set.
BOOL BeginPath(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    dc->path = QPainterPath();
    dc->pathOpen = true;
    dc->pathDone = false;
    return TRUE;
}

BOOL EndPath(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !dc->pathOpen)
        return FALSE;
    // Only the flags change; the recorded path stays in logical coordinates for the calls that use
    // it.
    dc->pathOpen = false;
    dc->pathDone = true;
    return TRUE;
}

BOOL AbortPath(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    // Clears the path whether it is still open or already finished.
    dc->path = QPainterPath();
    dc->pathOpen = dc->pathDone = false;
    return TRUE;
}

BOOL CloseFigure(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !dc->pathOpen)
        return FALSE;
    dc->path.closeSubpath();
    return TRUE;
}

namespace {

// Takes the finished path as device coordinates; false when there is none.
bool TakePath(DeviceContext* dc, QPainterPath& device)
{
    if (!dc || !dc->pathDone)
        return false;
    // The mapping and the fill mode are those in force now, not those at the time of recording, so
    // changing them after EndPath still affects the result.
    device = dc->LogicalToDevice().map(dc->path);
    device.setFillRule(FillRule(*dc));
    // Taking the path uses it up: a second call that needs a path fails until another one has been
    // recorded.
    dc->path = QPainterPath();
    dc->pathDone = false;
    return true;
}

} // namespace

BOOL StrokePath(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    QPainterPath device;
    // TakePath also rejects a null DC, so no separate test is needed before dc is used.
    if (!TakePath(dc, device))
        return FALSE;
    DrawScope scope(dc);
    StrokeDevicePath(*dc, device);
    return TRUE;
}

BOOL FillPath(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    QPainterPath device;
    if (!TakePath(dc, device))
        return FALSE;
    DrawScope scope(dc);
    FillDevicePath(*dc, device);
    return TRUE;
}

BOOL StrokeAndFillPath(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    QPainterPath device;
    if (!TakePath(dc, device))
        return FALSE;
    DrawScope scope(dc);
    // The path is taken once and used twice. FillPath followed by StrokePath would not do the
    // same, as the first call uses up the path.
    FillDevicePath(*dc, device);
    StrokeDevicePath(*dc, device);
    return TRUE;
}

BOOL FlattenPath(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !dc->pathDone)
        return FALSE;
    // Curves are replaced by short straight lines. The path stays logical and finished, so it can
    // still be stroked, filled or read.
    QPainterPath flat;
    for (const QPolygonF& polygon : dc->path.toSubpathPolygons())
        flat.addPolygon(polygon);
    dc->path = flat;
    return TRUE;
}

BOOL WidenPath(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !dc->pathDone || !dc->State().pen)
        return FALSE;
    QPainterPathStroker stroker;
    // The path is logical at this stage, so the pen width is applied in logical units, with 1 as
    // the least.
    stroker.setWidth(std::max(1, dc->State().pen->width));
    // The stroke's outline replaces the path, so filling it afterwards paints the shape of the
    // line.
    dc->path = stroker.createStroke(dc->path);
    return TRUE;
}

HRGN PathToRegion(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    QPainterPath device;
    if (!TakePath(dc, device))
        return nullptr;
    auto* region = new GdiRegion;
    // The path has already been mapped, so the region is in device coordinates. The caller holds
    // the handle and has to delete it, as SelectClipPath does.
    for (const QPolygonF& polygon : device.toFillPolygons())
        region->region ^= QRegion(polygon.toPolygon(), device.fillRule());
    RegisterObject(region);
    return HandleOf<HRGN>(region);
}

BOOL SelectClipPath(HDC hdc, int mode)
{
    HRGN region = PathToRegion(hdc);
    if (!region)
        return FALSE;
    const int kind = ExtSelectClipRgn(hdc, region, mode);
    // The region was made only for this call, so it is deleted whether or not the selection
    // worked. The path is used up in both cases.
    DeleteObject(region);
    return kind != ERROR ? TRUE : FALSE;
}

int GetPath(HDC hdc, LPPOINT points, LPBYTE types, int count)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !dc->pathDone)
        return -1;
    const int total = dc->path.elementCount();
    // A count of 0 asks only for the number of points, and the arrays may then be null. Reading
    // leaves the path in place, so a second call can fetch the data.
    if (count == 0)
        return total;
    // A buffer that is too small fails as a whole; no partial data is written.
    if (count < total || !points || !types)
        return -1;
    for (int i = 0; i < total; ++i) {
        const QPainterPath::Element e = dc->path.elementAt(i);
        points[i] = POINT{static_cast<LONG>(std::lround(e.x)), static_cast<LONG>(std::lround(e.y))};
        // A curve is stored as three successive elements that are neither moves nor lines, so each
        // of them is reported as PT_BEZIERTO.
        types[i] = e.isMoveTo() ? PT_MOVETO : e.isLineTo() ? PT_LINETO : PT_BEZIERTO;
    }
    return total;
}
