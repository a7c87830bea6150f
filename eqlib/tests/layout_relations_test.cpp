// Relations that good typesetting keeps, checked on the laid-out boxes.

#include "support/FormulaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using eqtest::ExtentOf;
using eqtest::Formula;
using eqtest::Item;

TEST(Layout, EmptyFormulaHasNoSize)
{
    CRootNode root;
    // The indents are set on purpose: an empty formula has to report zero in both directions and
    // not 5 by 5.
    root.setLeftIndent(5);
    root.setTopIndent(5);
    EXPECT_EQ(root.GetSize(), SizeQde(0, 0));
    // A root that received a math element without content must behave like one that was never
    // filled.
    root.InsertMathML_Force(L"t", L"<math></math>");
    EXPECT_EQ(root.GetSize(), SizeQde(0, 0));
}

TEST(Layout, IndentsAddToTheSize)
{
    auto f = Formula(L"<math><mi>x</mi></math>");
    // Measuring before the indents are set also checks that a size computed earlier is not
    // returned again after the setters have run.
    const SizeQde bare = f->GetSize();
    EXPECT_GT(bare.width, 0);
    EXPECT_GT(bare.height, 0);
    f->setLeftIndent(1);
    f->setRightIndent(2);
    f->setTopIndent(3);
    f->setBottomIndent(4);
    const SizeQde padded = f->GetSize();
    // Left and right add 1 + 2 = 3 to the width, top and bottom 3 + 4 = 7 to the height. The
    // values differ, so an indent applied in the wrong direction shows: counting top in the width
    // instead of left would add 5.
    EXPECT_NEAR(padded.width, bare.width + 3, 1e-9);
    EXPECT_NEAR(padded.height, bare.height + 7, 1e-9);
}

TEST(Layout, SizeIsInPageUnitsOfTheRegularFontSize)
{
    // A digit of a 12 pt font (16 units) is about half an em wide and two thirds of an em high.
    auto f = Formula(L"<math><mn>0</mn></math>");
    // Half of the 16-unit em is 8 and two thirds are about 10.7. The limits are wide enough to
    // allow for the digit's exact shape but would reject a size given in points or pixels of
    // another scale.
    const SizeQde s = f->GetSize();
    EXPECT_GT(s.width, 6);
    EXPECT_LT(s.width, 10);
    EXPECT_GT(s.height, 9);
    EXPECT_LT(s.height, 14);
}

TEST(Layout, SuperscriptSitsHigherAndSmaller)
{
    auto f = Formula(L"<math><msup><mi>x</mi><mn>2</mn></msup><mn>2</mn></math>");
    CNode* sup = Item(*f, 0);
    // The returned size is not needed here. The call has the formula laid out before the extents
    // of its nodes are read, and the tests below do the same.
    f->GetSize();
    const auto base = ExtentOf(eqtest::Child(sup, 0));
    const auto script = ExtentOf(eqtest::Child(sup, 1));
    const auto plain = ExtentOf(Item(*f, 1));
    // Vertical positions grow downwards, so a smaller baseline value means higher on the page.
    EXPECT_LT(script.baseline, base.baseline);
    EXPECT_LT(script.bottom, base.baseline);
    // The script is compared with the same digit set at regular size after it, so a difference can
    // come only from the script style and not from the shape of the glyph.
    EXPECT_LT(script.bottom - script.top, plain.bottom - plain.top);
    EXPECT_LT(script.right - script.left, plain.right - plain.left);
    EXPECT_GE(script.left, base.right - 1e-9);
}

TEST(Layout, SubscriptSitsLowerAndSuperAndSubDoNotTouch)
{
    auto f = Formula(L"<math><msubsup><mi>x</mi><mi>i</mi><mn>2</mn></msubsup></math>");
    CNode* s = Item(*f, 0);
    f->GetSize();
    // The children stand in markup order: base, subscript, superscript.
    const auto base = ExtentOf(eqtest::Child(s, 0));
    const auto sub = ExtentOf(eqtest::Child(s, 1));
    const auto sup = ExtentOf(eqtest::Child(s, 2));
    EXPECT_GT(sub.baseline, base.baseline);
    EXPECT_LT(sup.baseline, base.baseline);
    // The top of the lower script must lie strictly below the bottom of the upper one; touching
    // would already fail.
    EXPECT_GT(sub.top, sup.bottom);
}

