// Fitting an expression into a slot: one table of kinds, base lines, margins, sizes and scales, with
// the scale, the top-left corner and the turn they must give.

#include <model/DOZ_Draw.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct PlacementCase
{
    const char* name;
    long kind;
    PointQde p1, p2;
    JPoint2 extra;
    double left, top, right, bottom;
    SizeQde size;
    double scale;
    // expected
    bool visible;
    double s;
    PointQde position;
    double degrees;
};

const PlacementCase kCases[] = {
    // Box: centred, not turned; automatic scale stops at 0.5 without a maximum.
    {"box automatic", 0x40, {0, 0}, {1000, 500}, {}, 0, 0, 0, 0, {200, 100}, 0.0, true, 0.5, {450, 225}, 0},
    {"box up to 2", 0x40, {0, 0}, {1000, 500}, {}, 0, 0, 0, 0, {200, 100}, 2.0, true, 2.0, {300, 150}, 0},
    {"box limit 5", 0x40, {0, 0}, {1000, 500}, {}, 0, 0, 0, 0, {200, 100}, 7.0, true, 5.0, {0, 0}, 0},
    {"box fixed 7 overflows",
     0x40,
     {0, 0},
     {1000, 500},
     {},
     0,
     0,
     0,
     0,
     {200, 100},
     -7.0,
     true,
     7.0,
     {-200, -100},
     0},
    {"box margins",
     0x40,
     {0, 0},
     {1000, 500},
     {},
     100,
     50,
     300,
     150,
     {200, 100},
     5.0,
     true,
     3.0,
     {100, 50},
     0},
    {"box fit below limit", 0x40, {0, 0}, {100, 100}, {}, 0, 0, 0, 0, {200, 100}, 0.0, true, 0.5, {0, 25}, 0},
    // Line: above the base line by the bottom margin, any height.
    {"line", 0x80, {0, 0}, {1000, 0}, {}, 0, 0, 0, 10, {200, 100}, 1.0, true, 1.0, {400, -110}, 0},
    {"line vertical", 0x80, {0, 0}, {0, 1000}, {}, 0, 0, 0, 0, {200, 100}, 1.0, true, 1.0, {100, 400}, 90},
    {"line right to left",
     0x80,
     {1000, 0},
     {0, 0},
     {},
     0,
     0,
     0,
     10,
     {200, 100},
     1.0,
     true,
     1.0,
     {600, 110},
     180},
    {"line width limits",
     0x80,
     {0, 0},
     {1000, 0},
     {},
     100,
     0,
     100,
     0,
     {200, 100},
     5.0,
     true,
     4.0,
     {100, -400},
     0},
    // Wedges: a box of height t fits at the foot when its width plus f times t is the base.
    {"square corner", 0x10, {0, 0}, {1000, 0}, {}, 0, 0, 0, 0, {200, 100}, 5.0, true, 2.5, {250, -250}, 0},
    {"triangle corner bottom margin",
     0x20,
     {0, 0},
     {1000, 0},
     {},
     0,
     0,
     0,
     10,
     {200, 100},
     5.0,
     true,
     1.7667295805416356,
     {323.3270419458364, -186.67295805416356},
     0},
    {"segment wedge",
     0x100,
     {0, 0},
     {1000, 0},
     {4.0, 0, 0, 0},
     0,
     0,
     0,
     0,
     {200, 100},
     5.0,
     true,
     1.0 / 0.6,
     {1000.0 / 3, -1000.0 / 6},
     0},
    {"ring limited by depth",
     0x200,
     {0, 0},
     {1000, 0},
     {2.0, 0, 100, 0},
     0,
     0,
     0,
     0,
     {200, 100},
     5.0,
     true,
     0.5,
     {450, -50},
     0},
    // Nothing to draw: too small, no kind, empty expression, bad numbers.
    {"available height 0.9", 0x40, {0, 0}, {1000, 0.9}, {}, 0, 0, 0, 0, {200, 100}, 0.0, false, 0, {}, 0},
    {"margins eat the box", 0x40, {0, 0}, {100, 100}, {}, 60, 0, 60, 0, {20, 10}, 1.0, false, 0, {}, 0},
    {"too small, fixed scale kept",
     0x40,
     {0, 0},
     {10, 0.5},
     {},
     0,
     0,
     0,
     0,
     {200, 100},
     -1.25,
     true,
     1.25,
     {-120, -62.25},
     0},
    {"no kind", 0, {0, 0}, {1000, 500}, {}, 0, 0, 0, 0, {200, 100}, 1.0, false, 0, {}, 0},
    {"empty expression", 0x40, {0, 0}, {1000, 500}, {}, 0, 0, 0, 0, {0, 0}, 1.0, false, 0, {}, 0},
    {"no height", 0x10, {0, 0}, {1000, 0}, {}, 0, 0, 0, 0, {200, 0}, 1.0, false, 0, {}, 0},
    {"no width", 0x80, {0, 0}, {1000, 0}, {}, 0, 0, 0, 0, {0, 100}, -1.0, false, 0, {}, 0},
    {"point not a number", 0x80, {kNaN, 0}, {1000, 0}, {}, 0, 0, 0, 0, {200, 100}, 1.0, false, 0, {}, 0},
    // Not a number where a limit is taken: no room, never no limit; the fixed mode keeps its factor.
    {"scale not a number", 0x40, {0, 0}, {1000, 500}, {}, 0, 0, 0, 0, {200, 100}, kNaN, false, 0, {}, 0},
    {"infinite scale stops at 5",
     0x40,
     {0, 0},
     {2000, 1000},
     {},
     0,
     0,
     0,
     0,
     {200, 100},
     kInf,
     true,
     5.0,
     {500, 250},
     0},
    {"ring depth not a number",
     0x200,
     {0, 0},
     {1000, 0},
     {2.0, 0, kNaN, 0},
     0,
     0,
     0,
     0,
     {200, 100},
     5.0,
     false,
     0,
     {},
     0},
    {"ring depth not a number, fixed",
     0x200,
     {0, 0},
     {1000, 0},
     {2.0, 0, kNaN, 0},
     0,
     0,
     0,
     0,
     {200, 100},
     -1.0,
     true,
     1.0,
     {400, -100},
     0},
    {"fixed scale out of range",
     0x40,
     {0, 0},
     {1000, 500},
     {},
     0,
     0,
     0,
     0,
     {200, 100},
     -DBL_MAX,
     false,
     0,
     {},
     0},
};

