/*
 * Turns a class's list of handled messages into a constant table chained to its base class's
 * table. Each row pairs its keys (message, notification code, first and last id) with a call kind
 * and an adapter that unpacks an AFX_MSGCALL into the arguments the handler expects.
 * Window-message rows return the message's own result; command and notification rows return TRUE
 * or FALSE for handled, and a notification's result travels through AFX_NOTIFY::pResult instead.
 * The macros name CWnd, CDC, CMenu, CPoint, CCmdUI and others without including them, so a source
 * that writes a map must have their declarations in view.
 */
#pragma once
// The message-map macros. A map is a static table built inside the class's own GetThisMessageMap, so
// each entry's adapter is a lambda with the class's access to its protected handlers:
//
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//       ON_WM_SIZE()
//       ON_COMMAND(ID_FILE_SAVE, OnFileSave)
//   END_MESSAGE_MAP()

#include <afx/afxmsg.h>

// Leaves a function body and an array initialiser open, so only entry macros may follow until
// END_MESSAGE_MAP closes both. Each entry macro brings its own trailing comma; adding one in the
// map would not compile. GetThisMessageMap must be declared static in the class: the const
// GetMessageMap calls it, and END_MESSAGE_MAP takes its address. The two typedefs let the later
// macros name the class and its base without being told them again.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                        \
    {                                                                                                        \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                          \
    {                                                                                                        \
        typedef theClass ThisClass;                                                                          \
        typedef baseClass TheBaseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY quiltraEntries[] = {

// The AfxCallEnd row marks the end, since the table carries no count; it also keeps the array from
// being empty when a map has no entries. The base map is linked by the address of its function,
// not by calling it, so building this table does not depend on the base's table having been built.
// Both statics are set up on the first call and live until the program ends, which lets callers
// keep the returned pointer.
#define END_MESSAGE_MAP()                                                                                    \
    {0, 0, 0, 0, nullptr, AfxCallEnd, nullptr}                                                               \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP quiltraMap = {&TheBaseClass::GetThisMessageMap, &quiltraEntries[0]};             \
    return &quiltraMap;                                                                                      \
    }

// The adapters. `self` is the object as ThisClass; wParam and lParam (or the command's fields) are at hand.
#define QUILTRA_AFX_CALL(...)                                                                                \
    [](CCmdTarget* quiltraTarget, const AFX_MSGCALL& quiltraCall) -> LRESULT {                               \
        ThisClass* self = static_cast<ThisClass*>(quiltraTarget);                                            \
        [[maybe_unused]] WPARAM wParam = quiltraCall.wParam;                                                 \
        [[maybe_unused]] LPARAM lParam = quiltraCall.lParam;                                                 \
        __VA_ARGS__                                                                                          \
    }

// A window message with an adapter body.
#define QUILTRA_ON_MSG(message, ...)                                                                         \
    {static_cast<UINT>(message), 0, 0, 0, nullptr, AfxCallMessage, QUILTRA_AFX_CALL(__VA_ARGS__)},

// Expands to two arguments separated by a comma, so it fits only inside an argument list, and it
// evaluates lp twice. The casts to short keep the sign, which coordinates need on a monitor left
// of or above the main one, or while the mouse is captured: for 0x0014FFF6 the low word FFF6 gives
// x = -10 and the high word 0014 gives y = 20. Without them x would be 65526.
#define QUILTRA_XY(lp) static_cast<int>(static_cast<short>(LOWORD(lp))), static_cast<int>(static_cast<short>(HIWORD(lp)))
// The comma inside QUILTRA_XY supplies both constructor arguments.
#define QUILTRA_POINT(lp) CPoint(QUILTRA_XY(lp))
// Takes a WPARAM or an LPARAM, as messages carry window handles in either. A zero handle, which
// Win32 sends for instance when no window had the focus before, goes through FromHandle like any
// other.
#define QUILTRA_WND(h) CWnd::FromHandle(reinterpret_cast<HWND>(h))

// ---- Messages with their own handler -------------------------------------------------------------------

#define ON_MESSAGE(message, memberFxn)                                                                       \
    QUILTRA_ON_MSG(message, return static_cast<LRESULT>(self->memberFxn(wParam, lParam));)
// A message whose handler takes nothing and returns nothing; the result is 0.
#define ON_MESSAGE_VOID(message, memberFxn) QUILTRA_ON_MSG(message, self->memberFxn(); return 0;)
// The number of a registered message is known only at run time, so the row keeps the address of
// the variable that holds it, and 0xC000, the bottom of the range such numbers come from, fills
// the message field. The argument must therefore be a variable, not a value, and must live as long
// as the static table.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                   \
    {0xC000, 0, 0, 0, &(nMessageVariable), AfxCallMessage,                                                   \
     QUILTRA_AFX_CALL(return static_cast<LRESULT>(self->memberFxn(wParam, lParam));)},

// ---- Commands ----------------------------------------------------------------------------------------

#define ON_COMMAND(id, memberFxn)                                                                            \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id), nullptr,       \
     AfxCallCommand, QUILTRA_AFX_CALL(self->memberFxn(); return TRUE;)},
// The handler receives the id and says whether it dealt with the command. Any nonzero answer
// becomes TRUE. AfxCallCommandEx sets this row apart from ON_COMMAND, whose adapter reports TRUE
// whatever the handler did.
#define ON_COMMAND_EX(id, memberFxn)                                                                         \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id), nullptr,       \
     AfxCallCommandEx, QUILTRA_AFX_CALL(return self->memberFxn(quiltraCall.nID) ? TRUE : FALSE;)},
