// The queue and the loop: posted against sent, filters, WM_QUIT, timers of windows and threads, nested
// modal loops, and messages from another thread.

#include "support/MessageSequence.h"
#include "support/WindowFixture.h"

#include <platform/system.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace msgseq;
using platform::testing::PumpUntilIdle;

namespace {

// Checks the order in which messages leave the queue and which loop or thread handles them. Tests
// either take messages one by one with PeekMessage, pump until idle or for a set time, or run a
// full loop through RunUntilQuit, and then compare the recorder's list or their own. Handlers
// passed as lambdas without captures share their results with the test through static variables,
// which are reset at the start because they outlive it.
class WindowLoopTest : public WindowTest
{
protected:
    // Runs the loop until WM_QUIT or the time is up; false when the time ran out.
    bool RunUntilQuit(DWORD timeoutMs, int* exitCode = nullptr)
    {
        // The guard turns a loop that never ends into a failed test: it posts WM_QUIT with -99, so
        // no test may use that as its own exit code.
        UINT_PTR guard =
            SetTimer(nullptr, 0, timeoutMs, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(-99); });
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        // After an early quit the guard is still running and would put its -99 into a later loop.
        KillTimer(nullptr, guard);
        if (exitCode)
            *exitCode = static_cast<int>(msg.wParam);
        // GetMessage returns 0 on WM_QUIT and leaves the exit code in wParam, which is what tells
        // a real quit from the guard's.
        return static_cast<int>(msg.wParam) != -99;
    }
};

TEST_F(WindowLoopTest, PostedMessagesWaitForTheLoopAndSentOnesDoNot)
{
    HWND top = MakeTopLevel("top");
    seq().Start();
    PostMessage(top, WM_USER + 1, 1, 2);
    SendMessage(top, WM_USER + 2, 3, 4);
    // The message posted first is still waiting, while the one sent after it has already been
    // handled.
    EXPECT_TRUE(seq().Check("before the loop", {{WM_USER + 2, sent | wparam | lparam, 3, 4}}));
    // The pump returns how many messages it took, here the single posted one.
    EXPECT_EQ(PumpUntilIdle(), 1);
    EXPECT_TRUE(seq().Check("the loop", {{WM_USER + 1, posted | wparam | lparam, 1, 2}}));
}

