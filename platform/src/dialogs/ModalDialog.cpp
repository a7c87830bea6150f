// Modal dialogs: the owner disabled, the dialog's own loop, the result of EndDialog.
#include "DialogCreate.h"
#include "DialogScripts.h"
#include "DialogState.h"

#include <platform/winuser.h>

#include <cstdio>
#include <functional>

using namespace platform::dialogs;

namespace platform::dialogs {

// Runs the loop of a modal dialog until EndDialog; enables the owner again and destroys the dialog.
INT_PTR RunModal(HWND dialog, HWND owner, bool ownerWasEnabled)
{
    bool endedEarly = StateOf(dialog) && StateOf(dialog)->ended;
    if (auto script = endedEarly ? std::function<void(HWND)>() : TakeDialogScript()) {
        script(dialog);
        // The script's input is in the queue; once it is used up nothing more will come.
        while (IsWindow(dialog) && StateOf(dialog) && !StateOf(dialog)->ended) {
            MSG msg;
            if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                std::fprintf(stderr, "A scripted dialog was left open; it ends with -1.\n");
                EndDialog(dialog, -1);
                break;
            }
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }
    bool idleMessages = !(GetWindowLongPtr(dialog, GWL_STYLE) & DS_NOIDLEMSG);
    while (IsWindow(dialog) && StateOf(dialog) && !StateOf(dialog)->ended) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && idleMessages && owner) {
            SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
            if (!IsWindow(dialog) || !StateOf(dialog) || StateOf(dialog)->ended)
                break;
        }
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    INT_PTR result = -1;
    if (DialogState* st = StateOf(dialog))
        result = st->ended ? st->result : -1;
    // The owner comes back before the dialog goes, so that the activation returns to it.
    if (owner && ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}

} // namespace platform::dialogs

namespace {

INT_PTR Modal(HINSTANCE instance, const void* data, size_t size, HWND owner, DLGPROC proc, LPARAM param)
{
    if (owner && IsWindow(owner))
        owner = GetAncestor(owner, GA_ROOT);
    else
        owner = nullptr;
    bool wasEnabled = owner && IsWindowEnabled(owner);
    HWND dialog = nullptr;
    // The owner is disabled first, so that the dialog's activation does not bounce back to it.
    if (wasEnabled)
        EnableWindow(owner, FALSE);
    dialog = CreateFromTemplate(instance, data, size, owner, proc, param, true);
    if (!dialog) {
        if (wasEnabled)
            EnableWindow(owner, TRUE);
        return -1;
    }
    if (DialogState* st = StateOf(dialog))
        st->disabledOwner = wasEnabled ? owner : nullptr;
    // EndDialog from WM_INITDIALOG ends the dialog before its loop starts.
    return RunModal(dialog, owner, wasEnabled);
}

} // namespace

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC proc,
                               LPARAM param)
{
    return Modal(instance, dialogTemplate, static_cast<size_t>(-1) / 2, owner, proc, param);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param)
{
    size_t size = 0;
    const void* t = LoadDialogTemplate(instance, name, size);
    if (!t)
        return -1;
    return Modal(instance, t, size, owner, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogState* st = StateOf(dialog);
    if (!st)
        return FALSE;
    st->ended = true;
    st->result = result;
    if (st->modal) {
        // Enable the owner before hiding, so that the activation goes back to it.
        if (st->disabledOwner && IsWindow(st->disabledOwner))
            EnableWindow(st->disabledOwner, TRUE);
        st->disabledOwner = nullptr;
    }
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}
