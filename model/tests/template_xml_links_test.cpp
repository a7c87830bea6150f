// Slot links after reading: sources and bound shapes turned into indices, and every failed check.

#include "support/TemplateXmlSnippet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// An edit view with the pages e.o.p and e.q, an output page v.p with a rectangle r, a segmented circle
// c, a triangle named a.b and an inscribed slot ins; the body starts on line 11.
std::wstring Links(const std::wstring& body)
{
    return LR"(<template id="t">
<view id="e" type="edit">
<option id="o"><page id="p"/></option>
<page id="q"/>
</view>
<view id="v"><page id="p">
<object id="r" type="rectangle" left="10" top="10" right="50" bottom="50"/>
<object id="c" type="circle" left="10" top="10" right="50" bottom="50"><segment number="4" segment-angle="90"/></object>
<object id="a.b" type="equilateral triangle" left="10" top="60" right="50" bottom="60"/>
<object id="ins" type="slot" src="e.q" left="inscribed" top="inscribed" right="inscribed" bottom="inscribed" bound="r"/>
)" + body + L"\n</page></view></template>";
}

const wchar_t* const kInscribed = LR"(left="inscribed" top="inscribed" right="inscribed" bottom="inscribed")";

std::wstring Slot(const std::wstring& attributes)
{
    return L"<object id=\"s\" type=\"slot\" " + attributes + L"/>";
}

struct Expect
{
    long src;   // -1, or the index of this identifier
    long bound; // likewise
    long boundExt;
};

// Links are written as identifiers because the numeric index depends on the order in which objects
// are stored. The test looks the index up in the template it has just read.
struct LinkCase
{
    // Becomes the last part of the test name, so it must be unique in the table and use only
    // characters googletest accepts there.
    const char* name;
    std::wstring xml;
    std::wstring src;   // identifier the slot's Src must name, empty for -1
    std::wstring bound; // identifier the slot's Bound must name, empty for -1
    // The number after the last full stop of the bound text: c.3 gives 3 and plain r gives 0. It
    // stays -1 when the bound text is not evaluated, as after a bad source or with explicit
    // coordinates.
    long boundExt;
    // The complete expected list in order, each entry as line number, colon and text. An empty
    // list means that reading must be silent.
    std::vector<std::string> messages;
};

// A std::wstring, since two plain literals cannot be joined with +. It must stay above kCases,
// whose initialisers use it while the file's globals are being set up in order of definition.
const std::wstring kAll = kInscribed;

