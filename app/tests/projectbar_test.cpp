// Project tab strips: layout of tabs and scroll buttons, scrolling, hover, press and release, the walk
// that selects a tab over enabled and disabled tabs, and the order of the notifications.

#include "support/TabStripTesting.h"

#include <CProjectBar.h>

#include <afx/CClientDC.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Image tabs of 16 pixels: 16 + margins 2 + 2 = 20 along and across; gap 1, padding 3. So in a bottom
// strip of an area 0..W x 0..100: the strip is 74..100, the buttons sit at x 3, 24, 45, 66 (20 wide), the
// first tab at x 87 and every further one 21 pixels on; W - 90 pixels are left for the tabs.
constexpr DWORD kBottomImages = PROJECTBAR_ACTIVE | PROJECTBAR_BOTTOM | PROJECTBAR_IMAGES;
// Padding 3 and four scroll buttons, each 20 wide with a gap of 1 behind it: 3 + 4 * 21 = 87. In
// an upright strip the same number is the first tab's y.
constexpr int kFirstTabX = 87;
constexpr int kStep = 21;

// A test calls Make and then Layout before it uses a position, because the items' rectangles come
// from the layout. Layout needs only a memory device context, so nothing has to be painted.
class ProjectBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test's body, but TearDown still runs, which is why it has
        // to cope with a strip that was not made.
        ASSERT_TRUE(owner.Make());
        screen = std::make_unique<CClientDC>(nullptr);
        dc.CreateCompatibleDC(screen.get());
    }
    void TearDown() override
    {
        // The strip goes before the window whose handle it was given for its notifications.
        bar.reset();
        owner.DestroyWindow();
    }

    // Makes a fresh strip in place of the last one, so pointers to the old strip's items are dead
    // after a second call. Without a window in `to`, the notifications go to the fixture's owner.
    CProjectBar& Make(int tabs, DWORD style = kBottomImages, HWND to = nullptr)
    {
        bar = std::make_unique<CProjectBar>(L"View Bar", style, to ? to : owner.GetSafeHwnd());
        // The scroll buttons are added first and so take indexes 0 to 3. Tab "t0" then has index 4
        // and "t3" index 7, which the tables below count on.
        bar->AddScrollButtons();
        // One image for each tab, since an image index outside the list would count as no image
        // and change the tab's size.
        MakeSquares(bar->GetImages(), 16, tabs);
        for (int i = 0; i < tabs; ++i) {
            std::wstring id = L"t" + std::to_wstring(i);
            bar->AddItem(id.c_str(), i, id.c_str(), nullptr, nullptr);
        }
        return *bar;
    }
    // With the default height the strip lies at 74..100, so y = 87 is the middle of its items.
    void Layout(int width, int height = 100) { bar->Layout(&dc, CRect(0, 0, width, height)); }
    // Hover, press and release on an item's centre, as the view passes the mouse on.
    int Click(const wchar_t* id, int width = 200)
    {
        CProjectItem* item = Find(id);
        EXPECT_NE(item, nullptr) << std::wstring(id);
        if (!item)
            return -1;
        // The centre is only meaningful after a layout, and only hits the item if it lies in view.
        const CPoint at = item->m_rect.CenterPoint();
        bar->OnMouseMove(at);
        int result = bar->OnLButtonDown(at);
        // The press and the release each give a result, and the larger one is kept so that a 2
        // from the press is not lost behind a smaller value from the release.
        result = std::max(result, bar->OnLButtonUp(at));
        // A 2 says that the row has moved and the rectangles must be worked out again. A test
        // whose strip is not 200 wide has to pass its width, or the strip is laid out here at the
        // wrong size.
        if (result == 2)
            Layout(width);
        return result;
    }
    // Searches the scroll buttons as well as the tabs, so "Next" is found like "t0". The result is
    // null for an unknown id.
    CProjectItem* Find(const wchar_t* id) const
    {
        for (int i = 0; i < bar->GetItemCount(); ++i)
            if (std::wstring(bar->GetItem(i)->m_strId) == id)
                return bar->GetItem(i);
        return nullptr;
    }
    // The clipped tab at the end carries the shown flag too, so the list can reach one index
    // beyond what GetEnd allows.
    std::vector<int> ShownTabs() const
    {
        std::vector<int> shown;
        for (int i = PROJECTBAR_FIRST_TAB; i < bar->GetItemCount(); ++i)
            if (bar->GetItem(i)->Has(PROJECTITEM_SHOWN))
                shown.push_back(i);
        return shown;
    }

    RecordingOwner owner;
    std::unique_ptr<CClientDC> screen;
    CDC dc;
    std::unique_ptr<CProjectBar> bar;
};

