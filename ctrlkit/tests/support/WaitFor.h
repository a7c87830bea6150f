#pragma once
// Pumps messages, `stepMs` at a time, until the condition holds: false when `ms` pass first.

#include <platform/system.h>
#include <platform/windowtesting.h>

#include <functional>

inline bool WaitFor(const std::function<bool()>& done, DWORD ms = 5000, DWORD stepMs = 10)
{
    const ULONGLONG end = ::GetTickCount64() + ms;
    while (!done()) {
        if (::GetTickCount64() > end)
            return false;
        platform::testing::PumpFor(stepMs);
    }
    return true;
}
