// Control bars with gripper and close button: the gripper, close-button and client rectangles on each
// side, the centring offset, the gripper's pixels, the close button hidden while floating, clicks on
// the close button through the input path, and the flat button's states.

#include "barframe_fixture.h"

#include <ctrlkit/CCLControlBar.h>
#include <ctrlkit/CCLFixControlBar.h>
#include <ctrlkit/CCLFlatButton.h>

#include <afx/CCmdUI.h>
#include <afx/CMiniDockFrameWnd.h>

#include <platform/gdihelpers.h>
#include <platform/messages.h>

#include <string>
#include <vector>

namespace {

using platform::testing::MouseButton;
using platform::testing::MouseDown;
using platform::testing::MouseMove;
using platform::testing::MouseUp;
using platform::testing::PumpUntilIdle;
using platform::testing::ReadClientPixel;

// A gripper bar of a fixed size: 300 x 40 along a top or bottom edge, 60 x 200 on a side.
class GripBar : public CCLControlBar
{
public:
    // Ignores the stretch flag, so the bar's size depends only on its direction and the expected
    // rectangles stay independent of the frame's width.
    CSize CalcFixedLayout(BOOL, BOOL bHorz) override { return bHorz ? CSize(300, 40) : CSize(60, 200); }
};

// The same sizes as GripBar, on the class that adds the close button. The accessors below open its
// button and tip pointers to the tests.
class CloseBar : public CCLFixControlBar
{
public:
    CSize CalcFixedLayout(BOOL, BOOL bHorz) override { return bHorz ? CSize(300, 40) : CSize(60, 200); }
    // Null once the bar's window is destroyed, so a test that needs the handle afterwards has to
    // save it first.
    CCLFlatButton* Button() const { return m_pBtnClose; }
    CToolTipCtrl* Tips() const { return m_pToolTip; }
};

struct SideCase
{
    // Goes into SCOPED_TRACE, so a failure inside the loop says which side it came from.
    const char* name;
    UINT dockID;
};
const SideCase kSides[] = {{"top", AFX_IDW_DOCKBAR_TOP},
                           {"bottom", AFX_IDW_DOCKBAR_BOTTOM},
                           {"left", AFX_IDW_DOCKBAR_LEFT},
                           {"right", AFX_IDW_DOCKBAR_RIGHT}};

class ControlBarTest : public BarFrameTest
{
protected:
    static CRect Client(CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetClientRect(&rect);
        return rect;
    }
    // Floats the bar at a fixed point and pumps, so that the move to the floating frame and its
    // painting are done before the caller measures anything.
    void Float(CControlBar* pBar)
    {
        m_frame->FloatControlBar(pBar, CPoint(300, 300));
        PumpUntilIdle();
    }
};

// ---- Rectangles ----------------------------------------------------------------------------------------

TEST_F(ControlBarTest, RectanglesOfGripperCloseButtonAndClientOnEachSide)
{
    // Caption 18, small buttons 12 x 12: the offset is 3; the dialog frame 3 keeps gripper and button
    // apart.
    for (const SideCase& side : kSides) {
        SCOPED_TRACE(side.name);
        // A fresh bar for each side. It is destroyed at the end of the pass, which frees its id
        // and leaves the next side an otherwise unchanged frame.
        CloseBar* pBar = MakeBar<CloseBar>(side.dockID, 0xE880);
        const CRect client = Client(pBar);
        const int w = client.Width(), h = client.Height();
        // The rectangles below subtract up to 18 pixels from the client. In a client that small
        // they would turn empty or inverted, and comparing them would say little.
        ASSERT_GT(w, 30);
        ASSERT_GT(h, 30);
        const bool horz = side.dockID == AFX_IDW_DOCKBAR_TOP || side.dockID == AFX_IDW_DOCKBAR_BOTTOM;
        // Exactly one of the four side queries may be true, and the horizontal and vertical ones
        // must agree with it.
        EXPECT_EQ(pBar->IsHorzDocked(), horz);
        EXPECT_EQ(pBar->IsVertDocked(), !horz);
        EXPECT_EQ(pBar->IsTopDocked(), side.dockID == AFX_IDW_DOCKBAR_TOP);
        EXPECT_EQ(pBar->IsBottomDocked(), side.dockID == AFX_IDW_DOCKBAR_BOTTOM);
        EXPECT_EQ(pBar->IsLeftDocked(), side.dockID == AFX_IDW_DOCKBAR_LEFT);
        EXPECT_EQ(pBar->IsRightDocked(), side.dockID == AFX_IDW_DOCKBAR_RIGHT);
        EXPECT_FALSE(pBar->IsFloating());

        // A row has the button at the top of its left strip, 3 pixels in: x from 3 to 3 + 12 = 15.
        // A column has it at the right end of its top strip, flush with the edge: x from w - 12 to
        // w.
        const CRect close = horz ? CRect(3, 0, 15, 12) : CRect(w - 12, 3, w, 15);
        // The gripper takes what the button leaves of the strip, less the gap of 3. In a row it
        // starts at y = 12 + 3 = 15; in a column it ends at x = w - 12 - 3 = w - 15.
        const CRect gripper = horz ? CRect(3, 15, 15, h) : CRect(0, 3, w - 15, 15);
        // The strip costs offset, size and offset again: 3 + 12 + 3 = 18. A column also gives up 3
        // pixels at its bottom, while a row keeps its full height.
        const CRect barClient = horz ? CRect(18, 0, w, h) : CRect(0, 18, w, h - 3);
        EXPECT_EQ(pBar->GetBtnCloseRect(), close);
        EXPECT_EQ(pBar->GetGripperRect(), gripper);
        CRect inside;
        pBar->GetBarClientRect(&inside);
        EXPECT_EQ(inside, barClient);
        // The button window sits where the rectangle says and shows.
        EXPECT_TRUE(pBar->Button()->IsWindowVisible());
        // Compares the real child window with the rectangle, since a right answer from
        // GetBtnCloseRect does not prove that the button was moved there.
        EXPECT_EQ(RectIn(pBar->Button()->m_hWnd, pBar->m_hWnd), close);
        pBar->DestroyWindow();
    }
}

TEST_F(ControlBarTest, GripperWithoutCloseButtonSpansTheBar)
{
    // Two bars with different ids, so both can be docked in the same frame at once.
    GripBar* pTop = MakeBar<GripBar>(AFX_IDW_DOCKBAR_TOP, 0xE880);
    GripBar* pLeft = MakeBar<GripBar>(AFX_IDW_DOCKBAR_LEFT, 0xE881);
    const CRect top = Client(pTop), left = Client(pLeft);
    // With no button to clear, the gripper starts at 0 instead of 15 in a row and runs to the full
    // width in a column. Its place across the strip stays 3 to 15.
    EXPECT_EQ(pTop->GetGripperRect(), CRect(3, 0, 15, top.Height()));
    EXPECT_EQ(pLeft->GetGripperRect(), CRect(0, 3, left.Width(), 15));
}

TEST_F(ControlBarTest, FloatingBarKeepsItsWholeClientAndHidesTheCloseButton)
{
    CloseBar* pBar = MakeBar<CloseBar>(AFX_IDW_DOCKBAR_TOP);
    // The button has to be visible first, otherwise finding it hidden after floating would prove
    // nothing.
    ASSERT_TRUE(pBar->Button()->IsWindowVisible());
    Float(pBar);
    ASSERT_TRUE(pBar->IsFloating());
    // Floating is neither direction: both docked queries are false, so code must not take "not
    // horizontal" to mean "docked on a side".
    EXPECT_FALSE(pBar->IsHorzDocked());
    EXPECT_FALSE(pBar->IsVertDocked());
    EXPECT_FALSE(pBar->Button()->IsWindowVisible()) << "the small frame's close box serves";
    CRect inside;
    pBar->GetBarClientRect(&inside);
    // No strip is taken off while floating: the bar's client rectangle is the window's whole
    // client area, with no 18 pixels missing.
    EXPECT_EQ(inside, Client(pBar));

    // Docked again, on another side: the button comes back where that side wants it.
    m_frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_RIGHT);
    // The layout gives the bar its column size, on which the button's place depends; only then are
    // the rectangles measured.
    m_frame->RecalcLayout();
    PumpUntilIdle();
    ASSERT_TRUE(pBar->IsRightDocked());
    EXPECT_TRUE(pBar->Button()->IsWindowVisible());
    // Read after docking on the right. The width from the floating or top position would put the
    // expected button in the wrong place.
    const int w = Client(pBar).Width();
    EXPECT_EQ(RectIn(pBar->Button()->m_hWnd, pBar->m_hWnd), CRect(w - 12, 3, w, 15));
}