// Both ends belong to the range, just as a single-id row stores its id as first and last. A range
// of 100 to 103 thus covers four commands, and the handler tells them apart by the nID it is
// given.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr,   \
     AfxCallCommand, QUILTRA_AFX_CALL(self->memberFxn(quiltraCall.nID); return TRUE;)},
// Joins the two variants above: one row for an inclusive range, and a handler that may decline
// individual ids by returning FALSE.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                           \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr,   \
     AfxCallCommandEx, QUILTRA_AFX_CALL(return self->memberFxn(quiltraCall.nID) ? TRUE : FALSE;)},
// The code is widened to UINT, so -1 becomes 0xFFFFFFFF. Control codes are cut to WORD and end at
// 0xFFFF, so the two kinds of row cannot be confused even for the same id. Whoever routes this
// code must put a CCmdUI in pExtra, because the adapter casts it unchecked.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id),      \
     nullptr, AfxCallUpdate,                                                                                 \
     QUILTRA_AFX_CALL(self->memberFxn(static_cast<CCmdUI*>(quiltraCall.pExtra)); return TRUE;)},
// Unlike ON_COMMAND_RANGE, the handler is not given the id as an argument; it has only the CCmdUI
// to learn which item of the range is being updated.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                    \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(idLast),  \
     nullptr, AfxCallUpdate,                                                                                 \
     QUILTRA_AFX_CALL(self->memberFxn(static_cast<CCmdUI*>(quiltraCall.pExtra)); return TRUE;)},

// ---- Control notifications through WM_COMMAND -------------------------------------------------------------

#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                               \
    {WM_COMMAND, static_cast<WORD>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(id), nullptr,      \
     AfxCallCommand, QUILTRA_AFX_CALL(self->memberFxn(); return TRUE;)},
// The handler is passed the id of the control that sent the notification, so one function can
// serve a row of like controls whose ids follow one another.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                                 \
    {WM_COMMAND, static_cast<WORD>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr,  \
     AfxCallCommand, QUILTRA_AFX_CALL(self->memberFxn(quiltraCall.nID); return TRUE;)},
// For the control's own map, not its parent's: the message comes back to the control that caused
// it, so no id is needed and both id fields are 0. The key is WM_COMMAND moved up by
// WM_REFLECT_BASE, 0x0111 + 0xBC00 = 0xBD11, which keeps it apart from commands the control
// receives from its own children.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                           \
    {WM_COMMAND + WM_REFLECT_BASE, static_cast<WORD>(wNotifyCode), 0, 0, nullptr, AfxCallCommand,            \
     QUILTRA_AFX_CALL(self->memberFxn(); return TRUE;)},
// The handler takes no arguments, not even an id, and its answer is passed on as TRUE or FALSE. By
// the MFC convention, FALSE lets the parent have the notification as well.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                                        \
    {WM_COMMAND + WM_REFLECT_BASE, static_cast<WORD>(wNotifyCode), 0, 0, nullptr, AfxCallCommandEx,          \
     QUILTRA_AFX_CALL(return self->memberFxn() ? TRUE : FALSE;)},

// BN_CLICKED is 0, the same as CN_COMMAND, so this row has the same message, code and ids as
// ON_COMMAND for that id. Use one or the other for a button, not both.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
// Win32 buttons send their focus notifications only with the BS_NOTIFY style; without it this row
// and the next stay idle.
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
// Comes after the edit control has redrawn its text, whereas EN_UPDATE comes before. Setting the
// control's text from the handler raises the notification again, so such a handler needs a guard
// against re-entry.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
// Notification codes are unique only within one kind of control: 1 is CBN_SELCHANGE, LBN_SELCHANGE
// and STN_DBLCLK alike. The row matches by number and id, so a macro of the wrong family compiles
// and may even appear to work.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
// Tells of typing in the edit part, so a drop-down list, which has none, does not send it; use
// ON_CBN_SELCHANGE there.
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
// The user's choice was accepted; ON_CBN_SELENDCANCEL is its counterpart when the choice is
// dropped. ON_CBN_CLOSEUP alone does not tell the two apart.
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// List boxes report selection changes and double clicks only when they have the LBS_NOTIFY style.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
// LBN_SETFOCUS is 4, which for a combo box means CBN_KILLFOCUS, so the macro has to suit the kind
// of control behind the id.
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
// STN_CLICKED is 0 too, so this row also equals ON_COMMAND for the id. A static control reports
// clicks only with the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// ---- Notifications through WM_NOTIFY ------------------------------------------------------------------

