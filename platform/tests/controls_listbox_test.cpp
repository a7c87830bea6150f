// List boxes driven by messages, keys and the mouse: sorting, finding, the three selection kinds,
// notifications, owner drawing, scrolling and the look of a selected item.

#include "controls_fixture.h"

#include <optional>

using namespace platform::testing;

namespace {

// Each test drives a list box under the fixture's parent window and reads the outcome back through
// list box messages, as a program would. ItemText and Selected wrap message calls that need a
// caller's buffer, so that a test can compare the result in one line.
class ListBoxTest : public ControlTest
{
protected:
    HWND MakeList(DWORD style, std::initializer_list<const wchar_t*> items, RECT r = {10, 10, 160, 110})
    {
        HWND l = Make(WC_LISTBOX, L"", style, r);
        // The items go in one by one in the order given; with LBS_SORT their indices follow the
        // sort order instead of this list.
        for (const wchar_t* item : items)
            SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return l;
    }
    static std::wstring ItemText(HWND l, int index)
    {
        // The length excludes the terminator, so the buffer gets one more character for the zero
        // that LB_GETTEXT writes, and the last resize drops it again. The index must belong to an
        // existing item of a list that holds strings.
        LRESULT n = SendMessage(l, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        std::wstring s(static_cast<size_t>(n) + 1, L'\0');
        SendMessage(l, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<size_t>(n));
        return s;
    }
    static std::vector<int> Selected(HWND l)
    {
        // At most 64 indices are copied, which is far more than the tests here select.
        std::vector<int> out(64);
        LRESULT n = SendMessage(l, LB_GETSELITEMS, 64, reinterpret_cast<LPARAM>(out.data()));
        // A list with single selection answers LB_ERR, which is negative; the maximum with 0 turns
        // that into an empty result.
        out.resize(static_cast<size_t>(std::max<LRESULT>(0, n)));
        return out;
    }
};

TEST_F(ListBoxTest, SortedListsInsertInOrderWithoutRegardToCase)
{
    HWND l = MakeList(LBS_SORT, {L"pear", L"Apple", L"banana"});
    EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(ItemText(l, 0), L"Apple");
    EXPECT_EQ(ItemText(l, 1), L"banana");
    EXPECT_EQ(ItemText(l, 2), L"pear");
    // "cherry" belongs between "banana" and "pear", so it becomes index 2 of now four items.
    EXPECT_EQ(SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"cherry")), 2);
    // Insertion puts an item where it is told, sorted or not.
    EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"zed")), 0);
    // Here -1 means the end of the list: five items exist by now, so the new one gets index 5.
    EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"end")), 5);
    // Index 9 lies beyond the six items, so the message is refused and the list stays as it was.
    EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(L"x")), LB_ERR);
    // The result is the number of items left, 6 - 1 = 5. The last valid index is then 4, which is
    // why deleting index 5 fails next.
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 0, 0), 5);
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETTEXTLEN, 7, 0), LB_ERR);
}

TEST_F(ListBoxTest, FindingIsByPrefixOrWholeTextAndWrapsAround)
{
    HWND l = MakeList(0, {L"alpha", L"beta", L"alphabet", L"gamma"});
    struct Case
    {
        UINT message;
        int start;
        const wchar_t* text;
        LRESULT found;
    };
    // A search begins with the item after the start index, so -1 begins at item 0. From 0, "alp"
    // passes over "alpha" and finds "alphabet" at 2; from 2 it tries "gamma", wraps around and
    // finds "alpha" at 0. The exact form needs the whole text to match, still without regard to
    // case.
    const Case cases[] = {
        {LB_FINDSTRING, -1, L"ALP", 0},
        {LB_FINDSTRING, 0, L"alp", 2},
        {LB_FINDSTRING, 2, L"alp", 0},
        {LB_FINDSTRINGEXACT, -1, L"ALPHABET", 2},
        {LB_FINDSTRINGEXACT, -1, L"alp", LB_ERR},
        {LB_FINDSTRING, -1, L"delta", LB_ERR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(l, c.message, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)),
                  c.found)
            << c.text;
    // Unlike the find messages, this one also selects the item it finds, which the next line
    // confirms.
    EXPECT_EQ(SendMessage(l, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"gam")), 3);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
}

