// Shapes drawn through the recording engine: the calls each kind makes, with the page conversions,
// the pen and fill, the clip test, and the order of a page's children.

#include "support/TemplateBuilder.h"

#include <model/DOZ_Draw.h>
#include <model/DOZ_ZevereDocumentData.h>

#include <qkernel/CQdeRecordingEngine.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kSqrt3 = 1.7320507764816284;

struct Call
{
    // Arguments are in the order the engine records them, and boxes differ by call: FrameRect,
    // FillRect and Arc give left, top, width and height, while Ellipse gives left, top, right and
    // bottom. The pen follows as colour, style and width.
    std::string op;
    std::vector<double> args;
};

// Compares the recorded calls with the expected ones; angles come from the single-precision pi, so
// turned points are off by up to a ten-thousandth.
void ExpectCalls(const std::vector<QdeRecord>& got, const std::vector<Call>& want, const char* what)
{
    // The counts must match before the loop, since it indexes both lists with the same number.
    ASSERT_EQ(want.size(), got.size()) << what << ":\n" << std::string(what);
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(want[i].op, got[i].op) << what << ", call " << i;
        ASSERT_EQ(want[i].args.size(), got[i].args.size()) << what << ", call " << i << " " << got[i].op;
        for (std::size_t k = 0; k < want[i].args.size(); ++k)
            EXPECT_NEAR(want[i].args[k], got[i].args[k], 1e-4) << what << ", call " << i << " arg " << k;
    }
}

class PageDrawShapes : public ::testing::Test
{
protected:
    // draw is built from data and qde, so both are declared before it below. Members are made in
    // the order of their declaration, whatever this list says.
    PageDrawShapes() : draw(data, qde)
    {
        AddObject(t, NewView(true), 1, L"e");
        view = AddObject(t, NewView(false), 1, L"v");
        page = AddObject(t, new DOZ_ZeverePageObject(), view, L"v.p");
    }

    // Takes per cent of the page. The shape is returned after it joined the template, so a test
    // can change it between two drawings. The colour 0xFF and the width 2.0 reappear as 255 and 2
    // at the end of the expected calls.
    DOZ_ZevereObjectObject* Add(long type, double l, double tp, double r, double b, const wchar_t* id)
    {
        DOZ_ZevereObjectObject* s = NewShape(type);
        s->setLeft(l);
        s->setTop(tp);
        s->setRight(r);
        s->setBottom(b);
        s->setColor(0xFF);
        s->setWidth(2.0);
        AddObject(t, s, page, std::wstring(L"v.p.") + id);
        return s;
    }

    void DrawPage(const RectQde& clip = RectQde(-1e9, -1e9, 1e9, 1e9))
    {
        // Without this, a second drawing in the same test would add its calls to those of the
        // first.
        qde.Clear();
        // The page is looked up by number each time. The clip is in page points like pageRect, and
        // the default is so large that nothing falls outside.
        static_cast<DOZ_ZeverePageObject*>(t.getObject(page))->Draw(&draw, pageRect, clip, &t, 0.0);
    }

    DOZ_ZevereDocumentTemplate t;
    DOZ_ZevereDocumentData data;
    CQdeRecordingEngine qde;
    DOZ_Draw draw;
    long view = 0, page = 0;
    // Wider than high in page units, so x and y conversions differ.
    RectQde pageRect{100, 200, 1100, 700};
};

TEST_F(PageDrawShapes, RectangleFrameOnlyOrFillThenFrame)
{
    // The page is 1000 by 500 points from (100, 200): left 100 + 100 = 200, top 200 + 100 = 300,
    // width 20 per cent of 1000 = 200 and height 40 per cent of 500 = 200.
    Add(ZEVERE_TYPE_RECTANGLE, 10, 20, 30, 60, L"r");
    DrawPage();
    ExpectCalls(qde.GetRecords(), {{"FrameRect", {200, 300, 200, 200, 255, 0, 2}}}, "no fill");

    // The table finds the object's number by its full name. Setting a background colour is what
    // turns the fill on; the fill comes first so that it doesn't cover the frame.
    static_cast<DOZ_ZevereObjectObject*>(t.getObject(t.getVarTable()[L"v.p.r"]))->setBkColor(0x00FF00);
    DrawPage();
    ExpectCalls(
        qde.GetRecords(),
        {{"FillRect", {200, 300, 200, 200, 0x00FF00, 0}}, {"FrameRect", {200, 300, 200, 200, 255, 0, 2}}},
        "fill");
}