TEST_F(ProjectBarTest, ABottomStripLaysOutButtonsAndTabsFromItsCorner)
{
    Make(10);
    Layout(200);
    EXPECT_EQ(bar->GetRect(), CRect(0, 74, 200, 100));
    const int buttonX[] = {3, 24, 45, 66};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(bar->GetItem(k)->m_rect, CRect(buttonX[k], 77, buttonX[k] + 20, 97)) << k;
    // Tabs beyond the edge get rectangles as well: the tenth starts at 87 + 9 * 21 = 276 in a
    // strip 200 wide. The shown flag, not the rectangle, tells whether a tab can be seen.
    for (int i = 4; i < 14; ++i) {
        const int x = kFirstTabX + (i - 4) * kStep;
        EXPECT_EQ(bar->GetItem(i)->m_rect, CRect(x, 77, x + 20, 97)) << i;
    }
    // 110 pixels hold five tabs whole; the sixth is shown clipped, the rest not at all.
    EXPECT_EQ(bar->GetFirst(), 4);
    // The end is one past the last whole tab. Five tabs take 5 * 20 + 4 = 104 of the 110 pixels,
    // and a sixth would need 125.
    EXPECT_EQ(bar->GetEnd(), 9);
    // Tab 9 starts at 87 + 5 * 21 = 192, still inside the strip, while tab 10 would start at 213.
    EXPECT_EQ(ShownTabs(), (std::vector<int>{4, 5, 6, 7, 8, 9}));
}

TEST_F(ProjectBarTest, StripsOnEachSideTakeTheirEdgeOfTheArea)
{
    struct Case
    {
        DWORD side;
        CRect strip;
        CRect firstButton;
        CRect firstTab;
    };
    // Upright strips use the same measures with x and y exchanged, and a style without a side bit
    // stands at the left. For the right side, 300 - 26 = 274 is the strip's left edge.
    const Case cases[] = {
        {PROJECTBAR_TOP, CRect(0, 0, 300, 26), CRect(3, 3, 23, 23), CRect(87, 3, 107, 23)},
        {PROJECTBAR_BOTTOM, CRect(0, 174, 300, 200), CRect(3, 177, 23, 197), CRect(87, 177, 107, 197)},
        {PROJECTBAR_RIGHT, CRect(274, 0, 300, 200), CRect(277, 3, 297, 23), CRect(277, 87, 297, 107)},
        {0, CRect(0, 0, 26, 200), CRect(3, 3, 23, 23), CRect(3, 87, 23, 107)},
        // Top before bottom, bottom before right.
        {PROJECTBAR_TOP | PROJECTBAR_BOTTOM, CRect(0, 0, 300, 26), CRect(3, 3, 23, 23),
         CRect(87, 3, 107, 23)},
        {PROJECTBAR_BOTTOM | PROJECTBAR_RIGHT, CRect(0, 174, 300, 200), CRect(3, 177, 23, 197),
         CRect(87, 177, 107, 197)},
    };
    for (const Case& c : cases) {
        Make(3, PROJECTBAR_ACTIVE | PROJECTBAR_IMAGES | c.side);
        bar->Layout(&dc, CRect(0, 0, 300, 200));
        EXPECT_EQ(bar->GetRect(), c.strip) << c.side;
        EXPECT_EQ(bar->GetItem(0)->m_rect, c.firstButton) << c.side;
        EXPECT_EQ(bar->GetItem(4)->m_rect, c.firstTab) << c.side;
    }
}

