#pragma once
// The framework's own messages and command codes, and the records that commands and notifications carry
// through the command route.

#include <platform/messages.h>

// Messages the framework sends between its own windows.
#define WM_QUERYAFXWNDPROC 0x0360
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_POPMESSAGESTRING 0x0375
#define WM_HELPPROMPTADDR 0x0376

// The old colour message under which ON_WM_CTLCOLOR entries are kept (the WM_CTLCOLOR* family maps to it).
#define WM_CTLCOLOR 0x0019

// A message sent back to the child that caused it is numbered from here.
#define WM_REFLECT_BASE 0xBC00

// Command codes of OnCmdMsg beside the control notification codes.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (static_cast<int>(-1))
#define CN_EVENT (static_cast<int>(-2))
#define CN_OLECOMMAND (static_cast<int>(-3))
#define CN_OLE_UNREGISTER (static_cast<int>(-4))

// Flags of RunModalLoop.
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004
// Ends the loop with -1 when the queue runs empty: for loops driven by a test script.
#define MLF_ENDWHENEMPTY 0x8000

class CCmdTarget;
struct AFX_MSGMAP_ENTRY;

// pExtra of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg instead of calling the handler, when the caller only asks who would handle it.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// The kinds of control colour (WM_CTLCOLOR* - WM_CTLCOLORMSGBOX).
#ifndef CTLCOLOR_MSGBOX
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
#endif
