// The combo box object: its list, selection, edit field and drop-down against the control's state.
#include "afxctl_fixture.h"

#include <afx/CComboBox.h>

#include <functional>

using namespace platform::testing;

namespace {

// Runs a combo box object through its calls and compares what the object reports with what the
// control itself answers to raw messages. The first test replays a table of calls on one list and
// checks result, items, selection and edit text after each row, then covers item texts and item
// data. The second covers the edit field, the heights and the drop-down. Each test creates its own
// combo inside the fixture's parent window, which SetUp must have made first. Item texts are read
// from the control through the fixture's ListItems, not through the object under test.
class ComboBoxTest : public AfxControlTest
{
protected:
    static std::vector<std::wstring> Items(HWND h)
    {
        return ListItems(h, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
    }
};

TEST_F(ComboBoxTest, CallsChangeTheListAndTheSelection)
{
    CComboBox combo;
    // Created without CBS_SORT, so AddString appends: "beta" stays at 0 and "alpha" lands at 1
    // despite the alphabet.
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | WS_VSCROLL | WS_VISIBLE, CRect(10, 10, 160, 200), &parent, 40));
    EXPECT_TRUE(combo.IsKindOf(RUNTIME_CLASS(CComboBox)));
    HWND h = combo.m_hWnd;
    struct Step
    {
        const char* call;
        std::function<int()> act;
        int result;
        std::vector<std::wstring> items;
        int sel;
        std::wstring text; // the edit field
    };
    // The rows share one combo, so each expects the list and selection left by the rows above;
    // moving a row changes the results below it. A search starts after the given index:
    // FindString(2, "b") tries 3, "delta", then wraps to 0, "beta". DeleteString returns the
    // remaining count, 3, and the selected "gamma" moves from 1 to 0. SetCurSel(-1) returns CB_ERR
    // even though it clears the selection as asked.
    const Step steps[] = {
        {"AddString", [&] { return combo.AddString(L"beta"); }, 0, {L"beta"}, CB_ERR, L""},
        {"AddString appends", [&] { return combo.AddString(L"alpha"); }, 1, {L"beta", L"alpha"}, CB_ERR, L""},
        {"InsertString",
         [&] { return combo.InsertString(1, L"gamma"); },
         1,
         {L"beta", L"gamma", L"alpha"},
         CB_ERR,
         L""},
        {"InsertString -1",
         [&] { return combo.InsertString(-1, L"delta"); },
         3,
         {L"beta", L"gamma", L"alpha", L"delta"},
         CB_ERR,
         L""},
        {"FindString by prefix",
         [&] { return combo.FindString(-1, L"GA"); },
         1,
         {L"beta", L"gamma", L"alpha", L"delta"},
         CB_ERR,
         L""},
        {"FindString wraps",
         [&] { return combo.FindString(2, L"b"); },
         0,
         {L"beta", L"gamma", L"alpha", L"delta"},
         CB_ERR,
         L""},
        {"FindStringExact",
         [&] { return combo.FindStringExact(-1, L"ALPHA"); },
         2,
         {L"beta", L"gamma", L"alpha", L"delta"},
         CB_ERR,
         L""},
        {"FindStringExact no prefix",
         [&] { return combo.FindStringExact(-1, L"alp"); },
         CB_ERR,
         {L"beta", L"gamma", L"alpha", L"delta"},
         CB_ERR,
         L""},
        {"SelectString",
         [&] { return combo.SelectString(-1, L"de"); },
         3,
         {L"beta", L"gamma", L"alpha", L"delta"},
         3,
         L"delta"},
        {"SetCurSel",
         [&] { return combo.SetCurSel(1); },
         1,
         {L"beta", L"gamma", L"alpha", L"delta"},
         1,
         L"gamma"},
        {"DeleteString",
         [&] { return combo.DeleteString(0); },
         3,
         {L"gamma", L"alpha", L"delta"},
         0,
         L"gamma"},
        {"SetCurSel -1",
         [&] { return combo.SetCurSel(-1); },
         CB_ERR,
         {L"gamma", L"alpha", L"delta"},
         CB_ERR,
         L""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.call);
        // The call runs here, so this line has to stay ahead of the checks on the state it leaves.
        EXPECT_EQ(s.act(), s.result);
        EXPECT_EQ(Items(h), s.items);
        EXPECT_EQ(static_cast<int>(SendMessage(h, CB_GETCURSEL, 0, 0)), s.sel);
        EXPECT_EQ(combo.GetCurSel(), s.sel);
        EXPECT_EQ(combo.GetCount(), static_cast<int>(s.items.size()));
        EXPECT_EQ(Text(h), s.text);
    }

