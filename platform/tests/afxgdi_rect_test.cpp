// CPoint, CSize and CRect: construction, arithmetic, normalisation and the rectangle operations,
// checked as tables of cases against the platform's rectangle rules.

#include <afx/CRect.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Lists the edges as left, top, right, bottom, the order of the braces in the case tables, so a
// failed case can be found by its numbers.
std::string Show(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

::testing::AssertionResult SameRect(const RECT& actual, const RECT& expected)
{
    // The fields are compared one by one, so a result here does not depend on CRect::operator==,
    // which is itself under test further down.
    if (actual.left == expected.left && actual.top == expected.top && actual.right == expected.right &&
        actual.bottom == expected.bottom) {
        return ::testing::AssertionSuccess();
    }
    // The message carries both rectangles; text a caller streams after EXPECT_TRUE is added to it.
    return ::testing::AssertionFailure() << Show(actual) << " instead of " << Show(expected);
}

} // namespace

// Each source type goes through its own constructor and is compared with a value built from plain
// numbers, so a swapped pair of fields shows up.
TEST(AfxGdiRect, ConstructorsFillTheStructsTheyDeriveFrom)
{
    EXPECT_EQ(CPoint().x, 0);
    EXPECT_EQ(CPoint().y, 0);
    EXPECT_EQ(CPoint(3, -4), CPoint(POINT{3, -4}));
    EXPECT_EQ(CPoint(SIZE{7, 8}), CPoint(7, 8));
    // The low word is x, the high word y, both signed, as a mouse message's lParam carries them.
    EXPECT_EQ(CPoint(static_cast<DWORD>(MAKELONG(-2, 300))), CPoint(-2, 300));
    // MAKELONG keeps the low 16 bits of -6, which are 0xFFFA, in the high word. The constructor
    // has to extend the sign to get -6 back; read as unsigned it would be 65530.
    EXPECT_EQ(CSize(static_cast<DWORD>(MAKELONG(5, -6))), CSize(5, -6));
    EXPECT_EQ(CSize(POINT{1, 2}), CSize(1, 2));
    EXPECT_EQ(CSize(), CSize(0, 0));

    EXPECT_TRUE(SameRect(CRect(), RECT{0, 0, 0, 0}));
    // One RECT serves the reference and the pointer constructor, which must both copy the same
    // four edges.
    RECT raw{1, 2, 3, 4};
    EXPECT_TRUE(SameRect(CRect(raw), raw));
    EXPECT_TRUE(SameRect(CRect(&raw), raw));
    // A size is added to the corner: right is 10 + 5 = 15 and bottom 20 + 6 = 26.
    EXPECT_TRUE(SameRect(CRect(CPoint(10, 20), CSize(5, 6)), RECT{10, 20, 15, 26}));
    // Two points become the corners without sorting, so this rectangle has width 1 - 10 = -9. Code
    // that needs ordered edges has to call NormalizeRect itself.
    EXPECT_TRUE(SameRect(CRect(CPoint(10, 20), CPoint(1, 2)), RECT{10, 20, 1, 2})) << "kept as given";
}

