// A circle or ring, whole or divided into segments by lines from its centre.

#include "PageGeometry.h"
#include "ShapeStyle.h"

#include <model/DOZ_Draw.h>

#include <qkernel/CQfmDrawEngine.h>

using namespace ZevereDraw;

// Converts centre and radii to page units, drops the shape if its outer box fails the clip test,
// and then draws with one pen. A whole shape is one ellipse call, or two for a ring; a segmented
// one is built in a single loop that adds an arc and a boundary line per step. The segment lines
// are read from the object as they are, not worked out here.
void DOZ_ZevereObjectObject::Draw_Circle(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                                         DOZ_ZevereDocumentTemplate*)
{
    if (!draw || !IsDrawn(*this))
        return;
    const JPoint centre = getCentre();
    const PointQde z = PagePoint(page, centre.x, centre.y);
    const double r = PageLength(page, getRadius().x);
    const double ri = PageLength(page, getInnerRadius().x);
    const PointQde o1(z.x - r, z.y - r), o2(z.x + r, z.y + r);
    const PointQde i1(z.x - ri, z.y - ri), i2(z.x + ri, z.y + ri);
    if (!ClipTest(clip, o1, o2))
        return;

    CQfmDrawEngine& qde = draw->GetQDE();
    const PenQde pen = ShapePen(*this);
    const bool cut = getCut() > 0.0;
    const std::vector<JPoint2>& lines = getSegmentLines();
    // A shape marked as segmented but without lines is drawn whole.
    if (!isSegmented() || lines.empty()) {
        qde.Ellipse(o1.x, o1.y, o2.x, o2.y, &pen);
        if (cut)
            qde.Ellipse(i1.x, i1.y, i2.x, i2.y, &pen);
        return;
    }

    // Angles count counter-clockwise in the template and clockwise in the engine.
    double start = -getStartAngle();
    const double sweep = -getSegmentAngle();
    const long segments = getSegmentNumber();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // There may be more boundary lines than segments: with 3 segments and 4 lines, the last
        // pass draws a line but no arc.
        if (long(i) < segments) {
            qde.Arc(o1.x, o1.y, o2.x - o1.x, o2.y - o1.y, start, sweep, &pen);
            if (cut)
                qde.Arc(i1.x, i1.y, i2.x - i1.x, i2.y - i1.y, start, sweep, &pen);
        }
        const JPoint2& l = lines[i];
        // Boundary points are offsets from the centre with y counted upwards, so y is subtracted.
        const PointQde outer(z.x + PageLength(page, l.x2), z.y - PageLength(page, l.y2));
        if (cut) {
            const PointQde inner(z.x + PageLength(page, l.x1), z.y - PageLength(page, l.y1));
            qde.Line(inner.x, inner.y, outer.x, outer.y, &pen);
        } else {
            qde.Line(outer.x, outer.y, z.x, z.y, &pen);
        }
        // With a start angle of 90 and segments of 30, the arcs start at -90, -120 and -150.
        start += sweep;
    }
}