TEST(Layout, FractionNumeratorAboveRuleAboveDenominator)
{
    auto f = Formula(L"<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math>");
    CNode* frac = Item(*f, 0);
    f->GetSize();
    const auto num = ExtentOf(eqtest::Child(frac, 0));
    const auto den = ExtentOf(eqtest::Child(frac, 1));
    const EqNodeLayout& l = *frac->GetLayout();
    // The fraction's own layout holds just the rule. The letters belong to the layouts of its
    // children. The check is fatal because the first item is used next.
    ASSERT_EQ(l.items.size(), 1u);
    const EqPaintItem& rule = l.items[0];
    EXPECT_EQ(rule.kind, EqPaintItem::Rule);
    // The rule's position is relative to the fraction's baseline and left edge, while extents are
    // in the coordinates of the whole formula, so the baseline has to be added before the two can
    // be compared.
    const double ruleTop = ExtentOf(frac).baseline + rule.y;
    EXPECT_LT(num.bottom, ruleTop);
    EXPECT_GT(den.top, ruleTop + rule.h);
    EXPECT_GT(rule.h, 0);
    // The rule lies on the math axis, above the base line, and spans both parts.
    EXPECT_LT(ruleTop + rule.h / 2, ExtentOf(frac).baseline);
    EXPECT_LE(ExtentOf(frac).left + rule.x, std::min(num.left, den.left));
}

TEST(Layout, ZeroLineThicknessDrawsNoRule)
{
    auto f = Formula(L"<math><mfrac linethickness=\"0\"><mi>n</mi><mi>k</mi></mfrac></math>");
    f->GetSize();
    // An empty list means that no rule is painted; numerator and denominator are still there, in
    // the layouts of the children.
    EXPECT_TRUE(Item(*f, 0)->GetLayout()->items.empty());
}

TEST(Layout, StretchyParenthesisGrowsWithItsContent)
{
    auto small = Formula(L"<math><mo>(</mo><mi>x</mi><mo>)</mo></math>");
    auto tall = Formula(
        L"<math><mo>(</mo><mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac><mi>c</mi></mfrac><mo>)</mo></math>");
    small->GetSize();
    tall->GetSize();
    const auto p1 = ExtentOf(Item(*small, 0));
    const auto p2 = ExtentOf(Item(*tall, 0));
    const auto content = ExtentOf(Item(*tall, 1));
    // The fraction nested in the numerator makes the content tall enough that the unstretched
    // glyph could not pass.
    EXPECT_GT(p2.bottom - p2.top, 1.5 * (p1.bottom - p1.top));
    // A fence may fall a little short of its content: around content 50 units high, 45 are enough.
    EXPECT_GE(p2.bottom - p2.top, 0.9 * (content.bottom - content.top));
    // Both fences grow alike.
    const auto close = ExtentOf(Item(*tall, 2));
    EXPECT_NEAR(close.bottom - close.top, p2.bottom - p2.top, 0.5);
}

TEST(Layout, FenceInARowOfItsOwnStretchesToo)
{
    // Each fence is alone in its own container, so there is nothing beside it there to cover. It
    // has to take its height from the outer row, through both the mrow and the mstyle.
    auto f =
        Formula(L"<math><mrow><mo>(</mo></mrow><mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac><mi>c</mi></mfrac>"
                L"<mstyle mathcolor=\"red\"><mo>)</mo></mstyle></math>");
    f->GetSize();
    // The fence is one level deeper than the row's item, hence the extra step to the first child.
    const auto open = ExtentOf(eqtest::Child(Item(*f, 0), 0));
    const auto close = ExtentOf(eqtest::Child(Item(*f, 2), 0));
    const auto content = ExtentOf(Item(*f, 1));
    EXPECT_GE(open.bottom - open.top, 0.9 * (content.bottom - content.top));
    EXPECT_NEAR(close.bottom - close.top, open.bottom - open.top, 0.5);
}

