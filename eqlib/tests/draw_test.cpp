// Drawing: the calls the engine receives, and the pixels of the image back end. The pictures are also
// written to the build folder (eqlib-pictures/) to be looked at.

#include "support/FormulaTestSupport.h"

#include <qkernel/CQdeImage.h>
#include <qkernel/CQdeRecordingEngine.h>
#include <qkernel/QdeStartup.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using eqtest::Formula;

// The low corner is -DBL_MAX because DBL_MIN is a tiny positive number, about 2.2e-308, and not
// the most negative double. Tests pass this rectangle when no part of a formula may be skipped.
const RectQde kAll(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX);

// The folder is made under QUILTRA_BUILD_DIR, or under the current directory when that variable is
// not set, so the tests also run when started by hand.
std::filesystem::path PictureFolder()
{
    const char* build = std::getenv("QUILTRA_BUILD_DIR");
    std::filesystem::path dir = build ? std::filesystem::path(build) : std::filesystem::current_path();
    dir /= "eqlib-pictures";
    // A folder that already exists is no error here, so each picture can ask for the path again. A
    // real failure throws and fails the running test.
    std::filesystem::create_directories(dir);
    return dir;
}

// Bounding box and number of dark pixels. The edges are inclusive pixel indices, so right - left
// is one less than the width in pixels: ink in columns 20 to 29 gives 9.
struct Ink
{
    // The box starts inside out so that the first dark pixel sets all four edges through min and
    // max. If none is found it stays that way, with left at 2^30 and right at -1, and such a box
    // passes the "not outside" checks; callers must therefore test count as well.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long count = 0;
};

Ink InkOf(const CQdeImage& image)
{
    Ink ink;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            // Only the sum of the three colour bytes matters below, so their order has no effect,
            // and the top byte is ignored.
            const DWORD p = image.GetPixel(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // A pixel is ink when its channels average below 160, a sum under 480. White (765) and
            // a faint grey edge of 200 per channel (600) do not count. Pure blue (255) does, while
            // a pure yellow background (510) does not, so coloured text is measured but a light
            // backdrop is not.
            if (r + g + b < 3 * 160) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
        }
    return ink;
}

// Draws the formula at scale s with its top-left corner at (margin, margin); saves the picture.
Ink Render(CRootNode& f, double s, const char* name, double rotate = 0)
{
    // The size is in formula units; multiplied by s it gives pixels.
    const SizeQde size = f.GetSize();
    const int margin = 20;
    // Room for the longer dimension plus both margins, rounded up. A formula of 60 by 15 units at
    // scale 3 gives 180 + 40 = 220.
    const int side = static_cast<int>(std::ceil(std::max(size.width, size.height) * s)) + 2 * margin;
    // A rotated formula swings about its top-left corner and may land on any side of it, so the
    // image is a square of twice the side with that corner in the middle: 440 by 440 with the
    // origin at (220, 220) in the example above. Without rotation the image is just the formula
    // plus its margins, 220 by 85.
    CQdeImage image(rotate != 0 ? 2 * side : static_cast<int>(size.width * s) + 2 * margin,
                    rotate != 0 ? 2 * side : static_cast<int>(size.height * s) + 2 * margin);
    image.Fill(RGB(255, 255, 255));
    CQfmDrawEngine* qde = CreateQDE(&image);
    EXPECT_NE(qde, nullptr);
    // An ASSERT macro returns without a value and cannot be used in a function that returns Ink.
    // The explicit return avoids using a null engine, and the zero count makes the caller's check
    // fail too.
    if (!qde)
        return Ink();
    qde->SaveState();
    // The translation comes before the scaling so that it counts in pixels: at scale 3 the margin
    // is still 20 and not 60. The bounds in the tests below depend on this.
    qde->Translate(rotate != 0 ? side : margin, rotate != 0 ? side : margin);
    qde->Scale(s, s);
    // The angle is in degrees; 90 is a quarter turn clockwise on the picture.
    qde->Rotate(rotate);
    f.Draw(*qde, PointQde(0, 0), kAll);
    // The saved state is restored, then drawing is ended and the engine deleted, all before the
    // image is saved and scanned. The engine draws into a local image and must not outlive it.
    qde->RestoreState();
    qde->EndDraw();
    DeleteQDE(qde);
    // The file is there to be looked at. The checks work on the pixels in memory, not on the saved
    // picture.
    image.SavePNG((PictureFolder() / name).wstring().c_str());
    return InkOf(image);
}

