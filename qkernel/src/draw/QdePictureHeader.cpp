/*
 * Finds the pixel size and, where stored, the resolution of a PNG, JPEG, GIF or BMP without
 * decoding the picture. ReadPictureHeader picks the format by the leading bytes, not by a file
 * name, and lets one parser fill in the result. Fields that a parser does not set keep their
 * defaults.
 */
#include "QdePictureHeader.h"

#include "QdeByteReader.h"

#include <cstdlib>
#include <cstring>

namespace qde {

namespace {

// Multiplied by dots per metre it gives dots per inch: 3780 * 0.0254 is about 96.
constexpr double kInchesPerMetre = 0.0254;

std::uint32_t Big32(const QdeByteReader& in, std::size_t off)
{
    return in.Has(off, 4) ? (std::uint32_t(in.U8(off)) << 24) | (std::uint32_t(in.U8(off + 1)) << 16) |
                                (std::uint32_t(in.U8(off + 2)) << 8) | in.U8(off + 3)
                          : 0;
}

// Has no bounds check of its own, so callers use Has first; Big32 gives 0 for missing bytes.
std::uint16_t Big16(const QdeByteReader& in, std::size_t off)
{
    return static_cast<std::uint16_t>((in.U8(off) << 8) | in.U8(off + 1));
}

void Png(const QdeByteReader& in, QdePictureHeader& h)
{
    // IHDR comes first; pHYs, if there is one, before the pixel data.
    if (in.Has(8, 25) && std::memcmp(in.Data() + 12, "IHDR", 4) == 0) {
        h.width = Big32(in, 16);
        h.height = Big32(in, 20);
    }
    std::size_t off = 8;
    while (in.Has(off, 8)) {
        const std::uint32_t length = Big32(in, off);
        const char* type = reinterpret_cast<const char*>(in.Data() + off + 4);
        // A length beyond the whole file means damage, and following it would lead nowhere.
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0 || length > in.Size())
            return;
        if (std::memcmp(type, "pHYs", 4) == 0) {
            // Unit 1 is the metre; without it the numbers give only a pixel aspect ratio.
            if (length == 9 && in.Has(off + 8, 9) && in.U8(off + 16) == 1) {
                h.dpiX = Big32(in, off + 8) * kInchesPerMetre;
                h.dpiY = Big32(in, off + 12) * kInchesPerMetre;
            }
            return;
        }
        // Length, type and checksum add 12 bytes to the data: IHDR at 8 with 13 bytes leads to 33.
        off += 12 + static_cast<std::size_t>(length);
    }
}

bool IsStartOfFrame(int marker)
{
    // C4, C8 and CC lie in the same range but are not frame headers.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

void Jpeg(const QdeByteReader& in, QdePictureHeader& h)
{
    // The JFIF header is the segment right after the start of the image.
    if (in.Has(2, 16) && in.U8(2) == 0xFF && in.U8(3) == 0xE0 &&
        std::memcmp(in.Data() + 6, "JFIF\0", 5) == 0) {
        const int unit = in.U8(13);
        const double x = Big16(in, 14), y = Big16(in, 16);
        // Unit 1 is dots per inch and 2 dots per centimetre, where 118 becomes 299.72. Unit 0 is
        // only an aspect ratio and is skipped.
        if ((unit == 1 || unit == 2) && x > 0 && y > 0) {
            const double perInch = unit == 1 ? 1.0 : 2.54;
            h.dpiX = x * perInch;
            h.dpiY = y * perInch;
        }
    }
    // The size is in the frame header, after the tables; the scan's data follows the last header.
    std::size_t off = 2;
    while (in.Has(off, 4) && in.U8(off) == 0xFF) {
        const int marker = in.U8(off + 1);
        if (marker == 0xFF) {
            ++off; // fill byte
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return;
        const std::size_t length = Big16(in, off + 2);
        if (length < 2)
            return;
        if (IsStartOfFrame(marker) && in.Has(off + 4, 5)) {
            h.height = Big16(in, off + 5);
            h.width = Big16(in, off + 7);
            return;
        }
        // The length counts its own two bytes but not the two of the marker.
        off += 2 + length;
    }
}

void Gif(const QdeByteReader& in, QdePictureHeader& h)
{
    if (in.Has(6, 4)) {
        h.width = in.U16(6);
        h.height = in.U16(8);
    }
}

void Bmp(const QdeByteReader& in, QdePictureHeader& h)
{
    const std::uint32_t header = in.U32(14);
    // The old 12-byte header has 16-bit sizes and no resolution.
    if (header == 12 && in.Has(14, 12)) {
        h.width = in.U16(18);
        h.height = in.U16(20);
        return;
    }
    if (header < 40 || !in.Has(14, 32))
        return;
    // A negative height is a picture stored from the top down.
    h.width = std::llabs(static_cast<long long>(in.S32(18)));
    // Widened to 64 bits first, as the smallest 32-bit value has no positive counterpart.
    h.height = std::llabs(static_cast<long long>(in.S32(22)));
    const std::int32_t x = in.S32(38), y = in.S32(42);
    if (x > 0 && y > 0) {
        h.dpiX = x * kInchesPerMetre;
        h.dpiY = y * kInchesPerMetre;
    }
}

} // namespace

QdePictureHeader ReadPictureHeader(const std::uint8_t* data, std::size_t size)
{
    QdePictureHeader h;
    const QdeByteReader in(data, size);
    if (in.Has(0, 8) && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
        Png(in, h);
    else if (in.Has(0, 3) && in.U8(0) == 0xFF && in.U8(1) == 0xD8 && in.U8(2) == 0xFF)
        Jpeg(in, h);
    else if (in.Has(0, 6) && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        Gif(in, h);
    else if (in.Has(0, 2) && in.U8(0) == 'B' && in.U8(1) == 'M')
        Bmp(in, h);
    return h;
}

} // namespace qde
