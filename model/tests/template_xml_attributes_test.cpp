// What template XML snippets give: the fields of the objects read and the messages, one table.

#include "support/TemplateXmlSnippet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Check = std::function<void(const TemplateXmlSnippet&)>;

// One row of the table: a snippet, a function that examines what was read, and the complete list
// of messages in order. An empty list means that no message may appear.
struct SnippetCase
{
    // Becomes part of the test name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    std::wstring xml;
    Check check;
    std::vector<std::string> messages;
};

// A template whose output view v has the page v.p; the body starts on line 4.
std::wstring OnPage(const std::wstring& body)
{
    // The edit view supplies the page e.in, which slots in the body can name as their source. The
    // body follows the third line break directly; adding a line before it would shift the line
    // numbers in the expected messages.
    return L"<template id=\"t\">\n"
           L"<view id=\"e\" type=\"edit\"><page id=\"in\"/></view>\n"
           L"<view id=\"v\"><page id=\"p\">\n" +
           body + L"\n</page></view></template>";
}

// Lets a row write point types as plain integers; a vector of unsigned char would otherwise need a
// cast for values not known to fit.
std::vector<unsigned char> Types(std::initializer_list<int> codes)
{
    std::vector<unsigned char> out;
    for (int c : codes)
        out.push_back((unsigned char)c);
    return out;
}

const DOZ_ZevereObjectObject& Shape(const TemplateXmlSnippet& r, const std::wstring& id)
{
    DOZ_ZevereObjectObject* s = r.shape(L"v.p." + id);
    // Checks chain calls on the result, so a missing shape is reported and a default one returned
    // instead of a null reference. The row then goes on and may report further mismatches from the
    // defaults.
    if (s == nullptr) {
        ADD_FAILURE() << "no shape v.p." << platform::Utf8FromWide(id);
        static DOZ_ZevereObjectObject none;
        return none;
    }
    return *s;
}

