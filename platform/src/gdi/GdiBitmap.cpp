/*
 * Stores a bitmap's pixels in rows padded to four bytes and gives Qt an image to paint on. Create
 * checks the format, allocates the memory and sets up the surface: above 8 bits the surface is
 * that memory itself, otherwise a separate RGB32 image. For low depths SyncIn turns the stored
 * palette indices into colours on the image, and SyncOut turns painted colours back into the
 * nearest indices. The pixel getters read the memory, so painting on a low-depth surface shows in
 * them only after SyncOut; SetPixelAt updates both sides.
 */
#include "GdiBitmap.h"

#include <cstring>
#include <unordered_map>

namespace platform::gdi {

namespace {

// Names the Qt format whose layout matches the stored bits exactly, since Qt paints straight on
// them. Masks are read only for BI_BITFIELDS, and a combination with no match makes Create fail.
QImage::Format InPlaceFormat(int bpp, DWORD compression, const DWORD* masks)
{
    if (bpp == 32) {
        if (compression == BI_RGB)
            return QImage::Format_RGB32;
        if (compression == BI_BITFIELDS && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF)
            return QImage::Format_RGB32;
        return QImage::Format_Invalid;
    }
    if (bpp == 24)
        return compression == BI_RGB ? QImage::Format_BGR888 : QImage::Format_Invalid;
    if (bpp == 16) {
        if (compression == BI_RGB)
            return QImage::Format_RGB555;
        if (compression == BI_BITFIELDS && masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F)
            return QImage::Format_RGB555;
        if (compression == BI_BITFIELDS && masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F)
            return QImage::Format_RGB16;
        return QImage::Format_Invalid;
    }
    return QImage::Format_Invalid;
}

} // namespace

GdiBitmap* GdiBitmap::Create(int width, int height, int bpp, DWORD compression, const DWORD* masks,
                             const std::vector<QRgb>& palette, bool dibSection)
{
    // A negative height means top-down rows, and 0 is refused. The limits also keep the negation
    // and the stride arithmetic within int.
    if (width <= 0 || height == 0 || width > 65536 || height > 65536 || height < -65536)
        return nullptr;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return nullptr;
    DWORD noMasks[3] = {0, 0, 0};
    if (!masks)
        masks = noMasks;
    QImage::Format format = QImage::Format_Invalid;
    if (bpp > 8) {
        format = InPlaceFormat(bpp, compression, masks);
        if (format == QImage::Format_Invalid)
            return nullptr;
    } else if (compression != BI_RGB) {
        return nullptr;
    }

    auto bitmap = std::make_unique<GdiBitmap>();
    bitmap->m_width = width;
    bitmap->m_height = height < 0 ? -height : height;
    bitmap->m_topDown = height < 0;
    bitmap->m_bpp = bpp;
    bitmap->m_dib = dibSection;
    bitmap->m_compression = compression;
    std::memcpy(bitmap->m_masks, masks, sizeof bitmap->m_masks);
    // Rows are rounded up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, which take 8
    // units or 32 bytes.
    bitmap->m_stride = ((width * bpp + 31) / 32) * 4;
    const size_t bytes = static_cast<size_t>(bitmap->m_stride) * bitmap->m_height;
    bitmap->m_data.reset(new (std::nothrow) uchar[bytes]);
    if (!bitmap->m_data)
        return nullptr;
    std::memset(bitmap->m_data.get(), 0, bytes);
    if (bpp <= 8) {
        // The palette has a full 2^bpp entries whatever was passed in, so any index read from the
        // memory is valid.
        bitmap->m_palette.assign(size_t(1) << bpp, qRgb(0, 0, 0));
        for (size_t i = 0; i < palette.size() && i < bitmap->m_palette.size(); ++i)
            bitmap->m_palette[i] = palette[i] | 0xFF000000u;
        bitmap->m_surface = QImage(width, bitmap->m_height, QImage::Format_RGB32);
        if (bitmap->m_surface.isNull())
            return nullptr;
        bitmap->SyncIn();
    } else {
        // This QImage wraps m_data without copying or owning it, so the memory must live as long
        // as the surface. The surface's row 0 is the first row in memory, which is the bottom one
        // unless the bitmap is top-down.
        bitmap->m_surface = QImage(bitmap->m_data.get(), width, bitmap->m_height, bitmap->m_stride, format);
        if (bitmap->m_surface.isNull())
            return nullptr;
    }
    // The caller takes ownership; on the earlier failures the unique_ptr frees the object.
    return bitmap.release();
}

void GdiBitmap::SetPaletteEntries(UINT start, UINT count, const RGBQUAD* colors)
{
    // Entries beyond the palette are ignored, and above 8 bits the palette is empty, so nothing is
    // stored.
    for (UINT i = 0; i < count && start + i < m_palette.size(); ++i)
        m_palette[start + i] = qRgb(colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue);
    // The stored indices stay the same but now mean other colours, so the painted copy has to be
    // rebuilt.
    if (!PaintedInPlace())
        SyncIn();
}

// Coordinates are not checked here, so x and y must lie inside the bitmap.
QRgb GdiBitmap::PixelAt(int x, int y) const
{
    const uchar* row = Row(y);
    switch (m_bpp) {
    case 1:
        // The leftmost pixel is the highest bit of a byte: x = 10 is in byte 1, shifted down by 5.
        return m_palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case 4:
        return m_palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
    case 8:
        return m_palette[row[x]];
    case 16: {
        const uint16_t v = reinterpret_cast<const uint16_t*>(row)[x];
        if (m_surface.format() == QImage::Format_RGB16) {
            const int r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
            // The top bits are repeated in the low ones so that full intensity stays full: 31
            // becomes 248 | 7 = 255, where a plain shift would stop at 248.
            return qRgb((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
        }
        const int r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
        return qRgb((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
    }
    case 24:
        return qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    default:
        return reinterpret_cast<const QRgb*>(row)[x] | 0xFF000000u;
    }
}

int GdiBitmap::IndexAt(int x, int y) const
{
    const uchar* row = Row(y);
    switch (m_bpp) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8:
        return row[x];
    default:
        return 0;
    }
}

QRgb GdiBitmap::RawPixelAt(int x, int y) const
{
    if (m_bpp == 32)
        return reinterpret_cast<const QRgb*>(Row(y))[x];
    return PixelAt(x, y);
}

// Compares squared RGB distances and ignores alpha. Among equal distances, duplicate entries
// included, the lowest index wins. With black and white, a grey of 128 is 49152 from black and
// 48387 from white, so it becomes white.
int GdiBitmap::NearestIndex(QRgb color) const
{
    int best = 0;
    int bestDistance = INT32_MAX;
    for (size_t i = 0; i < m_palette.size(); ++i) {
        const int dr = qRed(color) - qRed(m_palette[i]);
        const int dg = qGreen(color) - qGreen(m_palette[i]);
        const int db = qBlue(color) - qBlue(m_palette[i]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
            if (distance == 0)
                break;
        }
    }
    return best;
}

void GdiBitmap::SetPixelAt(int x, int y, QRgb color)
{
    uchar* row = Row(y);
    switch (m_bpp) {
    case 1: {
        const int bit = 7 - (x & 7);
        // The other seven pixels share this byte, so only the one bit is cleared and set.
        row[x >> 3] = static_cast<uchar>((row[x >> 3] & ~(1 << bit)) | ((NearestIndex(color) & 1) << bit));
        break;
    }
    case 4: {
        const int shift = (x & 1) ? 0 : 4;
        row[x >> 1] =
            static_cast<uchar>((row[x >> 1] & ~(0xF << shift)) | ((NearestIndex(color) & 0xF) << shift));
        break;
    }
    case 8:
        row[x] = static_cast<uchar>(NearestIndex(color));
        break;
    case 16: {
        uint16_t v;
        if (m_surface.format() == QImage::Format_RGB16)
            v = static_cast<uint16_t>(((qRed(color) >> 3) << 11) | ((qGreen(color) >> 2) << 5) |
                                      (qBlue(color) >> 3));
        else
            v = static_cast<uint16_t>(((qRed(color) >> 3) << 10) | ((qGreen(color) >> 3) << 5) |
                                      (qBlue(color) >> 3));
        reinterpret_cast<uint16_t*>(row)[x] = v;
        break;
    }
    case 24:
        row[x * 3] = static_cast<uchar>(qBlue(color));
        row[x * 3 + 1] = static_cast<uchar>(qGreen(color));
        row[x * 3 + 2] = static_cast<uchar>(qRed(color));
        break;
    default:
        reinterpret_cast<QRgb*>(row)[x] = color | 0xFF000000u;
        break;
    }
    // The copy gets the palette colour that was stored, not the one requested, so both sides
    // agree. constScanLine does not detach the image, so the write goes to its existing buffer.
    if (!PaintedInPlace())
        reinterpret_cast<QRgb*>(const_cast<uchar*>(m_surface.constScanLine(y)))[x] =
            m_palette[NearestIndex(color)];
}

void GdiBitmap::SyncIn()
{
    if (PaintedInPlace())
        return;
    for (int y = 0; y < m_height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(const_cast<uchar*>(m_surface.constScanLine(y)));
        for (int x = 0; x < m_width; ++x)
            out[x] = PixelAt(x, y);
    }
}

void GdiBitmap::SyncOut()
{
    if (PaintedInPlace())
        return;
    // A palette search costs up to 256 comparisons, so the result is remembered for each distinct
    // colour during this call.
    std::unordered_map<QRgb, int> nearest;
    for (int y = 0; y < m_height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(m_surface.constScanLine(y));
        uchar* row = Row(y);
        for (int x = 0; x < m_width; ++x) {
            // Painting may leave any value in the unused alpha byte; forcing it keeps one colour
            // from taking several entries in the map.
            const QRgb color = in[x] | 0xFF000000u;
            auto it = nearest.find(color);
            const int index = it != nearest.end() ? it->second : (nearest[color] = NearestIndex(color));
            switch (m_bpp) {
            case 1: {
                const int bit = 7 - (x & 7);
                row[x >> 3] = static_cast<uchar>((row[x >> 3] & ~(1 << bit)) | ((index & 1) << bit));
                break;
            }
            case 4: {
                const int shift = (x & 1) ? 0 : 4;
                row[x >> 1] = static_cast<uchar>((row[x >> 1] & ~(0xF << shift)) | ((index & 0xF) << shift));
                break;
            }
            default:
                row[x] = static_cast<uchar>(index);
                break;
            }
        }
    }
}

} // namespace platform::gdi
