#pragma once
// What the file and colour dialogs share: the owner disabled while they run, the desktop's own dialog
// run modally over the layer's windows, and the error of the last one.

#include <platform/wintypes.h>

class QDialog;

namespace platform::commdlg {

// Disables the top-level window of `owner` for its lifetime, when it was enabled.
class OwnerDisabled
{
public:
    explicit OwnerDisabled(HWND owner);
    ~OwnerDisabled();
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;
    HWND Owner() const { return m_owner; }

private:
    HWND m_owner = nullptr;
    bool m_reenable = false;
    // Where the keyboard was: disabling the owner takes the focus away, and nothing else gives it back
    // when the desktop's dialog closes.
    HWND m_focus = nullptr;
};

// Shows the dialog over the owner's surface, application-modal, and runs the layer's messages (painting,
// timers, posted work) until it closes; a WM_QUIT met meanwhile closes it and is put back. Returns the
// dialog's result (QDialog::Accepted or Rejected).
int RunDesktopDialog(QDialog& dialog, HWND owner);

void SetError(DWORD error);

} // namespace platform::commdlg
