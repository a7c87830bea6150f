#pragma once
// Reading and writing device-independent pixel arrays (the layout BITMAPINFO describes).

#include <platform/gdibitmap.h>

#include <QRgb>

#include <cstdint>
#include <vector>

namespace platform::gdi {

// Pictures made from outside bytes (files, resources, anything a caller read from elsewhere) are
// refused above this many pixels, 256 MB at 32 bits: a damaged or hostile header must not make the
// program allocate what it cannot hold.
constexpr std::uint64_t kMaxPicturePixels = 64ull * 1024 * 1024;

// Bytes of one row of `width` pixels of `bpp` bits, padded to 32 bits, in 64 bits so that no header
// can make it overflow.
constexpr std::uint64_t DibStride(std::uint64_t width, unsigned bpp)
{
    return (width * bpp + 31) / 32 * 4;
}

class DeviceContext;

struct DibLayout
{
    int width = 0;
    int height = 0; // rows, always positive
    bool topDown = false;
    int bpp = 0;
    DWORD compression = BI_RGB;
    DWORD masks[3] = {0, 0, 0};
    int stride = 0;
    std::vector<QRgb> palette;
    bool valid = false;
};

// The layout of `info`, with the palette resolved (DIB_PAL_COLORS through the DC's palette); not valid
// when its sizes do not fit the types that hold them.
DibLayout ReadLayout(const BITMAPINFO* info, UINT usage, const DeviceContext* dc);
// Pixel (x, row) of a DIB, with `row` counted in memory order.
QRgb DibPixel(const DibLayout& layout, const uchar* bits, int x, int row);
// Writes pixel (x, row); low depths take the nearest palette entry.
void SetDibPixel(const DibLayout& layout, uchar* bits, int x, int row, QRgb color);
// The standard colour table for a depth (1: black and white; 4: the sixteen VGA colours; 8: a colour
// cube with greys).
std::vector<QRgb> StandardPalette(int bpp);

} // namespace platform::gdi
