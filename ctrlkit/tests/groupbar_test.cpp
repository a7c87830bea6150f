// The group bar in a frame: members tabbed inside it or side by side, their visibility carried across
// the switch, tabs along the side the bar is docked at, the layout kept in the profile, and a palette
// carrier's copy on a tab opening its palettes.

#include "palette_fixture.h"

#include <ctrlkit/CCLFrameEmulator.h>
#include <ctrlkit/CCLGroupBar.h>
#include <ctrlkit/CCLGroupTab.h>
#include <ctrlkit/CCLToolBarIE.h>

#include <afx/CDockBar.h>

using namespace platform::testing;

namespace {

constexpr UINT kFirstBar = 0xE820, kSecondBar = 0xE821, kGroupBar = 0xE830;

// The tests address the three members by the order in which SetUp adds them: item 0 is m_first,
// item 1 is m_second and item 2 is the palette carrier. They start side by side, each docked in
// the frame, until a test switches to tabs. Another member added in between would shift these
// indices.
class GroupBarTest : public PaletteTest
{
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        // A failed ASSERT in the base class only returns from that function, so the failure has to
        // be asked for here before m_frame is used.
        if (HasFatalFailure())
            return;
        const UINT first[] = {33001, 33002}, second[] = {33003, 0, 33004, 33005};
        MakeMember(m_first, kFirstBar, L"Standard", first, 2);
        MakeMember(m_second, kSecondBar, L"Format", second, 4);
        // Both palettes give the name Greek and share one carrier with two buttons; button 1 opens
        // capitals. The number 12 comes back in the frame's pick.
        m_set.addToolBar(MakeToolBar(11, L"letters", L"Greek", Names(L"alpha", 8)));
        m_set.addToolBar(MakeToolBar(12, L"capitals", L"Greek", Names(L"A", 4)));
        Build();
        m_carrier = Manager().GetToolBar(0);
        m_group.SetOwner(m_frame);
        ASSERT_TRUE(m_group.CreateEx(m_frame, TBSTYLE_FLAT,
                                     WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC,
                                     CRect(0, 0, 0, 0), kGroupBar));
        m_group.EnableDocking(CBRS_ALIGN_ANY);
        m_frame->DockControlBar(&m_group);
        ASSERT_TRUE(m_group.AddBar(&m_first));
        ASSERT_TRUE(m_group.AddBar(&m_second));
        ASSERT_TRUE(m_group.AddBar(m_carrier));
        m_frame->RecalcLayout();
        PumpThroughApp();
    }
    void TearDown() override
    {
        // SetUp may have stopped before the group bar had a window. The members are taken out
        // while their windows still exist, which also makes the carrier let go of its copy.
        if (m_group.m_hWnd) {
            m_group.DelAllBars();
            m_group.DestroyWindow();
        }
        m_first.DestroyWindow();
        m_second.DestroyWindow();
        PaletteTest::TearDown();
    }
    // The bar is docked in the frame in its own right before it joins the group. Its title matters
    // later, since the group bar takes it over while this member's tab is current.
    void MakeMember(CCLToolBarIE& bar, UINT id, const wchar_t* title, const UINT* ids, int count)
    {
        ASSERT_TRUE(
            bar.CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), id));
        bar.SetButtons(ids, count);
        bar.SetWindowText(title);
        bar.EnableDocking(CBRS_ALIGN_ANY);
        m_frame->DockControlBar(&bar);
    }
    // Reads the window's own style bit. IsWindowVisible would also ask every parent, and so could
    // not tell a hidden bar from one that sits in something hidden.
    bool Shown(CWnd& wnd) const { return (wnd.GetStyle() & WS_VISIBLE) != 0; }

    CCLToolBarIE m_first, m_second;
    CCLToolBarCarrier* m_carrier = nullptr;
    CCLGroupBar m_group;
};

