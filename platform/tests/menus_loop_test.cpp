// The menu loop: pop-ups tracked with keys and the mouse, the messages to the owner in their order,
// owner-drawn items, the menu bar in the frame, accelerators.
#include "support/WindowFixture.h"

#include <platform/dialogtesting.h>
#include <platform/menus.h>
#include <platform/sysmetrics.h>
#include <platform/wingdi.h>

using namespace msgseq;
using namespace platform::testing;

namespace {

// Input and painting around the loop; the tables are about the menu messages. (The key-up of the key
// that ended a loop reaches the window afterwards, as it does on the platform.)
const std::initializer_list<UINT> kIgnored = {
    WM_SETCURSOR, WM_NCHITTEST,     WM_MOUSEMOVE,   WM_NCMOUSEMOVE,  WM_CAPTURECHANGED,
    WM_GETICON,   WM_ENTERIDLE,     WM_KEYDOWN,     WM_KEYUP,        WM_SYSKEYDOWN,
    WM_SYSKEYUP,  WM_PAINT,         WM_NCPAINT,     WM_ERASEBKGND,   WM_LBUTTONDOWN,
    WM_LBUTTONUP, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_MOUSEACTIVATE};

// The fixture gives each test a visible, active owner window and a pop-up menu whose items sit at
// positions 0 to 3: Open (101), the separator, the greyed Save (102) and Exit (103). The tests
// below count on these positions, so an item added here would shift the numbers they expect, such
// as the 4 of the sub-menu test.
class MenuLoopTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        owner = MakeTopLevel("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {50, 50, 450, 350});
        SetActiveWindow(owner);
        SetFocus(owner);
        // Activation and focus leave messages behind; they are drained here so that they don't
        // turn up in a test's recorded sequence.
        PumpUntilIdle();
        popup = CreatePopupMenu();
        AppendMenu(popup, MF_STRING, 101, L"&Open");
        AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
        AppendMenu(popup, MF_STRING | MF_GRAYED, 102, L"&Save");
        AppendMenu(popup, MF_STRING, 103, L"E&xit\tAlt+F4");
        // Ignoring begins last, after the window is set up, and TearDown takes back the same list.
        seq().Ignore(kIgnored);
    }
    void TearDown() override
    {
        // Tests that hang the pop-up under a menu bar set popup to null, because destroying the
        // bar destroys it too. IsMenu is then false and nothing is destroyed twice.
        if (IsMenu(popup))
            DestroyMenu(popup);
        seq().Unignore(kIgnored);
        WindowTest::TearDown();
    }
    LPARAM L(HMENU m) const { return reinterpret_cast<LPARAM>(m); }
    WPARAM W(HMENU m) const { return reinterpret_cast<WPARAM>(m); }

    HWND owner = nullptr;
    HMENU popup = nullptr;
};

TEST_F(MenuLoopTest, KeysWalkThePopUpPastTheSeparatorAndEnterChoosesInThePlatformsOrder)
{
    // Kept outside the callback so that the window can be checked once the loop has ended.
    HWND shown = nullptr;
    // The callback has to be in place before TrackPopupMenu is called, because that call doesn't
    // return until the loop is over. It runs inside the loop with the pop-up's window, and queues
    // the keys that the loop will read.
    AnswerNextMenu([&](HWND w) {
        shown = w;
        // The first Down lands on Open at position 0. The second passes the separator at 1 and
        // stops on Save at 2, greyed or not; the third reaches Exit at 3, which Enter chooses.
        KeyPress(VK_DOWN);
        KeyPress(VK_DOWN);
        KeyPress(VK_DOWN);
        KeyPress(VK_RETURN, L"\r");
    });
    seq().Start();
    UINT chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN, 120, 120, 0, owner, nullptr);
    EXPECT_EQ(chosen, 103u);
    // Each WM_MENUSELECT carries the item's id in the low word and its flags in the high word. The
    // one with 0xFFFF and no menu says that the selection is gone; it comes after the pop-up is
    // uninitialised and before the loop is left. TRUE in the enter and exit messages marks a
    // tracked pop-up; the menu bar test expects FALSE there.
    EXPECT_TRUE(seq().Check(
        "tracking Down Down Down Enter",
        {{WM_ENTERMENULOOP, sent | wparam, TRUE},
         {WM_INITMENU, sent | wparam, W(popup)},
         {WM_INITMENUPOPUP, sent | wparam | lparam, W(popup), MAKELPARAM(0, FALSE)},
         {WM_MENUSELECT, sent | wparam | lparam, MAKEWPARAM(101, MF_HILITE), L(popup)},
         {WM_MENUSELECT, sent | wparam | lparam, MAKEWPARAM(102, MF_HILITE | MF_GRAYED), L(popup)},
         {WM_MENUSELECT, sent | wparam | lparam, MAKEWPARAM(103, MF_HILITE), L(popup)},
         {WM_UNINITMENUPOPUP, sent | wparam, W(popup)},
         {WM_MENUSELECT, sent | wparam | lparam, MAKEWPARAM(0, 0xFFFF), 0},
         {WM_EXITMENULOOP, sent | wparam, TRUE}}));
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(IsWindow(shown)) << "the pop-up window goes with the loop";
    // With TPM_RETURNCMD nothing is posted.
    PumpUntilIdle();
    EXPECT_EQ(seq().Count(WM_COMMAND), 0);
}