#define QUILTRA_NOTIFY(quiltraCall) static_cast<AFX_NOTIFY*>((quiltraCall).pExtra)
// The TRUE returned here means handled; the answer to the sender is what the handler writes to
// *pResult. WM_NOTIFY codes are mostly negative and are kept as 16 bits: NM_CLICK, -2, is stored
// as 0xFFFE. That also separates it from CN_EVENT, which is -2 as well but becomes 0xFFFFFFFE when
// widened to UINT.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                                \
    {WM_NOTIFY, static_cast<WORD>(static_cast<int>(wNotifyCode)), static_cast<UINT>(id),                     \
     static_cast<UINT>(id), nullptr, AfxCallCommand,                                                         \
     QUILTRA_AFX_CALL(self->memberFxn(QUILTRA_NOTIFY(quiltraCall)->pNMHDR,                                   \
                                      QUILTRA_NOTIFY(quiltraCall)->pResult);                                 \
                      return TRUE;)},
// The id comes first in the handler's arguments, ahead of the header and the result. The commas in
// the body do not split the macro call, because QUILTRA_AFX_CALL is variadic.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                  \
    {WM_NOTIFY, static_cast<WORD>(static_cast<int>(wNotifyCode)), static_cast<UINT>(id),                     \
     static_cast<UINT>(idLast), nullptr, AfxCallCommand,                                                     \
     QUILTRA_AFX_CALL(self->memberFxn(quiltraCall.nID, QUILTRA_NOTIFY(quiltraCall)->pNMHDR,                  \
                                      QUILTRA_NOTIFY(quiltraCall)->pResult);                                 \
                      return TRUE;)},
// Passes the id even though the row has just one, so a single handler can be named in several
// rows. Its return value tells only whether it handled the notification; the result still goes
// through pResult.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                             \
    {WM_NOTIFY, static_cast<WORD>(static_cast<int>(wNotifyCode)), static_cast<UINT>(id),                     \
     static_cast<UINT>(id), nullptr, AfxCallCommandEx,                                                       \
     QUILTRA_AFX_CALL(return self->memberFxn(quiltraCall.nID, QUILTRA_NOTIFY(quiltraCall)->pNMHDR,           \
                                             QUILTRA_NOTIFY(quiltraCall)->pResult)                           \
                                 ? TRUE                                                                      \
                                 : FALSE;)},
// Same handler signature as ON_NOTIFY_EX, so a function can move between the two without change.
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                               \
    {WM_NOTIFY, static_cast<WORD>(static_cast<int>(wNotifyCode)), static_cast<UINT>(id),                     \
     static_cast<UINT>(idLast), nullptr, AfxCallCommandEx,                                                   \
     QUILTRA_AFX_CALL(return self->memberFxn(quiltraCall.nID, QUILTRA_NOTIFY(quiltraCall)->pNMHDR,           \
                                             QUILTRA_NOTIFY(quiltraCall)->pResult)                           \
                                 ? TRUE                                                                      \
                                 : FALSE;)},
// Goes in the map of the control that sent the notification. The key is 0x004E + 0xBC00 = 0xBC4E,
// and the handler gets no id since the sender is the object itself.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                            \
    {WM_NOTIFY + WM_REFLECT_BASE, static_cast<WORD>(static_cast<int>(wNotifyCode)), 0, 0, nullptr,           \
     AfxCallCommand,                                                                                         \
     QUILTRA_AFX_CALL(self->memberFxn(QUILTRA_NOTIFY(quiltraCall)->pNMHDR,                                   \
                                      QUILTRA_NOTIFY(quiltraCall)->pResult);                                 \
                      return TRUE;)},
// Here the handler can decline. By the MFC convention FALSE passes the notification on to the
// parent, while the plain form above counts as handled every time.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                                         \
    {WM_NOTIFY + WM_REFLECT_BASE, static_cast<WORD>(static_cast<int>(wNotifyCode)), 0, 0, nullptr,           \
     AfxCallCommandEx,                                                                                       \
     QUILTRA_AFX_CALL(return self->memberFxn(QUILTRA_NOTIFY(quiltraCall)->pNMHDR,                            \
                                             QUILTRA_NOTIFY(quiltraCall)->pResult)                           \
                                 ? TRUE                                                                      \
                                 : FALSE;)},

