#pragma once
// The multiple-document interface: an "MDICLIENT" window inside a frame holds the document windows (MDI
// children), keeps one of them active, maximises, tiles and cascades them, lists them in the frame's
// Window menu and, while one is maximised, merges it into the frame's menu bar and title.
//
// Activating a child (WM_MDIACTIVATE to the client, a click in it, the Window menu, WM_MDINEXT) sends,
// in this order: WM_NCACTIVATE FALSE and WM_MDIACTIVATE (wParam the old child, lParam the new one) to the
// child losing the activation; then to the new one WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED as it comes
// to the top, WM_CHILDACTIVATE, WM_NCACTIVATE (TRUE when the frame is active), WM_MDIACTIVATE, and the
// focus when the frame is active. When the active child was maximised, the new one is maximised before
// it is told, and the old one restored.

#include <platform/messages.h>
#include <platform/wintypes.h>

// Client styles.
#define MDIS_ALLCHILDSTYLES 0x0001

// WM_MDITILE and WM_MDICASCADE.
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002
#define MDITILE_ZORDER 0x0004

// The lpCreateParams of the "MDICLIENT" window. Children are numbered from idFirstChild, without gaps;
// hWindowMenu (may be null) gets one item per child.
struct CLIENTCREATESTRUCT
{
    HANDLE hWindowMenu;
    UINT idFirstChild;
};
typedef CLIENTCREATESTRUCT* LPCLIENTCREATESTRUCT;

// WM_MDICREATE's lParam. A child's CREATESTRUCT.lpCreateParams points to one, whose lParam is the
// caller's parameter. CW_USEDEFAULT places the child at the next cascade position, or gives it three
// quarters of the client area.
struct MDICREATESTRUCT
{
    LPCWSTR szClass;
    LPCWSTR szTitle;
    HANDLE hOwner; // the instance
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam;
};
typedef MDICREATESTRUCT* LPMDICREATESTRUCT;

// WM_NEXTMENU's lParam.
struct MDINEXTMENU
{
    HMENU hmenuIn;
    HMENU hmenuNext;
    HWND hwndNext;
};
typedef MDINEXTMENU* LPMDINEXTMENU;

// Without MDIS_ALLCHILDSTYLES on the client a child is a visible overlapped window with a caption, frame
// and boxes, and only WS_MINIMIZE, WS_MAXIMIZE, WS_HSCROLL and WS_VSCROLL of `style` count. A child is
// created maximised when the active one is.
HWND CreateMDIWindow(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                     HWND client, HINSTANCE instance, LPARAM lParam);

// The frame's default procedure. WM_COMMAND: a Window-menu id activates that child, a system command while
// a child is maximised (its merged system menu and buttons) goes to that child as WM_SYSCOMMAND, any other
// command goes to the active child first. WM_SIZE fills the frame's client area with the client;
// WM_SETFOCUS gives the focus to the client; WM_NCACTIVATE repaints the active child's caption too;
// WM_SETTEXT sets the frame's own title, shown as "Frame - [Child]" while a child is maximised; WM_MENUCHAR
// and Alt+'-' open the active child's system menu; WM_NEXTMENU moves between the frame's system menu and
// a maximised child's. Everything else goes to DefWindowProc.
LRESULT DefFrameProc(HWND hwnd, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
// A child's default procedure: WM_SIZE merges or unmerges a maximised child, WM_CHILDACTIVATE, WM_SETFOCUS
// and a click on the frame activate it, WM_SYSCOMMAND maximises, restores, minimises, closes and moves to
// the next or previous child through the client, WM_CLOSE sends WM_MDIDESTROY, WM_SETTEXT updates the
// Window menu and a maximised child's frame title, WM_GETMINMAXINFO gives the client's size as the
// maximised size, WM_MENUCHAR goes to the frame. Everything else goes to DefWindowProc.
LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// For a key-down with Ctrl held (and Alt not): F4 sends SC_CLOSE, F6 or Tab SC_NEXTWINDOW, with Shift
// SC_PREVWINDOW, as WM_SYSCOMMAND to the client's active child. TRUE when the key was translated.
BOOL TranslateMDISysAccel(HWND client, LPMSG msg);
