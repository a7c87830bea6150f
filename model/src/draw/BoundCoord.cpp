// The line or box that a slot bound to a shape takes from it: a side of a triangle, a boundary of a
// segmented circle, or the shape's own box.

#include "PageGeometry.h"

#include <model/DOZ_ZevereObjectObject.h>

using namespace ZevereDraw;

void DOZ_ZevereObjectObject::getBoundCoord(const RectQde& page, PointQde& p1, PointQde& p2, JPoint2& extra,
                                           long side) const
{
    const PointQde a = PagePoint(page, getLeft(), getTop());
    const PointQde b = PagePoint(page, getRight(), getBottom());
    extra = JPoint2(0.0, 0.0, 0.0, 0.0);
    switch (getType()) {
    case ZEVERE_TYPE_SLOT:
    case ZEVERE_TYPE_RECTANGLE:
    case ZEVERE_TYPE_LINE:
    case ZEVERE_TYPE_SPLINE:
        p1 = a;
        p2 = b;
        break;
    case ZEVERE_TYPE_TRIANGLE:
        // Walked a to b (side 3), b to the apex (side 2), the apex to a (side 1).
        if (side == 1) {
            p1 = TriangleApex(a, b);
            p2 = a;
        } else if (side == 2) {
            p1 = b;
            p2 = TriangleApex(a, b);
        } else if (side == 3) {
            p1 = a;
            p2 = b;
        }
        break;
    case ZEVERE_TYPE_ELLIPSE:
    case ZEVERE_TYPE_CIRCLE:
        getBoundCoord_Segmented(page, p1, p2, extra, side);
        break;
    default:
        break;
    }
}

void DOZ_ZevereObjectObject::getBoundCoord_Segmented(const RectQde& page, PointQde& p1, PointQde& p2,
                                                     JPoint2& extra, long side) const
{
    const JPoint centre = getCentre();
    const PointQde z = PagePoint(page, centre.x, centre.y);
    const std::vector<JPoint2>& lines = getSegmentLines();
    const std::vector<JPoint2>& bounds = getSegmentBounds();
    const long count = long(bounds.size());
    const long k = side / 2;
    if (long(lines.size()) == count && count > 1 && side > 0 && k < count) {
        extra.x1 = getWedgeFactor();
        extra.y1 = PageLength(page, getWedgeHalfWidth());
        extra.x2 = PageLength(page, getWedgeDepth());
        const JPoint2& e = bounds[std::size_t(k)];
        // Boundary k serves two sides: the odd one runs outwards from the centre, the even one inwards.
        PointQde inner(PageLength(page, e.x1), PageLength(page, e.y1));
        PointQde outer(PageLength(page, e.x2), PageLength(page, e.y2));
        if (side % 2 == 1) {
            p1 = inner;
            p2 = outer;
        } else {
            p1 = outer;
            p2 = inner;
        }
        p1 = PointQde(z.x + p1.x, z.y - p1.y);
        p2 = PointQde(z.x + p2.x, z.y - p2.y);
        return;
    }
    const double r = PageLength(page, getRadius().x);
    p1 = PointQde(z.x - r, z.y - r);
    p2 = PointQde(z.x + r, z.y + r);
}
