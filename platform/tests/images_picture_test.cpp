// Pictures loaded from files behind the picture interface: sizes in HIMETRIC and rendering.

#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdiobjects.h>
#include <platform/images.h>
#include <platform/olepicture.h>
#include <platform/textcodec.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The path starts at QUILTRA_SOURCE_DIR, or at the current directory when that is unset, so
// without the variable the tests find their data only when run from the source root.
std::wstring DataFile(const char* name)
{
    const char* source = std::getenv("QUILTRA_SOURCE_DIR");
    return platform::WideFromUtf8(std::string(source ? source : ".") + "/platform/tests/data/resources/" +
                                  name);
}

// A memory surface filled with one known colour, so that a pixel which a drawing call left alone
// can be told from one it wrote. It owns its bitmap and DC.
class Canvas
{
public:
    Canvas(int width, int height, COLORREF fill)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // The negative height makes the DIB top-down, so bits[0] is the top-left pixel.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        DWORD* bits = nullptr;
        m_bitmap =
            CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        // A 32-bit DIB pixel is 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so the channels are
        // repacked: RGB(1, 2, 3) is stored as 0x00010203.
        for (int i = 0; i < width * height; ++i)
            bits[i] = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~Canvas()
    {
        // The bitmap must leave the DC before it can be deleted, so the first object goes back in.
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    HDC Dc() const { return m_dc; }
    COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    HBITMAP m_bitmap;
    HDC m_dc;
    HGDIOBJ m_old;
};

// Gives null on a failed load; otherwise the caller holds a reference and must release it.
IPicture* Load(const char* name)
{
    std::wstring path = DataFile(name);
    IPicture* picture = nullptr;
    HRESULT hr =
        OleLoadPicturePath(path.data(), nullptr, 0, 0, IID_IPicture, reinterpret_cast<void**>(&picture));
    return SUCCEEDED(hr) ? picture : nullptr;
}

TEST(ImagesPicture, BitmapSizeAndRendering)
{
    IPicture* picture = Load("four_by_two.bmp");
    ASSERT_NE(picture, nullptr);
    SHORT type = 0;
    picture->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_BITMAP);
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    // HIMETRIC counts hundredths of a millimetre, so the sizes are compared after going back to
    // pixels.
    EXPECT_EQ(platform::PixelsFromHimetric(width), 4);
    EXPECT_EQ(platform::PixelsFromHimetric(height), 2);

    // The whole picture, upright: the source rectangle starts at the top (y = height) going down.
    Canvas canvas(4, 2, RGB(1, 2, 3));
    ASSERT_EQ(picture->Render(canvas.Dc(), 0, 0, 4, 2, 0, height, width, -height, nullptr), S_OK);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(2, 1), RGB(200, 100, 50));

    // A positive source height turns it over.
    Canvas flipped(4, 2, RGB(1, 2, 3));
    ASSERT_EQ(picture->Render(flipped.Dc(), 0, 0, 4, 2, 0, 0, width, height, nullptr), S_OK);
    EXPECT_EQ(flipped.Pixel(0, 1), RGB(255, 0, 0));
    // The file's bottom-left pixel is black. It also differs from the fill, so a canvas that
    // nothing was drawn on fails here.
    EXPECT_EQ(flipped.Pixel(0, 0), RGB(0, 0, 0));

    // Scaled to twice the size.
    Canvas big(8, 4, RGB(1, 2, 3));
    ASSERT_EQ(picture->Render(big.Dc(), 0, 0, 8, 4, 0, height, width, -height, nullptr), S_OK);
    // Each source pixel covers 2 x 2 here, so (7, 3) comes from source pixel (3, 1).
    EXPECT_EQ(big.Pixel(7, 3), RGB(255, 0, 255));

    OLE_HANDLE handle = 0;
    ASSERT_EQ(picture->get_Handle(&handle), S_OK);
    BITMAP bm{};
    // The handle still belongs to the picture, so the test does not delete it.
    EXPECT_TRUE(GetObject(reinterpret_cast<HBITMAP>(handle), sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(picture->Release(), 0u);
}

TEST(ImagesPicture, IconsKeepTheirTransparency)
{
    IPicture* picture = Load("app.ico");
    ASSERT_NE(picture, nullptr);
    SHORT type = 0;
    picture->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_ICON);
    OLE_HANDLE handle = 0;
    ASSERT_EQ(picture->get_Handle(&handle), S_OK);
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(reinterpret_cast<HICON>(handle), &info));
    // GetIconInfo hands out new bitmaps that the caller must delete, while the icon stays with the
    // picture.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    picture->Release();
}

TEST(ImagesPicture, Failures)
{
    std::wstring missing = DataFile("missing.gif");
    // Not null to begin with, so that the check below proves the failing call cleared it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(OleLoadPicturePath(missing.data(), nullptr, 0, 0, IID_IPicture, &out), CTL_E_FILENOTFOUND);
    EXPECT_EQ(out, nullptr);
    std::wstring notPicture = DataFile("load.rc");
    EXPECT_EQ(OleLoadPicturePath(notPicture.data(), nullptr, 0, 0, IID_IPicture, &out), CTL_E_INVALIDPICTURE);
    // The file itself loads in the tests above, so only the unknown interface can make this call
    // fail.
    const IID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    std::wstring bmp = DataFile("four_by_two.bmp");
    EXPECT_EQ(OleLoadPicturePath(bmp.data(), nullptr, 0, 0, other, &out), E_NOINTERFACE);
}

} // namespace
