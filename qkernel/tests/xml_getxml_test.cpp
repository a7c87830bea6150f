// Writing a subtree back as XML: the text parses to the same tree.

#include "support/XmlTreeTestSupport.h"

#include <gtest/gtest.h>

using qkxml_test::Describe;
using qkxml_test::Parse;

namespace {

// Chosen for what is easily lost in writing: control blanks in attributes, "]]>" in a text, texts
// made only of blanks, mixed content and comments beside elements.
const wchar_t* const kDocuments[] = {
    L"<a/>",
    L"<a x='1' y=\"two words\"/>",
    L"<a>text with &lt;markup&gt; &amp; &quot;quotes&quot; and 'apostrophes'</a>",
    L"<a v='&lt;&amp;&gt;&quot;&apos;'/>",
    L"<a v='tab&#9;line&#10;cr&#13;end'>cr&#13;in text</a>",
    L"<a>]]&gt; stays safe</a>",
    L"<math><mrow><mi>x</mi><mo>&InvisibleTimes;</mo><mn>2</mn></mrow><mspace width='1em'/></math>",
    L"<a>mixed <b>bold</b> and <i>italic</i> text</a>",
    L"<a><!-- a comment --><b/>  <!--another--></a>",
    L"<a><mtext>  </mtext><mtext> padded </mtext></a>",
    L"<a>\x20AC \x3B1 \U0001D400 &#xA0;</a>",
    L"<eqnpairs>\n <author>A &amp; B</author>\n <template id='t' scale='1.00'/>\n <gui-settings>\n"
    L"  <active-view view-id=''/>\n </gui-settings>\n <eqnpair>\n  <math><mi>x</mi></math>\n"
    L"  <image><math><mn>1</mn></math></image>\n </eqnpair>\n</eqnpairs>",
};

TEST(XmlGetXml, RoundTripsInBothLayouts)
{
    for (const wchar_t* doc : kDocuments) {
        auto first = Parse(doc);
        ASSERT_EQ(first->result, 0) << testing::PrintToString(std::wstring(doc));
        // Trees are compared by their description and not with the source, as the writer may use
        // other quotes, blanks and references than the document did.
        const std::wstring expected = Describe(first->tree.get());
        // The cast gives both entries the type long; a braced list in a loop needs one common
        // type.
        for (long flags : {0L, static_cast<long>(TXML_XML_COMPACT)}) {
            const CString xml = first->tree->getXML(flags);
            auto second = Parse(xml.GetString());
            ASSERT_EQ(second->result, 0) << testing::PrintToString(std::wstring(xml)) << "\n"
                                         << testing::PrintToString(second->allMessages());
            EXPECT_EQ(Describe(second->tree.get()), expected) << testing::PrintToString(std::wstring(xml));
            // Writing is stable: the second tree writes the same text.
            EXPECT_EQ(second->tree->getXML(flags), xml);
        }
    }
}

TEST(XmlGetXml, IndentsElementContentByLevel)
{
    auto p = Parse(L"<eqnpair><math><mrow><mi>x</mi><mo>+</mo></mrow></math></eqnpair>");
    ASSERT_EQ(p->result, 0);
    AST_TXML_Tag* math = p->root()->getFirstTag(L"math");
    // Sets the levels by hand to show that indentation follows the stored level, two blanks for
    // each: level 2 gives four. An element that holds only text stays on one line, because blanks
    // added there would become part of its content.
    math->setLevelThrouhTree(2);
    EXPECT_EQ(math->getXML(0),
              L"\n    <math>\n      <mrow>\n        <mi>x</mi>\n        <mo>+</mo>\n      </mrow>\n"
              L"    </math>");
    EXPECT_EQ(math->getXML(TXML_XML_COMPACT), L"<math><mrow><mi>x</mi><mo>+</mo></mrow></math>");
}

// The attribute is written in double quotes, so it escapes those and leaves the apostrophe; in the
// text both stay. Tab and line feed become references only in the attribute, where a parser would
// turn them into blanks, while CR needs one in both places.
TEST(XmlGetXml, EscapesWhatMustBeEscaped)
{
    AST_TXML_Tag tag(L"a");
    tag.addAttribute(new AST_TXML_Attribute(L"v", L"<&>\"'\t\n\r"));
    tag.addChild(new AST_TXML_Text(L"<&>\"'\r]]>"));
    EXPECT_EQ(tag.getXML(TXML_XML_COMPACT),
              L"<a v=\"&lt;&amp;&gt;&quot;'&#9;&#10;&#13;\">&lt;&amp;&gt;\"'&#13;]]&gt;</a>");
    auto back = Parse(tag.getXML(TXML_XML_COMPACT).GetString());
    ASSERT_EQ(back->result, 0);
    EXPECT_EQ(back->root()->getAttribute(L"v")->getText(), L"<&>\"'\t\n\r");
    EXPECT_EQ(back->root()->getText(), L"<&>\"'\r]]>");
}

TEST(XmlGetXml, CharactersXmlCannotHoldBecomeReplacementCharacters)
{
    AST_TXML_Tag tag(L"a");
    tag.addChild(new AST_TXML_Text(L"x\x01y"));
    // This is the one change that does not read back: the replacement character takes the place of
    // the control character for good.
    EXPECT_EQ(tag.getXML(TXML_XML_COMPACT), L"<a>x\xFFFDy</a>");
}

TEST(XmlGetXml, WritesASubtreeOnly)
{
    auto p = Parse(L"<r><a k='1'><b/></a><c/></r>");
    ASSERT_EQ(p->result, 0);
    // Neither the parent r nor the sibling c appears, and the compact form has no line break in
    // front.
    EXPECT_EQ(p->root()->getFirstTag(L"a")->getXML(TXML_XML_COMPACT), L"<a k=\"1\"><b/></a>");
    EXPECT_EQ(p->root()->getFirstTag(L"a")->getAttribute(L"k")->getXML(), L"k=\"1\"");
}

} // namespace