TEST_F(ProjectBarTest, TabSizesFollowImagesTextAndTheirPlaces)
{
    CFont font;
    font.CreatePointFont(90, L"Sans");
    // Selected before anything is measured, because both the expected text size and the layout
    // depend on the font in this context.
    CFont* old = dc.SelectObject(&font);
    const CSize text = dc.GetTextExtent(CString(L"Summary"));
    // The turned cases exchange width and height, which would prove nothing if the text were as
    // tall as it is wide.
    ASSERT_GT(text.cx, text.cy);
    struct Case
    {
        DWORD style;
        CSize size; // of the tab, margins included
    };
    const DWORD both = PROJECTBAR_ACTIVE | PROJECTBAR_TOP | PROJECTBAR_IMAGES | PROJECTBAR_TEXT;
    // The 4 is the margin of 2 on both sides, and the 3 is the space between image and text. That
    // space adds to the width when the two stand side by side and to the height when they are
    // stacked; across it, the larger of the two counts.
    const Case cases[] = {
        {both, CSize(16 + 3 + text.cx + 4, std::max<int>(16, text.cy) + 4)},
        {both | PROJECTBAR_IMAGE_RIGHT, CSize(16 + 3 + text.cx + 4, std::max<int>(16, text.cy) + 4)},
        {both | PROJECTBAR_IMAGE_ABOVE, CSize(std::max<int>(16, text.cx) + 4, 16 + 3 + text.cy + 4)},
        {both | PROJECTBAR_IMAGE_BELOW, CSize(std::max<int>(16, text.cx) + 4, 16 + 3 + text.cy + 4)},
        {PROJECTBAR_ACTIVE | PROJECTBAR_TOP | PROJECTBAR_TEXT, CSize(text.cx + 4, text.cy + 4)},
        // A quarter turn stands the text up: width and height change places.
        {PROJECTBAR_ACTIVE | PROJECTBAR_RIGHT | PROJECTBAR_TEXT | PROJECTBAR_TEXT_TURN1,
         CSize(text.cy + 4, text.cx + 4)},
        {PROJECTBAR_ACTIVE | PROJECTBAR_RIGHT | PROJECTBAR_TEXT | PROJECTBAR_TEXT_TURN3,
         CSize(text.cy + 4, text.cx + 4)},
        {PROJECTBAR_ACTIVE | PROJECTBAR_TOP | PROJECTBAR_TEXT | PROJECTBAR_TEXT_TURN2,
         CSize(text.cx + 4, text.cy + 4)},
    };
    for (const Case& c : cases) {
        bar = std::make_unique<CProjectBar>(L"Options Bar", c.style, owner.GetSafeHwnd());
        bar->AddScrollButtons();
        MakeSquares(bar->GetImages(), 16, 1);
        bar->AddItem(L"a", 0, L"Summary", nullptr, nullptr);
        // An image index outside the list counts as no image.
        bar->AddItem(L"b", 7, L"Summary", nullptr, nullptr);
        bar->Layout(&dc, CRect(0, 0, 2000, 2000));
        const CRect& tab = bar->GetItem(4)->m_rect;
        // Enough to tell the direction here, since the cases of this table lie either at the top
        // or at the right.
        const bool horizontal = (c.style & PROJECTBAR_TOP) != 0;
        EXPECT_EQ(horizontal ? tab.Width() : tab.Height(), horizontal ? c.size.cx : c.size.cy) << c.style;
        // The strip's thickness without its padding of 3 on both sides is the size of a tab across
        // the strip.
        const int thickness = horizontal ? bar->GetRect().Height() - 6 : bar->GetRect().Width() - 6;
        EXPECT_EQ(thickness, horizontal ? c.size.cy : c.size.cx) << c.style;
        // The tab whose image index 7 is outside the list of one image.
        const CRect& plain = bar->GetItem(5)->m_rect;
        const int along = horizontal ? plain.Width() : plain.Height();
        if (c.style & PROJECTBAR_IMAGES) {
            // Side by side, the space of 3 stays even though there is no image to separate from
            // the text. Stacked, it would lie across the strip and does not show in this length.
            const bool stacked = (c.style & (PROJECTBAR_IMAGE_ABOVE | PROJECTBAR_IMAGE_BELOW)) != 0;
            EXPECT_EQ(along, (stacked ? text.cx : text.cx + 3) + 4) << c.style;
        }
    }
    // The context is a member and outlives the local font, so the font must be out of it before
    // the test ends.
    dc.SelectObject(old);
}

