// Mapping modes with window and viewport origins and extents, and world transforms.

#include "gdi_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks how logical coordinates become device pixels, first as numbers through LPtoDP and DPtoLP,
// then as painted pixels read back from a canvas. ToDevice maps one point through whatever state
// the DC holds at that moment, so a test sets the mode, extents, origins or world transform before
// it asks. That state builds up within a test, and a later step may rely on what an earlier one
// left. World transforms also need GM_ADVANCED switched on first.
POINT ToDevice(HDC dc, int x, int y)
{
    POINT p{x, y};
    LPtoDP(dc, &p, 1);
    return p;
}

} // namespace

TEST(GdiMapping, MetricModesMapUnitsAtNinetySixPixelsPerInchWithYUp)
{
    GdiCanvas canvas(10, 10);
    struct Case
    {
        int mode;
        int unitsPerInch;
    };
    for (const Case c : {Case{MM_LOMETRIC, 254}, Case{MM_HIMETRIC, 2540}, Case{MM_LOENGLISH, 100},
                         Case{MM_HIENGLISH, 1000}, Case{MM_TWIPS, 1440}}) {
        SetMapMode(canvas.dc, c.mode);
        // One inch to the right and two inches down. In MM_TWIPS that is (1440, -2880), giving
        // 1440 * 96 / 1440 = 96 and 192; y has to be negative because these modes count upwards.
        const POINT p = ToDevice(canvas.dc, c.unitsPerInch, -2 * c.unitsPerInch);
        EXPECT_EQ(p.x, 96) << c.mode;
        EXPECT_EQ(p.y, 192) << "y grows upwards in mode " << c.mode;
        POINT back{96, 192};
        DPtoLP(canvas.dc, &back, 1);
        // One pixel spans several units in the finer modes, so the way back is exact only to about
        // a pixel: 2540 / 96 = 26 units in MM_HIMETRIC, plus one for rounding.
        EXPECT_NEAR(back.x, c.unitsPerInch, c.unitsPerInch / 96 + 1) << c.mode;
        SIZE extent{};
        // The call succeeds although a fixed mode ignores the new extents. It stores the previous
        // extent in the variable, which the next call then overwrites with the current one.
        EXPECT_TRUE(SetWindowExtEx(canvas.dc, 5, 5, &extent));
        GetWindowExtEx(canvas.dc, &extent);
        EXPECT_EQ(extent.cx, c.unitsPerInch) << "fixed modes keep their extents";
    }
    // SetMapMode returns the mode it replaces, here the last one of the loop.
    EXPECT_EQ(SetMapMode(canvas.dc, MM_TEXT), MM_TWIPS);
    EXPECT_EQ(ToDevice(canvas.dc, 7, 3).x, 7);
}

TEST(GdiMapping, AnisotropicAndIsotropicExtentsAndOrigins)
{
    GdiCanvas canvas(100, 100);
    // The mode comes first, because extents take effect only in the anisotropic and isotropic
    // modes.
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc, 1000, 500, nullptr);
    // The negative y extent turns the axis over, so y grows upwards from the viewport origin at
    // 90.
    SetViewportExtEx(canvas.dc, 100, -100, nullptr);
    SetWindowOrgEx(canvas.dc, 100, 0, nullptr);
    SetViewportOrgEx(canvas.dc, 10, 90, nullptr);
    POINT p = ToDevice(canvas.dc, 600, 250);
    EXPECT_EQ(p.x, 60); // (600 - 100) * 100 / 1000 + 10
    EXPECT_EQ(p.y, 40); // 250 * -100 / 500 + 90

    // The scroll window's set-up: equal extents make one unit one pixel.
    SetWindowExtEx(canvas.dc, 32767, 32767, nullptr);
    SetViewportExtEx(canvas.dc, 32767, 32767, nullptr);
    SetWindowOrgEx(canvas.dc, 0, 0, nullptr);
    SetViewportOrgEx(canvas.dc, 0, 0, nullptr);
    RECT client{0, 0, 100, 100};
    // A RECT is four LONGs in the order left, top, right, bottom, so it can be converted as two
    // points.
    DPtoLP(canvas.dc, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 100);

    // Isotropic keeps one unit the same length on both axes by shrinking the larger viewport extent.
    SetMapMode(canvas.dc, MM_ISOTROPIC);
    // In isotropic mode the window extent has to be set before the viewport extent, because the
    // viewport is fitted to the window's proportions. A square window and a 200 x 50 request leave
    // 50 x 50.
    SetWindowExtEx(canvas.dc, 100, 100, nullptr);
    SetViewportExtEx(canvas.dc, 200, 50, nullptr);
    SIZE viewport{};
    GetViewportExtEx(canvas.dc, &viewport);
    EXPECT_EQ(viewport.cx, 50);
    EXPECT_EQ(viewport.cy, 50);
}

