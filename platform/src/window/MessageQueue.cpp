/*
 * Keeps one message queue for each thread that asks for one and picks that thread's next message.
 * Other threads add messages or tasks under the queue's mutex and wake the owner, which fetches
 * with Take and sleeps in Wait. Posted messages come before a pending quit, then input, paint and
 * timers; the quit is a flag, and paint and timer messages are made only when asked for. Tasks
 * carry work that must run on the owner, and they run whenever it calls Take or waits for another
 * thread in RunOnOwnThread.
 */
#include "MessageQueue.h"

#include "Keyboard.h"
#include "Mouse.h"
#include "Painting.h"
#include "Timers.h"
#include "Window.h"

#include <platform/input.h>
#include <platform/system.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <future>
#include <map>
#include <vector>

namespace platform::window {

namespace {

// A static inside a function is built at first use, so the lock is ready even for code that runs
// during static initialisation.
std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

// Never destroyed, like the queues it names: they stay reachable from here until the process ends.
std::map<DWORD, MessageQueue*>& registry()
{
    static auto& r = *new std::map<DWORD, MessageQueue*>;
    return r;
}

bool OnGuiThread()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

// Takes the identity of the calling thread, so a queue has to be built on the thread it serves, as
// Current does.
MessageQueue::MessageQueue() : m_threadId(GetCurrentThreadId()), m_thread(QThread::currentThread()) {}

// The initialiser runs once in each thread, at its first call. Until then OfThread finds nothing
// for that thread.
MessageQueue& MessageQueue::Current()
{
    thread_local MessageQueue* queue = [] {
        auto* q = new MessageQueue(); // lives as long as the process: other threads may still post to it
        std::lock_guard lock(registryMutex());
        registry()[q->m_threadId] = q;
        return q;
    }();
    return *queue;
}

// The pointer may be used after the lock is released, because queues are never deleted.
MessageQueue* MessageQueue::OfThread(DWORD threadId)
{
    std::lock_guard lock(registryMutex());
    auto it = registry().find(threadId);
    return it == registry().end() ? nullptr : it->second;
}

void MessageQueue::Post(const MSG& msg)
{
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(msg);
    }
    // Notified after the lock is released, so the woken thread does not run straight into it. The
    // condition variable reaches an owner in the plain wait of Wait; the dispatcher call reaches
    // one that sits in Qt's event loop.
    m_arrived.notify_all();
    if (m_threadId != GetCurrentThreadId())
        if (auto* d = QAbstractEventDispatcher::instance(m_thread))
            d->wakeUp();
}

void MessageQueue::PostInput(const MSG& msg)
{
    {
        std::lock_guard lock(m_mutex);
        m_input.push_back(msg);
    }
    m_arrived.notify_all();
}

// Puts a message at the head, to be the next one taken. WM_QUIT is turned back into the flag,
// since it never lies in the list. Nobody is woken.
void MessageQueue::PushFront(const MSG& msg)
{
    std::lock_guard lock(m_mutex);
    if (msg.message == WM_QUIT) {
        m_quit = true;
        m_quitCode = static_cast<int>(msg.wParam);
        return;
    }
    m_posted.push_front(msg);
}

void MessageQueue::RunOnOwnThread(const std::function<void()>& task)
{
    if (m_threadId == GetCurrentThreadId()) {
        task();
        return;
    }
    // Shared by the task and the waiter, because the waiter may return as soon as the value is
    // set, while set_value is still finishing on the other thread.
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back([task, done] {
            task();
            done->set_value();
        });
    }
    m_arrived.notify_all();
    if (auto* d = QAbstractEventDispatcher::instance(m_thread))
        d->wakeUp();
    // While waiting, this thread still answers what is sent to it, so two threads sending to each other
    // do not wait for ever.
    MessageQueue& own = Current();
    while (future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        own.RunTasks();
}

// Only a flag, so messages already posted are delivered before the quit.
void MessageQueue::Quit(int exitCode)
{
    std::lock_guard lock(m_mutex);
    m_quit = true;
    m_quitCode = exitCode;
}

void MessageQueue::Purge(HWND hwnd)
{
    // Input is copied out so that InputMessageTaken can run after the lock is released.
    std::vector<MSG> dropped;
    {
        std::lock_guard lock(m_mutex);
        auto gone = [hwnd](const MSG& m) { return m.hwnd == hwnd; };
        m_posted.erase(std::remove_if(m_posted.begin(), m_posted.end(), gone), m_posted.end());
        for (const MSG& m : m_input)
            if (gone(m))
                dropped.push_back(m);
        m_input.erase(std::remove_if(m_input.begin(), m_input.end(), gone), m_input.end());
    }
    // Keys released over a window that went away must not stay down for the thread.
    if (m_threadId == GetCurrentThreadId())
        for (const MSG& m : dropped)
            InputMessageTaken(m);
}

void MessageQueue::RunTasks()
{
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_mutex);
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // Runs without the lock: a task may post to this queue or come back into RunTasks, and the
        // mutex is not recursive.
        task();
    }
}

