// Which child of an MDI client is active: the messages of a change, the captions that show it, clicks,
// closing the active child, WM_MDINEXT and the Ctrl keys that TranslateMDISysAccel turns into commands.
#include "mdi_fixture.h"

#include <platform/sysmetrics.h>

#include <functional>
#include <map>
#include <string>

using namespace msgseq;
using namespace platform::testing;

namespace {

// Each test starts with three children made in the order a, b, c. The last one made is active and
// on top, so the z-order is c, b, a; the expected orders below build on that.
class MdiActivateTest : public MdiTest
{
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        IgnorePainting();
        a = NewChild("a", L"Alpha");
        b = NewChild("b", L"Beta");
        c = NewChild("c", L"Gamma");
        // Handles what the creation left in the queue, so that it does not turn up in the middle
        // of a test.
        PumpUntilIdle();
    }

    // The colour in the middle of a child's caption, as the frame's surface shows it.
    COLORREF CaptionColour(HWND child) const
    {
        RECT fr, cr;
        GetWindowRect(frame, &fr);
        GetWindowRect(child, &cr);
        WindowPixels px = ReadWindowPixels(frame);
        // Taking off the frame's corner turns screen coordinates into positions on its surface.
        // The point is halfway across the child and two pixels below its sizing border. If another
        // child covers that spot, the colour read is the other child's.
        return px.At(cr.left - fr.left + (cr.right - cr.left) / 2,
                     cr.top - fr.top + GetSystemMetrics(SM_CYFRAME) + 2);
    }

    HWND a = nullptr;
    HWND b = nullptr;
    HWND c = nullptr;
};

TEST_F(MdiActivateTest, ActivatingAnotherChildTellsTheOneLosingItFirst)
{
    ASSERT_EQ(Active(), c);
    seq().Start();
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    // Both children get the same pair in WM_MDIACTIVATE: wParam is the child losing the activation
    // and lParam the one gaining it.
    WPARAM wc = reinterpret_cast<WPARAM>(c);
    LPARAM la = reinterpret_cast<LPARAM>(a);
    // c is told before anything happens to a, then a is raised and told, and the focus moves last.
    // Where an entry lacks the wparam or lparam flag, its zero is a filler and is not compared.
    EXPECT_TRUE(
        seq().Check("WM_MDIACTIVATE", {{WM_NCACTIVATE, sent | wparam, FALSE, 0, "c"},
                                       {WM_MDIACTIVATE, sent | wparam | lparam, wc, la, "c"},
                                       {WM_WINDOWPOSCHANGING, sent, 0, 0, "a"},
                                       {WM_WINDOWPOSCHANGED, sent, 0, 0, "a"},
                                       {WM_CHILDACTIVATE, sent, 0, 0, "a"},
                                       {WM_NCACTIVATE, sent | wparam, TRUE, 0, "a"},
                                       {WM_MDIACTIVATE, sent | wparam | lparam, wc, la, "a"},
                                       {WM_KILLFOCUS, sent | wparam, reinterpret_cast<WPARAM>(a), 0, "c"},
                                       {WM_SETFOCUS, sent | wparam, wc, 0, "a"}}));
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetFocus(), a);
    // Only a moves, from the bottom to the top; c and b keep their order.
    EXPECT_EQ(ZOrder(), (std::vector<HWND>{a, c, b}));

    // Activating the active child again changes nothing.
    seq().Start();
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    // The empty list means that not a single message may be recorded.
    EXPECT_TRUE(seq().Check("WM_MDIACTIVATE of the active child", {}));
}