TEST_F(PageDrawShapes, WidthZeroDrawsNothingNotEvenTheFill)
{
    DOZ_ZevereObjectObject* kinds[] = {
        Add(ZEVERE_TYPE_RECTANGLE, 10, 10, 20, 20, L"r"), Add(ZEVERE_TYPE_LINE, 10, 10, 20, 20, L"l"),
        Add(ZEVERE_TYPE_TRIANGLE, 10, 10, 20, 20, L"t"),  Add(ZEVERE_TYPE_CIRCLE, 10, 10, 20, 20, L"c"),
        Add(ZEVERE_TYPE_ELLIPSE, 10, 10, 20, 20, L"e"),   Add(ZEVERE_TYPE_SPLINE, 10, 10, 20, 20, L"s")};
    // Each shape gets a fill and is prepared while its width is still 2, so only the width of 0
    // can be the reason that nothing is drawn.
    for (auto* k : kinds) {
        k->setBkColor(0x123456);
        k->prepareDraw();
        k->setWidth(0.0);
    }
    DrawPage();
    EXPECT_TRUE(qde.GetRecords().empty()) << std::string(qde.Dump().begin(), qde.Dump().end());
}

TEST_F(PageDrawShapes, ClipTestSkipsOutsideAndKeepsTouching)
{
    Add(ZEVERE_TYPE_RECTANGLE, 10, 20, 30, 60, L"r"); // page box (200, 300) to (400, 500)
    // The clip begins one point to the right of the box, whose right edge is at 400.
    DrawPage(RectQde(401, 0, 2000, 2000));
    EXPECT_TRUE(qde.GetRecords().empty());
    DrawPage(RectQde(400, 500, 2000, 2000)); // touches the corner
    EXPECT_EQ(1u, qde.GetRecords().size());
    DrawPage(RectQde(0, 0, 200, 300));
    EXPECT_EQ(1u, qde.GetRecords().size());
    // Half a point short of the left edge at 200 is already outside, so the test doesn't round to
    // whole points.
    DrawPage(RectQde(0, 0, 199.5, 2000));
    EXPECT_TRUE(qde.GetRecords().empty());
}

TEST_F(PageDrawShapes, LineAndClampedCoordinates)
{
    // The 5000 per cent would be 100 + 50000 = 50100 points. The y values are in range: 100 per
    // cent is 700 and 0 is 200.
    Add(ZEVERE_TYPE_LINE, 0, 100, 5000, 0, L"l");
    DrawPage();
    // x of 5000 per cent is far beyond 32767: held at 32766.
    ExpectCalls(qde.GetRecords(), {{"Line", {100, 700, 32766, 200, 255, 0, 2}}}, "line");
}

TEST_F(PageDrawShapes, TriangleSidesEachTestedAgainstTheClip)
{
    pageRect = RectQde(0, 0, 1000, 1000);
    Add(ZEVERE_TYPE_TRIANGLE, 10, 50, 30, 50, L"t");
    // The base runs from 100 to 300, so the sides are 200 long and the height is 100 times the
    // square root of 3; the apex lies at about 326.8.
    const double apexY = 500 - 100 * kSqrt3;
    DrawPage();
    ExpectCalls(qde.GetRecords(),
                {{"Line", {100, 500, 300, 500, 255, 0, 2}},
                 {"Line", {300, 500, 200, apexY, 255, 0, 2}},
                 {"Line", {200, apexY, 100, 500, 255, 0, 2}}},
                "whole triangle");
    // Above the base: only the two slanted sides.
    DrawPage(RectQde(0, 0, 1000, 400));
    ExpectCalls(qde.GetRecords(),
                {{"Line", {300, 500, 200, apexY, 255, 0, 2}}, {"Line", {200, apexY, 100, 500, 255, 0, 2}}},
                "clipped triangle");
}

TEST_F(PageDrawShapes, CircleAndRing)
{
    pageRect = RectQde(0, 0, 1000, 2000);
    // The centre is at 20 per cent both ways, (200, 400), and the radius is 10 per cent of the
    // width, 100. Taken from the height it would be 200 and the circle would become an ellipse.
    DOZ_ZevereObjectObject* c = Add(ZEVERE_TYPE_CIRCLE, 10, 10, 30, 30, L"c");
    c->prepareDraw();
    DrawPage();
    // The radius is a length of the page width, also downwards.
    ExpectCalls(qde.GetRecords(), {{"Ellipse", {100, 300, 300, 500, 255, 0, 2}}}, "circle");

    c->setCut(0.5);
    // Needed again after the cut changes. A cut of 0.5 gives an inner radius of 50 round the same
    // centre: 150 to 250 and 350 to 450.
    c->prepareDraw();
    DrawPage();
    ExpectCalls(qde.GetRecords(),
                {{"Ellipse", {100, 300, 300, 500, 255, 0, 2}}, {"Ellipse", {150, 350, 250, 450, 255, 0, 2}}},
                "ring");
}

