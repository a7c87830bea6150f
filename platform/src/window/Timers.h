#pragma once
// Window and thread timers, and the layer's own timers (caret blinking, hover tracking), which run a
// function instead of making WM_TIMER.

#include <platform/messages.h>

#include <functional>

namespace platform::window {

// The earliest time (tick count) a timer of the calling thread falls due, or -1 for none.
long long NextTimerDue();
// A WM_TIMER for the first due timer that matches the filter; with `remove` its next turn is scheduled.
bool TakeDueTimer(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
// Runs the layer's own timers that are due.
void RunDueSystemTimers();
void KillWindowTimers(HWND hwnd);

// Layer timers are known by a key; setting a key again restarts it.
void SetSystemTimer(const void* key, UINT elapse, std::function<void()> action);
void KillSystemTimer(const void* key);

} // namespace platform::window
