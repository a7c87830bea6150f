/*
 * Converts wide text, one code point per wchar_t, to and from Windows-1252, UTF-8 and UTF-16. The
 * encoders walk their input through ForEachCodePoint, which joins surrogate pairs and reports bad
 * units, while the decoders append to a caller's string and put U+FFFD where input is malformed.
 * The string functions in the platform namespace drop the validity result and so cannot fail on
 * bad text. The two Windows-style functions at the end use the same helpers but turn that result
 * into error codes when the flags ask for it.
 */
#include <platform/system.h>
#include <platform/textcodec.h>

#include "Unicode.h"

#include <cstring>

namespace platform {
namespace {

using text::kReplacementChar;

// Windows-1252 bytes 0x80-0x9F. The five bytes the code page leaves undefined map to the code point
// of the same value, as the platform's conversion does, so that every byte survives a round trip.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only 0x80-0x9F goes through the table: byte 0x80 gives U+20AC, while 0xE9 gives U+00E9
// unchanged.
char32_t DecodeCp1252(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kCp1252High[b - 0x80];
    return b;
}

// The byte for a code point, or -1 when Windows-1252 lacks it.
int EncodeCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // The table is searched backwards from code point to byte: U+20AC sits at index 0 and gives
    // 0x80. U+0081 is found at index 1 and gives 0x81, but U+0080 has no entry and gives -1.
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

// Calls f(codePoint, valid) for each character of wide text. A surrogate pair stored in two units
// (text that came from UTF-16 unit by unit) counts as the one character it encodes; an unpaired
// surrogate or a unit beyond U+10FFFF is invalid and arrives as U+FFFD.
template <class F> void ForEachCodePoint(std::wstring_view text, F&& f)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text::CodePoint(text[i]);
        // The bounds test comes before the look at the next unit, so a high surrogate at the end
        // of the text falls through to the invalid case.
        if (text::IsHighSurrogate(c) && i + 1 < text.size() &&
            text::IsLowSurrogate(text::CodePoint(text[i + 1]))) {
            const char32_t low = text::CodePoint(text[i + 1]);
            // Each surrogate carries ten bits above the 0x10000 base: 0xD83D and 0xDE00 give
            // 0x10000 + 0xF400 + 0x200 = 0x1F600.
            f(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00), true);
            // Steps over the low surrogate, which would otherwise be reported again as unpaired.
            ++i;
        } else if (text::IsScalarValue(c)) {
            f(c, true);
        } else {
            f(kReplacementChar, false);
        }
    }
}

// Returns whether every character was in the code page.
bool EncodeAnsi(std::wstring_view text, std::string& out, char defaultChar)
{
    bool all = true;
    // Each character yields exactly one byte, so this bound on the added length is enough; a
    // joined surrogate pair only makes the result shorter.
    out.reserve(out.size() + text.size());
    ForEachCodePoint(text, [&](char32_t c, bool valid) {
        // An invalid unit counts as unmappable, so it gets the default character and clears the
        // result just like a character outside the code page.
        const int b = valid ? EncodeCp1252(c) : -1;
        if (b < 0) {
            out.push_back(defaultChar);
            all = false;
        } else {
            out.push_back(static_cast<char>(b));
        }
    });
    return all;
}

// Appends one code point in one to four bytes. It does no checking and relies on ForEachCodePoint
// to pass only scalar values. U+20AC takes the three-byte branch and gives 0xE2 0x82 0xAC.
void AppendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Returns whether the text held only valid characters.
bool EncodeUtf8(std::wstring_view text, std::string& out)
{
    bool valid = true;
    out.reserve(out.size() + text.size());
    ForEachCodePoint(text, [&](char32_t c, bool ok) {
        // One bad unit makes the result false for good, yet encoding goes on, so the output is
        // complete with U+FFFD in each bad place.
        valid = valid && ok;
        AppendUtf8(c, out);
    });
    return valid;
}