TEST_F(ProjectBarTest, AnInactiveStripHasNoPlaceAndIgnoresTheMouse)
{
    // The style lacks PROJECTBAR_ACTIVE. The point 0,0 used below is the corner of the empty
    // rectangle, where a careless hit test would be most likely to find something.
    Make(3, PROJECTBAR_BOTTOM | PROJECTBAR_IMAGES);
    Layout(200);
    EXPECT_EQ(bar->GetRect(), CRect(0, 0, 0, 0));
    EXPECT_EQ(bar->OnMouseMove(CPoint(0, 0)), 0);
    EXPECT_EQ(bar->HitTest(CPoint(0, 0)), nullptr);
    EXPECT_EQ(bar->OnLButtonDown(CPoint(0, 0)), 0);
}

TEST_F(ProjectBarTest, ScrollButtonsMoveTheFirstTabAndKnowWhenToStop)
{
    // Each case starts with a new strip at its first tab and clicks the buttons in order. With 10
    // tabs, "Next10" aims at 14 but stops at 14 - 5 = 9, where the last five tabs fill the row.
    // With 30 tabs, "Next10", "Prev", "Prev", "Prev10" goes 14, 13, 12 and then stops at 4 instead
    // of 2. With three tabs or none, both directions are disabled from the start.
    struct Case
    {
        int tabs;
        std::vector<const wchar_t*> clicks;
        int first;
        int end;
        bool backDisabled;
        bool forwardDisabled;
    };
    // Five tabs fit whole (tabs are indexes 4 on).
    const Case cases[] = {
        {10, {}, 4, 9, true, false},
        {10, {L"Next"}, 5, 10, false, false},
        {10, {L"Next10"}, 9, 14, false, true},
        {10, {L"Next10", L"Next"}, 9, 14, false, true},
        {10, {L"Prev", L"Prev10"}, 4, 9, true, false},
        {30, {L"Next10"}, 14, 19, false, false},
        {30, {L"Next10", L"Next10", L"Prev10"}, 14, 19, false, false},
        {30, {L"Next", L"Next", L"Prev10"}, 4, 9, true, false},
        {30, {L"Next10", L"Prev", L"Prev", L"Prev10"}, 4, 9, true, false},
        {30, {L"Next10", L"Prev"}, 13, 18, false, false},
        {30, {L"Next10", L"Next10", L"Next10"}, 29, 34, false, true},
        {30, {L"Next10", L"Next10", L"Next", L"Prev10"}, 15, 20, false, false},
        {3, {L"Next"}, 4, 7, true, true},
        {0, {L"Next"}, 4, 4, true, true},
    };
    for (const Case& c : cases) {
        Make(c.tabs);
        Layout(200);
        std::wstring trail;
        for (const wchar_t* button : c.clicks) {
            trail += std::wstring(button) + L" ";
            // Read before the click, since the click itself can disable the button. In the case
            // "Next10", "Next" with 10 tabs, the second button is already disabled and its click
            // gives 0.
            const bool disabled = Find(button)->Has(PROJECTITEM_DISABLED);
            EXPECT_EQ(Click(button), disabled ? 0 : 2) << c.tabs << " " << trail;
        }
        EXPECT_EQ(bar->GetFirst(), c.first) << c.tabs << " " << trail;
        EXPECT_EQ(bar->GetEnd(), c.end) << c.tabs << " " << trail;
        EXPECT_EQ(Find(L"Prev10")->Has(PROJECTITEM_DISABLED), c.backDisabled) << trail;
        EXPECT_EQ(Find(L"Prev")->Has(PROJECTITEM_DISABLED), c.backDisabled) << trail;
        EXPECT_EQ(Find(L"Next")->Has(PROJECTITEM_DISABLED), c.forwardDisabled) << trail;
        EXPECT_EQ(Find(L"Next10")->Has(PROJECTITEM_DISABLED), c.forwardDisabled) << trail;
        // Without tabs there is no item at index 4 to look at.
        if (c.tabs > 0) {
            EXPECT_EQ(bar->GetItem(c.first)->m_rect.left, kFirstTabX) << "the first tab starts the row";
            EXPECT_TRUE(bar->GetItem(c.first)->Has(PROJECTITEM_SHOWN));
        }
        // The list is not cleared between the cases, so this also covers the ones before.
        EXPECT_TRUE(owner.commands.empty()) << "scrolling selects nothing";
    }
}