TEST_F(MenuLoopTest, AMnemonicChoosesAndTheCommandIsPostedToTheOwner)
{
    // The mnemonic is the letter after the ampersand in "E&xit", so x chooses item 103 without a
    // selection being moved first.
    AnswerNextMenu([](HWND) { KeyPress('X', L"x"); });
    // Without TPM_RETURNCMD the result says that the call succeeded, not which item was chosen.
    // The choice travels as a posted WM_COMMAND instead.
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 300, 300, 0, owner, nullptr));
    // Recording starts after the loop, so its own messages are left out. The command is still
    // waiting in the queue and is delivered by the pump that follows. Its high word is 0, which
    // tells a menu command from an accelerator's 1.
    seq().Start();
    PumpUntilIdle();
    EXPECT_TRUE(
        seq().Check("after the loop", {{WM_COMMAND, posted | wparam | lparam, MAKEWPARAM(103, 0), 0}}));
}

TEST_F(MenuLoopTest, AlignmentFlagsPlaceThePopUpAroundThePoint)
{
    // The two booleans say on which side of the point the pop-up lies, and so which of its edges
    // must touch the point.
    struct Case
    {
        UINT flags;
        bool rightOfX;
        bool belowY;
    } cases[] = {{TPM_LEFTALIGN | TPM_TOPALIGN, true, true},
                 {TPM_RIGHTALIGN | TPM_TOPALIGN, false, true},
                 {TPM_LEFTALIGN | TPM_BOTTOMALIGN, true, false},
                 {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, false, false}};
    for (const Case& c : cases) {
        RECT r{};
        AnswerNextMenu([&](HWND w) {
            // The rectangle is read inside the loop because the window no longer exists when
            // TrackPopupMenu returns.
            GetWindowRect(w, &r);
            KeyPress(VK_ESCAPE);
        });
        EXPECT_EQ(TrackPopupMenu(popup, c.flags | TPM_RETURNCMD, 300, 250, 0, owner, nullptr), 0)
            << "Escape chooses nothing";
        // With TPM_RIGHTALIGN and TPM_TOPALIGN, for example, rightOfX is false and belowY is true,
        // so the right edge must be at 300 and the top edge at 250.
        EXPECT_EQ(c.rightOfX ? r.left : r.right, 300) << c.flags;
        EXPECT_EQ(c.belowY ? r.top : r.bottom, 250) << c.flags;
    }
}

TEST_F(MenuLoopTest, ASubMenuOpensToTheRightAndLeftClosesIt)
{
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 201, L"&Small");
    AppendMenu(sub, MF_STRING, 202, L"&Large");
    // The sub-menu becomes item 4 of the pop-up and belongs to it from here on, so TearDown's
    // DestroyMenu takes both.
    AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Si&ze");
    RECT parentRect{}, subRect{};
    HWND parentWindow = nullptr;
    AnswerNextMenu([&](HWND w) {
        parentWindow = w;
        GetWindowRect(w, &parentRect);
        KeyPress('Z', L"z"); // opens the sub-menu with its first item selected
        KeyPress(VK_LEFT);   // closes it again
        KeyPress(VK_RIGHT);  // opens it once more
        KeyPress(VK_DOWN);   // Large
        KeyPress(VK_RETURN, L"\r");
    });
    seq().Start();
    // The sub-menu's window comes and goes while the loop runs, so its first item is measured at a
    // moment when it is surely open: when a selection message names it. Returning nullopt leaves
    // the message to its usual handling.
    seq().SetHandler(owner, [&](HWND, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_MENUSELECT && reinterpret_cast<HMENU>(lp) == sub)
            GetMenuItemRect(owner, sub, 0, &subRect);
        return std::nullopt;
    });
    UINT chosen = TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, owner, nullptr);
    // The handler refers to locals of this test, so it is taken off before they go out of scope.
    seq().SetHandler(owner, nullptr);
    EXPECT_EQ(chosen, 202u);
    // Z and Right each open the sub-menu, with Left closing it in between. It is initialised
    // afresh at each opening, and the closing messages must match in number.
    EXPECT_EQ(seq().Count(WM_INITMENUPOPUP), 3) << "the pop-up, then the sub-menu twice";
    EXPECT_EQ(seq().Count(WM_UNINITMENUPOPUP), 3);
    // The sub-menu's selection messages name the sub-menu; the pop-up item names its position.
    bool sawSubmenuItem = false, sawPopupItem = false;
    for (const Recorded& r : seq().Messages()) {
        if (r.message != WM_MENUSELECT)
            continue;
        if (r.lParam == L(sub) && LOWORD(r.wParam) == 202)
            sawSubmenuItem = true;
        // An item that opens a pop-up has no command to report, so the low word holds its
        // position, 4, and MF_POPUP in the high word tells the receiver to read it that way.
        if (r.lParam == L(popup) && LOWORD(r.wParam) == 4 && (HIWORD(r.wParam) & MF_POPUP))
            sawPopupItem = true;
    }
    EXPECT_TRUE(sawSubmenuItem);
    EXPECT_TRUE(sawPopupItem);
    ASSERT_NE(parentWindow, nullptr);
    // The item's rectangle is compared with the parent's window rectangle, so borders come into
    // it. An overlap of up to 6 pixels or a gap of less than 10 is accepted.
    EXPECT_GE(subRect.left, parentRect.right - 6) << "the sub-menu opens to the right of its parent";
    EXPECT_LT(subRect.left, parentRect.right + 10);
}

