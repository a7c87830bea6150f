// The palette toolbar manager in a frame: command numbers of carriers and their buttons up to the
// range limits, opening a palette from a carrier button, picking a button and the owner's 0xFF80, what
// closes the palette (outside clicks, keys, another window activated, posted or sent), its shape and
// place, the keyboard focus that stays where the user types, prompts and the toolbar menu.

#include "palette_fixture.h"

#include <afx/CMenu.h>
#include <platform/sysmetrics.h>

using namespace platform::testing;

namespace {

// A group of toolbars named g<k>t<j> whose j-th toolbar has buttons[j] buttons.
void AddGroup(QKToolBarSet& set, int k, const std::vector<int>& buttons, long& id)
{
    const std::wstring group = L"g" + std::to_wstring(k);
    // The id is passed by reference and goes up by one for each toolbar, so calls for one set go
    // on numbering where the last one stopped. Button names start again at b0 in each toolbar, so
    // tests look toolbars up by name, not buttons.
    for (size_t j = 0; j < buttons.size(); ++j)
        set.addToolBar(MakeToolBar(id++, group + L"t" + std::to_wstring(j), group, Names(L"b", buttons[j])));
}

// Groups of the given numbers of toolbars (one button each).
void AddGroups(QKToolBarSet& set, const std::vector<int>& toolbarsPerGroup)
{
    // Ids run on across the groups: {100, 28} gives g0 the ids 1 to 100 and g1 the ids 101 to 128.
    long id = 1;
    for (size_t k = 0; k < toolbarsPerGroup.size(); ++k)
        AddGroup(set, static_cast<int>(k), std::vector<int>(static_cast<size_t>(toolbarsPerGroup[k]), 1), id);
}

// Button numbers run on from carrier to carrier without gaps. Groups of 5, 3 and 4 toolbars take
// 0xE900 to 0xE904, 0xE905 to 0xE907 and 0xE908 to 0xE90B, while the carriers themselves are
// numbered separately from 0xE87F.
TEST_F(PaletteTest, CarriersNumberTheirButtonsOneAfterAnother)
{
    // Three groups of 5, 3 and 4 toolbars (a separator among the first).
    long id = 1;
    AddGroup(m_set, 0, {1, 1, 1, 1}, id);
    // A separator toolbar has no buttons of its own but still fills the fifth place of g0, which
    // is why g1 is expected to start at 0xE905 and not at 0xE904.
    m_set.addToolBar(MakeToolBar(id++, L"@t@Separator@", L"g0", {}));
    AddGroup(m_set, 1, {1, 1, 1}, id);
    AddGroup(m_set, 2, {1, 1, 1, 1}, id);
    Build();
    ASSERT_EQ(Manager().GetSubSetCount(), 3u);
    const DWORD firsts[] = {0xE900, 0xE905, 0xE908};
    const int counts[] = {5, 3, 4};
    for (DWORD i = 0; i < 3; ++i) {
        CCLToolBarCarrier* pCarrier = Manager().GetToolBar(i);
        EXPECT_EQ(pCarrier->GetDlgCtrlID(), static_cast<int>(0xE87F + i));
        EXPECT_EQ(pCarrier->GetFirstID(), firsts[i]);
        EXPECT_EQ(pCarrier->GetCount(), counts[i]);
        CString text;
        pCarrier->GetWindowText(text);
        EXPECT_EQ(text, CString((L"g" + std::to_wstring(i)).c_str()));
        EXPECT_TRUE(pCarrier->IsWindowVisible());
    }
    // The separator took the number 0xE904 without carrying it.
    EXPECT_EQ(Manager().GetToolBar(0)->GetItemID(4), 0u);
    // A toolbar carries its carrier button's number as its command: g2t3 is the fourth of its
    // group, so 0xE908 + 3 = 0xE90B.
    EXPECT_EQ(m_set.getToolBarByName(L"g2t3")->getCommand(), 0xE908u + 3);
}

// One set of groups and the carriers expected from it. The button range 0xE900 to 0xE97F holds 128
// numbers, and the cases sit on or just past that limit.
struct RangeCase
{
    const char* name;
    std::vector<int> toolbarsPerGroup;
    DWORD carriers; // carriers made
    int lastCount;  // buttons of the last carrier made
};

// A group that passes the end of the range keeps the toolbars that still fit: with {100, 29} the
// second carrier starts at 0xE964 and gets 28 buttons, up to 0xE97F. A group that would start past
// the end gets no carrier, as the last group of {128, 1} shows.
TEST_F(PaletteTest, GroupsPastTheRangesAreRefusedAndTheRestIsShown)
{
    const RangeCase cases[] = {
        {"exactly the carrier button range", {100, 28}, 2, 28},
        {"one button more than the range", {100, 29}, 2, 28},
        {"a group starting past the range", {128, 1}, 1, 128},
        {"one group larger than the range", {140}, 1, 128},
        {"as many carriers as there are ids, each of one button", std::vector<int>(128, 1), 128, 1},
    };
    // The cases share one frame and one manager. Each round ends by clearing the manager before
    // the next one empties m_set, so the manager is not left with carriers for toolbars that are
    // gone.
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_set.clear();
        AddGroups(m_set, c.toolbarsPerGroup);
        Build();
        ASSERT_EQ(Manager().GetSubSetCount(), c.carriers);
        // The first number the next carrier should have, kept as a running total of the button
        // counts so far. For {100, 28} it is 0xE900, then 0xE964.
        DWORD next = 0xE900;
        for (DWORD i = 0; i < c.carriers; ++i) {
            CCLToolBarCarrier* pCarrier = Manager().GetToolBar(i);
            EXPECT_EQ(Manager().GetSubSet(i), pCarrier->GetSubSet()) << "carrier and sub-set stay paired";
            EXPECT_EQ(pCarrier->GetFirstID(), next);
            next += static_cast<DWORD>(pCarrier->GetCount());
            for (int b = 0; b < pCarrier->GetCount(); ++b) {
                EXPECT_GE(pCarrier->GetItemID(b), 0xE900u);
                EXPECT_LE(pCarrier->GetItemID(b), 0xE97Fu);
            }
        }
        // The last carrier is where a group gets cut, so its count shows how many toolbars were
        // taken: 28 of 29, or 128 of 140.
        EXPECT_EQ(Manager().GetToolBar(c.carriers - 1)->GetCount(), c.lastCount);
        // A toolbar that got no button has no command of the next range either.
        for (long t = 0; t < m_set.getToolBarCount(); ++t)
            EXPECT_LE(m_set.getToolBar(t)->getCommand(), 0xE97Fu);
        Manager().ClearQKToolBarSet();
    }
}

