// Arranging the children of an MDI client: cascading, tiling by columns or rows, and lining minimised
// children up at the bottom. The client is 400 by 300 pixels inside its edge.
#include "mdi_fixture.h"

#include <platform/sysmetrics.h>

#include <functional>
#include <map>
#include <string>

using namespace msgseq;
using namespace platform::testing;

namespace {

// Sends the client's arranging messages and compares where the children end up with places worked
// out from system metrics or written down as numbers. SetUp lets the base fixture build the frame
// and client, then fixes the client's inner size so that those numbers hold whatever the frame
// looks like. MakeChildren supplies the children, Step gives the offset of a cascade, and ExpectAt
// reads a child back through RectInClient, so expected rectangles are in client coordinates.
class MdiArrangeTest : public MdiTest
{
protected:
    static constexpr int W = 400;
    static constexpr int H = 300;

    void SetUp() override
    {
        MdiTest::SetUp();
        // Has to follow the base set-up, which makes the client and fits it to the frame.
        SizeClient(W, H);
    }

    void SizeClient(int width, int height)
    {
        int edge = 2 * GetSystemMetrics(SM_CXEDGE);
        MoveWindow(client, 0, 0, width + edge, height + edge, TRUE);
        RECT area;
        GetClientRect(client, &area);
        ASSERT_EQ(area.right, width);
        ASSERT_EQ(area.bottom, height);
    }

    // Children made at a place of their own, so that any arrangement moves them.
    std::vector<HWND> MakeChildren(int n)
    {
        std::vector<HWND> made;
        for (int i = 0; i < n; ++i) {
            std::string name(1, static_cast<char>('a' + i));
            std::wstring title(1, static_cast<wchar_t>(L'A' + i));
            // For i = 2 this is child "c" at 7,9 to 207,159, which is 200 by 150 like its
            // siblings.
            made.push_back(NewChild(name.c_str(), title.c_str(), 0, {5 + i, 7 + i, 205 + i, 157 + i}));
        }
        return made;
    }

    // A caption and the sizing frame above it, used across as well as down, so the caption of the
    // window behind stays in sight.
    static int Step() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME); }

    void ExpectAt(HWND child, RECT expected, const std::string& what) const
    {
        RECT got = RectInClient(child);
        EXPECT_TRUE(EqualRect(&got, &expected)) << what << ": at " << got.left << "," << got.top << " "
                                                << got.right - got.left << "x" << got.bottom - got.top;
    }
};

