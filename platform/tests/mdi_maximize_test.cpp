// A maximised child of an MDI client: what it and the frame receive, how it fills the client, its system
// menu and buttons in the frame's menu bar (items and pixels), the frame's title, restoring, the state
// passing to the next active child, and the bar's buttons clicked with the mouse.
#include "mdi_fixture.h"

#include <platform/sysmetrics.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace msgseq;
using namespace platform::testing;

namespace {

// Starts from an MDI frame with two children, puts one through the maximised state by messages,
// menu commands or mouse clicks, and reads the result back from the windows, the bar and the
// screen. SetUp leaves b active and the message queue drained, so a recorded sequence holds just
// the traffic of the step under test. The helpers turn what is seen into comparable values:
// rectangles in one coordinate system, blocks of pixels, and a yes or no for the merge. Many tests
// walk a table of steps on the same windows, and there a row often relies on the state the row
// before left.
class MdiMaximizeTest : public MdiTest
{
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        // The message lists checked below name no paint messages, so painting has to stay out of
        // the recording.
        IgnorePainting();
        a = NewChild("a", L"Alpha");
        // Made second, so b is the active child when a test begins and a lies behind it.
        b = NewChild("b", L"Beta");
        PumpUntilIdle();
    }

    void Maximize(HWND child)
    {
        // The send returns with the child already maximised. The pump afterwards lets queued work
        // such as painting run, which the tests that read pixels depend on.
        SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
        PumpUntilIdle();
    }

    // The window rectangle whose client area is exactly the client's.
    RECT FillingRect(HWND child) const
    {
        RECT r;
        GetClientRect(client, &r);
        // Grows the rectangle outwards by the borders and caption the child's styles call for;
        // FALSE because a child window has no menu bar. With a client of 400 by 300, borders of 4
        // and a caption of 18, (0, 0, 400, 300) becomes (-4, -22, 404, 304), so left and top are
        // negative.
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtr(child, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtr(child, GWL_EXSTYLE)));
        return r;
    }

    // A bar item in the frame's window coordinates.
    RECT ItemInFrame(int position) const
    {
        RECT r{}, wr;
        // EXPECT rather than ASSERT, as ASSERT returns without a value and cannot stand in a
        // function that returns a RECT.
        EXPECT_TRUE(GetMenuItemRect(frame, bar, static_cast<UINT>(position), &r)) << position;
        GetWindowRect(frame, &wr);
        // GetMenuItemRect answers in screen coordinates. The window's corner is subtracted, not
        // the client area's, because the bar lies outside the client area and the pixels are
        // indexed from the window's corner.
        OffsetRect(&r, -wr.left, -wr.top);
        return r;
    }

    // The colours of one rectangle, row by row. Its width is not kept, so equality means the same
    // colours in the same order and says most about rectangles of equal size.
    struct Block
    {
        std::vector<COLORREF> pixels;
        int Count(COLORREF c) const { return static_cast<int>(std::count(pixels.begin(), pixels.end(), c)); }
        bool operator==(const Block& o) const { return pixels == o.pixels; }
    };
    static Block Pixels(const WindowPixels& px, const RECT& r)
    {
        Block b;
        // Right and bottom are exclusive, as usual for a RECT: 18 by 18 gives 324 pixels, and an
        // empty rectangle gives an empty block.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                b.pixels.push_back(px.At(x, y));
        return b;
    }

    // The merged system menu is the bar's first item, and is `child`'s.
    bool MergedFor(HWND child) const
    {
        // Six items are the bar's own two, the system menu in front of them and three buttons
        // behind. Comparing the pop-up's handle tells whose menu it is; FALSE makes GetSystemMenu
        // return the child's current menu instead of resetting it.
        return GetMenuItemCount(bar) == 6 && GetSubMenu(bar, 0) == GetSystemMenu(child, FALSE) &&
               GetMenuItemID(bar, 5) == static_cast<UINT>(SC_CLOSE);
    }

    HWND a = nullptr;
    HWND b = nullptr;
};

