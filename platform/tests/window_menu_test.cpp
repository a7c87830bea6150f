// The window's side of its menus: Alt alone opening the menu bar, the menus that go with a destroyed
// window, and the system menu opened from the caption icon or with Alt+Space.
#include "support/WindowFixture.h"

#include <platform/dialogtesting.h>
#include <platform/menus.h>
#include <platform/sysmetrics.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

using namespace msgseq;
using namespace platform::testing;

namespace {

// The same list goes to Ignore in SetUp and to Unignore in TearDown. WM_KEYDOWN, WM_KEYUP and
// WM_CHAR are in it, so the Escapes that close a menu stay out of the tables. WM_SYSKEYDOWN,
// WM_SYSKEYUP, WM_SYSCHAR and WM_INITMENUPOPUP must stay out of it, because the tests compare or
// count them.
const std::initializer_list<UINT> kIgnored = {
    WM_SETCURSOR,   WM_NCHITTEST,     WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_CAPTURECHANGED, WM_GETICON,
    WM_ENTERIDLE,   WM_PAINT,         WM_NCPAINT,   WM_ERASEBKGND,  WM_LBUTTONDOWN,    WM_LBUTTONUP,
    WM_NCLBUTTONUP, WM_MOUSEACTIVATE, WM_KEYUP,     WM_CHAR,        WM_MENUSELECT,     WM_KEYDOWN};

// Tests start with a visible, active, focused owner that has no menu bar. Those about the bar call
// SetBar first; the caption icon test depends on there being none.
class WindowMenuTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Activation and focus are settled and pumped here, so their messages are over before a
        // test calls Start.
        owner = MakeTopLevel("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {60, 60, 460, 360});
        SetActiveWindow(owner);
        SetFocus(owner);
        PumpUntilIdle();
        seq().Ignore(kIgnored);
    }
    void TearDown() override
    {
        // Undoes the Ignore of SetUp with the same list, before the base fixture takes its own
        // things down.
        seq().Unignore(kIgnored);
        WindowTest::TearDown();
    }

    // A bar of two pop-ups, File and View, set on the owner.
    HMENU SetBar()
    {
        HMENU bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 101, L"&Open");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
        HMENU view = CreatePopupMenu();
        AppendMenu(view, MF_STRING, 111, L"&Grid");
        // File sits at position 0 and View at position 1. The Alt+V test relies on that order when
        // it asks for GetSubMenu(bar, 1) and expects 1 in the WM_INITMENUPOPUP position.
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"&View");
        // From here the bar belongs to the window and goes with it, and the pop-ups belong to the
        // bar, so no test destroys these handles.
        EXPECT_TRUE(SetMenu(owner, bar));
        PumpUntilIdle();
        return bar;
    }

    // Runs `input` and pumps; tells whether a menu loop ran (and left it with Escape). A script not
    // taken is used up by a pop-up tracked here, so it cannot answer a later test.
    bool OpensMenu(const std::function<void()>& input, HWND* shownPopup = nullptr)
    {
        // If the input opens a menu, the script runs while draining is false and opened becomes
        // true. If it opens none, the script is still pending after the pump; draining is then
        // set, the throwaway pop-up runs the script, and opened stays false. shownPopup is written
        // in both cases, so its value means something only when the result is true.
        bool opened = false;
        bool draining = false;
        // The script holds references to locals of this function. It has to run before the
        // function returns, which the drain below sees to.
        AnswerNextMenu([&](HWND shown) {
            opened = !draining;
            if (shownPopup)
                *shownPopup = shown;
            // With a pop-up open from the bar, the first Escape closes the pop-up and the second
            // leaves the bar. When one is enough, the other arrives as an ordinary key, which
            // kIgnored keeps out of the log.
            KeyPress(VK_ESCAPE);
            KeyPress(VK_ESCAPE);
        });
        input();
        PumpUntilIdle();
        if (ScriptsPending()) {
            draining = true;
            HMENU drain = CreatePopupMenu();
            AppendMenu(drain, MF_STRING, 1, L"x");
            // TPM_NONOTIFY keeps this pop-up from telling the owner about itself. The Alt test
            // counts WM_INITMENUPOPUP after the drain and expects none, even for inputs that
            // opened nothing.
            TrackPopupMenu(drain, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, 0, owner, nullptr);
            DestroyMenu(drain);
            PumpUntilIdle();
        }
        return opened;
    }

    // Helpers read this when they run, not earlier: the Alt+Space test swaps another window in for
    // one call of its helper.
    HWND owner = nullptr;
};

