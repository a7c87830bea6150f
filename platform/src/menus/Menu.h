#pragma once
// A menu of our own: its items and the table that tells live menu handles from stale ones.

#include <platform/menus.h>

#include <string>
#include <vector>

namespace platform::menus {

struct MenuItem
{
    UINT type = MFT_STRING; // MFT_ bits
    UINT state = 0;         // MFS_ bits
    UINT id = 0;
    HMENU popup = nullptr;
    std::wstring text;
    ULONG_PTR data = 0;
    HBITMAP checkedBitmap = nullptr;
    HBITMAP uncheckedBitmap = nullptr;
    HBITMAP itemBitmap = nullptr;
    // Layout: relative to the pop-up's client area, or to the menu bar's top-left corner.
    RECT rect{};
    bool measured = false; // owner-drawn: WM_MEASUREITEM answered
    UINT drawnWidth = 0;
    UINT drawnHeight = 0;

    bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
    bool IsOwnerDrawn() const { return (type & MFT_OWNERDRAW) != 0; }
    bool IsEnabled() const { return (state & MFS_GRAYED) == 0; }
    // The id that messages carry: a pop-up item is known by its pop-up's handle.
    UINT MessageId() const { return popup ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(popup)) : id; }
};

struct Menu
{
    HMENU handle = nullptr;
    bool isBar = false;
    std::vector<MenuItem> items;
    int barSelection = -1; // the highlighted item of a menu bar while it is tracked
};

Menu* LookupMenu(HMENU menu);
HMENU NewMenu(bool bar);
// Forgets the handle and destroys the pop-ups of its items.
void DestroyMenuTree(HMENU menu);

// The menu and position that `item` names: by position in `menu`, or by command anywhere in its tree
// (depth first). False when there is none.
bool FindItem(HMENU menu, UINT item, UINT flags, Menu** holder, int* position);

// The mnemonic character of a text (after a single '&'), lower-cased; 0 when there is none.
wchar_t MnemonicOf(const std::wstring& text);

} // namespace platform::menus