// Carrier ids run from 0xE87F to 0xE8FF, which is 129 values, one more than there are button
// numbers. With one button per group the buttons would run out first, so this limit can be reached
// only by carriers that use no button numbers. Of the 131 groups the last two get no carrier.
TEST_F(PaletteTest, MoreGroupsThanCarrierIdsMakeCarriersUpToTheLastId)
{
    // Groups without toolbars in use make carriers without buttons, so only the ids run out.
    long id = 1;
    for (int k = 0; k < 131; ++k) {
        QKToolBar bar = MakeToolBar(id++, L"t" + std::to_wstring(k), L"g" + std::to_wstring(k), {L"x"});
        // The toolbar has a button and belongs to a group, so the group still gets a carrier;
        // being out of use only keeps the toolbar from getting a carrier button.
        bar.setInUse(FALSE);
        m_set.addToolBar(bar);
    }
    Build();
    ASSERT_EQ(Manager().GetSubSetCount(), 129u);
    EXPECT_EQ(Manager().GetToolBar(128)->GetDlgCtrlID(), 0xE8FF);
    EXPECT_EQ(Manager().GetToolBar(0)->GetCount(), 0) << "a group with no toolbar in use has no buttons";
}

// Starts each test with two carriers and a closed palette. The Greek carrier has the buttons
// 0xE900 (letters) and 0xE901 (capitals), and the Arrows carrier continues with 0xE902.
class PaletteOpenTest : public PaletteTest
{
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be checked here before the frame is used.
        if (HasFatalFailure())
            return;
        // Two groups: "Greek" with toolbars of 10 and 4 buttons, "Arrows" with one of 6 in 2 rows.
        m_set.addToolBar(MakeToolBar(11, L"letters", L"Greek", Names(L"alpha", 10)));
        // The separator counts as a button and holds index 1, so "B" has index 2 and the toolbar
        // counts 4 buttons, which fill one row of 4 columns.
        m_set.addToolBar(MakeToolBar(12, L"capitals", L"Greek", {L"A", L"@b@Separator@", L"B", L"C"}, 0, 4));
        m_set.addToolBar(MakeToolBar(21, L"arrows", L"Arrows", Names(L"arrow", 6), 2, 0));
        // The toolbars must be in the set before this call, because the carriers are made from
        // what the set holds at that moment.
        Build();
        ASSERT_EQ(Manager().GetSubSetCount(), 2u);
        greek = Manager().GetToolBar(0);
        arrows = Manager().GetToolBar(1);
        popup = Manager().GetPopup();
        ASSERT_NE(popup, nullptr);
    }
    // The handle is tested first, so this can be asked while the popup has no window yet.
    bool PopupShown() const { return popup->m_hWnd && (popup->GetStyle() & WS_VISIBLE); }
    CCLToolBarIEPopup& Palette() { return popup->GetToolBar(); }
    // Sends a whole click to the centre of the button, in the palette's client coordinates, and
    // then runs the message loop so that the resulting command reaches the frame before the test
    // goes on.
    void ClickPaletteButton(int index)
    {
        CRect r;
        Palette().GetItemRect(index, &r);
        MouseClick(Palette().m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
        PumpThroughApp();
    }

    CCLToolBarCarrier* greek = nullptr;
    CCLToolBarCarrier* arrows = nullptr;
    CCLWndPopup4ToolBar* popup = nullptr;
};

