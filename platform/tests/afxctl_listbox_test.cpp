// The list box object: items, single and multiple selection and the visible part against the control's
// state, and an owner-drawn list that measures, sorts, draws and deletes its items itself.
#include "afxctl_fixture.h"

#include <afx/CListBox.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace platform::testing;

namespace {

// Drives CListBox objects over live list box controls and checks what the members return, in many
// places against raw LB_ messages sent to the same window. Each test creates its own list under
// the fixture's parent window, so no items pass from one test to the next. The plain tests run
// calls in a fixed order and compare items, selection and geometry after them. The owner-drawn
// test uses CSwatchList, whose overrides record the item data they are handed, and compares those
// records with the order in which items were added, sorted and removed.
class ListBoxTest : public AfxControlTest
{
protected:
    // Reads the strings through the three messages given here, not through CListBox, so a wrong
    // member cannot hide its own mistake.
    static std::vector<std::wstring> Items(HWND h)
    {
        return ListItems(h, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
    }
};

TEST_F(ListBoxTest, CallsChangeTheItemsAndTheSelection)
{
    CListBox list;
    // LBS_SORT is absent, so AddString puts a string at the end: "pear" stays ahead of "apple".
    ASSERT_TRUE(
        list.Create(LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_VISIBLE, CRect(10, 10, 160, 200), &parent, 50));
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CListBox)));
    HWND h = list.m_hWnd;
    struct Step
    {
        const char* call;
        std::function<int()> act;
        // The value the call itself returns: an index for additions, searches and selections, the
        // number of items left for DeleteString.
        int result;
        std::vector<std::wstring> items;
        // The current selection once the call is done, LB_ERR for none.
        int sel;
    };
    // The rows form one sequence on one list, so reordering them breaks the expectations. Searches
    // ignore case and start from the top when given -1. DeleteString(1) takes "pear" out of three
    // items and returns 2, while the selection stays on item 0. SetCurSel(-1) returns LB_ERR
    // although it does clear the selection.
    const Step steps[] = {
        {"AddString", [&] { return list.AddString(L"pear"); }, 0, {L"pear"}, LB_ERR},
        {"AddString appends", [&] { return list.AddString(L"apple"); }, 1, {L"pear", L"apple"}, LB_ERR},
        {"InsertString",
         [&] { return list.InsertString(0, L"fig"); },
         0,
         {L"fig", L"pear", L"apple"},
         LB_ERR},
        {"FindString", [&] { return list.FindString(-1, L"PE"); }, 1, {L"fig", L"pear", L"apple"}, LB_ERR},
        {"FindStringExact",
         [&] { return list.FindStringExact(-1, L"Apple"); },
         2,
         {L"fig", L"pear", L"apple"},
         LB_ERR},
        {"SelectString", [&] { return list.SelectString(-1, L"ap"); }, 2, {L"fig", L"pear", L"apple"}, 2},
        {"SetCurSel", [&] { return list.SetCurSel(0); }, 0, {L"fig", L"pear", L"apple"}, 0},
        {"DeleteString", [&] { return list.DeleteString(1); }, 2, {L"fig", L"apple"}, 0},
        {"SetCurSel -1", [&] { return list.SetCurSel(-1); }, LB_ERR, {L"fig", L"apple"}, LB_ERR},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.call);
        EXPECT_EQ(s.act(), s.result);
        EXPECT_EQ(Items(h), s.items);
        EXPECT_EQ(static_cast<int>(SendMessage(h, LB_GETCURSEL, 0, 0)), s.sel);
        EXPECT_EQ(list.GetCurSel(), s.sel);
        EXPECT_EQ(list.GetCount(), static_cast<int>(s.items.size()));
    }

    wchar_t buffer[16] = {};
    // The returned length leaves out the terminator: "apple" gives 5 and fills six characters of
    // the buffer.
    EXPECT_EQ(list.GetText(1, buffer), 5);
    EXPECT_STREQ(buffer, L"apple");
    CString text;
    list.GetText(0, text);
    EXPECT_STREQ(text, L"fig");
    // An index past the end must empty the string, which still holds "fig" from the call before.
    list.GetText(5, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(list.GetTextLen(1), 5);
    EXPECT_EQ(list.GetTextLen(5), LB_ERR);

    int payload = 0;
    // Success is tested as "not LB_ERR", since no particular success value is relied on.
    EXPECT_NE(list.SetItemData(0, 7), LB_ERR);
    EXPECT_EQ(list.GetItemData(0), DWORD_PTR{7});
    EXPECT_EQ(static_cast<DWORD_PTR>(SendMessage(h, LB_GETITEMDATA, 0, 0)), DWORD_PTR{7});
    EXPECT_NE(list.SetItemDataPtr(1, &payload), LB_ERR);
    EXPECT_EQ(list.GetItemDataPtr(1), &payload);

    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ListBoxTest, MultipleSelectionItemByItem)
{
    CListBox list;
    ASSERT_TRUE(list.Create(LBS_MULTIPLESEL | WS_VISIBLE, CRect(10, 10, 160, 200), &parent, 51));
    for (LPCTSTR s : {L"a", L"b", L"c", L"d"})
        list.AddString(s);
    // SetSel selects unless told FALSE. Items 0, 2 and 3 go on, then 3 goes off again, which
    // leaves 0 and 2.
    list.SetSel(0);
    list.SetSel(2);
    list.SetSel(3);
    list.SetSel(3, FALSE);
    EXPECT_EQ(list.GetSelCount(), 2);
    EXPECT_EQ(static_cast<int>(SendMessage(list.m_hWnd, LB_GETSELCOUNT, 0, 0)), 2);
    // Filled with -1, which is no item's index, so an entry that was not written would show.
    int selected[4] = {-1, -1, -1, -1};
    EXPECT_EQ(list.GetSelItems(4, selected), 2);
    EXPECT_EQ(selected[0], 0);
    EXPECT_EQ(selected[1], 2);
    EXPECT_EQ(list.GetSelItems(1, selected), 1) << "no more than asked for";
    // GetSel answers for one item: positive when it is selected, 0 when it is not.
    EXPECT_GT(list.GetSel(2), 0);
    EXPECT_EQ(list.GetSel(1), 0);
    list.SetSel(-1);
    EXPECT_EQ(list.GetSelCount(), 4) << "-1 is every item";
    list.SetSel(-1, FALSE);
    EXPECT_EQ(list.GetSelCount(), 0);
}