TEST_F(ListBoxTest, ItemDataAndHeights)
{
    HWND l = MakeList(0, {L"a", L"b"});
    EXPECT_EQ(SendMessage(l, LB_SETITEMDATA, 1, 0x1234), 0);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 1, 0), 0x1234);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 5, 0), LB_ERR);
    // Without LBS_OWNERDRAWVARIABLE the rows share one height, so setting it through item 0 also
    // places item 1, which then covers y 20 to 40.
    EXPECT_EQ(SendMessage(l, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0)), 0);
    EXPECT_EQ(SendMessage(l, LB_GETITEMHEIGHT, 0, 0), 20);
    // A row can be at most 255 pixels high. The refused value leaves 20 in force, and the
    // rectangle and hit tests below depend on that.
    EXPECT_EQ(SendMessage(l, LB_SETITEMHEIGHT, 0, MAKELPARAM(300, 0)), LB_ERR);
    RECT r{};
    EXPECT_NE(SendMessage(l, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)), LB_ERR);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 40);
    // y 25 falls into item 1, and the high word 0 says that an item was hit. The two rows end at y
    // 40, so y 90 gives a high word of 1.
    EXPECT_EQ(SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 25)), MAKELRESULT(1, 0));
    EXPECT_EQ(HIWORD(SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 90))), 1) << "below the last item";
}

TEST_F(ListBoxTest, SingleSelectionByMessageClickAndKeys)
{
    HWND l = MakeList(LBS_NOTIFY, {L"one", L"two", L"three", L"four"});
    // Having no selection is reported as LB_ERR, since 0 would mean the first item.
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
    Listen();
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 2, 0), 2);
    EXPECT_TRUE(Codes().empty()) << "no notification for the program's own changes";
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 2, 0), 1);
    EXPECT_EQ(SendMessage(l, LB_SETSEL, TRUE, 1), LB_ERR) << "only for multiple selection";
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), LB_ERR);

    Paint();
    // The row height depends on the font, so the click positions are computed from it: row n
    // starts at n * h, and 2 pixels more land inside the row.
    LRESULT h = SendMessage(l, LB_GETITEMHEIGHT, 0, 0);
    Listen();
    MouseClick(l, 10, static_cast<int>(h) * 0 + 2);
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 0);
    // Down goes from item 0 to 1 and End from 1 to 3. Together with the click that makes three
    // selection changes after the focus notification.
    KeyPress(VK_DOWN);
    KeyPress(VK_END);
    KeyPress(VK_END); // already there: nothing changes
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(Codes(), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
    // The recording starts afresh, so the last check sees just what the letter and the two clicks
    // cause.
    Listen();
    // The search starts after the current item 3 and wraps around: "one" at 0 does not match, and
    // "two" at 1 comes before "three" at 2.
    TypeText(L"t");
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1) << "the next item starting with the letter";
    // Away from the earlier click, so that the first of these is no double click.
    MouseClick(l, 10, 2 * static_cast<int>(h) + 2);
    // The same place again at once makes a double click, which is reported as LBN_DBLCLK without
    // another LBN_SELCHANGE.
    MouseClick(l, 10, 2 * static_cast<int>(h) + 2);
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Codes(), (std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK}));
}

