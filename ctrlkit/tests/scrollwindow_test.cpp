// The scroll window: steps and ranges from size, scale and page mode; the scroll codes, the thumb past
// 32767 and the wheel; painting through the back buffer at two scales; drops reaching the hooks.

#include "support/CtrlkitStarted.h"

#include <afx/CBrush.h>
#include <afx/CClientDC.h>
#include <ctrlkit/CCLScrollWindow.h>
#include <platform/droptesting.h>
#include <platform/memory.h>
#include <platform/messages.h>
#include <platform/sysmetrics.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::testing::PumpUntilIdle;
using platform::testing::ReadClientPixel;

// The two colours differ clearly in red and blue, so one pixel read back tells whether a point
// shows the background or the drawn square.
const COLORREF kBack = RGB(0, 0, 200);
const COLORREF kInk = RGB(220, 0, 0);

// Draws a square at content (20, 20)-(40, 40), scaled and moved by the scroll position, and records the
// hooks it hears.
class TestScrollWindow : public CCLScrollWindow
{
public:
    explicit TestScrollWindow(int pageMode = 0) { m_nPageMode = pageMode; }

    BOOL Make(CWnd* parent, const CRect& rect, DWORD style = WS_CHILD | WS_VISIBLE)
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"", style, rect, parent, 0);
    }
    CSize PageStep() const { return m_sizePage; }
    CSize LineStep() const { return m_sizeLine; }
    CSize Scaled() const { return m_sizeScaled; }
    int MapMode() const { return m_nScrollMapMode; }
    // Reads the dimensions from the bitmap itself, so slack added to the client size shows up. It
    // gives (0, 0) while no bitmap has been made, which is how the test of a paint into a given DC
    // proves that the buffer was left alone.
    CSize BufferSize() const
    {
        BITMAP bm = {};
        if (!m_pMemBitmap || !m_pMemBitmap->GetSafeHandle())
            return CSize(0, 0);
        m_pMemBitmap->GetBitmap(&bm);
        return CSize(bm.bmWidth, bm.bmHeight);
    }
    BOOL BufferDCMade() const { return m_pMemDC && m_pMemDC->GetSafeHdc(); }

    // Content coordinates are multiplied by the scale first and the scroll position is subtracted
    // after, because that position counts scaled pixels. At scale 2 and position (30, 10) the left
    // edge is 40 - 30 = 10 and the top 40 - 10 = 30, so the square covers (10, 30)-(50, 70). The
    // pixels read by the painting test are chosen from this.
    void OnDraw(CDC* pDC, CRect& rcClient) override
    {
        ++draws;
        lastClient = rcClient;
        const CPoint pos = GetScrollPosition();
        const double s = GetScale();
        CRect square(static_cast<int>(20 * s) - pos.x, static_cast<int>(20 * s) - pos.y,
                     static_cast<int>(40 * s) - pos.x, static_cast<int>(40 * s) - pos.y);
        CBrush ink;
        ink.CreateSolidBrush(kInk);
        pDC->FillRect(&square, &ink);
    }
    // SetScale has to store the new value before it calls this hook: otherwise the nested call
    // would still see a difference and come back here without end. One recorded entry per change
    // is the proof.
    void OnScale(double d) override
    {
        scales.push_back(d);
        SetScale(d); // the same value again must not recurse
    }
    DROPEFFECT OnDragEnter(COleDataObject*, DWORD, CPoint) override
    {
        hooks.push_back("enter");
        return accept;
    }
    DROPEFFECT OnDragOver(COleDataObject*, DWORD, CPoint) override
    {
        hooks.push_back("over");
        return accept;
    }
    void OnDragLeave() override { hooks.push_back("leave"); }
    // With autoScroll set, the hook claims the scroll wherever the point is. The drag test still
    // gets the drag back in the middle of the window, so the check for the edge zone lies outside
    // this hook. Without it, the base class decides.
    DROPEFFECT OnDragScroll(DWORD dwKeyState, CPoint point) override
    {
        return autoScroll ? DROPEFFECT_SCROLL : CCLScrollWindow::OnDragScroll(dwKeyState, point);
    }
    BOOL OnDrop(COleDataObject* pData, DROPEFFECT, CPoint point) override
    {
        hooks.push_back("drop");
        dropPoint = point;
        if (HGLOBAL text = pData->GetGlobalData(CF_UNICODETEXT)) {
            // The text is copied into the string while the block is locked, since the pointer is
            // valid just until the unlock. The block belongs to the caller of GetGlobalData, so it
            // is freed here.
            dropped = static_cast<const wchar_t*>(GlobalLock(text));
            GlobalUnlock(text);
            GlobalFree(text);
        }
        return TRUE;
    }
    // The base class moves first, so the position read afterwards is the new one. Calls with
    // bDoScroll FALSE merely ask whether a scroll is possible and are not recorded, nor are
    // scrolls that moved nothing.
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll) override
    {
        const BOOL done = CCLScrollWindow::OnScrollBy(sizeScroll, bDoScroll);
        if (bDoScroll && done) {
            SCROLLINFO si = {};
            si.cbSize = sizeof(si);
            // GetScrollInfo gives the track position in 32 bits, while the scroll message itself
            // has room for 16. The thumb test compares the two numbers of the pair stored here.
            GetScrollInfo(SB_VERT, &si, SIF_TRACKPOS | SIF_POS);
            tracks.push_back({si.nTrackPos, si.nPos});
        }
        return done;
    }

    int draws = 0;
    CRect lastClient;
    std::vector<double> scales;
    std::vector<std::string> hooks;
    // DROPEFFECT_NONE makes the window refuse a drag unless a test asks for another effect before
    // the drag begins.
    DROPEFFECT accept = DROPEFFECT_NONE;
    bool autoScroll = false;
    std::wstring dropped;
    CPoint dropPoint;
    std::vector<std::pair<int, int>> tracks; // track position, position after each scroll
};