// Visibility travels from bar to tab and back: the hidden second toolbar becomes hidden item 1,
// and leaving the tabs keeps it hidden while the other two return.
TEST_F(GroupBarTest, SwitchingCarriesEachMembersVisibility)
{
    // Side by side the user hid the second toolbar.
    m_frame->ShowControlBar(&m_second, FALSE, FALSE);
    m_group.SetToolBarLayout(CCLGroupBar::layoutTabbed);
    PumpThroughApp();
    EXPECT_TRUE(m_group.IsEnableTabbedBar());
    EXPECT_TRUE(m_group.GetItemVisible(0));
    EXPECT_FALSE(m_group.GetItemVisible(1)) << "a hidden bar gives a hidden tab";
    EXPECT_TRUE(m_group.GetItemVisible(2));
    // Tabbed, the members' own windows are hidden whatever their items say: m_first is hidden
    // although item 0 is visible. From here on the item keeps the state.
    EXPECT_FALSE(Shown(m_first));
    EXPECT_FALSE(Shown(m_second));
    EXPECT_FALSE(Shown(*m_carrier));
    EXPECT_TRUE(Shown(m_group));
    EXPECT_TRUE(m_group.IsBarInTab(kFirstBar));
    EXPECT_TRUE(m_group.IsBarInTabVisible(kFirstBar));
    EXPECT_FALSE(m_group.IsBarInTabVisible(kSecondBar));

    // Back side by side, hiding the group bar: only the members whose tabs are visible show.
    m_group.SetToolBarLayout(CCLGroupBar::layoutHidden);
    PumpThroughApp();
    EXPECT_TRUE(Shown(m_first));
    EXPECT_FALSE(Shown(m_second));
    EXPECT_TRUE(Shown(*m_carrier));
    EXPECT_FALSE(Shown(m_group));
    EXPECT_EQ(m_group.GetToolBarLayoutValue(), static_cast<DWORD>(CCLGroupBar::layoutHidden))
        << "hidden, as the bar says";
    EXPECT_FALSE(m_group.IsBarInTab(kFirstBar)) << "not tabbed";

    // Tabbed again: the group bar was hidden, so it shows.
    m_group.ChangeToolBarLayout();
    PumpThroughApp();
    EXPECT_TRUE(Shown(m_group));
    EXPECT_EQ(m_group.GetToolBarLayoutValue(), static_cast<DWORD>(CCLGroupBar::layoutTabbed));
}

// CheckBarInTab flips a member's tab and returns whether it did. Two calls in a row take item 0
// from visible to hidden and back. Side by side, or for an ID that is no member, it returns FALSE.
TEST_F(GroupBarTest, CheckingABarInTheTabsOnlyWorksTabbed)
{
    EXPECT_FALSE(m_group.CheckBarInTab(kFirstBar)) << "side by side";
    EXPECT_TRUE(m_group.GetItemVisible(0));
    m_group.SetToolBarLayout(CCLGroupBar::layoutTabbed);
    EXPECT_TRUE(m_group.CheckBarInTab(kFirstBar));
    EXPECT_FALSE(m_group.GetItemVisible(0));
    EXPECT_TRUE(m_group.CheckBarInTab(kFirstBar));
    EXPECT_TRUE(m_group.GetItemVisible(0));
    EXPECT_FALSE(m_group.CheckBarInTab(0xE899)) << "not a member";
    m_group.SetBarInTabVisible(kSecondBar, FALSE);
    EXPECT_FALSE(m_group.IsBarInTabVisible(kSecondBar));
}