// A source is given as a full identifier, while a bound name is looked up on the slot's own page:
// c.3 splits into c and 3, and c becomes v.p.c. A source that is present but wrong ends the work,
// leaving bound and extension at -1 even though r exists; a missing source is reported and the
// bound is still resolved. A failed bound keeps the extension already read, so zz.5 leaves bound
// -1 and extension 5.
const LinkCase kCases[] = {
    {"SourceAndSegmentResolve",
     Links(Slot(L"src=\"e.o.p\" " + kAll + L" bound=\"c.3\"")),
     L"e.o.p",
     L"v.p.c",
     3,
     {}},
    {"BoundWithoutExtensionTakesSideZero",
     Links(Slot(L"src=\"e.q\" " + kAll + L" bound=\"r\"")),
     L"e.q",
     L"v.p.r",
     0,
     {}},
    {"OnlyTheLastFullStopStartsTheExtension",
     Links(Slot(L"src=\"e.q\" " + kAll + L" bound=\"a.b.2\"")),
     L"e.q",
     L"v.p.a.b",
     2,
     {}},
    {"SourceByItsShortIdIsUnknown",
     Links(Slot(L"src=\"q\" " + kAll + L" bound=\"r\"")),
     L"",
     L"",
     -1,
     {"11: SLOT object is linked with MathML data element that has unknown identifier %s [q]"}},
    {"SourceNamingAnOption",
     Links(Slot(L"src=\"e.o\" " + kAll + L" bound=\"r\"")),
     L"",
     L"",
     -1,
     {"11: SLOT object is linked with MathML data element that has undefined implementation on editing "
      "page"}},
    {"SourceNamingAShape",
     Links(Slot(L"src=\"v.p.r\" " + kAll + L" bound=\"r\"")),
     L"",
     L"",
     -1,
     {"11: SLOT object is linked with MathML data element that has undefined implementation on editing "
      "page"}},
    {"SourceOnAnOutputPage",
     Links(Slot(L"src=\"v.p\" " + kAll + L" bound=\"r\"")),
     L"",
     L"",
     -1,
     {"11: SLOT object must be linked with MathML data element on the VIEW with type=\"edit\""}},
    {"TwoInscribedEdgesAreReportedAndStillBound",
     Links(Slot(L"src=\"e.q\" left=\"inscribed\" top=\"-1\" right=\"5\" bottom=\"5\" bound=\"r\"")),
     L"e.q",
     L"v.p.r",
     0,
     {"11: All coordinates of the OBJECT must be INSCRIBED"}},
    {"InscribedWithoutBound",
     Links(Slot(L"src=\"e.q\" " + kAll)),
     L"e.q",
     L"",
     -1,
     {"11: SLOT object with inscribed coordinates must be bound to another graphical object"}},
    {"UnknownBoundStillSetsTheExtension",
     Links(Slot(L"src=\"e.q\" " + kAll + L" bound=\"zz.5\"")),
     L"e.q",
     L"",
     5,
     {"11: SLOT object is linked with a graphics object that has unknown identifier %s [v.p.zz]"}},
    {"BoundIntoAnInscribedSlotIsRefused",
     Links(Slot(L"src=\"e.q\" " + kAll + L" bound=\"ins\"")),
     L"e.q",
     L"",
     0,
     {"11: SLOT object must be linked with a graphics object of types \"slot\", \"rectangle\", \"line\", "
      "\"equilateral triangle\" with explicitly defined coordinates"}},
    {"BoundIntoASlotWithCoordinates",
     Links(L"<object id=\"x\" type=\"slot\" src=\"e.q\" left=\"1\" top=\"1\" right=\"5\" bottom=\"5\"/>\n" +
           Slot(L"src=\"e.q\" " + kAll + L" bound=\"x\"")),
     L"e.q",
     L"v.p.x",
     0,
     {}},
    {"BoundIntoAPageIsRefused",
     Links(Slot(L"src=\"e.q\" " + kAll + L" bound=\"q\"")),
     L"e.q",
     L"",
     0,
     {"11: SLOT object is linked with a graphics object that has unknown identifier %s [v.p.q]"}},
    {"WithoutSourceTheBoundIsStillResolved",
     Links(Slot(kAll + L" bound=\"r\"")),
     L"",
     L"v.p.r",
     0,
     {"11: SLOT object must be linked with MathML data element"}},
    {"ExplicitCoordinatesIgnoreTheBoundText",
     Links(Slot(L"src=\"e.q\" left=\"1\" top=\"2\" right=\"3\" bottom=\"4\" bound=\"nothing.7\"")),
     L"e.q",
     L"",
     -1,
     {}},
};

class TemplateXmlLinks : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(TemplateXmlLinks, SlotIndicesAndMessages)
{
    const LinkCase& c = GetParam();
    TemplateXmlSnippet r(c.xml);
    // Stops here if the markup itself is malformed, because the link checks below would then say
    // nothing about links.
    ASSERT_EQ(r.parseResult, 0);
    // Holds for the faulty cases too: a failed link check only adds a message and does not fail
    // the template.
    EXPECT_EQ(r.result, 0);
    DOZ_ZevereObjectObject* slot = r.shape(L"v.p.s");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->getSrc(), c.src.empty() ? -1 : r.index(c.src));
    EXPECT_EQ(slot->getBound(), c.bound.empty() ? -1 : r.index(c.bound));
    EXPECT_EQ(slot->getBoundExt(), c.boundExt);
    // The slot the base template inscribes into the rectangle is resolved in every case.
    EXPECT_EQ(r.shape(L"v.p.ins")->getBound(), r.index(L"v.p.r"));
    EXPECT_EQ(r.Messages(), c.messages);
}

// The generator puts the case name in place of a running number, so a failure reads
// Slots/TemplateXmlLinks.SlotIndicesAndMessages/BoundIntoAPageIsRefused.
INSTANTIATE_TEST_SUITE_P(Slots, TemplateXmlLinks, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST(TemplateXmlLinkChecks, TwoEditViewsAreReportedAtLineOneAndSlotsStillResolve)
{
    TemplateXmlSnippet r(LR"(<template id="t">
<view id="e" type="edit"><page id="q"/></view>
<view id="e2" type="edit"/>
<view id="v"><page id="p">
<object id="r" type="rectangle" left="1" top="1" right="9" bottom="9"/>
<object id="s" type="slot" src="e.q" left="inscribed" top="inscribed" right="inscribed" bottom="inscribed" bound="r"/>
</page></view></template>)");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.Messages(),
              std::vector<std::string>{"1: TEMPLATE object must contain one VIEW objects of \"edit\" type"});
    EXPECT_EQ(r.shape(L"v.p.s")->getSrc(), r.index(L"e.q"));
    EXPECT_EQ(r.shape(L"v.p.s")->getBound(), r.index(L"v.p.r"));
}

