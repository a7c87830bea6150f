// Bitmaps, icons and cursors loaded from resources (tests/data/resources/images.rc, compiled at build
// time) and from files, and icons drawn onto a memory DC.

#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdiobjects.h>
#include <platform/images.h>
#include <platform/input.h>
#include <platform/resources.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>
#include <platform/textcodec.h>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <string>

namespace {

// A white 32-bit canvas in a memory DC.
class Canvas
{
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255))
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // Top-down, so that p[0] below is the top-left pixel and the rows follow each other
        // downwards.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* p = static_cast<DWORD*>(bits);
        // DIB pixels hold red in the high byte and COLORREF holds it in the low one, so the fill
        // is repacked: RGB(0, 128, 255) becomes 0x000080FF.
        for (int i = 0; i < width * height; ++i)
            p[i] = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~Canvas()
    {
        // A selected bitmap cannot be deleted, so the order is deselect, delete the DC, delete the
        // bitmap.
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    HDC Dc() const { return m_dc; }
    COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

std::wstring DataFile(const char* name)
{
    // Without the variable the path is relative to the current directory.
    const char* source = std::getenv("QUILTRA_SOURCE_DIR");
    std::string path = std::string(source ? source : ".") + "/platform/tests/data/resources/" + name;
    return platform::WideFromUtf8(path);
}

// Reads a bitmap's pixel (x, y), top row 0, as COLORREF through a DC.
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y)
{
    // A bitmap can be selected into one DC at a time, so it must not be in another when this is
    // called. It is taken out again before the DC goes, which leaves it free for the next call.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
}

