#pragma once
// A bitmap's pixel memory and the image that device contexts paint on. Bitmaps of 16 bits and more are
// painted in place; those of 1, 4 or 8 bits (palette indices) are painted on a true-colour copy that is
// refreshed from the memory before and written back after each drawing call.

#include "GdiObject.h"

#include <platform/gdibitmap.h>

#include <QImage>

#include <memory>
#include <vector>

namespace platform::gdi {

class DeviceContext;

class GdiBitmap : public GdiObject
{
public:
    GdiBitmap() : GdiObject(ObjectKind::Bitmap) {}

    // A bitmap of `bpp` bits (1, 4, 8, 16, 24 or 32) with `height` < 0 top-down. Null when the format
    // cannot be held. `palette` is taken for depths up to 8 (missing entries are black).
    static GdiBitmap* Create(int width, int height, int bpp, DWORD compression, const DWORD* masks,
                             const std::vector<QRgb>& palette, bool dibSection);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Depth() const { return m_bpp; }
    int Stride() const { return m_stride; }
    bool TopDown() const { return m_topDown; }
    bool IsDibSection() const { return m_dib; }
    bool IsMono() const { return m_bpp == 1; }
    uchar* Bits() { return m_data.get(); }
    const uchar* Bits() const { return m_data.get(); }
    size_t ByteSize() const { return static_cast<size_t>(m_stride) * m_height; }
    const std::vector<QRgb>& Palette() const { return m_palette; }
    void SetPaletteEntries(UINT start, UINT count, const RGBQUAD* colors);
    DWORD Compression() const { return m_compression; }
    const DWORD* Masks() const { return m_masks; }

    // The image DCs paint on; its rows are the memory's rows (bottom-up ones too) for painted-in-place
    // bitmaps and top-down for the others.
    QImage& Surface() { return m_surface; }
    bool PaintedInPlace() const { return m_bpp > 8; }
    // Rows of the surface run bottom-up.
    bool SurfaceFlipped() const { return PaintedInPlace() && !m_topDown; }
    void SyncIn();
    void SyncOut();

    // Pixel (x, y), row 0 at the top, as 0xFFRRGGBB; read from the memory whatever the depth.
    QRgb PixelAt(int x, int y) const;
    // The palette index at (x, y) of a bitmap of 8 bits or fewer.
    int IndexAt(int x, int y) const;
    // Pixel (x, y) with the alpha byte as stored (32-bit bitmaps), else as PixelAt.
    QRgb RawPixelAt(int x, int y) const;
    // Writes pixel (x, y) to the memory (nearest palette entry for low depths).
    void SetPixelAt(int x, int y, QRgb color);
    int NearestIndex(QRgb color) const;

    DeviceContext* selectedInto = nullptr;
    SIZE dimension{0, 0}; // SetBitmapDimensionEx, 0.1 mm

private:
    const uchar* Row(int y) const
    {
        return m_data.get() + static_cast<size_t>(m_topDown ? y : m_height - 1 - y) * m_stride;
    }
    uchar* Row(int y)
    {
        return m_data.get() + static_cast<size_t>(m_topDown ? y : m_height - 1 - y) * m_stride;
    }

    int m_width = 0;
    int m_height = 0;
    int m_bpp = 32;
    int m_stride = 0;
    bool m_topDown = true;
    bool m_dib = false;
    DWORD m_compression = BI_RGB;
    DWORD m_masks[3] = {0, 0, 0};
    std::unique_ptr<uchar[]> m_data;
    std::vector<QRgb> m_palette;
    QImage m_surface;
};

} // namespace platform::gdi