TEST_F(MenuLoopTest, TheMouseChoosesOnReleaseAndAClickOutsideDismisses)
{
    UINT chosen = 1;
    AnswerNextMenu([&](HWND w) {
        RECT item{};
        // A failed ASSERT in a lambda leaves the lambda alone, not the test. No mouse input would
        // be queued then, and the check of the chosen item below would fail as well.
        ASSERT_TRUE(GetMenuItemRect(owner, popup, 0, &item));
        POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        // GetMenuItemRect answers in screen coordinates, while the mouse helpers take client
        // coordinates of the window they are given, here the pop-up's.
        ScreenToClient(w, &p);
        MouseMove(w, p.x, p.y);
        MouseDown(w, p.x, p.y);
        MouseUp(w, p.x, p.y);
    });
    chosen = TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, owner, nullptr);
    EXPECT_EQ(chosen, 101u);

    // The owner's corner is at 50, 50 on the screen, so its client point 300, 250 lies at least
    // 250 to the right of and 200 below the corner where the pop-up opens.
    AnswerNextMenu([&](HWND) { MouseClick(owner, 300, 250); });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, owner, nullptr), 0);

    // A disabled item is not chosen by the mouse; the loop then runs out of input.
    AnswerNextMenu([&](HWND w) {
        RECT item{};
        // Position 2 is the greyed Save, as the separator counts as position 1.
        GetMenuItemRect(owner, popup, 2, &item);
        POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ScreenToClient(w, &p);
        MouseClick(w, p.x, p.y);
    });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, owner, nullptr), 0);
}

TEST_F(MenuLoopTest, NoNotifyLeavesTheOwnerOutOfTheLoop)
{
    AnswerNextMenu([](HWND) {
        KeyPress(VK_DOWN);
        KeyPress(VK_RETURN, L"\r");
    });
    seq().Start();
    // The choice still comes back as the result: one Down selects Open, 101. TPM_NONOTIFY drops
    // the messages about the loop and the selection, and TPM_RETURNCMD the posted command, so the
    // expected list is empty.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, 100, 100, 0, owner, nullptr), 101);
    EXPECT_TRUE(seq().Check("no notifications", {}));
}

TEST_F(MenuLoopTest, AnUnknownCharacterAsksTheOwnerWithMenuChar)
{
    // The answer holds an item position in the low word and what to do with it in the high word.
    // Position 3 with MNC_EXECUTE chooses Exit, so the loop returns 103 although no item has Q as
    // its mnemonic.
    seq().SetHandler(owner, [](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_MENUCHAR && LOWORD(wp) == L'q')
            return MAKELRESULT(3, MNC_EXECUTE);
        return std::nullopt;
    });
    AnswerNextMenu([](HWND) { KeyPress('Q', L"q"); });
    seq().Start();
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, owner, nullptr), 103);
    seq().SetHandler(owner, nullptr);
    int menuChars = 0;
    for (const Recorded& r : seq().Messages())
        if (r.message == WM_MENUCHAR) {
            ++menuChars;
            // The high word says which kind of menu was open, here a pop-up, and lParam names that
            // menu.
            EXPECT_EQ(HIWORD(r.wParam), MF_POPUP);
            EXPECT_EQ(r.lParam, L(popup));
        }
    EXPECT_EQ(menuChars, 1);
}

