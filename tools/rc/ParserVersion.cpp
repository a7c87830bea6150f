// VERSIONINFO: the fixed part (VS_FIXEDFILEINFO) and the nested BLOCK/VALUE nodes. Each node is
// { WORD length, WORD value length, WORD type (1 text, 0 binary), UTF-16 key, align 4, value,
// align 4, children }; a text value's length counts its UTF-16 units with the terminator, a binary
// one's its bytes.

#include "Parser.h"

#include "RcError.h"

namespace rc {

namespace {

// Builds one node in a buffer of its own, so alignment counts from the node's start. That still
// holds in the finished resource, because AppendChild and the padding before children put each
// node at a multiple of 4. For the root, 6 bytes of header and 32 of key make 38, padded to 40;
// the 52 value bytes end at 92, where the children begin.
std::vector<std::uint8_t> Node(const std::wstring& key, std::uint16_t type, std::uint16_t valueLength,
                               const std::vector<std::uint8_t>& value,
                               const std::vector<std::uint8_t>& children)
{
    ByteWriter out;
    out.Word(0);
    out.Word(valueLength);
    out.Word(type);
    out.Text(key);
    out.Align4();
    out.Bytes(value);
    // Padding is added only ahead of children, so the length of a childless node ends with its
    // value.
    if (!children.empty()) {
        out.Align4();
        out.Bytes(children);
    }
    // The first WORD was a placeholder, since the total, children included, is known only now.
    out.PatchWord(0, static_cast<std::uint32_t>(out.Size()));
    return std::move(out.Data());
}

// Pads before the new node rather than after it, so the zeros count in the parent's length but not
// in the sibling's. After a 30-byte child come two zeros, and the next child starts at 32.
void AppendChild(std::vector<std::uint8_t>& children, const std::vector<std::uint8_t>& node)
{
    while (children.size() % 4)
        children.push_back(0);
    children.insert(children.end(), node.begin(), node.end());
}

} // namespace

void Parser::VersionInfo(const Token& statement, const ResourceId& name, std::uint16_t language)
{
    // Thirteen DWORDs in the field order of VS_FIXEDFILEINFO, 52 bytes in all. An entry keeps its
    // value from here when the script has no statement for it.
    std::uint32_t fixed[13] = {0xFEEF04BD, 0x00010000, 0, 0, 0, 0, 0x3F, 0, 0x4, 0x1, 0, 0, 0};
    while (!AtBegin()) {
        if (AtEnd())
            Fail(statement, "expected BEGIN of the version block");
        const Token& option = Next();
        auto version = [&](int ms) {
            // Missing parts stay 0 and each part is cut to 16 bits: 1,2,3,4 gives 0x00010002 and
            // 0x00030004, while a lone 5 gives 0x00050000 and 0.
            long long part[4] = {0, 0, 0, 0};
            part[0] = Number();
            for (int i = 1; i < 4 && AcceptComma(); ++i)
                part[i] = Number();
            fixed[ms] = static_cast<std::uint32_t>(((part[0] & 0xFFFF) << 16) | (part[1] & 0xFFFF));
            fixed[ms + 1] = static_cast<std::uint32_t>(((part[2] & 0xFFFF) << 16) | (part[3] & 0xFFFF));
        };
        if (IsKeyword(option, L"FILEVERSION"))
            version(2);
        else if (IsKeyword(option, L"PRODUCTVERSION"))
            version(4);
        else if (IsKeyword(option, L"FILEFLAGSMASK"))
            fixed[6] = static_cast<std::uint32_t>(Number());
        else if (IsKeyword(option, L"FILEFLAGS"))
            fixed[7] = static_cast<std::uint32_t>(Number());
        else if (IsKeyword(option, L"FILEOS"))
            fixed[8] = static_cast<std::uint32_t>(Number());
        else if (IsKeyword(option, L"FILETYPE"))
            fixed[9] = static_cast<std::uint32_t>(Number());
        else if (IsKeyword(option, L"FILESUBTYPE"))
            fixed[10] = static_cast<std::uint32_t>(Number());
        else
            Fail(option, "unknown keyword " + Describe(option) + " in a version block");
    }
    const Token begin = Next();
    std::vector<std::uint8_t> children = VersionBlockChildren(begin);
    ByteWriter value;
    for (std::uint32_t v : fixed)
        value.DWord(v);
    Add(ResourceId::Number(16), name, language, Node(L"VS_VERSION_INFO", 0, 52, value.Data(), children),
        statement);
}

// Reads entries up to END and returns their nodes joined into one run of bytes. A BLOCK recurses
// first, because Node needs the finished children to work out its length.
std::vector<std::uint8_t> Parser::VersionBlockChildren(const Token& owner)
{
    std::vector<std::uint8_t> children;
    while (!AcceptEnd()) {
        if (AtEnd())
            Fail(owner, "BEGIN without matching END");
        const Token entry = Next();
        if (IsKeyword(entry, L"BLOCK")) {
            std::wstring key = String();
            const Token begin = ExpectBegin(entry);
            Nested nested(*this, entry);
            AppendChild(children, Node(key, 1, 0, {}, VersionBlockChildren(begin)));
        } else if (IsKeyword(entry, L"VALUE")) {
            std::wstring key = String();
            ByteWriter value;
            bool text = false;
            std::uint32_t units = 0;
            while (AcceptComma()) {
                const Token& t = Peek();
                if (t.kind == TokenKind::String) {
                    std::wstring s = String();
                    value.Text(s);
                    // Each string keeps its own terminator, so "ab", "c" counts 3 + 2 = 5 units.
                    // The count is taken after conversion to UTF-16, where a character beyond
                    // U+FFFF takes two units.
                    units += static_cast<std::uint32_t>(platform::Utf16FromWide(s).size()) + 1;
                    text = true;
                } else {
                    // The suffix sets the width and has to be read before Number() moves past the
                    // token: 1 takes a WORD, 1L a DWORD.
                    bool isLong = t.kind == TokenKind::Number && t.longNumber;
                    long long n = Number();
                    if (isLong)
                        value.DWord(static_cast<std::uint32_t>(n));
                    else
                        value.Word(static_cast<std::uint32_t>(n));
                }
            }
            // The values 0x409, 1200 are binary with length 4; a VALUE without data is binary with
            // length 0.
            std::uint32_t length = text ? units : static_cast<std::uint32_t>(value.Size());
            AppendChild(children,
                        Node(key, text ? 1 : 0, static_cast<std::uint16_t>(length), value.Data(), {}));
        } else {
            Fail(entry,
                 "unknown keyword " + Describe(entry) + " in a version block (BLOCK or VALUE expected)");
        }
    }
    return children;
}

} // namespace rc