    // GetLBText is not told the size of a raw buffer, so it must hold the item and its terminator:
    // "alpha" needs 6 of the 16.
    wchar_t buffer[16] = {};
    EXPECT_EQ(combo.GetLBText(1, buffer), 5);
    EXPECT_STREQ(buffer, L"alpha");
    CString text;
    combo.GetLBText(2, text);
    EXPECT_STREQ(text, L"delta");
    // The string still holds "delta" from the call before, so an empty result shows that a bad
    // index clears it.
    combo.GetLBText(7, text);
    EXPECT_TRUE(text.IsEmpty()) << "no such item";
    EXPECT_EQ(combo.GetLBTextLen(0), 5);
    EXPECT_EQ(combo.GetLBTextLen(9), CB_ERR);

    int payload = 0;
    EXPECT_NE(combo.SetItemData(0, 42), CB_ERR);
    EXPECT_EQ(combo.GetItemData(0), DWORD_PTR{42});
    EXPECT_EQ(static_cast<DWORD_PTR>(SendMessage(h, CB_GETITEMDATA, 0, 0)), DWORD_PTR{42});
    // Only the address is stored as the item's data; the item does not own what it points to.
    EXPECT_NE(combo.SetItemDataPtr(1, &payload), CB_ERR);
    EXPECT_EQ(combo.GetItemDataPtr(1), &payload);

    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ComboBoxTest, TheEditFieldHeightsAndTheDropDown)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | WS_VSCROLL | WS_VISIBLE, CRect(10, 10, 160, 200), &parent, 41));
    for (LPCTSTR s : {L"one", L"two", L"three"})
        combo.AddString(s);
    combo.SetWindowText(L"typed");
    EXPECT_TRUE(combo.SetEditSel(1, 3));
    EXPECT_EQ(combo.GetEditSel(), static_cast<DWORD>(MAKELONG(1, 3)));
    DWORD start = 0, end = 0;
    // The message writes the two positions through pointers, while GetEditSel packs them into the
    // low and high words of one value.
    SendMessage(combo.m_hWnd, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);

    EXPECT_TRUE(combo.LimitText(4));
    combo.SetFocus();
    // Selecting everything lets the first typed character replace "typed", which at five
    // characters is already over the limit of 4. Then "abcd" fits and "efg" is refused.
    combo.SetEditSel(0, -1);
    TypeText(L"abcdefg");
    PumpUntilIdle();
    EXPECT_EQ(Text(combo.m_hWnd), L"abcd") << "the field takes no more than the limit";

    // Index -1 means the selection field; 0 and up mean the list items, so the two heights are set
    // and read separately.
    EXPECT_NE(combo.SetItemHeight(-1, 30), CB_ERR);
    EXPECT_EQ(combo.GetItemHeight(-1), 30);
    EXPECT_NE(combo.SetItemHeight(0, 20), CB_ERR);
    EXPECT_EQ(combo.GetItemHeight(0), 20);

    EXPECT_FALSE(combo.GetDroppedState());
    combo.ShowDropDown();
    EXPECT_TRUE(combo.GetDroppedState());
    EXPECT_TRUE(SendMessage(combo.m_hWnd, CB_GETDROPPEDSTATE, 0, 0));
    CRect dropped, window;
    // Both rectangles are in screen coordinates and can be compared without conversion.
    combo.GetDroppedControlRect(&dropped);
    combo.GetWindowRect(&window);
    EXPECT_EQ(dropped.left, window.left);
    EXPECT_EQ(dropped.top, window.top);
    EXPECT_GT(dropped.bottom, window.bottom) << "the list hangs below the field";
    combo.ShowDropDown(FALSE);
    EXPECT_FALSE(combo.GetDroppedState());
}

} // namespace