TEST_F(MdiActivateTest, OnlyTheActiveChildHasTheActiveCaptionWhileTheFrameIsActive)
{
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF inactive = GetSysColor(COLOR_INACTIVECAPTION);
    // A second top-level window, so that the frame can lose the activation while its children stay
    // as they are.
    HWND other = MakeTopLevel("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {700, 500, 800, 600});
    // Making a visible window may take the activation, so the frame gets it back before the first
    // step.
    SetActiveWindow(frame);
    // Side by side, so that every caption shows.
    SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0);
    struct Step
    {
        const char* what;
        std::function<void()> act;
        COLORREF a, b, c;
    };
    // The steps build on each other and must stay in this order. While the other window is active,
    // a remains the active child with an inactive caption, which is why it lights up again as soon
    // as the frame is back.
    const Step steps[] = {
        {"as created", [] {}, inactive, inactive, active},
        {"a activated", [&] { SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0); }, active,
         inactive, inactive},
        {"another window activated", [&] { SetActiveWindow(other); }, inactive, inactive, inactive},
        {"the frame activated again", [&] { SetActiveWindow(frame); }, active, inactive, inactive},
        {"b activated", [&] { SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), 0); },
         inactive, active, inactive},
    };
    for (const Step& s : steps) {
        s.act();
        // The colours are read from what has been painted, so the repainting must be finished
        // first.
        PumpUntilIdle();
        EXPECT_EQ(CaptionColour(a), s.a) << s.what;
        EXPECT_EQ(CaptionColour(b), s.b) << s.what;
        EXPECT_EQ(CaptionColour(c), s.c) << s.what;
    }
    // The frame's focus goes through the client to the active child.
    SetFocus(frame);
    // b was activated in the last step above.
    EXPECT_EQ(GetFocus(), b);
}

TEST_F(MdiActivateTest, APressOnAnInactiveChildActivatesIt)
{
    // a lies under b and c; its caption and the top-left corner of its client area show.
    RECT wr;
    // Read once for both cases, which works because a is only restacked below and never moved or
    // resized.
    GetWindowRect(a, &wr);
    POINT origin{0, 0};
    ClientToScreen(a, &origin);
    struct Case
    {
        const char* where;
        POINT at; // client coordinates of a
    };
    // The caption lies above the client area, so its y comes out negative in a's client
    // coordinates. Subtracting the client origin turns the screen position into one that
    // MouseClick takes.
    const Case cases[] = {
        {"its client area", {4, 4}},
        {"its caption",
         {(wr.left + wr.right) / 2 - origin.x, wr.top + GetSystemMetrics(SM_CYFRAME) + 4 - origin.y}},
    };
    for (const Case& k : cases) {
        // The case before left a active and on top, so c is activated again and a goes back to the
        // bottom. SWP_NOACTIVATE keeps that restacking from activating a.
        SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c), 0);
        SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Away first, so that the press is no double click.
        MouseClick(c, 100, 100);
        PumpUntilIdle();
        // Without c active here, the press on a would prove nothing.
        ASSERT_EQ(Active(), c);
        MouseClick(a, k.at.x, k.at.y);
        PumpUntilIdle();
        EXPECT_EQ(Active(), a) << k.where;
        EXPECT_EQ(ZOrder().front(), a) << k.where;
        EXPECT_EQ(GetFocus(), a) << k.where;
    }
}

TEST_F(MdiActivateTest, ClosingTheActiveChildActivatesTheNextInZOrder)
{
    // Puts a on top with c directly below it, so c is the child expected to take over.
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    ASSERT_EQ(ZOrder(), (std::vector<HWND>{a, c, b}));
    seq().Start();
    SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    WPARAM wa = reinterpret_cast<WPARAM>(a);
    LPARAM lc = reinterpret_cast<LPARAM>(c);
    // The next child takes over completely, focus included, while a still exists; only then is a
    // hidden and destroyed. WM_PARENTNOTIFY arrives at the frame with a's handle in lParam.
    EXPECT_TRUE(seq().Check("WM_MDIDESTROY of the active child",
                            {{WM_NCACTIVATE, sent | wparam, FALSE, 0, "a"},
                             {WM_MDIACTIVATE, sent | wparam | lparam, wa, lc, "a"},
                             {WM_WINDOWPOSCHANGING, sent, 0, 0, "c"},
                             {WM_WINDOWPOSCHANGED, sent, 0, 0, "c"},
                             {WM_CHILDACTIVATE, sent, 0, 0, "c"},
                             {WM_NCACTIVATE, sent | wparam, TRUE, 0, "c"},
                             {WM_MDIACTIVATE, sent | wparam | lparam, wa, lc, "c"},
                             {WM_KILLFOCUS, sent, 0, 0, "a"},
                             {WM_SETFOCUS, sent | wparam, wa, 0, "c"},
                             {WM_PARENTNOTIFY, sent | lparam, 0, reinterpret_cast<LPARAM>(a), "frame"},
                             {WM_WINDOWPOSCHANGING, sent, 0, 0, "a"},
                             {WM_WINDOWPOSCHANGED, sent, 0, 0, "a"},
                             {WM_DESTROY, sent, 0, 0, "a"},
                             {WM_NCDESTROY, sent, 0, 0, "a"}}));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(Active(), c) << "the next in z-order, not the last made";
    EXPECT_EQ(GetFocus(), c);
}

