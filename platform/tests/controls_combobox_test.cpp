// Combo boxes: the list messages, the edit of a drop-down, the open list as a pop-up holding the
// capture, choosing and cancelling with mouse and keys, and the order of the notifications.

#include "controls_fixture.h"

#include <platform/system.h>

#include <optional>

using namespace platform::testing;

namespace {

// Runs combo boxes through messages, mouse and keys, and checks the selection, the text and the
// order of the notifications sent to the parent. MakeCombo builds a filled box, and OpenList finds
// the pop-up list, which is a window of its own and not a child of the combo box. A test calls
// Listen before the step it watches, pumps played input until idle, and compares Codes; where the
// exact messages matter it uses seq().Check. While the list is open it holds the capture, so
// clicks elsewhere close it.
class ComboBoxTest : public ControlTest
{
protected:
    // The height in r includes the open list, not just the field. The items keep the order given
    // unless the style has CBS_SORT.
    HWND MakeCombo(DWORD style, std::initializer_list<const wchar_t*> items, RECT r = {10, 10, 160, 160})
    {
        HWND c = Make(WC_COMBOBOX, L"", style | WS_VSCROLL, r);
        for (const wchar_t* item : items)
            SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return c;
    }
    // The open list: the shown top-level window of the drop-down list class.
    static HWND OpenList()
    {
        // Stays null when no list is open.
        HWND found = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM p) -> BOOL {
                wchar_t name[32] = {};
                GetClassName(h, name, 32);
                if (std::wstring(name) != L"ComboLBox" || !IsWindowVisible(h))
                    return TRUE;
                *reinterpret_cast<HWND*>(p) = h;
                // Ends the enumeration at the first match.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
};

TEST_F(ComboBoxTest, ListMessagesAndTheFieldText)
{
    // Sorted, the items are blue, green and red at 0, 1 and 2, and the indexes below count on
    // that.
    HWND c = MakeCombo(CBS_DROPDOWNLIST | CBS_SORT, {L"red", L"green", L"blue"});
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 3);
    wchar_t buffer[16];
    // The length returned leaves out the terminator.
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::wstring(buffer), L"blue");
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 1, 0), 5);
    // Starting from -1 searches the whole list. An exact match means the whole text, but upper and
    // lower case are the same.
    EXPECT_EQ(SendMessage(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"RED")),
              2);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(Text(c), L"green");
    // Here a beginning is enough: only red starts with r. The item found is selected as well.
    EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"r")), 2);
    EXPECT_EQ(Text(c), L"red");
    EXPECT_EQ(SendMessage(c, CB_SETITEMDATA, 0, 77), CB_OKAY);
    EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 0, 0), 77);
    EXPECT_EQ(SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(0, -1)), CB_ERR) << "no edit in a drop-down list";
    // The window is as high as its field; the rest of the height given is the open list's.
    RECT r;
    GetWindowRect(c, &r);
    EXPECT_LT(r.bottom - r.top, 40);
    // WS_VSCROLL is the list's scroll bar: the combo box has none of its own.
    EXPECT_FALSE(GetWindowLongPtr(c, GWL_STYLE) & WS_VSCROLL);
    RECT client;
    GetClientRect(c, &client);
    // The client area is as wide as the window, so neither a scroll bar nor a side border takes
    // room.
    EXPECT_EQ(client.right, r.right - r.left);
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
    // Emptying the list also empties the field, which showed the selected item.
    EXPECT_EQ(Text(c), L"");
}

TEST_F(ComboBoxTest, TheEditOfADropDownReportsEditing)
{
    HWND c = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL, {L"one", L"two"});
    HWND edit = GetWindow(c, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    Listen();
    SetFocus(c);
    // The combo box passes the focus on to its edit, which is where the typing goes.
    EXPECT_EQ(GetFocus(), edit);
    TypeText(L"x");
    PumpUntilIdle();
    EXPECT_EQ(Text(c), L"x");
    // The update comes before the change, and both are reported once for the one character.
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    EXPECT_EQ(SendMessage(c, CB_LIMITTEXT, 2, 0), TRUE);
    TypeText(L"yz");
    PumpUntilIdle();
    // One character is there already, so a limit of two lets in the y and drops the z.
    EXPECT_EQ(Text(c), L"xy");
    SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(0, 1));
    // Neither start value is expected back, so both must have been written by the message.
    DWORD a = 9, b = 9;
    SendMessage(c, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 1u);
    // Choosing an item puts its text in the edit.
    SendMessage(c, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(Text(c), L"two");
}

