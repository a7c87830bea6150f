/*
 * Moves pictures between GDI bitmaps, DIB bytes, picture file bytes and QImage, and blends a
 * QImage onto a DC. ARGB32 is the common form: the readers produce it, and the writers convert to
 * a 32-bit form before copying rows or testing alpha. DIB and file bytes that Qt decodes end in
 * ReadPicture, which applies the pixel cap, while BitmapOfDib copies plain DIBs straight into a
 * DIB section under the same cap. Bitmaps returned from here belong to the caller.
 */
#include "ImageConvert.h"

#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdiobjects.h>

#include "../gdi/DibFormat.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::images {

namespace {

// The negative height puts row 0 first in memory, as in a QImage, so rows can be copied in order
// without flipping. At 32 bits a row is width * 4 bytes with no padding.
BITMAPINFO TopDown32(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

DWORD Read32(const BYTE* p)
{
    return static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<DWORD>(p[3]) << 24);
}

// The DIB behind a BMP file header, for Qt's reader.
QByteArray BmpFile(const BYTE* dib, size_t size)
{
    DWORD headerSize = size >= 4 ? Read32(dib) : 0;
    DWORD colours = 0, bitfields = 0;
    if (headerSize >= 40 && size >= 40) {
        WORD bpp = static_cast<WORD>(dib[14] | (dib[15] << 8));
        DWORD used = Read32(dib + 32);
        colours = used ? used : (bpp <= 8 ? (1u << bpp) : 0);
        DWORD compression = Read32(dib + 16);
        // Only a 40-byte header is followed by separate masks; longer headers hold them inside,
        // already counted in headerSize.
        if (headerSize == 40 && (compression == BI_BITFIELDS || compression == 6))
            bitfields = compression == 6 ? 16 : 12;
        colours *= 4;
    } else if (headerSize == 12 && size >= 12) {
        WORD bpp = static_cast<WORD>(dib[10] | (dib[11] << 8));
        // The 12-byte core header has no colour count, and its colours take 3 bytes each, not 4.
        colours = bpp <= 8 ? (1u << bpp) * 3 : 0;
    }
    QByteArray file(14, '\0');
    DWORD total = static_cast<DWORD>(14 + size);
    DWORD offset = 14 + headerSize + colours + bitfields;
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(file.data() + 2, &total, 4);
    std::memcpy(file.data() + 10, &offset, 4);
    file.append(reinterpret_cast<const char*>(dib), static_cast<qsizetype>(size));
    return file;
}

} // namespace

// Reads the pixels from memory for 32-bit BI_RGB DIB sections and through GetDIBits for the
// others, then decides whether the alpha bytes mean anything.
QImage ImageOfBitmap(HBITMAP bitmap, bool* hasAlpha)
{
    if (hasAlpha)
        *hasAlpha = false;
    BITMAP bm{};
    if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return {};
    QImage image(bm.bmWidth, bm.bmHeight, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION only for a DIB section; for another bitmap it returns a
    // smaller size, and the pixels have to come from GetDIBits.
    if (bm.bmBitsPixel == 32 &&
        GetObject(bitmap, sizeof section, &section) == static_cast<int>(sizeof section) &&
        section.dsBm.bmBits && section.dsBmih.biCompression == BI_RGB) {
        // The pixel memory itself, where the alpha bytes are as the owner wrote them.
        const auto* bits = static_cast<const BYTE*>(section.dsBm.bmBits);
        size_t stride = static_cast<size_t>(bm.bmWidth) * 4;
        bool topDown = section.dsBmih.biHeight < 0;
        for (int y = 0; y < bm.bmHeight; ++y) {
            // Bottom-up memory holds the last row first: with 10 rows, picture row 0 is read from
            // memory row 9.
            size_t row = static_cast<size_t>(topDown ? y : bm.bmHeight - 1 - y);
            std::memcpy(image.scanLine(y), bits + row * stride, stride);
        }
    } else {
        BITMAPINFO info = TopDown32(bm.bmWidth, bm.bmHeight);
        HDC dc = CreateCompatibleDC(nullptr);
        int lines =
            GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), image.bits(), &info, DIB_RGB_COLORS);
        DeleteDC(dc);
        if (lines <= 0)
            return {};
    }
    // Many 32-bit bitmaps leave the fourth byte at 0. If every pixel has alpha 0 the byte is taken
    // as unused and the picture is made opaque, as it would otherwise be invisible; a single
    // nonzero alpha keeps them all as they are.
    bool alpha = false;
    if (bm.bmBitsPixel == 32) {
        for (int y = 0; y < image.height() && !alpha; ++y) {
            auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(row[x]) != 0) {
                    alpha = true;
                    break;
                }
            }
        }
    }
    if (!alpha) {
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] |= 0xFF000000u;
        }
    }
    if (hasAlpha)
        *hasAlpha = alpha;
    return image;
}

