// Fonts through the text back end: family fallback, shaping, ink boxes, the MATH table and drawing.

#include <qkernel/CQdeFont.h>
#include <qkernel/CQdeImage.h>
#include <qkernel/QdeStartup.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class FontGlyph : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(StartUpQDE(2)); }
    void TearDown() override { ShutDownQDE(); }
};

TEST_F(FontGlyph, InstalledFamilyIsUsedAsItIs)
{
    const CQdeFont font(QdeFontSpec{L"Liberation Sans", 20.0, 400, false});
    ASSERT_TRUE(font.IsValid());
    EXPECT_EQ(font.GetFamily(), L"Liberation Sans");
    EXPECT_EQ(font.GetSize(), 20.0);
    EXPECT_GT(font.GetAscent(), 10.0);
    EXPECT_LT(font.GetAscent(), 20.0);
    EXPECT_GT(font.GetDescent(), 0.0);
    EXPECT_GT(font.GetXHeight(), 5.0);
    EXPECT_LT(font.GetXHeight(), font.GetAscent());
}

TEST_F(FontGlyph, MissingFamiliesFallBackByKind)
{
    struct Case
    {
        const wchar_t* asked;
        const wchar_t* got;
    };
    const Case cases[] = {
        {L"Times New Roman", L"Liberation Serif"}, {L"Arial", L"Liberation Sans"},
        {L"Courier New", L"Liberation Mono"},      {L"Cambria Math", L"TeX Gyre Termes Math"},
        {L"No Such Family", L"Liberation Sans"},   {L"", L"Liberation Sans"},
    };
    for (const Case& c : cases) {
        const CQdeFont font(QdeFontSpec{c.asked, 12.0, 400, false});
        ASSERT_TRUE(font.IsValid()) << c.asked;
        EXPECT_EQ(font.GetFamily(), c.got) << c.asked;
    }
}

TEST_F(FontGlyph, ShapedRunHasAdvancesAndInkBoxes)
{
    const CQdeFont font(QdeFontSpec{L"Liberation Sans", 100.0, 400, false});
    const QdeGlyphRun run = font.Shape(L"Hxy");
    ASSERT_EQ(run.glyphs.size(), 3u);
    EXPECT_FALSE(run.missing);
    double sum = 0;
    for (size_t i = 0; i < run.glyphs.size(); ++i) {
        const QdeGlyph& g = run.glyphs[i];
        EXPECT_GT(g.advance, 0.0);
        EXPECT_NEAR(g.x, sum, 1e-9);
        EXPECT_EQ(g.cluster, i);
        EXPECT_GT(font.GetGlyphInkBox(g.id).Width(), 0.0);
        EXPECT_GT(font.GetGlyphInkBox(g.id).Height(), 0.0);
        sum += g.advance;
    }
    EXPECT_NEAR(run.advance, sum, 1e-9);
    const RectQde h = font.GetGlyphInkBox(run.glyphs[0].id);
    const RectQde y = font.GetGlyphInkBox(run.glyphs[2].id);
    EXPECT_NEAR(h.bottom, 0.0, 0.5); // H sits on the base line
    EXPECT_NEAR(h.top, -68.8, 2.0);  // cap height of the face, above the line
    EXPECT_GT(y.bottom, 15.0);       // y descends below it
    // The run's ink is the union of its glyphs' boxes at their places.
    EXPECT_NEAR(run.ink.left, std::min(h.left, run.glyphs[1].x + font.GetGlyphInkBox(run.glyphs[1].id).left),
                1e-9);
    EXPECT_NEAR(run.ink.right, run.glyphs[2].x + y.right, 1e-9);
    EXPECT_NEAR(run.ink.top, h.top, 1e-9);
    EXPECT_NEAR(run.ink.bottom, y.bottom, 1e-9);
}