TEST_F(ListBoxTest, TheVisiblePartAndTheItemsPlaces)
{
    CListBox list;
    // LBS_NOINTEGRALHEIGHT keeps the window at the height asked for instead of trimming it to
    // whole rows.
    ASSERT_TRUE(
        list.Create(LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_VISIBLE, CRect(10, 10, 160, 110), &parent, 52));
    for (int i = 0; i < 30; ++i)
        list.AddString((L"item " + std::to_wstring(i)).c_str());
    int height = list.GetItemHeight(0);
    ASSERT_GT(height, 0);
    EXPECT_EQ(list.GetTopIndex(), 0);
    EXPECT_NE(list.SetTopIndex(5), LB_ERR);
    EXPECT_EQ(list.GetTopIndex(), 5);
    EXPECT_EQ(static_cast<int>(SendMessage(list.m_hWnd, LB_GETTOPINDEX, 0, 0)), 5);

    CRect r;
    EXPECT_NE(list.GetItemRect(7, &r), LB_ERR);
    // Item rectangles are relative to the visible part: with item 5 on top, item 7 starts at (7 -
    // 5) * height.
    EXPECT_EQ(r.top, 2 * height) << "two rows below the top one";
    EXPECT_EQ(r.Height(), height);
    // Starts as TRUE so that the FALSE expected below has to come from the call.
    BOOL outside = TRUE;
    EXPECT_EQ(list.ItemFromPoint(CPoint(20, r.top + height / 2), outside), 7u);
    EXPECT_FALSE(outside);

    list.ResetContent();
    list.AddString(L"only");
    // A single row is left, and y = 90 lies beneath it but still inside the 100 pixel high window.
    list.ItemFromPoint(CPoint(20, 90), outside);
    EXPECT_TRUE(outside) << "below the last item";

    // The list is not owner-drawn with variable heights, so one height serves all its rows and the
    // second item starts at 25.
    EXPECT_NE(list.SetItemHeight(0, 25), LB_ERR);
    EXPECT_EQ(list.GetItemHeight(0), 25);
    list.AddString(L"second");
    list.GetItemRect(1, &r);
    EXPECT_EQ(r.top, 25);
}

