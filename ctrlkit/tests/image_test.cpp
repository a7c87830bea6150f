// Picture helpers: saving in each format and loading back, the extension rules, refused targets,
// turning by quarter turns and other angles, strips cut into image lists and lists laid out again, and
// pictures loaded through the OLE picture loader into bitmaps and masked image lists.

#include <afx/CDC.h>
#include <ctrlkit/ctrlkitImage.h>
#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdiplus.h>
#include <platform/paint.h>
#include <platform/paths.h>
#include <platform/system.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Gives each test its own temporary folder and the helpers to draw a picture, save it and look at
// single pixels. The test picture differs left from right and top from bottom, so a mirrored,
// turned or upside-down result shows up in one or two pixel reads.
class ImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ctrlkit-image-XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer of the
        // string, which afterwards holds the real folder name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Gives the owner full rights on the folder again, since removal needs them. Both calls
        // take an error code, so a failed cleanup does not throw out of TearDown.
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }
    // The picture helpers take wide paths, while the standard library checks take the native form
    // from NativePath. Both name the same file.
    std::wstring Path(const char* name) const { return platform::WidePath(m_folder + "/" + name); }
    std::string NativePath(const char* name) const { return m_folder + "/" + name; }

    // A w x h bitmap: left half red, right half blue, a green top row.
    static void MakePicture(CBitmap& bitmap, int w, int h)
    {
        HDC screen = ::GetDC(nullptr);
        // The bitmap is made compatible with the screen and not with the memory DC: a new memory
        // DC holds a 1 x 1 monochrome bitmap, and a bitmap compatible with it would lose the
        // colours.
        bitmap.Attach(::CreateCompatibleBitmap(screen, w, h));
        CDC dc;
        dc.Attach(::CreateCompatibleDC(screen));
        ::ReleaseDC(nullptr, screen);
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w / 2, h, RGB(255, 0, 0));
        // The width is w - w / 2 so that odd widths are covered too: for w = 3 one column is red
        // and two are blue.
        dc.FillSolidRect(w / 2, 0, w - w / 2, h, RGB(0, 0, 255));
        // Drawn last because it overwrites the first row of both halves.
        dc.FillSolidRect(0, 0, w, 1, RGB(0, 255, 0));
        // The bitmap has to leave the DC before the caller can select it elsewhere, as PixelOf
        // does; a bitmap can be in one DC at a time.
        dc.SelectObject(old);
    }
    static CSize SizeOf(CBitmap& bitmap)
    {
        BITMAP info = {};
        bitmap.GetBitmap(&info);
        return CSize(info.bmWidth, info.bmHeight);
    }
    // Selects the bitmap into a temporary DC for the read, so it must not be selected in another
    // DC when this is called.
    static COLORREF PixelOf(CBitmap& bitmap, int x, int y)
    {
        CDC dc;
        dc.Attach(::CreateCompatibleDC(nullptr));
        CBitmap* old = dc.SelectObject(&bitmap);
        const COLORREF c = dc.GetPixel(x, y);
        dc.SelectObject(old);
        return c;
    }
    // Compares channel by channel, so the tolerance bounds each channel and not their sum. A
    // tolerance of 0 demands equality.
    static bool Near(COLORREF a, COLORREF b, int tolerance)
    {
        return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
               std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
               std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
    }
    static std::string Head(const std::string& path, size_t n)
    {
        std::string bytes(n, '\0');
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            return {};
        // Cut to what was really read, so a file shorter than the signature compares unequal
        // instead of being padded with zeros.
        bytes.resize(std::fread(bytes.data(), 1, n, f));
        std::fclose(f);
        return bytes;
    }

    std::string m_folder;
};

