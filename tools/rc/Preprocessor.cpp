/*
 * Turns a resource script and the files it includes into one flat list of tokens, with comments
 * gone, conditions decided and macros replaced. Run calls ProcessFile, which joins physical lines
 * into logical ones and hands each either to Directive or to Tokenize and Expand; an #include
 * leads from Directive back into ProcessFile. Macros and the token list are shared by the nested
 * files, while open conditions, comment state and code page belong to one file. Errors are thrown
 * as RcError with a file and line, which ends the run.
 */
#include "Preprocessor.h"

#include "Expression.h"
#include "RcError.h"
#include "Symbols.h"

#include <platform/textcodec.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace rc {

namespace {

// The main script has depth 0, so a file at depth 32 is still read but may not include another.
// This also stops a file that keeps including itself.
constexpr int kMaxIncludeDepth = 32;
// Bounds that no real script comes near and that keep a hostile one from taking the machine: the
// bytes of one file, the characters of one logical line, how deep macros expand in one another, and
// the tokens one line may expand to.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// Checked after each joined line as well as at the end, so a long run of continued lines is
// stopped while it is still growing.
constexpr std::size_t kMaxLineChars = 1u << 20;
// Each level of macro expansion is one recursive call of ExpandInto, so this also bounds the
// stack.
constexpr int kMaxMacroDepth = 256;
constexpr std::size_t kMaxExpandedTokens = 1u << 20;

// Plain ASCII ranges, independent of the locale. An accented letter outside a string is no
// identifier and comes out of Tokenize as a one-character Punct token.
bool IsIdentStart(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_';
}

bool IsIdentChar(wchar_t c)
{
    return IsIdentStart(c) || (c >= L'0' && c <= L'9');
}

// Newline is absent because lines are already split at it. The carriage return is here so that
// files with CRLF line ends work, and 0x1A is the old DOS end-of-file mark.
bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\f' || c == L'\v' || c == 0x1A;
}

