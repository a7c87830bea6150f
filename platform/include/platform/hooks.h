#pragma once
// Window hooks: the computer-based-training hook, through which a framework sees a window being made
// before its first message (so that it can attach its own object and procedure to it), and the
// call-window-procedure hook, which sees every sent message before the window procedure does (posted
// messages reach a program's own loop, sent ones only this hook).

#include <platform/messages.h>
#include <platform/wintypes.h>

#define WH_CALLWNDPROC 4
#define WH_CBT 5

#define HC_ACTION 0

#define HCBT_CREATEWND 3
#define HCBT_DESTROYWND 4

typedef struct HHOOK__* HHOOK;
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

struct CREATESTRUCT;
// The lParam of HCBT_CREATEWND; wParam is the new window. A hook may change hwndInsertAfter; returning
// non-zero stops the creation.
struct CBT_CREATEWND
{
    CREATESTRUCT* lpcs;
    HWND hwndInsertAfter;
};

// The lParam of WH_CALLWNDPROC; wParam is non-zero when the message came from another thread. The
// hook's result is ignored and it cannot change the message.
struct CWPSTRUCT
{
    LPARAM lParam;
    WPARAM wParam;
    UINT message;
    HWND hwnd;
};
typedef CWPSTRUCT* PCWPSTRUCT;

// Hooks of the calling thread only (threadId 0 or the caller's id); the last one set is called first.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
