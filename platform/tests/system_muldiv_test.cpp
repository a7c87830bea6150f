// MulDiv: a 64-bit intermediate, rounding to the nearest with halves away from zero, -1 for a zero
// denominator or a result that leaves the int range.

#include <platform/system.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(SystemMulDiv, RoundsToTheNearestWithHalvesAwayFromZero)
{
    struct Case
    {
        int number, numerator, denominator, expected;
    };
    const Case cases[] = {
        {10, 3, 4, 8},     // 7.5
        {-10, 3, 4, -8},   // -7.5
        {10, -3, 4, -8},   //
        {10, 3, -4, -8},   //
        {-10, -3, -4, -8}, //
        {-10, -3, 4, 8},   //
        {-10, 3, -4, 8},   //
        {7, 1, 3, 2},      // 2.33
        {8, 1, 3, 3},      // 2.67
        {-8, 1, 3, -3},    //
        {1, 1, 2, 1},      // 0.5
        {-1, 1, 2, -1},    // -0.5
        {3, 1, 2, 2},      // 1.5
        {1, 1, 3, 0},      // 0.33
        {-1, 1, 3, 0},     // -0.33 is zero, not minus zero
        {8, 96, 72, 11},   // eight points at 96 pixels per inch
        {12, 96, 72, 16},  //
        {0, 5, 7, 0},      //
        {5, 0, 7, 0},      //
        {100, 1, 1, 100},  //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " * " << c.numerator << " / " << c.denominator);
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected);
    }
}

TEST(SystemMulDiv, TheIntermediateHas64Bits)
{
    EXPECT_EQ(MulDiv(INT_MAX, INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(MulDiv(INT_MIN, INT_MIN, INT_MIN), INT_MIN);
    EXPECT_EQ(MulDiv(1000000, 1000000, 1000), 1000000000);
    EXPECT_EQ(MulDiv(-1000000, 1000000, 1000), -1000000000);
    EXPECT_EQ(MulDiv(INT_MAX, 2, 2), INT_MAX);
    EXPECT_EQ(MulDiv(INT_MIN, 1, 1), INT_MIN);
}

TEST(SystemMulDiv, AZeroDenominatorOrOverflowGivesMinusOne)
{
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(0, 0, 0), -1);
    EXPECT_EQ(MulDiv(INT_MAX, 2, 1), -1);
    EXPECT_EQ(MulDiv(INT_MIN, -1, 1), -1); // 2^31 does not fit
    EXPECT_EQ(MulDiv(INT_MIN, 2, 1), -1);
    EXPECT_EQ(MulDiv(INT_MAX, INT_MAX, 1), -1);
    // 65535 * 65537 / 2 is INT_MAX + 0.5: rounding leaves the range upwards, not downwards.
    EXPECT_EQ(MulDiv(65535, 65537, 2), -1);
    EXPECT_EQ(MulDiv(-65535, 65537, 2), INT_MIN);
}

} // namespace
