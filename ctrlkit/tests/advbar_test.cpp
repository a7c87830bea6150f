// The resizable side bar: its sizes docked and floating, the splitter strip dragged through the input
// path on each side, the depth kept within the frame, a drag that loses the mouse, the cursor over the
// strip, and the size kept in the profile with damaged values refused.

#include "barframe_fixture.h"

#include <ctrlkit/CCLAdvBar.h>
#include <ctrlkit/CCLFrameEmulator.h>

#include <afx/CButton.h>
#include <afx/CDockContext.h>

#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/sysmetrics.h>

#include <climits>
#include <string>

namespace {

using platform::testing::MouseDown;
using platform::testing::MouseMove;
using platform::testing::MouseUp;
using platform::testing::PumpUntilIdle;
using platform::testing::ReadWindowPixels;

// Drives a resizable bar through posted mouse input and checks its depth, the room left beside it
// and the screen. A subclass exposes the protected size and tracking state, so a test can set the
// size before the window exists and read it after a drag. One fixture docks or floats bars in a
// real frame and runs idle time before measuring, since there the layout follows a drag only in
// idle time. A second fixture places the bar in a frame emulator, where the layout is expected as
// soon as the messages are handled. Most expected figures follow from a client area of 600 x 400
// or an emulator of 500 x 300.
class TestAdvBar : public CCLAdvBar
{
public:
    // Returned by reference, so that a test can set the size as well as read it. Setting it asks
    // for no layout; the new size shows at the next one.
    CSize& Size() { return m_sizeBar; }
    BOOL Tracking() const { return m_bTracking; }
    CRect Tracker() const { return m_rectTracker; }
};

constexpr UINT kBarID = 0xE890;

class AdvBarTest : public BarFrameTest
{
protected:
    // The size goes in before Create so that the first layout already uses it. A dockID of 0
    // leaves the bar undocked, for tests that float it themselves. The bar is handed over to the
    // fixture through Keep, and callers get a plain pointer they must not delete.
    TestAdvBar* MakeBar(UINT dockID, CSize size = CSize(171, 401), DWORD style = CBRS_LEFT)
    {
        TestAdvBar* pBar = Keep(std::make_unique<TestAdvBar>());
        pBar->Size() = size;
        EXPECT_TRUE(pBar->Create(m_frame, WS_CHILD | WS_VISIBLE | style, kBarID));
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        if (dockID)
            m_frame->DockControlBar(pBar, dockID);
        Settle();
        return pBar;
    }
    // Idle time runs the delayed layouts the bar asks for; twice, as a layout that moves the bar asks
    // for one more.
    void Settle()
    {
        m_frame->RecalcLayout();
        for (int i = 0; i < 3; ++i) {
            PumpUntilIdle();
            m_app->OnIdle(0);
        }
        PumpUntilIdle();
    }
    // In the bar's client coordinates, as the mouse helpers take them. The strip moves with the
    // docking side and the depth, so ask again after each layout.
    static CPoint StripCentre(TestAdvBar* pBar)
    {
        CRect strip;
        pBar->GetSplitterRect(strip);
        return strip.CenterPoint();
    }
    // Presses on the strip, moves by (dx, dy) in two steps and lets go.
    void DragStrip(TestAdvBar* pBar, int dx, int dy)
    {
        const HWND h = pBar->m_hWnd;
        const CPoint p = StripCentre(pBar);
        MouseMove(h, p.x, p.y);
        MouseDown(h, p.x, p.y);
        PumpUntilIdle();
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its
        // own checks.
        ASSERT_TRUE(pBar->Tracking());
        // Both moves are counted from the press point, not from each other: dx = -30 moves to -15
        // and then to -30, so the total is -30 and not -45.
        MouseMove(h, p.x + dx / 2, p.y + dy / 2);
        PumpUntilIdle();
        MouseMove(h, p.x + dx, p.y + dy);
        PumpUntilIdle();
        MouseUp(h, p.x + dx, p.y + dy);
        PumpUntilIdle();
        // Checked before Settle: the release itself has to end the tracking and give up the mouse,
        // without help from idle time.
        EXPECT_FALSE(pBar->Tracking());
        EXPECT_NE(::GetCapture(), h);
        Settle();
    }
    // The section name ends with the bar's id in decimal: 0xE890 gives "CtrlkitBars-AdvBar59536".
    CString Section() const { return CString(L"CtrlkitBars-AdvBar") + std::to_wstring(kBarID).c_str(); }
};

// ---- Sizes ---------------------------------------------------------------------------------------------

TEST_F(AdvBarTest, CreationSplitsTheStyleAndNamesTheWindow)
{
    TestAdvBar* pBar = Keep(std::make_unique<TestAdvBar>());
    ASSERT_TRUE(pBar->Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_TOOLTIPS, kBarID));
    EXPECT_EQ(pBar->GetBarStyle(), static_cast<DWORD>(CBRS_LEFT | CBRS_TOOLTIPS));
    // The CBRS_ flags passed to Create lie in the low 16 bits and the WS_ flags in the high ones,
    // so any bit left under this mask would be a bar style taken for a window style.
    EXPECT_EQ(pBar->GetStyle() & 0xFFFFu, 0u) << "no bar bits in the window style";
    // The call above passes neither clip style, so both have to be added during creation.
    EXPECT_EQ(pBar->GetStyle() & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              static_cast<DWORD>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    CString text;
    pBar->GetWindowText(text);
    EXPECT_STREQ(text, L"CTRLKIT: Advanced Control Bar");
    // Windows sends double-click messages only to windows whose class has this style.
    EXPECT_EQ(::GetClassLongPtr(pBar->m_hWnd, GCL_STYLE) & CS_DBLCLKS, static_cast<ULONG_PTR>(CS_DBLCLKS));
    EXPECT_EQ(pBar->GetDlgCtrlID(), static_cast<int>(kBarID));
}

struct DockCase
{
    const char* name;
    UINT dockID;
    CRect pane; // the pane's rectangle in the frame's client area once the bar has its room
};

TEST_F(AdvBarTest, DockedBarSpansItsSideWithItsDepth)
{
    // Left and right use the width 171 as depth, top and bottom the height 150, so each pane loses
    // just one of them: 600 - 171 = 429 at the right, 400 - 150 = 250 at the bottom.
    const DockCase cases[] = {
        {"left", AFX_IDW_DOCKBAR_LEFT, CRect(171, 0, 600, 400)},
        {"right", AFX_IDW_DOCKBAR_RIGHT, CRect(0, 0, 429, 400)},
        {"top", AFX_IDW_DOCKBAR_TOP, CRect(0, 150, 600, 400)},
        {"bottom", AFX_IDW_DOCKBAR_BOTTOM, CRect(0, 0, 600, 250)},
    };
    for (const DockCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestAdvBar* pBar = MakeBar(c.dockID, CSize(171, 150));
        EXPECT_EQ(pBar->GetParentID(), c.dockID);
        EXPECT_EQ(PaneRect(), c.pane);
        // The layout's own moves of the bar ask for no layout without end.
        m_app->OnIdle(0);
        PumpUntilIdle();
        // A flag still set here would mean that each layout asks for another one, and idle time
        // would never come to rest.
        EXPECT_EQ(m_frame->m_nIdleFlags & CFrameWnd::idleLayout, 0u);
        // It spans its side: the dock bar's whole length and two border widths more.
        CRect dock;
        pBar->GetParent()->GetClientRect(&dock);
        const bool vert = c.dockID == AFX_IDW_DOCKBAR_LEFT || c.dockID == AFX_IDW_DOCKBAR_RIGHT;
        // Only the length along the side comes from the dock bar; the depth is the bar's own
        // figure. The second argument is TRUE for a bar lying along the top or bottom.
        EXPECT_EQ(pBar->CalcFixedLayout(FALSE, !vert),
                  vert ? CSize(171, dock.Height() + 4) : CSize(dock.Width() + 4, 150));
        // The next case uses the same id and expects the whole client area to be free again, so
        // the bar goes and the frame is laid out without it.
        pBar->DestroyWindow();
        Settle();
    }
}

TEST_F(AdvBarTest, NewBarIs171By401AndTheDepthStaysWithinTheFrame)
{
    TestAdvBar* pBar = MakeBar(0);
    m_frame->FloatControlBar(pBar, CPoint(200, 200));
    Settle();
    EXPECT_EQ(pBar->GetParentID(), static_cast<UINT>(AFX_IDW_DOCKBAR_FLOAT));
    // Floating, neither the stretch flag nor the orientation changes the answer: there is no side
    // to span and no frame to limit the depth.
    EXPECT_EQ(pBar->CalcFixedLayout(FALSE, TRUE), CSize(171, 401));
    EXPECT_EQ(pBar->CalcFixedLayout(TRUE, FALSE), CSize(171, 401));

    // Along the top of a frame 400 high the 401 would hide the pane and more: the frame's height.
    m_frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    Settle();
    // The smaller of 401 and the client height of 400. Only the answer is cut.
    EXPECT_EQ(pBar->CalcFixedLayout(FALSE, TRUE).cy, 400);
    EXPECT_EQ(pBar->Size(), CSize(171, 401)) << "the size itself is kept for a larger frame";
}

struct LengthCase
{
    int length;
    DWORD mode;
    CSize size;
};

TEST_F(AdvBarTest, FloatingBarTakesTheLengthItIsGiven)
{
    TestAdvBar* pBar = MakeBar(0);
    m_frame->FloatControlBar(pBar, CPoint(200, 200));
    Settle();
    // The cases run in order on one bar and build on each other. 250 replaces the width and leaves
    // 401; 120 with LM_LENGTHY replaces the height and leaves 250. The lengths -1 and 0 then set
    // nothing, so the last size comes back twice.
    const LengthCase cases[] = {
        {250, LM_HORZ, CSize(250, 401)},
        {120, LM_LENGTHY, CSize(250, 120)},
        {-1, LM_HORZ | LM_MRUWIDTH, CSize(250, 120)},
        {0, LM_LENGTHY, CSize(250, 120)},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " mode " << c.mode);
        EXPECT_EQ(pBar->CalcDynamicLayout(c.length, c.mode), c.size);
    }
}