TEST(GdiMapping, DrawingFollowsTheViewportOrigin)
{
    GdiCanvas canvas(8, 8);
    SetViewportOrgEx(canvas.dc, 3, 2, nullptr);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{0, 0, 2, 2};
    FillRect(canvas.dc, &r, red);
    // Logical (0, 0) lies on device pixel (3, 2), so the 2 x 2 square covers columns 3 and 4 and
    // rows 2 and 3, and (5, 3) is the first pixel outside.
    EXPECT_EQ(canvas.At(3, 2), kRed);
    EXPECT_EQ(canvas.At(4, 3), kRed);
    EXPECT_EQ(canvas.At(5, 3), kWhite);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kRed) << "GetPixel takes logical coordinates";
    DeleteObject(red);
}

TEST(GdiMapping, ScaledRectanglesKeepExclusiveEdgesInDevicePixels)
{
    GdiCanvas canvas(20, 20);
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc, 1, 1, nullptr);
    SetViewportExtEx(canvas.dc, 3, 3, nullptr);
    HBRUSH blue = CreateSolidBrush(kBlue);
    RECT r{1, 1, 3, 2};
    FillRect(canvas.dc, &r, blue);
    // Edges are scaled first and then treated as exclusive: x runs from 1 * 3 = 3 up to 3 * 3 = 9
    // and y from 3 up to 6, which makes 6 x 3 pixels. Leaving out a logical unit instead of a
    // device pixel would lose three columns.
    EXPECT_EQ(canvas.Count(kBlue), 6 * 3);
    EXPECT_EQ(canvas.At(3, 3), kBlue);
    EXPECT_EQ(canvas.At(8, 5), kBlue);
    EXPECT_EQ(canvas.At(9, 5), kWhite);
    EXPECT_EQ(canvas.At(8, 6), kWhite);
    DeleteObject(blue);
}

TEST(GdiMapping, WorldTransformsNeedTheAdvancedMode)
{
    GdiCanvas canvas(4, 4);
    const XFORM shift{1, 0, 0, 1, 5, 0};
    // A new DC starts in GM_COMPATIBLE, where setting a world transform fails.
    EXPECT_FALSE(SetWorldTransform(canvas.dc, &shift));
    EXPECT_EQ(SetGraphicsMode(canvas.dc, GM_ADVANCED), GM_COMPATIBLE);
    EXPECT_TRUE(SetWorldTransform(canvas.dc, &shift));
    // SetGraphicsMode returns the previous mode, or 0 when it fails. The shift is still in force,
    // so the way back is barred until the transform is the identity again.
    EXPECT_EQ(SetGraphicsMode(canvas.dc, GM_COMPATIBLE), 0) << "only with the identity transform";
    EXPECT_TRUE(ModifyWorldTransform(canvas.dc, nullptr, MWT_IDENTITY));
    EXPECT_EQ(SetGraphicsMode(canvas.dc, GM_COMPATIBLE), GM_ADVANCED);

    SetGraphicsMode(canvas.dc, GM_ADVANCED);
    const XFORM scale{2, 0, 0, 2, 0, 0};
    SetWorldTransform(canvas.dc, &shift);
    ModifyWorldTransform(canvas.dc, &scale, MWT_LEFTMULTIPLY); // scale first, then shift
    // 1 * 2 + 5 = 7. The right multiplication below gives (1 + 5) * 2 = 12, so swapping the two
    // modes could not go unnoticed.
    EXPECT_EQ(ToDevice(canvas.dc, 1, 1).x, 7);
    // Sets the shift afresh, replacing the combined transform instead of adding to it.
    SetWorldTransform(canvas.dc, &shift);
    ModifyWorldTransform(canvas.dc, &scale, MWT_RIGHTMULTIPLY); // shift first, then scale
    EXPECT_EQ(ToDevice(canvas.dc, 1, 1).x, 12);
}