TEST_F(GroupBarTest, TabsRunAlongTheSideTheBarIsDockedAt)
{
    m_group.SetToolBarLayout(CCLGroupBar::layoutTabbed);
    m_group.SelectTab(0);
    m_frame->DockControlBar(&m_group, AFX_IDW_DOCKBAR_LEFT);
    m_frame->RecalcLayout();
    PumpThroughApp();
    CCLGroupTab* tab = m_group.GetGroupTab();
    EXPECT_EQ(tab->GetLayout(), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    CRect r = tab->GetItemRect(0);
    EXPECT_GT(r.Height(), r.Width());
    CRect bar, client;
    tab->GetWindowRect(&bar);
    m_group.GetClientRect(&client);
    EXPECT_EQ(bar.Size(), client.Size()) << "the tab covers the group bar";
    // The page is laid out as a column beside the strip.
    CWnd* page = m_group.GetItemWnd(0);
    CRect pageRect;
    page->GetWindowRect(&pageRect);
    // GetWindowRect gave screen coordinates, while r is in the tab control's client area, so the
    // page is converted before the edges are compared.
    tab->ScreenToClient(&pageRect);
    EXPECT_GE(pageRect.left, r.right);

    CRect frame;
    m_frame->GetWindowRect(&frame);
    m_frame->FloatControlBar(&m_group, CPoint(frame.left + 50, frame.top + 200));
    m_frame->RecalcLayout();
    PumpThroughApp();
    EXPECT_EQ(tab->GetLayout(), static_cast<UINT>(AFX_IDW_DOCKBAR_FLOAT));
    r = tab->GetItemRect(0);
    EXPECT_GT(r.Width(), r.Height()) << "floating lays out like top";
    EXPECT_EQ(r.top, 3);
}

TEST_F(GroupBarTest, TheCurrentPageNamesTheGroupBar)
{
    m_group.SetToolBarLayout(CCLGroupBar::layoutTabbed);
    m_group.SelectTab(1);
    CString text;
    m_group.GetWindowText(text);
    EXPECT_EQ(text, CString(L"Format"));
    m_group.SelectTab(2);
    m_group.GetWindowText(text);
    EXPECT_EQ(text, CString(L"Greek"));
    EXPECT_EQ(m_group.GetSelectTab(), 2u);
    // The page takes the group bar's side.
    auto* page = static_cast<CControlBar*>(m_group.GetItemWnd(2));
    EXPECT_EQ(page->GetBarStyle() & CBRS_ALIGN_ANY, m_group.GetBarStyle() & CBRS_ALIGN_ANY);
}

// Nothing is saved beforehand, so the load finds no stored layout. Item 1 is hidden first to show
// that loading resets it instead of keeping the state before the call.
TEST_F(GroupBarTest, ALayoutWithoutAProfileIsTheCallersDefault)
{
    m_group.SetItemVisible(1, FALSE);
    m_group.LoadTabState(m_app.get(), CCLGroupBar::layoutTabbed);
    EXPECT_EQ(m_group.GetToolBarLayoutValue(), static_cast<DWORD>(CCLGroupBar::layoutTabbed));
    EXPECT_EQ(m_group.GetSelectTab(), 0u);
    for (DWORD i = 0; i < 3; ++i)
        EXPECT_TRUE(m_group.GetItemVisible(i)) << i;
}

// The group bar is hidden right before saving, so Layout is stored as 3, the tabbed layout with
// the hidden bit added. Item states are stored as 1 for visible and 0 for hidden.
TEST_F(GroupBarTest, TheLayoutIsKeptInTheProfileHiddenBitIncluded)
{
    m_group.LoadTabState(m_app.get(), CCLGroupBar::layoutTabbed);
    m_group.SelectTab(2);
    m_group.SetItemVisible(1, FALSE);
    m_frame->ShowControlBar(&m_group, FALSE, FALSE);
    m_group.SaveTabState(m_app.get());
    // The section name begins with the profile name and ends with the bar's ID in decimal: 0xE830
    // gives -Bar-Tabbed59440.
    ASSERT_NE(m_app->m_pszProfileName, nullptr);
    const CString section =
        CString(m_app->m_pszProfileName) + L"-Bar-Tabbed" + CString(std::to_wstring(kGroupBar).c_str());
    // The default of -1 is none of the expected values, so a key that was never written cannot
    // pass.
    EXPECT_EQ(m_app->GetProfileInt(section, L"Layout", -1), 3);
    EXPECT_EQ(m_app->GetProfileInt(section, L"Current", -1), 2);
    EXPECT_EQ(m_app->GetProfileInt(section, L"Item-0-State", -1), 1);
    EXPECT_EQ(m_app->GetProfileInt(section, L"Item-1-State", -1), 0);
    EXPECT_EQ(m_app->GetProfileInt(section, L"Item-2-State", -1), 1);

    // Another run of the program reads it back.
    m_frame->ShowControlBar(&m_group, TRUE, FALSE);
    // The current tab and item 1 are set away from what was saved, so that the load has something
    // to bring back. The default of 0 passed to it differs from the stored 3 as well.
    m_group.SelectTab(0);
    m_group.SetItemVisible(1, TRUE);
    m_group.LoadTabState(m_app.get(), 0);
    PumpThroughApp();
    EXPECT_TRUE(m_group.IsEnableTabbedBar());
    EXPECT_EQ(m_group.GetSelectTab(), 2u);
    EXPECT_FALSE(m_group.GetItemVisible(1));
    EXPECT_TRUE(Shown(m_group)) << "the group bar last hidden shows again tabbed";
}

// Tabbed, the page for a carrier is a second carrier window with the same command IDs, and the
// original stays hidden. A click on the copy has to open the same palettes, with the popup beside
// the button that was clicked.
TEST_F(GroupBarTest, ACarriersCopyOnATabOpensThePalette)
{
    m_group.SetToolBarLayout(CCLGroupBar::layoutTabbed);
    m_group.SelectTab(2);
    m_frame->RecalcLayout();
    PumpThroughApp();
    ASSERT_FALSE(Shown(*m_carrier));
    auto* copy = static_cast<CCLToolBarCarrier*>(m_group.GetItemWnd(2));
    ASSERT_TRUE(Shown(*copy));
    EXPECT_EQ(m_carrier->GetToolBarEmulator(), copy);
    ASSERT_EQ(copy->GetCount(), 2);
    EXPECT_EQ(copy->GetItemID(1), m_carrier->GetItemID(1));
    ClickCarrierButton(copy, copy->GetItemID(1));
    CCLWndPopup4ToolBar* popup = Manager().GetPopup();
    ASSERT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(popup->GetToolBar().GetQKToolBar(), m_set.getToolBarByName(L"capitals"));
    // Beside the copy's button, not the hidden carrier's.
    CRect B, P;
    copy->GetItemRect(1, &B);
    copy->ClientToScreen(&B);
    popup->GetWindowRect(&P);
    EXPECT_EQ(P.left, B.left);
    CRect palette;
    // Item 3, counted from 0, on the palette numbered 12 gives the pick of 12 and 3 expected
    // below.
    popup->GetToolBar().GetItemRect(3, &palette);
    MouseClick(popup->GetToolBar().m_hWnd, palette.CenterPoint().x, palette.CenterPoint().y);
    PumpThroughApp();
    ASSERT_EQ(m_frame->m_picks.size(), 1u);
    EXPECT_EQ(m_frame->m_picks[0], std::make_pair(12L, 3L));

    // Emptied, the group bar leaves the carrier without a copy; the carrier itself still works.
    m_group.DelAllBars();
    // The link must be cleared together with the tab, or the carrier would go on pointing at a
    // page that was taken away.
    EXPECT_EQ(m_carrier->GetToolBarEmulator(), nullptr);
    EXPECT_EQ(m_group.GetItemCount(), 0u);
    m_frame->ShowControlBar(m_carrier, TRUE, FALSE);
    PumpThroughApp();
    EXPECT_TRUE(Manager().HideToolBar(L"letters", TRUE));
    ClickCarrierButton(m_carrier, m_carrier->GetItemID(1));
    EXPECT_TRUE(popup->IsWindowVisible());
}

} // namespace