TEST_F(ControlBarTest, BarShownAgainBehindAHiddenFrameGetsItsButtonBackAtIdleTime)
{
    CloseBar* pBar = MakeBar<CloseBar>(AFX_IDW_DOCKBAR_TOP);
    // The last argument turns off the delayed form of ShowControlBar, so the bar is hidden now and
    // not at a later layout.
    m_frame->ShowControlBar(pBar, FALSE, FALSE);
    PumpUntilIdle();
    m_frame->ShowWindow(SW_HIDE);
    // The bar is shown while its frame is hidden. Windows reports a window as not visible when an
    // ancestor is hidden, so a visibility check made at this moment still says no, although the
    // bar itself has been switched on.
    m_frame->ShowControlBar(pBar, TRUE, FALSE);
    m_frame->ShowWindow(SW_SHOW);
    PumpUntilIdle();
    ASSERT_TRUE(pBar->IsWindowVisible());
    // Runs one idle pass by hand, the step at which the button has to come back. Count 0 is the
    // first pass, the one in which MFC sends its command updates.
    m_app->OnIdle(0);
    PumpUntilIdle();
    EXPECT_TRUE(pBar->Button()->IsWindowVisible());
    // The button must also be in its docked place, not merely shown: offset 3 and size 12 give x
    // from 3 to 15 at the top of the strip.
    EXPECT_EQ(RectIn(pBar->Button()->m_hWnd, pBar->m_hWnd), CRect(3, 0, 15, 12));
}

