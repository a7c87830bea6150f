// Image lists: strips cut into images, masks from a colour or a bitmap, alpha kept, and the images
// drawn onto a memory DC, checked by pixels.

#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdiobjects.h>
#include <platform/imagelist.h>
#include <platform/images.h>
#include <platform/textcodec.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A 32-bit top-down DIB section in a memory DC, for drawing and for making pictures pixel by pixel.
class Canvas
{
public:
    // The negative height puts row 0 first in memory, so Set can index m_bits directly while GDI
    // draws into the same pixels through the DC.
    Canvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_bitmap =
            CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        // COLORREF keeps red in its low byte, but a DIB pixel keeps blue there, so the channels
        // are swapped: RGB(255, 0, 0) is 0x000000FF and is stored as 0x00FF0000. The top byte,
        // alpha, stays 0.
        for (int i = 0; i < width * height; ++i)
            m_bits[i] = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    // Deletes the bitmap even after Release, so a handle obtained from Release is valid only while
    // the canvas lives.
    ~Canvas()
    {
        Release();
        if (m_bitmap)
            DeleteObject(m_bitmap);
    }
    // Lets go of the DC, so that the bitmap can be handed to an image list.
    HBITMAP Release()
    {
        // The check allows repeated calls, which happen whenever a test calls Release and the
        // destructor calls it again. The old bitmap goes back first, because a bitmap can be
        // selected into only one DC at a time.
        if (m_dc) {
            SelectObject(m_dc, m_old);
            DeleteDC(m_dc);
            m_dc = nullptr;
        }
        return m_bitmap;
    }
    // Writes straight to the section's memory, so it needs no DC. Coordinates are not checked and
    // must lie inside the canvas.
    void Set(int x, int y, COLORREF colour, BYTE alpha = 0)
    {
        m_bits[y * m_width + x] = (static_cast<DWORD>(alpha) << 24) | (GetRValue(colour) << 16) |
                                  (GetGValue(colour) << 8) | GetBValue(colour);
    }
    // x1 and y1 are exclusive: Fill(1, 1, 3, 3) paints the 2 x 2 square from (1, 1) to (2, 2).
    void Fill(int x0, int y0, int x1, int y1, COLORREF colour, BYTE alpha = 0)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, colour, alpha);
    }
    HDC Dc() const { return m_dc; }
    // Reads through the DC, so it must not be used after Release has set m_dc to null.
    COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    int m_width, m_height;
    // Points into memory owned by m_bitmap; it is never freed on its own.
    DWORD* m_bits = nullptr;
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    // The bitmap the DC was created with, kept so that m_bitmap can be deselected.
    HGDIOBJ m_old = nullptr;
};

// Used as the mask colour; none of the squares contains it, so masking cannot punch holes in them.
const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);

// Three 4 x 4 images side by side: a red, a green and a blue 2 x 2 square on magenta.
HBITMAP MakeStrip()
{
    Canvas strip(12, 4, kMagenta);
    strip.Fill(1, 1, 3, 3, RGB(255, 0, 0));
    strip.Fill(5, 1, 7, 3, RGB(0, 255, 0));
    strip.Fill(9, 1, 11, 3, RGB(0, 0, 255));
    HBITMAP bitmap = strip.Release();
    // Keep the bitmap beyond the canvas.
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    // The canvas deletes its own bitmap on return, so the pixels are copied into a new one, which
    // the caller must delete.
    HBITMAP copy = CreateBitmap(12, 4, 1, 32, nullptr);
    HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
    // Both DCs get their first bitmaps back before they are deleted, which leaves the copy free
    // for others to select.
    HGDIOBJ a = SelectObject(from, bitmap), b = SelectObject(to, copy);
    BitBlt(to, 0, 0, 12, 4, from, 0, 0, SRCCOPY);
    SelectObject(from, a);
    SelectObject(to, b);
    DeleteDC(from);
    DeleteDC(to);
    return copy;
}

