// Painting checked by pixels: order and clipping of parents, children and siblings, update regions,
// erasing by the class brush, window, non-client and screen device contexts, scrolling.

#include "support/MessageSequence.h"
#include "support/WindowFixture.h"

#include <platform/gdidraw.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/gdiregion.h>
#include <platform/sysmetrics.h>

#include <map>

using namespace msgseq;
using platform::testing::PumpUntilIdle;
using platform::testing::ReadClientPixel;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// Colours tell which window painted a pixel last, and m_painted tells how often and over which
// rectangle. Tests that only look at the default erasing or the frame do not call PaintsIn.
class WindowPaintTest : public WindowTest
{
protected:
    // The window paints its whole client area in one colour, and notes what it was asked to paint.
    void PaintsIn(HWND hwnd, COLORREF colour)
    {
        // Setting a handler paints nothing by itself. A second call with another colour leaves the
        // old pixels until something is invalidated, which is how a test tells repainted pixels
        // from untouched ones.
        seq().SetHandler(hwnd, [this, colour](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // An empty answer lets the message go on to its usual handling, so the class brush
            // still erases.
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            // One entry per WM_PAINT, in client coordinates, so the size of the vector counts the
            // paints.
            m_painted[h].push_back(ps.rcPaint);
            RECT r;
            GetClientRect(h, &r);
            HBRUSH brush = CreateSolidBrush(colour);
            // The fill covers the whole client area, but the DC from BeginPaint is clipped to the
            // update region. Pixels outside that region keep their colour.
            FillRect(dc, &r, brush);
            DeleteObject(brush);
            EndPaint(h, &ps);
            return 0;
        });
    }

    // Looking up a window that has not painted makes an empty vector, so tests can ask for size or
    // empty without a check. They clear the map to count from a given moment.
    std::map<HWND, std::vector<RECT>> m_painted;
};

TEST_F(WindowPaintTest, ChildrenPaintOverTheirParentAndClipByZOrder)
{
    // The two loops give four combinations of clipping styles, and the result must be the same in
    // all four.
    for (DWORD parentClip : {0ul, static_cast<unsigned long>(WS_CLIPCHILDREN)}) {
        for (DWORD siblingClip : {0ul, static_cast<unsigned long>(WS_CLIPSIBLINGS)}) {
            SCOPED_TRACE(testing::Message() << "parent clips children " << (parentClip != 0)
                                            << ", siblings clip " << (siblingClip != 0));
            HWND parent = MakeTopLevel("parent", WS_POPUP | WS_VISIBLE | parentClip, 0, {50, 50, 250, 200});
            // The first child created is on top of the second.
            HWND first = MakeChild("first", parent, {10, 10, 110, 110}, WS_CHILD | WS_VISIBLE | siblingClip);
            HWND second =
                MakeChild("second", parent, {60, 60, 160, 140}, WS_CHILD | WS_VISIBLE | siblingClip);
            PaintsIn(parent, kGrey);
            PaintsIn(first, kRed);
            PaintsIn(second, kGreen);
            PumpUntilIdle();
            EXPECT_EQ(ReadClientPixel(parent, 5, 5), kGrey);
            EXPECT_EQ(ReadClientPixel(parent, 190, 145), kGrey);
            EXPECT_EQ(ReadClientPixel(first, 5, 5), kRed);
            // In parent coordinates the children overlap in {60, 60, 110, 110}. Point (75, 75) of
            // the first is (85, 85) there, inside both children.
            EXPECT_EQ(ReadClientPixel(first, 75, 75), kRed) << "the overlap belongs to the upper child";
            // This is (135, 120) in the parent, right of the first child, and the next point is
            // (65, 135), below it. Both lie in the second child alone.
            EXPECT_EQ(ReadClientPixel(second, 75, 60), kGreen);
            EXPECT_EQ(ReadClientPixel(second, 5, 75), kGreen);
            // Repainting the parent alone still leaves the children on top.
            InvalidateRect(parent, nullptr, TRUE);
            PumpUntilIdle();
            EXPECT_EQ(ReadClientPixel(first, 75, 75), kRed);
            EXPECT_EQ(ReadClientPixel(second, 75, 60), kGreen);
            EXPECT_EQ(ReadClientPixel(parent, 5, 5), kGrey);
            // Bringing the second child to the top makes the overlap its own.
            SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            PumpUntilIdle();
            // Point (5, 5) of the second child is (65, 65) in the parent, inside the overlap, so
            // it must have changed hands. The first child's (5, 5) is at (15, 15), outside it, and
            // stays red.
            EXPECT_EQ(ReadClientPixel(second, 5, 5), kGreen);
            EXPECT_EQ(ReadClientPixel(first, 5, 5), kRed);
            // The next round creates its windows at the same place, so this set goes first.
            DestroyWindow(parent);
        }
    }
}