TEST_F(MdiActivateTest, EveryWayOfClosingAChildLeavesTheNextActive)
{
    struct Case
    {
        const char* how;
        std::function<void(HWND)> close;
    };
    // Three routes to the same end: a message to the client, a system command to the child, and
    // destroying the window directly.
    const Case cases[] = {
        {"WM_MDIDESTROY",
         [&](HWND h) { SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0); }},
        {"SC_CLOSE", [](HWND h) { SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"DestroyWindow", [](HWND h) { DestroyWindow(h); }},
    };
    // Each case makes its own pair and removes it again, so a, b and c are still there for the
    // last part of the test.
    for (const Case& k : cases) {
        HWND first = NewChild("first", L"First");
        HWND second = NewChild("second", L"Second");
        // The newest child is active, so it is the active one that gets closed, with first right
        // below it.
        ASSERT_EQ(Active(), second);
        k.close(second);
        EXPECT_FALSE(IsWindow(second)) << k.how;
        EXPECT_EQ(Active(), first) << k.how;
        EXPECT_EQ(GetFocus(), first) << k.how;
        EXPECT_EQ(ZOrder().front(), first) << k.how;
        DestroyWindow(first);
    }
    // The last child gone, none is active and the focus stays in the client.
    for (HWND h : {a, b, c})
        SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0);
    // WM_MDIGETACTIVE has no child left to report, and the focus must not stay on a destroyed
    // window.
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(GetFocus(), client);
}

TEST_F(MdiActivateTest, MdiNextGoesRoundTheChildrenInZOrder)
{
    std::map<std::string, HWND> names{{"a", a}, {"b", b}, {"c", c}};
    struct Step
    {
        const char* from; // null: the active child
        LPARAM previous;
        const char* active;
        const char* zorder;
    };
    // Going forward sends the child left to the bottom, so that every child comes round in turn; going
    // back brings up the bottom one.
    const Step steps[] = {
        {nullptr, 0, "b", "bac"}, {nullptr, 0, "a", "acb"}, {nullptr, 0, "c", "cba"},
        {nullptr, 1, "a", "acb"}, {nullptr, 1, "b", "bac"}, {nullptr, 1, "c", "cba"},
        {"b", 0, "a", "acb"},
    };
    // The first step, traced: from c, b, a the next child is b, and c drops to the bottom, giving
    // b, a, c. Going back from c, b, a raises the bottom child a and gives a, c, b. The last step
    // starts from b, although c is active, and so reaches a.
    ASSERT_EQ(ZOrder(), (std::vector<HWND>{c, b, a}));
    for (const Step& s : steps) {
        // A wParam of 0 makes the client start from its active child.
        WPARAM from = s.from ? reinterpret_cast<WPARAM>(names[s.from]) : 0;
        SendMessage(client, WM_MDINEXT, from, s.previous);
        std::string what = std::string(s.from ? s.from : "active") + (s.previous ? " back" : " on");
        EXPECT_EQ(Active(), names[s.active]) << what;
        std::vector<HWND> expected;
        // Each letter names a child, from the top down: "bac" becomes b, a, c.
        for (const char* p = s.zorder; *p; ++p)
            expected.push_back(names[std::string(1, *p)]);
        EXPECT_EQ(ZOrder(), expected) << what;
    }
    // A disabled child is passed over.
    EnableWindow(b, FALSE);
    SendMessage(client, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(), c);
    EnableWindow(b, TRUE);
}