// Follows one pick from end to end. The click on 0xE901 reaches OnSelectToolBar through the
// frame's message map and opens the palette; the click on a palette button then makes the frame
// receive CTRLKIT_ID_PALETTE_PICKED. The frame reads the toolbar id and button index from the set
// while handling that command, so both must be stored there before the owner is told.
TEST_F(PaletteOpenTest, PickingAButtonTellsTheOwnerTheToolbarAndTheIndex)
{
    ClickCarrierButton(greek, 0xE901);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(Manager().GetPressedCarrier(), 0);
    // This is the toolbar's place in its carrier, 0xE901 - 0xE900 = 1, and not the id 12 that the
    // set reports for the same toolbar.
    EXPECT_EQ(Manager().GetShownToolBar(), 1);
    EXPECT_EQ(Manager().GetPressedCommand(), 0xE901);
    EXPECT_EQ(m_set.getCurrentToolBarID(), 12);
    ASSERT_EQ(Palette().GetCount(), 4);
    // Palette buttons are numbered 0xE980 plus their index, whichever toolbar is open. The
    // separator keeps index 1, so "B" is 0xE982.
    EXPECT_EQ(Palette().GetItemID(2), 0xE982u);
    ClickPaletteButton(2);
    ASSERT_EQ(m_frame->m_picks.size(), 1u);
    EXPECT_EQ(m_frame->m_picks[0], std::make_pair(12L, 2L)) << "toolbar 'capitals', button 'B'";
    EXPECT_EQ(m_frame->m_pickParams[0], 0);
    EXPECT_FALSE(PopupShown());
    // -1 means that no carrier button is pressed; the pick has to reset it along with closing the
    // palette.
    EXPECT_EQ(Manager().GetPressedCommand(), -1);
    EXPECT_FALSE(greek->GetToolBarCtrl().IsButtonChecked(0xE901));
}