TEST_F(MdiArrangeTest, CascadeSetsEachChildACaptionAndAFrameBelowTheOneBefore)
{
    std::vector<HWND> kids = MakeChildren(3);
    HWND a = kids[0], b = kids[1], c = kids[2];
    const int s = Step();
    // Where b stood before the current case. It is read again after each round, so the skipping
    // case compares b with the place the z-order case gave it.
    RECT untouched = RectInClient(b);
    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        UINT flags;
        std::vector<std::pair<HWND*, int>> steps; // each arranged child and how many steps down it goes
        int run;                                  // the windows in the cascade
    };
    HWND* pa = &a;
    HWND* pb = &b;
    HWND* pc = &c;
    // The order matters, as the rounds share three windows: b, disabled for the third case, is
    // still disabled in the fourth, which shows that its state alone does not leave it out. The
    // last case enables b again and minimises c.
    const Case cases[] = {
        {"in the order of creation", [] {}, 0, {{pa, 0}, {pb, 1}, {pc, 2}}, 3},
        // a on top: the bottom one first, so the top one lies in front.
        {"in z-order",
         [&] { SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0); },
         MDITILE_ZORDER,
         {{pb, 0}, {pc, 1}, {pa, 2}},
         3},
        {"a disabled child passed over",
         [&] { EnableWindow(b, FALSE); },
         MDITILE_SKIPDISABLED,
         {{pa, 0}, {pc, 1}},
         2},
        {"a disabled child taken without the flag", [] {}, 0, {{pa, 0}, {pb, 1}, {pc, 2}}, 3},
        {"a minimised child left where it lies",
         [&] {
             EnableWindow(b, TRUE);
             SendMessage(c, WM_SYSCOMMAND, SC_MINIMIZE, 0);
         },
         0,
         {{pa, 0}, {pb, 1}},
         2},
    };
    for (const Case& k : cases) {
        k.prepare();
        // Taken after prepare, so in the last case this is c's place as an icon, before the
        // cascade could move it.
        RECT icon = RectInClient(c);
        EXPECT_TRUE(SendMessage(client, WM_MDICASCADE, k.flags, 0)) << k.what;
        // Each window gives up one step for every window after the first, so the last one ends in
        // the bottom right corner. With s at 20 and a run of 3 they are 360 by 260, and the third
        // spans 40,40 to 400,300.
        int cx = W - (k.run - 1) * s, cy = H - (k.run - 1) * s;
        for (auto [child, n] : k.steps)
            ExpectAt(*child, {n * s, n * s, n * s + cx, n * s + cy}, k.what);
        if (k.flags & MDITILE_SKIPDISABLED) {
            RECT now = RectInClient(b);
            EXPECT_TRUE(EqualRect(&now, &untouched)) << k.what;
        }
        if (IsIconic(c)) {
            RECT now = RectInClient(c);
            EXPECT_TRUE(EqualRect(&now, &icon)) << k.what;
        }
        untouched = RectInClient(b);
    }
    // With nothing to arrange there is no cascade.
    SendMessage(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // c is still an icon from the last case, so now all three are minimised and the message
    // returns FALSE.
    SendMessage(b, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(SendMessage(client, WM_MDICASCADE, 0, 0));
}

TEST_F(MdiArrangeTest, ACascadeTooDeepForTheClientStartsAgainAtTheTop)
{
    // Each window keeps at least half the client: here two steps, so every third starts again.
    const int s = Step();
    // Half of this height is 2 * s + 5. With s at 20 the client is 90 high: two steps leave 50,
    // and a third would leave 30, under half, so the fourth child starts again at 0.
    SizeClient(W, 4 * s + 10);
    std::vector<HWND> kids = MakeChildren(5);
    EXPECT_TRUE(SendMessage(client, WM_MDICASCADE, 0, 0));
    const int offsets[] = {0, 1, 2, 0, 1};
    const int cx = W - 2 * s, cy = 4 * s + 10 - 2 * s;
    for (size_t i = 0; i < kids.size(); ++i) {
        int at = offsets[i] * s;
        ExpectAt(kids[i], {at, at, at + cx, at + cy}, "child " + std::to_string(i));
    }
}

TEST_F(MdiArrangeTest, CascadingRestoresAMaximisedChildFirst)
{
    std::vector<HWND> kids = MakeChildren(2);
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(kids[1]), 0);
    ASSERT_EQ(GetMenuItemCount(bar), 6);
    EXPECT_TRUE(SendMessage(client, WM_MDICASCADE, 0, 0));
    EXPECT_FALSE(IsZoomed(kids[1]));
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(Text(frame), L"Editor");
    const int s = Step();
    // Second in order of creation, so one step in; with two windows the size is W - s by H - s.
    ExpectAt(kids[1], {s, s, W, H}, "the one that was maximised");
}

TEST_F(MdiArrangeTest, TileMakesStripsForUpToThreeAndAGridBeyond)
{
    struct Case
    {
        int n;
        UINT flags;
        std::vector<RECT> rects; // from the top of the z-order down
    };
    // Edges come from i * size / n in whole numbers: three columns in 400 give 133, 266 and 400,
    // so the last is a pixel wider. Four and five children both make two lines; with five, two
    // share the first line and three the last.
    const Case cases[] = {
        {1, MDITILE_VERTICAL, {{0, 0, 400, 300}}},
        {2, MDITILE_VERTICAL, {{0, 0, 200, 300}, {200, 0, 400, 300}}},
        {3, MDITILE_VERTICAL, {{0, 0, 133, 300}, {133, 0, 266, 300}, {266, 0, 400, 300}}},
        {4,
         MDITILE_VERTICAL,
         {{0, 0, 200, 150}, {0, 150, 200, 300}, {200, 0, 400, 150}, {200, 150, 400, 300}}},
        // The last column takes the one left over.
        {5,
         MDITILE_VERTICAL,
         {{0, 0, 200, 150},
          {0, 150, 200, 300},
          {200, 0, 400, 100},
          {200, 100, 400, 200},
          {200, 200, 400, 300}}},
        {2, MDITILE_HORIZONTAL, {{0, 0, 400, 150}, {0, 150, 400, 300}}},
        {3, MDITILE_HORIZONTAL, {{0, 0, 400, 100}, {0, 100, 400, 200}, {0, 200, 400, 300}}},
        {5,
         MDITILE_HORIZONTAL,
         {{0, 0, 200, 150},
          {200, 0, 400, 150},
          {0, 150, 133, 300},
          {133, 150, 266, 300},
          {266, 150, 400, 300}}},
    };
    for (const Case& k : cases) {
        std::vector<HWND> kids = MakeChildren(k.n);
        EXPECT_TRUE(SendMessage(client, WM_MDITILE, k.flags, 0));
        std::vector<HWND> z = ZOrder();
        // Stops the test before k.rects is indexed past its end. It holds because the children of
        // the round before were destroyed.
        ASSERT_EQ(z.size(), k.rects.size());
        for (size_t i = 0; i < z.size(); ++i)
            ExpectAt(z[i], k.rects[i],
                     std::to_string(k.n) + (k.flags & MDITILE_HORIZONTAL ? " in rows, " : " in columns, ") +
                         std::to_string(i));
        for (HWND h : kids)
            SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0);
    }
}

