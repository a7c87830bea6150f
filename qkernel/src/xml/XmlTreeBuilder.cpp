#include "xml/XmlTreeBuilder.h"

#include <qkernel/AST_TXML_Comment.h>
#include <qkernel/AST_TXML_Text.h>
#include <qkernel/LS_CompileXML.h>

#include "xml/MathMLEntities.h"
#include "xml/NodeDeletion.h"
#include "xml/Utf8.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <string_view>
#include <unordered_set>

// How entities are resolved. expat knows the five XML entities and numeric references only. The named
// entities of MathML reach it as a document type definition of our own: the parser is told that the
// document has an external subset (XML_UseForeignDTD, also when it names none), and every request for
// an external subset or parameter entity is answered with entity declarations from the compiled-in
// table, never by reading a file or the network. So expat resolves them itself, in texts and attribute
// values alike, and CDATA sections and comments stay literal. To keep that cheap, only the table
// entries that the text names somewhere are declared, unless the text declares entities of its own
// (their replacement texts may name further entities), when all are.
//
// Because the document then has an external subset, expat treats a reference to an undeclared entity
// as legal and skips it: in content it reports that through the skipped-entity handler, in attribute
// values not at all. Both are errors here: the handler reports the first kind, and the start tag's own
// bytes are searched for references to names that are neither predefined, in the table nor declared
// by the document. The same pass gives every attribute its own line.

namespace qkernel::xml {

namespace {

#define QK_WIDE_NUMBER2(x) L## #x
#define QK_WIDE_NUMBER(x) QK_WIDE_NUMBER2(x)

const char* const kPredefined[] = {"amp", "lt", "gt", "quot", "apos"};

bool IsPredefined(std::string_view name)
{
    return std::find(std::begin(kPredefined), std::end(kPredefined), name) != std::end(kPredefined);
}

inline bool IsXmlBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Counts a line break at text[i] (CR LF, CR or LF, as the parser does); advances i past it.
inline bool SkipLineBreak(const char* text, std::size_t length, std::size_t& i)
{
    if (text[i] == '\n') {
        ++i;
        return true;
    }
    if (text[i] == '\r') {
        ++i;
        if (i < length && text[i] == '\n')
            ++i;
        return true;
    }
    return false;
}

inline bool IsUtf8Lead(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

const std::string& FullEntityDtd()
{
    static const std::string dtd = [] {
        std::string text;
        text.reserve(kMathMLEntityCount * 32);
        for (std::size_t i = 0; i < kMathMLEntityCount; ++i)
            if (!IsPredefined(kMathMLEntities[i].name))
                AppendEntityDeclaration(kMathMLEntities[i], text);
        return text;
    }();
    return dtd;
}

} // namespace

struct XmlTreeBuilder::Impl
{
    explicit Impl(std::vector<XmlProblem>& problems) : problems(problems) {}

    ~Impl()
    {
        if (parser != nullptr)
            XML_ParserFree(parser);
        delete root;
        DeleteNodes(std::move(pending));
    }

    // An element whose end tag has not come yet; its children wait in pending from first on and are
    // handed over at its end, in one piece.
    struct OpenElement
    {
        AST_TXML_Tag* tag;
        std::size_t first;
        bool hasMarkup; // an element or comment among its children
    };

    std::vector<XmlProblem>& problems;
    XML_Parser parser = nullptr;
    const std::string* input = nullptr;
    std::string dtd;
    AST_TXML_Tag* root = nullptr;
    std::vector<OpenElement> open;
    std::vector<AST_TXML_Node*> pending;
    std::vector<AST_TXML_Node*> attributeNodes;
    std::string text; // character data not yet made a node
    long textLine = -1;
    bool textBlank = true;
    std::unordered_set<std::string> declared; // general entities the document declares
    int inOwnDtd = 0;
    bool dtdServed = false;
    bool namedReferences = false; // the text names entities beyond the five of XML
    bool stopped = false;         // stopped by a check of ours; expat's "aborted" is not news
    bool externalRefused = false; // expat's own message about it would only repeat ours
    std::vector<long> attributeLines;

