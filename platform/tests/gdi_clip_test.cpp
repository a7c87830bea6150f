// Clipping with regions and rectangles, regions themselves, and saving and restoring DC state.

#include "gdi_canvas.h"

#include <gtest/gtest.h>

namespace {

const std::map<COLORREF, char> kLegend = {{kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kBlue, 'b'}};

// Paints through the DC, so clipping applies, unlike GdiCanvas::Fill. The rectangle is in logical
// units: a moved viewport origin moves it too.
void FillAll(GdiCanvas& canvas, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, canvas.Width(), canvas.Height()};
    FillRect(canvas.dc, &all, brush);
    DeleteObject(brush);
}

} // namespace

// The clip region is columns 0..1 over the full height plus pixels (4, 3) and (5, 3), so it takes
// more than one rectangle to describe.
TEST(GdiClip, ClipRegionsLimitEveryDrawingCall)
{
    GdiCanvas canvas(6, 4);
    HRGN left = CreateRectRgn(0, 0, 2, 4);
    HRGN corner = CreateRectRgn(4, 3, 6, 4);
    // CombineRgn needs an existing region as its destination, so an empty one is made to receive
    // the result.
    HRGN both = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(both, left, corner, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(SelectClipRgn(canvas.dc, both), COMPLEXREGION);
    FillAll(canvas, kRed);
    // The default black pen would cover all of row 1, but only x = 0 and 1 lie inside the clip
    // region.
    MoveToEx(canvas.dc, 0, 1, nullptr);
    LineTo(canvas.dc, 6, 1);
    const std::vector<std::string> expected = {"rr....", "##....", "rr....", "rr..rr"};
    EXPECT_EQ(canvas.Picture(0, 0, 6, 4, kLegend), expected);
    RECT box{};
    // The clip box is the bounding rectangle of both parts, here the whole canvas. It therefore
    // includes points such as (3, 3) that are clipped away.
    EXPECT_EQ(GetClipBox(canvas.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 6);
    EXPECT_EQ(box.bottom, 4);
    EXPECT_TRUE(PtVisible(canvas.dc, 5, 3));
    EXPECT_FALSE(PtVisible(canvas.dc, 3, 3));
    // The DC keeps its own copy: changing the region afterwards changes nothing.
    SetRectRgn(both, 0, 0, 6, 4);
    EXPECT_FALSE(PtVisible(canvas.dc, 3, 3));
    // A null region removes the clipping, which leaves the whole surface as one rectangle.
    EXPECT_EQ(SelectClipRgn(canvas.dc, nullptr), SIMPLEREGION);
    EXPECT_TRUE(PtVisible(canvas.dc, 3, 3));
    DeleteObject(left);
    DeleteObject(corner);
    DeleteObject(both);
}

// The intersection leaves x 1..4, y 0..2. Taking out x 2..3 in row 1 then makes a hole, so the
// result changes from simple to complex.
TEST(GdiClip, IntersectAndExcludeClipRectangles)
{
    GdiCanvas canvas(6, 4);
    EXPECT_EQ(IntersectClipRect(canvas.dc, 1, 0, 5, 3), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(canvas.dc, 2, 1, 4, 2), COMPLEXREGION);
    FillAll(canvas, kBlue);
    const std::vector<std::string> expected = {".bbbb.", ".b..b.", ".bbbb.", "......"};
    EXPECT_EQ(canvas.Picture(0, 0, 6, 4, kLegend), expected);
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 and fills the given region when a clip region is set, and 0 when there
    // is none, as checked further down.
    EXPECT_EQ(GetClipRgn(canvas.dc, copy), 1);
    EXPECT_TRUE(PtInRegion(copy, 1, 1));
    EXPECT_FALSE(PtInRegion(copy, 2, 1));
    SelectClipRgn(canvas.dc, nullptr);
    EXPECT_EQ(GetClipRgn(canvas.dc, copy), 0);
    DeleteObject(copy);
}

// The same numbers, 0 to 2 in x, are used once as a rectangle and once as a region. With the
// viewport origin at 5 they select different device columns.
TEST(GdiClip, ClipRectanglesAreLogicalAndRegionsAreDevice)
{
    GdiCanvas canvas(10, 4);
    SetViewportOrgEx(canvas.dc, 5, 0, nullptr);
    IntersectClipRect(canvas.dc, 0, 0, 2, 4); // device x 5..6
    FillAll(canvas, kRed);
    EXPECT_EQ(canvas.At(5, 0), kRed);
    EXPECT_EQ(canvas.At(6, 0), kRed);
    EXPECT_EQ(canvas.At(7, 0), kWhite);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    HRGN region = CreateRectRgn(0, 0, 2, 4); // device x 0..1, whatever the mapping
    SelectClipRgn(canvas.dc, region);
    // Writes the memory directly, so the whole canvas turns white even though a clip region is
    // selected.
    canvas.Fill(kWhite);
    // Logical -5..5 is device 0..10, the full width, so the region alone limits the blue to
    // columns 0 and 1.
    RECT r{-5, 0, 5, 4};
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(canvas.dc, &r, blue);
    EXPECT_EQ(canvas.At(0, 0), kBlue);
    EXPECT_EQ(canvas.At(1, 0), kBlue);
    EXPECT_EQ(canvas.At(2, 0), kWhite);
    DeleteObject(blue);
    DeleteObject(region);
}

// Two nested saves are undone, the first by relative number and the second by absolute level, and
// then each changed attribute is compared with its default.
TEST(GdiClip, SaveAndRestoreBringBackObjectsColoursModesAndClipping)
{
    GdiCanvas canvas(4, 4);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    const int level = SaveDC(canvas.dc);
    EXPECT_EQ(level, 1);
    SelectObject(canvas.dc, red);
    SetTextColor(canvas.dc, kBlue);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetROP2(canvas.dc, R2_XORPEN);
    SetMapMode(canvas.dc, MM_LOMETRIC);
    // In MM_LOMETRIC y grows upwards, so a box reaching down from the origin has a negative
    // bottom.
    IntersectClipRect(canvas.dc, 0, 0, 1, -1);
    EXPECT_EQ(SaveDC(canvas.dc), 2);
    SetTextColor(canvas.dc, kGreen);
    // -1 means the most recent save, level 2, which was taken while the text colour was blue.
    EXPECT_TRUE(RestoreDC(canvas.dc, -1));
    EXPECT_EQ(GetTextColor(canvas.dc), kBlue);
    EXPECT_TRUE(RestoreDC(canvas.dc, level));
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetTextColor(canvas.dc), kBlack);
    EXPECT_EQ(GetBkMode(canvas.dc), OPAQUE);
    EXPECT_EQ(GetROP2(canvas.dc), R2_COPYPEN);
    EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
    EXPECT_TRUE(PtVisible(canvas.dc, 3, 3)) << "the clip region is gone";
    // Restoring a level removes it from the stack together with those above it, so it can't be
    // restored twice.
    EXPECT_FALSE(RestoreDC(canvas.dc, 1)) << "that level was used up";
    // Must follow the restore, which put the stock black pen back and so released this one.
    EXPECT_TRUE(DeleteObject(red)) << "no longer selected";
    EXPECT_EQ(GetObjectType(red), 0u);
}

TEST(GdiClip, ObjectsHeldOnlyBySavedStatesStayAlive)
{
    GdiCanvas canvas(2, 2);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(canvas.dc, red);
    const int level = SaveDC(canvas.dc);
    // From here on the brush is referred to only by the saved state, and the deletion that follows
    // must not destroy it yet.
    SelectObject(canvas.dc, old);
    EXPECT_TRUE(DeleteObject(red));
    RestoreDC(canvas.dc, level); // the saved state brings the brush back
    EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 2, 2, PATCOPY));
    EXPECT_EQ(canvas.At(1, 1), kRed);
    // The restore used up the saved state, so this selection is the last hold on the brush.
    // Letting go completes the earlier deletion, and the handle has no type any more.
    SelectObject(canvas.dc, old);
    EXPECT_EQ(GetObjectType(red), 0u);
}