TEST_F(MdiArrangeTest, TilingLeavesTheRowOfIconsFreeAndPassesOverDisabledChildrenWhenAsked)
{
    std::vector<HWND> kids = MakeChildren(4);
    SendMessage(kids[0], WM_SYSCOMMAND, SC_MINIMIZE, 0);
    RECT icon = RectInClient(kids[0]);
    // With an icon present, tiling gives up one icon spacing at the bottom.
    const int rows = H - GetSystemMetrics(SM_CYMINSPACING);
    EXPECT_TRUE(SendMessage(client, WM_MDITILE, MDITILE_HORIZONTAL, 0));
    std::vector<HWND> z = ZOrder(); // d, c, b, then the icon a
    ExpectAt(z[0], {0, 0, W, rows / 3}, "first row");
    // Multiplied before it is divided, which matters to the rounding: with rows at 275 the edge is
    // 183, while twice 275 / 3 would be 182.
    ExpectAt(z[1], {0, rows / 3, W, 2 * rows / 3}, "second row");
    ExpectAt(z[2], {0, 2 * rows / 3, W, rows}, "third row");
    RECT now = RectInClient(kids[0]);
    EXPECT_TRUE(EqualRect(&now, &icon)) << "the icon stays";

    EnableWindow(kids[2], FALSE);
    // The second row from the tiling above, where c has to stay while d and b share the client.
    RECT disabled = RectInClient(kids[2]);
    EXPECT_TRUE(SendMessage(client, WM_MDITILE, MDITILE_VERTICAL | MDITILE_SKIPDISABLED, 0));
    ExpectAt(kids[3], {0, 0, W / 2, rows}, "first column");
    ExpectAt(kids[1], {W / 2, 0, W, rows}, "second column");
    now = RectInClient(kids[2]);
    EXPECT_TRUE(EqualRect(&now, &disabled));
}

TEST_F(MdiArrangeTest, MinimisedChildrenLineUpAlongTheBottom)
{
    std::vector<HWND> kids = MakeChildren(3);
    // The spacing sets the distance from one place to the next; the minimised size is that of the
    // window standing in it.
    const int cx = GetSystemMetrics(SM_CXMINSPACING), cy = GetSystemMetrics(SM_CYMINSPACING);
    const int mw = GetSystemMetrics(SM_CXMINIMIZED), mh = GetSystemMetrics(SM_CYMINIMIZED);
    // Two icons fit in a row of the client; the third starts a row above.
    const POINT slots[] = {{0, H - cy}, {cx, H - cy}, {0, H - 2 * cy}};
    for (size_t i = 0; i < kids.size(); ++i) {
        SendMessage(kids[i], WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_TRUE(IsIconic(kids[i]));
        ExpectAt(kids[i], {slots[i].x, slots[i].y, slots[i].x + mw, slots[i].y + mh},
                 "minimised " + std::to_string(i));
    }
    // Moved about and with one gone, WM_MDIICONARRANGE lines up the rest from the first place on.
    for (size_t i = 0; i < kids.size(); ++i)
        SetWindowPos(kids[i], nullptr, 37 * static_cast<int>(i), 11, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(kids[0]), 0);
    SendMessage(client, WM_MDIICONARRANGE, 0, 0);
    ExpectAt(kids[1], {slots[0].x, slots[0].y, slots[0].x + mw, slots[0].y + mh}, "arranged first");
    ExpectAt(kids[2], {slots[1].x, slots[1].y, slots[1].x + mw, slots[1].y + mh}, "arranged second");
    // Restored and minimised again, a child goes back to its place in the row.
    SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(kids[2]), 0);
    EXPECT_FALSE(IsIconic(kids[2]));
    SendMessage(kids[2], WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // kids[1] holds the first place, so the second is both where this child was and the next one
    // free.
    ExpectAt(kids[2], {slots[1].x, slots[1].y, slots[1].x + mw, slots[1].y + mh}, "minimised again");
}

} // namespace