    void problem(const wchar_t* message, CString argument, long line, long column)
    {
        problems.push_back({CString(message), std::move(argument), line, column});
    }

    long currentLine() const { return static_cast<long>(XML_GetCurrentLineNumber(parser)); }
    long currentColumn() const { return static_cast<long>(XML_GetCurrentColumnNumber(parser)) + 1; }

    void stop(const wchar_t* message, CString argument, long line, long column)
    {
        problem(message, std::move(argument), line, column);
        stopped = true;
        XML_StopParser(parser, XML_FALSE);
    }

    // Only the entries that the text names can be used, unless its own declarations build names.
    void prepareDtd(const std::string& utf8)
    {
        if (utf8.find("<!ENTITY") != std::string::npos) {
            dtd = FullEntityDtd();
            return;
        }
        std::vector<bool> added;
        std::unordered_set<std::string_view> seen; // each name is looked up once
        const char* p = utf8.data();
        const char* end = p + utf8.size();
        while ((p = static_cast<const char*>(std::memchr(p, '&', static_cast<std::size_t>(end - p)))) !=
               nullptr) {
            const char* name = ++p;
            if (p < end && *p == '#')
                continue;
            while (p < end && std::isalnum(static_cast<unsigned char>(*p)))
                ++p;
            const bool complete = p < end && *p == ';' && p != name;
            const std::string_view n(name, static_cast<std::size_t>(p - name));
            if (complete && IsPredefined(n))
                continue;
            namedReferences = true;
            if (!complete || !seen.insert(n).second)
                continue;
            if (added.empty())
                added.assign(kMathMLEntityCount, false);
            const MathMLEntity* entity = FindMathMLEntity(n);
            if (entity == nullptr)
                continue;
            const auto index = static_cast<std::size_t>(entity - kMathMLEntities);
            if (!added[index]) {
                added[index] = true;
                AppendEntityDeclaration(*entity, dtd);
            }
        }
    }

    bool isKnownEntity(std::string_view name) const
    {
        return IsPredefined(name) || FindMathMLEntity(name) != nullptr ||
               declared.count(std::string(name)) != 0;
    }

    // Character data collected so far becomes a text node, except blanks beside elements: those are
    // layout, not content. atMarkup: an element or comment follows in the same parent.
    void flushText(bool atMarkup)
    {
        if (text.empty())
            return;
        bool keep = !open.empty();
        if (keep && textBlank)
            keep = !atMarkup && !open.back().hasMarkup;
        if (keep)
            pending.push_back(new AST_TXML_Text(WideFromUtf8(text.data(), text.size()), textLine,
                                                static_cast<long>(open.size())));
        text.clear();
        textBlank = true;
    }

