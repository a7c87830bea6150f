/*
 * Gathers the handles of the calling thread's top-level windows first and then sends or repaints
 * one by one, so a window procedure that opens or destroys windows cannot disturb the enumeration.
 */
#include "ThreadBroadcast.h"

#include <platform/paint.h>
#include <platform/system.h>
#include <platform/window.h>

#include <vector>

namespace platform::window {

namespace {

std::vector<HWND> ThreadTopLevels()
{
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM list) -> BOOL {
            // The LPARAM is the address of the local vector, which outlives the enumeration.
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

} // namespace

void SendToThreadTopLevels(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (HWND hwnd : ThreadTopLevels()) {
        if (IsWindow(hwnd))
            SendMessage(hwnd, message, wParam, lParam);
    }
}

void RepaintThreadTopLevels()
{
    for (HWND hwnd : ThreadTopLevels()) {
        if (IsWindow(hwnd) && IsWindowVisible(hwnd))
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

} // namespace platform::window
