// Block transfers: each raster operation on a known source, destination and pattern; monochrome
// conversions; stretching and mirroring; colour-keyed and alpha copies; copies within one bitmap.

#include "gdi_canvas.h"

#include <gtest/gtest.h>

namespace {

// The letters that Picture uses for each colour, so that expected images can be written as rows of
// text.
const std::map<COLORREF, char> kLegend = {
    {kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kBlue, 'b'}, {kGreen, 'g'}};

COLORREF Channelwise(COLORREF a, COLORREF b, DWORD (*op)(DWORD, DWORD))
{
    return op(a, b) & 0xFFFFFF;
}

} // namespace

TEST(GdiBlit, EachRasterOperationCombinesSourceDestinationAndPattern)
{
    // The red bytes 0xF0, 0xCC and 0xAA pair up bit by bit into all eight combinations of source,
    // destination and pattern. Two operations that differ for some combination therefore give
    // different reds.
    const COLORREF S = RGB(0xF0, 0x0F, 0x33);
    const COLORREF D = RGB(0xCC, 0x55, 0x0F);
    const COLORREF P = RGB(0xAA, 0x3C, 0x71);
    struct Case
    {
        const char* name;
        DWORD rop;
        COLORREF expected;
    };
    // Inverted values are masked to 24 bits because the top byte of a COLORREF is not a colour.
    // The last row takes D where the source bit is 1 and P where it is 0: in red, the high half of
    // 0xCC and the low half of 0xAA give 0xCA.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, S},
        {"SRCAND", SRCAND, S & D},
        {"SRCPAINT", SRCPAINT, S | D},
        {"SRCINVERT", SRCINVERT, S ^ D},
        {"SRCERASE", SRCERASE, S & (~D & 0xFFFFFF)},
        {"NOTSRCCOPY", NOTSRCCOPY, ~S & 0xFFFFFF},
        {"NOTSRCERASE", NOTSRCERASE, ~(S | D) & 0xFFFFFF},
        {"MERGECOPY", MERGECOPY, P & S},
        {"MERGEPAINT", MERGEPAINT, (~S & 0xFFFFFF) | D},
        {"PATCOPY", PATCOPY, P},
        {"PATPAINT", PATPAINT, P | (~S & 0xFFFFFF) | D},
        {"PATINVERT", PATINVERT, P ^ D},
        {"DSTINVERT", DSTINVERT, ~D & 0xFFFFFF},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
        {"0xB8 (pattern where source is black)", 0x00B8074A, ((P ^ D) & S) ^ P},
    };
    GdiCanvas source(4, 4, S);
    for (const Case& c : cases) {
        // Made anew for each operation, since the blit overwrites the D it needs as input.
        GdiCanvas destination(4, 4, D);
        HBRUSH brush = CreateSolidBrush(P);
        HGDIOBJ old = SelectObject(destination.dc, brush);
        EXPECT_TRUE(BitBlt(destination.dc, 0, 0, 4, 4, source.dc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(destination.At(1, 2), c.expected) << c.name;
        SelectObject(destination.dc, old);
        DeleteObject(brush);
    }
    (void)Channelwise;
}

TEST(GdiBlit, LineMixModesCombinePenAndDestination)
{
    // In each channel the pen and destination bits meet in all four combinations, so the sixteen
    // modes, one for each function of two bits, all give different colours. For R2_MASKPENNOT red
    // is 0xF0 & 0x33 = 0x30.
    const COLORREF Pn = RGB(0xF0, 0x3C, 0x0F);
    const COLORREF D = RGB(0xCC, 0xAA, 0x55);
    const COLORREF n = 0xFFFFFF;
    struct Case
    {
        int mode;
        COLORREF expected;
    };
    const Case cases[] = {{R2_BLACK, 0},
                          {R2_NOTMERGEPEN, ~(Pn | D) & n},
                          {R2_MASKNOTPEN, (~Pn & n) & D},
                          {R2_NOTCOPYPEN, ~Pn & n},
                          {R2_MASKPENNOT, Pn & (~D & n)},
                          {R2_NOT, ~D & n},
                          {R2_XORPEN, Pn ^ D},
                          {R2_NOTMASKPEN, ~(Pn & D) & n},
                          {R2_MASKPEN, Pn & D},
                          {R2_NOTXORPEN, ~(Pn ^ D) & n},
                          {R2_NOP, D},
                          {R2_MERGENOTPEN, (~Pn & n) | D},
                          {R2_COPYPEN, Pn},
                          {R2_MERGEPENNOT, Pn | (~D & n)},
                          {R2_MERGEPEN, Pn | D},
                          {R2_WHITE, n}};
    for (const Case& c : cases) {
        GdiCanvas canvas(6, 6, D);
        HPEN pen = CreatePen(PS_SOLID, 1, Pn);
        HBRUSH brush = CreateSolidBrush(Pn);
        HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
        HGDIOBJ oldBrush = SelectObject(canvas.dc, brush);
        SetROP2(canvas.dc, c.mode);
        MoveToEx(canvas.dc, 0, 0, nullptr);
        // LineTo leaves out its end point, so this covers x 0 to 5, the whole row.
        LineTo(canvas.dc, 6, 0);
        // Begins at row 2 so that the line in row 0 is not mixed a second time.
        const POINT triangle[] = {{0, 2}, {6, 2}, {6, 6}};
        Polygon(canvas.dc, triangle, 3); // filled by the painter with the same mix
        EXPECT_EQ(canvas.At(3, 0), c.expected) << "line, mode " << c.mode;
        // At row 4 the slanted edge is at x = 3 and the right edge at 6, off the canvas. So this
        // pixel is touched by the fill and not by the pen, whose second mix would, for example,
        // undo an XOR.
        EXPECT_EQ(canvas.At(5, 4), c.expected) << "fill, mode " << c.mode;
        SelectObject(canvas.dc, oldPen);
        SelectObject(canvas.dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

TEST(GdiBlit, MonochromeSourcesTakeTheDestinationColours)
{
    const BYTE rows[4] = {0xA0, 0x00, 0x50, 0x00}; // 1 0 1 0 / 0 1 0 1, rows padded to 16 bits
    HBITMAP mono = CreateBitmap(4, 2, 1, 1, rows);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, mono);
    GdiCanvas canvas(4, 2);
    // The colours are taken from the destination DC, so they are set on the canvas and not on the
    // memory DC.
    SetTextColor(canvas.dc, kRed); // 0 bits
    SetBkColor(canvas.dc, kBlue);  // 1 bits
    BitBlt(canvas.dc, 0, 0, 4, 2, memory, 0, 0, SRCCOPY);
    const std::vector<std::string> expected = {"brbr", "rbrb"};
    EXPECT_EQ(canvas.Picture(0, 0, 4, 2, kLegend), expected);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(mono);
}

TEST(GdiBlit, ColourToMonochromeMarksTheSourceBackgroundColourWhite)
{
    GdiCanvas source(4, 1, kBlue);
    source.Set(1, 0, kRed);
    source.Set(2, 0, kGreen);
    // In this direction the source DC decides: pixels equal to its background colour become white,
    // and the others black, however bright they are.
    SetBkColor(source.dc, kBlue);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateCompatibleBitmap(memory, 4, 1); // monochrome
    HGDIOBJ old = SelectObject(memory, mask);
    BitBlt(memory, 0, 0, 4, 1, source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(memory, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(memory, 1, 0), kBlack);
    EXPECT_EQ(GetPixel(memory, 2, 0), kBlack);
    EXPECT_EQ(GetPixel(memory, 3, 0), kWhite);
    // The classic transparent copy: AND the mask, then OR the picture with its background blackened.
    GdiCanvas target(4, 1, RGB(10, 20, 30));
    // The mask is turned back into colours by these two settings. White must become all ones so
    // that AND keeps the target, and black all zeros so that it clears the target.
    SetTextColor(target.dc, kBlack);
    SetBkColor(target.dc, kWhite);
    BitBlt(target.dc, 0, 0, 4, 1, memory, 0, 0, SRCAND);
    // The background pixels must be black before the OR, or their blue would be added to the
    // target. Pixel 1 goes from the target colour to black by the mask and then to red; pixel 0
    // keeps RGB(10, 20, 30) through both steps.
    source.Set(0, 0, kBlack);
    source.Set(3, 0, kBlack);
    BitBlt(target.dc, 0, 0, 4, 1, source.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(target.At(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(target.At(1, 0), kRed);
    EXPECT_EQ(target.At(2, 0), kGreen);
    EXPECT_EQ(target.At(3, 0), RGB(10, 20, 30));
    SelectObject(memory, old);
    DeleteObject(mask);
    DeleteDC(memory);
}

TEST(GdiBlit, StretchBltScalesAndMirrors)
{
    GdiCanvas source(2, 2);
    source.Set(0, 0, kRed);
    source.Set(1, 0, kGreen);
    source.Set(0, 1, kBlue);
    source.Set(1, 1, kBlack);
    GdiCanvas canvas(4, 4);
    StretchBlt(canvas.dc, 0, 0, 4, 4, source.dc, 0, 0, 2, 2, SRCCOPY);
    std::vector<std::string> expected = {"rrgg", "rrgg", "bb##", "bb##"};
    EXPECT_EQ(canvas.Picture(0, 0, 4, 4, kLegend), expected);
    // A negative destination width mirrors left to right: the pixels from x + width up to x.
    StretchBlt(canvas.dc, 4, 0, -4, 2, source.dc, 0, 0, 2, 1, SRCCOPY);
    // The call took just the top source row and covered two destination rows, so the lower half
    // keeps the first picture.
    expected = {"ggrr", "ggrr", "bb##", "bb##"};
    EXPECT_EQ(canvas.Picture(0, 0, 4, 4, kLegend), expected);
    // Shrinking picks one source pixel per destination pixel.
    GdiCanvas small(1, 1);
    StretchBlt(small.dc, 0, 0, 1, 1, canvas.dc, 0, 0, 4, 4, SRCCOPY);
    // Which of the four pixels is picked is left open; a blended colour would fail.
    EXPECT_TRUE(small.At(0, 0) == kBlack || small.At(0, 0) == kRed || small.At(0, 0) == kGreen ||
                small.At(0, 0) == kBlue);
}

TEST(GdiBlit, TransparentBltLeavesTheKeyColour)
{
    const COLORREF key = RGB(255, 0, 255);
    GdiCanvas source(3, 1, key);
    source.Set(1, 0, kRed);
    GdiCanvas canvas(6, 2, kBlue);
    // The copy doubles both directions, so the single red pixel becomes columns 2 and 3. The key
    // pixels on either side leave the blue in place.
    EXPECT_TRUE(TransparentBlt(canvas.dc, 0, 0, 6, 2, source.dc, 0, 0, 3, 1, key));
    const std::vector<std::string> expected = {"bbrrbb", "bbrrbb"};
    EXPECT_EQ(canvas.Picture(0, 0, 6, 2, kLegend), expected);
}

TEST(GdiBlit, AlphaBlendWithConstantAndPerPixelAlpha)
{
    GdiCanvas source(2, 1, kWhite);
    GdiCanvas canvas(2, 1, kBlack);
    // The third value is the constant alpha and the last one, 0, switches per-pixel alpha off.
    // White at 128 of 255 over black gives 128.
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    EXPECT_TRUE(AlphaBlend(canvas.dc, 0, 0, 2, 1, source.dc, 0, 0, 2, 1, half));
    EXPECT_EQ(canvas.At(0, 0), RGB(128, 128, 128));

    // Premultiplied pixels: a half-transparent red and a fully transparent one.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<DWORD*>(bits);
    // Premultiplied means that the red byte already includes the alpha: full red at alpha 0x80 is
    // stored as 0x80.
    pixels[0] = 0x80800000; // alpha 0x80, red 0x80
    pixels[1] = 0x00000000;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, dib);
    GdiCanvas target(2, 1, RGB(0, 0, 200));
    // A constant alpha of 255 changes nothing, so the alpha of each pixel decides alone.
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_TRUE(AlphaBlend(target.dc, 0, 0, 2, 1, memory, 0, 0, 2, 1, perPixel));
    // Red is added as stored, 128 over 0. Blue keeps the remaining share: 200 * (255 - 128) / 255
    // = 99.6, rounded to 100.
    EXPECT_EQ(target.At(0, 0), RGB(128, 0, 100));
    EXPECT_EQ(target.At(1, 0), RGB(0, 0, 200)) << "alpha 0 leaves the destination";
    // Two pixels starting at x = 1 would end at 3 in a bitmap 2 wide.
    EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 2, 1, memory, 1, 0, 2, 1, perPixel))
        << "source outside the bitmap";
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(dib);
}

TEST(GdiBlit, CopiesWithinOneBitmapSeeTheOriginalPixels)
{
    GdiCanvas canvas(1, 6);
    const COLORREF colors[6] = {kRed, kGreen, kBlue, kBlack, kRed, kGreen};
    for (int y = 0; y < 6; ++y)
        canvas.Set(0, y, colors[y]);
    // Source rows 0 to 4 and destination rows 1 to 5 overlap. A plain copy from the top down would
    // read rows it had just written and spread the red of row 0 over the whole column.
    BitBlt(canvas.dc, 0, 1, 1, 5, canvas.dc, 0, 0, SRCCOPY); // scroll down by one
    for (int y = 1; y < 6; ++y)
        EXPECT_EQ(canvas.At(0, y), colors[y - 1]) << y;
}

TEST(GdiBlit, PatBltUsesTheBrushAndRefusesSourceOperations)
{
    GdiCanvas canvas(4, 4);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(canvas.dc, red);
    // From x = 3 with width -2 the columns are 1 and 2; 3 itself is left out, and the rows work
    // the same way.
    EXPECT_TRUE(PatBlt(canvas.dc, 3, 3, -2, -2, PATCOPY)) << "negative extents run the other way";
    const std::vector<std::string> expected = {"....", ".rr.", ".rr.", "...."};
    EXPECT_EQ(canvas.Picture(0, 0, 4, 4, kLegend), expected);
    // SRCCOPY needs a source bitmap, and PatBlt has none to offer.
    EXPECT_FALSE(PatBlt(canvas.dc, 0, 0, 4, 4, SRCCOPY));
    SelectObject(canvas.dc, old);
    DeleteObject(red);
}

TEST(GdiBlit, GradientFillRunsFromColourToColour)
{
    GdiCanvas canvas(5, 1);
    // Channels are 16 bits wide with the colour in the high byte, so 0xFF00 stands for 255. The
    // second corner is exclusive: x = 5 ends the fill at column 4.
    TRIVERTEX vertices[2] = {{0, 0, 0, 0, 0xFF00, 0}, {5, 1, 0xFF00, 0, 0, 0}};
    // These are indexes into vertices: upper left corner first, then lower right.
    GRADIENT_RECT rect{0, 1};
    EXPECT_TRUE(GradientFill(canvas.dc, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(4, 0), RGB(255, 0, 0));
    // Column 4 has the full end colour, so the range is split into 4 steps; halfway is 127.5,
    // rounded up to 128.
    EXPECT_EQ(GetRValue(canvas.At(2, 0)), 128);
}