TEST_F(WindowPaintTest, OnlyTheInvalidatedRectangleIsRepainted)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 100, 100});
    PaintsIn(top, kRed);
    PumpUntilIdle();
    ASSERT_EQ(ReadClientPixel(top, 50, 50), kRed);
    // Drops the first full paint, so the count below covers the blue one alone.
    m_painted.clear();
    PaintsIn(top, kBlue);
    RECT r{10, 20, 30, 40};
    InvalidateRect(top, &r, FALSE);
    RECT update;
    // The last argument is FALSE so that asking does not erase; the region stays pending for the
    // pump.
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_TRUE(EqualRect(&update, &r));
    PumpUntilIdle();
    ASSERT_EQ(m_painted[top].size(), 1u);
    EXPECT_TRUE(EqualRect(&m_painted[top][0], &r));
    // Right and bottom edges are exclusive: in {10, 20, 30, 40} the corners (10, 20) and (29, 39)
    // turn blue, while x = 30 and x = 9 stay red.
    EXPECT_EQ(ReadClientPixel(top, 10, 20), kBlue);
    EXPECT_EQ(ReadClientPixel(top, 29, 39), kBlue);
    EXPECT_EQ(ReadClientPixel(top, 30, 39), kRed);
    EXPECT_EQ(ReadClientPixel(top, 9, 20), kRed);
    EXPECT_EQ(ReadClientPixel(top, 50, 50), kRed);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    // A validated rectangle is not painted.
    InvalidateRect(top, nullptr, FALSE);
    // WM_PAINT is made from the update region when the queue is otherwise empty. Emptying the
    // region before the pump therefore leaves no message behind.
    ValidateRect(top, nullptr);
    m_painted.clear();
    PumpUntilIdle();
    EXPECT_TRUE(m_painted[top].empty());
}

TEST_F(WindowPaintTest, UpdateWindowPaintsAtOnce)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 100, 100});
    HWND child = MakeChild("child", top, {10, 10, 50, 50});
    PaintsIn(top, kRed);
    PaintsIn(child, kBlue);
    // Uses up the paints due from creation, so the log below holds those of UpdateWindow alone.
    PumpUntilIdle();
    InvalidateRect(top, nullptr, TRUE);
    seq().Start();
    UpdateWindow(top);
    // No pump is involved: the messages are sent from within the call. Each WM_ERASEBKGND follows
    // its WM_PAINT because BeginPaint sends it, and the child comes after the parent it paints
    // over.
    EXPECT_TRUE(seq().Check("UpdateWindow", {{WM_PAINT, sent, 0, 0, "top"},
                                             {WM_ERASEBKGND, sent, 0, 0, "top"},
                                             {WM_PAINT, sent, 0, 0, "child"},
                                             {WM_ERASEBKGND, sent, 0, 0, "child"}}));
    EXPECT_EQ(ReadClientPixel(child, 1, 1), kBlue);
}

TEST_F(WindowPaintTest, TheClassBrushErasesTheBackground)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 60, 60});
    PumpUntilIdle();
    // No handler is set yet, so this colour can come only from the default handling.
    EXPECT_EQ(ReadClientPixel(top, 30, 30), GetSysColor(COLOR_WINDOW));
    // A WM_ERASEBKGND that answers nonzero leaves the erasing to the paint, which sees fErase FALSE.
    BOOL erase = TRUE;
    seq().SetHandler(top, [&erase](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_ERASEBKGND)
            return 1;
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            erase = ps.fErase;
            EndPaint(h, &ps);
            return 0;
        }
        return std::nullopt;
    });
    InvalidateRect(top, nullptr, TRUE);
    PumpUntilIdle();
    EXPECT_FALSE(erase);
}