// The type of a result matters here as much as its value: a point moved by a size is a point,
// while two points subtracted give a size.
TEST(AfxGdiRect, PointAndSizeArithmetic)
{
    const CPoint p(10, 20);
    const CSize s(3, -4);
    EXPECT_EQ(p + s, CPoint(13, 16));
    // Subtracting a negative height moves the point down: 20 - (-4) = 24.
    EXPECT_EQ(p - s, CPoint(7, 24));
    EXPECT_EQ(-p, CPoint(-10, -20));
    EXPECT_EQ(p + CPoint(1, 1), CPoint(11, 21));
    const CSize distance = p - CPoint(4, 30); // the difference of two points is a size
    // The result is signed, not a length: 10 - 4 = 6 and 20 - 30 = -10.
    EXPECT_EQ(distance, CSize(6, -10));
    EXPECT_EQ(s + CSize(1, 1), CSize(4, -3));
    EXPECT_EQ(s - CSize(1, 1), CSize(2, -5));
    EXPECT_EQ(-s, CSize(-3, 4));
    EXPECT_EQ(s + p, CPoint(13, 16));
    // The size is the left operand, so both signs are the reverse of p - s: 3 - 10 = -7 and -4 -
    // 20 = -24.
    EXPECT_EQ(s - p, CPoint(-7, -24));

    // q carries its value from step to step, so each expectation depends on all the changes above
    // it; inserting a step shifts the numbers that follow.
    CPoint q(1, 2);
    q += CSize(10, 10);
    EXPECT_EQ(q, CPoint(11, 12));
    q -= CSize(1, 2);
    EXPECT_EQ(q, CPoint(10, 10));
    q += CPoint(5, 5);
    EXPECT_EQ(q, CPoint(15, 15));
    q -= CPoint(15, 10);
    EXPECT_EQ(q, CPoint(0, 5));
    // From (0, 5) the three overloads lead through (2, 8) and (3, 9) to (0, 0), so one that did
    // nothing would spoil the final value.
    q.Offset(2, 3);
    q.Offset(CPoint(1, 1));
    q.Offset(CSize(-3, -9));
    EXPECT_EQ(q, CPoint(0, 0));
    EXPECT_NE(q, CPoint(0, 1));

    CSize t(1, 1);
    t += CSize(2, 3);
    t -= CSize(1, 0);
    EXPECT_EQ(t, CSize(2, 4));
    // The same two numbers in the other order must differ, which shows that width and height are
    // not mixed up.
    EXPECT_NE(t, CSize(4, 2));

    // A rectangle moved by a point or a size.
    const RECT r{0, 0, 10, 5};
    // The rectangle is passed by address and stays as it is; the moved copy is the result. Left
    // and right take x, top and bottom take y.
    EXPECT_TRUE(SameRect(CPoint(2, 3) + &r, RECT{2, 3, 12, 8}));
    // Minus moves the rectangle by the negated point and does not subtract the rectangle from it:
    // left is 0 - 2 = -2 and right 10 - 2 = 8.
    EXPECT_TRUE(SameRect(CPoint(2, 3) - &r, RECT{-2, -3, 8, 2}));
    EXPECT_TRUE(SameRect(CSize(1, 1) + &r, RECT{1, 1, 11, 6}));
    EXPECT_TRUE(SameRect(CSize(1, 1) - &r, RECT{-1, -1, 9, 4}));
}

// Sizes are plain differences of the edges and may be negative. The same table separates empty
// from null, which agree for only some of the rectangles.
TEST(AfxGdiRect, MeasuresCornersAndCentre)
{
    struct Case
    {
        RECT rect;
        int width, height;
        POINT centre;
        // Empty means that right is not beyond left or bottom is not beyond top; null means that
        // all four edges are zero. Hence (5,5,5,9) is empty but not null.
        BOOL empty, null;
    };
    // The centre is half the sum of opposite edges in whole numbers. For (-7,-3,-1,4) x is -8 / 2
    // = -4, and y is 1 / 2, which gives 0.
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, 0, 0, {0, 0}, TRUE, TRUE},        {{1, 2, 11, 22}, 10, 20, {6, 12}, FALSE, FALSE},
        {{5, 5, 5, 9}, 0, 4, {5, 7}, TRUE, FALSE},       // no width
        {{10, 10, 0, 0}, -10, -10, {5, 5}, TRUE, FALSE}, // the wrong way round
        {{-7, -3, -1, 4}, 6, 7, {-4, 0}, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.rect));
        const CRect r(c.rect);
        EXPECT_EQ(r.Width(), c.width);
        EXPECT_EQ(r.Height(), c.height);
        // Size must agree with Width and Height even when they are negative, as with (10,10,0,0),
        // where it is (-10, -10).
        EXPECT_EQ(r.Size(), CSize(c.width, c.height));
        EXPECT_EQ(r.CenterPoint(), CPoint(c.centre));
        EXPECT_EQ(r.IsRectEmpty(), c.empty);
        EXPECT_EQ(r.IsRectNull(), c.null);
        EXPECT_EQ(r.TopLeft(), CPoint(c.rect.left, c.rect.top));
        EXPECT_EQ(r.BottomRight(), CPoint(c.rect.right, c.rect.bottom));
    }

    // The corners are references into the rectangle.
    CRect r(0, 0, 10, 10);
    r.TopLeft() = CPoint(2, 3);
    // Writing one field through the reference changes one edge: right goes from 10 to 20 while
    // bottom stays at 10.
    r.BottomRight().x = 20;
    EXPECT_TRUE(SameRect(r, RECT{2, 3, 20, 10}));
    r.TopLeft() += CSize(1, 1);
    EXPECT_TRUE(SameRect(r, RECT{3, 4, 20, 10}));
    const CRect& constant = r;
    // Equal addresses prove that the const overloads also refer into the rectangle and do not
    // return a copy. Such a reference is good only as long as the rectangle lives.
    EXPECT_EQ(&constant.TopLeft().x, &r.left);
    EXPECT_EQ(&constant.BottomRight().y, &r.bottom);
}

