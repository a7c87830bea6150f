// What print typesetting gives, checked on the laid-out boxes: the size of fences and large operators,
// the forms and spacing of operators, minus signs and primes. The regular size is 16 units, so an em
// is 16.

#include "support/FormulaTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eqtest::Child;
using eqtest::ExtentOf;
using eqtest::Formula;
using eqtest::Item;

constexpr double kEm = 16.0;

// A node reached from the first line by child indices.
CNode* At(CRootNode& root, const std::vector<long>& path)
{
    CNode* n = root.GetFirstChild();
    for (long i : path)
        n = Child(n, i);
    return n;
}

const EqPaintItem& FirstGlyphs(const CNode* node)
{
    for (const EqPaintItem& it : node->GetLayout()->items)
        if (it.kind == EqPaintItem::Glyphs && !it.run.glyphs.empty())
            return it;
    static const EqPaintItem none;
    ADD_FAILURE() << "no glyphs";
    return none;
}

double Height(const CNode* node)
{
    const auto e = ExtentOf(node);
    return e.bottom - e.top;
}

// Space between two neighbours of a row, in em.
double Gap(const CNode* left, const CNode* right)
{
    return (ExtentOf(right).left - ExtentOf(left).right) / kEm;
}

TEST(PrintLayout, FencesKeepTheirOwnSizeAroundContentTheyCover)
{
    // Parentheses whose content their unstretched glyph covers, as print covers it, stay unstretched,
    // whatever else stands in the row; those around taller content grow.
    const struct
    {
        const wchar_t* mathml;
        std::vector<std::vector<long>> fences;
        bool grown;
    } cases[] = {
        {L"<math><mi>f</mi><mo>(</mo><mi>x</mi><mo>)</mo></math>", {{1}, {3}}, false},
        {L"<math><mi>f</mi><mo>(</mo><mi>x</mi><mo>)</mo><mo>=</mo><msup><mi>x</mi><mn>2</mn></msup>"
         L"<mo>+</mo><mfrac><mn>1</mn><mn>2</mn></mfrac></math>",
         {{1}, {3}},
         false},
        {L"<math><mfrac><mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></mrow><mrow><mo>(</mo>"
         L"<mi>c</mi><mo>+</mo><mi>d</mi><mo>)</mo></mrow></mfrac></math>",
         {{0, 0, 0}, {0, 0, 4}, {0, 1, 0}, {0, 1, 4}},
         false},
        {L"<math><mo>(</mo><mn>3</mn><mo>,</mo><mo>-</mo><mn>4</mn><mo>)</mo></math>", {{0}, {5}}, false},
        {L"<math><mo>(</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo>)</mo></math>", {{0}, {2}}, true},
    };
    for (const auto& c : cases) {
        auto f = Formula(c.mathml);
        f->GetSize();
        for (const auto& path : c.fences) {
            CNode* fence = At(*f, path);
            ASSERT_NE(fence, nullptr);
            const EqPaintItem& g = FirstGlyphs(fence);
            const auto* mo = static_cast<const CTokenNode*>(fence);
            const unsigned base = g.font.GetGlyph(static_cast<char32_t>(mo->GetText()[0]));
            EXPECT_EQ(g.run.glyphs[0].id != base, c.grown) << eqtest::Text(*f).size();
        }
        // The fences of one row are alike.
        const double h0 = Height(At(*f, *c.fences.begin()));
        for (const auto& path : c.fences)
            EXPECT_NEAR(Height(At(*f, path)), h0, 1e-9);
    }
}

TEST(PrintLayout, AGrownFenceIsTheSmallestThatCovers)
{
    // Around a fraction the parenthesis is no shorter than nine tenths of what it must cover, symmetric
    // about the axis, and no taller than needed: the next smaller size would not do.
    auto f = Formula(L"<math><mo>(</mo><mfrac><mrow><mi>a</mi><mo>+</mo><mn>1</mn></mrow><mi>b</mi></mfrac>"
                     L"<mo>)</mo></math>");
    f->GetSize();
    CNode* open = Item(*f, 0);
    const EqBox& content = Item(*f, 1)->GetLayout()->box;
    const EqPaintItem& g = FirstGlyphs(open);
    const double axis = 0.25 * kEm; // the font's axis height
    const double target = 2 * std::max(content.ascent - axis, content.descent + axis);
    EXPECT_GE(Height(open), 0.9 * target);
    const auto variants = g.font.GetGlyphVariants(g.font.GetGlyph(U'('), QdeStretch::Vertical);
    double smaller = 0;
    for (const QdeGlyphVariant& v : variants) {
        const RectQde ink = g.font.GetGlyphInkBox(v.glyph);
        if (ink.Height() < Height(open) - 1e-6)
            smaller = std::max(smaller, ink.Height());
    }
    EXPECT_LT(smaller, 0.901 * target);
}