TEST_F(MdiMaximizeTest, MaximisingTheActiveChildResizesItAndRedrawsTheFramesBar)
{
    // Recording starts right before the message, so that nothing earlier gets into the exact list.
    seq().Start();
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    RECT area;
    GetClientRect(client, &area);
    // Entries flagged defwinproc come from inside default processing. Parameter values are given
    // just for entries flagged wparam or lparam. WM_MOVE carries (0, 0) because the child's client
    // area, not its border, lands on the client's corner, and WM_SIZE carries the client's full
    // size for the same reason.
    EXPECT_TRUE(seq().Check(
        "WM_MDIMAXIMIZE", {{WM_WINDOWPOSCHANGING, sent, 0, 0, "b"},
                           {WM_GETMINMAXINFO, sent | defwinproc, 0, 0, "b"},
                           {WM_NCCALCSIZE, sent | wparam, TRUE, 0, "b"},
                           {WM_WINDOWPOSCHANGED, sent, 0, 0, "b"},
                           {WM_MOVE, sent | defwinproc | lparam, 0, MAKELPARAM(0, 0), "b"},
                           {WM_SIZE, sent | defwinproc | wparam | lparam, SIZE_MAXIMIZED,
                            MAKELPARAM(area.right, area.bottom), "b"},
                           // The bar takes the child's system menu and buttons, and the frame is drawn anew.
                           {WM_WINDOWPOSCHANGING, sent | defwinproc, 0, 0, "frame"},
                           {WM_NCCALCSIZE, sent | defwinproc | wparam, TRUE, 0, "frame"},
                           {WM_WINDOWPOSCHANGED, sent | defwinproc, 0, 0, "frame"}}));
    EXPECT_TRUE(IsZoomed(b));
    // Preset to the opposite of what is expected, so an answer that leaves it unwritten fails the
    // check.
    BOOL maximized = FALSE;
    EXPECT_EQ(Active(&maximized), b);
    EXPECT_TRUE(maximized);

    // Its frame and caption lie outside the client, its client area fills the client's.
    RECT expected = FillingRect(b);
    // Both rectangles are relative to the client, and both start at negative coordinates.
    RECT got = RectInClient(b);
    EXPECT_TRUE(EqualRect(&got, &expected));
    RECT inner;
    GetClientRect(b, &inner);
    EXPECT_EQ(inner.right, area.right);
    EXPECT_EQ(inner.bottom, area.bottom);
    // The new contents must be painted before a pixel is read. Point (3, 3) would fall on the
    // border or caption if the child were merely sized to the client with its frame inside.
    PumpUntilIdle();
    EXPECT_EQ(ReadClientPixel(client, 3, 3), GetSysColor(COLOR_WINDOW)) << "no caption shows";
}