// Decodes UTF-8; each maximal ill-formed subsequence becomes one U+FFFD. Returns whether the input
// was well formed.
bool DecodeUtf8(std::string_view bytes, std::wstring& out)
{
    bool valid = true;
    // A byte produces at most one character, so the input length bounds the output.
    out.reserve(out.size() + bytes.size());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.push_back(static_cast<wchar_t>(b));
            ++i;
            continue;
        }
        // The lead byte sets how many continuation bytes must follow, its own payload bits, and
        // any tighter range for the first continuation byte.
        int need = 0;
        char32_t c = 0;
        unsigned char lo = 0x80, hi = 0xBF; // range of the first continuation byte
        // Leads 0xC0 and 0xC1 are left out because they could only encode values below 0x80, which
        // have a one-byte form.
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            c = b & 0x0F;
            // With 0xE0, a next byte below 0xA0 would give a value under 0x800, which belongs in
            // two bytes.
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F; // no encoded surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            c = b & 0x07;
            // 0xF0 needs at least 0x90 to reach 0x10000, and 0xF4 allows at most 0x8F so that the
            // value stays within 0x10FFFF.
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            // A stray continuation byte or a byte that cannot lead a sequence is replaced alone,
            // and decoding resumes at the next byte.
            out.push_back(static_cast<wchar_t>(kReplacementChar));
            valid = false;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < need; ++k, ++j) {
            // Input that ends inside a sequence gives one U+FFFD for the whole truncated part.
            if (j >= n) {
                ok = false;
                break;
            }
            const unsigned char cb = static_cast<unsigned char>(bytes[j]);
            const unsigned char l = k == 0 ? lo : 0x80;
            const unsigned char h = k == 0 ? hi : 0xBF;
            if (cb < l || cb > h) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (ok) {
            // The whole code point goes into one element, which needs a wchar_t wider than 16 bits
            // for values above 0xFFFF.
            out.push_back(static_cast<wchar_t>(c));
        } else {
            out.push_back(static_cast<wchar_t>(kReplacementChar));
            valid = false;
        }
        // The breaking byte is read again as a possible lead: 0xE2 0x82 0x41 gives U+FFFD and then
        // the letter A.
        i = j; // an ill-formed subsequence ends before the byte that broke it
    }
    return valid;
}

// Joins UTF-16 pairs into single characters and turns unpaired surrogates into U+FFFD, without
// reporting them. unitAt may be called more than once for an index, so it must return the same
// unit each time; this lets one loop serve both 16-bit strings and raw bytes.
template <class Unit> void DecodeUtf16Units(std::size_t count, Unit unitAt, std::wstring& out)
{
    out.reserve(out.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t u = unitAt(i);
        if (text::IsHighSurrogate(u) && i + 1 < count && text::IsLowSurrogate(unitAt(i + 1))) {
            out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00)));
            ++i;
        } else if (text::IsSurrogate(u)) {
            out.push_back(static_cast<wchar_t>(kReplacementChar));
        } else {
            out.push_back(static_cast<wchar_t>(u));
        }
    }
}

// Hands UTF-16 units to emit one by one, high surrogate first. Invalid input arrives as U+FFFD, so
// the units emitted are well formed. U+1F600 less 0x10000 is 0xF600, which splits into 0xD83D and
// 0xDE00.
template <class Emit> void EncodeUtf16Units(std::wstring_view text, Emit emit)
{
    ForEachCodePoint(text, [&](char32_t c, bool) {
        if (c >= 0x10000) {
            c -= 0x10000;
            emit(static_cast<char16_t>(0xD800 + (c >> 10)));
            emit(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            emit(static_cast<char16_t>(c));
        }
    });
}

enum class CodePage
{
    Ansi,
    Utf8,
    Unsupported
};

// The system and thread code pages are both fixed to Windows-1252 here, whatever the host locale
// is. Other numbers are refused by the callers.
CodePage ResolveCodePage(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
    case 1252:
        return CodePage::Ansi;
    case CP_UTF8:
        return CodePage::Utf8;
    default:
        return CodePage::Unsupported;
    }
}

// Sets the error and returns the zero that both conversion functions use for failure. Zero is
// unambiguous because they reject empty input, and non-empty input yields at least one unit.
int Fail(DWORD error)
{
    ::SetLastError(error);
    return 0;
}

} // namespace

std::string AnsiFromWide(std::wstring_view text)
{
    std::string out;
    // The result is ignored: characters outside the code page are silently replaced by a question
    // mark.
    EncodeAnsi(text, out, '?');
    return out;
}

std::wstring WideFromAnsi(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    // The cast to unsigned char matters where char is signed: byte 0xE9 would otherwise become a
    // negative value and miss its code point.
    for (char b : bytes)
        out.push_back(static_cast<wchar_t>(DecodeCp1252(static_cast<unsigned char>(b))));
    return out;
}

std::u16string Utf16FromWide(std::wstring_view text)
{
    std::u16string out;
    // This is only a starting size, since a character above 0xFFFF takes two units and the string
    // may still grow.
    out.reserve(text.size());
    EncodeUtf16Units(text, [&](char16_t u) { out.push_back(u); });
    return out;
}

std::wstring WideFromUtf16(std::u16string_view text)
{
    std::wstring out;
    DecodeUtf16Units(
        text.size(), [&](std::size_t i) { return static_cast<char32_t>(text[i]); }, out);
    return out;
}

