// Drawing objects behind handles: stock objects, selection, deletion and what GetObject reports.

#include "gdi_canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

// Pins down the identity and lifetime of GDI handles: which objects are shared, what SelectObject
// hands back, when a deleted object goes away and what GetObject reports. The usual path is to
// create an object, select it while keeping the previous handle, draw, put the previous one back
// and delete. GetObjectType tells whether a handle is still live, returning 0 once it is not.
// Deleting an object that is still selected only marks it, and it goes when a SelectObject or a
// RestoreDC takes it out of the DC.
TEST(GdiObjects, StockObjectsHaveTheirKindsAndSurviveDeletion)
{
    struct Case
    {
        int index;
        DWORD type;
    };
    const Case cases[] = {
        {WHITE_BRUSH, OBJ_BRUSH},  {NULL_BRUSH, OBJ_BRUSH},      {BLACK_BRUSH, OBJ_BRUSH},
        {GRAY_BRUSH, OBJ_BRUSH},   {BLACK_PEN, OBJ_PEN},         {WHITE_PEN, OBJ_PEN},
        {NULL_PEN, OBJ_PEN},       {DEFAULT_GUI_FONT, OBJ_FONT}, {SYSTEM_FONT, OBJ_FONT},
        {ANSI_VAR_FONT, OBJ_FONT}, {ANSI_FIXED_FONT, OBJ_FONT},  {DEFAULT_PALETTE, OBJ_PAL}};
    for (const Case& c : cases) {
        HGDIOBJ object = GetStockObject(c.index);
        // The remaining checks of the loop use this handle, so a missing stock object ends the
        // test here.
        ASSERT_NE(object, nullptr) << c.index;
        EXPECT_EQ(GetObjectType(object), c.type) << c.index;
        EXPECT_EQ(GetStockObject(c.index), object) << "stock objects are shared";
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_EQ(GetObjectType(object), c.type) << "a stock object outlives DeleteObject";
    }
    LOGBRUSH brush{};
    // GetObject returns the number of bytes it wrote, so comparing with the structure size shows
    // that every field was filled.
    ASSERT_EQ(GetObject(GetStockObject(GRAY_BRUSH), sizeof brush, &brush), int(sizeof brush));
    EXPECT_EQ(brush.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(brush.lbColor, RGB(128, 128, 128));
    ASSERT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof brush, &brush), int(sizeof brush));
    EXPECT_EQ(brush.lbStyle, UINT(BS_NULL));
    LOGFONT font{};
    ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font), int(sizeof font));
    EXPECT_EQ(font.lfHeight, -11);
}

TEST(GdiObjects, SelectObjectReturnsThePreviousObjectOfItsKind)
{
    GdiCanvas canvas(4, 4);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH blue = CreateSolidBrush(kBlue);
    // The handle's own kind decides which slot of the DC changes. Selecting the brush afterwards
    // leaves the pen in place, as the GetCurrentObject check confirms.
    HGDIOBJ firstPen = SelectObject(canvas.dc, red);
    EXPECT_EQ(firstPen, GetStockObject(BLACK_PEN)) << "a fresh DC holds the black pen";
    HGDIOBJ firstBrush = SelectObject(canvas.dc, blue);
    EXPECT_EQ(firstBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), reinterpret_cast<HGDIOBJ>(red));
    // Putting the first pen back hands over the red one, and both new objects are then free of the
    // DC, so the deletes below take effect at once.
    EXPECT_EQ(SelectObject(canvas.dc, firstPen), reinterpret_cast<HGDIOBJ>(red));
    EXPECT_EQ(SelectObject(canvas.dc, firstBrush), reinterpret_cast<HGDIOBJ>(blue));
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
    EXPECT_EQ(GetObjectType(red), 0u) << "a deleted handle is no longer an object";
    EXPECT_EQ(SelectObject(canvas.dc, reinterpret_cast<HGDIOBJ>(red)), nullptr)
        << "stale handles are refused";
    EXPECT_FALSE(DeleteObject(red)) << "deleting twice is refused";
}

TEST(GdiObjects, DeletingASelectedObjectIsHarmless)
{
    GdiCanvas canvas(8, 8);
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(canvas.dc, brush);
    // Success is reported although the brush is still in use; the handle's removal waits for the
    // deselection below.
    EXPECT_TRUE(DeleteObject(brush));
    // Still selected: drawing with it keeps working until it is deselected.
    EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 8, 8, PATCOPY));
    EXPECT_EQ(canvas.At(3, 3), kRed);
    // This is the call that frees the brush, because it ends the last use of it.
    SelectObject(canvas.dc, old);
    EXPECT_EQ(GetObjectType(brush), 0u) << "freed once deselected";
}

