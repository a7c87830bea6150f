// The picture engine's subset: encoders by MIME type, saving and loading each format (alpha kept in
// PNG), streams, quarter turns and flips, pixel access, bitmap handles and drawing turned onto a DC.

#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdiobjects.h>
#include <platform/gdiplus.h>
#include <platform/images.h>
#include <platform/objidl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Gdiplus;
namespace fs = std::filesystem;

namespace {

// Exercises the GDI+ style classes by writing known pixels, passing them through a file, stream,
// transform, lock or handle, and comparing what comes out. The fixture starts the engine before
// each test body and shuts it down afterwards, so the Bitmap and Graphics objects must live inside
// the body. It also gives each test its own temporary directory, which File turns into wide paths.
// Saving needs an encoder's class id, which EncoderClsid finds by MIME type, while PaintBlocks and
// MakeDib supply the test pictures and bitmap handles.
class ImagesGdiplus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&m_token, &input, nullptr), Ok);
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // is read only after the call.
        char pattern[] = "/tmp/quiltra-gdiplus-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        GdiplusShutdown(m_token);
        // With an error_code, remove_all reports a failed clean-up here instead of throwing out of
        // TearDown.
        std::error_code error;
        fs::remove_all(m_dir, error);
    }
    std::wstring File(const char* name) const { return (m_dir / name).wstring(); }

    ULONG_PTR m_token = 0;
    fs::path m_dir;
};

