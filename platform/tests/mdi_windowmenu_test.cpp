// The Window menu of an MDI frame: one item per child, numbered, the active one checked, kept up to date
// as children come, go and change their titles; choosing one activates it; WM_MDISETMENU and
// WM_MDIREFRESHMENU move the list and the maximised child's merge to other menus.
#include "mdi_fixture.h"

#include <platform/dialogtesting.h>

#include <functional>
#include <string>

using namespace msgseq;
using namespace platform::testing;

namespace {

// Makes, renames, activates and closes MDI children and after each step compares the whole Window
// menu with an expected list. A menu is first read into plain values, so text, id and check mark
// are compared in one go and a mismatch can be printed. A child's place in the list fixes its
// number and its id, counted from kFirstChild; that id is also the child's control id and the
// command that activates it. No children exist at the start, and the steps of a test act on the
// same frame, so their order matters.
class MdiWindowMenuTest : public MdiTest
{
protected:
    struct Item
    {
        std::wstring text; // empty: a separator
        UINT id;
        bool checked;
        bool operator==(const Item& o) const { return text == o.text && id == o.id && checked == o.checked; }
    };

    static std::vector<Item> Items(HMENU menu)
    {
        std::vector<Item> out;
        // GetMenuItemCount gives -1 for an invalid menu, which leaves the list empty.
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            // Separators are reduced to one fixed value, so an id they may carry does not enter
            // the comparison.
            if (state & MF_SEPARATOR)
                out.push_back({L"", 0, false});
            else
                out.push_back({MenuText(menu, static_cast<UINT>(i)), GetMenuItemID(menu, i),
                               (state & MF_CHECKED) != 0});
        }
        return out;
    }

    static std::string Describe(const std::vector<Item>& items)
    {
        std::string s;
        for (const Item& i : items) {
            s += "[";
            // Narrows each character by a cast, which is enough for the ASCII titles used here.
            for (wchar_t ch : i.text)
                s += static_cast<char>(ch);
            s += " " + std::to_string(i.id) + (i.checked ? " checked" : "") + "] ";
        }
        return s;
    }

    // The menu's own item, which stays in front of the list throughout.
    const Item cascade{L"&Cascade", kCascade, false};
    const Item separator{L"", 0, false};
};

TEST_F(MdiWindowMenuTest, TheWindowMenuListsTheChildrenWithTheActiveOneChecked)
{
    HWND a = nullptr, b = nullptr, c = nullptr;
    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::vector<Item> items;
    };
    const UINT first = kFirstChild;
    // The list keeps the order of creation: activating a moves the check mark but not the items.
    // The digit is the place and the id is kFirstChild plus the place less one, so the third child
    // has &3 and first + 2. The separator belongs to the list: it comes with the first child and
    // goes with the last. The handles are captured by reference because they are still null when
    // the table is built.
    const Step steps[] = {
        {"no children", [] {}, {cascade}},
        {"a made", [&] { a = NewChild("a", L"Alpha"); }, {cascade, separator, {L"&1 Alpha", first, true}}},
        {"b made",
         [&] { b = NewChild("b", L"Beta"); },
         {cascade, separator, {L"&1 Alpha", first, false}, {L"&2 Beta", first + 1, true}}},
        {"c made",
         [&] { c = NewChild("c", L"Gamma"); },
         {cascade,
          separator,
          {L"&1 Alpha", first, false},
          {L"&2 Beta", first + 1, false},
          {L"&3 Gamma", first + 2, true}}},
        {"b renamed",
         [&] { SetWindowText(b, L"Beta 2"); },
         {cascade,
          separator,
          {L"&1 Alpha", first, false},
          {L"&2 Beta 2", first + 1, false},
          {L"&3 Gamma", first + 2, true}}},
        {"a activated",
         [&] { SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0); },
         {cascade,
          separator,
          {L"&1 Alpha", first, true},
          {L"&2 Beta 2", first + 1, false},
          {L"&3 Gamma", first + 2, false}}},
        // The numbers close up: c takes the id b had.
        {"b closed",
         [&] { SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0); },
         {cascade, separator, {L"&1 Alpha", first, true}, {L"&2 Gamma", first + 1, false}}},
        {"a closed, c active next",
         [&] { SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0); },
         {cascade, separator, {L"&1 Gamma", first, true}}},
        {"the last closed", [&] { SendMessage(c, WM_SYSCOMMAND, SC_CLOSE, 0); }, {cascade}},
    };
    for (const Step& s : steps) {
        s.act();
        std::vector<Item> got = Items(windowMenu);
        EXPECT_EQ(got, s.items) << s.what << ": " << Describe(got);
    }
}

TEST_F(MdiWindowMenuTest, AChildsIdFollowsItsPlaceInTheList)
{
    HWND a = NewChild("a", L"Alpha");
    HWND b = NewChild("b", L"Beta");
    HWND c = NewChild("c", L"Gamma");
    // Destroyed directly and not through WM_MDIDESTROY; the remaining ids must close up all the
    // same.
    DestroyWindow(a);
    EXPECT_EQ(GetDlgCtrlID(b), static_cast<int>(kFirstChild));
    EXPECT_EQ(GetDlgCtrlID(c), static_cast<int>(kFirstChild + 1));
    // Two children remain, so the new one gets kFirstChild + 2, the id c had before a went.
    HWND d = NewChild("d", L"Delta");
    EXPECT_EQ(GetDlgCtrlID(d), static_cast<int>(kFirstChild + 2));
}

