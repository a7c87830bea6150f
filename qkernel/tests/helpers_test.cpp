// Number parsing and the file-text helpers.

#include <qkernel/QKHelpers.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Feeds tables of texts to the number parsers _qatof and _qatol, and byte arrays to data_to_str.
// The parsers answer -1 for text they refuse, so a genuine "-1" looks the same as a failure and
// the tables contain both. data_to_str returns 1 for UTF-16 behind its signature, 0 for code page
// text and -1 for a null pointer, and fills its output string in each case.
struct RealCase
{
    const wchar_t* text;
    double value; // -1: no number
};

// Blanks may surround a number but not split it. A value too small becomes 0 (1e-400), one too
// large is refused (1e999), and digits outside ASCII do not count.
const RealCase kRealCases[] = {
    {L"0", 0.0},         {L"12", 12.0},    {L"-3.5", -3.5},    {L"+2.25", 2.25},   {L".5", 0.5},
    {L"5.", 5.0},        {L"1e3", 1000.0}, {L"2.5E-2", 0.025}, {L"-1e+2", -100.0}, {L"  7.5  ", 7.5},
    {L"\t10\r\n", 10.0}, {L"1e-400", 0.0}, {L"-1", -1.0},      {L"", -1.0},        {L"   ", -1.0},
    {L"abc", -1.0},      {L"1,5", -1.0},   {L"12abc", -1.0},   {L"1 2", -1.0},     {L"--1", -1.0},
    {L"+", -1.0},        {L".", -1.0},     {L"e5", -1.0},      {L"1e", -1.0},      {L"1e+", -1.0},
    {L"0x10", -1.0},     {L"inf", -1.0},   {L"nan", -1.0},     {L"1e999", -1.0},   {L"inscribed", -1.0},
    {L"\x0661", -1.0},   {L"1.2.3", -1.0},
};

TEST(Helpers, QatofTakesDecimalNumbersOnly)
{
    for (const RealCase& c : kRealCases)
        EXPECT_DOUBLE_EQ(_qatof(c.text), c.value) << testing::PrintToString(std::wstring(c.text));
    EXPECT_DOUBLE_EQ(_qatof(nullptr), -1.0);
}

TEST(Helpers, QatofIgnoresTheUserLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The name is copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "German locale not installed";
    // A parser that followed the locale would give the opposite results here, as German writes the
    // decimal sign as a comma.
    EXPECT_DOUBLE_EQ(_qatof(L"2.5"), 2.5);
    EXPECT_DOUBLE_EQ(_qatof(L"2,5"), -1.0);
    std::setlocale(LC_ALL, saved.c_str());
}

struct WholeCase
{
    const wchar_t* text;
    long value;
};

// The accepted range is that of 32 bits even where long is wider: 2147483647 passes and 2147483648
// gives -1.
const WholeCase kWholeCases[] = {
    {L"0", 0},
    {L"42", 42},
    {L"-7", -7},
    {L"+8", 8},
    {L" 255 ", 255},
    {L"007", 7},
    {L"-1", -1},
    {L"2147483647", 2147483647L},
    {L"-2147483648", -2147483647L - 1},
    {L"2147483648", -1},
    {L"99999999999999999999", -1},
    {L"", -1},
    {L"  ", -1},
    {L"2.5", -1},
    {L"1e3", -1},
    {L"0x1F", -1},
    {L"3abc", -1},
    {L"- 3", -1},
    {L"+", -1},
};

TEST(Helpers, QatolTakesWholeNumbersOnly)
{
    for (const WholeCase& c : kWholeCases)
        EXPECT_EQ(_qatol(c.text), c.value) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(_qatol(nullptr), -1);
}

TEST(Helpers, Utf16SignIsFFFE)
{
    const BYTE* sign = get_utf16_sign();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(QK_UTF16_SIGN_LENGTH, 2);
    EXPECT_EQ(sign[0], 0xFF);
    EXPECT_EQ(sign[1], 0xFE);
}

TEST(Helpers, DataToStrReadsUtf16AfterItsSignature)
{
    // FF FE, then "A€<" and an astral character as a surrogate pair.
    const unsigned char bytes[] = {0xFF, 0xFE, 'A', 0, 0xAC, 0x20, '<', 0, 0x35, 0xD8, 0x00, 0xDC};
    CString text;
    // The last four bytes are the units D835 and DC00, which join into the one character U+1D400.
    EXPECT_EQ(data_to_str(bytes, sizeof bytes, text), 1);
    EXPECT_EQ(text, L"A\x20AC<\U0001D400");

    std::wstring wide;
    EXPECT_EQ(data_to_str(bytes, 2, wide), 1); // the signature alone
    EXPECT_EQ(wide, L"");

    // The single byte left at the end becomes U+FFFD instead of being dropped.
    const unsigned char odd[] = {0xFF, 0xFE, 'x', 0, 'y'};
    EXPECT_EQ(data_to_str(odd, sizeof odd, wide), 1);
    EXPECT_EQ(wide, L"x\xFFFD");
}

TEST(Helpers, DataToStrReadsEverythingElseAsTheCodePage)
{
    // Windows-1252: 0x80 is the euro sign, 0xE9 e acute; a lone FF or FE E F is no signature.
    const unsigned char bytes[] = {'<', 'a', '>', 0x80, 0xE9, 0x9F, '<', '/', 'a', '>'};
    CString text;
    EXPECT_EQ(data_to_str(bytes, sizeof bytes, text), 0);
    EXPECT_EQ(text, L"<a>\x20AC\xE9\x178</a>");

    // The big-endian order of the mark is not taken as a signature, so both bytes come out as
    // ordinary characters.
    const unsigned char reversed[] = {0xFE, 0xFF, 'x'};
    EXPECT_EQ(data_to_str(reversed, sizeof reversed, text), 0);
    EXPECT_EQ(text, L"\xFE\xFFx");

    const unsigned char one[] = {0xFF};
    EXPECT_EQ(data_to_str(one, 1, text), 0);
    EXPECT_EQ(text, L"\xFF");

    EXPECT_EQ(data_to_str(bytes, 0, text), 0);
    EXPECT_EQ(text, L"");
    // Old content shows that the output is cleared even when the call fails.
    text = L"old";
    EXPECT_EQ(data_to_str(nullptr, 5, text), -1);
    EXPECT_EQ(text, L"");
}

TEST(Helpers, WrittenSignatureAndTextReadBack)
{
    // What a document writer produces: the signature from get_utf16_sign, then UTF-16LE code units.
    std::string file(reinterpret_cast<const char*>(get_utf16_sign()), QK_UTF16_SIGN_LENGTH);
    // The characters used here all lie below 0x10000, so each one is exactly one code unit.
    for (wchar_t c : std::wstring(L"<eqnpairs>\x3B1</eqnpairs>")) {
        file.push_back(static_cast<char>(c & 0xFF));
        file.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    std::wstring text;
    EXPECT_EQ(data_to_str(file.data(), file.size(), text), 1);
    EXPECT_EQ(text, L"<eqnpairs>\x3B1</eqnpairs>");
}

} // namespace