TEST_F(ComboBoxTest, ClickingOpensTheListAndAClickInItChooses)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST, {L"one", L"two", L"three"});
    Paint();
    Listen();
    MouseClick(c, 20, 8);
    PumpUntilIdle();
    ASSERT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    // With the capture, the list sees every click, also those outside it.
    EXPECT_EQ(GetCapture(), list);
    RECT comboRect, listRect;
    GetWindowRect(c, &comboRect);
    GetWindowRect(list, &listRect);
    EXPECT_EQ(listRect.top, comboRect.bottom);
    EXPECT_EQ(listRect.left, comboRect.left);

    int h = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
    // Row 1 begins at height h, so two pixels further down is inside the second item.
    MouseMove(list, 10, h + 2);
    PumpUntilIdle();
    MouseClick(list, 10, h + 2);
    PumpUntilIdle();
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Text(c), L"two");
    // The choice is confirmed before the list closes, and the changed selection is reported last.
    EXPECT_EQ(Codes(),
              (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
}

TEST_F(ComboBoxTest, AClickOutsideTheOpenListCancels)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST, {L"one", L"two", L"three"});
    // Done before Listen, so the list opens on a known selection that cancelling has to keep.
    SendMessage(c, CB_SETCURSEL, 0, 0);
    Paint();
    SetFocus(c);
    Listen();
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    int h = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
    // Twice the item height plus two falls in the third item.
    MouseMove(list, 10, 2 * h + 2); // marks an item without choosing it
    PumpUntilIdle();
    MouseClick(m_parent, 300, 250);
    PumpUntilIdle();
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    // The mark made by the pointer is dropped and the first item stays selected.
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, KeysChangeTheSelectionAndOpenAndCloseTheList)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST, {L"one", L"two", L"three"});
    SendMessage(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    Paint();
    Listen();
    // Closed, the list takes a key's choice as final.
    KeyPress(VK_DOWN);
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE}));
    Listen();
    KeyPress(VK_F4);
    PumpUntilIdle();
    EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    KeyPress(VK_DOWN);
    KeyPress(VK_RETURN, L"\r");
    PumpUntilIdle();
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    // In an open list the order is different: the arrow reports the change at once, while Enter
    // confirms and closes without reporting it again.
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    Listen();
    // A letter picks the item that starts with it, so o goes from three back to one.
    TypeText(L"o");
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE}));
}

TEST_F(ComboBoxTest, AClosedDropDownListChangedWithTheArrowKeysEndsTheSelectionFirst)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST, {L"one", L"two", L"three"});
    // Starts in the middle, so that the first Up has one step to go and the second has none.
    SendMessage(c, CB_SETCURSEL, 1, 0);
    SetFocus(c);
    Paint();
    Listen();
    // Painting asks the parent for colours, and those messages would otherwise stand between the
    // two expected ones.
    seq().Ignore({WM_CTLCOLORLISTBOX, WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC});
    KeyPress(VK_UP);
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Text(c), L"one");
    // The low word is the control's id, 100, and the high word the notification.
    EXPECT_TRUE(seq().Check(
        "Up in a closed drop-down list",
        {{WM_COMMAND, msgseq::sent | msgseq::wparam, MAKEWPARAM(100, CBN_SELENDOK), 0, "parent"},
         {WM_COMMAND, msgseq::sent | msgseq::wparam, MAKEWPARAM(100, CBN_SELCHANGE), 0, "parent"}}));
    seq().Unignore({WM_CTLCOLORLISTBOX, WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC});
    // Nothing to change at the top: nothing said.
    KeyPress(VK_UP);
    // The selection is already at the first item, so the key changes nothing.
    PumpUntilIdle();
    EXPECT_TRUE(Codes().empty());
    // Open, a key only changes the selection; closing ends it.
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    // Listening starts after the list is open, so CBN_DROPDOWN is not among the codes.
    Listen();
    KeyPress(VK_DOWN);
    PumpUntilIdle();
    EXPECT_EQ(Codes(), std::vector<int>{CBN_SELCHANGE});
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ComboBoxTest, TextTheProgramSetsIsNoEditOfTheUsers)
{
    HWND c = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL, {L"one", L"two"});
    HWND edit = GetWindow(c, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    SetFocus(c);
    PumpUntilIdle();
    Listen();
    // Text set on the combo box goes into its edit, but only the user's typing is to be reported.
    // The same must hold for text set on the edit directly, as below.
    EXPECT_TRUE(SetWindowText(c, L"typed by the program"));
    EXPECT_EQ(Text(c), L"typed by the program");
    SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"and again"));
    EXPECT_EQ(Text(c), L"and again");
    EXPECT_TRUE(Codes().empty());
    // The user's typing still reports.
    SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    // The whole text was selected just before, so the x replaces it.
    TypeText(L"x");
    PumpUntilIdle();
    EXPECT_EQ(Text(c), L"x");
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
}

