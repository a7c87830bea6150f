// Pens, brushes and shapes, checked pixel by pixel: exclusive right and bottom edges, 1-pixel lines
// without smoothing, hatches, patterns and the halftone brush.

#include "gdi_canvas.h"

#include <gtest/gtest.h>

namespace {

const std::map<COLORREF, char> kLegend = {
    {kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kBlue, 'b'}, {kGreen, 'g'}};

// The caller must delete the bitmap. Rows of a monochrome bitmap are padded to 16 bits, hence one
// WORD for 8 pixels. Both bytes of each word are equal, so byte order makes no difference.
HBITMAP CheckerBitmap()
{
    // The halftone brush: 8 x 8, alternate pixels set.
    const WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    return CreateBitmap(8, 8, 1, 1, rows);
}

} // namespace

// Left 1 and right 4 give columns 1..3, top 1 and bottom 3 give rows 1..2: 3 x 2 pixels.
TEST(GdiFill, FillRectExcludesTheRightAndBottomEdges)
{
    GdiCanvas canvas(6, 6);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{1, 1, 4, 3};
    FillRect(canvas.dc, &r, red);
    const std::vector<std::string> expected = {"......", ".rrr..", ".rrr..", "......", "......", "......"};
    EXPECT_EQ(canvas.Picture(0, 0, 6, 6, kLegend), expected);
    DeleteObject(red);
}

// The box 1, 1, 6, 5 covers x 1..5 and y 1..4. The default black pen takes the outermost pixels,
// leaving x 2..4, y 2..3 for the brush.
TEST(GdiFill, RectangleDrawsItsOutlineInsideTheBoxAndFillsTheRest)
{
    GdiCanvas canvas(7, 6);
    HBRUSH blue = CreateSolidBrush(kBlue);
    HGDIOBJ oldBrush = SelectObject(canvas.dc, blue);
    Rectangle(canvas.dc, 1, 1, 6, 5);
    std::vector<std::string> expected = {".......", ".#####.", ".#bbb#.", ".#bbb#.", ".#####.", "......."};
    EXPECT_EQ(canvas.Picture(0, 0, 7, 6, kLegend), expected);

    // Without a pen the filled area is one pixel smaller to the right and bottom, as on the platform.
    canvas.Fill(kWhite);
    // The stock null pen draws no outline. The fill then covers x 1..4, y 1..3, so the last column
    // and row of the box stay white.
    HGDIOBJ oldPen = SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    Rectangle(canvas.dc, 1, 1, 6, 5);
    expected = {".......", ".bbbb..", ".bbbb..", ".bbbb..", ".......", "......."};
    EXPECT_EQ(canvas.Picture(0, 0, 7, 6, kLegend), expected);
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(blue);
}

// The first line covers x 1..5 of row 1, the second y 1..3 of column 6. The diagonal runs from (0,
// 7) to (4, 3) and leaves out its end (5, 2).
TEST(GdiFill, LinesLeaveOutTheirLastPixelAndAreNotSmoothed)
{
    GdiCanvas canvas(8, 8);
    MoveToEx(canvas.dc, 1, 1, nullptr);
    LineTo(canvas.dc, 6, 1);
    LineTo(canvas.dc, 6, 4);
    MoveToEx(canvas.dc, 0, 7, nullptr);
    LineTo(canvas.dc, 5, 2); // a diagonal: exactly one pixel per column
    // The second line starts on the pixel the first one left out.
    const std::vector<std::string> expected = {"........", ".######.", "......#.", "....#.#.",
                                               "...#....", "..#.....", ".#......", "#......."};
    EXPECT_EQ(canvas.Picture(0, 0, 8, 8, kLegend), expected);
    // 64 is the whole 8 x 8 canvas, so a single pixel of any other colour would make the sum too
    // small.
    EXPECT_EQ(canvas.Count(kWhite) + canvas.Count(kBlack), 64) << "no grey from smoothing";
    // The current position is the end point of the last line, although that pixel was not drawn.
    POINT position{};
    GetCurrentPositionEx(canvas.dc, &position);
    EXPECT_EQ(position.x, 5);
    EXPECT_EQ(position.y, 2);
}