TEST_F(ProjectBarTest, AWiderStripPullsEarlierTabsBackIn)
{
    Make(10);
    Layout(200);
    // Click lays the strip out again at its default width of 200, the same as above.
    Click(L"Next10");
    ASSERT_EQ(bar->GetFirst(), 9);
    // Eight tabs take 8 * 20 + 7 = 167 pixels and nine would take 188, so the first tab moves back
    // from 9 to 14 - 8 = 6 to fill the room.
    Layout(270); // 180 pixels: eight tabs whole
    EXPECT_EQ(bar->GetFirst(), 6);
    EXPECT_EQ(bar->GetEnd(), 14);
    EXPECT_EQ(bar->GetItem(6)->m_rect.left, kFirstTabX);
    // Now 310 pixels are free and all ten tabs need only 209.
    Layout(400);
    EXPECT_EQ(bar->GetFirst(), 4);
    EXPECT_TRUE(Find(L"Prev")->Has(PROJECTITEM_DISABLED));
    EXPECT_TRUE(Find(L"Next")->Has(PROJECTITEM_DISABLED));
}

TEST_F(ProjectBarTest, HoverFollowsTheMouseOverShownItems)
{
    Make(10);
    Layout(200);
    struct Step
    {
        CPoint at;
        const wchar_t* hot; // null: nothing
        int result;
    };
    // The steps run in order on one strip, and the result is 1 whenever the hot item changes, also
    // when it changes to nothing. The step outside the strip gives 0 because the gap before it had
    // already cleared the hot item. The gap is the single pixel 107, as a rectangle's right edge
    // does not belong to it.
    const Step steps[] = {
        {CPoint(97, 87), L"t0", 1},    {CPoint(100, 90), L"t0", 0}, // the same tab: no change
        {CPoint(55, 87), L"Next", 1},                               // a scroll button is an item too
        {CPoint(107, 87), nullptr, 1},                              // the gap between two tabs
        {CPoint(50, 10), nullptr, 0},                               // outside the strip
        {CPoint(195, 87), L"t5", 1},                                // the clipped tab at the end is shown
        {CPoint(1, 87), nullptr, 1},                                // the padding
    };
    for (const Step& s : steps) {
        EXPECT_EQ(bar->OnMouseMove(s.at), s.result) << s.at.x << "," << s.at.y;
        CProjectItem* hot = bar->GetHot();
        if (s.hot) {
            ASSERT_NE(hot, nullptr) << s.at.x;
            EXPECT_EQ(std::wstring(hot->m_strId), s.hot);
            EXPECT_TRUE(hot->Has(PROJECTITEM_HOT));
        } else {
            EXPECT_EQ(hot, nullptr) << s.at.x;
        }
        int hotFlags = 0;
        // Counted over all items, since a flag left behind on an earlier item would not show in
        // GetHot.
        for (int i = 0; i < bar->GetItemCount(); ++i)
            hotFlags += bar->GetItem(i)->Has(PROJECTITEM_HOT) ? 1 : 0;
        EXPECT_EQ(hotFlags, s.hot ? 1 : 0) << "only one item is hot";
    }
    // A tab scrolled out of view is never hot.
    Click(L"Next10");
    // The point that hit "t0" before now hits "t5", because tab 9 has become the first of the row
    // and starts at x 87.
    EXPECT_EQ(bar->HitTest(CPoint(97, 87)), bar->GetItem(9));
}