TEST(PrintLayout, DisplayLargeOperatorsTakeTheirDisplaySize)
{
    // In display style an integral is about twice its text size, other large operators at least the
    // font's display minimum (1.3 em in this font).
    const struct
    {
        const wchar_t* op;
        double least; // of the display height, in text heights
        double most;
    } cases[] = {
        {L"&#x222B;", 1.8, 2.3},
        {L"&#x222E;", 1.8, 2.3},
        {L"&#x2211;", 1.3, 1.6},
        {L"&#x220F;", 1.3, 1.6},
    };
    for (const auto& c : cases) {
        const std::wstring limits =
            std::wstring(L"<msubsup><mo>") + c.op + L"</mo><mn>0</mn><mn>1</mn></msubsup>";
        auto display = Formula(L"<math display=\"block\">" + limits + L"<mi>x</mi></math>");
        auto text = Formula(L"<math display=\"inline\">" + limits + L"<mi>x</mi></math>");
        display->GetSize();
        text->GetSize();
        const double big = Height(At(*display, {0, 0}));
        const double small = Height(At(*text, {0, 0}));
        EXPECT_GE(big / small, c.least) << c.op;
        EXPECT_LE(big / small, c.most) << c.op;
        EXPECT_GE(big, 1.3 * kEm - 1e-6) << c.op;
    }
}

TEST(PrintLayout, BarsPairUpAsFences)
{
    // |x - 5| < 2 and |x| + |y|: each bar hugs its operand, the pairs are fences of equal height, and
    // the operators between take their own spacing.
    auto f =
        Formula(L"<math><mo>|</mo><mi>x</mi><mo>-</mo><mn>5</mn><mo>|</mo><mo>&lt;</mo><mn>2</mn></math>");
    f->GetSize();
    EXPECT_NEAR(Gap(Item(*f, 0), Item(*f, 1)), 0, 1e-9);
    EXPECT_NEAR(Gap(Item(*f, 3), Item(*f, 4)), 0, 1e-9);
    EXPECT_NEAR(Gap(Item(*f, 4), Item(*f, 5)), 5.0 / 18, 1e-6);
    EXPECT_NEAR(Gap(Item(*f, 1), Item(*f, 2)), 4.0 / 18, 1e-6);
    EXPECT_NEAR(Height(Item(*f, 0)), Height(Item(*f, 4)), 1e-9);
    EXPECT_EQ(FirstGlyphs(Item(*f, 0)).run.glyphs[0].id, FirstGlyphs(Item(*f, 4)).run.glyphs[0].id);

    auto g = Formula(L"<math><mo>|</mo><mi>x</mi><mo>|</mo><mo>+</mo><mo>|</mo><mi>x</mi><mo>|</mo></math>");
    g->GetSize();
    EXPECT_NEAR(Gap(Item(*g, 1), Item(*g, 2)), 0, 1e-9);
    EXPECT_NEAR(Gap(Item(*g, 2), Item(*g, 3)), 4.0 / 18, 1e-6);
    EXPECT_NEAR(Gap(Item(*g, 3), Item(*g, 4)), 4.0 / 18, 1e-6);
    EXPECT_NEAR(Gap(Item(*g, 4), Item(*g, 5)), 0, 1e-9);
    for (long i : {2, 4, 6})
        EXPECT_NEAR(Height(Item(*g, i)), Height(Item(*g, 0)), 1e-9) << i;

    // A bar between two operands is a relation (divides), not a fence.
    auto d = Formula(L"<math><mi>a</mi><mo>|</mo><mi>b</mi></math>");
    d->GetSize();
    EXPECT_NEAR(Gap(Item(*d, 0), Item(*d, 1)), 5.0 / 18, 1e-6);
}

TEST(PrintLayout, DeterminantBarsCoverTheirTableAndLeaveItRoom)
{
    auto f = Formula(L"<math><mrow><mo>|</mo><mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>2</mn></mtd></mtr>"
                     L"<mtr><mtd><mn>3</mn></mtd><mtd><mn>4</mn></mtd></mtr></mtable><mo>|</mo></mrow>"
                     L"<mo>=</mo><mo>-</mo><mn>2</mn></math>");
    f->GetSize();
    CNode* open = At(*f, {0, 0});
    CNode* table = At(*f, {0, 1});
    CNode* close = At(*f, {0, 2});
    EXPECT_NEAR(Height(open), Height(close), 1e-9);
    EXPECT_GE(Height(open), 0.9 * Height(table));
    // A thin space on each side between the bars and the columns.
    EXPECT_NEAR(Gap(open, table), 1.0 / 6, 1e-6);
    EXPECT_NEAR(Gap(table, close), 1.0 / 6, 1e-6);
    // And the minus after the relation is a sign.
    EXPECT_NEAR(Gap(Item(*f, 2), Item(*f, 3)), 0, 1e-9);
}

