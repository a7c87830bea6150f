/*
 * Turns a bitmap header and its rows into 32-bit ARGB pixels, and cuts parts out of the result.
 * Both decode functions first run ReadLayout, which checks the header and gathers size, masks and
 * palette in a DibLayout, and then DecodeRows, which trusts that layout and checks just the length
 * of the rows. They differ in where the rows come from: a range of their own, or the bytes after
 * the header and tables. CropDib works on an already decoded bitmap.
 */
#include "QdeDibDecoder.h"

#include <algorithm>

namespace qde {

namespace {

// Limit for width times height; at four bytes per decoded pixel it caps the output at 256 MiB.
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

// What ReadLayout learned from the header. The masks are in the order red, green, blue, alpha, and
// a mask of 0 means the channel is absent.
struct DibLayout
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    std::vector<std::uint32_t> palette;
    std::size_t headerAndTable = 0; // bytes of header, masks and palette
};

int MaskShift(std::uint32_t mask)
{
    int s = 0;
    // The test for a nonzero mask ends the loop for 0, which has no set bit to stop at. 0x7C00
    // gives 10.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Scales one masked channel to 0..255, with max / 2 added so that the division rounds to nearest.
// For a 5-bit channel max is 31, and a value of 16 gives (4080 + 15) / 31 = 132.
std::uint32_t MaskValue(std::uint32_t px, std::uint32_t mask)
{
    if (!mask)
        return 0;
    const int shift = MaskShift(mask);
    const std::uint32_t max = mask >> shift;
    const std::uint32_t v = (px & mask) >> shift;
    return max ? (v * 255 + max / 2) / max : 0;
}

QdeDibResult ReadLayout(const QdeByteReader& info, DibLayout& l)
{
    if (!info.Has(0, 4))
        return QdeDibResult::Damaged;
    const std::uint32_t headerSize = info.U32(0);
    bool core = false;
    std::uint32_t colorsUsed = 0;
    if (headerSize == 12) {
        if (!info.Has(0, 12))
            return QdeDibResult::Damaged;
        core = true;
        l.width = info.U16(4);
        l.height = info.U16(6);
        l.bitCount = info.U16(10);
    } else if (headerSize >= 40 && info.Has(0, headerSize)) {
        l.width = info.S32(4);
        const std::int32_t h = info.S32(8);
        l.topDown = h < 0;
        // Widened before the sign change, because the lowest 32-bit value has no positive
        // counterpart in 32 bits.
        l.height = h < 0 ? -static_cast<std::int64_t>(h) : h;
        l.bitCount = info.U16(14);
        l.compression = info.U32(16);
        colorsUsed = info.U32(32);
    } else {
        return QdeDibResult::Damaged;
    }
    // Both sides are 64-bit and at most 2^31, so the product cannot overflow before it is
    // compared.
    if (l.width <= 0 || l.height <= 0 || static_cast<std::uint64_t>(l.width * l.height) > kMaxPixels)
        return QdeDibResult::Damaged;
    std::size_t pos = headerSize;
    // Tested before the bit count, since JPEG and PNG bitmaps may carry a bit count of 0, which
    // the switch below would report as Damaged instead of Unsupported.
    if (l.compression == 1 || l.compression == 2 || l.compression == 4 || l.compression == 5)
        return QdeDibResult::Unsupported; // run-length, JPEG or PNG rows
    if (l.compression == 3 || l.compression == 6) {
        // Headers of 52 bytes or more hold the masks inside, at offset 40. After a shorter header
        // they follow as 12 extra bytes, so pos has to move past them.
        if (headerSize >= 52) {
            for (int i = 0; i < 3; ++i)
                l.masks[i] = info.U32(40 + 4 * i);
            l.masks[3] = headerSize >= 56 ? info.U32(52) : 0;
        } else {
            if (!info.Has(pos, 12))
                return QdeDibResult::Damaged;
            for (int i = 0; i < 3; ++i)
                l.masks[i] = info.U32(pos + 4 * i);
            pos += 12;
        }
    } else if (l.compression != 0) {
        return QdeDibResult::Unsupported;
    }
    switch (l.bitCount) {
    case 1:
    case 4:
    case 8: {
        // A count of 0 stands for the full table, for example 16 entries at 4 bits.
        std::uint32_t entries = colorsUsed ? colorsUsed : (1u << l.bitCount);
        if (entries > 256)
            return QdeDibResult::Damaged;
        // Core headers have three-byte entries, the others four. Both store blue, green, red, and
        // the fourth byte is ignored in favour of full opacity.
        const std::size_t entrySize = core ? 3 : 4;
        if (!info.Has(pos, entries * entrySize))
            return QdeDibResult::Damaged;
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::size_t e = pos + i * entrySize;
            l.palette.push_back(0xFF000000u | (std::uint32_t(info.U8(e + 2)) << 16) |
                                (std::uint32_t(info.U8(e + 1)) << 8) | info.U8(e));
        }
        pos += entries * entrySize;
        break;
    }
    case 16:
        // Uncompressed 16-bit rows have no masks in the file; five bits per channel is the
        // format's default.
        if (l.compression == 0) {
            l.masks[0] = 0x7C00;
            l.masks[1] = 0x03E0;
            l.masks[2] = 0x001F;
        }
        break;
    case 24:
        break;
    case 32:
        if (l.compression == 0) {
            l.masks[0] = 0x00FF0000;
            l.masks[1] = 0x0000FF00;
            l.masks[2] = 0x000000FF;
        }
        break;
    default:
        return QdeDibResult::Damaged;
    }
    l.headerAndTable = pos;
    return QdeDibResult::Ok;
}

QdeDibResult DecodeRows(const DibLayout& l, const QdeByteReader& bits, QdeDib& dib)
{
    // Rows are padded to a multiple of 32 bits: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, so 16 bytes.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(l.width) * l.bitCount + 31) / 32) * 4;
    // Covers the whole loop below, which reads through the raw pointer without further checks. The
    // bitmap is untouched if this fails.
    if (!bits.Has(0, stride * static_cast<std::uint64_t>(l.height)))
        return QdeDibResult::Damaged;
    dib.width = static_cast<int>(l.width);
    dib.height = static_cast<int>(l.height);
    dib.bottomUp = !l.topDown;
    dib.pixels.assign(static_cast<std::size_t>(l.width * l.height), 0xFF000000u);
    const std::uint8_t* base = bits.Data();
    for (std::int64_t row = 0; row < l.height; ++row) {
        const std::uint8_t* src = base + stride * row;
        // Flips bottom-up rows so that the output is top-down: with height 3, stored row 0 goes to
        // row 2.
        const std::int64_t destRow = l.topDown ? row : l.height - 1 - row;
        std::uint32_t* dst = dib.pixels.data() + destRow * l.width;
        for (std::int64_t x = 0; x < l.width; ++x) {
            std::uint32_t argb = 0xFF000000u;
            switch (l.bitCount) {
            case 1:
            case 4:
            case 8: {
                const std::uint64_t bit = static_cast<std::uint64_t>(x) * l.bitCount;
                const std::uint8_t byte = src[bit / 8];
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12,
                // so byte 1 is shifted by 8 - 4 - 4 = 0 and the low half is taken.
                const int shift = 8 - l.bitCount - static_cast<int>(bit % 8);
                const std::uint32_t index = (byte >> shift) & ((1u << l.bitCount) - 1);
                // The palette may be shorter than the index range, so an index beyond it becomes
                // opaque black.
                argb = index < l.palette.size() ? l.palette[index] : 0xFF000000u;
                break;
            }
            case 16: {
                const std::uint32_t px = src[2 * x] | (src[2 * x + 1] << 8);
                argb = 0xFF000000u | (MaskValue(px, l.masks[0]) << 16) | (MaskValue(px, l.masks[1]) << 8) |
                       MaskValue(px, l.masks[2]);
                break;
            }
            case 24:
                argb = 0xFF000000u | (std::uint32_t(src[3 * x + 2]) << 16) |
                       (std::uint32_t(src[3 * x + 1]) << 8) | src[3 * x];
                break;
            case 32: {
                const std::uint32_t px = std::uint32_t(src[4 * x]) | (std::uint32_t(src[4 * x + 1]) << 8) |
                                         (std::uint32_t(src[4 * x + 2]) << 16) |
                                         (std::uint32_t(src[4 * x + 3]) << 24);
                // Plain 32-bit rows leave the fourth byte unused: the picture is opaque.
                const std::uint32_t alpha = l.masks[3] ? MaskValue(px, l.masks[3]) : 255;
                argb = (alpha << 24) | (MaskValue(px, l.masks[0]) << 16) | (MaskValue(px, l.masks[1]) << 8) |
                       MaskValue(px, l.masks[2]);
                break;
            }
            }
            dst[x] = argb;
        }
    }
    return QdeDibResult::Ok;
}

} // namespace