TEST_F(ProjectBarTest, PressAndReleaseOnOneTabSelectsIt)
{
    Make(6);
    Layout(300);
    // Index 7 is "t3". The flag is set on the item directly and needs no new layout.
    bar->GetItem(7)->m_dwFlags |= PROJECTITEM_DISABLED;
    // All six tabs fit into the 210 free pixels, so selecting does not scroll and the points taken
    // for the table stay right through all steps.
    const auto tab = [&](int i) { return bar->GetItem(i)->m_rect.CenterPoint(); };
    enum Action
    {
        move,
        down,
        up
    };
    struct Step
    {
        Action action;
        CPoint at;
        int result;
        int current;
        std::vector<UINT> commands;
    };
    // 87 + 126 + 40 = 253, inside the strip but behind the last tab.
    const CPoint background(kFirstTabX + 6 * kStep + 40, 87);
    // No tab is current in a new strip, so the first selection sends no deactivation. A selection
    // is made on release, and only if press and release meet the same tab. A disabled tab still
    // becomes hot, which is why moving onto it gives 1 and pressing it 0.
    const Step steps[] = {
        {move, tab(4), 1, -1, {}},
        {down, tab(4), 1, -1, {}},
        {up, tab(4), 1, 4, {ID_PROJECTBAR_ITEM_ACTIVATED, ID_PROJECTBAR_ITEM_CHANGED}},
        {move, tab(5), 1, 4, {}},
        {down, tab(5), 1, 4, {}},
        {up,
         tab(5),
         1,
         5,
         {ID_PROJECTBAR_ITEM_DEACTIVATED, ID_PROJECTBAR_ITEM_ACTIVATED, ID_PROJECTBAR_ITEM_CHANGED}},
        // Pressed on one tab, released on another: nothing happens...
        {move, tab(4), 1, 5, {}},
        {down, tab(4), 1, 5, {}},
        {move, tab(6), 1, 5, {}},
        {up, tab(6), 0, 5, {}},
        // ...and the press is over: a press on the background and a release on the first tab select nothing.
        {move, background, 1, 5, {}},
        {down, background, 0, 5, {}},
        {move, tab(4), 1, 5, {}},
        {up, tab(4), 0, 5, {}},
        // A disabled tab takes no press.
        {move, tab(7), 1, 5, {}},
        {down, tab(7), 0, 5, {}},
        {up, tab(7), 0, 5, {}},
        // Pressing the current tab again notifies again.
        {move, tab(5), 1, 5, {}},
        {down, tab(5), 1, 5, {}},
        {up,
         tab(5),
         1,
         5,
         {ID_PROJECTBAR_ITEM_DEACTIVATED, ID_PROJECTBAR_ITEM_ACTIVATED, ID_PROJECTBAR_ITEM_CHANGED}},
    };
    int n = 0;
    for (const Step& s : steps) {
        // Each step is compared with its own notifications only.
        owner.commands.clear();
        int result = s.action == move   ? bar->OnMouseMove(s.at)
                     : s.action == down ? bar->OnLButtonDown(s.at)
                                        : bar->OnLButtonUp(s.at);
        EXPECT_EQ(result, s.result) << "step " << n;
        EXPECT_EQ(bar->GetCurrentIndex(), s.current) << "step " << n;
        EXPECT_EQ(owner.commands, s.commands) << "step " << n;
        // The flag must agree with the index on each item, scroll buttons included; with index -1
        // no item may carry it.
        for (int i = 0; i < bar->GetItemCount(); ++i)
            EXPECT_EQ(bar->GetItem(i)->Has(PROJECTITEM_CURRENT), i == s.current)
                << "step " << n << " item " << i;
        ++n;
    }
}