std::wstring Trim(const std::wstring& s)
{
    size_t a = 0, b = s.size();
    while (a < b && IsSpace(s[a]))
        ++a;
    while (b > a && IsSpace(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// Files with these extensions contribute directives only. ProcessFile drops their other lines, so
// C declarations next to the #defines never reach the parser.
bool IsHeader(const std::string& path)
{
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".h" || ext == ".hpp" || ext == ".hh" || ext == ".c" || ext == ".cpp";
}

// Returns -1 for a character that is no hexadecimal digit; callers use that as their loop end.
int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

} // namespace

// The framework's folder goes last, so a file of the same name in one of the given folders is
// found first.
Preprocessor::Preprocessor(std::vector<std::string> includeDirs, std::string frameworkIncludeDir)
    : m_includeDirs(std::move(includeDirs)), m_frameworkIncludeDir(std::move(frameworkIncludeDir))
{
    if (!m_frameworkIncludeDir.empty())
        m_includeDirs.push_back(m_frameworkIncludeDir);
}

// Passing an empty result to the constructor leaves the framework out: Run reads no header first,
// and #include has no framework header to fall back on.
std::string Preprocessor::DefaultFrameworkIncludeDir()
{
#ifdef QUILTRA_RC_FRAMEWORK_INCLUDE
    return QUILTRA_RC_FRAMEWORK_INCLUDE;
#else
    return {};
#endif
}

std::string Preprocessor::FrameworkHeader() const
{
    return (fs::path(m_frameworkIncludeDir) / "afx" / "afxres.h").string();
}

// Sets the folder Locate searches for nested files, then reads the framework header and the script
// in that order, so the script can test, redefine or #undef the framework's macros. The header
// ends in .h and therefore adds macros but no tokens.
std::vector<Token> Preprocessor::Run(const std::string& path)
{
    m_mainDir = fs::path(path).parent_path().string();
    m_out.clear();
    // The framework's identifiers first: every script knows them, whether it includes them or not.
    if (!m_frameworkIncludeDir.empty()) {
        const std::string header = FrameworkHeader();
        std::error_code error;
        // Tested ahead of ProcessFile so that the message says which role the missing file has.
        if (!fs::is_regular_file(header, error))
            throw RcError(header, 0, "cannot open the framework's identifiers '" + header + "'");
        ProcessFile(header, 0);
    }
    ProcessFile(path, 0);
    return m_out;
}

// An absolute name is tried only as it stands. Otherwise the including file's folder comes first,
// then the main script's, then the include folders in order. Quotes and angle brackets are
// searched alike, and an empty result means not found.
std::string Preprocessor::Locate(const std::string& name, const std::string& fromFile) const
{
    // Scripts often write res\app.rc2; with forward slashes the path also splits into folders on
    // systems other than Windows.
    std::string slashes = name;
    for (char& c : slashes) {
        if (c == '\\')
            c = '/';
    }
    fs::path p(slashes);
    if (p.is_absolute())
    {
        std::error_code error;
        return fs::is_regular_file(p, error) ? p.string() : std::string();
    }
    std::vector<fs::path> dirs;
    dirs.push_back(fs::path(fromFile).parent_path());
    dirs.push_back(fs::path(m_mainDir));
    for (const std::string& dir : m_includeDirs)
        dirs.push_back(fs::path(dir));
    for (const fs::path& dir : dirs) {
        fs::path candidate = dir / p;
        // With an error code the test returns false for a folder that cannot be read, instead of
        // throwing, and the search goes on.
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return candidate.lexically_normal().string();
    }
    return {};
}

// The innermost condition is enough, since its active flag was already combined with the state
// around it when it was set.
bool Preprocessor::Active(const std::vector<Condition>& conditions) const
{
    return conditions.empty() || conditions.back().active;
}

// Returns the raw bytes of a regular file. The name and line for error messages come from the
// caller, so a failure can be reported at a place other than the file being read.
std::string ReadScriptFile(const std::string& path, const std::string& shownAs, int line)
{
    // A folder or a device is no script: the one cannot be read, the other never ends.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status))
        throw RcError(shownAs, line, "cannot open '" + path + "'");
    if (!fs::is_regular_file(status))
        throw RcError(shownAs, line, "'" + path + "' is not a file");
    // The size is checked before reading, so an oversized file costs no memory.
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size > kMaxFileBytes)
        throw RcError(shownAs, line, "'" + path + "' is too large");
    // Binary mode keeps the bytes as they are; newline translation would damage UTF-16 text.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw RcError(shownAs, line, "cannot open '" + path + "'");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw RcError(shownAs, line, "cannot read '" + path + "'");
    return bytes;
}

// Reads one file and appends its tokens to m_out. An #include is carried out in the middle of the
// loop, so the included tokens land exactly where the directive stood.
void Preprocessor::ProcessFile(const std::string& path, int depth)
{
    std::string bytes = ReadScriptFile(path, path, 0);
    // Absolute and normalized, so that a file reached as a/../b.h and as b.h is recorded under one
    // name.
    m_dependencies.insert(fs::absolute(path).lexically_normal().string());
    // The tokens share this string, so the path stays valid for error messages after this call has
    // returned.
    auto file = std::make_shared<const std::string>(path);
    // Each file is judged by its own extension, whoever includes it. The old value is put back at
    // the end so that the including file continues under its own rule.
    bool savedHeaderOnly = m_headerOnly;
    m_headerOnly = IsHeader(path);

    // Physical lines, decoded as they are reached (a code page pragma changes the lines after it).
    bool utf16 = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                 static_cast<unsigned char>(bytes[1]) == 0xFE;
    int codePage = 1252;
    std::vector<std::wstring> wideLines;
    std::vector<std::string> byteLines;
    if (utf16) {
        std::wstring text = platform::WideFromUtf16LEBytes(std::string_view(bytes).substr(2));
        std::wstringstream stream(text);
        std::wstring line;
        while (std::getline(stream, line))
            wideLines.push_back(line);
    } else {
        if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            bytes.erase(0, 3);
            codePage = 65001;
        }
        // Splitting bytes before decoding works because in UTF-8 and in code page 1252 the newline
        // byte is never part of another character.
        std::istringstream stream(bytes);
        std::string line;
        while (std::getline(stream, line))
            byteLines.push_back(line);
    }
    size_t lineCount = utf16 ? wideLines.size() : byteLines.size();
    auto decode = [&](size_t i) {
        if (utf16)
            return wideLines[i];
        return codePage == 65001 ? platform::WideFromUtf8(byteLines[i])
                                 : platform::WideFromAnsi(byteLines[i]);
    };

    std::vector<Condition> conditions;
    // Kept outside the loop because a block comment may run over many lines.
    bool inComment = false;
    size_t i = 0;
    while (i < lineCount) {
        // Tokens of a joined line all carry the number of its first physical line.
        int lineNo = static_cast<int>(i) + 1;
        // A logical line: comments removed, continued lines joined.
        std::wstring logical;
        while (i < lineCount) {
            std::wstring raw = decode(i++);
            std::wstring stripped;
            bool inString = false;
            for (size_t k = 0; k < raw.size(); ++k) {
                wchar_t c = raw[k];
                if (inComment) {
                    if (c == L'*' && k + 1 < raw.size() && raw[k + 1] == L'/') {
                        inComment = false;
                        ++k;
                        stripped.push_back(L' ');
                    }
                    continue;
                }
                if (inString) {
                    stripped.push_back(c);
                    if (c == L'\\' && k + 1 < raw.size()) {
                        stripped.push_back(raw[++k]);
                    } else if (c == L'"') {
                        inString = false;
                    }
                    continue;
                }
                if (c == L'"') {
                    inString = true;
                    stripped.push_back(c);
                } else if (c == L'/' && k + 1 < raw.size() && raw[k + 1] == L'/') {
                    break;
                } else if (c == L'/' && k + 1 < raw.size() && raw[k + 1] == L'*') {
                    inComment = true;
                    ++k;
                } else {
                    stripped.push_back(c);
                }
            }
            // Trailing blanks go first, because a carriage return or space after the backslash
            // would otherwise hide the continuation.
            while (!stripped.empty() && IsSpace(stripped.back()))
                stripped.pop_back();
            if (!stripped.empty() && stripped.back() == L'\\' && !inComment) {
                stripped.pop_back();
                logical += stripped;
                if (logical.size() > kMaxLineChars)
                    throw RcError(path, lineNo, "line too long");
                continue;
            }
            logical += stripped;
            break;
        }
        if (logical.size() > kMaxLineChars)
            throw RcError(path, lineNo, "line too long");
        std::wstring trimmed = Trim(logical);
        // Directives are handed on even from inactive regions and headers, since Directive has to
        // keep count of nested #if and #endif.
        if (!trimmed.empty() && trimmed[0] == L'#') {
            Directive(trimmed.substr(1), file, lineNo, depth, conditions, codePage);
            continue;
        }
        // Skipped lines are not even tokenized, so an unclosed quote in an inactive branch or in a
        // header's C code raises no error.
        if (!Active(conditions) || m_headerOnly || trimmed.empty())
            continue;
        std::vector<Token> tokens = Tokenize(logical, file, lineNo);
        std::set<std::wstring> expanding;
        Expand(tokens, m_out, expanding);
    }
    // Conditions are per file: an #if has to be closed in the file that opened it.
    if (!conditions.empty())
        throw RcError(path, static_cast<int>(lineCount), "#if without #endif at the end of the file");
    m_headerOnly = savedHeaderOnly;
}