TEST_F(MenuLoopTest, OwnerDrawnItemsAreMeasuredOnceAndDrawnWithTheirDataAndState)
{
    HMENU od = CreatePopupMenu();
    // For an owner-drawn item the text argument isn't a string but a value of the program's own.
    // It comes back unchanged as itemData, and 0xA1 and 0xA2 let the checks below tell the items
    // apart.
    AppendMenu(od, MF_OWNERDRAW, 301, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(0xA1)));
    AppendMenu(od, MF_OWNERDRAW | MF_CHECKED, 302, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(0xA2)));
    SetMenuDefaultItem(od, 301, FALSE);
    struct Draw
    {
        UINT id;
        UINT state;
        ULONG_PTR data;
        RECT rect;
    };
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<Draw> drawn;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    COLORREF before = 0, after = 0;
    HWND shown = nullptr;
    seq().SetHandler(owner, [&](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            // The structure is copied before it is filled in, so the checks see what the menu
            // supplied and not the size answered here.
            measured.push_back(*mis);
            mis->itemWidth = 90;
            mis->itemHeight = 25;
            return TRUE;
        }
        // Until the callback has set shown there is no window to read a pixel from, so earlier
        // selection messages are passed over.
        if (m == WM_MENUSELECT && LOWORD(wp) == 301 && shown) {
            // The selection is drawn before the owner hears of it.
            RECT r = drawn.front().rect;
            after = ReadClientPixel(shown, r.left + 5, r.top + 5);
        }
        if (m == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            EXPECT_EQ(dis->CtlType, static_cast<UINT>(ODT_MENU));
            // For menus the hwndItem field carries the menu's handle and not a window, hence the
            // cast.
            EXPECT_EQ(dis->hwndItem, reinterpret_cast<HWND>(od));
            // The order of the entries matters: the first draw must be that of item 301, since its
            // rectangle is the one used to read the pixels before and after.
            drawn.push_back({dis->itemID, dis->itemState, dis->itemData, dis->rcItem});
            FillRect(dis->hDC, &dis->rcItem, (dis->itemState & ODS_SELECTED) ? blue : red);
            return TRUE;
        }
        return std::nullopt;
    });
    AnswerNextMenu([&](HWND w) {
        shown = w;
        // The pop-up has to be painted before the callback runs; otherwise there would be no
        // rectangle to take the first pixel from.
        ASSERT_FALSE(drawn.empty());
        RECT r = drawn.front().rect;
        before = ReadClientPixel(w, r.left + 5, r.top + 5);
        KeyPress(VK_DOWN);
        KeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(TrackPopupMenu(od, TPM_RETURNCMD, 100, 100, 0, owner, nullptr), 0);
    seq().SetHandler(owner, nullptr);
    // Two items give two measurements, however often they are drawn afterwards.
    ASSERT_EQ(measured.size(), 2u);
    EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_MENU));
    EXPECT_EQ(measured[0].itemID, 301u);
    EXPECT_EQ(measured[0].itemData, 0xA1u);
    EXPECT_EQ(measured[1].itemData, 0xA2u);
    // At least three draws: both items when the pop-up appears, and 301 again when Down selects
    // it.
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].id, 301u);
    // Masking with both flags and comparing with one checks two things at once: the default flag
    // is set and the selected flag is not.
    EXPECT_EQ(drawn[0].state & (ODS_DEFAULT | ODS_SELECTED), static_cast<UINT>(ODS_DEFAULT));
    EXPECT_EQ(drawn[1].state & ODS_CHECKED, static_cast<UINT>(ODS_CHECKED));
    // The height answered to WM_MEASUREITEM comes back as the height of the rectangle to draw in.
    EXPECT_EQ(drawn[0].rect.bottom - drawn[0].rect.top, 25);
    bool selectedDraw = false;
    for (const Draw& d : drawn)
        if (d.id == 301 && (d.state & ODS_SELECTED))
            selectedDraw = true;
    EXPECT_TRUE(selectedDraw);
    // The same spot, 5 pixels in from the item's corner, is red while the item is unselected and
    // blue by the time the owner hears of the selection.
    EXPECT_EQ(before, RGB(255, 0, 0));
    EXPECT_EQ(after, RGB(0, 0, 255));
    // The fixture knows nothing of this menu, so the test destroys it, and then the brushes its
    // handler painted with.
    DestroyMenu(od);
    DeleteObject(red);
    DeleteObject(blue);
}