TEST(GdiObjects, GetObjectDescribesPensBrushesFontsAndBitmaps)
{
    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    LOGPEN logPen{};
    // With no buffer GetObject returns the size the caller has to provide.
    EXPECT_EQ(GetObject(pen, 0, nullptr), int(sizeof(LOGPEN)));
    ASSERT_EQ(GetObject(pen, sizeof logPen, &logPen), int(sizeof logPen));
    EXPECT_EQ(logPen.lopnStyle, UINT(PS_DASH));
    // The width is stored in a POINT, of which only x counts.
    EXPECT_EQ(logPen.lopnWidth.x, 3);
    EXPECT_EQ(logPen.lopnColor, RGB(1, 2, 3));

    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(9, 8, 7));
    LOGBRUSH logBrush{};
    ASSERT_EQ(GetObject(hatch, sizeof logBrush, &logBrush), int(sizeof logBrush));
    EXPECT_EQ(logBrush.lbStyle, UINT(BS_HATCHED));
    EXPECT_EQ(logBrush.lbHatch, ULONG_PTR(HS_DIAGCROSS));
    EXPECT_EQ(logBrush.lbColor, RGB(9, 8, 7));

    // Zeroed first, so the unused tail of the face name and the untouched fields are defined and
    // the comparison of all bytes below is valid.
    LOGFONT request{};
    request.lfHeight = -17;
    request.lfWeight = FW_BOLD;
    request.lfItalic = 1;
    std::wcscpy(request.lfFaceName, L"Times New Roman");
    HFONT font = CreateFontIndirect(&request);
    LOGFONT back{};
    ASSERT_EQ(GetObject(font, sizeof back, &back), int(sizeof back));
    EXPECT_EQ(std::memcmp(&back, &request, sizeof back), 0);

    HBITMAP ddb = CreateBitmap(10, 3, 1, 1, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(ddb, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 10);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // 10 pixels at 1 bit are 10 bits, which take 2 bytes; that is already a multiple of 16 bits.
    EXPECT_EQ(bm.bmWidthBytes, 2) << "device-dependent rows are padded to 16 bits";
    EXPECT_EQ(bm.bmBits, nullptr);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 5;
    // A positive height makes a bottom-up DIB, and GetObject reports it back with the same sign.
    info.bmiHeader.biHeight = 4;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    DIBSECTION section{};
    // Asking with the larger DIBSECTION size gives the bitmap header as well as the BITMAP part.
    ASSERT_EQ(GetObject(dib, sizeof section, &section), int(sizeof section));
    EXPECT_EQ(section.dsBm.bmBits, bits);
    // 5 pixels of 3 bytes are 15, rounded up to the next multiple of 4.
    EXPECT_EQ(section.dsBm.bmWidthBytes, 16) << "DIB rows are padded to 32 bits";
    EXPECT_EQ(section.dsBmih.biHeight, 4);
    EXPECT_EQ(section.dsBmih.biBitCount, 24);

    for (HGDIOBJ object :
         {reinterpret_cast<HGDIOBJ>(pen), reinterpret_cast<HGDIOBJ>(hatch), reinterpret_cast<HGDIOBJ>(font),
          reinterpret_cast<HGDIOBJ>(ddb), reinterpret_cast<HGDIOBJ>(dib)})
        EXPECT_TRUE(DeleteObject(object));
}

TEST(GdiObjects, BitmapsAreSelectedIntoOneDcAtATime)
{
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 4, 4);
    BITMAP bm{};
    GetObject(bitmap, sizeof bm, &bm);
    // A fresh memory DC holds a monochrome 1 x 1 bitmap, and CreateCompatibleBitmap copies the
    // depth of whatever is selected. Code that wants colour has to pass a DC that has it.
    EXPECT_EQ(bm.bmBitsPixel, 1) << "compatible with a fresh memory DC means monochrome";
    HGDIOBJ old = SelectObject(first, bitmap);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(GetObjectType(old), DWORD(OBJ_BITMAP));
    // A null result means the selection was refused and the second DC keeps the bitmap it had.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    // Taking the bitmap out of the first DC is what makes the next selection possible.
    SelectObject(first, old);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    // The bitmap is still selected here; deleting the DC gives it up, so the DeleteObject at the
    // end succeeds.
    DeleteDC(second);
    DeleteDC(first);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObjects, ABitmapDeletedWhileSelectedDiesWhenARestoreDeselectsIt)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // Saved before the new bitmap is selected, so this level remembers the DC's own bitmap.
    const int level = SaveDC(dc);
    HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 16, 16, WHITENESS);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetPixel(dc, 3, 3), kWhite) << "still there while selected";
    // Restoring changes the selection without any SelectObject call, so it has to carry out the
    // pending deletion as well.
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    // One pixel is all there is to draw on, since the DC's own bitmap is 1 x 1.
    EXPECT_TRUE(PatBlt(dc, 0, 0, 1, 1, BLACKNESS)) << "the DC draws on its own bitmap again";
    EXPECT_EQ(GetPixel(dc, 0, 0), kBlack);
    EXPECT_TRUE(DeleteDC(dc));
}