TEST_F(MdiMaximizeTest, EveryWayOfMaximisingMergesTheChildIntoTheFrame)
{
    struct Case
    {
        const char* how;
        std::function<void(HWND)> maximize;
    };
    // Four routes to the same state: the client's message, the child's system command, the mouse
    // on its caption and a plain ShowWindow. The last three never address the client, yet must
    // bring about the same merge.
    const Case cases[] = {
        {"WM_MDIMAXIMIZE",
         [&](HWND h) { SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(h), 0); }},
        {"SC_MAXIMIZE", [](HWND h) { SendMessage(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
        {"a double click on the caption", [](HWND h) { SendMessage(h, WM_NCLBUTTONDBLCLK, HTCAPTION, 0); }},
        {"ShowWindow", [](HWND h) { ShowWindow(h, SW_SHOWMAXIMIZED); }},
    };
    for (const Case& c : cases) {
        c.maximize(b);
        EXPECT_TRUE(IsZoomed(b)) << c.how;
        // Checked without pumping: the merge and the title are complete when the call returns.
        EXPECT_TRUE(MergedFor(b)) << c.how;
        EXPECT_EQ(Text(frame), L"Editor - [Beta]") << c.how;
        // Puts b back to normal so that the next route starts from an unmaximised child, and shows
        // that the merge comes out whichever way it went in.
        SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(b), 0);
        EXPECT_FALSE(IsZoomed(b)) << c.how;
        EXPECT_EQ(GetMenuItemCount(bar), 2) << c.how;
    }
}

TEST_F(MdiMaximizeTest, TheFramesBarGainsTheChildsSystemMenuAndThreeButtonsAtTheRightEnd)
{
    // Taken before the merge, to show further down that the buttons' places were empty.
    WindowPixels before = ReadWindowPixels(frame);
    Maximize(b);
    // An ASSERT, since the loop and the layout checks below index all six positions.
    ASSERT_EQ(GetMenuItemCount(bar), 6);
    struct Item
    {
        UINT state; // MF_ bits, the count of a pop-up's items aside
        UINT id;    // -1 for pop-ups
        HBITMAP bitmap;
    };
    // What GetMenuItemID returns for an item that opens a pop-up, which has no command id.
    const UINT popup = static_cast<UINT>(-1);
    const Item items[] = {
        {MF_POPUP | MF_BITMAP, popup, HBMMENU_SYSTEM},
        {MF_POPUP, popup, nullptr},
        {MF_POPUP, popup, nullptr},
        {MF_BITMAP | MF_RIGHTJUSTIFY, SC_MINIMIZE, HBMMENU_MBAR_MINIMIZE},
        {MF_BITMAP, SC_RESTORE, HBMMENU_MBAR_RESTORE},
        {MF_BITMAP, SC_CLOSE, HBMMENU_MBAR_CLOSE},
    };
    for (int i = 0; i < 6; ++i) {
        // For a pop-up GetMenuState puts the flags in the low byte and the number of its items in
        // the high byte, so the low byte is compared alone. MF_RIGHTJUSTIFY is 0x4000, in the high
        // byte, and needs the second check: the minimise item's 0x4004 is tested as 0x04 and then
        // as 0x4000. A pop-up passes that one as long as it has fewer than 64 items.
        EXPECT_EQ(GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & 0xFF, items[i].state & 0xFF) << i;
        EXPECT_EQ(GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_RIGHTJUSTIFY,
                  items[i].state & MF_RIGHTJUSTIFY)
            << i;
        EXPECT_EQ(GetMenuItemID(bar, i), items[i].id) << i;
        MENUITEMINFO mii{};
        // GetMenuItemInfo goes by cbSize and fills in just the members fMask asks for.
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_BITMAP | MIIM_DATA;
        ASSERT_TRUE(GetMenuItemInfo(bar, static_cast<UINT>(i), TRUE, &mii));
        EXPECT_EQ(mii.hbmpItem, items[i].bitmap) << i;
        // HBMMENU_SYSTEM is a predefined handle, not a picture; the item data names the window
        // whose icon is to be drawn.
        if (i == 0) {
            EXPECT_EQ(mii.dwItemData, reinterpret_cast<ULONG_PTR>(b)) << "the icon shown is the child's";
        }
    }
    EXPECT_EQ(MenuText(bar, 1), L"&File");
    EXPECT_EQ(MenuText(bar, 2), L"&Window");
    HMENU system = GetSubMenu(bar, 0);
    EXPECT_EQ(system, GetSystemMenu(b, FALSE));
    // A maximised window can be neither moved, sized nor maximised again, so those three commands
    // are grey and the others stay available.
    for (auto [command, greyed] : {std::pair<UINT, bool>{SC_RESTORE, false},
                                   {SC_MOVE, true},
                                   {SC_SIZE, true},
                                   {SC_MINIMIZE, false},
                                   {SC_MAXIMIZE, true},
                                   {SC_CLOSE, false}})
        EXPECT_EQ((GetMenuState(system, command, MF_BYCOMMAND) & MF_GRAYED) != 0, greyed)
            << std::hex << command;

    // Laid out: the icon first, the buttons side by side against the right end.
    RECT frameRect, clientRect;
    GetWindowRect(frame, &frameRect);
    GetClientRect(frame, &clientRect);
    // The right end of the client area is taken to the screen and then made relative to the
    // window, to match ItemInFrame. With the window at 100, a border of 4 and a client width of
    // 392, that is 496 on the screen and 396 in the window.
    POINT clientRight{clientRect.right, 0};
    ClientToScreen(frame, &clientRight);
    RECT icon = ItemInFrame(0), file = ItemInFrame(1), minimize = ItemInFrame(3), restore = ItemInFrame(4),
         close = ItemInFrame(5);
    EXPECT_EQ(file.left, icon.right);
    EXPECT_EQ(minimize.right, restore.left);
    EXPECT_EQ(restore.right, close.left);
    EXPECT_EQ(close.right, clientRight.x - frameRect.left);
    EXPECT_EQ(close.right - close.left, GetSystemMetrics(SM_CXMENUSIZE));

    // Drawn: the child's icon and three raised buttons with three different glyphs, where the bar was bare.
    WindowPixels after = ReadWindowPixels(frame);
    const COLORREF menu = GetSysColor(COLOR_MENU);
    Block buttons[3] = {Pixels(after, minimize), Pixels(after, restore), Pixels(after, close)};
    for (int i = 0; i < 3; ++i) {
        RECT r = i == 0 ? minimize : i == 1 ? restore : close;
        // The same rectangle from the earlier picture. It was menu colour throughout, so the
        // highlight, shadow and text colours counted next can only have come with the buttons.
        Block bare = Pixels(before, r);
        EXPECT_EQ(bare.Count(menu), static_cast<int>(bare.pixels.size())) << i;
        EXPECT_GT(buttons[i].Count(GetSysColor(COLOR_BTNHIGHLIGHT)), 0) << i;
        EXPECT_GT(buttons[i].Count(GetSysColor(COLOR_BTNSHADOW)), 0) << i;
        EXPECT_GT(buttons[i].Count(GetSysColor(COLOR_BTNTEXT)), 0) << i;
    }
    // All three pairs are compared, because two differences do not imply the third: the first and
    // last could still be alike.
    EXPECT_FALSE(buttons[0] == buttons[1]);
    EXPECT_FALSE(buttons[1] == buttons[2]);
    EXPECT_FALSE(buttons[0] == buttons[2]);
    Block iconPixels = Pixels(after, icon);
    // At least one pixel must differ from the bar's background, whatever the icon looks like.
    EXPECT_LT(iconPixels.Count(menu), static_cast<int>(iconPixels.pixels.size()));
}

TEST_F(MdiMaximizeTest, RestoringTakesTheMergeOutAgain)
{
    // Taken before maximising; restoring has to bring back exactly this rectangle, here and in
    // each case below.
    RECT normal = RectInClient(b);
    Maximize(b);
    seq().Start();
    SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(b), 0);
    // The child goes first, then the frame is recalculated because its bar has lost the merged
    // items. The position and size in WM_MOVE and WM_SIZE are not compared here; the rectangle
    // check that follows covers them.
    EXPECT_TRUE(seq().Check("WM_MDIRESTORE", {{WM_WINDOWPOSCHANGING, sent, 0, 0, "b"},
                                              {WM_GETMINMAXINFO, sent | defwinproc, 0, 0, "b"},
                                              {WM_NCCALCSIZE, sent | wparam, TRUE, 0, "b"},
                                              {WM_WINDOWPOSCHANGED, sent, 0, 0, "b"},
                                              {WM_MOVE, sent | defwinproc, 0, 0, "b"},
                                              {WM_SIZE, sent | defwinproc | wparam, SIZE_RESTORED, 0, "b"},
                                              {WM_WINDOWPOSCHANGING, sent | defwinproc, 0, 0, "frame"},
                                              {WM_NCCALCSIZE, sent | defwinproc | wparam, TRUE, 0, "frame"},
                                              {WM_WINDOWPOSCHANGED, sent | defwinproc, 0, 0, "frame"}}));
    RECT now = RectInClient(b);
    EXPECT_TRUE(EqualRect(&now, &normal));

    struct Case
    {
        const char* how;
        std::function<void()> restore;
    };
    // The first two address the client or the child. The other two reach the frame as WM_COMMAND,
    // because the items sit in the frame's bar, and the frame has to pass the command on to the
    // child.
    const Case cases[] = {
        {"WM_MDIRESTORE", [&] { SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(b), 0); }},
        {"the child's SC_RESTORE", [&] { SendMessage(b, WM_SYSCOMMAND, SC_RESTORE, 0); }},
        {"the bar's restore button, as the menu sends it to the frame",
         [&] { SendMessage(frame, WM_COMMAND, SC_RESTORE, 0); }},
        {"the merged system menu's Restore, posted by the menu loop",
         [&] {
             // A posted message is handled only once the queue is pumped, unlike the sends in the
             // other cases.
             PostMessage(frame, WM_COMMAND, SC_RESTORE, 0);
             PumpUntilIdle();
         }},
    };
    for (const Case& c : cases) {
        Maximize(b);
        ASSERT_TRUE(MergedFor(b)) << c.how;
        c.restore();
        EXPECT_FALSE(IsZoomed(b)) << c.how;
        EXPECT_EQ(GetMenuItemCount(bar), 2) << c.how;
        // With the system menu gone from the front, File is back at position 0.
        EXPECT_EQ(MenuText(bar, 0), L"&File") << c.how;
        EXPECT_EQ(Text(frame), L"Editor") << c.how;
        now = RectInClient(b);
        EXPECT_TRUE(EqualRect(&now, &normal)) << c.how;
    }
}

