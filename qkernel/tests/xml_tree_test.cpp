// The tree operations: searching, levels, white-space normalisation, texts, and trees of any depth.

#include "support/XmlTreeTestSupport.h"

#include <gtest/gtest.h>

using qkxml_test::Describe;
using qkxml_test::Parse;

namespace {

// The ids are numbered in the order the search must visit: parent before children, and a whole
// subtree before the next sibling. So 3, nested in 2, comes before 4, and index i must hold id i +
// 1.
TEST(XmlTree, SearchesInDocumentOrderIncludingTheNodeItself)
{
    auto p = Parse(L"<template id='1'><view><template id='2'><template id='3'/></template></view>"
                   L"<template id='4'/></template>");
    ASSERT_EQ(p->result, 0);
    std::vector<AST_TXML_Tag*> all;
    EXPECT_EQ(p->tree->getAllTags(L"template", all), 4);
    ASSERT_EQ(all.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(all[i]->getAttribute(L"id")->getText(), CString(std::to_wstring(i + 1).c_str()));
    EXPECT_EQ(p->tree->getFirstTag(L"template"), p->root());
    // The second search starts at view, so it finds 2: not the root above it, nor 4, which lies
    // outside view.
    EXPECT_EQ(p->root()->getFirstTag(L"view")->getFirstTag(L"template")->getAttribute(L"id")->getText(),
              L"2");
    EXPECT_EQ(p->tree->getFirstTag(L"Template"), nullptr); // names are compared exactly
    EXPECT_EQ(p->tree->getFirstTag(L"missing"), nullptr);
    // Appends to what the list holds.
    EXPECT_EQ(p->tree->getAllTags(L"view", all), 1);
    // The return value counts this call's hits, 1, while the vector goes from 4 entries to 5.
    EXPECT_EQ(all.size(), 5u);
}

// An element without children or attributes hands back a null list, not an empty one, so a caller
// has to test the pointer before asking for a count.
TEST(XmlTree, ChildListsAreNullWhenEmpty)
{
    auto p = Parse(L"<a><b/><c></c><d x='1'>t</d></a>");
    ASSERT_EQ(p->result, 0);
    EXPECT_EQ(p->root()->getFirstTag(L"b")->getTags(), nullptr);
    EXPECT_EQ(p->root()->getFirstTag(L"c")->getTags(), nullptr);
    EXPECT_EQ(p->root()->getFirstTag(L"b")->getAttributes(), nullptr);
    const AST_TXML_Compound* children = p->root()->getTags();
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->getChildNumber(), 3);
    // Valid indexes here are 0 to 2; one past the end and a negative one both give null.
    EXPECT_EQ(children->getChild(3), nullptr);
    EXPECT_EQ(children->getChild(-1), nullptr);
    EXPECT_EQ(p->root()->getFirstTag(L"d")->getAttributes()->getChild(0)->getNodeType(), TXML_NODE_ATTRIBUTE);
}

// Attributes and texts both count as one level below their element: math gets 2, mi 3, and both
// the attribute a and the text x get 4.
TEST(XmlTree, SetLevelThroughTreeRenumbersTheSubtree)
{
    auto p = Parse(L"<eqnpairs><eqnpair><math><mi a='1'>x</mi></math></eqnpair></eqnpairs>");
    ASSERT_EQ(p->result, 0);
    AST_TXML_Tag* math = p->root()->getFirstTag(L"math");
    math->setLevelThrouhTree(2);
    EXPECT_EQ(math->getLevel(), 2);
    AST_TXML_Tag* mi = math->getFirstTag(L"mi");
    EXPECT_EQ(mi->getLevel(), 3);
    EXPECT_EQ(mi->getAttribute(L"a")->getLevel(), 4);
    EXPECT_EQ(mi->getTags()->getChild(0)->getLevel(), 4);
    EXPECT_EQ(p->root()->getLevel(), 0); // above the subtree nothing changes
}

// A run of blanks, tabs and line breaks shrinks to one space and the ends are trimmed, so "  one
// \n\t two  " becomes "one two". A text of nothing but blanks is removed, which leaves c with a
// null child list.
TEST(XmlTree, FormatBlankNormalisesEveryTextOfTheSubtree)
{
    auto p = Parse(L"<a>  one \n\t two  <b>\r\n three   </b><c>   </c><d>x</d></a>");
    ASSERT_EQ(p->result, 0);
    p->root()->formatBlank();
    EXPECT_EQ(Describe(p->root()), L"<a>{one two}<b>{three}</><c></><d>{x}</></>");
    EXPECT_EQ(p->root()->getFirstTag(L"c")->getTags(), nullptr); // the empty text is gone
}

TEST(XmlTree, GetTextJoinsTextsOrWritesMarkup)
{
    auto p = Parse(L"<r><author>A &amp; B<!-- c --> C</author><image>\n <math><mi>&lt;</mi></math>\n</image>"
                   L"<e/></r>");
    ASSERT_EQ(p->result, 0);
    // The comment splits the text in two; the pieces "A & B" and " C" are joined with nothing
    // added between them, and the entity comes out decoded.
    EXPECT_EQ(p->root()->getFirstTag(L"author")->getText(), L"A & B C");
    // An element with markup inside gives its content as XML, so an image cell keeps its formula.
    EXPECT_EQ(p->root()->getFirstTag(L"image")->getText(), L"<math><mi>&lt;</mi></math>");
    EXPECT_EQ(p->root()->getFirstTag(L"e")->getText(), L"");
}

TEST(XmlTree, BuildsByHandAndOwnsItsNodes)
{
    auto tag = std::make_unique<AST_TXML_Tag>(L"object");
    tag->addAttribute(new AST_TXML_Attribute(L"color", L"grey"));
    tag->addChild(new AST_TXML_Tag(L"point"));
    tag->addChild(new AST_TXML_Text(L"t"));
    // A null child is ignored, so the count below is 2 and not 3.
    tag->addChild(nullptr);
    EXPECT_EQ(tag->getTags()->getChildNumber(), 2);
    EXPECT_EQ(tag->getAttribute(L"color")->getText(), L"grey");
    EXPECT_EQ(tag->getAttribute(L"color")->getValueType(), TXML_VALUE_TEXT);
    // Removing index 0 takes out point, and the text moves up to be the first child.
    tag->children().removeChild(0);
    EXPECT_EQ(Describe(tag.get()), L"<object [color=grey]>{t}</>");

    // The value is held as text until converted; convert2Integer reports success with 0, and the
    // number is read after that.
    AST_TXML_Attribute red(L"color-red", L"255");
    EXPECT_EQ(red.convert2Integer(), 0);
    EXPECT_EQ(red.getIntValue(), 255);
}

TEST(XmlTree, ChildListGrowsAndShrinks)
{
    AST_TXML_Compound list;
    auto* a = new AST_TXML_Text(L"a");
    auto* b = new AST_TXML_Text(L"b");
    auto* c = new AST_TXML_Text(L"c");
    list.addChild(a);
    EXPECT_EQ(list.getChildNumber(), 1);
    EXPECT_EQ(list.getChild(0), a);
    list.addChild(b);
    // addChildren is told 2 entries but skips the null one, so the count goes from 2 to 3 and c
    // lands at index 2.
    AST_TXML_Node* more[] = {nullptr, c};
    list.addChildren(more, 2);
    ASSERT_EQ(list.getChildNumber(), 3);
    EXPECT_EQ(list.getChild(2), c);
    // Taking index 1 before index 0 removes b and then a; c, first at 2, slides down to 0.
    list.removeChild(1);
    list.removeChild(0);
    ASSERT_EQ(list.getChildNumber(), 1);
    EXPECT_EQ(list.getChild(0), c);
    list.removeChild(0);
    EXPECT_EQ(list.getChildNumber(), 0);
    EXPECT_EQ(list.getChild(0), nullptr);
    // A list that has been emptied can be filled again.
    AST_TXML_Node* two[] = {new AST_TXML_Text(L"x"), new AST_TXML_Text(L"y")};
    list.addChildren(two, 2);
    EXPECT_EQ(Describe(list.getChild(0)) + Describe(list.getChild(1)), L"{x}{y}");
}

// A chain of elements nested n deep, built by hand (the reader refuses such depths).
std::unique_ptr<AST_TXML_Tag> Chain(int n)
{
    auto root = std::make_unique<AST_TXML_Tag>(L"e");
    AST_TXML_Tag* at = root.get();
    // The root is the first of the n elements, so the loop adds n - 1. Each of those carries an
    // attribute and the root has none, which the length sum in the test below relies on.
    for (int i = 1; i < n; ++i) {
        auto* next = new AST_TXML_Tag(L"e");
        next->addAttribute(new AST_TXML_Attribute(L"i", L" x "));
        at->addChild(next);
        at = next;
    }
    at->addChild(new AST_TXML_Text(L"  deep  "));
    return root;
}

TEST(XmlTree, DeepTreesNeedNoRecursion)
{
    // Deep enough that one stack frame per level would be likely to overflow the stack.
    const int n = 200000;
    auto root = Chain(n);
    root->setLevelThrouhTree(0);
    std::vector<AST_TXML_Tag*> all;
    EXPECT_EQ(root->getAllTags(L"e", all), n);
    // In document order the last hit is the innermost element, n - 1 levels below the root.
    EXPECT_EQ(all.back()->getLevel(), n - 1);
    root->formatBlank();
    EXPECT_EQ(static_cast<AST_TXML_Text*>(all.back()->getTags()->getChild(0))->getText(), L"deep");
    // A name that does not occur forces the search down the whole chain before it gives up.
    EXPECT_EQ(root->getFirstTag(L"none"), nullptr);
    const CString xml = root->getXML(TXML_XML_COMPACT);
    // The blanks around x are still there after formatBlank: it changes texts, not attribute
    // values.
    EXPECT_EQ(xml.Left(13), L"<e><e i=\" x \"");
    EXPECT_EQ(xml.GetLength(), 7 + (n - 1) * 15 + 4); // <e></e>, then <e i=" x "></e> each, and the text
    // The n closing tags take 4 * n characters at the end and "deep" the 4 before them, so the
    // text starts at 2199992 of 2999996.
    EXPECT_EQ(xml.Find(L"deep</e></e>"), xml.GetLength() - 4 * n - 4);
    // The vector holds plain pointers into the tree, so it is emptied before the nodes go.
    all.clear();
    root.reset(); // the destructor must not recurse either
}

} // namespace
