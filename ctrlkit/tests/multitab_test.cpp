// The multi-row tab strip and the multi-tab window: layout with strips on two sides, scrolling by one
// and by ten, the auto-repeat of a held scroll item, selection walks that never land on a scroll item,
// the owner's veto, deleting items, pages on two strips and the capture lost during a press.

#include "support/CtrlkitStarted.h"
#include "support/WaitFor.h"
#include "windowshot.h"

#include <ctrlkit/CCLMultiTab.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <afx/CFrameWnd.h>
#include <afx/afxwin.h>

#include <platform/sysmetrics.h>
#include <platform/system.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using platform::testing::MouseDown;
using platform::testing::MouseMove;
using platform::testing::MouseUp;
using platform::testing::PumpFor;
using platform::testing::PumpUntilIdle;

// Records the calls the strips make and can veto a change.
class RecordingMultiTab : public CCLMultiTab
{
public:
    // A veto returns before the base class is asked. The call is counted either way, so refused
    // changes are included in deactivations.
    BOOL OnItemDeactivate(CCLAdvancedTabItem* pItem) override
    {
        ++deactivations;
        return veto ? FALSE : CCLMultiTab::OnItemDeactivate(pItem);
    }
    BOOL OnItemActivate(CCLAdvancedTabItem* pItem) override
    {
        activated.push_back(pItem);
        return CCLMultiTab::OnItemActivate(pItem);
    }
    BOOL OnItemChanged() override
    {
        ++changes;
        return CCLMultiTab::OnItemChanged();
    }
    // Makes the protected rectangle readable: the area left over for pages once the strips have
    // taken their room.
    CRect ClientEx() const { return m_rectClientEx; }
    BOOL veto = FALSE;
    int deactivations = 0;
    int changes = 0;
    std::vector<CCLAdvancedTabItem*> activated;
};

// Puts the tab window into a frame whose client area is exactly kWidth by kHeight, so tests can
// compare positions with these constants. The fixture owns the tab window and the pages; the
// strips get plain pointers to the pages.
class MultiTabTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override
    {
        EnsureCtrlkitStarted();
        // Not deleted anywhere in the fixture: a CFrameWnd deletes itself when its window is
        // destroyed.
        m_frame = new CFrameWnd;
        CRect rect(0, 0, kWidth, kHeight);
        ::AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CLIENTEDGE);
        // The adjusted rectangle has grown beyond its origin on the left and top, so it is moved
        // to put the outer corner at (50, 50) on the screen.
        rect.OffsetRect(50 - rect.left, 50 - rect.top);
        ASSERT_TRUE(m_frame->Create(nullptr, L"Tabs", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
        // Kept apart from m_frame, because the object is gone once the window is destroyed while a
        // handle can still be tested with IsWindow.
        m_hFrame = m_frame->m_hWnd;
        ::SetActiveWindow(m_hFrame);
        m_tabs = std::make_unique<RecordingMultiTab>();
        ASSERT_TRUE(m_tabs->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), m_frame, 100));
        PumpUntilIdle();
        CRect client;
        m_frame->GetClientRect(&client);
        // If the borders were calculated differently from what the frame really uses, every
        // expected position would be off, so the test stops here.
        ASSERT_EQ(client.Size(), CSize(kWidth, kHeight));
    }
    void TearDown() override
    {
        // The tab window goes first and takes its child pages' windows with it. The page objects
        // are then freed without a window, and the frame comes last.
        if (m_tabs && m_tabs->GetSafeHwnd())
            m_tabs->DestroyWindow();
        m_pages.clear();
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        PumpUntilIdle();
    }
    CWnd* MakePage()
    {
        // Created hidden and 10 by 10 pixels, so a page that is later visible and fills the client
        // area must have been shown and sized by the tab window.
        auto page = std::make_unique<CWnd>();
        EXPECT_TRUE(page->CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_WINDOW)),
                                   nullptr, WS_CHILD, CRect(0, 0, 10, 10), m_tabs.get(), 0));
        m_pages.push_back(std::move(page));
        return m_pages.back().get();
    }
    // A strip of n items "Item 1" ... with the four scroll items in front.
    CCLAdvancedTab* MakeStrip(DWORD style, int n, bool scroll = true, bool pages = false)
    {
        // The strip is shown and has text whatever the caller passes; style adds the side and the
        // special features.
        CCLAdvancedTab* pTab = m_tabs->AddTab(7, style | CLTAB_SHOWN | CLTAB_TEXT);
        if (scroll) {
            // The order fixes the indices used throughout: 0 back ten, 1 back one, 2 forward one,
            // 3 forward ten. Normal items then start at 4.
            for (UINT id :
                 {CLTAB_SCROLL_BACK10, CLTAB_SCROLL_BACK1, CLTAB_SCROLL_FORWARD1, CLTAB_SCROLL_FORWARD10})
                EXPECT_TRUE(pTab->AddItemBase(id));
        }
        for (int i = 0; i < n; ++i) {
            CString text;
            text.Format(L"Item %d", i + 1);
            // The id counts from 1 while the index includes the scroll items: with them, "Item 1"
            // has id 1 and index 4; without them, index 0.
            pTab->AddItem(static_cast<UINT>(i + 1), 0, text, pages ? MakePage() : nullptr);
        }
        // Item rectangles and the visible range come from the layout, so it has to run before a
        // test clicks or reads them.
        m_tabs->RecalcLayout();
        return pTab;
    }
    void Click(const CRect& r)
    {
        // The centre is taken once, since r may be an item's own rectangle and a layout during the
        // press could change it. Press and release thus hit the same point.
        const CPoint c = r.CenterPoint();
        MouseMove(m_tabs->m_hWnd, c.x, c.y);
        PumpUntilIdle();
        MouseDown(m_tabs->m_hWnd, c.x, c.y);
        PumpUntilIdle();
        MouseUp(m_tabs->m_hWnd, c.x, c.y);
        PumpUntilIdle();
    }

    CFrameWnd* m_frame = nullptr;
    HWND m_hFrame = nullptr;
    std::unique_ptr<RecordingMultiTab> m_tabs;
    std::vector<std::unique_ptr<CWnd>> m_pages;
};

