/*
 * Builds MathML text piece by piece: an element over several lines, on one line or without
 * content, each indented by two blanks a level and closed with a line break. The tag functions
 * copy attributes and content as they are, so text has to pass through mml_escape before it is
 * handed to them.
 */
#include <eqlib/MathMLWriter.h>

#include <qkernel/QKXmlEscape.h>

namespace {

void Indent(std::wstring& out, long level)
{
    if (level > 0)
        out.append(static_cast<size_t>(level) * 2, L' ');
}

void Open(std::wstring& out, const wchar_t* tag, const wchar_t* attributes)
{
    out += L'<';
    out += tag ? tag : L"";
    // Nothing is put between tag and attributes, so the attribute string has to bring its own
    // leading blank.
    out += attributes ? attributes : L"";
}

} // namespace

std::wstring mml_tag_nl(const wchar_t* tag, const wchar_t* attributes, const wchar_t* content, long level)
{
    std::wstring out;
    Indent(out, level);
    Open(out, tag, attributes);
    out += L">\n";
    if (content && *content) {
        out += content;
        // Content built by these same functions already ends in a line break; a second would leave
        // an empty line.
        if (out.back() != L'\n')
            out += L'\n';
    }
    Indent(out, level);
    out += L"</";
    out += tag ? tag : L"";
    out += L">\n";
    return out;
}

std::wstring mml_tag_no_nl(const wchar_t* tag, const wchar_t* attributes, const wchar_t* content, long level)
{
    std::wstring out;
    Indent(out, level);
    Open(out, tag, attributes);
    out += L'>';
    // Content stays tight between the tags, so no blanks become part of it.
    out += content ? content : L"";
    out += L"</";
    out += tag ? tag : L"";
    out += L">\n";
    return out;
}

std::wstring mml_tag_self_nl(const wchar_t* tag, const wchar_t* attributes, long level)
{
    std::wstring out;
    Indent(out, level);
    Open(out, tag, attributes);
    out += L"/>\n";
    return out;
}

std::wstring mml_escape(const std::wstring& text, bool attribute)
{
    unsigned flags = QK_XML_ESCAPE_NON_ASCII;
    // Raw in a value, line breaks and tabs would read back as blanks.
    if (attribute)
        flags |= QK_XML_ESCAPE_QUOT | QK_XML_ESCAPE_APOS | QK_XML_ESCAPE_CR | QK_XML_ESCAPE_LF_TAB;
    std::wstring out;
    out.reserve(text.size());
    QKAppendXmlEscaped(out, text, flags);
    return out;
}