// The geometry turns with the single-precision pi, so turned values are off by far less than a
// thousandth of a page unit.
void ExpectNear(double expected, double actual, const char* what, const char* name)
{
    EXPECT_NEAR(expected, actual, 1e-3) << what << " of " << name;
}

TEST(SlotPlacement, Table)
{
    for (const PlacementCase& c : kCases) {
        const DOZ_DrawPlacement pl =
            DOZ_Draw::Place(c.kind, c.p1, c.p2, c.extra, c.size, c.left, c.top, c.right, c.bottom, c.scale);
        EXPECT_EQ(c.visible, pl.visible) << c.name;
        if (!c.visible || !pl.visible)
            continue;
        ExpectNear(c.s, pl.scale, "scale", c.name);
        ExpectNear(c.position.x, pl.position.x, "x", c.name);
        ExpectNear(c.position.y, pl.position.y, "y", c.name);
        ExpectNear(c.degrees, pl.angleDegrees, "turn", c.name);
        ExpectNear(c.size.width * c.s, pl.width, "width", c.name);
        ExpectNear(c.size.height * c.s, pl.height, "height", c.name);
    }
}

// The box of a turned expression is what the slot's clip test looks at.
TEST(SlotPlacement, BoxCoversTheTurnedExpression)
{
    const DOZ_DrawPlacement pl =
        DOZ_Draw::Place(0x80, {0, 0}, {0, 1000}, {}, {200, 100}, 0, 0, 0, 0, 1.0); // a quarter turn
    ASSERT_TRUE(pl.visible);
    const RectQde box = pl.GetBox();
    EXPECT_NEAR(0.0, box.left, 1e-3);
    EXPECT_NEAR(100.0, box.right, 1e-3);
    EXPECT_NEAR(400.0, box.top, 1e-3);
    EXPECT_NEAR(600.0, box.bottom, 1e-3);
}

} // namespace
