// The calls that build, change and read menus.
#include "Menu.h"

#include <platform/sysmetrics.h>
#include <platform/window.h>
#include <platform/winuser.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

using platform::menus::FindItem;
using platform::menus::LookupMenu;
using platform::menus::Menu;
using platform::menus::MenuItem;

namespace {

// An item from the MF_ flags of the classic calls.
bool ItemFromFlags(UINT flags, UINT_PTR idOrPopup, LPCWSTR text, MenuItem& item)
{
    // The caller's item is changed even when this later fails, so callers pass a new item or a
    // copy. The check mark bitmaps are left alone, as these flags cannot carry them.
    item.type = flags & (MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW | MFT_SEPARATOR | MFT_RIGHTJUSTIFY |
                         MFT_BITMAP | MFT_RADIOCHECK);
    // MF_USECHECKBITMAPS shares its bit with MFT_RADIOCHECK; the classic calls mean the former.
    item.type &= ~MFT_RADIOCHECK;
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    // A pop-up must be a live menu. Its id becomes the low 32 bits of the handle, the same number
    // that MessageId gives.
    if (flags & MF_POPUP) {
        HMENU popup = reinterpret_cast<HMENU>(idOrPopup);
        if (!LookupMenu(popup))
            return false;
        item.popup = popup;
        item.id = static_cast<UINT>(idOrPopup);
    } else {
        item.popup = nullptr;
        item.id = static_cast<UINT>(idOrPopup);
    }
    item.text.clear();
    item.data = 0;
    item.itemBitmap = nullptr;
    // What `text` means depends on the flags: ignored for a separator, the application's own value
    // for an owner-drawn item, a bitmap handle for MF_BITMAP, otherwise a string that is copied.
    if (item.IsSeparator()) {
        item.id = 0;
    } else if (flags & MF_OWNERDRAW) {
        item.data = reinterpret_cast<ULONG_PTR>(text);
    } else if (flags & MF_BITMAP) {
        item.itemBitmap = reinterpret_cast<HBITMAP>(const_cast<LPWSTR>(text));
    } else if (text) {
        item.text = text;
    }
    item.measured = false;
    return true;
}

// One changed item makes the whole menu's measurements stale, so owner-drawn items are to be
// measured again.
void Invalidate(Menu* m)
{
    for (MenuItem& item : m->items)
        item.measured = false;
}

// Shared by AppendMenu and InsertMenu. The item is built before the place is sought, so a failure
// at either step leaves the menu unchanged.
BOOL Insert(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text)
{
    Menu* m = LookupMenu(menu);
    if (!m)
        return FALSE;
    MenuItem item;
    if (!ItemFromFlags(flags, idOrPopup, text, item))
        return FALSE;
    size_t at = m->items.size();
    // A position of -1 appends. Positions past the end are clamped: 9 in a menu of three items
    // becomes 3.
    if (position != static_cast<UINT>(-1)) {
        if (flags & MF_BYPOSITION) {
            at = std::min<size_t>(position, m->items.size());
        } else {
            Menu* holder = nullptr;
            int pos = 0;
            // By command, the new item goes in front of the one found, which may lie in a nested
            // pop-up; the insertion then happens in that pop-up. An unknown command fails.
            if (!FindItem(menu, position, MF_BYCOMMAND, &holder, &pos))
                return FALSE;
            m = holder;
            at = static_cast<size_t>(pos);
        }
    }
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    Invalidate(m);
    return TRUE;
}

// Merges type and state into the single MF_ word that GetMenuState reports. This works because the
// MFT_ and MFS_ bits have the same values as their MF_ counterparts.
UINT StateFlags(const MenuItem& item)
{
    UINT s = item.state & (MF_CHECKED | MF_HILITE | MF_DEFAULT);
    if (item.state & MFS_GRAYED)
        s |= item.state & MFS_GRAYED;
    s |= item.type & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP);
    if (item.popup)
        s |= MF_POPUP;
    return s;
}

// On entry `cch` is the buffer's size including the terminator; on return it is the number of
// characters without it. "Open" with a size of 3 stores "Op" and gives 2. Without a buffer it
// gives the full length, so a caller can ask for the size first and must then add one for the
// terminator.
void CopyText(const std::wstring& text, LPWSTR buffer, UINT& cch)
{
    if (!buffer || cch == 0) {
        cch = static_cast<UINT>(text.size());
        return;
    }
    size_t n = std::min<size_t>(text.size(), cch - 1);
    std::wmemcpy(buffer, text.c_str(), n);
    buffer[n] = 0;
    cch = static_cast<UINT>(n);
}

} // namespace