TEST_F(MdiMaximizeTest, TheFrameShowsTheMaximisedChildsTitleBesideItsOwn)
{
    struct Step
    {
        const char* what;
        std::function<void()> act;
        const wchar_t* title;
    };
    // Each title builds on the steps before: "Quilt" set in the third stays the frame's own part
    // to the end. The frame has to keep that part separate from the composed text, or "Quilt"
    // alone could not come back once a is restored.
    const Step steps[] = {
        {"b maximised", [&] { Maximize(b); }, L"Editor - [Beta]"},
        {"b renamed", [&] { SetWindowText(b, L"Beta 2"); }, L"Editor - [Beta 2]"},
        {"the frame renamed", [&] { SetWindowText(frame, L"Quilt"); }, L"Quilt - [Beta 2]"},
        {"a activated, maximised in its turn",
         [&] { SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0); }, L"Quilt - [Alpha]"},
        {"a restored", [&] { SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0); }, L"Quilt"},
        {"b renamed, not maximised", [&] { SetWindowText(b, L"Beta 3"); }, L"Quilt"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Text(frame), s.title) << s.what;
    }
}

TEST_F(MdiMaximizeTest, TheMaximisedStatePassesToTheChildActivatedNext)
{
    Maximize(b);
    // Filled in by the third step. The table is built while c is still null, so the expected child
    // is a function called after the step and not a stored handle.
    HWND c = nullptr;
    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::function<HWND()> active;
    };
    // The order counts: a takes over from b, the next child after a is b again, the new c takes
    // over on creation, and closing c hands the state back to b.
    const Step steps[] = {
        {"WM_MDIACTIVATE", [&] { SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0); },
         [&] { return a; }},
        {"WM_MDINEXT", [&] { SendMessage(client, WM_MDINEXT, 0, 0); }, [&] { return b; }},
        {"a new child", [&] { c = NewChild("c", L"Gamma"); }, [&] { return c; }},
        {"the maximised child closed",
         [&] { SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0); }, [&] { return b; }},
    };
    for (const Step& s : steps) {
        s.act();
        HWND active = s.active();
        BOOL maximized = FALSE;
        EXPECT_EQ(Active(&maximized), active) << s.what;
        EXPECT_TRUE(maximized) << s.what;
        // c is null in the first two steps and destroyed in the last, so IsWindow picks out the
        // children that exist at that moment.
        for (HWND h : {a, b, c})
            if (IsWindow(h)) {
                EXPECT_EQ(IsZoomed(h) != FALSE, h == active)
                    << s.what << ": only the active child is maximised";
            }
        EXPECT_TRUE(MergedFor(active)) << s.what;
    }
}