TEST(GdiClip, RegionCombinationsAndTests)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    struct Case
    {
        int mode;
        // The region type that CombineRgn should return for this mode.
        int kind;
        POINT inside;
        POINT outside;
    };
    // `a` covers 0..9 and `b` covers 5..14 in both directions. Their overlap 5..9 is one
    // rectangle, while the other three results are not. The points tell the modes apart: (7, 7) is
    // in both, (2, 2) and (2, 7) only in `a`, (12, 12) only in `b`, and (2, 12) in neither.
    const Case cases[] = {{RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
                          {RGN_OR, COMPLEXREGION, {2, 2}, {2, 12}},
                          {RGN_XOR, COMPLEXREGION, {12, 12}, {7, 7}},
                          {RGN_DIFF, COMPLEXREGION, {2, 7}, {7, 7}}};
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(r, a, b, c.mode), c.kind) << c.mode;
        EXPECT_TRUE(PtInRegion(r, c.inside.x, c.inside.y)) << c.mode;
        EXPECT_FALSE(PtInRegion(r, c.outside.x, c.outside.y)) << c.mode;
    }
    EXPECT_FALSE(PtInRegion(a, 10, 5)) << "right edge excluded";
    RECT box{};
    EXPECT_EQ(GetRgnBox(b, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 15);
    // Moving 5..15 back by 5 gives 0..10, the same area as `a`.
    EXPECT_EQ(OffsetRgn(b, -5, -5), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(a, b));
    // Left equals right, so the region is empty despite its height of 5.
    HRGN empty = CreateRectRgn(3, 3, 3, 8);
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    EXPECT_EQ(CombineRgn(r, a, empty, RGN_AND), NULLREGION);
    HRGN ellipse = CreateEllipticRgn(0, 0, 20, 10);
    EXPECT_TRUE(PtInRegion(ellipse, 10, 5));
    EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
    for (HRGN region : {a, b, r, empty, ellipse})
        DeleteObject(region);
}

// The region is 4 x 4, so 16 pixels turn red. A frame one pixel thick takes 12 of them and leaves
// the inner 2 x 2. Inverting then turns that red into cyan.
TEST(GdiClip, PaintingRegions)
{
    GdiCanvas canvas(6, 6);
    HRGN region = CreateRectRgn(1, 1, 5, 5);
    HBRUSH red = CreateSolidBrush(kRed);
    FillRgn(canvas.dc, region, red);
    EXPECT_EQ(canvas.Count(kRed), 16);
    HBRUSH blue = CreateSolidBrush(kBlue);
    FrameRgn(canvas.dc, region, blue, 1, 1);
    EXPECT_EQ(canvas.Count(kBlue), 12);
    EXPECT_EQ(canvas.Count(kRed), 4);
    InvertRgn(canvas.dc, region);
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 255, 255));
    DeleteObject(region);
    DeleteObject(red);
    DeleteObject(blue);
}