TEST(ImagesImageList, MaskedStripDrawnTransparentAndNormal)
{
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 0, 4);
    ASSERT_NE(list, nullptr);
    HBITMAP strip = MakeStrip();
    // The return value is the index of the first image added. A strip 12 wide cut at 4 gives three
    // images, and magenta pixels become masked.
    EXPECT_EQ(ImageList_AddMasked(list, strip, kMagenta), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 4);
    EXPECT_EQ(ImageList_GetBkColor(list), static_cast<COLORREF>(CLR_NONE));

    Canvas canvas(12, 8, kWhite);
    // At (2, 3) the image covers columns 2 to 5 and rows 3 to 6. Its square, at (1, 1) inside the
    // image, therefore starts at (3, 4) and ends at (4, 5).
    ASSERT_TRUE(ImageList_Draw(list, 1, canvas.Dc(), 2, 3, ILD_TRANSPARENT));
    const struct
    {
        int x, y;
        COLORREF colour;
    } transparent[] = {
        {2, 3, kWhite},                         // masked corner
        {3, 4, RGB(0, 255, 0)},                 // the square
        {4, 5, RGB(0, 255, 0)}, {5, 5, kWhite}, // masked edge
        {1, 4, kWhite},                         // outside
        {6, 4, kWhite},
    };
    for (const auto& p : transparent) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(canvas.Pixel(p.x, p.y), p.colour);
    }

    // With a background colour, ILD_NORMAL fills the masked parts; ILD_TRANSPARENT still does not.
    EXPECT_EQ(ImageList_SetBkColor(list, RGB(0, 0, 128)), static_cast<COLORREF>(CLR_NONE));
    Canvas filled(12, 8, kWhite);
    ASSERT_TRUE(ImageList_Draw(list, 0, filled.Dc(), 0, 0, ILD_NORMAL));
    EXPECT_EQ(filled.Pixel(0, 0), RGB(0, 0, 128));
    EXPECT_EQ(filled.Pixel(1, 1), RGB(255, 0, 0));
    // Column 4 lies just outside the 4-wide image, so the background fill must not reach it.
    EXPECT_EQ(filled.Pixel(4, 0), kWhite);
    ASSERT_TRUE(ImageList_Draw(list, 2, filled.Dc(), 6, 0, ILD_TRANSPARENT));
    EXPECT_EQ(filled.Pixel(6, 0), kWhite);
    EXPECT_EQ(filled.Pixel(7, 1), RGB(0, 0, 255));

    // The mask: black where the image covers.
    Canvas mask(4, 4, RGB(0, 255, 0));
    // The canvas starts green, so white and black must both come from the mask.
    ASSERT_TRUE(ImageList_Draw(list, 0, mask.Dc(), 0, 0, ILD_MASK));
    EXPECT_EQ(mask.Pixel(0, 0), kWhite);
    EXPECT_EQ(mask.Pixel(1, 1), RGB(0, 0, 0));

    // Three images have indexes 0 to 2, so 3 is refused.
    EXPECT_FALSE(ImageList_Draw(list, 3, canvas.Dc(), 0, 0, ILD_NORMAL));
    // Adding the strip did not hand it over; the caller still deletes it.
    DeleteObject(strip);
    EXPECT_TRUE(ImageList_Destroy(list));
    // A second destroy must fail cleanly, so the list handle is checked before use.
    EXPECT_FALSE(ImageList_Destroy(list));
}

