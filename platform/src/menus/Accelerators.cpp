// TranslateAccelerator: keys of an accelerator table turned into commands.
#include "Menu.h"

#include <platform/winuser.h>

#include <vector>

// Returns 1 once an entry matches, even if its command is held back, and 0 when the message is
// still the caller's to translate and dispatch. Entries are tried in table order and the first
// match ends the search.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg)
{
    if (!hwnd || !table || !msg)
        return 0;
    UINT m = msg->message;
    bool virtualKey = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    bool character = m == WM_CHAR || m == WM_SYSCHAR;
    if (!virtualKey && !character)
        return 0;
    int count = CopyAcceleratorTable(table, nullptr, 0);
    if (count <= 0)
        return 0;
    std::vector<ACCEL> entries(static_cast<size_t>(count));
    CopyAcceleratorTable(table, entries.data(), count);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool alt = (m == WM_SYSKEYDOWN || m == WM_SYSCHAR) ? true : GetKeyState(VK_MENU) < 0;
    for (const ACCEL& a : entries) {
        if (virtualKey) {
            if (!(a.fVirt & FVIRTKEY) || a.key != (msg->wParam & 0xFFFF))
                continue;
            if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != control ||
                ((a.fVirt & FALT) != 0) != alt)
                continue;
        } else {
            // Shift and Control are not compared for character entries, since they have already
            // shaped the character itself: Ctrl+A arrives as 1.
            if ((a.fVirt & FVIRTKEY) || a.key != (msg->wParam & 0xFFFF))
                continue;
            if (((a.fVirt & FALT) != 0) != alt)
                continue;
        }
        // A command whose item in the window's menu is disabled is not sent; the key is still taken.
        if (HMENU menu = GetMenu(hwnd)) {
            // A command that is not in the menu gives -1, which has every bit set and would
            // otherwise pass for disabled.
            UINT state = GetMenuState(menu, a.cmd, MF_BYCOMMAND);
            if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)))
                return 1;
        }
        // Numbers from 0xF000 up are system commands, such as SC_CLOSE.
        if (a.cmd >= 0xF000)
            SendMessage(hwnd, WM_SYSCOMMAND, a.cmd, 0);
        else
            SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
