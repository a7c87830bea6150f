// The list control: page bounds and every scroll request; selection by Sel, keys and clicks (single,
// Shift, Ctrl); insertion and deletion with the subclass kept in step; header drags and their cursors;
// auto-scrolling that ends with the button; the modal pop-up; what is painted.

#include "support/ControlShots.h"
#include "support/CtrlkitStarted.h"
#include "support/TopWindow.h"

#include <afx/CBrush.h>
#include <ctrlkit/CCLListControl.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/input.h>
#include <platform/sysmetrics.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::testing::MouseDown;
using platform::testing::MouseMove;
using platform::testing::MouseUp;
using platform::testing::PumpUntilIdle;
using platform::testing::ReadClientPixel;
using Cells = std::vector<std::pair<long, long>>;

// Fill colours that OnDrawItem uses and the paint test reads back. They must differ from each
// other and from the system colours of headers and grid.
const COLORREF kSelected = RGB(0, 0, 160);
const COLORREF kCell = RGB(250, 250, 235);

// A list that records what the control tells its subclass, so that tests can compare whole
// sequences of calls. The using declarations open protected members to the tests.
class TestList : public CCLListControl
{
public:
    using CCLListControl::CheckTop;
    using CCLListControl::GetBottom;
    using CCLListControl::GetLeft;
    using CCLListControl::GetRight;
    using CCLListControl::GetRowNeighbour;
    using CCLListControl::GetTop;
    using CCLListControl::ScrollShift;
    using CCLListControl::SetLeft;
    using CCLListControl::SetTop;
    // These return the stored state, while GetTop and GetBottom compute a page bound for a given
    // index without moving the list. Bottom and Right are exclusive, and count + 1 when the last
    // row or column is fully shown.
    long Top() const { return m_nTop; }
    long Bottom() const { return m_nBottom; }
    long Left() const { return m_nLeft; }
    long Right() const { return m_nRight; }
    long ResizedRow() const { return m_nResizedRow; }
    long ResizedCol() const { return m_nResizedCol; }

    BOOL Make(CWnd* parent, const CRect& rect, DWORD style = WS_CHILD | WS_VISIBLE)
    {
        return Create(style, rect, parent, 3);
    }
    // Keeps the control's own order, so comparisons check the order of the cells as well as which
    // are selected.
    Cells Selection() const
    {
        Cells out;
        for (long i = 0; i < GetSelCount(); ++i) {
            long r, c;
            GetSel(i, r, c);
            out.emplace_back(r, c);
        }
        return out;
    }

