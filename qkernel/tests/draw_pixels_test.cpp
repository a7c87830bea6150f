// Pixels of the antialiased drawing back end on an image: primitives, transforms, clipping and bad input.

#include <qkernel/CQdeImage.h>
#include <qkernel/QdeStartup.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Draws on a 200 by 200 image through the engine and samples single pixels to see where the shapes
// landed. The fixture starts the library, creates image and engine, and takes them down in
// reverse. A test draws, calls Done() to end the drawing, and then compares pixels: exactly where
// a flat colour is expected, with a tolerance where edges are blended. Samples are taken both on
// the shape and where a wrong angle, order or clip would have put it. Tests of bad input count the
// pixels that are not white instead.
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kWhite = 0xFFFFFF;

// A COLORREF keeps red in the low byte while image pixels keep it in the third, so the outer
// channels change places and alpha becomes opaque: 0x0000FF turns into 0xFFFF0000.
DWORD Argb(COLORREF c)
{
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Near a colour, with room for antialiasing at edges.
::testing::AssertionResult Near(const CQdeImage& img, int x, int y, COLORREF expected, int tolerance = 40)
{
    // GetPixel answers 0 outside the image. Alpha is not compared below, so such a read would
    // match black; sample points must stay within 0..199.
    const DWORD got = img.GetPixel(x, y), want = Argb(expected);
    // Blue, green and red are compared separately, and one of them being off by more than the
    // tolerance is enough to fail. A tolerance of 0 demands the exact colour.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = (got >> shift) & 0xFF, b = (want >> shift) & 0xFF;
        if (std::abs(a - b) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is 0x" << std::hex << got << ", want 0x" << want;
    }
    return ::testing::AssertionSuccess();
}

// Counts anything but opaque white, so even a faintly blended pixel is found.
int CountNotWhite(const CQdeImage& img)
{
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            n += img.GetPixel(x, y) != 0xFFFFFFFFu;
    return n;
}

// The image is a member and outlives the engine that draws on it, since TearDown deletes the
// engine before the members are destroyed. The engine also has to go before the library is shut
// down.
class DrawPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartUpQDE(2));
        image = std::make_unique<CQdeImage>(200, 200);
        qde = CreateQDE(image.get());
        ASSERT_NE(qde, nullptr);
    }
    void TearDown() override
    {
        DeleteQDE(qde);
        ShutDownQDE();
    }
    // Ends the drawing so the image is complete.
    const CQdeImage& Done()
    {
        // Drawing calls made after this have no effect, so a test must finish its shapes before it
        // asks for the image.
        qde->EndDraw();
        return *image;
    }

    std::unique_ptr<CQdeImage> image;
    CQfmDrawEngine* qde = nullptr;
    // Four units wide, so a stroke reaches two to either side of its line: a line at y = 100
    // covers 98 to 102.
    const PenQde pen4{kBlack, 0, 4.0};
    const BrushQde red{kRed, 0};
};

TEST_F(DrawPixels, ImageStartsWhiteAndReadsBack)
{
    EXPECT_EQ(image->GetWidth(), 200);
    EXPECT_EQ(image->GetPixel(0, 0), 0xFFFFFFFFu);
    // Reading outside gives 0, which differs from opaque pixels because its alpha is 0 as well.
    EXPECT_EQ(image->GetPixel(-1, 0), 0u);
    EXPECT_EQ(image->GetPixel(200, 0), 0u);
    EXPECT_FALSE(CQdeImage(0, 10).IsValid());
    // That would be 10,000,000,000 pixels, more than a 32-bit count can hold, so the image must
    // refuse the size.
    EXPECT_FALSE(CQdeImage(100000, 100000).IsValid());
}

TEST_F(DrawPixels, Line)
{
    qde->Line(20, 100, 180, 100, &pen4);
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 100, 100, kBlack));
    EXPECT_TRUE(Near(img, 21, 99, kBlack));
    // Row 95 is clear of the stroke's 98 to 102, and x = 10 and 190 are 10 away from the ends,
    // further than a cap of half the pen's width would reach.
    EXPECT_TRUE(Near(img, 100, 95, kWhite, 0));
    EXPECT_TRUE(Near(img, 10, 100, kWhite, 0));
    EXPECT_TRUE(Near(img, 190, 100, kWhite, 0));
}