// The same dotted line is drawn in row 0 in transparent mode and in row 1 in opaque mode. Both
// show three pixels on and three off, but only the opaque one paints the gaps in the background
// colour.
TEST(GdiFill, StyledPensDrawDashesAndFillGapsOnlyWhenOpaque)
{
    GdiCanvas canvas(12, 2);
    HPEN dotted = CreatePen(PS_DOT, 1, kBlack);
    HGDIOBJ old = SelectObject(canvas.dc, dotted);
    SetBkColor(canvas.dc, kRed);
    SetBkMode(canvas.dc, TRANSPARENT);
    MoveToEx(canvas.dc, 0, 0, nullptr);
    LineTo(canvas.dc, 12, 0);
    SetBkMode(canvas.dc, OPAQUE);
    MoveToEx(canvas.dc, 0, 1, nullptr);
    LineTo(canvas.dc, 12, 1);
    const std::vector<std::string> expected = {"###...###...", "###rrr###rrr"};
    EXPECT_EQ(canvas.Picture(0, 0, 12, 2, kLegend), expected);
    SelectObject(canvas.dc, old);
    DeleteObject(dotted);
}

// Checks are made at x = 6, midway between the ends at 3 and 9, so the shape of the line ends
// doesn't matter. Rows 1 and 7 are three away from the line and must stay clear.
TEST(GdiFill, WidePensDrawAroundTheLine)
{
    GdiCanvas canvas(12, 9);
    HPEN wide = CreatePen(PS_SOLID, 3, kRed);
    HGDIOBJ old = SelectObject(canvas.dc, wide);
    MoveToEx(canvas.dc, 3, 4, nullptr);
    LineTo(canvas.dc, 9, 4);
    SelectObject(canvas.dc, old);
    // Three rows thick around y = 4, centred on the line.
    for (int y : {3, 4, 5})
        EXPECT_EQ(canvas.At(6, y), kRed) << y;
    EXPECT_EQ(canvas.At(6, 1), kWhite);
    EXPECT_EQ(canvas.At(6, 7), kWhite);
    DeleteObject(wide);
}

// Each hatch is drawn twice: with FillRect in opaque mode, where the gaps take the background
// colour, and with PatBlt in transparent mode, where they keep the old pixels.
TEST(GdiFill, HatchBrushesDrawTheirLinesInTheBrushColourOverTheBackground)
{
    struct Case
    {
        int hatch;
        std::vector<std::string> rows; // the 8 x 8 tile from the brush origin
    };
    const Case cases[] = {
        {HS_HORIZONTAL,
         {"........", "........", "........", "........", "........", "........", "........", "rrrrrrrr"}},
        {HS_VERTICAL,
         {".......r", ".......r", ".......r", ".......r", ".......r", ".......r", ".......r", ".......r"}},
        {HS_FDIAGONAL,
         {"r.......", ".r......", "..r.....", "...r....", "....r...", ".....r..", "......r.", ".......r"}},
        {HS_BDIAGONAL,
         {".......r", "......r.", ".....r..", "....r...", "...r....", "..r.....", ".r......", "r......."}},
        {HS_CROSS,
         {".......r", ".......r", ".......r", ".......r", ".......r", ".......r", ".......r", "rrrrrrrr"}},
    };
    for (const Case& c : cases) {
        // A new canvas for each case starts with the default opaque mode, which the previous pass
        // had changed. Blue is neither the hatch nor the background colour, so unpainted pixels
        // would show up as 'b'.
        GdiCanvas canvas(16, 16, kBlue);
        HBRUSH brush = CreateHatchBrush(c.hatch, kRed);
        RECT all{0, 0, 16, 16};
        SetBkColor(canvas.dc, kWhite);
        FillRect(canvas.dc, &all, brush);
        EXPECT_EQ(canvas.Picture(0, 0, 8, 8, kLegend), c.rows) << c.hatch;
        EXPECT_EQ(canvas.Picture(8, 8, 8, 8, kLegend), c.rows) << "the pattern repeats every 8 pixels";
        // In transparent mode the gaps keep what was there.
        canvas.Fill(kBlue);
        SetBkMode(canvas.dc, TRANSPARENT);
        // PatBlt takes the brush selected in the DC, while FillRect gets it as an argument.
        HGDIOBJ old = SelectObject(canvas.dc, brush);
        PatBlt(canvas.dc, 0, 0, 16, 16, PATCOPY);
        SelectObject(canvas.dc, old);
        // The expected picture is the opaque one with its white gaps replaced by the blue that was
        // there before.
        std::vector<std::string> transparent = c.rows;
        for (std::string& row : transparent)
            for (char& ch : row)
                if (ch == '.')
                    ch = 'b';
        EXPECT_EQ(canvas.Picture(0, 0, 8, 8, kLegend), transparent) << c.hatch;
        // The old brush was selected back above, so the DC no longer holds this one.
        DeleteObject(brush);
    }
}

