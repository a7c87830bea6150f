// The XML reader: trees, lines, levels and entity resolution of well-formed texts.

#include "support/XmlTreeTestSupport.h"

#include <gtest/gtest.h>

using qkxml_test::Describe;
using qkxml_test::Parse;

namespace {

// One well-formed text and the tree expected from it. In the notation of Describe, attributes
// stand in square brackets, texts in braces, comments after "(!", and each element closes with
// "</>".
struct TreeCase
{
    const char* what;
    const wchar_t* xml;
    const wchar_t* tree; // Describe() of the root
};

// Blanks are dropped only where they lie between elements: the line breaks around b and c vanish,
// but the single blank that is all of b's content stays. Characters that come from entities are
// text and never markup, so &LT; puts a "<" into the text and opens no tag. Adjacent pieces such
// as plain text, a reference and a CDATA section end up in one text node, shown by one pair of
// braces.
const TreeCase kTreeCases[] = {
    {"empty element", L"<a/>", L"<a></>"},
    {"text", L"<a>hello</a>", L"<a>{hello}</>"},
    {"attributes in order", L"<a y='2' x=\"1\"/>", L"<a [y=2] [x=1]></>"},
    {"five XML entities", L"<a t='&lt;&amp;&gt;&quot;&apos;'>&lt;&amp;&gt;&quot;&apos;</a>",
     L"<a [t=<&>\"']>{<&>\"'}</>"},
    {"numeric references", L"<a t='&#65;&#x42;'>&#x3B1;&#946;&#x1D400;</a>",
     L"<a [t=AB]>{\x3B1\x3B2\U0001D400}</>"},
    {"MathML entities in text", L"<mi>&alpha;&InvisibleTimes;&RightArrow;</mi>",
     L"<mi>{\x3B1\x2062\x2192}</>"},
    {"MathML entity in an attribute", L"<mo form='&alpha;x'/>", L"<mo [form=\x3B1x]></>"},
    {"entity of two code points", L"<m>&NotEqualTilde;</m>", L"<m>{\x2242\x338}</>"},
    {"entity standing for a less-than sign", L"<m>&nvlt;&LT;&AMP;</m>", L"<m>{<\x20D2<&}</>"},
    {"CDATA stays literal", L"<a><![CDATA[&alpha; <b>]]></a>", L"<a>{&alpha; <b>}</>"},
    {"comments inside the root are kept", L"<a><!-- &alpha; --><b/></a>", L"<a>(! &alpha; )<b></></>"},
    {"blanks beside elements are layout", L"<a>\n  <b> </b>\n  <c>x y</c>\n</a>",
     L"<a><b>{ }</><c>{x y}</></>"},
    {"mixed content keeps its texts", L"<a>x <b/> y</a>", L"<a>{x }<b></>{ y}</>"},
    {"blank-only content is kept", L"<a>  </a>", L"<a>{  }</>"},
    {"pieces of text are one node", L"<a>x&amp;y<![CDATA[z]]>&#33;</a>", L"<a>{x&yz!}</>"},
    {"line breaks of any kind", L"<a>1\r\n2\r3</a>", L"<a>{1\n2\n3}</>"},
    {"attribute values are normalised", L"<a v='x\ty\nz'/>", L"<a [v=x y z]></>"},
    {"declaration and prolog dropped", L"<?xml version='1.0' encoding='windows-1252'?>\n<!-- head -->\n<a/>",
     L"<a></>"},
    {"the text is already decoded, whatever the declaration says",
     L"<?xml version='1.0' encoding='UTF-16'?><a>\x3B1</a>", L"<a>{\x3B1}</>"},
    {"own entity declarations", L"<!DOCTYPE a [<!ENTITY me 'Quiltra &alpha;'>]><a t='&me;'>&me;</a>",
     L"<a [t=Quiltra \x3B1]>{Quiltra \x3B1}</>"},
    {"external document type is not fetched",
     L"<!DOCTYPE math PUBLIC '-//W3C//DTD MathML 2.0//EN' 'http://www.w3.org/Math/DTD/mathml2/mathml2.dtd'>"
     L"<math><mi>&pi;</mi></math>",
     L"<math><mi>{\x3C0}</></>"},
    {"namespace prefixes are part of names", L"<m:math xmlns:m='u'><m:mi>x</m:mi></m:math>",
     L"<m:math [xmlns:m=u]><m:mi>{x}</></>"},
    {"characters beyond the 8-bit code page", L"<a>\x20AC\x4E2D\U0001F600</a>",
     L"<a>{\x20AC\x4E2D\U0001F600}</>"},
};

// Adds nothing to the base class; it ties the row type to the suite name.
class XmlTreeTable : public ::testing::TestWithParam<TreeCase>
{
};

TEST_P(XmlTreeTable, BuildsTheTree)
{
    const TreeCase& c = GetParam();
    auto p = Parse(c.xml);
    // A failed reading stops the case here and prints the reader's messages, since there would be
    // no tree to describe.
    ASSERT_EQ(p->result, 0) << c.what << "\n" << testing::PrintToString(p->allMessages());
    EXPECT_EQ(p->messages.getCount(), 0);
    EXPECT_EQ(Describe(p->tree.get()), c.tree) << c.what;
}

// No name function is given, so the cases are numbered; the row's description in the failure
// output tells which one it was.
INSTANTIATE_TEST_SUITE_P(Snippets, XmlTreeTable, ::testing::ValuesIn(kTreeCases));

TEST(XmlCompile, EveryEntityOfTheTableResolves)
{
    // A sample across the table, including the longest names and astral characters.
    const struct
    {
        const wchar_t* name;
        const wchar_t* text;
    } entities[] = {
        {L"AElig", L"\xC6"},     {L"zwnj", L"\x200C"}, {L"CounterClockwiseContourIntegral", L"\x2233"},
        {L"Afr", L"\U0001D504"}, {L"nbsp", L"\xA0"},   {L"ThinSpace", L"\x2009"},
        {L"af", L"\x2061"},      {L"le", L"\x2264"}};
    for (const auto& e : entities) {
        // Puts the same reference into an attribute value and into a text, because both places
        // have to resolve it. The first literal is wrapped in a wstring since two plain literals
        // cannot be joined with +.
        auto p = Parse(std::wstring(L"<a v='&") + e.name + L";'>&" + e.name + L";</a>");
        ASSERT_EQ(p->result, 0) << e.name;
        EXPECT_EQ(p->root()->getText(), e.text) << e.name;
        EXPECT_EQ(p->root()->getAttribute(L"v")->getText(), e.text) << e.name;
    }
}

// The text mixes the three kinds of line break on purpose: CR LF counts as one line, and so do a
// lone CR and a lone LF. The numbers beside the pieces are the lines on which they stand.
TEST(XmlCompile, ElementsAttributesAndTextsCarryTheirLines)
{
    auto p = Parse(L"<?xml version='1.0'?>\n" // 1
                   L"<root a='1'\n"           // 2
                   L"      b='2'\r\n"         // 3
                   L"      c='x\ny'\r"        // 4, 5
                   L"      d='3'>\n"          // 6
                   L"  <child/><other>\n"     // 7
                   L"text</other>\n"          // 8
                   L"  <!-- c -->\n"          // 9
                   L"  <last e='&alpha;'\n"   // 10
                   L"   f='&amp;'/>\n"        // 11
                   L"</root>\n");
    ASSERT_EQ(p->result, 0) << testing::PrintToString(p->allMessages());
    AST_TXML_Tag* root = p->root();
    EXPECT_EQ(root->getLine(), 2);
    EXPECT_EQ(root->getAttribute(L"a")->getLine(), 2);
    EXPECT_EQ(root->getAttribute(L"b")->getLine(), 3);
    EXPECT_EQ(root->getAttribute(L"c")->getLine(), 4);
    EXPECT_EQ(root->getAttribute(L"d")->getLine(), 6);
    EXPECT_EQ(root->getFirstTag(L"child")->getLine(), 7);
    AST_TXML_Tag* other = root->getFirstTag(L"other");
    EXPECT_EQ(other->getLine(), 7);
    EXPECT_EQ(other->getTags()->getChild(0)->getLine(), 7); // the text begins right after the tag
    // Index 2 is the comment because the blanks between the elements made no nodes: child is 0 and
    // other is 1.
    EXPECT_EQ(root->getTags()->getChild(2)->getNodeType(), TXML_NODE_COMMENT);
    EXPECT_EQ(root->getTags()->getChild(2)->getLine(), 9);
    AST_TXML_Tag* last = root->getFirstTag(L"last");
    EXPECT_EQ(last->getLine(), 10);
    EXPECT_EQ(last->getAttribute(L"e")->getLine(), 10);
    EXPECT_EQ(last->getAttribute(L"f")->getLine(), 11);
}

TEST(XmlCompile, LevelsFollowTheNesting)
{
    auto p = Parse(L"<a k='v'><b><c>t</c></b><d/></a>");
    ASSERT_EQ(p->result, 0);
    AST_TXML_Tag* a = p->root();
    EXPECT_EQ(a->getLevel(), 0);
    // An attribute counts as one level below its element, just as a child element does.
    EXPECT_EQ(a->getAttribute(L"k")->getLevel(), 1);
    AST_TXML_Tag* b = a->getFirstTag(L"b");
    // c is a grandchild of a, so getFirstTag searches the whole subtree and not just the direct
    // children.
    AST_TXML_Tag* c = a->getFirstTag(L"c");
    EXPECT_EQ(b->getLevel(), 1);
    EXPECT_EQ(c->getLevel(), 2);
    // Texts are nodes with levels of their own: a is 0, b is 1, c is 2 and the text t is 3.
    EXPECT_EQ(c->getTags()->getChild(0)->getLevel(), 3);
    EXPECT_EQ(a->getFirstTag(L"d")->getLevel(), 1);
}

// Conversion happens on request and in place. It returns 0 and changes the value type on success;
// on failure it returns -1 and the attribute stays a text, so another conversion can still be
// tried.
TEST(XmlCompile, AttributesAreTextUntilConverted)
{
    auto p = Parse(L"<a n='12' f=' 2.5 ' t='abc' m='-1'/>");
    ASSERT_EQ(p->result, 0);
    AST_TXML_Tag* a = p->root();
    AST_TXML_Attribute* n = a->getAttribute(L"n");
    EXPECT_EQ(n->getValueType(), TXML_VALUE_TEXT);
    EXPECT_EQ(n->convert2Integer(), 0);
    EXPECT_EQ(n->getValueType(), TXML_VALUE_INTEGER);
    EXPECT_EQ(n->getIntValue(), 12);
    // The original text survives the conversion and can still be read.
    EXPECT_EQ(n->getText(), L"12");

    AST_TXML_Attribute* f = a->getAttribute(L"f");
    // The text " 2.5 " is no integer, and the failed attempt leaves it usable for the float
    // conversion, which accepts the blanks around the number.
    EXPECT_EQ(f->convert2Integer(), -1);
    EXPECT_EQ(f->getValueType(), TXML_VALUE_TEXT);
    EXPECT_EQ(f->convert2Float(), 0);
    EXPECT_DOUBLE_EQ(f->getFloatValue(), 2.5);

    AST_TXML_Attribute* t = a->getAttribute(L"t");
    EXPECT_EQ(t->convert2Integer(), -1);
    EXPECT_EQ(t->convert2Float(), -1);
    EXPECT_EQ(t->getValueType(), TXML_VALUE_TEXT);

    // A number beyond the integer range still converts as a float; its whole part is held to the range.
    AST_TXML_Attribute huge(L"e", L"8.9e43");
    EXPECT_EQ(huge.convert2Float(), 0);
    EXPECT_DOUBLE_EQ(huge.getFloatValue(), 8.9e43);
    // The whole part is held at the largest 32-bit number, since converting an out-of-range double
    // to an integer directly is undefined in C++.
    EXPECT_EQ(huge.getIntValue(), 2147483647L);
    AST_TXML_Attribute negative(L"e", L"-2.7");
    EXPECT_EQ(negative.convert2Float(), 0);
    // The fraction is cut off towards zero: -2.7 gives -2, not -3.
    EXPECT_EQ(negative.getIntValue(), -2);

    // -1 as a value converts: the result, not the value, tells success.
    AST_TXML_Attribute* m = a->getAttribute(L"m");
    EXPECT_EQ(m->convert2Integer(), 0);
    EXPECT_EQ(m->getIntValue(), -1);
    EXPECT_EQ(a->getAttribute(L"missing"), nullptr);
}

// Comments before and after the root leave no trace, so the tree handed out is the element itself
// with no document node above it.
TEST(XmlCompile, TreeOutIsTheRootElement)
{
    auto p = Parse(L"<!-- before --><eqnpairs><template id='t'/></eqnpairs><!-- after -->");
    ASSERT_EQ(p->result, 0);
    ASSERT_NE(p->root(), nullptr);
    EXPECT_EQ(p->root()->getTagName(), L"eqnpairs");
    // The search includes the element it starts from, so a tag can find itself by name.
    EXPECT_EQ(p->root()->getFirstTag(L"eqnpairs"), p->root());
}

TEST(XmlCompile, MessagesAreNamedAfterTheDefaultFileOrTheSource)
{
    DRMessageManager messages;
    AST_TXML_Node* tree = nullptr;
    // The last argument, 3, comes back as the level of the message. The first names the source and
    // serves as the file name while the message manager has no default of its own.
    EXPECT_NE(LS_CompileXML(L"quiltra", L"<a>", tree, messages, 3), 0);
    EXPECT_EQ(tree, nullptr);
    ASSERT_GE(messages.getCount(), 1);
    EXPECT_EQ(messages.getEntry(0)->file, L"quiltra");
    EXPECT_EQ(messages.getEntry(0)->level, 3);

    DRMessageManager named;
    named.setDefaultProperty_FileName(L"/tmp/doc.qjsw");
    EXPECT_NE(LS_CompileXML(L"quiltra", L"<a>", tree, named, 0), 0);
    ASSERT_GE(named.getCount(), 1);
    // A default file name set beforehand wins over the source name passed to the call.
    EXPECT_EQ(named.getEntry(0)->file, L"/tmp/doc.qjsw");
}

} // namespace
