/*
 * Keeps the timers of each thread and answers, when polled, which are due; nothing here fires by
 * itself. Window and thread timers become WM_TIMER messages through TakeDueTimer, while system
 * timers have their function called by RunDueSystemTimers. NextTimerDue covers both kinds, so a
 * caller can tell how long it may wait. The lists are thread-local and need no lock, which is also
 * why a timer must be set on the thread that owns its window.
 */
#include "Timers.h"

#include "MessageQueue.h"
#include "Window.h"

#include <platform/input.h>
#include <platform/system.h>

#include <algorithm>
#include <vector>

namespace platform::window {

namespace {

struct Timer
{
    // Null for a thread timer.
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    ULONGLONG due;
    ULONGLONG serial; // order of setting, so timers due together come in the order they were set
};

struct SystemTimer
{
    const void* key;
    UINT elapse;
    std::function<void()> action;
    ULONGLONG due;
};

struct ThreadTimers
{
    std::vector<Timer> timers;
    std::vector<SystemTimer> system;
    UINT_PTR nextThreadId = 1;
    ULONGLONG serial = 0;
};

ThreadTimers& timers()
{
    thread_local ThreadTimers t;
    return t;
}

UINT Clamp(UINT elapse)
{
    if (elapse < USER_TIMER_MINIMUM)
        return USER_TIMER_MINIMUM;
    if (elapse > USER_TIMER_MAXIMUM)
        return USER_TIMER_MAXIMUM;
    return elapse;
}

} // namespace

long long NextTimerDue()
{
    long long next = -1;
    for (auto& t : timers().timers)
        if (next < 0 || static_cast<long long>(t.due) < next)
            next = static_cast<long long>(t.due);
    for (auto& t : timers().system)
        if (next < 0 || static_cast<long long>(t.due) < next)
            next = static_cast<long long>(t.due);
    return next;
}

bool TakeDueTimer(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    if (!MatchesRange(WM_TIMER, filterMin, filterMax))
        return false;
    ULONGLONG now = GetTickCount64();
    Timer* best = nullptr;
    for (auto& t : timers().timers) {
        if (t.due > now)
            continue;
        // A null filter takes any timer, a filter of -1 takes thread timers alone, and other
        // values are left to MatchesWindowFilter.
        if (filter && filter != reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) &&
            !MatchesWindowFilter(filter, t.hwnd))
            continue;
        if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) && t.hwnd)
            continue;
        if (!best || t.due < best->due || (t.due == best->due && t.serial < best->serial))
            best = &t;
    }
    if (!best)
        return false;
    msg->hwnd = best->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = best->id;
    msg->lParam = reinterpret_cast<LPARAM>(best->proc);
    msg->time = static_cast<DWORD>(now);
    GetCursorPos(&msg->pt);
    // The next turn counts from now, so missed turns collapse into one: a 100 ms timer due at 1000
    // and taken at 1350 is next due at 1450. Without remove the due time stays, and the same timer
    // can be found again.
    if (remove)
        best->due = now + best->elapse;
    return true;
}

void RunDueSystemTimers()
{
    ULONGLONG now = GetTickCount64();
    // The actions are copied out first because one of them may set or kill system timers, which
    // would change the list during the loop.
    std::vector<std::function<void()>> run;
    for (auto& t : timers().system)
        if (t.due <= now) {
            t.due = now + t.elapse;
            run.push_back(t.action);
        }
    for (auto& f : run)
        f();
}

void KillWindowTimers(HWND hwnd)
{
    auto& list = timers().timers;
    list.erase(std::remove_if(list.begin(), list.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
               list.end());
}

void SetSystemTimer(const void* key, UINT elapse, std::function<void()> action)
{
    KillSystemTimer(key);
    // The interval is taken as given, without the clamping that SetTimer does.
    timers().system.push_back({key, elapse, std::move(action), GetTickCount64() + elapse});
}

void KillSystemTimer(const void* key)
{
    auto& list = timers().system;
    list.erase(std::remove_if(list.begin(), list.end(), [key](const SystemTimer& t) { return t.key == key; }),
               list.end());
}

} // namespace platform::window

using namespace platform::window;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd) {
        Window* w = Lookup(hwnd);
        if (!w || w->IsDesktop()) {
            SetLastError(1400);
            return 0;
        }
        if (w->threadId != platform::window::MessageQueue::Current().ThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    ThreadTimers& tt = timers();
    ULONGLONG due = GetTickCount64() + Clamp(elapse);
    if (hwnd) {
        for (auto& t : tt.timers)
            if (t.hwnd == hwnd && t.id == id) {
                // Setting a timer again restarts it in place with its old serial, so its rank
                // among timers due together does not change.
                t.elapse = Clamp(elapse);
                t.proc = proc;
                t.due = due;
                // Zero means failure to the caller, so id 0 is reported as 1; the timer itself
                // keeps id 0, in the list and in wParam.
                return id ? id : 1;
            }
        tt.timers.push_back({hwnd, id, Clamp(elapse), proc, due, tt.serial++});
        return id ? id : 1;
    }
    // A thread timer: an existing id is replaced, otherwise a new one is chosen.
    for (auto& t : tt.timers)
        if (!t.hwnd && id && t.id == id) {
            t.elapse = Clamp(elapse);
            t.proc = proc;
            t.due = due;
            return id;
        }
    // An id that matches no thread timer is ignored and a fresh one given; the first is 0x7FF0 + 1
    // = 0x7FF1.
    UINT_PTR newId = 0x7FF0 + tt.nextThreadId++;
    tt.timers.push_back({nullptr, newId, Clamp(elapse), proc, due, tt.serial++});
    return newId;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto& list = timers().timers;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == list.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    list.erase(it);
    return TRUE;
}
