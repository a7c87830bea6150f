#pragma once
// Menus: menu bars and pop-up menus as handles of the layer, their items, the menu loop that tracks
// them with mouse and keys, owner-drawn items, and TranslateAccelerator.
//
// Messages of a menu loop, to the owner window, in this order: WM_ENTERMENULOOP, WM_INITMENU,
// WM_INITMENUPOPUP for each pop-up as it opens (WM_MEASUREITEM for its owner-drawn items the first time,
// WM_DRAWITEM when painted), WM_MENUSELECT as the selection moves, WM_MENUCHAR for a key that is no
// mnemonic, WM_ENTERIDLE (MSGF_MENU) whenever it waits for input; when the loop ends WM_UNINITMENUPOPUP for
// each open pop-up (innermost first), WM_MENUSELECT with 0xFFFF flags and a null menu, WM_EXITMENULOOP, and
// then the chosen command is posted as WM_COMMAND. TPM_NONOTIFY leaves out every message but the ones to draw
// items.

#include <platform/accelerators.h>
#include <platform/ctlownerdraw.h>
#include <platform/messages.h>
#include <platform/rect.h>
#include <platform/resources.h>
#include <platform/wintypes.h>

// ---- Item flags ---------------------------------------------------------------------------------------

#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L

#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY

#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT

// Bitmaps the menus draw themselves, for MF_BITMAP items (and hbmpItem). HBMMENU_SYSTEM shows the small
// icon of the window in the item's data; the menu-bar buttons are those of a maximised document window
// (the _D ones greyed).
#define HBMMENU_CALLBACK (reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(-1)))
#define HBMMENU_SYSTEM (reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(1)))
#define HBMMENU_MBAR_RESTORE (reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(2)))
#define HBMMENU_MBAR_MINIMIZE (reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(3)))
#define HBMMENU_MBAR_CLOSE (reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(5)))
#define HBMMENU_MBAR_CLOSE_D (reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(6)))
#define HBMMENU_MBAR_MINIMIZE_D (reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(7)))

#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

struct MENUITEMINFO
{
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPWSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
typedef MENUITEMINFO* LPMENUITEMINFO;
typedef const MENUITEMINFO* LPCMENUITEMINFO;

// ---- Owner-drawn items (menus, and the controls that draw through their parent) -----------------------

// ODT_MENU, ODS_ states, MEASUREITEMSTRUCT and DRAWITEMSTRUCT (hwndItem carries the HMENU).

// ---- Menus and their items ----------------------------------------------------------------------------

HMENU CreateMenu();      // a menu bar
HMENU CreatePopupMenu(); // a pop-up
// Destroys the menu and its pop-ups, recursively.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR item);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR item);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR item);
// RemoveMenu keeps a pop-up alive; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);

int GetMenuItemCount(HMENU menu);
// -1 for a pop-up item or a bad position.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The item's text (without terminator in the count); a null buffer gives the length.
int GetMenuString(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags);
// The MF_ state bits of the item, with the item count in the high byte for a pop-up; -1 when missing.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Return the previous state (MF_CHECKED / MF_GRAYED | MF_DISABLED), or -1 for a missing item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// Checks `item` with a radio mark and unchecks the others from first to last (all one kind: MF_BYCOMMAND
// or MF_BYPOSITION).
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT item, UINT flags);
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite);

#define GMDI_USEDISABLED 0x0001L
#define GMDI_GOINTOPOPUPS 0x0002L
// (UINT)-1 removes the default item.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect);
DWORD GetMenuCheckMarkDimensions();
BOOL SetMenuItemBitmaps(HMENU menu, UINT item, UINT flags, HBITMAP unchecked, HBITMAP checked);

// ---- Menu bars --------------------------------------------------------------------------------------

// The menu bar of a top-level window with a caption; setting it recalculates the frame.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
// The window's own copy of the system menu (Restore, Move, Size, Minimize, Maximize, Close, with SC_
// commands), made on first use; `revert` throws the copy away and returns null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// ---- Templates -----------------------------------------------------------------------------------------

// Menu templates in the MENU (version 0) and MENUEX (version 1) layouts.
HMENU LoadMenu(HINSTANCE instance, LPCWSTR name);
HMENU LoadMenuIndirect(const void* menuTemplate);

// ---- Tracking ------------------------------------------------------------------------------------------

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L
#define TPM_RECURSE 0x0001L
#define TPM_NOANIMATION 0x4000L

struct TPMPARAMS
{
    UINT cbSize;
    RECT rcExclude;
};
typedef TPMPARAMS* LPTPMPARAMS;

// WM_ENTERIDLE's wParam while a menu loop waits for input.
#define MSGF_MENU 2

// WM_MENUCHAR results (high word).
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

// Shows the pop-up at the screen point and runs the menu loop until an item is chosen or the menu is
// dismissed. With TPM_RETURNCMD returns the chosen command (0 when none); otherwise posts WM_COMMAND to
// the owner. Without TPM_RETURNCMD the result is TRUE when the menu could be shown.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
BOOL EndMenu();

// ---- Accelerators ----------------------------------------------------------------------------------------

// For a WM_KEYDOWN / WM_SYSKEYDOWN (virtual-key entries) or WM_CHAR / WM_SYSCHAR (character entries)
// that matches an entry of the table with the same Shift, Ctrl and Alt state, sends WM_COMMAND with
// HIWORD 1 (WM_SYSCOMMAND for the system menu's commands) to `hwnd` and returns TRUE. Commands of
// disabled items of the window's menu are not sent, but the key is still taken.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);

namespace platform::menus {
// The default handling of menu access for DefWindowProc: a click on HTMENU or HTSYSMENU
// (WM_NCLBUTTONDOWN), the key-downs that tell whether Alt or F10 went down alone (WM_KEYDOWN,
// WM_SYSKEYDOWN), Alt or F10 released alone (WM_SYSKEYUP), Alt with a mnemonic or Space (WM_SYSCHAR),
// WM_SYSCOMMAND with SC_KEYMENU or SC_MOUSEMENU. Key messages open the menus of the top-level window.
// Returns true (and the result) when it handled the message.
bool HandleMenuBarMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// A window was destroyed: its system menu goes with it, and so does `menu`, the menu bar it still had.
void WindowDestroyed(HWND hwnd, HMENU menu);
// Opens the menu bar of `hwnd` with the item at `position` selected (its pop-up open when `openPopup`),
// and runs the menu loop until it ends.
void TrackMenuBar(HWND hwnd, int position, bool openPopup);
} // namespace platform::menus