// ---- Centring offset -----------------------------------------------------------------------------------

struct OffsetCase
{
    // The caption height to pin for this row.
    int caption;
    // The small button's size, pinned as both width and height.
    int size;
    // The expected distance from the strip's edge. It is negative where the button is at least a
    // pixel larger than the caption.
    int offset;
};

TEST_F(ControlBarTest, CentringOffsetRoundsDownAndMovesAnEvenHalfOnePixel)
{
    // Each offset is caption minus size, shifted right by one, plus one if that result is even; so
    // every expected value is odd. The rows cover both parities, a difference of zero and negative
    // differences, where a shift and a division by two disagree: -3 >> 1 is -2, but -3 / 2 is -1.
    const OffsetCase cases[] = {
        {18, 12, 3},  // half of 6 is 3, odd: kept
        {19, 12, 3},  // 7 shifted is 3
        {20, 12, 5},  // 8 shifted is 4, even: 5
        {16, 12, 3},  // 2 becomes 3
        {12, 12, 1},  // 0 becomes 1
        {11, 12, -1}, // -1 shifted stays -1
        {10, 12, -1}, // -2 shifted is -1
        {9, 12, -1},  // -3 shifted is -2 (towards minus infinity), even: -1
        {30, 10, 11}, // 10 becomes 11
    };
    // The bars are made once, before any metrics are pinned in the loop. The rectangles must
    // therefore be worked out from the current metrics at each call; values cached at creation
    // would fail from the second row on.
    GripBar* pTop = MakeBar<GripBar>(AFX_IDW_DOCKBAR_TOP, 0xE880);
    GripBar* pLeft = MakeBar<GripBar>(AFX_IDW_DOCKBAR_LEFT, 0xE881);
    CloseBar* pClose = MakeBar<CloseBar>(AFX_IDW_DOCKBAR_BOTTOM, 0xE882);
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "caption " << c.caption << ", size " << c.size);
        PinMetrics(c.caption, c.size, c.size);
        EXPECT_EQ(CCLControlBar::CenterOffset(c.size), c.offset);
        EXPECT_EQ(pTop->GetGripperRect().left, c.offset);
        EXPECT_EQ(pTop->GetGripperRect().right, c.offset + c.size);
        // In a column the same offset counts from the top instead of from the left, so one rule
        // serves both directions.
        EXPECT_EQ(pLeft->GetGripperRect().top, c.offset);
        EXPECT_EQ(pLeft->GetGripperRect().bottom, c.offset + c.size);
        EXPECT_EQ(pClose->GetBtnCloseRect().left, c.offset);
    }
}