TEST_F(WindowMenuTest, AltAloneOpensTheBarAndAltWithAnotherKeyDoesNot)
{
    HMENU bar = SetBar();
    HWND child = MakeChild("child", owner, {10, 10, 110, 60});
    struct Case
    {
        const char* what;
        std::function<void()> input;
        bool opens;
    };
    // The rule under test is that the release of Alt opens the bar when no other key went down in
    // between. Shift, F5 and an arrow each count as another key. With MK_ALT, KeyPress plays the
    // press and release of Alt around the key.
    const Case cases[] = {
        {"Alt pressed and released", [] { KeyPress(VK_MENU); }, true},
        {"F10 pressed and released", [] { KeyPress(VK_F10); }, true},
        {"Alt with Shift",
         [] {
             // Spelled out key by key because two modifiers overlap. Each call gives the modifiers
             // held once that key has moved, so the last one gives none.
             KeyDown(VK_MENU, L"", MK_ALT);
             KeyDown(VK_SHIFT, L"", MK_ALT | MK_SHIFT);
             KeyUp(VK_SHIFT, MK_ALT);
             KeyUp(VK_MENU);
         },
         false},
        {"Alt with a key that types nothing", [] { KeyPress(VK_F5, L"", MK_ALT); }, false},
        {"Alt with an arrow key", [] { KeyPress(VK_LEFT, L"", MK_ALT); }, false},
        {"Alt alone with the focus in a child",
         [child] {
             // The bar belongs to the top-level window, so the menu request made for a key-up in
             // the child has to reach the owner.
             SetFocus(child);
             KeyPress(VK_MENU);
         },
         true},
    };
    for (const Case& c : cases) {
        // The case with a child leaves the focus there, so it is put back each time and the cases
        // do not depend on their order.
        SetFocus(owner);
        PumpUntilIdle();
        // Restarting the log makes the count below cover this case alone.
        seq().Start();
        EXPECT_EQ(OpensMenu(c.input), c.opens) << c.what;
        EXPECT_EQ(seq().Count(WM_INITMENUPOPUP), 0) << c.what << ": the bar opens with no pop-up";
    }

    // Alt alone, in the platform's order: the key-up asks for the menu, which opens on the bar.
    SetFocus(owner);
    PumpUntilIdle();
    seq().Start();
    ASSERT_TRUE(OpensMenu([] { KeyPress(VK_MENU); }));
    // The 0 in the SC_KEYMENU row means that no letter was typed, so the bar opens with no pop-up.
    // FALSE with the two loop messages tells a menu loop of the window from one run by
    // TrackPopupMenu.
    EXPECT_TRUE(
        seq().Check("Alt alone", {{WM_SYSKEYDOWN, posted | wparam, VK_MENU},
                                  {WM_SYSKEYUP, posted | wparam, VK_MENU},
                                  {WM_SYSCOMMAND, sent | defwinproc | wparam | lparam, SC_KEYMENU, 0},
                                  {WM_ENTERMENULOOP, sent | defwinproc | wparam, FALSE},
                                  {WM_INITMENU, sent | defwinproc | wparam, reinterpret_cast<WPARAM>(bar)},
                                  {WM_EXITMENULOOP, sent | defwinproc | wparam, FALSE}}));
}

