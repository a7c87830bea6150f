#pragma once
// The wedge of a segment of a circle or ring: how a slot on a segment boundary has to shrink an
// expression so that it stays inside the segment.

namespace ZevereGeometry {

struct Wedge
{
    double factor = 0.0;    // 2 / tan(half the opening): the height factor of the placement
    double halfWidth = 0.0; // half width of the wedge at the inner circle (per cent)
    double depth = 0.0;     // radial room from the inner circle outwards (per cent)
};

// segmentAngle in radians; radius and innerRadius are the horizontal radii (per cent). Every value that
// comes out is finite, so that the collection file never holds a NaN or an infinity.
Wedge computeWedge(double segmentAngle, double radius, double innerRadius, double cut, bool segmented);

} // namespace ZevereGeometry
