#include "WedgeGeometry.h"

#include <cfloat>
#include <cmath>

namespace ZevereGeometry {

Wedge computeWedge(double segmentAngle, double radius, double innerRadius, double cut, bool segmented)
{
    Wedge w;
    const double halfTan = std::tan(segmentAngle / 2.0);

    w.factor = 2.0 / halfTan;
    if (!std::isfinite(w.factor)) {
        // No opening: an unsegmented shape has no wedge at all; a segment of zero angle leaves no room,
        // which the largest factor says without an infinity.
        w.factor = segmented ? DBL_MAX : 0.0;
    }

    if (!(cut > 0.0)) {
        w.halfWidth = 0.0;
        w.depth = radius;
        return w;
    }

    w.halfWidth = std::fabs(halfTan * innerRadius);
    const double square = radius * radius - w.halfWidth * w.halfWidth;
    if (square >= 0.0)
        w.depth = std::fabs(std::sqrt(square) - innerRadius);
    else
        // A wedge wider than the outer circle (a half ring, say) is limited by the ring itself.
        w.depth = std::fabs(radius - innerRadius);
    return w;
}

} // namespace ZevereGeometry
