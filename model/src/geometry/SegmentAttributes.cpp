// One boundary of a segmented ellipse or circle: the line the drawing draws, and the line a slot on
// that boundary is placed along. Offsets from the centre in per cent, y pointing up.

#include <model/DOZ_ZevereObjectObject.h>

#include <cmath>

void DOZ_ZevereObjectObject::prepareDraw_findSegmentAttributes(JPoint2& line, JPoint2& bound, double angle,
                                                               double /*segmentAngle*/) const
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const JPoint r = getRadius();
    const JPoint ri = getInnerRadius();
    const bool cut = getCut() > 0.0;

    switch (getType()) {
    case ZEVERE_TYPE_CIRCLE:
        if (!cut) {
            line.set(0.0, 0.0, c * r.x, s * r.x);
            bound.set(0.0, 0.0, line.x2, line.y2);
        } else {
            line.set(c * ri.x, s * ri.x, c * r.x, s * r.x);
            // Long enough that a slot centred on it sits in the middle of the ring's wedge room.
            const double length = 2.0 * ri.x + getWedgeDepth();
            bound.set(0.0, 0.0, c * length, s * length);
        }
        break;
    case ZEVERE_TYPE_ELLIPSE:
        if (!cut) {
            // The first point holds the centre itself; only the second is drawn.
            const JPoint z = getCentre();
            line.set(z.x, z.y, c * r.x, s * r.y);
        } else {
            line.set(c * ri.x, s * ri.y, c * r.x, s * r.y);
        }
        break;
    default:
        break;
    }
}