// A borderless popup has a client area as large as its window, so the places given to child
// windows are also offsets into the picture of this window.
class Top : public CWnd
{
public:
    BOOL Make(const CRect& rect)
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"top", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
};

class ScrollWindowTest : public ::testing::Test
{
protected:
    // The library is started before the first window is made. The user's wheel setting is saved
    // here because several tests change it for the whole system. A failed assertion here keeps the
    // test body from running.
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        ::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &savedLines, 0);
        ASSERT_TRUE(top.Make(CRect(0, 0, 800, 600)));
        PumpUntilIdle();
    }
    void TearDown() override
    {
        ::SystemParametersInfo(SPI_SETWHEELSCROLLLINES, savedLines, nullptr, 0);
        top.DestroyWindow();
        PumpUntilIdle();
    }
    static CSize Client(CWnd& w)
    {
        CRect r;
        w.GetClientRect(&r);
        return r.Size();
    }
    // The limit is the largest position the user can reach, which is less than the range's maximum
    // by the page. Content 1000 wide in a client area of 183 stops at 817, where its last column
    // touches the right edge.
    static CSize Limit(CWnd& w) { return CSize(w.GetScrollLimit(SB_HORZ), w.GetScrollLimit(SB_VERT)); }

    Top top;
    UINT savedLines = 3;
};