TEST_F(WindowLoopTest, PeekMessageFiltersAndKeeps)
{
    HWND a = MakeTopLevel("a");
    HWND b = MakeTopLevel("b");
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostMessage(a, WM_USER + 3, 0, 0);
    MSG msg;
    // The queue holds a's +1, b's +2 and a's +3. Filtering by window skips the first and, with
    // PM_NOREMOVE, leaves b's message in place; the filter by number then takes +3 out of the
    // middle, and the rest come in posting order.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(msg.hwnd, a);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 100, PM_REMOVE));
    // A thread message has no window.
    PostThreadMessage(GetCurrentThreadId(), WM_USER + 4, 5, 6);
    // The handle -1 is a filter that matches only messages without a window.
    ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(WindowLoopTest, QuitEndsGetMessageAfterThePostedMessages)
{
    HWND top = MakeTopLevel("top");
    seq().Start();
    PostMessage(top, WM_USER, 0, 0);
    PostQuitMessage(7);
    // Posted after the quit and yet delivered: WM_QUIT is held back until no posted messages are
    // left.
    PostMessage(top, WM_USER + 1, 0, 0);
    int code = 0;
    EXPECT_TRUE(RunUntilQuit(2000, &code));
    EXPECT_EQ(code, 7);
    EXPECT_TRUE(seq().Check("loop until WM_QUIT", {{WM_USER, posted}, {WM_USER + 1, posted}}));
}

TEST_F(WindowLoopTest, PaintComesWhenTheQueueIsEmptyAndAfterPostedMessages)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 50, 50});
    PumpUntilIdle();
    seq().Start();
    // Invalidated before the post, yet painted after it: WM_PAINT is made only when nothing else
    // is waiting.
    InvalidateRect(top, nullptr, FALSE);
    PostMessage(top, WM_USER, 0, 0);
    PumpUntilIdle();
    EXPECT_TRUE(seq().Check("paint after a posted message", {{WM_USER, posted}, {WM_PAINT, posted}}));
    // A window that does not validate keeps getting WM_PAINT: the default procedure validates.
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(WindowLoopTest, WindowAndThreadTimersFireInOrderUntilKilled)
{
    HWND top = MakeTopLevel("top");
    static std::vector<int> fired;
    fired.clear();
    seq().SetHandler(top, [](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER) {
            fired.push_back(static_cast<int>(w));
            // Timer 2 stops itself from within its own message, so it must show up exactly once.
            if (w == 2)
                KillTimer(h, 2);
            return 0;
        }
        return std::nullopt;
    });
    EXPECT_EQ(SetTimer(top, 1, 60, nullptr), 1u);
    EXPECT_EQ(SetTimer(top, 2, 20, nullptr), 2u);
    // With no window the requested id is ignored and a new one is returned; the callback gets it
    // as its argument and uses it to kill the timer.
    UINT_PTR thread = SetTimer(nullptr, 0, 40, [](HWND h, UINT m, UINT_PTR id, DWORD) {
        EXPECT_EQ(h, nullptr);
        EXPECT_EQ(m, static_cast<UINT>(WM_TIMER));
        // 100 marks the thread timer, apart from the window timers' ids 1 and 2.
        fired.push_back(100);
        KillTimer(nullptr, id);
    });
    EXPECT_NE(thread, 0u);
    platform::testing::PumpFor(150);
    KillTimer(top, 1);
    // Timer 2 fires once (it kills itself), the thread timer once, timer 1 at 60 ms and again at 120.
    ASSERT_GE(fired.size(), 3u);
    EXPECT_EQ(fired[0], 2);
    EXPECT_EQ(fired[1], 100);
    EXPECT_EQ(fired[2], 1);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 2), 1);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 100), 1);
    size_t after = fired.size();
    platform::testing::PumpFor(100);
    EXPECT_EQ(fired.size(), after) << "killed timers stay quiet";
    // Timer 1 was killed above, so there is nothing left to kill and the call reports failure.
    EXPECT_FALSE(KillTimer(top, 1));
}

