// Docked bars around the pane: rows and sides, docking by rectangle, delayed showing, the View menu's bar
// commands and the bars' idle updates.

#include "afxbars_fixture.h"

#include <afx/CMDIFrameWnd.h>
#include <afx/CMenu.h>

using platform::testing::PumpUntilIdle;

namespace {

// Docks bars of known sizes in a frame with a 600 x 400 client area and compares where they and
// the pane end up. The table-driven tests add the bars of a case, check them and take them away
// again, so that the next case starts from the same layout. Rectangles are compared in the frame's
// client coordinates, while the ones passed for docking are in screen coordinates. Delayed showing
// and idle updates are triggered by calling OnIdle directly, so a test decides when they happen.
struct Docked
{
    UINT side;
    // Used for both orientations, so {24, 150} on the left is 24 wide and 150 high.
    CSize size;
    bool sameRow; // docked by a rectangle just after the bar before it
};

// The bars are docked in the order listed. expected must have an entry for each of them, as the
// check reads both with the same index.
struct LayoutCase
{
    const char* name;
    std::vector<Docked> bars;
    std::vector<CRect> expected; // each bar in the frame's client coordinates
    CRect pane;
};

class BarLayoutTest : public BarsTest
{
};

TEST_F(BarLayoutTest, DockedBarsTakeTheirRowsAndThePaneGetsTheRest)
{
    const UINT top = AFX_IDW_DOCKBAR_TOP, bottom = AFX_IDW_DOCKBAR_BOTTOM, left = AFX_IDW_DOCKBAR_LEFT,
               right = AFX_IDW_DOCKBAR_RIGHT;
    // A row is as high as its highest bar. In the wrapping case 250 + 250 + 250 = 750 exceeds 600,
    // so the third bar starts a second row at 24 and the pane begins at 24 + 18 = 42. On the right
    // the later column is the outer one, and the pane ends at 600 - 30 - 20 = 550. With every side
    // used, the pane runs from 24 to 600 - 26 = 574 across and from 20 to 400 - 22 = 378 down.
    const LayoutCase cases[] = {
        {"one bar on top", {{top, {100, 20}, false}}, {{0, 0, 100, 20}}, {0, 20, 600, 400}},
        {"two bars in a row share its height",
         {{top, {100, 20}, false}, {top, {80, 26}, true}},
         {{0, 0, 100, 26}, {100, 0, 180, 26}},
         {0, 26, 600, 400}},
        {"two rows on top",
         {{top, {100, 20}, false}, {top, {80, 26}, false}},
         {{0, 0, 100, 20}, {0, 20, 80, 46}},
         {0, 46, 600, 400}},
        {"a row too long wraps",
         {{top, {250, 20}, false}, {top, {250, 24}, true}, {top, {250, 18}, true}},
         {{0, 0, 250, 24}, {250, 0, 500, 24}, {0, 24, 250, 42}},
         {0, 42, 600, 400}},
        {"bottom", {{bottom, {120, 30}, false}}, {{0, 370, 120, 400}}, {0, 0, 600, 370}},
        {"left", {{left, {24, 150}, false}}, {{0, 0, 24, 150}}, {24, 0, 600, 400}},
        {"right, two columns",
         {{right, {30, 100}, false}, {right, {20, 60}, false}},
         {{550, 0, 580, 100}, {580, 0, 600, 60}},
         {0, 0, 550, 400}},
        {"every side: top and bottom span the width, the sides fit between",
         {{top, {100, 20}, false},
          {bottom, {100, 22}, false},
          {left, {24, 80}, false},
          {right, {26, 90}, false}},
         {{0, 0, 100, 20}, {0, 378, 100, 400}, {0, 20, 24, 100}, {574, 20, 600, 110}},
         {24, 20, 574, 378}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ColourBar*> bars;
        for (size_t i = 0; i < c.bars.size(); ++i) {
            const Docked& d = c.bars[i];
            ColourBar* pBar = AddBar(d.size, d.size, 0xE880 + static_cast<UINT>(i));
            // The first bar of a case must not set sameRow, because bars is still empty then and
            // back() would have nothing to return.
            if (d.sameRow) {
                CRect prev;
                bars.back()->GetWindowRect(&prev);
                // Starts exactly at the right edge of the bar before and at its top, already in
                // screen coordinates as DockControlBar needs them.
                CRect at(prev.right, prev.top, prev.right + d.size.cx, prev.top + d.size.cy);
                m_frame->DockControlBar(pBar, d.side, &at);
            } else {
                m_frame->DockControlBar(pBar, d.side);
            }
            bars.push_back(pBar);
        }
        PumpUntilIdle();
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(DockSide(bars[i]), c.bars[i].side) << "bar " << i;
            EXPECT_EQ(InFrame(bars[i]), c.expected[i]) << "bar " << i;
        }
        EXPECT_EQ(PaneRect(), c.pane);
        // Each case gets a new frame, because rows and columns build up in the old one. The frame
        // is closed before the bar objects are deleted, and the last round leaves a frame for
        // TearDown to close.
        CloseFrame();
        m_bars.clear();
        MakeFrame();
    }
}

TEST_F(BarLayoutTest, DockingByRectangleChoosesTheSideAndTheRow)
{
    // Two rows on top: A (0..100 x 0..20), then B (0..80 x 20..46).
    ColourBar* a = AddBar({100, 20}, {20, 100}, 0xE880);
    ColourBar* b = AddBar({80, 26}, {26, 80}, 0xE881);
    m_frame->DockControlBar(a, AFX_IDW_DOCKBAR_TOP);
    m_frame->DockControlBar(b, AFX_IDW_DOCKBAR_TOP);
    struct Case
    {
        const char* name;
        CRect rect; // where the new bar is brought, frame client coordinates
        UINT side;
        CRect expected;
    };
    // The rectangle picks the side and the row, but the bar is then moved up against its
    // neighbours. Brought to x = 150 in B's row it lands at 80, right after B, and is stretched
    // from 16 to the row's 26. Above every row it gets a row of its own, 16 high. On the left it
    // starts at 46, below both top rows, and at the bottom it slides from 300 to 0.
    const Case cases[] = {
        {"after B in its row", {150, 25, 210, 41}, AFX_IDW_DOCKBAR_TOP, {80, 20, 140, 46}},
        {"before A in its row", {10, 5, 70, 21}, AFX_IDW_DOCKBAR_TOP, {0, 0, 60, 20}},
        {"above every row", {10, -10, 70, 6}, AFX_IDW_DOCKBAR_TOP, {0, 0, 60, 16}},
        {"at the left edge", {0, 200, 16, 260}, AFX_IDW_DOCKBAR_LEFT, {0, 46, 16, 106}},
        {"at the bottom edge", {300, 395, 360, 411}, AFX_IDW_DOCKBAR_BOTTOM, {0, 384, 60, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourBar* pBar = AddBar({60, 16}, {16, 60}, 0xE8A0);
        CRect screen = ScreenRectInFrame(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        // A side of 0 leaves the choice to the rectangle. The u suffix keeps the zero an unsigned
        // ID, so it cannot be taken for a null pointer.
        m_frame->DockControlBar(pBar, 0u, &screen);
        EXPECT_EQ(DockSide(pBar), c.side);
        EXPECT_EQ(InFrame(pBar), c.expected);
        pBar->DestroyWindow();
        // The bars left over return to their places only with a new layout, and the next case
        // counts on A and B being there.
        m_frame->RecalcLayout();
        EXPECT_EQ(InFrame(a), CRect(0, 0, 100, 20)) << "the bars there before are back in place";
        EXPECT_EQ(InFrame(b), CRect(0, 20, 80, 46));
    }
}

TEST_F(BarLayoutTest, WithoutASideTheFirstTheBarAllowsIsTaken)
{
    struct Case
    {
        DWORD allowed;
        UINT side;
    };
    // The cases show the order of preference: top, bottom, left, right. A bar that allows left and
    // bottom goes to the bottom, and one that allows right and left goes to the left.
    const Case cases[] = {{CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_TOP},
                          {CBRS_ALIGN_LEFT | CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
                          {CBRS_ALIGN_RIGHT | CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
                          {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT}};
    for (const Case& c : cases) {
        ColourBar* pBar = AddBar({50, 20}, {20, 50}, 0xE890);
        // Replaces the permission for every side that AddBar gave.
        pBar->EnableDocking(c.allowed);
        m_frame->DockControlBar(pBar);
        EXPECT_EQ(DockSide(pBar), c.side) << std::hex << c.allowed;
        // Docking also sets the bar's own alignment bits to those of the dock bar that took it.
        EXPECT_EQ(pBar->GetBarStyle() & CBRS_ALIGN_ANY,
                  static_cast<DWORD>(pBar->m_pDockBar->GetBarStyle() & CBRS_ALIGN_ANY));
        pBar->DestroyWindow();
    }
}

TEST_F(BarLayoutTest, ADelayedShowOrHideWaitsForTheNextIdle)
{
    ColourBar* pBar = AddBar({100, 20}, {20, 100}, 0xE880);
    m_frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    ASSERT_EQ(PaneRect().top, 20);

    m_frame->ShowControlBar(pBar, FALSE, TRUE);
    EXPECT_FALSE(pBar->IsVisible()) << "counts as hidden at once";
    EXPECT_TRUE(pBar->IsWindowVisible()) << "but its window waits";
    EXPECT_EQ(PaneRect().top, 20);
    // No messages are pumped between the delayed call and this one, so no other idle can have
    // applied the change before the checks above.
    m_app->OnIdle(0);
    EXPECT_FALSE(pBar->IsWindowVisible());
    EXPECT_EQ(PaneRect().top, 0);

    m_frame->ShowControlBar(pBar, TRUE, TRUE);
    EXPECT_TRUE(pBar->IsVisible());
    // The showing is delayed in the same way: the bar already counts as visible, but the pane
    // gives up no room until the idle.
    EXPECT_EQ(PaneRect().top, 0);
    m_app->OnIdle(0);
    EXPECT_TRUE(pBar->IsWindowVisible());
    EXPECT_EQ(PaneRect().top, 20);

    m_frame->ShowControlBar(pBar, FALSE, FALSE);
    EXPECT_FALSE(pBar->IsWindowVisible()) << "without the delay at once";
    EXPECT_EQ(PaneRect().top, 0);
}

TEST_F(BarLayoutTest, TheViewMenuChecksAndTogglesTheBars)
{
    // The bar needs the standard toolbar ID, since that is how ID_VIEW_TOOLBAR finds the bar it
    // checks and toggles.
    ColourBar* pBar = AddBar({100, 20}, {20, 100}, AFX_IDW_TOOLBAR);
    m_frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    HMENU hPopup = ::CreatePopupMenu();
    ::AppendMenu(hPopup, MF_STRING, ID_VIEW_TOOLBAR, L"&Toolbar");
    ::AppendMenu(hPopup, MF_STRING, ID_VIEW_STATUS_BAR, L"&Status Bar");
    // Sends what Windows sends when a popup is about to open. Check marks and graying are
    // refreshed then, so this has to run again before the menu is read after a change.
    auto update = [&] { m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), 0); };

    update();
    EXPECT_TRUE(::GetMenuState(hPopup, ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(hPopup, ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(hPopup, ID_VIEW_STATUS_BAR, MF_BYCOMMAND) & MF_GRAYED) << "no such bar";

    m_frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(pBar->IsWindowVisible());
    EXPECT_EQ(PaneRect().top, 0);
    update();
    EXPECT_FALSE(::GetMenuState(hPopup, ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);

    // The same command shows the bar again, because it goes by whether the bar is visible at that
    // moment.
    m_frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(pBar->IsWindowVisible());
    EXPECT_EQ(PaneRect().top, 20);
    EXPECT_FALSE(m_frame->OnCmdMsg(ID_VIEW_STATUS_BAR, CN_COMMAND, nullptr, nullptr))
        << "a command of a missing bar goes on along the route";
    ::DestroyMenu(hPopup);
}

TEST_F(BarLayoutTest, TheIdleUpdatesTheShownBarsForTheirFrame)
{
    ColourBar* docked = AddBar({100, 20}, {20, 100}, 0xE880);
    ColourBar* hidden = AddBar({100, 20}, {20, 100}, 0xE881);
    ColourBar* floating = AddBar({100, 20}, {20, 100}, 0xE882);
    m_frame->DockControlBar(docked, AFX_IDW_DOCKBAR_TOP);
    m_frame->DockControlBar(hidden, AFX_IDW_DOCKBAR_TOP);
    m_frame->ShowControlBar(hidden, FALSE, FALSE);
    m_frame->FloatControlBar(floating, CPoint(300, 300));
    PumpUntilIdle();
    // Pumping may already have run idle updates, so the counts are recorded here and only the
    // increase is checked.
    int before[] = {docked->m_updates, hidden->m_updates, floating->m_updates};

    m_app->OnIdle(0);
    EXPECT_EQ(docked->m_updates, before[0] + 1);
    // A hidden bar is skipped altogether, so its count does not move.
    EXPECT_EQ(hidden->m_updates, before[1]);
    EXPECT_EQ(floating->m_updates, before[2] + 1);
    EXPECT_EQ(docked->m_pLastTarget, m_frame);
    EXPECT_EQ(floating->m_pLastTarget, m_frame) << "a floating bar updates for the frame it docks in";
    // The bars are asked to disable commands that have no handler.
    EXPECT_TRUE(docked->m_bLastDisable);
}

TEST_F(BarLayoutTest, AnMdiClientIsLaidOutInsideTheBars)
{
    // The fixture's ordinary frame is replaced by an MDI frame. This also drops m_pane, so the
    // client window is measured directly below instead of through PaneRect.
    CloseFrame();
    m_bars.clear();
    auto* pFrame = new CMDIFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, L"Mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 700, 500)));
    // Set by hand because MakeFrame is not used here: AddBar creates its bars in m_frame, and
    // TearDown closes whatever frame these members name.
    m_frame = pFrame;
    m_hFrame = pFrame->m_hWnd;
    m_app->m_pMainWnd = pFrame;
    ASSERT_TRUE(pFrame->m_hWndMDIClient);
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    ColourBar* top = AddBar({100, 24}, {24, 100}, 0xE880);
    // Its upright width of 30 differs from the top bar's height of 24, so a mix-up of the two
    // sides would show in the checks below.
    ColourBar* left = AddBar({100, 24}, {30, 100}, 0xE881);
    pFrame->DockControlBar(top, AFX_IDW_DOCKBAR_TOP);
    pFrame->DockControlBar(left, AFX_IDW_DOCKBAR_LEFT);
    CRect client, mdi;
    pFrame->GetClientRect(&client);
    ::GetWindowRect(pFrame->m_hWndMDIClient, &mdi);
    pFrame->ScreenToClient(&mdi);
    EXPECT_EQ(mdi.left, 30);
    EXPECT_EQ(mdi.top, 24);
    // The rectangle passed to Create is that of the whole window, so the client area is smaller
    // than 600 x 400 and its measured edges are used instead of fixed numbers.
    EXPECT_EQ(mdi.right, client.right);
    EXPECT_EQ(mdi.bottom, client.bottom);
}

} // namespace