TEST_F(MenuLoopTest, ItemsAreDrawnWithChecksGreyTextBoldDefaultsAndTheHighlight)
{
    // Items 4 and 5 have the same text, so a difference in their dark pixels comes from the bold
    // face of the default item and not from other letters.
    AppendMenu(popup, MF_STRING, 104, L"Same");
    AppendMenu(popup, MF_STRING, 105, L"Same");
    SetMenuDefaultItem(popup, 105, FALSE);
    CheckMenuItem(popup, 101, MF_BYCOMMAND | MF_CHECKED);
    HWND shown = nullptr;
    // Text is smoothed: "dark" stands for any pixel close to the text colour.
    const COLORREF dark = 0xFFFFFFFF;
    // Counts matching pixels of one item between two columns measured from its left edge. The end
    // is cut to the item's width, so 1000 means the rest of the row. It reads from shown, which
    // must be set before the first call.
    auto count = [&](UINT position, int fromX, int toX, COLORREF colour) {
        RECT r{};
        GetMenuItemRect(owner, popup, position, &r);
        POINT o{r.left, r.top};
        ScreenToClient(shown, &o);
        int n = 0;
        for (int y = o.y; y < o.y + (r.bottom - r.top); ++y)
            for (int x = o.x + fromX; x < o.x + std::min<int>(toX, r.right - r.left); ++x) {
                COLORREF c = ReadClientPixel(shown, x, y);
                // The three channels are added up: 60, 60, 60 gives 180 and counts as dark, while
                // 128, 128, 128 gives 384 and doesn't. Other colours must match exactly.
                bool near = colour == dark ? GetRValue(c) + GetGValue(c) + GetBValue(c) < 200 : c == colour;
                if (near)
                    ++n;
            }
        return n;
    };
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    // They start at -1 so that a callback that never ran fails the checks that expect 0, too.
    int checkedMark = -1, uncheckedMark = -1, greyText = -1, blackInGrey = -1, normal = -1, bold = -1,
        highlight = -1;
    seq().SetHandler(owner, [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        // The highlight is there only while the item is selected, and Escape follows at once. It
        // is counted when the selection message arrives, as the item has been drawn by then.
        if (m == WM_MENUSELECT && LOWORD(wp) == 101 && shown)
            highlight = count(0, 0, 1000, GetSysColor(COLOR_HIGHLIGHT));
        return std::nullopt;
    });
    AnswerNextMenu([&](HWND w) {
        shown = w;
        // The first 20 columns are taken as the check column and everything from 20 on as the
        // text, so that a check mark isn't counted as text or the other way round.
        checkedMark = count(0, 0, 20, dark);
        uncheckedMark = count(3, 0, 20, dark);
        greyText = count(2, 20, 1000, grey);
        blackInGrey = count(2, 20, 1000, dark);
        normal = count(4, 20, 1000, dark);
        bold = count(5, 20, 1000, dark);
        KeyPress(VK_DOWN);
        KeyPress(VK_ESCAPE);
    });
    TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, owner, nullptr);
    seq().SetHandler(owner, nullptr);
    EXPECT_GT(checkedMark, 5) << "a check mark in the check column";
    EXPECT_EQ(uncheckedMark, 0);
    EXPECT_GT(greyText, 5) << "a disabled item's text is grey";
    EXPECT_EQ(blackInGrey, 0);
    EXPECT_GT(normal, 5);
    EXPECT_GT(bold, normal) << "the default item is bold";
    EXPECT_GT(highlight, 50) << "the selected item is highlighted";
}