TEST_F(WindowPaintTest, GetDCDrawsOutsidePaintingAndWindowDCReachesTheFrame)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, {0, 0, 60, 60});
    PumpUntilIdle();
    HDC dc = GetDC(top);
    ASSERT_NE(dc, nullptr);
    SetPixel(dc, 3, 4, kRed);
    // With a border one pixel wide, client (-1, -1) is window pixel (0, 0). The border colour read
    // there below shows that the red did not get through.
    SetPixel(dc, -1, -1, kRed); // outside the client: clipped
    ReleaseDC(top, dc);
    EXPECT_EQ(ReadClientPixel(top, 3, 4), kRed);
    auto pixels = platform::testing::ReadWindowPixels(top);
    // The pixels cover the whole window with its border, not just the client area.
    ASSERT_EQ(pixels.width, 60);
    EXPECT_EQ(pixels.At(0, 0), GetSysColor(COLOR_WINDOWFRAME)) << "the border";
    // The origin of a window DC is the window's own corner, so (0, 0) reaches the border pixel
    // that the client DC could not.
    HDC wdc = GetWindowDC(top);
    SetPixel(wdc, 0, 0, kGreen);
    ReleaseDC(top, wdc);
    EXPECT_EQ(platform::testing::ReadWindowPixels(top).At(0, 0), kGreen);
}

TEST_F(WindowPaintTest, AnInvertedRectangleOnTheScreenDrawnTwiceVanishes)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {20, 20, 120, 120});
    PaintsIn(top, kRed);
    PumpUntilIdle();
    auto before = platform::testing::ReadWindowPixels(top);
    // The window begins at (20, 20), so the part inside it is client 0 to 49 both ways. Client
    // (10, 10) is screen (30, 30), inside; client (60, 60) is screen (80, 80), outside.
    RECT r{10, 10, 70, 70}; // screen coordinates: partly outside the window
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    InvertRect(screen, &r);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(ReadClientPixel(top, 10, 10), RGB(0, 255, 255)) << "inverted red";
    EXPECT_EQ(ReadClientPixel(top, 60, 60), kRed) << "outside the rectangle";
    screen = GetDC(nullptr);
    // Inverting flips every bit, so red (255, 0, 0) becomes (0, 255, 255) and a second pass brings
    // it back. The whole image is compared, so a stray pixel would show.
    InvertRect(screen, &r);
    ReleaseDC(nullptr, screen);
    auto after = platform::testing::ReadWindowPixels(top);
    EXPECT_EQ(before.pixels, after.pixels);
}

TEST_F(WindowPaintTest, ScrollWindowMovesPixelsAndInvalidatesWhatIsUncovered)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 100, 100});
    PaintsIn(top, kRed);
    PumpUntilIdle();
    HDC dc = GetDC(top);
    // A marker to follow: scrolled by -10 it must turn up at (50, 40).
    SetPixel(dc, 50, 50, kBlue);
    ReleaseDC(top, dc);
    RECT update{};
    ScrollWindowEx(top, 0, -10, nullptr, nullptr, nullptr, &update, SW_INVALIDATE);
    EXPECT_EQ(ReadClientPixel(top, 50, 40), kBlue);
    RECT expected{0, 90, 100, 100};
    EXPECT_TRUE(EqualRect(&update, &expected));
    // Nothing has been pumped since the scroll, so the uncovered strip, y from 90 to 100, is still
    // waiting to be painted.
    RECT pending;
    EXPECT_TRUE(GetUpdateRect(top, &pending, FALSE));
    EXPECT_TRUE(EqualRect(&pending, &expected));
}

TEST_F(WindowPaintTest, MovingAChildRepaintsWhatItUncovered)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, {0, 0, 200, 100});
    HWND child = MakeChild("child", top, {0, 0, 50, 50});
    PaintsIn(top, kGrey);
    PaintsIn(child, kRed);
    PumpUntilIdle();
    ASSERT_EQ(ReadClientPixel(top, 10, 10), kRed);
    // The child goes from x = 0 to x = 100. Its parent clips children and so had not painted
    // beneath it; (10, 10) turns grey only if the uncovered place was invalidated.
    SetWindowPos(child, nullptr, 100, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PumpUntilIdle();
    EXPECT_EQ(ReadClientPixel(top, 10, 10), kGrey);
    EXPECT_EQ(ReadClientPixel(top, 110, 10), kRed);
    ShowWindow(child, SW_HIDE);
    PumpUntilIdle();
    EXPECT_EQ(ReadClientPixel(top, 110, 10), kGrey);
}