TEST_F(PageDrawShapes, SegmentedCircleArcsAndBoundaries)
{
    pageRect = RectQde(0, 0, 1000, 1000);
    DOZ_ZevereObjectObject* c = Add(ZEVERE_TYPE_CIRCLE, 10, 10, 30, 30, L"c");
    // Three segments of 90 degrees leave a quarter open, so there is one boundary more than arcs:
    // at 0, 90, 180 and 270 degrees, seven calls in all.
    c->setSegmentNumber(3);
    c->setSegmentAngle(90);
    c->setStartAngle(0);
    c->prepareDraw();
    DrawPage();
    // Without a cut the boundaries run from the circle to the centre (200, 200); angles clockwise.
    ExpectCalls(qde.GetRecords(),
                {{"Arc", {100, 100, 200, 200, 0, -90, 255, 0, 2}},
                 {"Line", {300, 200, 200, 200, 255, 0, 2}},
                 {"Arc", {100, 100, 200, 200, -90, -90, 255, 0, 2}},
                 {"Line", {200, 100, 200, 200, 255, 0, 2}},
                 {"Arc", {100, 100, 200, 200, -180, -90, 255, 0, 2}},
                 {"Line", {100, 200, 200, 200, 255, 0, 2}},
                 {"Line", {200, 300, 200, 200, 255, 0, 2}}},
                "segments");

    c->setCut(0.5);
    c->prepareDraw();
    DrawPage();
    const auto& r = qde.GetRecords();
    // Each segment now gives an outer arc, an inner arc and its first boundary, and the last
    // boundary closes the row: 3 times 3 plus 1.
    ASSERT_EQ(10u, r.size());
    const char* ops[] = {"Arc", "Arc", "Line", "Arc", "Arc", "Line", "Arc", "Arc", "Line", "Line"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ops[i], r[i].op) << i;
    // The inner arc's box, and a boundary from the inner circle (radius 50) to the outer (100).
    ExpectCalls({r[1]}, {{"Arc", {150, 150, 100, 100, 0, -90, 255, 0, 2}}}, "inner arc");
    ExpectCalls({r[2]}, {{"Line", {250, 200, 300, 200, 255, 0, 2}}}, "ring boundary");
}

TEST_F(PageDrawShapes, EllipseWithCutAndSegments)
{
    pageRect = RectQde(0, 0, 1000, 2000);
    DOZ_ZevereObjectObject* e = Add(ZEVERE_TYPE_ELLIPSE, 10, 10, 50, 30, L"e");
    e->setCut(0.5);
    e->prepareDraw();
    DrawPage();
    // The inner box keeps half the half sizes with a cut of 0.5.
    ExpectCalls(qde.GetRecords(),
                {{"Ellipse", {100, 200, 500, 600, 255, 0, 2}}, {"Ellipse", {200, 300, 400, 500, 255, 0, 2}}},
                "elliptic ring");

    e->setCut(0.0);
    // Four segments of 90 degrees go all the way round, yet the closing boundary is drawn as well,
    // on top of the first: 4 arcs and 5 lines make 9.
    e->setSegmentNumber(4);
    e->setSegmentAngle(90);
    e->setStartAngle(30);
    e->prepareDraw();
    DrawPage();
    const auto& r = qde.GetRecords();
    ASSERT_EQ(9u, r.size());
    // Centre (300, 400), half sizes 200 and 200 on the page; each arc starts at its boundary.
    const double starts[] = {-30, -120, -210, -300};
    int arc = 0;
    for (const QdeRecord& rec : r) {
        if (rec.op == "Line") {
            EXPECT_NEAR(300, rec.args[0], 1e-6);
            EXPECT_NEAR(400, rec.args[1], 1e-6);
            // The half sizes are both 200 points on this page, so the distance from the centre is
            // the same at each angle and can be checked without knowing which boundary the line
            // is.
            EXPECT_NEAR(200.0, std::hypot(rec.args[2] - 300, (rec.args[3] - 400)), 1e-3);
            continue;
        }
        ASSERT_EQ("Arc", rec.op);
        ASSERT_LT(arc, 4);
        // Angles that differ by whole turns are the same direction, so only the remainder after
        // 360 degrees is compared.
        EXPECT_NEAR(0.0, std::remainder(rec.args[4] - starts[arc], 360.0), 1e-3) << arc;
        EXPECT_NEAR(-90.0, rec.args[5], 1e-9);
        ++arc;
    }
    EXPECT_EQ(4, arc);
}