TEST_F(AdvBarTest, ShrinkingTheFrameKeepsTheSplitterInView)
{
    TestAdvBar* pBar = MakeBar(AFX_IDW_DOCKBAR_LEFT, CSize(500, 401));
    CRect window;
    m_frame->GetWindowRect(&window);
    // Taking 300 off the window's width takes the same 300 off the client area, as borders and
    // caption keep their size: 600 becomes 300, narrower than the bar's 500.
    m_frame->SetWindowPos(nullptr, 0, 0, window.Width() - 300, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    Settle();
    CRect client, bar;
    m_frame->GetClientRect(&client);
    // The limits below are written for exactly this width, so the test stops here if the window
    // did not shrink as planned.
    ASSERT_EQ(client.Width(), 300);
    bar = RectIn(pBar->m_hWnd, m_hFrame);
    EXPECT_LE(bar.right, 300);
    CRect strip;
    pBar->GetSplitterRect(strip);
    // From the bar's client coordinates over the screen to the frame's, to compare the strip with
    // the frame's own width.
    pBar->ClientToScreen(&strip);
    ::MapWindowPoints(nullptr, m_hFrame, reinterpret_cast<LPPOINT>(&strip), 2);
    EXPECT_LE(strip.right, 300);
    EXPECT_GE(strip.left, 0);
}

// ---- Dragging ------------------------------------------------------------------------------------------

struct DragCase
{
    const char* name;
    UINT dockID;
    CSize drag;
    CSize size;
    CRect pane;
};

TEST_F(AdvBarTest, DraggingTheStripChangesTheDepthOnEachSide)
{
    // The sign depends on which edge carries the strip. At the left and top a move away from the
    // side adds depth. At the right and bottom the strip is on the opposite edge, so 20 to the
    // right gives 171 - 20 = 151 and a pane ending at 600 - 151 = 449, while 40 up gives 150 + 40
    // = 190 and a pane ending at 210.
    const DragCase cases[] = {
        {"left, to the right", AFX_IDW_DOCKBAR_LEFT, CSize(20, 0), CSize(191, 150), CRect(191, 0, 600, 400)},
        {"left, to the left", AFX_IDW_DOCKBAR_LEFT, CSize(-30, 0), CSize(141, 150), CRect(141, 0, 600, 400)},
        {"right, to the right", AFX_IDW_DOCKBAR_RIGHT, CSize(20, 0), CSize(151, 150), CRect(0, 0, 449, 400)},
        {"top, down", AFX_IDW_DOCKBAR_TOP, CSize(0, 20), CSize(171, 170), CRect(0, 170, 600, 400)},
        {"bottom, down", AFX_IDW_DOCKBAR_BOTTOM, CSize(0, 20), CSize(171, 130), CRect(0, 0, 600, 270)},
        {"bottom, up", AFX_IDW_DOCKBAR_BOTTOM, CSize(0, -40), CSize(171, 190), CRect(0, 0, 600, 210)},
        // Across the depth axis the mouse changes nothing.
        {"left, down", AFX_IDW_DOCKBAR_LEFT, CSize(0, 40), CSize(171, 150), CRect(171, 0, 600, 400)},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestAdvBar* pBar = MakeBar(c.dockID, CSize(171, 150));
        DragStrip(pBar, c.drag.cx, c.drag.cy);
        EXPECT_EQ(pBar->Size(), c.size);
        EXPECT_EQ(PaneRect(), c.pane);
        pBar->DestroyWindow();
        Settle();
    }
}

struct LimitCase
{
    const char* name;
    UINT dockID;
    int drag; // along the depth axis
    CSize size;
};

TEST_F(AdvBarTest, DragStopsAtTheFrameAndAtTheStripWidth)
{
    // 2000 pixels overshoot either limit on every side. The upper limit is the client area's
    // extent along the depth axis, 600 or 400, and the lower is 5. The size across that axis stays
    // as it was.
    const LimitCase cases[] = {
        {"left, far right", AFX_IDW_DOCKBAR_LEFT, 2000, CSize(600, 150)},
        {"left, far left", AFX_IDW_DOCKBAR_LEFT, -2000, CSize(5, 150)},
        {"right, far left", AFX_IDW_DOCKBAR_RIGHT, -2000, CSize(600, 150)},
        {"top, far down", AFX_IDW_DOCKBAR_TOP, 2000, CSize(171, 400)},
        {"bottom, far down", AFX_IDW_DOCKBAR_BOTTOM, 2000, CSize(171, 5)},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestAdvBar* pBar = MakeBar(c.dockID, CSize(171, 150));
        const bool vert = c.dockID == AFX_IDW_DOCKBAR_LEFT || c.dockID == AFX_IDW_DOCKBAR_RIGHT;
        DragStrip(pBar, vert ? c.drag : 0, vert ? 0 : c.drag);
        EXPECT_EQ(pBar->Size(), c.size);
        CRect bar = RectIn(pBar->m_hWnd, m_hFrame);
        CRect client(0, 0, kWidth, kHeight);
        CRect inside;
        // The stored size alone could be right while part of the bar lies outside the frame.
        // Cutting the bar's rectangle to the client area measures the depth that can really be
        // seen.
        EXPECT_TRUE(inside.IntersectRect(&bar, &client));
        EXPECT_EQ(vert ? inside.Width() : inside.Height(), vert ? c.size.cx : c.size.cy)
            << "all of the depth shows in the frame";
        pBar->DestroyWindow();
        Settle();
    }
}

TEST_F(AdvBarTest, MouseBeyondTheLimitHasToComeBackBeforeTheDepthShrinks)
{
    TestAdvBar* pBar = MakeBar(AFX_IDW_DOCKBAR_LEFT, CSize(171, 150));
    const HWND h = pBar->m_hWnd;
    const CPoint p = StripCentre(pBar);
    MouseMove(h, p.x, p.y);
    MouseDown(h, p.x, p.y);
    PumpUntilIdle();
    MouseMove(h, p.x + 700, p.y); // 429 to the frame's edge, 271 beyond it
    PumpUntilIdle();
    EXPECT_EQ(pBar->Size().cx, 600);
    // This catches a depth built up from single moves: going back by 200 from the cut 600 would
    // give 400, though the mouse is still 71 pixels past the edge.
    MouseMove(h, p.x + 500, p.y); // still beyond the edge
    PumpUntilIdle();
    EXPECT_EQ(pBar->Size().cx, 600);
    // Counted from the press point, 171 + 419 = 590.
    MouseMove(h, p.x + 419, p.y); // 10 back inside
    PumpUntilIdle();
    EXPECT_EQ(pBar->Size().cx, 590);
    MouseUp(h, p.x + 419, p.y);
    PumpUntilIdle();
}

TEST_F(AdvBarTest, LosingTheCaptureErasesTheTrackerAndKeepsTheSizeSoFar)
{
    TestAdvBar* pBar = MakeBar(AFX_IDW_DOCKBAR_LEFT, CSize(171, 150));
    const HWND h = pBar->m_hWnd;
    // Taken before the press, as the reference for both later pictures.
    const auto before = ReadWindowPixels(m_hFrame);
    const CPoint p = StripCentre(pBar);
    MouseMove(h, p.x, p.y);
    MouseDown(h, p.x, p.y);
    PumpUntilIdle();
    MouseMove(h, p.x + 40, p.y);
    PumpUntilIdle();
    ASSERT_TRUE(pBar->Tracking());
    ASSERT_EQ(pBar->Size().cx, 211);
    // The tracker shows on the screen, 40 pixels right of the strip.
    CRect tracker = pBar->Tracker();
    pBar->ClientToScreen(&tracker);
    CRect top;
    ::GetWindowRect(m_hFrame, &top);
    // The pixels cover the whole window including its caption, so the probe is counted from the
    // window's top-left corner and not from the client area's. One pixel in from the tracker's
    // left edge keeps the probe on it.
    const CPoint probe(tracker.left - top.left + 1, tracker.CenterPoint().y - top.top);
    const auto during = ReadWindowPixels(m_hFrame);
    ASSERT_EQ(during.width, before.width);
    // A change in either of two neighbouring pixels is enough, so a tracker drawn in a pattern
    // that leaves one of them alone still counts.
    EXPECT_TRUE(during.At(probe.x, probe.y) != before.At(probe.x, probe.y) ||
                during.At(probe.x + 1, probe.y) != before.At(probe.x + 1, probe.y));

    // Another window takes the mouse (hidden, so that the frame's caption keeps its colour).
    CWnd other;
    ASSERT_TRUE(
        other.CreateEx(0, AfxRegisterWndClass(0), L"other", WS_POPUP, CRect(900, 600, 950, 650), nullptr, 0));
    // Windows tells the bar of the loss with WM_CAPTURECHANGED. No button release arrives, so that
    // message alone has to end the drag.
    other.SetCapture();
    ASSERT_EQ(::GetCapture(), other.m_hWnd);
    PumpUntilIdle();
    EXPECT_FALSE(pBar->Tracking());
    const auto after = ReadWindowPixels(m_hFrame);
    // Equal pictures also show that the depth of 211 is not laid out yet: only messages were
    // pumped, and the layout waits for the idle time in Settle.
    EXPECT_EQ(after.pixels, before.pixels) << "no tracker left on the screen";
    ::ReleaseCapture();

    // Later moves and the release change nothing; the size reached is laid out.
    MouseMove(h, p.x + 80, p.y);
    MouseUp(h, p.x + 80, p.y);
    PumpUntilIdle();
    // Had the drag gone on, the move to 80 would have made it 171 + 80 = 251.
    EXPECT_EQ(pBar->Size().cx, 211);
    Settle();
    EXPECT_EQ(PaneRect().left, 211);
    other.DestroyWindow();
}

TEST_F(AdvBarTest, PressOutsideTheStripDoesNotTrack)
{
    TestAdvBar* pBar = MakeBar(AFX_IDW_DOCKBAR_LEFT, CSize(171, 150));
    pBar->EnableDocking(0); // a press off the strip would start moving the bar
    // Well away from the strip, which lies along the right edge of a bar 171 wide.
    MouseDown(pBar->m_hWnd, 40, 40);
    PumpUntilIdle();
    EXPECT_FALSE(pBar->Tracking());
    EXPECT_NE(::GetCapture(), pBar->m_hWnd);
    MouseUp(pBar->m_hWnd, 40, 40);
    PumpUntilIdle();
    EXPECT_EQ(pBar->Size(), CSize(171, 150));
}

// The dock context's drag runs a modal loop; a thread timer looks at it and lets go of the mouse.
struct FloatingPress
{
    // Static because a timer procedure gets no pointer of the caller's. The two results start with
    // the values that fail the test, so a timer that never fires cannot pass for success.
    static inline TestAdvBar* bar = nullptr;
    static inline bool sawDockDrag = false;
    static inline bool sawSplitter = true;
    static void CALLBACK Step(HWND, UINT, UINT_PTR id, DWORD)
    {
        // A timer repeats until it is killed, and one look is enough.
        KillTimer(nullptr, id);
        sawDockDrag = bar->m_pDockContext && bar->m_pDockContext->IsTracking();
        sawSplitter = bar->Tracking();
        // The release ends the modal loop. Without it the pump in the test would not come back.
        MouseUp(bar->m_hWnd, 20, 20, platform::testing::MouseButton::Left, MK_CONTROL);
    }
};

TEST_F(AdvBarTest, FloatingBarLeavesThePressToTheBarsOwnDragging)
{
    TestAdvBar* pBar = MakeBar(0);
    m_frame->FloatControlBar(pBar, CPoint(200, 200));
    Settle();
    CRect strip;
    pBar->GetSplitterRect(strip);
    CRect client;
    pBar->GetClientRect(&client);
    EXPECT_EQ(strip, client) << "floating, the strip is the whole bar";
    // Set before the timer starts, as the procedure uses it without a check.
    FloatingPress::bar = pBar;
    // Started before the press: once the modal loop runs, the test's own code does not get
    // control, and only a timer already set can reach into it.
    SetTimer(nullptr, 0, 20, FloatingPress::Step);
    MouseMove(pBar->m_hWnd, 20, 20);
    MouseDown(pBar->m_hWnd, 20, 20, platform::testing::MouseButton::Left, MK_CONTROL);
    PumpUntilIdle();
    // The lambda captures nothing and goes through the static pointer. The context is looked at
    // again until the loop has seen the release.
    ASSERT_TRUE(WaitFor([] { return !FloatingPress::bar->m_pDockContext->IsTracking(); }));
    EXPECT_TRUE(FloatingPress::sawDockDrag);
    EXPECT_FALSE(FloatingPress::sawSplitter);
    EXPECT_EQ(pBar->Size(), CSize(171, 401));
}

// ---- Cursor --------------------------------------------------------------------------------------------

TEST_F(AdvBarTest, CursorOverTheStripShowsTheSplitDirection)
{
    // A cursor that failed to load would be null, and comparing null with null below could pass
    // without any cursor being shown.
    ASSERT_NE(ctrlkitData.hcurSplitColumn, nullptr);
    ASSERT_NE(ctrlkitData.hcurSplitRow, nullptr);
    struct Case
    {
        const char* name;
        UINT dockID;
        HCURSOR over;
    } const cases[] = {
        {"left", AFX_IDW_DOCKBAR_LEFT, ctrlkitData.hcurSplitColumn},
        {"right", AFX_IDW_DOCKBAR_RIGHT, ctrlkitData.hcurSplitColumn},
        {"top", AFX_IDW_DOCKBAR_TOP, ctrlkitData.hcurSplitRow},
        {"bottom", AFX_IDW_DOCKBAR_BOTTOM, ctrlkitData.hcurSplitRow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestAdvBar* pBar = MakeBar(c.dockID, CSize(171, 150));
        const CPoint p = StripCentre(pBar);
        MouseMove(pBar->m_hWnd, p.x, p.y);
        PumpUntilIdle();
        EXPECT_EQ(::GetCursor(), c.over);
        // (60, 60) is clear of the strip on all four sides of a bar of 171 x 150, so the split
        // cursor has to give way to the arrow again.
        MouseMove(pBar->m_hWnd, 60, 60);
        PumpUntilIdle();
        EXPECT_EQ(::GetCursor(), ctrlkitData.hcurArrow);
        pBar->DestroyWindow();
        Settle();
    }
}

// ---- Controls and painting -----------------------------------------------------------------------------

TEST_F(AdvBarTest, ControlsOnTheBarAreUpdatedLikeADialogBars)
{
    TestAdvBar* pBar = MakeBar(AFX_IDW_DOCKBAR_LEFT);
    CButton button;
    ASSERT_TRUE(
        button.Create(L"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 80, 30), pBar, 0x7F01));
    // The second argument says whether a control without a command handler is disabled. The same
    // button is tried both ways, so the change can only come from that argument.
    pBar->OnUpdateCmdUI(m_frame, FALSE);
    EXPECT_TRUE(button.IsWindowEnabled());
    pBar->OnUpdateCmdUI(m_frame, TRUE);
    EXPECT_FALSE(button.IsWindowEnabled()) << "no handler for its command";
    // The button is a local while the bar lives on in the fixture, so its window is destroyed
    // before the object goes.
    button.DestroyWindow();
}

// ---- Profile -------------------------------------------------------------------------------------------

TEST_F(AdvBarTest, SizeRoundTripsThroughTheProfile)
{
    TestAdvBar* pBar = MakeBar(AFX_IDW_DOCKBAR_LEFT, CSize(230, 180));
    pBar->SaveAdvBarState(m_app.get());
    // The default of -1 tells a missing value from a stored one.
    EXPECT_EQ(static_cast<int>(m_app->GetProfileInt(Section(), L"cx", -1)), 230);
    EXPECT_EQ(static_cast<int>(m_app->GetProfileInt(Section(), L"cy", -1)), 180);

    // Changed first, as otherwise a load that does nothing would pass.
    pBar->Size() = CSize(171, 401);
    pBar->LoadAdvBarState(m_app.get());
    EXPECT_EQ(pBar->Size(), CSize(230, 180));
}

TEST_F(AdvBarTest, SavingBeforeTheWindowExistsWritesNothing)
{
    // Never created, so it has no window and no control id to name a section with.
    TestAdvBar bar;
    bar.SaveAdvBarState(m_app.get());
    HKEY key = m_app->GetAppRegistryKey();
    ASSERT_NE(key, nullptr);
    // Starts at 1 so that a query that fails and leaves it alone does not look like an empty key.
    DWORD subkeys = 1;
    // Each profile section is a subkey of the application's key, so a count of 0 means that no
    // section was written at all.
    EXPECT_EQ(::RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 0u);
    ::RegCloseKey(key);
}

struct ProfileCase
{
    const char* name;
    int cx, cy; // stored; INT_MIN for absent
    CSize size; // after loading into a bar of 171 x 401
};

TEST_F(AdvBarTest, DamagedProfileValuesLeaveTheSizeAsItWas)
{
    // Width and height are judged separately, so one bad value does not spoil the other: -40 with
    // 300 gives 171 x 300. The lower bound is the strip's 5 pixels, inclusive: 4 is refused and 5
    // accepted in the same case. Values far too large are refused, not cut down to a limit.
    const ProfileCase cases[] = {
        {"sound", 250, 300, CSize(250, 300)},
        {"absent", INT_MIN, INT_MIN, CSize(171, 401)},
        {"only cy", INT_MIN, 222, CSize(171, 222)},
        {"negative", -40, 300, CSize(171, 300)},
        {"zero", 0, 0, CSize(171, 401)},
        {"narrower than the strip", 4, 5, CSize(171, 5)},
        {"huge", 1000000, 0x7FFFFFFF, CSize(171, 401)},
        {"all bits", -1, -1, CSize(171, 401)},
    };
    TestAdvBar* pBar = MakeBar(AFX_IDW_DOCKBAR_LEFT);
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The section is removed first, or a value left by the case before would stand in for one
        // meant to be absent.
        HKEY key = m_app->GetAppRegistryKey();
        ::RegDeleteKey(key, Section());
        ::RegCloseKey(key);
        if (c.cx != INT_MIN)
            m_app->WriteProfileInt(Section(), L"cx", c.cx);
        if (c.cy != INT_MIN)
            m_app->WriteProfileInt(Section(), L"cy", c.cy);
        // Back to a known size, so that a refused value is seen to leave exactly 171 or 401.
        pBar->Size() = CSize(171, 401);
        pBar->LoadAdvBarState(m_app.get());
        EXPECT_EQ(pBar->Size(), c.size);
    }
}

// ---- In a frame emulator -------------------------------------------------------------------------------

// An emulator of 500 x 300 in a top-level window, with a client window for the rest.
class AdvBarEmulatorTest : public ::testing::Test
{
protected:
    // Parents come before children: the emulator needs the top window, the client window needs the
    // emulator. Only then can the client be handed to the emulator, which gives it the room the
    // bars leave.
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        ASSERT_TRUE(m_top.CreateEx(0, AfxRegisterWndClass(0), L"Top", WS_POPUP | WS_VISIBLE,
                                   CRect(40, 40, 640, 440), nullptr, 0));
        CRect rect(0, 0, 500, 300);
        ASSERT_TRUE(m_emu.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, &m_top));
        ASSERT_TRUE(m_client.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE,
                                      CRect(0, 0, 0, 0), &m_emu, 1));
        m_emu.SetClientWindow(&m_client);
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // Destroying the top window takes the emulator, the client window and a bar still in place
        // with it, so no member has a window left when it is destructed.
        m_top.DestroyWindow();
        PumpUntilIdle();
    }
    // Uses the one member bar again and again, so an earlier window has to be removed and
    // destroyed before the next call. The alignment passed in the style picks the side, as there
    // are no dock bars here.
    TestAdvBar* MakeBar(DWORD align, CSize size = CSize(120, 80))
    {
        m_bar.Size() = size;
        EXPECT_TRUE(m_bar.Create(&m_emu, WS_CHILD | WS_VISIBLE | align, kBarID));
        m_emu.AddControlBar(&m_bar);
        m_emu.RecalcLayout();
        PumpUntilIdle();
        return &m_bar;
    }
    // Window rectangles are in screen coordinates; the expected ones count from the emulator's
    // client corner.
    CRect InEmu(const CWnd& wnd) const
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        m_emu.ScreenToClient(&rect);
        return rect;
    }

    CWnd m_top;
    CCLFrameEmulator m_emu;
    CWnd m_client;
    TestAdvBar m_bar;
};

