// The prepared geometry of ellipses, circles and rings, and that the other shapes prepare nothing.

#include "support/ArchiveBytes.h"

#include <model/DOZ_ZevereObjectObject.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592502593994;

struct ShapeInput
{
    long type;
    double left, top, right, bottom;
    double cut;
    double startAngle, segmentAngle;
    long segments;
};

DOZ_ZevereObjectObject Prepared(const ShapeInput& in)
{
    DOZ_ZevereObjectObject o;
    o.setType(in.type);
    o.setLeft(in.left);
    o.setTop(in.top);
    o.setRight(in.right);
    o.setBottom(in.bottom);
    o.setCut(in.cut);
    o.setStartAngle(in.startAngle);
    o.setSegmentAngle(in.segmentAngle);
    o.setSegmentNumber(in.segments);
    o.prepareDraw();
    return o;
}

void ExpectPoint(const JPoint& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

void ExpectRecord(const JPoint2& p, double x1, double y1, double x2, double y2, const std::string& what)
{
    // The constant of pi is a little short, so quarter turns miss the axes by about 1e-7.
    EXPECT_NEAR(p.x1, x1, 1e-5) << what;
    EXPECT_NEAR(p.y1, y1, 1e-5) << what;
    EXPECT_NEAR(p.x2, x2, 1e-5) << what;
    EXPECT_NEAR(p.y2, y2, 1e-5) << what;
}

std::vector<double> PreparedValues(const DOZ_ZevereObjectObject& o)
{
    std::vector<double> v;
    for (const JPoint& p : {o.getCorner1(), o.getCorner2(), o.getInnerCorner1(), o.getInnerCorner2(),
                            o.getCentre(), o.getRadius(), o.getInnerRadius()}) {
        v.push_back(p.x);
        v.push_back(p.y);
    }
    v.push_back(o.getWedgeFactor());
    v.push_back(o.getWedgeHalfWidth());
    v.push_back(o.getWedgeDepth());
    for (const auto* list : {&o.getSegmentLines(), &o.getSegmentBounds()})
        for (const JPoint2& p : *list)
            for (double d : {p.x1, p.y1, p.x2, p.y2})
                v.push_back(d);
    return v;
}

} // namespace

