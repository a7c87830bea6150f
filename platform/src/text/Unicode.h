#pragma once
// Code point helpers shared by the text conversions.

#include <type_traits>

namespace platform::text {

constexpr char32_t kReplacementChar = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}
constexpr bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}
constexpr bool IsScalarValue(char32_t c)
{
    return c <= 0x10FFFF && !IsSurrogate(c);
}

// A wide unit as a code point; wchar_t is signed here, so a negative unit is no character.
constexpr char32_t CodePoint(wchar_t w)
{
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(w));
}

} // namespace platform::text