// The encoder whose MIME type is exactly `mime`, as callers look it up.
bool EncoderClsid(const wchar_t* mime, CLSID* clsid)
{
    // The size is in bytes and can exceed count times the struct size, because the strings the
    // entries point to lie in the same buffer. The buffer must therefore live until the names have
    // been compared.
    UINT count = 0, size = 0;
    if (GetImageEncodersSize(&count, &size) != Ok || size == 0)
        return false;
    std::vector<BYTE> buffer(size);
    auto* encoders = reinterpret_cast<ImageCodecInfo*>(buffer.data());
    if (GetImageEncoders(count, size, encoders) != Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring(encoders[i].MimeType) == mime) {
            *clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

// Four 4 x 4 blocks of colour in a row, so that JPEG keeps them nearly whole.
void PaintBlocks(Bitmap& bitmap)
{
    // The column divided by 4 picks the colour: x = 9 gives index 2, blue. The three-argument
    // Color is fully opaque.
    const Color colours[] = {Color(255, 0, 0), Color(0, 200, 0), Color(0, 0, 255), Color(250, 250, 250)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            bitmap.SetPixel(x, y, colours[x / 4]);
}

TEST_F(ImagesGdiplus, EncodersByMimeType)
{
    for (const wchar_t* mime : {L"image/bmp", L"image/gif", L"image/jpeg", L"image/png"}) {
        CLSID clsid{};
        EXPECT_TRUE(EncoderClsid(mime, &clsid)) << mime;
    }
    CLSID clsid{};
    EXPECT_FALSE(EncoderClsid(L"image/tiff", &clsid));
    EXPECT_FALSE(EncoderClsid(L"IMAGE/PNG", &clsid)); // compared exactly
}

TEST_F(ImagesGdiplus, SaveAndLoadEachFormat)
{
    struct Case
    {
        const wchar_t* mime;
        const char* file;
        int tolerance;
    };
    // JPEG is lossy and gets a tolerance of 24 per channel. The others must be exact, GIF
    // included, because four colours fit its 256-entry palette.
    const Case cases[] = {
        {L"image/bmp", "a.bmp", 0},
        {L"image/gif", "a.gif", 0},
        {L"image/jpeg", "a.jpg", 24},
        {L"image/png", "a.png", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Bitmap bitmap(16, 4, PixelFormat32bppARGB);
        PaintBlocks(bitmap);
        CLSID clsid{};
        ASSERT_TRUE(EncoderClsid(c.mime, &clsid));
        ASSERT_EQ(bitmap.Save(File(c.file).c_str(), &clsid), Ok);

        Bitmap loaded(File(c.file).c_str());
        ASSERT_EQ(loaded.GetLastStatus(), Ok);
        ASSERT_EQ(loaded.GetWidth(), 16u);
        ASSERT_EQ(loaded.GetHeight(), 4u);
        // These columns touch every block: 1 and 2 are red, 5 is green, 10 is blue and 14 is near
        // white.
        for (int x : {1, 2, 5, 10, 14}) {
            Color want, got;
            bitmap.GetPixel(x, 2, &want);
            loaded.GetPixel(x, 2, &got);
            EXPECT_NEAR(got.GetR(), want.GetR(), c.tolerance) << x;
            EXPECT_NEAR(got.GetG(), want.GetG(), c.tolerance) << x;
            EXPECT_NEAR(got.GetB(), want.GetB(), c.tolerance) << x;
            // Opaque pixels must come back with alpha 255, even from a format that stores no
            // alpha.
            EXPECT_EQ(got.GetA(), 255);
        }
    }
    // A constructor cannot return a status, so a failed load shows up in GetLastStatus.
    Bitmap missing(File("none.png").c_str());
    EXPECT_EQ(missing.GetLastStatus(), FileNotFound);
    Bitmap bitmap(2, 2);
    EXPECT_EQ(bitmap.Save(File("x.tif").c_str(), nullptr), InvalidParameter);
}

// The three pixels are opaque, half transparent and fully transparent. GIF can only mark a palette
// entry as transparent or not, so its middle pixel is not checked.
TEST_F(ImagesGdiplus, PngKeepsAlphaAndGifItsTransparentColour)
{
    Bitmap bitmap(3, 1, PixelFormat32bppARGB);
    bitmap.SetPixel(0, 0, Color(255, 10, 20, 30));
    bitmap.SetPixel(1, 0, Color(128, 200, 100, 50));
    bitmap.SetPixel(2, 0, Color(0, 0, 0, 0));
    CLSID png{}, gif{};
    ASSERT_TRUE(EncoderClsid(L"image/png", &png));
    ASSERT_TRUE(EncoderClsid(L"image/gif", &gif));
    ASSERT_EQ(bitmap.Save(File("alpha.png").c_str(), &png), Ok);
    ASSERT_EQ(bitmap.Save(File("alpha.gif").c_str(), &gif), Ok);

    Bitmap fromPng(File("alpha.png").c_str());
    EXPECT_EQ(fromPng.GetPixelFormat(), PixelFormat32bppARGB);
    Color c;
    fromPng.GetPixel(1, 0, &c);
    // The whole ARGB value must match, so the colour is stored unchanged beside its alpha and not
    // multiplied by it.
    EXPECT_EQ(c.GetValue(), Color(128, 200, 100, 50).GetValue());
    fromPng.GetPixel(2, 0, &c);
    EXPECT_EQ(c.GetA(), 0);

    Bitmap fromGif(File("alpha.gif").c_str());
    fromGif.GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetValue(), Color(255, 10, 20, 30).GetValue());
    fromGif.GetPixel(2, 0, &c);
    EXPECT_EQ(c.GetA(), 0);
}

TEST_F(ImagesGdiplus, GifOfManyColoursStillReads)
{
    // More than 256 colours: written through a colour cube, read back close to the original.
    Bitmap bitmap(64, 64, PixelFormat32bppARGB);
    // Gives 64 x 64 = 4096 different colours. The largest channel value is 63 * 4 = 252, so the
    // casts to BYTE lose nothing.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            bitmap.SetPixel(x, y, Color(static_cast<BYTE>(x * 4), static_cast<BYTE>(y * 4), 128));
    CLSID gif{};
    ASSERT_TRUE(EncoderClsid(L"image/gif", &gif));
    ASSERT_EQ(bitmap.Save(File("many.gif").c_str(), &gif), Ok);
    Bitmap loaded(File("many.gif").c_str());
    ASSERT_EQ(loaded.GetWidth(), 64u);
    Color c;
    // The pixel was written as 40 * 4 = 160 red, 20 * 4 = 80 green and 128 blue. Blue is allowed a
    // wider error than the other two.
    loaded.GetPixel(40, 20, &c);
    EXPECT_NEAR(c.GetR(), 160, 24);
    EXPECT_NEAR(c.GetG(), 80, 24);
    EXPECT_NEAR(c.GetB(), 128, 48);
}

TEST_F(ImagesGdiplus, StreamsRoundTrip)
{
    Bitmap bitmap(16, 4);
    PaintBlocks(bitmap);
    IStream* stream = nullptr;
    // TRUE ties the memory to the stream, so the last Release frees both.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    CLSID png{};
    ASSERT_TRUE(EncoderClsid(L"image/png", &png));
    ASSERT_EQ(bitmap.Save(stream, &png), Ok);
    LARGE_INTEGER start{};
    // Saving leaves the position after the written data, so the stream is rewound before it is
    // read.
    ASSERT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    Bitmap* loaded = Bitmap::FromStream(stream);
    ASSERT_EQ(loaded->GetLastStatus(), Ok);
    Color c;
    // Column 9 lies in the third block, and PNG is lossless, so the exact blue is expected.
    loaded->GetPixel(9, 1, &c);
    EXPECT_EQ(c.GetValue(), Color(0, 0, 255).GetValue());
    // The picture goes first: the count returned by Release can be 0 only when nothing else holds
    // the stream.
    delete loaded;
    EXPECT_EQ(stream->Release(), 0u);
}

TEST_F(ImagesGdiplus, RotateAndFlip)
{
    // 3 x 2: pixel (x, y) has red 10 * x + y.
    auto make = [] {
        // RotateFlip changes the bitmap in place, so each case gets a fresh one, which the loop
        // deletes.
        auto* b = new Bitmap(3, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                b->SetPixel(x, y, Color(static_cast<BYTE>(10 * x + y), 0, 0));
        return b;
    };
    auto red = [](Bitmap* b, int x, int y) {
        Color c;
        b->GetPixel(x, y, &c);
        return static_cast<int>(c.GetR());
    };
    struct Case
    {
        RotateFlipType type;
        UINT width, height;
        // Where the old pixels (0,0) and (2,1) end up.
        int x00, y00, x21, y21;
    };
    // A clockwise quarter turn sends (x, y) to (1 - y, x), so (0,0) goes to (1,0) and (2,1) to
    // (0,2). A 270 degree turn sends it to (y, 2 - x), giving (0,2) and (1,0).
    const Case cases[] = {
        {Rotate90FlipNone, 2, 3, 1, 0, 0, 2}, // clockwise
        {Rotate180FlipNone, 3, 2, 2, 1, 0, 0}, {Rotate270FlipNone, 2, 3, 0, 2, 1, 0},
        {RotateNoneFlipX, 3, 2, 2, 0, 0, 1}, // mirrored left to right
        {RotateNoneFlipY, 3, 2, 0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Bitmap* b = make();
        ASSERT_EQ(b->RotateFlip(c.type), Ok);
        EXPECT_EQ(b->GetWidth(), c.width);
        EXPECT_EQ(b->GetHeight(), c.height);
        // The old pixel (0,0) has red 0 and the old (2,1) has 10 * 2 + 1 = 21. Two tracked pixels
        // tell the turns and flips apart.
        EXPECT_EQ(red(b, c.x00, c.y00), 0);
        EXPECT_EQ(red(b, c.x21, c.y21), 21);
        delete b;
    }
}

TEST_F(ImagesGdiplus, LockBitsReadsAndWrites)
{
    Bitmap bitmap(4, 3, PixelFormat32bppARGB);
    bitmap.SetPixel(1, 2, Color(128, 200, 100, 50));
    BitmapData data{};
    Rect all(0, 0, 4, 3);
    // Reading in another format converts the pixels. Four pixels of 3 bytes make a stride of 12,
    // which is already a multiple of 4 and needs no padding.
    ASSERT_EQ(bitmap.LockBits(&all, ImageLockModeRead, PixelFormat24bppRGB, &data), Ok);
    EXPECT_EQ(data.Width, 4u);
    EXPECT_EQ(data.Stride, 12);
    // Byte 2 * 12 + 3 = 27 starts pixel (1, 2). Bytes run blue, green, red, and the colour is not
    // scaled by its alpha of 128.
    const BYTE* p = static_cast<const BYTE*>(data.Scan0) + 2 * data.Stride + 3;
    EXPECT_EQ(p[0], 50);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(p[2], 200);
    // One lock at a time.
    BitmapData second{};
    EXPECT_EQ(bitmap.LockBits(&all, ImageLockModeRead, PixelFormat24bppRGB, &second), WrongState);
    ASSERT_EQ(bitmap.UnlockBits(&data), Ok);

    // A null rectangle locks the whole bitmap. In the premultiplied format red becomes 200 * 128 /
    // 255, about 100.
    ASSERT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
    p = static_cast<const BYTE*>(data.Scan0) + 2 * data.Stride + 4;
    EXPECT_EQ(p[2], 100); // premultiplied red
    EXPECT_EQ(p[3], 128);
    ASSERT_EQ(bitmap.UnlockBits(&data), Ok);

    // Scan0 points at the first pixel of the rectangle, so w[0] to w[3] are the blue, green, red
    // and alpha of bitmap pixel (2, 1). The result is read after UnlockBits, which completes the
    // write.
    Rect part(2, 1, 2, 1);
    ASSERT_EQ(bitmap.LockBits(&part, ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    auto* w = static_cast<BYTE*>(data.Scan0);
    w[0] = 1, w[1] = 2, w[2] = 3, w[3] = 255;
    ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
    Color c;
    bitmap.GetPixel(2, 1, &c);
    EXPECT_EQ(c.GetValue(), Color(255, 3, 2, 1).GetValue());

    // Columns 3 and 4 are asked for, but the bitmap ends at column 3; the rectangle is refused,
    // not clipped.
    Rect outside(3, 0, 2, 1);
    EXPECT_EQ(bitmap.LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &data), InvalidParameter);
    EXPECT_EQ(bitmap.LockBits(&all, ImageLockModeRead, PixelFormat8bppIndexed, &data), NotImplemented);
}

// The negative height makes the rows run top down, so pixel (x, y) is bits[y * width + x]. The
// section owns that memory, which stays valid until the handle is deleted; the caller deletes it.
HBITMAP MakeDib(int width, int height, DWORD** bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(bits), nullptr, 0);
}

TEST_F(ImagesGdiplus, BitmapHandlesBothWays)
{
    DWORD* bits = nullptr;
    HBITMAP handle = MakeDib(2, 1, &bits);
    // Each DWORD reads 0x00RRGGBB. The top byte is zero, yet the bitmap reports a format without
    // alpha, so the pixel reads back opaque as 0xFF445566.
    bits[0] = 0x00112233;
    bits[1] = 0x00445566;
    Bitmap bitmap(handle, nullptr);
    EXPECT_EQ(bitmap.GetPixelFormat(), PixelFormat32bppRGB);
    Color c;
    bitmap.GetPixel(1, 0, &c);
    EXPECT_EQ(c.GetValue(), 0xFF445566u);
    DeleteObject(handle);

    // Only pixel 0 is painted. Pixel 1 stays transparent and must show the black background passed
    // to GetHBITMAP.
    Bitmap transparent(2, 1, PixelFormat32bppARGB);
    transparent.SetPixel(0, 0, Color(255, 9, 8, 7));
    HBITMAP made = nullptr;
    ASSERT_EQ(transparent.GetHBITMAP(Color(0, 0, 0), &made), Ok);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, made);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(9, 8, 7));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0)); // transparent parts black
    // A bitmap still selected into a DC cannot be deleted, so the old one is put back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(made);
}

TEST_F(ImagesGdiplus, DrawTurnedOntoADc)
{
    // A 4 x 2 picture turned a quarter clockwise into a 2 x 4 bitmap, the way callers turn bitmaps:
    // translate by the turned corners' minimum, then rotate, both prepended.
    Bitmap source(4, 2, PixelFormat32bppRGB);
    // The reds run from 5 to 40 * 3 + 10 + 5 = 135 and all differ, so a misplaced pixel is
    // noticed.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            source.SetPixel(x, y, Color(static_cast<BYTE>(40 * x + 10 * y + 5), 0, 0));
    DWORD* bits = nullptr;
    HBITMAP target = MakeDib(2, 4, &bits);
    // Starts white, whose red of 255 matches no source pixel, so a spot left undrawn fails the
    // check.
    for (int i = 0; i < 8; ++i)
        bits[i] = 0x00FFFFFF;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    {
        // The scope ends the Graphics before the DC is read and deleted.
        Graphics graphics(dc);
        // Being prepended, the rotation acts on points first: (x, y) becomes (-y, x), then (2 - y,
        // x). Source pixel (3, 1) spans y from 1 to 2, so it covers x from 0 to 1 and lands on
        // pixel (0, 3).
        graphics.TranslateTransform(2, 0); // -minX, -minY for 90 degrees
        graphics.RotateTransform(90);
        ASSERT_EQ(graphics.DrawImage(&source, 0, 0), Ok);
    }
    // Old (x, y) lands on (1 - y, x).
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(GetPixel(dc, 1 - y, x), RGB(40 * x + 10 * y + 5, 0, 0));
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);

    // Into another bitmap, scaled.
    Bitmap big(8, 4, PixelFormat32bppARGB);
    Graphics into(&big);
    ASSERT_EQ(into.DrawImage(&source, 0, 0, 8, 4), Ok);
    Color c;
    // At twice the size, (7, 3) comes from source pixel (3, 1), whose red is 135.
    big.GetPixel(7, 3, &c);
    EXPECT_EQ(c.GetR(), 135);
}

