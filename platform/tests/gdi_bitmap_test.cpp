// Bitmaps: DIB sections of each depth, top-down and bottom-up, whose memory the caller writes and reads;
// monochrome bitmaps; copies to and from pixel arrays.

#include "gdi_canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// A DIB section selected into a memory DC of its own, so a test can draw through dc and look at
// the same pixels through Row, or the other way round.
struct Dib
{
    // A positive height gives a bottom-up bitmap, a negative one a top-down bitmap. The palette
    // may hold up to 256 entries, the room reserved below.
    Dib(int width, int height, int bpp, const std::vector<RGBQUAD>& palette = {})
    {
        // BITMAPINFO declares a single colour entry, so the header is laid over a larger block
        // with space for a full 8-bit palette. The resize also zeroes the fields that are not set
        // here.
        storage.resize(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        info = reinterpret_cast<BITMAPINFO*>(storage.data());
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = width;
        info->bmiHeader.biHeight = height;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = static_cast<WORD>(bpp);
        info->bmiHeader.biClrUsed = static_cast<DWORD>(palette.size());
        for (size_t i = 0; i < palette.size(); ++i)
            info->bmiColors[i] = palette[i];
        // The pixel memory returned in bits belongs to the bitmap and goes away with DeleteObject.
        bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
        // Rows are padded to a multiple of 4 bytes: 2 pixels at 24 bits are 48 bits, rounded up to
        // 64, so 8 bytes.
        stride = ((width * bpp + 31) / 32) * 4;
    }
    ~Dib()
    {
        // The order matters: a bitmap should not be deleted while a DC still has it selected, so
        // the old one goes back first.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // Counts rows as they lie in memory, which for a bottom-up bitmap is the reverse of y.
    unsigned char* Row(int memoryRow) { return static_cast<unsigned char*>(bits) + memoryRow * stride; }

    // Owns the memory that info points into.
    std::vector<unsigned char> storage;
    BITMAPINFO* info;
    HBITMAP bitmap;
    void* bits = nullptr;
    HDC dc;
    HGDIOBJ old;
    int stride;
};

} // namespace

TEST(GdiBitmap, BottomUpAndTopDownMemoryOrder)
{
    for (int height : {3, -3}) {
        Dib dib(2, height, 24);
        ASSERT_NE(dib.bits, nullptr);
        EXPECT_EQ(dib.stride, 8);
        // Memory row 0 is the bottom row of a bottom-up DIB and the top row of a top-down one.
        unsigned char* first = dib.Row(0);
        // The bytes of a pixel are blue, green, red, so these three read back as RGB(0x10, 0x20,
        // 0x30).
        first[0] = 0x30;
        first[1] = 0x20;
        first[2] = 0x10;
        const int y = height > 0 ? 2 : 0;
        EXPECT_EQ(GetPixel(dib.dc, 0, y), RGB(0x10, 0x20, 0x30)) << height;
        HBRUSH red = CreateSolidBrush(kRed);
        RECT top{0, 0, 2, 1};
        FillRect(dib.dc, &top, red);
        // Row y = 0 lies last in memory when the height is 3 and first when it is -3. In the
        // top-down case this is the pixel written above, so its blue byte must change from 0x30 to
        // 0.
        unsigned char* topRow = dib.Row(height > 0 ? 2 : 0);
        EXPECT_EQ(topRow[2], 0xFF) << "drawing is in the memory when the call returns";
        EXPECT_EQ(topRow[0], 0x00);
        DeleteObject(red);
    }
}

TEST(GdiBitmap, LowDepthSectionsUseTheirPalette)
{
    // RGBQUAD lists blue, green, red, so the third value of the first entry makes it red.
    const std::vector<RGBQUAD> two = {{0, 0, 0xFF, 0}, {0xFF, 0, 0, 0}}; // red, blue
    Dib mono(16, -2, 1, two);
    mono.Row(0)[0] = 0x80; // pixel 0 is index 1
    EXPECT_EQ(GetPixel(mono.dc, 0, 0), kBlue);
    EXPECT_EQ(GetPixel(mono.dc, 1, 0), kRed);
    HBRUSH blue = CreateSolidBrush(kBlue);
    // Covers x 8 to 15 of row 1, exactly the second byte of that row; the first byte must stay 0.
    RECT r{8, 1, 16, 2};
    FillRect(mono.dc, &r, blue);
    EXPECT_EQ(mono.Row(1)[1], 0xFF) << "blue is index 1 in every pixel";
    EXPECT_EQ(mono.Row(1)[0], 0x00);

    std::vector<RGBQUAD> sixteen(16, RGBQUAD{0, 0, 0, 0});
    sixteen[5] = {0, 0xFF, 0, 0};
    Dib four(4, -1, 4, sixteen);
    // The high half of a byte is the left pixel, so pixel 0 gets index 0 and pixel 1 index 5. By
    // the same order, pixel 2 below lands in the high half of byte 1 and gives 0x50.
    four.Row(0)[0] = 0x05;
    EXPECT_EQ(GetPixel(four.dc, 1, 0), kGreen);
    EXPECT_EQ(GetPixel(four.dc, 0, 0), kBlack);
    SetPixel(four.dc, 2, 0, kGreen);
    EXPECT_EQ(four.Row(0)[1], 0x50);

    std::vector<RGBQUAD> grey(256);
    // Each index equals its grey level, so a stored byte can be compared with a colour value
    // directly.
    for (int i = 0; i < 256; ++i)
        grey[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    Dib eight(3, 1, 8, grey);
    eight.Row(0)[1] = 200;
    EXPECT_EQ(GetPixel(eight.dc, 1, 0), RGB(200, 200, 200));
    // Squared distance to grey 100 is 1 + 1 + 0 = 2, and to grey 99 or 101 it is 5, so index 100
    // wins.
    SetPixel(eight.dc, 2, 0, RGB(101, 99, 100));
    EXPECT_EQ(eight.Row(0)[2], 100) << "the nearest palette entry";
    DeleteObject(blue);
}

TEST(GdiBitmap, ThirtyTwoBitSectionsAreBlueGreenRedInMemory)
{
    Dib dib(2, -1, 32);
    auto* pixels = static_cast<DWORD*>(dib.bits);
    // As a DWORD the pixel reads 0x00RRGGBB, the reverse of a COLORREF, whose lowest byte is red.
    pixels[0] = 0x00123456;
    EXPECT_EQ(GetPixel(dib.dc, 0, 0), RGB(0x12, 0x34, 0x56));
    SetPixel(dib.dc, 1, 0, RGB(0xAA, 0xBB, 0xCC));
    // The mask drops the fourth byte, which carries no colour here.
    EXPECT_EQ(pixels[1] & 0xFFFFFF, 0xAABBCCu);
}

TEST(GdiBitmap, MonochromeBitmapsHoldBlackAndWhite)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(8, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    // Neither colour exists in one bit: the light grey is stored as white, the dark one as black.
    SetPixel(dc, 0, 0, RGB(250, 250, 250));
    SetPixel(dc, 1, 0, RGB(20, 20, 20));
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(dc, 1, 0), kBlack);
    SelectObject(dc, old);
    BYTE bits[2] = {};
    // Rows are padded to 16 bits in this call, so 8 pixels take 2 bytes. Pixel 0 is the highest
    // bit, which makes the first byte 0x80.
    EXPECT_EQ(GetBitmapBits(mono, sizeof bits, bits), 2);
    EXPECT_EQ(bits[0], 0x80);
    DeleteObject(mono);
    DeleteDC(dc);
}

TEST(GdiBitmap, GetDIBitsAndSetDIBitsRoundTrip)
{
    GdiCanvas canvas(3, 2);
    canvas.Set(0, 0, kRed);
    canvas.Set(2, 1, kBlue);
    HDC screen = CreateCompatibleDC(nullptr);
    HBITMAP copy = CreateBitmap(3, 2, 1, 32, nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With no buffer and a bit count of 0, the call just fills in the header from the bitmap.
    ASSERT_TRUE(GetDIBits(screen, canvas.bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS));
    EXPECT_EQ(info.bmiHeader.biWidth, 3);
    EXPECT_EQ(info.bmiHeader.biHeight, 2);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Three pixels of 3 bytes are 9, padded to 12 for each of the two rows.
    std::vector<BYTE> rows(2 * 12);
    EXPECT_EQ(GetDIBits(screen, canvas.bitmap, 0, 2, rows.data(), &info, DIB_RGB_COLORS), 2);
    // Bottom-up: the first row in memory is the bottom row.
    EXPECT_EQ(rows[6], 0xFF) << "blue of (2, 1)";
    // The second row in memory starts at byte 12, and red is the third byte of its first pixel.
    EXPECT_EQ(rows[12 + 2], 0xFF) << "red of (0, 0)";
    EXPECT_EQ(SetDIBits(screen, copy, 0, 2, rows.data(), &info, DIB_RGB_COLORS), 2);
    HGDIOBJ old = SelectObject(screen, copy);
    EXPECT_EQ(GetPixel(screen, 0, 0), kRed);
    EXPECT_EQ(GetPixel(screen, 2, 1), kBlue);
    EXPECT_EQ(GetPixel(screen, 1, 1), kWhite);
    SelectObject(screen, old);
    DeleteObject(copy);
    DeleteDC(screen);
}

TEST(GdiBitmap, StretchDIBitsDrawsAPixelArray)
{
    GdiCanvas canvas(4, 4);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2; // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // The values are 0x00RRGGBB, so 0x000000FF is blue and 0x00FF0000 is red.
    const DWORD pixels[4] = {0x000000FF, 0x0000FF00, 0x00FF0000,
                             0x00000000}; // bottom: blue green; top: red black
    StretchDIBits(canvas.dc, 0, 0, 4, 4, 0, 0, 2, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(canvas.At(0, 0), kRed);
    EXPECT_EQ(canvas.At(3, 0), kBlack);
    EXPECT_EQ(canvas.At(0, 3), kBlue);
    EXPECT_EQ(canvas.At(3, 3), kGreen);
    canvas.Fill(kWhite);
    // Copies without scaling: the 2 by 2 picture lands on (1, 1) to (2, 2), and the pixels around
    // it stay white.
    SetDIBitsToDevice(canvas.dc, 1, 1, 2, 2, 0, 0, 0, 2, pixels, &info, DIB_RGB_COLORS);
    EXPECT_EQ(canvas.At(1, 1), kRed);
    EXPECT_EQ(canvas.At(2, 2), kGreen);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
}

TEST(GdiBitmap, DrawingIntoAMonochromeMemoryDc)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory DC holds a monochrome bitmap, so a bitmap compatible with it has one bit per
    // pixel.
    HBITMAP mask = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ old = SelectObject(dc, mask);
    PatBlt(dc, 0, 0, 8, 8, WHITENESS);
    // Uses the default black pen and white brush. The right and bottom edges are exclusive, so the
    // outline runs from 2 to 5.
    Rectangle(dc, 2, 2, 6, 6);
    EXPECT_EQ(GetPixel(dc, 2, 2), kBlack);
    EXPECT_EQ(GetPixel(dc, 3, 3), kWhite);
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
    BYTE bits[16] = {};
    SelectObject(dc, old);
    GetBitmapBits(mask, sizeof bits, bits);
    // Each row takes 2 bytes, so row 2 starts at byte 4; its bits 11000011 are 0xC3.
    EXPECT_EQ(bits[2 * 2], 0xC3) << "row 2: white, white, four black, white, white";
    DeleteObject(mask);
    DeleteDC(dc);
}

TEST(GdiBitmap, SixteenBitSectionsHoldFiveBitsPerChannel)
{
    Dib dib(4, -2, 16);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{0, 0, 2, 1};
    FillRect(dib.dc, &r, red);
    const auto* pixels = reinterpret_cast<const uint16_t*>(dib.Row(0));
    // Red fills bits 10 to 14: 31 shifted left by 10 is 0x7C00. Read back, the full five bits must
    // become 255 again.
    EXPECT_EQ(pixels[0], 0x7C00);
    EXPECT_EQ(pixels[2], 0x0000);
    EXPECT_EQ(GetPixel(dib.dc, 1, 0), kRed);
    // Painter drawing works on this format too.
    const POINT triangle[] = {{0, 0}, {4, 0}, {4, 2}};
    HGDIOBJ old = SelectObject(dib.dc, red);
    EXPECT_TRUE(Polygon(dib.dc, triangle, 3));
    SelectObject(dib.dc, old);
    EXPECT_EQ(GetPixel(dib.dc, 3, 0), kBlack) << "outline";
    DeleteObject(red);
}

TEST(GdiBitmap, TheDimensionIsKeptPerBitmapAndChangesNothingElse)
{
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
    HBITMAP other = CreateBitmap(3, 2, 1, 32, nullptr);
    // Starts at -1 so that the zeros expected below must have been written by the call.
    SIZE size{-1, -1};
    ASSERT_TRUE(GetBitmapDimensionEx(bitmap, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    SIZE previous{-1, -1};
    ASSERT_TRUE(SetBitmapDimensionEx(bitmap, 100, 50, &previous));
    EXPECT_EQ(previous.cx, 0);
    EXPECT_TRUE(SetBitmapDimensionEx(bitmap, 120, 60, nullptr));
    ASSERT_TRUE(GetBitmapDimensionEx(bitmap, &size));
    EXPECT_EQ(size.cx, 120);
    EXPECT_EQ(size.cy, 60);
    GetBitmapDimensionEx(other, &size);
    EXPECT_EQ(size.cx, 0) << "each bitmap has its own";
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 3) << "the pixels are untouched";
    EXPECT_FALSE(GetBitmapDimensionEx(bitmap, nullptr));
    DeleteObject(bitmap);
    DeleteObject(other);
    EXPECT_FALSE(SetBitmapDimensionEx(bitmap, 1, 1, nullptr)) << "a deleted bitmap";
    EXPECT_FALSE(GetBitmapDimensionEx(bitmap, &size));
}

TEST(GdiBitmap, AbsurdSizesAreComputedInSixtyFourBitsAndRefusedWhenTheyDoNotFit)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;

    // A height that cannot be turned over.
    info.bmiHeader.biWidth = 4;
    // The positive counterpart of INT_MIN does not fit in an int, so the usual negation for
    // top-down bitmaps cannot work.
    info.bmiHeader.biHeight = INT_MIN;
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDIBitmap(nullptr, &info.bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);

    // 100 million pixels a row at 24 bits: 300,000,000 bytes a row, more than an int holds times 24.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP small = CreateCompatibleBitmap(dc, 2, 2);
    struct Case
    {
        LONG height;
        int result;
        DWORD size;
    };
    // Ten rows of 300,000,000 bytes are 3,000,000,000, which a DWORD can hold, and the sign of the
    // height makes no difference. Twenty rows are 6,000,000,000, which it cannot, so the call
    // returns 0 with size 0.
    for (const Case c : {Case{10, 1, 3000000000u}, Case{-10, 1, 3000000000u}, Case{20, 0, 0}}) {
        SCOPED_TRACE(c.height);
        info.bmiHeader.biWidth = 100000000;
        info.bmiHeader.biHeight = c.height;
        // Cleared for each case so that a size left by the one before cannot pass.
        info.bmiHeader.biSizeImage = 0;
        EXPECT_EQ(GetDIBits(dc, small, 0, 2, nullptr, &info, DIB_RGB_COLORS), c.result);
        EXPECT_EQ(info.bmiHeader.biSizeImage, c.size);
    }
    DeleteObject(small);
    DeleteDC(dc);

    // Such a row is still read where it is asked for: its first pixels.
    GdiCanvas canvas(2, 1);
    info.bmiHeader.biWidth = 100000000;
    info.bmiHeader.biHeight = 1;
    const BYTE row[8] = {0, 0, 255, 0, 255, 0, 0, 0}; // red, green
    // The header claims a row of 300,000,000 bytes, but the array has 8. The call may read no more
    // than the two pixels it is asked for.
    EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 2, 1, 0, 0, 2, 1, row, &info, DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(canvas.At(0, 0), kRed);
    EXPECT_EQ(canvas.At(1, 0), kGreen);
}