// The image is copied into a new DIB section, so it need not outlive the call. A null image gives
// a null bitmap.
HBITMAP BitmapOfImage(const QImage& source)
{
    if (source.isNull())
        return nullptr;
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    BITMAPINFO info = TopDown32(image.width(), image.height());
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits)
        return nullptr;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(static_cast<BYTE*>(bits) + static_cast<size_t>(y) * image.width() * 4,
                    image.constScanLine(y), static_cast<size_t>(image.width()) * 4);
    return bitmap;
}

HBITMAP MaskOfImage(const QImage& source)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // BITMAPINFO declares one colour only, and a 1-bit DIB needs two. Colour 0 stays black from
    // the zero initialisation and colour 1 is set to white.
    struct
    {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = image.width();
    info.header.biHeight = -image.height();
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.colours[1] = {255, 255, 255, 0};
    void* bits = nullptr;
    HBITMAP mask =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!mask || !bits)
        return nullptr;
    // Rows of a 1-bit DIB are padded to 4 bytes: 32 pixels take 4 bytes, 33 take 8.
    int stride = ((image.width() + 31) / 32) * 4;
    auto* out = static_cast<BYTE*>(bits);
    // The loop only sets bits, so the opaque pixels depend on this clearing.
    std::memset(out, 0, static_cast<size_t>(stride) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The leftmost pixel is the highest bit: x = 10 falls in byte 1 with the bit 0x80 >> 2
            // = 0x20.
            if (qAlpha(row[x]) < 128)
                out[y * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    return mask;
}

// Plain uncompressed DIBs are checked and copied at their own depth. Other forms, such as core
// headers or run-length compression, are decoded by ImageOfDib and come back as 32-bit bitmaps.
HBITMAP BitmapOfDib(const BYTE* dib, size_t size)
{
    if (!dib || size < 12)
        return nullptr;
    DWORD headerSize = Read32(dib);
    if (headerSize >= 40 && size >= 40) {
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
        BITMAPINFOHEADER h;
        std::memcpy(&h, header, sizeof h);
        int bpp = h.biBitCount;
        bool plain = (h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS) &&
                     (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32);
        if (plain && h.biWidth > 0 && h.biHeight != 0) {
            const std::uint64_t width = static_cast<std::uint64_t>(h.biWidth);
            // The height is widened before it is negated, because the lowest 32-bit value has no
            // positive counterpart in 32 bits.
            const std::uint64_t rows =
                static_cast<std::uint64_t>(h.biHeight < 0 ? -std::int64_t(h.biHeight) : h.biHeight);
            // Neither a picture larger than the program holds nor one whose pixels the bytes lack (a
            // truncated file is not a huge picture).
            if (width * rows > gdi::kMaxPicturePixels)
                return nullptr;
            const std::uint64_t stride = gdi::DibStride(width, unsigned(bpp));
            const std::uint64_t wanted = stride * rows;
            // A 24-bit picture 3 wide and 2 high has 12-byte rows, so wanted is 24, but needed is
            // 12 + 9 = 21 because the last row may lack its padding.
            const std::uint64_t needed = stride * (rows - 1) + (width * bpp + 7) / 8; // last row unpadded
            size_t colours = h.biClrUsed ? h.biClrUsed : (bpp <= 8 ? (size_t(1) << bpp) : 0);
            size_t masks = (h.biCompression == BI_BITFIELDS && headerSize == 40) ? 12 : 0;
            // These limits keep the offset and the header buffer below small whatever the bytes
            // claim.
            if (headerSize > 1024 || colours > 256)
                return nullptr;
            size_t offset = headerSize + masks + colours * 4;
            // The offset is compared first, as size - offset would wrap around if the headers
            // alone ran past the end.
            if (offset > size || size - offset < needed)
                return nullptr;
            // The header the drawing layer reads: 40 bytes, then masks and colours as they follow.
            std::vector<BYTE> info(40 + masks + colours * 4 + 16, 0);
            std::memcpy(info.data(), dib, 40);
            // Only the first 40 bytes of a longer header were copied, so its own larger size must
            // not remain in the buffer.
            reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biSize = 40;
            std::memcpy(info.data() + 40, dib + headerSize, masks + colours * 4);
            void* bits = nullptr;
            HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()),
                                              DIB_RGB_COLORS, &bits, nullptr, 0);
            if (bitmap && bits) {
                // Bytes after the pixels are ignored, and missing padding of the last row is
                // filled with zeros.
                const size_t copied = static_cast<size_t>(std::min<std::uint64_t>(size - offset, wanted));
                std::memcpy(bits, dib + offset, copied);
                std::memset(static_cast<BYTE*>(bits) + copied, 0, static_cast<size_t>(wanted - copied));
                return bitmap;
            }
            if (bitmap)
                DeleteObject(bitmap);
            return nullptr;
        }
    }
    QImage image = ImageOfDib(dib, size);
    return image.isNull() ? nullptr : BitmapOfImage(image);
}

