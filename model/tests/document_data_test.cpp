// Document data made from templates: cells and their keys, the MathML getters and setters, the page
// set-up and settings, copies, the cell record of the archive and the drawing of a cell.

#include "support/TemplateBuilder.h"
#include "support/TemplateXmlSnippet.h"

#include <model/DOZ_ZevereDocumentData.h>

#include <afx/CArchive.h>
#include <afx/CMemFile.h>
#include <qkernel/CQdeRecordingEngine.h>
#include <qkernel/QdeStartup.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const wchar_t* const kOne = L"<math><mn>1</mn></math>";
const wchar_t* const kX = L"<math><mi>x</mi><mo>+</mo><mn>2</mn></math>";

// The formula's own form of a text.
std::wstring Canonical(const std::wstring& text)
{
    // Sends the text through a cell, the same way the documents do. Expected values made like this
    // stay right if the formula writes its MathML in a form that differs from the source text.
    DOZ_ZevereDocumentDataRecord cell;
    cell.setMMLText(text);
    return cell.getMMLText();
}

DOZ_ZeverePageObject* NewPage(const std::wstring& initial = std::wstring())
{
    auto* p = new DOZ_ZeverePageObject();
    p->setInitialStringValue(initial);
    return p;
}

// An edit view of options, each given as its children: 'p' a page, 's' a shape.
struct Built
{
    // The indices below count the objects of this template and mean nothing in another one.
    std::unique_ptr<DOZ_ZevereDocumentTemplate> t{new DOZ_ZevereDocumentTemplate()};
    long editView = 0;
    std::vector<long> options;
    // children[o][k] is the template index of the child at position k of option o, whether it is a
    // page or a shape.
    std::vector<std::vector<long>> children;
};

// MakeTemplate({"ps", "p"}) gives the edit view e with the options e.o0 and e.o1, the page
// e.o0.p0, the shape e.o0.p1 and the page e.o1.p0. The k in an identifier is the position among
// all the children, so a shape uses up a number too.
Built MakeTemplate(const std::vector<std::string>& options, const std::wstring& id = L"t")
{
    Built b;
    b.t->getRootObject()->setID(id);
    // Index 1 is the root that a new template already has, and the edit view goes directly under
    // it.
    b.editView = AddObject(*b.t, NewView(true), 1, L"e");
    for (std::size_t o = 0; o < options.size(); ++o) {
        const std::wstring oid = L"e.o" + std::to_wstring(o);
        const long option = AddObject(*b.t, NewOption(), b.editView, oid);
        b.options.push_back(option);
        b.children.emplace_back();
        for (std::size_t k = 0; k < options[o].size(); ++k) {
            const std::wstring kid = oid + L".p" + std::to_wstring(k);
            const long index = options[o][k] == 'p'
                                   ? AddObject(*b.t, NewPage(), option, kid)
                                   : AddObject(*b.t, NewShape(ZEVERE_TYPE_RECTANGLE), option, kid);
            b.children.back().push_back(index);
        }
    }
    return b;
}

TEST(DocumentData, AFreshObjectIsEmpty)
{
    DOZ_ZevereDocumentData d;
    EXPECT_EQ(d.ArrayDim(), 0u);
    EXPECT_EQ(d.getMaxOptionNo(), 0);
    EXPECT_EQ(d.getMaxPageNo(), 0);
    EXPECT_EQ(d.getScale(), 1.0);
    // 2 is the flag value of every fresh document, and later tests count from it.
    EXPECT_EQ(d.getFlag().get(), 2);
    EXPECT_STREQ(d.getActiveView(), L"");
    // A view without an active option gives a null pointer, while an unset active view gives an
    // empty string. Callers have to tell the two apart.
    EXPECT_EQ(d.getActiveOption(L"v"), nullptr);
    EXPECT_EQ(d.getDataIdx(0, 0), -1);
    EXPECT_EQ(d.getMMLData(L"e.o0.p0"), L"");
    EXPECT_EQ(d.getMMLData(0, 0), L"");
}