    // Finds each attribute's line in the start tag's own bytes, and references to unknown entities.
    void scanStartTag(const char* name, int attributeCount, long tagLine)
    {
        attributeLines.assign(static_cast<std::size_t>(attributeCount), tagLine);
        const int count = XML_GetCurrentByteCount(parser); // 0 inside an entity's replacement text
        const XML_Index index = XML_GetCurrentByteIndex(parser);
        if (count <= 0 || index < 0 ||
            static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > input->size())
            return;
        const char* tag = input->data() + index;
        const auto length = static_cast<std::size_t>(count);
        const std::size_t nameLength = std::strlen(name);
        if (tag[0] != '<' || nameLength + 1 > length || std::memcmp(tag + 1, name, nameLength) != 0)
            return;
        if (std::memchr(tag, '\n', length) == nullptr && std::memchr(tag, '\r', length) == nullptr &&
            std::memchr(tag, '&', length) == nullptr)
            return;
        long line = tagLine;
        long column = currentColumn();
        std::size_t i = 1 + nameLength;
        auto skipBlanks = [&] {
            while (i < length && IsXmlBlankByte(tag[i])) {
                if (SkipLineBreak(tag, length, i)) {
                    ++line;
                    column = 1;
                } else {
                    ++i;
                    ++column;
                }
            }
        };
        column += static_cast<long>(i);
        const int specified = XML_GetSpecifiedAttributeCount(parser) / 2;
        for (int a = 0; i < length; ++a) {
            skipBlanks();
            if (i >= length || tag[i] == '>' || tag[i] == '/')
                break;
            if (a < specified && a < attributeCount)
                attributeLines[static_cast<std::size_t>(a)] = line;
            while (i < length && tag[i] != '=' && !IsXmlBlankByte(tag[i])) {
                column += IsUtf8Lead(tag[i]) ? 1 : 0;
                ++i;
            }
            skipBlanks();
            if (i >= length || tag[i] != '=')
                return; // not what the parser accepted; leave the lines as they are
            ++i;
            ++column;
            skipBlanks();
            if (i >= length || (tag[i] != '"' && tag[i] != '\''))
                return;
            const char quote = tag[i++];
            ++column;
            while (i < length && tag[i] != quote) {
                if (SkipLineBreak(tag, length, i)) {
                    ++line;
                    column = 1;
                    continue;
                }
                if (tag[i] == '&' && i + 1 < length && tag[i + 1] != '#') {
                    const std::size_t start = i + 1;
                    std::size_t stop = start;
                    while (stop < length && tag[stop] != ';' && tag[stop] != quote)
                        ++stop;
                    const std::string_view entity(tag + start, stop - start);
                    if (stop < length && tag[stop] == ';' && !isKnownEntity(entity))
                        problem(L"Unknown entity reference &%s;", WideFromUtf8(entity.data(), entity.size()),
                                line, column);
                }
                column += IsUtf8Lead(tag[i]) ? 1 : 0;
                ++i;
            }
            ++i;
            ++column;
        }
    }

    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto& self = *static_cast<Impl*>(data);
        self.flushText(true);
        const long line = self.currentLine();
        if (self.open.size() >= LS_XML_MAX_DEPTH) {
            self.stop(L"Element \"%s\" is nested more than " QK_WIDE_NUMBER(LS_XML_MAX_DEPTH) L" levels deep",
                      WideFromUtf8(name, std::strlen(name)), line, self.currentColumn());
            return;
        }
        int count = 0;
        while (attributes[count * 2] != nullptr)
            ++count;
        for (int a = 0; a < count; ++a) {
            if (std::strlen(attributes[a * 2 + 1]) > static_cast<std::size_t>(LS_XML_MAX_ATTRIBUTE_BYTES)) {
                self.stop(L"The value of attribute \"%s\" is longer than 1 MB",
                          WideFromUtf8(attributes[a * 2], std::strlen(attributes[a * 2])), line,
                          self.currentColumn());
                return;
            }
        }
        if (count > 0)
            self.scanStartTag(name, count, line);
        const auto level = static_cast<long>(self.open.size());
        auto* tag = new AST_TXML_Tag(WideFromUtf8(name, std::strlen(name)), line, level);
        tag->children().setLevel(level + 1);
        if (count > 0) {
            self.attributeNodes.clear();
            for (int a = 0; a < count; ++a) {
                const char* n = attributes[a * 2];
                const char* v = attributes[a * 2 + 1];
                self.attributeNodes.push_back(
                    new AST_TXML_Attribute(WideFromUtf8(n, std::strlen(n)), WideFromUtf8(v, std::strlen(v)),
                                           self.attributeLines[static_cast<std::size_t>(a)], level + 1));
            }
            tag->getAttributesList().addChildren(self.attributeNodes.data(), count);
        }
        if (self.open.empty()) {
            self.root = tag;
        } else {
            self.pending.push_back(tag);
            self.open.back().hasMarkup = true;
        }
        self.open.push_back({tag, self.pending.size(), false});
    }