TEST_F(ListBoxTest, MultipleSelectionTogglesEachClick)
{
    HWND l = MakeList(LBS_MULTIPLESEL | LBS_NOTIFY, {L"a", L"b", L"c", L"d"});
    Paint();
    int h = static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
    MouseClick(l, 5, 2);
    // With LBS_MULTIPLESEL a click on another row leaves the first one selected, with no modifier
    // key needed.
    MouseClick(l, 5, 2 * h + 2);
    PumpUntilIdle();
    EXPECT_EQ(Selected(l), (std::vector<int>{0, 2}));
    // The click on row 2 came in between, so this is a plain click again, and it switches item 0
    // off.
    MouseClick(l, 5, 2);
    PumpUntilIdle();
    EXPECT_EQ(Selected(l), std::vector<int>{2});
    // Down moves the caret from item 0, where the last click left it, to item 1 and leaves the
    // selection alone. Space then toggles item 1.
    KeyPress(VK_DOWN);
    KeyPress(VK_SPACE, L" ");
    PumpUntilIdle();
    EXPECT_EQ(Selected(l), (std::vector<int>{1, 2}));
    // An index of -1 addresses all items at once.
    SendMessage(l, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 4);
    // Both ends belong to the range: items 1 and 2 are cleared, 0 and 3 stay selected.
    SendMessage(l, LB_SELITEMRANGE, FALSE, MAKELPARAM(1, 2));
    EXPECT_EQ(Selected(l), (std::vector<int>{0, 3}));
}

TEST_F(ListBoxTest, ExtendedSelectionUsesShiftAndControl)
{
    HWND l = MakeList(LBS_EXTENDEDSEL | LBS_NOTIFY, {L"a", L"b", L"c", L"d", L"e"});
    Paint();
    int h = static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
    // A plain click selects one item and makes it the anchor from which the Shift click below
    // extends, giving 1 to 3.
    MouseClick(l, 5, h + 2);
    PumpUntilIdle();
    EXPECT_EQ(Selected(l), std::vector<int>{1});
    MouseClick(l, 5, 3 * h + 2, MouseButton::Left, MK_SHIFT);
    PumpUntilIdle();
    EXPECT_EQ(Selected(l), (std::vector<int>{1, 2, 3}));
    // A Control click toggles one item inside the range and keeps the others, so 2 drops out of 1
    // to 3.
    MouseClick(l, 5, 2 * h + 2, MouseButton::Left, MK_CONTROL);
    PumpUntilIdle();
    EXPECT_EQ(Selected(l), (std::vector<int>{1, 3}));
    // Without a modifier the earlier selection is cleared, and item 4 becomes the new anchor.
    MouseClick(l, 5, 4 * h + 2);
    PumpUntilIdle();
    EXPECT_EQ(Selected(l), std::vector<int>{4});
    KeyDown(VK_SHIFT);
    KeyPress(VK_UP);
    KeyPress(VK_UP);
    // The arrows are handled before Shift is released, so both count as extending. The caret goes
    // from 4 to 2 while the anchor stays at 4, which selects 2 to 4.
    PumpUntilIdle();
    KeyUp(VK_SHIFT);
    PumpUntilIdle();
    EXPECT_EQ(Selected(l), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), 2);
    EXPECT_EQ(SendMessage(l, LB_GETANCHORINDEX, 0, 0), 4);
}

