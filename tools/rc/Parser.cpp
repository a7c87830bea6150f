/*
 * Walks the token list once and turns the script's statements into resources with binary bodies.
 * Parse calls Statement until the tokens run out; Statement reads name and type and hands over to
 * a method for that type, and those below store their result with Add. Strings are the exception:
 * StringTable only collects them, and Parse packs them into blocks after the last statement. The
 * methods share one position, moved by Next and by the Expression objects, and a current language
 * that LANGUAGE statements change for what follows. The first error throws and ends the parse.
 */
#include "Parser.h"

#include "Expression.h"
#include "RcError.h"
#include "Symbols.h"

#include <platform/textcodec.h>

#include <fstream>
#include <iterator>

namespace rc {

namespace {

// Changes ASCII letters only, so keywords and resource names compare the same under every locale.
std::wstring Upper(const std::wstring& s)
{
    std::wstring out = s;
    for (wchar_t& c : out) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - 32);
    }
    return out;
}

// Expects text already in upper case. SkipOptions passes over these words without storing
// anything.
bool IsMemoryOption(const std::wstring& upper)
{
    return upper == L"PRELOAD" || upper == L"LOADONCALL" || upper == L"MOVEABLE" || upper == L"FIXED" ||
           upper == L"PURE" || upper == L"IMPURE" || upper == L"DISCARDABLE" || upper == L"SHARED" ||
           upper == L"NONSHARED";
}

} // namespace

Parser::Parser(const std::vector<Token>& tokens, const Preprocessor& preprocessor)
    : m_tokens(tokens), m_preprocessor(preprocessor)
{
}

// ---- Tokens ----------------------------------------------------------------------------------------

const Token& Parser::Peek(size_t ahead) const
{
    // Returned for positions past the list, so looking ahead needs no bounds check.
    static const Token end;
    return m_pos + ahead < m_tokens.size() ? m_tokens[m_pos + ahead] : end;
}

const Token& Parser::Next()
{
    // At the end the position stays put and the end token is returned again on every call, so a
    // loop over Next must test for the end itself.
    const Token& t = Peek();
    if (m_pos < m_tokens.size())
        ++m_pos;
    return t;
}

bool Parser::AtEnd() const
{
    return m_pos >= m_tokens.size();
}

// The keyword must be given in upper case, as only the token's text is converted. A quoted string
// does not count as a keyword, so "END" inside a body does not close it.
bool Parser::IsKeyword(const Token& t, const wchar_t* keyword) const
{
    return t.kind == TokenKind::Identifier && Upper(t.text) == keyword;
}

bool Parser::PeekPunct(const wchar_t* p) const
{
    const Token& t = Peek();
    return t.kind == TokenKind::Punct && t.text == p;
}

bool Parser::AcceptPunct(const wchar_t* p)
{
    if (!PeekPunct(p))
        return false;
    Next();
    return true;
}

void Parser::ExpectPunct(const wchar_t* p, const char* what)
{
    if (!AcceptPunct(p))
        FailHere(std::string("expected ") + what + ", found " + Describe(Peek()));
}

bool Parser::AtBegin() const
{
    return PeekKeyword(L"BEGIN") || PeekPunct(L"{");
}

Token Parser::ExpectBegin(const Token& owner)
{
    if (!AtBegin())
        FailHere("expected BEGIN, found " + Describe(Peek()));
    return Next();
}

// False at the end of the tokens as well as before more content. Body loops therefore test AtEnd
// next; without that they would wait for an END that cannot come.
bool Parser::AcceptEnd()
{
    if (AtEnd())
        return false;
    if (PeekKeyword(L"END") || PeekPunct(L"}")) {
        Next();
        return true;
    }
    return false;
}

