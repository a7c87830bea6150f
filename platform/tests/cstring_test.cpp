/*
 * Checks a wide string class with value semantics: construction, editing, searching, comparing and
 * printf-like formatting, with much weight on null, negative and oversized arguments. Most tests
 * run a table of cases and turn results into std::wstring through W, so the checks do not lean on
 * the class's own comparison. F formats with typed arguments and FV through a va_list, and
 * ExpectAll compares the formatted results. The last tests switch the process to a locale with a
 * decimal comma and put the old one back afterwards.
 */
#include <platform/CString.h>

#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// The arguments keep their types on the way to Format, so a CString or std::wstring can be passed
// directly for %s.
template <class... Args> CString F(const wchar_t* format, const Args&... args)
{
    CString s;
    s.Format(format, args...);
    return s;
}

// A true C variadic function, needed to obtain a va_list for FormatV. The types are lost on the
// way, so callers must pass plain values that match the format.
CString FV(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    CString s;
    s.FormatV(format, args);
    va_end(args);
    return s;
}

std::wstring W(const CString& s)
{
    // The length is passed along, so zeros inside the text survive the conversion.
    return std::wstring(s.GetString(), static_cast<std::size_t>(s.GetLength()));
}

struct FormatCase
{
    const wchar_t* expected;
    CString actual;
};

void ExpectAll(const std::vector<FormatCase>& cases)
{
    // The index in the message identifies the failing row, since the table does not keep the
    // format.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(W(cases[i].actual), cases[i].expected) << "case " << i;
}

} // namespace

TEST(CString, Construction)
{
    EXPECT_EQ(W(CString()), L"");
    // A null pointer counts as empty text. Lengths and repeat counts below zero do the same in the
    // lines below.
    EXPECT_EQ(W(CString(static_cast<const wchar_t*>(nullptr))), L"");
    EXPECT_EQ(W(CString(L"abcdef", 3)), L"abc");
    EXPECT_EQ(W(CString(L"abc", 0)), L"");
    EXPECT_EQ(W(CString(L"abc", -1)), L"");
    EXPECT_EQ(W(CString(L'x', 3)), L"xxx");
    EXPECT_EQ(W(CString(L'x', -2)), L"");
    EXPECT_EQ(W(CString("\x80 caf\xE9")), L"\u20AC caf\u00E9"); // narrow text is Windows-1252
    EXPECT_EQ(W(CString(static_cast<const char*>(nullptr))), L"");
    EXPECT_EQ(CString(L"abc").GetLength(), 3);
    EXPECT_TRUE(CString(L"").IsEmpty());
    // Embedded zeros count in the length.
    EXPECT_EQ(CString(L"a\0b", 3).GetLength(), 3);
}

TEST(CString, CopiesAreIndependent)
{
    CString a(L"abc");
    CString b = a;
    // Writing to the copy must not reach the original, whether or not the two share storage until
    // then.
    b.SetAt(0, L'X');
    b += L"!";
    EXPECT_EQ(W(a), L"abc");
    EXPECT_EQ(W(b), L"Xbc!");
    CString c = std::move(b);
    EXPECT_EQ(W(c), L"Xbc!");
    a = c;
    // Emptying the source of an assignment must leave the target's text alone.
    c.Empty();
    EXPECT_EQ(W(a), L"Xbc!");
    EXPECT_TRUE(c.IsEmpty());
}

TEST(CString, ConcatenationIncludingItself)
{
    const CString a(L"ab");
    EXPECT_EQ(W(a + L"cd"), L"abcd");
    EXPECT_EQ(W(L"cd" + a), L"cdab");
    EXPECT_EQ(W(a + L'!'), L"ab!");
    EXPECT_EQ(W(L'!' + a), L"!ab");
    EXPECT_EQ(W(a + a), L"abab");
    CString s(L"xy");
    s += s;
    EXPECT_EQ(W(s), L"xyxy");
    // The text is "xyxy" here, so the pointer gives "yxy" and the result is "xyxy" + "yxy". The
    // source lies in the buffer being changed, so it has to be read before that buffer is
    // replaced.
    s += s.GetString() + 1; // text inside the string itself
    EXPECT_EQ(W(s), L"xyxyyxy");
    CString big(L'a', 1000);
    // Dropping the spare room makes sure that the next append needs a larger buffer.
    big.FreeExtra();
    big += big.GetString(); // grows while reading from the old buffer
    EXPECT_EQ(W(big), std::wstring(2000, L'a'));
    // Narrow text is converted from Windows-1252 when appended too, so the byte 0x80 becomes the
    // euro sign.
    s += "\x80";
    EXPECT_EQ(W(s), L"xyxyyxy\u20AC");
}