// ---- Window messages with typed handlers -------------------------------------------------------------

#define ON_WM_CREATE()                                                                                       \
    QUILTRA_ON_MSG(WM_CREATE, return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));)
// The handler's value is the message's result, and FALSE stops the window from being created.
// OnCreate differs: there 0 continues and -1 stops.
#define ON_WM_NCCREATE()                                                                                     \
    QUILTRA_ON_MSG(WM_NCCREATE, return self->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));)
#define ON_WM_DESTROY() QUILTRA_ON_MSG(WM_DESTROY, self->OnDestroy(); return 0;)
// The last message a window gets. The adapter does not touch self after the handler returns, so
// OnNcDestroy may delete the object.
#define ON_WM_NCDESTROY() QUILTRA_ON_MSG(WM_NCDESTROY, self->OnNcDestroy(); return 0;)
// DefWindowProc would destroy the window here, but the adapter does not call it: whether the
// window closes is up to OnClose.
#define ON_WM_CLOSE() QUILTRA_ON_MSG(WM_CLOSE, self->OnClose(); return 0;)
#define ON_WM_MOVE() QUILTRA_ON_MSG(WM_MOVE, self->OnMove(QUILTRA_XY(lParam)); return 0;)
// wParam says how the size changed (SIZE_MINIMIZED, SIZE_MAXIMIZED and so on); lParam holds the
// new client width and height, not a position.
#define ON_WM_SIZE()                                                                                         \
    QUILTRA_ON_MSG(WM_SIZE, self->OnSize(static_cast<UINT>(wParam), QUILTRA_XY(lParam)); return 0;)
// The handler alters the dragged rectangle in place through the pointer, in screen coordinates,
// which is why it returns nothing and the adapter answers TRUE. wParam names the edge or corner
// being dragged.
#define ON_WM_SIZING()                                                                                       \
    QUILTRA_ON_MSG(WM_SIZING, self->OnSizing(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));   \
                   return TRUE;)
#define ON_WM_MOVING()                                                                                       \
    QUILTRA_ON_MSG(WM_MOVING, self->OnMoving(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));   \
                   return TRUE;)
// The limits are edited in place. A window can get this message before WM_CREATE, so the handler
// must not rely on anything OnCreate sets up.
#define ON_WM_GETMINMAXINFO()                                                                                \
    QUILTRA_ON_MSG(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;)
// Changes the handler makes to the WINDOWPOS take effect, because the move has not happened yet.
#define ON_WM_WINDOWPOSCHANGING()                                                                            \
    QUILTRA_ON_MSG(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));    \
                   return 0;)
// The move is done, so editing the record has no use. DefWindowProc sends WM_SIZE and WM_MOVE in
// answer to this message; a handler that does not pass it on keeps OnSize and OnMove from being
// called.
#define ON_WM_WINDOWPOSCHANGED()                                                                             \
    QUILTRA_ON_MSG(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam));      \
                   return 0;)
// wParam is GWL_STYLE (-16) or GWL_EXSTYLE (-20); the cast to int brings the negative value back.
// The handler may alter styleNew in place before it is applied.
#define ON_WM_STYLECHANGING()                                                                                \
    QUILTRA_ON_MSG(WM_STYLECHANGING,                                                                         \
                   self->OnStyleChanging(static_cast<int>(wParam), reinterpret_cast<STYLESTRUCT*>(lParam));  \
                   return 0;)
#define ON_WM_STYLECHANGED()                                                                                 \
    QUILTRA_ON_MSG(WM_STYLECHANGED,                                                                          \
                   self->OnStyleChanged(static_cast<int>(wParam), reinterpret_cast<STYLESTRUCT*>(lParam));   \
                   return 0;)
// The second argument is the reason for the change; it is 0 when the message comes from a call to
// ShowWindow.
#define ON_WM_SHOWWINDOW()                                                                                   \
    QUILTRA_ON_MSG(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));  \
                   return 0;)
// The handler's order differs from the packing: state from the low word, the other window from
// lParam, then the minimised flag from the high word.
#define ON_WM_ACTIVATE()                                                                                     \
    QUILTRA_ON_MSG(WM_ACTIVATE,                                                                              \
                   self->OnActivate(LOWORD(wParam), QUILTRA_WND(lParam), static_cast<BOOL>(HIWORD(wParam)));  \
                   return 0;)
#define ON_WM_ACTIVATEAPP()                                                                                  \
    QUILTRA_ON_MSG(WM_ACTIVATEAPP, self->OnActivateApp(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam)); \
                   return 0;)