TEST_F(FontGlyph, ALongTextIsShapedAsAWholeAndQuickly)
{
    // Words repeated: every copy gives the glyphs of one copy, at its place along the line, whether
    // the text is shaped at once or in parts.
    struct Case
    {
        const char* what;
        std::wstring unit;
    };
    const Case cases[] = {
        {"words with kerning and ligatures", L"Office AVA To affine. "},
        {"kerning everywhere, no space", L"AV"},
    };
    const CQdeFont font(QdeFontSpec{L"Liberation Sans", 20.0, 400, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int copies = 20000 / int(c.unit.size()) + 1;
        std::wstring text;
        for (int i = 0; i < copies; ++i)
            text += c.unit;
        // Shaped with one more copy on each side, so that the middle copy has the neighbours it has in
        // the long text.
        const QdeGlyphRun three = font.Shape(c.unit + c.unit + c.unit);
        ASSERT_EQ(three.glyphs.size() % 3, 0u);
        const std::size_t per = three.glyphs.size() / 3;
        const QdeGlyph* middle = &three.glyphs[per];
        const double unitAdvance = three.glyphs[2 * per].x - middle[0].x;

        const QdeGlyphRun run = font.Shape(text);
        ASSERT_EQ(run.glyphs.size(), per * copies);
        for (int copy = 1; copy + 1 < copies; ++copy)
            for (std::size_t i = 0; i < per; ++i) {
                const QdeGlyph& g = run.glyphs[copy * per + i];
                ASSERT_EQ(g.id, middle[i].id) << copy << " " << i;
                ASSERT_EQ(g.cluster, middle[i].cluster - c.unit.size() + copy * c.unit.size());
                ASSERT_NEAR(g.advance, middle[i].advance, 1e-9) << copy << " " << i;
                ASSERT_NEAR(g.x - run.glyphs[copy * per].x, middle[i].x - middle[0].x, 1e-6);
            }
        EXPECT_NEAR(run.glyphs[per].x, unitAdvance, 1e-6);
        // The run's advance reaches past its last glyph, its ink to the last inked one (both units
        // end in an inked glyph or one space).
        const QdeGlyph& last = run.glyphs.back();
        EXPECT_NEAR(run.advance, last.x + last.advance, 1e-6);
        EXPECT_GT(run.ink.right, run.glyphs[run.glyphs.size() - 2].x);
        EXPECT_LE(run.ink.left, 1.0);
        EXPECT_LT(run.ink.top, -10.0);
    }

    // Two million characters of the formula font come back whole, one glyph a character (how fast is
    // the long-text benchmark's).
    const CQdeFont math(QdeFontSpec{L"TeX Gyre Termes Math", 20.0, 400, false});
    std::wstring text;
    while (text.size() < 2000000)
        text += L"Quiltra puzzles ";
    const QdeGlyphRun run = math.Shape(text);
    EXPECT_EQ(run.glyphs.size(), text.size());
}

TEST_F(FontGlyph, MetricsScaleWithTheSize)
{
    const CQdeFont small(QdeFontSpec{L"DejaVu Serif", 10.0, 400, false});
    const CQdeFont large = small.WithSize(30.0);
    EXPECT_NEAR(large.Shape(L"Quilt").advance, 3 * small.Shape(L"Quilt").advance, 1e-9);
    EXPECT_NEAR(large.GetAscent(), 3 * small.GetAscent(), 1e-9);
    EXPECT_FALSE(small.WithSize(-1).IsValid());
}

TEST_F(FontGlyph, WeightAndSlantPickTheirFaces)
{
    const CQdeFont regular(QdeFontSpec{L"Liberation Serif", 50.0, 400, false});
    const CQdeFont bold(QdeFontSpec{L"Liberation Serif", 50.0, 700, false});
    const CQdeFont italic(QdeFontSpec{L"Liberation Serif", 50.0, 400, true});
    const unsigned m = regular.GetGlyph(U'm');
    ASSERT_NE(m, 0u);
    EXPECT_NE(bold.Shape(L"m").advance, regular.Shape(L"m").advance);
    EXPECT_NE(italic.Shape(L"m").advance, regular.Shape(L"m").advance);
    EXPECT_TRUE(italic.IsItalic());
    EXPECT_EQ(bold.GetWeight(), 700);
}

TEST_F(FontGlyph, CharacterWithoutGlyphIsMarked)
{
    const CQdeFont font(QdeFontSpec{L"Liberation Sans", 12.0, 400, false});
    EXPECT_EQ(font.GetGlyph(U'\U0001D453'), 0u); // no math italic letters in a text face
    EXPECT_TRUE(font.Shape(L"a\U0001D453").missing);
    EXPECT_TRUE(font.Shape(L"").glyphs.empty());
}

TEST_F(FontGlyph, FeaturesChangeShaping)
{
    const CQdeFont font(QdeFontSpec{L"DejaVu Sans", 40.0, 400, false});
    // The fi ligature is one glyph unless ligatures are switched off.
    EXPECT_EQ(font.Shape(L"ffi").glyphs.size(), 1u);
    EXPECT_EQ(font.Shape(L"ffi", L"-liga, nonsense").glyphs.size(), 3u);
}

class MathFont : public FontGlyph, public ::testing::WithParamInterface<const wchar_t*>
{
};

TEST_P(MathFont, HasItsConstants)
{
    const CQdeFont font(QdeFontSpec{GetParam(), 1000.0, 400, false});
    ASSERT_EQ(font.GetFamily(), GetParam());
    ASSERT_TRUE(font.HasMathTable());
    EXPECT_GT(font.GetMathConstant(QdeMathConstant::AxisHeight), 100.0);
    EXPECT_LT(font.GetMathConstant(QdeMathConstant::AxisHeight), 400.0);
    EXPECT_GT(font.GetMathConstant(QdeMathConstant::FractionRuleThickness), 10.0);
    // Per-cent constants are not scaled with the size.
    const double scriptDown = font.GetMathConstant(QdeMathConstant::ScriptPercentScaleDown);
    EXPECT_GE(scriptDown, 50.0);
    EXPECT_LE(scriptDown, 90.0);
    EXPECT_EQ(font.WithSize(10).GetMathConstant(QdeMathConstant::ScriptPercentScaleDown), scriptDown);
    EXPECT_NEAR(font.WithSize(10).GetMathConstant(QdeMathConstant::AxisHeight),
                font.GetMathConstant(QdeMathConstant::AxisHeight) / 100, 1e-9);

    double byName = 0;
    EXPECT_TRUE(font.GetMathConstant(L"FractionRuleThickness", byName));
    EXPECT_EQ(byName, font.GetMathConstant(QdeMathConstant::FractionRuleThickness));
    EXPECT_FALSE(font.GetMathConstant(L"NoSuchConstant", byName));
}

TEST_P(MathFont, StretchyParenthesisHasVariantsAndAnAssembly)
{
    const CQdeFont font(QdeFontSpec{GetParam(), 1000.0, 400, false});
    const unsigned paren = font.GetGlyph(U'(');
    ASSERT_NE(paren, 0u);
    const std::vector<QdeGlyphVariant> variants = font.GetGlyphVariants(paren, QdeStretch::Vertical);
    ASSERT_GE(variants.size(), 3u);
    for (size_t i = 1; i < variants.size(); ++i)
        EXPECT_GT(variants[i].advance, variants[i - 1].advance);
    QdeGlyphAssembly assembly;
    ASSERT_TRUE(font.GetGlyphAssembly(paren, QdeStretch::Vertical, assembly));
    ASSERT_GE(assembly.parts.size(), 2u);
    bool extender = false;
    for (const QdeGlyphPart& part : assembly.parts) {
        EXPECT_GT(part.fullAdvance, 0.0);
        extender = extender || part.extender;
    }
    EXPECT_TRUE(extender);
    EXPECT_FALSE(font.GetGlyphAssembly(paren, QdeStretch::Horizontal, assembly));
    EXPECT_GT(font.GetMinConnectorOverlap(QdeStretch::Vertical), 0.0);

    // A wide accent stretches the other way.
    const unsigned brace = font.GetGlyph(U'\u23DE');
    ASSERT_NE(brace, 0u);
    EXPECT_FALSE(font.GetGlyphVariants(brace, QdeStretch::Horizontal).empty());
    EXPECT_TRUE(font.GetGlyphVariants(brace, QdeStretch::Vertical).empty());
}

TEST_P(MathFont, ItalicCorrectionAndAccentAttachment)
{
    const CQdeFont font(QdeFontSpec{GetParam(), 1000.0, 400, false});
    // Italic letters and the large integral carry italic corrections.
    double most = 0;
    for (char32_t ch : {U'\U0001D453', U'\U0001D449', U'\u222B'}) {
        const unsigned g = font.GetGlyph(ch);
        ASSERT_NE(g, 0u);
        most = std::max(most, font.GetItalicCorrection(g));
        for (const QdeGlyphVariant& v : font.GetGlyphVariants(g, QdeStretch::Vertical))
            most = std::max(most, font.GetItalicCorrection(v.glyph));
    }
    EXPECT_GT(most, 0.0);
    const unsigned a = font.GetGlyph(U'\U0001D44E'); // mathematical italic a
    const double attach = font.GetTopAccentAttachment(a);
    EXPECT_GT(attach, 0.0);
    EXPECT_LT(attach, font.GetGlyphAdvance(a));
}

INSTANTIATE_TEST_SUITE_P(Installed, MathFont,
                         ::testing::Values(L"TeX Gyre Termes Math", L"DejaVu Math TeX Gyre"));

TEST_F(FontGlyph, TextFaceHasNoMathTable)
{
    const CQdeFont font(QdeFontSpec{L"Liberation Sans", 1000.0, 400, false});
    EXPECT_FALSE(font.HasMathTable());
    EXPECT_EQ(font.GetMathConstant(QdeMathConstant::AxisHeight), 0.0);
    EXPECT_TRUE(font.GetGlyphVariants(font.GetGlyph(U'('), QdeStretch::Vertical).empty());
    double v;
    EXPECT_FALSE(font.GetMathConstant(L"AxisHeight", v));
}

TEST(MathConstantNames, EveryConstantHasItsName)
{
    for (int i = 0; i < static_cast<int>(QdeMathConstant::Count); ++i) {
        const auto c = static_cast<QdeMathConstant>(i);
        const std::wstring_view name = QdeMathConstantName(c);
        ASSERT_FALSE(name.empty()) << i;
        QdeMathConstant back;
        ASSERT_TRUE(QdeMathConstantFromName(name, back));
        EXPECT_EQ(back, c);
    }
    EXPECT_EQ(QdeMathConstantName(QdeMathConstant::AxisHeight), L"AxisHeight");
    EXPECT_EQ(QdeMathConstantName(QdeMathConstant::RadicalDegreeBottomRaisePercent),
              L"RadicalDegreeBottomRaisePercent");
    EXPECT_TRUE(QdeMathConstantName(QdeMathConstant::Count).empty());
}

// Dark pixels of the image inside and outside a box.
void CountInk(const CQdeImage& img, const RectQde& box, int& inside, int& outside)
{
    inside = outside = 0;
    for (int y = 0; y < img.GetHeight(); ++y) {
        for (int x = 0; x < img.GetWidth(); ++x) {
            if ((img.GetPixel(x, y) & 0xFF) > 128)
                continue;
            const bool in = x + 1 >= box.left && x <= box.right && y + 1 >= box.top && y <= box.bottom;
            (in ? inside : outside)++;
        }
    }
}

TEST_F(FontGlyph, GlyphRunIsDrawnWithinItsInkBox)
{
    CQdeImage img(200, 120);
    CQfmDrawEngine* qde = CreateQDE(&img);
    const CQdeFont font(QdeFontSpec{L"Liberation Sans", 60.0, 400, false});
    const QdeGlyphRun run = font.Shape(L"Hg");
    qde->DrawGlyphRun(font, run, 20, 80, 0x000000);
    DeleteQDE(qde);
    int inside, outside;
    CountInk(img, RectQde(run.ink.left + 20, run.ink.top + 80, run.ink.right + 20, run.ink.bottom + 80),
             inside, outside);
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
    // The stems of the H are solid.
    EXPECT_LT(img.GetPixel(static_cast<int>(20 + font.GetGlyphInkBox(run.glyphs[0].id).left + 3), 60) & 0xFF,
              64u);
}

TEST_F(FontGlyph, GlyphRunFollowsRotationAndScale)
{
    CQdeImage img(200, 200);
    CQfmDrawEngine* qde = CreateQDE(&img);
    const CQdeFont font(QdeFontSpec{L"DejaVu Math TeX Gyre", 20.0, 400, false});
    const QdeGlyphRun run = font.Shape(L"\u2211"); // summation sign
    qde->Translate(100, 100);
    qde->Rotate(90);
    qde->Scale(2, 2);
    qde->DrawGlyphRun(font, run, 0, 0, 0x000000);
    DeleteQDE(qde);
    // Turned a quarter clockwise: (x, y) lands on (100 - 2y, 100 + 2x).
    const RectQde& ink = run.ink;
    const RectQde turned(100 - 2 * ink.bottom, 100 + 2 * ink.left, 100 - 2 * ink.top, 100 + 2 * ink.right);
    int inside, outside;
    CountInk(img, turned, inside, outside);
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

// The image of a run drawn with the page straight (glyphs rasterised once and copied) and with it
// slanted by a hair too little to see (each outline filled).
void DrawRunBothWays(const CQdeFont& font, const QdeGlyphRun& run, CQdeImage& straight, CQdeImage& slanted)
{
    for (CQdeImage* img : {&straight, &slanted}) {
        img->Fill(0xFFFFFF);
        CQfmDrawEngine* qde = CreateQDE(img);
        ASSERT_NE(qde, nullptr);
        if (img == &slanted)
            qde->Transform(MatrixQde(1, 1e-9, 0, 1, 0, 0));
        qde->Scale(1.5, 1.5);
        qde->DrawGlyphRun(font, run, 10.3, 40.6, 0x000000);
        DeleteQDE(qde);
    }
}

TEST_F(FontGlyph, CopiedGlyphsLookAsTheFilledOutlines)
{
    const CQdeFont font(QdeFontSpec{L"TeX Gyre Termes Math", 24.0, 400, false});
    // Letters repeat at many positions between pixels.
    const QdeGlyphRun run = font.Shape(L"aaaa xxxx (a + b) = c; Hgfi Hgfi 0123456789");
    CQdeImage straight(800, 80), slanted(800, 80);
    DrawRunBothWays(font, run, straight, slanted);
    long darkStraight = 0, darkSlanted = 0, far = 0;
    for (int y = 0; y < straight.GetHeight(); ++y)
        for (int x = 0; x < straight.GetWidth(); ++x) {
            const int a = 255 - static_cast<int>(straight.GetPixel(x, y) & 0xFF);
            const int b = 255 - static_cast<int>(slanted.GetPixel(x, y) & 0xFF);
            darkStraight += a;
            darkSlanted += b;
            // A glyph lands within a quarter of a pixel of where its outline would.
            far += std::abs(a - b) > 96;
        }
    ASSERT_GT(darkSlanted, 255 * 1000);
    EXPECT_NEAR(static_cast<double>(darkStraight), static_cast<double>(darkSlanted), 0.02 * darkSlanted);
    EXPECT_LT(far, 20);
}

TEST_F(FontGlyph, ScriptFormsOfAMathFont)
{
    const CQdeFont font(QdeFontSpec{L"TeX Gyre Termes Math", 20.0, 400, false});
    ASSERT_TRUE(font.HasMathTable());
    // The prime and the digits have forms of their own for scripts, the prime a larger one that the
    // script size brings back to the size of the text prime.
    for (const wchar_t* text : {L"\u2032", L"2"}) {
        const QdeGlyphRun plain = font.Shape(text);
        const QdeGlyphRun script = font.Shape(text, L"ssty=1");
        ASSERT_EQ(plain.glyphs.size(), 1u);
        ASSERT_EQ(script.glyphs.size(), 1u);
        EXPECT_NE(script.glyphs[0].id, plain.glyphs[0].id) << static_cast<unsigned>(text[0]);
    }
    const QdeGlyphRun prime = font.Shape(L"\u2032");
    const QdeGlyphRun scriptPrime = font.Shape(L"\u2032", L"ssty=1");
    EXPECT_GT(scriptPrime.ink.Height(), 1.2 * prime.ink.Height());
}

} // namespace
