/*
 * Implements a wide string class on top of one std::wstring, m_text, with int lengths and
 * positions. Narrow text is converted on the way in, and the helpers ViewOf and FromAnsi turn a
 * null pointer into empty text. Positions outside the text are clamped or refused before they
 * reach the std::wstring calls, which would throw or be undefined. Direct editing takes a pair of
 * calls: GetBuffer hands out the characters, and ReleaseBuffer afterwards sets the length to match
 * what was written. Comparison, case mapping and formatting are handed on to the other text
 * functions.
 */
#include <platform/CString.h>
#include <platform/resources.h>
#include <platform/textcodec.h>

#include "CaseMapping.h"
#include "TextOrder.h"

#include <algorithm>
#include <cwchar>

namespace {

std::wstring_view ViewOf(const wchar_t* text)
{
    return text != nullptr ? std::wstring_view(text) : std::wstring_view();
}

std::wstring_view ViewOf(const wchar_t* text, int length)
{
    // Takes exactly length characters and does not stop at a null, so that many must be readable.
    if (text == nullptr || length <= 0)
        return {};
    return std::wstring_view(text, static_cast<std::size_t>(length));
}

std::wstring FromAnsi(const char* ansi)
{
    return ansi != nullptr ? platform::WideFromAnsi(ansi) : std::wstring();
}

// Takes a long long, so that the value is cut to the int range before it is narrowed.
int Clamp(long long v, int lo, int hi)
{
    return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

bool Contains(std::wstring_view set, wchar_t ch)
{
    return set.find(ch) != std::wstring_view::npos;
}

} // namespace

CString::CString(const wchar_t* text) : m_text(ViewOf(text)) {}

CString::CString(const wchar_t* text, int length) : m_text(ViewOf(text, length)) {}

// A negative repeat would turn into a huge size_t, so it counts as 0.
CString::CString(wchar_t ch, int repeat) : m_text(static_cast<std::size_t>(std::max(repeat, 0)), ch) {}

CString::CString(const char* ansi) : m_text(FromAnsi(ansi)) {}

CString::CString(const char* ansi, int length)
{
    if (ansi != nullptr && length > 0)
        m_text = platform::WideFromAnsi(std::string_view(ansi, static_cast<std::size_t>(length)));
}

CString::CString(const unsigned char* ansi) : CString(reinterpret_cast<const char*>(ansi)) {}

CString::CString(std::wstring_view text) : m_text(text) {}

CString& CString::operator=(const wchar_t* text)
{
    SetString(text);
    return *this;
}

CString& CString::operator=(wchar_t ch)
{
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator=(const char* ansi)
{
    m_text = FromAnsi(ansi);
    return *this;
}

CString& CString::operator=(const unsigned char* ansi)
{
    return *this = reinterpret_cast<const char*>(ansi);
}

void CString::SetString(const wchar_t* text)
{
    // The text may point into this string.
    m_text = std::wstring(ViewOf(text));
}

void CString::SetString(const wchar_t* text, int length)
{
    // Goes through a temporary as well, since this text may also lie inside m_text.
    m_text = std::wstring(ViewOf(text, length));
}

wchar_t CString::GetAt(int index) const noexcept
{
    return index >= 0 && index < GetLength() ? m_text[static_cast<std::size_t>(index)] : L'\0';
}

void CString::SetAt(int index, wchar_t ch) noexcept
{
    if (index >= 0 && index < GetLength())
        m_text[static_cast<std::size_t>(index)] = ch;
}

wchar_t* CString::GetBuffer()
{
    return m_text.data();
}

wchar_t* CString::GetBuffer(int minLength)
{
    // Growing fills up with nulls and raises GetLength until ReleaseBuffer is called; a smaller
    // minLength does not shorten the text.
    if (minLength > GetLength())
        m_text.resize(static_cast<std::size_t>(minLength));
    return m_text.data();
}

wchar_t* CString::GetBufferSetLength(int length)
{
    m_text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means up to the first null: after GetBuffer(10) on an empty string and
    // writing abc with its null, the length becomes 3.
    if (newLength < 0)
        newLength = static_cast<int>(std::wcslen(m_text.c_str()));
    m_text.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}

void CString::ReleaseBufferSetLength(int newLength)
{
    // Raised to 0, so that a negative length empties the string and does not start the search for
    // a null.
    ReleaseBuffer(std::max(newLength, 0));
}

void CString::Preallocate(int length)
{
    if (length > 0)
        m_text.reserve(static_cast<std::size_t>(length));
}

void CString::FreeExtra()
{
    m_text.shrink_to_fit();
}

void CString::Truncate(int length)
{
    // Only ever shortens; resize with a larger length would append nulls.
    if (length >= 0 && length < GetLength())
        m_text.resize(static_cast<std::size_t>(length));
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const wchar_t* text)
{
    m_text.append(ViewOf(text)); // append copes with text inside this string
    return *this;
}

CString& CString::operator+=(wchar_t ch)
{
    m_text.push_back(ch);
    return *this;
}

CString& CString::operator+=(const char* ansi)
{
    m_text += FromAnsi(ansi);
    return *this;
}

void CString::Append(const wchar_t* text, int length)
{
    m_text.append(ViewOf(text, length));
}

CString operator+(const CString& a, const CString& b)
{
    // The left operand is copied and then extended, so both operands stay as they are. The other
    // overloads work the same way.
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const wchar_t* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const wchar_t* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, wchar_t b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(wchar_t a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

int CString::Compare(const wchar_t* text) const noexcept
{
    // Null compares as empty text. The order is that of UTF-16 code units, not that of a
    // dictionary.
    return platform::text::CompareTexts(m_text, ViewOf(text), false);
}

int CString::CompareNoCase(const wchar_t* text) const noexcept
{
    return platform::text::CompareTexts(m_text, ViewOf(text), true);
}

std::strong_ordering operator<=>(const CString& a, const CString& b) noexcept
{
    // CompareTexts returns an int; comparing that with 0 turns it into an ordering.
    return platform::text::CompareTexts(a.m_text, b.m_text, false) <=> 0;
}

std::strong_ordering operator<=>(const CString& a, const wchar_t* b) noexcept
{
    return a.Compare(b) <=> 0;
}

int CString::Find(wchar_t ch, int start) const noexcept
{
    if (start < 0 || start >= GetLength())
        return -1;
    const std::size_t at = m_text.find(ch, static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const wchar_t* sub, int start) const noexcept
{
    // Here start may equal the length, unlike in the search for a character: in abc an empty sub
    // is found from 3 at 3, while a character search from 3 gives -1.
    if (sub == nullptr || start < 0 || start > GetLength())
        return -1;
    const std::size_t at = m_text.find(ViewOf(sub), static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const noexcept
{
    const std::size_t at = m_text.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const wchar_t* chars) const noexcept
{
    const std::wstring_view set = ViewOf(chars);
    if (set.empty())
        return -1;
    const std::size_t at = m_text.find_first_of(set);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    const int len = GetLength();
    const int from = Clamp(first, 0, len);
    // The count is limited by what follows from, not by what the clamping of first cut off. On
    // abcde, Mid(3, 10) has from 3 and n = min(10, 2) = 2, which gives de, and Mid(-2, 3) gives
    // abc. A negative count becomes 0.
    const int n = Clamp(std::min<long long>(count, static_cast<long long>(len) - from), 0, len);
    return CString(
        std::wstring_view(m_text).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(n)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    // Clamped before the subtraction, so that the start cannot be negative: Right(9) of abc is
    // abc.
    const int n = Clamp(count, 0, GetLength());
    return Mid(GetLength() - n, n);
}

CString CString::SpanIncluding(const wchar_t* chars) const
{
    // With an empty set the first character already ends the span, so the result is empty.
    const std::size_t n = m_text.find_first_not_of(ViewOf(chars));
    return Left(n == std::wstring::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(const wchar_t* chars) const
{
    const std::wstring_view set = ViewOf(chars);
    // An empty set stops nowhere, so the whole text is returned.
    const std::size_t n = set.empty() ? std::wstring::npos : m_text.find_first_of(set);
    return Left(n == std::wstring::npos ? GetLength() : static_cast<int>(n));
}

CString& CString::MakeUpper()
{
    // One character becomes exactly one character, so the length does not change.
    for (wchar_t& c : m_text)
        c = platform::text::ToUpper(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (wchar_t& c : m_text)
        c = platform::text::ToLower(c);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

CString& CString::Trim()
{
    // The right end goes first, which leaves the erase at the front fewer characters to move.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(wchar_t ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(const wchar_t* chars)
{
    return TrimRight(chars).TrimLeft(chars);
}

CString& CString::TrimLeft()
{
    const auto it = std::find_if_not(m_text.begin(), m_text.end(), platform::text::IsBlank);
    m_text.erase(m_text.begin(), it);
    return *this;
}

CString& CString::TrimLeft(wchar_t ch)
{
    const auto it = std::find_if(m_text.begin(), m_text.end(), [ch](wchar_t c) { return c != ch; });
    m_text.erase(m_text.begin(), it);
    return *this;
}

CString& CString::TrimLeft(const wchar_t* chars)
{
    const std::wstring set(ViewOf(chars));
    // With a null or empty set the search stops at the first character, and nothing is erased.
    const auto it = std::find_if(m_text.begin(), m_text.end(), [&](wchar_t c) { return !Contains(set, c); });
    m_text.erase(m_text.begin(), it);
    return *this;
}

CString& CString::TrimRight()
{
    const auto it = std::find_if_not(m_text.rbegin(), m_text.rend(), platform::text::IsBlank);
    // base() is the position after the last character kept: 2 for ab followed by two blanks. If
    // everything is blank it is the beginning, and the text becomes empty.
    m_text.erase(it.base(), m_text.end());
    return *this;
}

CString& CString::TrimRight(wchar_t ch)
{
    const auto it = std::find_if(m_text.rbegin(), m_text.rend(), [ch](wchar_t c) { return c != ch; });
    m_text.erase(it.base(), m_text.end());
    return *this;
}

CString& CString::TrimRight(const wchar_t* chars)
{
    const std::wstring set(ViewOf(chars));
    const auto it =
        std::find_if(m_text.rbegin(), m_text.rend(), [&](wchar_t c) { return !Contains(set, c); });
    m_text.erase(it.base(), m_text.end());
    return *this;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh)
{
    int count = 0;
    for (wchar_t& c : m_text) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText)
{
    // Copies first: either text may point into this string.
    const std::wstring from(ViewOf(oldText));
    const std::wstring to(ViewOf(newText));
    if (from.empty())
        return 0;
    std::wstring result;
    int count = 0;
    std::size_t pos = 0;
    // Each round copies the text before the match and then the new text, which is not searched
    // again. When aa becomes b in aaa, the match at 0 moves pos to 2, no further match is found,
    // and the remaining a makes the result ba with a count of 1.
    for (;;) {
        const std::size_t at = m_text.find(from, pos);
        if (at == std::wstring::npos)
            break;
        result.append(m_text, pos, at - pos);
        result += to;
        pos = at + from.size(); // matches do not overlap
        ++count;
    }
    // Without a match m_text is left alone.
    if (count > 0) {
        result.append(m_text, pos, std::wstring::npos);
        m_text.swap(result);
    }
    return count;
}

int CString::Remove(wchar_t ch)
{
    // std::remove moves the kept characters to the front and returns their new end; the erase then
    // drops the leftovers.
    const auto it = std::remove(m_text.begin(), m_text.end(), ch);
    const int count = static_cast<int>(m_text.end() - it);
    m_text.erase(it, m_text.end());
    return count;
}

int CString::Insert(int index, wchar_t ch)
{
    // An index below 0 inserts at the front, and one beyond the end appends.
    m_text.insert(static_cast<std::size_t>(Clamp(index, 0, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const wchar_t* text)
{
    // Copied first, since the text may point into this string.
    const std::wstring piece(ViewOf(text));
    m_text.insert(static_cast<std::size_t>(Clamp(index, 0, GetLength())), piece);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    const int len = GetLength();
    const int from = Clamp(index, 0, len);
    // Limited as in Mid: Delete(-2, 3) on abcde removes abc and returns the new length 2.
    const int n = Clamp(std::min<long long>(count, static_cast<long long>(len) - from), 0, len);
    m_text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(n));
    return GetLength();
}

BOOL CString::LoadString(UINT id)
{
    std::wstring text;
    const bool found = platform::LoadChainString(id, text);
    // Assigned whether or not the string was found, so the old text is gone even when the result
    // is FALSE.
    m_text = std::move(text);
    return found ? TRUE : FALSE;
}

// Returns the next token and moves start past the delimiter that ended it. On a,,b with a comma,
// start goes from 0 to 2 with a, then to 5 with b, and then to -1 with an empty string. Delimiters
// in a row yield no empty token, so start being -1 marks the end.
CString CString::Tokenize(const wchar_t* delimiters, int& start) const
{
    const int len = GetLength();
    if (start < 0 || start >= len) {
        start = -1;
        return CString();
    }
    const std::wstring_view set = ViewOf(delimiters);
    if (set.empty()) {
        // No delimiters: the rest is one token, and the next call ends the loop.
        CString rest = Mid(start);
        start = len;
        return rest;
    }
    const std::size_t from = m_text.find_first_not_of(set, static_cast<std::size_t>(start));
    if (from == std::wstring::npos) {
        start = -1;
        return CString();
    }
    std::size_t to = m_text.find_first_of(set, from);
    if (to == std::wstring::npos)
        to = m_text.size();
    // A token that reaches the end leaves start at length + 1, not at -1, so the last token can be
    // told from the end of the loop.
    start = static_cast<int>(to) + 1;
    return Mid(static_cast<int>(from), static_cast<int>(to - from));
}

void CString::FormatV(const wchar_t* format, va_list args)
{
    // The result is complete before m_text changes, so the format and the arguments may point into
    // this string.
    m_text = platform::wfmt::FormatV(format, args);
}

void CString::AppendFormatV(const wchar_t* format, va_list args)
{
    m_text += platform::wfmt::FormatV(format, args);
}