// The result counts: when a window is being deactivated, FALSE refuses the change of its title
// bar.
#define ON_WM_NCACTIVATE()                                                                                   \
    QUILTRA_ON_MSG(WM_NCACTIVATE, return self->OnNcActivate(static_cast<BOOL>(wParam));)
// The handler returns an MA_ code, which decides whether the click activates the window and
// whether the click is then delivered. The words of lParam are the hit-test code and the mouse
// message.
#define ON_WM_MOUSEACTIVATE()                                                                                \
    QUILTRA_ON_MSG(WM_MOUSEACTIVATE,                                                                         \
                   return self->OnMouseActivate(QUILTRA_WND(wParam), LOWORD(lParam), HIWORD(lParam));)
#define ON_WM_CHILDACTIVATE() QUILTRA_ON_MSG(WM_CHILDACTIVATE, self->OnChildActivate(); return 0;)
// Both children get the same message, with the one losing activation in wParam and the one gaining
// it in lParam, so the flag is found by comparing lParam with the object's own handle. Going from
// A to B, A's handler gets FALSE and B's gets TRUE. The handler takes the activated window first,
// the reverse of the message's order.
#define ON_WM_MDIACTIVATE()                                                                                  \
    QUILTRA_ON_MSG(WM_MDIACTIVATE,                                                                           \
                   self->OnMDIActivate(reinterpret_cast<HWND>(lParam) == self->m_hWnd, QUILTRA_WND(lParam),  \
                                       QUILTRA_WND(wParam));                                                 \
                   return 0;)
// The argument is the window that lost the focus; in ON_WM_KILLFOCUS it is the one that gains it.
#define ON_WM_SETFOCUS() QUILTRA_ON_MSG(WM_SETFOCUS, self->OnSetFocus(QUILTRA_WND(wParam)); return 0;)
#define ON_WM_KILLFOCUS() QUILTRA_ON_MSG(WM_KILLFOCUS, self->OnKillFocus(QUILTRA_WND(wParam)); return 0;)
#define ON_WM_ENABLE() QUILTRA_ON_MSG(WM_ENABLE, self->OnEnable(static_cast<BOOL>(wParam)); return 0;)
// The window gaining the capture is in lParam; wParam is unused. Drag state is best dropped here,
// as capture can be lost without a button-up message.
#define ON_WM_CAPTURECHANGED()                                                                               \
    QUILTRA_ON_MSG(WM_CAPTURECHANGED, self->OnCaptureChanged(QUILTRA_WND(lParam)); return 0;)
#define ON_WM_CANCELMODE() QUILTRA_ON_MSG(WM_CANCELMODE, self->OnCancelMode(); return 0;)

// The handler must validate the window, normally with BeginPaint and EndPaint or a paint DC,
// otherwise WM_PAINT keeps coming.
#define ON_WM_PAINT() QUILTRA_ON_MSG(WM_PAINT, self->OnPaint(); return 0;)
// The region to repaint, carried in wParam, is not handed to the handler.
#define ON_WM_NCPAINT() QUILTRA_ON_MSG(WM_NCPAINT, self->OnNcPaint(); return 0;)
// Nonzero says the background has been erased; zero leaves it marked for erasing when painting
// begins.
#define ON_WM_ERASEBKGND()                                                                                   \
    QUILTRA_ON_MSG(WM_ERASEBKGND, return self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));)
// With wParam FALSE, lParam points to a plain RECT. The cast still holds for the first rectangle,
// since rgrc[0] lies at the start of NCCALCSIZE_PARAMS, but the handler must then touch nothing
// beyond it. The result is fixed at 0, so the new client area is given only by editing rgrc[0].
#define ON_WM_NCCALCSIZE()                                                                                   \
    QUILTRA_ON_MSG(WM_NCCALCSIZE,                                                                            \
                   self->OnNcCalcSize(static_cast<BOOL>(wParam),                                             \
                                      reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));                         \
                   return 0;)
// The point is in screen coordinates. The code returned decides how the system treats the mouse
// there, for example as caption or border.
#define ON_WM_NCHITTEST() QUILTRA_ON_MSG(WM_NCHITTEST, return self->OnNcHitTest(QUILTRA_POINT(lParam));)
// TRUE ends the search for a cursor. The hit-test code is taken unsigned from the low word, so
// HTERROR (-2) arrives as 65534.
#define ON_WM_SETCURSOR()                                                                                    \
    QUILTRA_ON_MSG(WM_SETCURSOR, return self->OnSetCursor(QUILTRA_WND(wParam), LOWORD(lParam), HIWORD(lParam));)
