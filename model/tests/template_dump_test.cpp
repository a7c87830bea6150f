// The exact text of the template dump, in the C number format whatever the process locale.

#include <model/DOZ_ZevereDocumentCollection.h>

#include "support/TemplateBuilder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// The lines of a default basic object. A new template has one at index 0, so they also open its
// object list.
const std::wstring kPlaceholder = L"\tType = NONE\r\n"
                                  L"\tId = \r\n"
                                  L"\tName = \r\n"
                                  L"\tObjectType = 1\r\n"
                                  L"\tTip = \r\n"
                                  L"\tParentIndex = 0\r\n";

// The primitive part of a new shape: two points of type 0 give four data values and two types. The
// fill colour 0xFFFFFFFF is printed as a signed number, hence -1.
const std::wstring kDefaultShapeParts = L"\tWidth = 1\r\n"
                                        L"\tColor = 0\r\n"
                                        L"\tBkColor = -1\r\n"
                                        L"\tdata[ 0] = 0.000000\r\n"
                                        L"\tdata[ 1] = 0.000000\r\n"
                                        L"\tdata[ 2] = 0.000000\r\n"
                                        L"\tdata[ 3] = 0.000000\r\n"
                                        L"\ttypes[ 0] = 0x0\r\n"
                                        L"\ttypes[ 1] = 0x0\r\n"
                                        L"\tSrcID = -1\r\n"
                                        L"\tBoundID = -1\r\n"
                                        L"\tBoundID-Ext = -1\r\n"
                                        L"\tSrcStr = \r\n"
                                        L"\tBoundStr = \r\n"
                                        L"\tCut = 0.000000\r\n"
                                        L"\tStart Angle = 0.000000\r\n"
                                        L"\tSegment Angle = 0.000000\r\n"
                                        L"\tNumber = 0\r\n";

// Dumps with a decimal comma locale in force, where the system offers one.
class TemplateDump : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A null argument only asks for the current name. The returned text may be overwritten by
        // the next setlocale call, so it is copied before the change.
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_saved = old ? old : "C";
        // If the system lacks this locale the call fails and changes nothing; the tests still run,
        // but without a decimal comma in force.
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    // The locale belongs to the whole process, so it has to be put back for the tests that follow.
    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

} // namespace

TEST_F(TemplateDump, NewTemplateInACollection)
{
    DOZ_ZevereDocumentCollection c;
    // Text already in the string shows whether the dump appends or replaces.
    std::wstring out = L"kept|";
    c.printDump(out);
    EXPECT_EQ(out, L"kept|"); // an empty collection appends nothing

    auto* t = new DOZ_ZevereDocumentTemplate();
    t->getRootObject()->setID(L"t1");
    t->getRootObject()->setTip(L"first");
    c.Add(nullptr); // an empty position adds no line
    c.Add(t);
    c.printDump(out);
    // The heading joins the root's identifier and tip as "t1: first". The table below it is empty
    // because a root's identifier is not entered there, and the root is listed as object 1 after
    // the placeholder.
    EXPECT_EQ(out, L"kept|"
                   L"t1: first\r\n"
                   L"Variable table\r\n"
                   L"Objects collection\r\n"
                   L"Object #0\r\n" +
                       kPlaceholder +
                       L"Object #1\r\n"
                       L"\tType = TEMPLATE\r\n"
                       L"\tId = t1\r\n"
                       L"\tName = \r\n"
                       L"\tObjectType = 1\r\n"
                       L"\tTip = first\r\n"
                       L"\tParentIndex = 0\r\n"
                       L"\tImage = \r\n"
                       L"\tImageTitle = \r\n"
                       L"\tLeftMargin = 0.000000\r\n"
                       L"\tTopMargin = 0.000000\r\n"
                       L"\tRightMargin = 0.000000\r\n"
                       L"\tBottomMargin = 0.000000\r\n"
                       L"\tWidth = 210\r\n"
                       L"\tHeight = 297\r\n"
                       L"\tOrientation = PORTRAIT\r\n");
}

TEST_F(TemplateDump, TemplateWithoutRootStartsWithTheTable)
{
    DOZ_ZevereDocumentCollection c;
    auto* t = new DOZ_ZevereDocumentTemplate();
    // Flush takes out the placeholder and the root too, so the two Add calls below fill positions
    // 0 and 1 from the start.
    t->Flush();
    t->Add(nullptr);
    t->Add(new DOZ_ZevereBasicObject());
    c.Add(t);
    std::wstring out;
    c.printDump(out);
    // Position 1 holds a plain object and no root, so the heading is left out. The null at
    // position 0 prints nothing but keeps its number, so the list begins with #1.
    EXPECT_EQ(out, L"Variable table\r\nObjects collection\r\nObject #1\r\n" + kPlaceholder);
}