class Drawing : public ::testing::Test
{
protected:
    // A fatal failure here makes the test framework skip the test body, so no test draws without a
    // started engine. TearDown still runs in that case.
    void SetUp() override { ASSERT_TRUE(StartUpQDE(2)); }
    void TearDown() override { ShutDownQDE(); }
};

TEST_F(Drawing, EmptyFormulaDrawsNothing)
{
    CRootNode root;
    CQdeRecordingEngine qde;
    root.Draw(qde, PointQde(0, 0), kAll);
    // The root was never given any markup, and the list of records must be completely empty: not
    // even a call that changes the engine's state is accepted.
    EXPECT_TRUE(qde.GetRecords().empty());
}

TEST_F(Drawing, GlyphsAndRulesGoToTheEngineAtTheGivenPoint)
{
    auto f = Formula(L"<math><mfrac><mn>1</mn><mn>2</mn></mfrac></math>");
    // Two separate recorders take the same formula, so that the records can be compared pair by
    // pair.
    CQdeRecordingEngine at0, at10;
    f->Draw(at0, PointQde(0, 0), kAll);
    f->Draw(at10, PointQde(10, 20), kAll);
    // These size checks are fatal because the loop below indexes three records in both lists.
    ASSERT_EQ(at0.GetRecords().size(), 3u); // two digits and the rule
    ASSERT_EQ(at10.GetRecords().size(), 3u);
    int runs = 0, rules = 0;
    for (size_t i = 0; i < 3; ++i) {
        const QdeRecord& a = at0.GetRecords()[i];
        const QdeRecord& b = at10.GetRecords()[i];
        // The operations must agree before the arguments are compared, since what an argument
        // means depends on the operation.
        ASSERT_EQ(a.op, b.op);
        // A comparison adds 0 or 1. With three records, two glyph runs and one rectangle leave
        // room for no other operation.
        runs += a.op == "DrawGlyphRun";
        rules += a.op == "FillRect";
        // For glyph runs and rectangles alike the first two arguments are the position, so moving
        // the formula by (10, 20) must shift them by exactly that much.
        EXPECT_NEAR(b.args[0], a.args[0] + 10, 1e-9);
        EXPECT_NEAR(b.args[1], a.args[1] + 20, 1e-9);
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(rules, 1);
    // The formula does not touch the engine's state: the caller's transform stays as it was.
    for (const QdeRecord& r : at0.GetRecords())
        EXPECT_TRUE(r.op != "Translate" && r.op != "Scale" && r.op != "SaveState");
}

TEST_F(Drawing, PartsOutsideTheVisibleRectangleAreSkipped)
{
    // With an em of 16 units the space is 320 units wide, which puts b far to the right of the 50
    // units visible in the second drawing, while a stays within them.
    auto f = Formula(L"<math><mi>a</mi><mspace width=\"20em\"/><mi>b</mi></math>");
    CQdeRecordingEngine all, left;
    f->Draw(all, PointQde(0, 0), kAll);
    f->Draw(left, PointQde(0, 0), RectQde(0, 0, 50, 100));
    EXPECT_EQ(all.GetRecords().size(), 2u);
    EXPECT_EQ(left.GetRecords().size(), 1u);
}

TEST_F(Drawing, TheLargestRectangleClipsNothing)
{
    // Content that reaches left of the origin is still drawn when the caller asks for everything.
    auto f = Formula(L"<math><mspace width=\"-2em\"/><mi>a</mi><mspace width=\"-2em\"/><mi>b</mi></math>");
    CQdeRecordingEngine qde;
    // Read literally, a left edge of DBL_MIN lies just right of zero. The first space starts a at
    // -32, and the second pulls b back by another 32, so both letters lie left of that edge and
    // would be skipped. Callers that pass DBL_MIN as the low bound mean everything, and the
    // drawing code has to honour that.
    f->Draw(qde, PointQde(0, 0), RectQde(DBL_MIN, DBL_MIN, DBL_MAX, DBL_MAX));
    EXPECT_EQ(qde.GetRecords().size(), 2u);
}

TEST_F(Drawing, InkStaysInsideTheSizeAtAnyScale)
{
    auto f = Formula(
        L"<math><mi>x</mi><mo>=</mo><mfrac><mrow><mo>-</mo><mi>b</mi><mo>&#xB1;</mo><msqrt><msup>"
        L"<mi>b</mi><mn>2</mn></msup><mo>-</mo><mn>4</mn><mi>a</mi><mi>c</mi></msqrt></mrow><mrow><mn>2</mn>"
        L"<mi>a</mi></mrow></mfrac></math>");
    const SizeQde size = f->GetSize();
    // Two scales show that ink and measured size grow together, not just that they agree at one
    // unit per pixel.
    for (double s : {1.0, 3.0}) {
        const Ink ink = Render(*f, s, s == 1.0 ? "quadratic-1x.png" : "quadratic-3x.png");
        ASSERT_GT(ink.count, 0);
        // The 20 is the margin used in Render and must change along with it. One pixel of slack
        // covers rounding and smoothed edges.
        EXPECT_GE(ink.left, 20 - 1);
        EXPECT_GE(ink.top, 20 - 1);
        // For a width of 100 units at scale 3, the last dark column may be at most 20 + 300 + 1 =
        // 321.
        EXPECT_LE(ink.right, 20 + size.width * s + 1);
        EXPECT_LE(ink.bottom, 20 + size.height * s + 1);
        // And it fills the box: nothing is drawn much smaller than measured.
        EXPECT_GT(ink.right - ink.left, 0.9 * size.width * s);
        EXPECT_GT(ink.bottom - ink.top, 0.8 * size.height * s);
    }
}

TEST_F(Drawing, RotationTurnsThePicture)
{
    auto f = Formula(L"<math><mi>a</mi><mo>+</mo><mi>b</mi><mo>+</mo><mi>c</mi></math>");
    // The two results are compared by their extents and not by position, because a rotated picture
    // starts from the middle of its image and not from the margin.
    const Ink flat = Render(*f, 3, "rotate-0.png", 0);
    const Ink turned = Render(*f, 3, "rotate-90.png", 90);
    ASSERT_GT(flat.count, 0);
    ASSERT_GT(turned.count, 0);
    // A wide formula turned a quarter turn clockwise becomes tall.
    EXPECT_GT(flat.right - flat.left, 2 * (flat.bottom - flat.top));
    EXPECT_GT(turned.bottom - turned.top, 2 * (turned.right - turned.left));
    // The turned height may differ from the flat width by three pixels, as the edges of the glyphs
    // fall differently on the pixel grid.
    EXPECT_NEAR(turned.bottom - turned.top, flat.right - flat.left, 3);
}

TEST_F(Drawing, SchoolFormulasToPictures)
{
    // To add a case, give a file name and its markup; the loop below applies the same checks to
    // it. Names must differ, or one picture overwrites another.
    const struct
    {
        const char* name;
        const wchar_t* mathml;
    } cases[] = {
        {"sum.png",
         L"<math><munderover><mo>&#x2211;</mo><mrow><mi>k</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi>"
         L"</munderover><msup><mi>k</mi><mn>2</mn></msup><mo>=</mo><mfrac><mrow><mi>n</mi><mo>(</mo><mi>n</"
         L"mi>"
         L"<mo>+</mo><mn>1</mn><mo>)</mo><mo>(</mo><mn>2</mn><mi>n</mi><mo>+</mo><mn>1</mn><mo>)</mo></mrow>"
         L"<mn>6</mn></mfrac></math>"},
        {"integral.png",
         L"<math><msubsup><mo>&#x222B;</mo><mn>0</mn><mi>&#x3C0;</mi></msubsup><mi>sin</mi><mo>&#x2061;"
         L"</mo><mi>x</mi><mo>&#x2009;</mo><mi>d</mi><mi>x</mi><mo>=</mo><mn>2</mn></math>"},
        {"matrix.png",
         L"<math><mi>A</mi><mo>=</mo><mrow><mo>(</mo><mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>2</mn>"
         L"</mtd><mtd><mn>3</mn></mtd></mtr><mtr><mtd><mn>4</mn></mtd><mtd><mn>5</mn></mtd><mtd><mn>6</mn>"
         L"</mtd></mtr><mtr><mtd><mn>7</mn></mtd><mtd><mn>8</mn></mtd><mtd><mn>9</mn></mtd></mtr></mtable>"
         L"<mo>)</mo></mrow></math>"},
        {"fractions.png",
         L"<math><mfrac><mrow><msup><mi>x</mi><mn>2</mn></msup><mo>-</mo><mn>1</mn></mrow><mrow><mi>x</mi>"
         L"<mo>+</mo><mn>1</mn></mrow></mfrac><mo>=</mo><mi>x</mi><mo>-</mo><mn>1</mn><mo>,</mo><mspace "
         L"width=\"1em\"/><mroot><mn>27</mn><mn>3</mn></mroot><mo>=</mo><mn>3</mn></math>"},
        {"limits.png",
         L"<math><munder><mi>lim</mi><mrow><mi>x</mi><mo>&#x2192;</mo><mn>0</mn></mrow></munder><mfrac>"
         L"<mrow><mi>sin</mi><mi>x</mi></mrow><mi>x</mi></mfrac><mo>=</mo><mn>1</mn><mspace width=\"1em\"/>"
         L"<mover><mi>v</mi><mo>&#x2192;</mo></mover><mo>,</mo><mover><mrow><mi>A</mi><mi>B</mi></mrow>"
         L"<mo>&#xAF;</mo></mover><mo>,</mo><mover><mi>x</mi><mo>^</mo></mover></math>"},
        {"fences.png",
         L"<math><mrow><mo>[</mo><mrow><mo>(</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo>)</mo></mrow>"
         L"<mo>+</mo><mrow><mo>{</mo><mfrac><mfrac><mn>1</mn><mn>2</mn></mfrac><mn>3</mn></mfrac><mo>}</mo>"
         L"</mrow><mo>]</mo></mrow><mo>=</mo><mrow><mo>|</mo><mi>x</mi><mo>|</mo></mrow><menclose "
         L"notation=\"box\"><mn>7</mn></menclose><merror><mtext>?</mtext></merror></math>"},
    };
    for (const auto& c : cases) {
        auto f = Formula(c.mathml);
        const SizeQde size = f->GetSize();
        const Ink ink = Render(*f, 4, c.name);
        // A blank picture would pass the four bounds below, so this count is what catches it. The
        // checks are not fatal, so the remaining pictures are still drawn and written after a
        // failure.
        EXPECT_GT(ink.count, 100) << c.name;
        // Nothing is drawn outside the size the formula reports.
        EXPECT_GE(ink.left, 20 - 2) << c.name;
        EXPECT_GE(ink.top, 20 - 2) << c.name;
        // At scale 4 the two pixels of slack are half a formula unit. A width of 50 units allows
        // ink up to column 20 + 200 + 2 = 222.
        EXPECT_LE(ink.right, 20 + size.width * 4 + 2) << c.name;
        EXPECT_LE(ink.bottom, 20 + size.height * 4 + 2) << c.name;
    }
}

TEST_F(Drawing, MoreElementFamiliesToPictures)
{
    // The file names must also differ from those of the previous test, since both write to the
    // same folder.
    const struct
    {
        const char* name;
        const wchar_t* mathml;
    } cases[] = {
        {"scripts.png",
         L"<math><mmultiscripts><mi>C</mi><mi>k</mi><none/><mprescripts/><mi>n</mi><none/>"
         L"</mmultiscripts><mo>,</mo><msubsup><mi>x</mi><mi>i</mi><mn>2</mn></msubsup><mo>,</mo><msup><mi>e"
         L"</mi><mrow><mo>-</mo><msup><mi>x</mi><mn>2</mn></msup></mrow></msup><mo>,</mo><msub><mi>a</mi>"
         L"<mrow><mi>n</mi><mo>+</mo><mn>1</mn></mrow></msub><mo>,</mo><msup><mi>f</mi><mo>'</mo></msup>"
         L"</math>"},
        {"enclose.png",
         L"<math><menclose notation='circle'><mi>x</mi></menclose><menclose notation='longdiv'>"
         L"<mn>144</mn></menclose><menclose notation='updiagonalstrike'><mn>5</mn></menclose><menclose "
         L"notation='top bottom'><mi>y</mi></menclose></math>"},
        {"table-lines.png",
         L"<math><mtable frame='solid' columnlines='solid' rowlines='solid' columnalign='right"
         L" left'><mtr><mtd><mi>x</mi></mtd><mtd><mn>1</mn></mtd></mtr><mtr><mtd><mn>10</mn>"
         L"</mtd><mtd><mfrac><mn>1</mn><mn>2</mn></mfrac></mtd></mtr></mtable><mfenced><mi>a</mi><mi>b"
         L"</mi><mi>c</mi></mfenced></math>"},
        {"styles.png",
         L"<math><mstyle mathcolor='blue'><mi>a</mi></mstyle><mo>+</mo><mstyle mathbackground='#ff0'"
         L"><mi>b</mi></mstyle><mo>+</mo><mi mathvariant='double-struck'>R</mi><mo>+</mo><mi "
         L"mathvariant='fraktur'>g</mi><mo>+</mo><mi mathvariant='bold'>v</mi><mo>+</mo><mstyle "
         L"displaystyle='false'><mfrac><mn>1</mn><mn>2</mn></mfrac></mstyle><mo>+</mo><mtext>text</mtext>"
         L"<mo>+</mo><ms>str</ms></math>"},
        {"nested.png",
         L"<math><mn>1</mn><mo>+</mo><mfrac><mn>1</mn><mrow><mn>1</mn><mo>+</mo><mfrac><mn>1</mn><mrow>"
         L"<mn>1</mn><mo>+</mo><mfrac><mn>1</mn><mi>x</mi></mfrac></mrow></mfrac></mrow></mfrac><mo>=</mo>"
         L"<msqrt><mn>1</mn><mo>+</mo><msqrt><mn>1</mn><mo>+</mo><msqrt><mi>x</mi></msqrt></msqrt></msqrt>"
         L"</math>"},
        {"tall.png",
         L"<math><mrow><mo>(</mo><mtable><mtr><mtd><msub><mi>x</mi><mn>1</mn></msub></mtd></"
         L"mtr><mtr><mtd><msub><mi>x</mi><mn>2</mn></msub></mtd></mtr><mtr><mtd><msub><mi>x</mi><mn>3</mn></"
         L"msub></mtd></mtr><mtr><mtd><msub><mi>x</mi><mn>4</mn></msub></mtd></mtr><mtr><mtd><msub><mi>x</"
         L"mi><mn>5</mn></msub></mtd></mtr><mtr><mtd><msub><mi>x</mi><mn>6</mn></msub></mtd></mtr></"
         L"mtable><mo>)</mo></mrow><mrow><mo>{</mo><mtable "
         L"columnalign='left'><mtr><mtd><mn>1</mn></mtd><mtd><mtext>if&#xA0;</mtext><mi>x</mi><mo>&gt;</mo>"
         L"<mn>0</mn></mtd></mtr><mtr><mtd><mn>0</mn></mtd><mtd><mtext>otherwise</mtext></mtd></mtr></mtable>"
         L"</mrow><msqrt><mtable><mtr><mtd><msub><mi>x</mi><mn>1</mn></msub></mtd></"
         L"mtr><mtr><mtd><msub><mi>x</mi><mn>2</mn></msub></mtd></mtr><mtr><mtd><msub><mi>x</mi><mn>3</mn></"
         L"msub></mtd></mtr></mtable></msqrt></math>"},
        {"print-forms.png",
         L"<math><mi>f</mi><mo>(</mo><mi>x</mi><mo>)</mo><mo>=</mo><msup><mi>x</mi><mn>2</mn></msup><mo>,</"
         L"mo>"
         L"<mo>|</mo><mi>x</mi><mo>-</mo><mn>5</mn><mo>|</mo><mo>&lt;</mo><mn>2</mn><mo>,</mo><mo>(</mo><mn>3"
         L"</mn><mo>,</mo><mo>-</mo><mn>4</mn><mo>)</mo><mo>,</mo><mn>50</mn><mo>%</mo><mo>,</mo><mn>3</mn>"
         L"<mo>:</mo><mn>4</mn><mo>,</mo><mn>-4</mn><mo>,</mo><msup><mi>f</mi><mo>&#x2032;</mo></msup>"
         L"</math>"},
        {"print-display.png",
         L"<math><mrow><mo>|</mo><mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>2</mn></mtd></mtr><mtr><mtd><mn>3"
         L"</mn></mtd><mtd><mn>4</mn></mtd></mtr></mtable><mo>|</mo></mrow><mo>=</mo><mo>-</mo><mn>2</mn>"
         L"<mo>,</mo><msubsup><mo>&#x222B;</mo><mn>0</mn><mn>1</mn></msubsup><msup><mi>x</mi><mn>2</mn>"
         L"</msup><mi>d</mi><mi>x</mi><mo>,</mo><mfrac><mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)"
         L"</mo></mrow><mrow><mo>(</mo><mi>c</mi><mo>+</mo><mi>d</mi><mo>)</mo></mrow></mfrac></math>"},
        {"braces.png",
         L"<math><munder><munder><mrow><mi>a</mi><mo>+</mo><mi>b</mi><mo>+</mo><mi>c</mi></mrow><mo>"
         L"&#x23DF;</mo></munder><mn>3</mn></munder><mo>,</mo><mover><mrow><mi>x</mi><mo>+</mo><mi>y</mi>"
         L"</mrow><mo>&#x2192;</mo></mover><mo>,</mo><mrow><mo>&#x230A;</mo><mfrac><mi>n</mi><mn>2</mn>"
         L"</mfrac><mo>&#x230B;</mo></mrow><mo>,</mo><mrow><mo>&#x2016;</mo><mi>v</mi><mo>&#x2016;</mo>"
         L"</mrow></math>"},
    };
    for (const auto& c : cases) {
        auto f = Formula(c.mathml);
        const SizeQde size = f->GetSize();
        const Ink ink = Render(*f, 4, c.name);
        // The threshold counts dark pixels after the cut made in InkOf, so the yellow background
        // in the styles case adds nothing to it.
        EXPECT_GT(ink.count, 100) << c.name;
        // Nothing is drawn outside the size the formula reports.
        EXPECT_GE(ink.left, 20 - 2) << c.name;
        EXPECT_GE(ink.top, 20 - 2) << c.name;
        EXPECT_LE(ink.right, 20 + size.width * 4 + 2) << c.name;
        // This bound also covers parts that are not text, such as the table frame, the strokes of
        // enclosures and stretched braces: the measured size has to include them.
        EXPECT_LE(ink.bottom, 20 + size.height * 4 + 2) << c.name;
    }
}

} // namespace