TEST_F(WindowMenuTest, AltWithAMnemonicThroughRealInputOpensThatPopUpOnce)
{
    HMENU bar = SetBar();
    seq().Start();
    HWND shown = nullptr;
    EXPECT_TRUE(OpensMenu([] { KeyPress('V', L"v", MK_ALT); }, &shown));
    EXPECT_NE(shown, nullptr) << "Alt+V opens the View pop-up";
    // The release of Alt that ends the chord opens nothing more.
    EXPECT_EQ(seq().Count(WM_ENTERMENULOOP), 1);
    EXPECT_EQ(seq().Count(WM_INITMENUPOPUP), 1);
    // The key goes down as the virtual key 'V', but WM_SYSCHAR and SC_KEYMENU carry the typed
    // character L'v'. It still finds the mnemonic of "&View", since case does not matter there.
    // FALSE in the high word of the WM_INITMENUPOPUP lParam says that this is not the system menu.
    EXPECT_TRUE(
        seq().Check("Alt+V", {{WM_SYSKEYDOWN, posted | wparam, VK_MENU},
                              {WM_SYSKEYDOWN, posted | wparam, 'V'},
                              {WM_SYSCHAR, posted | wparam, L'v'},
                              {WM_SYSCOMMAND, sent | defwinproc | wparam | lparam, SC_KEYMENU, L'v'},
                              {WM_ENTERMENULOOP, sent | defwinproc | wparam, FALSE},
                              {WM_INITMENU, sent | defwinproc | wparam, reinterpret_cast<WPARAM>(bar)},
                              {WM_INITMENUPOPUP, sent | defwinproc | wparam | lparam,
                               reinterpret_cast<WPARAM>(GetSubMenu(bar, 1)), MAKELPARAM(1, FALSE)},
                              {WM_UNINITMENUPOPUP, sent | defwinproc},
                              {WM_EXITMENULOOP, sent | defwinproc | wparam, FALSE}}));
}

TEST_F(WindowMenuTest, ADestroyedWindowTakesItsMenusButNotOnesDetachedOrNamedByAChildsId)
{
    // The menu bar a window still has goes with it, pop-ups and all, and so does its system menu.
    HWND kept = MakeTopLevel("kept", WS_OVERLAPPEDWINDOW);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    ASSERT_TRUE(SetMenu(kept, bar));
    // Asking for the system menu gives the window its own copy and the test a handle to look at
    // after the window is gone.
    HMENU system = GetSystemMenu(kept, FALSE);
    ASSERT_NE(system, nullptr);
    DestroyWindow(kept);
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(system));

    // One taken off before stays.
    HWND detached = MakeTopLevel("detached", WS_OVERLAPPEDWINDOW);
    HMENU other = CreateMenu();
    ASSERT_TRUE(SetMenu(detached, other));
    // Taking the menu off hands it back to the test, which therefore destroys it at the end.
    ASSERT_TRUE(SetMenu(detached, nullptr));
    DestroyWindow(detached);
    EXPECT_TRUE(IsMenu(other));

    // A child's id is no menu, even when its number is that of one.
    HWND parent = MakeTopLevel("parent", WS_OVERLAPPEDWINDOW);
    // With WS_CHILD the menu argument is the child's id. Passing a live menu handle there shows
    // that destroying the child does not treat the id as a menu.
    HWND child = CreateWindowEx(0, MessageSequence::ClassName(), L"", WS_CHILD, 0, 0, 10, 10, parent, other,
                                nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_TRUE(IsMenu(other));
    DestroyMenu(other);
}