TEST_F(DrawPixels, FilledAndFramedRectangle)
{
    // The fill covers 50..150 by 60..100. Its edges lie on pixel boundaries, so pixels just inside
    // can be checked exactly.
    qde->FillRect(50, 60, 100, 40, &red);
    qde->FrameRect(20, 20, 160, 160, &pen4);
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 100, 80, kRed, 0));
    EXPECT_TRUE(Near(img, 51, 61, kRed, 0));
    EXPECT_TRUE(Near(img, 148, 98, kRed, 0));
    EXPECT_TRUE(Near(img, 100, 105, kWhite, 0));
    EXPECT_TRUE(Near(img, 45, 80, kWhite, 0));
    EXPECT_TRUE(Near(img, 20, 100, kBlack));  // frame, centred on the edge
    EXPECT_TRUE(Near(img, 100, 179, kBlack)); // bottom edge
    EXPECT_TRUE(Near(img, 30, 30, kWhite, 0));
}

TEST_F(DrawPixels, ArcRunsClockwiseFromItsStart)
{
    // A quarter from east (0 degrees) to south (90), on the circle of radius 50 around (100, 100).
    qde->Arc(50, 50, 100, 100, 0, 90, &pen4);
    const CQdeImage& img = Done();
    // The middle of the quarter is 50 * 0.7071 = 35.36 from the centre on both axes, rounded to
    // 35, so the sample is (135, 135). The y axis points down, which makes growing angles turn
    // clockwise.
    const int d = static_cast<int>(std::lround(50 * std::sqrt(0.5)));
    EXPECT_TRUE(Near(img, 100 + d, 100 + d, kBlack));    // half way, south-east
    EXPECT_TRUE(Near(img, 149, 102, kBlack));            // near the start
    EXPECT_TRUE(Near(img, 102, 149, kBlack));            // near the end
    EXPECT_TRUE(Near(img, 100 + d, 100 - d, kWhite, 0)); // north-east is not on it
    EXPECT_TRUE(Near(img, 50, 100, kWhite, 0));
    EXPECT_TRUE(Near(img, 100, 100, kWhite, 0));
}

TEST_F(DrawPixels, NegativeAnglesRunCounterClockwise)
{
    // Start -90 (north), sweep -90: on to the west, over the north-west quarter.
    qde->Arc(50, 50, 100, 100, -90, -90, &pen4);
    const CQdeImage& img = Done();
    const int d = static_cast<int>(std::lround(50 * std::sqrt(0.5)));
    EXPECT_TRUE(Near(img, 100 - d, 100 - d, kBlack));
    EXPECT_TRUE(Near(img, 100 + d, 100 - d, kWhite, 0));
    EXPECT_TRUE(Near(img, 100 - d, 100 + d, kWhite, 0));
}

TEST_F(DrawPixels, EllipseIsAnOutline)
{
    // Ellipse takes left, top, right and bottom, while Arc above takes a position with width and
    // height.
    qde->Ellipse(40, 70, 160, 130, &pen4); // 120 by 60 around (100, 100)
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 40, 100, kBlack));
    EXPECT_TRUE(Near(img, 100, 70, kBlack));
    EXPECT_TRUE(Near(img, 100, 129, kBlack));
    EXPECT_TRUE(Near(img, 100, 100, kWhite, 0));
    EXPECT_TRUE(Near(img, 45, 75, kWhite, 0)); // corner of the box
}

TEST_F(DrawPixels, RotationTurnsClockwise)
{
    // Moving first puts the centre of the rotation at (100, 100). The turn then maps (x, y) to
    // (-y, x), so corner (50, 10) lands on (90, 150).
    qde->Translate(100, 100);
    qde->Rotate(90);
    qde->FillRect(0, 0, 50, 10, &red); // turned: x 90..100, y 100..150
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 95, 125, kRed, 0));
    EXPECT_TRUE(Near(img, 105, 125, kWhite, 0));
    EXPECT_TRUE(Near(img, 125, 105, kWhite, 0)); // where it would be unturned
    EXPECT_TRUE(Near(img, 95, 75, kWhite, 0));   // where a counter-clockwise turn puts it
}