// Marks the menu as a bar. The menu-bar code draws and tracks only menus marked so.
HMENU CreateMenu()
{
    return platform::menus::NewMenu(true);
}

HMENU CreatePopupMenu()
{
    return platform::menus::NewMenu(false);
}

// Destroys the pop-ups of the items too, so their handles go stale with this one. A second call
// for the same handle returns FALSE.
BOOL DestroyMenu(HMENU menu)
{
    if (!LookupMenu(menu))
        return FALSE;
    platform::menus::DestroyMenuTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return LookupMenu(menu) != nullptr;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR item)
{
    return Insert(menu, static_cast<UINT>(-1), flags & ~MF_BYPOSITION, idOrPopup, item);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR item)
{
    return Insert(menu, position, flags, idOrPopup, item);
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text)
{
    Menu* holder = nullptr;
    int pos = 0;
    if (!FindItem(menu, position, flags, &holder, &pos))
        return FALSE;
    // Edits a copy, so that a refused pop-up leaves the menu as it was. The copy also carries over
    // the check mark bitmaps.
    MenuItem item = holder->items[static_cast<size_t>(pos)];
    // Remembered now, because ItemFromFlags overwrites the field.
    HMENU oldPopup = item.popup;
    if (!ItemFromFlags(flags, idOrPopup, text, item))
        return FALSE;
    // A pop-up replaced by something else is destroyed, as its item owned it.
    if (oldPopup && oldPopup != item.popup)
        platform::menus::DestroyMenuTree(oldPopup);
    holder->items[static_cast<size_t>(pos)] = std::move(item);
    Invalidate(holder);
    return TRUE;
}

// Only detaches: a pop-up of the removed item stays live, and the caller has to destroy it or
// attach it elsewhere. DeleteMenu is the call that destroys it as well.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    Menu* holder = nullptr;
    int pos = 0;
    if (!FindItem(menu, position, flags, &holder, &pos))
        return FALSE;
    holder->items.erase(holder->items.begin() + pos);
    Invalidate(holder);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    Menu* holder = nullptr;
    int pos = 0;
    if (!FindItem(menu, position, flags, &holder, &pos))
        return FALSE;
    // Read before the erase, which destroys the item. The pop-up itself is destroyed last, when no
    // item of this menu refers to it through the deleted entry.
    HMENU popup = holder->items[static_cast<size_t>(pos)].popup;
    holder->items.erase(holder->items.begin() + pos);
    Invalidate(holder);
    if (popup)
        platform::menus::DestroyMenuTree(popup);
    return TRUE;
}

namespace {

// Copies only the fields that the mask names. It can fail after some are already written, so
// callers hand it a new item or a copy and store that on success.
bool ApplyInfo(MenuItem& item, LPCMENUITEMINFO info)
{
    UINT mask = info->fMask;
    // MIIM_TYPE sets type and content together, and the new type decides whether dwTypeData is a
    // bitmap handle or a string. Both old contents are cleared first, so that none survives a
    // change of type. The separate masks come later and win where both are given.
    if (mask & MIIM_TYPE) {
        item.type = info->fType;
        item.text.clear();
        item.itemBitmap = nullptr;
        if (item.type & MFT_BITMAP)
            item.itemBitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
        else if (!(item.type & (MFT_SEPARATOR | MFT_OWNERDRAW)) && info->dwTypeData)
            item.text = info->dwTypeData;
    }
    // MFT_BITMAP is kept as it was, whatever fType says, because this mask brings no bitmap with
    // it.
    if (mask & MIIM_FTYPE)
        item.type = (item.type & MFT_BITMAP) | (info->fType & ~MFT_BITMAP);
    if (mask & MIIM_STRING)
        item.text = info->dwTypeData ? info->dwTypeData : L"";
    if (mask & MIIM_BITMAP)
        item.itemBitmap = info->hbmpItem;
    if (mask & MIIM_STATE)
        item.state = info->fState;
    if (mask & MIIM_ID)
        item.id = info->wID;
    if (mask & MIIM_SUBMENU) {
        // Null is accepted and detaches the pop-up; a handle that is not live is refused.
        if (info->hSubMenu && !LookupMenu(info->hSubMenu))
            return false;
        item.popup = info->hSubMenu;
    }
    if (mask & MIIM_CHECKMARKS) {
        item.checkedBitmap = info->hbmpChecked;
        item.uncheckedBitmap = info->hbmpUnchecked;
    }
    if (mask & MIIM_DATA)
        item.data = info->dwItemData;
    item.measured = false;
    return true;
}

} // namespace