TEST_F(PaletteOpenTest, TheKeyboardFocusStaysWhereTheUserTypes)
{
    ASSERT_EQ(::GetFocus(), m_pane->m_hWnd);
    // The first number is 0xE902 here, since the Greek carrier has taken two.
    ClickCarrierButton(arrows, arrows->GetFirstID());
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(::GetFocus(), m_pane->m_hWnd) << "opening";
    EXPECT_EQ(::GetActiveWindow(), m_hFrame);
    // Press and release are sent apart so that focus and activation can be checked while the
    // button is still held down, the moment at which a window would normally take them.
    MouseDown(Palette().m_hWnd, 5, 5);
    PumpThroughApp();
    EXPECT_EQ(::GetFocus(), m_pane->m_hWnd) << "pressing a palette button";
    EXPECT_EQ(::GetActiveWindow(), m_hFrame);
    CRect r;
    Palette().GetItemRect(0, &r);
    MouseUp(Palette().m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
    PumpThroughApp();
    EXPECT_EQ(m_frame->m_picks.size(), 1u);
    EXPECT_EQ(::GetFocus(), m_pane->m_hWnd) << "after the pick";
}

// A second click on the same button must leave the palette open, not toggle it, and a click on a
// neighbour must change the toolbar shown without the palette staying closed.
TEST_F(PaletteOpenTest, TheSameCarrierButtonKeepsThePaletteAndAnotherSwitchesIt)
{
    ClickCarrierButton(greek, 0xE900);
    ASSERT_TRUE(PopupShown());
    ClickCarrierButton(greek, 0xE900);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Manager().GetShownToolBar(), 0);
    ClickCarrierButton(greek, 0xE901);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Manager().GetShownToolBar(), 1);
    EXPECT_EQ(Palette().GetQKToolBar(), m_set.getToolBarByName(L"capitals"));
}

TEST_F(PaletteOpenTest, ClicksElsewhereAndKeysCloseThePalette)
{
    ClickCarrierButton(greek, 0xE900);
    ASSERT_TRUE(PopupShown());
    // A press on the pressed button itself leaves it to the button's command; the carrier's border,
    // outside its buttons, counts as outside.
    CRect pressed;
    greek->GetItemRect(0, &pressed);
    POINT onButton = pressed.CenterPoint();
    // Calls the manager directly with a window and a point in that window's client coordinates, so
    // this check does not depend on the button's own command, which a real click would also send.
    Manager().OnHidePopup(greek->m_hWnd, &onButton);
    EXPECT_TRUE(PopupShown()) << "the pressed button";
    // A negative x lies left of the client area, so the point is still on the carrier's window but
    // on none of its buttons.
    POINT onBorder{-2, pressed.CenterPoint().y};
    Manager().OnHidePopup(greek->m_hWnd, &onBorder);
    EXPECT_FALSE(PopupShown()) << "the carrier beside its buttons";

    ClickCarrierButton(greek, 0xE900);
    ASSERT_TRUE(PopupShown());
    // From here on the input goes through the message loop, where the frame's PreTranslateMessage
    // hands it to OnHidePopup.
    MouseClick(m_pane->m_hWnd, 20, 20);
    PumpThroughApp();
    EXPECT_FALSE(PopupShown()) << "the pane";

    ClickCarrierButton(greek, 0xE900);
    ASSERT_TRUE(PopupShown());
    KeyPress('X', L"x");
    PumpThroughApp();
    EXPECT_FALSE(PopupShown()) << "a key";
    // None of these ways of closing may count as a pick, so the owner must not have been notified.
    EXPECT_TRUE(m_frame->m_picks.empty());
}

// A sent message goes straight to the window procedure and skips PreTranslateMessage, whereas a
// posted one passes through the loop. The palette has to close in both cases, so activation cannot
// be handled in PreTranslateMessage alone.
TEST_F(PaletteOpenTest, AnotherWindowActivatedClosesThePaletteSentOrPosted)
{
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(50, 50, 200, 200), nullptr, 0));
    ::SetActiveWindow(m_hFrame);
    PumpThroughApp();

    ClickCarrierButton(greek, 0xE900);
    ASSERT_TRUE(PopupShown());
    ::SetActiveWindow(other.m_hWnd); // sent: never seen by a message loop
    // Checked without pumping: the palette must be closed by the time SetActiveWindow returns.
    EXPECT_FALSE(PopupShown()) << "activation sent";
    ::SetActiveWindow(m_hFrame);
    PumpThroughApp();

    ClickCarrierButton(greek, 0xE900);
    ASSERT_TRUE(PopupShown());
    ::PostMessage(m_hFrame, WM_NCACTIVATE, FALSE, 0);
    // The posted message is not handled until the loop runs, so here the pump comes before the
    // check.
    PumpThroughApp();
    EXPECT_FALSE(PopupShown()) << "activation posted";

    ClickCarrierButton(greek, 0xE900);
    ASSERT_TRUE(PopupShown());
    ::SendMessage(m_hFrame, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(PopupShown()) << "another application";
    other.DestroyWindow();
}