struct EmulatorCase
{
    const char* name;
    DWORD align;
    UINT side;
    CRect bar, client;     // laid out with the depth 120 across a side or 80 along the top or bottom
    CSize drag;            // the mouse moved along the depth axis
    CRect clientAfterDrag; // laid out again at once, without waiting for idle time
};

TEST_F(AdvBarEmulatorTest, BarTakesItsSideByAlignmentAndItsStripDragsTheDepth)
{
    // The client rectangle shows the new depth. At the right 30 towards the edge leaves 120 - 30 =
    // 90, so the client ends at 500 - 90 = 410; at the bottom 30 up gives 80 + 30 = 110, so it
    // ends at 190.
    const EmulatorCase cases[] = {
        {"left", CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT, CRect(0, 0, 120, 300), CRect(120, 0, 500, 300),
         CSize(30, 0), CRect(150, 0, 500, 300)},
        {"right", CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT, CRect(380, 0, 500, 300), CRect(0, 0, 380, 300),
         CSize(30, 0), CRect(0, 0, 410, 300)},
        {"top", CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP, CRect(0, 0, 500, 80), CRect(0, 80, 500, 300),
         CSize(0, 30), CRect(0, 110, 500, 300)},
        {"bottom", CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM, CRect(0, 220, 500, 300), CRect(0, 0, 500, 220),
         CSize(0, -30), CRect(0, 0, 500, 190)},
    };
    for (const EmulatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestAdvBar* pBar = MakeBar(c.align);
        // The emulator is the parent, so this id is worked out from the bar's alignment and
        // matches the dock bar's id for the same side.
        EXPECT_EQ(pBar->GetParentID(), c.side);
        EXPECT_EQ(InEmu(*pBar), c.bar);
        EXPECT_EQ(InEmu(m_client), c.client);

        const HWND h = pBar->m_hWnd;
        CRect strip;
        pBar->GetSplitterRect(strip);
        const CPoint p = strip.CenterPoint();
        MouseMove(h, p.x, p.y);
        MouseDown(h, p.x, p.y);
        PumpUntilIdle();
        ASSERT_TRUE(pBar->Tracking());
        MouseMove(h, p.x + c.drag.cx, p.y + c.drag.cy);
        MouseUp(h, p.x + c.drag.cx, p.y + c.drag.cy);
        PumpUntilIdle();
        EXPECT_FALSE(pBar->Tracking());
        EXPECT_EQ(InEmu(m_client), c.clientAfterDrag);

        // Taken out of the emulator before its window goes, so that the layout that follows does
        // not deal with a bar without a window.
        m_emu.RemControlBar(pBar);
        pBar->DestroyWindow();
        m_emu.RecalcLayout();
        PumpUntilIdle();
    }
}