// In page mode 0 a page is a tenth of the scaled size and a line a tenth of the page, both rounded
// down but at least 1. A height of 50 at scale 0.5 gives 25, then a page of 2 and a line of 1. In
// mode 1 the page is the client area and the line a tenth of it; an unknown mode leaves both at
// zero.
TEST_F(ScrollWindowTest, StepsAndRangesFollowSizeScaleAndPageMode)
{
    const int sbx = ::GetSystemMetrics(SM_CXVSCROLL);
    const int sby = ::GetSystemMetrics(SM_CYHSCROLL);
    struct Case
    {
        CSize total;
        double scale;
        int pageMode;
        CSize window;
        // Expected results: the total times the scale, then the page and line steps derived in
        // pixels. The bars depend on the scaled size against the window, so content 50 high in a
        // window of 100 still needs no vertical bar once the horizontal one has taken its height.
        CSize scaled, page, line;
        bool hBar, vBar;
        const char* what;
    } cases[] = {
        {{100, 50}, 1.0, 0, {200, 100}, {100, 50}, {10, 5}, {1, 1}, false, false, "fits"},
        {{100, 50}, 0.5, 0, {200, 100}, {50, 25}, {5, 2}, {1, 1}, false, false, "half scale"},
        {{0, 0}, 1.0, 0, {200, 100}, {0, 0}, {1, 1}, {1, 1}, false, false, "zero total"},
        {{1000, 400}, 1.0, 0, {200, 100}, {1000, 400}, {100, 40}, {10, 4}, true, true, "both bars"},
        {{1000, 400}, 2.5, 0, {200, 100}, {2500, 1000}, {250, 100}, {25, 10}, true, true, "scaled up"},
        {{1000, 50}, 1.0, 0, {200, 100}, {1000, 50}, {100, 5}, {10, 1}, true, false, "wide only"},
        {{150, 1000}, 1.0, 0, {200, 100}, {150, 1000}, {15, 100}, {1, 10}, false, true, "tall only"},
        {{300, 200}, 1.0, 1, {400, 300}, {300, 200}, {400, 300}, {40, 30}, false, false, "client page"},
        {{300, 200}, 1.0, 1, {0, 0}, {300, 200}, {1, 1}, {1, 1}, false, false, "collapsed client"},
        {{300, 200}, 1.0, 7, {400, 300}, {300, 200}, {0, 0}, {0, 0}, false, false, "unknown mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestScrollWindow w(c.pageMode);
        ASSERT_TRUE(w.Make(&top, CRect(CPoint(10, 10), c.window)));
        // The scale is set while there is no content yet, so the sizes that follow must be
        // multiplied by a scale already in force. Other tests use the opposite order.
        w.SetScale(c.scale);
        // The page and line sizes passed here, 7 and 3, match no expected value. A result of 7 or
        // 3 would mean that the arguments were used in place of the steps worked out from the
        // content.
        w.SetScrollSizes(MM_TEXT, c.total, CSize(7, 7), CSize(3, 3));
        PumpUntilIdle();
        EXPECT_EQ(w.GetTotalSize(), c.total);
        EXPECT_EQ(w.Scaled(), c.scaled);
        EXPECT_EQ(w.PageStep(), c.page);
        EXPECT_EQ(w.LineStep(), c.line);
        const CSize client = Client(w);
        // A vertical bar costs width and a horizontal one costs height, so the client area is
        // smaller across the direction in which the bar scrolls.
        EXPECT_EQ(client.cx, c.window.cx - (c.vBar ? sbx : 0));
        EXPECT_EQ(client.cy, c.window.cy - (c.hBar ? sby : 0));
        EXPECT_EQ((w.GetStyle() & WS_HSCROLL) != 0, c.hBar);
        EXPECT_EQ((w.GetStyle() & WS_VSCROLL) != 0, c.vBar);
        // A hidden bar's range means nothing; a shown one reaches the end of the scaled content.
        const CSize limit = Limit(w);
        if (c.hBar) {
            EXPECT_EQ(limit.cx, c.scaled.cx - client.cx);
            EXPECT_EQ(w.GetScrollPage().cx, client.cx);
        }
        if (c.vBar) {
            EXPECT_EQ(limit.cy, c.scaled.cy - client.cy);
            EXPECT_EQ(w.GetScrollPage().cy, client.cy);
        }
        w.DestroyWindow();
    }
}

// A window starts at scale 1, so setting 1.0 is no change: the hook stays silent and the map mode
// asked for is kept. A real change switches the mode to MM_TEXT and recomputes the scaled size
// from the unscaled total, which must stay as it was, or repeated changes would multiply.
TEST_F(ScrollWindowTest, SetScaleCallsOnScaleOnlyForANewValue)
{
    TestScrollWindow w;
    ASSERT_TRUE(w.Make(&top, CRect(0, 0, 200, 100)));
    w.SetScrollSizes(MM_ISOTROPIC, CSize(1000, 400), CSize(), CSize());
    w.SetScale(1.0);
    EXPECT_TRUE(w.scales.empty());
    EXPECT_EQ(w.MapMode(), MM_ISOTROPIC);
    w.SetScale(2.0);
    EXPECT_EQ(w.scales, std::vector<double>{2.0});
    EXPECT_EQ(w.MapMode(), MM_TEXT);
    EXPECT_EQ(w.Scaled(), CSize(2000, 800));
    EXPECT_EQ(w.GetTotalSize(), CSize(1000, 400));
}

TEST_F(ScrollWindowTest, ScrollCodesMoveByStepsAndStayInRange)
{
    TestScrollWindow w;
    ASSERT_TRUE(w.Make(&top, CRect(0, 0, 300, 200)));
    w.SetScrollSizes(MM_TEXT, CSize(2000, 1000), CSize(), CSize());
    PumpUntilIdle();
    const CSize limit = Limit(w);
    // The steps below reach 110 going down. This guard makes sure that the end of the range lies
    // well past that, so the expected values come from the steps and not from clipping.
    ASSERT_GT(limit.cy, 300);
    // Page 200 x 100, line 20 x 10.
    struct Step
    {
        UINT message;
        UINT code;
        // Positions build on each other, so the order of the rows matters. From 110 one page up
        // gives 10, and the next would give -90 and stops at 0. At the bottom a further line down
        // changes nothing, and SB_ENDSCROLL moves nothing.
        CPoint expected;
    } steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, {0, 10}},
        {WM_VSCROLL, SB_PAGEDOWN, {0, 110}},
        {WM_HSCROLL, SB_PAGEDOWN, {200, 110}},
        {WM_HSCROLL, SB_LINEUP, {180, 110}},
        {WM_VSCROLL, SB_PAGEUP, {180, 10}},
        {WM_VSCROLL, SB_PAGEUP, {180, 0}},
        {WM_VSCROLL, SB_BOTTOM, {180, limit.cy}},
        {WM_VSCROLL, SB_LINEDOWN, {180, limit.cy}},
        {WM_HSCROLL, SB_BOTTOM, {limit.cx, limit.cy}},
        {WM_HSCROLL, SB_ENDSCROLL, {limit.cx, limit.cy}},
        {WM_HSCROLL, SB_TOP, {0, limit.cy}},
        {WM_VSCROLL, SB_TOP, {0, 0}},
    };
    for (const Step& s : steps) {
        // The same SB_ codes serve both directions, as the left and right codes share their values
        // with up and down. The message decides which axis moves.
        w.SendMessage(s.message, MAKEWPARAM(s.code, 0), 0);
        EXPECT_EQ(w.GetScrollPosition(), s.expected) << "code " << s.code;
    }
    // A position set directly is clipped on each axis by itself: -5 becomes 0 and the huge value
    // becomes the vertical limit.
    w.ScrollToPosition(CPoint(-5, 1 << 30));
    EXPECT_EQ(w.GetScrollPosition(), CPoint(0, limit.cy));
}