// ---- Gripper pixels ------------------------------------------------------------------------------------

TEST_F(ControlBarTest, GripperLinesRunDownAtTheLeftOfARowAndAcrossTheTopOfAColumn)
{
    // Gripper 3..15 across the row (or down the column): the middle 9 goes up to 10; lines of 3 pixels
    // with one between them: 6..9 and 10..13.
    for (const SideCase& side : kSides) {
        SCOPED_TRACE(side.name);
        GripBar* pBar = MakeBar<GripBar>(side.dockID);
        // Rows carry vertical gripper lines and columns horizontal ones; this flag picks the axis
        // that the probe walks along.
        const bool horz = side.dockID == AFX_IDW_DOCKBAR_TOP || side.dockID == AFX_IDW_DOCKBAR_BOTTOM;
        const CRect client = Client(pBar);
        // Across the lines at the middle of the strip's other extent.
        auto at = [&](int along) {
            // The argument is x for a row and y for a column, with the other coordinate held at
            // the middle. One list of expected pixels then serves all four sides.
            return horz ? ReadClientPixel(pBar->m_hWnd, along, client.Height() / 2)
                        : ReadClientPixel(pBar->m_hWnd, client.Width() / 2, along);
        };
        // Each line is three pixels wide: highlight, face, shadow. The first covers 6 to 8, 9 is
        // the gap, and the second covers 10 to 12. Pixel 11, the face inside the second line, is
        // not checked.
        EXPECT_EQ(at(6), ctrlkitData.clrBtnHilite);
        EXPECT_EQ(at(7), ctrlkitData.clrBtnFace);
        EXPECT_EQ(at(8), ctrlkitData.clrBtnShadow);
        EXPECT_EQ(at(9), ctrlkitData.clrBtnFace);
        EXPECT_EQ(at(10), ctrlkitData.clrBtnHilite);
        EXPECT_EQ(at(12), ctrlkitData.clrBtnShadow);
        EXPECT_EQ(at(20), ctrlkitData.clrBtnFace) << "nothing beyond the gripper";
        pBar->DestroyWindow();
        PumpUntilIdle();
    }
}

struct GripperLookCase
{
    const char* name;
    // Passed with `flat` straight to SetGripper and read back through IsGripper and IsFlatGripper.
    BOOL show;
    BOOL flat;
    // Floats the bar after the gripper is set, which must suppress the strip without changing
    // either setting.
    bool floating;
    bool caption; // the strip shows in the caption colour
};

