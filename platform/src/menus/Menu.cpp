/*
 * Keeps every menu in one table that maps its handle to the Menu it owns, so a handle is live
 * exactly while its entry exists. Handles are made-up numbers, never addresses, and each use goes
 * through a lookup that gives null for a stale one. Items refer to pop-ups by handle, so searching
 * or destroying a tree looks up each level again.
 */
#include "Menu.h"

#include <cwctype>
#include <map>
#include <memory>

namespace platform::menus {

namespace {

struct MenuTable
{
    std::map<HMENU, std::unique_ptr<Menu>> menus;
    UINT_PTR next = 0x10000; // above the range of command ids, never reused
};

MenuTable& Table()
{
    static MenuTable table;
    return table;
}

} // namespace

Menu* LookupMenu(HMENU menu)
{
    auto& t = Table();
    auto it = t.menus.find(menu);
    return it == t.menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu(bool bar)
{
    auto& t = Table();
    t.next += 4;
    auto m = std::make_unique<Menu>();
    m->handle = reinterpret_cast<HMENU>(t.next);
    m->isBar = bar;
    HMENU h = m->handle;
    t.menus[h] = std::move(m);
    return h;
}

// The entry leaves the table before its pop-ups are visited, so a menu met again further down is
// no longer found and the recursion ends. The local pointer keeps the items alive during the loop.
void DestroyMenuTree(HMENU menu)
{
    auto& t = Table();
    auto it = t.menus.find(menu);
    if (it == t.menus.end())
        return;
    std::unique_ptr<Menu> m = std::move(it->second);
    t.menus.erase(it);
    for (const MenuItem& item : m->items)
        if (item.popup)
            DestroyMenuTree(item.popup);
}

namespace {

bool FindByCommand(Menu* m, UINT id, Menu** holder, int* position, int depth)
{
    // Bounds the recursion should pop-ups contain one another.
    if (depth > 32)
        return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& item = m->items[i];
        if (!item.popup && item.id == id) {
            *holder = m;
            *position = static_cast<int>(i);
            return true;
        }
        if (item.popup) {
            if (Menu* sub = LookupMenu(item.popup))
                if (FindByCommand(sub, id, holder, position, depth + 1))
                    return true;
            // A pop-up item may also be named by its handle used as a command.
            if (item.MessageId() == id) {
                *holder = m;
                *position = static_cast<int>(i);
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool FindItem(HMENU menu, UINT item, UINT flags, Menu** holder, int* position)
{
    Menu* m = LookupMenu(menu);
    if (!m)
        return false;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return false;
        *holder = m;
        *position = static_cast<int>(item);
        return true;
    }
    return FindByCommand(m, item, holder, position, 0);
}

wchar_t MnemonicOf(const std::wstring& text)
{
    // Stops one short of the end, so a trailing '&' names nothing. A doubled one is skipped as a
    // pair: "A && B &C" gives 'c'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        return static_cast<wchar_t>(std::towlower(text[i + 1]));
    }
    return 0;
}

} // namespace platform::menus