TEST_F(DrawPixels, RotationByAnOddAngle)
{
    qde->Translate(100, 100);
    qde->Rotate(45);
    // The bar's axis runs from (100, 100) to about (142, 142), as 60 * 0.7071 = 42.4. (130, 70)
    // would be on it after a turn the other way, and (150, 100) without a turn.
    qde->FillRect(0, -5, 60, 10, &red); // a bar towards the lower right
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 130, 130, kRed));
    EXPECT_TRUE(Near(img, 130, 70, kWhite, 0));
    EXPECT_TRUE(Near(img, 150, 100, kWhite, 0));
}

TEST_F(DrawPixels, MirrorFlipsLeftToRight)
{
    // With x' = 200 - x the left edge 10 lands on 190 and the right edge 40 on 160. The edges
    // arrive in reverse order, and the fill must still cover the area between them.
    qde->Transform(MatrixQde(-1, 0, 0, 1, 200, 0));
    qde->FillRect(10, 10, 30, 30, &red); // lands on x 160..190
    qde->Line(0, 100, 50, 100, &pen4);   // lands on x 150..200
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 175, 25, kRed, 0));
    EXPECT_TRUE(Near(img, 25, 25, kWhite, 0));
    EXPECT_TRUE(Near(img, 175, 100, kBlack));
    EXPECT_TRUE(Near(img, 25, 100, kWhite, 0));
}

TEST_F(DrawPixels, MatrixActsBeforeTheCurrentTransform)
{
    qde->Translate(100, 0);
    qde->Transform(MatrixQde(2, 0, 0, 2, 0, 0));
    qde->FillRect(10, 10, 5, 5, &red); // scaled first: 20..30, then moved: 120..130
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 125, 25, kRed, 0));
    // Without the scale the square would lie on 110..115 by 10..15, which this pixel is part of.
    EXPECT_TRUE(Near(img, 112, 12, kWhite, 0));
}

TEST_F(DrawPixels, SaveAndRestoreUndoTransformAndClip)
{
    qde->SaveState();
    qde->Translate(100, 100);
    qde->ClipRect(RectQde(0, 0, 10, 10));
    EXPECT_TRUE(qde->RestoreState());
    // The single saved state is used up by the first call, so the second one has nothing to return
    // to and reports false.
    EXPECT_FALSE(qde->RestoreState());
    // With the transform and clip still in place this fill would paint 100..110 instead, which the
    // second sample would show.
    qde->FillRect(0, 0, 50, 50, &red);
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 25, 25, kRed, 0));
    EXPECT_TRUE(Near(img, 105, 105, kWhite, 0));
}

TEST_F(DrawPixels, ClipRectanglesIntersect)
{
    // RectQde holds edges, not sizes. A second clip narrows the first, so only columns 50 to 99
    // are left; replacing it would paint column 150.
    qde->ClipRect(RectQde(0, 0, 100, 200));
    qde->ClipRect(RectQde(50, 0, 200, 200));
    qde->FillRect(0, 0, 200, 200, &red);
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 75, 100, kRed, 0));
    EXPECT_TRUE(Near(img, 25, 100, kWhite, 0));
    EXPECT_TRUE(Near(img, 150, 100, kWhite, 0));
}

TEST_F(DrawPixels, ClipFollowsTheTransformOrNot)
{
    qde->Scale(2, 2);
    qde->ClipRect(RectQde(0, 0, 50, 100)); // device x 0..100
    qde->SaveState();
    // If the scale applied here, the limit would be row 120 and the sample at row 90 would be red.
    qde->ClipDeviceRect(RectQde(0, 0, 200, 60)); // device y 0..60, whatever the scale
    qde->FillRect(0, 0, 100, 100, &red);
    qde->RestoreState();
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 50, 30, kRed, 0));
    EXPECT_TRUE(Near(img, 150, 30, kWhite, 0));
    EXPECT_TRUE(Near(img, 50, 90, kWhite, 0));
}

