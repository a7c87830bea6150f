// The desktop's own dialogs over the layer's windows: modal in Qt's sense (no input reaches the other
// windows) while the layer's queue keeps running, so that its windows go on painting behind them.
#include "DesktopDialog.h"

#include "../window/Internal.h"
#include "../window/Keyboard.h"
#include "../window/SurfaceWindow.h"
#include "../window/TopLevelSurface.h"

#include <platform/commdlg.h>
#include <platform/window.h>
#include <platform/winuser.h>

#include <QDialog>
#include <QGuiApplication>
#include <QWindow>

namespace platform::commdlg {

namespace {

thread_local DWORD t_lastError = 0;

} // namespace

void SetError(DWORD error)
{
    t_lastError = error;
}

namespace {

// The Shift, Ctrl or Alt that opened the dialog (Ctrl+O) came up while the dialog had the keyboard: the
// layer would go on holding it, and the keys typed next would be shortcuts, not text.
void ReleaseKeysLetGoInTheDialog(HWND owner)
{
    platform::window::Window* top = owner ? platform::window::Lookup(GetAncestor(owner, GA_ROOT)) : nullptr;
    if (!top)
        return;
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    const std::pair<Qt::KeyboardModifier, UINT> keys[] = {
        {Qt::ShiftModifier, VK_SHIFT}, {Qt::ControlModifier, VK_CONTROL}, {Qt::AltModifier, VK_MENU}};
    for (const auto& [modifier, vk] : keys)
        if ((GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) && !(held & modifier))
            platform::window::KeyInput(top, false, vk, false, std::wstring(), vk == VK_MENU);
}

} // namespace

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
    ReleaseKeysLetGoInTheDialog(m_owner);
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
    QWindow* ownerWindow = nullptr;
    if (platform::window::Window* w =
            owner ? platform::window::Lookup(GetAncestor(owner, GA_ROOT)) : nullptr) {
        if (w->surface && w->surface->QtWindow()) {
            ownerWindow = w->surface->QtWindow();
            dialog.winId();
            if (QWindow* handle = dialog.windowHandle())
                handle->setTransientParent(ownerWindow);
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
    // Without a window manager nobody gives the keyboard back to the owner when the dialog goes, and
    // the keys typed next would be lost.
    dialog.hide();
    if (ownerWindow && ownerWindow->isVisible())
        ownerWindow->requestActivate();
    return result;
}

} // namespace platform::commdlg

DWORD CommDlgExtendedError()
{
    return platform::commdlg::t_lastError;
}