// The tile column at x is (x - 3) modulo 8. For x = 7 that is 4, a gap, whereas without the shift
// the red line would lie there.
TEST(GdiFill, BrushOriginShiftsThePattern)
{
    GdiCanvas canvas(8, 8);
    HBRUSH brush = CreateHatchBrush(HS_VERTICAL, kRed);
    SetBrushOrgEx(canvas.dc, 3, 0, nullptr);
    RECT all{0, 0, 8, 8};
    FillRect(canvas.dc, &all, brush);
    EXPECT_EQ(canvas.At(2, 0), kRed) << "column 7 of the tile lies at x = 3 + 7 - 8";
    EXPECT_EQ(canvas.At(7, 0), kWhite);
    DeleteObject(brush);
}

// The canvas is 8 x 2, so it shows just the first two rows of the tile. They start with opposite
// bits, which also checks that the pattern begins at the top left.
TEST(GdiFill, MonochromePatternBrushesTakeTheTextAndBackgroundColours)
{
    GdiCanvas canvas(8, 2);
    HBITMAP pattern = CheckerBitmap();
    HBRUSH brush = CreatePatternBrush(pattern);
    // Text and background colours are set before the fill because the brush itself has no colours:
    // they come from the DC.
    SetTextColor(canvas.dc, kRed); // 0 bits
    SetBkColor(canvas.dc, kBlue);  // 1 bits
    RECT r{0, 0, 8, 2};
    FillRect(canvas.dc, &r, brush);
    const std::vector<std::string> expected = {"rbrbrbrb", "brbrbrbr"};
    EXPECT_EQ(canvas.Picture(0, 0, 8, 2, kLegend), expected);
    DeleteObject(brush);
    DeleteObject(pattern);
}

// The 2 x 2 source has red and green on one diagonal and the white fill on the other. It tiles
// twice each way over 4 x 4, in its own colours and not those of the DC.
TEST(GdiFill, ColourPatternBrushesRepeatTheBitmap)
{
    GdiCanvas source(2, 2);
    source.Set(0, 0, kRed);
    source.Set(1, 1, kGreen);
    HBRUSH brush = CreatePatternBrush(source.bitmap);
    GdiCanvas canvas(4, 4);
    RECT r{0, 0, 4, 4};
    FillRect(canvas.dc, &r, brush);
    const std::vector<std::string> expected = {"r.r.", ".g.g", "r.r.", ".g.g"};
    EXPECT_EQ(canvas.Picture(0, 0, 4, 4, kLegend), expected);
    DeleteObject(brush);
}

// Draws a tracking outline by XOR with the halftone brush. Since p ^ b ^ b = p, a second identical
// drawing must restore every pixel.
TEST(GdiFill, HalftoneTrackingRectangleDrawnTwiceVanishes)
{
    GdiCanvas canvas(20, 20);
    // A gradient gives the pixels different values, so a wrong restore would be noticed. The
    // largest component is 19 * 12 = 228, so nothing overflows a byte.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            canvas.Set(x, y, RGB(x * 12, y * 12, 100));
    const std::vector<DWORD> before = canvas.Snapshot();
    HBITMAP pattern = CheckerBitmap();
    HBRUSH halftone = CreatePatternBrush(pattern);
    HGDIOBJ old = SelectObject(canvas.dc, halftone);
    // The two strips must not overlap, or pixels would be inverted twice within one drawing. The
    // first covers rows 2..4 and the second starts at row 5.
    auto track = [&] {
        PatBlt(canvas.dc, 2, 2, 14, 3, PATINVERT);
        PatBlt(canvas.dc, 2, 5, 3, 10, PATINVERT);
    };
    track();
    // Without this the later comparison would also pass if nothing had been drawn at all.
    EXPECT_NE(canvas.Snapshot(), before);
    // Black text colour (0 bits) leaves pixels alone, white background (1 bits) inverts them.
    EXPECT_EQ(canvas.At(0 + 3, 2), RGB(255 - 36, 255 - 24, 155)) << "a 1 bit inverts";
    EXPECT_EQ(canvas.At(2, 2), RGB(24, 24, 100)) << "a 0 bit leaves the pixel";
    track();
    EXPECT_EQ(canvas.Snapshot(), before);
    SelectObject(canvas.dc, old);
    DeleteObject(halftone);
    DeleteObject(pattern);
}