// A scroll message carries the thumb's place in 16 bits, where 40000 read as a signed number would
// be -25536. The test drags a real thumb over a range of nearly 100000 and checks that the view
// follows the full track position.
TEST_F(ScrollWindowTest, DraggingTheThumbLandsWhereTheThumbIsPastThe16BitLimit)
{
    TestScrollWindow w;
    ASSERT_TRUE(w.Make(&top, CRect(0, 0, 300, 400)));
    w.SetScrollSizes(MM_TEXT, CSize(100, 100000), CSize(), CSize());
    PumpUntilIdle();
    const int limit = w.GetScrollLimit(SB_VERT);
    ASSERT_GT(limit, 3 * 32767);
    const CSize client = Client(w);
    // The bar lies outside the client area, so its middle has an x beyond the client width while
    // still being given in client coordinates.
    const int barX = client.cx + ::GetSystemMetrics(SM_CXVSCROLL) / 2;
    const int arrow = ::GetSystemMetrics(SM_CYVSCROLL);
    // The thumb sits just below the top arrow; drag it down in steps, then to the end.
    const HWND h = w.GetSafeHwnd();
    // At position 0 the thumb starts right under the arrow button. Pressing three pixels below the
    // button therefore grabs the thumb; a press further down could hit the shaft and page instead.
    platform::testing::MouseDown(h, barX, arrow + 3);
    // The moves run 40 pixels past the client's lower edge so that the thumb is pushed against its
    // end, whatever the size of the arrow buttons.
    for (int y = arrow + 3; y <= client.cy + 40; y += 37)
        platform::testing::MouseMove(h, barX, y, MK_LBUTTON);
    platform::testing::MouseMove(h, barX, client.cy + 40, MK_LBUTTON);
    platform::testing::MouseUp(h, barX, client.cy + 40);
    PumpUntilIdle();

    // Without enough recorded steps the loop below would pass while checking nothing.
    ASSERT_GE(w.tracks.size(), 5u);
    bool past16Bits = false;
    for (const auto& [track, pos] : w.tracks) {
        EXPECT_EQ(pos, track) << "each step lands on the track position";
        past16Bits = past16Bits || pos > 32767;
    }
    EXPECT_TRUE(past16Bits);
    EXPECT_EQ(w.GetScrollPosition().y, limit) << "dragged to the end, the view is at the end";
}

// Deltas and lines are multiplied before whole lines are taken, and the rest is kept. With three
// lines a notch, -40 is 3 * 40 / 120 = 1 line at once; with one line it takes three events to make
// one. A single event moves at most a page, so 30 lines of 10 give 100 and not 300.
TEST_F(ScrollWindowTest, TheWheelMovesByLinesForAnyDeltaAndLineSetting)
{
    struct Case
    {
        UINT lines;
        short delta;
        int height;             // of the content: its tenth is the page step, a tenth of that the line step
        std::vector<int> moves; // position change after each of three events
        const char* what;
    } cases[] = {
        {1, -120, 1000, {10, 20, 30}, "one line a notch"},
        {3, -120, 1000, {30, 60, 90}, "three lines a notch"},
        {1, -40, 1000, {0, 0, 10}, "thirds of a notch add up"},
        {3, -40, 1000, {10, 20, 30}, "a third of three lines is one"},
        {1, 120, 1000, {-10, -20, -30}, "one line up is a line, not a page"},
        {3, 40, 1000, {-10, -20, -30}, "small steps up"},
        {3, -120, 150, {3, 6, 9}, "a line step of one still moves"},
        {30, -120, 1000, {100, 200, 300}, "cut to a page"},
        {WHEEL_PAGESCROLL, -120, 1000, {100, 200, 300}, "page setting"},
        {WHEEL_PAGESCROLL, -40, 1000, {0, 0, 100}, "page setting adds up"},
        {0, -120, 1000, {0, 0, 0}, "wheel scrolling off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::SystemParametersInfo(SPI_SETWHEELSCROLLLINES, c.lines, nullptr, 0);
        TestScrollWindow w;
        // The window is a fifth of the content's height, so the start at a third leaves room both
        // ways. For 1000 it starts at 333 and can go to 800, enough for the largest move of 300.
        ASSERT_TRUE(w.Make(&top, CRect(0, 0, 300, c.height / 5)));
        w.SetScrollSizes(MM_TEXT, CSize(100, c.height), CSize(), CSize());
        w.ScrollToPosition(CPoint(0, c.height / 3));
        const int start = w.GetScrollPosition().y;
        std::vector<int> moves;
        for (int i = 0; i < 3; ++i) {
            // A delta of -120 travels as the 16-bit pattern 0xFF88 in the upper word. The result
            // must be nonzero even when nothing moves, as with wheel scrolling off: the message
            // counts as handled.
            EXPECT_NE(w.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), 0), 0);
            moves.push_back(w.GetScrollPosition().y - start);
        }
        EXPECT_EQ(moves, c.moves);
        w.DestroyWindow();
    }
}

