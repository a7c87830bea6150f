/*
 * Provides wide-character runtime functions for parsing and formatting numbers, comparing without
 * case and changing case in place. The public functions are thin: number work goes to ParseInteger
 * and WriteInteger, comparison to CompareFolded, and case mapping to the text helpers. Null text
 * is accepted throughout and reads as zero, as empty text or as nothing to change.
 */
#include <platform/wcrt.h>

#include "CLocaleScope.h"
#include "CaseMapping.h"
#include "TextOrder.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <string_view>

namespace {

// Reads a decimal integer as the runtime does: leading blanks, an optional sign, digits; saturates at
// the given range.
long long ParseInteger(const wchar_t* text, long long minValue, long long maxValue)
{
    if (text == nullptr)
        return 0;
    const wchar_t* p = text;
    while (*p == L' ' || (*p >= L'\t' && *p <= L'\r'))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    unsigned long long magnitude = 0;
    bool overflow = false;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        // Tested before multiplying, so the 64-bit value cannot wrap. Once set, the flag stays set
        // while the remaining digits are skipped.
        if (magnitude > (ULLONG_MAX - 9) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + static_cast<unsigned>(*p - L'0');
    }
    if (negative) {
        // The magnitude of minValue is built without negating it, which would overflow for the
        // lowest long long. For INT_MIN the limit is 2147483648, and reaching it returns minValue
        // directly.
        const unsigned long long limit = static_cast<unsigned long long>(-(minValue + 1)) + 1;
        return overflow || magnitude >= limit ? minValue : -static_cast<long long>(magnitude);
    }
    return overflow || magnitude > static_cast<unsigned long long>(maxValue)
               ? maxValue
               : static_cast<long long>(magnitude);
}

// Writes the digits and a terminator with no bounds check. The 32-bit callers need room for up to
// 33 characters: 32 binary digits and the zero. A bad radix yields an empty string. For -1, base
// ten gives "-1" and base sixteen gives "ffffffff".
wchar_t* WriteInteger(long long value, bool asUnsigned32, wchar_t* buffer, int radix)
{
    if (buffer == nullptr)
        return nullptr;
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;
        return buffer;
    }
    // Only base ten shows a sign; other bases show the 32-bit pattern.
    const bool negative = radix == 10 && value < 0;
    unsigned long long v;
    if (negative)
        v = static_cast<unsigned long long>(-(value + 1)) + 1;
    else if (asUnsigned32)
        v = static_cast<std::uint32_t>(value);
    else
        v = static_cast<unsigned long long>(value);
    wchar_t digits[72];
    int n = 0;
    // Digits come out lowest first and are reversed below. Testing at the end lets zero produce
    // one digit.
    do {
        digits[n++] = L"0123456789abcdefghijklmnopqrstuvwxyz"[v % static_cast<unsigned>(radix)];
        v /= static_cast<unsigned>(radix);
    } while (v != 0);
    wchar_t* out = buffer;
    if (negative)
        *out++ = L'-';
    while (n > 0)
        *out++ = digits[--n];
    *out = 0;
    return buffer;
}

// Compares at most count characters of each text, stopping at a terminator. A null pointer counts
// as empty text, so it equals "".
int CompareFolded(const wchar_t* a, const wchar_t* b, std::size_t count)
{
    const std::wstring_view va = a != nullptr ? std::wstring_view(a, wcsnlen(a, count)) : std::wstring_view();
    const std::wstring_view vb = b != nullptr ? std::wstring_view(b, wcsnlen(b, count)) : std::wstring_view();
    return platform::text::CompareTexts(va, vb, true);
}

} // namespace

int _wtoi(const wchar_t* text)
{
    return static_cast<int>(ParseInteger(text, INT_MIN, INT_MAX));
}

long _wtol(const wchar_t* text)
{
    // long is 32 bits on the platform the callers were written for.
    return static_cast<long>(ParseInteger(text, INT32_MIN, INT32_MAX));
}

double _wtof(const wchar_t* text)
{
    if (text == nullptr)
        return 0.0;
    // Must stay alive across the wcstod call, whose decimal point depends on the locale.
    platform::text::CLocaleScope cLocale;
    const int savedErrno = errno;
    const double v = std::wcstod(text, nullptr);
    // wcstod may set errno on overflow or underflow; the caller's value is put back.
    errno = savedErrno;
    return v;
}

int _wcsicmp(const wchar_t* a, const wchar_t* b)
{
    // The largest count removes the limit, so both texts are read to their terminators.
    return CompareFolded(a, b, SIZE_MAX);
}

int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count)
{
    return CompareFolded(a, b, count);
}

wchar_t* _wcslwr(wchar_t* text)
{
    // Maps one element to one element, so the length stays the same and the text needs no extra
    // room.
    for (wchar_t* p = text; p != nullptr && *p != 0; ++p)
        *p = platform::text::ToLower(*p);
    return text;
}

wchar_t* _wcsupr(wchar_t* text)
{
    for (wchar_t* p = text; p != nullptr && *p != 0; ++p)
        *p = platform::text::ToUpper(*p);
    return text;
}

wchar_t* _itow(int value, wchar_t* buffer, int radix)
{
    return WriteInteger(value, true, buffer, radix);
}

wchar_t* _ltow(long value, wchar_t* buffer, int radix)
{
    // Narrowing first keeps the low 32 bits where long is wider: 0x100000001 is written as 1.
    return WriteInteger(static_cast<std::int32_t>(value), true, buffer, radix);
}