TEST_F(ListBoxTest, ManyItemsScrollAndTheSelectionIsKeptInView)
{
    HWND l = Make(WC_LISTBOX, L"", WS_VSCROLL | LBS_NOTIFY, {10, 10, 160, 110});
    for (int i = 0; i < 50; ++i) {
        std::wstring s = L"item " + std::to_wstring(i);
        // The list keeps its own copy of the text, so the string may end with the loop body.
        SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    SendMessage(l, LB_SETCURSEL, 40, 0);
    LRESULT top = SendMessage(l, LB_GETTOPINDEX, 0, 0);
    // Item 40 must be visible, so the top index cannot exceed 40. It must exceed 30 because fewer
    // than ten rows fit into the box.
    EXPECT_GT(top, 30);
    EXPECT_LE(top, 40);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(l, SB_VERT, &si);
    // The scroll bar counts items, not pixels: its maximum is the last index, 49, and its position
    // is the top index.
    EXPECT_EQ(si.nMax, 49);
    EXPECT_EQ(si.nPos, top);
    SendMessage(l, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
    SendMessage(l, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 1);
    // Success is reported as 0, not as the new or the old top index.
    EXPECT_EQ(SendMessage(l, LB_SETTOPINDEX, 10, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 10);
    // Emptying the list also drops the selection and moves the top index from 10 back to 0.
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListBoxTest, TheWheelScrollsTheSystemsLinesOrAPage)
{
    HWND l = Make(WC_LISTBOX, L"", WS_VSCROLL, {10, 10, 160, 110});
    for (int i = 0; i < 50; ++i) {
        std::wstring s = L"item " + std::to_wstring(i);
        SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    // Turning the wheel towards the user gives a negative delta. It travels as a signed 16-bit
    // value in the high word, hence the cast to WORD.
    const WPARAM down = MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA));
    SendMessage(l, WM_MOUSEWHEEL, down, 0);
    // This relies on the system setting still being three lines a notch.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 3);
    SendMessage(l, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)), 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);

    // The setting is shared beyond this list box, so the value found here is put back at the end
    // of the test.
    UINT saved = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &saved, 0));
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 5, nullptr, 0));
    SendMessage(l, WM_MOUSEWHEEL, down, 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 5);
    // A page a notch: the items that fit wholly.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0));
    RECT client, item;
    GetClientRect(l, &client);
    // Item 0 is scrolled out of view by now, but just the height of its rectangle is used.
    SendMessage(l, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // The integer division leaves out a row that is partly visible; a height of 100 with rows of
    // 16 would give 6.
    const LRESULT page = (client.bottom - client.top) / (item.bottom - item.top);
    SendMessage(l, WM_MOUSEWHEEL, down, 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 5 + page);
    SystemParametersInfo(SPI_SETWHEELSCROLLLINES, saved, nullptr, 0);
}

TEST_F(ListBoxTest, OwnerDrawnListsMeasureDrawAndDelete)
{
    std::vector<MEASUREITEMSTRUCT> measures;
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<ULONG_PTR> deleted;
    // The handler is installed before the list exists, because the parent is asked for a height as
    // each item is added.
    seq().SetHandler(m_parent, [&](HWND, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            // The structure is copied before the height is filled in, so the record shows what the
            // list sent.
            measures.push_back(*mis);
            // Item data 1, 2 and 3 give heights of 15, 20 and 25, so a mix-up between items would
            // show.
            mis->itemHeight = 10 + 5 * static_cast<UINT>(mis->itemData);
            return TRUE;
        }
        if (m == WM_DRAWITEM) {
            draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
            return TRUE;
        }
        if (m == WM_DELETEITEM) {
            deleted.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(lp)->itemData);
            return TRUE;
        }
        return std::nullopt;
    });
    HWND l = Make(WC_LISTBOX, L"", LBS_OWNERDRAWVARIABLE, {10, 10, 160, 110}, 9);
    // The list has no LBS_HASSTRINGS, so the value passed in place of a text pointer is stored as
    // item data.
    for (ULONG_PTR d : {1, 2, 3})
        SendMessage(l, LB_ADDSTRING, 0, static_cast<LPARAM>(d));
    ASSERT_EQ(measures.size(), 3u);
    EXPECT_EQ(measures[1].CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(measures[1].CtlID, 9u);
    EXPECT_EQ(measures[1].itemData, 2u);
    EXPECT_EQ(SendMessage(l, LB_GETITEMHEIGHT, 2, 0), 25);
    ULONG_PTR data = 0;
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(&data)),
              static_cast<LRESULT>(sizeof(ULONG_PTR)));
    EXPECT_EQ(data, 2u) << "without strings the text is the item data";
    SendMessage(l, LB_SETCURSEL, 1, 0);
    Paint();
    ASSERT_GE(draws.size(), 3u);
    // Painting may have happened more than once. The last pass draws items 0, 1 and 2 in order, so
    // the second record from the end is item 1.
    const DRAWITEMSTRUCT& second = draws[draws.size() - 2];
    EXPECT_EQ(second.itemID, 1u);
    // Item 0 is 15 high and item 1 is 20 high, so item 1 runs from 15 to 35.
    EXPECT_EQ(second.rcItem.top, 15);
    EXPECT_EQ(second.rcItem.bottom, 35);
    EXPECT_TRUE(second.itemState & ODS_SELECTED);
    // Deleting item 0 reports data 1; destroying the window then reports the remaining 2 and 3.
    SendMessage(l, LB_DELETESTRING, 0, 0);
    DestroyWindow(l);
    EXPECT_EQ(deleted, (std::vector<ULONG_PTR>{1, 2, 3}));
    // The handler refers to local vectors, so it must be gone before they are.
    seq().SetHandler(m_parent, nullptr);
}