TEST(ImagesImageList, MaskBitmapReplaceAndRemove)
{
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 0, 4);
    HBITMAP strip = MakeStrip();
    // A mask that hides the left half of every image.
    Canvas mask(12, 4, RGB(0, 0, 0));
    // White in the mask hides and black shows, so columns 0 and 1 of each image disappear.
    for (int image = 0; image < 3; ++image)
        mask.Fill(image * 4, 0, image * 4 + 2, 4, kWhite);
    HBITMAP maskBitmap = mask.Release();
    // The same strip is added twice. The calls return 0 and 3, the index of the first image of
    // each group.
    EXPECT_EQ(ImageList_Add(list, strip, maskBitmap), 0);
    EXPECT_EQ(ImageList_Add(list, strip, maskBitmap), 3);
    ASSERT_EQ(ImageList_GetImageCount(list), 6);

    Canvas canvas(4, 4, RGB(0, 0, 0));
    // Image 4 is the second image of the second group, the green one. Its square covers columns 1
    // and 2, and the mask hides column 1. Add treats no colour as transparent, so magenta is drawn
    // at (3, 3).
    ImageList_Draw(list, 4, canvas.Dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.Pixel(1, 1), RGB(0, 0, 0));   // hidden by the mask
    EXPECT_EQ(canvas.Pixel(2, 1), RGB(0, 255, 0)); // the square's right half
    EXPECT_EQ(canvas.Pixel(3, 3), kMagenta);       // not masked: drawn

    // The later images move down by one, so the green image now has index 0.
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 5);
    Canvas after(4, 4, RGB(0, 0, 0));
    ImageList_Draw(list, 0, after.Dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(after.Pixel(2, 2), RGB(0, 255, 0)); // what was image 1

    // Replace image 0 by the blue one, unmasked.
    Canvas blue(4, 4, RGB(0, 0, 255));
    // With no mask the new image covers its whole cell, even column 0, which the old mask hid. The
    // canvas pixels have alpha 0 throughout, yet they draw solid: a picture whose alpha is zero
    // everywhere counts as having none.
    EXPECT_TRUE(ImageList_Replace(list, 0, blue.Release(), nullptr));
    Canvas replaced(4, 4, RGB(0, 0, 0));
    ImageList_Draw(list, 0, replaced.Dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(replaced.Pixel(0, 0), RGB(0, 0, 255));
    // Only five images are left at this point, so index 9 is out of range for both calls.
    EXPECT_FALSE(ImageList_Replace(list, 9, strip, nullptr));
    EXPECT_FALSE(ImageList_Remove(list, 9));
    EXPECT_TRUE(ImageList_RemoveAll(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    DeleteObject(strip);
    ImageList_Destroy(list);
}

TEST(ImagesImageList, AlphaImagesAndIcons)
{
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32 | ILC_MASK, 0, 8);
    // Straight alpha in a 32-bit DIB: red at half opacity, then fully opaque blue, transparent, opaque.
    Canvas picture(2, 2, RGB(0, 0, 0));
    // One non-zero alpha is enough for the alpha channel to count, so the green pixel with alpha 0
    // must vanish.
    picture.Set(0, 0, RGB(255, 0, 0), 128);
    picture.Set(1, 0, RGB(0, 0, 255), 255);
    picture.Set(0, 1, RGB(0, 255, 0), 0);
    picture.Set(1, 1, RGB(255, 255, 255), 255);
    HBITMAP bitmap = picture.Release();
    HICON icon = nullptr;
    {
        // The mask is black and hides nothing, so transparency can come only from the alpha
        // channel. CreateIconIndirect copies both bitmaps, so this canvas may end before the icon
        // is used.
        Canvas mask(2, 2, RGB(0, 0, 0));
        ICONINFO info{TRUE, 0, 0, mask.Release(), bitmap};
        icon = CreateIconIndirect(&info);
    }
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    Canvas canvas(2, 2, RGB(0, 0, 0));
    ASSERT_TRUE(ImageList_Draw(list, 0, canvas.Dc(), 0, 0, ILD_TRANSPARENT));
    // Red 255 at alpha 128 over black gives about 128. The tolerance of 2 leaves room for
    // rounding.
    COLORREF half = canvas.Pixel(0, 0);
    EXPECT_NEAR(GetRValue(half), 128, 2);
    EXPECT_EQ(GetGValue(half), 0);
    EXPECT_EQ(canvas.Pixel(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(0, 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(1, 1), kWhite);

    // This makes a new icon from the list, which the caller destroys separately from the one that
    // was added.
    HICON back = ImageList_GetIcon(list, 0, ILD_NORMAL);
    ASSERT_NE(back, nullptr);
    Canvas drawn(2, 2, RGB(0, 0, 0));
    // Zero width and height without DI_DEFAULTSIZE mean the icon's own size, here 2 x 2.
    DrawIconEx(drawn.Dc(), 0, 0, back, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(drawn.Pixel(1, 0), RGB(0, 0, 255));
    DestroyIcon(back);
    DestroyIcon(icon);
    ImageList_Destroy(list);
}

TEST(ImagesImageList, BlendedSelectionAndImageCount)
{
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 0, 4);
    HBITMAP strip = MakeStrip();
    ASSERT_EQ(ImageList_AddMasked(list, strip, kMagenta), 0);
    Canvas canvas(4, 4, kWhite);
    // The zero width and height mean the full image size. Blending red half and half with blue
    // gives about (128, 0, 128).
    ASSERT_TRUE(ImageList_DrawEx(list, 0, canvas.Dc(), 0, 0, 0, 0, CLR_NONE, RGB(0, 0, 255), ILD_BLEND50));
    COLORREF mixed = canvas.Pixel(1, 1);
    EXPECT_NEAR(GetRValue(mixed), 128, 2);
    EXPECT_NEAR(GetBValue(mixed), 128, 2);
    EXPECT_EQ(canvas.Pixel(0, 0), kWhite); // the masked part stays transparent

    // Growing the count adds empty images that draw nothing.
    ASSERT_TRUE(ImageList_SetImageCount(list, 5));
    EXPECT_EQ(ImageList_GetImageCount(list), 5);
    Canvas empty(4, 4, kWhite);
    EXPECT_TRUE(ImageList_Draw(list, 4, empty.Dc(), 0, 0, ILD_NORMAL));
    EXPECT_EQ(empty.Pixel(2, 2), kWhite);
    // Shrinking drops images from the end and keeps the first one.
    ASSERT_TRUE(ImageList_SetImageCount(list, 1));
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    // A new size empties the list.
    ASSERT_TRUE(ImageList_SetIconSize(list, 8, 8));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    DeleteObject(strip);
    ImageList_Destroy(list);
}

TEST(ImagesImageList, LoadedFromABitmapFile)
{
    // Without the variable the path starts at the current directory, so the test must then be run
    // from the source root.
    const char* source = std::getenv("QUILTRA_SOURCE_DIR");
    std::wstring path = platform::WideFromUtf8(std::string(source ? source : ".") +
                                               "/platform/tests/data/resources/strip_16.bmp");
    HIMAGELIST list =
        ImageList_LoadImage(nullptr, path.c_str(), 4, 4, kMagenta, IMAGE_BITMAP, LR_LOADFROMFILE);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    Canvas canvas(12, 4, kWhite);
    // The three images go side by side at x = 0, 4 and 8. No background colour is set, so
    // ILD_NORMAL leaves the masked pixels white too.
    for (int i = 0; i < 3; ++i)
        ImageList_Draw(list, i, canvas.Dc(), 4 * i, 0, ILD_NORMAL);
    EXPECT_EQ(canvas.Pixel(0, 0), kWhite);
    EXPECT_EQ(canvas.Pixel(1, 2), RGB(255, 0, 0));
    // Column 6 is 4 * 1 + 2, the third column of image 1.
    EXPECT_EQ(canvas.Pixel(6, 1), RGB(0, 255, 0));
    EXPECT_EQ(canvas.Pixel(10, 2), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(11, 3), kWhite);

    IMAGEINFO info{};
    // Image 2 occupies columns 8 to 11, and right is exclusive, hence 12. The shared bitmap is 12
    // wide, which is three images in a row. Both handles belong to the list and are not deleted
    // here.
    ASSERT_TRUE(ImageList_GetImageInfo(list, 2, &info));
    EXPECT_EQ(info.rcImage.left, 8);
    EXPECT_EQ(info.rcImage.right, 12);
    BITMAP bm{};
    GetObject(info.hbmImage, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 12);
    EXPECT_NE(info.hbmMask, nullptr);
    ImageList_Destroy(list);

    EXPECT_EQ(ImageList_LoadImage(nullptr, L"/nowhere.bmp", 4, 4, kMagenta, IMAGE_BITMAP, LR_LOADFROMFILE),
              nullptr);
    // An image width of zero gives no list.
    EXPECT_EQ(ImageList_Create(0, 4, ILC_COLOR32, 0, 4), nullptr);
}

TEST(ImagesImageList, DuplicateCopiesImagesMasksAndBackgroundIndependently)
{
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 0, 4);
    HBITMAP strip = MakeStrip();
    ASSERT_EQ(ImageList_AddMasked(list, strip, kMagenta), 0);
    // Set before duplicating, so that the copy has a colour other than the default to carry over.
    ImageList_SetBkColor(list, RGB(0, 0, 128));

    HIMAGELIST copy = ImageList_Duplicate(list);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, list);
    EXPECT_EQ(ImageList_GetImageCount(copy), 3);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(copy, &cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 4);
    EXPECT_EQ(ImageList_GetBkColor(copy), RGB(0, 0, 128));
    // Every pixel of every image in both styles is the same; the mask is the original's.
    for (int i = 0; i < 3; ++i) {
        for (UINT style : {ILD_NORMAL, ILD_TRANSPARENT, ILD_MASK}) {
            // Fresh canvases for each style keep an earlier drawing from hiding a difference.
            Canvas a(4, 4, kWhite), b(4, 4, kWhite);
            ImageList_Draw(list, i, a.Dc(), 0, 0, style);
            ImageList_Draw(copy, i, b.Dc(), 0, 0, style);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << i << " " << style << " at " << x << "," << y;
        }
    }
    // The comparison above would also pass if both lists drew nothing, so the copy is checked
    // against known colours as well.
    Canvas masked(4, 4, kWhite);
    ImageList_Draw(copy, 0, masked.Dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(masked.Pixel(0, 0), kWhite);
    EXPECT_EQ(masked.Pixel(1, 1), RGB(255, 0, 0));

    // From now on each changes alone.
    Canvas blue(4, 4, RGB(0, 0, 255));
    // The two lists are changed in different ways, so shared storage would show up in either one:
    // the copy gets a blue image 0 while the original loses image 2.
    ASSERT_TRUE(ImageList_Replace(copy, 0, blue.Release(), nullptr));
    ASSERT_TRUE(ImageList_Remove(list, 2));
    ImageList_SetBkColor(copy, CLR_NONE);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    EXPECT_EQ(ImageList_GetImageCount(copy), 3);
    EXPECT_EQ(ImageList_GetBkColor(list), RGB(0, 0, 128));
    Canvas original(4, 4, kWhite);
    ImageList_Draw(list, 0, original.Dc(), 0, 0, ILD_NORMAL);
    EXPECT_EQ(original.Pixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(original.Pixel(0, 0), RGB(0, 0, 128));
    // The original goes first, to show that the copy can still be drawn without it.
    ASSERT_TRUE(ImageList_Destroy(list));
    Canvas changed(4, 4, kWhite);
    ASSERT_TRUE(ImageList_Draw(copy, 0, changed.Dc(), 0, 0, ILD_NORMAL));
    EXPECT_EQ(changed.Pixel(1, 1), RGB(0, 0, 255));
    // Image 0 of the copy was replaced without a mask, so its corner is blue where it used to be
    // masked.
    EXPECT_EQ(changed.Pixel(0, 0), RGB(0, 0, 255));

    // A destroyed handle and a null one are both refused with null.
    EXPECT_EQ(ImageList_Duplicate(list), nullptr) << "a destroyed list";
    EXPECT_EQ(ImageList_Duplicate(nullptr), nullptr);
    ImageList_Destroy(copy);
    DeleteObject(strip);
}

} // namespace