TEST(TemplateXmlLinkChecks, NoEditViewIsReportedAndTheTemplateKept)
{
    TemplateXmlSnippet r(LR"(<template id="t"><view id="v"/></template>)");
    // Having no edit view is reported but is not a failure, so the template still enters the
    // collection.
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.collection.ArrayDim(), 1u);
    EXPECT_EQ(r.Messages(),
              std::vector<std::string>{"1: TEMPLATE object must contain one VIEW objects of \"edit\" type"});
}

// Both objects hang directly below the view. They are reported for their parent yet kept, which is
// why e.s can be looked up; its source resolves, but the bound r has no page on which to be
// searched.
TEST(TemplateXmlLinkChecks, SlotOutsideAPageCannotBeBound)
{
    TemplateXmlSnippet r(LR"(<template id="t">
<view id="e" type="edit"><page id="q"/>
<object id="r" type="rectangle" left="1" top="1" right="9" bottom="9"/>
<object id="s" type="slot" src="e.q" left="inscribed" top="inscribed" right="inscribed" bottom="inscribed" bound="r"/>
</view></template>)");
    // The parent complaints come in line order and the link complaint follows them.
    EXPECT_EQ(r.Messages(), (std::vector<std::string>{
                                "3: OBJECT can only have a parent of type \"page\"",
                                "4: OBJECT can only have a parent of type \"page\"",
                                "4: SLOT object must be bound with a graphics object on the same PAGE"}));
    EXPECT_EQ(r.shape(L"e.s")->getSrc(), r.index(L"e.q"));
    EXPECT_EQ(r.shape(L"e.s")->getBound(), -1);
    // The bound text is not evaluated without a page, so the extension keeps -1 instead of the 0
    // that a plain r would give.
    EXPECT_EQ(r.shape(L"e.s")->getBoundExt(), -1);
}

// The second page q repeats an identifier, so it is refused and its slot ends up below object 0
// instead of a page.
TEST(TemplateXmlLinkChecks, SlotsBelowThePlaceholderAreNotResolved)
{
    TemplateXmlSnippet r(LR"(<template id="t">
<view id="e" type="edit"><page id="q"/><page id="q">
<object id="s" type="slot" src="e.q" left="1" top="1" right="2" bottom="2"/>
</page></view></template>)");
    // With no page above it the slot gets no prefix and is found as plain s.
    ASSERT_NE(r.shape(L"s"), nullptr);
    EXPECT_EQ(r.shape(L"s")->getParent(), 0);
    // The page e.q exists and the coordinates are explicit, so this link would resolve if the slot
    // were visited. Link resolution does not reach objects below object 0, and no link message
    // appears either.
    EXPECT_EQ(r.shape(L"s")->getSrc(), -1);
    EXPECT_EQ(r.Messages(), (std::vector<std::string>{"2: Object identifier alredy exists",
                                                      "3: OBJECT can only have a parent of type \"page\""}));
}

TEST(TemplateXmlLinkChecks, RootChildThatIsNoViewIsReportedAtItsLine)
{
    // Reading only ever puts views below the root; a template built otherwise is checked all the same.
    DOZ_ZevereDocumentTemplate t;
    // Object 1 is the root of a new template. Parent and child are linked by hand in both
    // directions, with the index returned by Add serving as the child number.
    auto* view = new DOZ_ZevereBasicObject(ZEVERE_TYPE_VIEW);
    view->setObjectType(0);
    view->setParent(1);
    t.getObject(1)->addChild(long(t.Add(view)));
    auto* page = new DOZ_ZeverePageObject();
    // A line other than 1 shows that the message takes its line from the offending child and not
    // from the root.
    page->setLine(42);
    page->setParent(1);
    t.getObject(1)->addChild(long(t.Add(page)));
    t.getObject(1)->addChild(77); // no object there

    DRMessageManager messages;
    // The 3 is the message level, which comes back in the entry checked below.
    t.translateLink2Data(messages, 3);
    // The view passes, while the page and the missing child are reported in the order in which
    // they were added.
    ASSERT_EQ(messages.getCount(), 2);
    EXPECT_EQ(messages.getEntry(0)->text, CString(L"TEMPLATE object must contains VIEW objects"));
    EXPECT_EQ(messages.getEntry(0)->line, 42);
    EXPECT_EQ(messages.getEntry(0)->level, 3);
    EXPECT_EQ(messages.getEntry(1)->line, 1) << "a missing child is reported at the root's line";
}

} // namespace