TEST(DocumentData, CreateMakesOneCellPerPageWithItsKeys)
{
    Built b = MakeTemplate({"pp", "pp"});
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(b.t.get()), 0);
    ASSERT_EQ(d.ArrayDim(), 4u);
    EXPECT_EQ(d.getMaxOptionNo(), 2);
    EXPECT_EQ(d.getMaxPageNo(), 2);
    EXPECT_EQ(d.getTemplateID(), L"t");
    for (unsigned short o = 0; o < 2; ++o)
        for (unsigned short p = 0; p < 2; ++p) {
            const long i = d.getDataIdx(o, p);
            // Cells are made option by option and page by page. With two pages in each option the
            // cell of option 1, page 0 is 1 * 2 + 0 = 2.
            ASSERT_EQ(i, o * 2 + p);
            EXPECT_EQ(d[i].getOptionNo(), o);
            EXPECT_EQ(d[i].getPageNo(), p);
            // PageIDX is the page's index in the template, not its position in the option. It ties
            // the cell back to its page.
            EXPECT_EQ(d[i].getPageIDX(), b.children[o][p]);
            EXPECT_EQ(d[i].getIsImage(), 0);
            // The same cell must be found by its pair of numbers and by the identifier of its
            // page.
            EXPECT_EQ(d.getDataIdx(b.t->getObject(b.children[o][p])->getID()), i);
        }
    EXPECT_EQ(d.getDataIdx(1, 1), 3);
    EXPECT_EQ(d.getDataIdx(2, 0), -1);
}

TEST(DocumentData, ShapesInAnOptionLeaveGapsInThePositions)
{
    // The children are page, shape, page. Only pages get cells, but positions count every child,
    // so the second cell has the page number 2 and the index 1.
    Built b = MakeTemplate({"psp"});
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(b.t.get()), 0);
    EXPECT_EQ(d.ArrayDim(), 2u);
    EXPECT_EQ(d.getDataIdx(0, 0), 0);
    EXPECT_EQ(d.getDataIdx(0, 1), -1);
    EXPECT_EQ(d.getDataIdx(0, 2), 1);
    // This is the highest position plus one and not the number of pages, so a loop up to it must
    // expect -1 from getDataIdx at the gaps.
    EXPECT_EQ(d.getMaxPageNo(), 3);
}

TEST(DocumentData, LonePagesAreOneCellPairsAndOtherObjectsDoNotCount)
{
    Built b = MakeTemplate({});
    // A page directly under the edit view takes an option number of its own, with itself as page
    // 0. The line after it takes none, so the option that follows is number 1.
    AddObject(*b.t, NewPage(kOne), b.editView, L"e.lone");
    AddObject(*b.t, NewShape(ZEVERE_TYPE_LINE), b.editView, L"e.line");
    const long option = AddObject(*b.t, NewOption(), b.editView, L"e.o");
    AddObject(*b.t, NewPage(), option, L"e.o.p");
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(b.t.get()), 0);
    EXPECT_EQ(d.getMaxOptionNo(), 2);
    EXPECT_EQ(d.getMaxPageNo(), 1);
    EXPECT_EQ(d.getDataIdx(L"e.lone"), d.getDataIdx(0, 0));
    EXPECT_EQ(d.getDataIdx(L"e.o.p"), d.getDataIdx(1, 0));
    EXPECT_EQ(d.getMMLData(L"e.lone"), Canonical(kOne));
}

TEST(DocumentData, AnEditViewWithoutChildrenHasOnePositionAndNoPairs)
{
    Built b = MakeTemplate({});
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(b.t.get()), 0);
    // The page maximum starts at 1 even where there is nothing to count, so it alone does not show
    // that a cell exists. The option maximum is 0 here.
    EXPECT_EQ(d.getMaxOptionNo(), 0);
    EXPECT_EQ(d.getMaxPageNo(), 1);
}