std::string Parser::Describe(const Token& t) const
{
    switch (t.kind) {
    case TokenKind::End:
        return "the end of the file";
    case TokenKind::String:
        return "the string \"" + platform::Utf8FromWide(t.text) + "\"";
    case TokenKind::Number:
        return "the number " + platform::Utf8FromWide(t.text);
    default:
        return "'" + platform::Utf8FromWide(t.text) + "'";
    }
}

// The end token has no place of its own, so an error there points at the last token of the script.
void Parser::Fail(const Token& at, const std::string& message) const
{
    if (at.kind == TokenKind::End && !m_tokens.empty()) {
        const Token& last = m_tokens.back();
        throw RcError(last.file ? *last.file : std::string(), last.line, message);
    }
    throw RcError(at.file ? *at.file : std::string(), at.line, message);
}

void Parser::FailHere(const std::string& message) const
{
    Fail(Peek(), message);
}

// ---- Values ----------------------------------------------------------------------------------------

long long Parser::NumberValue(const Token& identifier) const
{
    // Expression calls this for each identifier it meets. One without a built-in value throws,
    // since there is no number to go on with.
    const auto& builtins = BuiltinNumbers();
    auto it = builtins.find(identifier.text);
    if (it != builtins.end())
        return it->second;
    Fail(identifier, "undefined symbol '" + platform::Utf8FromWide(identifier.text) + "'");
}

// The expression advances m_pos itself, so parsing goes on right behind it. It stops at a token
// that cannot continue it, which is why BUTTON 100 BUTTON 101 needs no commas.
long long Parser::Number()
{
    Expression expression(m_tokens, m_pos, [this](const Token& t) { return NumberValue(t); });
    return expression.Parse();
}

// Bits named by NOT are removed last, so NOT wins wherever it stands in the list: defaults 3 with
// 4 | NOT 1 give (3 | 4) & ~1 = 6.
std::uint32_t Parser::Style(std::uint32_t defaults)
{
    std::uint32_t set = 0, clear = 0;
    Expression expression(m_tokens, m_pos, [this](const Token& t) { return NumberValue(t); });
    // ParseXor stops at '|', which lets this loop see each operand and a NOT in front of it; Parse
    // would take the '|' signs itself and fail at NOT.
    do {
        if (PeekKeyword(L"NOT")) {
            Next();
            clear |= static_cast<std::uint32_t>(expression.ParseXor());
        } else {
            set |= static_cast<std::uint32_t>(expression.ParseXor());
        }
    } while (AcceptPunct(L"|"));
    return ((defaults | set) & ~clear);
}

std::wstring Parser::String()
{
    const Token& t = Peek();
    if (t.kind != TokenKind::String)
        FailHere("expected a string, found " + Describe(t));
    std::wstring text;
    // Strings next to each other join into one, as in C: "ab" "cd" gives abcd.
    while (Peek().kind == TokenKind::String)
        text += Next().text;
    return text;
}

// Text names are stored in upper case, so Main and MAIN are the same name to Add. An identifier
// with a built-in value counts as that number, and anything but a string or another identifier is
// read as an expression whose result must fit 16 bits.
ResourceId Parser::NameOrNumber()
{
    const Token& t = Peek();
    ResourceId id;
    if (t.kind == TokenKind::String) {
        id.isNumber = false;
        id.text = Upper(Next().text);
        return id;
    }
    if (t.kind == TokenKind::Identifier && !BuiltinNumbers().count(t.text)) {
        id.isNumber = false;
        id.text = Upper(Next().text);
        return id;
    }
    long long n = Number();
    if (n < 0 || n > 0xFFFF)
        Fail(t, "resource number " + std::to_string(n) + " is outside 0 to 65535");
    id.number = static_cast<std::uint16_t>(n);
    return id;
}