TEST_F(MultiTabTest, TopAndLeftStripsNestFromTheOutside)
{
    // Added first, so it lies outermost and spans the full width; the strip added second gets what
    // is left.
    CCLAdvancedTab* pTop = MakeStrip(CLTAB_TOP, 3, false);
    CCLAdvancedTab* pLeft = MakeStrip(CLTAB_TEXT_TURN1, 3, false);
    m_tabs->RecalcLayout();
    const CRect top = pTop->GetTabRect();
    const CRect left = pLeft->GetTabRect();
    EXPECT_EQ(top.left, 0);
    EXPECT_EQ(top.top, 0);
    EXPECT_EQ(top.right, kWidth);
    EXPECT_GT(top.Height(), 6);
    EXPECT_EQ(left.left, 0);
    EXPECT_EQ(left.top, top.bottom) << "the left strip starts below the top strip";
    EXPECT_EQ(left.bottom, kHeight);
    // What remains starts at the left strip's right edge and the top strip's bottom edge and
    // reaches to the window's far corner.
    EXPECT_EQ(m_tabs->ClientEx(), CRect(left.right, top.bottom, kWidth, kHeight));

    // Row items lie side by side, column items one below the other, one pixel apart.
    EXPECT_EQ(pTop->GetItem(1)->rect.left, pTop->GetItem(0)->rect.right + 1);
    EXPECT_EQ(pLeft->GetItem(1)->rect.top, pLeft->GetItem(0)->rect.bottom + 1);
    // Turned text: the column's items are longer than they are thick.
    EXPECT_GT(pLeft->GetItem(0)->rect.Height(), pLeft->GetItem(0)->rect.Width());

    // A strip that is not shown takes no room.
    pTop->ModifyTabStyle(CLTAB_SHOWN, 0);
    // Changing the style moves nothing by itself in this test; the room is given back by the new
    // layout.
    m_tabs->RecalcLayout();
    EXPECT_EQ(m_tabs->ClientEx().top, 0);
}

