// Bitmap calls: device-dependent bitmaps, DIB sections and copies to and from pixel arrays.

#include "DeviceContext.h"
#include "DibFormat.h"
#include "GdiBitmap.h"

#include <platform/gdibitmap.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace platform::gdi;

namespace {

// A null bitmap passes straight through as a null handle, so callers can hand over the result of a
// failed Create unchecked.
HBITMAP Register(GdiBitmap* bitmap)
{
    if (!bitmap)
        return nullptr;
    RegisterObject(bitmap);
    return HandleOf<HBITMAP>(bitmap);
}

// The negated height asks for top-down rows, the same sign rule that CreateDIBSection passes on.
// The trailing false keeps these bitmaps apart from DIB sections, which pass true.
GdiBitmap* MakeMono(int width, int height)
{
    return GdiBitmap::Create(width, -height, 1, BI_RGB, nullptr, StandardPalette(1), false);
}

GdiBitmap* MakeColor(int width, int height)
{
    return GdiBitmap::Create(width, -height, 32, BI_RGB, nullptr, {}, false);
}

// Rows of device-dependent bits are padded to 16 bits.
int DdbStride(const GdiBitmap& bitmap)
{
    // A monochrome row of 17 pixels takes (17 + 15) / 16 = 2 words, so 4 bytes; a 32-bit row of 3
    // pixels takes 111 / 16 = 6 words, so 12 bytes.
    return ((bitmap.Width() * bitmap.Depth() + 15) / 16) * 2;
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width < 0 || height < 0 || planes != 1)
        return nullptr;
    // An empty size still yields a usable handle: a monochrome bitmap of one pixel. The caller's
    // bits are not read in this case.
    if (width == 0 || height == 0)
        return Register(MakeMono(1, 1));
    // Only two storage forms exist here: one bit per pixel, and 32 bits for every other requested
    // depth.
    GdiBitmap* bitmap = bitsPerPixel == 1 ? MakeMono(width, height) : MakeColor(width, height);
    if (!bitmap)
        return nullptr;
    HBITMAP handle = Register(bitmap);
    // The size covers exactly `height` rows of the stored depth, so the row limit in SetBitmapBits
    // is never what stops this copy.
    if (bits)
        SetBitmapBits(handle, static_cast<DWORD>(DdbStride(*bitmap) * height), bits);
    return handle;
}

HBITMAP CreateBitmapIndirect(const BITMAP* info)
{
    if (!info)
        return nullptr;
    return CreateBitmap(info->bmWidth, info->bmHeight, info->bmPlanes, info->bmBitsPixel, info->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || width < 0 || height < 0)
        return nullptr;
    if (width == 0 || height == 0)
        return Register(MakeMono(1, 1));
    // The result is monochrome only when a memory device context has a monochrome bitmap selected.
    // Any other context, including a memory context without a bitmap, gets 32 bits.
    const bool mono = dc->TargetKind() == DeviceContext::Target::Memory && dc->State().bitmap &&
                      dc->State().bitmap->IsMono();
    return Register(mono ? MakeMono(width, height) : MakeColor(width, height));
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height)
{
    return CreateCompatibleBitmap(hdc, width, height);
}