TEST_F(ImageTest, SavesEachFormatByExtensionAndLoadsItBack)
{
    CBitmap picture;
    MakePicture(picture, 40, 20);
    struct Case
    {
        const char* name;
        // The leading bytes the file must have. They show which format was written: .tif and a
        // name without extension both fall back to BMP, and the extension is matched without
        // regard to case.
        std::string signature;
        // JPEG is lossy, so its colours may be off by 40 per channel; the other rows must return
        // them exactly.
        int tolerance;
    } cases[] = {
        {"a.bmp", "BM", 0},
        {"a.gif", "GIF8", 0},
        {"a.jpg", "\xFF\xD8\xFF", 40},
        {"a.JPEG", "\xFF\xD8\xFF", 40},
        {"a.PNG", "\x89PNG", 0},
        {"a.png", "\x89PNG", 0},
        {"a.tif", "BM", 0},
        {"noextension", "BM", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SaveImage(Path(c.name).c_str(), &picture, nullptr, 96), 0);
        EXPECT_EQ(Head(NativePath(c.name), c.signature.size()), c.signature);
        CBitmap loaded;
        ASSERT_EQ(LoadImageW(Path(c.name).c_str(), &loaded), 0);
        EXPECT_EQ(SizeOf(loaded), CSize(40, 20));
        // Column 5 lies in the red half (0 to 19) and column 35 in the blue half (20 to 39). Row
        // 10 is well away from the green top row, which a JPEG would smear into its neighbours.
        EXPECT_TRUE(Near(PixelOf(loaded, 5, 10), RGB(255, 0, 0), c.tolerance));
        EXPECT_TRUE(Near(PixelOf(loaded, 35, 10), RGB(0, 0, 255), c.tolerance));
    }
}