TEST_F(MultiTabTest, FreshStripWithScrollItemsStartsAtTheFirstNormalItem)
{
    CCLAdvancedTab* pTab = MakeStrip(CLTAB_TOP, 3);
    EXPECT_EQ(pTab->GetFirstVisible(), 4u);
    // The visible end is one past the last visible item: 4 + 3 = 7.
    EXPECT_EQ(pTab->GetVisibleEnd(), 7u) << "all three fit";
    for (DWORD i = 0; i < 4; ++i)
        EXPECT_TRUE(pTab->GetItem(i)->dwFlags & CLTAB_ITEM_DISABLED) << "scroll item " << i;
    // Back by one from the first normal item goes nowhere, and does not leave the normal items.
    EXPECT_EQ(pTab->DoScroll(pTab->GetItem(1)), 0) << "a disabled scroll item does nothing";
    // The flag is cleared by hand to get past the check for disabled items and reach the limit
    // behind it.
    pTab->GetItem(1)->dwFlags &= ~CLTAB_ITEM_DISABLED;
    // The result is 2 although the first visible item stays at 4, so it does not tell whether the
    // strip moved.
    EXPECT_EQ(pTab->DoScroll(pTab->GetItem(1)), 2);
    EXPECT_EQ(pTab->GetFirstVisible(), 4u);
}

TEST_F(MultiTabTest, ScrollsByOneAndByTen)
{
    CCLAdvancedTab* pTab = MakeStrip(CLTAB_TOP, 20);
    const DWORD count = pTab->GetItemCount();
    ASSERT_EQ(count, 24u);
    // The scroll steps below mean something only if part of the 20 items does not fit.
    ASSERT_LT(pTab->GetVisibleEnd(), count) << "the window is too wide for this test";
    EXPECT_TRUE(pTab->GetItem(0)->dwFlags & CLTAB_ITEM_DISABLED);
    EXPECT_FALSE(pTab->GetItem(3)->dwFlags & CLTAB_ITEM_DISABLED);

    // Forward by one, through a click on the item.
    Click(pTab->GetItem(2)->rect);
    EXPECT_EQ(pTab->GetFirstVisible(), 5u);
    EXPECT_FALSE(pTab->GetItem(4)->dwFlags & CLTAB_ITEM_VISIBLE) << "item 1 scrolled out";
    EXPECT_FALSE(pTab->GetItem(0)->dwFlags & CLTAB_ITEM_DISABLED) << "back is possible now";

    // Forward by ten twice: ten, then at most what is left beyond the visible end.
    Click(pTab->GetItem(3)->rect);
    // From 5 ten further, which needs at least ten items beyond the visible end at that moment.
    EXPECT_EQ(pTab->GetFirstVisible(), 15u);
    // Both values are read before the call that changes them. If first were 15 and end 20, four
    // items would be left and the new first would be 15 + 4 = 19.
    const DWORD end = pTab->GetVisibleEnd();
    const DWORD first = pTab->GetFirstVisible();
    pTab->DoScroll(pTab->GetItem(3));
    EXPECT_EQ(pTab->GetFirstVisible(), std::min(first + std::min<DWORD>(count - end, 10), count - 1));
    m_tabs->RecalcLayout();

    // Back by ten from below ten returns to the first normal item.
    pTab->DoScroll(pTab->GetItem(1));
    pTab->DoScroll(pTab->GetItem(1));
    // Brings the first visible item below ten with single steps. The check inside ends the test if
    // a step stops moving, where the loop would otherwise run for ever.
    while (pTab->GetFirstVisible() > 9) {
        const DWORD before = pTab->GetFirstVisible();
        pTab->DoScroll(pTab->GetItem(1));
        ASSERT_LT(pTab->GetFirstVisible(), before);
    }
    // There must be some way left to go, or the next call would prove nothing. From 9, ten back
    // would fall below zero in an unsigned index, so the step has to stop at 4.
    EXPECT_GT(pTab->GetFirstVisible(), 4u);
    pTab->DoScroll(pTab->GetItem(0));
    EXPECT_EQ(pTab->GetFirstVisible(), 4u);
    // The disabled flags are checked after a fresh layout, as DoScroll was called directly here
    // and not through a click.
    m_tabs->RecalcLayout();
    EXPECT_TRUE(pTab->GetItem(0)->dwFlags & CLTAB_ITEM_DISABLED);
    EXPECT_TRUE(pTab->GetItem(1)->dwFlags & CLTAB_ITEM_DISABLED);
}