TEST(AfxGdiRect, PointsInsideIncludeTheLeftAndTopEdgesOnly)
{
    const CRect r(0, 0, 4, 3);
    struct Case
    {
        POINT point;
        BOOL inside;
    };
    // A point is inside when left <= x < right and top <= y < bottom. With width 4 and height 3
    // the last point inside is (3, 2), while x = 4 and y = 3 are already outside.
    const std::vector<Case> cases = {{{0, 0}, TRUE},   {{3, 2}, TRUE},   {{4, 0}, FALSE}, {{0, 3}, FALSE},
                                     {{-1, 1}, FALSE}, {{2, -1}, FALSE}, {{2, 1}, TRUE}};
    for (const Case& c : cases) {
        EXPECT_EQ(r.PtInRect(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
    // With left 4 and right 0 no x can satisfy 4 <= x < 0, so a rectangle must be normalised
    // before it is used for hit testing.
    EXPECT_FALSE(CRect(4, 3, 0, 0).PtInRect(CPoint(2, 1))) << "a rectangle the wrong way round holds nothing";
}

TEST(AfxGdiRect, NormalizeSwapsOnlyTheEdgesThatAreTheWrongWayRound)
{
    struct Case
    {
        RECT in, out;
    };
    // The horizontal and the vertical pair are judged separately. In (-3,5,-8,-2) both are
    // reversed, so -8 and -3 change places as well as -2 and 5; equal edges stay as they are.
    const std::vector<Case> cases = {
        {{0, 0, 10, 10}, {0, 0, 10, 10}},   {{10, 0, 0, 10}, {0, 0, 10, 10}},
        {{0, 10, 10, 0}, {0, 0, 10, 10}},   {{10, 10, 0, 0}, {0, 0, 10, 10}},
        {{-3, 5, -8, -2}, {-8, -2, -3, 5}}, {{4, 4, 4, 4}, {4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        CRect r(c.in);
        r.NormalizeRect();
        EXPECT_TRUE(SameRect(r, c.out)) << "from " << Show(c.in);
        EXPECT_GE(r.Width(), 0);
        EXPECT_GE(r.Height(), 0);
    }
    CRect swapped(1, 2, 3, 4);
    // Unlike NormalizeRect this swaps without comparing, so an ordered rectangle becomes reversed:
    // its width goes from 2 to -2.
    swapped.SwapLeftRight();
    EXPECT_TRUE(SameRect(swapped, RECT{3, 2, 1, 4}));
}

// A size or an x, y pair changes opposite edges by the same amount, while a RECT or four numbers
// give each edge a margin of its own. The Move functions keep the size, here 20 by 20.
TEST(AfxGdiRect, InflateDeflateOffsetAndMove)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; a change can
        // therefore work only on the rectangle it is given.
        void (*change)(CRect&);
        RECT expected;
    };
    // Every case starts from (10, 20, 30, 40).
    const std::vector<Case> cases = {
        {"InflateRect(x, y)", [](CRect& r) { r.InflateRect(2, 3); }, {8, 17, 32, 43}},
        {"InflateRect(SIZE)", [](CRect& r) { r.InflateRect(CSize(-2, 1)); }, {12, 19, 28, 41}},
        {"InflateRect(RECT)", [](CRect& r) { r.InflateRect(CRect(1, 2, 3, 4)); }, {9, 18, 33, 44}},
        {"InflateRect(l, t, r, b)", [](CRect& r) { r.InflateRect(1, 0, 0, 5); }, {9, 20, 30, 45}},
        {"DeflateRect(x, y)", [](CRect& r) { r.DeflateRect(2, 3); }, {12, 23, 28, 37}},
        {"DeflateRect(SIZE)", [](CRect& r) { r.DeflateRect(CSize(1, 1)); }, {11, 21, 29, 39}},
        {"DeflateRect(RECT)", [](CRect& r) { r.DeflateRect(CRect(1, 2, 3, 4)); }, {11, 22, 27, 36}},
        {"DeflateRect(l, t, r, b)", [](CRect& r) { r.DeflateRect(0, 5, 5, 0); }, {10, 25, 25, 40}},
        {"DeflateRect past its size", [](CRect& r) { r.DeflateRect(15, 0); }, {25, 20, 15, 40}},
        {"OffsetRect(x, y)", [](CRect& r) { r.OffsetRect(-10, 5); }, {0, 25, 20, 45}},
        {"OffsetRect(POINT)", [](CRect& r) { r.OffsetRect(CPoint(1, 2)); }, {11, 22, 31, 42}},
        {"OffsetRect(SIZE)", [](CRect& r) { r.OffsetRect(CSize(-1, -2)); }, {9, 18, 29, 38}},
        {"MoveToX", [](CRect& r) { r.MoveToX(0); }, {0, 20, 20, 40}},
        {"MoveToY", [](CRect& r) { r.MoveToY(-5); }, {10, -5, 30, 15}},
        {"MoveToXY(x, y)", [](CRect& r) { r.MoveToXY(1, 2); }, {1, 2, 21, 22}},
        {"MoveToXY(POINT)", [](CRect& r) { r.MoveToXY(CPoint(100, 0)); }, {100, 0, 120, 20}},
        {"SetRect", [](CRect& r) { r.SetRect(4, 3, 2, 1); }, {4, 3, 2, 1}},
        {"SetRect(POINT, POINT)", [](CRect& r) { r.SetRect(CPoint(1, 2), CPoint(3, 4)); }, {1, 2, 3, 4}},
        {"SetRectEmpty", [](CRect& r) { r.SetRectEmpty(); }, {0, 0, 0, 0}},
        {"CopyRect", [](CRect& r) { r.CopyRect(CRect(5, 6, 7, 8)); }, {5, 6, 7, 8}},
        {"operator=",
         [](CRect& r) {
             // Assignment from a plain RECT replaces all four edges, and equal edges are accepted.
             r = RECT{9, 9, 9, 9};
         },
         {9, 9, 9, 9}},
        {"+= POINT", [](CRect& r) { r += CPoint(1, 1); }, {11, 21, 31, 41}},
        {"+= SIZE", [](CRect& r) { r += CSize(0, -20); }, {10, 0, 30, 20}},
        {"+= RECT inflates", [](CRect& r) { r += CRect(1, 1, 1, 1); }, {9, 19, 31, 41}},
        {"-= POINT", [](CRect& r) { r -= CPoint(10, 20); }, {0, 0, 20, 20}},
        {"-= SIZE", [](CRect& r) { r -= CSize(1, 2); }, {9, 18, 29, 38}},
        {"-= RECT deflates", [](CRect& r) { r -= CRect(1, 2, 3, 4); }, {11, 22, 27, 36}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh rectangle, so the rows are independent and can be reordered. The
        // row that deflates by 15 gives left 10 + 15 = 25 and right 30 - 15 = 15: the edges cross
        // and are not clamped.
        CRect r(10, 20, 30, 40);
        c.change(r);
        EXPECT_TRUE(SameRect(r, c.expected)) << c.what;
    }

    // The non-assigning operators give a new rectangle and leave the operand alone.
    const CRect base(10, 20, 30, 40);
    EXPECT_TRUE(SameRect(base + CPoint(1, 2), RECT{11, 22, 31, 42}));
    EXPECT_TRUE(SameRect(base - CPoint(1, 2), RECT{9, 18, 29, 38}));
    EXPECT_TRUE(SameRect(base + CSize(1, 2), RECT{11, 22, 31, 42}));
    EXPECT_TRUE(SameRect(base - CSize(1, 2), RECT{9, 18, 29, 38}));
    const RECT margins{1, 2, 3, 4};
    // A rectangle operand is a set of margins, not an offset: 10 - 1, 20 - 2, 30 + 3 and 40 + 4.
    EXPECT_TRUE(SameRect(base + &margins, RECT{9, 18, 33, 44}));
    EXPECT_TRUE(SameRect(base - &margins, RECT{11, 22, 27, 36}));
    EXPECT_TRUE(SameRect(base, RECT{10, 20, 30, 40}));
}

// Every pair goes through the member function, the binary operator and the assigning operator,
// which must agree.
TEST(AfxGdiRect, IntersectUnionAndSubtractFollowThePlatform)
{
    struct Case
    {
        RECT a, b;
        RECT intersection;
        // The expected return value of IntersectRect, which is FALSE exactly where the expected
        // intersection is all zeros.
        BOOL overlaps;
        RECT unionRect;
    };
    const std::vector<Case> cases = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}},
        // Touching edges do not overlap: right and bottom are outside.
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 20, 10}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, FALSE, {0, 0, 30, 30}},
        // An empty rectangle adds nothing to a union.
        {{0, 0, 10, 10}, {50, 50, 50, 60}, {0, 0, 0, 0}, FALSE, {0, 0, 10, 10}},
        {{3, 3, 3, 3}, {1, 1, 2, 2}, {0, 0, 0, 0}, FALSE, {1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.a) + " with " + Show(c.b));
        // Starting from 99s shows that a failed intersection really writes zeros; a call that left
        // the rectangle untouched would be noticed.
        CRect r(99, 99, 99, 99);
        EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.overlaps);
        EXPECT_TRUE(SameRect(r, c.intersection));
        EXPECT_TRUE(SameRect(CRect(c.a) & c.b, c.intersection));
        CRect assigned(c.a);
        assigned &= c.b;
        EXPECT_TRUE(SameRect(assigned, c.intersection));

        CRect u;
        u.UnionRect(&c.a, &c.b);
        EXPECT_TRUE(SameRect(u, c.unionRect));
        EXPECT_TRUE(SameRect(CRect(c.a) | c.b, c.unionRect));
        CRect joined(c.a);
        joined |= c.b;
        EXPECT_TRUE(SameRect(joined, c.unionRect));
    }

    struct Subtract
    {
        RECT a, b, result;
        // The expected return value, whether anything remains of a; it has nothing to do with the
        // left edge.
        BOOL left;
    };
    // The result has to be one rectangle, so a is cut only where b spans it completely in one
    // direction. (6,-5,20,20) covers the full height 0 to 10, so right shrinks to 6; the hole
    // spans neither direction and removes nothing.
    const std::vector<Subtract> subtractions = {
        {{0, 0, 10, 10}, {0, 0, 10, 4}, {0, 4, 10, 10}, TRUE},   // the top band goes
        {{0, 0, 10, 10}, {6, -5, 20, 20}, {0, 0, 6, 10}, TRUE},  // the right band goes
        {{0, 0, 10, 10}, {3, 3, 6, 6}, {0, 0, 10, 10}, TRUE},    // a hole: still the whole rectangle
        {{0, 0, 10, 10}, {-1, -1, 11, 11}, {0, 0, 0, 0}, FALSE}, // nothing left
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 10, 10}, TRUE},
    };
    for (const Subtract& c : subtractions) {
        CRect r;
        EXPECT_EQ(r.SubtractRect(&c.a, &c.b), c.left) << Show(c.a) << " less " << Show(c.b);
        EXPECT_TRUE(SameRect(r, c.result)) << Show(c.a) << " less " << Show(c.b);
    }
}

TEST(AfxGdiRect, ComparisonsAndPointerConversions)
{
    CRect a(1, 2, 3, 4);
    const CRect b(1, 2, 3, 4);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a.EqualRect(b));
    EXPECT_TRUE(a != CRect(1, 2, 3, 5));
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators of macro arguments.
    EXPECT_TRUE((a == RECT{1, 2, 3, 4}));

    // Passed where the platform takes a rectangle pointer, it is the rectangle itself.
    LPRECT writable = a;
    LPCRECT readable = b;
    // The addresses must match: a platform function given a has to change a itself, as the call to
    // OffsetRect below does, and not a temporary copy.
    EXPECT_EQ(writable, static_cast<RECT*>(&a));
    EXPECT_EQ(readable, static_cast<const RECT*>(&b));
    ::OffsetRect(a, 10, 0);
    EXPECT_TRUE(SameRect(a, RECT{11, 2, 13, 4}));
    // The temporary lives until the end of the full expression, so its pointer is valid during the
    // call. Zero width makes it empty although it is 4 high.
    EXPECT_TRUE(::IsRectEmpty(CRect(5, 5, 5, 9)));
}