TEST_F(ControlBarTest, FlatGripperIsACaptionColouredStripUnlessHiddenOrFloating)
{
    // The cases tell the looks apart by these two colours alone. If a colour scheme made them
    // equal, each row would pass whatever was drawn.
    ASSERT_NE(ctrlkitData.clrActiveCaption, ctrlkitData.clrBtnFace);
    const GripperLookCase cases[] = {
        {"flat", TRUE, TRUE, false, true},
        {"raised", TRUE, FALSE, false, false},
        {"hidden", FALSE, TRUE, false, false},
        {"floating", TRUE, TRUE, true, false},
    };
    for (const GripperLookCase& c : cases) {
        SCOPED_TRACE(c.name);
        GripBar* pBar = MakeBar<GripBar>(AFX_IDW_DOCKBAR_TOP);
        // A flat strip shown first: what follows must not leave it behind.
        pBar->SetGripper(TRUE, TRUE);
        pBar->Invalidate();
        PumpUntilIdle();
        // Confirms that the strip was really on screen. The face colour found later then means
        // that it was erased or drawn over.
        ASSERT_EQ(ReadClientPixel(pBar->m_hWnd, 9, Client(pBar).Height() / 2), ctrlkitData.clrActiveCaption);
        pBar->SetGripper(c.show, c.flat);
        // The settings are kept as given, whatever is drawn: the hidden case still reports a flat
        // gripper, and the floating one still reports a shown gripper.
        EXPECT_EQ(pBar->IsGripper(), c.show);
        EXPECT_EQ(pBar->IsFlatGripper(), c.flat);
        if (c.floating)
            Float(pBar);
        // Forces a full repaint, so the pixel read below comes from the new settings and not from
        // what was drawn before.
        pBar->Invalidate();
        PumpUntilIdle();
        // Measured after floating, because the floating window may have another client size and
        // the probe uses its middle.
        const CRect client = Client(pBar);
        // The middle of where a docked gripper (3..15) or a floating one (across the top) would be.
        const COLORREF centre = c.floating ? ReadClientPixel(pBar->m_hWnd, client.Width() / 2, 9)
                                           : ReadClientPixel(pBar->m_hWnd, 9, client.Height() / 2);
        // Otherwise the face: between the raised lines, or erased where no gripper is drawn.
        EXPECT_EQ(centre, c.caption ? ctrlkitData.clrActiveCaption : ctrlkitData.clrBtnFace);
        pBar->DestroyWindow();
        PumpUntilIdle();
    }
}

// ---- Layout --------------------------------------------------------------------------------------------

TEST_F(ControlBarTest, DynamicLayoutIsTheFixedLayoutOfTheDerivedClass)
{
    // Neither bar gets a window. The layout functions have to work from the class alone.
    CloseBar derived;
    CCLFixControlBar plain;
    EXPECT_EQ(derived.CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH), CSize(300, 40));
    // This call asks for a length of 120 without LM_HORZ. The derived class would return 60 x 200
    // for a column, so 300 x 40 shows that the fixed layout is asked for the horizontal form
    // whatever the mode says.
    EXPECT_EQ(derived.CalcDynamicLayout(120, LM_LENGTHY), CSize(300, 40)) << "always the row size";
    // The class itself has no size to offer. A bar that does not override CalcFixedLayout is laid
    // out as 0 x 0.
    EXPECT_EQ(plain.CalcFixedLayout(FALSE, TRUE), CSize(0, 0));
    EXPECT_EQ(plain.CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH), CSize(0, 0));
}

TEST_F(ControlBarTest, CreationDropsTheFrameworkGripperAndClipsChildren)
{
    // Made without MakeBar, so the test chooses the creation style itself. Keep takes over
    // ownership and the raw pointer is only borrowed.
    GripBar* pBar = Keep(std::make_unique<GripBar>());
    ASSERT_TRUE(pBar->Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, 0xE880));
    // CBRS_GRIPPER was asked for and must be gone. If the style stayed, MFC would draw its own
    // gripper besides the one this class paints.
    EXPECT_EQ(pBar->GetBarStyle() & CBRS_GRIPPER, 0u);
    // Neither flag is in the style given to Create, so creation itself must add them. Clipping the
    // children keeps the bar's painting off its close button.
    EXPECT_EQ(pBar->GetStyle() & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              static_cast<DWORD>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    // Code that looks for toolbars through the runtime class finds this bar as well.
    EXPECT_TRUE(pBar->IsKindOf(RUNTIME_CLASS(CToolBar)));
}

// ---- Close button --------------------------------------------------------------------------------------