TEST_F(PaletteOpenTest, ThePalettesShapeFollowsRowsColumnsOrASquare)
{
    struct Case
    {
        // The carrier that holds the button, then the button's number and the grid expected for
        // its toolbar.
        CCLToolBarCarrier* carrier;
        UINT id;
        int columns;
        int rows;
    };
    // 10 buttons free: 3 rows of 4; 4 (a separator among them) in 4 columns: 1 row; 6 in 2 rows: 3 columns.
    const Case cases[] = {{greek, 0xE900, 4, 3}, {greek, 0xE901, 4, 1}, {arrows, 0xE902, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ClickCarrierButton(c.carrier, c.id);
        ASSERT_TRUE(PopupShown());
        CRect first;
        Palette().GetItemRect(0, &first);
        CRect bar;
        Palette().GetWindowRect(&bar);
        // Sizes are measured in units of the first button, so the test holds for whatever button
        // size is in use; the bar must be exactly its grid, with no margin.
        EXPECT_EQ(bar.Width(), c.columns * first.Width());
        EXPECT_EQ(bar.Height(), c.rows * first.Height());
        // Every visible button lies inside the palette bar.
        for (int k = 0; k < Palette().GetCount(); ++k) {
            CRect r;
            Palette().GetItemRect(k, &r);
            // Separators have the item id 0 and are left out of the check.
            if (Palette().GetItemID(k)) {
                EXPECT_LE(r.bottom, bar.Height()) << k;
            }
        }
        // Closes the palette without a window or a point to judge by, so the next case opens its
        // own from a closed state.
        Manager().OnHidePopup(nullptr, nullptr);
    }
}

// Below a carrier at the top, the palette lines up with the left edge of the pressed button and
// touches the bottom of the carrier's window, not of the button.
TEST_F(PaletteOpenTest, ThePaletteOpensBelowATopCarrierAndStaysInTheWorkArea)
{
    ClickCarrierButton(greek, 0xE901);
    ASSERT_TRUE(PopupShown());
    CRect B, W, P;
    greek->GetItemRect(1, &B);
    greek->ClientToScreen(&B);
    greek->GetWindowRect(&W);
    popup->GetWindowRect(&P);
    EXPECT_EQ(P.left, B.left);
    EXPECT_EQ(P.top, W.bottom);
    Manager().OnHidePopup(nullptr, nullptr);

    // The frame moved so that the palette would pass the work area's right and bottom edges.
    RECT work{};
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    CRect frame;
    m_frame->GetWindowRect(&frame);
    // Leaves 40 pixels to the right of the frame's left edge and 60 below its top, too little for
    // the 4 by 3 palette of 0xE900. The palette is then expected flush with both edges of the work
    // area.
    m_frame->SetWindowPos(nullptr, work.right - 40, work.bottom - 60, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpThroughApp();
    ClickCarrierButton(greek, 0xE900);
    ASSERT_TRUE(PopupShown());
    popup->GetWindowRect(&P);
    EXPECT_EQ(P.right, work.right);
    EXPECT_EQ(P.bottom, work.bottom);
}

// The axes are swapped compared with a carrier at the top: the palette touches the carrier's right
// edge and lines up with the top of the pressed button.
TEST_F(PaletteOpenTest, ACarrierOnTheLeftOpensItsPaletteToTheRight)
{
    m_frame->DockControlBar(arrows, AFX_IDW_DOCKBAR_LEFT);
    m_frame->RecalcLayout();
    PumpThroughApp();
    ClickCarrierButton(arrows, arrows->GetFirstID());
    ASSERT_TRUE(PopupShown());
    CRect B, W, P;
    arrows->GetItemRect(0, &B);
    arrows->ClientToScreen(&B);
    arrows->GetWindowRect(&W);
    popup->GetWindowRect(&P);
    EXPECT_EQ(P.left, W.right);
    EXPECT_EQ(P.top, B.top);
}

TEST_F(PaletteOpenTest, ThePressedCarrierButtonIsCheckedWhileItsPaletteIsOpen)
{
    // Records what the update handler sets. BOOL is an int, so -1 can stand for "never called"
    // beside TRUE and FALSE.
    struct Probe : CCmdUI
    {
        int check = -1;
        BOOL enabled = -1;
        void Enable(BOOL bOn) override { enabled = bOn; }
        void SetCheck(int nCheck) override { check = nCheck; }
    };
    ClickCarrierButton(greek, 0xE901);
    Probe pressed, other;
    pressed.m_nID = 0xE901;
    other.m_nID = 0xE900;
    // The handler is called directly, so no idle update is needed and the probes see its calls
    // alone.
    Manager().OnUpdateSelectToolBar(&pressed);
    Manager().OnUpdateSelectToolBar(&other);
    EXPECT_EQ(pressed.check, 1);
    EXPECT_EQ(other.check, 0);
    EXPECT_EQ(pressed.enabled, -1) << "a visible carrier's buttons keep their own state";
    // A hidden carrier (its copy is on a group tab) follows the toolbar's enabled flag.
    ASSERT_TRUE(Manager().EnableToolBar(L"letters", FALSE));
    // The last argument turns off the delayed show and hide, so the carrier is already hidden when
    // the handler is asked below.
    m_frame->ShowControlBar(greek, FALSE, FALSE);
    Probe hidden;
    hidden.m_nID = 0xE900;
    Manager().OnUpdateSelectToolBar(&hidden);
    EXPECT_EQ(hidden.enabled, FALSE);
}

TEST_F(PaletteOpenTest, PromptsOfCarrierButtonsPaletteButtonsAndCarriers)
{
    // The text is preset so that a number the manager does not answer, which leaves it as it was,
    // can be told from an empty prompt.
    CString text = L"<unchanged>";
    Manager().GetMessageString(0xE901, text);
    EXPECT_EQ(text, CString(L"Title of capitals"));
    text = L"<unchanged>";
    Manager().GetMessageString(0xE981, text);
    EXPECT_EQ(text, CString(L"<unchanged>")) << "no palette open";
    ClickCarrierButton(greek, 0xE900);
    // 0xE983 is index 3 of the open toolbar, hence alpha3. Prompts for palette numbers depend on
    // which palette is open, while those of carriers and their buttons do not.
    Manager().GetMessageString(0xE983, text);
    EXPECT_EQ(text, CString(L"Tip of alpha3"));
    // 0xE880 is 0xE87F + 1, the id of the second carrier.
    Manager().GetMessageString(0xE880, text);
    EXPECT_EQ(text, CString(L"Show or hide the Arrows toolbar"));
    text = L"<unchanged>";
    Manager().GetMessageString(1234, text);
    EXPECT_EQ(text, CString(L"<unchanged>"));
}

TEST_F(PaletteTest, TheOpenPaletteIsPaintedWithItsPictures)
{
    QKToolBar bar = MakeToolBar(1, L"colours", L"g", {L"red", L"@b@Empty@", L"green"});
    bar.setStripFile(QKToolBar::lookNormal, L"strip.bmp");
    m_set.addToolBar(bar);
    // The strip holds two pictures of 16 by 16, red and then green, for three places on the
    // toolbar. It is written into the folder that Build passes to the manager.
    WriteBmp(m_images.File(L"strip.bmp"), 32, 16,
             [](int x, int) { return x < 16 ? RGB(220, 20, 20) : RGB(20, 180, 20); });
    Build();
    ClickCarrierButton(Manager().GetToolBar(0), 0xE900);
    CCLToolBarIEPopup& palette = Manager().GetPopup()->GetToolBar();
    ASSERT_TRUE(Manager().GetPopup()->IsWindowVisible());
    // Button 2 shows the second picture: the empty place took none.
    for (const auto& [index, colour] :
         {std::make_pair(0, RGB(220, 20, 20)), std::make_pair(2, RGB(20, 180, 20))}) {
        CRect r;
        palette.GetItemRect(index, &r);
        EXPECT_EQ(ReadClientPixel(palette.m_hWnd, r.CenterPoint().x, r.CenterPoint().y), colour) << index;
    }
}

// Deletion closes the gap in the manager's list but not in the numbers: the third carrier moves
// from position 2 to 1 and keeps its id 0xE881 and its first button 0xE908. Position and id
// therefore no longer match, and code must not derive one from the other.
TEST_F(PaletteTest, DeletingAGroupLeavesTheOthersTheirNumbers)
{
    long id = 1;
    AddGroup(m_set, 0, {1, 1, 1, 1, 1}, id);
    AddGroup(m_set, 1, {1, 1, 1}, id);
    AddGroup(m_set, 2, {3, 2, 1, 1}, id);
    Build();
    CCLToolBarCarrier* third = Manager().GetToolBar(2);
    Manager().DeleteQKToolBarGroup(L"g1");
    ASSERT_EQ(Manager().GetSubSetCount(), 2u);
    EXPECT_EQ(Manager().GetToolBar(1), third);
    EXPECT_EQ(third->GetDlgCtrlID(), 0xE87F + 2);
    EXPECT_EQ(third->GetFirstID(), 0xE908u);
    EXPECT_EQ(Manager().GetSubSet(L"g1"), nullptr);
    // Its buttons still open their palettes.
    ClickCarrierButton(third, 0xE909);
    EXPECT_TRUE(Manager().GetPopup()->IsWindowVisible());
    EXPECT_EQ(Manager().GetPopup()->GetToolBar().GetQKToolBar(), m_set.getToolBarByName(L"g2t1"));
    Manager().OnHidePopup(nullptr, nullptr);
    // Numbers of the deleted group are nobody's: no prompt, no palette.
    CString text = L"<unchanged>";
    // The text is not reset between the two calls, so it proves that neither the deleted carrier's
    // id nor one of its button numbers, 0xE905 to 0xE907, got an answer.
    Manager().GetMessageString(0xE87F + 1, text);
    Manager().GetMessageString(0xE906, text);
    EXPECT_EQ(text, CString(L"<unchanged>"));
    // Called directly because no button with this number is left to click.
    Manager().OnSelectToolBar(0xE906);
    EXPECT_FALSE(Manager().GetPopup()->IsWindowVisible());
    Manager().GetMessageString(0xE87F + 2, text);
    EXPECT_EQ(text, CString(L"Show or hide the g2 toolbar"));
    Manager().DeleteQKToolBarGroup(L"none");
    EXPECT_EQ(Manager().GetSubSetCount(), 2u);
}

// Items are added only to a menu that ends in a separator; the first two menus have none or have
// it elsewhere and must stay as they are.
TEST_F(PaletteTest, TheToolbarMenuGetsOneItemPerCarrierOnce)
{
    long id = 1;
    AddGroup(m_set, 0, {1}, id);
    AddGroup(m_set, 1, {1}, id);
    Build();
    CMenu plain;
    plain.CreatePopupMenu();
    plain.AppendMenu(MF_STRING, 100, L"Status bar");
    Manager().UpdateToolBarMenuList(&plain);
    EXPECT_EQ(plain.GetMenuItemCount(), 1) << "no separator";
    CMenu inner;
    inner.CreatePopupMenu();
    inner.AppendMenu(MF_SEPARATOR);
    inner.AppendMenu(MF_STRING, 100, L"Status bar");
    Manager().UpdateToolBarMenuList(&inner);
    EXPECT_EQ(inner.GetMenuItemCount(), 2) << "the separator is not the last item";
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 100, L"Status bar");
    menu.AppendMenu(MF_SEPARATOR);
    Manager().UpdateToolBarMenuList(&menu);
    ASSERT_EQ(menu.GetMenuItemCount(), 4);
    // The new items use the carriers' own ids as commands and the group names as text.
    EXPECT_EQ(menu.GetMenuItemID(2), 0xE87Fu);
    EXPECT_EQ(menu.GetMenuItemID(3), 0xE880u);
    CString text;
    menu.GetMenuString(3, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(L"g1"));
    // After the first call the menu ends in a toolbar item and no longer in a separator, and a
    // second call must add nothing.
    Manager().UpdateToolBarMenuList(&menu);
    EXPECT_EQ(menu.GetMenuItemCount(), 4);
}

} // namespace
