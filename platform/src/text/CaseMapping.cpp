/*
 * Maps single characters to upper or lower case and tells which count as blank, working on the
 * unsigned value from CodePoint so that the range tests hold.
 */
#include "CaseMapping.h"
#include "Unicode.h"

#include <QChar>

namespace platform::text {

wchar_t ToUpper(wchar_t ch)
{
    const char32_t c = CodePoint(ch);
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? static_cast<wchar_t>(c - 'a' + 'A') : ch;
    // A negative wchar_t arrives here as a huge value and is returned unchanged.
    if (c > 0x10FFFF)
        return ch;
    return static_cast<wchar_t>(QChar::toUpper(c));
}

wchar_t ToLower(wchar_t ch)
{
    const char32_t c = CodePoint(ch);
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? static_cast<wchar_t>(c - 'A' + 'a') : ch;
    if (c > 0x10FFFF)
        return ch;
    return static_cast<wchar_t>(QChar::toLower(c));
}

bool IsBlank(wchar_t ch)
{
    // White space, but not the no-break spaces: those are typed on purpose.
    switch (CodePoint(ch)) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        // U+2007 is a no-break space; U+00A0 and U+202F are in neither list nor range, so they
        // give false too.
        return CodePoint(ch) >= 0x2000 && CodePoint(ch) <= 0x200A && CodePoint(ch) != 0x2007;
    }
}

} // namespace platform::text