TEST_F(ProjectBarTest, TheSelectionWalkGoesOverTabsOnly)
{
    struct Case
    {
        int tabs;
        std::vector<int> disabled;
        int index;
        int direction;
        int current;
    };
    // Direction 0 tries the given tab alone, so a disabled one leaves nothing selected. With 1 or
    // -1 the walk goes on from tab to tab: from 5 with 5 and 6 disabled it reaches 7 going
    // forward. When all tabs are disabled it ends without a selection, and an index that is not a
    // tab's selects nothing in either direction.
    const Case cases[] = {
        {6, {}, 4, 0, 4},
        {6, {5, 6}, 5, 0, -1},
        {6, {5, 6}, 5, 1, 7},
        {6, {5, 6}, 6, -1, 4},
        {6, {9}, 9, 1, 4},     // forward from the last tab wraps to the first tab, not to "Prev10"
        {6, {4, 5}, 5, -1, 9}, // back from the first tab wraps to the last
        {6, {4, 5, 6, 7, 8, 9}, 6, 1, -1},
        {6, {4, 5, 6, 7, 8, 9}, 6, -1, -1},
        {6, {}, 2, 1, -1}, // a scroll button's index selects nothing
        {6, {}, 0, -1, -1},
        {6, {}, 10, 1, -1}, // past the items
        {6, {}, -1, 1, -1},
        {0, {}, 4, 1, -1},
    };
    for (const Case& c : cases) {
        Make(c.tabs);
        // Wide enough for all six tabs, so scrolling plays no part.
        Layout(400);
        for (int i : c.disabled)
            bar->GetItem(i)->m_dwFlags |= PROJECTITEM_DISABLED;
        owner.commands.clear();
        // Positive even when no tab could be selected, because the owner is still told of the
        // change.
        EXPECT_GT(bar->Select(c.index, c.direction), 0);
        EXPECT_EQ(bar->GetCurrentIndex(), c.current) << c.index << " " << c.direction;
        // The strip is new in each case and has no current tab to leave, hence no deactivation in
        // either list.
        const std::vector<UINT> expected =
            c.current >= 0 ? std::vector<UINT>{ID_PROJECTBAR_ITEM_ACTIVATED, ID_PROJECTBAR_ITEM_CHANGED}
                           : std::vector<UINT>{ID_PROJECTBAR_ITEM_CHANGED};
        EXPECT_EQ(owner.commands, expected) << c.index << " " << c.direction;
        for (int k = 0; k < PROJECTBAR_FIRST_TAB; ++k)
            EXPECT_FALSE(bar->GetItem(k)->Has(PROJECTITEM_CURRENT));
    }
}

TEST_F(ProjectBarTest, SelectingATabOutOfViewScrollsItIntoView)
{
    struct Case
    {
        std::vector<int> disabled;
        int index;
        int direction;
        int current;
    };
    // 30 tabs, five fit whole.
    const Case cases[] = {
        {{}, 25, 0, 25},
        {{}, 33, 0, 33},
        {{30, 31, 32, 33}, 30, 1, 4}, // wrapping back to the start scrolls back
        {{20, 21}, 21, -1, 19},
        {{}, 12, 1, 12},
    };
    for (const Case& c : cases) {
        Make(30);
        Layout(200);
        Click(L"Next10");
        Click(L"Next10");
        ASSERT_EQ(bar->GetFirst(), 24);
        for (int i : c.disabled)
            bar->GetItem(i)->m_dwFlags |= PROJECTITEM_DISABLED;
        // The result is 2 even for tab 25, which is whole in view from 24 on, because the row is
        // arranged anew round the selected tab.
        EXPECT_EQ(bar->Select(c.index, c.direction), 2) << c.index;
        ASSERT_EQ(bar->GetCurrentIndex(), c.current);
        Layout(200);
        // The shown flag alone would not do, as a clipped tab has it too; lying between first and
        // end means that the tab is whole.
        EXPECT_LE(bar->GetFirst(), c.current);
        EXPECT_LT(c.current, bar->GetEnd()) << "the current tab is whole in view";
        EXPECT_TRUE(bar->GetCurrentItem()->Has(PROJECTITEM_SHOWN));
    }
}

