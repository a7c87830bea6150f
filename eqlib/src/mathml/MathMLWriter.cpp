#include <eqlib/MathMLWriter.h>

#include <cstdio>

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
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'"':
            if (attribute) {
                out += L"&quot;";
                break;
            }
            out += c;
            break;
        case L'\'':
            if (attribute) {
                out += L"&apos;";
                break;
            }
            out += c;
            break;
        default:
            if ((c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') || (c >= 0xD800 && c <= 0xDFFF) ||
                c == 0xFFFE || c == 0xFFFF || static_cast<unsigned long>(c) > 0x10FFFF) {
                // XML has no way to write these, not even as references.
                out += L"&#xFFFD;";
            } else if (static_cast<unsigned long>(c) > 0x7E) {
                wchar_t buf[16];
                std::swprintf(buf, 16, L"&#x%lX;", static_cast<unsigned long>(c));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out;
}