TEST_F(PageDrawShapes, SplinePathOrFilledPath)
{
    pageRect = RectQde(0, 0, 1000, 1000);
    DOZ_ZevereObjectObject* s = Add(ZEVERE_TYPE_SPLINE, 10, 10, 20, 10, L"s");
    // The first two points come from the corners given to Add, so only their types are set here;
    // setPoint then adds the third with its type and place.
    s->getPointType()[0] = ZEVERE_PT_MOVETO;
    s->getPointType()[1] = ZEVERE_PT_LINETO;
    s->setPoint(2, ZEVERE_PT_LINETO | ZEVERE_PT_CLOSEFIGURE, 20, 20);
    DrawPage();
    // The arguments are the number of points, then x, y and type for each, then the pen. The last
    // type, 3, is the line type 2 with the closing bit 1.
    ExpectCalls(qde.GetRecords(), {{"Path", {3, 100, 100, 6, 200, 100, 2, 200, 200, 3, 255, 0, 2}}}, "path");
    // Unlike the rectangle, a filled spline makes one call that carries both the pen and the fill.
    s->setBkColor(0x00FF00);
    DrawPage();
    ExpectCalls(qde.GetRecords(),
                {{"FillPath", {3, 100, 100, 6, 200, 100, 2, 200, 200, 3, 255, 0, 2, 0x00FF00, 0}}},
                "filled path");
    DrawPage(RectQde(201, 0, 1000, 1000));
    EXPECT_TRUE(qde.GetRecords().empty());
}

TEST_F(PageDrawShapes, SplineLeftOfTheOriginStillReachesIt)
{
    pageRect = RectQde(0, 0, 1000, 1000);
    DOZ_ZevereObjectObject* s = Add(ZEVERE_TYPE_SPLINE, -10, -10, -5, -5, L"s");
    s->getPointType()[0] = ZEVERE_PT_MOVETO;
    s->getPointType()[1] = ZEVERE_PT_LINETO;
    // The points lie from -100 to -50, outside this clip, and the path is still expected: the area
    // tested for a spline reaches as far as the origin.
    DrawPage(RectQde(-10, -10, 10, 10));
    EXPECT_EQ(1u, qde.GetRecords().size());
}

TEST_F(PageDrawShapes, PageDrawsDirectGraphicsChildrenInOrder)
{
    Add(ZEVERE_TYPE_LINE, 0, 0, 10, 10, L"a");
    // A shape of unknown type between the two others makes no call and doesn't stop the ones after
    // it.
    Add(ZEVERE_TYPE_UNKNOWN, 0, 0, 10, 10, L"u");
    Add(ZEVERE_TYPE_RECTANGLE, 0, 0, 10, 10, L"b");
    // A page below the page is not a graphics object; its shapes are not drawn.
    const long inner = AddObject(t, new DOZ_ZeverePageObject(), page, L"v.p.inner");
    auto* hidden = NewShape(ZEVERE_TYPE_LINE);
    AddObject(t, hidden, inner, L"v.p.inner.l");
    DrawPage();
    const auto& r = qde.GetRecords();
    ASSERT_EQ(2u, r.size());
    EXPECT_EQ("Line", r[0].op);
    EXPECT_EQ("FrameRect", r[1].op);
}

// Shapes without extent (a flat ellipse, a circle of radius 0) hand the engine only finite numbers.
TEST_F(PageDrawShapes, FlatShapesDrawOnlyFiniteNumbers)
{
    for (long type : {ZEVERE_TYPE_ELLIPSE, ZEVERE_TYPE_CIRCLE}) {
        // Left and right are equal, so the ellipse has no width and the circle a radius of 0. With
        // segments and a cut, the inner size and the boundary points are worked out from these
        // zeros as well.
        DOZ_ZevereObjectObject* s = Add(type, 40, 40, 40, 60, type == ZEVERE_TYPE_ELLIPSE ? L"e" : L"c");
        s->setSegmentNumber(3);
        s->setSegmentAngle(120);
        s->setCut(0.5);
        s->prepareDraw();
    }
    DrawPage();
    // Makes sure the loop below has calls to look at; an empty list would pass it unseen.
    EXPECT_FALSE(qde.GetRecords().empty());
    for (const QdeRecord& r : qde.GetRecords())
        for (double v : r.args)
            EXPECT_TRUE(std::isfinite(v)) << r.op;
}

} // namespace