TEST_F(TemplateDump, VariableTableInKeyOrderWithTheEmptyIdentifierFirst)
{
    DOZ_ZevereDocumentTemplate t;
    t.Flush(); // no objects, to keep the text short
    // Entered out of order on purpose of the comparison below: the dump sorts by key, and the
    // empty key sorts before the others.
    t.getVarTable()[L"v.p2"] = 7;
    t.getVarTable()[L"v.p1"] = 5;
    t.getVarTable()[L""] = 3;
    std::wstring out;
    t.printDump(out);
    EXPECT_EQ(out, L"Variable table\r\n"
                   L" => object #3\r\n"
                   L"v.p1 => object #5\r\n"
                   L"v.p2 => object #7\r\n"
                   L"Objects collection\r\n");
}

TEST_F(TemplateDump, ShapeWithDefaults)
{
    DOZ_ZevereObjectObject s;
    std::wstring out;
    s.printDump(out);
    // The parts follow one another: the basic fields, the initial string, then the primitive
    // fields. A shape without children has no Children line at all, unlike empty texts, which keep
    // their label.
    EXPECT_EQ(out, L"\tType = unknown\r\n"
                   L"\tId = \r\n"
                   L"\tName = \r\n"
                   L"\tObjectType = 1\r\n"
                   L"\tTip = \r\n"
                   L"\tParentIndex = 0\r\n"
                   L"\tInitialStringValue = \r\n" +
                       kDefaultShapeParts);
}

TEST_F(TemplateDump, FieldFormats)
{
    DOZ_ZevereObjectObject s;
    s.setType(ZEVERE_TYPE_SPLINE);
    s.setID(L"v.p.s");
    s.setName(L"n \u00fc");
    s.setParent(4);
    // Child indices are printed as stored, joined by a comma and a space; they need not refer to
    // existing objects here.
    s.addChild(3);
    s.addChild(4);
    s.addChild(7);
    // The dump cuts the width to a whole number, so 2.5 appears as 2, while the other measures
    // keep six decimals.
    s.setWidth(2.5);
    s.setColor(0x00FFFFFF);
    s.setCut(0.25);
    s.setStartAngle(-12.5);
    s.setSegmentAngle(1e6);
    s.setSegmentNumber(3);
    // The shape starts with points 0 and 1, so i = 2 to 5 appends one point each time. The x
    // values are 3, 4.5, 6 and 7.5; the last type joins 6 and 1 to 0x7.
    for (long i = 2; i < 6; ++i)
        s.setPoint(i, i == 5 ? (ZEVERE_PT_MOVETO | ZEVERE_PT_CLOSEFIGURE) : ZEVERE_PT_LINETO, i * 1.5,
                   -0.0000004);
    s.setSrcStr(L"e.p");
    std::wstring out;
    s.printDump(out);

    std::wstring data;
    // The first four values are the two default points. Each y of -0.0000004 rounds to zero in six
    // decimals but keeps its minus sign.
    const wchar_t* values[] = {L"0.000000", L"0.000000",  L"0.000000", L"0.000000",
                               L"3.000000", L"-0.000000", L"4.500000", L"-0.000000",
                               L"6.000000", L"-0.000000", L"7.500000", L"-0.000000"};
    // Indices are padded to two places, so 0 to 9 carry a leading blank and 10 and 11 do not.
    const wchar_t* index[] = {L" 0", L" 1", L" 2", L" 3", L" 4", L" 5",
                              L" 6", L" 7", L" 8", L" 9", L"10", L"11"};
    for (int i = 0; i < 12; ++i)
        data += std::wstring(L"\tdata[") + index[i] + L"] = " + values[i] + L"\r\n";
    // The colour 0x00FFFFFF is printed in decimal as 16777215, the point types in hexadecimal.
    EXPECT_EQ(out, L"\tType = SPLINE\r\n"
                   L"\tId = v.p.s\r\n"
                   L"\tName = n \u00fc\r\n"
                   L"\tObjectType = 1\r\n"
                   L"\tTip = \r\n"
                   L"\tParentIndex = 4\r\n"
                   L"\tChildren = 3, 4, 7\r\n"
                   L"\tInitialStringValue = \r\n"
                   L"\tWidth = 2\r\n"
                   L"\tColor = 16777215\r\n"
                   L"\tBkColor = -1\r\n" +
                       data +
                       L"\ttypes[ 0] = 0x0\r\n"
                       L"\ttypes[ 1] = 0x0\r\n"
                       L"\ttypes[ 2] = 0x2\r\n"
                       L"\ttypes[ 3] = 0x2\r\n"
                       L"\ttypes[ 4] = 0x2\r\n"
                       L"\ttypes[ 5] = 0x7\r\n"
                       L"\tSrcID = -1\r\n"
                       L"\tBoundID = -1\r\n"
                       L"\tBoundID-Ext = -1\r\n"
                       L"\tSrcStr = e.p\r\n"
                       L"\tBoundStr = \r\n"
                       L"\tCut = 0.250000\r\n"
                       L"\tStart Angle = -12.500000\r\n"
                       L"\tSegment Angle = 1000000.000000\r\n"
                       L"\tNumber = 3\r\n");
}