bool MessageQueue::TakeFrom(std::deque<MSG>& list, MSG* msg, HWND filter, UINT filterMin, UINT filterMax,
                            bool remove)
{
    std::lock_guard lock(m_mutex);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!MatchesRange(it->message, filterMin, filterMax))
            continue;
        // A filter of -1 asks for messages that belong to no window.
        if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) {
            if (it->hwnd)
                continue;
        } else if (filter && !MatchesWindowFilter(filter, it->hwnd)) {
            continue;
        }
        *msg = *it;
        if (remove)
            list.erase(it);
        return true;
    }
    return false;
}

bool MessageQueue::Take(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, UINT flags)
{
    bool remove = (flags & PM_REMOVE) != 0;
    // Work sent from other threads runs first, whatever the filter, so a sender is not held up by
    // a narrow range.
    RunTasks();
    RunDueSystemTimers();
    if (TakeFrom(m_posted, msg, filter, filterMin, filterMax, remove))
        return true;
    {
        std::lock_guard lock(m_mutex);
        // A range that leaves out WM_QUIT keeps the flag set for a later call, and so does a peek
        // without PM_REMOVE.
        if (m_quit && MatchesRange(WM_QUIT, filterMin, filterMax)) {
            *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0, GetTickCount(), {}};
            if (remove)
                m_quit = false;
            return true;
        }
    }
    if (TakeFrom(m_input, msg, filter, filterMin, filterMax, remove)) {
        // The key and button state advances only when the message is really taken; a peek followed
        // by a take would otherwise count it twice.
        if (remove) {
            InputMessageTaken(*msg);
            NotifyParentsOfPress(*msg);
        }
        return true;
    }
    // PM_REMOVE has no effect here: the message is made again for as long as FindWindowToPaint
    // finds a window.
    if (MatchesRange(WM_PAINT, filterMin, filterMax)) {
        if (Window* w = FindWindowToPaint(m_threadId, filter)) {
            *msg = MSG{w->handle, WM_PAINT, 0, 0, GetTickCount(), {}};
            GetCursorPos(&msg->pt);
            return true;
        }
    }
    return TakeDueTimer(msg, filter, filterMin, filterMax, remove);
}

bool MessageQueue::HasPending(UINT status)
{
    {
        std::lock_guard lock(m_mutex);
        // A pending quit counts as a posted message.
        if ((status & QS_POSTMESSAGE) && (!m_posted.empty() || m_quit))
            return true;
        if ((status & QS_INPUT) && !m_input.empty())
            return true;
        if ((status & QS_SENDMESSAGE) && !m_tasks.empty())
            return true;
    }
    if ((status & QS_PAINT) && FindWindowToPaint(m_threadId, nullptr))
        return true;
    if (status & QS_TIMER) {
        // A negative value means no timer is running.
        long long due = NextTimerDue();
        if (due >= 0 && due <= static_cast<long long>(GetTickCount64()))
            return true;
    }
    return false;
}

// May return with nothing to fetch, so the caller has to look again. A negative timeout waits
// without limit.
void MessageQueue::Wait(long long timeoutMs)
{
    if (OnGuiThread()) {
        // Let the window system deliver its events (our input comes from there); a single-shot timer
        // ends the wait when our next timer falls due.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The first pass may have queued something already; sleeping now would leave it lying.
        if (HasPending(QS_ALLINPUT))
            return;
        QTimer wake;
        wake.setSingleShot(true);
        // QTimer takes an int, so longer waits are cut to 0x7fffffff ms, about 24 days.
        if (timeoutMs >= 0)
            wake.start(static_cast<int>(std::min<long long>(timeoutMs, 0x7fffffff)));
        if (auto* d = QAbstractEventDispatcher::instance())
            d->processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        return;
    }
    std::unique_lock lock(m_mutex);
    // Checked under the lock, so a message that arrives just before the wait is not missed. Paint
    // and timers do not end this wait; for timers the caller's timeout has to serve.
    auto ready = [this] { return !m_posted.empty() || !m_input.empty() || !m_tasks.empty() || m_quit; };
    if (timeoutMs < 0)
        m_arrived.wait(lock, ready);
    else
        m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

// A window filter lets through the window itself and its descendants.
bool MatchesWindowFilter(HWND filter, HWND hwnd)
{
    if (!filter)
        return true;
    if (filter == hwnd)
        return true;
    Window* f = Lookup(filter);
    Window* w = Lookup(hwnd);
    return f && w && f->IsAncestorOf(w);
}

// Both limits zero means no filter. With 0x200 to 0x100, a reversed range, 0x0F and 0x201 pass and
// 0x150 does not.
bool MatchesRange(UINT message, UINT filterMin, UINT filterMax)
{
    if (filterMin == 0 && filterMax == 0)
        return true;
    if (filterMin <= filterMax)
        return message >= filterMin && message <= filterMax;
    // A reversed range takes everything outside it.
    return message >= filterMin || message <= filterMax;
}

} // namespace platform::window