TEST_F(MdiMaximizeTest, MdiGetActiveTellsWhetherTheActiveChildIsMaximised)
{
    struct Step
    {
        const char* what;
        std::function<void()> act;
        HWND* active; // null: none
        BOOL maximized;
    };
    HWND* none = nullptr;
    // Minimising the maximised b makes a active but does not maximise it, and restoring b
    // afterwards does not take the activation back from a.
    const Step steps[] = {
        {"as created", [] {}, &b, FALSE},
        {"maximised", [&] { Maximize(b); }, &b, TRUE},
        {"minimised", [&] { SendMessage(b, WM_SYSCOMMAND, SC_MINIMIZE, 0); }, &a, FALSE},
        {"restored", [&] { SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(b), 0); }, &a, FALSE},
        {"all closed",
         [&] {
             SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
             SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);
         },
         none, FALSE},
    };
    for (const Step& s : steps) {
        s.act();
        // Neither TRUE nor FALSE, so the answer has to be written in each step, even when no child
        // is left.
        BOOL maximized = 2;
        EXPECT_EQ(Active(&maximized), s.active ? *s.active : nullptr) << s.what;
        EXPECT_EQ(maximized, s.maximized) << s.what;
        EXPECT_EQ(Active(), s.active ? *s.active : nullptr) << s.what << ": lParam may be null";
    }
}

