// Menus from binary templates: the MENU layout (version 0) and the MENUEX layout (version 1).
#include "Menu.h"

#include <cstring>
#include <string>

namespace {

// A cursor over the template's bytes that checks its bounds. A failed Word or DWord leaves both
// the position and the output as they were, so readers must stop at the first false instead of
// using the value.
class TemplateReader
{
public:
    TemplateReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    bool Word(WORD& v)
    {
        if (m_pos + 2 > m_size)
            return false;
        std::memcpy(&v, m_data + m_pos, 2);
        m_pos += 2;
        return true;
    }
    bool DWord(DWORD& v)
    {
        if (m_pos + 4 > m_size)
            return false;
        std::memcpy(&v, m_data + m_pos, 4);
        m_pos += 4;
        return true;
    }
    // UTF-16 code units up to a terminating zero.
    bool Text(std::wstring& text)
    {
        text.clear();
        for (;;) {
            WORD c;
            if (!Word(c))
                return false;
            if (c == 0)
                return true;
            text.push_back(static_cast<wchar_t>(c));
        }
    }
    // Rounds up to a multiple of 4, counted from the start of the template: 10 becomes 12, and 12
    // stays 12.
    void Align4() { m_pos = (m_pos + 3) & ~size_t(3); }
    // Moves without a check; a position past the end makes the next read fail.
    void Skip(size_t n) { m_pos += n; }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Appends items to `menu` until one carries MF_END, calling itself for each sub-menu. On false the
// menu may be partly filled, and the caller destroys it.
bool ReadItems(TemplateReader& in, HMENU menu, int depth)
{
    // Limits the recursion, so a template can't nest without end. Depths 0 to 16 are read.
    if (depth > 16)
        return false;
    for (;;) {
        WORD flags;
        if (!in.Word(flags))
            return false;
        WORD id = 0;
        // A sub-menu entry has no id word; its text follows the flags directly.
        if (!(flags & MF_POPUP) && !in.Word(id))
            return false;
        std::wstring text;
        if (!in.Text(text))
            return false;
        // MF_END has the same value as MF_HILITE, so leaving it in would mark the last item as
        // highlighted.
        UINT itemFlags = flags & ~(MF_END | MF_POPUP);
        if (flags & MF_POPUP) {
            HMENU popup = CreatePopupMenu();
            if (!ReadItems(in, popup, depth + 1)) {
                // Until it is appended the new menu belongs to this call, so it has to be freed
                // here. Afterwards it goes with its parent.
                DestroyMenu(popup);
                return false;
            }
            AppendMenu(menu, itemFlags | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
        } else if (id == 0 && text.empty() && !(flags & MF_OWNERDRAW)) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenu(menu, itemFlags, id, text.c_str());
        }
        // Tested after the children are read, because the mark in `flags` ends this level and not
        // theirs.
        if (flags & MF_END)
            return true;
    }
}

bool ReadExItems(TemplateReader& in, HMENU menu, int depth)
{
    if (depth > 16)
        return false;
    for (;;) {
        DWORD type, state, id;
        WORD resInfo;
        std::wstring text;
        if (!in.DWord(type) || !in.DWord(state) || !in.DWord(id) || !in.Word(resInfo) || !in.Text(text))
            return false;
        // The text can end on an odd word, while the next item, or the help id, begins on a
        // four-byte boundary.
        in.Align4();
        MENUITEMINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        info.fType = type;
        info.fState = state;
        info.wID = id;
        info.dwTypeData = text.empty() ? nullptr : text.data();
        if (resInfo & 0x01) {
            // The help id isn't kept, but it must be read to reach the first child item.
            DWORD helpId;
            if (!in.DWord(helpId))
                return false;
            HMENU popup = CreatePopupMenu();
            if (!ReadExItems(in, popup, depth + 1)) {
                DestroyMenu(popup);
                return false;
            }
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = popup;
        }
        // Inserting by position at the current count adds the item at the end.
        InsertMenuItem(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
        if (resInfo & 0x80)
            return true;
    }
}

HMENU Load(const BYTE* data, size_t size)
{
    TemplateReader in(data, size);
    WORD version, offset;
    if (!in.Word(version) || !in.Word(offset))
        return nullptr;
    HMENU menu = CreateMenu();
    // Stays false for any version other than 0 or 1, so such a template gives null.
    bool ok = false;
    if (version == 0) {
        in.Skip(offset);
        ok = ReadItems(in, menu, 0);
    } else if (version == 1) {
        // The offset counts from the end of the header's two words and covers the help id.
        in.Skip(offset);
        ok = ReadExItems(in, menu, 0);
    }
    if (!ok) {
        // Also frees the sub-menus already attached to it.
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

} // namespace

HMENU LoadMenuIndirect(const void* menuTemplate)
{
    if (!menuTemplate)
        return nullptr;
    // Without a size, trust the template's own end marks.
    return Load(static_cast<const BYTE*>(menuTemplate), static_cast<size_t>(-1) / 2);
}

HMENU LoadMenu(HINSTANCE instance, LPCWSTR name)
{
    HRSRC res = FindResource(instance, name, RT_MENU);
    if (!res)
        return nullptr;
    HGLOBAL data = LoadResource(instance, res);
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes)
        return nullptr;
    // The resource's size bounds the reader, so a template cut short gives null. The menu is built
    // from copies of the data.
    return Load(static_cast<const BYTE*>(bytes), SizeofResource(instance, res));
}
