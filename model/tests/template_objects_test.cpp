// Defaults, accessors and the small rules of the template objects.

#include <model/DOZ_ZevereDocumentTemplate.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include "support/TemplateBuilder.h"

#include <gtest/gtest.h>

TEST(TemplateObjects, BasicObjectDefaults)
{
    DOZ_ZevereBasicObject o(ZEVERE_TYPE_OPTION);
    EXPECT_EQ(o.getFlag().get(), 0);
    EXPECT_EQ(o.getID(), L"");
    EXPECT_EQ(o.getGroup(), L"");
    EXPECT_EQ(o.getName(), L"");
    EXPECT_EQ(o.getTip(), L"");
    EXPECT_EQ(o.getVisible(), 1);
    EXPECT_EQ(o.getObjectType(), 1);
    EXPECT_EQ(o.getType(), ZEVERE_TYPE_OPTION);
    EXPECT_EQ(o.getLine(), 1);
    EXPECT_EQ(o.getParent(), 0);
    EXPECT_EQ(o.getChildNumber(), 0);
    EXPECT_EQ(o.getChildren().getGrowStep(), 8u);
    EXPECT_EQ(o.getFilterDisable(), -1);
    EXPECT_EQ(o.getFilterMenu(), L"");
    EXPECT_EQ(o.getMaxScale(), 0.0);
    // Without an argument the type is NONE, which is what the placeholder of a template shows.
    EXPECT_EQ(DOZ_ZevereBasicObject().getType(), ZEVERE_TYPE_NONE);
}

TEST(TemplateObjects, RootDefaultsAndRotation)
{
    DOZ_ZevereTemplateObject root;
    EXPECT_EQ(root.getType(), ZEVERE_TYPE_TEMPLATE);
    EXPECT_EQ(root.getWidth(), 210);
    EXPECT_EQ(root.getHeight(), 297);
    EXPECT_EQ(root.getLeftMargin(), 0.0);
    EXPECT_EQ(root.getTopMargin(), 0.0);
    EXPECT_EQ(root.getRightMargin(), 0.0);
    EXPECT_EQ(root.getBottomMargin(), 0.0);
    EXPECT_EQ(root.getFlag().test(ZEVERE_FLAG_LANDSCAPE), 0);
    EXPECT_EQ(root.getImage(), L"");
    // Swaps width and height and nothing else is asked of it: 210 by 297 becomes 297 by 210.
    root.rotateSize();
    EXPECT_EQ(root.getWidth(), 297);
    EXPECT_EQ(root.getHeight(), 210);
}

TEST(TemplateObjects, PaperSizes)
{
    // Index 0 is A1 and index 4 is A5. Each width after the first is the height of the size that
    // follows it, as halving a sheet gives: 420 is the width of index 1 and the height of index 2.
    const long widths[] = {594, 420, 297, 210, 148};
    const long heights[] = {840, 594, 420, 297, 210};
    for (long i = 0; i < 5; ++i) {
        EXPECT_EQ(DOZ_ZevereTemplateObject::getPaperWidth(i), widths[i]) << i;
        EXPECT_EQ(DOZ_ZevereTemplateObject::getPaperHeight(i), heights[i]) << i;
    }
    // An index outside 0 to 4 gives 0 instead of a size.
    EXPECT_EQ(DOZ_ZevereTemplateObject::getPaperWidth(5), 0);
    EXPECT_EQ(DOZ_ZevereTemplateObject::getPaperHeight(-1), 0);
}