// A quoted name may stand on a later line than the statement; an unquoted one must start on the
// same line, or the next statement's first word would be taken for it.
std::string Parser::FileName(const Token& statement)
{
    const Token& t = Peek();
    if (t.kind == TokenKind::String)
        return platform::Utf8FromWide(Next().text);
    if (t.kind == TokenKind::End || t.line != statement.line)
        FailHere("expected a file name");
    // An unquoted name: the tokens written together on the statement's line.
    std::wstring name = Next().text;
    // The name was split into tokens, so spaceBefore is what tells its next piece from a separate
    // word. A name with spaces in it must be quoted.
    while (!AtEnd() && Peek().line == statement.line && !Peek().spaceBefore &&
           Peek().kind != TokenKind::String)
        name += Next().text;
    return platform::Utf8FromWide(name);
}

Parser::Nested::Nested(Parser& parser, const Token& at) : m_parser(parser)
{
    // Far more than any menu or version block needs.
    constexpr int kMaxNesting = 64;
    // Tested before the count goes up: when this throws, no destructor runs to bring the count
    // down again.
    if (m_parser.m_nesting >= kMaxNesting)
        m_parser.Fail(at, "blocks nested too deeply");
    ++m_parser.m_nesting;
}

// The statement's file goes to Locate along with the name, and the statement is the place given in
// errors. The path enters m_files only after ReadScriptFile has returned.
std::vector<std::uint8_t> Parser::ReadFile(const std::string& name, const Token& statement)
{
    std::string path = m_preprocessor.Locate(name, statement.file ? *statement.file : std::string());
    if (path.empty())
        Fail(statement, "cannot find file '" + name + "'");
    const std::string bytes =
        ReadScriptFile(path, statement.file ? *statement.file : std::string(), statement.line);
    m_files.insert(path);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void Parser::Add(ResourceId type, ResourceId name, std::uint16_t language, std::vector<std::uint8_t> data,
                 const Token& statement)
{
    // Type, name and language together identify a resource, so one name in two languages is no
    // duplicate. The search must come before the moves below, which may leave the arguments empty.
    for (const Resource& r : m_resources) {
        if (r.type == type && r.name == name && r.language == language)
            Fail(statement,
                 "duplicate resource (defined before at " + r.file + ":" + std::to_string(r.line) + ")");
    }
    Resource r;
    r.type = std::move(type);
    r.name = std::move(name);
    r.language = language;
    r.data = std::move(data);
    r.file = statement.file ? *statement.file : std::string();
    r.line = statement.line;
    m_resources.push_back(std::move(r));
}

// Optional statements before a resource's body; returns the resource's language.
std::uint16_t Parser::SkipOptions(std::uint16_t language)
{
    // A LANGUAGE found here holds for this resource alone: it changes the returned value and
    // leaves m_language as it was. The first word that is no option, such as BEGIN, stays unread
    // for the caller.
    while (true) {
        const Token& t = Peek();
        if (t.kind != TokenKind::Identifier)
            return language;
        std::wstring upper = Upper(t.text);
        if (IsMemoryOption(upper)) {
            Next();
        } else if (upper == L"LANGUAGE") {
            Next();
            long long primary = Number();
            ExpectComma();
            long long sub = Number();
            // The primary language takes the low 10 bits and the sublanguage those above: LANGUAGE
            // 9, 1 gives (1 << 10) | 9 = 1033.
            language = static_cast<std::uint16_t>((sub << 10) | primary);
        } else if (upper == L"CHARACTERISTICS" || upper == L"VERSION") {
            // The value is read to get past it and then dropped.
            Next();
            Number();
        } else {
            return language;
        }
    }
}

// ---- Statements ------------------------------------------------------------------------------------

std::vector<Resource> Parser::Parse()
{
    // Every statement is read before strings are packed, because the strings of one block may come
    // from several tables. Call Parse once: a second call would append the string blocks again.
    while (!AtEnd())
        Statement();
    // String tables: block (id / 16) + 1 of 16 counted strings.
    for (const auto& [language, strings] : m_strings) {
        // Holds pointers into m_strings, which must not change while the blocks are built. String
        // 100 goes to block 100 / 16 + 1 = 7, where its index is 100 % 16 = 4.
        std::map<std::uint16_t, std::vector<const std::pair<const std::uint16_t, std::wstring>*>> blocks;
        for (const auto& entry : strings)
            blocks[static_cast<std::uint16_t>(entry.first / 16 + 1)].push_back(&entry);
        for (const auto& [block, entries] : blocks) {
            ByteWriter out;
            // All 16 places are written, since a string is found by stepping over those before it;
            // a missing one is just a zero length.
            for (int index = 0; index < 16; ++index) {
                const std::wstring* text = nullptr;
                for (const auto* e : entries) {
                    if (e->first % 16 == index)
                        text = &e->second;
                }
                // The length counts UTF-16 units, so a character that needs a surrogate pair
                // counts as 2. No terminating zero follows the text.
                std::u16string units = text ? platform::Utf16FromWide(*text) : std::u16string();
                out.Word(static_cast<std::uint32_t>(units.size()));
                for (char16_t u : units)
                    out.Word(u);
            }
            // A block gathers strings from several lines, so the place of its first entry stands
            // for the whole. The key is put together as in StringTable.
            const auto& where =
                m_stringWhere[(static_cast<std::uint32_t>(language) << 16) | entries.front()->first];
            Resource r;
            r.type = ResourceId::Number(6);
            r.name = ResourceId::Number(block);
            r.language = language;
            r.data = std::move(out.Data());
            r.file = where.first;
            r.line = where.second;
            m_resources.push_back(std::move(r));
        }
    }
    return m_resources;
}

void Parser::Statement()
{
    const Token& first = Peek();
    if (IsKeyword(first, L"LANGUAGE")) {
        Next();
        long long primary = Number();
        ExpectComma();
        long long sub = Number();
        m_language = static_cast<std::uint16_t>((sub << 10) | primary);
        return;
    }
    // STRINGTABLE and LANGUAGE have no name in front, so they must be caught before NameOrNumber
    // takes the word for a resource name.
    if (IsKeyword(first, L"STRINGTABLE")) {
        StringTable(Next());
        return;
    }
    // A name may be an expression, so '(' and '-' may open one: (100 + 1) names resource 101. A
    // negative result is refused by NameOrNumber.
    if (first.kind == TokenKind::Punct && first.text != L"(" && first.text != L"-")
        FailHere("unexpected " + Describe(first));
    if (IsKeyword(first, L"BEGIN") || IsKeyword(first, L"END"))
        FailHere("unexpected " + Describe(first) + " outside a resource");

    // Kept as the place for errors and as the line on which an unquoted file name must stand.
    const Token statement = first;
    ResourceId name = NameOrNumber();
    const Token& typeToken = Peek();
    if (typeToken.kind == TokenKind::End)
        Fail(statement, "expected a resource type after " + Describe(statement));
    // A body or punctuation right after the first word means that the word was a misspelt
    // statement and not a name: STRINGTABEL BEGIN is reported as unknown keyword 'STRINGTABEL'.
    if (IsKeyword(typeToken, L"BEGIN") || IsKeyword(typeToken, L"END") || typeToken.kind == TokenKind::Punct)
        Fail(statement, "unknown keyword " + Describe(statement));
    // Empty for a number or a quoted string, which then match no keyword and reach the last
    // branch. A type quoted as "MENU" is thus raw data under that type name, not a menu.
    std::wstring keyword = typeToken.kind == TokenKind::Identifier ? Upper(typeToken.text) : std::wstring();
    auto numbered = [&](std::uint16_t n) { return ResourceId::Number(n); };

    if (keyword == L"MENU" || keyword == L"MENUEX") {
        Next();
        Menu(statement, name, SkipOptions(m_language), keyword == L"MENUEX");
    } else if (keyword == L"DIALOG" || keyword == L"DIALOGEX") {
        Next();
        Dialog(statement, name, SkipOptions(m_language), keyword == L"DIALOGEX");
    } else if (keyword == L"ACCELERATORS") {
        Next();
        Accelerators(statement, name, SkipOptions(m_language));
    } else if (keyword == L"VERSIONINFO") {
        Next();
        VersionInfo(statement, name, SkipOptions(m_language));
    } else if (keyword == L"TOOLBAR") {
        Next();
        Toolbar(statement, name, SkipOptions(m_language));
    } else if (keyword == L"BITMAP") {
        Next();
        BitmapFile(statement, name, SkipOptions(m_language));
    } else if (keyword == L"ICON" || keyword == L"CURSOR") {
        Next();
        IconFile(statement, name, SkipOptions(m_language), keyword == L"CURSOR");
    } else if (keyword == L"RCDATA") {
        Next();
        RawData(statement, numbered(10), name, SkipOptions(m_language));
    } else if (keyword == L"HTML") {
        Next();
        RawData(statement, numbered(23), name, SkipOptions(m_language));
    } else if (keyword == L"DLGINIT") {
        Next();
        RawData(statement, numbered(240), name, SkipOptions(m_language));
    } else if (keyword == L"TEXTINCLUDE" || keyword == L"DESIGNINFO" || keyword == L"GUIDELINES") {
        // Notes of resource editors: read and dropped.
        Next();
        SkipOptions(m_language);
        const Token begin = ExpectBegin(statement);
        // ExpectBegin has taken the outer BEGIN, so the count starts at 1. Inner blocks are
        // counted too, so that their END does not stop the skipping early.
        int depth = 1;
        while (depth > 0) {
            if (AtEnd())
                Fail(begin, "BEGIN without matching END");
            if (AtBegin())
                ++depth;
            else if (PeekKeyword(L"END") || PeekPunct(L"}"))
                --depth;
            Next();
        }
    } else if (keyword == L"FONT" || keyword == L"MESSAGETABLE" || keyword == L"PLUGPLAY" ||
               keyword == L"VXD" || keyword == L"ANICURSOR" || keyword == L"ANIICON" ||
               keyword == L"MANIFEST") {
        Next();
        // These types have no body syntax of their own here; they share RawData and differ only in
        // the type number.
        std::uint16_t number = keyword == L"FONT"           ? 8
                               : keyword == L"MESSAGETABLE" ? 11
                               : keyword == L"PLUGPLAY"     ? 19
                               : keyword == L"VXD"          ? 20
                               : keyword == L"ANICURSOR"    ? 21
                               : keyword == L"ANIICON"      ? 22
                                                            : 24;
        RawData(statement, numbered(number), name, SkipOptions(m_language));
    } else {
        // A type of the program's own, by number or by name.
        ResourceId type = NameOrNumber();
        RawData(statement, type, name, SkipOptions(m_language));
    }
}

// Collects texts by language and number without making a resource. Options before BEGIN apply to
// the whole table, and the comma between number and text is optional.
void Parser::StringTable(const Token& keyword)
{
    std::uint16_t language = SkipOptions(m_language);
    const Token begin = ExpectBegin(keyword);
    while (!AcceptEnd()) {
        if (AtEnd())
            Fail(begin, "BEGIN without matching END");
        const Token& idToken = Peek();
        if (idToken.kind == TokenKind::String)
            FailHere("expected a string number, found " + Describe(idToken));
        long long id = Number();
        if (id < 0 || id > 0xFFFF)
            Fail(idToken, "string number " + std::to_string(id) + " is outside 0 to 65535");
        AcceptComma();
        std::wstring text = String();
        // Language in the upper half, string number in the lower: language 1033 and string 100
        // give 0x04090064.
        auto key = (static_cast<std::uint32_t>(language) << 16) | static_cast<std::uint32_t>(id);
        // Tables of one language share a map, so a number used again in a later table fails as
        // well; the same number in another language is allowed.
        if (m_strings[language].count(static_cast<std::uint16_t>(id))) {
            const auto& where = m_stringWhere[key];
            Fail(idToken, "duplicate string " + std::to_string(id) + " (defined before at " + where.first +
                              ":" + std::to_string(where.second) + ")");
        }
        m_strings[language][static_cast<std::uint16_t>(id)] = text;
        m_stringWhere[key] = {idToken.file ? *idToken.file : std::string(), idToken.line};
    }
}

// Reads one entry per round as key, id and options, and writes the table only after END, because
// the last entry is marked. A key may be a quoted character, ^ with a letter, or a number.
void Parser::Accelerators(const Token& statement, const ResourceId& name, std::uint16_t language)
{
    const Token begin = ExpectBegin(statement);
    struct Entry
    {
        std::uint16_t flags, key, id;
    };
    std::vector<Entry> entries;
    while (!AcceptEnd()) {
        if (AtEnd())
            Fail(begin, "BEGIN without matching END");
        const Token event = Peek();
        std::wstring text;
        long long key = 0;
        if (event.kind == TokenKind::String) {
            text = Next().text;
            // "^C" is control character 3: 'C' - '@' = 67 - 64. The accepted range '@' to '_'
            // gives 0 to 31.
            if (text.size() == 2 && text[0] == L'^') {
                wchar_t c = text[1];
                if (c >= L'a' && c <= L'z')
                    c = static_cast<wchar_t>(c - 32);
                if (c < L'@' || c > L'_')
                    Fail(event, "invalid control character in \"" + platform::Utf8FromWide(text) + "\"");
                key = c - L'@';
            } else if (text.size() == 1) {
                key = text[0];
            } else {
                Fail(event, "an accelerator key is one character or ^ and a letter");
            }
        } else {
            key = Number();
        }
        ExpectComma();
        long long id = Number();
        std::uint16_t flags = 0;
        bool virtkey = false, ascii = false;
        // Options may follow each other without commas. This keeps the loop going at one and lets
        // it stop at END or at the key of the next entry.
        auto optionAhead = [this] {
            for (const wchar_t* o : {L"VIRTKEY", L"ASCII", L"NOINVERT", L"SHIFT", L"CONTROL", L"ALT"})
                if (PeekKeyword(o))
                    return true;
            return false;
        };
        while (AcceptComma() || optionAhead()) {
            const Token& option = Next();
            std::wstring upper = Upper(option.text);
            if (option.kind != TokenKind::Identifier)
                Fail(option, "expected an accelerator option, found " + Describe(option));
            if (upper == L"VIRTKEY")
                virtkey = true;
            else if (upper == L"ASCII")
                ascii = true;
            else if (upper == L"NOINVERT")
                flags |= 0x02;
            else if (upper == L"SHIFT")
                flags |= 0x04;
            else if (upper == L"CONTROL")
                flags |= 0x08;
            else if (upper == L"ALT")
                flags |= 0x10;
            else
                Fail(option, "unknown accelerator option " + Describe(option));
        }
        // ASCII sets no bit, as it is the state without 0x01; it is noted only so that the
        // contradiction can be refused.
        if (virtkey && ascii)
            Fail(event, "an accelerator cannot be both VIRTKEY and ASCII");
        if (virtkey) {
            flags |= 0x01;
            if (!text.empty() && text[0] == L'^')
                Fail(event, "a control character cannot be a VIRTKEY");
            // Virtual key codes of letters are those of the capitals, so "c" becomes 67. A key
            // given as a number is left alone, because 0x61 is a virtual key of its own, on the
            // number pad.
            if (!text.empty() && key >= L'a' && key <= L'z')
                key -= 32;
        }
        entries.push_back({flags, static_cast<std::uint16_t>(key), static_cast<std::uint16_t>(id)});
    }
    ByteWriter out;
    for (size_t i = 0; i < entries.size(); ++i) {
        // 0x80 marks the last entry, which is how a reader finds the end of the table, as no count
        // is stored. Each entry takes 8 bytes, the closing zero word being padding.
        out.Word(entries[i].flags | (i + 1 == entries.size() ? 0x80 : 0));
        out.Word(entries[i].key);
        out.Word(entries[i].id);
        out.Word(0);
    }
    Add(ResourceId::Number(9), name, language, std::move(out.Data()), statement);
}

void Parser::Toolbar(const Token& statement, const ResourceId& name, std::uint16_t language)
{
    long long width = Number();
    ExpectComma();
    long long height = Number();
    // Options are accepted after the size as well. Statement has already read those before it, so
    // a LANGUAGE here replaces an earlier one.
    language = SkipOptions(language);
    const Token begin = ExpectBegin(statement);
    std::vector<std::uint16_t> items;
    while (!AcceptEnd()) {
        if (AtEnd())
            Fail(begin, "BEGIN without matching END");
        const Token& item = Next();
        if (IsKeyword(item, L"BUTTON"))
            items.push_back(static_cast<std::uint16_t>(Number()));
        else if (IsKeyword(item, L"SEPARATOR"))
            items.push_back(0);
        else
            Fail(item, "unknown keyword " + Describe(item) + " in a toolbar (BUTTON or SEPARATOR expected)");
    }
    // Size 16, 15 with button 100, a separator and button 101 becomes the words 1, 16, 15, 3, 100,
    // 0, 101. Separators are included in the count and stored as id 0.
    ByteWriter out;
    out.Word(1);
    out.Word(static_cast<std::uint32_t>(width));
    out.Word(static_cast<std::uint32_t>(height));
    out.Word(static_cast<std::uint32_t>(items.size()));
    for (std::uint16_t id : items)
        out.Word(id);
    Add(ResourceId::Number(241), name, language, std::move(out.Data()), statement);
}

// Without BEGIN the resource is the named file, byte for byte. Otherwise the items are packed one
// after another with no padding, so a string of odd length puts the next number at an odd offset.
void Parser::RawData(const Token& statement, const ResourceId& type, const ResourceId& name,
                     std::uint16_t language)
{
    if (!AtBegin()) {
        Add(type, name, language, ReadFile(FileName(statement), statement), statement);
        return;
    }
    const Token begin = Next();
    ByteWriter out;
    while (!AcceptEnd()) {
        if (AtEnd())
            Fail(begin, "BEGIN without matching END");
        const Token& t = Peek();
        if (t.kind == TokenKind::String) {
            Next();
            // Neither kind of string gets a terminating zero; a script that needs one has to write
            // it into the string.
            if (t.wideString)
                out.Text(t.text, false);
            else
                for (char c : platform::AnsiFromWide(t.text))
                    out.Byte(static_cast<std::uint8_t>(c));
        } else {
            // The item's first token sets its width: 1L gives four bytes, 1 gives two. Word keeps
            // the low 16 bits, so -1 is written as FF FF.
            bool isLong = t.kind == TokenKind::Number && t.longNumber;
            long long v = Number();
            if (isLong)
                out.DWord(static_cast<std::uint32_t>(v));
            else
                out.Word(static_cast<std::uint32_t>(v));
        }
        AcceptComma();
    }
    Add(type, name, language, std::move(out.Data()), statement);
}

void Parser::BitmapFile(const Token& statement, const ResourceId& name, std::uint16_t language)
{
    std::string file = FileName(statement);
    std::vector<std::uint8_t> bytes = ReadFile(file, statement);
    // A bitmap resource is the DIB: the file without its 14-byte header.
    if (bytes.size() < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        Fail(statement, "'" + file + "' is not a bitmap file");
    // The size check above guarantees that there are 14 bytes to remove; the 12 it asks for beyond
    // them are the smallest header a DIB can have.
    bytes.erase(bytes.begin(), bytes.begin() + 14);
    Add(ResourceId::Number(2), name, language, std::move(bytes), statement);
}

} // namespace rc
