/*
 * Checks the byte order of packed colours and the splitting and joining of words.
 */
#include <platform/wintypes.h>

#include <gtest/gtest.h>

TEST(WinTypes, ColorrefKeepsRedInTheLowestByte)
{
    const COLORREF c = RGB(0x12, 0x34, 0x56);
    EXPECT_EQ(c, 0x00563412u);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
}

TEST(WinTypes, WordHelpersSplitAndJoin)
{
    // -5 is stored as the low word 0xFFFB; read without its sign it would be 65531.
    const LPARAM lp = MAKELPARAM(-5, 300);
    EXPECT_EQ(GET_X_LPARAM(lp), -5);
    EXPECT_EQ(GET_Y_LPARAM(lp), 300);
    EXPECT_EQ(LOWORD(0x12345678u), 0x5678);
    EXPECT_EQ(HIWORD(0x12345678u), 0x1234);
    EXPECT_EQ(MAKEWORD(0x34, 0x12), 0x1234);
}