// Box, centre and radii of the plain and cut shapes.
TEST(ShapeGeometry, BoxCentreAndRadiiOfCirclesRingsAndEllipses)
{
    struct Case
    {
        const char* name;
        ShapeInput in;
        JPoint centre, radius, innerRadius, inner1, inner2;
    };
    const Case cases[] = {
        {"circle",
         {ZEVERE_TYPE_CIRCLE, 10, 10, 30, 30, 0.0, 0, 0, 0},
         {20, 20},
         {10, 10},
         {0, 0},
         {10, 10},
         {30, 30}},
        // The inner box moves in by cut times the half size on every side.
        {"ring, cut 0.5",
         {ZEVERE_TYPE_CIRCLE, 10, 10, 30, 30, 0.5, 0, 0, 0},
         {20, 20},
         {10, 10},
         {5, 5},
         {15, 15},
         {25, 25}},
        // The inner box keeps (1 - cut) of the half sizes while the inner radius is cut times the radius.
        {"ring, cut 0.8",
         {ZEVERE_TYPE_CIRCLE, 0, 0, 40, 20, 0.8, 0, 0, 0},
         {20, 10},
         {20, 10},
         {16, 8},
         {16, 8},
         {24, 12}},
        {"ellipse",
         {ZEVERE_TYPE_ELLIPSE, 20, 40, 80, 60, 0.0, 0, 0, 0},
         {50, 50},
         {30, 10},
         {0, 0},
         {20, 40},
         {80, 60}},
        {"elliptic ring",
         {ZEVERE_TYPE_ELLIPSE, 20, 40, 80, 60, 0.25, 0, 0, 0},
         {50, 50},
         {30, 10},
         {7.5, 2.5},
         {27.5, 42.5},
         {72.5, 57.5}},
        {"box given right to left",
         {ZEVERE_TYPE_CIRCLE, 30, 30, 10, 10, 0.5, 0, 0, 0},
         {20, 20},
         {-10, -10},
         {-5, -5},
         {25, 25},
         {15, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DOZ_ZevereObjectObject o = Prepared(c.in);
        ExpectPoint(o.getCorner1(), c.in.left, c.in.top, "corner 1");
        ExpectPoint(o.getCorner2(), c.in.right, c.in.bottom, "corner 2");
        ExpectPoint(o.getCentre(), c.centre.x, c.centre.y, "centre");
        ExpectPoint(o.getRadius(), c.radius.x, c.radius.y, "radius");
        ExpectPoint(o.getInnerRadius(), c.innerRadius.x, c.innerRadius.y, "inner radius");
        ExpectPoint(o.getInnerCorner1(), c.inner1.x, c.inner1.y, "inner corner 1");
        ExpectPoint(o.getInnerCorner2(), c.inner2.x, c.inner2.y, "inner corner 2");
        EXPECT_TRUE(o.getSegmentLines().empty());
        EXPECT_TRUE(o.getSegmentBounds().empty());
    }
}

// Wedge values: factor 2 / tan(half the opening), half width at the inner circle and radial room.
TEST(ShapeGeometry, WedgeValuesOfSegmentedCirclesAndRings)
{
    struct Case
    {
        const char* name;
        ShapeInput in;
        double factor, halfWidth, depth;
    };
    // Angles go through the same constant of pi as the geometry does.
    auto factor = [](double degrees) { return 2.0 / std::tan(degrees * kPi / 180.0 / 2.0); };
    auto halfTan = [](double degrees) { return std::tan(degrees * kPi / 180.0 / 2.0); };
    const Case cases[] = {
        {"four quarters", {ZEVERE_TYPE_CIRCLE, 0, 0, 20, 20, 0.0, 0, 90, 4}, factor(90), 0.0, 10.0},
        {"six sixths", {ZEVERE_TYPE_CIRCLE, 0, 0, 20, 20, 0.0, 0, 60, 6}, factor(60), 0.0, 10.0},
        {"ring of eight",
         {ZEVERE_TYPE_CIRCLE, 0, 0, 40, 40, 0.5, 0, 45, 8},
         factor(45),
         halfTan(45) * 10.0,
         std::sqrt(400.0 - halfTan(45) * halfTan(45) * 100.0) - 10.0},
        {"ring of four",
         {ZEVERE_TYPE_CIRCLE, 0, 0, 40, 40, 0.5, 0, 90, 4},
         factor(90),
         halfTan(90) * 10.0,
         std::sqrt(400.0 - halfTan(90) * halfTan(90) * 100.0) - 10.0},
        // The wedge of a half ring reaches beyond the outer circle; its room is the width of the ring.
        {"half ring",
         {ZEVERE_TYPE_CIRCLE, 0, 0, 40, 40, 0.8, 0, 180, 2},
         factor(180),
         halfTan(180) * 16.0,
         4.0},
        {"ring, wedge just past the rim",
         {ZEVERE_TYPE_CIRCLE, 0, 0, 40, 40, 0.9, 0, 100, 3},
         factor(100),
         halfTan(100) * 18.0,
         2.0},
        // An unsegmented shape has no wedge: factor 0 in place of 2 / tan(0).
        {"plain circle", {ZEVERE_TYPE_CIRCLE, 0, 0, 20, 20, 0.0, 0, 0, 0}, 0.0, 0.0, 10.0},
        {"plain ring", {ZEVERE_TYPE_CIRCLE, 0, 0, 20, 20, 0.5, 0, 0, 0}, 0.0, 0.0, 5.0},
        {"plain ellipse", {ZEVERE_TYPE_ELLIPSE, 0, 0, 40, 20, 0.0, 0, 0, 0}, 0.0, 0.0, 20.0},
        // Segments of no opening leave no room at all.
        {"segments of zero angle", {ZEVERE_TYPE_CIRCLE, 0, 0, 20, 20, 0.0, 0, 0, 3}, DBL_MAX, 0.0, 10.0},
        // An angle kept for an unsegmented shape still gives its factor.
        {"unsegmented with an angle",
         {ZEVERE_TYPE_CIRCLE, 0, 0, 20, 20, 0.0, 0, 90, 0},
         factor(90),
         0.0,
         10.0},
    };
    // The table's formula is the one of the wedge: 2 for a right angle, 2 sqrt 3 for 60 degrees.
    EXPECT_NEAR(factor(90), 2.0, 1e-6);
    EXPECT_NEAR(factor(60), 2.0 * std::sqrt(3.0), 1e-6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DOZ_ZevereObjectObject o = Prepared(c.in);
        EXPECT_EQ(o.getWedgeFactor(), c.factor);
        EXPECT_NEAR(o.getWedgeHalfWidth(), c.halfWidth, 1e-9 * std::max(1.0, c.halfWidth));
        EXPECT_NEAR(o.getWedgeDepth(), c.depth, 1e-9);
        for (double v : PreparedValues(o))
            EXPECT_TRUE(std::isfinite(v)) << v;
    }
}

// Boundary records: one more than segments, counter-clockwise from the start angle.
TEST(ShapeGeometry, SegmentBoundariesOfCirclesRingsAndEllipses)
{
    // Four quarters of an uncut circle: lines and bounds run from the centre to the rim.
    {
        const DOZ_ZevereObjectObject o = Prepared({ZEVERE_TYPE_CIRCLE, 10, 10, 30, 30, 0.0, 0, 90, 4});
        ASSERT_EQ(o.getSegmentLines().size(), 5u);
        ASSERT_EQ(o.getSegmentBounds().size(), 5u);
        const double dir[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
        for (int k = 0; k < 5; ++k) {
            const std::string what = "quarter boundary " + std::to_string(k);
            ExpectRecord(o.getSegmentLines()[k], 0, 0, 10 * dir[k][0], 10 * dir[k][1], what);
            ExpectRecord(o.getSegmentBounds()[k], 0, 0, 10 * dir[k][0], 10 * dir[k][1], what);
        }
    }
    // A ring of three from 30 degrees: lines from the inner to the outer circle, bounds from the centre
    // to twice the inner radius plus the radial room.
    {
        const DOZ_ZevereObjectObject o = Prepared({ZEVERE_TYPE_CIRCLE, 0, 0, 40, 40, 0.5, 30, 120, 3});
        ASSERT_EQ(o.getSegmentLines().size(), 4u);
        const double length = 2.0 * 10.0 + o.getWedgeDepth();
        for (int k = 0; k < 4; ++k) {
            const double a = (30.0 + 120.0 * k) * kPi / 180.0;
            const std::string what = "ring boundary " + std::to_string(k);
            ExpectRecord(o.getSegmentLines()[k], 10 * std::cos(a), 10 * std::sin(a), 20 * std::cos(a),
                         20 * std::sin(a), what);
            ExpectRecord(o.getSegmentBounds()[k], 0, 0, length * std::cos(a), length * std::sin(a), what);
        }
    }
    // An uncut ellipse keeps its centre in the first point; its bounds stay zero.
    {
        const DOZ_ZevereObjectObject o = Prepared({ZEVERE_TYPE_ELLIPSE, 20, 40, 80, 60, 0.0, 0, 90, 2});
        ASSERT_EQ(o.getSegmentLines().size(), 3u);
        ExpectRecord(o.getSegmentLines()[0], 50, 50, 30, 0, "ellipse boundary 0");
        ExpectRecord(o.getSegmentLines()[1], 50, 50, 0, 10, "ellipse boundary 1");
        ExpectRecord(o.getSegmentLines()[2], 50, 50, -30, 0, "ellipse boundary 2");
        for (const JPoint2& b : o.getSegmentBounds())
            ExpectRecord(b, 0, 0, 0, 0, "ellipse bound");
    }
    // A cut ellipse: inner and outer points scaled by both radii.
    {
        const DOZ_ZevereObjectObject o = Prepared({ZEVERE_TYPE_ELLIPSE, 20, 40, 80, 60, 0.5, 90, -90, 1});
        ASSERT_EQ(o.getSegmentLines().size(), 2u);
        ExpectRecord(o.getSegmentLines()[0], 0, 5, 0, 10, "elliptic ring boundary 0");
        ExpectRecord(o.getSegmentLines()[1], 15, 0, 30, 0, "elliptic ring boundary 1");
        ExpectRecord(o.getSegmentBounds()[1], 0, 0, 0, 0, "elliptic ring bound");
    }
}

// A boundary record keeps the fields a shape does not set, as the caller handed them in.
TEST(ShapeGeometry, BoundaryRecordsKeepFieldsTheShapeDoesNotSet)
{
    DOZ_ZevereObjectObject o = Prepared({ZEVERE_TYPE_ELLIPSE, 0, 0, 20, 20, 0.0, 0, 0, 0});
    JPoint2 line(1, 2, 3, 4);
    JPoint2 bound(5, 6, 7, 8);
    o.prepareDraw_findSegmentAttributes(line, bound, 0.0, 0.0);
    ExpectRecord(line, 10, 10, 10, 0, "line");
    ExpectRecord(bound, 5, 6, 7, 8, "bound");

    o.setType(ZEVERE_TYPE_CIRCLE);
    o.prepareDraw();
    bound.set(5, 6, 7, 8);
    o.prepareDraw_findSegmentAttributes(line, bound, kPi / 2.0, 0.0);
    ExpectRecord(bound, 0, 0, 0, 10, "circle bound");
}

// Shapes other than ellipses and circles prepare nothing.
TEST(ShapeGeometry, OtherKindsPrepareNothing)
{
    for (long type : {ZEVERE_TYPE_SLOT, ZEVERE_TYPE_RECTANGLE, ZEVERE_TYPE_LINE, ZEVERE_TYPE_TRIANGLE,
                      ZEVERE_TYPE_SPLINE, ZEVERE_TYPE_UNKNOWN}) {
        SCOPED_TRACE(type);
        const DOZ_ZevereObjectObject o = Prepared({type, 10, 10, 30, 30, 0.5, 0, 90, 4});
        for (double v : PreparedValues(o))
            EXPECT_EQ(v, 0.0);
        EXPECT_TRUE(o.getSegmentLines().empty());
    }
}

// Preparing again replaces the boundaries rather than adding to them.
TEST(ShapeGeometry, PreparingAgainReplacesTheBoundaries)
{
    DOZ_ZevereObjectObject o = Prepared({ZEVERE_TYPE_CIRCLE, 0, 0, 20, 20, 0.0, 0, 90, 4});
    o.setSegmentNumber(2);
    o.setSegmentAngle(180);
    o.prepareDraw();
    EXPECT_EQ(o.getSegmentLines().size(), 3u);
    EXPECT_EQ(o.getSegmentBounds().size(), 3u);
    o.setSegmentNumber(0);
    o.prepareDraw();
    EXPECT_TRUE(o.getSegmentLines().empty());
    EXPECT_EQ(o.getWedgeFactor(), 2.0 / std::tan(180.0 * kPi / 180.0 / 2.0));
}

// The prepared geometry goes into the collection file and comes back unchanged, with no NaN or
// infinity for the shapes whose formulas have none.
TEST(ShapeGeometry, PreparedGeometryOfAHalfRingAndAPlainCircleSurvivesTheArchive)
{
    for (const ShapeInput& in : {ShapeInput{ZEVERE_TYPE_CIRCLE, 0, 0, 40, 40, 0.8, 0, 180, 2},
                                 ShapeInput{ZEVERE_TYPE_CIRCLE, 5, 5, 25, 25, 0.0, 0, 0, 0}}) {
        const DOZ_ZevereObjectObject o = Prepared(in);
        const std::string bytes = StoreToBytes([&](CArchive& ar) {
            DOZ_ZevereObjectObject copy = o;
            copy.Store(ar, ZEVERE_SCHEMA_2);
        });
        DOZ_ZevereObjectObject back;
        ASSERT_EQ(LoadFromBytes(bytes, [&](CArchive& ar) { back.Load(ar, ZEVERE_SCHEMA_2); }), -1);
        const std::vector<double> before = PreparedValues(o);
        const std::vector<double> after = PreparedValues(back);
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_TRUE(std::isfinite(after[i])) << i;
            EXPECT_EQ(before[i], after[i]) << i;
        }
    }
}