std::string Utf16LEBytesFromWide(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    EncodeUtf16Units(text, [&](char16_t u) {
        // The low byte goes first whatever the host's byte order, so U+20AC is stored as 0xAC
        // 0x20. No byte order mark is added.
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    });
    return out;
}

std::wstring WideFromUtf16LEBytes(std::string_view bytes)
{
    std::wstring out;
    // Rounds down, so the lambda below stays inside the buffer when the byte count is odd.
    const std::size_t units = bytes.size() / 2;
    DecodeUtf16Units(
        units,
        [&](std::size_t i) {
            // Going through unsigned char keeps a low byte of 0x80 or more from sign-extending
            // over the high byte. A leading byte order mark is not stripped and comes out as
            // U+FEFF.
            return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        },
        out);
    if (bytes.size() % 2 != 0)
        out.push_back(static_cast<wchar_t>(kReplacementChar)); // half a unit is no character
    return out;
}

std::string Utf8FromWide(std::wstring_view text)
{
    std::string out;
    EncodeUtf8(text, out);
    return out;
}

std::wstring WideFromUtf8(std::string_view bytes)
{
    std::wstring out;
    DecodeUtf8(bytes, out);
    return out;
}

} // namespace platform

// Converts into a temporary string first, then either reports its length or copies it. Errors
// therefore leave the caller's buffer untouched.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte, LPWSTR wideChar,
                        int cchWideChar)
{
    using namespace platform;
    if (multiByte == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (wideChar == nullptr && cchWideChar != 0))
        return Fail(ERROR_INVALID_PARAMETER);
    const CodePage cp = ResolveCodePage(codePage);
    if (cp == CodePage::Unsupported)
        return Fail(ERROR_INVALID_PARAMETER);
    // Flags are checked for UTF-8 only; with the Windows-1252 code page they have no effect.
    if (cp == CodePage::Utf8 && (flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) != 0)
        return Fail(ERROR_INVALID_FLAGS);

    // A length of -1 takes in the terminator, so "abc" converts to 4 characters including the
    // zero. With an explicit length no terminator is added.
    const std::size_t length =
        cbMultiByte == -1 ? std::strlen(multiByte) + 1 : static_cast<std::size_t>(cbMultiByte);
    const std::string_view in(multiByte, length);
    std::wstring out;
    if (cp == CodePage::Ansi) {
        out = WideFromAnsi(in);
    } else if (!DecodeUtf8(in, out) && (flags & MB_ERR_INVALID_CHARS) != 0) {
        return Fail(ERROR_NO_UNICODE_TRANSLATION);
    }
    const int needed = static_cast<int>(out.size());
    // A zero buffer size asks only for the length needed, in wchar_t units.
    if (cchWideChar == 0)
        return needed;
    if (needed > cchWideChar)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(wideChar, out.data(), out.size() * sizeof(wchar_t));
    return needed;
}

// Mirrors MultiByteToWideChar: convert to a temporary, then measure or copy. The sizes returned
// are in bytes.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideChar, int cchWideChar, LPSTR multiByte,
                        int cbMultiByte, LPCSTR defaultChar, LPBOOL usedDefaultChar)
{
    using namespace platform;
    if (wideChar == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (multiByte == nullptr && cbMultiByte != 0))
        return Fail(ERROR_INVALID_PARAMETER);
    const CodePage cp = ResolveCodePage(codePage);
    if (cp == CodePage::Unsupported)
        return Fail(ERROR_INVALID_PARAMETER);

    const std::size_t length =
        cchWideChar == -1 ? std::wcslen(wideChar) + 1 : static_cast<std::size_t>(cchWideChar);
    const std::wstring_view in(wideChar, length);
    std::string out;
    if (cp == CodePage::Utf8) {
        // UTF-8 has no default character; the platform refuses one.
        if (defaultChar != nullptr || usedDefaultChar != nullptr)
            return Fail(ERROR_INVALID_PARAMETER);
        if ((flags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) != 0)
            return Fail(ERROR_INVALID_FLAGS);
        // EncodeUtf8 must stand first in the condition, because it fills the output even when the
        // flag is clear.
        if (!EncodeUtf8(in, out) && (flags & WC_ERR_INVALID_CHARS) != 0)
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
    } else {
        // Just the first byte of the default string is used.
        const char fallback = defaultChar != nullptr ? defaultChar[0] : '?';
        const bool all = EncodeAnsi(in, out, fallback);
        // Set before the size checks, so the caller gets it on a length query and also when the
        // buffer proves too small.
        if (usedDefaultChar != nullptr)
            *usedDefaultChar = all ? FALSE : TRUE;
    }
    const int needed = static_cast<int>(out.size());
    if (cbMultiByte == 0)
        return needed;
    if (needed > cbMultiByte)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(multiByte, out.data(), out.size());
    return needed;
}