TEST(CString, CharacterAccessOutsideTheTextIsHarmless)
{
    CString s(L"abc");
    EXPECT_EQ(s.GetAt(1), L'b');
    EXPECT_EQ(s[2], L'c');
    // Index 3 equals the length and gives a zero, as does a negative index.
    EXPECT_EQ(s.GetAt(3), L'\0');
    EXPECT_EQ(s.GetAt(-1), L'\0');
    // Writes outside the text are ignored: they neither change nor lengthen it, so the result is
    // "Abc".
    s.SetAt(5, L'z');
    s.SetAt(-1, L'z');
    s.SetAt(0, L'A');
    EXPECT_EQ(W(s), L"Abc");
}

TEST(CString, Comparisons)
{
    struct Case
    {
        const wchar_t* a;
        const wchar_t* b;
        int compare;
        int noCase;
    };
    // Results are exactly -1, 0 or 1. "a" against "B" shows the difference between the two
    // columns: by code 0x61 is above 0x42, while without case a comes before b. In the first
    // surrogate case the pair starts with 0xD83D, which is below 0xFF21.
    const Case cases[] = {
        {L"abc", L"abc", 0, 0},
        {L"abc", L"abd", -1, -1},
        {L"abc", L"ab", 1, 1},
        {L"ABC", L"abc", -1, 0},
        {L"\u00C4", L"\u00E4", -1, 0},
        {L"", L"", 0, 0},
        {L"b", L"A", 1, 1},
        {L"a", L"B", 1, -1},
        // UTF-16 order: a character above U+FFFF (a surrogate pair there) sorts before U+E000-U+FFFF.
        {L"\uFF21", L"\U0001F600", 1, 1},
        {L"\uD7FF", L"\U0001F600", -1, -1},
        {L"\U0001F600", L"\U0001F601", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.a) + L" vs " + c.b));
        const CString a(c.a);
        EXPECT_EQ(a.Compare(c.b), c.compare);
        EXPECT_EQ(a.CompareNoCase(c.b), c.noCase);
        EXPECT_EQ(a == c.b, c.compare == 0);
        EXPECT_EQ(a == CString(c.b), c.compare == 0);
        EXPECT_EQ(a != c.b, c.compare != 0);
        EXPECT_EQ(c.b == a, c.compare == 0);
        EXPECT_EQ(a < CString(c.b), c.compare < 0);
        EXPECT_EQ(a > c.b, c.compare > 0);
        // The operands are swapped here, so the text being at most a means that a.Compare gives 0
        // or more.
        EXPECT_EQ(c.b <= a, c.compare >= 0);
    }
    // Null compares like empty text: equal to an empty string and below any other.
    EXPECT_EQ(CString(L"").Compare(nullptr), 0);
    EXPECT_EQ(CString(L"x").Compare(nullptr), 1);
}

TEST(CString, WorksAsAMapAndHashKey)
{
    std::map<CString, int> ordered;
    ordered[CString(L"pear")] = 1;
    ordered[CString(L"apple")] = 2;
    ordered[CString(L"fig")] = 3;
    // The key exists already, so this replaces 2 by 4 and the map still has three entries.
    ordered[CString(L"apple")] = 4;
    std::vector<std::wstring> keys;
    for (const auto& [k, v] : ordered)
        keys.push_back(W(k));
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"apple", L"fig", L"pear"}));
    EXPECT_EQ(ordered[CString(L"apple")], 4);

    std::unordered_map<CString, int> hashed;
    CString built;
    // The key is built by formatting, so its buffer may differ from that of a string made from a
    // literal. Equal text must still be found and give the same hash.
    built.Format(L"%s%d", L"key", 7);
    hashed[built] = 7;
    EXPECT_EQ(hashed.count(CString(L"key7")), 1u);
    EXPECT_EQ(hashed.count(CString(L"key8")), 0u);
    EXPECT_EQ(std::hash<CString>()(built), std::hash<CString>()(CString(L"key7")));
}