TEST_F(AdvBarEmulatorTest, DepthStaysWithinTheEmulator)
{
    TestAdvBar* pBar = MakeBar(CBRS_ALIGN_LEFT);
    const HWND h = pBar->m_hWnd;
    CRect strip;
    pBar->GetSplitterRect(strip);
    const CPoint p = strip.CenterPoint();
    MouseMove(h, p.x, p.y);
    MouseDown(h, p.x, p.y);
    PumpUntilIdle(); // the press takes the mouse before it leaves the bar
    MouseMove(h, p.x + 900, p.y);
    MouseUp(h, p.x + 900, p.y);
    PumpUntilIdle();
    // 120 + 900 = 1020 is cut to the emulator's width of 500, which leaves the client window no
    // room.
    EXPECT_EQ(pBar->Size().cx, 500);
    EXPECT_EQ(InEmu(*pBar), CRect(0, 0, 500, 300));
}

TEST_F(AdvBarEmulatorTest, BarWithSeveralSidesCountsAsFloatingAndDoesNotTrack)
{
    // Two alignment bits name no single side, so there is no depth axis to drag along.
    TestAdvBar* pBar = MakeBar(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP);
    pBar->DelayRecalcLayout();
    EXPECT_EQ(pBar->GetParentID(), static_cast<UINT>(AFX_IDW_DOCKBAR_FLOAT));
    // Called directly, without mouse input, to check the refusal itself and not just that a press
    // missed the strip.
    EXPECT_FALSE(pBar->StartTracking(CPoint(2, 2)));
    EXPECT_EQ(InEmu(m_client), CRect(0, 0, 500, 300)) << "not placed: the client has everything";
}

} // namespace