// Content of 3000 gives a page of 300 and a line of 30, so three lines move 90. The vertical bar
// wins when both are there, and the horizontal one serves when it is alone. With Shift or Control
// held the message is still answered with a nonzero result, but the position stays.
TEST_F(ScrollWindowTest, TheWheelPicksTheBarAndIgnoresShiftAndControl)
{
    ::SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    struct Case
    {
        CSize total;
        UINT keys;
        CPoint expected;
        const char* what;
    } cases[] = {
        {{3000, 3000}, 0, {0, 90}, "both bars: vertical"},
        {{3000, 100}, 0, {90, 0}, "horizontal only"},
        {{100, 100}, 0, {0, 0}, "no bars"},
        {{3000, 3000}, MK_SHIFT, {0, 0}, "shift"},
        {{3000, 3000}, MK_CONTROL, {0, 0}, "control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestScrollWindow w;
        ASSERT_TRUE(w.Make(&top, CRect(0, 0, 300, 200)));
        w.SetScrollSizes(MM_TEXT, c.total, CSize(), CSize());
        EXPECT_NE(w.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(c.keys, static_cast<WORD>(-120)), 0), 0);
        EXPECT_EQ(w.GetScrollPosition(), c.expected);
        w.DestroyWindow();
    }
}

// The points lie close to the edges the square has at that scale and position. At scale 2 it
// covers 40 to 80, so (75, 75) is inside, while at scale 1 it would end at 40 and the point would
// show background.
TEST_F(ScrollWindowTest, PaintsThroughTheBackBufferAtTwoScales)
{
    struct Case
    {
        double scale;
        CPoint scroll;
        CPoint inside, outside;
    } cases[] = {
        {1.0, {0, 0}, {30, 30}, {45, 30}},
        {2.0, {0, 0}, {75, 75}, {85, 30}},
        {2.0, {30, 10}, {15, 35}, {55, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        TestScrollWindow w;
        ASSERT_TRUE(w.Make(&top, CRect(0, 0, 300, 200)));
        w.SetBkColor(kBack);
        w.SetScrollSizes(MM_TEXT, CSize(1000, 1000), CSize(), CSize());
        w.SetScale(c.scale);
        // The scroll comes after the scale because the position counts scaled pixels and is
        // clipped to the range in force.
        w.ScrollToPosition(c.scroll);
        PumpUntilIdle();
        const HWND h = w.GetSafeHwnd();
        EXPECT_EQ(ReadClientPixel(h, c.inside.x, c.inside.y), kInk);
        EXPECT_EQ(ReadClientPixel(h, c.outside.x, c.outside.y), kBack);
        // A point far from the square shows that the background fill reaches across the client
        // area and not just around the drawing.
        EXPECT_EQ(ReadClientPixel(h, 250, 150), kBack);
        EXPECT_EQ(w.lastClient, CRect(CPoint(0, 0), Client(w)));
        w.DestroyWindow();
    }
}

// Width and height are handled apart: a side that no longer fits grows to the client size plus 20,
// and one that fits is left alone. A client of 530 x 400 turns 520 x 420 into 550 x 420, and 530 x
// 445 later changes just the height, to 465.
TEST_F(ScrollWindowTest, TheBackBufferGrowsWithSlackAndNeverShrinks)
{
    TestScrollWindow w;
    ASSERT_TRUE(w.Make(&top, CRect(0, 0, 500, 400)));
    // Content this small needs no scroll bars in the sizes tried, so the client area equals the
    // window size given in each step.
    w.SetScrollSizes(MM_TEXT, CSize(100, 100), CSize(), CSize());
    struct Step
    {
        CSize client, buffer;
    } steps[] = {
        {{500, 400}, {520, 420}}, {{510, 400}, {520, 420}}, {{530, 400}, {550, 420}},
        {{300, 200}, {550, 420}}, {{530, 445}, {550, 465}},
    };
    for (const Step& s : steps) {
        w.SetWindowPos(nullptr, 0, 0, s.client.cx, s.client.cy, SWP_NOZORDER | SWP_NOMOVE);
        // Making a window smaller need not uncover anything to paint. The explicit request makes
        // sure that the buffer code runs in this step too.
        w.Invalidate();
        PumpUntilIdle();
        EXPECT_EQ(w.BufferSize(), s.buffer) << s.client.cx << " x " << s.client.cy;
    }
}

TEST_F(ScrollWindowTest, APaintThatBringsADCDrawsStraightIntoIt)
{
    TestScrollWindow w;
    // Left without WS_VISIBLE, the window gets no ordinary paint, so the single drawing counted
    // below can come from the message sent by hand alone.
    ASSERT_TRUE(w.Make(&top, CRect(0, 0, 100, 80), WS_CHILD));
    w.SetScrollSizes(MM_TEXT, CSize(100, 80), CSize(), CSize());
    CClientDC screen(&top);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    // The bitmap is made to match the screen and not the memory DC: a new memory DC holds a
    // one-bit bitmap, and a match to that would lose the colours.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 100, 80));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 100, 80, RGB(0, 255, 0));
    // With this origin logical (5, 5) falls on device (0, 0), so the client rectangle of 100 x 80
    // becomes (5, 5)-(105, 85) in logical units. The square drawn at 20 to 40 lands on device
    // pixels 15 to 35, where (25, 25) is ink and (10, 10) keeps its green.
    dc.SetViewportOrg(-5, -5); // as if this window sat at (5, 5) of a larger picture

    w.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    EXPECT_EQ(w.draws, 1);
    EXPECT_EQ(w.lastClient, CRect(5, 5, 105, 85)) << "client rectangle in the DC's logical units";
    EXPECT_FALSE(w.BufferDCMade());
    EXPECT_EQ(w.BufferSize(), CSize(0, 0));
    // GetPixel takes logical coordinates, so the origin goes back to zero to make the points below
    // bitmap pixels.
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 255, 0)) << "no background fill";
    EXPECT_EQ(dc.GetPixel(25, 25), kInk);
    // The bitmap is destroyed before the DC, and GDI does not delete a bitmap that is still
    // selected.
    dc.SelectObject(old);
}

