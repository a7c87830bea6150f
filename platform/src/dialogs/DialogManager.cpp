// The dialog manager: keyboard navigation among a dialog's controls.
#include "DialogCreate.h"
#include "DialogState.h"

#include <platform/ctlbutton.h>
#include <platform/ctlstatic.h>
#include <platform/menus.h>
#include <platform/winuser.h>

#include <cwctype>
#include <string>
#include <vector>

using namespace platform::dialogs;

namespace {

// Takes a snapshot in sibling order, which is also the tab order, so messages sent while walking
// the list cannot upset the walk.
std::vector<HWND> ChildrenOf(HWND dialog)
{
    std::vector<HWND> list;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        list.push_back(c);
    return list;
}

LONG_PTR StyleOf(HWND w)
{
    return GetWindowLongPtr(w, GWL_STYLE);
}

// By the control's own style: a dialog not shown yet still has its order.
bool Usable(HWND w)
{
    LONG_PTR style = StyleOf(w);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The direct child of the dialog that holds `w`.
HWND DirectChild(HWND dialog, HWND w)
{
    // The focus may sit deeper than the dialog's own controls, such as in the edit of a combo box,
    // so this climbs until the parent is the dialog. A window outside the dialog gives null.
    while (w && GetParent(w) != dialog) {
        if (!IsChild(dialog, w))
            return nullptr;
        w = GetParent(w);
    }
    return w;
}

bool IsStaticClass(HWND w)
{
    wchar_t name[32] = {};
    GetClassName(w, name, 32);
    // Window class names ignore case, so the name is lowered before it is compared.
    std::wstring n(name);
    for (auto& c : n)
        c = static_cast<wchar_t>(std::towlower(c));
    return n == L"static";
}

wchar_t MnemonicOfWindow(HWND w)
{
    // With SS_NOPREFIX an ampersand is plain text and marks no mnemonic.
    if (IsStaticClass(w) && (StyleOf(w) & SS_NOPREFIX))
        return 0;
    int n = GetWindowTextLength(w);
    if (n <= 0)
        return 0;
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GetWindowText(w, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        // A doubled ampersand shows as one character, so both are skipped: "A&&B&C" has the
        // mnemonic 'c'.
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        return static_cast<wchar_t>(std::towlower(text[i + 1]));
    }
    return 0;
}

void Click(HWND dialog, HWND control)
{
    UINT code = DialogCodeOf(control, nullptr);
    // The focus moves before the click, so whatever handles the click finds it on this control.
    SetDialogFocus(dialog, control);
    if (code & DLGC_BUTTON)
        SendMessage(control, BM_CLICK, 0, 0);
}

// A control named by a mnemonic: a button is clicked, a label hands the focus to the next control.
bool DoMnemonic(HWND dialog, wchar_t ch)
{
    wchar_t key = static_cast<wchar_t>(std::towlower(ch));
    std::vector<HWND> list = ChildrenOf(dialog);
    if (list.empty())
        return false;
    HWND focus = DirectChild(dialog, GetFocus());
    size_t start = 0;
    // The search starts after the focused control and wraps round, so pressing a shared mnemonic
    // again moves on to the next match. With four controls and the focus on index 1, the order is
    // 2, 3, 0, 1.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == focus)
            start = i + 1;
    for (size_t k = 0; k < list.size(); ++k) {
        HWND w = list[(start + k) % list.size()];
        // Disabled controls are not dropped yet, because a disabled label can still pass the focus
        // on; other disabled controls are skipped further down.
        if (!(StyleOf(w) & WS_VISIBLE) || MnemonicOfWindow(w) != key)
            continue;
        UINT code = DialogCodeOf(w, nullptr);
        if ((code & DLGC_STATIC) || IsStaticClass(w)) {
            // The next control that can take the focus.
            size_t at = (start + k) % list.size();
            // Starting at 1 and stopping before the list size tries every other child once and
            // never the label itself. If none can take the focus, the key still counts as used.
            for (size_t j = 1; j < list.size(); ++j) {
                HWND next = list[(at + j) % list.size()];
                if (Usable(next) && !IsStaticClass(next) && !(DialogCodeOf(next, nullptr) & DLGC_STATIC)) {
                    SetDialogFocus(dialog, next);
                    return true;
                }
            }
            return true;
        }
        if (StyleOf(w) & WS_DISABLED)
            continue;
        if (code & DLGC_BUTTON)
            Click(dialog, w);
        else
            SetDialogFocus(dialog, w);
        return true;
    }
    return false;
}

// A focused default push button wins; otherwise the dialog is asked for its default id, with IDOK
// when it has none. The press reaches the dialog as WM_COMMAND, not as a click on the button.
void PressDefault(HWND dialog, HWND focus)
{
    UINT id = IDOK;
    HWND button = nullptr;
    if (focus && IsChild(dialog, focus) && (DialogCodeOf(focus, nullptr) & DLGC_DEFPUSHBUTTON)) {
        button = focus;
        id = static_cast<UINT>(GetDlgCtrlID(focus));
    } else {
        LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        // The answer carries DC_HASDEFID in its high word and the id in its low word; the id
        // counts only with that mark.
        if (HIWORD(def) == DC_HASDEFID)
            id = LOWORD(def);
        button = GetDlgItem(dialog, static_cast<int>(id));
    }
    // Only an existing disabled button stops the command. With no such control the command is
    // still sent, with a null handle, so a dialog without an OK button can react to Enter.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

} // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> list = ChildrenOf(dialog);
    if (list.empty())
        return nullptr;
    int n = static_cast<int>(list.size());
    int at = -1;
    HWND direct = control ? DirectChild(dialog, control) : nullptr;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<size_t>(i)] == direct)
            at = i;
    // Running up to `n` tries the starting control last, so it is found again when it is the sole
    // tab stop.
    for (int k = 1; k <= n; ++k) {
        // Without a starting control the walk begins at the first child, or at the last one when
        // going back. The added `n` keeps the remainder from being negative: with 5 controls,
        // going back from 0 gives (-1 % 5 + 5) % 5 = 4.
        int i = at < 0 ? (previous ? n - k : k - 1) : ((at + (previous ? -k : k)) % n + n) % n;
        HWND w = list[static_cast<size_t>(i)];
        if (Usable(w) && (StyleOf(w) & WS_TABSTOP))
            return w;
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> list = ChildrenOf(dialog);
    HWND direct = control ? DirectChild(dialog, control) : nullptr;
    int n = static_cast<int>(list.size()), at = -1;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<size_t>(i)] == direct)
            at = i;
    // A control that is not in the dialog gives the first child, whether or not that child is
    // usable.
    if (at < 0)
        return n ? list.front() : nullptr;
    // The group runs from the nearest WS_GROUP at or before the control to the next WS_GROUP.
    int first = at;
    while (first > 0 && !(StyleOf(list[static_cast<size_t>(first)]) & WS_GROUP))
        --first;
    int end = first + 1;
    while (end < n && !(StyleOf(list[static_cast<size_t>(end)]) & WS_GROUP))
        ++end;
    int size = end - first;
    for (int k = 1; k < size; ++k) {
        // Wraps inside the group only: for a group at 3 to 5, going forward from 5 gives 3 and
        // going back from 3 gives 5.
        int i = first + (((at - first) + (previous ? -k : k)) % size + size) % size;
        HWND w = list[static_cast<size_t>(i)];
        if (Usable(w))
            return w;
    }
    return control;
}