TEST_F(ControlBarTest, CloseButtonCarriesItsTipAndPicture)
{
    CloseBar* pBar = MakeBar<CloseBar>(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(pBar->Tips(), nullptr);
    ASSERT_TRUE(::IsWindow(pBar->Tips()->m_hWnd));
    CString tip;
    // The tip control looks the text up by tool, so this also proves that the button was
    // registered as one.
    pBar->Tips()->GetText(tip, pBar->Button());
    EXPECT_STREQ(tip, L"Hide docked window");
    // The button's id is the system command value itself; the command handler and the update
    // handler below are found by it.
    EXPECT_EQ(pBar->Button()->GetDlgCtrlID(), SC_CLOSE);
    EXPECT_TRUE(pBar->Button()->GetStyle() & WS_TABSTOP);

    // The update of the command always enables it.
    struct Probe : CCmdUI
    {
        // -1 means that Enable was not called at all, which neither TRUE nor FALSE could show.
        BOOL enabled = -1;
        void Enable(BOOL bOn) override { enabled = bOn; }
    } probe;
    probe.m_nID = SC_CLOSE;
    // Sends the update through the bar's own command routing, as MFC does at idle time. TRUE means
    // that a handler was found.
    EXPECT_TRUE(pBar->OnCmdMsg(SC_CLOSE, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.enabled, TRUE);

    // Destroying the bar takes the button and the tips with it.
    const HWND hButton = pBar->Button()->m_hWnd;
    // Both handles are saved before the bar goes, since the accessors return null afterwards and
    // could not show whether the windows are gone.
    const HWND hTips = pBar->Tips()->m_hWnd;
    pBar->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hButton));
    EXPECT_FALSE(::IsWindow(hTips));
    EXPECT_EQ(pBar->Button(), nullptr);
    EXPECT_EQ(pBar->Tips(), nullptr);
}

TEST_F(ControlBarTest, MouseMessagesPassedThroughTheBarShowTheCloseButtonsTip)
{
    CloseBar* pBar = MakeBar<CloseBar>(AFX_IDW_DOCKBAR_TOP);
    const HWND hButton = pBar->Button()->m_hWnd;
    const HWND hTips = pBar->Tips()->m_hWnd;
    // A short delay of 10 ms keeps the wait for the tip brief.
    pBar->Tips()->SetDelayTime(TTDT_INITIAL, 10);
    MouseMove(hButton, 5, 5);
    PumpUntilIdle();
    // The message loop hands each message to the bar before it is dispatched.
    MSG msg{hButton, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), ::GetTickCount(), {}};
    ::GetCursorPos(&msg.pt);
    // The bar passes the message on to the tip control but must not claim it. A TRUE here would
    // tell the message loop to skip dispatching, and the button would miss its own mouse moves.
    EXPECT_FALSE(pBar->PreTranslateMessage(&msg));
    // The tip shows from a timer, so the test polls for it instead of checking once.
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(hTips) != FALSE; }));
}

TEST_F(ControlBarTest, ClickOnTheCloseButtonHidesTheBarAndGivesItsRoomBack)
{
    CloseBar* pBar = MakeBar<CloseBar>(AFX_IDW_DOCKBAR_LEFT);
    // The bar sits on the left, so the pane begins to its right. The check that follows makes sure
    // there is room to give back.
    const int paneLeft = PaneRect().left;
    ASSERT_GT(paneLeft, 0);
    const HWND hButton = pBar->Button()->m_hWnd;
    MouseMove(hButton, 5, 5);
    MouseDown(hButton, 5, 5);
    PumpUntilIdle();
    MouseUp(hButton, 5, 5);
    PumpUntilIdle();
    EXPECT_FALSE(pBar->IsWindowVisible());
    // The pane's left edge going from above 0 to 0 shows that the frame was laid out again, not
    // just that the bar's window was hidden.
    EXPECT_EQ(PaneRect().left, 0) << "hidden at once, not at the next idle time";
}

struct ReleaseCase
{
    const char* name;
    POINT release; // in the button's client coordinates
    bool hidden;
};

