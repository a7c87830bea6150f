/*
 * Appends text to a string with XML markup characters escaped. Ampersands and angle brackets are
 * replaced in every case, while flags decide about quotes, line ends, tabs and non-ASCII
 * characters. What remains is checked against the characters XML allows.
 */
#include <qkernel/QKXmlEscape.h>

#include <type_traits>

namespace {

unsigned long CodeOf(wchar_t c)
{
    // Goes through the unsigned type of the same width, so a signed wchar_t isn't sign-extended
    // into a huge code.
    return static_cast<unsigned long>(static_cast<std::make_unsigned_t<wchar_t>>(c));
}

bool IsXmlChar(unsigned long u)
{
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD) ||
           (u >= 0x10000 && u <= 0x10FFFF);
}

void AppendReference(std::wstring& out, unsigned long code, bool decimal)
{
    const unsigned long base = decimal ? 10 : 16;
    wchar_t digits[24];
    int n = 0;
    // Digits come out lowest first and are written back to front: 0xA0 gives "&#xA0;", or "&#160;"
    // in decimal. The do loop ensures that zero still gets a digit.
    do {
        digits[n++] = L"0123456789ABCDEF"[code % base];
        code /= base;
    } while (code != 0);
    out += decimal ? L"&#" : L"&#x";
    while (n > 0)
        out.push_back(digits[--n]);
    out.push_back(L';');
}

} // namespace

// Existing references are not recognised, so "&amp;" becomes "&amp;amp;". In the switch, continue
// means the character is done, and break sends it on to the common path below.
void QKAppendXmlEscaped(std::wstring& out, std::wstring_view text, unsigned flags)
{
    const bool decimal = (flags & QK_XML_ESCAPE_DECIMAL) != 0;
    for (const wchar_t c : text) {
        switch (c) {
        case L'&':
            out += L"&amp;";
            continue;
        case L'<':
            out += L"&lt;";
            continue;
        case L'>':
            out += L"&gt;";
            continue;
        case L'"':
            if (flags & QK_XML_ESCAPE_QUOT) {
                out += L"&quot;";
                continue;
            }
            break;
        case L'\'':
            if (flags & QK_XML_ESCAPE_APOS) {
                out += L"&apos;";
                continue;
            }
            break;
        case L'\r':
            if (flags & QK_XML_ESCAPE_CR) {
                AppendReference(out, CodeOf(c), decimal);
                continue;
            }
            break;
        case L'\n':
        case L'\t':
            if (flags & QK_XML_ESCAPE_LF_TAB) {
                AppendReference(out, CodeOf(c), decimal);
                continue;
            }
            break;
        default:
            break;
        }
        // Characters XML forbids, such as most control codes, become U+FFFD. The replacement is
        // above 0x7E, so it too is written as a reference when QK_XML_ESCAPE_NON_ASCII is set.
        const unsigned long code = IsXmlChar(CodeOf(c)) ? CodeOf(c) : 0xFFFD;
        if ((flags & QK_XML_ESCAPE_NON_ASCII) && code > 0x7E)
            AppendReference(out, code, decimal);
        else
            out.push_back(static_cast<wchar_t>(code));
    }
}