TEST(Layout, SumWithLimitsIsTallerThanWithout)
{
    auto bare = Formula(L"<math><mo>&#x2211;</mo></math>");
    // No display attribute is given, so both formulas are set in display style; the inline case
    // follows in the next test.
    auto limits = Formula(L"<math><munderover><mo>&#x2211;</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow>"
                          L"<mi>n</mi></munderover></math>");
    EXPECT_GT(limits->GetSize().height, bare->GetSize().height + 5);
    // In display style the limits sit above and below the sign.
    CNode* uo = Item(*limits, 0);
    const auto sign = ExtentOf(eqtest::Child(uo, 0));
    const auto under = ExtentOf(eqtest::Child(uo, 1));
    const auto over = ExtentOf(eqtest::Child(uo, 2));
    // Touching is allowed here, overlapping is not.
    EXPECT_GE(under.top, sign.bottom);
    EXPECT_LE(over.bottom, sign.top);
}

TEST(Layout, InlineSumPutsLimitsAsScripts)
{
    auto f = Formula(
        L"<math display=\"inline\"><munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover></math>");
    f->GetSize();
    CNode* uo = Item(*f, 0);
    const auto sign = ExtentOf(eqtest::Child(uo, 0));
    const auto under = ExtentOf(eqtest::Child(uo, 1));
    // Placed as a limit, the i would be centred under the sign. Starting at or after the sign's
    // right edge shows that it was set as a subscript.
    EXPECT_GE(under.left, sign.right - 1e-6);
}

TEST(Layout, DisplaySumIsLargerThanInlineSum)
{
    auto display = Formula(L"<math><mo>&#x2211;</mo></math>");
    auto inl = Formula(L"<math display=\"inline\"><mo>&#x2211;</mo></math>");
    // The same sign differs only in style, and a fifth more height is required so that a rounding
    // difference cannot pass for the larger form.
    EXPECT_GT(display->GetSize().height, inl->GetSize().height * 1.2);
}

TEST(Layout, RadicalCoversItsContent)
{
    auto f = Formula(L"<math><msqrt><mfrac><mn>1</mn><mn>2</mn></mfrac></msqrt></math>");
    f->GetSize();
    CNode* root = Item(*f, 0);
    const auto sq = ExtentOf(root);
    const auto content = ExtentOf(eqtest::Child(root, 0));
    // The bar needs room above the content and the sign needs room to its left, so the content
    // starts lower and further right than the radical as a whole.
    EXPECT_LT(sq.top, content.top);
    EXPECT_GT(content.left, sq.left);
    // A bar and the radical sign's glyphs.
    int rules = 0, glyphs = 0;
    // The conditional picks which counter to raise. Items of any kind other than a rule are
    // counted as glyphs.
    for (const EqPaintItem& it : root->GetLayout()->items)
        (it.kind == EqPaintItem::Rule ? rules : glyphs) += 1;
    EXPECT_EQ(rules, 1);
    // A tall sign may be put together from several pieces, so the number of glyph items is not
    // fixed, while the bar is exactly one rule.
    EXPECT_GE(glyphs, 1);
}

TEST(Layout, RootIndexSitsLeftAndHigh)
{
    auto f = Formula(L"<math><mroot><mi>x</mi><mn>3</mn></mroot></math>");
    f->GetSize();
    CNode* r = Item(*f, 0);
    const auto base = ExtentOf(eqtest::Child(r, 0));
    // The index is the second child in the markup although it is drawn to the left of the base.
    const auto index = ExtentOf(eqtest::Child(r, 1));
    EXPECT_LT(index.right, base.left);
    EXPECT_LT(index.baseline, base.baseline);
}

TEST(Layout, OperatorSpacingFollowsTheDictionary)
{
    auto f = Formula(L"<math><mi>a</mi><mo>=</mo><mi>b</mi></math>");
    f->GetSize();
    const auto a = ExtentOf(Item(*f, 0));
    const auto eq = ExtentOf(Item(*f, 1));
    const auto b = ExtentOf(Item(*f, 2));
    // A thick space (5/18 em of 16 units) on both sides of a relation.
    EXPECT_NEAR(eq.left - a.right, 16.0 * 5 / 18, 0.01);
    // 16 * 5 / 18 is about 4.44 units, measured between the edges of neighbouring extents.
    EXPECT_NEAR(b.left - eq.right, 16.0 * 5 / 18, 0.01);
    // A prefix minus takes no space.
    auto g = Formula(L"<math><mo>-</mo><mi>x</mi></math>");
    g->GetSize();
    // With no operand before it the minus is a prefix. It must start at the very left of the
    // formula, and x must follow it without a gap.
    EXPECT_NEAR(ExtentOf(Item(*g, 0)).left, 0.0, 1e-9);
    EXPECT_NEAR(ExtentOf(Item(*g, 1)).left, ExtentOf(Item(*g, 0)).right, 1e-9);
}

