// What DefFrameProc does besides the Window menu and the merge: commands handed to the active child, the
// focus, Alt+'-' and WM_MENUCHAR for the child's system menu, and WM_NEXTMENU.
#include "mdi_fixture.h"

#include <platform/dialogtesting.h>

#include <functional>

using namespace msgseq;
using namespace platform::testing;

namespace {

class MdiFrameTest : public MdiTest
{
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        IgnorePainting();
    }

    // Runs `input` with a menu loop answered by Escape; returns the pop-up menus initialised on the way
    // and the window told of each.
    std::vector<std::pair<HWND, HMENU>> PopupsOpenedBy(const std::function<void()>& input)
    {
        AnswerNextMenu([](HWND) {
            KeyPress(VK_ESCAPE);
            KeyPress(VK_ESCAPE);
        });
        seq().Start();
        input();
        PumpUntilIdle();
        EXPECT_FALSE(ScriptsPending()) << "a menu loop ran";
        std::vector<std::pair<HWND, HMENU>> out;
        for (const Recorded& r : seq().Messages())
            if (r.message == WM_INITMENUPOPUP)
                out.emplace_back(r.hwnd, reinterpret_cast<HMENU>(r.wParam));
        return out;
    }
};

TEST_F(MdiFrameTest, CommandsTheFrameLeavesGoToTheActiveChild)
{
    // No child: the command goes nowhere else.
    seq().Start();
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(kOpen, 0), 0);
    EXPECT_TRUE(
        seq().Check("WM_COMMAND, no child", {{WM_COMMAND, sent | wparam, MAKEWPARAM(kOpen, 0), 0, "frame"}}));

    NewChild("a", L"Alpha");
    HWND b = NewChild("b", L"Beta");
    seq().Start();
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(kOpen, 1), 0);
    EXPECT_TRUE(
        seq().Check("WM_COMMAND", {{WM_COMMAND, sent | wparam, MAKEWPARAM(kOpen, 1), 0, "frame"},
                                   {WM_COMMAND, sent | defwinproc | wparam, MAKEWPARAM(kOpen, 1), 0, "b"}}));

    // A child that passes what it does not know back up to the frame does not start a round.
    seq().SetHandler(b, [this](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_COMMAND)
            return SendMessage(frame, WM_COMMAND, w, l);
        return std::nullopt;
    });
    seq().Start();
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(kOpen, 0), 0);
    EXPECT_EQ(seq().Count(WM_COMMAND, frame), 2);
    EXPECT_EQ(seq().Count(WM_COMMAND, b), 1);
    seq().SetHandler(b, nullptr);
}

TEST_F(MdiFrameTest, TheFramesFocusGoesThroughTheClientToTheActiveChild)
{
    SetFocus(frame);
    EXPECT_EQ(GetFocus(), client) << "no child yet";
    HWND a = NewChild("a", L"Alpha");
    SetFocus(frame);
    EXPECT_EQ(GetFocus(), a);
    // Focusing an inactive child activates it.
    HWND b = NewChild("b", L"Beta");
    ASSERT_EQ(Active(), b);
    SetFocus(a);
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(MdiFrameTest, AltMinusOpensTheActiveChildsSystemMenu)
{
    HWND a = NewChild("a", L"Alpha");
    HMENU system = GetSystemMenu(a, FALSE);
    // The test input has no Alt modifier: post what the window system gives for Alt+'-'.
    auto altMinus = [] { PostMessage(GetFocus(), WM_SYSCHAR, L'-', 1 << 29); };
    auto opened = PopupsOpenedBy(altMinus);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::make_pair(a, system)) << "the child's own system menu, told to the child";

    // Maximised, the child's system menu is the first item of the frame's bar, and opens there.
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    opened = PopupsOpenedBy(altMinus);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::make_pair(frame, system));

    // '-' that no item of the frame's menus takes closes the menu loop and opens the child's instead.
    SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(SendMessage(frame, WM_MENUCHAR, MAKEWPARAM(L'x', 0), reinterpret_cast<LPARAM>(bar)), 0);
    LRESULT r = 0;
    opened = PopupsOpenedBy(
        [&] { r = SendMessage(frame, WM_MENUCHAR, MAKEWPARAM(L'-', 0), reinterpret_cast<LPARAM>(bar)); });
    EXPECT_EQ(HIWORD(r), MNC_CLOSE);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::make_pair(a, system));
    // The child passes its WM_MENUCHAR to the frame.
    EXPECT_EQ(HIWORD(SendMessage(a, WM_MENUCHAR, MAKEWPARAM(L'-', 0), reinterpret_cast<LPARAM>(system))),
              MNC_CLOSE);
    PopupsOpenedBy([] {});
}

TEST_F(MdiFrameTest, NextMenuGoesRoundTheBarTheChildsSystemMenuAndTheFrames)
{
    HWND a = NewChild("a", L"Alpha");
    HMENU childSystem = GetSystemMenu(a, FALSE);
    HMENU frameSystem = GetSystemMenu(frame, FALSE);
    struct Case
    {
        const char* what;
        HMENU in;
        WPARAM key;
        HMENU next;
        HWND window;
    };
    const Case restored[] = {
        {"left of the bar", bar, VK_LEFT, childSystem, a},
        {"left of the child's", childSystem, VK_LEFT, frameSystem, frame},
        {"left of the frame's", frameSystem, VK_LEFT, bar, frame},
        {"right of the bar", bar, VK_RIGHT, frameSystem, frame},
        {"right of the frame's", frameSystem, VK_RIGHT, childSystem, a},
        {"right of the child's", childSystem, VK_RIGHT, bar, frame},
    };
    auto ask = [this](const Case& c) {
        MDINEXTMENU next{c.in, nullptr, nullptr};
        SendMessage(frame, WM_NEXTMENU, c.key, reinterpret_cast<LPARAM>(&next));
        EXPECT_EQ(next.hmenuNext, c.next) << c.what;
        EXPECT_EQ(next.hwndNext, c.window) << c.what;
    };
    for (const Case& c : restored)
        ask(c);
    // Maximised, the child's system menu is in the bar and no stop of its own.
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    const Case maximized[] = {
        {"left of the bar", bar, VK_LEFT, frameSystem, frame},
        {"right of the bar", bar, VK_RIGHT, frameSystem, frame},
        {"left of the frame's", frameSystem, VK_LEFT, bar, frame},
    };
    for (const Case& c : maximized)
        ask(c);
}

TEST_F(MdiFrameTest, WithoutAClientDefFrameProcIsTheDefaultWindowProcedure)
{
    EXPECT_TRUE(DefFrameProc(frame, nullptr, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Plain")));
    EXPECT_EQ(Text(frame), L"Plain");
    NewChild("a", L"Alpha");
    seq().Start();
    DefFrameProc(frame, nullptr, WM_COMMAND, MAKEWPARAM(kOpen, 0), 0);
    EXPECT_EQ(seq().Count(WM_COMMAND), 0) << "nothing handed to a child";
}

} // namespace