#define ON_WM_GETDLGCODE() QUILTRA_ON_MSG(WM_GETDLGCODE, return self->OnGetDlgCode();)
#define ON_WM_SYSCOLORCHANGE() QUILTRA_ON_MSG(WM_SYSCOLORCHANGE, self->OnSysColorChange(); return 0;)
// The string names the changed area of settings and may be null.
#define ON_WM_SETTINGCHANGE()                                                                                \
    QUILTRA_ON_MSG(WM_SETTINGCHANGE,                                                                         \
                   self->OnSettingChange(static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam));      \
                   return 0;)
// The id keeps its full pointer width, so ids made from addresses survive.
#define ON_WM_TIMER() QUILTRA_ON_MSG(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(wParam)); return 0;)
// The adapter does not free the HDROP; the handler side has to release it with DragFinish.
#define ON_WM_DROPFILES()                                                                                    \
    QUILTRA_ON_MSG(WM_DROPFILES, self->OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;)
// Screen coordinates. A menu asked for from the keyboard has lParam -1, which unpacks to the point
// (-1, -1); the handler must then choose a place itself.
#define ON_WM_CONTEXTMENU()                                                                                  \
    QUILTRA_ON_MSG(WM_CONTEXTMENU, self->OnContextMenu(QUILTRA_WND(wParam), QUILTRA_POINT(lParam)); return 0;)
// lParam is passed whole because its meaning hangs on the event in the low word: a child's handle
// for creation and destruction, cursor coordinates for a button press.
#define ON_WM_PARENTNOTIFY()                                                                                 \
    QUILTRA_ON_MSG(WM_PARENTNOTIFY, self->OnParentNotify(LOWORD(wParam), lParam); return 0;)

// Keyboard
#define QUILTRA_KEY_HANDLER(message, fn)                                                                     \
    QUILTRA_ON_MSG(message,                                                                                  \
                   self->fn(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));                      \
                   return 0;)
// lParam is split into repeat count and flags. For 0x401E0001 the count is 1 and the flags are
// 0x401E: scan code 0x1E, with 0x4000 showing that the key was already down, so this is an
// auto-repeat.
#define ON_WM_KEYDOWN() QUILTRA_KEY_HANDLER(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() QUILTRA_KEY_HANDLER(WM_KEYUP, OnKeyUp)
// The first argument is a character code here, not a virtual key as in ON_WM_KEYDOWN.
#define ON_WM_CHAR() QUILTRA_KEY_HANDLER(WM_CHAR, OnChar)
#define ON_WM_DEADCHAR() QUILTRA_KEY_HANDLER(WM_DEADCHAR, OnDeadChar)
// Keys pressed with Alt. DefWindowProc turns some of them into system commands, Alt+F4 among them,
// so a handler that does not pass them on disables those.
#define ON_WM_SYSKEYDOWN() QUILTRA_KEY_HANDLER(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() QUILTRA_KEY_HANDLER(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() QUILTRA_KEY_HANDLER(WM_SYSCHAR, OnSysChar)
#define ON_WM_SYSDEADCHAR() QUILTRA_KEY_HANDLER(WM_SYSDEADCHAR, OnSysDeadChar)

// Mouse (client coordinates) and non-client mouse (screen coordinates, with the hit-test code)
#define QUILTRA_MOUSE_HANDLER(message, fn)                                                                   \
    QUILTRA_ON_MSG(message, self->fn(static_cast<UINT>(wParam), QUILTRA_POINT(lParam)); return 0;)
// The first argument holds the MK_ flags of buttons and modifier keys. The point may be negative
// while the window has the mouse captured.
#define ON_WM_MOUSEMOVE() QUILTRA_MOUSE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() QUILTRA_MOUSE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() QUILTRA_MOUSE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
// Arrives in place of the second button-down, and only for window classes with the CS_DBLCLKS
// style. A first OnLButtonDown has already run by then.
#define ON_WM_LBUTTONDBLCLK() QUILTRA_MOUSE_HANDLER(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() QUILTRA_MOUSE_HANDLER(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() QUILTRA_MOUSE_HANDLER(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() QUILTRA_MOUSE_HANDLER(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() QUILTRA_MOUSE_HANDLER(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() QUILTRA_MOUSE_HANDLER(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() QUILTRA_MOUSE_HANDLER(WM_MBUTTONDBLCLK, OnMButtonDblClk)
// Sent only after a request through TrackMouseEvent, and once per request, so the handler must ask
// again to get another.
#define ON_WM_MOUSEHOVER() QUILTRA_MOUSE_HANDLER(WM_MOUSEHOVER, OnMouseHover)
// Carries no position or flags. Like hovering, it has to be requested anew through TrackMouseEvent
// each time.
#define ON_WM_MOUSELEAVE() QUILTRA_ON_MSG(WM_MOUSELEAVE, self->OnMouseLeave(); return 0;)
// The turn is signed: a high word of 0xFF88 becomes -120, one notch towards the user. Unlike the
// other client mouse messages, the point is in screen coordinates. The handler's value is the
// result.
#define ON_WM_MOUSEWHEEL()                                                                                   \
    QUILTRA_ON_MSG(WM_MOUSEWHEEL,                                                                            \
                   return self->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),             \
                                             QUILTRA_POINT(lParam));)