LONG GetBitmapBits(HBITMAP handle, LONG size, LPVOID bits)
{
    auto* bitmap = Lookup<GdiBitmap>(handle);
    if (!bitmap || size < 0)
        return 0;
    const int stride = DdbStride(*bitmap);
    const LONG total = stride * bitmap->Height();
    // A null buffer asks for the number of bytes needed, whatever `size` says.
    if (!bits)
        return total;
    auto* out = static_cast<uchar*>(bits);
    const LONG copied = std::min(size, total);
    // The loop depends on this clearing: monochrome pixels are only ORed in when set, and the
    // fourth byte of a colour pixel is not written at all.
    std::memset(out, 0, static_cast<size_t>(copied));
    for (int y = 0; y < bitmap->Height(); ++y) {
        if (static_cast<LONG>(y + 1) * stride > copied)
            break;
        uchar* row = out + static_cast<size_t>(y) * stride;
        for (int x = 0; x < bitmap->Width(); ++x) {
            if (bitmap->IsMono()) {
                // The leftmost pixel is the highest bit of its byte: x = 10 lands in byte 1 with
                // mask 0x80 >> 2 = 0x20.
                if (bitmap->IndexAt(x, y))
                    row[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
            } else {
                const QRgb p = bitmap->PixelAt(x, y);
                row[x * 4] = static_cast<uchar>(qBlue(p));
                row[x * 4 + 1] = static_cast<uchar>(qGreen(p));
                row[x * 4 + 2] = static_cast<uchar>(qRed(p));
            }
        }
    }
    return copied;
}

LONG SetBitmapBits(HBITMAP handle, DWORD size, const void* bits)
{
    auto* bitmap = Lookup<GdiBitmap>(handle);
    if (!bitmap || !bits)
        return 0;
    const int stride = DdbStride(*bitmap);
    const auto* in = static_cast<const uchar*>(bits);
    int rows = 0;
    // Only rows that fit whole in `size` are taken. With a stride of 4 and a size of 10, two rows
    // are set and 8 is returned.
    for (int y = 0; y < bitmap->Height() && static_cast<DWORD>((y + 1) * stride) <= size; ++y, ++rows) {
        const uchar* row = in + static_cast<size_t>(y) * stride;
        for (int x = 0; x < bitmap->Width(); ++x) {
            // A set bit is written as white and a clear bit as black. Colour rows hold blue,
            // green, red and a fourth byte that is ignored.
            if (bitmap->IsMono())
                bitmap->SetPixelAt(x, y,
                                   (row[x >> 3] & (0x80 >> (x & 7))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            else
                bitmap->SetPixelAt(x, y, qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]));
        }
    }
    return rows * stride;
}

BOOL SetBitmapDimensionEx(HBITMAP handle, int width, int height, LPSIZE previous)
{
    auto* bitmap = Lookup<GdiBitmap>(handle);
    if (!bitmap)
        return FALSE;
    // The old value has to be handed out before the next line overwrites it. The dimension is a
    // note kept for the caller and does not resize the pixels.
    if (previous)
        *previous = bitmap->dimension;
    bitmap->dimension = {width, height};
    return TRUE;
}

BOOL GetBitmapDimensionEx(HBITMAP handle, LPSIZE dimension)
{
    auto* bitmap = Lookup<GdiBitmap>(handle);
    if (!bitmap || !dimension)
        return FALSE;
    *dimension = bitmap->dimension;
    return TRUE;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD)
{
    // Cleared first, so that every failure below leaves the caller with a null pointer.
    if (bits)
        *bits = nullptr;
    const DibLayout layout = ReadLayout(info, usage, DcOf(hdc));
    if (!layout.valid)
        return nullptr;
    GdiBitmap* bitmap =
        GdiBitmap::Create(layout.width, layout.topDown ? -layout.height : layout.height, layout.bpp,
                          info->bmiHeader.biCompression, layout.masks, layout.palette, true);
    if (!bitmap)
        return nullptr;
    // The caller gets the bitmap's own pixel memory, so what it writes there is what later drawing
    // calls read. The pointer is of no use once the bitmap is gone.
    if (bits)
        *bits = bitmap->Bits();
    return Register(bitmap);
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage)
{
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (!header || header->biHeight == INT32_MIN)
        return nullptr;
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP handle = hdc ? CreateCompatibleBitmap(hdc, header->biWidth, height)
                         : CreateBitmap(header->biWidth, height, 1, 32, nullptr);
    // Without CBM_INIT, or without both the bits and their description, the bitmap is still
    // returned, only without copied pixels.
    if (handle && (init & CBM_INIT) && bits && info)
        SetDIBits(hdc, handle, 0, static_cast<UINT>(height), bits, info, usage);
    return handle;
}

int GetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage)
{
    DeviceContext* dc = DcOf(hdc);
    auto* bitmap = Lookup<GdiBitmap>(handle);
    if (!dc || !bitmap || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // There are three ways to call this. No buffer and a zero bit count fills in the header; no
    // buffer with a bit count gives the colour table and image size; a buffer also receives the
    // pixels.
    if (!bits && h.biBitCount == 0) {
        h.biWidth = bitmap->Width();
        h.biHeight = bitmap->Height();
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bitmap->Depth());
        h.biCompression = BI_RGB;
        // Worked out in 64 bits, so that a size too large for biSizeImage is noticed instead of
        // wrapping round.
        const std::uint64_t bytes =
            DibStride(static_cast<std::uint64_t>(bitmap->Width()), unsigned(bitmap->Depth())) *
            static_cast<std::uint64_t>(bitmap->Height());
        if (bytes > UINT32_MAX)
            return 0;
        h.biSizeImage = static_cast<DWORD>(bytes);
        h.biClrUsed = 0;
        return 1;
    }
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return 0;
    // The colour table: the bitmap's own for the same depth, else the standard one.
    std::vector<QRgb> palette;
    if (bpp <= 8) {
        palette = bitmap->Depth() == bpp ? bitmap->Palette() : StandardPalette(bpp);
        // The table starts right behind the header, at biSize bytes. The caller must have left
        // room there for as many entries as the palette has.
        auto* colors = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uchar*>(info) + h.biSize);
        if (usage == DIB_RGB_COLORS)
            for (size_t i = 0; i < palette.size(); ++i)
                colors[i] =
                    RGBQUAD{static_cast<BYTE>(qBlue(palette[i])), static_cast<BYTE>(qGreen(palette[i])),
                            static_cast<BYTE>(qRed(palette[i])), 0};
        h.biClrUsed = 0;
    }
    // A negative width would turn into a huge unsigned number in the size calculation, and
    // INT32_MIN cannot be negated for the row count.
    if (h.biWidth <= 0 || h.biHeight == INT32_MIN)
        return 0;
    const int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const std::uint64_t bytes =
        DibStride(static_cast<std::uint64_t>(h.biWidth), unsigned(bpp)) * static_cast<std::uint64_t>(rows);
    if (bytes > UINT32_MAX)
        return 0;
    h.biSizeImage = static_cast<DWORD>(bytes);
    if (!bits)
        return 1;
    DibLayout layout = ReadLayout(info, DIB_RGB_COLORS, dc);
    if (!layout.valid)
        return 0;
    // Indexes are matched against the palette chosen above. For a usage other than DIB_RGB_COLORS
    // that palette was not written to `info`, so what ReadLayout found there cannot be relied on.
    layout.palette = palette;
    DrawScope scope(bitmap->selectedInto);
    int copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        const int scan = static_cast<int>(start + i); // counted from the bottom for bottom-up requests
        if (scan >= rows || scan >= bitmap->Height())
            break;
        // Scan 0 of a bottom-up request is the bitmap's last row: with 10 rows and start 2, the
        // first line comes from y = 7. It is stored at buffer row `i`, since the buffer begins
        // with scan `start`.
        const int y = layout.topDown ? scan : bitmap->Height() - 1 - scan;
        if (y < 0)
            break;
        for (int x = 0; x < layout.width && x < bitmap->Width(); ++x)
            SetDibPixel(layout, static_cast<uchar*>(bits), x, static_cast<int>(i), bitmap->PixelAt(x, y));
        ++copied;
    }
    return copied;
}

int SetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage)
{
    auto* bitmap = Lookup<GdiBitmap>(handle);
    const DibLayout layout = ReadLayout(info, usage, DcOf(hdc));
    if (!bitmap || !bits || !layout.valid)
        return 0;
    DrawScope scope(bitmap->selectedInto);
    int copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        const int scan = static_cast<int>(start + i);
        if (scan >= layout.height)
            break;
        const int y = layout.topDown ? scan : bitmap->Height() - 1 - scan;
        // Rows that miss the bitmap are skipped and not counted. A bottom-up DIB of 6 rows set
        // into a bitmap of 4 fills y = 3 up to 0 from scans 0 to 3, and 4 is returned.
        if (y < 0 || y >= bitmap->Height())
            continue;
        for (int x = 0; x < layout.width && x < bitmap->Width(); ++x)
            bitmap->SetPixelAt(x, y,
                               DibPixel(layout, static_cast<const uchar*>(bits), x, static_cast<int>(i)));
        ++copied;
    }
    return copied;
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors)
{
    DeviceContext* dc = DcOf(hdc);
    // The table belongs to the bitmap selected into the device context, so there is nothing to
    // read until one is selected.
    if (!dc || !dc->State().bitmap || !colors)
        return 0;
    const std::vector<QRgb>& palette = dc->State().bitmap->Palette();
    UINT copied = 0;
    for (; copied < count && start + copied < palette.size(); ++copied) {
        const QRgb c = palette[start + copied];
        colors[copied] =
            RGBQUAD{static_cast<BYTE>(qBlue(c)), static_cast<BYTE>(qGreen(c)), static_cast<BYTE>(qRed(c)), 0};
    }
    return copied;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors)
{
    DeviceContext* dc = DcOf(hdc);
    // Only DIB sections let their colours be replaced; for other bitmaps the call returns 0.
    if (!dc || !dc->State().bitmap || !colors || !dc->State().bitmap->IsDibSection())
        return 0;
    GdiBitmap* bitmap = dc->State().bitmap;
    // The comparison guards the unsigned subtraction, which would wrap for a start beyond the
    // table. With 16 entries, start 10 and count 20, six entries are set.
    const UINT available =
        start < bitmap->Palette().size() ? static_cast<UINT>(bitmap->Palette().size()) - start : 0;
    const UINT n = std::min(count, available);
    bitmap->SetPaletteEntries(start, n, colors);
    return n;
}
