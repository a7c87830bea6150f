// The desktop's own dialogs over the layer's windows: modal in Qt's sense (no input reaches the other
// windows) while the layer's queue keeps running, so that its windows go on painting behind them.
#include "DesktopDialog.h"

#include "../window/Internal.h"
#include "../window/SurfaceWindow.h"
#include "../window/TopLevelSurface.h"

#include <platform/commdlg.h>
#include <platform/window.h>
#include <platform/winuser.h>

#include <QDialog>
#include <QWindow>

namespace platform::commdlg {

namespace {

thread_local DWORD t_lastError = 0;

} // namespace

void SetError(DWORD error)
{
    t_lastError = error;
}

OwnerDisabled::OwnerDisabled(HWND owner)
{
    if (owner && IsWindow(owner))
        m_owner = GetAncestor(owner, GA_ROOT);
    if (m_owner && IsWindowEnabled(m_owner)) {
        m_focus = GetFocus();
        EnableWindow(m_owner, FALSE);
        m_reenable = true;
    }
}

OwnerDisabled::~OwnerDisabled()
{
    if (!m_reenable || !IsWindow(m_owner))
        return;
    EnableWindow(m_owner, TRUE);
    if (m_focus && IsWindow(m_focus) && (m_focus == m_owner || IsChild(m_owner, m_focus)))
        SetFocus(m_focus);
}

int RunDesktopDialog(QDialog& dialog, HWND owner)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    // Over the owner's surface, so that the window system keeps the dialog in front of it.
    if (platform::window::Window* w =
            owner ? platform::window::Lookup(GetAncestor(owner, GA_ROOT)) : nullptr) {
        if (w->surface && w->surface->QtWindow()) {
            dialog.winId();
            if (QWindow* handle = dialog.windowHandle())
                handle->setTransientParent(w->surface->QtWindow());
        }
    }
    bool done = false;
    int result = QDialog::Rejected;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&](int r) {
        done = true;
        result = r;
        // Wakes the wait below, which only looks at the layer's queue.
        PostMessage(nullptr, WM_NULL, 0, 0);
    });
    dialog.open();
    while (!done) {
        MSG msg;
        while (!done && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                dialog.reject();
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (!done)
            WaitMessage();
    }
    return result;
}

} // namespace platform::commdlg

DWORD CommDlgExtendedError()
{
    return platform::commdlg::t_lastError;
}
