// The line or box a slot takes from the shape it is bound to, in page coordinates.

#include "support/TemplateBuilder.h"

#include <qkernel/QdeTypes.h>

#include <gtest/gtest.h>

namespace {

// The square root of 3 in single precision, about 3e-8 below the double value. That is far within
// the tolerance of 1e-4 used for points.
constexpr double kSqrt3 = 1.7320507764816284;

DOZ_ZevereObjectObject Shape(long type, double l, double t, double r, double b)
{
    // The coordinates are per cent of the page and not points; getBoundCoord converts them with
    // the page rectangle it is given.
    DOZ_ZevereObjectObject s;
    s.setType(type);
    s.setLeft(l);
    s.setTop(t);
    s.setRight(r);
    s.setBottom(b);
    return s;
}

void ExpectPoint(double x, double y, const PointQde& p, const char* what)
{
    EXPECT_NEAR(x, p.x, 1e-4) << what;
    EXPECT_NEAR(y, p.y, 1e-4) << what;
}

TEST(PageDrawBoundCoord, BoxesOfShapesInPagePoints)
{
    // The page is 2000 wide and 3000 high and doesn't start at 0. So 50 per cent gives 100 + 1000
    // = 1100 across and 200 + 1500 = 1700 down.
    const RectQde page(100, 200, 2100, 3200);
    for (long type : {ZEVERE_TYPE_SLOT, ZEVERE_TYPE_RECTANGLE, ZEVERE_TYPE_LINE, ZEVERE_TYPE_SPLINE}) {
        // 2000 per cent would be 100 + 40000 = 40100, past the upper bound, while -10 per cent is
        // 200 - 300 = -100 and passes unchanged.
        DOZ_ZevereObjectObject s = Shape(type, 50, 50, 2000, -10);
        PointQde p1, p2;
        // Filled with other values first, so that the zeros expected below can only come from the
        // call.
        JPoint2 extra(1, 2, 3, 4);
        s.getBoundCoord(page, p1, p2, extra, 0);
        ExpectPoint(1100, 1700, p1, "centre of the page");
        // Far right is held at 32766; nothing holds negative values.
        ExpectPoint(32766, -100, p2, "clamped");
        EXPECT_EQ(JPoint2(0, 0, 0, 0), extra);
    }
}

TEST(PageDrawBoundCoord, TriangleSidesWalkedRound)
{
    const RectQde page(0, 0, 100, 100);
    // On a page of 100 by 100, per cent and points are the same. The base is 2 long, so the apex
    // of the equal-sided triangle lies above its middle, at x 1, higher by the square root of 3.
    DOZ_ZevereObjectObject t = Shape(ZEVERE_TYPE_TRIANGLE, 0, 50, 2, 50);
    PointQde p1, p2;
    JPoint2 extra;
    t.getBoundCoord(page, p1, p2, extra, 3);
    ExpectPoint(0, 50, p1, "side 3 from a");
    ExpectPoint(2, 50, p2, "side 3 to b");
    t.getBoundCoord(page, p1, p2, extra, 2);
    ExpectPoint(2, 50, p1, "side 2 from b");
    ExpectPoint(1, 50 - kSqrt3, p2, "side 2 to the apex");
    t.getBoundCoord(page, p1, p2, extra, 1);
    ExpectPoint(1, 50 - kSqrt3, p1, "side 1 from the apex");
    ExpectPoint(0, 50, p2, "side 1 to a");
    p1 = PointQde(7, 8);
    p2 = PointQde(9, 10);
    t.getBoundCoord(page, p1, p2, extra, 4);
    ExpectPoint(7, 8, p1, "side 4 leaves p1");
    ExpectPoint(9, 10, p2, "side 4 leaves p2");
}

TEST(PageDrawBoundCoord, SegmentBoundariesServeTwoSides)
{
    const RectQde page(0, 0, 1000, 1000);
    DOZ_ZevereObjectObject c = Shape(ZEVERE_TYPE_CIRCLE, 10, 10, 30, 30);
    c.setSegmentNumber(4);
    c.setSegmentAngle(90);
    // Called after the segment values are set and before a boundary is asked for; repeat it when
    // they change.
    c.prepareDraw();
    PointQde p1, p2;
    JPoint2 extra;
    // Side 3: boundary 1 (90 degrees, straight up on the page), from the centre outwards.
    c.getBoundCoord(page, p1, p2, extra, 3);
    ExpectPoint(200, 200, p1, "side 3 at the centre");
    ExpectPoint(200, 100, p2, "side 3 on the circle");
    EXPECT_NEAR(2.0, extra.x1, 1e-6);
    EXPECT_NEAR(0.0, extra.y1, 1e-9);
    EXPECT_NEAR(100.0, extra.x2, 1e-9);
    c.getBoundCoord(page, p1, p2, extra, 2);
    ExpectPoint(200, 100, p1, "side 2 swapped");
    ExpectPoint(200, 200, p2, "side 2 swapped");
    // Neither number names a boundary of this circle, so the box is given: centre 200 less and
    // plus the radius of 100.
    for (long side : {0L, 10L}) {
        c.getBoundCoord(page, p1, p2, extra, side);
        ExpectPoint(100, 100, p1, "square around the centre");
        ExpectPoint(300, 300, p2, "square around the centre");
    }
}

} // namespace