// Same unpacking as the vertical wheel, but the handler returns nothing and the result is 0.
#define ON_WM_MOUSEHWHEEL()                                                                                  \
    QUILTRA_ON_MSG(WM_MOUSEHWHEEL,                                                                           \
                   self->OnMouseHWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),                   \
                                       QUILTRA_POINT(lParam));                                               \
                   return 0;)
// In this group the first argument is the hit-test code, not MK_ flags, though the unpacking is
// shared with the client messages.
#define ON_WM_NCMOUSEMOVE() QUILTRA_MOUSE_HANDLER(WM_NCMOUSEMOVE, OnNcMouseMove)
// DefWindowProc starts moving, sizing and the caption buttons from this message, so a handler that
// keeps it to itself turns them off.
#define ON_WM_NCLBUTTONDOWN() QUILTRA_MOUSE_HANDLER(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() QUILTRA_MOUSE_HANDLER(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() QUILTRA_MOUSE_HANDLER(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() QUILTRA_MOUSE_HANDLER(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() QUILTRA_MOUSE_HANDLER(WM_NCRBUTTONUP, OnNcRButtonUp)
#define ON_WM_NCRBUTTONDBLCLK() QUILTRA_MOUSE_HANDLER(WM_NCRBUTTONDBLCLK, OnNcRButtonDblClk)
#define ON_WM_NCMBUTTONDOWN() QUILTRA_MOUSE_HANDLER(WM_NCMBUTTONDOWN, OnNcMButtonDown)
#define ON_WM_NCMBUTTONUP() QUILTRA_MOUSE_HANDLER(WM_NCMBUTTONUP, OnNcMButtonUp)
#define ON_WM_NCMBUTTONDBLCLK() QUILTRA_MOUSE_HANDLER(WM_NCMBUTTONDBLCLK, OnNcMButtonDblClk)

// Scrolling; the scroll-bar control (if any) is in lParam.
#define ON_WM_HSCROLL()                                                                                      \
    QUILTRA_ON_MSG(WM_HSCROLL,                                                                               \
                   self->OnHScroll(LOWORD(wParam), static_cast<UINT>(static_cast<short>(HIWORD(wParam))),    \
                                   reinterpret_cast<CScrollBar*>(QUILTRA_WND(lParam)));                      \
                   return 0;)
// The position is widened with its sign before becoming UINT: 0xFFF6 turns into 0xFFFFFFF6, which
// a handler can cast back to int to get -10. It has only 16 bits, so longer ranges need
// GetScrollInfo. The cast to CScrollBar* relabels the pointer without checking the object's class.
#define ON_WM_VSCROLL()                                                                                      \
    QUILTRA_ON_MSG(WM_VSCROLL,                                                                               \
                   self->OnVScroll(LOWORD(wParam), static_cast<UINT>(static_cast<short>(HIWORD(wParam))),    \
                                   reinterpret_cast<CScrollBar*>(QUILTRA_WND(lParam)));                      \
                   return 0;)
// For a scroll bar's own map, under 0x0114 + 0xBC00 = 0xBD14. The handler is HScroll, without On,
// and gets no control pointer as it is the control. The high word is passed without sign
// extension.
#define ON_WM_HSCROLL_REFLECT()                                                                              \
    QUILTRA_ON_MSG(WM_HSCROLL + WM_REFLECT_BASE, self->HScroll(LOWORD(wParam), HIWORD(wParam)); return 0;)
#define ON_WM_VSCROLL_REFLECT()                                                                              \
    QUILTRA_ON_MSG(WM_VSCROLL + WM_REFLECT_BASE, self->VScroll(LOWORD(wParam), HIWORD(wParam)); return 0;)

// Menus
#define ON_WM_INITMENU()                                                                                     \
    QUILTRA_ON_MSG(WM_INITMENU, self->OnInitMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam))); return 0;)
// Comes just before the popup is shown, so the handler can still change its items. The arguments
// are the popup's index in its parent and whether it is the window menu.
#define ON_WM_INITMENUPOPUP()                                                                                \
    QUILTRA_ON_MSG(WM_INITMENUPOPUP,                                                                         \
                   self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), \
                                         static_cast<BOOL>(HIWORD(lParam)));                                 \
                   return 0;)
// The menu is passed as a bare HMENU, not wrapped. Flags of 0xFFFF with a null menu mean that the
// menu has closed.
#define ON_WM_MENUSELECT()                                                                                   \
    QUILTRA_ON_MSG(WM_MENUSELECT,                                                                            \
                   self->OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));      \
                   return 0;)