    static void XMLCALL onEnd(void* data, const XML_Char*)
    {
        auto& self = *static_cast<Impl*>(data);
        self.flushText(false);
        if (self.open.empty())
            return;
        const OpenElement& element = self.open.back();
        const std::size_t n = self.pending.size() - element.first;
        element.tag->children().addChildren(self.pending.data() + element.first, static_cast<long>(n));
        self.pending.resize(element.first);
        self.open.pop_back();
    }

    static void XMLCALL onCharacters(void* data, const XML_Char* s, int length)
    {
        auto& self = *static_cast<Impl*>(data);
        if (self.open.empty() || length <= 0)
            return;
        if (self.text.empty())
            self.textLine = self.currentLine();
        if (self.textBlank)
            for (int i = 0; i < length && self.textBlank; ++i)
                self.textBlank = IsXmlBlankByte(s[i]);
        self.text.append(s, static_cast<std::size_t>(length));
    }

    static void XMLCALL onComment(void* data, const XML_Char* s)
    {
        auto& self = *static_cast<Impl*>(data);
        if (self.open.empty())
            return;
        self.flushText(true);
        self.pending.push_back(new AST_TXML_Comment(WideFromUtf8(s, std::strlen(s)), self.currentLine(),
                                                    static_cast<long>(self.open.size())));
        self.open.back().hasMarkup = true;
    }

    static void XMLCALL onSkippedEntity(void* data, const XML_Char* name, int isParameter)
    {
        auto& self = *static_cast<Impl*>(data);
        self.problem(isParameter ? L"Unknown parameter entity reference %%s;"
                                 : L"Unknown entity reference &%s;",
                     WideFromUtf8(name, std::strlen(name)), self.currentLine(), self.currentColumn());
    }

    static void XMLCALL onEntityDeclaration(void* data, const XML_Char* name, int isParameter,
                                            const XML_Char*, int, const XML_Char*, const XML_Char*,
                                            const XML_Char*, const XML_Char*)
    {
        auto& self = *static_cast<Impl*>(data);
        if (!isParameter && self.inOwnDtd == 0)
            self.declared.insert(name);
    }

    static int XMLCALL onExternalEntity(XML_Parser parser, const XML_Char* context, const XML_Char*,
                                        const XML_Char* systemId, const XML_Char*)
    {
        auto& self = *static_cast<Impl*>(XML_GetUserData(parser));
        if (context != nullptr) {
            // An external general entity: never read.
            self.problem(L"External entity \"%s\" is not read",
                         systemId ? WideFromUtf8(systemId, std::strlen(systemId)) : CString(),
                         self.currentLine(), self.currentColumn());
            self.externalRefused = true;
            return XML_STATUS_ERROR;
        }
        // The external subset, named or not, or a parameter entity: our entity declarations, once; later
        // requests read as empty, so that many references cannot multiply the work.
        XML_Parser child = XML_ExternalEntityParserCreate(parser, nullptr, "UTF-8");
        if (child == nullptr)
            return XML_STATUS_ERROR;
        const std::string_view declarations =
            self.dtdServed ? std::string_view() : std::string_view(self.dtd);
        self.dtdServed = true;
        ++self.inOwnDtd;
        const XML_Status status =
            XML_Parse(child, declarations.data(), static_cast<int>(declarations.size()), XML_TRUE);
        --self.inOwnDtd;
        XML_ParserFree(child);
        return status;
    }
};

XmlTreeBuilder::XmlTreeBuilder() : m_impl(std::make_unique<Impl>(m_problems)) {}

XmlTreeBuilder::~XmlTreeBuilder() = default;

AST_TXML_Tag* XmlTreeBuilder::takeTree()
{
    AST_TXML_Tag* tree = m_impl->root;
    m_impl->root = nullptr;
    return tree;
}

namespace {

// The messages of expat that mean the text stopped too early.
bool IsEndOfText(XML_Error code)
{
    return code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN ||
           code == XML_ERROR_PARTIAL_CHAR || code == XML_ERROR_UNCLOSED_CDATA_SECTION;
}

bool IsBlankText(const std::string& utf8)
{
    return std::all_of(utf8.begin(), utf8.end(), IsXmlBlankByte);
}

CString Ascii(const char* text)
{
    return text ? WideFromUtf8(text, std::strlen(text)) : CString();
}

} // namespace

bool XmlTreeBuilder::parse(const std::string& utf8)
{
    Impl& d = *m_impl;
    if (IsBlankText(utf8)) {
        d.problem(L"The text is empty: it holds no XML element", CString(), 1, -1);
        return false;
    }
    d.input = &utf8;
    d.parser = XML_ParserCreate("UTF-8"); // the text is ours: it overrides what the declaration says
    if (d.parser == nullptr) {
        d.problem(L"Not enough memory to parse the text", CString(), -1, -1);
        return false;
    }
    XML_Parser p = d.parser;
    XML_SetUserData(p, &d);
    XML_SetElementHandler(p, &Impl::onStart, &Impl::onEnd);
    XML_SetCharacterDataHandler(p, &Impl::onCharacters);
    XML_SetCommentHandler(p, &Impl::onComment);
    XML_SetSkippedEntityHandler(p, &Impl::onSkippedEntity);
    XML_SetEntityDeclHandler(p, &Impl::onEntityDeclaration);
    XML_SetExternalEntityRefHandler(p, &Impl::onExternalEntity);
    d.prepareDtd(utf8);
    // Our entity declarations come as a foreign external subset. A text without named references and
    // without declarations of its own needs none, and is spared the second parser that serves them.
    if (d.namedReferences || utf8.find("<!") != std::string::npos) {
        XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_ALWAYS);
        XML_UseForeignDTD(p, XML_TRUE);
    }