TEST_F(ImageTest, FailuresAreReportedAndLeaveThingsAlone)
{
    CBitmap picture;
    MakePicture(picture, 8, 8);
    const std::wstring locked = Path("locked.png");
    ASSERT_EQ(SaveImage(locked.c_str(), &picture, nullptr, 0), 0);
    // Remembered so that the refused save can be shown to have left the old file whole, not
    // truncated.
    const auto size = std::filesystem::file_size(NativePath("locked.png"));
    ASSERT_TRUE(::SetFileAttributes(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    CBitmap bigger;
    // A different size from the 8 x 8 original, so that an overwrite would be likely to change the
    // file length.
    MakePicture(bigger, 64, 64);
    EXPECT_EQ(SaveImage(locked.c_str(), &bigger, nullptr, 0), -1);
    EXPECT_EQ(std::filesystem::file_size(NativePath("locked.png")), size);
    ::SetFileAttributes(locked.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(SaveImage(Path("missing/folder.png").c_str(), &picture, nullptr, 0), -1) << "a failed write";
    // Has no bitmap handle attached, so there is nothing to save.
    CBitmap empty;
    EXPECT_EQ(SaveImage(Path("empty.bmp").c_str(), &empty, nullptr, 0), -1);

    CBitmap kept;
    // Gives the target a recognisable size: a failed load that first dropped the old bitmap would
    // be noticed.
    MakePicture(kept, 3, 3);
    EXPECT_EQ(LoadImageW(Path("nothing.png").c_str(), &kept), -1);
    EXPECT_EQ(SizeOf(kept), CSize(3, 3)) << "the bitmap is untouched";
    EXPECT_EQ(LoadImageW(nullptr, &kept), -1);
    EXPECT_EQ(LoadImageList(Path("nothing.png").c_str(), 2), nullptr);
    EXPECT_EQ(LoadImageList(nullptr, 2), nullptr);
}

TEST_F(ImageTest, RotatesByQuarterTurnsAndOtherAngles)
{
    CBitmap source;
    MakePicture(source, 100, 50);
    struct Case
    {
        double degrees;
        // The expected bounding box, and the offset of its corner from the source's origin. At 45
        // degrees each side is (100 + 50) x 0.707 = 106, and the lower left corner swings out to x
        // = -50 x 0.707 = -35.
        long width, height, dx, dy;
        // Where a red and a blue point end up. A quarter turn is clockwise: (10, 25) in the 50
        // high source goes to (50 - 25, 10) = (25, 10).
        POINT redAt, blueAt;
    } cases[] = {
        {0, 100, 50, 0, 0, {10, 25}, {90, 25}},        {90, 50, 100, -50, 0, {25, 10}, {25, 90}},
        {180, 100, 50, -100, -50, {90, 25}, {10, 25}}, {270, 50, 100, 0, -100, {25, 90}, {25, 10}},
        {45, 106, 106, -35, 0, {50, 30}, {60, 85}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        CBitmap turned;
        long x = 0, y = 0, w = 0, h = 0;
        RotateImage(&source, &turned, nullptr, c.degrees, &x, &y, &w, &h);
        // One pixel of slack for rounding the rotated corners. The bitmap itself must match the
        // reported w and h exactly, as checked below.
        EXPECT_NEAR(w, c.width, 1);
        EXPECT_NEAR(h, c.height, 1);
        EXPECT_NEAR(x, c.dx, 1);
        EXPECT_NEAR(y, c.dy, 1);
        EXPECT_EQ(SizeOf(turned), CSize(w, h));
        EXPECT_TRUE(Near(PixelOf(turned, c.redAt.x, c.redAt.y), RGB(255, 0, 0), 8));
        EXPECT_TRUE(Near(PixelOf(turned, c.blueAt.x, c.blueAt.y), RGB(0, 0, 255), 8));
        // Pixel (2, 2) is in a corner of the 106 x 106 box that the tilted picture leaves
        // uncovered; at quarter turns the picture fills its box.
        if (c.degrees == 45) {
            EXPECT_EQ(PixelOf(turned, 2, 2), RGB(255, 255, 255)) << "white where the picture does not reach";
        }
    }
    // Starts non-zero to tell adding from assigning: 7 - 50 gives -43, where an assignment would
    // give -50. The null arguments show that the other results are optional.
    long onlyX = 7;
    CBitmap turned;
    RotateImage(&source, &turned, nullptr, 90, &onlyX, nullptr, nullptr, nullptr);
    EXPECT_EQ(onlyX, 7 - 50) << "the offset is added";
}

TEST_F(ImageTest, StripsBecomeImageListsAndListsBecomeStrips)
{
    CBitmap strip;
    MakePicture(strip, 160, 16);
    ASSERT_EQ(SaveImage(Path("strip.png").c_str(), &strip, nullptr, 0), 0);
    // The strip is cut into n images of 160 / n pixels, rounded down. For n = 3 that is 53, and
    // the one column left over is dropped, so the list laid out again is 159 wide and not 160.
    struct Case
    {
        UINT n;
        int width;
    } cases[] = {{10, 16}, {3, 53}, {1, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // The caller owns the returned list and deletes it at the end of the round.
        CImageList* list = LoadImageList(Path("strip.png").c_str(), c.n);
        ASSERT_NE(list, nullptr);
        int cx = 0, cy = 0;
        list->GetIconSize(&cx, &cy);
        EXPECT_EQ(cx, c.width);
        EXPECT_EQ(cy, 16);
        EXPECT_EQ(list->GetImageCount(), static_cast<int>(c.n));

        CBitmap laidOut;
        // Success is 1 and failure 0 here, unlike SaveImage and LoadImageW, which return 0 and -1.
        ASSERT_EQ(ImageList2Bitmap(list, &laidOut), 1);
        EXPECT_EQ(SizeOf(laidOut), CSize(static_cast<int>(c.n) * c.width, 16));
        EXPECT_EQ(PixelOf(laidOut, 2, 8), RGB(255, 0, 0));
        // Two pixels in from the right end of the last image. For n = 3 that is column 157, still
        // in the blue half.
        EXPECT_EQ(PixelOf(laidOut, static_cast<int>(c.n) * c.width - 2, 8), RGB(0, 0, 255));
        delete list;
    }
    // No images means no list, even though the file is readable.
    EXPECT_EQ(LoadImageList(Path("strip.png").c_str(), 0), nullptr);

    CImageList single;
    // The list has not been created beforehand, so the first call must do that as well. Each call
    // adds the whole picture as one image.
    ASSERT_EQ(AddImage2ImageList(Path("strip.png").c_str(), &single), 0);
    ASSERT_EQ(AddImage2ImageList(Path("strip.png").c_str(), &single), 0);
    EXPECT_EQ(single.GetImageCount(), 2);
    CImageList none;
    CBitmap untouched;
    EXPECT_EQ(ImageList2Bitmap(&none, &untouched), 0);
}

TEST_F(ImageTest, PixelsCopyOutTopRowFirst)
{
    CBitmap picture;
    MakePicture(picture, 6, 4);
    long w = 0, h = 0, stride = 0;
    DWORD format = 0;
    // Receives an array the function allocates; the caller frees it with delete[].
    BYTE* data = nullptr;
    ASSERT_EQ(Bitmap2BitmapData(&picture, w, h, stride, format, &data), 1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    // The pixel format is the function's choice, so the size of a pixel is worked out from it.
    const UINT bytesPerPixel = Gdiplus::GetPixelFormatSize(static_cast<Gdiplus::PixelFormat>(format)) / 8;
    ASSERT_GE(bytesPerPixel, 3u);
    // At least, not equal: rows may be padded. Six pixels of 3 bytes take 18, and a row aligned to
    // 4 bytes would take 20.
    EXPECT_GE(stride, static_cast<long>(6 * bytesPerPixel));
    // Blue, green, red in memory order: the top row is green, the row below red on the left.
    EXPECT_EQ(data[1], 255);
    EXPECT_EQ(data[2], 0);
    // One stride on is the first pixel of the second row. Finding red there proves that rows run
    // downwards from data.
    EXPECT_EQ(data[stride + 2], 255);
    EXPECT_EQ(data[stride + 0], 0);
    delete[] data;
    CBitmap empty;
    EXPECT_EQ(Bitmap2BitmapData(&empty, w, h, stride, format, &data), 0);
}

TEST_F(ImageTest, OlePicturesLoadAtTheirPixelSize)
{
    CBitmap picture;
    MakePicture(picture, 40, 20);
    struct Case
    {
        const char* name;
        int tolerance;
    } cases[] = {{"ole.bmp", 0}, {"ole.gif", 0}, {"ole.jpg", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SaveImage(Path(c.name).c_str(), &picture, nullptr, 0), 0);
        CBitmap loaded;
        // The target already holds a 3 x 3 bitmap, so the size check below shows that it was
        // replaced.
        MakePicture(loaded, 3, 3);
        CSize size(0, 0);
        ASSERT_EQ(ctrlkitLoadImage(Path(c.name).c_str(), &loaded, size), 0);
        EXPECT_EQ(size, CSize(40, 20));
        EXPECT_EQ(SizeOf(loaded), CSize(40, 20)) << "the old bitmap is replaced";
        // The green top row stays on top (a JPEG blurs it, so compare with the bottom row).
        EXPECT_GT(GetGValue(PixelOf(loaded, 5, 0)), GetGValue(PixelOf(loaded, 5, 19)) + 60)
            << "not upside down";
        EXPECT_TRUE(Near(PixelOf(loaded, 5, 12), RGB(255, 0, 0), c.tolerance));
        EXPECT_TRUE(Near(PixelOf(loaded, 35, 12), RGB(0, 0, 255), c.tolerance));
    }
    CBitmap kept;
    MakePicture(kept, 3, 3);
    CSize size(7, 7);
    EXPECT_EQ(ctrlkitLoadImage(Path("nothing.bmp").c_str(), &kept, size), -1);
    EXPECT_EQ(SizeOf(kept), CSize(3, 3));
    EXPECT_EQ(ctrlkitLoadImage(nullptr, &kept, size), -1);
    // The loop has saved this file, so the null bitmap is the reason for the failure.
    EXPECT_EQ(ctrlkitLoadImage(Path("ole.bmp").c_str(), nullptr, size), -1);
}

TEST_F(ImageTest, OlePictureListsMakeTheMaskColourTransparent)
{
    CBitmap strip;
    MakePicture(strip, 160, 16);
    ASSERT_EQ(SaveImage(Path("strip.bmp").c_str(), &strip, nullptr, 0), 0);
    const COLORREF green = RGB(0, 255, 0);

    // Drawn on white: the green top row is masked out, the rest keeps its colour.
    auto drawn = [](CImageList& list, int index, int x, int y) {
        // The canvas takes the list's own image size, so x and y are positions within one image.
        int cx = 0, cy = 0;
        list.GetIconSize(&cx, &cy);
        CBitmap canvas;
        HDC screen = ::GetDC(nullptr);
        canvas.Attach(::CreateCompatibleBitmap(screen, cx, cy));
        CDC dc;
        dc.Attach(::CreateCompatibleDC(screen));
        ::ReleaseDC(nullptr, screen);
        CBitmap* old = dc.SelectObject(&canvas);
        // White occurs nowhere in the test picture, so a white pixel after drawing means that the
        // image was transparent there.
        dc.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
        // ILD_TRANSPARENT draws through the mask and leaves the canvas showing where a pixel is
        // masked out.
        list.Draw(&dc, index, CPoint(0, 0), ILD_TRANSPARENT);
        const COLORREF c = dc.GetPixel(x, y);
        dc.SelectObject(old);
        return c;
    };

    struct Case
    {
        UINT n;
        int width;
    } cases[] = {{10, 16}, {3, 53}, {1, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // The third argument selects the overload with a mask colour. The unique_ptr frees the
        // list even when an assertion leaves the test early.
        std::unique_ptr<CImageList> list(LoadImageList(Path("strip.bmp").c_str(), c.n, green));
        ASSERT_NE(list, nullptr);
        int cx = 0, cy = 0;
        list->GetIconSize(&cx, &cy);
        EXPECT_EQ(cx, c.width);
        EXPECT_EQ(cy, 16);
        ASSERT_EQ(list->GetImageCount(), static_cast<int>(c.n));
        const int last = static_cast<int>(c.n) - 1;
        EXPECT_EQ(drawn(*list, 0, 2, 0), RGB(255, 255, 255));
        EXPECT_EQ(drawn(*list, 0, 2, 8), RGB(255, 0, 0));
        // Coordinates are within the last image: for n = 3, x = 51 in image 2 is strip column 2 x
        // 53 + 51 = 157, which is blue.
        EXPECT_EQ(drawn(*list, last, c.width - 2, 8), RGB(0, 0, 255));
    }
    EXPECT_EQ(LoadImageList(Path("strip.bmp").c_str(), 0, green), nullptr);
    EXPECT_EQ(LoadImageList(Path("nothing.bmp").c_str(), 2, green), nullptr);

    CBitmap tile;
    MakePicture(tile, 16, 16);
    ASSERT_EQ(SaveImage(Path("tile.bmp").c_str(), &tile, nullptr, 0), 0);
    CImageList single;
    ASSERT_EQ(AddImage2ImageList(Path("tile.bmp").c_str(), &single, green), 0);
    // The same file again with red as the mask: now the left half is transparent and the green row
    // stays, the reverse of image 0.
    ASSERT_EQ(AddImage2ImageList(Path("tile.bmp").c_str(), &single, RGB(255, 0, 0)), 0);
    ASSERT_EQ(single.GetImageCount(), 2);
    EXPECT_EQ(drawn(single, 0, 3, 0), RGB(255, 255, 255));
    EXPECT_EQ(drawn(single, 0, 3, 8), RGB(255, 0, 0));
    EXPECT_EQ(drawn(single, 1, 3, 0), green) << "each image has its own mask colour";
    EXPECT_EQ(drawn(single, 1, 3, 8), RGB(255, 255, 255));
    // Neither a missing file nor a null list may change the list; the count stays at 2.
    EXPECT_EQ(AddImage2ImageList(Path("nothing.bmp").c_str(), &single, green), -1);
    EXPECT_EQ(AddImage2ImageList(Path("tile.bmp").c_str(), nullptr, green), -1);
    EXPECT_EQ(single.GetImageCount(), 2);
}

TEST_F(ImageTest, NestedStartsRunOneEngine)
{
    // The starts are counted: two starts and one stop leave one use, so the engine is still up for
    // the save.
    ctrlkitStartUpGdiPlus();
    ctrlkitStartUpGdiPlus();
    ctrlkitShutDownGdiPlus();
    CBitmap picture;
    MakePicture(picture, 4, 4);
    EXPECT_EQ(SaveImage(Path("inside.bmp").c_str(), &picture, nullptr, 0), 0)
        << "still running after one stop";
    ctrlkitShutDownGdiPlus();
    ctrlkitShutDownGdiPlus(); // an unbalanced stop is ignored
    // The count is back at zero, and the extra stop must not have pushed it below, or the helper's
    // own start would fail to bring the engine up.
    EXPECT_EQ(SaveImage(Path("after.bmp").c_str(), &picture, nullptr, 0), 0)
        << "each helper starts its own use";
}

} // namespace
