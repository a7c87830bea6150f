/*
 * Turns numbers into text with std::to_chars, which takes no notice of the locale, and widens the
 * characters for the wide string of the dump.
 */
#include "DumpFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace ZevereDump {

namespace {

std::wstring widen(const char* first, const char* last)
{
    // Widening character by character is enough because to_chars writes nothing but ASCII.
    return std::wstring(first, last);
}

} // namespace

std::wstring decimal(long value)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return widen(buf, r.ptr);
}

std::wstring decimal2(long value)
{
    std::wstring s = decimal(value);
    // 7 becomes " 7", while 12 and -5 already have two characters and stay as they are.
    if (s.size() < 2)
        s.insert(0, 2 - s.size(), L' ');
    return s;
}

std::wstring fixed6(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? L"-nan" : L"nan";
    if (std::isinf(value))
        return value < 0 ? L"-inf" : L"inf";
    // The largest double has 309 digits before the full stop; with sign, stop and six decimals
    // that is 317 characters, so the buffer cannot run out.
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    return widen(buf, r.ptr);
}

std::wstring hex(unsigned long value)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    return L"0x" + widen(buf, r.ptr);
}

long integralPart(double value)
{
    // Outside the 32-bit range (and for NaN) the conversion gives the lowest value, as the
    // processor's own truncating conversion does.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    // The cast cuts towards zero, 2.9 to 2 and -2.9 to -2, which is why -2147483648.5 may pass the
    // test above.
    return long(std::int32_t(value));
}

void line(std::wstring& out, const wchar_t* label, const std::wstring& value)
{
    out += label;
    out += value;
    out += L"\r\n";
}

} // namespace ZevereDump
