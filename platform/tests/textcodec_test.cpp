/*
 * Checks the conversions between wide text, in which one wchar_t can hold any character up to
 * U+10FFFF, and Windows-1252, UTF-8 and UTF-16. The string helpers answer bad input with a
 * substitute, U+FFFD when decoding and '?' when encoding to 1252. MultiByteToWideChar and
 * WideCharToMultiByte instead return 0 for a bad call and leave the reason in the last error, so
 * the tests set that to 0 before a call that should fail. The tests share only a constant table
 * and a byte-string builder, so they can run in any order.
 */
#include <platform/system.h>
#include <platform/textcodec.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace platform;

namespace {

// One table row, checked in both directions: the byte must decode to the character and the
// character must encode back to the byte, so no two rows may share either value.
struct HighByte
{
    unsigned char byte;
    wchar_t character;
};

// Windows-1252 0x80-0x9F; the five undefined bytes keep their own value.
const HighByte kHighBytes[] = {
    {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
    {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039},
    {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
    {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
    {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
    {0x9E, 0x017E}, {0x9F, 0x0178},
};

// Takes ints so that values such as 0xE9 need no cast in the lists, where a signed char would make
// them a narrowing error. Zero bytes are kept too, which a string literal passed as a pointer
// would end at.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

} // namespace

TEST(Cp1252, EveryByteFrom0x80To0x9FDecodesAndEncodesLikeThePlatform)
{
    // 0x80 to 0x9F is 32 values; a row lost from the table would otherwise go unnoticed, as the
    // loop only visits what is there.
    ASSERT_EQ(std::size(kHighBytes), 32u);
    for (const HighByte& c : kHighBytes) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(c.byte));
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(WideFromAnsi(byte), std::wstring(1, c.character));
        EXPECT_EQ(AnsiFromWide(std::wstring(1, c.character)), byte);

        // The ANSI code page must behave as 1252 here, whatever the locale of the machine.
        for (UINT cp : {UINT(CP_ACP), UINT(1252)}) {
            // Room for two units, so that a result of 1 comes from the conversion and not from the
            // size of the buffer.
            wchar_t wide[2] = {};
            ASSERT_EQ(MultiByteToWideChar(cp, 0, byte.data(), 1, wide, 2), 1);
            EXPECT_EQ(wide[0], c.character);
            char narrow[2] = {};
            // Starts as TRUE so that the check below proves the call wrote FALSE.
            BOOL usedDefault = TRUE;
            ASSERT_EQ(WideCharToMultiByte(cp, 0, &c.character, 1, narrow, 2, nullptr, &usedDefault), 1);
            EXPECT_EQ(static_cast<unsigned char>(narrow[0]), c.byte);
            EXPECT_FALSE(usedDefault);
        }
    }
}

TEST(Cp1252, AllBytesSurviveARoundTripAndLatin1IsIdentity)
{
    std::string all;
    // The counter is an int because an unsigned char wraps from 255 to 0 and would never end the
    // loop.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::wstring wide = WideFromAnsi(all);
    // Stops the test on a wrong length, since the loop below indexes up to wide[255].
    ASSERT_EQ(wide.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        // Outside 0x80-0x9F a byte equals its code point, as 0xE9 is U+00E9. Inside it the table
        // test decides, as with 0x80, which is U+20AC.
        if (b < 0x80 || b >= 0xA0) {
            EXPECT_EQ(wide[b], static_cast<wchar_t>(b)) << b;
        }
    }
    // This holds for the undefined bytes too because they map to themselves: 0x81 becomes U+0081
    // and then 0x81 again.
    EXPECT_EQ(AnsiFromWide(wide), all);
}

TEST(Cp1252, CharactersItLacksBecomeTheDefaultCharacter)
{
    struct Case
    {
        std::wstring text;
        std::string expected;
    };
    // The expected strings fix the length as well: a surrogate pair in two units gives one '?', so
    // the units must be joined before the character is looked up. In the last row U+20AC turns
    // into 0x80, while the space and U+00E9 keep their values.
    const Case cases[] = {
        {L"\u0100", "?"},         // Latin A with macron
        {L"\u0080", "?"},         // C1 control that 1252 puts € in place of
        {L"\u4E2D", "?"},         // CJK
        {L"a\U0001F600b", "a?b"}, // above U+FFFF: one '?'
        {L"\xD83D\xDE00", "?"},   // the same character as a surrogate pair in two units
        {L"x\xDC00y", "x?y"},     // a lone surrogate
        {L"\u20AC \u00E9", Bytes({0x80, ' ', 0xE9})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.expected));
        EXPECT_EQ(AnsiFromWide(c.text), c.expected);
    }
}

TEST(Cp1252, WideCharToMultiByteReportsAndReplacesWithTheDefaultCharacter)
{
    const wchar_t text[] = L"a\u0100b";
    char out[8] = {};
    BOOL used = FALSE;
    // With an explicit length of 3 no terminator is converted, so the result is compared by
    // length.
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text, 3, out, sizeof out, nullptr, &used), 3);
    EXPECT_EQ(std::string(out, 3), "a?b");
    EXPECT_TRUE(used);

    // The call above left TRUE here, which would hide a second call that never sets the flag.
    used = FALSE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text, 3, out, sizeof out, "*", &used), 3);
    EXPECT_EQ(std::string(out, 3), "a*b");
    EXPECT_TRUE(used);

    // Without the flag pointer the conversion still replaces.
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text, 3, out, sizeof out, nullptr, nullptr), 3);
    EXPECT_EQ(std::string(out, 3), "a?b");
}

