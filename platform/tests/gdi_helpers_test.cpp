// The flat-3D helpers against small expected pixel patterns in the classic colours.

#include "gdi_canvas.h"

#include <gtest/gtest.h>

namespace {

// W white (highlight), L 3-D light, F face, S shadow, K dark shadow / black, . other white fill.
const COLORREF kFace = RGB(192, 192, 192);
// The frame tests compare exact colours, so these constants must equal the system colours the
// helpers read. A shade one step off in a single channel would no longer match its letter.
const COLORREF kShadow = RGB(128, 128, 128);
const COLORREF kLight = RGB(223, 223, 223);
// Red is the canvas fill and no part of the 3-D palette, so an r in a picture marks a pixel the
// helper left untouched.
const std::map<COLORREF, char> kLegend = {{kWhite, 'W'},  {kLight, 'L'}, {kFace, 'F'},
                                          {kShadow, 'S'}, {kBlack, 'K'}, {kRed, 'r'}};

} // namespace

// An edge is up to two one-pixel rings, so a 6 x 6 rectangle leaves a 2 x 2 inside that shows
// whether the middle was painted. In the two-colour rings the top right and bottom left corners
// take the colour of the right and bottom sides, which fixes the order of the strokes.
TEST(GdiHelpers, DrawEdgeRaisedAndSunken)
{
    struct Case
    {
        UINT edge;
        UINT flags;
        std::vector<std::string> rows;
    };
    // BF_SOFT swaps W and L on the top and left sides, BF_FLAT gives both rings one colour all
    // round, and only BF_MIDDLE fills the inside with face. The last two cases use a single ring
    // and some of the sides, so the remaining pixels must stay red.
    const Case cases[] = {
        {EDGE_RAISED, BF_RECT, {"LLLLLK", "LWWWSK", "LWrrSK", "LWrrSK", "LSSSSK", "KKKKKK"}},
        {EDGE_SUNKEN, BF_RECT, {"SSSSSW", "SKKKLW", "SKrrLW", "SKrrLW", "SLLLLW", "WWWWWW"}},
        {EDGE_ETCHED, BF_RECT, {"SSSSSW", "SWWWSW", "SWrrSW", "SWrrSW", "SSSSSW", "WWWWWW"}},
        {EDGE_RAISED, BF_RECT | BF_SOFT, {"WWWWWK", "WLLLSK", "WLrrSK", "WLrrSK", "WSSSSK", "KKKKKK"}},
        {EDGE_RAISED, BF_RECT | BF_MIDDLE, {"LLLLLK", "LWWWSK", "LWFFSK", "LWFFSK", "LSSSSK", "KKKKKK"}},
        {EDGE_SUNKEN, BF_RECT | BF_FLAT, {"SSSSSS", "SFFFFS", "SFrrFS", "SFrrFS", "SFFFFS", "SSSSSS"}},
        {BDR_RAISEDOUTER, BF_TOP | BF_LEFT, {"LLLLLL", "Lrrrrr", "Lrrrrr", "Lrrrrr", "Lrrrrr", "Lrrrrr"}},
        {BDR_SUNKENOUTER, BF_BOTTOM, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "WWWWWW"}},
    };
    for (const Case& c : cases) {
        // A new red canvas for each case, because pixels left by the case before would hide sides
        // that were not drawn.
        GdiCanvas canvas(6, 6, kRed);
        RECT r{0, 0, 6, 6};
        EXPECT_TRUE(DrawEdge(canvas.dc, &r, c.edge, c.flags));
        EXPECT_EQ(canvas.Picture(0, 0, 6, 6, kLegend), c.rows) << "edge " << c.edge << " flags " << c.flags;
    }
}

// BF_ADJUST moves a side inwards by one pixel for each ring drawn on it. EDGE_SUNKEN has two
// rings, so 1 becomes 3 and 9 becomes 7; a single inner ring on the left alone moves left from 0
// to 1 and keeps right at 10.
TEST(GdiHelpers, DrawEdgeAdjustShrinksTheRectangleToTheInside)
{
    GdiCanvas canvas(10, 10);
    RECT r{1, 1, 9, 9};
    DrawEdge(canvas.dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 7);
    EXPECT_EQ(r.bottom, 7);
    RECT single{0, 0, 10, 10};
    DrawEdge(canvas.dc, &single, BDR_RAISEDINNER, BF_LEFT | BF_ADJUST);
    EXPECT_EQ(single.left, 1);
    EXPECT_EQ(single.right, 10);
}

