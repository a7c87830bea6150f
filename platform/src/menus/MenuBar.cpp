// The menu bar: its height and painting for the window frame, and menu-bar access by mouse and keys.
#include "Menu.h"
#include "MenuBarLayout.h"
#include "MenuPainter.h"
#include "MenuTracker.h"
#include "SystemMenu.h"

#include "../window/NonClient.h"

#include <platform/wingdi.h>
#include <platform/winuser.h>

#include <cwctype>
#include <map>

namespace platform::menus {

namespace {

// The bar rectangle last painted for each window, relative to the window's top-left corner.
// PaintBarHook writes it, MenuBarOrigin reads it and ForgetMenuBar drops it.
std::map<HWND, RECT>& BarRects()
{
    static std::map<HWND, RECT> rects;
    return rects;
}

// The menu handle lives in the GWLP_ID slot, which holds the control id in a child window, so
// children are turned away before the slot is read as a menu. A menu made by CreatePopupMenu is
// not accepted as a bar.
Menu* BarOf(HWND hwnd)
{
    if (!IsWindow(hwnd) || (GetWindowLongPtr(hwnd, GWL_STYLE) & (WS_CHILD | WS_POPUP)) == WS_CHILD)
        return nullptr;
    Menu* m = LookupMenu(reinterpret_cast<HMENU>(GetWindowLongPtr(hwnd, GWLP_ID)));
    return m && m->isBar ? m : nullptr;
}

int BarHeight(HWND hwnd, int width)
{
    Menu* m = BarOf(hwnd);
    if (!m || !(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CAPTION))
        return 0;
    return LayoutBar(m, width);
}

// The layout is redone for the width being painted before the items are drawn.
void PaintBarHook(HWND hwnd, HDC dc, const RECT& bar)
{
    Menu* m = BarOf(hwnd);
    if (!m)
        return;
    BarRects()[hwnd] = bar;
    LayoutBar(m, bar.right - bar.left);
    PaintBar(m, dc, bar, hwnd);
}

// The constructor of the global object below installs both hooks during static initialisation, so
// no start-up call is needed.
struct HookRegistration
{
    HookRegistration()
    {
        platform::window::MenuBarHooks hooks;
        hooks.height = &BarHeight;
        hooks.paint = &PaintBarHook;
        platform::window::SetMenuBarHooks(hooks);
    }
} g_hooks;

// Alt (or F10) released opens the bar when it was the last key to go down: the key armed and the
// top-level window it went down in. Any other key pressed meanwhile disarms it.
WPARAM g_armedKey = 0;
HWND g_armedWindow = nullptr;

bool IsMenuKey(WPARAM vk)
{
    return vk == VK_MENU || vk == VK_F10;
}

void KeyWentDown(HWND root, WPARAM vk, LPARAM lParam)
{
    // Bit 30 says the key was already down. Auto-repeat of the armed key keeps it armed, but a
    // repeat never arms. Alt down, F down, Alt up therefore opens nothing, because F disarmed it.
    bool repeat = (lParam & (1L << 30)) != 0;
    if (repeat && vk == g_armedKey && root == g_armedWindow)
        return;
    bool arm = IsMenuKey(vk) && !repeat;
    g_armedKey = arm ? vk : 0;
    g_armedWindow = arm ? root : nullptr;
}

// Takes the armed key when `vk` is it, released in the same window.
bool TakeArmedKey(HWND root, WPARAM vk)
{
    // Read before the reset below, which either menu key causes on release, whether or not it was
    // the armed one.
    bool armed = vk == g_armedKey && root == g_armedWindow;
    if (IsMenuKey(vk)) {
        g_armedKey = 0;
        g_armedWindow = nullptr;
    }
    return armed;
}

} // namespace

// Uses the rectangle from the last painting when there is one. Before that, the bar is taken to
// sit directly above the client area, its top being the client top less the laid-out height.
POINT MenuBarOrigin(HWND hwnd)
{
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    auto it = BarRects().find(hwnd);
    if (it != BarRects().end() && IsWindow(hwnd))
        return POINT{wr.left + it->second.left, wr.top + it->second.top};
    POINT c{0, 0};
    ClientToScreen(hwnd, &c);
    Menu* m = BarOf(hwnd);
    RECT cr;
    GetClientRect(hwnd, &cr);
    return POINT{c.x, c.y - (m ? LayoutBar(m, cr.right) : 0)};
}

// Runs the tracking loop and returns when it ends. Only one tracker may be active, so a nested
// request is ignored.
void TrackMenuBar(HWND hwnd, int position, bool openPopup)
{
    HMENU bar = GetMenu(hwnd);
    if (!bar || MenuTracker::Active())
        return;
    // The loop takes the keys; an Alt released after it is one of its own.
    g_armedKey = 0;
    g_armedWindow = nullptr;
    UINT chosen;
    {
        MenuTracker tracker(hwnd, 0);
        chosen = tracker.TrackBar(bar, position, openPopup);
    }
    // The window may have been destroyed during the loop. The command is posted after the
    // tracker's scope has closed, with a high word of 0 where an accelerator sends 1.
    if (chosen && IsWindow(hwnd))
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

void ForgetMenuBar(HWND hwnd)
{
    BarRects().erase(hwnd);
    if (g_armedWindow == hwnd) {
        g_armedKey = 0;
        g_armedWindow = nullptr;
    }
}

// Works in two stages: mouse and key messages are turned into WM_SYSCOMMAND and sent to the
// window, and the WM_SYSCOMMAND case does the tracking. True means the message is used up.
bool HandleMenuBarMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    // Keys reach the focus window; the menus they open are those of its top-level window.
    HWND root = GetAncestor(hwnd, GA_ROOT);
    if (!root)
        return false;
    switch (message) {
    case WM_NCLBUTTONDOWN:
        if (wParam == HTSYSMENU && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_SYSMENU)) {
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
            return true;
        }
        if (wParam != HTMENU || !GetMenu(hwnd))
            return false;
        SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        KeyWentDown(root, wParam, lParam);
        return false;
    case WM_SYSKEYUP:
        // The armed key is taken first, so it is cleared even when the window has no menu.
        if (TakeArmedKey(root, wParam) && GetMenu(root)) {
            SendMessage(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
            return true;
        }
        return false;
    case WM_SYSCHAR:
        // Alt+Space is for the system menu and needs WS_SYSMENU, not a menu bar; other characters
        // need a bar, and control characters are passed over.
        if (wParam == L' ') {
            if (!(GetWindowLongPtr(root, GWL_STYLE) & WS_SYSMENU))
                return false;
        } else if (!GetMenu(root) || wParam < 0x20) {
            return false;
        }
        SendMessage(root, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return true;
    case WM_SYSCOMMAND: {
        // The low four bits carry the hit-test code: SC_MOUSEMENU + HTSYSMENU is 0xF093, which
        // splits into 0xF090 and 3.
        UINT cmd = static_cast<UINT>(wParam & 0xFFF0);
        if (cmd == SC_MOUSEMENU && (wParam & 0x000F) == HTSYSMENU) {
            TrackSystemMenu(hwnd);
            return true;
        }
        if (cmd == SC_KEYMENU && lParam == L' ') {
            TrackSystemMenu(hwnd);
            return true;
        }
        Menu* m = BarOf(hwnd);
        if (!m)
            return false;
        if (cmd == SC_MOUSEMENU) {
            // The point comes in screen coordinates, while item rectangles are relative to the
            // bar's corner. A click between items is still used up.
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            POINT origin = MenuBarOrigin(hwnd);
            p.x -= origin.x;
            p.y -= origin.y;
            for (size_t i = 0; i < m->items.size(); ++i)
                if (PtInRect(&m->items[i].rect, p)) {
                    TrackMenuBar(hwnd, static_cast<int>(i), true);
                    break;
                }
            return true;
        }
        if (cmd == SC_KEYMENU) {
            wchar_t key = static_cast<wchar_t>(std::towlower(static_cast<wchar_t>(lParam)));
            // No character means Alt or F10 alone: the first item is selected without opening its
            // pop-up.
            if (!key) {
                TrackMenuBar(hwnd, 0, false);
                return true;
            }
            for (size_t i = 0; i < m->items.size(); ++i)
                if (MnemonicOf(m->items[i].text) == key) {
                    TrackMenuBar(hwnd, static_cast<int>(i), true);
                    return true;
                }
            MessageBeep(0);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace platform::menus
