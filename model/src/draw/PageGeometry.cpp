// Conversions and tests shared by the shape drawing and the placement of expressions.

#include "PageGeometry.h"

#include "../geometry/GeometryConstants.h"

#include <algorithm>
#include <cmath>

namespace ZevereDraw {

bool ClipTest(const RectQde& clip, const PointQde& p, const PointQde& q)
{
    // Taking the larger and smaller coordinate lets the corners come in any order, and a level or
    // upright line, whose box has no area, still counts as overlapping.
    return clip.left <= std::max(p.x, q.x) && clip.top <= std::max(p.y, q.y) &&
           clip.right >= std::min(p.x, q.x) && clip.bottom >= std::min(p.y, q.y);
}

double LineAngle(const PointQde& a, const PointQde& b)
{
    if (b.x > a.x)
        return std::atan((b.y - a.y) / (b.x - a.x));
    // atan covers only a quarter turn either way, so a line running left gets half a turn added:
    // from (0, 0) to (-1, 0) the angle is kPi, not 0.
    if (b.x < a.x)
        return std::atan((b.y - a.y) / (b.x - a.x)) + ZevereGeometry::kPi;
    // Equal x would divide by zero below, so upright lines and coinciding points are settled here.
    if (b.y == a.y)
        return 0.0;
    return b.y > a.y ? ZevereGeometry::kHalfPi : -ZevereGeometry::kHalfPi;
}

PointQde TriangleApex(const PointQde& a, const PointQde& b)
{
    // For a = (0, 0) and b = (2, 0) this gives (1, -1.732), above the base because y grows
    // downwards.
    return PointQde((b.x + a.x + (b.y - a.y) * ZevereGeometry::kSqrt3) / 2.0,
                    (b.y + a.y - (b.x - a.x) * ZevereGeometry::kSqrt3) / 2.0);
}

PointQde RotateAbout(const PointQde& centre, double sine, double cosine, const PointQde& p)
{
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return PointQde(centre.x + cosine * dx - sine * dy, centre.y + sine * dx + cosine * dy);
}

} // namespace ZevereDraw
