#pragma once
// The wide C-runtime helpers the code expects, with the platform's meaning: numbers in the C locale
// whatever the user's locale; in formats %s and %c take wide text, %S and %C narrow (Windows-1252),
// %ls/%lc and %hs/%hc say so explicitly; %I64d, %I32d and %Id give the integer size; long is 32 bits.
//
// The formatting calls are templates so that every argument reaches the formatter with its type:
// a CString or std::wstring may be passed for %s directly, and a wrong type cannot read garbage.

#include <platform/wintypes.h>

#include <concepts>
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform::wfmt {

// One formatting argument with its kind; text keeps a length so that it need not be zero-terminated.
struct FormatArg
{
    enum class Kind : unsigned char
    {
        None,
        Signed,
        Unsigned,
        Floating,
        WideText,
        NarrowText,
        Pointer
    };
    Kind kind = Kind::None;
    union {
        long long i;
        unsigned long long u;
        double d;
        const wchar_t* ws;
        const char* ns;
        const void* p;
    };
    std::size_t length = std::wstring_view::npos; // text length; npos: zero-terminated
    FormatArg() : i(0) {}
};

template <class T>
concept WideStringObject = requires(const T& t)
{
    {
        t.GetString()
        } -> std::convertible_to<const wchar_t*>;
    {
        t.GetLength()
        } -> std::convertible_to<int>;
};

template <class T> FormatArg MakeFormatArg(const T& value)
{
    using U = std::remove_cv_t<T>;
    FormatArg a;
    if constexpr (std::is_same_v<U, bool>) {
        a.kind = FormatArg::Kind::Signed;
        a.i = value ? 1 : 0;
    } else if constexpr (std::is_enum_v<U>) {
        return MakeFormatArg(static_cast<std::underlying_type_t<U>>(value));
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        a.kind = FormatArg::Kind::Signed;
        a.i = static_cast<long long>(value);
    } else if constexpr (std::is_integral_v<U>) {
        a.kind = FormatArg::Kind::Unsigned;
        a.u = static_cast<unsigned long long>(value);
    } else if constexpr (std::is_floating_point_v<U>) {
        a.kind = FormatArg::Kind::Floating;
        a.d = static_cast<double>(value);
    } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
        a.kind = FormatArg::Kind::Pointer;
        a.p = nullptr;
    } else if constexpr (std::is_array_v<U>) {
        return MakeFormatArg(static_cast<const std::remove_extent_t<U>*>(value));
    } else if constexpr (std::is_pointer_v<U>) {
        using P = std::remove_cv_t<std::remove_pointer_t<U>>;
        if constexpr (std::is_same_v<P, wchar_t>) {
            a.kind = FormatArg::Kind::WideText;
            a.ws = value;
        } else if constexpr (std::is_same_v<P, char> || std::is_same_v<P, unsigned char> ||
                             std::is_same_v<P, signed char>) {
            a.kind = FormatArg::Kind::NarrowText;
            a.ns = reinterpret_cast<const char*>(value);
        } else {
            a.kind = FormatArg::Kind::Pointer;
            a.p = reinterpret_cast<const void*>(value);
        }
    } else if constexpr (std::is_same_v<U, std::wstring> || std::is_same_v<U, std::wstring_view>) {
        a.kind = FormatArg::Kind::WideText;
        a.ws = value.data();
        a.length = value.size();
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
        a.kind = FormatArg::Kind::NarrowText;
        a.ns = value.data();
        a.length = value.size();
    } else if constexpr (WideStringObject<U>) {
        a.kind = FormatArg::Kind::WideText;
        a.ws = value.GetString();
        a.length = static_cast<std::size_t>(value.GetLength());
    } else {
        static_assert(sizeof(U) == 0, "this type cannot be passed to a printf-style format");
    }
    return a;
}

// Formats with the arguments given; a conversion without an argument formats as zero or "(null)".
std::wstring Format(const wchar_t* format, const FormatArg* args, std::size_t count);
// Formats reading the arguments from a va_list, by the sizes the format names.
std::wstring FormatV(const wchar_t* format, va_list args);

template <class... Args> std::wstring FormatArgs(const wchar_t* format, const Args&... args)
{
    const FormatArg list[] = {MakeFormatArg(args)..., FormatArg()};
    return Format(format, list, sizeof...(Args));
}

// Copies a formatted text into a caller's buffer of count characters. With truncate, as _snwprintf:
// exactly count characters leave no terminator, more return -1. Without, as swprintf_s: a text that
// does not fit with its terminator empties the buffer and returns -1.
int CopyFormatted(wchar_t* buffer, std::size_t count, const std::wstring& text, bool truncate);

} // namespace platform::wfmt

int _wtoi(const wchar_t* text);
long _wtol(const wchar_t* text);
double _wtof(const wchar_t* text);
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count);
wchar_t* _wcslwr(wchar_t* text);
wchar_t* _wcsupr(wchar_t* text);
wchar_t* _itow(int value, wchar_t* buffer, int radix);
wchar_t* _ltow(long value, wchar_t* buffer, int radix);

template <class... Args>
int swprintf_s(wchar_t* buffer, std::size_t count, const wchar_t* format, const Args&... args)
{
    return platform::wfmt::CopyFormatted(buffer, count, platform::wfmt::FormatArgs(format, args...), false);
}

template <std::size_t N, class... Args>
int swprintf_s(wchar_t (&buffer)[N], const wchar_t* format, const Args&... args)
{
    return platform::wfmt::CopyFormatted(buffer, N, platform::wfmt::FormatArgs(format, args...), false);
}

template <class... Args>
int _snwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, const Args&... args)
{
    return platform::wfmt::CopyFormatted(buffer, count, platform::wfmt::FormatArgs(format, args...), true);
}