TEST(GdiHelpers, PushButtonFrameControl)
{
    // Two rings on 6 x 5 leave an inside of 2 x 1, the two F in the middle row.
    GdiCanvas canvas(6, 5, kRed);
    RECT r{0, 0, 6, 5};
    DrawFrameControl(canvas.dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    std::vector<std::string> expected = {"WWWWWK", "WLLLSK", "WLFFSK", "WSSSSK", "KKKKKK"};
    EXPECT_EQ(canvas.Picture(0, 0, 6, 5, kLegend), expected);
    // Drawn straight over the raised button without a refill: the control paints every pixel of
    // its rectangle, so nothing of the first state may show through.
    DrawFrameControl(canvas.dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    expected = {"KKKKKW", "KSSSLW", "KSFFLW", "KLLLLW", "WWWWWW"};
    EXPECT_EQ(canvas.Picture(0, 0, 6, 5, kLegend), expected);
    // A separate rectangle, since DFCS_ADJUSTRECT writes the inside back to the caller: left 0 + 2
    // = 2 and bottom 5 - 2 = 3.
    RECT adjusted{0, 0, 6, 5};
    DrawFrameControl(canvas.dc, &adjusted, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
    EXPECT_EQ(adjusted.left, 2);
    EXPECT_EQ(adjusted.bottom, 3);
}

TEST(GdiHelpers, MenuCheckMarkIsBlackOnWhite)
{
    GdiCanvas canvas(13, 13, kRed);
    RECT r{0, 0, 13, 13};
    DrawFrameControl(canvas.dc, &r, DFC_MENU, DFCS_MENUCHECK);
    // This control is a two-colour mask rather than a button, so it needs a legend of its own,
    // without face or shadow.
    const std::map<COLORREF, char> legend = {{kWhite, '.'}, {kBlack, '#'}};
    // The mark takes up columns 3 to 9 and rows 3 to 9, centred in the 13 x 13 cell.
    const std::vector<std::string> expected = {
        ".............", ".............", ".............", ".........#...", "........##...",
        "...#...###...", "...##.###....", "...#####.....", "....###......", ".....#.......",
        ".............", ".............", "............."};
    EXPECT_EQ(canvas.Picture(0, 0, 13, 13, legend), expected);
    // Inactive: the same mark in grey, for an AND onto the menu's colours.
    DrawFrameControl(canvas.dc, &r, DFC_MENU, DFCS_MENUCHECK | DFCS_INACTIVE);
    // (9, 3) is the upper tip of the mark in the picture above, and (0, 0) is background, which
    // must stay white for the AND to keep the menu's colour there.
    EXPECT_EQ(canvas.At(9, 3), kShadow);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
}

TEST(GdiHelpers, ScrollArrowsAndCaptionButtons)
{
    GdiCanvas canvas(16, 16, kRed);
    RECT r{0, 0, 16, 16};
    DrawFrameControl(canvas.dc, &r, DFC_SCROLL, DFCS_SCROLLDOWN);
    const std::map<COLORREF, char> legend = {{kFace, '.'}, {kBlack, '#'}};
    // Each row is two pixels narrower than the one before: 7, 5, 3, 1. The Picture call below cuts
    // this box out of the 16 x 16 button at x 5 to 11 and y 6 to 9.
    const std::vector<std::string> arrow = {"#######", ".#####.", "..###..", "...#..."};
    EXPECT_EQ(canvas.Picture(5, 6, 7, 4, legend), arrow) << "a 7 x 4 arrow pointing down";
    // The upward arrow uses the same box, so the new button face has to cover the old arrow
    // completely.
    DrawFrameControl(canvas.dc, &r, DFC_SCROLL, DFCS_SCROLLUP);
    const std::vector<std::string> up = {"...#...", "..###..", ".#####.", "#######"};
    EXPECT_EQ(canvas.Picture(5, 6, 7, 4, legend), up);
    DrawFrameControl(canvas.dc, &r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE);
    // The black part of the frame is the bottom row of 16 and the right column of 15 more, their
    // shared corner counted once. An arrow still drawn in black would raise the count.
    EXPECT_EQ(canvas.Count(kBlack), 16 + 15) << "only the frame stays black";

    // Back to red, so that the count of red at the end shows whether any pixel of the caption
    // button was missed.
    canvas.Fill(kRed);
    DrawFrameControl(canvas.dc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(canvas.At(15, 15), kBlack);
    // 31 is the black frame as in the scroll button, so the rest must come from the cross.
    EXPECT_GT(canvas.Count(kBlack), 31 + 10) << "the cross is drawn";
    EXPECT_EQ(canvas.Count(kRed), 0) << "the whole button is painted";
}

TEST(GdiHelpers, CheckBoxFrameControl)
{
    GdiCanvas canvas(13, 13, kRed);
    RECT r{0, 0, 13, 13};
    DrawFrameControl(canvas.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK);
    EXPECT_EQ(canvas.At(0, 0), kShadow);
    EXPECT_EQ(canvas.At(1, 1), kBlack);
    EXPECT_EQ(canvas.At(6, 6), kWhite);
    // The inner ring is 11 x 11 and its last column and row belong to the light sides. Black
    // therefore covers 10 pixels along the top and 10 down the left, sharing the corner at (1, 1):
    // 19.
    EXPECT_EQ(canvas.Count(kBlack), 10 + 10 - 1);
    DrawFrameControl(canvas.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    EXPECT_GT(canvas.Count(kBlack), 19 + 10);
}

TEST(GdiHelpers, FocusRectangleIsDottedAndDrawingItTwiceRestores)
{
    GdiCanvas canvas(8, 6);
    // Kept as raw pixels, so the final comparison covers the whole bitmap and not just the colours
    // of a legend.
    const std::vector<DWORD> before = canvas.Snapshot();
    RECT r{1, 1, 7, 5};
    DrawFocusRect(canvas.dc, &r);
    const std::map<COLORREF, char> legend = {{kWhite, '.'}, {kBlack, '#'}};
    // Dots fall on the border pixels whose x + y is even: (1, 1), (3, 1) and (5, 1) on the top
    // side, then (6, 2) on the right. The pattern depends on the position and not on the drawing
    // direction.
    const std::vector<std::string> expected = {"........", ".#.#.#..", "......#.",
                                               ".#......", "..#.#.#.", "........"};
    EXPECT_EQ(canvas.Picture(0, 0, 8, 6, legend), expected);
    // The dots are combined by XOR, so a second call with the same rectangle cancels the first.
    DrawFocusRect(canvas.dc, &r);
    EXPECT_EQ(canvas.Snapshot(), before);
}

TEST(GdiHelpers, FillFrameAndInvertRectangles)
{
    GdiCanvas canvas(6, 5);
    RECT r{1, 1, 5, 4};
    FillRect(canvas.dc, &r, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNSHADOW + 1)));
    // The rectangle excludes its right and bottom edges: (5 - 1) * (4 - 1) = 12 pixels.
    EXPECT_EQ(canvas.Count(kShadow), 12) << "a system colour index + 1 stands for its brush";
    HBRUSH black = CreateSolidBrush(kBlack);
    // The frame is one pixel wide and lies inside the rectangle, which leaves the two S pixels of
    // the earlier fill.
    FrameRect(canvas.dc, &r, black);
    const std::map<COLORREF, char> legend = {{kWhite, '.'}, {kBlack, '#'}, {kShadow, 'S'}};
    std::vector<std::string> expected = {"......", ".####.", ".#SS#.", ".####.", "......"};
    EXPECT_EQ(canvas.Picture(0, 0, 6, 5, legend), expected);
    InvertRect(canvas.dc, &r);
    EXPECT_EQ(canvas.At(1, 1), kWhite);
    // Inversion takes each channel from 255, so shadow 128 becomes 127, while the black frame
    // turns white.
    EXPECT_EQ(canvas.At(2, 2), RGB(127, 127, 127));
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    DeleteObject(black);
}

TEST(GdiHelpers, DrawStateDisabledTextIsEmbossed)
{
    GdiCanvas canvas(60, 20, kFace);
    HGDIOBJ old = SelectObject(canvas.dc, GetStockObject(DEFAULT_GUI_FONT));
    // The ampersand is a prefix mark and not part of the printed word. Zero width and height let
    // DrawState measure the text itself.
    EXPECT_TRUE(DrawState(canvas.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(L"&Save"), 0, 2, 2, 0, 0,
                          DST_PREFIXTEXT | DSS_DISABLED));
    int highlight = 0, shadow = 0, black = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            // Smoothed glyph edges blend with the face, so brightness bands are counted instead of
            // exact colours. Plain face, 192, falls in none of the three bands.
            const COLORREF c = canvas.At(x, y);
            highlight += GetRValue(c) > 230;
            shadow += GetRValue(c) < 150 && GetRValue(c) > 90;
            black += GetRValue(c) < 40;
        }
    EXPECT_GT(highlight, 5);
    EXPECT_GT(shadow, 5);
    EXPECT_EQ(black, 0) << "disabled text is never drawn in the text colour";
    SelectObject(canvas.dc, old);
}

TEST(GdiHelpers, DrawStateBitmapsNormalAndDisabled)
{
    GdiCanvas picture(4, 2);
    // One black and one coloured pixel on white, to show that the disabled state treats every
    // colour other than white as ink.
    picture.Set(1, 0, kBlack);
    picture.Set(2, 1, kRed);
    GdiCanvas canvas(8, 6, kFace);
    EXPECT_TRUE(DrawState(canvas.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(picture.bitmap), 0, 1, 1, 0,
                          0, DST_BITMAP));
    // The picture is placed at (1, 1), so its pixel (1, 0) lands on (2, 1) and (2, 1) on (3, 2).
    // In the normal state its white pixels are copied too and cover the face.
    EXPECT_EQ(canvas.At(2, 1), kBlack);
    EXPECT_EQ(canvas.At(3, 2), kRed);
    EXPECT_EQ(canvas.At(1, 1), kWhite);
    canvas.Fill(kFace);
    DrawState(canvas.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(picture.bitmap), 0, 1, 1, 0, 0,
              DST_BITMAP | DSS_DISABLED);
    // Ink (anything not white) in shadow over a highlight one pixel down and right; white leaves the face.
    const std::vector<std::string> expected = {"FFFFFFFF", "FFSFFFFF", "FFFSFFFF",
                                               "FFFFWFFF", "FFFFFFFF", "FFFFFFFF"};
    // Ink (1, 0) gives shadow at (2, 1) and highlight at (3, 2). Ink (2, 1) gives shadow at that
    // same (3, 2), and the S there shows that shadow wins over highlight; its own highlight lands
    // on (4, 3).
    EXPECT_EQ(canvas.Picture(0, 0, 8, 6, kLegend), expected);
}