    void OnDrawItem(CDC* pDC, CRect& rect, long row, long col, BOOL selected, LONG_PTR value,
                    UINT_PTR extra) override
    {
        ++drawn;
        CRect inner = rect;
        // Leaves the right column and the bottom row of pixels unfilled, because the grid lines
        // lie there.
        inner.DeflateRect(0, 0, 1, 1);
        pDC->FillSolidRect(&inner, selected ? kSelected : kCell);
        CString text;
        text.Format(L"%ld:%ld", row, col);
        pDC->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        pDC->DrawText(text, -1, &inner, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    void OnSelItem(long row, long col, BOOL selected) override
    {
        // Turned into a true bool, so any non-zero BOOL compares equal to the expected true.
        sels.push_back({row, col, selected != FALSE});
    }
    void OnKeyItem(long row, long col, long key) override { keys.push_back({row, col, key}); }
    void OnInsertRow(long index) override { events.push_back("insert row " + std::to_string(index)); }
    void OnInsertCol(long index) override { events.push_back("insert col " + std::to_string(index)); }
    void OnDeleteRow(long index) override
    {
        // The count at the time of the call is recorded too: "delete row 1 of 3" shows that the
        // row is still in the list when the subclass hears of it.
        events.push_back("delete row " + std::to_string(index) + " of " + std::to_string(GetRowCount()));
    }
    void OnDeleteCol(long index) override
    {
        events.push_back("delete col " + std::to_string(index) + " of " + std::to_string(GetColCount()));
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_KICKIDLE arrives when a modal loop has run out of messages, so a script set before
        // Popup runs once the loop is up.
        if (message == WM_KICKIDLE && script) {
            // The script is moved out and cleared before it runs, since it may cause further idle
            // messages and would otherwise be started again from within itself.
            auto run = std::move(script);
            script = nullptr;
            run();
        }
        return CCLListControl::WindowProc(message, wParam, lParam);
    }

    struct SelEvent
    {
        long row, col;
        bool selected;
        bool operator==(const SelEvent& o) const
        {
            return row == o.row && col == o.col && selected == o.selected;
        }
    };
    struct KeyEvent
    {
        long row, col, key;
        bool operator==(const KeyEvent& o) const { return row == o.row && col == o.col && key == o.key; }
    };
    int drawn = 0;
    std::vector<SelEvent> sels;
    std::vector<KeyEvent> keys;
    std::vector<std::string> events;
    std::function<void()> script; // run once inside a modal loop
};

class Top : public TopWindow
{
};

class ListControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        ASSERT_TRUE(top.Make(CRect(0, 0, 640, 480)));
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // A test may have destroyed the list already. When it exists it goes before its parent.
        if (list.GetSafeHwnd())
            list.DestroyWindow();
        top.DestroyWindow();
        PumpUntilIdle();
    }
    // rows x cols cells of 20 x 60 pixels, without headers unless asked, in a window whose page is
    // pageHeight high.
    void MakeGrid(long rows, long cols, int pageHeight = 100, long style = 0, int width = 300)
    {
        // Removes the low 16 style bits and adds the wanted ones, so the grid starts from exactly
        // the style given and not from the control's defaults.
        list.ModifyControlStyle(0xFFFF, style);
        for (long c = 0; c < cols; ++c)
            list.InsertCol(c, (L"C" + std::to_wstring(c)).c_str(), 4, 60);
        for (long r = 0; r < rows; ++r)
            list.InsertRow(r, (L"R" + std::to_wstring(r)).c_str(), 1, 20);
        // The header takes its height from the window, so the window grows by it and the rows keep
        // a page of pageHeight.
        const int extra = (style & CCLListControl::lcColHeader) && cols > 0 ? ctrlkitData.cyMenu : 0;
        ASSERT_TRUE(list.Make(&top, CRect(10, 10, 10 + width, 10 + pageHeight + extra)));
        PumpUntilIdle();
    }
    void Key(UINT vk) { list.SendMessage(WM_KEYDOWN, vk, 0); }
    // The modifier reaches the list as key messages of its own. The release at the end is needed,
    // or later keys would still count as modified.
    void KeyWith(UINT modifier, UINT vk)
    {
        list.SendMessage(WM_KEYDOWN, modifier, 0);
        list.SendMessage(WM_KEYDOWN, vk, 0);
        list.SendMessage(WM_KEYUP, modifier, 0);
    }
    // A click that is never taken for the second half of a double click.
    void Click(CWnd& w, int x, int y, UINT keys = 0)
    {
        // A click in a far corner of the top window, outside the list, comes in between, so two
        // clicks on the same cell do not pair up as a double click.
        MouseDown(top, 630, 470);
        MouseUp(top, 630, 470);
        MouseDown(w, x, y, platform::testing::MouseButton::Left, keys);
        MouseUp(w, x, y, platform::testing::MouseButton::Left, keys);
        PumpUntilIdle();
    }

    // Members are constructed in order and destroyed in reverse, so this one is there before the
    // windows and outlives them. It must stay first.
    CtrlkitStartedFirst started;
    Top top;
    TestList list;
};

TEST_F(ListControlTest, PageBoundsOfAPageOfFiveRows)
{
    MakeGrid(30, 4);
    // Rows of 20 in a page of 100: from row 4 the rows 4 to 8 are shown, and the exclusive bottom
    // is 9. GetTop is the inverse and gives 4 for 9.
    EXPECT_EQ(list.GetBottom(4), 9);
    EXPECT_EQ(list.GetTop(9), 4);
    EXPECT_EQ(list.GetTop(10), 5);
    EXPECT_EQ(list.GetTop(0), 0);
    EXPECT_EQ(list.GetBottom(29), 31) << "the last row fully shown: count + 1";
    EXPECT_EQ(list.GetTop(31), list.GetTop(list.GetRowCount() + 1));
    EXPECT_EQ(list.GetBottom(list.GetTop(31)), 31) << "the last page ends with the last row";
    EXPECT_EQ(list.GetRowNeighbour(0), 0);
    // The argument is a pixel offset from the first row, not from the top of the page: 45 = 2 x 20
    // + 5 lies in row 2, and 599 is the last pixel of row 29.
    EXPECT_EQ(list.GetRowNeighbour(45), 2);
    EXPECT_EQ(list.GetRowNeighbour(599), 29);
    list.SetTop(7);
    EXPECT_EQ(list.GetRowNeighbour(600), 7) << "past the end: top";
    list.SetTop(30);
    EXPECT_EQ(list.Top(), 7) << "an index past the rows is ignored";
    list.SetTop(-1);
    EXPECT_EQ(list.Top(), 7);
    // Neither refused call touched the bottom, which still belongs to top 7: 7 + 5 = 12.
    EXPECT_EQ(list.Bottom(), 12);
    // Columns alike: five columns of 60 in a page of 300.
    EXPECT_EQ(list.GetRight(0), 5) << "four columns fit: count + 1";
}

