// An ellipse or elliptic ring, whole or divided into segments.

#include "PageGeometry.h"
#include "ShapeStyle.h"

#include "../geometry/GeometryConstants.h"

#include <model/DOZ_Draw.h>

#include <qkernel/CQfmDrawEngine.h>

#include <cmath>

using namespace ZevereDraw;

// Takes the outer and inner boxes from the object's corners and draws either whole ellipses or,
// for a segmented shape, a line and an arc per boundary. Unlike a circle, widths and heights are
// converted separately, so each arc's start is worked out from its boundary point on the page
// instead of being added up from a start angle.
void DOZ_ZevereObjectObject::Draw_Ellipse(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                                          DOZ_ZevereDocumentTemplate*)
{
    if (!draw || !IsDrawn(*this))
        return;
    const PointQde o1 = PagePoint(page, getCorner1().x, getCorner1().y);
    const PointQde o2 = PagePoint(page, getCorner2().x, getCorner2().y);
    if (!ClipTest(clip, o1, o2))
        return;
    const PointQde i1 = PagePoint(page, getInnerCorner1().x, getInnerCorner1().y);
    const PointQde i2 = PagePoint(page, getInnerCorner2().x, getInnerCorner2().y);

    CQfmDrawEngine& qde = draw->GetQDE();
    const PenQde pen = ShapePen(*this);
    const bool cut = getCut() > 0.0;
    const std::vector<JPoint2>& lines = getSegmentLines();
    // Without segment lines the shape is drawn whole, even if it is marked as segmented.
    if (!isSegmented() || lines.empty()) {
        qde.Ellipse(o1.x, o1.y, o2.x, o2.y, &pen);
        if (cut)
            qde.Ellipse(i1.x, i1.y, i2.x, i2.y, &pen);
        return;
    }

    const PointQde z = PagePoint(page, getCentre().x, getCentre().y);
    // Half axes on the page; they are divisors below, so the arc is skipped unless both are
    // positive, while the lines are still drawn.
    const double rx = (o2.x - o1.x) / 2.0;
    const double ry = (o2.y - o1.y) / 2.0;
    const long segments = getSegmentNumber();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const JPoint2& l = lines[i];
        const PointQde outer(z.x + PageLength(page, l.x2), z.y - PageHeightLength(page, l.y2));
        if (cut) {
            const PointQde inner(z.x + PageLength(page, l.x1), z.y - PageHeightLength(page, l.y1));
            qde.Line(outer.x, outer.y, inner.x, inner.y, &pen);
        } else {
            qde.Line(z.x, z.y, outer.x, outer.y, &pen);
        }
        // The boundary points sit at the ellipse's own parameter angle, which is the angle the
        // engine's arc of an ellipse counts in; a flat ellipse has no arc to draw.
        if (long(i) < segments && rx > 0.0 && ry > 0.0) {
            // Dividing by the half axes turns the ellipse into a unit circle. With rx 100, ry 50
            // and a point 60 right of and 40 above the centre, this is atan2(0.8, 0.6), about 53
            // degrees, where the plain direction would give about 34. The sign is then turned for
            // the engine's clockwise count.
            const double t = std::atan2((z.y - outer.y) / ry, (outer.x - z.x) / rx);
            const double start = -t * 180.0 / ZevereGeometry::kPi;
            const double sweep = -getSegmentAngle();
            qde.Arc(o1.x, o1.y, o2.x - o1.x, o2.y - o1.y, start, sweep, &pen);
            if (cut)
                qde.Arc(i1.x, i1.y, i2.x - i1.x, i2.y - i1.y, start, sweep, &pen);
        }
    }
}