TEST_F(TemplateDump, LandscapeRootAndPage)
{
    DOZ_ZevereTemplateObject root;
    // Only the flag changes here, so the height stays 297 although the orientation line says
    // LANDSCAPE.
    root.getFlag().set(ZEVERE_FLAG_LANDSCAPE);
    root.setLeftMargin(12.345678);
    root.setImage(L"x.png");
    root.setImageGroup(L"not listed");
    std::wstring out;
    root.printDump(out);
    EXPECT_NE(out.find(L"\tImage = x.png\r\n\tImageTitle = \r\n\tLeftMargin = 12.345678\r\n"),
              std::wstring::npos);
    // The image group is set but has no line in the dump.
    EXPECT_EQ(out.find(L"not listed"), std::wstring::npos);
    const std::wstring tail = L"\tHeight = 297\r\n\tOrientation = LANDSCAPE\r\n";
    // Without this guard a shorter text would make the subtraction below wrap around and substr
    // throw.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);

    DOZ_ZeverePageObject page;
    page.setInitialStringValue(L"<math/>");
    page.setTip(L"tip");
    out.clear();
    page.printDump(out);
    // A page ends after its initial string; the primitive fields belong to shapes.
    EXPECT_EQ(out, L"\tType = PAGE\r\n\tId = \r\n\tName = \r\n\tObjectType = 1\r\n\tTip = tip\r\n"
                   L"\tParentIndex = 0\r\n\tInitialStringValue = <math/>\r\n");
}

TEST_F(TemplateDump, WidthsOutsideThe32BitRange)
{
    DOZ_ZevereObjectObject s;
    s.setWidth(-3.9);
    std::wstring out;
    // The qualified call bypasses the override and prints the primitive part alone, which puts the
    // width line at the very start of the text.
    s.DOZ_ZeverePrimitive_Base::printDump(out);
    // -3.9 is cut towards zero to -3, not rounded to -4. The line has 13 characters, including the
    // tab and the line end.
    EXPECT_EQ(out.substr(0, 13), L"\tWidth = -3\r\n");
    s.setWidth(1e300);
    out.clear();
    s.DOZ_ZeverePrimitive_Base::printDump(out);
    // 1e300 does not fit into 32 bits; the dump is expected to show the lowest 32-bit value, in a
    // line of 22 characters.
    EXPECT_EQ(out.substr(0, 22), L"\tWidth = -2147483648\r\n");
}

TEST_F(TemplateDump, SampleTemplateListsEveryObjectInIndexOrder)
{
    DOZ_ZevereDocumentTemplate t;
    SampleIndex ix = FillSample(t, L"sample", L"g");
    std::wstring out;
    t.printDump(out);
    std::size_t at = out.find(L"Objects collection\r\n");
    ASSERT_NE(at, std::wstring::npos);
    for (long i = 0; i < long(t.ArrayDim()); ++i) {
        // Each search starts at the previous hit, so a heading that is missing or out of order
        // makes it fail.
        std::size_t next = out.find(L"Object #" + std::to_wstring(i) + L"\r\n", at);
        ASSERT_NE(next, std::wstring::npos) << i;
        at = next;
    }
    EXPECT_NE(out.find(L"v.p1.s => object #" + std::to_wstring(ix.slot) + L"\r\n"), std::wstring::npos);
    // The root's children are the two views only; options, pages and shapes are listed by their
    // own parents.
    EXPECT_NE(
        out.find(L"\tChildren = " + std::to_wstring(ix.editView) + L", " + std::to_wstring(ix.outputView)),
        std::wstring::npos);
    EXPECT_NE(out.find(L"\tCut = 0.500000\r\n"), std::wstring::npos);
    EXPECT_NE(out.find(L"\tBoundID-Ext = 3\r\n"), std::wstring::npos);
}