TEST(Utf16, SurrogatePairsAboveU10000)
{
    const std::wstring text = L"A\U0001F600\U0010FFFF";
    const std::u16string utf16 = Utf16FromWide(text);
    // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00. U+10FFFF is the highest character and takes the last value of both
    // surrogate ranges.
    EXPECT_EQ(utf16, (std::u16string{u'A', 0xD83D, 0xDE00, 0xDBFF, 0xDFFF}));
    EXPECT_EQ(WideFromUtf16(utf16), text);
}

TEST(Utf16, UnpairedSurrogatesDecodeToReplacementCharacter)
{
    struct Case
    {
        std::u16string in;
        std::wstring expected;
    };
    // Each unpaired unit costs one U+FFFD, and decoding resumes at the very next unit. That is why
    // 'x' survives after a lone high surrogate, and why the second 0xD83D in the last row can
    // still start a pair.
    const Case cases[] = {
        {{0xD83D}, L"\uFFFD"},                           // high at the end
        {{0xD83D, u'x'}, L"\uFFFDx"},                    // high before a non-surrogate
        {{0xDE00, u'x'}, L"\uFFFDx"},                    // low alone
        {{0xDE00, 0xD83D}, L"\uFFFD\uFFFD"},             // pair in the wrong order
        {{0xD83D, 0xD83D, 0xDE00}, L"\uFFFD\U0001F600"}, // a second high completes the pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(WideFromUtf16(c.in), c.expected);
    }
}

TEST(Utf16, LittleEndianBytesAreExact)
{
    const std::wstring text = L"A\u20AC\U0001F600";
    // Each unit has its low byte first, so U+20AC is AC 20. No byte order mark is written ahead of
    // the text.
    const std::string bytes = Bytes({0x41, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE});
    EXPECT_EQ(Utf16LEBytesFromWide(text), bytes);
    EXPECT_EQ(WideFromUtf16LEBytes(bytes), text);
}