TEST_F(ControlBarTest, ReleasingOutsideTheCloseButtonKeepsTheBar)
{
    // The button is 12 x 12, so its client coordinates run from 0 to 11. The point (12, 12) is the
    // first one past the corner, because a rectangle's right and bottom edges do not belong to it.
    // The first case shows that a release inside does hide the bar.
    const ReleaseCase cases[] = {
        {"inside", {6, 6}, true},
        {"left of it", {-4, 6}, false},
        {"below it", {6, 30}, false},
        {"just past its corner", {12, 12}, false},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        CloseBar* pBar = MakeBar<CloseBar>(AFX_IDW_DOCKBAR_TOP);
        const HWND hButton = pBar->Button()->m_hWnd;
        MouseMove(hButton, 6, 6);
        MouseDown(hButton, 6, 6);
        PumpUntilIdle();
        EXPECT_TRUE(pBar->Button()->IsPressed());
        // The capture is what lets the button see the moves and the release outside its own
        // window; without it the cases that end outside would leave it pressed.
        EXPECT_EQ(::GetCapture(), hButton);
        MouseMove(hButton, c.release.x, c.release.y);
        MouseUp(hButton, c.release.x, c.release.y);
        PumpUntilIdle();
        // The capture must be given up on every path, also when the release gives no command, or
        // the mouse would stay tied to the button.
        EXPECT_NE(::GetCapture(), hButton);
        EXPECT_EQ(!pBar->IsWindowVisible(), c.hidden);
        pBar->DestroyWindow();
        PumpUntilIdle();
    }
}

// ---- The flat button on its own -----------------------------------------------------------------------

// A parent that counts the commands its children send.
class CommandSink : public CWnd
{
public:
    // Keeps the raw parameters for the tests to compare. TRUE marks the command as handled, so it
    // is not routed any further.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back({wParam, lParam});
        return TRUE;
    }
    std::vector<std::pair<WPARAM, LPARAM>> commands;
};

class FlatButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        ASSERT_TRUE(m_sink.CreateEx(0, AfxRegisterWndClass(0), L"sink", WS_POPUP | WS_VISIBLE,
                                    CRect(50, 50, 250, 200), nullptr, 0));
        // The button is 20 x 18 pixels, which fixes the corner pixels read by TopLeft and
        // BottomRight below: (0, 0) and (19, 17).
        ASSERT_TRUE(m_button.Create(WS_CHILD | WS_VISIBLE, CRect(20, 20, 40, 38), &m_sink, 0x1234));
        m_button.SetFrameControl(DFC_CAPTION, DFCS_CAPTIONCLOSE);
        PumpUntilIdle();
        h = m_button.m_hWnd;
    }
    void TearDown() override
    {
        // Destroying the parent window destroys the button's window too, so the button needs no
        // call of its own.
        m_sink.DestroyWindow();
        PumpUntilIdle();
    }
    // The outer ring: top-left and bottom-right corners.
    COLORREF TopLeft() const { return ReadClientPixel(h, 0, 0); }
    COLORREF BottomRight() const { return ReadClientPixel(h, 19, 17); }

    CommandSink m_sink;
    CCLFlatButton m_button;
    HWND h = nullptr;
};

TEST_F(FlatButtonTest, CreationTakesTheClassAndStyleItNeeds)
{
    EXPECT_EQ(m_button.GetStyle() & 0x400Bu, 0x400Bu);
    EXPECT_EQ(::GetWindowTextLength(h), 0);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(::GetClassLongPtr(h, GCLP_HCURSOR)), ctrlkitData.hcurArrow);
    // The answer MA_NOACTIVATE lets the click through but does not activate the window, so
    // pressing the button leaves the active window as it was.
    EXPECT_EQ(m_button.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_sink.m_hWnd),
                                   MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
}