TEST_F(MdiActivateTest, TranslateMdiSysAccelTurnsCtrlKeysIntoSystemCommandsOfTheActiveChild)
{
    // The active child keeps what it is sent, so that every case starts from the same children.
    seq().SetHandler(c, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answering 0 here stops the command, so SC_CLOSE does not destroy c and SC_NEXTWINDOW
        // does not activate another child. Other messages get no answer from the handler and take
        // their usual way.
        if (m == WM_SYSCOMMAND)
            return 0;
        return std::nullopt;
    });
    struct Case
    {
        UINT message;
        WPARAM key;
        UINT modifiers; // MK_CONTROL, MK_SHIFT, MK_ALT held
        WPARAM command; // 0: not translated
    };
    // The last four must be left alone: F6 without Ctrl, a key with no MDI meaning, a release
    // instead of a press, and F4 with Alt held as well.
    const Case cases[] = {
        {WM_KEYDOWN, VK_F4, MK_CONTROL, SC_CLOSE},
        {WM_KEYDOWN, VK_F6, MK_CONTROL, SC_NEXTWINDOW},
        {WM_KEYDOWN, VK_TAB, MK_CONTROL, SC_NEXTWINDOW},
        {WM_KEYDOWN, VK_F6, MK_CONTROL | MK_SHIFT, SC_PREVWINDOW},
        {WM_KEYDOWN, VK_TAB, MK_CONTROL | MK_SHIFT, SC_PREVWINDOW},
        {WM_KEYDOWN, VK_F6, 0, 0},
        {WM_KEYDOWN, VK_F5, MK_CONTROL, 0},
        {WM_KEYUP, VK_F4, MK_CONTROL, 0},
        {WM_SYSKEYDOWN, VK_F4, MK_CONTROL | MK_ALT, 0},
    };
    for (const Case& k : cases) {
        // Alt goes down first, so that its release opens no menu.
        if (k.modifiers & MK_ALT)
            KeyDown(VK_MENU, L"", MK_ALT);
        if (k.modifiers & MK_CONTROL)
            KeyDown(VK_CONTROL, L"", k.modifiers);
        if (k.modifiers & MK_SHIFT)
            KeyDown(VK_SHIFT, L"", k.modifiers);
        // The key state a thread sees follows the input messages it has taken from its queue, so
        // the modifiers must be pumped before the call.
        PumpUntilIdle();
        // Recording starts after the modifier keys, so only what the call itself sends is checked.
        seq().Start();
        // The message is built by hand because MSG has no field for modifiers; those are read from
        // the key state set up above. It is never queued, so the key itself is not dispatched.
        MSG msg{c, k.message, k.key, 0, 0, {0, 0}};
        BOOL translated = TranslateMDISysAccel(client, &msg);
        EXPECT_EQ(translated, k.command ? TRUE : FALSE) << std::hex << k.key << " " << k.modifiers;
        if (k.command)
            EXPECT_TRUE(
                seq().Check("TranslateMDISysAccel", {{WM_SYSCOMMAND, sent | wparam, k.command, 0, "c"}}));
        else
            EXPECT_EQ(seq().Count(WM_SYSCOMMAND), 0);
        // Released in the reverse order, each with the modifiers that are still down: after Ctrl
        // goes up in the last case, only MK_ALT remains.
        if (k.modifiers & MK_SHIFT)
            KeyUp(VK_SHIFT, k.modifiers & ~MK_SHIFT);
        if (k.modifiers & MK_CONTROL)
            KeyUp(VK_CONTROL, k.modifiers & MK_ALT);
        if (k.modifiers & MK_ALT)
            KeyUp(VK_MENU);
        // Takes the releases out of the queue, so that no modifier still counts as held in the
        // next case.
        PumpUntilIdle();
    }
    // From here on c handles system commands itself again.
    seq().SetHandler(c, nullptr);
    EXPECT_EQ(Active(), c);
}

TEST_F(MdiActivateTest, CtrlF6AndCtrlF4TypedInALoopThatTranslatesThemWalkAndClose)
{
    // A program's message loop in small: a translated key is neither translated further nor
    // dispatched. PeekMessage ends the loop when the queue is empty, where GetMessage would wait.
    auto loop = [this] {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!TranslateMDISysAccel(client, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
    };
    // Both presses are queued before the loop runs, Ctrl first, so that Ctrl counts as held when
    // the key is looked at. The releases follow only after that, and a second run clears them
    // away.
    auto press = [&](UINT key) {
        KeyDown(VK_CONTROL, L"", MK_CONTROL);
        KeyDown(key, L"", MK_CONTROL);
        loop();
        KeyUp(key, MK_CONTROL);
        KeyUp(VK_CONTROL);
        loop();
    };
    // From c, b, a the first Ctrl+F6 gives b, a, c and the second gives a, c, b, so Ctrl+F4 closes
    // a and c is next.
    press(VK_F6);
    EXPECT_EQ(Active(), b);
    press(VK_F6);
    EXPECT_EQ(Active(), a);
    press(VK_F4);
    // No handler stops the command in this test, so SC_CLOSE really closes the child.
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(Active(), c) << "the one below a in z-order";
    EXPECT_EQ(GetFocus(), Active());
}

} // namespace