TEST(Utf16, OddLengthInputEndsWithReplacementCharacter)
{
    struct Case
    {
        std::string in;
        std::wstring expected;
    };
    // The leftover byte counts as one broken unit and is not read as a character: 0x41 alone does
    // not become 'A'. Empty input has no leftover and gives empty text.
    const Case cases[] = {
        {Bytes({0x41}), L"\uFFFD"},
        {Bytes({0x41, 0x00, 0x42}), L"A\uFFFD"},
        {Bytes({0x3D, 0xD8, 0x00}), L"\uFFFD\uFFFD"}, // a high surrogate, then half a unit
        {std::string(), L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(WideFromUtf16LEBytes(c.in), c.expected);
    }
}

TEST(Utf8, EncodesAndDecodesEveryLength)
{
    struct Case
    {
        std::wstring text;
        std::string utf8;
    };
    // U+20AC shows the three-byte form: its bits split 0010, 000010, 101100 into E2 82 AC. The
    // last row is built with a count because a literal would be an empty string; a zero character
    // must be converted like any other and not end the text.
    const Case cases[] = {
        {L"A", "A"},
        {L"\u00E9", Bytes({0xC3, 0xA9})},
        {L"\u20AC", Bytes({0xE2, 0x82, 0xAC})},
        {L"\U0001F600", Bytes({0xF0, 0x9F, 0x98, 0x80})},
        {L"\U0010FFFF", Bytes({0xF4, 0x8F, 0xBF, 0xBF})},
        {std::wstring(1, L'\0'), std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(Utf8FromWide(c.text), c.utf8);
        EXPECT_EQ(WideFromUtf8(c.utf8), c.text);
    }
    // A pair in two units is the one character it encodes; a lone surrogate cannot be encoded.
    EXPECT_EQ(Utf8FromWide(L"\xD83D\xDE00"), Bytes({0xF0, 0x9F, 0x98, 0x80}));
    // EF BF BD is U+FFFD in UTF-8, so a lone surrogate does not come back from a round trip.
    EXPECT_EQ(Utf8FromWide(L"\xD83D"), Bytes({0xEF, 0xBF, 0xBD}));
}

TEST(Utf8, MalformedInputBecomesOneReplacementPerBrokenSequence)
{
    struct Case
    {
        std::string in;
        std::wstring expected;
    };
    // Bytes that form a valid start are replaced together, and a byte that cannot continue them is
    // looked at afresh. E2 82 is a valid start, so it gives one U+FFFD. C0 can start nothing, ED
    // allows only 80-9F next and F4 only 80-8F, so in those rows each byte is replaced by itself.
    const Case cases[] = {
        {Bytes({0x80}), L"\uFFFD"},                                     // stray continuation
        {Bytes({0xE2, 0x82}), L"\uFFFD"},                               // truncated at the end
        {Bytes({0xE2, 0x82, 0x41}), L"\uFFFDA"},                        // truncated, next byte kept
        {Bytes({0xC0, 0x80}), L"\uFFFD\uFFFD"},                         // overlong
        {Bytes({0xED, 0xA0, 0x80}), L"\uFFFD\uFFFD\uFFFD"},             // encoded surrogate
        {Bytes({0xF4, 0x90, 0x80, 0x80}), L"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {Bytes({0xFF, 0x41}), L"\uFFFDA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(WideFromUtf8(c.in), c.expected);
    }
}

TEST(MultiByteToWideChar, SizeQueriesTerminatorsAndTooSmallBuffers)
{
    const char* text = "Gr\xFC\xDF"; // "Grüß" in 1252
    // -1: zero-terminated, and the terminator is counted.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 5);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 4, nullptr, 0), 4);

    wchar_t out[8];
    // The filler makes the terminator in the result come from the call, not from a buffer that was
    // zero already.
    std::fill(std::begin(out), std::end(out), L'#');
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, out, 5), 5);
    EXPECT_EQ(std::wstring(out), L"Gr\u00FC\u00DF");

    // Four units would hold the text but not its terminator, which counts here, so the call fails
    // instead of cutting the text.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, out, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    // A length of 0 is a bad argument, not an empty text.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 0, out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(932, 0, text, -1, out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // UTF-8 counts characters, one wchar_t each here.
    const char* utf8 = "\xF0\x9F\x98\x80!";
    // The five bytes hold two characters, and the terminator makes three. With 16-bit units the
    // first character would take two and the count would be 4.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0), 3);
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out, 3), 3);
    EXPECT_EQ(std::wstring(out), L"\U0001F600!");
}