TEST_F(DrawPixels, ClipTurnsWithTheTransform)
{
    qde->Translate(100, 100);
    qde->Rotate(45);
    qde->ClipRect(RectQde(-20, -20, 20, 20)); // a diamond on the page
    // Turning back makes the fill upright again, while the clip stays as it was when it was set.
    // The fill then covers 0..200, so its visible outline is the diamond's.
    qde->Rotate(-45);
    qde->FillRect(-100, -100, 200, 200, &red);
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 100, 100, kRed, 0));
    // The diamond reaches 20 * 1.414 = 28.3 from its centre along the axes, so 25 is inside. At
    // (118, 118) the distances add up to 36, which is outside, although the unturned square would
    // include it.
    EXPECT_TRUE(Near(img, 125, 100, kRed, 0));   // a corner of the diamond
    EXPECT_TRUE(Near(img, 118, 118, kWhite, 0)); // a corner of the unturned square
}

TEST_F(DrawPixels, HugeClipClipsNothing)
{
    // A window's whole area given as the largest rectangle there is.
    qde->ClipDeviceRect(RectQde(0, 0, 2147483647.0, 2147483647.0));
    // These bounds exceed even a 64-bit integer, so the intersection has to work without wrapping
    // into an empty or inverted clip.
    qde->ClipRect(RectQde(-1e30, -1e30, 1e30, 1e30));
    qde->FillRect(10, 10, 180, 180, &red);
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 15, 15, kRed, 0));
    EXPECT_TRUE(Near(img, 185, 185, kRed, 0));
}

TEST_F(DrawPixels, EmptyClipDrawsNothing)
{
    // The right and bottom edges lie before the left and top ones. This counts as empty; swapping
    // the edges would let the fill show in 50..100.
    qde->ClipRect(RectQde(100, 100, 50, 50));
    qde->FillRect(0, 0, 200, 200, &red);
    EXPECT_EQ(CountNotWhite(Done()), 0);
}

TEST_F(DrawPixels, FilledPathWithCurveAndClose)
{
    const PointQde pts[] = {{20, 180}, {180, 180}, {180, 100}, {100, 20}, {20, 100}};
    // After the line to (180, 180), the three Bezier entries are two control points and the end
    // point (20, 100). The close flag is combined with the last of them and adds the line back to
    // (20, 180).
    const BYTE types[] = {PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO | PT_CLOSEFIGURE};
    qde->FillPath(pts, types, 5, &pen4, &red);
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 100, 150, kRed, 0));
    EXPECT_TRUE(Near(img, 100, 179, kBlack));
    EXPECT_TRUE(Near(img, 20, 140, kBlack)); // the closing line
    EXPECT_TRUE(Near(img, 10, 10, kWhite, 0));
}

TEST_F(DrawPixels, PathSkipsPointsBeforeItsFirstMove)
{
    const PointQde pts[] = {{0, 0}, {100, 20}, {180, 20}};
    // The first entry has no current point to draw from and is dropped. If it counted as a start,
    // the line from (0, 0) to (100, 20) would pass through (50, 10).
    const BYTE types[] = {PT_LINETO, PT_MOVETO, PT_LINETO};
    qde->Path(pts, types, 3, &pen4);
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 140, 20, kBlack));
    EXPECT_TRUE(Near(img, 50, 10, kWhite, 0));
}

TEST_F(DrawPixels, UnfinishedCurveEndsThePath)
{
    const PointQde pts[] = {{20, 50}, {100, 50}, {150, 150}, {180, 180}};
    // A curve needs three Bezier points and only two are given. The line before it is still drawn,
    // and the leftover points must not become a straight line through (165, 165).
    const BYTE types[] = {PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO};
    qde->Path(pts, types, 4, &pen4);
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 60, 50, kBlack));
    EXPECT_TRUE(Near(img, 165, 165, kWhite, 0));
}