const SnippetCase kCases[] = {
    {"IdentifiersComposeAlongTheTree",
     LR"(<template id="t">
<view id="v" type="edit">
<option id="o1"><page id="p1" initial="&lt;math/&gt;"><object id="s" type="rectangle"/></page></option>
<option><page id="p"/></option>
<page id="p1"><object id="s"/></page>
</view></template>)",
     [](const TemplateXmlSnippet& r) {
         // The root's identifier is no prefix for its children: the view is v, not t.v.
         EXPECT_EQ(r.root()->getID(), L"t");
         EXPECT_EQ(r.index(L"t"), -1) << "the root is never entered";
         ASSERT_NE(r.object(L"v"), nullptr);
         EXPECT_EQ(r.object(L"v")->getType(), ZEVERE_TYPE_VIEW);
         // Index 1 is the root, which comes right after the placeholder.
         EXPECT_EQ(r.object(L"v")->getParent(), 1);
         EXPECT_EQ(r.object(L"v.o1")->getType(), ZEVERE_TYPE_OPTION);
         auto* page = dynamic_cast<DOZ_ZeverePageObject*>(r.object(L"v.o1.p1"));
         ASSERT_NE(page, nullptr);
         // The parser has already turned the entities back into angle brackets.
         EXPECT_EQ(page->getInitialStringValue(), L"<math/>");
         EXPECT_EQ(r.shape(L"v.o1.p1.s")->getType(), ZEVERE_TYPE_RECTANGLE);
         // An option without id keeps the empty identifier; its page is named by its own id alone.
         ASSERT_NE(r.object(L""), nullptr);
         EXPECT_EQ(r.object(L"")->getType(), ZEVERE_TYPE_OPTION);
         // The parent index leads to the option even though the page's name shows no trace of it.
         EXPECT_EQ(r.object(L"p")->getParent(), r.index(L""));
         // The same short ids occur in v.o1.p1.s and v.p1.s without a clash, since only full
         // identifiers must differ. This shape has no type attribute, so its type stays unknown.
         EXPECT_EQ(r.shape(L"v.p1.s")->getType(), ZEVERE_TYPE_UNKNOWN);
         EXPECT_EQ(r.shape(L"v.p1.s")->getParent(), r.index(L"v.p1"));
     },
     {}},
    {"ElementsWithoutIdAreAllAcceptedAndTheLastOneIsEntered",
     LR"(<template id="t"><view id="e" type="edit"><page/><page/><option/></view></template>)",
     [](const TemplateXmlSnippet& r) {
         // The placeholder, the root, the view, two pages and the option make six.
         EXPECT_EQ(r.tpl()->ArrayDim(), 6u);
         // Each element without an id overwrites the empty entry, so it ends at the option, index
         // 5. A repeated identifier that is not empty is refused instead.
         EXPECT_EQ(r.index(L""), 5);
         EXPECT_EQ(r.object(L"")->getType(), ZEVERE_TYPE_OPTION);
     },
     {}},
    {"RootKeepsLineOneOthersTheirElementLine",
     LR"(<collection>
<!-- templates -->
<template id="t">
<view id="e" type="edit">
<page id="p">
<object id="s" type="line"/>
</page></view></template></collection>)",
     [](const TemplateXmlSnippet& r) {
         EXPECT_EQ(r.root()->getLine(), 1);
         EXPECT_EQ(r.object(L"e")->getLine(), 4);
         EXPECT_EQ(r.object(L"e.p")->getLine(), 5);
         EXPECT_EQ(r.object(L"e.p.s")->getLine(), 6);
     },
     {}},
    {"ApplyAttrOverridesTheElementForItsExtentOnly",
     OnPage(LR"(<apply-attr width="3" color="white">
<object id="a" width="2" color="black"/>
<apply-attr color="black">
<object id="b"/>
</apply-attr>
<object id="c"/>
</apply-attr>
<object id="d"/>
<apply-attr width="9"/>
<object id="f"/>)"),
     [](const TemplateXmlSnippet& r) {
         // A value from the map beats the element's own: 3 replaces 2, and white replaces black.
         EXPECT_EQ(Shape(r, L"a").getWidth(), 3.0);
         EXPECT_EQ(Shape(r, L"a").getColor(), 0xFFFFFFu);
         // An inner map adds to the outer one: the width 3 still comes from outside while the
         // colour is replaced.
         EXPECT_EQ(Shape(r, L"b").getWidth(), 3.0);
         EXPECT_EQ(Shape(r, L"b").getColor(), 0u);
         // Closing the inner element brings back the outer colour.
         EXPECT_EQ(Shape(r, L"c").getColor(), 0xFFFFFFu);
         // Outside the outer element nothing of its map is left, so the defaults apply.
         EXPECT_EQ(Shape(r, L"d").getWidth(), 1.0);
         EXPECT_EQ(Shape(r, L"d").getColor(), 0u);
         EXPECT_EQ(Shape(r, L"f").getWidth(), 1.0) << "an apply-attr without children does nothing";
         // Maps are taken off again as their elements close, so none may remain after reading.
         EXPECT_TRUE(r.tpl()->getApplyAttrMap().empty());
     },
     {}},
    {"ApplyAttrReachesOptionsAndPagesNeverViews",
     LR"(<template id="t">
<apply-attr name="x"><view id="hidden" type="edit"/></apply-attr>
<view id="e" type="edit"><apply-attr max-scale="2" name="n" type="edit"><option id="o"><page id="p"/></option></apply-attr></view>
</template>)",
     [](const TemplateXmlSnippet& r) {
         // A view inside an apply-attr is not built, and no message says so.
         EXPECT_EQ(r.object(L"hidden"), nullptr);
         // The map applies to what lies inside the element, so the surrounding view keeps its
         // defaults.
         EXPECT_EQ(r.object(L"e")->getMaxScale(), 0.0);
         EXPECT_EQ(r.object(L"e")->getName(), L"");
         EXPECT_EQ(r.object(L"e.o")->getMaxScale(), 2.0);
         EXPECT_EQ(r.object(L"e.o")->getName(), L"n");
         // The map's type="edit" gives the option the edit kind, 0.
         EXPECT_EQ(r.object(L"e.o")->getObjectType(), 0);
         // The map also reaches the page one level deeper, not just direct children.
         EXPECT_EQ(r.object(L"e.o.p")->getName(), L"n");
     },
     {}},
    {"ApplyAttrIdRenamesWhileTheTableKeepsTheEntry",
     OnPage(LR"(<apply-attr id="x"><object id="s"/></apply-attr>)"),
     [](const TemplateXmlSnippet& r) {
         // The object is entered under its own id before the map renames it. A lookup by v.p.s
         // therefore finds an object that calls itself v.p.x, and the new name leads nowhere.
         ASSERT_NE(r.object(L"v.p.s"), nullptr);
         EXPECT_EQ(r.object(L"v.p.s")->getID(), L"v.p.x");
         EXPECT_EQ(r.index(L"v.p.x"), -1);
     },
     {}},
    {"TransformAndBoundAsBitsAddUp",
     OnPage(
         LR"(<apply-attr transform="rotating" bound-as="square"><object id="s" transform="mirroring" bound-as="line"/></apply-attr>
<object id="c" bound-as="circle" transform="Mirroring"/>)"),
     [](const TemplateXmlSnippet& r) {
         // Words from the element and the map are joined, not replaced: mirroring gives 0x1000,
         // rotating 0x2000, and the two bound-as words the lower bits, 0x3090 in total.
         EXPECT_EQ(Shape(r, L"s").getFlag().get(), 0x1000 | 0x2000 | 0x10 | 0x80);
         // Neither "circle" nor the capitalised "Mirroring" is a known word; both are passed over
         // without a message.
         EXPECT_EQ(Shape(r, L"c").getFlag().get(), 0);
     },
     {}},
    {"CommonAttributesAndTheirBadNumbers",
     LR"(<template id="t">
<view id="e" type="edit">
<apply-attr disable-mode="x">
<option id="o" disable-mode="3" option-filter="f">
<page id="p" disable-mode="4"/>
</option>
</apply-attr>
<option id="o2" disable-mode="-5" max-scale="big" visible="no" tip="tip" name="nm" group="g"/>
<option id="o3" max-scale="0.75" visible="No" disable-mode="2.5"/>
</view><view id="v" type="Edit" transform="mirroring"/></template>)",
     [](const TemplateXmlSnippet& r) {
         // The failed apply-attr value resets what the element had set.
         EXPECT_EQ(r.object(L"e.o")->getFilterDisable(), -1);
         EXPECT_EQ(r.object(L"e.o")->getFilterMenu(), L"f");
         EXPECT_EQ(r.object(L"e.o.p")->getFilterDisable(), -1);
         auto* o2 = r.object(L"e.o2");
         // Negative whole numbers are accepted as they are.
         EXPECT_EQ(o2->getFilterDisable(), -5);
         EXPECT_EQ(o2->getMaxScale(), 0.0);
         EXPECT_EQ(o2->getVisible(), 0);
         EXPECT_EQ(o2->getTip(), L"tip");
         EXPECT_EQ(o2->getName(), L"nm");
         EXPECT_EQ(o2->getGroup(), L"g");
         auto* o3 = r.object(L"e.o3");
         EXPECT_EQ(o3->getMaxScale(), 0.75);
         // Only the lower-case "no" hides an object; "No" leaves it visible and is not reported.
         EXPECT_EQ(o3->getVisible(), 1);
         EXPECT_EQ(o3->getFilterDisable(), -1);
         // "Edit" does not match "edit", so the view counts as an output view.
         EXPECT_EQ(r.object(L"v")->getObjectType(), 1);
         EXPECT_EQ(r.object(L"v")->getFlag().get(), 0x1000);
     },
     {"5: Numerical value is expected", "4: Numerical value is expected", "8: Numerical value is expected",
      "9: Numerical value is expected"}},
    {"ShapeTypeWordsAreExact",
     OnPage(LR"(<object id="a" type="rectangle"/>
<object id="b" type="Rectangle"/>
<object id="c" type="equilateral triangle"/>
<object id="d" type="slot" src="e.in"/>
<object id="f" type="spline"><point x="0" y="0" type="moveto"/><point x="1" y="1" type="lineto"/></object>
<object id="g" type="ellipse"/>
<object id="h" type="circle"/>
<object id="i" type="line"/>)"),
     [](const TemplateXmlSnippet& r) {
         EXPECT_EQ(Shape(r, L"a").getType(), ZEVERE_TYPE_RECTANGLE);
         // The words are case-sensitive, and one that does not match leaves the type unknown
         // without a message.
         EXPECT_EQ(Shape(r, L"b").getType(), ZEVERE_TYPE_UNKNOWN);
         // The word for a triangle is "equilateral triangle", in full.
         EXPECT_EQ(Shape(r, L"c").getType(), ZEVERE_TYPE_TRIANGLE);
         // The src attribute matters here: a slot without one would add a message to the list.
         EXPECT_EQ(Shape(r, L"d").getType(), ZEVERE_TYPE_SLOT);
         EXPECT_EQ(Shape(r, L"f").getType(), ZEVERE_TYPE_SPLINE);
         EXPECT_EQ(Shape(r, L"g").getType(), ZEVERE_TYPE_ELLIPSE);
         EXPECT_EQ(Shape(r, L"h").getType(), ZEVERE_TYPE_CIRCLE);
         EXPECT_EQ(Shape(r, L"i").getType(), ZEVERE_TYPE_LINE);
     },
     {}},
    {"ColourWordsAndComponents",
     OnPage(LR"(<object id="none"/>
<object id="grey" color="Grey"/>
<object id="white" color="white" color-red="0"/>
<object id="range" color-red="300" color-blue="255"/>
<object id="abc" color-green="abc"/>
<object id="red" color="red"/>
<object id="green" color="green"/>
<object id="blue" color="blue"/>
<object id="mix" color-red="10" color-green="20" color-blue="30"/>
<object id="grey2" color="grey"/>)"),
     [](const TemplateXmlSnippet& r) {
         EXPECT_EQ(Shape(r, L"none").getColor(), 0u);
         // An unknown word is reported and leaves the default, black.
         EXPECT_EQ(Shape(r, L"grey").getColor(), 0u);
         // A colour word beats the components: color-red="0" does not take the red out of white.
         EXPECT_EQ(Shape(r, L"white").getColor(), 0xFFFFFFu);
         // 300 is out of range, so red is reported and becomes 0, while blue is still taken. Blue
         // is the highest of the three bytes, so 255 gives 0xFF0000.
         EXPECT_EQ(Shape(r, L"range").getColor(), 0xFF0000u);
         // A component that is no number counts as 0 without a message, unlike one out of range.
         EXPECT_EQ(Shape(r, L"abc").getColor(), 0u);
         // Half intensity, as the templates written for the program expect; full red is color-red="255".
         EXPECT_EQ(Shape(r, L"red").getColor(), 0x00007Fu);
         EXPECT_EQ(Shape(r, L"green").getColor(), 0x007F00u);
         EXPECT_EQ(Shape(r, L"blue").getColor(), 0x7F0000u);
         // Red is the lowest byte, then green, then blue: 10 + 5120 + 1966080 = 1971210.
         EXPECT_EQ(Shape(r, L"mix").getColor(), 10u + 256u * 20u + 65536u * 30u);
         // Grey is 127 in each of the three bytes, 0x7F7F7F.
         EXPECT_EQ(Shape(r, L"grey2").getColor(), 127u * 0x010101u);
     },
     {"-1: color value \"%s\" is unknown and ignored [Grey]",
      "-1: color value must be in range from 0 to 255"}},
    {"ApplyAttrColourIsTakenWhole",
     OnPage(LR"(<apply-attr color-green="255"><object id="g" color-red="255"/></apply-attr>
<apply-attr width="2"><object id="w" color="white"/></apply-attr>
<apply-attr color="purple"><object id="p2" color="white"/></apply-attr>)"),
     [](const TemplateXmlSnippet& r) {
         // The map's colour replaces the whole value, so the element's red is lost although the
         // map names only green.
         EXPECT_EQ(Shape(r, L"g").getColor(), 0x00FF00u);
         // A map without a colour attribute leaves the element's colour alone.
         EXPECT_EQ(Shape(r, L"w").getColor(), 0xFFFFFFu);
         EXPECT_EQ(Shape(r, L"w").getWidth(), 2.0);
         // An unknown word in the map is reported and still replaces the element's white, with 0.
         EXPECT_EQ(Shape(r, L"p2").getColor(), 0u);
     },
     {"-1: color value \"%s\" is unknown and ignored [purple]"}},
    {"WidthAndFill",
     OnPage(LR"(<object id="neg" width="-3"/>
<object id="half" width="0.5"/>
<object id="bad" width="thin" bkcolor="none"/>
<apply-attr width="2.5" bkcolor="-1"><object id="map" width="1" bkcolor="255"/></apply-attr>
<apply-attr width="-2"><object id="mapneg"/></apply-attr>
<object id="fill" bkcolor="65280"/>)"),
     [](const TemplateXmlSnippet& r) {
         // Negative widths are raised to 0 without a message.
         EXPECT_EQ(Shape(r, L"neg").getWidth(), 0.0);
         // A fractional width stays a visible line.
         EXPECT_EQ(Shape(r, L"half").getWidth(), 0.5);
         EXPECT_EQ(Shape(r, L"bad").getWidth(), 1.0);
         EXPECT_EQ(Shape(r, L"bad").getBkColor(), ZEVERE_NO_FILL);
         EXPECT_EQ(Shape(r, L"map").getWidth(), 2.5);
         // -1 in an apply-attr is a number: no fill.
         EXPECT_EQ(Shape(r, L"map").getBkColor(), ZEVERE_NO_FILL);
         // The lower limit of 0 also holds for a width from the map.
         EXPECT_EQ(Shape(r, L"mapneg").getWidth(), 0.0);
         // The fill is written as one decimal number: 65280 is 0xFF00.
         EXPECT_EQ(Shape(r, L"fill").getBkColor(), 0xFF00u);
     },
     {"6: Numerical value is expected", "6: Numerical value is expected"}},
    {"EdgesNumbersAndInscribed",
     OnPage(LR"(<object id="a" left="inscribed" top="-1" right="abc" bottom="12.5"/>
<apply-attr left="inscribed" top="-1" right="x"><object id="b" left="5" top="6" right="7" bottom="8"/></apply-attr>)"),
     [](const TemplateXmlSnippet& r) {
         const auto& a = Shape(r, L"a");
         // The word "inscribed" and the number -1 are stored alike. "abc" is reported and leaves
         // the right edge at 0.
         EXPECT_EQ(a.getData(), (std::vector<double>{-1.0, -1.0, 0.0, 12.5}));
         const auto& b = Shape(r, L"b");
         // The map replaces left and top. Its right value fails, and here the element's 7
         // survives, unlike disable-mode, where a failed map value resets the field. Bottom is not
         // in the map and stays 8.
         EXPECT_EQ(b.getData(), (std::vector<double>{-1.0, -1.0, 7.0, 8.0}));
     },
     {"4: Numerical value is expected", "5: Numerical value is expected"}},
    {"SlotMarginsAndTexts",
     OnPage(
         LR"(<object id="s" type="slot" src="e.in" left-margin="1.5" top-margin="x" right-margin="2" bottom-margin="-3" bound="r.2"/>
<object id="n" type="slot"/>
<apply-attr left-margin="4" src="e.in"><object id="m" type="slot" left-margin="1"/></apply-attr>)"),
     [](const TemplateXmlSnippet& r) {
         const auto& s = Shape(r, L"s");
         EXPECT_EQ(s.getLeftMargin(), 1.5);
         // A margin that is no number is reported and stays 0; the negative bottom margin is
         // accepted.
         EXPECT_EQ(s.getTopMargin(), 0.0);
         EXPECT_EQ(s.getRightMargin(), 2.0);
         EXPECT_EQ(s.getBottomMargin(), -3.0);
         EXPECT_EQ(s.getSrcStr(), L"e.in");
         EXPECT_EQ(s.getBoundStr(), L"r.2");
         // The text e.in is resolved to the index of the page in the edit view, and the text
         // itself is kept as well.
         EXPECT_EQ(s.getSrc(), r.index(L"e.in"));
         // Explicit coordinates: the bound text is not looked at.
         EXPECT_EQ(s.getBound(), -1);
         EXPECT_EQ(s.getBoundExt(), -1);
         EXPECT_EQ(Shape(r, L"m").getLeftMargin(), 4.0);
         EXPECT_EQ(Shape(r, L"m").getSrc(), r.index(L"e.in"));
     },
     {"4: Numerical value is expected", "5: SLOT object must be linked with MathML data element"}},
    {"CutIsClamped",
     OnPage(LR"(<object id="a" cut="1.5"/>
<object id="b" cut="-0.25"/>
<object id="c" cut="0.4"/>
<apply-attr cut="x"><object id="d" cut="0.3"/></apply-attr>
<apply-attr cut="2"><object id="f" cut="0.3"/></apply-attr>)"),
     [](const TemplateXmlSnippet& r) {
         // Values are limited to the range 0 to 1 without a message: 1.5 becomes 1 and -0.25
         // becomes 0.
         EXPECT_EQ(Shape(r, L"a").getCut(), 1.0);
         EXPECT_EQ(Shape(r, L"b").getCut(), 0.0);
         EXPECT_EQ(Shape(r, L"c").getCut(), 0.4);
         EXPECT_EQ(Shape(r, L"d").getCut(), 0.3);
         // The map's 2 replaces 0.3 and is then limited to 1.
         EXPECT_EQ(Shape(r, L"f").getCut(), 1.0);
     },
     {"7: Numerical value is expected"}},
    {"SegmentsComeFromSegmentElementsAndTheMap",
     OnPage(
         LR"(<object id="a" type="circle" start-angle="45" left="10" top="10" right="30" bottom="30" cut="0.5">
<segment start-angle="10" segment-angle="90" number="4"/>
<segment start-angle="20" number="x"/>
</object>
<object id="b"><segment number="-2"/></object>
<apply-attr number="3" segment-angle="x" start-angle="-1"><object id="c"/></apply-attr>)"),
     [](const TemplateXmlSnippet& r) {
         const auto& a = Shape(r, L"a");
         // Segment elements are applied in order to the same fields, so the last start angle
         // given, 20, wins.
         EXPECT_EQ(a.getStartAngle(), 20.0);
         // The second segment element has no segment-angle, so the 90 of the first one remains.
         EXPECT_EQ(a.getSegmentAngle(), 90.0);
         EXPECT_EQ(a.getSegmentNumber(), 4);
         // The geometry is prepared once the object is read.
         EXPECT_EQ(a.getCentre(), JPoint(20.0, 20.0));
         EXPECT_EQ(a.getInnerRadius(), JPoint(5.0, 5.0));
         // Four segments need five lines, one more than their number.
         EXPECT_EQ(a.getSegmentLines().size(), 5u);
         // A negative number becomes 0 without a message, which leaves the shape unsegmented.
         EXPECT_EQ(Shape(r, L"b").getSegmentNumber(), 0);
         EXPECT_EQ(Shape(r, L"b").isSegmented(), 0);
         // The map can supply these fields to an object that has no segment element. A start angle
         // of -1 is accepted, and the bad segment angle leaves 0.
         EXPECT_EQ(Shape(r, L"c").getSegmentNumber(), 3);
         EXPECT_EQ(Shape(r, L"c").getStartAngle(), -1.0);
         EXPECT_EQ(Shape(r, L"c").getSegmentAngle(), 0.0);
     },
     {"6: Numerical value is expected", "9: Numerical value is expected"}},
    {"SplinePoints",
     OnPage(LR"(<object id="three" type="spline">
<point x="1" y="2" type="moveto"/>
<point x="3" y="4" type="lineto"/>
<point x="5" y="6" type="splnto"/>
</object>
<object id="gap" type="spline">
<point x="1" y="2"/>
<point x="3" y="4" type="moveto"/>
<point x="a" y="b" type="lineto"/>
<point x="5" y="6" type="lineto"/>
<point x="7" y="8" type="Lineto"/>
<point x="9" y="10" type="splnto"/>
</object>
<object id="one" type="spline"><point x="1" y="1" type="moveto"/></object>
<object id="none" type="spline"/>)"),
     [](const TemplateXmlSnippet& r) {
         const auto& three = Shape(r, L"three");
         // The points read replace the two default ones from the front, so three points give six
         // values and no zeros before them.
         EXPECT_EQ(three.getData(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
         // The words moveto, lineto and splnto are stored as 6, 2 and 4.
         EXPECT_EQ(three.getPointType(), Types({6, 2, 4}));
         // Refused points leave no gap, so no corner without a point type stays in the path.
         const auto& gap = Shape(r, L"gap");
         EXPECT_EQ(gap.getData(), (std::vector<double>{3, 4, 5, 6, 9, 10}));
         EXPECT_EQ(gap.getPointType(), Types({6, 2, 4}));
         // Only the first default point was replaced; the second remains with type 0. The spline
         // is reported as too short but still built.
         EXPECT_EQ(Shape(r, L"one").getPointType(), Types({6, 0}));
     },
     {"10: Spline point must have both x and y coordinates, and a type", "12: Numerical value is expected",
      "12: Numerical value is expected", "12: Spline point must have both x and y coordinates, and a type",
      "14: Spline point must have both x and y coordinates, and a type",
      "17: Spline must have at least 2 points", "18: Spline must have at least 2 points"}},
    {"RootAttributes",
     LR"(<!-- the root keeps line 1; its attribute messages carry the element's line -->
<template id="t" group="g" name="N" tip="T" visible="no" size="A3" orientation="landscape" left-margin="10.5" top-margin="x" right-margin="12" bottom-margin="13" image="i.png" image-title="IT" image-group="IG">
<view id="e" type="edit"/>
</template>)",
     [](const TemplateXmlSnippet& r) {
         const auto* root = r.root();
         // A3 is 297 by 420 upright, and landscape swaps the two.
         EXPECT_EQ(root->getWidth(), 420);
         EXPECT_EQ(root->getHeight(), 297);
         EXPECT_EQ(root->getFlag().get(), ZEVERE_FLAG_LANDSCAPE);
         EXPECT_EQ(root->getLeftMargin(), 10.5);
         EXPECT_EQ(root->getTopMargin(), 0.0);
         EXPECT_EQ(root->getRightMargin(), 12.0);
         EXPECT_EQ(root->getBottomMargin(), 13.0);
         EXPECT_EQ(root->getGroup(), L"g");
         EXPECT_EQ(root->getName(), L"N");
         EXPECT_EQ(root->getTip(), L"T");
         // The root takes the common attributes, such as visible, as well as its own.
         EXPECT_EQ(root->getVisible(), 0);
         EXPECT_EQ(root->getImage(), L"i.png");
         EXPECT_EQ(root->getImageTitle(), L"IT");
         EXPECT_EQ(root->getImageGroup(), L"IG");
         EXPECT_EQ(root->getLine(), 1);
     },
     {"2: Numerical value is expected"}},
    {"PaperSizesAndOrientations",
     LR"(<collection>
<template id="a" size="a4" orientation="Landscape"><view id="e" type="edit"/></template>
<template id="b" size="A0"><view id="e" type="edit"/></template>
<template id="c" orientation="landscape"><view id="e" type="edit"/></template>
<template id="d" size="A5" orientation="portrait"><view id="e" type="edit"/></template>
<template id="f" size="A1"><view id="e" type="edit"/></template>
</collection>)",
     [](const TemplateXmlSnippet& r) {
         // A collection element gives one template for each template element in it, in the order
         // of the text.
         ASSERT_EQ(r.collection.ArrayDim(), 5u);
         EXPECT_EQ(r.root(0)->getWidth(), 210);
         EXPECT_EQ(r.root(0)->getHeight(), 297);
         EXPECT_EQ(r.root(0)->getFlag().get(), 0);
         // A0 is not among the known sizes, which run from A1 to A5, so the default size stays.
         EXPECT_EQ(r.root(1)->getWidth(), 210);
         EXPECT_EQ(r.root(1)->getHeight(), 297);
         // Without a size attribute, landscape turns the default 210 by 297.
         EXPECT_EQ(r.root(2)->getWidth(), 297);
         EXPECT_EQ(r.root(2)->getHeight(), 210);
         EXPECT_EQ(r.root(2)->getFlag().get(), ZEVERE_FLAG_LANDSCAPE);
         // "portrait" is a known word that changes nothing: A5 stays 148 by 210 and no flag is
         // set.
         EXPECT_EQ(r.root(3)->getWidth(), 148);
         EXPECT_EQ(r.root(3)->getHeight(), 210);
         EXPECT_EQ(r.root(4)->getHeight(), 840);
     },
     {"2: Unknown page size %s [a4]", "2: Unknown page orientation %s [Landscape]",
      "3: Unknown page size %s [A0]"}},
    {"MisplacedElementsAreBuiltUnknownOnesPassedOver",
     LR"(<template id="t">
<view id="e" type="edit">
<page id="p">
<option id="o"/>
<view id="inner"/>
<Page id="cap"/>
<text-thing/>
</page>
<object id="loose"/>
</view>
<View id="V2"/>
</template>)",
     [](const TemplateXmlSnippet& r) {
         // A wrong parent only gives a message; the option is still built and hangs below the
         // page.
         ASSERT_NE(r.object(L"e.p.o"), nullptr);
         EXPECT_EQ(r.object(L"e.p.o")->getParent(), r.index(L"e.p"));
         // A view inside a page is passed over without a message, just like the unknown names
         // "Page" and "View", whose capital letters keep them from matching.
         EXPECT_EQ(r.object(L"e.p.inner"), nullptr);
         EXPECT_EQ(r.object(L"e.p.cap"), nullptr);
         EXPECT_EQ(r.object(L"V2"), nullptr);
         ASSERT_NE(r.object(L"e.loose"), nullptr);
         EXPECT_EQ(r.object(L"e.loose")->getParent(), r.index(L"e"));
     },
     {"4: OPTION object can only have a parent of type \"view\"",
      "9: OBJECT can only have a parent of type \"page\""}},
    {"TakenIdentifierLeavesTheObjectOut",
     LR"(<template id="t">
<view id="e" type="edit">
<page id="p"/>
<page id="p">
<object id="s" type="rectangle"/>
</page>
<option id="o1"><page id="p"/></option>
<option id="o2"><page id="p"/></option>
</view></template>)",
     [](const TemplateXmlSnippet& r) {
         const DOZ_ZevereDocumentTemplate& t = *r.tpl();
         // The placeholder, the root, the view, the first page, the shape s, and two options with
         // a page each make nine. The refused page takes up no index.
         EXPECT_EQ(t.ArrayDim(), 9u);
         // The first page keeps the entry; the refused one does not overwrite it.
         EXPECT_EQ(r.index(L"e.p"), 3);
         // The refused page's object hangs below the placeholder, named without the page.
         EXPECT_EQ(r.index(L"s"), 4);
         EXPECT_EQ(t.getObject(4)->getParent(), 0);
         EXPECT_EQ(t.getObject(0)->getChildNumber(), 1);
         EXPECT_EQ(t.getObject(0)->getChildIdx(0), 4);
         // The children of the view are the first page and the two options; the refused page is
         // not among them.
         EXPECT_EQ(r.object(L"e")->getChildNumber(), 3);
         // Below the options the id p composes to e.o1.p and e.o2.p, so neither clashes with e.p.
         EXPECT_NE(r.object(L"e.o1.p"), nullptr);
         EXPECT_NE(r.object(L"e.o2.p"), nullptr);
     },
     {"4: Object identifier alredy exists", "5: OBJECT can only have a parent of type \"page\""}},
};