TEST(DocumentData, CreateFailsWithoutTemplateRootOrEditViewAndChangesNothing)
{
    Built good = MakeTemplate({"p"});
    DOZ_ZevereDocumentData d;
    // The document is filled first, so that a failed Create has something it could damage.
    ASSERT_EQ(d.Create(good.t.get()), 0);
    d.setAuthor(L"kept");

    DOZ_ZevereDocumentTemplate noEditView;
    noEditView.getRootObject()->setID(L"x");
    AddObject(noEditView, NewView(false), 1, L"v");
    DOZ_ZevereDocumentTemplate noRoot;
    // Flush removes the root along with everything else.
    noRoot.Flush();

    // All three refusals must come before the first change to the document. The author, the
    // template identifier and the single cell would otherwise show a half-done reset.
    EXPECT_EQ(d.Create(nullptr), -1);
    EXPECT_EQ(d.Create(&noEditView), -1);
    EXPECT_EQ(d.Create(&noRoot), -1);
    EXPECT_EQ(d.getAuthor(), L"kept");
    EXPECT_EQ(d.getTemplateID(), L"t");
    EXPECT_EQ(d.ArrayDim(), 1u);
}

TEST(DocumentData, CellsStartWithTheInitialTextOfTheirPage)
{
    Built b = MakeTemplate({"p"});
    auto* page = static_cast<DOZ_ZeverePageObject*>(b.t->getObject(b.children[0][0]));
    // The initial text is set after the template is built but before Create, which is when the
    // cells take it over.
    page->setInitialStringValue(kX);
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(b.t.get()), 0);
    EXPECT_EQ(d.getMMLData(0, 0), Canonical(kX));
    // The comparison above would also hold if both sides were empty, so this checks that the
    // formula really arrived.
    EXPECT_NE(d.getMMLData(0, 0).find(L"<mi>x</mi>"), std::wstring::npos);
}

TEST(DocumentData, CreateCopiesThePageSetUpAndResetsTheSettings)
{
    Built b = MakeTemplate({"p"});
    auto* root = b.t->getRootObject();
    root->setSize(297, 420);
    root->setLeftMargin(10.0);
    root->setTopMargin(11.5);
    root->setRightMargin(12.25);
    root->setBottomMargin(13.0);
    root->getFlag().set(ZEVERE_FLAG_LANDSCAPE);
    DOZ_ZevereDocumentData d;
    // The settings get values other than their defaults first, as a Create that left them alone
    // could not be noticed otherwise.
    d.setScale(3.0);
    d.setActiveView(L"v");
    d.setActiveOption(L"v", L"v.o");
    d.setComments(L"old");
    ASSERT_EQ(d.Create(b.t.get()), 0);
    EXPECT_EQ(d.getWidth(), 297);
    EXPECT_EQ(d.getHeight(), 420);
    EXPECT_EQ(d.getLeftMargin(), 10.0);
    EXPECT_EQ(d.getTopMargin(), 11.5);
    EXPECT_EQ(d.getRightMargin(), 12.25);
    EXPECT_EQ(d.getBottomMargin(), 13.0);
    // The landscape flag of the root adds 1 to the default value 2.
    EXPECT_EQ(d.getFlag().get(), 3);
    EXPECT_EQ(d.getScale(), 1.0);
    EXPECT_STREQ(d.getActiveView(), L"");
    EXPECT_EQ(d.getActiveOption(L"v"), nullptr);
    EXPECT_EQ(d.getComments(), L"");

    // A second Create on the same object must clear what the first one left: without the landscape
    // flag in the template the value goes back from 3 to 2.
    Built portrait = MakeTemplate({"p"}, L"u");
    ASSERT_EQ(d.Create(portrait.t.get()), 0);
    EXPECT_EQ(d.getFlag().get(), 2);
    EXPECT_EQ(d.getTemplateID(), L"u");
}

