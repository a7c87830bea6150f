#pragma once
// The wide C-runtime helpers the code expects, with the platform's meaning: numbers in the C locale
// whatever the user's locale; in formats %s and %c take wide text, %S and %C narrow (Windows-1252),
// %ls/%lc and %hs/%hc say so explicitly; %I64d, %I32d and %Id give the integer size; long is 32 bits.
//
// The formatting calls are templates so that every argument reaches the formatter with its type:
// a CString or std::wstring may be passed for %s directly, and a wrong type cannot read garbage.

#include <platform/wintypes.h>

#include <sys/stat.h>

#include <concepts>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <ctime>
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

// ---- Files on wide paths ----------------------------------------------------------------------------
// Paths are wide text converted as platform::NativePath does (UTF-8, '\\' as a separator). Failures
// set errno as the run-time library does: EINVAL for a null or empty argument or a malformed mode,
// ENOENT for a missing file, EACCES for a folder or a file the user may not open so.

// Opens a file as the C library's FILE*, on which its own calls work (fgets, fgetws, fputws, fread,
// fseek, ftell, fclose...). The mode is "r", "w" or "a", optionally "+", then "t" (text, the default)
// or "b" (binary); "x" with "w" fails when the file exists; the run-time library's hints c, n, N, S,
// R and T are accepted and ignored; an encoding (", ccs=...") and "D" (delete on close) are not.
// A file read in text mode ("r", "rt") reads as the platform's run-time library gives it: each CR LF
// as LF, the text ending at a Ctrl+Z; such a file is read from a copy taken when it opens, and fseek
// and ftell then count in the translated text. Files are written as given: a text-mode LF stays LF.
// fgetws and fputws convert with the C library's locale (LC_CTYPE: the user's, once the window
// system's application exists); a stream is wide or narrow from its first call on.
FILE* _wfopen(const wchar_t* path, const wchar_t* mode);
// As _wfopen; 0 or the errno value, with *file null on failure.
int _wfopen_s(FILE** file, const wchar_t* path, const wchar_t* mode);

#ifndef _S_IFMT
#define _S_IFMT 0xF000
#define _S_IFDIR 0x4000
#define _S_IFCHR 0x2000
#define _S_IFIFO 0x1000
#define _S_IFREG 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
#define _S_IEXEC 0x0040
#endif

// The run-time library's 64-bit time: seconds since 1970-01-01 UTC. Where time_t is narrower, the C
// library declares a type of this name itself.
#if defined(__TIMESIZE) && __TIMESIZE == 64
typedef std::time_t __time64_t;
#elif !defined(__GLIBC__)
typedef long long __time64_t;
#endif
static_assert(sizeof(__time64_t) == 8);

// The run-time library's status record with 64-bit size and times.
struct _stat64
{
    unsigned int st_dev;
    unsigned short st_ino;
    unsigned short st_mode; // the file type (_S_IFDIR, _S_IFREG...) and permission bits
    short st_nlink;
    short st_uid;
    short st_gid;
    unsigned int st_rdev;
    __int64 st_size;
#ifdef st_mtime
    // The C library's <sys/stat.h> makes st_atime, st_mtime and st_ctime stand for the seconds of
    // st_atim, st_mtim and st_ctim; the record follows, so that both spellings work.
    struct timespec st_atim;
    struct timespec st_mtim;
    struct timespec st_ctim;
#else
    __time64_t st_atime;
    __time64_t st_mtime;
    __time64_t st_ctime;
#endif
};

// 0 on success, -1 with errno on failure. Linux keeps no creation time: st_ctime (the creation time on
// the platform) reports the modification time, not the system's status-change time.
int _wstat64(const wchar_t* path, struct _stat64* buffer);

// The time now; also stored in *time unless it is null.
__time64_t _time64(__time64_t* time);
// A time as local time in the form "Wed Jan 02 02:03:55 1980\n" (the day of the month with two
// digits), in a buffer of the calling thread that the next call overwrites. Null (errno EINVAL) for a
// null pointer or a time before 1970 or after the year 3000.
wchar_t* _wctime64(const __time64_t* time);
wchar_t* _wctime(const time_t* time);
char* _ctime64(const __time64_t* time);