TEST(CString, Find)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* sub;
        int start;
        int expected;
    };
    // The start index may equal the length: an empty pattern is then found there, at 5 in "hello",
    // but not at 6. A negative start finds nothing and is not moved to 0.
    const Case cases[] = {
        {L"hello", L"l", 0, 2},   {L"hello", L"l", 3, 3},  {L"hello", L"l", 4, -1},
        {L"hello", L"lo", 0, 3},  {L"hello", L"l", 5, -1}, {L"hello", L"l", 99, -1},
        {L"hello", L"l", -1, -1}, {L"hello", L"", 2, 2},   {L"hello", L"", 5, 5},
        {L"hello", L"", 6, -1},   {L"", L"a", 0, -1},      {L"hello", L"hello!", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text) + L"/" + c.sub) + " from " +
                     std::to_string(c.start));
        EXPECT_EQ(CString(c.text).Find(c.sub, c.start), c.expected);
        // Patterns of one character also go through the overload that takes a character, which
        // must agree.
        if (c.sub[0] != 0 && c.sub[1] == 0) {
            EXPECT_EQ(CString(c.text).Find(c.sub[0], c.start), c.expected);
        }
    }
    const CString s(L"a/b/c");
    EXPECT_EQ(s.ReverseFind(L'/'), 3);
    EXPECT_EQ(s.ReverseFind(L'x'), -1);
    // The earliest place in the text counts, not the order of the set: b at 2 is found before c at
    // 4.
    EXPECT_EQ(s.FindOneOf(L"cb"), 2);
    EXPECT_EQ(s.FindOneOf(L"xyz"), -1);
    EXPECT_EQ(s.FindOneOf(L""), -1);
}