// Carries out one directive, given without its #. The conditional ones come first because they
// must be followed in skipped regions too; the rest take effect, or are rejected as unknown, only
// where the code is active.
void Preprocessor::Directive(const std::wstring& text, const std::shared_ptr<const std::string>& file,
                             int lineNo, int depth, std::vector<Condition>& conditions, int& codePage)
{
    std::wstring body = Trim(text);
    size_t nameEnd = 0;
    while (nameEnd < body.size() && IsIdentChar(body[nameEnd]))
        ++nameEnd;
    std::wstring name = body.substr(0, nameEnd);
    std::wstring rest = Trim(body.substr(nameEnd));
    auto fail = [&](const std::string& message) { throw RcError(*file, lineNo, message); };
    auto firstIdent = [&]() {
        size_t e = 0;
        while (e < rest.size() && IsIdentChar(rest[e]))
            ++e;
        if (e == 0)
            fail("#" + platform::Utf8FromWide(name) + " needs a name");
        return rest.substr(0, e);
    };

    if (name == L"if" || name == L"ifdef" || name == L"ifndef") {
        bool outer = Active(conditions);
        bool value = false;
        // Inside a skipped region the condition is not evaluated, so a bad expression there does
        // no harm. It is still pushed, so that its #endif closes the right level.
        if (outer) {
            if (name == L"if")
                value = EvaluateCondition(rest, file, lineNo) != 0;
            else {
                bool defined = m_macros.count(firstIdent()) || m_functionMacros.count(firstIdent());
                value = name == L"ifdef" ? defined : !defined;
            }
        }
        // The entry holds active, taken and outerActive: whether lines count now, whether a branch
        // has already been chosen, and whether the surrounding region is active.
        conditions.push_back({outer && value, value, outer});
        return;
    }
    if (name == L"elif") {
        if (conditions.empty())
            fail("#elif without #if");
        Condition& c = conditions.back();
        // The expression is evaluated only while no branch has been taken. In #if 1, #elif 1,
        // #else, the first sets taken, so neither of the others becomes active.
        bool value = !c.taken && c.outerActive && EvaluateCondition(rest, file, lineNo) != 0;
        c.active = value;
        c.taken = c.taken || value;
        return;
    }
    if (name == L"else") {
        if (conditions.empty())
            fail("#else without #if");
        Condition& c = conditions.back();
        c.active = c.outerActive && !c.taken;
        c.taken = true;
        return;
    }
    if (name == L"endif") {
        if (conditions.empty())
            fail("#endif without #if");
        conditions.pop_back();
        return;
    }
    if (!Active(conditions))
        return;

    if (name == L"define") {
        std::wstring macro = firstIdent();
        std::wstring after = rest.substr(macro.size());
        // Only a parenthesis directly behind the name makes the macro function-like; #define X (1)
        // has a space there and is an ordinary macro with three tokens.
        if (!after.empty() && after[0] == L'(') {
            // Function-like macros have no use in scripts; remember the name for #ifdef only.
            m_functionMacros.insert(macro);
            return;
        }
        // The body is stored unexpanded, so macros inside it are looked up at each use with their
        // values at that point. #define X alone stores an empty list: X counts as defined and
        // expands to nothing.
        m_macros[macro] = Tokenize(after, file, lineNo);
        return;
    }
    if (name == L"undef") {
        std::wstring macro = firstIdent();
        m_macros.erase(macro);
        m_functionMacros.erase(macro);
        return;
    }
    if (name == L"include") {
        // The operand is taken as written, without macro replacement, so a bare name in place of
        // the quotes is an error.
        if (rest.size() < 2 || !((rest.front() == L'"' && rest.find(L'"', 1) != std::wstring::npos) ||
                                 (rest.front() == L'<' && rest.find(L'>') != std::wstring::npos)))
            fail("#include needs a file name in quotes or angle brackets");
        wchar_t close = rest.front() == L'"' ? L'"' : L'>';
        // For "a.h" the closing quote is at index 4, so 3 characters from index 1 are taken; text
        // behind it is ignored.
        std::string target = platform::Utf8FromWide(rest.substr(1, rest.find(close, 1) - 1));
        std::string found = Locate(target, *file);
        // A file found on disk wins over the framework header. Only when both are missing may a
        // name accepted by IsBuiltinInclude be passed over in silence.
        if (found.empty() && IsFrameworkIdentifiers(target) && !m_frameworkIncludeDir.empty())
            found = FrameworkHeader();
        if (found.empty()) {
            if (IsBuiltinInclude(target))
                return;
            fail("cannot open include file '" + target + "'");
        }
        if (depth >= kMaxIncludeDepth)
            fail("includes nested too deeply");
        // Nothing remembers earlier includes: a file named twice is processed twice unless its own
        // #ifndef prevents it.
        ProcessFile(found, depth + 1);
        return;
    }
    if (name == L"pragma") {
        if (rest.compare(0, 9, L"code_page") == 0) {
            size_t open = rest.find(L'('), close = rest.find(L')');
            if (open == std::wstring::npos || close == std::wstring::npos || close < open)
                fail("malformed #pragma code_page");
            std::wstring value = Trim(rest.substr(open + 1, close - open - 1));
            if (value == L"65001")
                codePage = 65001;
            else if (value == L"1252" || value == L"DEFAULT")
                codePage = 1252;
            else
                fail("unsupported code page " + platform::Utf8FromWide(value));
        }
        return;
    }
    if (name == L"error")
        fail("#error " + platform::Utf8FromWide(rest));
    // Since #line is ignored, messages keep giving the real line numbers.
    if (name == L"line" || name.empty())
        return;
    fail("unknown directive #" + platform::Utf8FromWide(name));
}

