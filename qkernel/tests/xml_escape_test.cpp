// Escaping text for XML output: what each flag adds to the escaping of &, < and >.

#include "support/XmlTreeTestSupport.h"

#include <qkernel/QKXmlEscape.h>

#include <gtest/gtest.h>

namespace {

// Quotes, apostrophe, carriage return, line feed, tab.
const std::wstring kBlanksAndQuotes = L"\"'\r\n\t";
// Highest ASCII, delete, Latin, Greek, astral; then characters XML cannot hold.
const std::wstring kWide = std::wstring(L"~\x7F\xE9\x3B1\U0001D465");
// Six characters, each of which has to become one U+FFFD: a control character, a lone surrogate,
// two noncharacters and two values outside Unicode. The last two need casts because no escape in a
// literal can express them, and the first of them needs a wchar_t wider than 16 bits.
const std::wstring kInvalid = std::wstring(L"\x01\xD800\xFFFE\xFFFF") + wchar_t(0x110000) + wchar_t(-1);

// The decimal flag is left out because it changes how a reference is written, not which characters
// become one.
const unsigned kAll = QK_XML_ESCAPE_QUOT | QK_XML_ESCAPE_APOS | QK_XML_ESCAPE_CR | QK_XML_ESCAPE_LF_TAB |
                      QK_XML_ESCAPE_NON_ASCII;

struct Case
{
    const char* name;
    std::wstring text;
    unsigned flags;
    std::wstring expected;
};

// The non-ASCII flag also covers delete, 0x7F, but not CR, LF and tab, which have flags of their
// own. Replacement comes before escaping: 0x02 first turns into U+FFFD and is then written as
// &#xFFFD; when that flag is set. Decimal and hexadecimal rows name the same characters, for
// example 0x3B1 and 945.
const Case kCases[] = {
    {"empty", L"", kAll, L""},
    {"markup always", L"a<b>&c", 0, L"a&lt;b&gt;&amp;c"},
    {"no flags leave blanks and quotes", kBlanksAndQuotes, 0, kBlanksAndQuotes},
    {"quot", kBlanksAndQuotes, QK_XML_ESCAPE_QUOT, L"&quot;'\r\n\t"},
    {"apos", kBlanksAndQuotes, QK_XML_ESCAPE_APOS, L"\"&apos;\r\n\t"},
    {"cr", kBlanksAndQuotes, QK_XML_ESCAPE_CR, L"\"'&#xD;\n\t"},
    {"lf and tab", kBlanksAndQuotes, QK_XML_ESCAPE_LF_TAB, L"\"'\r&#xA;&#x9;"},
    {"cr, lf and tab in decimal", kBlanksAndQuotes,
     QK_XML_ESCAPE_CR | QK_XML_ESCAPE_LF_TAB | QK_XML_ESCAPE_DECIMAL, L"\"'&#13;&#10;&#9;"},
    {"all", L"<\"'\r\n\t&>", kAll, L"&lt;&quot;&apos;&#xD;&#xA;&#x9;&amp;&gt;"},
    {"wide characters as they are", kWide, 0, kWide},
    {"non-ascii", kWide, QK_XML_ESCAPE_NON_ASCII, L"~&#x7F;&#xE9;&#x3B1;&#x1D465;"},
    {"non-ascii in decimal", kWide, QK_XML_ESCAPE_NON_ASCII | QK_XML_ESCAPE_DECIMAL,
     L"~&#127;&#233;&#945;&#119909;"},
    {"non-ascii leaves blanks", L"\r\n\t", QK_XML_ESCAPE_NON_ASCII, L"\r\n\t"},
    {"invalid become U+FFFD", kInvalid, QK_XML_ESCAPE_QUOT | QK_XML_ESCAPE_CR, std::wstring(6, L'\xFFFD')},
    {"invalid as a reference", L"a\x02z", QK_XML_ESCAPE_NON_ASCII, L"a&#xFFFD;z"},
    {"valid edges kept", L"\x20\xD7FF\xE000\xFFFD\U00010000\U0010FFFF", 0,
     L"\x20\xD7FF\xE000\xFFFD\U00010000\U0010FFFF"},
};

TEST(XmlEscape, FlagsTable)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Starts with text already in place, so a function that overwrote its output instead of
        // appending would fail in every row.
        std::wstring out = L"kept:";
        QKAppendXmlEscaped(out, c.text, c.flags);
        EXPECT_EQ(out, L"kept:" + c.expected);
    }
}

// With quotes and blanks escaped, an attribute value and a text read back as they were written.
TEST(XmlEscape, AttributeAndTextReadBackUnchanged)
{
    const std::wstring value = L"q\"a'b\r\nc\td <&> \xE9\x3B1\U0001D465 \r";
    for (const unsigned form : {0u, unsigned(QK_XML_ESCAPE_DECIMAL), unsigned(QK_XML_ESCAPE_NON_ASCII)}) {
        SCOPED_TRACE(form);
        // Line breaks and tabs need references here: a parser turns a plain CR LF into LF, and in
        // attribute values it turns tabs and line breaks into blanks. The apostrophe needs none
        // because the value stands in double quotes.
        const unsigned flags = form | QK_XML_ESCAPE_QUOT | QK_XML_ESCAPE_CR | QK_XML_ESCAPE_LF_TAB;
        std::wstring xml = L"<a v=\"";
        QKAppendXmlEscaped(xml, value, flags);
        xml += L"\">";
        QKAppendXmlEscaped(xml, value, flags);
        xml += L"</a>";
        const auto parsed = qkxml_test::Parse(xml);
        ASSERT_NE(parsed->root(), nullptr) << parsed->allMessages();
        EXPECT_EQ(qkxml_test::Describe(parsed->root()), L"<a [v=" + value + L"]>{" + value + L"}</>");
    }
}

} // namespace
