/*
 * Checks two templates for equality by walking their object arrays in step and handing each pair
 * of objects to a per-object check. That check compares what the base class offers first, then
 * casts both sides to the more specific types and compares the extra values only where both casts
 * succeed. Results go to the running gtest test as failures, not as a return value. Values are
 * compared with EXPECT_EQ, which has no tolerance, so a floating-point value that came back
 * rounded would fail, and NaN would differ even from itself.
 */
#pragma once
// Field-by-field comparison of template objects and templates, for round trips through the archive.

#include <model/DOZ_ZevereDocumentTemplate.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Everything the archive stores; the slot's two attribute texts are not stored and not compared.
inline void ExpectSameObject(const DOZ_ZevereBasicObject& a, const DOZ_ZevereBasicObject& b,
                             const std::string& where)
{
    // Adds the caller's label to each failure below, which would otherwise show only the getter
    // and not which object differed.
    SCOPED_TRACE(where);
    // On references to polymorphic objects typeid gives the dynamic type. This catches a wrong
    // class that the paired casts below would pass over silently, since they skip their block when
    // one side fails.
    EXPECT_EQ(typeid(a), typeid(b));
    EXPECT_EQ(a.getFlag().get(), b.getFlag().get());
    EXPECT_EQ(a.getID(), b.getID());
    EXPECT_EQ(a.getGroup(), b.getGroup());
    EXPECT_EQ(a.getName(), b.getName());
    EXPECT_EQ(a.getTip(), b.getTip());
    EXPECT_EQ(a.getVisible(), b.getVisible());
    EXPECT_EQ(a.getObjectType(), b.getObjectType());
    EXPECT_EQ(a.getType(), b.getType());
    EXPECT_EQ(a.getLine(), b.getLine());
    EXPECT_EQ(a.getParent(), b.getParent());
    // Copied into plain vectors so that the ids are compared by count, value and order. The copy
    // carries no grow step, hence the separate check.
    EXPECT_EQ(std::vector<long>(a.getChildren()), std::vector<long>(b.getChildren()));
    EXPECT_EQ(a.getChildren().getGrowStep(), b.getChildren().getGrowStep());
    EXPECT_EQ(a.getFilterDisable(), b.getFilterDisable());
    EXPECT_EQ(a.getFilterMenu(), b.getFilterMenu());
    EXPECT_EQ(a.getMaxScale(), b.getMaxScale());

    // The three cast blocks are independent, not an else chain, so an object that passes more than
    // one cast is checked by each.
    auto* ra = dynamic_cast<const DOZ_ZevereTemplateObject*>(&a);
    auto* rb = dynamic_cast<const DOZ_ZevereTemplateObject*>(&b);
    if (ra && rb) {
        EXPECT_EQ(ra->getImage(), rb->getImage());
        EXPECT_EQ(ra->getImageTitle(), rb->getImageTitle());
        EXPECT_EQ(ra->getImageGroup(), rb->getImageGroup());
        EXPECT_EQ(ra->getLeftMargin(), rb->getLeftMargin());
        EXPECT_EQ(ra->getTopMargin(), rb->getTopMargin());
        EXPECT_EQ(ra->getRightMargin(), rb->getRightMargin());
        EXPECT_EQ(ra->getBottomMargin(), rb->getBottomMargin());
        EXPECT_EQ(ra->getWidth(), rb->getWidth());
        EXPECT_EQ(ra->getHeight(), rb->getHeight());
    }
    auto* pa = dynamic_cast<const DOZ_ZeverePageObject*>(&a);
    auto* pb = dynamic_cast<const DOZ_ZeverePageObject*>(&b);
    if (pa && pb) {
        EXPECT_EQ(pa->getInitialStringValue(), pb->getInitialStringValue());
    }
    auto* sa = dynamic_cast<const DOZ_ZevereObjectObject*>(&a);
    auto* sb = dynamic_cast<const DOZ_ZevereObjectObject*>(&b);
    if (sa && sb) {
        EXPECT_EQ(sa->getWidth(), sb->getWidth());
        EXPECT_EQ(sa->getColor(), sb->getColor());
        EXPECT_EQ(sa->getBkColor(), sb->getBkColor());
        EXPECT_EQ(sa->getData(), sb->getData());
        EXPECT_EQ(sa->getPointType(), sb->getPointType());
        EXPECT_EQ(sa->getSrc(), sb->getSrc());
        EXPECT_EQ(sa->getBound(), sb->getBound());
        EXPECT_EQ(sa->getBoundExt(), sb->getBoundExt());
        EXPECT_EQ(sa->getLeftMargin(), sb->getLeftMargin());
        EXPECT_EQ(sa->getTopMargin(), sb->getTopMargin());
        EXPECT_EQ(sa->getRightMargin(), sb->getRightMargin());
        EXPECT_EQ(sa->getBottomMargin(), sb->getBottomMargin());
        EXPECT_EQ(sa->getCut(), sb->getCut());
        EXPECT_EQ(sa->getStartAngle(), sb->getStartAngle());
        EXPECT_EQ(sa->getSegmentAngle(), sb->getSegmentAngle());
        EXPECT_EQ(sa->getSegmentNumber(), sb->getSegmentNumber());
        EXPECT_EQ(sa->getCorner1(), sb->getCorner1());
        EXPECT_EQ(sa->getCorner2(), sb->getCorner2());
        EXPECT_EQ(sa->getInnerCorner1(), sb->getInnerCorner1());
        EXPECT_EQ(sa->getInnerCorner2(), sb->getInnerCorner2());
        EXPECT_EQ(sa->getCentre(), sb->getCentre());
        EXPECT_EQ(sa->getRadius(), sb->getRadius());
        EXPECT_EQ(sa->getInnerRadius(), sb->getInnerRadius());
        EXPECT_EQ(sa->getSegmentLines(), sb->getSegmentLines());
        EXPECT_EQ(sa->getWedgeFactor(), sb->getWedgeFactor());
        EXPECT_EQ(sa->getWedgeHalfWidth(), sb->getWedgeHalfWidth());
        EXPECT_EQ(sa->getWedgeDepth(), sb->getWedgeDepth());
        EXPECT_EQ(sa->getSegmentBounds(), sb->getSegmentBounds());
    }
}

// Number and variable table mismatches are recorded and the run goes on. The ASSERT lines return
// from this function only, so the calling test continues.
inline void ExpectSameTemplate(const DOZ_ZevereDocumentTemplate& a, const DOZ_ZevereDocumentTemplate& b)
{
    EXPECT_EQ(a.getTemplateNo(), b.getTemplateNo());
    EXPECT_EQ(a.getVarTable(), b.getVarTable());
    // Must stop here on a mismatch, because the loop takes its bound from a alone: with 3 objects
    // against 2, i = 2 would ask b for an object it lacks.
    ASSERT_EQ(a.ArrayDim(), b.ArrayDim());
    for (long i = 0; i < long(a.ArrayDim()); ++i) {
        // Both pointers are dereferenced below, so a null ends the comparison and later objects
        // stay unchecked.
        ASSERT_NE(a.getObject(i), nullptr);
        ASSERT_NE(b.getObject(i), nullptr);
        ExpectSameObject(*a.getObject(i), *b.getObject(i), "object " + std::to_string(i));
    }
}
