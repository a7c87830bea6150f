#pragma once
// Making dialogs from templates, shared by the modeless and modal calls.

#include <platform/dialogs.h>

#include <cstddef>

namespace platform::dialogs {

// Null when the template is bad or a control fails; a modal dialog is always shown.
HWND CreateFromTemplate(HINSTANCE instance, const void* data, size_t size, HWND owner, DLGPROC proc,
                        LPARAM param, bool modal);
const void* LoadDialogTemplate(HINSTANCE instance, LPCWSTR name, size_t& size);
// Moves the focus to a control, with the default push button following it; with `select`, an edit
// (DLGC_HASSETSEL) has all its text selected first.
void SetDialogFocus(HWND dialog, HWND control, bool select = true);

} // namespace platform::dialogs