TEST_F(WindowLoopTest, TimersAndMessagesOfADestroyedWindowGoWithIt)
{
    HWND top = MakeTopLevel("top");
    HWND other = MakeTopLevel("other");
    SetTimer(top, 5, 10, nullptr);
    PostMessage(top, WM_USER, 0, 0);
    PostMessage(other, WM_USER + 1, 0, 0);
    DestroyWindow(top);
    MSG posted;
    // top's message was posted first, so finding other's at the head shows that destroying top
    // removed it.
    ASSERT_TRUE(PeekMessage(&posted, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(posted.hwnd, other);
    EXPECT_FALSE(PeekMessage(&posted, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
    // Four periods of the destroyed window's 10 ms timer, time enough for a surviving one to fire.
    platform::testing::PumpFor(40);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(WindowLoopTest, GetMessageWaitsForATimer)
{
    HWND top = MakeTopLevel("top");
    SetTimer(top, 3, 30, nullptr);
    DWORD start = GetTickCount();
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.hwnd, top);
    EXPECT_EQ(msg.wParam, 3u);
    // Slightly less than the 30 ms asked for, because GetTickCount moves in coarse steps.
    EXPECT_GE(GetTickCount() - start, 25u);
    KillTimer(top, 3);
}

TEST_F(WindowLoopTest, ANestedModalLoopRunsInsideAHandlerAndReturns)
{
    HWND top = MakeTopLevel("top");
    static int depth = 0;
    static std::vector<std::pair<int, UINT>> seen;
    seen.clear();
    seq().SetHandler(top, [](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            seen.push_back({depth, m});
            // A modal loop of its own: it ends on WM_USER+2 and leaves the outer loop running.
            ++depth;
            PostMessage(h, WM_USER + 1, 0, 0);
            PostMessage(h, WM_USER + 2, 0, 0);
            MSG msg;
            while (GetMessage(&msg, nullptr, 0, 0)) {
                // The end signal is taken in the loop and not dispatched, so the handler does not
                // see it; it is noted here with depth 1.
                if (msg.message == WM_USER + 2) {
                    seen.push_back({depth, msg.message});
                    break;
                }
                DispatchMessage(&msg);
            }
            --depth;
            // Posted only after the inner loop has ended, or that loop's GetMessage could take the
            // quit meant for the outer one. The 42 from wParam becomes the exit code.
            PostQuitMessage(static_cast<int>(w));
            return 0;
        }
        if (m == WM_USER + 1) {
            seen.push_back({depth, m});
            return 0;
        }
        return std::nullopt;
    });
    PostMessage(top, WM_USER, 42, 0);
    int code = 0;
    EXPECT_TRUE(RunUntilQuit(2000, &code));
    EXPECT_EQ(code, 42);
    std::vector<std::pair<int, UINT>> expected{{0, WM_USER}, {1, WM_USER + 1}, {1, WM_USER + 2}};
    EXPECT_EQ(seen, expected);
}

TEST_F(WindowLoopTest, MessagesPostedFromAnotherThreadWakeTheLoop)
{
    HWND top = MakeTopLevel("top");
    static std::atomic<bool> postedSeen{false};
    postedSeen = false;
    std::thread worker([top] {
        Sleep(30);
        PostMessage(top, WM_USER + 5, 1, 0);
        // Waits until the handler has seen the first message, so the sent one cannot overtake it.
        while (!postedSeen)
            Sleep(1);
        // A message sent from another thread runs on the window's own thread.
        LRESULT r = SendMessage(top, WM_USER + 6, 0, 0);
        // SendMessage blocks until the window's thread has answered; its result, 77, travels back
        // in wParam to prove that it crossed the threads.
        PostMessage(top, WM_USER + 7, static_cast<WPARAM>(r), 0);
    });
    DWORD mainThread = GetCurrentThreadId();
    static DWORD ranOn = 0;
    static bool fromOtherThread = false;
    seq().SetHandler(top, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER + 6) {
            ranOn = GetCurrentThreadId();
            // True only while handling a message that another thread sent, so it tells this case
            // from a direct call.
            fromOtherThread = InSendMessage() != FALSE;
            return 77;
        }
        if (m == WM_USER + 5)
            postedSeen = true;
        if (m == WM_USER + 7)
            PostQuitMessage(0);
        return std::nullopt;
    });
    seq().Start();
    EXPECT_TRUE(RunUntilQuit(3000));
    worker.join();
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_TRUE(fromOtherThread);
    EXPECT_TRUE(
        seq().Check("messages from another thread",
                    {{WM_USER + 5, posted}, {WM_USER + 6, sent}, {WM_USER + 7, posted | wparam, 77}}));
}

TEST_F(WindowLoopTest, SubclassingReplacesTheProcedureAndCallsTheOldOne)
{
    HWND top = MakeTopLevel("top");
    static WNDPROC previous = nullptr;
    static std::vector<UINT> order;
    order.clear();
    // The plus sign turns the lambda into a plain function pointer, which can then be cast to
    // LONG_PTR. The call returns the procedure it replaced.
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
        top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_USER + 9)
                order.push_back(1);
            // Passing on through CallWindowProc keeps the recorder working, so the message appears
            // both in order and in the recorded list.
            return CallWindowProc(previous, h, m, w, l);
        })));
    EXPECT_EQ(previous, &MessageSequence::RecordingProc);
    seq().Start();
    SendMessage(top, WM_USER + 9, 0, 0);
    EXPECT_EQ(order, std::vector<UINT>{1});
    EXPECT_TRUE(seq().Check("subclassed", {{WM_USER + 9}}));
    // Put back so that the window's remaining messages go straight to the recorder.
    SetWindowLongPtr(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
}

} // namespace