TEST(DocumentData, MathMLSettersReachOnlyExistingCells)
{
    Built b = MakeTemplate({"pp"});
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(b.t.get()), 0);
    // Written by identifier and read by position, then the other way round, so both ways of
    // addressing must lead to the same cell.
    d.setMMLData(kX, L"e.o0.p1");
    EXPECT_EQ(d.getMMLData(0, 1), Canonical(kX));
    d.setMMLData(kOne, 0, 0);
    EXPECT_EQ(d.getMMLData(L"e.o0.p0"), Canonical(kOne));

    const std::wstring before0 = d.getMMLData(0, 0), before1 = d.getMMLData(0, 1);
    // An unknown identifier or a pair out of range is ignored without a report. The setter returns
    // nothing, so a caller that needs to know must ask getDataIdx first.
    d.setMMLData(kX, L"no.such.page");
    d.setMMLData(kX, 5, 0);
    d.setMMLData(kX, 0, 7);
    EXPECT_EQ(d.getMMLData(0, 0), before0);
    EXPECT_EQ(d.getMMLData(0, 1), before1);
    EXPECT_EQ(d.getMMLData(L"no.such.page"), L"");
    EXPECT_EQ(d.getMMLData(3, 3), L"");
}

TEST(DocumentData, SlotsFindTheCellOfTheirSourcePage)
{
    Built b = MakeTemplate({"pp"});
    const long view = AddObject(*b.t, NewView(false), 1, L"v");
    const long page = AddObject(*b.t, new DOZ_ZeverePageObject(), view, L"v.p");
    auto* slot = NewShape(ZEVERE_TYPE_SLOT);
    // The source is the template index of a page in the edit view. The lookup goes from the slot
    // to that page and from there to the cell, here the second one.
    slot->setSrc(b.children[0][1]);
    const long slotIndex = AddObject(*b.t, slot, page, L"v.p.s");
    auto* unbound = NewShape(ZEVERE_TYPE_SLOT);
    const long unboundIndex = AddObject(*b.t, unbound, page, L"v.p.u");
    auto* toOption = NewShape(ZEVERE_TYPE_SLOT);
    // The source is a real object this time, but an option has no cell, so the lookup must end in
    // -1 and not in the cell of one of its pages.
    toOption->setSrc(b.options[0]);
    const long toOptionIndex = AddObject(*b.t, toOption, page, L"v.p.o");

    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(b.t.get()), 0);
    EXPECT_EQ(d.getDataIdxBySlot(b.t.get(), slotIndex), 1);
    EXPECT_EQ(d.getDataIdxBySlot(b.t.get(), std::wstring(L"v.p.s")), 1);
    // The same address is expected: the caller gets the stored cell itself, and changes through it
    // reach the document.
    EXPECT_EQ(d.getDocDataRecBySlot(b.t.get(), slotIndex), &d[1]);
    d.setMMLDataBySlot(kX, b.t.get(), std::wstring(L"v.p.s"));
    EXPECT_EQ(d.getMMLData(0, 1), Canonical(kX));
    EXPECT_EQ(d.getMMLDataBySlot(b.t.get(), slotIndex), Canonical(kX));
    d.setMMLDataBySlot(kOne, b.t.get(), slotIndex);
    EXPECT_EQ(d.getMMLDataBySlot(b.t.get(), std::wstring(L"v.p.s")), Canonical(kOne));

    // Every way to miss ends in -1: no source, a source without a cell, an object that is no slot,
    // an index out of range and an unknown identifier. The record getter turns this into a null
    // pointer and the text getter into an empty string.
    EXPECT_EQ(d.getDataIdxBySlot(b.t.get(), unboundIndex), -1);
    EXPECT_EQ(d.getDataIdxBySlot(b.t.get(), toOptionIndex), -1);
    EXPECT_EQ(d.getDataIdxBySlot(b.t.get(), page), -1); // a page is no graphics object
    EXPECT_EQ(d.getDataIdxBySlot(b.t.get(), 9999), -1);
    EXPECT_EQ(d.getDataIdxBySlot(b.t.get(), std::wstring(L"none")), -1);
    EXPECT_EQ(d.getDocDataRecBySlot(b.t.get(), unboundIndex), nullptr);
    EXPECT_EQ(d.getMMLDataBySlot(b.t.get(), unboundIndex), L"");
}

