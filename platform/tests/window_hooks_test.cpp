// The call-window-procedure hook: it sees each sent message, also those the window layer sends itself
// (activation), before the window does, and no posted one.

#include "support/WindowFixture.h"

#include <platform/hooks.h>
#include <platform/system.h>

#include <vector>

using namespace platform::testing;

namespace {

// Records what a WH_CALLWNDPROC hook is handed and compares it with what the window procedure
// gets. Record copies each call into g_seen, while OrderProc, the procedure of the class made
// here, notes its own turn in g_order. Both vectors are globals that outlive a test, so a test
// that reads them clears them after its set-up messages have been pumped. SawSent then searches
// g_seen by window and message.
struct Seen
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Seen> g_seen;
// 0 is the hook's turn and 1 the window procedure's. Only WM_USER + 1 is noted, so other traffic
// cannot disturb the expected {0, 1}.
std::vector<UINT> g_order;

LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        // For this hook lParam points to a CWPSTRUCT that belongs to the call, so its fields are
        // copied out.
        const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
        g_seen.push_back({cwp->hwnd, cwp->message, cwp->wParam, cwp->lParam});
        if (cwp->message == WM_USER + 1)
            g_order.push_back(0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK OrderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 1)
        g_order.push_back(1);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class WindowHooksTest : public WindowTest
{
protected:
    HWND MakeTopLevel()
    {
        // A static local registers the class once, however many windows and tests ask for it.
        static ATOM atom = [] {
            WNDCLASSEX wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = &OrderProc;
            wc.lpszClassName = L"HooksTestClass";
            return RegisterClassEx(&wc);
        }();
        HWND w = CreateWindowEx(0, MAKEINTATOM(atom), L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 100,
                                nullptr, nullptr, nullptr, nullptr);
        m_windows.push_back(w);
        return w;
    }
    bool SawSent(HWND hwnd, UINT message) const
    {
        for (const Seen& s : g_seen)
            if (s.hwnd == hwnd && s.message == message)
                return true;
        return false;
    }
};

TEST_F(WindowHooksTest, SentMessagesPassTheHookFirstAndPostedOnesDoNot)
{
    HWND w = MakeTopLevel();
    ASSERT_NE(w, nullptr);
    // Drained before the hook goes in, so that g_seen.front() is the test's own message and not
    // one left from creation.
    PumpUntilIdle();
    g_seen.clear();
    g_order.clear();
    HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, &Record, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    SendMessage(w, WM_USER + 1, 7, 9);
    PostMessage(w, WM_USER + 2, 0, 0);
    PumpUntilIdle();
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.front().message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(g_seen.front().wParam, 7u);
    EXPECT_EQ(g_seen.front().lParam, 9);
    EXPECT_EQ(g_order, (std::vector<UINT>{0, 1})) << "the hook runs before the window procedure";
    EXPECT_FALSE(SawSent(w, WM_USER + 2)) << "a posted message is not the hook's";
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    g_seen.clear();
    SendMessage(w, WM_USER + 1, 0, 0);
    EXPECT_TRUE(g_seen.empty()) << "an unhooked procedure is not called";
}

TEST_F(WindowHooksTest, TheHookSeesTheActivationTheWindowLayerSends)
{
    HWND a = MakeTopLevel();
    HWND b = MakeTopLevel();
    ASSERT_TRUE(a && b);
    SetActiveWindow(a);
    PumpUntilIdle();
    g_seen.clear();
    HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, &Record, nullptr, 0);
    ASSERT_NE(hook, nullptr);
    // Nothing is pumped after this call: the activation messages must have been sent by the time
    // it returns.
    SetActiveWindow(b);
    EXPECT_TRUE(SawSent(a, WM_NCACTIVATE));
    EXPECT_TRUE(SawSent(a, WM_ACTIVATE));
    EXPECT_TRUE(SawSent(b, WM_ACTIVATE));
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
}

TEST_F(WindowHooksTest, OnlyTheKnownHooksOfThisThreadAreTaken)
{
    EXPECT_EQ(SetWindowsHookEx(WH_CALLWNDPROC, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(SetWindowsHookEx(2, &Record, nullptr, 0), nullptr);
    EXPECT_EQ(SetWindowsHookEx(WH_CALLWNDPROC, &Record, nullptr, GetCurrentThreadId() + 1), nullptr);
}

} // namespace