// TRUE means the message was dealt with here, either as navigation or by dispatching it below, so
// the caller must not dispatch it again. FALSE is returned only for a bad argument or a message of
// a window outside the dialog.
BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    if (!dialog || !msg || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    HWND focus = GetFocus();
    switch (msg->message) {
    case WM_KEYDOWN: {
        UINT code = focus ? DialogCodeOf(focus, msg) : 0;
        // Leaving the switch sends the key on to the control through the normal dispatch at the
        // end.
        if (code & DLGC_WANTMESSAGE)
            break;
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                break;
            // A zero lParam makes wParam a direction, 1 for the previous control, instead of a
            // control handle.
            SendMessage(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS)
                break;
            bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dialog, focus, back);
            // The group search hands back the same control when there is no other to go to; then
            // nothing must be clicked.
            if (next && next != focus) {
                SetDialogFocus(dialog, next);
                // Arrows move the check along a group of automatic radio buttons.
                if ((StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
                    platform::dialogs::IsButtonClass(next))
                    SendMessage(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN:
            PressDefault(dialog, focus);
            return TRUE;
        case VK_ESCAPE: {
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            // A disabled Cancel button swallows Escape. With no Cancel button the command is still
            // sent, so the dialog procedure can close on it.
            if (cancel && !IsWindowEnabled(cancel))
                return TRUE;
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(cancel));
            return TRUE;
        }
        default:
            break;
        }
        break;
    }
    case WM_CHAR: {
        UINT code = focus ? DialogCodeOf(focus, msg) : 0;
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))
            break;
        wchar_t ch = static_cast<wchar_t>(msg->wParam);
        // Tab, Enter and Escape were handled as keys.
        if (ch == L'\t' || ch == L'\r' || ch == 0x1B)
            return TRUE;
        // A plain letter works as a mnemonic only when the focused control does not ask for
        // characters, so typing in an edit is left alone.
        if (ch >= 0x20 && DoMnemonic(dialog, ch))
            return TRUE;
        break;
    }
    // Alt with a letter does not ask the focused control for its code, so mnemonics work from an
    // edit too.
    case WM_SYSCHAR:
        if (msg->wParam >= 0x20 && DoMnemonic(dialog, static_cast<wchar_t>(msg->wParam)))
            return TRUE;
        break;
    default:
        break;
    }
    // Translating here produces the WM_CHAR and WM_SYSCHAR messages that the mnemonic cases above
    // depend on.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