TEST_F(DrawPixels, NoPenOrNullStylesDrawNothing)
{
    // Colour and width are those of a visible pen, so the style alone has to suppress the drawing.
    // Null pointers are tried next to it and must act the same way.
    const PenQde nullPen{kBlack, QDE_PS_NULL, 4};
    const BrushQde nullBrush{kRed, QDE_BS_NULL};
    qde->Line(0, 0, 200, 200, nullptr);
    qde->Line(0, 0, 200, 200, &nullPen);
    qde->FillRect(0, 0, 200, 200, nullptr);
    qde->FillRect(0, 0, 200, 200, &nullBrush);
    EXPECT_EQ(CountNotWhite(Done()), 0);
}

TEST_F(DrawPixels, ZeroWidthPenDrawsAHairline)
{
    const PenQde hair{kBlack, 0, 0.0};
    qde->Scale(10, 10);
    // Scaled by ten, 10.05 becomes 100.5, the middle of pixel row 100. A pen one logical unit wide
    // would cover 95.5 to 105.5, and rows 97 and 104 would not be white.
    qde->Line(2, 10.05, 18, 10.05, &hair); // one device pixel, not ten
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 100, 100, kBlack, 120));
    EXPECT_TRUE(Near(img, 100, 97, kWhite, 0));
    EXPECT_TRUE(Near(img, 100, 104, kWhite, 0));
}

struct BadCall
{
    const char* what;
    std::function<void(CQfmDrawEngine&)> call;
};

TEST_F(DrawPixels, BadInputDrawsNothing)
{
    const PenQde pen{kBlack, 0, 3};
    const BrushQde brush{kRed, 0};
    // The point and type arrays are static, so the lambdas can use them without capturing. Pen and
    // brush are captured by reference, which holds because the calls run within this function.
    static const PointQde nanPts[] = {{NAN, 0}, {NAN, 100}};
    static const PointQde okPts[] = {{0, 0}, {100, 100}};
    static const BYTE lineTypes[] = {PT_MOVETO, PT_LINETO};
    static const BYTE noMove[] = {PT_LINETO, PT_LINETO};
    // Neither value shares a bit with the PT_ point types.
    static const BYTE junk[] = {0x00, 0xF0};
    // Calls with NaN, infinite or huge values have to be dropped whole, not clamped: the huge line
    // and the huge fill would otherwise cross the image. The last entries draw nothing by
    // themselves and check that the call leaves the image untouched.
    const std::vector<BadCall> calls = {
        {"NaN line", [&](CQfmDrawEngine& e) { e.Line(NAN, 0, 100, 100, &pen); }},
        {"infinite line", [&](CQfmDrawEngine& e) { e.Line(0, 0, INFINITY, 100, &pen); }},
        {"huge line", [&](CQfmDrawEngine& e) { e.Line(-1e300, -1e300, 1e300, 1e300, &pen); }},
        {"negative width", [&](CQfmDrawEngine& e) { e.FillRect(150, 10, -100, 100, &brush); }},
        {"zero height", [&](CQfmDrawEngine& e) { e.FillRect(10, 10, 100, 0, &brush); }},
        {"NaN size", [&](CQfmDrawEngine& e) { e.FillRect(10, 10, NAN, 10, &brush); }},
        {"huge fill", [&](CQfmDrawEngine& e) { e.FillRect(-1e200, -1e200, 1e300, 1e300, &brush); }},
        {"frame negative", [&](CQfmDrawEngine& e) { e.FrameRect(10, 10, -5, 10, &pen); }},
        {"flat ellipse", [&](CQfmDrawEngine& e) { e.Ellipse(10, 50, 150, 50, &pen); }},
        {"NaN ellipse", [&](CQfmDrawEngine& e) { e.Ellipse(10, NAN, 150, 50, &pen); }},
        {"arc no size", [&](CQfmDrawEngine& e) { e.Arc(10, 10, 0, 100, 0, 90, &pen); }},
        {"arc no sweep", [&](CQfmDrawEngine& e) { e.Arc(10, 10, 100, 100, 0, 0, &pen); }},
        {"arc NaN angle", [&](CQfmDrawEngine& e) { e.Arc(10, 10, 100, 100, NAN, 90, &pen); }},
        {"empty path", [&](CQfmDrawEngine& e) { e.Path(okPts, lineTypes, 0, &pen); }},
        {"negative count", [&](CQfmDrawEngine& e) { e.FillPath(okPts, lineTypes, -3, &pen, &brush); }},
        {"null points", [&](CQfmDrawEngine& e) { e.Path(nullptr, lineTypes, 2, &pen); }},
        {"no move", [&](CQfmDrawEngine& e) { e.FillPath(okPts, noMove, 2, &pen, &brush); }},
        {"unknown types", [&](CQfmDrawEngine& e) { e.Path(okPts, junk, 2, &pen); }},
        {"NaN path", [&](CQfmDrawEngine& e) { e.Path(nanPts, lineTypes, 2, &pen); }},
        {"NaN clip", [&](CQfmDrawEngine& e) { e.ClipRect(RectQde(NAN, 0, 1, 1)); }},
        {"background not open", [&](CQfmDrawEngine& e) { e.DrawBackground(RectQde(0, 0, 100, 100)); }},
        {"restore without save", [&](CQfmDrawEngine& e) { e.RestoreState(); }},
    };
    for (const BadCall& c : calls) {
        // A fresh image and engine per call keep a clip or state left by one entry from hiding
        // what the next one draws.
        CQdeImage img(200, 200);
        CQfmDrawEngine* e = CreateQDE(&img);
        ASSERT_NE(e, nullptr);
        c.call(*e);
        e->EndDraw();
        // An expectation that does not abort, so the engine is still deleted and the remaining
        // entries run.
        EXPECT_EQ(CountNotWhite(img), 0) << c.what;
        DeleteQDE(e);
    }
}

