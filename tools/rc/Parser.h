#pragma once
// Turns the tokens of a script into compiled resources in the platform's binary layouts.
// The parser is split by resource kind over Parser*.cpp.

#include "ByteWriter.h"
#include "Preprocessor.h"
#include "Resource.h"
#include "Token.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace rc {

class Parser
{
public:
    Parser(const std::vector<Token>& tokens, const Preprocessor& preprocessor);

    // Throws RcError.
    std::vector<Resource> Parse();
    // Files named by the script (bitmaps, icons, raw data).
    const std::set<std::string>& FileDependencies() const { return m_files; }

private:
    // Tokens.
    const Token& Peek(size_t ahead = 0) const;
    const Token& Next();
    bool AtEnd() const;
    bool IsKeyword(const Token& t, const wchar_t* keyword) const;
    bool PeekKeyword(const wchar_t* keyword) const { return IsKeyword(Peek(), keyword); }
    bool PeekPunct(const wchar_t* p) const;
    bool AcceptPunct(const wchar_t* p);
    void ExpectPunct(const wchar_t* p, const char* what);
    void ExpectComma() { ExpectPunct(L",", "','"); }
    bool AcceptComma() { return AcceptPunct(L","); }
    bool AtBegin() const;
    Token ExpectBegin(const Token& owner); // returns the BEGIN, where an unclosed block is reported
    bool AcceptEnd();
    [[noreturn]] void Fail(const Token& at, const std::string& message) const;
    [[noreturn]] void FailHere(const std::string& message) const;
    std::string Describe(const Token& t) const;

    // Values.
    long long Number();
    long long NumberValue(const Token& identifier) const;
    // A style list: terms joined by '|', where "NOT term" removes bits from `defaults`.
    std::uint32_t Style(std::uint32_t defaults);
    std::wstring String();
    ResourceId NameOrNumber();
    std::string FileName(const Token& statement);
    std::vector<std::uint8_t> ReadFile(const std::string& name, const Token& statement);

    // Resource kinds.
    void Statement();
    void StringTable(const Token& keyword);
    void Accelerators(const Token& statement, const ResourceId& name, std::uint16_t language);
    void Menu(const Token& statement, const ResourceId& name, std::uint16_t language, bool extended);
    void MenuItems(ByteWriter& out, const Token& owner);
    void MenuExItems(ByteWriter& out, const Token& owner);
    void Dialog(const Token& statement, const ResourceId& name, std::uint16_t language, bool extended);
    void VersionInfo(const Token& statement, const ResourceId& name, std::uint16_t language);
    std::vector<std::uint8_t> VersionBlockChildren(const Token& owner);
    void Toolbar(const Token& statement, const ResourceId& name, std::uint16_t language);
    void RawData(const Token& statement, const ResourceId& type, const ResourceId& name,
                 std::uint16_t language);
    void BitmapFile(const Token& statement, const ResourceId& name, std::uint16_t language);
    void IconFile(const Token& statement, const ResourceId& name, std::uint16_t language, bool cursor);
    std::uint16_t SkipOptions(std::uint16_t language);

    void Add(ResourceId type, ResourceId name, std::uint16_t language, std::vector<std::uint8_t> data,
             const Token& statement);

    const std::vector<Token>& m_tokens;
    const Preprocessor& m_preprocessor;
    size_t m_pos = 0;
    std::uint16_t m_language = 0x0409;
    std::uint16_t m_nextImageId = 1;
    std::vector<Resource> m_resources;
    std::map<std::uint16_t, std::map<std::uint16_t, std::wstring>> m_strings; // language -> id -> text
    std::map<std::uint32_t, std::pair<std::string, int>> m_stringWhere; // (language << 16 | id) -> place
    std::set<std::string> m_files;
    // Pop-ups and version blocks inside one another; each level is a call, so they are bounded.
    int m_nesting = 0;
    class Nested
    {
    public:
        Nested(Parser& parser, const Token& at);
        ~Nested() { --m_parser.m_nesting; }

    private:
        Parser& m_parser;
    };
};

} // namespace rc