TEST_F(FlatButtonTest, BorderFollowsHoverAndPress)
{
    const COLORREF face = ctrlkitData.clrBtnFace, hilite = ctrlkitData.clrBtnHilite,
                   shadow = ctrlkitData.clrBtnShadow;
    // The border states are told apart by these colours, so the face must differ from both edge
    // colours before any pixel can be trusted to mean something.
    ASSERT_NE(face, hilite);
    ASSERT_NE(face, shadow);

    // Idle: flat.
    EXPECT_EQ(TopLeft(), face);
    EXPECT_EQ(BottomRight(), face);

    // Hover: raised, at once on the move.
    MouseMove(h, 8, 8);
    PumpUntilIdle();
    EXPECT_TRUE(m_button.IsHover());
    EXPECT_EQ(TopLeft(), hilite);
    EXPECT_EQ(BottomRight(), shadow);

    // Pressed inside: sunken.
    MouseDown(h, 8, 8);
    PumpUntilIdle();
    // Sunken is raised with the colours swapped: the shadow moves to the top left and the
    // highlight to the bottom right.
    EXPECT_EQ(TopLeft(), shadow);
    EXPECT_EQ(BottomRight(), hilite);

    // Still held, dragged outside: raised again.
    MouseMove(h, 60, 60);
    // The point (60, 60) lies outside the 20 x 18 button, which still gets the move because it
    // holds the capture.
    PumpUntilIdle();
    EXPECT_FALSE(m_button.IsHover());
    // A held button keeps a border even without hover. Only when it is neither held nor hovered
    // does it go flat.
    EXPECT_EQ(TopLeft(), hilite);
    EXPECT_EQ(BottomRight(), shadow);

    // Released outside: no command, flat again.
    MouseUp(h, 60, 60);
    PumpUntilIdle();
    EXPECT_TRUE(m_sink.commands.empty());
    EXPECT_EQ(TopLeft(), face);
}

TEST_F(FlatButtonTest, HoverEndsWhenTheTimerSeesTheCursorGone)
{
    MouseMove(h, 8, 8);
    PumpUntilIdle();
    ASSERT_TRUE(m_button.IsHover());
    // The move lands on the parent; only the button's timer notices.
    MouseMove(m_sink.m_hWnd, 150, 120);
    // The button has no capture here, so no mouse message tells it that the cursor left. The hover
    // ends when its timer next checks, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return !m_button.IsHover(); }));
    // Lets the repaint run before the pixel is read, since the hover flag may change before the
    // border is redrawn.
    PumpUntilIdle();
    EXPECT_EQ(TopLeft(), ctrlkitData.clrBtnFace);
}

TEST_F(FlatButtonTest, ReleaseInsideSendsTheCommandToTheParent)
{
    MouseMove(h, 8, 8);
    MouseDown(h, 8, 8);
    // Released one pixel away from the press: any point inside counts, not only the one pressed.
    MouseUp(h, 9, 9);
    PumpUntilIdle();
    ASSERT_EQ(m_sink.commands.size(), 1u);
    // The usual WM_COMMAND form of a click: the id in the low word, BN_CLICKED (0) in the high
    // word and the button's handle as the second parameter.
    EXPECT_EQ(m_sink.commands[0].first, MAKEWPARAM(0x1234, 0));
    EXPECT_EQ(m_sink.commands[0].second, reinterpret_cast<LPARAM>(h));
    EXPECT_FALSE(m_button.IsPressed());
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(FlatButtonTest, DisabledButtonDrawsFlatUnderTheMouse)
{
    m_button.EnableWindow(FALSE);
    MouseMove(h, 8, 8);
    PumpUntilIdle();
    // Asks for a fresh paint with the mouse over the button, so the flat border is drawn in that
    // state and is not just left from before.
    m_button.Invalidate();
    PumpUntilIdle();
    EXPECT_EQ(TopLeft(), ctrlkitData.clrBtnFace);
    EXPECT_EQ(BottomRight(), ctrlkitData.clrBtnFace);
}

TEST_F(FlatButtonTest, LosingTheCaptureWhileHeldEndsThePressWithoutACommand)
{
    MouseMove(h, 8, 8);
    MouseDown(h, 8, 8);
    PumpUntilIdle();
    ASSERT_TRUE(m_button.IsPressed());
    // Another window takes the mouse, as a menu or a dialog popping up would.
    m_sink.SetCapture();
    PumpUntilIdle();
    EXPECT_FALSE(m_button.IsPressed());
    // Raised or flat would both do, as the cursor is still over the button. Only the sunken border
    // would be wrong.
    EXPECT_NE(TopLeft(), ctrlkitData.clrBtnShadow) << "not left sunken";
    ::ReleaseCapture();
    // The release lands inside the button, but the press has already ended, so it must not count
    // as a click.
    MouseUp(h, 8, 8);
    PumpUntilIdle();
    EXPECT_TRUE(m_sink.commands.empty());
}

} // namespace