QImage ImageOfDib(const BYTE* dib, size_t size)
{
    if (!dib || size < 12)
        return {};
    QByteArray file = BmpFile(dib, size);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    return ReadPicture(reader);
}

// The array only refers to the caller's bytes, which must stay in place until this returns. No
// format is named, so Qt recognises it from the content.
QImage ImageOfFileBytes(const BYTE* bytes, size_t size)
{
    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    return ReadPicture(reader);
}

QImage ReadPicture(QImageReader& reader)
{
    // Formats that tell their size up front are refused before anything is decoded; the others once
    // decoded, before they grow to four bytes a pixel.
    const QSize announced = reader.size();
    // An invalid size means the format does not announce one; such a picture goes on to be decoded
    // and is checked afterwards.
    if (announced.isValid() && !FitsPictureCap(announced))
        return {};
    QImage image = reader.read();
    if (image.isNull() || !FitsPictureCap(image.size()))
        return {};
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Negative sides are refused before the casts, which would turn them into huge numbers. The
// product needs 64 bits: 70000 by 70000 is 4.9 billion, more than 32 bits hold. An empty size
// fits.
bool FitsPictureCap(const QSize& size)
{
    return size.width() >= 0 && size.height() >= 0 &&
           static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) <=
               gdi::kMaxPicturePixels;
}

bool DrawImage(HDC hdc, int x, int y, int cx, int cy, const QImage& source)
{
    if (!hdc || source.isNull())
        return false;
    // AlphaBlend with AC_SRC_ALPHA expects colours already multiplied by their alpha: a red of 255
    // at alpha 128 has to be stored as 128.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    BITMAPINFO info = TopDown32(image.width(), image.height());
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits)
        return false;
    for (int row = 0; row < image.height(); ++row)
        std::memcpy(static_cast<BYTE*>(bits) + static_cast<size_t>(row) * image.width() * 4,
                    image.constScanLine(row), static_cast<size_t>(image.width()) * 4);
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    BOOL done = AlphaBlend(hdc, x, y, cx, cy, memory, 0, 0, image.width(), image.height(), blend);
    // The old bitmap goes back first, since GDI does not delete a bitmap that is still selected
    // into a DC.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return done != FALSE;
}

} // namespace platform::images