TEST_F(DrawPixels, BadTransformsAreIgnored)
{
    // One bad value discards the entire call, so the valid factor in Scale(INFINITY, 1) has no
    // effect either. The matrix must still equal a default one, and the fill lands unmoved on
    // 10..30.
    qde->Translate(NAN, 0);
    qde->Scale(INFINITY, 1);
    qde->Rotate(NAN);
    qde->Transform(MatrixQde(1, 0, 0, 1, INFINITY, 0));
    EXPECT_EQ(qde->GetTransform(), MatrixQde());
    qde->FillRect(10, 10, 20, 20, &red);
    const CQdeImage& img = Done();
    EXPECT_TRUE(Near(img, 20, 20, kRed, 0));
}

TEST_F(DrawPixels, NothingIsDrawnAfterTheEnd)
{
    // The engine object stays usable for calls after the end; it is TearDown that deletes it.
    qde->EndDraw();
    qde->FillRect(0, 0, 200, 200, &red);
    EXPECT_EQ(CountNotWhite(*image), 0);
}

TEST_F(DrawPixels, PrintingFlagAndOptionsAreKept)
{
    EXPECT_FALSE(qde->IsPrinting());
    qde->SetPrinting(true);
    qde->SetOption(2, 2);
    // What was set reads back, and an option that was not set reads as 0.
    EXPECT_TRUE(qde->IsPrinting());
    EXPECT_EQ(qde->GetOption(2), 2);
    EXPECT_EQ(qde->GetOption(7), 0);
}

TEST_F(DrawPixels, SavesPng)
{
    qde->FillRect(0, 0, 10, 10, &red);
    // The drawing is ended before saving, so the file is written from complete pixels.
    Done();
    const std::wstring path = L"/tmp/qkernel_draw_pixels_test.png";
    EXPECT_TRUE(image->SavePNG(path.c_str()));
    // The directory does not exist, so the failure to write must come back as false.
    EXPECT_FALSE(image->SavePNG(L"/nonexistent-dir/x.png"));
    std::remove("/tmp/qkernel_draw_pixels_test.png");
}

} // namespace