// Needs no fixture: the window is never shown, and the test destroys it itself.
TEST(SystemMenu, HoldsTheWindowCommandsWithCloseAsDefault)
{
    HWND hwnd = CreateWindowEx(0, MessageSequence::ClassName(), L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    HMENU m = GetSystemMenu(hwnd, FALSE);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetSystemMenu(hwnd, FALSE), m) << "one copy per window";
    // GetMenuItemID gives 0 for a separator, so the 0 at index 5 is the line above Close; six
    // commands and the separator make the seven items.
    const UINT expected[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    ASSERT_EQ(GetMenuItemCount(m), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(GetMenuItemID(m, i), expected[i]) << i;
    // FALSE asks for the default item's command id instead of its position.
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), static_cast<UINT>(SC_CLOSE));
    // After the revert the handle in m is dead; a further GetSystemMenu with FALSE would be needed
    // to get a menu again.
    EXPECT_EQ(GetSystemMenu(hwnd, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(m)) << "reverting throws the copy away";
    DestroyWindow(hwnd);
}

TEST_F(WindowMenuTest, AClickOnTheCaptionIconOpensTheSystemMenuUnderIt)
{
    RECT wr;
    GetWindowRect(owner, &wr);
    POINT client{0, 0};
    ClientToScreen(owner, &client);
    // The icon sits at the left end of the caption, just inside the frame.
    int frame = client.x - wr.left;
    // Relative to the window's corner. The left frame's width also serves as the top frame's
    // height. If the frame were 4 and the caption 18, the point would be (8, 13): four pixels into
    // the caption and halfway down it.
    POINT icon{frame + 4, frame + GetSystemMetrics(SM_CYCAPTION) / 2};
    // WM_NCHITTEST takes screen coordinates, so the window's corner is added back.
    ASSERT_EQ(SendMessage(owner, WM_NCHITTEST, 0, MAKELPARAM(wr.left + icon.x, wr.top + icon.y)), HTSYSMENU);

    HMENU system = GetSystemMenu(owner, FALSE);
    RECT shownAt{};
    bool opened = false;
    AnswerNextMenu([&](HWND shown) {
        opened = true;
        if (shown)
            GetWindowRect(shown, &shownAt);
        // One Escape is enough, as there is no bar to fall back to.
        KeyPress(VK_ESCAPE);
    });
    seq().Start();
    // The mouse helper takes client coordinates, and the caption lies above the client area, so y
    // is negative. With a frame of 4 and a caption of 18, (8, 13) becomes (4, -9).
    MouseDown(owner, icon.x - (client.x - wr.left), icon.y - (client.y - wr.top));
    // The menu loop runs inside this pump and the script ends it, so the button goes up after the
    // menu has closed.
    PumpUntilIdle();
    MouseUp(owner, icon.x - (client.x - wr.left), icon.y - (client.y - wr.top));
    PumpUntilIdle();
    ASSERT_TRUE(opened);
    // Without a menu bar the system menu's top-left corner is where the client area begins.
    EXPECT_EQ(shownAt.left, client.x);
    EXPECT_EQ(shownAt.top, client.y);
    // The low bits of an SC_ command carry the hit-test code, hence SC_MOUSEMENU + HTSYSMENU. TRUE
    // in the WM_INITMENUPOPUP row marks the pop-up as the system menu.
    EXPECT_TRUE(
        seq().Check("a click on the icon",
                    {{WM_NCLBUTTONDOWN, posted | wparam, HTSYSMENU},
                     {WM_SYSCOMMAND, sent | defwinproc | wparam, SC_MOUSEMENU + HTSYSMENU},
                     {WM_ENTERMENULOOP, sent | defwinproc | wparam, FALSE},
                     {WM_INITMENU, sent | defwinproc | wparam, reinterpret_cast<WPARAM>(system)},
                     {WM_INITMENUPOPUP, sent | defwinproc | wparam | lparam, reinterpret_cast<WPARAM>(system),
                      MAKELPARAM(0, TRUE)},
                     {WM_UNINITMENUPOPUP, sent | defwinproc | wparam, reinterpret_cast<WPARAM>(system)},
                     {WM_EXITMENULOOP, sent | defwinproc | wparam, FALSE}}));
}

TEST_F(WindowMenuTest, AltSpaceOpensTheSystemMenuGreyedByTheWindowsStateAndItsChoiceIsASysCommand)
{
    // Nonzero means greyed, zero means the command can be chosen.
    struct States
    {
        UINT restore, move, size, minimize, maximize;
    };
    auto greyed = [](HMENU m, UINT command) {
        return (GetMenuState(m, command, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    // Opens the system menu with Alt+Space, notes which commands are greyed while it is open, then
    // picks one by its letter. The state has to be read inside the script, because by the time the
    // keys have been pumped the choice may have changed or destroyed the window.
    auto choose = [&](wchar_t mnemonic, States* seen) {
        AnswerNextMenu([&, mnemonic, seen](HWND) {
            HMENU m = GetSystemMenu(owner, FALSE);
            *seen = {greyed(m, SC_RESTORE), greyed(m, SC_MOVE), greyed(m, SC_SIZE), greyed(m, SC_MINIMIZE),
                     greyed(m, SC_MAXIMIZE)};
            wchar_t text[2] = {mnemonic, 0};
            // Turns a small letter into its virtual key: 'x' is 120, less 97 plus 65 gives 88,
            // which is 'X'. Only the letters a to z may be passed.
            KeyPress(static_cast<UINT>(mnemonic - L'a' + 'A'), text);
        });
        KeyPress(VK_SPACE, L" ", MK_ALT);
        PumpUntilIdle();
        // A script still pending would mean that no menu opened and that *seen was left unwritten.
        EXPECT_FALSE(ScriptsPending());
    };

    // A normal window: nothing to restore; Maximize chosen.
    States seen{};
    seq().Start();
    choose(L'x', &seen);
    EXPECT_TRUE(seen.restore);
    EXPECT_FALSE(seen.move || seen.size || seen.minimize || seen.maximize);
    // The keys ask for the menu; the choice comes back posted, after the loop.
    const std::vector<Recorded>& got = seq().Messages();
    // Only the first four messages are pinned by position; what maximizing sends later is left out
    // of the comparison.
    const std::pair<UINT, WPARAM> start[] = {
        {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_SPACE}, {WM_SYSCHAR, L' '}, {WM_SYSCOMMAND, SC_KEYMENU}};
    ASSERT_GT(got.size(), std::size(start));
    for (size_t i = 0; i < std::size(start); ++i) {
        EXPECT_EQ(got[i].message, start[i].first) << i;
        EXPECT_EQ(got[i].wParam, start[i].second) << i;
    }
    EXPECT_EQ(got[3].lParam, L' ');
    auto exit =
        std::find_if(got.begin(), got.end(), [](const Recorded& r) { return r.message == WM_EXITMENULOOP; });
    ASSERT_NE(exit, got.end());
    // The entry after the loop's end is read next, so it has to exist.
    ASSERT_NE(exit + 1, got.end());
    EXPECT_EQ(exit[1].message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(exit[1].wParam, static_cast<WPARAM>(SC_MAXIMIZE));
    EXPECT_TRUE(exit[1].posted);
    EXPECT_EQ(seq().Count(WM_INITMENUPOPUP), 1);
    EXPECT_TRUE(IsZoomed(owner));

    // Maximized: it can be restored, but neither moved, sized nor maximized again.
    choose(L'r', &seen);
    EXPECT_FALSE(seen.restore || seen.minimize);
    EXPECT_TRUE(seen.move && seen.size && seen.maximize);
    EXPECT_FALSE(IsZoomed(owner));

    // A window without a sizing frame or boxes can only move and close; Close closes it.
    HWND fixed = MakeTopLevel("fixed", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, {80, 80, 300, 240});
    SetActiveWindow(fixed);
    PumpUntilIdle();
    // The helper reads the system menu of owner, while the keys go to the active window. Both must
    // be the fixed window during this call; the second swap gives the fixture its own window back.
    std::swap(owner, fixed);
    choose(L'c', &seen);
    std::swap(owner, fixed);
    EXPECT_TRUE(seen.restore && seen.size && seen.minimize && seen.maximize);
    EXPECT_FALSE(seen.move);
    EXPECT_FALSE(IsWindow(fixed)) << "Close sent WM_CLOSE, which destroyed the window";
}

} // namespace