// Bands 7 pixels high and stripes 11 wide in colours that differ from band to band and stripe to
// stripe, moved by the scroll position: a misplaced pixel shows. Records the clip box of each drawing.
class BandedScrollWindow : public CCLScrollWindow
{
public:
    BOOL Make(CWnd* parent, const CRect& rect)
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, rect,
                        parent, 0);
    }
    // The clip box is taken before drawing, as it tells which part of the window this paint was
    // meant for. The whole pattern is then drawn regardless and the DC cuts it. The scale is cut
    // to a whole number, so tests with this window need whole scales.
    void OnDraw(CDC* pDC, CRect& rcClient) override
    {
        CRect clip;
        pDC->GetClipBox(&clip);
        clips.push_back(clip);
        const CPoint pos = GetScrollPosition();
        const int s = static_cast<int>(GetScale());
        for (int y = 0; y < 1200; y += 7)
            pDC->FillSolidRect(-pos.x, y * s - pos.y, 900 * s, 7 * s, RGB(40 + (y * 3) % 200, 90, tint));
        for (int x = 0; x < 900; x += 22)
            pDC->FillSolidRect(x * s - pos.x, -pos.y, 11 * s, 1200 * s, RGB(200, (x * 5) % 250, tint));
    }
    // Goes into the blue part of bands and stripes alike, so a changed tint can be read from a
    // single pixel of either.
    int tint = 10;
    std::vector<CRect> clips;
};

class ScrollRepaintTest : public ScrollWindowTest
{
protected:
    static bool Covers(const CRect& clip, const CRect& client)
    {
        return clip.left <= client.left && clip.top <= client.top && clip.right >= client.right &&
               clip.bottom >= client.bottom;
    }
    // The window's client pixels, row by row.
    std::vector<COLORREF> ClientPixels(CWnd& w)
    {
        const auto all = platform::testing::ReadWindowPixels(top.GetSafeHwnd());
        CRect r;
        w.GetClientRect(&r);
        w.ClientToScreen(&r);
        top.ScreenToClient(&r);
        std::vector<COLORREF> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(all.At(x, y));
        return out;
    }
    // The same position drawn from nothing.
    std::vector<COLORREF> RedrawnPixels(BandedScrollWindow& w)
    {
        w.Invalidate(TRUE);
        w.UpdateWindow();
        PumpUntilIdle();
        return ClientPixels(w);
    }
};