TEST_F(MultiTabTest, HeldScrollItemRepeatsAfterTheDelayUntilReleased)
{
    CCLAdvancedTab* pTab = MakeStrip(CLTAB_TOP, 20);
    const CPoint c = pTab->GetItem(2)->rect.CenterPoint();
    MouseMove(m_tabs->m_hWnd, c.x, c.y);
    PumpUntilIdle();
    // Taken before the press, so the measured times can come out too long but not too short, which
    // suits the lower bounds checked below.
    const ULONGLONG pressed = ::GetTickCount64();
    MouseDown(m_tabs->m_hWnd, c.x, c.y);
    PumpUntilIdle();
    EXPECT_EQ(pTab->GetFirstVisible(), 5u) << "one step at once";

    // Nothing more before the delay is over (timers never fire early).
    while (::GetTickCount64() - pressed < 300)
        PumpFor(5);
    // On a busy machine the wait may overrun the delay, and a step would then be legitimate; the
    // check is skipped in that case.
    if (::GetTickCount64() - pressed < 500) {
        EXPECT_EQ(pTab->GetFirstVisible(), 5u);
    }

    ASSERT_TRUE(WaitFor([&] { return pTab->GetFirstVisible() >= 6; }, 5000, 5));
    // Only the earliest time is tested. A slow machine may be late, up to the 5000 ms that WaitFor
    // allows.
    EXPECT_GE(::GetTickCount64() - pressed, 600u) << "the first repeat comes 500 + 100 ms after the press";
    ASSERT_TRUE(WaitFor([&] { return pTab->GetFirstVisible() >= 8; }, 5000, 5));
    const ULONGLONG twoMore = ::GetTickCount64();
    // Item 6 is due at 600 ms, 7 at 700 and 8 at 800.
    EXPECT_GE(twoMore - pressed, 800u) << "then every 100 ms";

    MouseUp(m_tabs->m_hWnd, c.x, c.y);
    PumpUntilIdle();
    const DWORD released = pTab->GetFirstVisible();
    // Four repeat intervals, long enough for a timer that was still running to show itself.
    PumpFor(400);
    EXPECT_EQ(pTab->GetFirstVisible(), released) << "no repeat after the release";
}

TEST_F(MultiTabTest, LostCaptureStopsTheRepeat)
{
    CCLAdvancedTab* pTab = MakeStrip(CLTAB_TOP, 20);
    const CPoint c = pTab->GetItem(2)->rect.CenterPoint();
    MouseMove(m_tabs->m_hWnd, c.x, c.y);
    PumpUntilIdle();
    MouseDown(m_tabs->m_hWnd, c.x, c.y);
    PumpUntilIdle();
    ASSERT_EQ(::GetCapture(), m_tabs->m_hWnd);
    // Waits for the first repeat, so the capture is taken away while the timer is really running
    // and not during the initial delay.
    ASSERT_TRUE(WaitFor([&] { return pTab->GetFirstVisible() >= 6; }, 5000, 5));
    ::ReleaseCapture();
    PumpUntilIdle();
    // Read after pumping, so a step already under way when the capture went is not mistaken for a
    // later one.
    const DWORD kept = pTab->GetFirstVisible();
    PumpFor(500);
    EXPECT_EQ(pTab->GetFirstVisible(), kept) << "the cursor still rests on the arrow, but the press ended";
}