TEST(DocumentData, TwoPagesWithOneIdentifierKeepTheFirstCellUnderIt)
{
    Built b = MakeTemplate({"pp"});
    // Renames the second page after the build, so that two pages with cells carry the same
    // identifier when Create runs.
    b.t->getObject(b.children[0][1])->setID(L"e.o0.p0");
    const long view = AddObject(*b.t, NewView(false), 1, L"v");
    const long page = AddObject(*b.t, new DOZ_ZeverePageObject(), view, L"v.p");
    auto* slot = NewShape(ZEVERE_TYPE_SLOT);
    slot->setSrc(b.children[0][0]);
    const long slotIndex = AddObject(*b.t, slot, page, L"v.p.s");

    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(b.t.get()), 0);
    EXPECT_EQ(d.ArrayDim(), 2u);
    // A repeated identifier does not replace the entry made for the first page, and it does not
    // make Create fail either.
    EXPECT_EQ(d.getDataIdx(L"e.o0.p0"), 0);
    EXPECT_EQ(d.getDataIdxBySlot(b.t.get(), slotIndex), 0);
    EXPECT_EQ(d.getDataIdx(0, 1), 1); // the second cell is still there by its position
}

TEST(DocumentData, EachSlotShowsTheCellOfItsOwnPageWhenPagesShareAnIdentifier)
{
    // An apply-attr id over both pages of the option renames them to one identifier, e.o.x; the
    // identifier table keeps e.o.a and e.o.b, so each slot's source is still its own page.
    TemplateXmlSnippet r(LR"(<template id="t">
<view id="e" type="edit"><option id="o"><apply-attr id="x"><page id="a"/><page id="b"/></apply-attr></option></view>
<view id="v"><page id="p">
<object id="sa" type="slot" src="e.o.a" left="0" top="0" right="50" bottom="50"/>
<object id="sb" type="slot" src="e.o.b" left="50" top="0" right="100" bottom="50"/>
</page></view></template>)");
    ASSERT_EQ(r.result, 0);
    DOZ_ZevereDocumentTemplate* t = r.tpl();
    ASSERT_NE(t, nullptr);
    // These two checks secure the starting point: if the pages had different identifiers, the rest
    // would pass without testing the shared case.
    ASSERT_EQ(t->getObject(r.index(L"e.o.a"))->getID(), L"e.o.x");
    ASSERT_EQ(t->getObject(r.index(L"e.o.b"))->getID(), L"e.o.x");

    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(t), 0);
    ASSERT_EQ(d.ArrayDim(), 2u);
    // The cells get different formulas by position, since the shared identifier could reach only
    // the first of them.
    d.setMMLData(kOne, 0, 0);
    d.setMMLData(kX, 0, 1);
    const long sa = r.index(L"v.p.sa"), sb = r.index(L"v.p.sb");
    EXPECT_EQ(d.getMMLDataBySlot(t, sa), Canonical(kOne));
    // A lookup by the source page's identifier would give cell 0 for both slots. The second slot
    // must therefore be resolved by the page itself.
    EXPECT_EQ(d.getMMLDataBySlot(t, sb), Canonical(kX));
    EXPECT_EQ(d.getMMLDataBySlot(t, std::wstring(L"v.p.sb")), Canonical(kX));
    ASSERT_NE(d.getDocDataRecBySlot(t, sb), nullptr);
    EXPECT_EQ(d.getDocDataRecBySlot(t, sb)->getPageNo(), 1);

    // Editing through the second slot changes the second cell only.
    d.setMMLDataBySlot(kOne, t, sb);
    // The slots are written crosswise, once by index and once by identifier, so each cell ends
    // with the formula the other one had.
    d.setMMLDataBySlot(kX, t, std::wstring(L"v.p.sa"));
    EXPECT_EQ(d.getMMLData(0, 0), Canonical(kX));
    EXPECT_EQ(d.getMMLData(0, 1), Canonical(kOne));

    // Asked by the identifier, the first page keeps it.
    EXPECT_EQ(d.getDataIdx(L"e.o.x"), 0);
}