TEST_F(ProjectBarTest, EnsureCurrentVisibleCentresTheCurrentTab)
{
    Make(30);
    Layout(200);
    // The first and end indexes are right straight after the selection, without a layout in
    // between.
    bar->Select(25, 0);
    // Grown round tab 25 forward and back in turn: 25, 24, 26, 23, 27 fill 105 of the 110 pixels.
    EXPECT_EQ(bar->GetFirst(), 23);
    EXPECT_EQ(bar->GetEnd(), 28);
    // A 1 instead of 2: repeating the call on a settled row does not shift it again.
    EXPECT_EQ(bar->EnsureCurrentVisible(), 1) << "nothing left to move";
}

TEST_F(ProjectBarTest, SelectByIdTakesTheTabOrTheFirstThatCanBeSelected)
{
    struct Case
    {
        const wchar_t* id;
        std::vector<int> disabled;
        int current;
    };
    // "t3" is index 7, and when that is disabled the walk goes forward to 8. An unknown, empty or
    // null id starts at the first tab and walks forward in the same way, so with 4 disabled it
    // ends at 5. "Next" is the id of an item, but is treated like an unknown one.
    const Case cases[] = {
        {L"t3", {}, 7},      {L"t3", {7}, 8}, // a disabled tab passes on to the next one
        {L"nothing", {}, 4}, {L"", {}, 4},
        {nullptr, {4}, 5},   {L"Next", {}, 4}, // scroll buttons are not tabs
    };
    for (const Case& c : cases) {
        Make(6);
        Layout(400);
        for (int i : c.disabled)
            bar->GetItem(i)->m_dwFlags |= PROJECTITEM_DISABLED;
        EXPECT_GT(bar->SelectById(c.id), 0);
        EXPECT_EQ(bar->GetCurrentIndex(), c.current) << (c.id ? c.id : L"(null)");
    }
}

TEST_F(ProjectBarTest, WithoutAnOwnerNothingIsSelectedOrSent)
{
    bar = std::make_unique<CProjectBar>(L"View Bar", kBottomImages, nullptr);
    bar->AddScrollButtons();
    bar->AddItem(L"a", -1, L"", nullptr, nullptr);
    Layout(300);
    // A 0 here differs from a selection that finds no tab, which still gives a positive result
    // when there is an owner.
    EXPECT_EQ(bar->Select(4, 1), 0);
    EXPECT_EQ(bar->SelectById(L"a"), 0);
    EXPECT_EQ(bar->GetCurrentIndex(), -1);
    EXPECT_FALSE(bar->GetItem(4)->Has(PROJECTITEM_CURRENT));
}

TEST_F(ProjectBarTest, TheOldTabIsStillCurrentWhileItsDeactivationIsHandled)
{
    // Notes which tab the strip calls current at the moment of each notification, then passes the
    // command on so that it is recorded as usual.
    struct Watcher : RecordingOwner
    {
        CProjectBar* strip = nullptr;
        std::vector<int> currentAt;
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
        {
            currentAt.push_back(strip->GetCurrentIndex());
            return RecordingOwner::OnCommand(wParam, lParam);
        }
    } watcher;
    ASSERT_TRUE(watcher.Make());
    Make(4, kBottomImages, watcher.GetSafeHwnd());
    // Must be set before the first selection, because the handler reads the current index through
    // it.
    watcher.strip = bar.get();
    Layout(400);
    bar->Select(4, 0);
    // Drops what the first selection noted, so that only the change from 4 to 6 is compared.
    watcher.currentAt.clear();
    bar->Select(6, 0);
    EXPECT_EQ(watcher.commands.back(), UINT(ID_PROJECTBAR_ITEM_CHANGED));
    // The deactivation still sees 4; the activation and the closing change notice see 6. The list
    // is complete as soon as Select returns, so the owner is called during the selection and not
    // later.
    EXPECT_EQ(watcher.currentAt, (std::vector<int>{4, 6, 6}));
    // The watcher is local and would be gone before TearDown removes the strip, so the strip is
    // removed here first.
    bar.reset();
    watcher.DestroyWindow();
}

} // namespace
