// The default procedures of an MDI frame and of its children, the keys of the children, and creating one.
#include "MdiClient.h"

#include <platform/input.h>

namespace platform::window::mdi {

namespace {

// Tests the window's own style bit, so a child counts as shown even while a parent is hidden.
bool IsShown(HWND hwnd)
{
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Where the left and right keys go from one of the frame's menus: round from the bar to the active
// child's system menu (while it is not in the bar), the frame's system menu and back.
bool NextMenu(ClientState* s, HWND frame, WPARAM key, MDINEXTMENU* next)
{
    HMENU bar = GetMenu(frame);
    HMENU frameSystem = GetSystemMenu(frame, FALSE);
    HWND child =
        IsWindow(s->active) && !IsZoomed(s->active) && (GetWindowLongPtr(s->active, GWL_STYLE) & WS_SYSMENU)
            ? s->active
            : nullptr;
    // GetSystemMenu with FALSE hands back the window's own menu and leaves it as it is, so its
    // handle can be compared with hmenuIn below.
    HMENU childSystem = child ? GetSystemMenu(child, FALSE) : nullptr;
    struct Stop
    {
        HMENU menu;
        HWND window;
    };
    std::vector<Stop> ring;
    if (bar)
        ring.push_back({bar, frame});
    if (childSystem)
        ring.push_back({childSystem, child});
    if (frameSystem)
        ring.push_back({frameSystem, frame});
    for (size_t i = 0; i < ring.size(); ++i)
        if (ring[i].menu == next->hmenuIn) {
            // A ring of one has nowhere to go; false leaves the key to the default procedure.
            if (ring.size() < 2)
                return false;
            size_t n = ring.size();
            // With all three stops, left from the bar (i = 0) gives 1, the child's system menu,
            // and right gives (0 + 3 - 1) % 3 = 2, the frame's. Adding n first keeps the unsigned
            // index from wrapping below zero.
            const Stop& to = ring[key == VK_LEFT ? (i + 1) % n : (i + n - 1) % n];
            next->hmenuNext = to.menu;
            next->hwndNext = to.window;
            return true;
        }
    return false;
}

} // namespace

} // namespace platform::window::mdi

using namespace platform::window::mdi;

// A case that returns has dealt with the message; one that breaks out lets DefWindowProc finish
// it. Without a client that has a state, the frame is treated as an ordinary window.
LRESULT DefFrameProc(HWND hwnd, HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    ClientState* s = client ? StateOf(client) : nullptr;
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND: {
        UINT id = LOWORD(wParam);
        // A zero lParam means a menu item or an accelerator, not a control. Testing id >= firstId
        // first keeps the unsigned subtraction from wrapping: with firstId 100 and three children,
        // 100 to 102 choose a child and 103 goes on below.
        if (!lParam && id >= s->firstId && id - s->firstId < s->children.size()) {
            // A child chosen from the Window menu; a minimised one comes back too.
            HWND child = s->children[id - s->firstId];
            if (IsIconic(child))
                SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
            SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
            return 0;
        }
        // The buttons that PutInMerge adds to the bar carry SC_ ids, which reach the frame as
        // WM_COMMAND. They are turned back into system commands for the maximised child here.
        if (id >= SC_SIZE && IsWindow(s->maximized)) {
            SendMessage(s->maximized, WM_SYSCOMMAND, id, lParam);
            return 0;
        }
        HWND active = s->active;
        if (IsWindow(active) && !s->forwarding) {
            // The frame's commands pass by the document window first; one that sends it back up stops here.
            s->forwarding = true;
            LRESULT r = SendMessage(active, WM_COMMAND, wParam, lParam);
            // The command may have destroyed the client, so the state is looked up again before
            // the flag is cleared.
            if ((s = StateOf(client)))
                s->forwarding = false;
            return r;
        }
        break;
    }
    case WM_SYSCOMMAND:
        // The low four bits of wParam are used by the system and must be masked off before
        // comparing.
        if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == L'-' && IsWindow(s->active)) {
            SendMessage(s->active, WM_SYSCOMMAND, SC_KEYMENU, L'-');
            return 0;
        }
        break;
    case WM_MENUCHAR:
        if (LOWORD(wParam) == L'-' && IsWindow(s->active)) {
            // Posted, not sent: MNC_CLOSE has to end the frame's menu before the child's system
            // menu opens.
            PostMessage(s->active, WM_SYSCOMMAND, SC_KEYMENU, L'-');
            return MAKELRESULT(0, MNC_CLOSE);
        }
        break;
    case WM_NEXTMENU: {
        auto* next = reinterpret_cast<MDINEXTMENU*>(lParam);
        if (next && (wParam == VK_LEFT || wParam == VK_RIGHT) && NextMenu(s, hwnd, wParam, next))
            return 0;
        break;
    }
    case WM_SIZE:
        // The client gets the whole client area. A frame that wants room for other windows has to
        // place the client itself and not pass this message on.
        MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (IsShown(client))
            SetFocus(client);
        return 0;
    case WM_NCACTIVATE:
        // The active child's caption follows the frame's; the break then lets the default
        // procedure draw the frame's own.
        if (IsWindow(s->active))
            SendMessage(s->active, WM_NCACTIVATE, wParam, 0);
        break;
    case WM_SETTEXT:
        // Only the frame's part is kept here, and null counts as empty. UpdateFrameTitle adds the
        // maximised child's title and sets the whole text.
        s->frameTitle = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        UpdateFrameTitle(s);
        return TRUE;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The state is found from the window on each message, and a window that is in no client's list
// gets plain default handling. After any call that can run other window procedures, the state has
// to be looked up again before it is used.
LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ClientState* s = ClientOfChild(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    HWND client = s->client;
    switch (message) {
    case WM_SETTEXT: {
        // The new text must be stored first, because the frame title and the Window menu read it
        // back from the window.
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        if ((s = ClientOfChild(hwnd))) {
            if (s->maximized == hwnd)
                UpdateFrameTitle(s);
            RefreshWindowMenu(s);
        }
        return r;
    }
    case WM_GETMINMAXINFO: {
        DefWindowProc(hwnd, message, wParam, lParam);
        if (auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam)) {
            // Replaces the default size and position, which do not account for the client. A
            // rectangle from (-4, -23) to (804, 604) gives a size of 808 by 627 at (-4, -23), so
            // the borders and caption fall outside the client.
            RECT r = MaximizedChildRect(s, hwnd);
            mmi->ptMaxSize = POINT{r.right - r.left, r.bottom - r.top};
            mmi->ptMaxPosition = POINT{r.left, r.top};
        }
        return 0;
    }
    case WM_CHILDACTIVATE:
        Activate(s, hwnd);
        return 0;
    case WM_SETFOCUS:
        if (s->active != hwnd && IsShown(hwnd))
            Activate(s, hwnd);
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        if (s->active != hwnd)
            Activate(s, hwnd);
        // Activation runs other handlers, which may have destroyed this window; the default
        // handling must not start on it then.
        if (!IsWindow(hwnd))
            return 0;
        break;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX)) {
            // Goes through the child's own window procedure, so it can see or refuse the command
            // before it comes back to WM_SYSCOMMAND below.
            SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
            return 0;
        }
        break;
    case WM_SIZE: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        // Looked up again, since handlers that ran inside the default procedure may have removed
        // the child.
        if ((s = ClientOfChild(hwnd)))
            ChildSized(s, hwnd, wParam);
        return r;
    }
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hwnd), 0);
            return 0;
        case SC_RESTORE:
            SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hwnd), 0);
            return 0;
        case SC_MINIMIZE:
            MinimizeChild(s, hwnd);
            return 0;
        case SC_NEXTWINDOW:
            SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd), 0);
            return 0;
        case SC_PREVWINDOW:
            SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd), 1);
            return 0;
        case SC_KEYMENU:
            if (lParam != L'-') {
                // Alt with a letter is for the frame's menu bar.
                SendMessage(s->frame, WM_SYSCOMMAND, wParam, lParam);
            } else if (s->maximized == hwnd && s->mergedSystemMenu) {
                // The system menu of a maximised child is the first item of the frame's bar.
                platform::menus::TrackMenuBar(s->frame, 0, true);
            } else {
                // The default procedure opens a window's own system menu for a space, so the minus
                // is exchanged for one.
                DefWindowProc(hwnd, WM_SYSCOMMAND, SC_KEYMENU, L' ');
            }
            return 0;
        case SC_MOVE:
        case SC_SIZE:
            // A maximised child stays where it fills the client; the command is swallowed.
            if (IsZoomed(hwnd))
                return 0;
            break;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        // The client is asked to destroy the child, in place of the plain DestroyWindow of the
        // default procedure.
        SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
        return 0;
    case WM_MENUCHAR:
        // A key that matches nothing in the child's menu is offered to the frame, whose own case
        // handles the minus.
        return SendMessage(s->frame, WM_MENUCHAR, wParam, lParam);
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Meant for the message loop, before the message is translated and dispatched; TRUE means the key
// is used up and must not be dispatched as well.
BOOL TranslateMDISysAccel(HWND client, LPMSG msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    ClientState* s = StateOf(client);
    if (!s || !IsWindow(s->active) || !IsWindowEnabled(s->active))
        return FALSE;
    // The high bit says the key is down. Ctrl together with Alt is refused, which also leaves
    // AltGr characters alone.
    if (!(GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000))
        return FALSE;
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    WPARAM command;
    switch (msg->wParam) {
    case VK_F4:
        command = SC_CLOSE;
        break;
    case VK_F6:
    case VK_TAB:
        command = shift ? SC_PREVWINDOW : SC_NEXTWINDOW;
        break;
    default:
        return FALSE;
    }
    // SC_NEXTWINDOW and SC_PREVWINDOW become WM_MDINEXT in DefMDIChildProc. SC_CLOSE falls through
    // to the default procedure, which sends WM_CLOSE, and that becomes WM_MDIDESTROY.
    SendMessage(s->active, WM_SYSCOMMAND, command, static_cast<LPARAM>(msg->wParam));
    return TRUE;
}

HWND CreateMDIWindow(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                     HWND client, HINSTANCE instance, LPARAM lParam)
{
    // The structure may live on the stack because SendMessage returns only after the client has
    // handled it. Its order differs from the parameters: the instance comes third and the style
    // after the size.
    MDICREATESTRUCT mcs{className, windowName, instance, x, y, width, height, style, lParam};
    return reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}
