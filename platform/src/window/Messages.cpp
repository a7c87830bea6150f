/*
 * Carries out the send, post and retrieve calls of the message API on top of the per-thread
 * MessageQueue. A send on the window's own thread goes through SendTo straight into its procedure;
 * for another thread's window the same step runs over there while the caller waits. A post stores
 * an MSG in the owning thread's queue, where GetMessage or PeekMessage takes it out and
 * DispatchMessage hands it to the procedure through DispatchTo. Thread-local state tells the
 * running procedure whether its message was posted or came from another thread, and holds the time
 * and position of the last message taken.
 */
#include "Dispatch.h"
#include "Hooks.h"
#include "Keyboard.h"
#include "MessageQueue.h"
#include "Timers.h"
#include "Window.h"

#include <platform/hooks.h>
#include <platform/input.h>
#include <platform/system.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform::window {

namespace {

// One entry per procedure call in progress on this thread, innermost last. A send nested in a
// posted message thus reads as sent, and the outer answer returns when it ends.
thread_local std::vector<bool> t_posted;
thread_local DWORD t_messageTime = 0;
thread_local POINT t_messagePos{};
// A depth, not a flag: a procedure called for another thread may pump its queue and so run a
// further task inside the first.
thread_local int t_fromOtherThread = 0;

LRESULT Call(Window* w, UINT message, WPARAM wParam, LPARAM lParam, bool posted)
{
    ProcedureCall guard;
    // The procedure may destroy the window, so what is needed is read from w beforehand and w is
    // not touched after the call.
    WNDPROC proc = w->proc;
    HWND h = w->handle;
    t_posted.push_back(posted);
    LRESULT r = proc ? proc(h, message, wParam, lParam) : DefWindowProc(h, message, wParam, lParam);
    t_posted.pop_back();
    return r;
}

constexpr DWORD kInvalidWindow = 1400; // ERROR_INVALID_WINDOW_HANDLE

} // namespace

// The window may be gone on return; callers that go on using it must look it up again by handle.
LRESULT SendTo(Window* w, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HasHooks(WH_CALLWNDPROC)) {
        const HWND h = w->handle;
        // CWPSTRUCT lists its fields in the reverse order of the procedure's parameters.
        CWPSTRUCT cwp{lParam, wParam, message, h};
        CallHooks(WH_CALLWNDPROC, HC_ACTION, t_fromOtherThread ? 1 : 0, reinterpret_cast<LPARAM>(&cwp));
        // The hook may have destroyed the window.
        if (!(w = Lookup(h)))
            return 0;
    }
    return Call(w, message, wParam, lParam, false);
}

LRESULT DispatchTo(Window* w, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Call(w, message, wParam, lParam, true);
}

bool CurrentMessageIsPosted()
{
    return !t_posted.empty() && t_posted.back();
}

void SetLastMessageInfo(DWORD time, POINT pt)
{
    t_messageTime = time;
    t_messagePos = pt;
}

} // namespace platform::window

using namespace platform::window;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        for (Window* w : Desktop()->children)
            SendMessage(w->handle, message, wParam, lParam);
        return 0;
    }
    DWORD thread = 0;
    if (!ThreadOfWindow(hwnd, &thread)) {
        SetLastError(kInvalidWindow);
        return 0;
    }
    if (thread == GetCurrentThreadId()) {
        Window* w = Lookup(hwnd);
        return w ? SendTo(w, message, wParam, lParam) : 0;
    }
    // Another thread's window: its own thread runs the procedure while this one waits.
    MessageQueue* queue = MessageQueue::OfThread(thread);
    if (!queue)
        return 0;
    LRESULT result = 0;
    // Capturing by reference works because RunOnOwnThread returns only after the task has run. The
    // window is looked up again inside, since it can be destroyed before its thread gets to the
    // task; the result then stays 0.
    queue->RunOnOwnThread([&] {
        if (Window* target = Lookup(hwnd)) {
            ++t_fromOtherThread;
            result = SendTo(target, message, wParam, lParam);
            --t_fromOtherThread;
        }
    });
    return result;
}

BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    SendMessage(hwnd, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT,
                           DWORD_PTR* result)
{
    if (!IsWindow(hwnd) && hwnd != HWND_BROADCAST) {
        SetLastError(kInvalidWindow);
        return 0;
    }
    LRESULT r = SendMessage(hwnd, message, wParam, lParam);
    if (result)
        *result = static_cast<DWORD_PTR>(r);
    return 1;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This makes a message with a null hwnd, which DispatchMessage passes to no window, so the
    // loop has to handle it itself.
    if (!hwnd)
        return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
    if (hwnd == HWND_BROADCAST) {
        for (Window* w : Desktop()->children)
            PostMessage(w->handle, message, wParam, lParam);
        return TRUE;
    }
    DWORD thread = 0;
    if (!ThreadOfWindow(hwnd, &thread)) {
        SetLastError(kInvalidWindow);
        return FALSE;
    }
    MessageQueue* queue = MessageQueue::OfThread(thread);
    if (!queue)
        return FALSE;
    // Time and position are stamped here, so GetMessageTime and GetMessagePos later describe the
    // moment of posting, not of retrieval.
    MSG msg{hwnd, message, wParam, lParam, GetTickCount(), {}};
    GetCursorPos(&msg.pt);
    queue->Post(msg);
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageQueue* queue =
        threadId == GetCurrentThreadId() ? &MessageQueue::Current() : MessageQueue::OfThread(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MSG msg{nullptr, message, wParam, lParam, GetTickCount(), {}};
    queue->Post(msg);
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    MessageQueue::Current().Quit(exitCode);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    // Nothing is pushed on t_posted: a procedure that chains to another is still handling the same
    // message, and CurrentMessageIsPosted must keep its answer.
    ProcedureCall guard;
    return proc(hwnd, message, wParam, lParam);
}

BOOL InSendMessage()
{
    return t_fromOtherThread > 0;
}

UINT RegisterWindowMessage(LPCWSTR name)
{
    static std::mutex m;
    static std::map<std::wstring, UINT> known;
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Names that differ only in case share one id.
    std::wstring key;
    for (const wchar_t* p = name; *p; ++p)
        key += static_cast<wchar_t>(towlower(*p));
    // The lock spans both the search and the insertion, or two threads registering one name at
    // once could get different ids.
    std::lock_guard lock(m);
    auto it = known.find(key);
    if (it != known.end())
        return it->second;
    // No name is ever erased, so the map's size gives the next unused id: the first name gets
    // 0xC000, the third 0xC002.
    UINT id = 0xC000 + static_cast<UINT>(known.size());
    known.emplace(key, id);
    return id;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg)
        return FALSE;
    // The value -1 is no window but the Win32 filter for messages without one, so it must get past
    // the IsWindow check.
    if (hwnd && hwnd != reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) && !IsWindow(hwnd)) {
        SetLastError(kInvalidWindow);
        return FALSE;
    }
    MessageQueue& queue = MessageQueue::Current();
    if (!queue.Take(msg, hwnd, filterMin, filterMax, removeFlags)) {
        // Give the window system a turn, so input that is waiting there gets into the queue.
        if (removeFlags & PM_NOYIELD)
            return FALSE;
        queue.Wait(0);
        if (!queue.Take(msg, hwnd, filterMin, filterMax, removeFlags))
            return FALSE;
    }
    // A message that is only looked at leaves the last-message time and position alone.
    if (removeFlags & PM_REMOVE)
        SetLastMessageInfo(msg->time, msg->pt);
    return TRUE;
}

// Returns -1 for bad arguments, 0 for WM_QUIT and 1 otherwise, so a loop that tests only for
// non-zero keeps running on an error.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return -1;
    if (hwnd && hwnd != reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) && !IsWindow(hwnd)) {
        SetLastError(kInvalidWindow);
        return -1;
    }
    MessageQueue& queue = MessageQueue::Current();
    for (;;) {
        if (queue.Take(msg, hwnd, filterMin, filterMax, PM_REMOVE))
            break;
        // The due time is an absolute tick count: due 5000 at tick 4980 waits 20 ms, a time
        // already past waits 0, and a negative value leaves the wait open-ended. Take is then
        // asked again, as timer messages are made only on request.
        long long due = NextTimerDue();
        long long timeout = -1;
        if (due >= 0) {
            long long now = static_cast<long long>(GetTickCount64());
            timeout = due > now ? due - now : 0;
        }
        queue.Wait(timeout);
    }
    SetLastMessageInfo(msg->time, msg->pt);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage()
{
    MessageQueue& queue = MessageQueue::Current();
    while (!queue.HasPending(QS_ALLINPUT)) {
        long long due = NextTimerDue();
        long long timeout = -1;
        if (due >= 0) {
            long long now = static_cast<long long>(GetTickCount64());
            timeout = due > now ? due - now : 0;
        }
        queue.Wait(timeout);
        // This loop has no Take in it, so system timers are run by hand; the mouse hover timer,
        // for one, queues a message that can end the wait.
        RunDueSystemTimers();
    }
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    // A timer with a callback bypasses the window procedure. This comes before the hwnd test
    // because such a timer may have no window.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        ProcedureCall guard;
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    Window* w = Lookup(msg->hwnd);
    if (!w || w->IsDesktop()) {
        SetLastError(kInvalidWindow);
        return 0;
    }
    return DispatchTo(w, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    std::wstring text = TakeKeyText(static_cast<UINT>(msg->wParam), msg->lParam);
    if (text.empty())
        return FALSE;
    UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // Posted messages are taken ahead of input, so the characters arrive in order and before the
    // next key press that is waiting.
    for (wchar_t ch : text)
        PostMessage(msg->hwnd, charMessage, static_cast<WPARAM>(ch), msg->lParam);
    return TRUE;
}

DWORD GetQueueStatus(UINT flags)
{
    MessageQueue& q = MessageQueue::Current();
    DWORD now = 0;
    for (UINT bit : {QS_KEY | QS_MOUSE, QS_POSTMESSAGE, QS_TIMER, QS_PAINT, QS_SENDMESSAGE})
        if ((flags & bit) && q.HasPending(bit))
            now |= (flags & bit);
    // Both words carry the same bits: a waiting posted message (0x0008) gives 0x00080008.
    return (now << 16) | now;
}

BOOL GetInputState()
{
    return MessageQueue::Current().HasPending(QS_INPUT) ? TRUE : FALSE;
}

LONG GetMessageTime()
{
    return static_cast<LONG>(t_messageTime);
}

DWORD GetMessagePos()
{
    // Going through SHORT keeps negative coordinates in 16 bits: -5 is stored as 0xFFFB, so the
    // caller must read each half as signed.
    return static_cast<DWORD>(
        MAKELONG(static_cast<SHORT>(t_messagePos.x), static_cast<SHORT>(t_messagePos.y)));
}

LPARAM GetMessageExtraInfo()
{
    return 0;
}