TEST(CString, MidLeftRightClampToTheText)
{
    const CString s(L"abcdef");
    struct Case
    {
        CString actual;
        const wchar_t* expected;
    };
    // A negative start moves to 0 without shortening the count, so Mid(-2, 3) gives three
    // characters. With INT_MAX as the count, start + count would overflow an int, so the count
    // must be limited by what is left of the text.
    const Case cases[] = {
        {s.Mid(2), L"cdef"},
        {s.Mid(6), L""},
        {s.Mid(10), L""},
        {s.Mid(-3), L"abcdef"},
        {s.Mid(2, 2), L"cd"},
        {s.Mid(2, 100), L"cdef"},
        {s.Mid(2, -1), L""},
        {s.Mid(-2, 3), L"abc"},
        {s.Mid(1, INT_MAX), L"bcdef"},
        {s.Mid(INT_MAX, INT_MAX), L""},
        {s.Left(2), L"ab"},
        {s.Left(-1), L""},
        {s.Left(100), L"abcdef"},
        {s.Right(2), L"ef"},
        {s.Right(100), L"abcdef"},
        {s.Right(-1), L""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(W(cases[i].actual), cases[i].expected) << "case " << i;
}

TEST(CString, Spans)
{
    const CString s(L"123abc456");
    // The span stops at the first character outside the set, a at index 3. With "abc" as the set
    // the very first character ends it.
    EXPECT_EQ(W(s.SpanIncluding(L"0123456789")), L"123");
    EXPECT_EQ(W(s.SpanIncluding(L"abc")), L"");
    EXPECT_EQ(W(s.SpanExcluding(L"cba")), L"123");
    EXPECT_EQ(W(s.SpanExcluding(L"xyz")), L"123abc456");
    // An empty set has no character to stop at, so the whole text is returned.
    EXPECT_EQ(W(s.SpanExcluding(L"")), L"123abc456");
}

TEST(CString, Replace)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* expected;
        int count;
    };
    const Case cases[] = {
        {L"aaa", L"aa", L"b", L"ba", 1}, // overlapping matches: left to right, no overlap
        {L"aaaa", L"aa", L"b", L"bb", 2},
        {L"abcabc", L"abc", L"", L"", 2}, // replace with nothing
        {L"abcabc", L"abc", nullptr, L"", 2},
        {L"abc", L"", L"x", L"abc", 0}, // empty pattern replaces nothing
        {L"abc", nullptr, L"x", L"abc", 0},
        {L"abab", L"ab", L"abab", L"abababab", 2}, // the replacement is not searched again
        {L"x", L"y", L"z", L"x", 0},
        {L"a.b.c", L".", L"::", L"a::b::c", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        CString s(c.text);
        EXPECT_EQ(s.Replace(c.from, c.to), c.count);
        EXPECT_EQ(W(s), c.expected);
    }
    CString self(L"abc");
    // The pattern lies in the buffer that Replace changes, so it must stay readable until the
    // search is over.
    EXPECT_EQ(self.Replace(self.GetString(), L"x"), 1); // the pattern is the string itself
    EXPECT_EQ(W(self), L"x");
    CString chars(L"a-b-c");
    EXPECT_EQ(chars.Replace(L'-', L'+'), 2);
    EXPECT_EQ(W(chars), L"a+b+c");
    // The result is the number of characters removed.
    EXPECT_EQ(chars.Remove(L'+'), 2);
    EXPECT_EQ(W(chars), L"abc");
}

TEST(CString, Trim)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* both;
        const wchar_t* left;
        const wchar_t* right;
    };
    // White space is more than ASCII here: the ideographic space U+3000 is trimmed, while U+00A0
    // stays.
    const Case cases[] = {
        {L"  ab  ", L"ab", L"ab  ", L"  ab"},
        {L"   ", L"", L"", L""},
        {L"", L"", L"", L""},
        {L"\t\r\n x y\n", L"x y", L"x y\n", L"\t\r\n x y"},
        {L"\u00A0a\u00A0", L"\u00A0a\u00A0", L"\u00A0a\u00A0", L"\u00A0a\u00A0"}, // no-break space is kept
        {L"\u3000a ", L"a", L"a ", L"\u3000a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // Trimming changes the string itself, so each call gets a fresh one.
        EXPECT_EQ(W(CString(c.text).Trim()), c.both);
        EXPECT_EQ(W(CString(c.text).TrimLeft()), c.left);
        EXPECT_EQ(W(CString(c.text).TrimRight()), c.right);
    }
    EXPECT_EQ(W(CString(L"xxaxx").Trim(L'x')), L"a");
    EXPECT_EQ(W(CString(L"xxxx").Trim(L'x')), L"");
    // The argument is a set of characters, not a sequence: "yx" removes x and y in any order,
    // leaving "a".
    EXPECT_EQ(W(CString(L"xyaxy").Trim(L"yx")), L"a");
    EXPECT_EQ(W(CString(L"xyaxy").TrimLeft(L"yx")), L"axy");
    // Trimming stops at the first other character, so one y goes and the x before it stays.
    EXPECT_EQ(W(CString(L"xyaxy").TrimRight(L'y')), L"xyax");
    EXPECT_EQ(W(CString(L"xyxy").Trim(L"xy")), L"");
}

