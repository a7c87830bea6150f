/*
 * Decodes a binary dialog template, in the older or the extended layout, into a DialogTemplate.
 * ReadDialogTemplate walks the bytes once through a Reader, which checks the remaining size before
 * each read, so a template cut short ends in false. The fields have no markers of their own, so
 * the reads must follow the exact order and widths of the layout. Alignment is counted from the
 * start of the data.
 */
#include "DialogTemplate.h"

#include <cstring>

namespace platform::dialogs {

namespace {

class Reader
{
public:
    Reader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    template <class T> bool Read(T& v)
    {
        if (m_pos + sizeof(T) > m_size)
            return false;
        // Copied byte by byte because a field may lie at an address not aligned for its type.
        std::memcpy(&v, m_data + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return true;
    }
    // Reads 16-bit units whatever the size of wchar_t, up to a zero that is consumed but not
    // stored.
    bool Text(std::wstring& s)
    {
        s.clear();
        for (;;) {
            WORD c;
            if (!Read(c))
                return false;
            if (!c)
                return true;
            s.push_back(static_cast<wchar_t>(c));
        }
    }
    // The first word picks the form: 0xFFFF is followed by a number, 0 means no name, and anything
    // else is already the first character of a text. So FFFF 0080 is ordinal 0x80, and 004F 004B
    // 0000 is "OK".
    bool Name(TemplateName& n)
    {
        WORD first;
        if (!Read(first))
            return false;
        if (first == 0xFFFF)
            return Read(n.ordinal);
        if (first == 0)
            return true;
        n.text.push_back(static_cast<wchar_t>(first));
        std::wstring rest;
        if (!Text(rest))
            return false;
        n.text += rest;
        return true;
    }
    bool Bytes(size_t n, std::vector<BYTE>& out)
    {
        if (m_pos + n > m_size)
            return false;
        out.assign(m_data + m_pos, m_data + m_pos + n);
        m_pos += n;
        return true;
    }
    // Rounds up to a multiple of 4: 13 becomes 16 and 16 stays. This may pass the end of the data,
    // in which case the next read fails.
    void Align4() { m_pos = (m_pos + 3) & ~size_t(3); }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace

const wchar_t* StandardClassName(WORD ordinal)
{
    switch (ordinal) {
    case 0x80:
        return L"Button";
    case 0x81:
        return L"Edit";
    case 0x82:
        return L"Static";
    case 0x83:
        return L"ListBox";
    case 0x84:
        return L"ScrollBar";
    case 0x85:
        return L"ComboBox";
    default:
        return nullptr;
    }
}

// Fills `t` as it goes and appends to its items, so pass a fresh one and ignore its contents after
// false.
bool ReadDialogTemplate(const void* data, size_t size, DialogTemplate& t)
{
    Reader in(static_cast<const BYTE*>(data), size);
    WORD first, second;
    if (!in.Read(first) || !in.Read(second))
        return false;
    WORD count = 0;
    // The extended layout opens with the words 1 and 0xFFFF. In the older one the same two words
    // are the halves of the style: 0x0040 and 0x80C8 make 0x80C80040.
    t.extended = first == 1 && second == 0xFFFF;
    if (t.extended) {
        if (!in.Read(t.helpId) || !in.Read(t.exStyle) || !in.Read(t.style))
            return false;
    } else {
        t.style = static_cast<DWORD>(first) | (static_cast<DWORD>(second) << 16);
        if (!in.Read(t.exStyle))
            return false;
    }
    if (!in.Read(count) || !in.Read(t.x) || !in.Read(t.y) || !in.Read(t.cx) || !in.Read(t.cy))
        return false;
    if (!in.Name(t.menu) || !in.Name(t.windowClass) || !in.Text(t.caption))
        return false;
    // The font fields are present only with this style bit; reading them without it would eat into
    // the first item.
    if (t.style & DS_SETFONT) {
        t.hasFont = true;
        if (!in.Read(t.pointSize))
            return false;
        if (t.extended && (!in.Read(t.weight) || !in.Read(t.italic) || !in.Read(t.charset)))
            return false;
        if (!in.Text(t.face))
            return false;
    }
    for (WORD i = 0; i < count; ++i) {
        in.Align4();
        DialogItemTemplate item;
        // The two layouts store the styles in opposite order, and only the extended one has a help
        // id.
        if (t.extended) {
            if (!in.Read(item.helpId) || !in.Read(item.exStyle) || !in.Read(item.style))
                return false;
        } else if (!in.Read(item.style) || !in.Read(item.exStyle)) {
            return false;
        }
        if (!in.Read(item.x) || !in.Read(item.y) || !in.Read(item.cx) || !in.Read(item.cy))
            return false;
        if (t.extended) {
            if (!in.Read(item.id))
                return false;
        } else {
            // The older layout holds the id in 16 bits, the extended one in 32.
            WORD id;
            if (!in.Read(id))
                return false;
            item.id = id;
        }
        if (!in.Name(item.windowClass) || !in.Name(item.title))
            return false;
        WORD extra;
        if (!in.Read(extra))
            return false;
        if (extra) {
            // The size counts the creation data alone; in the older layout the data starts on a
            // DWORD boundary.
            if (!t.extended)
                in.Align4();
            if (!in.Bytes(extra, item.data))
                return false;
        }
        t.items.push_back(std::move(item));
    }
    return true;
}

} // namespace platform::dialogs