TEST(TemplateObjects, ShapeDefaults)
{
    DOZ_ZevereObjectObject s;
    EXPECT_EQ(s.getType(), ZEVERE_TYPE_UNKNOWN);
    EXPECT_EQ(s.getWidth(), 1.0);
    EXPECT_EQ(s.getColor(), 0u);
    EXPECT_EQ(s.getBkColor(), 0xFFFFFFFFu);
    // Two points exist from the start because the edges live in them: left, top, right and bottom
    // are the four values in that order.
    EXPECT_EQ(s.getData(), (std::vector<double>{0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(s.getPointType(), (std::vector<unsigned char>{0, 0}));
    // -1 means no link; 0 would be the index of the placeholder.
    EXPECT_EQ(s.getSrc(), -1);
    EXPECT_EQ(s.getBound(), -1);
    EXPECT_EQ(s.getBoundExt(), -1);
    EXPECT_EQ(s.getLeftMargin(), 0.0);
    EXPECT_EQ(s.getCut(), 0.0);
    EXPECT_EQ(s.getSegmentNumber(), 0);
    EXPECT_EQ(s.isSegmented(), 0);
    EXPECT_EQ(s.isGraphicsObject(), 1);
    EXPECT_EQ(s.getTypeStr(), L"unknown");
    EXPECT_EQ(s.isValidSpline(), 1);
    EXPECT_EQ(s.getCentre(), JPoint());
    EXPECT_TRUE(s.getSegmentLines().empty());
    EXPECT_TRUE(s.getSegmentBounds().empty());
    EXPECT_EQ(s.getWedgeFactor(), 0.0);
    EXPECT_EQ(s.getInitialStringValue(), L"");
    EXPECT_EQ(DOZ_ZeverePageObject().getType(), ZEVERE_TYPE_PAGE);
}

TEST(TemplateObjects, TypeNamesAndGraphicsTest)
{
    const wchar_t* names[] = {L"NONE", L"TEMPLATE", L"VIEW",    L"OPTION", L"PAGE",   L"SLOT",   L"RECTANGLE",
                              L"LINE", L"TRIANGLE", L"ELLIPSE", L"CIRCLE", L"SPLINE", L"unknown"};
    // Types 5 to 12 count as graphics. Type 12 is a shape of unknown kind, so it shares its name
    // with invalid codes such as 13 and -1 but is still graphical.
    for (long type = 0; type <= 12; ++type) {
        DOZ_ZevereBasicObject o(type);
        EXPECT_EQ(o.getTypeStr(), names[type]) << type;
        EXPECT_EQ(o.isGraphicsObject(), type >= 5 ? 1 : 0) << type;
    }
    EXPECT_EQ(DOZ_ZevereBasicObject(13).getTypeStr(), L"unknown");
    EXPECT_EQ(DOZ_ZevereBasicObject(-1).getTypeStr(), L"unknown");
    EXPECT_EQ(DOZ_ZevereBasicObject(13).isGraphicsObject(), 0);
}

TEST(TemplateObjects, ChildList)
{
    DOZ_ZevereBasicObject o;
    // The result is the position in the child list, not the index passed in: the first child gives
    // 0, the second 1.
    EXPECT_EQ(o.addChild(3), 0);
    EXPECT_EQ(o.addChild(5), 1);
    EXPECT_EQ(o.getChildNumber(), 2);
    EXPECT_EQ(o.getChildIdx(1), 5);
    // A position outside the list gives 0, which is also the index of the placeholder, so callers
    // have to check the range to tell them apart.
    EXPECT_EQ(o.getChildIdx(-1), 0);
    EXPECT_EQ(o.getChildIdx(o.getChildNumber()), 0);
}

TEST(TemplateObjects, AnyTwoObjectsCompareEqual)
{
    DOZ_ZevereBasicObject a(2), b(7);
    a.setID(L"x");
    // Different types and identifiers still give 1, so this operator cannot be used to find a
    // particular object.
    EXPECT_EQ(a == b, 1);
}

TEST(TemplateObjects, PointsOfAPath)
{
    DOZ_ZevereObjectObject s;
    s.setPoint(5, ZEVERE_PT_MOVETO, 1.0, 2.0); // two points held: appended as the third
    EXPECT_EQ(s.getPointNumber(), 3);
    EXPECT_EQ(s.getDataSize(), 6);
    s.setPoint(0, ZEVERE_PT_LINETO, 7.0, 8.0); // overwritten in place
    // Start values that no stored point has, so an output left unwritten would show.
    unsigned char type = 99;
    double x = -1, y = -1;
    s.getPoint(0, type, x, y);
    EXPECT_EQ(type, ZEVERE_PT_LINETO);
    EXPECT_EQ(x, 7.0);
    EXPECT_EQ(y, 8.0);
    // The left edge is the x of point 0, so overwriting that point moves the edge as well.
    EXPECT_EQ(s.getLeft(), 7.0);
    s.getLastPoint(type, x, y);
    EXPECT_EQ(type, ZEVERE_PT_MOVETO);
    EXPECT_EQ(x, 1.0);
    s.readAttr_CloseFigure();
    // The closing bit is added to the last type and the move code stays: 6 with 1 gives 7.
    EXPECT_EQ(s.getPointType().back(), ZEVERE_PT_MOVETO | ZEVERE_PT_CLOSEFIGURE);
    // Three points are held, so index 3 lies just past the end; the outputs are set to zero rather
    // than left alone.
    s.getPoint(3, type, x, y);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(x, 0.0);
    // The argument is a point index, and the last valid one here is 2.
    EXPECT_EQ(s.isValidSpline(3), 0);
    EXPECT_EQ(s.isValidSpline(2), 1);

    // A type list of another length than the points makes every point invalid.
    s.getPointType().push_back(2);
    // Now four types stand against three points, and even point 0 reads as zeros.
    EXPECT_EQ(s.isValidSpline(), 0);
    s.getPoint(0, type, x, y);
    EXPECT_EQ(x, 0.0);
}

TEST(TemplateObjects, InscribedCoordinates)
{
    DOZ_ZevereObjectObject s;
    // -1 marks an edge as inscribed; the XML word "inscribed" is read as the same number.
    s.setLeft(-1.0);
    s.setTop(10.0);
    s.setRight(10.0);
    s.setBottom(10.0);
    EXPECT_EQ(s.getInscribedCoord(), 1);
    s.setBottom(-1.0);
    // With left and bottom both at -1 the result rises from 1 to 2.
    EXPECT_EQ(s.getInscribedCoord(), 2);
}

TEST(TemplateObjects, CopyTakesEveryPart)
{
    DOZ_ZevereDocumentTemplate t;
    SampleIndex ix = FillSample(t, L"t", L"g");
    auto* circle = dynamic_cast<DOZ_ZevereObjectObject*>(t.getObject(ix.circle));
    ASSERT_NE(circle, nullptr);
    DOZ_ZevereObjectObject copy(*circle);
    EXPECT_EQ(copy.getID(), L"v.p1.c");
    EXPECT_EQ(copy.getCut(), 0.5);
    EXPECT_EQ(copy.getSegmentLines().size(), 5u);
    // Prepared geometry is copied with the other fields, so a copy needs no new calculation.
    EXPECT_EQ(copy.getInnerCorner2(), JPoint(27.5, 27.5));
    EXPECT_EQ(copy.getBkColor(), 0x00FFFFFFu);
    DOZ_ZevereObjectObject assigned;
    assigned = *circle;
    EXPECT_EQ(assigned.getSegmentBounds(), circle->getSegmentBounds());
    // The parent is copied as a plain index. The copy itself is not in the template, so that
    // page's child list still names only the original.
    EXPECT_EQ(assigned.getParent(), ix.outputPage);
}

TEST(TemplateObjects, MaximumScaleOfAPage)
{
    DOZ_ZevereDocumentTemplate t;
    // The tree has one page inside an option inside the view and one directly in the view, so the
    // scale is looked up over two steps and over one.
    long view = AddObject(t, NewView(false), 1, L"v");
    t.getObject(view)->setMaxScale(3.0);
    long option = AddObject(t, NewOption(), view, L"v.o");
    auto* inOption = new DOZ_ZeverePageObject();
    AddObject(t, inOption, option, L"v.o.p");
    auto* inView = new DOZ_ZeverePageObject();
    AddObject(t, inView, view, L"v.p");

    // A page knows its parent only by index, so the template has to be passed in for the lookup.
    EXPECT_EQ(inView->getMaxScale(&t), 3.0);
    t.getObject(option)->setMaxScale(0.01); // not above 0.01: the view's
    EXPECT_EQ(inOption->getMaxScale(&t), 3.0);
    t.getObject(option)->setMaxScale(0.5);
    // 0.5 is above the limit, so the nearest ancestor wins over the view's 3.0.
    EXPECT_EQ(inOption->getMaxScale(&t), 0.5);

    // The placeholder, a negative index and one past the end give 0.0 instead of failing.
    inView->setParent(0);
    EXPECT_EQ(inView->getMaxScale(&t), 0.0);
    inView->setParent(-1);
    EXPECT_EQ(inView->getMaxScale(&t), 0.0);
    inView->setParent(99);
    EXPECT_EQ(inView->getMaxScale(&t), 0.0);
    inView->setParent(1); // the root is neither view nor option
    EXPECT_EQ(inView->getMaxScale(&t), 0.0);
}