namespace {

// The same inside a frame emulator, which lays its bars out at once.
class EmulatorGroupBarTest : public BarFrameTest
{
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pane->MoveWindow(0, 0, 500, 300);
        CRect rect(0, 0, 500, 300);
        ASSERT_TRUE(m_emu.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, m_pane.get()));
        const UINT narrow[] = {33001}, wide[] = {33001, 33002, 33003, 33004, 33005, 33006};
        MakeMember(m_narrow, kFirstBar, L"Narrow", narrow, 1);
        MakeMember(m_wide, kSecondBar, L"Wide", wide, 6);
        ASSERT_TRUE(m_group.CreateEx(&m_emu, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                                     CRect(0, 0, 0, 0), kGroupBar));
        m_emu.AddControlBar(&m_group);
        ASSERT_TRUE(m_group.AddBar(&m_narrow));
        ASSERT_TRUE(m_group.AddBar(&m_wide));
        m_emu.RecalcLayout();
        PumpUntilIdle();
    }
    // The order runs from the inside out: the group bar gives up its members, each bar leaves the
    // emulator before its window is destroyed, and the emulator goes before the base class's
    // TearDown.
    void TearDown() override
    {
        m_group.DelAllBars();
        for (CControlBar* bar : {static_cast<CControlBar*>(&m_group), static_cast<CControlBar*>(&m_narrow),
                                 static_cast<CControlBar*>(&m_wide)}) {
            m_emu.RemControlBar(bar);
            bar->DestroyWindow();
        }
        m_emu.DestroyWindow();
        BarFrameTest::TearDown();
    }
    void MakeMember(CCLToolBarIE& bar, UINT id, const wchar_t* title, const UINT* ids, int count)
    {
        ASSERT_TRUE(
            bar.CreateEx(&m_emu, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), id));
        bar.SetButtons(ids, count);
        bar.SetWindowText(title);
        m_emu.AddControlBar(&bar);
    }
    CCLFrameEmulator m_emu;
    CCLToolBarIE m_narrow, m_wide;
    CCLGroupBar m_group;
};