// Checks undoing by drawing again for outlines and slanted lines, first with R2_NOT and then with
// R2_XORPEN. Shapes may cross: a pixel hit k times in one drawing is hit 2k times in two, an even
// number, so it returns to its old value.
TEST(GdiFill, XorLinesAndRectanglesDrawnTwiceRestoreThePixels)
{
    GdiCanvas canvas(30, 30);
    // The red and green products stay at 232 or below, and the mask keeps x * y, up to 841, within
    // a byte.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            canvas.Set(x, y, RGB(x * 8, 255 - y * 8, (x * y) & 0xFF));
    const std::vector<DWORD> before = canvas.Snapshot();
    SetROP2(canvas.dc, R2_NOT);
    // With the null brush the rectangle and polygon change their outlines only, not their
    // interiors.
    HGDIOBJ oldBrush = SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    auto draw = [&] {
        Rectangle(canvas.dc, 3, 3, 25, 20);
        MoveToEx(canvas.dc, 0, 0, nullptr);
        LineTo(canvas.dc, 29, 17);
        const POINT triangle[] = {{5, 25}, {20, 28}, {12, 21}};
        Polygon(canvas.dc, triangle, 3);
    };
    draw();
    EXPECT_NE(canvas.Snapshot(), before);
    // (3, 10) lies on the left edge of the rectangle. Its colour was (24, 175, 30), and 255 - 175
    // = 80.
    EXPECT_EQ(canvas.At(3, 10), RGB(255 - 24, 80, 255 - 30)) << "R2_NOT inverts";
    draw();
    EXPECT_EQ(canvas.Snapshot(), before) << "the second drawing undoes the first";
    SetROP2(canvas.dc, R2_XORPEN);
    // XOR needs a pen with bits set. The default black pen is 0 and would change nothing, so the
    // check for a difference would fail.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x55, 0xAA, 0x0F));
    HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
    draw();
    EXPECT_NE(canvas.Snapshot(), before);
    draw();
    EXPECT_EQ(canvas.Snapshot(), before);
    // The pen must leave the DC before it is deleted below.
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(pen);
}

// The box covers x 2..17 and y 3..14. Each pixel outside it must be white, and the probes in row
// 9, about half way down, show that the outline really reaches both sides.
TEST(GdiFill, EllipsesStayInsideTheirBox)
{
    GdiCanvas canvas(20, 20);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(canvas.dc, red);
    Ellipse(canvas.dc, 2, 3, 18, 15);
    SelectObject(canvas.dc, old);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (x < 2 || x >= 18 || y < 3 || y >= 15) {
                EXPECT_EQ(canvas.At(x, y), kWhite) << x << "," << y;
            }
    EXPECT_EQ(canvas.At(10, 9), kRed) << "the middle is filled";
    EXPECT_EQ(canvas.At(2, 9), kBlack) << "the outline touches the left edge";
    EXPECT_EQ(canvas.At(17, 9), kBlack) << "and the last column inside the box";
    EXPECT_EQ(canvas.At(2, 3), kWhite) << "corners stay clear";
    DeleteObject(red);
}

// Vertices are pixels of the outline, so the square reaches x = 8 and y = 8. Rectangle with the
// same corners would stop at 7, because its right and bottom are exclusive.
TEST(GdiFill, PolygonsFillWithTheBrushAndOutlineWithThePen)
{
    GdiCanvas canvas(10, 10);
    HBRUSH blue = CreateSolidBrush(kBlue);
    HGDIOBJ old = SelectObject(canvas.dc, blue);
    const POINT square[] = {{1, 1}, {8, 1}, {8, 8}, {1, 8}};
    Polygon(canvas.dc, square, 4);
    SelectObject(canvas.dc, old);
    EXPECT_EQ(canvas.At(1, 1), kBlack);
    EXPECT_EQ(canvas.At(8, 8), kBlack) << "a closed outline reaches every vertex";
    EXPECT_EQ(canvas.At(4, 4), kBlue);
    EXPECT_EQ(canvas.At(9, 4), kWhite);
    DeleteObject(blue);
}