TEST(DocumentData, APositionBeyondTheSixteenBitCountIsRefused)
{
    Built one = MakeTemplate({"p"});
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(one.t.get()), 0);

    Built wide = MakeTemplate({"p"});
    const long option = wide.options[0];
    // The page from MakeTemplate is at position 0 and the loop fills 1 to 65534 with lines, which
    // puts the next child at 65535. The maximum is one more than the position, and 65536 does not
    // fit into 16 bits.
    for (long k = 1; k < 65535; ++k)
        AddObject(*wide.t, NewShape(ZEVERE_TYPE_LINE), option, L"s" + std::to_wstring(k));
    AddObject(*wide.t, NewPage(), option, L"last"); // position 65535: MaxPageNo would be 65536
    d.setAuthor(L"kept");
    // The pages are refused as a whole and not cut off at the limit, and the document made from
    // the first template stays as it was.
    EXPECT_EQ(d.Create(wide.t.get()), -1);
    EXPECT_EQ(d.getAuthor(), L"kept");
    EXPECT_EQ(d.getMaxOptionNo(), 1);
}

TEST(DocumentData, TooManyPairsAreRefused)
{
    Built b = MakeTemplate({});
    // Options without children still count as pairs, so empty ones are enough to reach the limit.
    // 65536 is refused and 65535, the largest 16-bit number, is accepted.
    for (long o = 0; o < 65536; ++o)
        AddObject(*b.t, NewOption(), b.editView, L"o" + std::to_wstring(o));
    DOZ_ZevereDocumentData d;
    EXPECT_EQ(d.Create(b.t.get()), -1);
    Built fits = MakeTemplate({});
    for (long o = 0; o < 65535; ++o)
        AddObject(*fits.t, NewOption(), fits.editView, L"o" + std::to_wstring(o));
    ASSERT_EQ(d.Create(fits.t.get()), 0);
    EXPECT_EQ(d.getMaxOptionNo(), 65535);
}

TEST(DocumentData, ScaleIsKeptWithinItsRange)
{
    DOZ_ZevereDocumentData d;
    const struct
    {
        // The range is 0.5 to 5.0 with both ends included. A value outside moves to the nearer
        // end, so even -7.0 becomes 0.5 and is not rejected.
        double in, out;
    } cases[] = {{0.3, 0.5}, {0.5, 0.5}, {2.25, 2.25}, {5.0, 5.0}, {5.01, 5.0}, {-7.0, 0.5}};
    for (const auto& c : cases) {
        d.setScale(c.in);
        EXPECT_EQ(d.getScale(), c.out) << c.in;
    }
}

TEST(DocumentData, ScaleFlagLeavesExactlyTheGivenZoomBits)
{
    DOZ_ZevereDocumentData d;
    // Bit 1 is no zoom bit and must survive every call below. The zoom bits are 2, 4 and 8:
    // setScaleFlag(4) on 3 removes the 2 and adds the 4, which gives 5.
    d.getFlag().set(1); // 3
    d.setScaleFlag(4);
    EXPECT_EQ(d.getFlag().get(), 5);
    d.setScaleFlag(8);
    EXPECT_EQ(d.getFlag().get(), 9);
    // Zero clears the zoom bits and sets none, so a document can be without a zoom flag although a
    // fresh one has 2.
    d.setScaleFlag(0);
    EXPECT_EQ(d.getFlag().get(), 1);
}

