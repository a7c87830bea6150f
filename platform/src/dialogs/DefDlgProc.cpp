// The default dialog procedure: the dialog procedure first, then the dialog's own defaults.
#include "DialogCreate.h"
#include "DialogState.h"

#include <platform/ctlbutton.h>
#include <platform/wingdi.h>
#include <platform/winuser.h>

using namespace platform::dialogs;

namespace {

// Messages whose answer is the dialog procedure's return value rather than DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message)
{
    // These answers, such as the brush for a WM_CTLCOLOR message, travel in the procedure's own
    // return value. For a message not listed here, DefDlgProc takes the answer from
    // DWLP_MSGRESULT, so moving one in or out changes what its sender receives.
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

// Moves the default mark between buttons and remembers the id. The old button is demoted before
// the new one is promoted, so two never show it at once. An id whose control isn't a push button,
// or doesn't exist, is still stored, just without any restyling.
void SetDefaultId(HWND dialog, UINT id)
{
    DialogState* st = StateOf(dialog);
    if (!st)
        return;
    HWND old = st->defId ? GetDlgItem(dialog, static_cast<int>(st->defId)) : nullptr;
    if (old && (DialogCodeOf(old, nullptr) & DLGC_DEFPUSHBUTTON))
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    st->defId = id;
    HWND now = id ? GetDlgItem(dialog, static_cast<int>(id)) : nullptr;
    if (now && (DialogCodeOf(now, nullptr) & DLGC_UNDEFPUSHBUTTON))
        SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

LRESULT DialogDefault(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null while the window has no state, for example before CreateFromTemplate has called
    // NewState, so the cases that use it test it first.
    DialogState* st = StateOf(dialog);
    switch (message) {
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(dialog, &rc);
        // The dialog asks itself for the brush, which gives the dialog procedure a chance to
        // choose one; if it declines, the message comes back to the WM_CTLCOLORDLG case below.
        HBRUSH brush = reinterpret_cast<HBRUSH>(
            SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        FillRect(reinterpret_cast<HDC>(wParam), &rc, brush ? brush : GetSysColorBrush(COLOR_3DFACE));
        return 1;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_3DFACE));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
    case WM_CLOSE: {
        // Closing only posts a Cancel command and leaves the ending to the procedure. A disabled
        // Cancel button blocks closing; a missing one doesn't.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_NEXTDLGCTL: {
        HWND target;
        // A nonzero low word means wParam is the control's handle; otherwise wParam is a
        // direction, nonzero for the previous control.
        if (LOWORD(lParam))
            target = reinterpret_cast<HWND>(wParam);
        else
            target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target && IsChild(dialog, target))
            SetDialogFocus(dialog, target);
        return 0;
    }
    case DM_SETDEFID:
        SetDefaultId(dialog, static_cast<UINT>(wParam));
        return TRUE;
    case DM_GETDEFID:
        if (st && st->defId)
            return MAKELONG(st->defId, DC_HASDEFID);
        return 0;
    case WM_GETFONT:
        return st ? reinterpret_cast<LRESULT>(st->font) : 0;
    case WM_SETFONT:
        // The same handle must be ignored: CreateFromTemplate stores its font in the state and
        // then sends it here, and without this test an owned font would be deleted while in use. A
        // font that arrives this way stays the sender's to delete.
        if (st && wParam && reinterpret_cast<HFONT>(wParam) != st->font) {
            if (st->ownsFont)
                DeleteObject(st->font);
            st->font = reinterpret_cast<HFONT>(wParam);
            st->ownsFont = false;
        }
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND f = GetFocus();
            if (st && f && IsChild(dialog, f))
                st->savedFocus = f;
            return 0;
        }
        // The focus goes back where it was; with none saved, the activation gives the dialog itself the
        // focus (and WM_SETFOCUS the first control) unless SetFocus is placing it.
        if (st && st->savedFocus && IsWindow(st->savedFocus) && IsChild(dialog, st->savedFocus))
            SetFocus(st->savedFocus);
        return 0;
    case WM_SETFOCUS: {
        // Focus given to the dialog window itself is passed on to the remembered control, or to
        // the first tab stop if that one is gone.
        HWND target = st && st->savedFocus && IsWindow(st->savedFocus)
                          ? st->savedFocus
                          : GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (target && IsChild(dialog, target))
            SetDialogFocus(dialog, target);
        return 0;
    }
    case WM_NCDESTROY: {
        // The default handling runs first and the state goes last; st must not be used after that.
        LRESULT r = DefWindowProc(dialog, message, wParam, lParam);
        ForgetState(dialog);
        return r;
    }
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

} // namespace

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC));
    if (proc) {
        // Cleared for each message, so a procedure that returns TRUE without setting a result
        // answers 0 and not the value left by an earlier message.
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, message, wParam, lParam);
        // The procedure may have destroyed the dialog, and then there is no window data left to
        // read.
        if (!IsWindow(dialog))
            return handled;
        if (handled) {
            if (ReturnsDirectly(message))
                return handled;
            return GetWindowLongPtr(dialog, DWLP_MSGRESULT);
        }
        // This answer must reach CreateFromTemplate unchanged: FALSE says the procedure placed the
        // focus itself. With no procedure, TRUE lets the first control have it.
        if (message == WM_INITDIALOG)
            return FALSE;
    } else if (message == WM_INITDIALOG) {
        return TRUE;
    }
    return DialogDefault(dialog, message, wParam, lParam);
}
