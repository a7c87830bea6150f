#pragma once
// What the framework keeps per thread: the handle map, the message being handled, the window being
// made, the thread object and the wait cursor.

#include <platform/hooks.h>
#include <platform/winuser.h>

#include <unordered_map>

class CWnd;
class CWinThread;

namespace platform::afx {

struct ThreadState
{
    std::unordered_map<HWND, CWnd*> permanent;
    std::unordered_map<HWND, CWnd*> temporary;
    MSG lastSentMsg{};        // the message the thread's windows are handling now
    CWnd* pWndInit = nullptr; // attached to the next window made on this thread
    HHOOK hHookCbt = nullptr;
    CWinThread* pThread = nullptr;
    int nWaitCursorCount = 0;
    HCURSOR hcurWaitRestore = nullptr;
    POINT ptCursorLast{-1, -1}; // the last mouse move the idle test saw
    UINT nMsgLast = 0;
    HMENU hMenuLastPopup = nullptr; // the pop-up the last WM_INITMENUPOPUP named, for owner-drawn items
    HWND hWndLockoutNotify = nullptr; // its controls' notifications are ignored while it exchanges data
};

ThreadState& CurrentThreadState();
// The same, or nullptr once the thread's state is gone (destructors of static objects run after it).
ThreadState* CurrentThreadStateIfAlive();

} // namespace platform::afx
