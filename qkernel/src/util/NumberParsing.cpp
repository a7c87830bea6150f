/*
 * Converts wide text to a long or a double by rules that don't depend on the locale. Both parsers
 * have Trimmed narrow the text to a range without outer blanks, then walk it with a pointer and
 * refuse anything left over. The caller's value is written only on success, so a default put there
 * beforehand survives a failure.
 */
#include "util/NumberParsing.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace qkernel::util {

namespace {

inline bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

inline bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The text between its surrounding blanks.
bool Trimmed(const wchar_t* text, const wchar_t*& first, const wchar_t*& last)
{
    if (text == nullptr)
        return false;
    while (IsBlank(*text))
        ++text;
    const wchar_t* end = text;
    while (*end != L'\0')
        ++end;
    while (end > text && IsBlank(end[-1]))
        --end;
    first = text;
    last = end;
    // Text of blanks alone counts as a failure, which lets the callers read the first character
    // without comparing against the end.
    return first != last;
}

} // namespace

bool ParseWholeNumber(const wchar_t* text, long& value)
{
    const wchar_t* p;
    const wchar_t* end;
    if (!Trimmed(text, p, end))
        return false;
    bool negative = false;
    if (*p == L'+' || *p == L'-') {
        negative = *p == L'-';
        ++p;
    }
    // Refuses a sign with nothing after it.
    if (p == end)
        return false;
    std::int64_t magnitude = 0;
    for (; p != end; ++p) {
        if (!IsDigit(*p))
            return false;
        magnitude = magnitude * 10 + (*p - L'0');
        // Checked after each digit, so the 64-bit sum can't overflow however long the text is. The
        // limit is one above the largest long to let the digits of -2147483648 through.
        if (magnitude > 2147483648LL)
            return false;
    }
    const std::int64_t result = negative ? -magnitude : magnitude;
    // Only now is the sign known to matter: "-2147483648" passes, "2147483648" is refused.
    if (result > 2147483647LL)
        return false;
    value = static_cast<long>(result);
    return true;
}

bool ParseRealNumber(const wchar_t* text, double& value)
{
    const wchar_t* p;
    const wchar_t* end;
    if (!Trimmed(text, p, end))
        return false;
    // Checked here, then handed as ASCII to from_chars, which never looks at the locale.
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(end - p));
    const wchar_t* q = p;
    if (*q == L'+' || *q == L'-') {
        // Only a minus is copied, because from_chars doesn't accept a leading plus.
        if (*q == L'-')
            ascii.push_back('-');
        ++q;
    }
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." fails.
    int digits = 0;
    while (q != end && IsDigit(*q)) {
        ascii.push_back(static_cast<char>(*q++));
        ++digits;
    }
    if (q != end && *q == L'.') {
        ascii.push_back('.');
        ++q;
        while (q != end && IsDigit(*q)) {
            ascii.push_back(static_cast<char>(*q++));
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    bool negativeExponent = false;
    if (q != end && (*q == L'e' || *q == L'E')) {
        ascii.push_back('e');
        ++q;
        if (q != end && (*q == L'+' || *q == L'-')) {
            negativeExponent = *q == L'-';
            ascii.push_back(static_cast<char>(*q++));
        }
        int exponentDigits = 0;
        while (q != end && IsDigit(*q)) {
            ascii.push_back(static_cast<char>(*q++));
            ++exponentDigits;
        }
        // Without this, from_chars would read "1e" as 1 and stop before the e.
        if (exponentDigits == 0)
            return false;
    }
    if (q != end)
        return false;
    double result = 0.0;
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    const auto [ptr, ec] = std::from_chars(first, last, result);
    // from_chars gives the same error for too large and too small, and leaves result untouched.
    // The exponent's sign decides: "1e-400" becomes 0.0, while "1e400" falls through to the
    // refusal below.
    if (ec == std::errc::result_out_of_range && negativeExponent && ptr == last) {
        value = 0.0; // too small to hold: as good as zero
        return true;
    }
    if (ec != std::errc() || ptr != last || !std::isfinite(result))
        return false;
    value = result;
    return true;
}

} // namespace qkernel::util