TEST(ImagesResources, LoadBitmapKeepsDepthAndPixels)
{
    HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(200));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 2);
    // The depth is that of the stored image, not of the screen; the strip below keeps its 4 bits
    // in the same way.
    EXPECT_EQ(info.bmBitsPixel, 24);
    const COLORREF expected[2][4] = {
        {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
        {RGB(0, 0, 0), RGB(10, 20, 30), RGB(200, 100, 50), RGB(255, 0, 255)},
    };
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(BitmapPixel(bitmap, x, y), expected[y][x]);
        }
    }
    DeleteObject(bitmap);

    HBITMAP strip = LoadBitmap(nullptr, MAKEINTRESOURCE(201));
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(GetObject(strip, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 4);
    EXPECT_EQ(BitmapPixel(strip, 0, 0), RGB(255, 0, 255));
    EXPECT_EQ(BitmapPixel(strip, 5, 1), RGB(0, 255, 0));
    DeleteObject(strip);

    // Cleared first, so that the error read afterwards can only come from the failed load.
    SetLastError(0);
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(999)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(ImagesResources, LoadIconPicksTheSystemSizeAndIsShared)
{
    HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(128));
    ASSERT_NE(icon, nullptr);
    // A second load of the same icon gives the same handle, not a copy.
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(128)), icon);
    EXPECT_TRUE(DestroyIcon(icon)); // shared: stays usable
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    BITMAP bm{};
    GetObject(info.hbmColor, sizeof bm, &bm);
    // No size was asked for, so the image matching the system's icon size is chosen from those
    // stored under the one id.
    EXPECT_EQ(bm.bmWidth, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(BitmapPixel(info.hbmColor, 5, 5), RGB(255, 0, 0)); // the 32 x 32 image is red
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST(ImagesResources, SmallIconDrawsWithItsAlpha)
{
    // The 16 x 16 image: orange-blue on the left half, fully transparent on the right half.
    auto icon = static_cast<HICON>(LoadImage(nullptr, MAKEINTRESOURCE(128), IMAGE_ICON, 16, 16, 0));
    // Loaded without LR_SHARED, so this icon is the test's own and is destroyed at the end.
    ASSERT_NE(icon, nullptr);
    Canvas canvas(24, 20, RGB(0, 255, 0));
    // A width and height of 0 without DI_DEFAULTSIZE mean the icon's own size, so it covers x from
    // 2 to 17 and y from 3 to 18.
    ASSERT_TRUE(DrawIconEx(canvas.Dc(), 2, 3, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.Pixel(2, 3), RGB(0, 128, 255));
    // Icon pixel (7, 15), the last opaque column in the bottom row. One column further, canvas x =
    // 10, is icon column 8, where the transparent half begins.
    EXPECT_EQ(canvas.Pixel(9, 18), RGB(0, 128, 255));
    EXPECT_EQ(canvas.Pixel(10, 3), RGB(0, 255, 0)); // transparent half
    EXPECT_EQ(canvas.Pixel(17, 18), RGB(0, 255, 0));
    EXPECT_EQ(canvas.Pixel(1, 3), RGB(0, 255, 0)); // outside

    // The mask alone: black under the icon, the background elsewhere.
    Canvas masked(24, 20, RGB(255, 255, 255));
    ASSERT_TRUE(DrawIconEx(masked.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK));
    EXPECT_EQ(masked.Pixel(3, 3), RGB(0, 0, 0));
    EXPECT_EQ(masked.Pixel(12, 3), RGB(255, 255, 255));

    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    // White in the mask marks what is transparent and black what is drawn, the same two points as
    // in the DI_MASK drawing.
    EXPECT_EQ(BitmapPixel(info.hbmMask, 12, 3), RGB(255, 255, 255));
    EXPECT_EQ(BitmapPixel(info.hbmMask, 3, 3), RGB(0, 0, 0));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(icon));
    // The first call really destroyed this private icon, so its handle is no longer valid; a
    // shared icon would have survived.
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST(ImagesResources, IconFromBitmapsRoundTrip)
{
    // A 4 x 4 opaque yellow picture whose mask makes the left column transparent.
    Canvas colour(4, 4, RGB(255, 255, 0));
    Canvas mask(4, 4, RGB(0, 0, 0));
    for (int y = 0; y < 4; ++y)
        SetPixel(mask.Dc(), 0, y, RGB(255, 255, 255));
    // Both bitmaps stay selected in their canvases, which go on owning them. CreateIconIndirect
    // makes copies, so the icon does not depend on the canvases.
    HBITMAP colourBitmap = reinterpret_cast<HBITMAP>(GetCurrentObject(colour.Dc(), OBJ_BITMAP));
    HBITMAP maskBitmap = reinterpret_cast<HBITMAP>(GetCurrentObject(mask.Dc(), OBJ_BITMAP));
    // The members are the icon flag, the hotspot, the mask and then the colour bitmap. The hotspot
    // counts only for cursors.
    ICONINFO info{TRUE, 0, 0, maskBitmap, colourBitmap};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);

    Canvas target(8, 8, RGB(0, 0, 255));
    ASSERT_TRUE(DrawIconEx(target.Dc(), 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
    // Drawn at (1, 1), the icon covers 1 to 4 both ways. Column 1 is the masked one and shows the
    // blue background, (4, 4) is the last opaque pixel and (5, 4) lies just outside.
    EXPECT_EQ(target.Pixel(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(target.Pixel(2, 1), RGB(255, 255, 0));
    EXPECT_EQ(target.Pixel(4, 4), RGB(255, 255, 0));
    EXPECT_EQ(target.Pixel(5, 4), RGB(0, 0, 255));

    // Stretched to twice its size.
    Canvas big(10, 10, RGB(0, 0, 255));
    ASSERT_TRUE(DrawIconEx(big.Dc(), 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));
    // At twice the size the masked column covers x = 0 and 1, and (4, 4) comes from source pixel
    // (2, 2).
    EXPECT_EQ(big.Pixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(big.Pixel(4, 4), RGB(255, 255, 0));

    HICON copy = CopyIcon(icon);
    ASSERT_NE(copy, nullptr);
    // The original goes before the copy is drawn, which shows that the copy has its own image.
    EXPECT_TRUE(DestroyIcon(icon));
    Canvas again(8, 8, RGB(0, 0, 255));
    EXPECT_TRUE(DrawIconEx(again.Dc(), 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(again.Pixel(2, 2), RGB(255, 255, 0));
    EXPECT_TRUE(DestroyIcon(copy));
    // A destroyed handle has to be refused, not drawn from what is left of it.
    EXPECT_FALSE(DrawIconEx(again.Dc(), 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST(ImagesResources, StandardIconsAndCursors)
{
    for (LPCWSTR name : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        HICON icon = LoadIcon(nullptr, name);
        ASSERT_NE(icon, nullptr);
        // Standard icons are shared too: the same name gives the same handle, and the test
        // destroys none of them.
        EXPECT_EQ(LoadIcon(nullptr, name), icon);
        Canvas canvas(32, 32);
        EXPECT_TRUE(DrawIcon(canvas.Dc(), 0, 0, icon));
        // Counts the pixels that differ from the white canvas. The test asks for more than 100 of
        // the 1024, so it does not depend on the exact artwork.
        int drawn = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                drawn += canvas.Pixel(x, y) != RGB(255, 255, 255);
        EXPECT_GT(drawn, 100);
        EXPECT_EQ(canvas.Pixel(0, 0), RGB(255, 255, 255)); // the corners stay transparent
    }
    // A module's cursor, through the window layer's LoadCursor.
    HCURSOR cursor = LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(4000));
    EXPECT_NE(cursor, nullptr);
    // Cursors from a module are shared like icons, so a second load returns the handle already
    // made.
    EXPECT_EQ(LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(4000)), cursor);
    // Destroyed by mistake, it is loaded again rather than handed out dead.
    DestroyCursor(cursor);
    HCURSOR again = LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(4000));
    EXPECT_NE(again, nullptr);
    EXPECT_NE(CopyCursor(again), nullptr);
    EXPECT_EQ(LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(4001)), nullptr);
}

TEST(ImagesResources, LoadImageFromFiles)
{
    // The temporary path lives until the end of the whole statement, so its c_str() stays valid
    // during the call. A size of 0 keeps the picture's own size.
    auto bitmap = static_cast<HBITMAP>(
        LoadImage(nullptr, DataFile("four_by_two.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(BitmapPixel(bitmap, 2, 1), RGB(200, 100, 50));
    DeleteObject(bitmap);

    auto icon = static_cast<HICON>(
        LoadImage(nullptr, DataFile("app.ico").c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
    ASSERT_NE(icon, nullptr);
    Canvas canvas(16, 16, RGB(0, 0, 0));
    DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    // The left half is opaque and the right half transparent, so (15, 15) still shows the black
    // canvas.
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(0, 128, 255));
    EXPECT_EQ(canvas.Pixel(15, 15), RGB(0, 0, 0));
    DestroyIcon(icon);

    EXPECT_NE(LoadImage(nullptr, DataFile("arrow.cur").c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE),
              nullptr);
    SetLastError(0);
    EXPECT_EQ(LoadImage(nullptr, DataFile("missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A good bitmap file is still refused when an icon is asked for: the contents must fit the
    // type in the call.
    EXPECT_EQ(LoadImage(nullptr, DataFile("four_by_two.bmp").c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE),
              nullptr);
}

// A BMP file with a BITMAPINFOHEADER, a two-colour table for depths up to 8 and `pixelBytes` bytes of
// pixel data, whatever the header claims.
std::string BmpFile(int width, int height, int bpp, std::size_t pixelBytes)
{
    // Two colour entries of four bytes each.
    const std::size_t palette = bpp <= 8 ? 8 : 0;
    // Everything starts as zero, so the fields not written below need no code: compression stays
    // BI_RGB, and a colour count of 0 at one bit per pixel means both entries are used.
    std::string file(14 + 40 + palette + pixelBytes, '\0');
    // Writes the low bytes of a value first, as BMP wants: put(14, 40, 4) stores 28 00 00 00 in
    // hexadecimal.
    auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + i] = static_cast<char>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<std::uint32_t>(file.size()), 4);
    // Where the pixels begin: byte 62 with the colour table, byte 54 without.
    put(10, static_cast<std::uint32_t>(14 + 40 + palette), 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    // A negative height goes through the cast as two's complement, so the reader gets the same
    // negative number back.
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, static_cast<std::uint32_t>(bpp), 2);
    // Entry 0 is already black from the zero fill; entry 1, at byte 58, becomes white.
    if (palette)
        put(54 + 4, 0x00FFFFFF, 4); // black, white
    return file;
}

class ImagesFromHostileFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/quiltra-images-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // Every call overwrites the same file, so a returned path stands for these bytes only until
    // the next call.
    std::wstring Write(const std::string& bytes)
    {
        const std::string path = m_dir + "/picture.bmp";
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // out before the path is returned.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return platform::WideFromUtf8(path);
    }
    std::string m_dir;
};

TEST_F(ImagesFromHostileFiles, ABitmapThatItsFileCannotHoldOrThatIsTooLargeIsRefusedAtOnce)
{
    struct Case
    {
        const char* what;
        std::string file;
    };
    // 8193 x 8193 is just over the 64-Mpixel cap; its one-bit rows are all there (8.4 MB).
    const std::size_t overCapRow = ((8193 + 31) / 32) * 4;
    // Rows are padded to four bytes: 8193 one-bit pixels take 257 words, or 1028 bytes, and four
    // 24-bit pixels take exactly 12. The 4 x 2 picture therefore needs 24 bytes and gets 23. Two
    // sizes also test the arithmetic: 65,536 x 65,536 is 2^32, which wraps to 0 in 32 bits, and
    // INT_MIN has no positive counterpart in an int.
    const Case cases[] = {
        {"a 70-byte file claiming 65,536 x 65,536 at one bit", BmpFile(65536, 65536, 1, 8)},
        {"a file claiming 20,000 x 20,000 at 32 bits", BmpFile(20000, 20000, 32, 8)},
        {"a file claiming 20,000 x 20,000 top-down at 24 bits", BmpFile(20000, -20000, 24, 8)},
        {"a file claiming a height of INT_MIN", BmpFile(4, INT_MIN, 24, 64)},
        {"a file claiming a width of 100 million", BmpFile(100000000, 1, 24, 64)},
        {"a 4 x 2 picture one byte short", BmpFile(4, 2, 24, 12 + 12 - 1)},
        {"a picture over the pixel cap with all its rows", BmpFile(8193, 8193, 1, overCapRow * 8193)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = Write(c.file);
        // The clock starts after the file is written, so only the load is timed.
        const auto start = std::chrono::steady_clock::now();
        HANDLE loaded = LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        EXPECT_EQ(loaded, nullptr);
        // A generous limit that still fails a loader which works through the claimed size before
        // it refuses.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
        // Only reached with a bitmap when the check above has failed; freeing it keeps a huge one
        // from weighing on the next cases.
        if (loaded)
            DeleteObject(loaded);
    }
    // The last row may end without its padding; every byte of pixels must be there.
    auto bitmap = static_cast<HBITMAP>(
        LoadImage(nullptr, Write(BmpFile(4, 2, 24, 12 + 12)).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // One byte more than in the short case above is enough, so the limit lies exactly at 24 bytes.
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 2);
    DeleteObject(bitmap);
}

} // namespace