// Scrolling should move the pixels that stay in view and draw just the strip that comes in. The
// clip box proves how little was drawn, and the comparison with a full redraw proves that moved
// and new pixels fit together.
TEST_F(ScrollRepaintTest, AScrollByLessThanTheWindowDrawsOnlyWhatItUncovers)
{
    struct Case
    {
        const char* what;
        std::function<void(BandedScrollWindow&)> scroll;
        CSize strip; // the uncovered strip's width and height in pixels (0: the client's)
    };
    // OnScroll takes the horizontal code in the low byte and the vertical one in the high byte;
    // 0xFF leaves that direction alone. The wheel row expects three lines of 24, so 72 pixels.
    const Case cases[] = {
        {"line down", [](BandedScrollWindow& w) { w.OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0); }, {0, 24}},
        {"line up", [](BandedScrollWindow& w) { w.OnScroll(MAKEWORD(0xFF, SB_LINEUP), 0); }, {0, 24}},
        {"line right", [](BandedScrollWindow& w) { w.OnScroll(MAKEWORD(SB_LINEDOWN, 0xFF), 0); }, {18, 0}},
        {"line left", [](BandedScrollWindow& w) { w.OnScroll(MAKEWORD(SB_LINEUP, 0xFF), 0); }, {18, 0}},
        {"page down", [](BandedScrollWindow& w) { w.OnScroll(MAKEWORD(0xFF, SB_PAGEDOWN), 0); }, {0, 240}},
        {"wheel",
         [](BandedScrollWindow& w) { w.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0); },
         {0, 72}},
    };
    ::SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BandedScrollWindow w;
        ASSERT_TRUE(w.Make(&top, CRect(0, 0, 400, 300)));
        w.SetScale(2.0);
        w.SetScrollSizes(MM_TEXT, CSize(900, 1200), CSize(), CSize()); // page 180 x 240, line 18 x 24
        // This start lies far from both ends of both ranges, so none of the scrolls is cut short
        // and the strip has its full width.
        w.ScrollToPosition(CPoint(400, 1000));
        w.UpdateWindow();
        PumpUntilIdle();
        // Drawings from setting up are dropped, so the count below belongs to the scroll alone.
        w.clips.clear();
        c.scroll(w);
        // Painted at once, nothing left to paint.
        EXPECT_FALSE(::GetUpdateRect(w.GetSafeHwnd(), nullptr, FALSE));
        ASSERT_EQ(w.clips.size(), 1u);
        CRect client;
        w.GetClientRect(&client);
        const CSize drawn = w.clips[0].Size();
        EXPECT_EQ(drawn.cx, c.strip.cx ? c.strip.cx : client.Width());
        EXPECT_EQ(drawn.cy, c.strip.cy ? c.strip.cy : client.Height());
        PumpUntilIdle();
        const auto scrolled = ClientPixels(w);
        EXPECT_TRUE(scrolled == RedrawnPixels(w)) << "the moved pixels and the new strip make the picture";
        w.DestroyWindow();
    }
}

// Moving pixels is right just while they show the current content. Here they are already out of
// date when the scroll comes, so a moved copy plus a fresh strip would mix tints 10 and 200.
TEST_F(ScrollRepaintTest, NewContentWaitingToBePaintedIsDrawnWholeOnAScroll)
{
    BandedScrollWindow w;
    ASSERT_TRUE(w.Make(&top, CRect(0, 0, 400, 300)));
    w.SetScrollSizes(MM_TEXT, CSize(900, 1200), CSize(), CSize());
    w.ScrollToPosition(CPoint(0, 300));
    w.UpdateWindow();
    PumpUntilIdle();
    // The content changes and asks for a paint; before the paint comes, the user scrolls.
    w.tint = 200;
    w.Invalidate(FALSE);
    w.clips.clear();
    w.OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0);
    PumpUntilIdle();
    ASSERT_FALSE(w.clips.empty());
    CRect client;
    w.GetClientRect(&client);
    EXPECT_TRUE(Covers(w.clips.front(), client)) << "drawn whole, no strip of old pixels shown first";
    const auto scrolled = ClientPixels(w);
    EXPECT_TRUE(scrolled == RedrawnPixels(w));
    // At horizontal position 0 the point x = 5 lies in the first stripe, 0 to 10, whose blue part
    // is the tint.
    EXPECT_EQ(GetBValue(ReadClientPixel(w.GetSafeHwnd(), 5, 150)), 200) << "no old pixels kept";
}

struct FullCase
{
    const char* what;
    // Makes the change and performs the scroll in one go, without pumping messages between them,
    // so the scroll meets the state just changed.
    std::function<void(BandedScrollWindow&)> change;
};

// In these cases the old picture has nothing to offer: a jump from 600 to 0 shares no row with a
// window less than 300 high, a new background or new sizes make it stale, and a hidden window has
// no pixels on the screen to move. The first drawing must then cover the client area.
TEST_F(ScrollRepaintTest, ScrollsTheBufferCannotServeRedrawEverything)
{
    const FullCase cases[] = {
        {"to the top, further than the window is high",
         [](BandedScrollWindow& w) { w.OnScroll(MAKEWORD(0xFF, SB_TOP), 0); }},
        {"new background",
         [](BandedScrollWindow& w) {
             w.SetBkColor(RGB(1, 2, 3));
             w.OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0);
         }},
        {"new sizes",
         [](BandedScrollWindow& w) {
             w.SetScrollSizes(MM_TEXT, CSize(900, 1300), CSize(), CSize());
             w.OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0);
         }},
        {"hidden",
         [](BandedScrollWindow& w) {
             w.ShowWindow(SW_HIDE);
             w.OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0);
             w.ShowWindow(SW_SHOW);
         }},
    };
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.what);
        BandedScrollWindow w;
        ASSERT_TRUE(w.Make(&top, CRect(0, 0, 400, 300)));
        w.SetScrollSizes(MM_TEXT, CSize(900, 1200), CSize(), CSize());
        w.ScrollToPosition(CPoint(0, 600));
        w.UpdateWindow();
        PumpUntilIdle();
        w.clips.clear();
        c.change(w);
        PumpUntilIdle();
        ASSERT_FALSE(w.clips.empty());
        CRect client;
        w.GetClientRect(&client);
        EXPECT_TRUE(Covers(w.clips.front(), client)) << "drawn whole";
        const auto scrolled = ClientPixels(w);
        EXPECT_TRUE(scrolled == RedrawnPixels(w));
        w.DestroyWindow();
    }
}

