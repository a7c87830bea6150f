// The cursor's confinement as the calls report it: free (the whole virtual screen) at first and after a
// null rectangle, the last rectangle while confined.

#include <platform/input.h>
#include <platform/sysmetrics.h>

#include <gtest/gtest.h>

namespace {

RECT Screen()
{
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(CursorClipTest, TheLastRectangleUntilANullOneFreesTheCursor)
{
    RECT r{};
    ASSERT_TRUE(GetClipCursor(&r));
    EXPECT_TRUE(Same(r, Screen()));
    const RECT first{10, 20, 110, 220}, second{5, 5, 50, 60};
    EXPECT_TRUE(ClipCursor(&first));
    ASSERT_TRUE(GetClipCursor(&r));
    EXPECT_TRUE(Same(r, first));
    ClipCursor(&second);
    GetClipCursor(&r);
    EXPECT_TRUE(Same(r, second));
    EXPECT_TRUE(ClipCursor(nullptr));
    GetClipCursor(&r);
    EXPECT_TRUE(Same(r, Screen()));
    EXPECT_FALSE(GetClipCursor(nullptr));
}

} // namespace