TEST(Layout, MatrixRowsAndColumnsLineUp)
{
    auto f = Formula(L"<math><mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>200</mn></mtd></mtr>"
                     L"<mtr><mtd><mn>30</mn></mtd><mtd><mn>4</mn></mtd></mtr></mtable></math>");
    f->GetSize();
    CNode* t = Item(*f, 0);
    CNode* r0 = eqtest::Child(t, 0);
    CNode* r1 = eqtest::Child(t, 1);
    // The names follow the grid: a and b are the first row, c and d the second.
    const auto a = ExtentOf(eqtest::Child(r0, 0)), b = ExtentOf(eqtest::Child(r0, 1));
    const auto c = ExtentOf(eqtest::Child(r1, 0)), d = ExtentOf(eqtest::Child(r1, 1));
    EXPECT_NEAR(a.baseline, b.baseline, 1e-9);
    EXPECT_GT(c.top, a.bottom);
    // Centred columns.
    EXPECT_NEAR((a.left + a.right) / 2, (c.left + c.right) / 2, 1e-6);
    // The entries in a column differ in width, 1 above 30 and 200 above 4, so equal centres cannot
    // come from aligning the cells left or right.
    EXPECT_NEAR((b.left + b.right) / 2, (d.left + d.right) / 2, 1e-6);
    // The second column starts after the wider entry of the first, which is the 30 in the lower
    // row.
    EXPECT_GT(b.left, std::max(a.right, c.right));
}

TEST(Layout, SingleLetterIdentifiersAreItalicAndNamesUpright)
{
    auto f = Formula(L"<math><mi>x</mi><mi>sin</mi></math>");
    f->GetSize();
    // Using at() makes a missing item throw and fail the test instead of reading past the end.
    const EqPaintItem& x = Item(*f, 0)->GetLayout()->items.at(0);
    const EqPaintItem& sin = Item(*f, 1)->GetLayout()->items.at(0);
    ASSERT_EQ(x.run.glyphs.size(), 1u);
    EXPECT_EQ(sin.run.glyphs.size(), 3u);
    // The italic x is the mathematical italic letter, not the upright one.
    EXPECT_NE(x.run.glyphs[0].id, x.font.GetGlyph(U'x'));
    // U+1D465, the mathematical italic small x, lies beyond 16 bits, so the lookup takes a 32-bit
    // character.
    EXPECT_EQ(x.run.glyphs[0].id, x.font.GetGlyph(U'\U0001D465'));
    EXPECT_EQ(sin.run.glyphs[0].id, sin.font.GetGlyph(U's'));
}

TEST(Layout, MathsizeAndScriptlevelChangeTheSize)
{
    auto normal = Formula(L"<math><mi>M</mi></math>");
    auto big = Formula(L"<math><mstyle mathsize=\"200%\"><mi>M</mi></mstyle></math>");
    auto script = Formula(L"<math><mstyle scriptlevel=\"1\"><mi>M</mi></mstyle></math>");
    const double h = normal->GetSize().height;
    // Five percent of slack is left around the doubled height; a script level must shrink the
    // letter by more than a fifth.
    EXPECT_NEAR(big->GetSize().height, 2 * h, 0.05 * h);
    EXPECT_LT(script->GetSize().height, 0.8 * h);
}

TEST(Layout, PhantomTakesRoomButDrawsNothing)
{
    auto f = Formula(L"<math><mphantom><mi>W</mi></mphantom></math>");
    // The width shows that the hidden letter still takes up its place, and the flag on its layout
    // shows that it is not painted.
    EXPECT_GT(f->GetSize().width, 5);
    EXPECT_TRUE(Item(*f, 0)->GetLayout()->hidden);
}