TEST(PrintLayout, OperatorsTakeTheFormTheirPlaceGives)
{
    // Space before and after an operator, in em, as print sets it.
    const struct
    {
        const wchar_t* mathml;
        long op;
        double before;
        double after;
    } cases[] = {
        // A minus that starts an operand is a sign: after a comma, an opening fence or a relation.
        {L"<math><mo>(</mo><mn>3</mn><mo>,</mo><mo>-</mo><mn>4</mn><mo>)</mo></math>", 3, 1.0 / 6, 0},
        {L"<math><mo>(</mo><mo>-</mo><mi>x</mi><mo>)</mo></math>", 1, 0, 0},
        {L"<math><mi>a</mi><mo>=</mo><mo>-</mo><mi>b</mi></math>", 2, 5.0 / 18, 0},
        {L"<math><mi>a</mi><mo>-</mo><mo>-</mo><mi>b</mi></math>", 2, 4.0 / 18, 0},
        {L"<math><mi>a</mi><mo>+</mo><mspace width=\"1em\"/><mo>-</mo><mi>b</mi></math>", 3, 0, 0},
        // Between operands it stays binary.
        {L"<math><mi>a</mi><mo>-</mo><mi>b</mi></math>", 1, 4.0 / 18, 4.0 / 18},
        {L"<math><mo>(</mo><mi>a</mi><mo>)</mo><mo>-</mo><mi>b</mi></math>", 3, 4.0 / 18, 4.0 / 18},
        // A percent sign after a number takes no space before it, wherever it stands.
        {L"<math><mn>50</mn><mo>%</mo><mo>=</mo><mn>0.5</mn></math>", 1, 0, 5.0 / 18},
        {L"<math><mn>50</mn><mo>%</mo><mi>x</mi></math>", 1, 0, 0},
        // A ratio takes the same space on both sides; comma and semicolon hug what precedes them.
        {L"<math><mn>3</mn><mo>:</mo><mn>4</mn></math>", 1, 4.0 / 18, 4.0 / 18},
        {L"<math><mi>a</mi><mo>,</mo><mi>b</mi></math>", 1, 0, 1.0 / 6},
        {L"<math><mi>a</mi><mo>;</mo><mi>b</mi></math>", 1, 0, 1.0 / 6},
    };
    for (const auto& c : cases) {
        auto f = Formula(c.mathml);
        f->GetSize();
        EXPECT_NEAR(Gap(Item(*f, c.op - 1), Item(*f, c.op)), c.before, 1e-6) << eqtest::Text(*f).size();
        EXPECT_NEAR(Gap(Item(*f, c.op), Item(*f, c.op + 1)), c.after, 1e-6) << eqtest::Text(*f).size();
    }
}

TEST(PrintLayout, ANumbersLeadingHyphenIsAMinusSign)
{
    auto f = Formula(L"<math><mn>-4</mn><mn>4-2</mn></math>");
    f->GetSize();
    const EqPaintItem& negative = FirstGlyphs(Item(*f, 0));
    ASSERT_EQ(negative.run.glyphs.size(), 2u);
    EXPECT_EQ(negative.run.glyphs[0].id, negative.font.GetGlyph(U'\x2212'));
    // Only the leading one: inside a number a hyphen is what it is.
    const EqPaintItem& inner = FirstGlyphs(Item(*f, 1));
    ASSERT_EQ(inner.run.glyphs.size(), 3u);
    EXPECT_EQ(inner.run.glyphs[1].id, inner.font.GetGlyph(U'-'));
    // The markup keeps the hyphen.
    EXPECT_NE(eqtest::Text(*f).find(L"<mn>-4</mn>"), std::wstring::npos);
}

TEST(PrintLayout, ScriptsUseTheFontsScriptForms)
{
    // f' as a superscript: the prime of the script style, as large as the prime set after a letter in
    // the text, not a text prime scaled down; digits in scripts take their script forms too.
    auto f = Formula(L"<math><msup><mi>f</mi><mo>&#x2032;</mo></msup><mi>f</mi><mo>&#x2032;</mo>"
                     L"<msup><mi>x</mi><mn>2</mn></msup><mn>2</mn></math>");
    f->GetSize();
    const EqPaintItem& scriptPrime = FirstGlyphs(At(*f, {0, 1}));
    const EqPaintItem& textPrime = FirstGlyphs(Item(*f, 2));
    EXPECT_NE(scriptPrime.run.glyphs[0].id, textPrime.run.glyphs[0].id);
    EXPECT_NEAR(scriptPrime.run.ink.Height(), textPrime.run.ink.Height(), 0.15 * textPrime.run.ink.Height());
    // The script prime reaches about as high as the text one.
    EXPECT_NEAR(ExtentOf(At(*f, {0, 1})).top, ExtentOf(Item(*f, 2)).top, 0.1 * kEm);
    EXPECT_NE(FirstGlyphs(At(*f, {3, 1})).run.glyphs[0].id, FirstGlyphs(Item(*f, 4)).run.glyphs[0].id);
}

} // namespace
