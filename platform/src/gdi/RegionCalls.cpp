// Region calls: making, combining, testing and painting regions.

#include "DeviceContext.h"
#include "GdiBrush.h"
#include "GdiRegion.h"
#include "Raster.h"

#include <platform/gdiregion.h>
#include <platform/sysmetrics.h>

#include <QPainterPath>
#include <QPolygon>

#include <algorithm>

using namespace platform::gdi;

namespace {

// Wraps a copy of the region in a new object and registers it. The handle is all the caller gets,
// and an empty region still yields one, so a null handle from the calls below means bad arguments
// and not an empty shape.
HRGN Make(const QRegion& region)
{
    auto* object = new GdiRegion;
    object->region = region;
    RegisterObject(object);
    return HandleOf<HRGN>(object);
}

// Accepts the edges in either order and turns exclusive right and bottom edges into QRect's
// inclusive corners. (10, 20, 4, 5) becomes the corners (4, 5) and (9, 19), 6 by 15 pixels. Equal
// edges give an empty rectangle.
QRect Normalized(int left, int top, int right, int bottom)
{
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

QRegion FromPolygons(const POINT* points, const INT* counts, int polygons, int fillMode)
{
    QRegion result;
    // The points of all polygons lie in one array, so p moves on by each polygon's count; the
    // array must hold as many points as the counts add up to.
    const POINT* p = points;
    for (int i = 0; i < polygons; ++i) {
        QPolygon polygon;
        for (int k = 0; k < counts[i]; ++k)
            polygon << QPoint(p[k].x, p[k].y);
        p += counts[i];
        // The exclusive or drops the area that two polygons share, so a square inside a larger one
        // leaves a ring.
        result ^= QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    }
    return result;
}

// A region given in logical coordinates, as device pixels.
QRegion ToDevice(const DeviceContext& dc, const QRegion& logical)
{
    const QTransform t = dc.LogicalToDevice();
    if (t.isIdentity())
        return logical;
    // A pure shift keeps the region's exact shape, so it is moved as a whole instead of being
    // rebuilt from its rectangles.
    if (t.type() <= QTransform::TxTranslate)
        return logical.translated(qRound(t.dx()), qRound(t.dy()));
    QRegion result;
    for (const QRect& r : logical) {
        QRect device;
        // QRect edges are inclusive and RECT edges exclusive, hence the + 1. Where ToDeviceRect
        // cannot give a rectangle, the mapped outline is filled as a polygon instead.
        if (dc.ToDeviceRect(RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, device))
            result += device;
        else
            result += QRegion(t.map(QPolygonF(QRectF(r))).toPolygon());
    }
    return result;
}

// Small integers stand for system colours plus one, the usual form of a class background brush.
// COLOR_WINDOW is 5, so the value 6 yields the brush for index 5; the offset leaves 0 free to mean
// no brush.
GdiBrush* BrushFrom(HBRUSH handle)
{
    const auto value = reinterpret_cast<INT_PTR>(handle);
    if (value > 0 && value <= COLOR_MENUBAR + 1)
        return Lookup<GdiBrush>(GetSysColorBrush(static_cast<int>(value - 1)));
    return Lookup<GdiBrush>(handle);
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return Make(QRegion(Normalized(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    const QRect box = Normalized(left, top, right, bottom);
    // An empty box gives an empty region with a valid handle.
    return Make(box.isEmpty() ? QRegion() : QRegion(box, QRegion::Ellipse));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse)
{
    const QRect box = Normalized(left, top, right, bottom);
    if (box.isEmpty())
        return Make(QRegion());
    QPainterPath path;
    // The ellipse arguments are full diameters, while the path wants radii, so they are halved;
    // negative sizes count by their magnitude.
    path.addRoundedRect(QRectF(box), std::abs(widthEllipse) / 2.0, std::abs(heightEllipse) / 2.0);
    return Make(QRegion(path.toFillPolygon().toPolygon()));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 2)
        return nullptr;
    // A single polygon is passed on as a list of one.
    const INT counts[1] = {count};
    return Make(FromPolygons(points, counts, 1, fillMode));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode)
{
    if (!points || !counts || polygons < 1)
        return nullptr;
    return Make(FromPolygons(points, counts, polygons, fillMode));
}

// The target must already exist, and its old contents are replaced. It may also be one of the
// sources, because each result is complete before it is assigned.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    auto* target = Lookup<GdiRegion>(destination);
    auto* a = Lookup<GdiRegion>(source1);
    auto* b = Lookup<GdiRegion>(source2);
    // A copy does not look at the second source, so that handle may be null in this mode only.
    if (!target || !a || (mode != RGN_COPY && !b))
        return ERROR;
    switch (mode) {
    case RGN_COPY:
        target->region = a->region;
        break;
    case RGN_AND:
        target->region = a->region & b->region;
        break;
    case RGN_OR:
        target->region = a->region | b->region;
        break;
    case RGN_XOR:
        target->region = a->region ^ b->region;
        break;
    case RGN_DIFF:
        target->region = a->region - b->region;
        break;
    default:
        // An unknown mode leaves the target as it was.
        return ERROR;
    }
    return RegionKind(target->region);
}

int OffsetRgn(HRGN handle, int dx, int dy)
{
    auto* region = Lookup<GdiRegion>(handle);
    if (!region)
        return ERROR;
    region->region.translate(dx, dy);
    return RegionKind(region->region);
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom)
{
    auto* region = Lookup<GdiRegion>(handle);
    if (!region)
        return FALSE;
    region->region = QRegion(Normalized(left, top, right, bottom));
    return TRUE;
}

int GetRgnBox(HRGN handle, LPRECT rect)
{
    auto* region = Lookup<GdiRegion>(handle);
    if (!region || !rect)
        return ERROR;
    // The corners are inclusive, so 1 is added on the way out: a region made from (2, 3, 10, 8)
    // has right() = 9 and reports 10 again.
    const QRect box = region->region.boundingRect();
    *rect = region->region.isEmpty() ? RECT{0, 0, 0, 0}
                                     : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return RegionKind(region->region);
}

BOOL PtInRegion(HRGN handle, int x, int y)
{
    auto* region = Lookup<GdiRegion>(handle);
    return region && region->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN handle, const RECT* rect)
{
    auto* region = Lookup<GdiRegion>(handle);
    if (!region || !rect)
        return FALSE;
    // Touching edges do not count. A region over columns 0 to 9 does not meet a rectangle that
    // starts at x = 10.
    return region->region.intersects(Normalized(rect->left, rect->top, rect->right, rect->bottom)) ? TRUE
                                                                                                   : FALSE;
}

BOOL EqualRgn(HRGN handle1, HRGN handle2)
{
    auto* a = Lookup<GdiRegion>(handle1);
    auto* b = Lookup<GdiRegion>(handle2);
    // ERROR is 0, the same value as FALSE, so callers cannot tell a bad handle from unequal
    // regions.
    if (!a || !b)
        return ERROR;
    return a->region == b->region ? TRUE : FALSE;
}

BOOL FillRgn(HDC hdc, HRGN handle, HBRUSH brushHandle)
{
    DeviceContext* dc = DcOf(hdc);
    auto* region = Lookup<GdiRegion>(handle);
    GdiBrush* brush = BrushFrom(brushHandle);
    if (!dc || !region || !brush || !dc->CanDraw())
        return FALSE;
    DrawScope scope(dc);
    // 0xF0 copies the pattern, so the DC's mix mode has no effect here. The fill functions do no
    // clipping themselves, which is why the region is cut to the effective clip first.
    FillRop3(*dc, ToDevice(*dc, region->region) & dc->EffectiveClip(), PatternSource(*dc, brush), 0xF0);
    return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN handle, HBRUSH brushHandle, int width, int height)
{
    DeviceContext* dc = DcOf(hdc);
    auto* region = Lookup<GdiRegion>(handle);
    GdiBrush* brush = BrushFrom(brushHandle);
    if (!dc || !region || !brush || !dc->CanDraw() || width < 1 || height < 1)
        return FALSE;
    const QRegion& r = region->region;
    // Shrinks the region: a pixel stays in inner only if its neighbours up to width columns and
    // height rows away also belong to r. For a 10 by 10 square with width 2 and height 1, inner
    // keeps columns 2 to 7 and rows 1 to 8. Each distance is tested, so narrow holes get a frame
    // as well.
    QRegion inner = r;
    for (int i = 1; i <= width; ++i)
        inner &= r.translated(i, 0) & r.translated(-i, 0);
    for (int i = 1; i <= height; ++i)
        inner &= r.translated(0, i) & r.translated(0, -i);
    DrawScope scope(dc);
    // The frame lies inside the region and is measured in logical units, so it scales along with
    // the mapping.
    FillRop3(*dc, ToDevice(*dc, r - inner) & dc->EffectiveClip(), PatternSource(*dc, brush), 0xF0);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN handle)
{
    DeviceContext* dc = DcOf(hdc);
    auto* region = Lookup<GdiRegion>(handle);
    if (!dc || !region || !dc->CanDraw())
        return FALSE;
    DrawScope scope(dc);
    // 0x55 inverts the destination and never reads a pattern, so a null brush is enough.
    FillRop3(*dc, ToDevice(*dc, region->region) & dc->EffectiveClip(), PatternSource(*dc, nullptr), 0x55);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN handle)
{
    DeviceContext* dc = DcOf(hdc);
    auto* region = Lookup<GdiRegion>(handle);
    if (!dc || !region || !dc->CanDraw())
        return FALSE;
    DrawScope scope(dc);
    // Unlike FillRgn, this uses the DC's own brush and goes through its mix mode; with a null
    // brush nothing is painted, yet the call succeeds.
    FillRop2(*dc, ToDevice(*dc, region->region) & dc->EffectiveClip(), PatternSource(*dc, dc->State().brush));
    return TRUE;
}