TEST(CString, Tokenize)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* delimiters;
        std::vector<std::wstring> tokens;
    };
    const Case cases[] = {
        {L"a,b,,c", L",", {L"a", L"b", L"c"}},
        {L",,a,,", L",", {L"a"}},
        {L"", L",", {}},
        {L",,,", L",", {}},
        {L"one; two;three", L"; ", {L"one", L"two", L"three"}},
        {L"abc", L"", {L"abc"}}, // no delimiters: the whole rest, then the end
        {L"abc", nullptr, {L"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const CString s(c.text);
        std::vector<std::wstring> tokens;
        int pos = 0;
        // The limit makes a Tokenize that does not reach its end fail the check of pos below
        // instead of hanging the test.
        for (int guard = 0; guard < 100; ++guard) {
            const CString t = s.Tokenize(c.delimiters, pos);
            // The position carries the state between calls. The last token still comes with a
            // valid position; the call after it returns empty text and sets -1. Runs of delimiters
            // are skipped, so "a,b,,c" has no empty token.
            if (pos == -1) {
                EXPECT_TRUE(t.IsEmpty());
                break;
            }
            tokens.push_back(W(t));
        }
        EXPECT_EQ(pos, -1);
        EXPECT_EQ(tokens, c.tokens);
    }
    // A negative position counts as already finished and is set to -1.
    int negative = -3;
    EXPECT_TRUE(CString(L"abc").Tokenize(L",", negative).IsEmpty());
    EXPECT_EQ(negative, -1);
}

TEST(CString, InsertAndDeleteClampPositions)
{
    struct Case
    {
        CString actual;
        int length;
        const wchar_t* expected;
    };
    // Each helper starts from a fresh string and keeps both the text and the returned length, so
    // one table can hold insertions and deletions.
    auto insertCh = [](int at, wchar_t ch) {
        CString s(L"abc");
        const int n = s.Insert(at, ch);
        return Case{s, n, nullptr};
    };
    auto insertText = [](int at, const wchar_t* t) {
        CString s(L"abc");
        const int n = s.Insert(at, t);
        return Case{s, n, nullptr};
    };
    auto erase = [](int at, int count) {
        CString s(L"abcdef");
        const int n = s.Delete(at, count);
        return Case{s, n, nullptr};
    };
    struct Expect
    {
        Case got;
        const wchar_t* text;
    };
    // Positions are moved into the text while the count is kept: Delete(-1, 2) removes two
    // characters from the start and leaves "cdef". A count of zero or less removes nothing, and
    // INT_MAX must not overflow when added to the position.
    const Expect cases[] = {
        {insertCh(1, L'X'), L"aXbc"},     {insertCh(-5, L'X'), L"Xabc"},    {insertCh(100, L'X'), L"abcX"},
        {insertText(3, L"de"), L"abcde"}, {insertText(0, nullptr), L"abc"}, {erase(1, 2), L"adef"},
        {erase(4, 100), L"abcd"},         {erase(-1, 2), L"cdef"},          {erase(10, 1), L"abcdef"},
        {erase(2, 0), L"abcdef"},         {erase(2, -1), L"abcdef"},        {erase(0, INT_MAX), L""},
        {erase(2, 1), L"abdef"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(W(cases[i].got.actual), cases[i].text) << "case " << i;
        // Insert and Delete return the new length, including when nothing changed.
        EXPECT_EQ(cases[i].got.length, static_cast<int>(std::wcslen(cases[i].text))) << "case " << i;
    }
}

TEST(CString, CaseAndReverse)
{
    CString s(L"Stra\u00DFe \u00C4rger \u0394x");
    // The sharp s has no single capital letter in common use and stays as it is, so the length
    // does not change. The copy keeps s for the next line.
    EXPECT_EQ(W(CString(s).MakeUpper()), L"STRA\u00DFE \u00C4RGER \u0394X");
    EXPECT_EQ(W(CString(s).MakeLower()), L"stra\u00DFe \u00E4rger \u03B4x");
    EXPECT_EQ(W(CString(L"abc").MakeReverse()), L"cba");
    EXPECT_EQ(W(CString(L"").MakeReverse()), L"");
}

TEST(CString, BuffersTakeTheLengthTheCallerWrote)
{
    CString s(L"old");
    wchar_t* p = s.GetBuffer(10);
    std::wcscpy(p, L"hi");
    // Without an argument the length is found by looking for the terminator that wcscpy wrote.
    s.ReleaseBuffer();
    EXPECT_EQ(W(s), L"hi");

    p = s.GetBuffer(10);
    std::wcscpy(p, L"hello");
    // A given length wins over the terminator: "hello" is cut to its first character.
    s.ReleaseBuffer(1);
    EXPECT_EQ(W(s), L"h");

    // The length is fixed at 3 at once, so the caller fills in the three characters and writes no
    // terminator.
    p = s.GetBufferSetLength(3);
    p[0] = L'x';
    p[1] = L'y';
    p[2] = L'z';
    s.ReleaseBuffer(); // the buffer's own terminator ends it
    EXPECT_EQ(W(s), L"xyz");

    p = s.GetBuffer(0); // never shorter than the text
    EXPECT_EQ(std::wstring(p), L"xyz");
    s.ReleaseBuffer(100); // a length beyond the buffer is clamped
    EXPECT_EQ(W(s), L"xyz");

    s.Truncate(1);
    EXPECT_EQ(W(s), L"x");
}

TEST(CStringFormat, Conversions)
{
    const CString cs(L"cs");
    const std::wstring ws(L"std");
    const long longValue = -5;
    // Integers are read at the width the format names: 70000 as %hd is 70000 - 65536 = 4464, and 1
    // << 33 has no bits among the low 32, so %ld gives 0. A DWORD of 0xFFFFFFFF prints as -1 for
    // the same reason. %s takes wide text and %S narrow text.
    ExpectAll({
        {L"42", F(L"%d", 42)},
        {L"   42|42   |00042|+42| 42", F(L"%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42)},
        {L"-7", F(L"%i", -7)},
        {L"4294967295", F(L"%u", -1)},
        {L"ff FF 0xff 10 010", F(L"%x %X %#x %o %#o", 255, 255, 255, 8, 8)},
        {L"1099511627776", F(L"%I64d", 1LL << 40)},
        {L"18446744073709551615", F(L"%I64u", ~0ULL)},
        {L"ffffffffffffffff", F(L"%I64x", -1LL)},
        {L"-9000000000", F(L"%lld", -9000000000LL)},
        {L"-5", F(L"%ld", longValue)},
        {L"0", F(L"%ld", 1L << 33)}, // long is 32 bits in these formats
        {L"4464", F(L"%hd", 70000)},
        {L"-1 16777215 -1",
         F(L"%ld %ld %d", static_cast<DWORD>(0xFFFFFFFF), RGB(255, 255, 255), ~0u)}, // 32 bits
        {L" 7|1.500000", F(L"%2ld|%lf", 7L, 1.5)},
        {L"12", F(L"%I32d", 12)},
        {L"1.234568e+04 1.234568E+04", F(L"%e %E", 12345.678, 12345.678)},
        {L"3.141590|3.14|     3.142|3.1       |",
         F(L"%f|%.2f|%10.3f|%-10.1f|", 3.14159, 3.14159, 3.14159, 3.14159)},
        {L"0.0001 1e-05 1E+20 0.5", F(L"%g %g %G %g", 0.0001, 0.00001, 1e20, 0.5f)},
        {L"wide|narrow|cs|std|ex", F(L"%s|%S|%s|%s|%ls", L"wide", "narrow", cs, ws, L"ex")},
        {L"\u00E9t\u00E9|hs|ws", F(L"%S|%hs|%ws", "\xE9t\xE9", "hs", L"ws")},
        {L"(null)|(null)",
         F(L"%s|%S", static_cast<const wchar_t*>(nullptr), static_cast<const char*>(nullptr))},
        {L"abc|    abcde|ab   |", F(L"%.3s|%9s|%-5s|", L"abcdef", L"abcde", L"ab")},
        {L"x|A|\u20AC|  y|\u00E9", F(L"%c|%C|%C|%3c|%hc", L'x', 'A', '\x80', L'y', '\xE9')},
        {L"%|100%", F(L"%%|%d%%", 100)},
        {L"   42|42   |3.14|abc", F(L"%*d|%-*d|%.*f|%.*s", 5, 42, 5, 42, 2, 3.14159, 3, L"abcdef")},
        {L"42   |", F(L"%*d|", -5, 42)},    // a negative width aligns left
        {L"%y|%", F(L"%y|%")},              // no conversion: kept as written
        {L"1 (null) 0", F(L"%d %s %d", 1)}, // missing arguments are harmless
        {L"plain", F(L"plain")},
        {L"\u20AC5", F(L"\u20AC%d", 5)},
    });
    static_assert(sizeof(void*) == 8);
    // A pointer is printed as 16 digits padded with zeros and without 0x, which is why the
    // assertion above insists on 8-byte pointers.
    EXPECT_EQ(W(F(L"%p", reinterpret_cast<void*>(0x1234))), L"0000000000001234");
}

TEST(CStringFormat, VaListFormsReadTheSizesTheFormatNames)
{
    // A va_list does not tell the type of an argument, so FormatV must fetch each one by the
    // format alone. A wrong size for one would spoil those after it, hence the long mixed row. In
    // the last case the star takes 3 as the width.
    ExpectAll({
        {L"1|-2|ff|1099511627776|2.50|w|n|c|N",
         FV(L"%d|%ld|%x|%I64d|%.2f|%s|%S|%c|%C", 1, -2L, 255, 1LL << 40, 2.5, L"w", "n", L'c', 'N')},
        {L"(null)", FV(L"%s", static_cast<const wchar_t*>(nullptr))},
        {L"  x", FV(L"%*s", 3, L"x")},
    });
}

TEST(CStringFormat, AppendFormatAddsToTheText)
{
    CString s(L"n=");
    s.AppendFormat(L"%d,%s", 3, L"x");
    EXPECT_EQ(W(s), L"n=3,x");
    // The string is target and argument at once, so the old text must be read before it is
    // overwritten.
    s.Format(L"%s", s); // the argument is the string being formatted
    EXPECT_EQ(W(s), L"n=3,x");
}

TEST(CStringFormat, LongResults)
{
    const std::wstring big(100000, L'x');
    // 100000 characters and two brackets. These sizes make sure that the result is not cut at some
    // fixed buffer size.
    EXPECT_EQ(F(L"[%s]", big).GetLength(), 100002);
    EXPECT_EQ(W(F(L"[%s]", big)), L"[" + big + L"]");
    // One digit preceded by 199999 spaces.
    const CString padded = F(L"%200000d", 7);
    EXPECT_EQ(padded.GetLength(), 200000);
    EXPECT_EQ(W(padded.Right(2)), L" 7");
    // The digit 1, the point and 150000 decimals make 150002.
    EXPECT_EQ(F(L"%.150000f", 1.0).GetLength(), 150002);
}

// Runs its tests with a decimal comma in the process locale, or skips them when no such locale is
// installed. TearDown also runs after a skip, so the saved locale is restored either way.
class CStringFormatUnderCommaLocale : public testing::Test
{
protected:
    void SetUp() override
    {
        // With null, setlocale just reports the current locale. The name is copied because a later
        // call may overwrite the memory it points to.
        m_saved = std::setlocale(LC_ALL, nullptr);
        if (!SelectCommaLocale())
            GTEST_SKIP() << "no locale with a decimal comma is installed (de_DE.UTF-8 is generated by "
                            "scripts/setup.sh)";
    }
    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

TEST_F(CStringFormatUnderCommaLocale, DecimalPointStaysAFullStop)
{
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // Proves that the C library really writes commas now; otherwise the checks below would pass
    // without testing anything.
    ASSERT_STREQ(probe, "1,5") << "the locale under test must write a decimal comma";
    const std::string before = std::setlocale(LC_ALL, nullptr);

    ExpectAll({
        {L"3.50", F(L"%.2f", 3.5)},
        {L"0.25 1.5e+10 1.000000E-03", F(L"%g %g %E", 0.25, 1.5e10, 0.001)},
        {L"1234567.5", F(L"%.1f", 1234567.5)}, // no grouping either
        {L"2.50", FV(L"%.2f", 2.5)},
    });
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before); // the process locale is left alone
    // The C library must still write a comma after formatting, so the full stop was not bought by
    // switching the locale.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");
}

TEST_F(CStringFormatUnderCommaLocale, OtherThreadsKeepTheirLocale)
{
    // Formatting on one thread must not change how another thread prints.
    std::atomic<bool> stop{false};
    // Formats without pause while the main thread prints, so that a temporary change of the shared
    // locale would probably be caught by one of the 2000 rounds.
    std::thread formatter([&] {
        while (!stop)
            (void)F(L"%f", 1.5);
    });
    int commas = 0;
    for (int i = 0; i < 2000; ++i) {
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        commas += std::string(probe) == "1,5";
    }
    // The flag must be set before join, or the formatting loop would not end. It is atomic because
    // both threads use it.
    stop = true;
    formatter.join();
    // A single print with a full stop makes the count fall short.
    EXPECT_EQ(commas, 2000);
}
