// The system menu of a window: made on first request, greyed from the window's state each time it
// opens, and the menus a window takes with it when it is destroyed.
#include "SystemMenu.h"

#include "Menu.h"
#include "MenuBarLayout.h"
#include "MenuTracker.h"

#include "../window/NonClient.h"

#include <platform/window.h>
#include <platform/winuser.h>

#include <map>

namespace platform::menus {

namespace {

std::map<HWND, HMENU>& SystemMenus()
{
    static std::map<HWND, HMENU> menus;
    return menus;
}

void Enable(HMENU menu, UINT command, bool enabled)
{
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// What the window can do now: a maximized window neither moves nor sizes, a minimized one cannot be
// minimized again, and only windows with the box or frame for it minimize, maximize or size.
void UpdateStates(HWND hwnd, HMENU menu)
{
    LONG_PTR style = GetWindowLongPtr(hwnd, GWL_STYLE);
    bool minimized = (style & WS_MINIMIZE) != 0;
    bool maximized = (style & WS_MAXIMIZE) != 0;
    Enable(menu, SC_RESTORE, minimized || maximized);
    Enable(menu, SC_MOVE, !maximized);
    Enable(menu, SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized);
    Enable(menu, SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized);
    Enable(menu, SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized);
}

// Under the caption icon, in screen coordinates.
POINT SystemMenuOrigin(HWND hwnd)
{
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    platform::window::Window* w = platform::window::Lookup(hwnd);
    if (!w)
        return POINT{wr.left, wr.top};
    platform::window::FrameLayout f = platform::window::LayoutFrame(w, w->Width(), w->Height());
    if (IsRectEmpty(&f.caption))
        return POINT{wr.left + f.frameX, wr.top + f.frameY};
    int left = IsRectEmpty(&f.sysMenu) ? f.caption.left : f.sysMenu.left;
    return POINT{wr.left + left, wr.top + f.caption.bottom + 1};
}

} // namespace

void TrackSystemMenu(HWND hwnd)
{
    if (MenuTracker::Active() || !(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_SYSMENU))
        return;
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (!menu)
        return;
    UpdateStates(hwnd, menu);
    POINT at = SystemMenuOrigin(hwnd);
    UINT chosen;
    {
        MenuTracker tracker(hwnd, 0);
        tracker.SetSystemMenu(true);
        chosen = tracker.TrackPopup(menu, at, nullptr);
    }
    if (chosen && IsWindow(hwnd))
        PostMessage(hwnd, WM_SYSCOMMAND, chosen, 0);
}

void WindowDestroyed(HWND hwnd, HMENU menu)
{
    ForgetMenuBar(hwnd);
    auto& menus = SystemMenus();
    auto it = menus.find(hwnd);
    if (it != menus.end()) {
        if (LookupMenu(it->second))
            DestroyMenuTree(it->second);
        menus.erase(it);
    }
    if (menu && LookupMenu(menu))
        DestroyMenuTree(menu);
}

} // namespace platform::menus

using platform::menus::LookupMenu;

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    if (!IsWindow(hwnd))
        return nullptr;
    auto& menus = platform::menus::SystemMenus();
    auto it = menus.find(hwnd);
    if (it != menus.end() && !LookupMenu(it->second))
        menus.erase(it), it = menus.end();
    if (revert) {
        if (it != menus.end()) {
            DestroyMenu(it->second);
            menus.erase(it);
        }
        return nullptr;
    }
    if (it != menus.end())
        return it->second;
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, SC_RESTORE, L"&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, L"&Move");
    AppendMenu(m, MF_STRING, SC_SIZE, L"&Size");
    AppendMenu(m, MF_STRING, SC_MINIMIZE, L"Mi&nimize");
    AppendMenu(m, MF_STRING, SC_MAXIMIZE, L"Ma&ximize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, L"&Close\tAlt+F4");
    SetMenuDefaultItem(m, SC_CLOSE, FALSE);
    menus[hwnd] = m;
    return m;
}