TEST_F(ListBoxTest, TheSelectedItemIsDrawnInTheHighlightColours)
{
    HWND l = MakeList(0, {L"one", L"two"});
    SendMessage(l, LB_SETCURSEL, 1, 0);
    Paint();
    int h = static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
    // x 140 is well to the right of the short texts, so the pixel shows the background of the row.
    EXPECT_EQ(ReadClientPixel(l, 140, h + h / 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ReadClientPixel(l, 140, h / 2), GetSysColor(COLOR_WINDOW));
    bool text = false;
    // Smoothed glyph edges have mixed colours, so one pixel in the exact text colour anywhere in
    // the row of item 1 is enough.
    for (int x = 2; x < 30 && !text; ++x)
        for (int y = h; y < 2 * h; ++y)
            text = text || ReadClientPixel(l, x, y) == GetSysColor(COLOR_HIGHLIGHTTEXT);
    EXPECT_TRUE(text) << "the selected text in the highlight text colour";
}

} // namespace

namespace {

TEST_F(ListBoxTest, WantKeyboardInputLetsTheParentAnswerKeysFirst)
{
    HWND l = MakeList(LBS_WANTKEYBOARDINPUT | LBS_NOTIFY, {L"a", L"b", L"c", L"d"});
    SendMessage(l, LB_SETCURSEL, 0, 0);
    std::vector<WPARAM> asked;
    // The handler captures this by reference, so the test can change the parent's reply between
    // key presses.
    LRESULT answer = -1;
    seq().SetHandler(m_parent, [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_VKEYTOITEM)
            return std::nullopt;
        asked.push_back(wp);
        return answer;
    });
    SetFocus(l);
    KeyPress(VK_DOWN); // -1: the list moves as usual
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
    answer = 3; // the parent picks the item
    KeyPress(VK_DOWN);
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
    answer = -2; // the parent took the key
    KeyPress(VK_HOME);
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
    ASSERT_EQ(asked.size(), 3u);
    // The low word is the key and the high word the caret index before the key acts: 0 for the
    // first press, 1 for the second.
    EXPECT_EQ(asked[0], MAKEWPARAM(VK_DOWN, 0));
    EXPECT_EQ(asked[1], MAKEWPARAM(VK_DOWN, 1));
    seq().SetHandler(m_parent, nullptr);
}

} // namespace

namespace {

TEST_F(ListBoxTest, SortedListsWithoutStringsAskTheParentToCompare)
{
    int asked = 0;
    // Adding to a sorted list already asks for comparisons, so the handler must be in place before
    // the items are added.
    seq().SetHandler(m_parent, [&](HWND, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (m != WM_COMPAREITEM)
            return std::nullopt;
        ++asked;
        auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lp);
        EXPECT_EQ(cis->CtlType, static_cast<UINT>(ODT_LISTBOX));
        // Descending by item data.
        return cis->itemData1 > cis->itemData2 ? -1 : cis->itemData1 < cis->itemData2 ? 1 : 0;
    });
    HWND l = Make(WC_LISTBOX, L"", LBS_OWNERDRAWFIXED | LBS_SORT, {10, 10, 160, 110});
    // The values are item data, not text, so the list cannot order them itself.
    for (LPARAM d : {5, 9, 1, 7})
        SendMessage(l, LB_ADDSTRING, 0, d);
    seq().SetHandler(m_parent, nullptr);
    // How many comparisons are needed depends on how the list searches for the place, so the test
    // asks for at least one.
    EXPECT_GT(asked, 0);
    std::vector<LRESULT> order;
    for (int i = 0; i < 4; ++i)
        order.push_back(SendMessage(l, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    EXPECT_EQ(order, (std::vector<LRESULT>{9, 7, 5, 1}));
}

} // namespace
