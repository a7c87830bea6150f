// The XML reader on damaged and hostile texts: a non-zero result, no tree, and messages that say what
// went wrong and where; never a crash or a hang.

#include "support/XmlTreeTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

using qkxml_test::Parse;

namespace {

// One damaged text with the line and the wording that its first message must have. Later messages
// are not checked, as one fault may cause more than one.
struct BadCase
{
    const char* what;
    // Owns its text, unlike the phrase, because the deep nesting rows are put together at run
    // time.
    std::wstring xml;
    long line;             // line of the first message
    const wchar_t* phrase; // the first message's formatted text contains this
};

std::wstring Repeat(const wchar_t* piece, int times)
{
    std::wstring s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

std::vector<BadCase> BadCases()
{
    return {
        {"empty text", L"", 1, L"empty"},
        {"blanks only", L" \n\t ", 1, L"empty"},
        {"no element", L"<?xml version='1.0'?>\n<!-- only a comment -->", 2, L"no element found"},
        {"mismatched end tag", L"<a>\n<b>\n</a>", 3, L"does not match element \"b\" that begins on line 2"},
        {"truncated inside an element", L"<a>\n  <b>text", 2,
         L"ends inside element \"b\" that begins on line 2"},
        {"truncated inside a tag", L"<a>\n<b attr='x", 2, L"ends inside element \"a\""},
        {"unknown entity in a text", L"<a>\n\n x &nosuchentity; y</a>", 3,
         L"Unknown entity reference &nosuchentity;"},
        {"unknown entity in an attribute", L"<a\n b='1'\n c='&bogus;'/>", 3,
         L"Unknown entity reference &bogus;"},
        {"entity names are case-sensitive", L"<a>&Alpha;&ALPHA;</a>", 1, L"&ALPHA;"},
        {"undeclared character", L"<a>\x01</a>", 1, L"XML syntax error"},
        {"two roots", L"<a/>\n<b/>", 2, L"junk after document element"},
        {"bad attribute syntax", L"<a b=c/>", 1, L"XML syntax error"},
        {"duplicate attribute", L"<a b='1' b='2'/>", 1, L"duplicate attribute"},
        {"text before the root", L"hello <a/>", 1, L"syntax error"},
        {"external entity is never read", L"<!DOCTYPE a [<!ENTITY x SYSTEM '/etc/passwd'>]>\n<a>&x;</a>", 2,
         L"External entity \"/etc/passwd\" is not read"},
        {"too deep", Repeat(L"<e>", 100000) + Repeat(L"</e>", 100000), 1,
         L"nested more than 4096 levels deep"},
        {"too deep over lines", L"<r>\n" + Repeat(L"<e>\n", 5000), 4097, L"\"e\" is nested more than"},
    };
}

TEST(XmlBadInput, EachGivesAnErrorWithWhatAndWhere)
{
    for (const BadCase& c : BadCases()) {
        auto p = Parse(c.xml, L"bad.xml");
        EXPECT_NE(p->result, 0) << c.what;
        EXPECT_EQ(p->tree, nullptr) << c.what;
        // A fatal check, because the lines below read entry 0 and need it to exist.
        ASSERT_GE(p->messages.getCount(), 1) << c.what;
        EXPECT_EQ(p->messages.getEntry(0)->line, c.line) << c.what << "\n"
                                                         << testing::PrintToString(p->allMessages());
        const std::wstring first = p->messages.getFormatedText(0).GetString();
        EXPECT_NE(first.find(c.phrase), std::wstring::npos)
            << c.what << ": " << testing::PrintToString(first);
        // rfind with position 0 can match only at the start, so this asks whether the text begins
        // with the file name given to Parse and an opening bracket.
        EXPECT_EQ(first.rfind(L"bad.xml(", 0), 0u) << c.what << ": " << testing::PrintToString(first);
    }
}

// An unknown entity does not end the reading: the four are reported in document order, from
// attributes and texts alike. The known &alpha; between them adds no message, which keeps the
// count at four.
TEST(XmlBadInput, EveryUnknownEntityIsReportedOnce)
{
    auto p = Parse(L"<a x='&one;'>\n&two;<b y='&three;'/>&alpha;\n&four;</a>");
    EXPECT_NE(p->result, 0);
    ASSERT_EQ(p->messages.getCount(), 4) << testing::PrintToString(p->allMessages());
    const wchar_t* names[] = {L"one", L"two", L"three", L"four"};
    const long lines[] = {1, 2, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p->messages.getEntry(i)->argument, names[i]);
        EXPECT_EQ(p->messages.getEntry(i)->line, lines[i]);
    }
}

TEST(XmlBadInput, AHugeAttributeValueIsRefused)
{
    std::wstring xml = L"<a>\n<b\n v='";
    xml.append(10u * 1024u * 1024u, L'x');
    xml += L"'/></a>";
    const auto start = std::chrono::steady_clock::now();
    auto p = Parse(xml);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_NE(p->result, 0);
    EXPECT_EQ(p->tree, nullptr);
    ASSERT_GE(p->messages.getCount(), 1);
    EXPECT_EQ(p->messages.getEntry(0)->line, 2);
    EXPECT_EQ(p->messages.getEntry(0)->argument, L"v");
}

TEST(XmlBadInput, AnAttributeValueJustBelowTheLimitIsRead)
{
    std::wstring xml = L"<a v='";
    // Fills the value to exactly the limit. The limit counts bytes, and the letter x takes one
    // byte in UTF-8, so the number of characters read back equals it.
    xml.append(static_cast<std::size_t>(LS_XML_MAX_ATTRIBUTE_BYTES), L'x');
    xml += L"'/>";
    auto p = Parse(xml);
    ASSERT_EQ(p->result, 0);
    EXPECT_EQ(p->root()->getAttribute(L"v")->getText().GetLength(), LS_XML_MAX_ATTRIBUTE_BYTES);
}

TEST(XmlBadInput, NestingAtTheLimitIsRead)
{
    const std::wstring xml = Repeat(L"<e>", LS_XML_MAX_DEPTH) + Repeat(L"</e>", LS_XML_MAX_DEPTH);
    auto p = Parse(xml);
    ASSERT_EQ(p->result, 0);
    std::vector<AST_TXML_Tag*> all;
    EXPECT_EQ(p->tree->getAllTags(L"e", all), LS_XML_MAX_DEPTH);
    // The root has level 0, so the innermost of LS_XML_MAX_DEPTH elements has one less than the
    // limit. It is the last in the vector because tags are collected in document order.
    EXPECT_EQ(all.back()->getLevel(), LS_XML_MAX_DEPTH - 1);
}

TEST(XmlBadInput, EntityExpansionBombStopsQuickly)
{
    std::wstring xml = L"<!DOCTYPE a [<!ENTITY l0 'hahahahahahahahahaha'>";
    // Each entity refers ten times to the one before: l1 stands for ten copies of l0, l2 for a
    // hundred, and l12 for ten to the twelfth. A reader that expanded them fully would run out of
    // time or memory, so it has to stop by itself.
    for (int i = 1; i <= 12; ++i)
        xml += L"<!ENTITY l" + std::to_wstring(i) + L" '" +
               Repeat((L"&l" + std::to_wstring(i - 1) + L";").c_str(), 10) + L"'>";
    xml += L"]><a>&l12;</a>";
    const auto start = std::chrono::steady_clock::now();
    auto p = Parse(xml);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_NE(p->result, 0);
    ASSERT_GE(p->messages.getCount(), 1);
    EXPECT_NE(std::wstring(p->messages.getFormatedText(0)).find(L"amplification"), std::wstring::npos)
        << testing::PrintToString(p->allMessages());
}

TEST(XmlBadInput, ManyParameterEntityReferencesStayCheap)
{
    // Each reference asks for an external entity; none is read, and the entity table is handed over once.
    std::wstring xml = L"<!DOCTYPE a [<!ENTITY % p SYSTEM 'p.dtd'><!ENTITY own 'x'>";
    for (int i = 0; i < 20000; ++i)
        xml += L"%p;";
    xml += L"]><a>&alpha;&own;</a>";
    const auto start = std::chrono::steady_clock::now();
    auto p = Parse(xml);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Unlike the external entity used as content in BadCases, an unread parameter entity is no
    // error. Both the built-in alpha and the entity declared before the references still resolve.
    ASSERT_EQ(p->result, 0) << testing::PrintToString(p->allMessages());
    EXPECT_EQ(p->root()->getText(), L"\x3B1x");
}

TEST(XmlBadInput, ANullTextIsAnEmptyText)
{
    DRMessageManager messages;
    AST_TXML_Node* tree = nullptr;
    // Calls the reader directly with neither a source name nor a text. It must leave the tree null
    // and give exactly one message.
    EXPECT_NE(LS_CompileXML(nullptr, nullptr, tree, messages, 0), 0);
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(messages.getCount(), 1);
}

TEST(XmlBadInput, EveryPrefixOfADocumentFailsCleanly)
{
    const std::wstring doc =
        L"<?xml version='1.0'?>\n<eqnpairs>\n <author>A &amp; B</author>\n"
        L" <template id='t' scale='1.00'/>\n <eqnpair><math><mi>&alpha;</mi></math></eqnpair>\n"
        L"</eqnpairs>";
    // Starts with the empty text and stops one character short of the whole. The document has no
    // line break at its end for a reason: with one, the longest prefix would be well-formed and
    // would not fail.
    for (std::size_t n = 0; n < doc.size(); ++n) {
        auto p = Parse(doc.substr(0, n));
        EXPECT_NE(p->result, 0) << n;
        EXPECT_EQ(p->tree, nullptr) << n;
        EXPECT_GE(p->messages.getCount(), 1) << n;
    }
    // The whole text is read without error, so the failures above come from the cutting and not
    // from the document.
    EXPECT_EQ(Parse(doc)->result, 0);
}

} // namespace