TEST(DocumentData, ActiveOptionsArePerView)
{
    DOZ_ZevereDocumentData d;
    d.setActiveOption(L"v2", L"v2.o1");
    d.setActiveOption(L"v1", L"v1.o3");
    // A second option for the same view replaces the first and leaves the other view's entry
    // alone.
    d.setActiveOption(L"v2", L"v2.o4");
    EXPECT_STREQ(d.getActiveOption(L"v2"), L"v2.o4");
    EXPECT_STREQ(d.getActiveOption(L"v1"), L"v1.o3");
    EXPECT_EQ(d.getActiveOption(L"v3"), nullptr);
    d.setActiveView(L"v1");
    EXPECT_STREQ(d.getActiveView(), L"v1");
}

TEST(DocumentData, CopiesHoldEveryFieldAndTheirOwnCells)
{
    Built b = MakeTemplate({"pp", "p"});
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(b.t.get()), 0);
    // Option 0 has two pages, so option 1, page 0 is the third cell. Testing it shows that the
    // position table was copied along with the cells.
    d.setMMLData(kX, 1, 0);
    d.setAuthor(L"a");
    d.setInstitution(L"i");
    d.setComments(L"c");
    d.setBackground(L"b");
    d.setScale(2.0);
    d.setScaleFlag(8);
    d.setActiveView(L"v");
    d.setActiveOption(L"v", L"o");
    d[1].setIsImage(1);

    DOZ_ZevereDocumentData copy(d);
    DOZ_ZevereDocumentData assigned;
    assigned = d;
    // The source changes after both copies were made. A copy that shared its formulas with the
    // source would now show kOne.
    d.setMMLData(kOne, 1, 0);
    for (DOZ_ZevereDocumentData* c : {&copy, &assigned}) {
        ASSERT_EQ(c->ArrayDim(), 3u);
        EXPECT_EQ(c->getMMLData(1, 0), Canonical(kX));
        EXPECT_EQ(c->getMMLData(L"e.o1.p0"), Canonical(kX));
        EXPECT_EQ(c->getDataIdx(0, 1), 1);
        EXPECT_EQ((*c)[1].getIsImage(), 1);
        EXPECT_EQ(c->getMaxOptionNo(), 2);
        EXPECT_EQ(c->getMaxPageNo(), 2);
        // The four texts have different letters, so joining them finds a lost text as well as two
        // that were swapped.
        EXPECT_EQ(c->getAuthor() + c->getInstitution() + c->getComments() + c->getBackground(), L"aicb");
        EXPECT_EQ(c->getTemplateID(), L"t");
        EXPECT_EQ(c->getScale(), 2.0);
        // setScaleFlag(8) replaced the default 2, so the value is 8 and not 10.
        EXPECT_EQ(c->getFlag().get(), 8);
        EXPECT_STREQ(c->getActiveView(), L"v");
        EXPECT_STREQ(c->getActiveOption(L"v"), L"o");
    }
}

TEST(DocumentDataRecord, AssignmentCopiesTheNumbersAndTheFormula)
{
    DOZ_ZevereDocumentDataRecord source(kX, true);
    source.setPageIDX(7);
    source.setOptionNo(2);
    source.setPageNo(3);
    DOZ_ZevereDocumentDataRecord target;
    EXPECT_EQ(target.getPageIDX(), 0);
    // A new cell has -1 for both numbers, which no page can have, as options and pages count from
    // 0.
    EXPECT_EQ(target.getOptionNo(), -1);
    EXPECT_EQ(target.getPageNo(), -1);
    target = source;
    EXPECT_EQ(target.getPageIDX(), 7);
    EXPECT_EQ(target.getOptionNo(), 2);
    EXPECT_EQ(target.getPageNo(), 3);
    EXPECT_EQ(target.getIsImage(), 1);
    EXPECT_EQ(target.getMMLText(), source.getMMLText());
    // The formula must be copied and not shared: changing the source afterwards may not reach the
    // target.
    source.setMMLText(kOne);
    EXPECT_EQ(target.getMMLText(), Canonical(kX));
}