// Items are colours kept as item data: taller ones for darker colours, sorted by their value.
class CSwatchList : public CListBox
{
public:
    // Item data in the order the callbacks came; the test compares these orders directly.
    std::vector<DWORD_PTR> measured, drawn, deleted;
    int compares = 0;

    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        measured.push_back(mis->itemData);
        // The limit is 0x80: 0x20 gets a row 30 high, 0xC0 one of 15.
        mis->itemHeight = mis->itemData < 0x80 ? 30 : 15;
    }
    int CompareItem(LPCOMPAREITEMSTRUCT cis) override
    {
        ++compares;
        // Compares instead of subtracting, because the difference of two unsigned pointer-sized
        // values does not fit the int result reliably. 0x20 against 0x90 gives -1.
        return cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
    }
    // Paints nothing. It checks that the request names this control and notes which item was asked
    // for.
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        EXPECT_EQ(dis->CtlType, UINT{ODT_LISTBOX});
        EXPECT_EQ(dis->hwndItem, m_hWnd);
        drawn.push_back(dis->itemData);
    }
    void DeleteItem(LPDELETEITEMSTRUCT dis) override { deleted.push_back(dis->itemData); }
};

TEST_F(ListBoxTest, AnOwnerDrawnListMeasuresSortsDrawsAndDeletesItsItems)
{
    CSwatchList list;
    // Without LBS_HASSTRINGS the list keeps the LPARAM of LB_ADDSTRING as item data. LBS_SORT then
    // has to ask CompareItem where each item belongs.
    ASSERT_TRUE(list.Create(LBS_OWNERDRAWVARIABLE | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VISIBLE,
                            CRect(10, 10, 160, 200), &parent, 53));
    for (DWORD_PTR colour : {0xC0, 0x20, 0x90, 0x10})
        SendMessage(list.m_hWnd, LB_ADDSTRING, 0, static_cast<LPARAM>(colour));

    EXPECT_GT(list.compares, 0) << "a sorted list asks its object for the order";
    std::vector<DWORD_PTR> order;
    for (int i = 0; i < list.GetCount(); ++i)
        order.push_back(list.GetItemData(i));
    EXPECT_EQ(order, (std::vector<DWORD_PTR>{0x10, 0x20, 0x90, 0xC0}));
    // Each item is measured once, as it is added, so this is the order of insertion and not the
    // sorted one.
    EXPECT_EQ(list.measured, (std::vector<DWORD_PTR>{0xC0, 0x20, 0x90, 0x10}));
    // After sorting, index 0 is 0x10 and index 3 is 0xC0, which the 0x80 limit makes 30 and 15
    // high.
    EXPECT_EQ(list.GetItemHeight(0), 30);
    EXPECT_EQ(list.GetItemHeight(3), 15);

    list.Invalidate();
    PumpUntilIdle();
    // An item may be drawn more than once while messages are pumped, so a copy is sorted and
    // stripped of duplicates before the comparison. The rows add up to 30 + 30 + 15 + 15 = 90
    // pixels, so they all fit the window and get drawn.
    std::vector<DWORD_PTR> drawn = list.drawn;
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    EXPECT_EQ(drawn, order) << "every item is drawn by the object";

    list.DeleteString(1);
    EXPECT_EQ(list.deleted, (std::vector<DWORD_PTR>{0x20}));
    list.ResetContent();
    // ResetContent reports the items still there from the top down, after the 0x20 that
    // DeleteString removed from index 1.
    EXPECT_EQ(list.deleted, (std::vector<DWORD_PTR>{0x20, 0x10, 0x90, 0xC0}));
}

} // namespace
