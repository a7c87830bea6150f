#include "xml/Utf8.h"

#include <cstring>
#include <type_traits>

namespace qkernel::xml {

namespace {

inline void PutUtf8(unsigned long c, std::string& out)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = 0xFFFD;
    char buf[4];
    std::size_t n;
    if (c < 0x800) {
        buf[0] = static_cast<char>(0xC0 | (c >> 6));
        buf[1] = static_cast<char>(0x80 | (c & 0x3F));
        n = 2;
    } else if (c < 0x10000) {
        buf[0] = static_cast<char>(0xE0 | (c >> 12));
        buf[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        buf[2] = static_cast<char>(0x80 | (c & 0x3F));
        n = 3;
    } else {
        buf[0] = static_cast<char>(0xF0 | (c >> 18));
        buf[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        buf[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        buf[3] = static_cast<char>(0x80 | (c & 0x3F));
        n = 4;
    }
    out.append(buf, n);
}

} // namespace

void AppendUtf8(const wchar_t* text, std::size_t length, std::string& out)
{
    out.reserve(out.size() + length + length / 8);
    for (std::size_t i = 0; i < length; ++i)
        PutUtf8(static_cast<unsigned long>(static_cast<std::make_unsigned_t<wchar_t>>(text[i])), out);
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
        const unsigned long minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            *d++ = 0xFFFD;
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