// No messages are pumped between the steps, so the checks show what the emulator does within the
// calls themselves.
TEST_F(EmulatorGroupBarTest, TabbedInsideAnEmulatorTheMembersGoAndThePageSizesTheBar)
{
    CFrameWnd* frame = nullptr;
    CCLFrameEmulator* emulator = nullptr;
    m_group.GetParentFrame(frame, emulator);
    // Inside an emulator the frame comes back null and the emulator is filled in instead.
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(emulator, &m_emu);
    m_emu.ShowControlBar(&m_wide, FALSE, FALSE);
    m_group.SetToolBarLayout(CCLGroupBar::layoutTabbed);
    EXPECT_FALSE(m_narrow.IsWindowVisible());
    EXPECT_FALSE(m_wide.IsWindowVisible());
    EXPECT_TRUE(m_group.GetItemVisible(0));
    EXPECT_FALSE(m_group.GetItemVisible(1));
    // Choosing a wider page lays the emulator out at once: the group bar grows with its page.
    m_group.SetItemVisible(1, TRUE);
    m_group.SelectTab(0);
    CRect narrow;
    m_group.GetWindowRect(&narrow);
    m_group.SelectTab(1);
    CRect wide;
    m_group.GetWindowRect(&wide);
    EXPECT_GT(wide.Width(), narrow.Width());
    // Asks the page for its size as an unstretched horizontal toolbar. The group bar also has to
    // hold the tab strip, so it may be larger than the page but not smaller.
    const CSize page = static_cast<CToolBar*>(m_group.GetItemWnd(1))->CalcFixedLayout(FALSE, TRUE);
    EXPECT_GE(wide.Width(), page.cx);
    EXPECT_GE(wide.Height(), page.cy);

    m_group.SetToolBarLayout(CCLGroupBar::layoutHidden);
    EXPECT_TRUE(m_narrow.IsWindowVisible());
    // The wide bar was hidden before the switch to tabs, but its tab has been shown since, and the
    // tab's state is what counts on the way back.
    EXPECT_TRUE(m_wide.IsWindowVisible());
    EXPECT_FALSE(m_group.IsWindowVisible());
}

} // namespace