// Splits one logical line, or the body of a macro, into tokens. The order of the tests matters: a
// string with an L prefix has to be recognized before identifiers, or the L would become a token
// of its own.
std::vector<Token> Preprocessor::Tokenize(const std::wstring& text,
                                          const std::shared_ptr<const std::string>& file, int lineNo) const
{
    std::vector<Token> tokens;
    size_t i = 0;
    bool space = true;
    auto fail = [&](const std::string& message) { throw RcError(*file, lineNo, message); };
    while (i < text.size()) {
        wchar_t c = text[i];
        if (IsSpace(c)) {
            space = true;
            ++i;
            continue;
        }
        Token t;
        t.file = file;
        t.line = lineNo;
        t.spaceBefore = space;
        space = false;
        bool wide = (c == L'L' || c == L'l') && i + 1 < text.size() && text[i + 1] == L'"';
        if (c == L'"' || wide) {
            if (wide)
                ++i;
            ++i;
            t.kind = TokenKind::String;
            t.wideString = wide;
            bool closed = false;
            while (i < text.size()) {
                wchar_t ch = text[i++];
                if (ch == L'"') {
                    // A doubled quote stands for one quote, so "a""b" is a single string holding
                    // a"b.
                    if (i < text.size() && text[i] == L'"') {
                        t.text.push_back(L'"');
                        ++i;
                        continue;
                    }
                    closed = true;
                    break;
                }
                if (ch != L'\\' || i >= text.size()) {
                    t.text.push_back(ch);
                    continue;
                }
                wchar_t e = text[i++];
                switch (e) {
                case L'n':
                    t.text.push_back(L'\n');
                    break;
                case L't':
                    t.text.push_back(L'\t');
                    break;
                case L'r':
                    t.text.push_back(L'\r');
                    break;
                case L'a':
                    t.text.push_back(L'\b');
                    break; // menus: right-align what follows
                case L'b':
                    t.text.push_back(L'\b');
                    break;
                case L'f':
                    t.text.push_back(L'\f');
                    break;
                case L'v':
                    t.text.push_back(L'\v');
                    break;
                case L'\\':
                    t.text.push_back(L'\\');
                    break;
                case L'"':
                    t.text.push_back(L'"');
                    break;
                case L'\'':
                    t.text.push_back(L'\'');
                    break;
                case L'?':
                    t.text.push_back(L'?');
                    break;
                case L'x':
                case L'X': {
                    // Narrow strings take at most two digits and wide ones four: "\x41B" is the
                    // byte 0x41 followed by B, whereas L"\x41B" is the one character 0x41B.
                    int maxDigits = wide ? 4 : 2;
                    unsigned value = 0;
                    int digits = 0;
                    while (digits < maxDigits && i < text.size() && HexValue(text[i]) >= 0) {
                        value = value * 16 + static_cast<unsigned>(HexValue(text[i++]));
                        ++digits;
                    }
                    if (digits == 0)
                        fail("\\x without hexadecimal digits");
                    // Narrow strings hold code-page bytes.
                    t.text += wide ? std::wstring(1, static_cast<wchar_t>(value))
                                   : platform::WideFromAnsi(std::string(1, static_cast<char>(value)));
                    break;
                }
                default:
                    // Up to three octal digits: \101 is 1 * 64 + 0 * 8 + 1 = 65, the letter A. A
                    // zero is added directly as a NUL character, without code page conversion.
                    if (e >= L'0' && e <= L'7') {
                        unsigned value = static_cast<unsigned>(e - L'0');
                        int digits = 1;
                        while (digits < 3 && i < text.size() && text[i] >= L'0' && text[i] <= L'7') {
                            value = value * 8 + static_cast<unsigned>(text[i++] - L'0');
                            ++digits;
                        }
                        t.text += wide || value == 0
                                      ? std::wstring(1, static_cast<wchar_t>(value))
                                      : platform::WideFromAnsi(std::string(1, static_cast<char>(value)));
                    } else {
                        // An unknown escape keeps its backslash, so "res\data" comes through
                        // unchanged.
                        t.text.push_back(L'\\');
                        t.text.push_back(e);
                    }
                }
            }
            if (!closed)
                fail("string not closed before the end of the line");
            tokens.push_back(std::move(t));
            continue;
        }
        if (IsIdentStart(c)) {
            size_t start = i;
            while (i < text.size() && IsIdentChar(text[i]))
                ++i;
            t.kind = TokenKind::Identifier;
            t.text = text.substr(start, i - start);
            tokens.push_back(std::move(t));
            continue;
        }
        if (c >= L'0' && c <= L'9') {
            size_t start = i;
            unsigned long long value = 0;
            if (c == L'0' && i + 1 < text.size() && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
                i += 2;
                if (i >= text.size() || HexValue(text[i]) < 0)
                    fail("malformed hexadecimal number");
                while (i < text.size() && HexValue(text[i]) >= 0) {
                    // Tested before multiplying, because unsigned overflow would wrap unnoticed.
                    // Sixteen F digits still pass; a further digit fails.
                    if (value > ULLONG_MAX / 16)
                        fail("number too large");
                    value = value * 16 + static_cast<unsigned>(HexValue(text[i++]));
                }
            } else {
                // A leading zero does not mean octal: 010 is ten.
                while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
                    const unsigned digit = static_cast<unsigned>(text[i] - L'0');
                    // The limit is rearranged so that the test itself cannot overflow.
                    if (value > (ULLONG_MAX - digit) / 10)
                        fail("number too large");
                    value = value * 10 + digit;
                    ++i;
                }
            }
            // L and U may come in either case and order. Only L is remembered, for places such as
            // VERSIONINFO values where it selects a DWORD.
            while (i < text.size() &&
                   (text[i] == L'L' || text[i] == L'l' || text[i] == L'U' || text[i] == L'u')) {
                if (text[i] == L'L' || text[i] == L'l')
                    t.longNumber = true;
                ++i;
            }
            // The message shows the number up to the first wrong character: 12ab is reported as
            // 12a.
            if (i < text.size() && IsIdentChar(text[i]))
                fail("malformed number '" + platform::Utf8FromWide(text.substr(start, i - start + 1)) + "'");
            t.kind = TokenKind::Number;
            t.number = static_cast<long long>(value);
            t.text = text.substr(start, i - start);
            tokens.push_back(std::move(t));
            continue;
        }
        if (c == L'\'') {
            // Exactly one character between the quotes, with no escapes: 'A' is the number 65,
            // while '\n' is rejected.
            if (i + 2 < text.size() && text[i + 2] == L'\'') {
                t.kind = TokenKind::Number;
                t.number = text[i + 1];
                t.text = text.substr(i, 3);
                i += 3;
                tokens.push_back(std::move(t));
                continue;
            }
            fail("malformed character constant");
        }
        static const wchar_t* const twoChar[] = {L"&&", L"||", L"==", L"!=", L"<=", L">=", L"<<", L">>"};
        t.kind = TokenKind::Punct;
        t.text = std::wstring(1, c);
        // Pairs are tried before the single character is accepted, so << does not become two <
        // tokens.
        for (const wchar_t* op : twoChar) {
            if (i + 1 < text.size() && text[i] == op[0] && text[i + 1] == op[1]) {
                t.text = op;
                break;
            }
        }
        i += t.text.size();
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// Appends to a list that may already hold the whole script so far; the starting size is noted so
// that the token limit counts only what this call adds.
void Preprocessor::Expand(const std::vector<Token>& in, std::vector<Token>& out,
                          std::set<std::wstring>& active) const
{
    const std::size_t start = out.size();
    ExpandInto(in, out, active, start, nullptr);
}

// Copies tokens and replaces macro names, recursing into each body. A name already being replaced
// is copied as it is, so with A defined as B and B as A, expanding A ends with A. The two lists
// must be different objects, since one is walked while the other grows.
void Preprocessor::ExpandInto(const std::vector<Token>& in, std::vector<Token>& out,
                              std::set<std::wstring>& active, std::size_t start, const Token* site) const
{
    for (const Token& t : in) {
        // Reported where the script uses the outermost macro, not where a macro was defined.
        const Token& at = site ? *site : t;
        if (out.size() - start >= kMaxExpandedTokens)
            throw RcError(at.file ? *at.file : std::string(), at.line,
                          "the macros of this line expand to too much");
        if (t.kind == TokenKind::Identifier && !active.count(t.text)) {
            auto it = m_macros.find(t.text);
            if (it != m_macros.end()) {
                // One call a level: each macro in use is in the set.
                if (active.size() >= static_cast<std::size_t>(kMaxMacroDepth))
                    throw RcError(at.file ? *at.file : std::string(), at.line,
                                  "macros nested too deeply in one another");
                active.insert(t.text);
                size_t first = out.size();
                ExpandInto(it->second, out, active, start, &at);
                // Taken out again so that a second use of the macro on the same line is replaced
                // too.
                active.erase(t.text);
                // The replacement stands where the name stood.
                for (size_t k = first; k < out.size(); ++k) {
                    out[k].file = t.file;
                    out[k].line = t.line;
                }
                // An empty macro adds nothing, and then there is no first token to adjust.
                if (first < out.size())
                    out[first].spaceBefore = t.spaceBefore;
                continue;
            }
        }
        out.push_back(t);
    }
}

// Decides an #if or #elif in three steps: defined is turned into 1 or 0, macros are replaced, and
// the result is parsed as an expression. A leftover token is an error.
long long Preprocessor::EvaluateCondition(const std::wstring& text,
                                          const std::shared_ptr<const std::string>& file, int lineNo) const
{
    std::vector<Token> raw = Tokenize(text, file, lineNo);
    // defined(X) and defined X are decided before macros are replaced.
    std::vector<Token> resolved;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].kind == TokenKind::Identifier && raw[i].text == L"defined") {
            size_t k = i + 1;
            bool paren = k < raw.size() && raw[k].kind == TokenKind::Punct && raw[k].text == L"(";
            if (paren)
                ++k;
            if (k >= raw.size() || raw[k].kind != TokenKind::Identifier)
                throw RcError(*file, lineNo, "defined needs a name");
            // Copied from the defined token, so the number keeps its file, line and spacing.
            Token value = raw[i];
            value.kind = TokenKind::Number;
            value.number = (m_macros.count(raw[k].text) || m_functionMacros.count(raw[k].text)) ? 1 : 0;
            resolved.push_back(value);
            if (paren) {
                ++k;
                if (k >= raw.size() || raw[k].text != L")")
                    throw RcError(*file, lineNo, "expected ')' after defined(name");
            }
            // k is on the last token used, the name or the closing parenthesis, and the loop's ++i
            // moves past it.
            i = k;
            continue;
        }
        resolved.push_back(raw[i]);
    }
    std::vector<Token> expanded;
    std::set<std::wstring> active;
    Expand(resolved, expanded, active);
    // Also reached when the text was only a macro with an empty body.
    if (expanded.empty())
        throw RcError(*file, lineNo, "#if needs an expression");
    size_t pos = 0;
    // The callback answers 0 for a name that is no macro, the way #if treats unknown names in C.
    Expression expression(expanded, pos, [](const Token&) { return 0LL; });
    long long value = expression.Parse();
    if (pos != expanded.size())
        throw RcError(*file, lineNo, "unexpected text after the #if expression");
    return value;
}

} // namespace rc