// The drag answers with whatever effect the hooks return, and the point of the drop arrives in the
// window's own client coordinates although the window sits at (20, 20). The number of "over" calls
// between the first and last hook is left open.
TEST_F(ScrollWindowTest, ADropOfTextReachesTheDropHooks)
{
    TestScrollWindow w;
    ASSERT_TRUE(w.Make(&top, CRect(20, 20, 220, 170)));
    w.accept = DROPEFFECT_COPY;
    PumpUntilIdle();
    {
        platform::testing::DragSession drag({L"dropped text"});
        EXPECT_EQ(drag.Enter(w.GetSafeHwnd(), 50, 60), DROPEFFECT_COPY);
        EXPECT_EQ(drag.Move(w.GetSafeHwnd(), 55, 65), DROPEFFECT_COPY);
        EXPECT_EQ(drag.Drop(w.GetSafeHwnd(), 55, 65), DROPEFFECT_COPY);
    }
    ASSERT_FALSE(w.hooks.empty());
    EXPECT_EQ(w.hooks.front(), "enter");
    EXPECT_EQ(w.hooks.back(), "drop");
    EXPECT_EQ(w.dropped, L"dropped text");
    EXPECT_EQ(w.dropPoint, CPoint(55, 65));
}

TEST_F(ScrollWindowTest, APlainWindowTakesNoDropAndDoesNotScrollDuringADrag)
{
    TestScrollWindow w;
    ASSERT_TRUE(w.Make(&top, CRect(0, 0, 200, 150)));
    w.SetScrollSizes(MM_TEXT, CSize(2000, 2000), CSize(), CSize());
    PumpUntilIdle();
    const UINT savedDelay = COleDropTarget::nScrollDelay;
    // The delay is shared by all drop targets, so it is saved first and put back below. At zero a
    // scroll would start at once, which makes its absence in the first part meaningful. The checks
    // up to the restore are EXPECTs, because a failed ASSERT would return and leave the zero
    // behind.
    COleDropTarget::nScrollDelay = 0;
    const CSize client = Client(w);
    {
        platform::testing::DragSession drag({L"text"});
        // Two pixels above the lower edge is inside the zone where a drag may scroll, and the
        // middle of the width keeps it away from the side edges.
        EXPECT_EQ(drag.Enter(w.GetSafeHwnd(), client.cx / 2, client.cy - 2), DROPEFFECT_NONE);
        for (int i = 0; i < 5; ++i) {
            platform::testing::PumpFor(5);
            EXPECT_EQ(drag.Move(w.GetSafeHwnd(), client.cx / 2, client.cy - 2), DROPEFFECT_NONE);
        }
        EXPECT_EQ(drag.Drop(w.GetSafeHwnd(), client.cx / 2, client.cy - 2), DROPEFFECT_NONE);
    }
    EXPECT_EQ(w.GetScrollPosition(), CPoint(0, 0));
    EXPECT_TRUE(w.dropped.empty());

    // Asking for the auto-scroll scrolls near the bottom edge, and leaves the drag hooks while it does.
    w.autoScroll = true;
    w.hooks.clear();
    {
        platform::testing::DragSession drag({L"text"});
        drag.Enter(w.GetSafeHwnd(), client.cx / 2, client.cy - 2);
        // While scrolling, the effect follows the keys: move by itself, copy with Control, link
        // with Control and Shift. The window still answers DROPEFFECT_NONE in its own hooks, so
        // these values cannot come from there.
        struct Keys
        {
            UINT keys;
            DROPEFFECT told;
        } keys[] = {
            {MK_LBUTTON, DROPEFFECT_MOVE},
            {MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY},
            {MK_LBUTTON | MK_CONTROL | MK_SHIFT, DROPEFFECT_LINK},
        };
        for (const Keys& k : keys) {
            platform::testing::PumpFor(5);
            EXPECT_EQ(drag.Move(w.GetSafeHwnd(), client.cx / 2, client.cy - 2, k.keys), k.told);
        }
        EXPECT_GT(w.GetScrollPosition().y, 0);
        EXPECT_EQ(w.GetScrollPosition().x, 0);
        // Back in the middle the window has the drag again.
        drag.Move(w.GetSafeHwnd(), client.cx / 2, client.cy / 2);
        drag.Leave();
    }
    COleDropTarget::nScrollDelay = savedDelay;
    ASSERT_GE(w.hooks.size(), 3u);
    EXPECT_EQ(w.hooks[0], "enter");
    EXPECT_EQ(w.hooks[1], "leave") << "scrolling takes the drag from the window";
    EXPECT_EQ(w.hooks[2], "enter") << "and gives it back in the middle";
}

} // namespace