TEST(GdiMapping, RotatedRectangle)
{
    GdiCanvas canvas(40, 40);
    SetGraphicsMode(canvas.dc, GM_ADVANCED);
    // A quarter turn about (20, 20): (x, y) -> (40 - y, x).
    const XFORM turn{0, 1, -1, 0, 40, 0};
    SetWorldTransform(canvas.dc, &turn);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ oldBrush = SelectObject(canvas.dc, red);
    // Without a pen only the red fill is drawn, so counting red pixels measures the area of the
    // shape.
    HGDIOBJ oldPen = SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    Rectangle(canvas.dc, 5, 10, 30, 16); // 25 wide, 6 high before turning
    // After turning it covers x in [24, 30], y in [5, 30]: tall and narrow.
    EXPECT_EQ(canvas.At(27, 17), kRed);
    // Turned back, this pixel is logical (7, 13), near the left end of the rectangle, while (27,
    // 17) is logical (17, 13). Two hits far apart in y show the tall shape.
    EXPECT_EQ(canvas.At(27, 7), kRed);
    EXPECT_EQ(canvas.At(15, 12), kWhite) << "where the unturned rectangle would be";
    EXPECT_EQ(canvas.At(33, 17), kWhite);
    const int area = canvas.Count(kRed);
    // The exact area is 25 * 6 = 150. The wide limits allow for how edges are rounded and for the
    // missing pen outline.
    EXPECT_GT(area, 20 * 5);
    EXPECT_LT(area, 27 * 8);
    // The brush must leave the DC before it is deleted, so the old objects go back first.
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(red);
}

TEST(GdiMapping, MirroredRectangleAndText)
{
    const int W = 60;
    GdiCanvas plain(W, 30);
    GdiCanvas mirrored(W, 30);
    SetGraphicsMode(mirrored.dc, GM_ADVANCED);
    // Maps x to 60 - x. The pixel that covers x to x + 1 therefore ends up in column 59 - x, which
    // is why the comparison below uses W - 1 - x.
    const XFORM mirror{-1, 0, 0, 1, static_cast<FLOAT>(W), 0};
    SetWorldTransform(mirrored.dc, &mirror);
    HBRUSH red = CreateSolidBrush(kRed);
    for (HDC dc : {plain.dc, mirrored.dc}) {
        RECT r{5, 5, 20, 12};
        FillRect(dc, &r, red);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 25, 10, L"Ab", 2);
    }
    // The rectangle mirrors exactly; the glyphs mirror too (smoothing may differ at their edges).
    int ink = 0, mismatched = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < W; ++x) {
            const COLORREF p = plain.At(x, y), m = mirrored.At(W - 1 - x, y);
            if (p == kRed || m == kRed) {
                // Red pixels must agree exactly in both directions, so a rectangle shifted by one
                // column fails at once. They are then left out of the ink count, since their green
                // value of 0 would pass for dark text.
                ASSERT_EQ(m, p) << "pixel " << x << "," << y;
                continue;
            }
            const bool a = GetGValue(p) < 128, b = GetGValue(m) < 128;
            ink += a;
            mismatched += a != b;
        }
    EXPECT_GT(ink, 20);
    // At most one text pixel in five may differ; the ink check before it keeps two blank canvases
    // from passing.
    EXPECT_LE(mismatched * 5, ink);
    EXPECT_EQ(mirrored.At(W - 6, 6), kRed);
    DeleteObject(red);
}

TEST(GdiMapping, FillsFollowAnyRotation)
{
    GdiCanvas canvas(60, 60);
    SetGraphicsMode(canvas.dc, GM_ADVANCED);
    // Thirty degrees about the origin, then moved to the middle.
    const double a = 30 * 3.14159265358979 / 180;
    // The order is cos, sin, -sin, cos and then the shift, so a point on the positive x axis turns
    // towards positive y, which is downwards on the canvas.
    const XFORM turn{static_cast<FLOAT>(std::cos(a)),
                     static_cast<FLOAT>(std::sin(a)),
                     static_cast<FLOAT>(-std::sin(a)),
                     static_cast<FLOAT>(std::cos(a)),
                     30,
                     30};
    SetWorldTransform(canvas.dc, &turn);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{-20, -5, 20, 5};
    FillRect(canvas.dc, &r, red);
    EXPECT_EQ(canvas.At(30, 30), kRed);
    // The offset from the centre is (15, 8). Along the turned axis that is 15 * 0.866 + 8 * 0.5,
    // about 17, and across it about -0.6, well within the limits of 20 and 5.
    EXPECT_EQ(canvas.At(45, 38), kRed) << "along the turned long side";
    EXPECT_EQ(canvas.At(45, 24), kWhite) << "where the unturned rectangle would reach";
    // Rotation keeps the area at 40 * 10 = 400; the tolerance covers the stepped edges.
    EXPECT_NEAR(canvas.Count(kRed), 400, 40);
    InvertRect(canvas.dc, &r);
    // No red may remain, so inverting has to reach every pixel that filling reached for the same
    // rectangle.
    EXPECT_EQ(canvas.Count(kRed), 0);
    EXPECT_EQ(canvas.At(30, 30), RGB(0, 255, 255));
    DeleteObject(red);
}