TEST_F(ImagesGdiplus, ClonePartsOfAStrip)
{
    // A strip of four 4 x 4 images cut into icons that keep their alpha, as strips of pictures are.
    Bitmap strip(16, 4);
    PaintBlocks(strip);
    // Strip pixel (9, 0) is (1, 0) in the third image, which starts at column 8.
    strip.SetPixel(9, 0, Color(0, 0, 0, 0));
    // Clone returns a new bitmap that the caller must delete.
    Bitmap* third = strip.Clone(Rect(8, 0, 4, 4), PixelFormat32bppARGB);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetWidth(), 4u);
    Color c;
    third->GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetValue(), Color(0, 0, 255).GetValue());
    third->GetPixel(1, 0, &c);
    EXPECT_EQ(c.GetA(), 0);
    HICON icon = nullptr;
    ASSERT_EQ(third->GetHICON(&icon), Ok);
    EXPECT_NE(icon, nullptr);
    EXPECT_TRUE(DestroyIcon(icon));
    delete third;
    // Columns 14 to 17 run past the width of 16, so there is no bitmap at all, not one with an
    // error status.
    EXPECT_EQ(strip.Clone(14, 0, 4, 4, PixelFormat32bppARGB), nullptr);
}

TEST_F(ImagesGdiplus, StartupTokens)
{
    GdiplusStartupInput input;
    ULONG_PTR a = 0, b = 0;
    // The fixture already holds a token, so these are further startups in the same process. Each
    // one gets its own token and needs its own shutdown.
    ASSERT_EQ(GdiplusStartup(&a, &input, nullptr), Ok);
    ASSERT_EQ(GdiplusStartup(&b, &input, nullptr), Ok);
    EXPECT_NE(a, b);
    GdiplusShutdown(b);
    GdiplusShutdown(a);
    input.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&a, &input, nullptr), UnsupportedGdiplusVersion);
}

} // namespace