TEST_F(MultiTabTest, ClickSelectsAndShowsThePage)
{
    CCLAdvancedTab* pTab = MakeStrip(CLTAB_TOP, 3, true, true);
    // Index 5 is the second normal item, hence 1 when counted without the four scroll items.
    Click(pTab->GetItem(5)->rect);
    EXPECT_EQ(pTab->GetSelectedItemNo(), 5);
    EXPECT_EQ(pTab->GetSelectedItemNo_MinusBase(), 1);
    CCLAdvancedTabItem* pItem = pTab->GetItem(5);
    EXPECT_EQ(m_tabs->GetSelectedItem(), pItem);
    EXPECT_TRUE(pItem->dwFlags & CLTAB_ITEM_ACTIVE);
    ASSERT_TRUE(pItem->pWnd->IsWindowVisible());
    CRect page;
    pItem->pWnd->GetWindowRect(&page);
    // GetWindowRect gives screen coordinates while ClientEx is in the tab window's own, so they
    // are converted before comparing.
    m_tabs->ScreenToClient(&page);
    EXPECT_EQ(page, m_tabs->ClientEx());
    EXPECT_EQ(::GetFocus(), pItem->pWnd->m_hWnd) << "the focus passes on to the page";

    // The next click moves the page shown.
    Click(pTab->GetItem(6)->rect);
    EXPECT_FALSE(pItem->pWnd->IsWindowVisible());
    EXPECT_FALSE(pItem->dwFlags & CLTAB_ITEM_ACTIVE);
    EXPECT_TRUE(pTab->GetItem(6)->pWnd->IsWindowVisible());

    // Pressing one item and letting go over another selects nothing.
    const CPoint a = pTab->GetItem(4)->rect.CenterPoint();
    const CPoint b = pTab->GetItem(5)->rect.CenterPoint();
    MouseMove(m_tabs->m_hWnd, a.x, a.y);
    MouseDown(m_tabs->m_hWnd, a.x, a.y);
    MouseMove(m_tabs->m_hWnd, b.x, b.y);
    MouseUp(m_tabs->m_hWnd, b.x, b.y);
    PumpUntilIdle();
    // Item 6 from the click before stays selected, neither the pressed item 4 nor item 5 under the
    // release.
    EXPECT_EQ(pTab->GetSelectedItemNo(), 6);

    // Flags written directly do not repaint anything, hence the Invalidate before the screenshot
    // with its filled and disabled items.
    pTab->GetItem(4)->dwFlags |= CLTAB_ITEM_FILL;
    pTab->GetItem(5)->dwFlags |= CLTAB_ITEM_DISABLED;
    m_tabs->Invalidate();
    PumpUntilIdle();
    EXPECT_FALSE(SaveWindowShot(m_tabs->m_hWnd, "multitab_top").empty());
}

TEST_F(MultiTabTest, OwnerVetoKeepsTheSelection)
{
    CCLAdvancedTab* pTab = MakeStrip(CLTAB_TOP, 3);
    // The veto is given when an item is deactivated, so there must be a selected item before it
    // can have an effect.
    ASSERT_EQ(pTab->DoItem(4, 0), 1);
    ASSERT_EQ(pTab->GetSelectedItemNo(), 4);
    m_tabs->veto = TRUE;
    const int changes = m_tabs->changes;
    // 0 reports the refusal; accepted calls in these tests return a nonzero value, even where no
    // item ends up selected.
    EXPECT_EQ(pTab->DoItem(5, 0), 0);
    EXPECT_EQ(pTab->GetSelectedItemNo(), 4);
    EXPECT_TRUE(pTab->GetItem(4)->dwFlags & CLTAB_ITEM_ACTIVE);
    EXPECT_EQ(m_tabs->changes, changes) << "a veto changes nothing";
}

TEST_F(MultiTabTest, SelectionWalkStaysAmongTheNormalItems)
{
    CCLAdvancedTab* pTab = MakeStrip(CLTAB_TOP, 4);
    // Items 4..7; disable the last two and the first.
    pTab->GetItem(6)->dwFlags |= CLTAB_ITEM_DISABLED;
    // Items 4 and 5 are now the only normal items that can be selected.
    pTab->GetItem(7)->dwFlags |= CLTAB_ITEM_DISABLED;
    struct Case
    {
        DWORD index;
        int dir;
        long expected;
    } cases[] = {
        {6, 1, 4},  // forward wraps to the first normal item, not a scroll item
        {6, -1, 5}, // backward
        {7, 0, -1}, // disabled without a direction: no selection
        {2, 1, -1}, // a scroll item's index selects nothing
        {8, 1, -1}, // past the end
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the size below counts this call's activations alone: one for a
        // selected item, none for an empty selection.
        m_tabs->activated.clear();
        const int changes = m_tabs->changes;
        // Each case starts from the selection the previous one left. Ending with no selection
        // still counts as a change and is reported.
        EXPECT_NE(pTab->DoItem(c.index, c.dir), 0);
        EXPECT_EQ(pTab->GetSelectedItemNo(), c.expected) << "index " << c.index << " dir " << c.dir;
        EXPECT_EQ(m_tabs->changes, changes + 1) << "the owner hears of every change";
        EXPECT_EQ(m_tabs->activated.size(), c.expected < 0 ? 0u : 1u);
    }
    pTab->GetItem(4)->dwFlags |= CLTAB_ITEM_DISABLED;
    pTab->GetItem(5)->dwFlags |= CLTAB_ITEM_DISABLED;
    // With a direction given, the walk finds no enabled item in the whole round and must end
    // rather than circle on.
    EXPECT_EQ(pTab->DoItem(4, 1), 1) << "all disabled: none, the visible range stays";
    EXPECT_EQ(pTab->GetSelectedItemNo(), -1);
    // SelectItem goes by the id given to AddItem, not by index; no normal item was added with id
    // 0.
    EXPECT_EQ(pTab->SelectItem(0u), 1);
    EXPECT_EQ(pTab->GetSelectedItemNo(), -1);
}

