#pragma once
// What the exchange and validation routines share: telling the user why a value was refused, and the
// text of controls.

#include <platform/CString.h>
#include <platform/wintypes.h>

namespace platform::afx {

// The framework's prompt from the resource chain (the English text when no module has it), with %1 and
// %2 replaced by the arguments, shown as a warning.
void ShowDataPrompt(UINT nIDPrompt, const wchar_t* fallback, const CString& arg1 = CString(),
                    const CString& arg2 = CString());

CString ControlText(HWND hWndCtrl);
// Leaves the control alone when it already shows the text, so that it does not flicker or notify.
void SetControlText(HWND hWndCtrl, LPCTSTR text);

} // namespace platform::afx
