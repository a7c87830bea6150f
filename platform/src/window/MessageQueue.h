#pragma once
// The message queue of a thread: posted messages, input messages, the quit request, messages sent from
// other threads, and the timers. WM_PAINT and WM_TIMER are made when asked for, never stored.

#include <platform/messages.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class QThread;

namespace platform::window {

class MessageQueue
{
public:
    // The calling thread's queue, made on first use.
    static MessageQueue& Current();
    // The queue of another thread, or null when that thread has none yet.
    static MessageQueue* OfThread(DWORD threadId);

    DWORD ThreadId() const { return m_threadId; }

    // Thread-safe.
    void Post(const MSG& msg);
    void PostInput(const MSG& msg);
    // Runs `task` on this queue's thread the next time it looks at its queue, and waits for it.
    void RunOnOwnThread(const std::function<void()>& task);
    void Quit(int exitCode);
    // Drops what waits for a window that is gone.
    void Purge(HWND hwnd);

    // The message the loop takes next: sent-from-elsewhere tasks run first, then posted messages, the
    // quit request, input, painting, and timers. False when nothing matches.
    bool Take(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, UINT flags);
    // Puts a message back in front of the posted ones (used for WM_QUIT when pumping in tests).
    void PushFront(const MSG& msg);
    // Blocks until something may have arrived or `timeoutMs` passed (-1: until something arrives).
    void Wait(long long timeoutMs);
    bool HasPending(UINT statusFlags);

private:
    MessageQueue();
    void RunTasks();
    bool TakeFrom(std::deque<MSG>& list, MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);

    DWORD m_threadId;
    QThread* m_thread;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<MSG> m_posted;
    std::deque<MSG> m_input;
    std::deque<std::function<void()>> m_tasks;
    bool m_quit = false;
    int m_quitCode = 0;
};

// True when `hwnd` matches a message filter window (itself or one of its descendants).
bool MatchesWindowFilter(HWND filter, HWND hwnd);
bool MatchesRange(UINT message, UINT filterMin, UINT filterMax);

// The time and screen position of the last message taken from the queue.
void SetLastMessageInfo(DWORD time, POINT pt);

} // namespace platform::window