BOOL InsertMenuItem(HMENU menu, UINT position, BOOL byPosition, LPCMENUITEMINFO info)
{
    Menu* m = LookupMenu(menu);
    if (!m || !info)
        return FALSE;
    MenuItem item;
    if (!ApplyInfo(item, info))
        return FALSE;
    size_t at = m->items.size();
    if (byPosition) {
        at = std::min<size_t>(position, m->items.size());
    } else {
        Menu* holder = nullptr;
        int pos = 0;
        // Unlike InsertMenu, an unknown command is no failure here: the item is appended to `menu`
        // itself.
        if (FindItem(menu, position, MF_BYCOMMAND, &holder, &pos)) {
            m = holder;
            at = static_cast<size_t>(pos);
        }
    }
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    Invalidate(m);
    return TRUE;
}

// Fills only the fields that fMask asks for and leaves the rest of the structure untouched.
BOOL GetMenuItemInfo(HMENU menu, UINT position, BOOL byPosition, LPMENUITEMINFO info)
{
    Menu* holder = nullptr;
    int pos = 0;
    if (!info || !FindItem(menu, position, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, &holder, &pos))
        return FALSE;
    const MenuItem& item = holder->items[static_cast<size_t>(pos)];
    UINT mask = info->fMask;
    if (mask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = item.type;
    if (mask & MIIM_TYPE) {
        // For a bitmap item the handle is returned in dwTypeData itself. For a separator or an
        // owner-drawn item dwTypeData and cch stay as the caller set them; an owner-drawn item's
        // value comes through MIIM_DATA.
        if (item.type & MFT_BITMAP) {
            info->dwTypeData = reinterpret_cast<LPWSTR>(item.itemBitmap);
        } else if (!(item.type & (MFT_SEPARATOR | MFT_OWNERDRAW))) {
            CopyText(item.text, info->dwTypeData, info->cch);
        }
    }
    if (mask & MIIM_STRING)
        CopyText(item.text, info->dwTypeData, info->cch);
    if (mask & MIIM_BITMAP)
        info->hbmpItem = item.itemBitmap;
    if (mask & MIIM_STATE)
        info->fState = item.state;
    if (mask & MIIM_ID)
        info->wID = item.id;
    if (mask & MIIM_SUBMENU)
        info->hSubMenu = item.popup;
    if (mask & MIIM_CHECKMARKS) {
        info->hbmpChecked = item.checkedBitmap;
        info->hbmpUnchecked = item.uncheckedBitmap;
    }
    if (mask & MIIM_DATA)
        info->dwItemData = item.data;
    return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT position, BOOL byPosition, LPCMENUITEMINFO info)
{
    Menu* holder = nullptr;
    int pos = 0;
    if (!info || !FindItem(menu, position, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, &holder, &pos))
        return FALSE;
    // A copy again, so that a failure in ApplyInfo cannot leave the item half changed.
    MenuItem item = holder->items[static_cast<size_t>(pos)];
    if (!ApplyInfo(item, info))
        return FALSE;
    holder->items[static_cast<size_t>(pos)] = std::move(item);
    Invalidate(holder);
    return TRUE;
}

int GetMenuItemCount(HMENU menu)
{
    Menu* m = LookupMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// An item that opens a pop-up has no command to report, so it gives -1, just as a bad menu or
// position does.
UINT GetMenuItemID(HMENU menu, int position)
{
    Menu* m = LookupMenu(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = m->items[static_cast<size_t>(position)];
    return item.popup ? static_cast<UINT>(-1) : item.id;
}

// Null stands both for a bad menu or position and for an item without a pop-up.
HMENU GetSubMenu(HMENU menu, int position)
{
    Menu* m = LookupMenu(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return nullptr;
    return m->items[static_cast<size_t>(position)].popup;
}

int GetMenuString(HMENU menu, UINT position, LPWSTR buffer, int maxCount, UINT flags)
{
    Menu* holder = nullptr;
    int pos = 0;
    // The buffer is emptied on failure, so a caller that ignores the result still reads a
    // terminated string.
    if (!FindItem(menu, position, flags, &holder, &pos)) {
        if (buffer && maxCount > 0)
            buffer[0] = 0;
        return 0;
    }
    const std::wstring& text = holder->items[static_cast<size_t>(pos)].text;
    // Without a buffer the result is the full length, not counting the terminator.
    if (!buffer || maxCount <= 0)
        return static_cast<int>(text.size());
    UINT cch = static_cast<UINT>(maxCount);
    CopyText(text, buffer, cch);
    return static_cast<int>(cch);
}

UINT GetMenuState(HMENU menu, UINT position, UINT flags)
{
    Menu* holder = nullptr;
    int pos = 0;
    if (!FindItem(menu, position, flags, &holder, &pos))
        return static_cast<UINT>(-1);
    const MenuItem& item = holder->items[static_cast<size_t>(pos)];
    UINT s = StateFlags(item);
    // A pop-up's item count goes above the low byte, so flags up there are masked off to keep them
    // from mixing with it. A plain pop-up item with three entries gives 0x310: MF_POPUP is 0x10
    // and the count is 3.
    if (item.popup)
        s = (s & 0xFF) | (static_cast<UINT>(GetMenuItemCount(item.popup)) << 8);
    return s;
}

// `check` carries both the new state and the MF_BYPOSITION choice. The result is the earlier
// MF_CHECKED bit, or -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT position, UINT check)
{
    Menu* holder = nullptr;
    int pos = 0;
    if (!FindItem(menu, position, check, &holder, &pos))
        return static_cast<DWORD>(-1);
    MenuItem& item = holder->items[static_cast<size_t>(pos)];
    DWORD old = item.state & MF_CHECKED;
    item.state = (check & MF_CHECKED) ? (item.state | MF_CHECKED) : (item.state & ~MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT position, UINT enable)
{
    Menu* holder = nullptr;
    int pos = 0;
    if (!FindItem(menu, position, enable, &holder, &pos))
        return -1;
    MenuItem& item = holder->items[static_cast<size_t>(pos)];
    // The earlier grey bits are the result, so 0 means it was enabled; -1 is kept for an item not
    // found.
    BOOL old = static_cast<BOOL>(item.state & MFS_GRAYED);
    // Cleared before setting, so a change from grey to merely disabled does not keep the grey bit.
    // MF_ENABLED is 0 and ends here. Nothing is redrawn: after changing a bar item, call
    // DrawMenuBar.
    item.state &= ~MFS_GRAYED;
    item.state |= enable & (MF_GRAYED | MF_DISABLED);
    return old;
}

// Checks one item of a range and unchecks the others. With first 10, last 12 and check 11, items
// 10 and 12 lose their mark. The result is TRUE only if the item to check was found.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    Menu* m = LookupMenu(menu);
    if (!m)
        return FALSE;
    bool found = false;
    auto mark = [&](Menu* holder, int pos, bool on) {
        MenuItem& item = holder->items[static_cast<size_t>(pos)];
        if (on) {
            item.type |= MFT_RADIOCHECK;
            item.state |= MFS_CHECKED;
            found = true;
        } else {
            item.state &= ~MFS_CHECKED;
        }
    };
    if (flags & MF_BYPOSITION) {
        // By position the whole range must exist, and this is tested before anything is marked. By
        // command, ids that are not found are skipped.
        if (first > last || last >= m->items.size())
            return FALSE;
        for (UINT i = first; i <= last; ++i)
            mark(m, static_cast<int>(i), i == check);
    } else {
        if (first > last)
            return FALSE;
        for (UINT id = first; id <= last; ++id) {
            Menu* holder = nullptr;
            int pos = 0;
            if (FindItem(menu, id, MF_BYCOMMAND, &holder, &pos))
                mark(holder, pos, id == check);
            // Adding one to the highest id would wrap to 0 and the loop would never end.
            if (id == 0xFFFFFFFFu)
                break;
        }
    }
    return found ? TRUE : FALSE;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT position, UINT hilite)
{
    Menu* holder = nullptr;
    int pos = 0;
    if (!FindItem(menu, position, hilite, &holder, &pos))
        return FALSE;
    MenuItem& item = holder->items[static_cast<size_t>(pos)];
    item.state = (hilite & MF_HILITE) ? (item.state | MFS_HILITE) : (item.state & ~MFS_HILITE);
    // Only a bar is on view outside tracking, so an item in a pop-up needs no repaint here.
    if (holder->isBar && hwnd)
        DrawMenuBar(hwnd);
    return TRUE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT position, UINT byPosition)
{
    Menu* m = LookupMenu(menu);
    if (!m)
        return FALSE;
    // Stays -1 when the caller passes -1, and the loop at the end then clears the default from
    // every item.
    int target = -1;
    if (position != static_cast<UINT>(-1)) {
        if (byPosition) {
            if (position >= m->items.size())
                return FALSE;
            target = static_cast<int>(position);
        } else {
            // Looks in this menu only, not in its pop-ups, and passes over items that open one. A
            // command not found returns before any state changes, so the old default stays.
            for (size_t i = 0; i < m->items.size(); ++i)
                if (!m->items[i].popup && m->items[i].id == position)
                    target = static_cast<int>(i);
            if (target < 0)
                return FALSE;
        }
    }
    // One default item per menu.
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (static_cast<int>(i) == target)
            m->items[i].state |= MFS_DEFAULT;
        else
            m->items[i].state &= ~MFS_DEFAULT;
    }
    Invalidate(m);
    return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags)
{
    Menu* m = LookupMenu(menu);
    if (!m)
        return static_cast<UINT>(-1);
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        if (!(item.state & MFS_DEFAULT))
            continue;
        // A disabled default ends the search with -1, unless the caller accepts disabled ones.
        if (!item.IsEnabled() && !(flags & GMDI_USEDISABLED))
            return static_cast<UINT>(-1);
        // Follows the default into its pop-up. If that has none to offer, the pop-up item itself
        // is the answer. A position returned from inside counts within the inner menu, not this
        // one.
        if (item.popup && (flags & GMDI_GOINTOPOPUPS)) {
            UINT inner = GetMenuDefaultItem(item.popup, byPosition, flags);
            if (inner != static_cast<UINT>(-1))
                return inner;
        }
        return byPosition ? static_cast<UINT>(i) : item.id;
    }
    return static_cast<UINT>(-1);
}

// Width in the low word, height in the high word.
DWORD GetMenuCheckMarkDimensions()
{
    return MAKELONG(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK));
}

// Note the order of the handles: unchecked first. Only the handles are stored, and destroying the
// menu does not delete the bitmaps.
BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked)
{
    Menu* holder = nullptr;
    int pos = 0;
    if (!FindItem(menu, position, flags, &holder, &pos))
        return FALSE;
    MenuItem& item = holder->items[static_cast<size_t>(pos)];
    item.uncheckedBitmap = unchecked;
    item.checkedBitmap = checked;
    return TRUE;
}

// Null takes the menu away. The menu that was set before is not destroyed and remains the caller's
// to destroy.
BOOL SetMenu(HWND hwnd, HMENU menu)
{
    if (!IsWindow(hwnd) || (GetWindowLongPtr(hwnd, GWL_STYLE) & (WS_CHILD | WS_POPUP)) == WS_CHILD)
        return FALSE;
    if (menu && !LookupMenu(menu))
        return FALSE;
    SetWindowLongPtr(hwnd, GWLP_ID, reinterpret_cast<LONG_PTR>(menu));
    // Position, size and order are all left alone; SWP_FRAMECHANGED makes the window work out its
    // frame again, so that the client area makes room for the bar or takes it back.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    if (!IsWindow(hwnd) || (GetWindowLongPtr(hwnd, GWL_STYLE) & (WS_CHILD | WS_POPUP)) == WS_CHILD)
        return nullptr;
    HMENU menu = reinterpret_cast<HMENU>(GetWindowLongPtr(hwnd, GWLP_ID));
    // The slot can still hold the handle of a menu destroyed since, so it is returned only while
    // live.
    return LookupMenu(menu) ? menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd)
{
    if (!GetMenu(hwnd))
        return FALSE;
    // The bar's height may change with its items.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}