    // XML_Parse takes an int length: very long texts go in pieces (positions stay those of the whole).
    const std::size_t piece = std::size_t(1) << 28;
    XML_Status status = XML_STATUS_OK;
    std::size_t offset = 0;
    do {
        const std::size_t n = std::min(piece, utf8.size() - offset);
        const bool last = offset + n == utf8.size();
        status = XML_Parse(p, utf8.data() + offset, static_cast<int>(n), last ? XML_TRUE : XML_FALSE);
        offset += n;
    } while (status == XML_STATUS_OK && offset < utf8.size());

    if (status != XML_STATUS_OK) {
        const XML_Error code = XML_GetErrorCode(p);
        const long line = static_cast<long>(XML_GetCurrentLineNumber(p));
        const long column = static_cast<long>(XML_GetCurrentColumnNumber(p)) + 1;
        if (code == XML_ERROR_TAG_MISMATCH && !d.open.empty()) {
            CString text;
            text.Format(L"The end tag does not match element \"%%s\" that begins on line %ld",
                        d.open.back().tag->getLine());
            d.problem(text, d.open.back().tag->getTagName(), line, column);
        } else if (IsEndOfText(code) && !d.open.empty()) {
            CString text;
            text.Format(L"The text ends inside element \"%%s\" that begins on line %ld",
                        d.open.back().tag->getLine());
            d.problem(text, d.open.back().tag->getTagName(), line, column);
        } else if (code == XML_ERROR_ENTITY_DECLARED_IN_PE) {
            d.problem(L"A document declared standalone can use only the five XML entities and its own: %s",
                      Ascii(XML_ErrorString(code)), line, column);
        } else if (!(code == XML_ERROR_ABORTED && d.stopped) &&
                   !(code == XML_ERROR_EXTERNAL_ENTITY_HANDLING && d.externalRefused)) {
            d.problem(L"XML syntax error: %s", Ascii(XML_ErrorString(code)), line, column);
        }
        if (m_problems.empty())
            d.problem(L"XML syntax error: %s", Ascii(XML_ErrorString(code)), line, column);
    }
    return status == XML_STATUS_OK && m_problems.empty() && d.root != nullptr;
}

} // namespace qkernel::xml
