// The geometry an ellipse or circle computes once, when its template is read, and keeps with it.

#include "GeometryConstants.h"
#include "WedgeGeometry.h"

#include <model/DOZ_ZevereObjectObject.h>

using namespace ZevereGeometry;

void DOZ_ZevereObjectObject::prepareDraw()
{
    const long type = getType();
    if (type != ZEVERE_TYPE_ELLIPSE && type != ZEVERE_TYPE_CIRCLE)
        return;

    m_corner1 = JPoint(getLeft(), getTop());
    m_corner2 = JPoint(getRight(), getBottom());
    m_centre = JPoint((m_corner1.x + m_corner2.x) / 2.0, (m_corner1.y + m_corner2.y) / 2.0);
    m_innerCorner1 = m_corner1;
    m_innerCorner2 = m_corner2;

    const double cut = getCut();
    if (cut > 0.0) {
        // The inner box keeps (1 - cut) of the half sizes, unlike the inner circle below.
        const double dx = cut * (m_innerCorner2.x - m_innerCorner1.x) / 2.0;
        const double dy = cut * (m_innerCorner2.y - m_innerCorner1.y) / 2.0;
        m_innerCorner1 = JPoint(m_innerCorner1.x + dx, m_innerCorner1.y + dy);
        m_innerCorner2 = JPoint(m_innerCorner2.x - dx, m_innerCorner2.y - dy);
    }

    m_radius = JPoint((m_corner2.x - m_corner1.x) / 2.0, (m_corner2.y - m_corner1.y) / 2.0);
    m_innerRadius = JPoint(cut * m_radius.x, cut * m_radius.y);

    m_segmentLines.clear();
    m_segmentBounds.clear();

    const double start = degreesToRadians(getStartAngle());
    const double seg = degreesToRadians(getSegmentAngle());

    const Wedge wedge = computeWedge(seg, m_radius.x, m_innerRadius.x, cut, isSegmented() != 0);
    m_wedgeFactor = wedge.factor;
    m_wedgeHalfWidth = wedge.halfWidth;
    m_wedgeDepth = wedge.depth;

    if (!isSegmented())
        return;
    // Segments + 1 boundaries: the last closes the last segment. A record keeps what the previous
    // boundary left in the fields this shape does not set.
    JPoint2 line;
    JPoint2 bound;
    const long count = getSegmentNumber();
    m_segmentLines.reserve(std::size_t(count) + 1);
    m_segmentBounds.reserve(std::size_t(count) + 1);
    for (long k = 0; k <= count; ++k) {
        prepareDraw_findSegmentAttributes(line, bound, start + double(k) * seg, seg);
        m_segmentLines.push_back(line);
        m_segmentBounds.push_back(bound);
    }
}