bool CropDib(QdeDib& dib, long long x, long long y, long long width, long long height)
{
    if (width <= 0 || height <= 0)
        return false;
    // The pixels are top-down, so a y counted from the bottom is turned round: in a bitmap 100
    // high, y = 10 with height 20 covers rows 70 to 89. The clipping that follows then works the
    // same for both kinds.
    long long top = dib.bottomUp ? dib.height - (y + height) : y;
    long long left = x, right = x + width, bottom = top + height;
    left = std::max(left, 0LL), top = std::max(top, 0LL);
    right = std::min<long long>(right, dib.width), bottom = std::min<long long>(bottom, dib.height);
    if (left >= right || top >= bottom)
        return false;
    // The whole bitmap is wanted, so the copy is skipped.
    if (left == 0 && top == 0 && right == dib.width && bottom == dib.height)
        return true;
    std::vector<std::uint32_t> part;
    part.reserve(static_cast<std::size_t>((right - left) * (bottom - top)));
    for (long long row = top; row < bottom; ++row) {
        const auto first = dib.pixels.begin() + row * dib.width;
        part.insert(part.end(), first + left, first + right);
    }
    dib.pixels = std::move(part);
    dib.width = static_cast<int>(right - left);
    dib.height = static_cast<int>(bottom - top);
    return true;
}

QdeDibResult DecodeDib(const QdeByteReader& info, const QdeByteReader& bits, QdeDib& dib)
{
    DibLayout l;
    const QdeDibResult r = ReadLayout(info, l);
    if (r != QdeDibResult::Ok)
        return r;
    return DecodeRows(l, bits, dib);
}

QdeDibResult DecodePackedDib(const QdeByteReader& packed, QdeDib& dib)
{
    DibLayout l;
    const QdeDibResult r = ReadLayout(packed, l);
    if (r != QdeDibResult::Ok)
        return r;
    // ReadLayout returns Ok after checking that the header and tables lie inside the range, so
    // this subtraction cannot wrap.
    return DecodeRows(l, packed.Sub(l.headerAndTable, packed.Size() - l.headerAndTable), dib);
}

} // namespace qde