TEST_F(MenuLoopTest, TheMenuBarTakesPartOfTheFrameAndOpensWithAMnemonic)
{
    RECT before;
    GetClientRect(owner, &before);
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"&File");
    HMENU view = CreatePopupMenu();
    AppendMenu(view, MF_STRING, 111, L"&Grid");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"&View");
    ASSERT_TRUE(SetMenu(owner, bar));
    popup = nullptr; // the bar owns it now
    EXPECT_EQ(GetMenu(owner), bar);
    RECT after;
    GetClientRect(owner, &after);
    // A client rectangle starts at 0, so the difference of the bottoms is the height the bar
    // takes: the system's menu height and one pixel more.
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU) + 1);
    PumpUntilIdle();

    // The bar is painted in the menu colour between the caption and the client area.
    RECT fileItem{};
    ASSERT_TRUE(GetMenuItemRect(owner, bar, 0, &fileItem));
    POINT client{0, 0};
    ClientToScreen(owner, &client);
    // The bar belongs to the frame, so its items end at or above the top of the client area.
    EXPECT_LE(fileItem.bottom, client.y);
    RECT wr;
    GetWindowRect(owner, &wr);
    WindowPixels px = ReadWindowPixels(owner);
    ASSERT_GT(px.width, 0);
    // Item and window rectangles are both in screen coordinates. Taking off the window's corner
    // gives the place in the picture of the whole window.
    EXPECT_EQ(px.At(fileItem.right + 30 - wr.left, fileItem.top + 2 - wr.top), GetSysColor(COLOR_MENU));

    // Alt+V opens View; Down, Enter chooses Grid, posted as a command.
    AnswerNextMenu([](HWND) {
        KeyPress(VK_DOWN);
        KeyPress(VK_RETURN, L"\r");
    });
    seq().Start();
    // The test input has no Alt modifier: post what the window system would give for Alt+V.
    PostMessage(owner, WM_SYSCHAR, L'v', 1 << 29);
    PumpUntilIdle();
    // DefWindowProc turns the character into SC_KEYMENU and runs the loop from there, so the
    // messages in between carry the defwinproc flag. View is named by its position on the bar, 1,
    // in its selection message and again in the low word of WM_INITMENUPOPUP. The command itself
    // is posted after the loop is left.
    EXPECT_TRUE(seq().Check(
        "Alt+V, Down, Enter",
        {{WM_SYSCHAR, posted | wparam, L'v'},
         {WM_SYSCOMMAND, sent | defwinproc | wparam | lparam, SC_KEYMENU, L'v'},
         {WM_ENTERMENULOOP, sent | defwinproc | wparam, FALSE},
         {WM_INITMENU, sent | defwinproc | wparam, W(bar)},
         {WM_MENUSELECT, sent | defwinproc | wparam | lparam, MAKEWPARAM(1, MF_HILITE | MF_POPUP), L(bar)},
         {WM_INITMENUPOPUP, sent | defwinproc | wparam | lparam, W(view), MAKELPARAM(1, FALSE)},
         {WM_MENUSELECT, sent | defwinproc | wparam | lparam, MAKEWPARAM(111, MF_HILITE), L(view)},
         {WM_UNINITMENUPOPUP, sent | defwinproc | wparam, W(view)},
         {WM_MENUSELECT, sent | defwinproc | wparam | lparam, MAKEWPARAM(0, 0xFFFF), 0},
         {WM_EXITMENULOOP, sent | defwinproc | wparam, FALSE},
         {WM_COMMAND, posted | wparam, MAKEWPARAM(111, 0)}}));

    // Alt alone selects the bar's first item without opening it; Escape leaves.
    AnswerNextMenu([](HWND shown) {
        // With no pop-up open there is no window to hand over, so the callback gets null.
        EXPECT_EQ(shown, nullptr);
        KeyPress(VK_ESCAPE);
    });
    seq().Start();
    KeyPress(VK_MENU);
    PumpUntilIdle();
    EXPECT_EQ(seq().Count(WM_ENTERMENULOOP), 1);
    EXPECT_EQ(seq().Count(WM_INITMENUPOPUP), 0);
    EXPECT_EQ(seq().Count(WM_COMMAND), 0);
    // So does F10.
    AnswerNextMenu([](HWND) { KeyPress(VK_ESCAPE); });
    seq().Start();
    KeyPress(VK_F10);
    PumpUntilIdle();
    EXPECT_EQ(seq().Count(WM_ENTERMENULOOP), 1);
    EXPECT_EQ(seq().Count(WM_INITMENUPOPUP), 0);

    // A click on an item of the bar opens its pop-up; Escape twice leaves.
    AnswerNextMenu([](HWND) {
        // The first Escape closes the pop-up and goes back to the bar; the second leaves the bar
        // and ends the loop.
        KeyPress(VK_ESCAPE);
        KeyPress(VK_ESCAPE);
    });
    seq().Start();
    POINT at{fileItem.left + 3, fileItem.top + 3};
    // The bar lies above the client area, so the converted y is negative; the mouse helper is
    // given that point all the same.
    ScreenToClient(owner, &at);
    MouseDown(owner, at.x, at.y);
    PumpUntilIdle();
    EXPECT_EQ(seq().Count(WM_INITMENUPOPUP), 1);
    EXPECT_EQ(seq().Count(WM_COMMAND), 0);
    // The bar is taken off the window before it is destroyed, so that the window isn't left with a
    // dead handle. Its pop-ups, the fixture's included, go with it.
    EXPECT_TRUE(SetMenu(owner, nullptr));
    DestroyMenu(bar);
}

TEST_F(MenuLoopTest, AWaitingLoopSaysItIsIdleAndEndMenuEndsIt)
{
    int idle = 0;
    // No input is queued here, so the loop has nothing to read and tells the owner that it is
    // waiting. Although WM_ENTERIDLE is on the ignored list, the handler still gets it; ignoring
    // concerns the record.
    seq().SetHandler(owner, [&](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_ENTERIDLE) {
            ++idle;
            EXPECT_EQ(wp, static_cast<WPARAM>(MSGF_MENU));
            EXPECT_NE(lp, 0) << "the pop-up window";
            EXPECT_TRUE(EndMenu());
            return 0;
        }
        return std::nullopt;
    });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, owner, nullptr), 0);
    seq().SetHandler(owner, nullptr);
    // Exactly one: the EndMenu in the handler ends the loop before it can report again.
    EXPECT_EQ(idle, 1);
    EXPECT_FALSE(EndMenu()) << "no menu is tracked any more";
}