// Draws a curve directly, then records a triangle as a path and fills it.
TEST(GdiFill, BeziersAndPathsDraw)
{
    GdiCanvas canvas(40, 40);
    // One start point, two control points and the end point make one curve.
    const POINT curve[] = {{2, 30}, {10, 2}, {30, 2}, {38, 30}};
    EXPECT_TRUE(PolyBezier(canvas.dc, curve, 4));
    // Only a lower limit, so the exact pixels of the curve are left open.
    EXPECT_GT(canvas.Count(kBlack), 30);
    // Both ends lie at y = 30. A white pixel between them shows that the curve is not closed by a
    // line.
    EXPECT_EQ(canvas.At(20, 30), kWhite);
    EXPECT_FALSE(PolyBezier(canvas.dc, curve, 3)) << "a curve needs 3n + 1 points";

    canvas.Fill(kWhite);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(canvas.dc, red);
    // Up to EndPath the line calls are recorded in the DC. The corners (5, 5), (35, 5) and (35,
    // 35) make a triangle above the diagonal, so (30, 10) is inside and (10, 30) outside.
    BeginPath(canvas.dc);
    MoveToEx(canvas.dc, 5, 5, nullptr);
    LineTo(canvas.dc, 35, 5);
    LineTo(canvas.dc, 35, 35);
    CloseFigure(canvas.dc);
    EndPath(canvas.dc);
    // 1600 is the full 40 x 40 canvas.
    EXPECT_EQ(canvas.Count(kWhite), 1600) << "recording a path draws nothing";
    EXPECT_TRUE(FillPath(canvas.dc));
    EXPECT_EQ(canvas.At(30, 10), kRed);
    EXPECT_EQ(canvas.At(10, 30), kWhite);
    // FillPath removes the path from the DC, so filling again needs a new BeginPath and EndPath.
    EXPECT_FALSE(FillPath(canvas.dc)) << "the path is used up";
    SelectObject(canvas.dc, old);
    DeleteObject(red);
}

// The box 0..41 puts the centre at (20, 20). Probes 8 pixels from it in both directions land well
// inside one quarter each: y grows downwards, so (28, 12) is upper right.
TEST(GdiFill, PiesChordsArcsAndRoundedRectangles)
{
    GdiCanvas canvas(41, 41);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(canvas.dc, red);
    // The upper right quarter, counter-clockwise from the radial through (40, 20) to the one through (20, 0).
    Pie(canvas.dc, 0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_EQ(canvas.At(28, 12), kRed);
    EXPECT_EQ(canvas.At(12, 12), kWhite);
    EXPECT_EQ(canvas.At(28, 28), kWhite);
    EXPECT_EQ(canvas.At(12, 28), kWhite);
    // Clockwise the same radials take the other three quarters.
    canvas.Fill(kWhite);
    SetArcDirection(canvas.dc, AD_CLOCKWISE);
    Pie(canvas.dc, 0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_EQ(canvas.At(28, 12), kWhite);
    EXPECT_EQ(canvas.At(12, 12), kRed);
    EXPECT_EQ(canvas.At(28, 28), kRed);
    // The direction stays set in the DC, and the chord and arc below count on counter-clockwise to
    // get the upper half.
    SetArcDirection(canvas.dc, AD_COUNTERCLOCKWISE);

    canvas.Fill(kWhite);
    Chord(canvas.dc, 0, 0, 41, 41, 40, 20, 0, 20); // the upper half
    EXPECT_EQ(canvas.At(20, 10), kRed);
    EXPECT_EQ(canvas.At(20, 30), kWhite);

    canvas.Fill(kWhite);
    // Same box and radials as the chord, but neither the closing line nor the inside is drawn,
    // even with the red brush selected.
    Arc(canvas.dc, 0, 0, 41, 41, 40, 20, 0, 20);
    EXPECT_EQ(canvas.Count(kRed), 0) << "an arc is not filled";
    EXPECT_GT(canvas.Count(kBlack), 50);
    EXPECT_EQ(canvas.At(20, 40), kWhite) << "the lower half is not drawn";

    canvas.Fill(kWhite);
    // The corner ellipses are 16 wide and high, so each corner bends over 8 pixels. (20, 0) and
    // (0, 15) are on the straight parts, and (20, 30) is just below the exclusive bottom edge.
    RoundRect(canvas.dc, 0, 0, 40, 30, 16, 16);
    EXPECT_EQ(canvas.At(0, 0), kWhite) << "rounded corners";
    EXPECT_EQ(canvas.At(20, 0), kBlack);
    EXPECT_EQ(canvas.At(0, 15), kBlack);
    EXPECT_EQ(canvas.At(20, 15), kRed);
    EXPECT_EQ(canvas.At(20, 30), kWhite);
    SelectObject(canvas.dc, old);
    DeleteObject(red);
}
