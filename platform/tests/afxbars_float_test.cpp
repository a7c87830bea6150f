// Floating bars and dragging: the floating frame's caption and close box, a bar that changes its shape
// with the frame, dragging through the mouse onto a side or off it, Ctrl and Escape, double clicks.

#include "afxbars_fixture.h"

using platform::testing::KeyDown;
using platform::testing::KeyUp;
using platform::testing::MouseDown;
using platform::testing::MouseMove;
using platform::testing::MouseUp;
using platform::testing::PumpFor;
using platform::testing::PumpUntilIdle;
using platform::testing::ReadWindowPixels;

namespace {

// Drives floating and docked bars with mouse and key input and compares the resulting window
// rectangles, styles and pixels. A press can start a drag that keeps control until the button is
// released, so the moves and the release are queued with InputScript before the press and fire
// from a timer while messages are handled. Drag packs that sequence for docking, while FindHit
// finds the close box or an edge of the small frame for the tests that press there. Points are
// given in the main frame's client area and converted for the window that receives them.
class BarFloatTest : public BarsTest
{
protected:
    // A floating bar sits in a dock bar whose parent is the small frame. The result is null for a
    // docked bar, so callers first assert the result or that the bar is floating.
    static CMiniDockFrameWnd* FloatingFrame(CControlBar* pBar)
    {
        if (!pBar->IsFloating())
            return nullptr;
        return dynamic_cast<CMiniDockFrameWnd*>(pBar->m_pDockBar->GetParent());
    }
    // A point of the window's frame (client coordinates) that hits nHit, scanning its window rectangle.
    static bool FindHit(HWND hWnd, LRESULT nHit, POINT* pClient)
    {
        // The window rectangle takes in the caption and borders, which GetClientRect would leave
        // out. WM_NCHITTEST expects screen coordinates, so the loop can pass its own x and y
        // unchanged.
        RECT r;
        ::GetWindowRect(hWnd, &r);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (::SendMessage(hWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == nHit) {
                    // Converted because the mouse helpers take client coordinates. A point on the
                    // caption or on the left border comes out negative.
                    POINT p{x, y};
                    ::ScreenToClient(hWnd, &p);
                    *pClient = p;
                    // The scan goes row by row from the top left, so this is the topmost matching
                    // point and the leftmost one in its row.
                    return true;
                }
        // Nothing matched and *pClient is left unset, so callers must assert the result before
        // they use the point.
        return false;
    }
    // A point of the frame's client area as seen from a bar's client area.
    POINT FromFrame(const CWnd* pBar, int x, int y) const
    {
        // For a bar whose client area starts at (0, 380) in the frame, the frame point (300, 395)
        // becomes (300, 15).
        POINT p{x, y};
        ::MapWindowPoints(m_hFrame, pBar->m_hWnd, &p, 1);
        return p;
    }
    // Presses the left button on a bar at (x, y) of its client area, then moves through the frame's
    // client points given and lets go at the last one.
    void Drag(ColourBar* pBar, POINT start, std::vector<POINT> path, UINT keys = 0)
    {
        HWND hBar = pBar->m_hWnd;
        std::vector<std::function<void()>> steps;
        for (POINT p : path) {
            // Converted before the press, relative to where the bar is docked then. The points are
            // right only as long as the bar's window stays there until the release.
            POINT at = FromFrame(pBar, p.x, p.y);
            steps.push_back([hBar, at, keys] { MouseMove(hBar, at.x, at.y, MK_LBUTTON | keys); });
        }
        // The path must hold at least one point, since the button is released at its last one.
        POINT end = FromFrame(pBar, path.back().x, path.back().y);
        steps.push_back(
            [hBar, end, keys] { MouseUp(hBar, end.x, end.y, platform::testing::MouseButton::Left, keys); });
        // The timer has to be running before the press, or a drag loop started by it would wait
        // for input that never comes.
        InputScript::Run(std::move(steps));
        MouseDown(hBar, start.x, start.y);
        // There is one step more than there are points, about 15 ms apart. A path of three points
        // needs four steps, some 60 ms, and is given 60 + 30 * 3 = 150 ms.
        PumpFor(static_cast<DWORD>(60 + 30 * path.size()));
        PumpUntilIdle();
    }
};

TEST_F(BarFloatTest, AFloatingBarSitsInASmallFrameCaptionedWithItsText)
{
    ColourBar* pBar = AddBar({120, 24}, {24, 120}, 0xE880, CBRS_TOP, L"Palette");
    m_frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    ASSERT_EQ(PaneRect().top, 24);
    m_frame->FloatControlBar(pBar, CPoint(300, 250));
    PumpUntilIdle();

    CMiniDockFrameWnd* pFloat = FloatingFrame(pBar);
    ASSERT_NE(pFloat, nullptr);
    EXPECT_EQ(pBar->GetBarStyle() & CBRS_FLOATING, static_cast<DWORD>(CBRS_FLOATING));
    CString caption;
    pFloat->GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption), L"Palette");
    EXPECT_TRUE(pFloat->GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(pFloat->GetStyle() & WS_CAPTION);
    EXPECT_TRUE(pFloat->IsWindowVisible());
    CRect window, client;
    pFloat->GetWindowRect(&window);
    pFloat->GetClientRect(&client);
    // FloatControlBar takes a screen point for the corner of the whole small window, caption
    // included, not of the bar inside it.
    EXPECT_EQ(window.TopLeft(), CPoint(300, 250));
    EXPECT_EQ(client.Size(), CSize(120, 24)) << "the frame fits the bar";
    EXPECT_EQ(::GetWindow(pFloat->m_hWnd, GW_OWNER), m_hFrame);
    EXPECT_EQ(PaneRect().top, 0) << "the pane takes the room the bar left";
    // The bar's parent has changed, but the main frame still finds it by its ID.
    EXPECT_EQ(m_frame->GetControlBar(0xE880), pBar);

    m_frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_FALSE(pBar->IsFloating());
    // At the bottom the bar takes its 24 pixels of height from the pane: 400 - 24 = 376.
    EXPECT_EQ(PaneRect(), CRect(0, 0, 600, 376));
}

TEST_F(BarFloatTest, TheCloseBoxHidesTheBarAndShowingItBringsTheFrameBack)
{
    ColourBar* pBar = AddBar({120, 24}, {24, 120}, 0xE880, CBRS_TOP, L"Palette");
    m_frame->FloatControlBar(pBar, CPoint(300, 250));
    PumpUntilIdle();
    CMiniDockFrameWnd* pFloat = FloatingFrame(pBar);
    ASSERT_NE(pFloat, nullptr);
    // The handle is kept so that the window can be asked for after the close without going through
    // pFloat.
    HWND hFloat = pFloat->m_hWnd;
    POINT close;
    ASSERT_TRUE(FindHit(hFloat, HTCLOSE, &close));

    // The release is queued before the press on the close box, so that it arrives while the press
    // is being tracked.
    InputScript::Run({[&] { MouseUp(hFloat, close.x, close.y); }});
    MouseDown(hFloat, close.x, close.y);
    PumpFor(100);
    PumpUntilIdle();
    EXPECT_TRUE(::IsWindow(hFloat)) << "closing hides; the frame stays for the next time";
    EXPECT_FALSE(pBar->IsWindowVisible());
    EXPECT_FALSE(::IsWindowVisible(hFloat));
    // Hiding does not dock the bar. It stays in its small frame, so showing it again needs no new
    // position.
    EXPECT_TRUE(pBar->IsFloating());

    m_frame->ShowControlBar(pBar, TRUE, FALSE);
    EXPECT_TRUE(::IsWindowVisible(hFloat));
    EXPECT_TRUE(pBar->IsWindowVisible());
}

TEST_F(BarFloatTest, ABarThatChangesShapeFollowsTheFloatingFramesEdges)
{
    m_bars.push_back(std::make_unique<ShapeBar>(12000, 150));
    auto* pBar = static_cast<ShapeBar*>(m_bars.back().get());
    ASSERT_TRUE(pBar->Create(m_frame, WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC, 0xE880, L"Shapes"));
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    m_frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    // The shape keeps an area of 12000, so 30 high it is 12000 / 30 = 400 wide.
    EXPECT_EQ(InFrame(pBar), CRect(0, 0, 400, 30)) << "docked, the bar's docked shape";
    m_frame->FloatControlBar(pBar, CPoint(200, 200));
    PumpUntilIdle();
    CMiniDockFrameWnd* pFloat = FloatingFrame(pBar);
    ASSERT_NE(pFloat, nullptr);
    HWND hFloat = pFloat->m_hWnd;
    CRect client;
    pFloat->GetClientRect(&client);
    // The width of 150 given to the constructor leads to a height of 12000 / 150 = 80.
    EXPECT_EQ(client.Size(), CSize(150, 80)) << "floating, the remembered width";
    EXPECT_TRUE(pBar->SawMode(LM_MRUWIDTH | LM_HORZ));

    struct Case
    {
        LRESULT edge;
        int dx, dy;
        DWORD mode;
        CSize client;
    };
    // The cases build on each other. Dragging the right edge by 50 makes 150 + 50 = 200 wide and
    // 12000 / 200 = 60 high. The bottom edge then starts from 60, so 40 more makes 100 high and
    // 12000 / 100 = 120 wide.
    const Case cases[] = {
        {HTRIGHT, 50, 0, LM_HORZ, {200, 60}},
        {HTBOTTOM, 0, 40, LM_HORZ | LM_LENGTHY, {120, 100}},
    };
    for (const Case& c : cases) {
        // Emptied so that modes seen while docking or in the case before do not count for this
        // one.
        pBar->m_modes.clear();
        POINT at;
        // Searched again for each case, because the drag before has moved the edges.
        ASSERT_TRUE(FindHit(hFloat, c.edge, &at));
        // The steps refer to locals of this iteration, so they must all have run before the
        // pumping below ends.
        InputScript::Run({[&] { MouseMove(hFloat, at.x + c.dx, at.y + c.dy, MK_LBUTTON); },
                          [&] { MouseUp(hFloat, at.x + c.dx, at.y + c.dy); }});
        MouseDown(hFloat, at.x, at.y);
        PumpFor(150);
        PumpUntilIdle();
        pFloat->GetClientRect(&client);
        EXPECT_EQ(client.Size(), c.client) << "edge " << c.edge;
        EXPECT_TRUE(pBar->SawMode(c.mode)) << "edge " << c.edge;
        EXPECT_TRUE(pBar->SawMode(c.mode | LM_COMMIT)) << "the end of the drag commits the shape";
        // The committed width is what the bar will use the next time it floats.
        EXPECT_EQ(pBar->m_nMRUWidth, c.client.cx);
        CRect bar;
        pBar->GetClientRect(&bar);
        EXPECT_EQ(bar.Size(), c.client);
    }
}

TEST_F(BarFloatTest, DraggingTheBarDocksItOnTheSideItIsBroughtTo)
{
    ColourBar* pBar = AddBar({100, 20}, {20, 100}, 0xE880);
    m_frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    // The last point is 10 pixels from the left side, which docks the bar there with its vertical
    // size of 20 x 100.
    Drag(pBar, {5, 10}, {{20, 60}, {40, 150}, {10, 200}});
    EXPECT_EQ(DockSide(pBar), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(PaneRect(), CRect(20, 0, 600, 400));
    // The bar goes to the start of the empty column, not to the height at which it was dropped.
    EXPECT_EQ(InFrame(pBar), CRect(0, 0, 20, 100));
    EXPECT_EQ(::GetCapture(), nullptr);

    // The bar is upright now, 20 wide and 100 high, so the press is near its top. The drop is 5
    // pixels above the bottom edge.
    Drag(pBar, {10, 5}, {{200, 300}, {300, 395}});
    EXPECT_EQ(DockSide(pBar), static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_EQ(PaneRect(), CRect(0, 0, 600, 380));
}

TEST_F(BarFloatTest, DroppingItAwayFromTheSidesFloatsIt_AndCtrlForcesFloating)
{
    struct Case
    {
        const char* name;
        POINT drop;
        UINT keys;
    };
    // The second point is the one that docks a bar on the left in the test before. Here Ctrl makes
    // the same drop float it.
    const Case cases[] = {{"over the pane", {300, 200}, 0},
                          {"at the left edge with Ctrl", {10, 200}, MK_CONTROL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourBar* pBar = AddBar({100, 20}, {20, 100}, 0xE880);
        m_frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
        Drag(pBar, {5, 10}, {{100, 100}, c.drop}, c.keys);
        // Fatal, because FloatingFrame below would return null for a docked bar.
        ASSERT_TRUE(pBar->IsFloating());
        CRect window;
        FloatingFrame(pBar)->GetWindowRect(&window);
        POINT drop = c.drop;
        ::ClientToScreen(m_hFrame, &drop);
        EXPECT_TRUE(window.PtInRect(drop)) << "the frame is where the bar was dropped";
        EXPECT_EQ(PaneRect().top, 0);
        // Gives the ID back for the next case. The ColourBar object itself stays in m_bars until
        // the fixture goes.
        pBar->DestroyWindow();
    }
}

TEST_F(BarFloatTest, EscapeCancelsTheDragAndTheScreenIsAsBefore)
{
    ColourBar* pBar = AddBar({100, 20}, {20, 100}, 0xE880);
    m_frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    // Everything is painted before the first picture is taken, so that a later difference comes
    // from the drag alone.
    m_frame->UpdateWindow();
    PumpUntilIdle();
    auto before = ReadWindowPixels(m_hFrame);
    HWND hBar = pBar->m_hWnd;
    POINT at = FromFrame(pBar, 300, 200);
    platform::testing::WindowPixels during;
    // The order matters: the picture is taken with the button still down, Escape ends the drag,
    // and the release comes last. By then it must not dock or float the bar any more.
    InputScript::Run({[&] { MouseMove(hBar, at.x - 50, at.y - 50, MK_LBUTTON); },
                      [&] { MouseMove(hBar, at.x, at.y, MK_LBUTTON); },
                      [&] { during = ReadWindowPixels(m_hFrame); }, [&] { KeyDown(VK_ESCAPE); },
                      [&] {
                          KeyUp(VK_ESCAPE);
                          MouseUp(hBar, at.x, at.y);
                      }});
    MouseDown(hBar, 5, 10);
    PumpFor(200);
    PumpUntilIdle();

    EXPECT_EQ(DockSide(pBar), static_cast<UINT>(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(InFrame(pBar), CRect(0, 0, 100, 20));
    EXPECT_EQ(::GetCapture(), nullptr);
    // The pictures must be of one size, or the comparison that follows would differ without any
    // tracking frame.
    ASSERT_EQ(during.pixels.size(), before.pixels.size());
    EXPECT_NE(during.pixels, before.pixels) << "the tracking frame shows while dragging";
    auto after = ReadWindowPixels(m_hFrame);
    EXPECT_EQ(after.pixels, before.pixels) << "and is gone afterwards";
}

TEST_F(BarFloatTest, ADoubleClickFloatsADockedBarAndDocksItBackWhereItWas)
{
    ColourBar* first = AddBar({100, 20}, {20, 100}, 0xE880);
    ColourBar* pBar = AddBar({80, 20}, {20, 80}, 0xE881, CBRS_TOP, L"Tools");
    m_frame->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
    // Directly right of the first bar, which fills 0 to 100: 100 + 80 = 180.
    CRect after(100, 0, 180, 20);
    CRect screen = ScreenRectInFrame(after.left, after.top, after.right, after.bottom);
    m_frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP, &screen);
    ASSERT_EQ(InFrame(pBar), after);

    // Two presses at the same point in quick succession count as a double click. Nothing is pumped
    // for a while between them, which could let the double-click time pass.
    auto doubleClick = [](HWND h) {
        MouseDown(h, 6, 6);
        MouseUp(h, 6, 6);
        MouseDown(h, 6, 6);
        MouseUp(h, 6, 6);
        PumpUntilIdle();
    };
    doubleClick(pBar->m_hWnd);
    ASSERT_TRUE(pBar->IsFloating());
    CRect window;
    FloatingFrame(pBar)->GetWindowRect(&window);
    // No position was given for this first floating, so it is recorded for comparison with the
    // second one.
    CPoint floatedAt = window.TopLeft();

    // The same window is clicked as before. The bar itself has moved into the small frame and kept
    // its handle.
    doubleClick(pBar->m_hWnd);
    EXPECT_FALSE(pBar->IsFloating());
    EXPECT_EQ(DockSide(pBar), static_cast<UINT>(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(InFrame(pBar), after) << "back in its row, after the first bar";

    doubleClick(pBar->m_hWnd);
    ASSERT_TRUE(pBar->IsFloating());
    FloatingFrame(pBar)->GetWindowRect(&window);
    EXPECT_EQ(window.TopLeft(), floatedAt) << "floating again where it floated last";
}

} // namespace