// Adds nothing of its own; it carries the row as the test parameter and gives the suite its name.
class TemplateXmlAttributes : public ::testing::TestWithParam<SnippetCase>
{
};

TEST_P(TemplateXmlAttributes, FieldsAndMessages)
{
    const SnippetCase& c = GetParam();
    TemplateXmlSnippet r(c.xml);
    // Stops here, since the fields and messages of a broken snippet would only add misleading
    // failures.
    ASSERT_EQ(r.parseResult, 0) << "the snippet is not well-formed";
    EXPECT_EQ(r.result, 0);
    // The checks use the template without testing for null, so the test must not go on without
    // one.
    ASSERT_NE(r.tpl(), nullptr);
    // An ASSERT inside a check leaves only that function, so the messages are still compared
    // afterwards.
    c.check(r);
    // The whole list is compared, including its order, so an extra message fails a row as surely
    // as a missing one.
    EXPECT_EQ(r.Messages(), c.messages);
}

// The last argument names each test after its row instead of its position, so a new row in the
// middle does not rename the others.
INSTANTIATE_TEST_SUITE_P(Snippets, TemplateXmlAttributes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SnippetCase>& info) { return info.param.name; });

} // namespace

// The reader never applies a map to the root, so the root's own addAttr is called directly here.
TEST(TemplateXmlRootApplyAttr, MapGivesTheRootAttributesAndTurnsTheSizeEachTime)
{
    DOZ_ZevereTemplateObject root;
    // A value other than the default shows that the bad margin in the map leaves the field alone
    // instead of resetting it.
    root.setTopMargin(4.0);
    DRMessageManager messages;
    CDSRMap<std::wstring, std::wstring> map;
    map[L"id"] = L"x";
    map[L"size"] = L"A3";
    map[L"orientation"] = L"landscape";
    map[L"top-margin"] = L"wide";
    map[L"image-title"] = L"IT";
    // The last argument is the line for messages. The root's own line is not used for them.
    root.addAttr(map, L"pre", messages, kSnippetLevel, 42);
    EXPECT_EQ(root.getID(), L"pre.x") << "a map's id always keeps the prefix";
    // The size is in force before the turn: A3 gives 297 by 420, and landscape swaps that to 420
    // by 297.
    EXPECT_EQ(root.getWidth(), 420);
    EXPECT_EQ(root.getHeight(), 297);
    EXPECT_EQ(root.getFlag().get(), ZEVERE_FLAG_LANDSCAPE);
    EXPECT_EQ(root.getTopMargin(), 4.0);
    EXPECT_EQ(root.getImageTitle(), L"IT");
    // Stops the test if the message is absent, because entry 0 is dereferenced below.
    ASSERT_EQ(messages.getCount(), 1);
    EXPECT_EQ(messages.getEntry(0)->line, 42);
    EXPECT_EQ(messages.getEntry(0)->level, kSnippetLevel);
    EXPECT_EQ(std::wstring(messages.getEntry(0)->text.View()), L"Numerical value is expected");

    // Without a size in between, landscape turns the page back, whatever the flag already was.
    map.erase(L"size");
    // With the bad margin gone, the second call has nothing to report and the count stays 1.
    map.erase(L"top-margin");
    root.addAttr(map, L"pre", messages, kSnippetLevel, 42);
    // The swap runs again on 420 by 297 and gives 297 by 420, while the flag still says landscape.
    // Applying the same map twice is therefore not the same as applying it once.
    EXPECT_EQ(root.getWidth(), 297);
    EXPECT_EQ(root.getHeight(), 420);
    EXPECT_EQ(root.getFlag().get(), ZEVERE_FLAG_LANDSCAPE);
    EXPECT_EQ(messages.getCount(), 1);
}