TEST(MultiByteToWideChar, InvalidUtf8FailsOnlyWhenAsked)
{
    const char bad[] = "a\xC0z";
    wchar_t out[8] = {};
    // 0xC0 cannot start a sequence, so it alone is replaced and the 'z' after it is kept, which
    // makes three units.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, bad, 3, out, 8), 3);
    EXPECT_EQ(std::wstring(out, 3), L"a\uFFFDz");

    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bad, 3, out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

    SetLastError(0);
    // This flag is refused for UTF-8 before the text matters: "a" would convert without trouble.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

TEST(WideCharToMultiByte, SizeQueriesTerminatorsAndTooSmallBuffers)
{
    const wchar_t* text = L"\u20ACuro";
    // U+20AC is one byte in 1252 and three in UTF-8, so with "uro" and the terminator the counts
    // are 1+3+1 and 3+3+1.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr), 5);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), 7);

    char out[8];
    std::fill(std::begin(out), std::end(out), '#');
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, out, 5, nullptr, nullptr), 5);
    EXPECT_EQ(std::string(out), "\x80uro");

    // Six bytes are enough for the text, but not for the seventh, the terminator.
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, out, 6, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, out, 7, nullptr, nullptr), 7);
    EXPECT_EQ(std::string(out), "\xE2\x82\xACuro");

    // UTF-8 has no default character.
    BOOL used = FALSE;
    SetLastError(0);
    // The buffer is large enough here; asking for the flag is what makes the call fail.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, out, 8, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, nullptr, -1, out, 8, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    SetLastError(0);
    // The array has no terminator, so its length must be passed as 2.
    const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800)};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 2, out, 8, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(Unicode, EveryCharacterSurvivesUtf8AndUtf16)
{
    std::wstring all;
    // Surrogates are skipped because they are not characters and would come back as U+FFFD.
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c < 0xD800 || c > 0xDFFF)
            all.push_back(static_cast<wchar_t>(c));
    }
    EXPECT_EQ(WideFromUtf8(Utf8FromWide(all)), all);
    EXPECT_EQ(WideFromUtf16(Utf16FromWide(all)), all);
    EXPECT_EQ(WideFromUtf16LEBytes(Utf16LEBytesFromWide(all)), all);
    // Each of the 0x100000 characters above U+FFFF takes two units, one more than in the wide
    // text.
    EXPECT_EQ(Utf16FromWide(all).size(), all.size() + (0x10FFFF - 0xFFFF));
}

TEST(Unicode, ArbitraryBytesDecodeToTextThatEncodesCleanly)
{
    // Whatever arrives from a file, decoding gives valid characters, and their encoding decodes to
    // the same text.
    std::uint32_t state = 12345;
    // The generator starts from a fixed value, so a failing round fails again on the next run.
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        // Lengths run from 0 to 36, so empty and odd-length input both reach the UTF-16 decoder.
        const int n = round % 37;
        for (int i = 0; i < n; ++i) {
            // Unsigned arithmetic wraps without undefined behaviour. The byte is taken from bit 16
            // up because the low bits of such a generator repeat after a few steps.
            state = state * 1103515245u + 12345u;
            bytes.push_back(static_cast<char>(state >> 16));
        }
        const std::wstring fromUtf8 = WideFromUtf8(bytes);
        // The texts are compared and not the bytes, since a replaced byte is lost: 0x80 decodes to
        // U+FFFD, which encodes as EF BF BD.
        EXPECT_EQ(WideFromUtf8(Utf8FromWide(fromUtf8)), fromUtf8);
        const std::wstring fromUtf16 = WideFromUtf16LEBytes(bytes);
        EXPECT_EQ(WideFromUtf16LEBytes(Utf16LEBytesFromWide(fromUtf16)), fromUtf16);
        // Where wchar_t is signed, a wrongly widened byte could be negative; the last branch lets
        // only zero through.
        for (wchar_t c : fromUtf8 + fromUtf16)
            ASSERT_TRUE(c > 0 ? (c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF)) : c == 0) << int(c);
    }
}
