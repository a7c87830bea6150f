// The version block: nested nodes of { WORD length, WORD value length, WORD type, UTF-16 key, value,
// children }, each part aligned to 4 bytes from the block's start. GetFileVersionInfo appends a table
// of wide-character copies of the text values, because callers read them as wchar_t.

#include "ResourceRegistry.h"

#include <platform/resources.h>
#include <platform/system.h>
#include <platform/textcodec.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Marks the start of the appended table, so that VerQueryValue can recognise a block made by
// BuildCopy.
constexpr DWORD kWideMagic = 0x49565751; // "QWVI"

// Rounds up to a multiple of 4: 5 becomes 8 and 8 stays 8.
DWORD Align4(DWORD n)
{
    return (n + 3u) & ~3u;
}

WORD Word(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// One node's header, decoded. The offsets count from the start of the whole block, not from the
// node, and valueBytes is already cut to the node's end.
struct Node
{
    DWORD offset = 0;
    DWORD length = 0;
    WORD valueLength = 0;
    WORD type = 0;
    std::u16string key;
    DWORD valueOffset = 0;
    DWORD valueBytes = 0;
    DWORD childrenOffset = 0;
};

// Reads the node at `offset` of a block of `size` bytes; false when it does not fit.
bool ReadNode(const BYTE* block, DWORD size, DWORD offset, Node& node)
{
    if (offset + 6 > size)
        return false;
    node.offset = offset;
    node.length = Word(block + offset);
    node.valueLength = Word(block + offset + 2);
    node.type = Word(block + offset + 4);
    // A length below 6 could not even cover the header, and would let Children step forward by
    // nothing.
    if (node.length < 6 || offset + node.length > size)
        return false;
    DWORD end = offset + node.length;
    DWORD p = offset + 6;
    node.key.clear();
    while (true) {
        // The key's terminator must lie inside the node, otherwise the node is rejected.
        if (p + 2 > end)
            return false;
        char16_t unit = static_cast<char16_t>(Word(block + p));
        p += 2;
        if (unit == 0)
            break;
        node.key.push_back(unit);
    }
    p = Align4(p);
    node.valueOffset = p;
    // Text values give their length in UTF-16 units, others in bytes: 5 means 10 bytes for type 1
    // and 5 bytes otherwise.
    node.valueBytes = node.type == 1 ? node.valueLength * 2u : node.valueLength;
    // A value that claims more than the node holds is cut, not refused: with the end at 100 and
    // the value at 96, 10 bytes become 4. Padding may already have moved the offset past the end,
    // which gives 0.
    if (node.valueOffset + node.valueBytes > end)
        node.valueBytes = end > node.valueOffset ? end - node.valueOffset : 0;
    node.childrenOffset = Align4(node.valueOffset + node.valueBytes);
    return true;
}

// Reads the nodes that follow the parent's value until the parent ends or one does not fit; those
// read before it are kept. The parent's end serves as the size limit, so a child cannot reach into
// the parent's neighbour.
std::vector<Node> Children(const BYTE* block, DWORD size, const Node& parent)
{
    std::vector<Node> children;
    DWORD end = parent.offset + parent.length;
    DWORD p = parent.childrenOffset;
    while (p + 6 <= end) {
        Node child;
        if (!ReadNode(block, end, p, child))
            break;
        children.push_back(child);
        p = Align4(p + child.length);
    }
    return children;
}

// Stops at the first zero unit or at the value's end, so a value without a terminator works as
// well.
std::wstring TextValue(const BYTE* block, const Node& node)
{
    std::u16string units;
    for (DWORD i = 0; i + 1 < node.valueBytes; i += 2) {
        char16_t unit = static_cast<char16_t>(Word(block + node.valueOffset + i));
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return platform::WideFromUtf16(units);
}

// Walks the tree from the node down and pairs each non-empty text with its value offset. That
// offset is the key by which VerQueryValue finds the wide copy.
void CollectTexts(const BYTE* block, DWORD size, const Node& node,
                  std::vector<std::pair<DWORD, std::wstring>>& out)
{
    if (node.type == 1 && node.valueBytes > 0)
        out.emplace_back(node.valueOffset, TextValue(block, node));
    for (const Node& child : Children(block, size, node))
        CollectTexts(block, size, child, out);
}

struct VersionData
{
    const BYTE* raw = nullptr;
    DWORD rawSize = 0;
};

bool FindVersion(LPCWSTR fileName, VersionData& data)
{
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    HINSTANCE module = platform::res::ResourceRegistry::Instance().FindByFile(fileName);
    if (!module) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    const platform::ResourceEntry* entry =
        platform::res::FindEntry(module, RT_VERSION, MAKEINTRESOURCE(VS_VERSION_INFO), 0xFFFF);
    if (!entry) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return false;
    }
    Node root;
    if (!ReadNode(entry->data, entry->size, 0, root)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    data.raw = entry->data;
    // The size comes from the root's own length, not from the resource entry. VerQueryValue reads
    // the same length from the block and so computes the same place for the table.
    data.rawSize = root.length;
    return true;
}

// The raw block followed by: magic, count, { value offset, wide offset } per text, the wide texts.
std::vector<BYTE> BuildCopy(const VersionData& data)
{
    Node root;
    // The result needs no check, because FindVersion has already read this root and rawSize is its
    // length.
    ReadNode(data.raw, data.rawSize, 0, root);
    std::vector<std::pair<DWORD, std::wstring>> texts;
    CollectTexts(data.raw, data.rawSize, root, texts);
    // A raw size of 90 with two texts puts the table at 92; its 8 bytes of header and 16 of
    // offsets end at 116, and the wide texts start at 120.
    DWORD tableOffset = Align4(data.rawSize);
    DWORD wideOffset = tableOffset + 8 + static_cast<DWORD>(texts.size()) * 8;
    // Rounded to 8 so that, in a suitably aligned buffer, the texts can be read directly as
    // wchar_t.
    wideOffset = (wideOffset + 7u) & ~7u;
    std::vector<BYTE> out(wideOffset, 0);
    std::memcpy(out.data(), data.raw, data.rawSize);
    DWORD count = static_cast<DWORD>(texts.size());
    std::memcpy(&out[tableOffset], &kWideMagic, 4);
    std::memcpy(&out[tableOffset + 4], &count, 4);
    for (size_t i = 0; i < texts.size(); ++i) {
        // The text's offset is the size before growing. The bytes are written after the resize,
        // which may move the vector's storage.
        DWORD at = static_cast<DWORD>(out.size());
        std::memcpy(&out[tableOffset + 8 + i * 8], &texts[i].first, 4);
        std::memcpy(&out[tableOffset + 12 + i * 8], &at, 4);
        size_t bytes = (texts[i].second.size() + 1) * sizeof(wchar_t);
        out.resize(out.size() + bytes, 0);
        std::memcpy(&out[at], texts[i].second.c_str(), bytes);
    }
    return out;
}

// Ignores case for the letters a to z only, so "FILEVERSION" finds the key "FileVersion".
bool SameKey(const std::u16string& key, std::wstring_view part)
{
    std::wstring wide = platform::WideFromUtf16(key);
    if (wide.size() != part.size())
        return false;
    for (size_t i = 0; i < wide.size(); ++i) {
        wchar_t a = wide[i], b = part[i];
        if (a >= L'a' && a <= L'z')
            a = static_cast<wchar_t>(a - 32);
        if (b >= L'a' && b <= L'z')
            b = static_cast<wchar_t>(b - 32);
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

DWORD GetFileVersionInfoSize(LPCWSTR fileName, LPDWORD handle)
{
    if (handle)
        *handle = 0;
    VersionData data;
    if (!FindVersion(fileName, data))
        return 0;
    // Builds the whole copy just to measure it, so the size is exactly what GetFileVersionInfo
    // will require.
    return static_cast<DWORD>(BuildCopy(data).size());
}

BOOL GetFileVersionInfo(LPCWSTR fileName, DWORD handle, DWORD length, LPVOID out)
{
    VersionData data;
    if (!out || !FindVersion(fileName, data))
        return FALSE;
    std::vector<BYTE> copy = BuildCopy(data);
    if (length < copy.size()) {
        // A cut block would send VerQueryValue past the buffer's end.
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(out, copy.data(), copy.size());
    return TRUE;
}

// The block must be one filled by GetFileVersionInfo, because texts are taken from the table
// behind the raw data. The results point into that block and last only as long as the caller keeps
// it.
BOOL VerQueryValue(LPCVOID blockPointer, LPCWSTR subBlock, LPVOID* buffer, UINT* length)
{
    if (buffer)
        *buffer = nullptr;
    if (length)
        *length = 0;
    if (!blockPointer || !subBlock || !buffer)
        return FALSE;
    const BYTE* block = static_cast<const BYTE*>(blockPointer);
    DWORD rawSize = Word(block);
    Node node;
    if (!ReadNode(block, rawSize, 0, node))
        return FALSE;
    std::wstring_view path(subBlock);
    size_t p = 0;
    while (p < path.size()) {
        // Separators are skipped one by one, so a path of just a backslash stays at the root and
        // gives its value. "\StringFileInfo\040904B0\ProductName" goes down three levels.
        if (path[p] == L'\\') {
            ++p;
            continue;
        }
        size_t next = path.find(L'\\', p);
        std::wstring_view part =
            path.substr(p, next == std::wstring_view::npos ? std::wstring_view::npos : next - p);
        p = next == std::wstring_view::npos ? path.size() : next;
        bool found = false;
        for (const Node& child : Children(block, rawSize, node)) {
            if (SameKey(child.key, part)) {
                node = child;
                found = true;
                break;
            }
        }
        if (!found) {
            SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
            return FALSE;
        }
    }
    if (node.valueBytes == 0 && node.type != 1)
        return FALSE;
    // Binary values are returned in place with their length in bytes, while texts below report
    // characters including the terminator.
    if (node.type != 1) {
        *buffer = const_cast<BYTE*>(block + node.valueOffset);
        if (length)
            *length = node.valueBytes;
        return TRUE;
    }
    // Text: the wide copy behind the block.
    DWORD tableOffset = Align4(rawSize);
    DWORD magic = 0, count = 0;
    std::memcpy(&magic, block + tableOffset, 4);
    if (magic != kWideMagic)
        return FALSE;
    std::memcpy(&count, block + tableOffset + 4, 4);
    for (DWORD i = 0; i < count; ++i) {
        DWORD valueOffset = 0, wideOffset = 0;
        std::memcpy(&valueOffset, block + tableOffset + 8 + i * 8, 4);
        std::memcpy(&wideOffset, block + tableOffset + 12 + i * 8, 4);
        // Both sides read the same raw nodes, so the offsets agree exactly and no key needs
        // comparing again.
        if (valueOffset == node.valueOffset) {
            auto* text = reinterpret_cast<wchar_t*>(const_cast<BYTE*>(block + wideOffset));
            *buffer = text;
            // The text "1.0" gives a length of 4.
            if (length)
                *length = static_cast<UINT>(std::wcslen(text) + 1);
            return TRUE;
        }
    }
    return FALSE;
}
