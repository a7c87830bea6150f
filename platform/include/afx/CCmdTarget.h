#pragma once
// Objects that take commands: message maps as static tables of typed handlers, one per class, each
// naming its base class's table, and the command route through OnCmdMsg.

#include <afx/CObject.h>
#include <afx/afxmsg.h>

class CCmdTarget;

// Marks a message handler in a class declaration.
#ifndef afx_msg
#define afx_msg
#endif

// What a map entry's handler is called with: the message and its parameters, or the command, its code and
// the record that comes with it (a CCmdUI for updates, an AFX_NOTIFY for notifications).
struct AFX_MSGCALL
{
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    int nCode;
    void* pExtra;
};

// A handler call: the entry's own adapter, which unpacks the parameters for the member it names. For a
// window message the result is the message's result; for a command it tells whether it was handled.
typedef LRESULT (*AFX_PMSGCALL)(CCmdTarget* pTarget, const AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // window message; WM_COMMAND or WM_NOTIFY (+WM_REFLECT_BASE when reflected) for commands
    UINT nCode;    // control or notification code (as a WORD), CN_UPDATE_COMMAND_UI for updates
    UINT nID;      // first command or control id
    UINT nLastID;  // last id of a range
    const UINT* pnRegistered; // a registered message number, read when the message arrives
    UINT nKind;               // how the result is read (AfxCallKind)
    AFX_PMSGCALL pfn;
};

// How the route reads an entry's result.
enum AfxCallKind : UINT
{
    AfxCallEnd = 0,
    AfxCallMessage,   // a window message: the result is the message's
    AfxCallCommand,   // a command or notification that is handled once called
    AfxCallCommandEx, // a command or notification whose handler returns whether it handled it
    AfxCallUpdate,    // a command update: handled unless the handler asked to continue routing
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Finds the entry of this object's maps for the command and calls it (or, with pHandlerInfo, only
    // tells who would). nCode is CN_COMMAND, CN_UPDATE_COMMAND_UI, a control code, or
    // MAKELONG(code, message) for notifications and reflected messages.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor while a long operation runs; calls nest.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // The first entry of the maps from pMap up to the root for a window message, or nullptr.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Calls one command entry and tells whether the command counts as handled.
    static BOOL DispatchCmdEntry(CCmdTarget* pTarget, const AFX_MSGMAP_ENTRY* pEntry, UINT nID, int nCode,
                                 void* pExtra);
};

// In a class declaration.
#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;                                                        \
                                                                                                             \
protected:

#include <afx/afxmsgmap.h>
