/*
 * Turns settings text into a tree of keys and values, and a tree back into text. ParseSettingsText
 * goes line by line: a bracketed line chooses the current key, the value lines below it are
 * collected there, and BuildTree then moves everything into SettingsKey objects. A malformed line
 * is skipped and reading goes on with the next. FormatSettingsText walks the tree and writes the
 * line forms that the parser reads. Both directions share one set of % escapes, which keeps quotes
 * and line breaks inside names and texts from being taken for the format's own.
 */
#include "SettingsTextFormat.h"

#include <platform/registry.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

namespace platform::settings {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// Takes both letter cases, although the writer uses capitals only. -1 marks a character that is no
// hex digit.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Surrogates (0xD800 to 0xDFFF) have no UTF-8 form, so they are ruled out along with codes past
// 0x10FFFF.
bool IsScalar(std::uint32_t code)
{
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// Expects a code that passed IsScalar. 0xE9 takes two bytes: 0xC0 | 3 and 0x80 | 0x29, which is C3
// A9.
void AppendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// One strictly formed UTF-8 sequence at text[pos]; advances pos.
std::optional<std::uint32_t> ReadUtf8(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    int extra;
    std::uint32_t code;
    std::uint32_t least;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // least is the smallest code that needs this length. It exposes overlong forms: C0 80
        // decodes to 0, below 0x80, and is refused further down.
        extra = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // pos + extra is the index of the sequence's last byte, so a sequence cut off by the end of
    // the text is refused before it is read.
    if (pos + extra >= text.size())
        return std::nullopt;
    for (int i = 1; i <= extra; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        if ((c & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (c & 0x3F);
    }
    if (code < least || !IsScalar(code))
        return std::nullopt;
    // Moves only on success; after a failure pos still points at the lead byte.
    pos += extra + 1;
    return code;
}

void AppendEscaped(std::string& out, std::wstring_view text)
{
    for (wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        // The codes taken here are at most 0x7F, so two digits are enough: a line feed becomes
        // %0A, a quote %22 and the percent sign itself %25.
        if (code < 0x20 || code == 0x7F || c == L'%' || c == L'"') {
            out.push_back('%');
            out.push_back(kHexDigits[code >> 4]);
            out.push_back(kHexDigits[code & 0xF]);
        } else if (IsScalar(code)) {
            AppendUtf8(out, code);
        } else {
            // A code with no UTF-8 form is written as its number, so a lone 0xD800 becomes %{D800}
            // and reads back unchanged. Eight digits with the signs and terminator take 12 of the
            // 16 characters.
            char buf[16];
            std::snprintf(buf, sizeof buf, "%%{%X}", static_cast<unsigned>(code));
            out += buf;
        }
    }
}

// Reads escaped text up to the end of the view; nullopt when it is malformed.
std::optional<std::wstring> Unescape(std::string_view text)
{
    std::wstring out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '%') {
            if (pos + 1 < text.size() && text[pos + 1] == '{') {
                const std::size_t close = text.find('}', pos + 2);
                // One to eight digits are allowed, so the shifts below cannot push bits out of 32.
                // In %{D800} at position 0 the brace closes at 6, which leaves 4 digits.
                if (close == std::string_view::npos || close == pos + 2 || close - pos - 2 > 8)
                    return std::nullopt;
                std::uint32_t code = 0;
                for (std::size_t i = pos + 2; i < close; ++i) {
                    const int h = HexValue(text[i]);
                    if (h < 0)
                        return std::nullopt;
                    code = (code << 4) | static_cast<std::uint32_t>(h);
                }
                out.push_back(static_cast<wchar_t>(code));
                pos = close + 1;
            } else {
                if (pos + 2 >= text.size())
                    return std::nullopt;
                const int hi = HexValue(text[pos + 1]);
                const int lo = HexValue(text[pos + 2]);
                if (hi < 0 || lo < 0)
                    return std::nullopt;
                // %25 gives 2 * 16 + 5 = 37, the percent sign.
                out.push_back(static_cast<wchar_t>(hi * 16 + lo));
                pos += 3;
            }
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"') {
            // The writer escapes these characters, so a bare one means the text is damaged.
            return std::nullopt;
        } else {
            const auto code = ReadUtf8(text, pos);
            if (!code)
                return std::nullopt;
            out.push_back(static_cast<wchar_t>(*code));
        }
    }
    return out;
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // A carriage return is dropped at the end only, so lines ending in CR LF read like those
    // ending in LF.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ConsumePrefix(std::string_view& s, std::string_view prefix)
{
    // substr stops at the end of a shorter string, which then simply fails to match. s is left
    // alone on failure, so callers can try one prefix after another.
    if (s.substr(0, prefix.size()) != prefix)
        return false;
    s.remove_prefix(prefix.size());
    return true;
}

std::optional<std::uint32_t> ParseDecimal(std::string_view s)
{
    // Ten digits hold the largest 32-bit number, 4294967295, and can never overflow the 64-bit
    // sum, so one range check at the end is enough.
    if (s.empty() || s.size() > 10)
        return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFu)
        return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

std::optional<std::vector<BYTE>> ParseHex(std::string_view s)
{
    // An even length makes s[i + 1] valid in the loop. An empty string passes and gives a value
    // without data.
    if (s.size() % 2 != 0)
        return std::nullopt;
    std::vector<BYTE> out;
    out.reserve(s.size() / 2);
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int hi = HexValue(s[i]);
        const int lo = HexValue(s[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return out;
}

std::vector<BYTE> BytesOfText(std::wstring_view text)
{
    // One more character of zeros is the terminator, which the file doesn't show. "ab" takes 12
    // bytes where wchar_t has 4, the last four of them zero.
    std::vector<BYTE> out((text.size() + 1) * sizeof(wchar_t), 0);
    std::memcpy(out.data(), text.data(), text.size() * sizeof(wchar_t));
    return out;
}

// The path of a key line, or nullopt when it is malformed. An empty path is the root.
std::optional<std::vector<std::wstring>> ParseKeyLine(std::string_view line)
{
    if (line.size() < 2 || line.back() != ']')
        return std::nullopt;
    // Unescaping comes before the split, so a backslash written as %5C separates keys just like a
    // plain one.
    const auto path = Unescape(line.substr(1, line.size() - 2));
    if (!path)
        return std::nullopt;
    std::vector<std::wstring> parts;
    if (path->empty())
        return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t sep = path->find(L'\\', start);
        std::wstring part = path->substr(start, sep == std::wstring::npos ? std::wstring::npos : sep - start);
        // A leading, trailing or doubled backslash gives an empty name, which makes the whole line
        // malformed.
        if (part.empty())
            return std::nullopt;
        parts.push_back(std::move(part));
        // This limit also bounds the recursion in BuildTree.
        if (parts.size() > kMaxKeyDepth)
            return std::nullopt;
        if (sep == std::wstring::npos)
            return parts;
        start = sep + 1;
    }
}

struct ParsedValue
{
    std::wstring name;
    // Has no initial value: the branches of ParseValueLine that accept a value must set it.
    DWORD type;
    std::vector<BYTE> data;
};

std::optional<ParsedValue> ParseValueLine(std::string_view line)
{
    ParsedValue value;
    if (ConsumePrefix(line, "@")) {
        // The unnamed value.
    } else if (ConsumePrefix(line, "\"")) {
        // The first quote is the closing one, because a quote inside a name is written as %22.
        const std::size_t close = line.find('"');
        if (close == std::string_view::npos)
            return std::nullopt;
        auto name = Unescape(line.substr(0, close));
        if (!name)
            return std::nullopt;
        value.name = std::move(*name);
        line.remove_prefix(close + 1);
    } else {
        return std::nullopt;
    }
    line = TrimBlanks(line);
    if (!ConsumePrefix(line, "="))
        return std::nullopt;
    line = TrimBlanks(line);

    if (ConsumePrefix(line, "text:\"")) {
        // The text runs to the line's last quote; a bare quote before that makes Unescape fail.
        if (line.empty() || line.back() != '"')
            return std::nullopt;
        const auto text = Unescape(line.substr(0, line.size() - 1));
        if (!text)
            return std::nullopt;
        value.type = REG_SZ;
        value.data = BytesOfText(*text);
    } else if (ConsumePrefix(line, "number:")) {
        const auto number = ParseDecimal(line);
        if (!number)
            return std::nullopt;
        value.type = REG_DWORD;
        // Stored with the lowest byte first, whatever the machine's own order: 258 becomes 02 01
        // 00 00. AppendValue puts the number together again from the highest byte down.
        value.data.resize(4);
        for (int i = 0; i < 4; ++i)
            value.data[i] = static_cast<BYTE>(*number >> (8 * i));
    } else if (ConsumePrefix(line, "binary:")) {
        auto bytes = ParseHex(line);
        if (!bytes)
            return std::nullopt;
        value.type = REG_BINARY;
        value.data = std::move(*bytes);
    } else if (ConsumePrefix(line, "bytes(")) {
        // The general form carries the type as a number, followed by the bytes in hex, and so can
        // hold what the three named forms cannot.
        const std::size_t close = line.find("):");
        if (close == std::string_view::npos)
            return std::nullopt;
        const auto type = ParseDecimal(line.substr(0, close));
        auto bytes = ParseHex(line.substr(close + 2));
        if (!type || !bytes)
            return std::nullopt;
        value.type = *type;
        value.data = std::move(*bytes);
    } else {
        return std::nullopt;
    }
    return value;
}

// Text values that end with their one terminator are written as text; anything else keeps its bytes.
std::optional<std::wstring> TextOfBytes(const std::vector<BYTE>& data)
{
    if (data.size() < sizeof(wchar_t) || data.size() % sizeof(wchar_t) != 0)
        return std::nullopt;
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), data.size());
    if (text.back() != L'\0')
        return std::nullopt;
    // Drops just the last terminator, the one BytesOfText adds on reading. Text ending in two
    // keeps the first, written as %00, so the bytes come back the same.
    text.pop_back();
    return text;
}

void AppendHex(std::string& out, const std::vector<BYTE>& data)
{
    for (BYTE b : data) {
        out.push_back(kHexDigits[b >> 4]);
        out.push_back(kHexDigits[b & 0xF]);
    }
}

void AppendValue(std::string& out, const SettingsValue& value)
{
    if (value.name.empty()) {
        out += '@';
    } else {
        out += '"';
        AppendEscaped(out, value.name);
        out += '"';
    }
    out += " = ";
    std::optional<std::wstring> text;
    // Text that TextOfBytes refuses, like a REG_DWORD that is not four bytes long, falls through
    // to the bytes form, so its exact length survives.
    if (value.type == REG_SZ && (text = TextOfBytes(value.data))) {
        out += "text:\"";
        AppendEscaped(out, *text);
        out += '"';
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        std::uint32_t n = 0;
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | value.data[i];
        out += "number:" + std::to_string(n);
    } else if (value.type == REG_BINARY) {
        out += "binary:";
        AppendHex(out, value.data);
    } else {
        out += "bytes(" + std::to_string(value.type) + "):";
        AppendHex(out, value.data);
    }
    out += '\n';
}

// A key with neither values nor subkeys still gets a line, as nothing else in the file would bring
// it back. The root needs none, since the parser always starts with one.
void AppendKeyLines(std::string& out, const SettingsKey& key, const std::wstring& path, bool isRoot)
{
    // A key with subkeys and no values is implied by its subkeys' lines.
    if (!key.Values().empty() || (!isRoot && key.SubKeys().empty())) {
        out += '[';
        AppendEscaped(out, path);
        out += "]\n";
        for (const SettingsValue& value : key.Values())
            AppendValue(out, value);
    }
}

// Keys in depth-first order, each before its subkeys, walked without recursion (a deep tree must not
// run out of stack).
void AppendTree(std::string& out, const SettingsKey& root)
{
    struct Step
    {
        const SettingsKey* key;
        std::size_t next; // the subkey to visit next
        // The length of path where this key's own name ends; cutting back to it removes what
        // deeper keys appended.
        std::size_t pathLength;
    };
    std::wstring path;
    std::vector<Step> steps{{&root, 0, 0}};
    AppendKeyLines(out, root, path, true);
    while (!steps.empty()) {
        // This reference must not be used after the push_back below, which may move the steps.
        Step& top = steps.back();
        if (top.next == top.key->SubKeys().size()) {
            path.resize(top.pathLength);
            steps.pop_back();
            continue;
        }
        const SettingsKey& sub = top.key->SubKeys()[top.next++];
        path.resize(top.pathLength);
        // With only the root on the stack the name starts the path, so there is no separator:
        // first "A", then "A\B" for its subkey.
        if (steps.size() > 1)
            path += L'\\';
        path += sub.Name();
        AppendKeyLines(out, sub, path, false);
        steps.push_back({&sub, 0, path.size()});
    }
}

} // namespace

namespace {

// The keys as they are read, before they become a tree of SettingsKey: subkeys found by a hash of their
// folded names, so that a file of many keys in any order reads in linear time.
struct ParsedKey
{
    std::wstring name;
    // Holds indexes rather than pointers because the key list moves its elements as it grows.
    std::unordered_map<std::wstring, std::size_t> children; // folded name to index in the key list
    std::vector<ParsedValue> values;
};

// Moves the values' data out of keys, so it can run only once for a parsed file. The list must not
// grow meanwhile, as parsed refers into it.
void BuildTree(std::vector<ParsedKey>& keys, std::size_t index, SettingsKey& into)
{
    ParsedKey& parsed = keys[index];
    for (ParsedValue& value : parsed.values)
        into.SetValue(value.name, value.type, std::move(value.data));
    // The hash map has no useful order, so its entries are copied out and sorted by folded name.
    std::vector<std::pair<std::wstring, std::size_t>> children(parsed.children.begin(), parsed.children.end());
    std::sort(children.begin(), children.end());
    // In sorted order every subkey goes to the end; only then are references to them stable.
    for (const auto& child : children)
        into.AddSubKey(keys[child.second].name);
    // Relies on AddSubKey handing back the key that the loop above added.
    for (const auto& child : children)
        BuildTree(keys, child.second, into.AddSubKey(keys[child.second].name)); // at most kMaxKeyDepth deep
}

} // namespace

SettingsKey ParseSettingsText(std::string_view text)
{
    std::vector<ParsedKey> keys(1); // the root first
    std::size_t current = 0;
    bool inKey = false;
    while (!text.empty()) {
        // A last line without its line feed is dropped, because it could still look whole:
        // "number:123" cut to "number:12" would read as a wrong number.
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            break; // cut short
        const std::string_view line = TrimBlanks(text.substr(0, end));
        text.remove_prefix(end + 1);

        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const auto path = ParseKeyLine(line);
            // Cleared before the result is looked at, so values below a malformed key line are
            // dropped instead of landing in the key before it.
            inKey = false;
            if (path) {
                current = 0;
                for (const std::wstring& part : *path) {
                    // keys.size() is the index that push_back gives a new key. Names that fold
                    // alike share one entry, which keeps the spelling met first.
                    const auto [it, isNew] = keys[current].children.try_emplace(FoldName(part), keys.size());
                    if (isNew)
                        keys.push_back(ParsedKey{part, {}, {}});
                    current = it->second;
                }
                inKey = true;
            }
            continue;
        }
        // Value lines ahead of the first key line belong to no key; even the root's values need
        // its "[]" line.
        if (!inKey)
            continue;
        if (auto value = ParseValueLine(line))
            keys[current].values.push_back(std::move(*value));
    }
    SettingsKey root;
    BuildTree(keys, 0, root);
    return root;
}

std::string FormatSettingsText(const SettingsKey& root)
{
    // Starts with '#', so the parser passes over it.
    std::string out = "# Quiltra settings. Written by the program; each change replaces the whole file.\n";
    AppendTree(out, root);
    return out;
}

} // namespace platform::settings