TEST_F(MultiTabTest, SelectingAnItemBeyondTheVisibleRangeScrollsToIt)
{
    CCLAdvancedTab* pTab = MakeStrip(CLTAB_TOP, 20);
    // Id 18 is the eighteenth normal item, so its index is 4 + 17 = 21. The result 2 says that the
    // visible range moved, 1 that it stayed.
    EXPECT_EQ(pTab->SelectItem(18u), 2) << "moved into view";
    // The visible flag is set by the layout, so it is brought up to date before being checked.
    m_tabs->RecalcLayout();
    EXPECT_EQ(pTab->GetSelectedItemNo(), 4 + 17);
    EXPECT_TRUE(pTab->GetSelectedItem()->dwFlags & CLTAB_ITEM_VISIBLE);
    EXPECT_GT(pTab->GetFirstVisible(), 4u);
    EXPECT_EQ(pTab->SelectItem(18u), 1) << "already in the middle";
}

TEST_F(MultiTabTest, DeletingItemsKeepsTheSelectionAndForgetsTheActiveItem)
{
    CCLAdvancedTab* pTab = MakeStrip(CLTAB_TOP, 4, true, true);
    ASSERT_NE(pTab->DoItem(6, 0), 0);
    CCLAdvancedTabItem* pSelected = pTab->GetItem(6);
    // Item 4 lies before the selected one, so the selected index must drop from 6 to 5 while the
    // item object stays the same.
    pTab->DelItem(4);
    EXPECT_EQ(pTab->GetSelectedItemNo(), 5) << "the index follows the item";
    EXPECT_EQ(pTab->GetSelectedItem(), pSelected);

    // Fetched before the item is deleted, since pSelected may not be used afterwards. The page
    // itself belongs to the fixture and lives on.
    CWnd* pPage = pSelected->pWnd;
    pTab->DelItem(5);
    EXPECT_EQ(pTab->GetSelectedItemNo(), -1);
    EXPECT_EQ(m_tabs->GetSelectedItem(), nullptr) << "the window no longer points at the deleted item";
    EXPECT_TRUE(pPage->IsWindowVisible()) << "its page stays where it is";
    // Messages and commands reach the window without the deleted item.
    MSG msg = {m_tabs->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_FALSE(m_tabs->PreTranslateMessage(&msg));
    m_tabs->SetFocus();
    PumpUntilIdle();

    // After the two deletions the last of the original four normal items has moved from index 7 to
    // 5.
    ASSERT_NE(pTab->DoItem(5, 0), 0);
    pTab->DelAllItems();
    EXPECT_EQ(m_tabs->GetSelectedItem(), nullptr);
    EXPECT_EQ(pTab->GetItemCount(), 0u);
    // The scroll items are removed as well, so normal items would start at 0 again.
    EXPECT_EQ(pTab->GetItemBase(), 0u);
}

TEST_F(MultiTabTest, ItemWithoutPageAndPagesOnTwoStrips)
{
    CCLAdvancedTab* pTop = MakeStrip(CLTAB_TOP, 2, false, true);
    CCLAdvancedTab* pBottom = MakeStrip(CLTAB_BOTTOM, 2, false, true);
    // Without scroll items the indices start at 0, so this item, which has no page, is number 2.
    pTop->AddItem(99, 0, L"Empty", nullptr);
    m_tabs->RecalcLayout();

    ASSERT_NE(pTop->DoItem(0, 0), 0);
    CWnd* pTopPage = pTop->GetItem(0)->pWnd;
    EXPECT_TRUE(pTopPage->IsWindowVisible());
    // Both strips show their pages in the same area, so a choice on one has to hide the page
    // chosen on the other.
    ASSERT_NE(pBottom->DoItem(1, 0), 0);
    EXPECT_FALSE(pTopPage->IsWindowVisible()) << "two pages never overlap";
    EXPECT_TRUE(pBottom->GetItem(1)->pWnd->IsWindowVisible());

    // An item without a page: nothing is moved, shown or focused, and nothing fails.
    ASSERT_NE(pTop->DoItem(2, 0), 0);
    EXPECT_EQ(m_tabs->GetSelectedItem(), pTop->GetItem(2));
    EXPECT_FALSE(pBottom->GetItem(1)->pWnd->IsWindowVisible());
    // With no page to hand it to, the focus must stay on the tab window itself.
    m_tabs->SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(::GetFocus(), m_tabs->m_hWnd);
    // The layout also has to cope with a selected item that has no page to place.
    m_tabs->RecalcLayout();
}

TEST_F(MultiTabTest, StripThatIgnoresTheMouseIsDrawnButNeverReacts)
{
    CCLAdvancedTab* pTab = MakeStrip(CLTAB_TOP | CLTAB_NOMOUSE, 3);
    Click(pTab->GetItem(4)->rect);
    EXPECT_EQ(pTab->GetSelectedItemNo(), -1);
    EXPECT_FALSE(pTab->GetItem(4)->dwFlags & CLTAB_ITEM_HOT);
    // Two pixels from the right edge and one below the top: inside the strip but beyond its three
    // items, where just the background is painted.
    const COLORREF background = platform::testing::ReadClientPixel(m_tabs->m_hWnd, kWidth - 2, 1);
    EXPECT_EQ(background, pTab->GetBackgroundColor()) << "drawn all the same";
}

TEST(AdvancedTabText, LightItemsGetWindowTextDarkOnesCaptionText)
{
    EnsureCtrlkitStarted();
    EXPECT_EQ(CCLAdvancedTab::TextColorOn(RGB(255, 226, 191)), ctrlkitData.clrWindowText);
    // For a grey, an average and a maximum of the channels are the same number, so 129 and 128
    // mark the limit exactly.
    EXPECT_EQ(CCLAdvancedTab::TextColorOn(RGB(129, 129, 129)), ctrlkitData.clrWindowText);
    EXPECT_EQ(CCLAdvancedTab::TextColorOn(RGB(128, 128, 128)), ctrlkitData.clrCaptionText) << "not above 128";
    EXPECT_EQ(CCLAdvancedTab::TextColorOn(RGB(20, 40, 160)), ctrlkitData.clrCaptionText);
}

TEST_F(MultiTabTest, ScreenshotOfStripsOnFourSides)
{
    MakeStrip(CLTAB_TOP | CLTAB_SCROLL_ROUND, 12);
    CCLAdvancedTab* pLeft = MakeStrip(CLTAB_TEXT_TURN3 | CLTAB_SCROLL_RECT, 5);
    CCLAdvancedTab* pRight = MakeStrip(CLTAB_RIGHT | CLTAB_TEXT_TURN1, 3, false);
    CCLAdvancedTab* pBottom = MakeStrip(CLTAB_BOTTOM | CLTAB_DESCRIPTION, 2, false);
    pBottom->SetDescription(L"A description after the last item");
    // Both calls choose the second normal item: the left strip has four scroll items in front, the
    // right one has none.
    pLeft->DoItem(5, 0);
    pRight->DoItem(1, 0);
    m_tabs->RecalcLayout();
    PumpUntilIdle();
    // The check covers that a picture was saved; how the strips look has to be judged from the
    // picture.
    EXPECT_FALSE(SaveWindowShot(m_tabs->m_hWnd, "multitab_sides").empty());
}

} // namespace