TEST(DocumentDataRecord, ArchiveRecordHoldsTextNumbersAndImageFlag)
{
    DOZ_ZevereDocumentDataRecord cell(kOne, true);
    cell.setPageIDX(5);
    cell.setOptionNo(1);
    cell.setPageNo(2);
    const std::wstring mml = cell.getMMLText();

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        cell.Store(ar, 2);
        // Close writes out what the archive still holds in its buffer. The length of the file is
        // only right after that.
        ar.Close();
    }
    const ULONGLONG length = file.GetLength();
    // Count and units of the text, three 4-byte numbers and the flag byte.
    EXPECT_EQ(length, 4 + 2 * mml.size() + 12 + 1);

    // Storing left the file position at the end, so it has to go back before the same file can be
    // read.
    file.SeekToBegin();
    DOZ_ZevereDocumentDataRecord back;
    {
        CArchive ar(&file, CArchive::load);
        // The record was stored with schema 2. 0xFFFFFFFF stands for the same layout, so every
        // field must come back.
        back.Load(ar, 0xFFFFFFFF);
    }
    EXPECT_EQ(back.getMMLText(), mml);
    EXPECT_EQ(back.getPageIDX(), 5);
    EXPECT_EQ(back.getOptionNo(), 1);
    EXPECT_EQ(back.getPageNo(), 2);
    EXPECT_EQ(back.getIsImage(), 1);

    CMemFile other;
    {
        CArchive ar(&other, CArchive::store);
        cell.Store(ar, 3);
        ar.Close();
    }
    // An unaccepted schema writes not even a count, so the file stays empty.
    EXPECT_EQ(other.GetLength(), 0u);
    other.SeekToBegin();
    {
        CArchive ar(&other, CArchive::load);
        back.Load(ar, 3); // reads nothing and empties the formula
    }
    EXPECT_EQ(back.getMMLText(), Canonical(L""));
    // Only the formula is reset by such a load. The numbers from the earlier load remain, so the
    // cell is then a mix of old numbers and an empty text.
    EXPECT_EQ(back.getPageIDX(), 5);
}

TEST(DocumentDataRecord, DrawingClipsNothingAndAnEmptyCellDrawsNothing)
{
    // Started before the cell is measured or drawn, and paired with ShutDownQDE at the end of the
    // test.
    StartUpQDE(2);
    DOZ_ZevereDocumentDataRecord cell(kX, false);
    const SizeQde size = cell.getSize();
    EXPECT_GT(size.width, 0.0);
    EXPECT_GT(size.height, 0.0);

    CQdeRecordingEngine engine;
    // Far from the origin on the page: the cell's own coordinates are what the rectangle clips.
    engine.Translate(-5000.0, -5000.0);
    cell.draw(engine);
    EXPECT_FALSE(engine.GetRecords().empty());
    // A list of records that is not empty could hold nothing but changes of state. Only a glyph
    // run proves that the formula was drawn and not clipped away.
    bool glyphs = false;
    for (const QdeRecord& r : engine.GetRecords())
        glyphs = glyphs || r.op == "DrawGlyphRun";
    EXPECT_TRUE(glyphs);

    CQdeRecordingEngine empty;
    DOZ_ZevereDocumentDataRecord blank;
    // A cell without a formula has the default size, and drawing it must add no record at all, not
    // even a change of state.
    EXPECT_EQ(blank.getSize(), SizeQde());
    blank.draw(empty);
    EXPECT_TRUE(empty.GetRecords().empty());
    ShutDownQDE();
}

} // namespace