// The handler packs its answer in one value: an MNC_ action in the high word, an item index in the
// low. To run the third item it returns MNC_EXECUTE (2) with index 2, that is 0x00020002.
#define ON_WM_MENUCHAR()                                                                                     \
    QUILTRA_ON_MSG(WM_MENUCHAR,                                                                              \
                   return self->OnMenuChar(LOWORD(wParam), HIWORD(wParam),                                   \
                                           CMenu::FromHandle(reinterpret_cast<HMENU>(lParam)));)
// The argument is TRUE for a menu opened by TrackPopupMenu, FALSE for one from the menu bar.
#define ON_WM_ENTERMENULOOP()                                                                                \
    QUILTRA_ON_MSG(WM_ENTERMENULOOP, self->OnEnterMenuLoop(static_cast<BOOL>(wParam)); return 0;)
#define ON_WM_EXITMENULOOP()                                                                                 \
    QUILTRA_ON_MSG(WM_EXITMENULOOP, self->OnExitMenuLoop(static_cast<BOOL>(wParam)); return 0;)
// wParam tells whether a dialog or a menu is idle, and the window is the dialog itself or the
// owner of the menu.
#define ON_WM_ENTERIDLE()                                                                                    \
    QUILTRA_ON_MSG(WM_ENTERIDLE, self->OnEnterIdle(static_cast<UINT>(wParam), QUILTRA_WND(lParam)); return 0;)
// The id is passed unmasked, and the system uses its low four bits for itself. Compare after &
// 0xFFF0: 0xF012 & 0xFFF0 = 0xF010, SC_MOVE.
#define ON_WM_SYSCOMMAND()                                                                                   \
    QUILTRA_ON_MSG(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;)

// Owner-drawn items and control colours
#define ON_WM_DRAWITEM()                                                                                     \
    QUILTRA_ON_MSG(WM_DRAWITEM,                                                                              \
                   self->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));   \
                   return TRUE;)
// The handler answers by filling in the item's size in the record. For a control this can come
// while the control is being created, before the parent has an object for it. The id is 0 for a
// menu.
#define ON_WM_MEASUREITEM()                                                                                  \
    QUILTRA_ON_MSG(WM_MEASUREITEM,                                                                           \
                   self->OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); \
                   return TRUE;)
// The result gives the sort order of the two items: -1, 0 or 1.
#define ON_WM_COMPAREITEM()                                                                                  \
    QUILTRA_ON_MSG(WM_COMPAREITEM,                                                                           \
                   return self->OnCompareItem(static_cast<int>(wParam),                                      \
                                              reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));)
// The place to release data attached to an item; the record carries the item's data value.
#define ON_WM_DELETEITEM()                                                                                   \
    QUILTRA_ON_MSG(WM_DELETEITEM,                                                                            \
                   self->OnDeleteItem(static_cast<int>(wParam), reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); \
                   return TRUE;)
// Lets a control draw its own items: the key is 0x002B + 0xBC00 = 0xBC2B. DrawItem gets only the
// record, since the control id would be its own.
#define ON_WM_DRAWITEM_REFLECT()                                                                             \
    QUILTRA_ON_MSG(WM_DRAWITEM + WM_REFLECT_BASE, self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); \
                   return TRUE;)
// Key 0xBC2C. MeasureItem, like its owner-side counterpart, answers by writing the size into the
// record.
#define ON_WM_MEASUREITEM_REFLECT()                                                                          \
    QUILTRA_ON_MSG(WM_MEASUREITEM + WM_REFLECT_BASE,                                                         \
                   self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));                         \
                   return TRUE;)
// The WM_CTLCOLOR* family: wParam the DC, lParam the control; the kind (CTLCOLOR_*) is carried in nID.
#define ON_WM_CTLCOLOR()                                                                                     \
    {WM_CTLCOLOR, 0, 0, 0, nullptr, AfxCallMessage,                                                          \
     QUILTRA_AFX_CALL(return reinterpret_cast<LRESULT>(self->OnCtlColor(                                     \
         CDC::FromHandle(reinterpret_cast<HDC>(wParam)), QUILTRA_WND(lParam), quiltraCall.nID));)},
// The control picks its own colours, so CtlColor takes only the DC and the kind. The kind is the
// distance from WM_CTLCOLORMSGBOX: for an edit control 0x0133 - 0x0132 = 1, CTLCOLOR_EDIT. The
// returned brush is used after the handler has ended, so it must not be a local object that
// deletes it on return.
#define ON_WM_CTLCOLOR_REFLECT()                                                                             \
    {WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, nullptr, AfxCallMessage,                                        \
     QUILTRA_AFX_CALL(return reinterpret_cast<LRESULT>(                                                      \
         self->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), quiltraCall.nID));)},