TEST_F(ListControlTest, EveryScrollRequest)
{
    MakeGrid(30, 4);
    // Asked of the list instead of written out, since count + 1 as the bottom stands for the last
    // page.
    const long last = list.GetTop(31);
    // A page down makes the last visible row the first: from 10 the page shows 10 to 14, so the
    // new top is 14. A page up has no such overlap and goes from 10 to 5. Both stop at the ends: 3
    // gives 0, and 24 gives the last page.
    struct
    {
        long from;
        UINT code;
        long want;
    } cases[] = {
        {10, SB_LINEUP, 9},         {0, SB_LINEUP, 0},      {10, SB_LINEDOWN, 11},
        {last, SB_LINEDOWN, last},  {10, SB_PAGEUP, 5},     {3, SB_PAGEUP, 0},
        {0, SB_PAGEUP, 0},          {10, SB_PAGEDOWN, 14},  {24, SB_PAGEDOWN, last},
        {last, SB_PAGEDOWN, last},  {10, SB_TOP, 0},        {10, SB_BOTTOM, last},
        {10, SB_THUMBPOSITION, 10}, {10, SB_ENDSCROLL, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " code " << c.code);
        // Each case sets its own start, so the order of the cases does not matter.
        list.SetTop(c.from);
        list.SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, 0), 0);
        EXPECT_EQ(list.Top(), c.want);
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        list.GetScrollInfo(SB_VERT, &si, SIF_RANGE | SIF_PAGE | SIF_POS);
        // The bar counts in pixels, and its maximum is inclusive: 30 rows x 20 = 600 gives 599.
        EXPECT_EQ(si.nMax, 599);
        EXPECT_EQ(si.nPage, 100u);
        // The highest position is range minus page, 600 - 100 = 500, even if the top row's own
        // offset were larger.
        EXPECT_EQ(si.nPos, std::min(20 * c.want, 500L)) << "the bar keeps its thumb inside the track";
    }
    // Sideways the same, by columns: eight columns of 60 in a page of 300.
    for (long c = 4; c < 8; ++c)
        list.InsertCol(c, L"", 4, 60);
    // The added columns fill the page: 300 / 60 = 5 are shown, and Right is the exclusive bound 5,
    // no longer count + 1.
    EXPECT_EQ(list.Right(), 5);
    list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    EXPECT_EQ(list.Left(), 1);
    list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), 0);
    // From column 1 a page would put column 5 first, leaving room after column 7, so the list
    // stops at the last page, whose bound is 8 + 1.
    EXPECT_EQ(list.Left(), list.GetLeft(9));
    list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
    EXPECT_EQ(list.Left(), 0);
}

TEST_F(ListControlTest, TheThumbScrollsToTheRowItPointsAt)
{
    list.ModifyControlStyle(0xFFFF, 0);
    for (long r = 0; r < 30; ++r)
        list.InsertRow(r, L"", 1, 20);
    list.InsertCol(0, L"", 1, 60);
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    // The window is created with its scroll bar, so the client area read below already excludes it
    // and the bar begins at client.right.
    ASSERT_TRUE(list.Make(&top, CRect(10, 10, 310, 110), WS_CHILD | WS_VISIBLE | WS_VSCROLL));
    PumpUntilIdle();
    CRect client;
    list.GetClientRect(&client);
    ASSERT_EQ(client.Height(), 100);
    const int x = client.right + bar / 2;
    const int arrow = ::GetSystemMetrics(SM_CYVSCROLL);
    // Just below the upper arrow is the start of the thumb while the list is at the top.
    MouseDown(list, x, arrow + 2);
    // Moves in small steps and goes 30 pixels past the bottom, so the thumb is sure to reach the
    // end of its track.
    for (int y = arrow + 2; y < client.bottom + 30; y += 7)
        MouseMove(list, x, y, MK_LBUTTON);
    MouseUp(list, x, client.bottom + 30);
    PumpUntilIdle();
    EXPECT_EQ(list.Top(), list.GetRowNeighbour(500)) << "the end of the track: 500 of 600 pixels";
    EXPECT_EQ(list.Top(), 25);
}