TEST(Layout, SpaceAndPaddedChangeTheWidth)
{
    auto space = Formula(L"<math><mspace width=\"2em\"/></math>");
    // Two em of 16 units each.
    EXPECT_NEAR(space->GetSize().width, 32, 1e-9);
    auto x = Formula(L"<math><mi>x</mi></math>");
    // The plus sign makes the width an increment: 16 units are added to the natural width of x
    // instead of replacing it.
    auto padded = Formula(L"<math><mpadded width=\"+1em\"><mi>x</mi></mpadded></math>");
    x->GetSize();
    padded->GetSize();
    // Box widths are compared because the size of the whole formula can also contain ink that
    // reaches past a box, which would blur the difference of 16.
    EXPECT_NEAR(Item(*padded, 0)->GetLayout()->box.width, Item(*x, 0)->GetLayout()->box.width + 16, 1e-6);
    // The size of the formula takes in ink that leans out of the boxes.
    EXPECT_GE(x->GetSize().width, Item(*x, 0)->GetLayout()->box.width);
}

TEST(Layout, LayoutFollowsTheStorageSize)
{
    auto f = Formula(L"<math><mi>x</mi></math>");
    const double w = f->GetSize().width;
    EQUARION__GlobalsStorage* s = getProjectGlobalsStorage();
    // The storage is shared by the whole project, so the old value is kept and put back; otherwise
    // later tests would measure at double size. The check in between must stay non-fatal, or a
    // failure would leave the test before the value is restored.
    const double old = s->getSizeOfLevel(EQ_SIZE_REGULAR);
    s->setSizeOfLevel(EQ_SIZE_REGULAR, old * 2);
    EXPECT_NEAR(f->GetSize().width, 2 * w, 0.05 * w);
    s->setSizeOfLevel(EQ_SIZE_REGULAR, old);
    // After the restore the width must return to the first value almost exactly, which also shows
    // that the layout is renewed on the way back and not just when the size grows.
    EXPECT_NEAR(f->GetSize().width, w, 1e-9);
}

} // namespace

namespace {

TEST(Layout, MeasuringContextAroundAnInsertion)
{
    // As a document cell sets its text: a measuring context without device, the text, then the size.
    CRootNode cell;
    cell.setLeftIndent(0.0);
    cell.setTopIndent(0.0);
    cell.setRightIndent(0.0);
    cell.setBottomIndent(0.0);
    // A null engine is a valid measuring context, and inserting text while it is in place must
    // work. The size is asked for after the context has been popped.
    cell.PushQDE(nullptr);
    cell.InsertMathML_Force(L"Zevere Data Record", L"<math><mi>y</mi><mo>=</mo><mn>2</mn></math>");
    cell.PopQDE();
    const SizeQde s = cell.GetSize();
    EXPECT_GT(s.width, 20);
    EXPECT_GT(s.height, 5);
    // The baseline is measured down from the top of the formula, so it has to fall strictly
    // between zero and the height.
    EXPECT_GT(cell.GetBaseline(), 0);
    EXPECT_LT(cell.GetBaseline(), s.height);
    // Popping more than was pushed does nothing.
    cell.PopQDE();
    // The stack is already empty at this point, so the extra pop must leave both the formula and
    // its measured size unchanged.
    EXPECT_EQ(cell.GetSize(), s);
}

} // namespace

namespace {

TEST(Layout, FunctionNamesTakeAThinSpaceBeforeAnArgumentButNotBeforeAParenthesis)
{
    auto spaced = Formula(L"<math><mi>sin</mi><mo>&#x2061;</mo><mi>x</mi></math>");
    auto paren = Formula(L"<math><mi>sin</mi><mo>&#x2061;</mo><mo>(</mo><mi>x</mi><mo>)</mo></math>");
    spaced->GetSize();
    paren->GetSize();
    // Item 1 is the invisible function application sign, so the gap is measured across it, from
    // the name to the argument. It has to come to one thin space in total, 16 / 6 or about 2.67
    // units.
    const double gap = ExtentOf(Item(*spaced, 2)).left - ExtentOf(Item(*spaced, 0)).right;
    EXPECT_NEAR(gap, 16.0 / 6, 0.01);
    // Here item 2 is the opening parenthesis, which must follow the name directly.
    EXPECT_NEAR(ExtentOf(Item(*paren, 2)).left - ExtentOf(Item(*paren, 0)).right, 0.0, 0.01);
}

} // namespace