TEST_F(MenuLoopTest, AHelpItemGoesToTheRightEndOfTheBar)
{
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"&File");
    popup = nullptr;
    AppendMenu(bar, MF_STRING, 901, L"&Window");
    AppendMenu(bar, MF_STRING | MF_HELP, 902, L"&Help");
    SetMenu(owner, bar);
    PumpUntilIdle();
    RECT file{}, window{}, help{}, client{};
    ASSERT_TRUE(GetMenuItemRect(owner, bar, 0, &file));
    ASSERT_TRUE(GetMenuItemRect(owner, bar, 1, &window));
    ASSERT_TRUE(GetMenuItemRect(owner, bar, 2, &help));
    GetClientRect(owner, &client);
    // Item rectangles are in screen coordinates, so the right edge of the client area is converted
    // before the two are compared.
    POINT right{client.right, 0};
    ClientToScreen(owner, &right);
    EXPECT_EQ(window.left, file.right);
    EXPECT_GE(help.right, right.x - 2);
    // Window follows File without a gap, while Help stands more than 100 pixels further on, which
    // it wouldn't if it were simply next in line.
    EXPECT_GT(help.left, window.right + 100);
    SetMenu(owner, nullptr);
    DestroyMenu(bar);
}

TEST_F(MenuLoopTest, ACommandRightOnTheBarIsChosenWhereTheButtonComesUp)
{
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"&File");
    popup = nullptr;
    AppendMenu(bar, MF_STRING, 901, L"&Go");
    AppendMenu(bar, MF_STRING, 902, L"&Stop");
    AppendMenu(bar, MF_STRING | MF_GRAYED, 903, L"&Off");
    ASSERT_TRUE(SetMenu(owner, bar));
    PumpUntilIdle();
    auto centre = [&](int position) {
        RECT r{};
        // EXPECT and not ASSERT, since a failed ASSERT returns without a value and this lambda has
        // to return a point.
        EXPECT_TRUE(GetMenuItemRect(owner, bar, static_cast<UINT>(position), &r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(owner, &p);
        return p;
    };
    struct Case
    {
        const char* what;
        int down;     // bar position pressed
        int up;       // bar position released over; -1 the client area
        UINT command; // 0: none
    };
    // The bar holds File at 0, Go at 1, Stop at 2 and the greyed Off at 3. In the second case the
    // press is on 1 and the release on 2, and 902 is expected: the item under the release decides,
    // not the one pressed.
    const Case cases[] = {
        {"pressed and released on Go", 1, 1, 901},
        {"pressed on Go, released on Stop", 1, 2, 902},
        {"pressed on Go, released in the client area", 1, -1, 0},
        {"a greyed command", 3, 3, 0},
        {"released on the pop-up's own item", 1, 0, 0},
    };
    for (const Case& c : cases) {
        POINT down = centre(c.down);
        POINT up = c.up < 0 ? POINT{100, 100} : centre(c.up);
        // A click elsewhere first, so that the press is no double click.
        MouseClick(owner, 200, 200);
        PumpUntilIdle();
        HWND window = owner;
        // The loop starts while the press is being handled, so the release has to come from inside
        // it.
        AnswerNextMenu([window, up](HWND) { MouseUp(window, up.x, up.y); });
        seq().Start();
        MouseDown(owner, down.x, down.y);
        PumpUntilIdle();
        // The press enters the loop in every case, even on a greyed item; what differs is whether
        // a command comes out.
        EXPECT_EQ(seq().Count(WM_ENTERMENULOOP), 1) << c.what;
        ASSERT_EQ(seq().Count(WM_COMMAND), c.command ? 1 : 0) << c.what;
        for (const Recorded& r : seq().Messages())
            if (r.message == WM_COMMAND) {
                EXPECT_TRUE(r.posted) << c.what;
                EXPECT_EQ(r.wParam, MAKEWPARAM(c.command, 0)) << c.what;
            }
    }
    SetMenu(owner, nullptr);
    DestroyMenu(bar);
}

TEST_F(MenuLoopTest, BitmapItemsOnTheBarShowTheirPictures)
{
    // A picture of the program's own: 10 by 8 pixels of red.
    HDC screen = GetDC(nullptr);
    // The bitmap is made to match the screen, because a fresh memory DC holds a monochrome bitmap
    // and one made to match that couldn't hold red.
    HBITMAP red = CreateCompatibleBitmap(screen, 10, 8);
    ReleaseDC(nullptr, screen);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, red);
    RECT all{0, 0, 10, 8};
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(mem, &all, brush);
    DeleteObject(brush);
    // The picture is taken out of the DC before the DC is deleted and before the menu uses it, as
    // a bitmap can be selected into one DC at a time.
    SelectObject(mem, old);
    DeleteDC(mem);

    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"&File");
    popup = nullptr;
    // With MF_BITMAP the text argument is a bitmap handle. The two items after it pass predefined
    // values that stand for pictures of the system's.
    AppendMenu(bar, MF_BITMAP, 904, reinterpret_cast<LPCWSTR>(red));
    AppendMenu(bar, MF_BITMAP, 905, reinterpret_cast<LPCWSTR>(HBMMENU_MBAR_CLOSE));
    AppendMenu(bar, MF_BITMAP | MF_GRAYED, 906, reinterpret_cast<LPCWSTR>(HBMMENU_MBAR_CLOSE_D));
    ASSERT_TRUE(SetMenu(owner, bar));
    PumpUntilIdle();
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_BITMAP, static_cast<UINT>(MF_BITMAP));

    RECT wr;
    GetWindowRect(owner, &wr);
    WindowPixels px = ReadWindowPixels(owner);
    ASSERT_GT(px.width, 0);
    auto item = [&](int position) {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(owner, bar, static_cast<UINT>(position), &r));
        // Shifted into window coordinates, because the rectangles are used to look up pixels in
        // px.
        OffsetRect(&r, -wr.left, -wr.top);
        return r;
    };
    auto count = [&](const RECT& r, COLORREF colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += px.At(x, y) == colour;
        return n;
    };
    RECT own = item(1);
    EXPECT_EQ(own.right - own.left, 10 + 4) << "the picture with two pixels each side";
    // Exactly 80 red pixels means that the picture is drawn whole and unscaled.
    EXPECT_EQ(count(own, RGB(255, 0, 0)), 10 * 8);
    // The close button: a raised caption button with its glyph; greyed, the glyph is engraved instead.
    RECT close = item(2), greyed = item(3);
    EXPECT_EQ(close.right - close.left, GetSystemMetrics(SM_CXMENUSIZE));
    EXPECT_GT(count(close, GetSysColor(COLOR_BTNHIGHLIGHT)), 0);
    EXPECT_GT(count(close, GetSysColor(COLOR_3DDKSHADOW)), 0);
    // Rather than fixed counts, the two buttons are compared with each other: the enabled one must
    // have more pixels in the text colour, and the greyed one more in the shadow colour.
    EXPECT_GT(count(close, GetSysColor(COLOR_BTNTEXT)), count(greyed, GetSysColor(COLOR_BTNTEXT)));
    EXPECT_GT(count(greyed, GetSysColor(COLOR_BTNSHADOW)), count(close, GetSysColor(COLOR_BTNSHADOW)));
    SetMenu(owner, nullptr);
    DestroyMenu(bar);
    // The menu doesn't own the program's bitmap, so it is deleted separately, once no menu uses
    // it.
    DeleteObject(red);
}

