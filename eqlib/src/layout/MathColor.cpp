/*
 * Reads a colour text into a COLORREF by first reducing it to a lower-case string without white
 * space, then taking one of two paths. A leading # sends it through Hex digit by digit, and
 * anything else is looked up in a fixed table of names. The output is written just before a true
 * return, so a caller can preset a default and ignore failure.
 */
#include "layout/MathColor.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace eqlayout {

namespace {

// Value 0 to 15 of a hex digit in either case, -1 for any other character; B gives 11.
int Hex(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    c = static_cast<wchar_t>(std::towlower(c));
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

} // namespace

bool ParseColor(const wchar_t* text, COLORREF& color)
{
    if (!text)
        return false;
    std::wstring s;
    for (const wchar_t* p = text; *p; ++p)
        if (!std::iswspace(*p))
            s.push_back(static_cast<wchar_t>(std::towlower(*p)));
    if (!s.empty() && s[0] == L'#') {
        int v[6];
        const size_t n = s.size() - 1;
        if (n != 3 && n != 6)
            return false;
        // Every digit is checked before any is combined, so one bad digit rejects the whole text.
        for (size_t i = 0; i < n; ++i)
            if ((v[i] = Hex(s[i + 1])) < 0)
                return false;
        int r, g, b;
        if (n == 3) {
            // Multiplying by 17 doubles the digit, as 17d = 16d + d: #f80 gives 255, 136, 0, the
            // same as #ff8800.
            r = v[0] * 17;
            g = v[1] * 17;
            b = v[2] * 17;
        } else {
            r = v[0] * 16 + v[1];
            g = v[2] * 16 + v[3];
            b = v[4] * 16 + v[5];
        }
        color = RGB(r, g, b);
        return true;
    }
    static const struct
    {
        const wchar_t* name;
        COLORREF value;
    } names[] = {
        {L"black", RGB(0, 0, 0)},       {L"white", RGB(255, 255, 255)},  {L"red", RGB(255, 0, 0)},
        {L"green", RGB(0, 128, 0)},     {L"lime", RGB(0, 255, 0)},       {L"blue", RGB(0, 0, 255)},
        {L"yellow", RGB(255, 255, 0)},  {L"cyan", RGB(0, 255, 255)},     {L"aqua", RGB(0, 255, 255)},
        {L"magenta", RGB(255, 0, 255)}, {L"fuchsia", RGB(255, 0, 255)},  {L"gray", RGB(128, 128, 128)},
        {L"grey", RGB(128, 128, 128)},  {L"silver", RGB(192, 192, 192)}, {L"maroon", RGB(128, 0, 0)},
        {L"olive", RGB(128, 128, 0)},   {L"navy", RGB(0, 0, 128)},       {L"purple", RGB(128, 0, 128)},
        {L"teal", RGB(0, 128, 128)},    {L"orange", RGB(255, 165, 0)},   {L"brown", RGB(165, 42, 42)},
        {L"pink", RGB(255, 192, 203)}};
    for (const auto& n : names)
        if (s == n.name) {
            color = n.value;
            return true;
        }
    return false;
}

} // namespace eqlayout
