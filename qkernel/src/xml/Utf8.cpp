/*
 * Converts between wide strings and UTF-8. Neither direction reports errors: what can't be
 * represented or decoded becomes U+FFFD. Each makes room for the largest possible result first,
 * writes through a pointer, then cuts the string to the length used.
 */
#include "xml/Utf8.h"

#include <cstring>
#include <type_traits>

namespace qkernel::xml {

void AppendUtf8(const wchar_t* text, std::size_t length, std::string& out)
{
    // At most four bytes a character: write into room made once, then cut to what was used.
    const std::size_t start = out.size();
    out.resize(start + length * 4);
    char* d = out.data() + start;
    for (std::size_t i = 0; i < length; ++i) {
        auto c = static_cast<unsigned long>(static_cast<std::make_unsigned_t<wchar_t>>(text[i]));
        if (c < 0x80) {
            *d++ = static_cast<char>(c);
            continue;
        }
        // Surrogate values and codes above U+10FFFF have no valid UTF-8 form.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = 0xFFFD;
        // The lead byte takes the top bits and each later byte six more: U+00E9 gives 0xC0 | 3 and
        // 0x80 | 0x29, that is C3 A9.
        if (c < 0x800) {
            *d++ = static_cast<char>(0xC0 | (c >> 6));
            *d++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *d++ = static_cast<char>(0xE0 | (c >> 12));
            *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *d++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *d++ = static_cast<char>(0xF0 | (c >> 18));
            *d++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *d++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.resize(static_cast<std::size_t>(d - out.data()));
}

void AppendUtf8(const wchar_t* text, std::string& out)
{
    if (text != nullptr)
        AppendUtf8(text, std::wcslen(text), out);
}

CString WideFromUtf8(const char* text, std::size_t length)
{
    CString result;
    if (length == 0)
        return result;
    // One wide character per byte is enough, since each step below consumes at least one byte and
    // writes one character. The length must fit an int.
    wchar_t* dst = result.GetBufferSetLength(static_cast<int>(length));
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    wchar_t* d = dst;
    while (p < end) {
        unsigned c = *p;
        if (c < 0x80) {
            *d++ = static_cast<wchar_t>(c);
            ++p;
            continue;
        }
        int extra;
        unsigned long cp;
        // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF, so these
        // are refused as lead bytes, like stray continuation bytes.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            *d++ = 0xFFFD;
            ++p;
            continue;
        }
        // Checked before the continuation bytes are read, so that p[k] stays inside the input. E2
        // 82 at the very end gives one U+FFFD.
        if (end - p <= extra) {
            *d++ = 0xFFFD;
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        // The smallest code that needs this many bytes; anything lower is an overlong form. E0 80
        // 80 decodes to 0, below 0x800, and is refused.
        const unsigned long minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            *d++ = 0xFFFD;
            // Skips just the lead byte, so that what follows is read afresh: C3 41 gives U+FFFD
            // and then "A".
            ++p;
            continue;
        }
        *d++ = static_cast<wchar_t>(cp);
        p += extra + 1;
    }
    result.ReleaseBuffer(static_cast<int>(d - dst));
    return result;
}

} // namespace qkernel::xml