TEST_F(WindowPaintTest, TheCaptionShowsWhetherTheWindowIsActive)
{
    HWND top = MakeTopLevel("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {0, 0, 200, 100});
    PumpUntilIdle();
    // Three pixels below the top frame is inside the caption, and the middle of a 200 wide window
    // is clear of the icon at the left and the buttons at the right.
    int y = GetSystemMetrics(SM_CYFRAME) + 3;
    int x = 100;
    EXPECT_EQ(platform::testing::ReadWindowPixels(top).At(x, y), GetSysColor(COLOR_ACTIVECAPTION));
    // Placed at x = 300 so that it does not cover the first window; being created visible makes it
    // the active one.
    HWND other = MakeTopLevel("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {300, 0, 400, 100});
    ASSERT_EQ(GetActiveWindow(), other);
    // Read without a pump: the caption is redrawn during the change of activation, not by a later
    // WM_PAINT.
    EXPECT_EQ(platform::testing::ReadWindowPixels(top).At(x, y), GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(WindowPaintTest, RedrawWindowFlagsAndRegions)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, {0, 0, 100, 100});
    HWND child = MakeChild("child", top, {50, 50, 90, 90});
    // Empties both update regions, so the queries below see just what RedrawWindow adds.
    PumpUntilIdle();
    RECT update;
    // A parent that clips its children does not pass invalidation on, unless asked.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE);
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    EXPECT_TRUE(GetUpdateRect(child, &update, FALSE));
    RedrawWindow(top, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
    // Regions: an L-shaped invalid region repaints just that.
    HRGN rgn = CreateRectRgn(0, 0, 10, 30);
    // The upright is {0, 0, 10, 30} and the foot {0, 20, 30, 30}. Point (25, 5) lies within their
    // bounding box but in neither part, so it tells a region from a rectangle.
    HRGN bar = CreateRectRgn(0, 20, 30, 30);
    CombineRgn(rgn, rgn, bar, RGN_OR);
    PaintsIn(top, kBlue);
    InvalidateRgn(top, rgn, FALSE);
    // GetUpdateRgn writes into a region that already exists, so an empty one is made for it.
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(top, got, FALSE), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(got, rgn));
    PumpUntilIdle();
    EXPECT_EQ(ReadClientPixel(top, 5, 5), kBlue);
    EXPECT_EQ(ReadClientPixel(top, 25, 25), kBlue);
    EXPECT_NE(ReadClientPixel(top, 25, 5), kBlue);
    // The window keeps its own copy of what is invalidated, so these three remain the test's to
    // delete.
    DeleteObject(rgn);
    DeleteObject(bar);
    DeleteObject(got);
    // RDW_ERASENOW erases at once without painting; RDW_INTERNALPAINT makes a WM_PAINT with nothing to paint.
    seq().Start();
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_NOCHILDREN);
    EXPECT_TRUE(seq().Check("RDW_ERASENOW", {{WM_ERASEBKGND, sent, 0, 0, "top"}}));
    // The erase left the window invalid. Without this, the next WM_PAINT would have a real
    // rectangle instead of an empty one.
    ValidateRect(top, nullptr);
    RedrawWindow(top, nullptr, nullptr, RDW_INTERNALPAINT);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    m_painted.clear();
    PumpUntilIdle();
    ASSERT_EQ(m_painted[top].size(), 1u);
    EXPECT_TRUE(IsRectEmpty(&m_painted[top][0]));
}

TEST_F(WindowPaintTest, AHiddenWindowDrawsNothing)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 100, 100});
    // WS_CHILD without WS_VISIBLE keeps the child hidden.
    HWND child = MakeChild("child", top, {10, 10, 50, 50}, WS_CHILD);
    PaintsIn(top, kRed);
    PumpUntilIdle();
    // A hidden window's DC has an empty visible region, so the fill is clipped away.
    HDC dc = GetDC(child);
    RECT all{0, 0, 40, 40};
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(dc, &all, blue);
    ReleaseDC(child, dc);
    DeleteObject(blue);
    // This is (10, 10) in the child, a point that the blue fill would have covered.
    EXPECT_EQ(ReadClientPixel(top, 20, 20), kRed);
}

} // namespace