TEST_F(MenuLoopTest, AcceleratorsSendCommandsWithHighWordOne)
{
    // With FVIRTKEY an entry is matched by virtual key on a key-down; the + entry, without it, by
    // character on WM_CHAR. The last entry shares its id, 102, with the greyed Save.
    ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'N', 501},
                       {FVIRTKEY, VK_F5, 502},
                       {0, L'+', 503},
                       {FVIRTKEY | FCONTROL, 'S', 102}};
    HACCEL table = CreateAcceleratorTable(entries, 4);
    ASSERT_NE(table, nullptr);
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"&File");
    // The menu has to be on the window for the last case, where the state of item 102 is looked up
    // in it.
    SetMenu(owner, bar);
    popup = nullptr;
    // Translated and command are kept apart because a key can be used up without a command: Ctrl+S
    // gives 1, so the caller shouldn't dispatch the message, yet nothing is sent. F5 with Control
    // gives 0, since the modifiers must match exactly.
    struct Case
    {
        UINT message;
        WPARAM key;
        bool control;
        int translated;
        int command; // 0: none sent
    } cases[] = {{WM_KEYDOWN, 'N', true, 1, 501},    {WM_KEYDOWN, 'N', false, 0, 0},
                 {WM_KEYDOWN, VK_F5, false, 1, 502}, {WM_KEYDOWN, VK_F5, true, 0, 0},
                 {WM_CHAR, L'+', false, 1, 503},     {WM_KEYUP, 'N', true, 0, 0},
                 {WM_KEYDOWN, 'S', true, 1, 0}}; // the item of 102 is disabled in the menu
    for (const Case& c : cases) {
        // The message has no field for Control; the state of the keyboard counts. The key is
        // therefore pressed and pumped through before recording begins.
        if (c.control)
            KeyDown(VK_CONTROL);
        PumpUntilIdle();
        seq().Start();
        MSG msg{owner, c.message, c.key, 0, 0, {0, 0}};
        EXPECT_EQ(TranslateAccelerator(owner, table, &msg), c.translated) << c.key;
        // The command is sent and not posted, so it is on record as soon as the call returns,
        // without a pump.
        if (c.command)
            EXPECT_TRUE(seq().Check("accelerator",
                                    {{WM_COMMAND, sent | wparam | lparam, MAKEWPARAM(c.command, 1), 0}}));
        else
            EXPECT_EQ(seq().Count(WM_COMMAND), 0) << c.key;
        // Released again so that the next case doesn't start with Control down.
        if (c.control)
            KeyUp(VK_CONTROL);
        PumpUntilIdle();
    }
    SetMenu(owner, nullptr);
    DestroyMenu(bar);
    DestroyAcceleratorTable(table);
}

} // namespace