TEST_F(ListControlTest, AListThatFitsDoesNotScrollAndEnlargingFillsTheLastPage)
{
    MakeGrid(3, 2);
    // Three rows need 60 of 100 pixels, so the last row is fully shown and the bottom is 3 + 1.
    EXPECT_EQ(list.Bottom(), 4);
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(list.Top(), 0);
    list.DestroyWindow();

    TestList big;
    big.ModifyControlStyle(0xFFFF, 0);
    big.InsertCol(0, L"", 1, 60);
    for (long r = 0; r < 30; ++r)
        big.InsertRow(r, L"", 1, 20);
    ASSERT_TRUE(big.Make(&top, CRect(10, 10, 310, 110)));
    big.SetTop(20);
    EXPECT_EQ(big.Bottom(), 25);
    // The page now holds 20 rows. Staying at top 20 would show ten rows and an empty half, so the
    // list has to scroll back.
    big.SetWindowPos(nullptr, 0, 0, 300, 400, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(big.Bottom(), 31);
    EXPECT_LT(big.Top(), 20) << "scrolled back";
    EXPECT_EQ(big.Top(), big.GetTop(31)) << "no empty page after the last row";
    big.DestroyWindow();
}

TEST_F(ListControlTest, SelSingleExtendAndToggle)
{
    MakeGrid(6, 5, 120);
    // A new grid starts with cell (0, 0) selected, not with an empty selection.
    EXPECT_EQ(list.Selection(), (Cells{{0, 0}}));
    list.Sel(2, 1, 0);
    EXPECT_EQ(list.Selection(), (Cells{{2, 1}}));
    list.Sel(3, 3, CCLListControl::selExtend);
    EXPECT_EQ(list.Selection(), (Cells{{3, 3}})) << "single selection: extend is a move";

    // Adds the style and removes nothing; the list can change its selection mode while its window
    // exists.
    list.ModifyControlStyle(0, CCLListControl::lcMultiSel);
    list.Sel(1, 1, 0);
    list.sels.clear();
    list.Sel(3, 3, CCLListControl::selExtend);
    // From the (3, 3) corner towards the anchor, row by row, the anchor last and current.
    const Cells rect{{3, 3}, {3, 2}, {3, 1}, {2, 3}, {2, 2}, {2, 1}, {1, 3}, {1, 2}, {1, 1}};
    EXPECT_EQ(list.Selection(), rect);
    EXPECT_EQ(list.GetCurRow(), 1);
    EXPECT_EQ(list.GetCurCol(), 1);
    EXPECT_EQ(list.sels.size(), 9u);
    // The calls to the subclass come in selection order, beginning at the corner farthest from the
    // anchor.
    EXPECT_TRUE(list.sels.front() == (TestList::SelEvent{3, 3, true}));
    list.Sel(1, 1, CCLListControl::selExtend);
    EXPECT_EQ(list.Selection(), rect) << "extending to the current cell changes nothing";

    // The anchor (1, 1) has not moved, so the earlier rectangle is dropped and a new one spans
    // rows 0 to 1 and columns 1 to 4, eight cells.
    list.Sel(0, 4, CCLListControl::selExtend);
    EXPECT_EQ(list.Selection(), (Cells{{0, 4}, {0, 3}, {0, 2}, {0, 1}, {1, 4}, {1, 3}, {1, 2}, {1, 1}}));

    list.Sel(4, 0, 0);
    list.sels.clear();
    list.Sel(5, 4, CCLListControl::selToggle);
    list.Sel(4, 0, CCLListControl::selToggle);
    EXPECT_EQ(list.Selection(), (Cells{{5, 4}}));
    list.Sel(5, 4, CCLListControl::selToggle);
    EXPECT_EQ(list.Selection(), (Cells{{5, 4}})) << "the only cell stays";
    // Two entries for three toggles: the one that would have emptied the selection is refused
    // without telling the subclass.
    EXPECT_EQ(list.sels, (std::vector<TestList::SelEvent>{{5, 4, true}, {4, 0, false}}));

    list.sels.clear();
    list.Sel(5, 0, CCLListControl::selToggle);
    list.Sel(2, 2, 0);
    // A plain selection first deselects the old cells in the order they were selected, then
    // reports the new one.
    EXPECT_EQ(list.sels,
              (std::vector<TestList::SelEvent>{{5, 0, true}, {5, 4, false}, {5, 0, false}, {2, 2, true}}));
}

TEST_F(ListControlTest, ArrowsWrapAndPagesFollowThePage)
{
    MakeGrid(30, 4);
    // Cell and top before the key, then cell and top expected after it. Page Down goes to the last
    // visible row first (11 to 14 with top 10), and from there by a full page (14 to 19, top 15).
    // Left and Right wrap within the row. The last case begins with the cell above the page, and
    // the list scrolls to row 3 to show it.
    struct
    {
        long row, col, top;
        UINT modifier, key;
        long wantRow, wantCol, wantTop;
    } cases[] = {
        {0, 1, 0, 0, VK_UP, 29, 1, 25},
        {29, 1, 26, 0, VK_DOWN, 0, 1, 0},
        {5, 3, 5, 0, VK_RIGHT, 5, 0, 5},
        {5, 0, 5, 0, VK_LEFT, 5, 3, 5},
        {5, 2, 5, 0, VK_LEFT, 5, 1, 5},
        {10, 0, 10, 0, VK_PRIOR, 5, 0, 5},
        {12, 0, 10, 0, VK_PRIOR, 10, 0, 10},
        {11, 0, 10, 0, VK_NEXT, 14, 0, 10},
        {14, 0, 10, 0, VK_NEXT, 19, 0, 15},
        {14, 2, 10, 0, VK_DOWN, 15, 2, 11},
        {12, 2, 10, VK_CONTROL, VK_PRIOR, 0, 2, 0},
        {12, 2, 10, VK_CONTROL, VK_NEXT, 29, 2, 25},
        {12, 2, 10, VK_CONTROL, VK_HOME, 12, 0, 10},
        {12, 1, 10, VK_CONTROL, VK_END, 12, 3, 10},
        {12, 2, 10, 0, VK_HOME, 12, 0, 10},
        {12, 1, 10, 0, VK_END, 12, 3, 10},
        {3, 1, 10, 0, VK_RIGHT, 3, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.row << "," << c.col << " key " << c.key);
        list.Sel(c.row, c.col, 0);
        // Set after Sel, so the case starts from its own top whatever Sel did to the scroll
        // position.
        list.SetTop(c.top);
        list.keys.clear();
        if (c.modifier)
            KeyWith(c.modifier, c.key);
        else
            Key(c.key);
        EXPECT_EQ(list.Selection(), (Cells{{c.wantRow, c.wantCol}}));
        EXPECT_EQ(list.Top(), c.wantTop);
        ASSERT_FALSE(list.keys.empty());
        // The last entry is compared because the modifier is sent as a key of its own before it.
        // The cell reported is the one after the move.
        EXPECT_TRUE(list.keys.back() == (TestList::KeyEvent{c.wantRow, c.wantCol, static_cast<long>(c.key)}));
    }
}

TEST_F(ListControlTest, ShiftExtendsInMultipleSelection)
{
    MakeGrid(10, 4, 200, CCLListControl::lcMultiSel);
    list.Sel(2, 1, 0);
    KeyWith(VK_SHIFT, VK_DOWN);
    EXPECT_EQ(list.Selection(), (Cells{{3, 1}, {2, 1}}));
    // The current cell remains the anchor in row 2, although the selection has grown to row 3.
    EXPECT_EQ(list.GetCurRow(), 2);
    // Shift stays down across two keys here. Right then targets (2, 2), and the rectangle from the
    // anchor (2, 1) replaces the column that Down had built.
    list.SendMessage(WM_KEYDOWN, VK_SHIFT, 0);
    Key(VK_DOWN);
    Key(VK_RIGHT);
    list.SendMessage(WM_KEYUP, VK_SHIFT, 0);
    EXPECT_EQ(list.Selection(), (Cells{{2, 2}, {2, 1}})) << "Right extends from the smallest selected row";
    list.Sel(0, 0, 0);
    KeyWith(VK_SHIFT, VK_UP);
    KeyWith(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(list.Selection(), (Cells{{0, 0}})) << "Shift at the edge does not wrap";
    Key(VK_DOWN);
    EXPECT_EQ(list.Selection(), (Cells{{1, 0}})) << "without Shift a move";
}

TEST_F(ListControlTest, KeysOnAnEmptyListDoNothing)
{
    MakeGrid(0, 0);
    for (UINT k : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END})
        Key(k);
    // The selection stays (0, 0) although no such cell exists, so code that uses it must check the
    // counts first.
    EXPECT_EQ(list.Selection(), (Cells{{0, 0}}));
    EXPECT_EQ(list.keys.size(), 8u) << "each key still reported";
    list.InsertCol(0, L"", 1, 60);
    for (UINT k : {VK_UP, VK_NEXT, VK_END})
        Key(k);
    EXPECT_EQ(list.Selection(), (Cells{{0, 0}})) << "a column but no rows";
}

TEST_F(ListControlTest, ClicksWithShiftAndCtrl)
{
    MakeGrid(6, 4, 120, CCLListControl::lcMultiSel);
    CRect cell;
    // Works out the centre from the item rectangle, and leaves that rectangle in the captured
    // cell.
    auto centre = [&](long r, long c) {
        list.GetItemRect(r, c, cell);
        return cell.CenterPoint();
    };
    CPoint p = centre(1, 1);
    Click(list, p.x, p.y);
    EXPECT_EQ(list.Selection(), (Cells{{1, 1}}));
    p = centre(1, 1);
    Click(list, p.x, p.y, MK_CONTROL);
    EXPECT_EQ(list.Selection(), (Cells{{1, 1}})) << "Ctrl+click on the only selected cell keeps it";
    p = centre(3, 2);
    Click(list, p.x, p.y, MK_CONTROL);
    EXPECT_EQ(list.Selection(), (Cells{{1, 1}, {3, 2}}));
    EXPECT_EQ(list.GetCurRow(), 3);
    p = centre(4, 2);
    Click(list, p.x, p.y, MK_SHIFT);
    // Shift extends from the current cell (3, 2), set by the Ctrl+click, and drops (1, 1).
    EXPECT_EQ(list.Selection(), (Cells{{4, 2}, {3, 2}}));
    SaveWindowShot(list, "listcontrol-multiple");
    EXPECT_EQ(CWnd::GetCapture(), nullptr) << "a cell press lets the mouse go with the button";
}

TEST_F(ListControlTest, InsertionGoesWhereTheIndexSaysAndTellsWhereItWent)
{
    list.ModifyControlStyle(0xFFFF, 0);
    // Index -1 and an index past the end both append, and the event carries the index really used.
    // The order grows as a, ab, abc, adbc, adbec, adbecf.
    struct
    {
        long index;
        const wchar_t* text;
        const char* event;
    } rows[] = {
        {0, L"a", "insert row 0"}, {-1, L"b", "insert row 1"}, {100, L"c", "insert row 2"},
        {1, L"d", "insert row 1"}, {3, L"e", "insert row 3"},  {5, L"f", "insert row 5"},
    };
    for (const auto& r : rows)
        list.InsertRow(r.index, r.text, 1, 20);
    std::vector<std::string> want;
    for (const auto& r : rows)
        want.push_back(r.event);
    EXPECT_EQ(list.events, want);
    std::wstring order;
    for (long i = 0; i < list.GetRowCount(); ++i)
        order += static_cast<const wchar_t*>(list.GetRowText(i));
    EXPECT_EQ(order, L"adbecf");

    list.events.clear();
    list.InsertCol(-1, L"x", 1, 60);
    list.InsertCol(7, L"y", 1, 60);
    list.InsertCol(0, L"z", 1, 60);
    // Index 7 in a list of one column becomes 1, and z then goes in front, so the order is z, x,
    // y.
    EXPECT_EQ(list.events, (std::vector<std::string>{"insert col 0", "insert col 1", "insert col 0"}));
    EXPECT_EQ(list.GetColText(0), CString(L"z"));
    EXPECT_EQ(list.GetColText(2), CString(L"y"));
}

TEST_F(ListControlTest, DeletionTellsTheSubclassFirst)
{
    MakeGrid(3, 2, 100, CCLListControl::lcMultiSel);
    list.Sel(1, 1, 0);
    list.Sel(2, 1, CCLListControl::selToggle);
    list.events.clear();
    list.DeleteRow(1);
    EXPECT_EQ(list.events, (std::vector<std::string>{"delete row 1 of 3"}));
    // Of (1, 1) and (2, 1) the first is kept by index, so it now refers to the row that was row 2
    // before the deletion.
    EXPECT_EQ(list.Selection(), (Cells{{1, 1}})) << "cut down to its first element";
    EXPECT_EQ(list.GetRowText(1), CString(L"R2"));
    list.InsertRow(-1, L"R3", 1, 20);
    list.events.clear();
    list.DeleteAllRows();
    // The index rises while the count stays at 3: the subclass hears of each row before the list
    // takes any away.
    EXPECT_EQ(list.events,
              (std::vector<std::string>{"delete row 0 of 3", "delete row 1 of 3", "delete row 2 of 3"}));
    EXPECT_EQ(list.GetRowCount(), 0);
    EXPECT_EQ(list.Top(), 0);
    EXPECT_EQ(list.Bottom(), 0);
    list.events.clear();
    list.DeleteAllCols();
    EXPECT_EQ(list.events, (std::vector<std::string>{"delete col 0 of 2", "delete col 1 of 2"}));
}

TEST_F(ListControlTest, HeaderDragsSizeRowsAndColumns)
{
    const long style = CCLListControl::lcRowHeader | CCLListControl::lcColHeader |
                       CCLListControl::lcSizeRows | CCLListControl::lcSizeCols | CCLListControl::lcHorzGrid |
                       CCLListControl::lcVertGrid;
    MakeGrid(6, 4, 120, style, 400);
    const int rowW = list.GetRowWidth(), colH = list.GetColHeight();
    ASSERT_EQ(rowW, 63);
    ASSERT_EQ(colH, ctrlkitData.cyMenu);
    SaveWindowShot(list, "listcontrol-headers");

    // Column 1's right edge, dragged far to the left: 5 pixels at least.
    const int edge = rowW + 120;
    MouseMove(list, edge, colH / 2);
    PumpUntilIdle();
    EXPECT_EQ(::GetCursor(), ctrlkitData.hcurSplitColumn);
    // Pressed slightly beside the edge: the grab zone is wider than one pixel, and the distance is
    // kept during the drag. Moving to edge - 30 is a shift of -32 from the press, so the width is
    // 60 - 32 = 28.
    MouseDown(list, edge + 2, colH / 2);
    PumpUntilIdle();
    EXPECT_EQ(list.ResizedCol(), 1);
    EXPECT_EQ(CWnd::GetCapture(), &list);
    MouseMove(list, edge - 30, colH / 2, MK_LBUTTON);
    PumpUntilIdle();
    EXPECT_EQ(list.GetColWidth(1), 28) << "pressed 2 pixels right of the edge";
    MouseMove(list, 0, colH / 2, MK_LBUTTON);
    PumpUntilIdle();
    EXPECT_EQ(list.GetColWidth(1), 5);
    MouseUp(list, 0, colH / 2);
    PumpUntilIdle();
    EXPECT_EQ(list.ResizedCol(), -1);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // Row 2's lower edge in the row header.
    const int rowEdge = colH + 60;
    MouseMove(list, 10, rowEdge);
    PumpUntilIdle();
    EXPECT_EQ(::GetCursor(), ctrlkitData.hcurSplitRow);
    MouseDown(list, 10, rowEdge);
    MouseMove(list, 10, rowEdge + 15, MK_LBUTTON);
    MouseUp(list, 10, rowEdge + 15);
    PumpUntilIdle();
    EXPECT_EQ(list.GetRowHeight(2), 35);

    // The row header's width, in the column header; the column header's height, in the row header.
    MouseDown(list, rowW, colH / 2);
    MouseMove(list, rowW + 40, colH / 2, MK_LBUTTON);
    MouseUp(list, rowW + 40, colH / 2);
    MouseDown(list, 10, colH);
    MouseMove(list, 10, colH + 12, MK_LBUTTON);
    MouseUp(list, 10, colH + 12);
    PumpUntilIdle();
    EXPECT_EQ(list.GetRowWidth(), rowW + 40);
    EXPECT_EQ(list.GetColHeight(), colH + 12);

    // A drag whose capture is taken away keeps the size it started with.
    const int edge0 = list.GetRowWidth() + 60;
    MouseDown(list, edge0, 5);
    MouseMove(list, edge0 + 50, 5, MK_LBUTTON);
    PumpUntilIdle();
    EXPECT_EQ(list.GetColWidth(0), 110);
    // Taking the capture notifies the list at once, so the old width of 60 is back before messages
    // are pumped.
    top.SetCapture();
    EXPECT_EQ(list.GetColWidth(0), 60);
    EXPECT_EQ(list.ResizedCol(), -1);
    ::ReleaseCapture();
    // Releases the button that the interrupted drag left pressed, so the next test starts with it
    // up.
    MouseUp(top, 1, 1);
    PumpUntilIdle();
}

TEST_F(ListControlTest, AutoScrollRunsWhileTheButtonIsHeldAndStopsWithIt)
{
    MakeGrid(40, 2);
    CRect cell;
    list.GetItemRect(2, 0, cell);
    MouseDown(list, cell.CenterPoint().x, cell.CenterPoint().y);
    PumpUntilIdle();
    EXPECT_EQ(CWnd::GetCapture(), &list) << "a cell press holds the mouse";
    // The page is 100 high, so y = 140 is outside. The mouse then rests, and further scrolling has
    // to come from the list itself.
    MouseMove(list, cell.CenterPoint().x, 140, MK_LBUTTON); // below the window
    PumpUntilIdle();
    ASSERT_TRUE(PumpUntil([&] { return list.Top() >= 3; })) << "scrolls while the mouse rests below";
    // The bottom is exclusive and may be count + 1 on the last page, so it is capped at the row
    // count before taking 1.
    EXPECT_EQ(list.GetCurRow(), std::min(list.Bottom(), list.GetRowCount()) - 1)
        << "the row brought into view";
    MouseUp(list, cell.CenterPoint().x, 140);
    PumpUntilIdle();
    const long stopped = list.Top();
    // Pumps for a while so that a scroll still pending would have time to move the list.
    platform::testing::PumpFor(400);
    EXPECT_EQ(list.Top(), stopped) << "released outside the window, the scrolling stops";
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // A press whose capture is taken away stops as well, though the button is still down.
    list.GetItemRect(list.Top(), 0, cell);
    MouseDown(list, cell.CenterPoint().x, cell.CenterPoint().y + 1);
    PumpUntilIdle();
    MouseMove(list, cell.CenterPoint().x, 140, MK_LBUTTON);
    PumpUntilIdle();
    const long before = list.Top();
    ASSERT_TRUE(PumpUntil([&] { return list.Top() > before; }));
    top.SetCapture();
    // Read straight after the capture is lost and before messages are pumped, so even one late
    // scroll step would be seen.
    const long taken = list.Top();
    platform::testing::PumpFor(400);
    EXPECT_EQ(list.Top(), taken);
    ::ReleaseCapture();
    MouseUp(top, 5, 5);
    PumpUntilIdle();
}

TEST_F(ListControlTest, PopupIgnoresTheOpeningReleaseAndEndsWithEnterEscOrARelease)
{
    // The input runs inside the modal loop, and want is what Popup returns: 1 for Enter or a
    // release inside, 2 for Esc, a release outside or a lost capture. Cases that begin with a
    // release at (10, 10) model the button going up after the click that opened the list; it must
    // not close the pop-up.
    struct
    {
        const char* what;
        std::function<void(TestList&)> input;
        int want;
    } cases[] = {
        {"Esc after the opening release",
         [](TestList& l) {
             MouseUp(l, 10, 10);
             l.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
         },
         2},
        {"Enter", [](TestList& l) { l.PostMessage(WM_KEYDOWN, VK_RETURN, 0); }, 1},
        {"a second release inside",
         [](TestList& l) {
             MouseUp(l, 10, 10);
             MouseDown(l, 12, 30);
             MouseUp(l, 12, 30);
         },
         1},
        {"a release outside",
         [](TestList& l) {
             MouseUp(l, 10, 10);
             MouseDown(l, -40, -40);
             MouseUp(l, -40, -40);
         },
         2},
        {"the capture taken away", [](TestList& l) { l.GetParent()->SetCapture(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestList popup;
        popup.ModifyControlStyle(0xFFFF, 0);
        popup.InsertCol(0, L"", 1, 100);
        for (long r = 0; r < 5; ++r)
            popup.InsertRow(r, L"", 1, 20);
        bool shot = false;
        // Has to be set before Popup is called, because Popup does not return until its loop has
        // ended.
        popup.script = [&] {
            if (!shot)
                SaveWindowShot(popup, "listcontrol-popup");
            shot = true;
            c.input(popup);
        };
        CRect rect(100, 100, 202, 202);
        // The pop-up makes its own window and destroys it before returning, so each case uses a
        // fresh list.
        EXPECT_EQ(popup.Popup(rect, &top, 0), c.want);
        EXPECT_EQ(popup.GetSafeHwnd(), nullptr) << "the window is gone";
        EXPECT_NE(CWnd::GetCapture(), &popup);
        ::ReleaseCapture();
        PumpUntilIdle();
    }
}

TEST_F(ListControlTest, PaintsHeadersGridAndOnlyTheVisibleCells)
{
    const long style = CCLListControl::lcRowHeader | CCLListControl::lcColHeader |
                       CCLListControl::lcHorzGrid | CCLListControl::lcVertGrid;
    MakeGrid(100, 10, 100, style, 300);
    list.Sel(1, 1, 0);
    // Reset after the selection, so that the count covers just the repaint forced below.
    list.drawn = 0;
    list.Invalidate(FALSE);
    PumpUntilIdle();
    // 5 rows by 4 columns are visible (the fourth only partly: 63 + 4 x 60 > 300).
    EXPECT_EQ(list.drawn, 5 * 4);
    const int rowW = list.GetRowWidth(), colH = list.GetColHeight();
    EXPECT_EQ(ReadClientPixel(list, 2, colH + 10), ctrlkitData.clrBtnFace) << "row header";
    EXPECT_EQ(ReadClientPixel(list, 0, colH + 10), ctrlkitData.clrBtnHilite) << "raised header cell";
    EXPECT_EQ(ReadClientPixel(list, rowW - 1, colH + 10), ctrlkitData.clrBtnShadow);
    // Ten pixels into cell (1, 1) and five down, clear of the text centred in the cell.
    EXPECT_EQ(ReadClientPixel(list, rowW + 70, colH + 25), kSelected);
    EXPECT_EQ(ReadClientPixel(list, rowW + 10, colH + 5), kCell);
    // The grid line is the last pixel row of the cell, 19 in a row of 20, which OnDrawItem leaves
    // alone.
    EXPECT_EQ(ReadClientPixel(list, rowW + 10, colH + 19), ctrlkitData.clrBtnFace) << "horizontal grid line";
    EXPECT_EQ(ReadClientPixel(list, rowW + 59, colH + 5), ctrlkitData.clrBtnFace) << "vertical grid line";
    CRect r;
    list.GetItemRect(1, 1, r);
    EXPECT_EQ(r, CRect(rowW + 60, colH + 20, rowW + 120, colH + 40));
    // The page holds rows 0 to 4, so row 6 exists but has no place in the window, and its
    // rectangle is empty.
    list.GetItemRect(6, 1, r);
    EXPECT_TRUE(r.IsRectEmpty()) << "below the page";
    list.GetItemRect(1, 100, r);
    EXPECT_TRUE(r.IsRectEmpty()) << "outside the list";
    SaveWindowShot(list, "listcontrol-grid");

    list.EnableWindow(FALSE);
    list.Invalidate(FALSE);
    PumpUntilIdle();
    SaveWindowShot(list, "listcontrol-disabled");
    EXPECT_EQ(ReadClientPixel(list, rowW + 59, colH + 5), ctrlkitData.clrBtnShadow)
        << "grey grid when disabled";
}

} // namespace