TEST_F(ComboBoxTest, OwnerDrawnItemsAreTheComboBoxesForTheParent)
{
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<MEASUREITEMSTRUCT> measures;
    // Set before the combo box is made, because it asks for the item height while it is being
    // created.
    seq().SetHandler(m_parent, [&](HWND, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_DRAWITEM) {
            draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
            return TRUE;
        }
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            // Copied before the answer is filled in, so the tests see what the control asked.
            measures.push_back(*mis);
            mis->itemHeight = 18;
            return TRUE;
        }
        return std::nullopt;
    });
    HWND c = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {L"a", L"b"});
    ASSERT_FALSE(measures.empty());
    EXPECT_EQ(measures[0].CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(measures[0].CtlID, 100u);
    // The 18 given as the answer is now the height of an item.
    EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, 0, 0), 18);
    SendMessage(c, CB_SETCURSEL, 1, 0);
    Paint();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(draws.back().hwndItem, c);
    EXPECT_EQ(draws.back().itemID, 1u);
    // The closed field is drawn by the parent too, and this flag tells it from a row of the list.
    EXPECT_TRUE(draws.back().itemState & ODS_COMBOBOXEDIT);
    // Drops the drawings of the field, so what follows belongs to the open list.
    draws.clear();
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    Paint();
    // The list's rows must also name the combo box as their type, not a list box. The field may be
    // drawn again in between, so all the requests are searched for row 0 without the field's flag.
    bool listItem = false;
    for (const auto& d : draws)
        listItem =
            listItem || (d.CtlType == ODT_COMBOBOX && !(d.itemState & ODS_COMBOBOXEDIT) && d.itemID == 0);
    EXPECT_TRUE(listItem);
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    // The handler refers to the two vectors, which end with this test.
    seq().SetHandler(m_parent, nullptr);
}

TEST_F(ComboBoxTest, SimpleComboBoxesShowTheirListBelowTheEdit)
{
    HWND c = MakeCombo(CBS_SIMPLE, {L"one", L"two"}, {10, 10, 160, 110});
    RECT r;
    GetWindowRect(c, &r);
    // A simple combo box keeps the whole height it was given, as its list is always shown.
    EXPECT_EQ(r.bottom - r.top, 100);
    // The list is a child window here, found by its id.
    HWND list = GetDlgItem(c, 1000);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    // There is nothing to drop down, so the box must not report itself as open.
    EXPECT_FALSE(SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0) && SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    Listen();
    // Nothing is selected yet, so Down goes to the first item, and the edit takes its text.
    SendMessage(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Text(c), L"one");
    EXPECT_EQ(Codes(), std::vector<int>{CBN_SELCHANGE});
}

} // namespace

namespace {

TEST_F(ComboBoxTest, OpeningAndClosingByMessageInOrder)
{
    using namespace msgseq;
    HWND c = MakeCombo(CBS_DROPDOWNLIST, {L"one", L"two"});
    SendMessage(c, CB_SETCURSEL, 0, 0);
    // Recording starts after the first selection, so only opening and closing are compared.
    seq().Start();
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    // Closing by message without a choice counts as cancelling, and the cancel comes before the
    // close.
    EXPECT_TRUE(seq().Check("drop down and close up",
                            {{WM_COMMAND, sent | wparam, MAKEWPARAM(100, CBN_DROPDOWN), 0, "parent"},
                             {WM_COMMAND, sent | wparam, MAKEWPARAM(100, CBN_SELENDCANCEL), 0, "parent"},
                             {WM_COMMAND, sent | wparam, MAKEWPARAM(100, CBN_CLOSEUP), 0, "parent"}}));
    // Closing a closed list says nothing.
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    // The empty list demands that nothing at all was recorded since the last check.
    EXPECT_TRUE(seq().Check("close again", {}));
}

} // namespace

namespace {

TEST_F(ComboBoxTest, TheOpenListScrollsByItsScrollBarAndStaysOpen)
{
    // Forty items do not fit in a height of 100, so the list has something to scroll.
    HWND c = Make(WC_COMBOBOX, L"", CBS_DROPDOWNLIST | WS_VSCROLL, {10, 10, 160, 110});
    for (int i = 0; i < 40; ++i) {
        std::wstring s = L"font " + std::to_wstring(i);
        SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    Paint();
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    Paint();
    HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    // Needed to aim at the scroll bar, which lies outside the client area.
    RECT client;
    GetClientRect(list, &client);
    Listen();
    // The down arrow at the bottom of the scroll bar, right of the client area.
    MouseClick(list, client.right + 5, client.bottom - 5);
    PumpUntilIdle();
    // The arrow moves by one line, so the top item goes from 0 to 1.
    EXPECT_EQ(SendMessage(c, CB_GETTOPINDEX, 0, 0), 1);
    EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    // Scrolling must not cost the list its capture, or it would close.
    EXPECT_EQ(GetCapture(), list);
    EXPECT_TRUE(Codes().empty());
    // Somebody else taking the capture closes the list.
    SetCapture(m_parent);
    PumpUntilIdle();
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    // Losing the capture ends the list as a cancel, just as a click outside does.
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    // Gives up the capture the test took for the parent, which would otherwise last beyond this
    // check.
    ReleaseCapture();
}

} // namespace