TEST_F(MdiMaximizeTest, TheBarsButtonsClickedWithTheMouseActOnTheMaximisedChild)
{
    struct Case
    {
        const char* button;
        // Counted from the end because the buttons close the bar: with six items, 2 gives position
        // 4, the restore button.
        int fromEnd; // 1: the last item of the bar
        WPARAM command;
        std::function<void()> check;
    };
    // Close comes last because it destroys b, which the other cases need.
    const Case cases[] = {
        {"restore", 2, SC_RESTORE,
         [&] {
             EXPECT_TRUE(IsWindow(b));
             EXPECT_FALSE(IsZoomed(b));
             EXPECT_EQ(Active(), b);
         }},
        {"minimise", 3, SC_MINIMIZE,
         [&] {
             EXPECT_TRUE(IsIconic(b));
             EXPECT_EQ(Active(), a) << "the activation moves on to a child that is not minimised";
         }},
        {"close", 1, SC_CLOSE,
         [&] {
             EXPECT_FALSE(IsWindow(b));
             EXPECT_EQ(Active(), a);
             EXPECT_TRUE(IsZoomed(a)) << "the next child takes over maximised";
             EXPECT_EQ(Text(frame), L"Editor - [Alpha]");
         }},
    };
    for (const Case& c : cases) {
        // The minimise case leaves b iconic with a active. Restoring alone would not activate b,
        // hence the WM_MDIACTIVATE that follows.
        if (IsIconic(b))
            SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(b), 0);
        SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), 0);
        Maximize(b);
        ASSERT_TRUE(MergedFor(b)) << c.button;
        RECT r{};
        ASSERT_TRUE(GetMenuItemRect(frame, bar, static_cast<UINT>(GetMenuItemCount(bar) - c.fromEnd), &r));
        // The middle of the button, turned from screen into client coordinates. The bar lies above
        // the client area, so y comes out negative.
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(frame, &at);
        // Away first, so that the press is no double click.
        MouseClick(frame, 20, 20);
        PumpUntilIdle();
        // Started after the click elsewhere, so just the button's own click is searched.
        seq().Start();
        MouseClick(frame, at.x, at.y);
        PumpUntilIdle();
        // The menu loop posts the button's command to the frame, which hands it to the child.
        const auto& got = seq().Messages();
        // Looks for the posted command only; one sent to the frame would not count.
        auto command = std::find_if(got.begin(), got.end(), [&](const Recorded& m) {
            return m.hwnd == frame && m.message == WM_COMMAND && m.wParam == c.command && m.posted;
        });
        auto system = std::find_if(got.begin(), got.end(), [&](const Recorded& m) {
            return m.hwnd == b && m.message == WM_SYSCOMMAND && m.wParam == c.command;
        });
        EXPECT_NE(command, got.end()) << c.button;
        EXPECT_NE(system, got.end()) << c.button;
        // Both iterators become positions in the recording: the frame must get its command before
        // b gets the system command.
        EXPECT_LT(command - got.begin(), system - got.begin()) << c.button;
        c.check();
    }
}

TEST_F(MdiMaximizeTest, AMaximisedChildFillsTheClientAsTheFrameIsResized)
{
    Maximize(b);
    // SWP_NOMOVE makes the two zeros meaningless; 500 by 360 is the frame's outer size.
    SetWindowPos(frame, nullptr, 0, 0, 500, 360, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT frameClient, clientWindow, area, inner;
    GetClientRect(frame, &frameClient);
    GetWindowRect(client, &clientWindow);
    // A client rectangle starts at 0, so its right and bottom are also its width and height.
    EXPECT_EQ(clientWindow.right - clientWindow.left, frameClient.right)
        << "DefFrameProc's WM_SIZE fills the frame with the client";
    EXPECT_EQ(clientWindow.bottom - clientWindow.top, frameClient.bottom);
    GetClientRect(client, &area);
    GetClientRect(b, &inner);
    EXPECT_EQ(inner.right, area.right);
    EXPECT_EQ(inner.bottom, area.bottom);
    // Worked out again after the resize, since FillingRect depends on the client's current size.
    RECT expected = FillingRect(b), got = RectInClient(b);
    EXPECT_TRUE(EqualRect(&got, &expected));

    // What DefMDIChildProc answers for the maximised size.
    MINMAXINFO mmi{};
    // Asked of a, which is not maximised, so the answer comes from the client's size and a's
    // styles, not from where a is. With the figures given for FillingRect the position is (-4,
    // -22) and the size 408 by 326.
    SendMessage(a, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    RECT filling = FillingRect(a);
    EXPECT_EQ(mmi.ptMaxPosition.x, filling.left);
    EXPECT_EQ(mmi.ptMaxPosition.y, filling.top);
    EXPECT_EQ(mmi.ptMaxSize.x, filling.right - filling.left);
    EXPECT_EQ(mmi.ptMaxSize.y, filling.bottom - filling.top);
}

} // namespace