TEST_F(MdiWindowMenuTest, ChoosingAChildFromTheWindowMenuActivatesIt)
{
    HWND a = NewChild("a", L"Alpha");
    HWND b = NewChild("b", L"Beta");
    HWND c = NewChild("c", L"Gamma");
    PumpUntilIdle();

    // The command the menu sends, straight to the frame.
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(kFirstChild, 0), 0);
    EXPECT_EQ(Active(), a);

    // Through the menu loop: Alt+W opens the Window menu, 2 chooses the second child.
    AnswerNextMenu([](HWND) { KeyPress('2', L"2"); });
    // Posted, so that the menu loop runs inside the pump with the answer already set up. Bit 29 of
    // lParam says that Alt is down.
    PostMessage(frame, WM_SYSCHAR, L'w', 1 << 29);
    PumpUntilIdle();
    EXPECT_EQ(Active(), b);
    // The check mark must follow an activation made through the menu itself.
    EXPECT_TRUE(GetMenuState(windowMenu, kFirstChild + 1, MF_BYCOMMAND) & MF_CHECKED);

    // A minimised child chosen comes back as well.
    SendMessage(c, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(IsIconic(c));
    // A minimised child keeps its place, so c is still the third.
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(kFirstChild + 2, 0), 0);
    EXPECT_EQ(Active(), c);
    EXPECT_FALSE(IsIconic(c));
}

TEST_F(MdiWindowMenuTest, NineChildrenAtMostAreListed)
{
    for (int i = 0; i < 11; ++i)
        NewChild("child", (L"Doc " + std::to_wstring(i + 1)).c_str());
    std::vector<Item> got = Items(windowMenu);
    // The two are Cascade and the separator. Of eleven children the first nine made are listed,
    // and nothing follows them, not even for the last one made.
    ASSERT_EQ(got.size(), 2u + 9u) << Describe(got);
    EXPECT_EQ(got.back().text, L"&9 Doc 9");
    EXPECT_EQ(got.back().id, kFirstChild + 8);
}

TEST_F(MdiWindowMenuTest, MdiSetMenuReplacesTheFramesMenuAndTakesTheListAndTheMergeAlong)
{
    NewChild("a", L"Alpha");
    HWND b = NewChild("b", L"Beta");
    HMENU other = CreateMenu();
    HMENU otherWindow = CreatePopupMenu();
    AppendMenu(otherWindow, MF_STRING, 301, L"&Tile");
    AppendMenu(other, MF_POPUP, reinterpret_cast<UINT_PTR>(otherWindow), L"&Window");
    const std::vector<Item> listed{
        separator, {L"&1 Alpha", kFirstChild, false}, {L"&2 Beta", kFirstChild + 1, true}};

    // Passes the new frame menu and the pop-up that takes the list, and returns the frame's
    // previous menu.
    auto result = [&](HMENU frameMenu, HMENU windowPopup) {
        return reinterpret_cast<HMENU>(SendMessage(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(frameMenu),
                                                   reinterpret_cast<LPARAM>(windowPopup)));
    };
    EXPECT_EQ(result(other, otherWindow), bar) << "the frame's menu before";
    EXPECT_EQ(GetMenu(frame), other);
    // The old pop-up loses the separator along with the children.
    EXPECT_EQ(Items(windowMenu), std::vector<Item>{cascade});
    // The list goes behind the items the new pop-up already has.
    std::vector<Item> expected{{L"&Tile", 301, false}};
    expected.insert(expected.end(), listed.begin(), listed.end());
    EXPECT_EQ(Items(otherWindow), expected) << Describe(Items(otherWindow));

    // Null for both keeps what there is.
    EXPECT_EQ(result(nullptr, nullptr), other);
    EXPECT_EQ(GetMenu(frame), other);
    EXPECT_EQ(Items(otherWindow), expected);

    // While a child is maximised its system menu and buttons move with the menu.
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    // One item of its own, plus the child's system menu and three buttons.
    EXPECT_EQ(GetMenuItemCount(other), 1 + 4);
    EXPECT_EQ(result(bar, windowMenu), other);
    // The merge must leave the old menu as it enters the new one; both counts are checked so that
    // a copy left behind would show.
    EXPECT_EQ(GetMenuItemCount(other), 1);
    EXPECT_EQ(GetMenuItemCount(bar), 2 + 4);
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(b, FALSE));
    EXPECT_EQ(Items(otherWindow), (std::vector<Item>{{L"&Tile", 301, false}}));

    // A menu set behind the client's back takes the merge at WM_MDIREFRESHMENU, which returns it.
    SetMenu(frame, other);
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessage(client, WM_MDIREFRESHMENU, 0, 0)), other);
    EXPECT_EQ(GetMenuItemCount(other), 1 + 4);
    EXPECT_EQ(GetSubMenu(other, 0), GetSystemMenu(b, FALSE));
    // The refresh also takes the merge out of the menu that held it before.
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    // Takes b's system menu out of the other menu before that is destroyed, since DestroyMenu
    // destroys the pop-ups inside as well.
    SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(b), 0);
    EXPECT_EQ(GetMenuItemCount(other), 1);
    // The frame must let go of the menu before it is destroyed. A menu no window holds is not
    // freed with a window, so the test destroys it itself.
    SetMenu(frame, bar);
    DestroyMenu(other);
}

} // namespace
