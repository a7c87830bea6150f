/*
 * Translates between packed DIB pixels and QRgb colours. ReadLayout checks a header and resolves
 * its palette, channel masks and stride into a DibLayout, which DibPixel and SetDibPixel then use
 * to locate and convert single pixels. Those two check neither the layout nor the coordinates, so
 * callers must test `valid` and stay within width and height. Rows are counted as they lie in
 * memory; `topDown` is only recorded, and turning a picture the right way up is left to the
 * caller.
 */
#include "DibFormat.h"

#include "DeviceContext.h"
#include "GdiPalette.h"

namespace platform::gdi {

namespace {

// Picks the entry with the smallest squared RGB distance, at most 3 * 255 * 255 = 195075, so an
// int is enough. On a tie the lowest index wins, and an empty palette gives 0.
int Nearest(const std::vector<QRgb>& palette, QRgb color)
{
    int best = 0, bestDistance = INT32_MAX;
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = qRed(color) - qRed(palette[i]);
        const int dg = qGreen(color) - qGreen(palette[i]);
        const int db = qBlue(color) - qBlue(palette[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

// Position of the lowest set bit: 5 for 0x03E0. The test for a zero mask keeps the loop from
// running forever and gives 0.
int Shift(DWORD mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Length of the run of ones that starts at the lowest set bit: 5 for 0x7C00. Counting stops at the
// first gap, and a zero mask gives 0.
int Bits(DWORD mask)
{
    int bits = 0;
    mask >>= Shift(mask);
    while (mask & 1) {
        mask >>= 1;
        ++bits;
    }
    return bits;
}

int Expand(DWORD value, DWORD mask)
{
    const int bits = Bits(mask);
    // An absent channel reads as 0; going on would divide by zero below.
    if (bits == 0)
        return 0;
    const DWORD v = (value & mask) >> Shift(mask);
    // Wide channels keep their top eight bits. Narrow ones are scaled with rounding so that the
    // maximum reaches 255: for five bits, 31 gives 255 and 16 gives (4080 + 15) / 31 = 132.
    return bits >= 8 ? static_cast<int>(v >> (bits - 8))
                     : static_cast<int>((v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
}

// The reverse of Expand, but it drops low bits instead of rounding: 132 in five bits is 132 >> 3 =
// 16, which Expand turns back into 132. Bits outside the three masks stay zero, and a zero mask
// adds nothing.
DWORD Pack(QRgb color, const DWORD* masks)
{
    DWORD v = 0;
    const int channels[3] = {qRed(color), qGreen(color), qBlue(color)};
    for (int c = 0; c < 3; ++c) {
        const int bits = Bits(masks[c]);
        const DWORD part = bits >= 8 ? DWORD(channels[c]) << (bits - 8) : DWORD(channels[c]) >> (8 - bits);
        v |= (part << Shift(masks[c])) & masks[c];
    }
    return v;
}

} // namespace

std::vector<QRgb> StandardPalette(int bpp)
{
    std::vector<QRgb> palette;
    if (bpp == 1) {
        palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    } else if (bpp == 4) {
        palette = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                   qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
                   qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                   qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    } else if (bpp == 8) {
        // The cube takes 216 entries in steps of 51, with index 36 * r + 6 * g + b.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    palette.push_back(qRgb(r * 51, g * 51, b * 51));
        // The remaining 40 entries are greys, with i from 0 to 39 running from black to white.
        for (int i = 0; palette.size() < 256; ++i)
            palette.push_back(qRgb(i * 255 / 39, i * 255 / 39, i * 255 / 39));
    }
    // Any other depth gives an empty table.
    return palette;
}

// Fills the layout step by step and sets `valid` only at the very end, so an early return may
// leave some fields filled in but the result not valid. The size of `info` is not passed in, so
// the caller must make sure that the whole colour table or the masks can be read behind the
// header.
DibLayout ReadLayout(const BITMAPINFO* info, UINT usage, const DeviceContext* dc)
{
    DibLayout layout;
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return layout;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Widened before the sign is changed, because negating the smallest 32-bit height would
    // overflow. Its 2147483648 rows are then refused by the INT32_MAX test.
    const std::int64_t rows = h.biHeight < 0 ? -std::int64_t(h.biHeight) : std::int64_t(h.biHeight);
    if (h.biWidth <= 0 || rows <= 0 || rows > INT32_MAX)
        return layout;
    layout.width = h.biWidth;
    layout.height = static_cast<int>(rows);
    layout.topDown = h.biHeight < 0;
    layout.bpp = h.biBitCount;
    layout.compression = h.biCompression;
    // Steps by the size the header states, so the colour table is also found behind a header
    // longer than BITMAPINFOHEADER.
    const uchar* afterHeader = reinterpret_cast<const uchar*>(info) + h.biSize;
    switch (layout.bpp) {
    case 1:
    case 4:
    case 8: {
        if (h.biCompression != BI_RGB)
            return layout;
        // Zero means a full table, and larger counts are cut to what the depth can address: at 4
        // bits, 0 and 20 both give 16, while 10 stays 10.
        const size_t count =
            h.biClrUsed ? std::min<size_t>(h.biClrUsed, size_t(1) << layout.bpp) : size_t(1) << layout.bpp;
        if (usage == DIB_PAL_COLORS) {
            const auto* indices = reinterpret_cast<const WORD*>(afterHeader);
            const GdiPalette* palette = dc ? dc->State().palette : nullptr;
            for (size_t i = 0; i < count; ++i) {
                // An index without a palette entry still adds black, so that later colours keep
                // their positions.
                QRgb color = qRgb(0, 0, 0);
                if (palette && indices[i] < palette->entries.size()) {
                    const PALETTEENTRY& e = palette->entries[indices[i]];
                    color = qRgb(e.peRed, e.peGreen, e.peBlue);
                }
                layout.palette.push_back(color);
            }
        } else {
            const auto* colors = reinterpret_cast<const RGBQUAD*>(afterHeader);
            for (size_t i = 0; i < count; ++i)
                layout.palette.push_back(qRgb(colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue));
        }
        // Fills short tables with black up to the full size, so any index a pixel can hold lies
        // inside the table and DibPixel needs no check.
        layout.palette.resize(size_t(1) << layout.bpp, qRgb(0, 0, 0));
        break;
    }
    case 16:
    case 32:
        if (h.biCompression == BI_BITFIELDS) {
            const auto* masks = reinterpret_cast<const DWORD*>(afterHeader);
            for (int i = 0; i < 3; ++i)
                layout.masks[i] = masks[i];
        } else if (h.biCompression == BI_RGB) {
            // Without explicit masks, 16-bit pixels have five bits for each channel and the top
            // bit is unused.
            if (layout.bpp == 16) {
                layout.masks[0] = 0x7C00;
                layout.masks[1] = 0x03E0;
                layout.masks[2] = 0x001F;
            } else {
                layout.masks[0] = 0xFF0000;
                layout.masks[1] = 0x00FF00;
                layout.masks[2] = 0x0000FF;
            }
        } else {
            return layout;
        }
        break;
    case 24:
        if (h.biCompression != BI_RGB)
            return layout;
        break;
    default:
        return layout;
    }
    // Computed in 64 bits and checked before it is narrowed to int. A row of 5 pixels at 24 bits
    // is 15 bytes, padded to 16.
    const std::uint64_t stride = DibStride(static_cast<std::uint64_t>(layout.width), unsigned(layout.bpp));
    if (stride > INT32_MAX)
        return layout;
    layout.stride = static_cast<int>(stride);
    layout.valid = true;
    return layout;
}

QRgb DibPixel(const DibLayout& layout, const uchar* bits, int x, int row)
{
    // The row is widened before multiplying, since the offset into a large picture may not fit an
    // int.
    const uchar* line = bits + static_cast<size_t>(row) * layout.stride;
    switch (layout.bpp) {
    case 1:
        // The leftmost pixel is the highest bit: x 10 is in byte 1, shifted right by 5.
        return layout.palette[(line[x >> 3] >> (7 - (x & 7))) & 1];
    case 4:
        // Even x is the high half of the byte, odd x the low half.
        return layout.palette[(line[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
    case 8:
        return layout.palette[line[x]];
    case 16: {
        const DWORD v = reinterpret_cast<const uint16_t*>(line)[x];
        return qRgb(Expand(v, layout.masks[0]), Expand(v, layout.masks[1]), Expand(v, layout.masks[2]));
    }
    case 24:
        return qRgb(line[x * 3 + 2], line[x * 3 + 1], line[x * 3]);
    default: {
        const DWORD v = reinterpret_cast<const DWORD*>(line)[x];
        // Plain 32-bit pixels already have QRgb's channel order, so only the alpha, which the
        // format leaves undefined, is set to opaque.
        if (layout.compression == BI_RGB)
            return v | 0xFF000000u;
        return qRgb(Expand(v, layout.masks[0]), Expand(v, layout.masks[1]), Expand(v, layout.masks[2]));
    }
    }
}

// Counterpart of DibPixel with the same addressing. Palette depths search the table for each pixel
// written, and the stored colour may differ from the one given.
void SetDibPixel(const DibLayout& layout, uchar* bits, int x, int row, QRgb color)
{
    uchar* line = bits + static_cast<size_t>(row) * layout.stride;
    switch (layout.bpp) {
    case 1: {
        const int bit = 7 - (x & 7);
        // Clears and sets just this pixel's bit, as the byte also holds seven neighbours.
        line[x >> 3] =
            static_cast<uchar>((line[x >> 3] & ~(1 << bit)) | ((Nearest(layout.palette, color) & 1) << bit));
        break;
    }
    case 4: {
        const int shift = (x & 1) ? 0 : 4;
        line[x >> 1] = static_cast<uchar>((line[x >> 1] & ~(0xF << shift)) |
                                          ((Nearest(layout.palette, color) & 0xF) << shift));
        break;
    }
    case 8:
        line[x] = static_cast<uchar>(Nearest(layout.palette, color));
        break;
    case 16:
        reinterpret_cast<uint16_t*>(line)[x] = static_cast<uint16_t>(Pack(color, layout.masks));
        break;
    case 24:
        line[x * 3] = static_cast<uchar>(qBlue(color));
        line[x * 3 + 1] = static_cast<uchar>(qGreen(color));
        line[x * 3 + 2] = static_cast<uchar>(qRed(color));
        break;
    default:
        reinterpret_cast<DWORD*>(line)[x] =
            layout.compression == BI_RGB ? (color & 0xFFFFFF) : Pack(color, layout.masks);
        break;
    }
}

} // namespace platform::gdi
