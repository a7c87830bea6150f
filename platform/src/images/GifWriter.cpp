// A GIF89a writer (Qt reads GIF but does not write it): the exact colours when there are at most 256
// (255 with transparency), else a 3-3-2 colour cube; LZW-coded.

#include "GdiplusImageData.h"

#include <QByteArray>

#include <map>
#include <unordered_map>

namespace platform::images {

namespace {

// Writes a picture as a complete GIF. WriteGif gathers the colours, fixes a palette, turns each
// pixel into a palette index, then appends header, palette, image descriptor and compressed
// indices in the order the format asks for. BitWriter takes the LZW codes, packs them low bit
// first and cuts the bytes into length-prefixed blocks. Its Finish must follow the last code, or
// the remaining bits and the closing empty block would be missing.
class BitWriter
{
public:
    explicit BitWriter(QByteArray& out) : m_out(out) {}
    void Put(unsigned code, int bits)
    {
        // At most 7 bits are left over from before and a code has at most 12, so 19 bits are in
        // use and even a 32-bit unsigned long suffices.
        m_accumulator |= static_cast<unsigned long>(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            Byte(static_cast<char>(m_accumulator & 0xFF));
            m_accumulator >>= 8;
            m_count -= 8;
        }
    }
    void Finish()
    {
        if (m_count > 0)
            Byte(static_cast<char>(m_accumulator & 0xFF));
        m_count = 0;
        m_accumulator = 0;
        FlushBlock();
        m_out.append('\0');
    }

private:
    void Byte(char b)
    {
        m_block.append(b);
        // A block's length is stored in one byte, which caps it at 255.
        if (m_block.size() == 255)
            FlushBlock();
    }
    void FlushBlock()
    {
        if (m_block.isEmpty())
            return;
        m_out.append(static_cast<char>(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }
    QByteArray& m_out;
    QByteArray m_block;
    unsigned long m_accumulator = 0;
    int m_count = 0;
};

// Low byte first, as GIF stores its numbers: 300 becomes 2C 01.
void Word(QByteArray& out, int v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

} // namespace

bool WriteGif(const QImage& source, QByteArray& out)
{
    if (source.isNull() || source.width() > 65535 || source.height() > 65535)
        return false;
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width(), height = image.height();

    bool transparent = false;
    std::map<QRgb, int> colours;
    bool exact = true;
    for (int y = 0; y < height && exact; ++y) {
        auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) < 128) {
                transparent = true;
                continue;
            }
            colours.emplace(row[x] | 0xFF000000u, 0);
            if (colours.size() > 256) {
                exact = false;
                break;
            }
        }
    }
    // A transparent pixel takes one of the 256 table entries, so 256 opaque colours beside it no
    // longer fit.
    int limit = transparent ? 255 : 256;
    std::vector<QRgb> palette;
    if (exact && static_cast<int>(colours.size()) <= limit) {
        for (auto& [colour, index] : colours) {
            index = static_cast<int>(palette.size());
            palette.push_back(colour);
        }
    } else {
        exact = false;
        for (int i = 0; i < 256 - (transparent ? 1 : 0); ++i) {
            // The index holds 3 bits of red, 3 of green and 2 of blue, the layout the pixel loop
            // below must match. A pixel (128, 64, 255) rounds to levels 4, 2 and 3, so index 139,
            // which is shown as (145, 72, 255).
            int r = (i >> 5) & 7, g = (i >> 2) & 7, b = i & 3;
            palette.push_back(qRgb(r * 255 / 7, g * 255 / 7, b * 255 / 3));
        }
    }
    int transparentIndex = transparent ? static_cast<int>(palette.size()) : -1;
    if (transparent)
        palette.push_back(0xFF000000u);
    // A GIF colour table has a power of two entries: 5 colours need depth 3 and are padded to 8.
    int depth = 1;
    while ((1 << depth) < static_cast<int>(palette.size()))
        ++depth;
    palette.resize(static_cast<size_t>(1) << depth, 0xFF000000u);

    std::vector<BYTE> indices(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb c = row[x];
            int index;
            if (qAlpha(c) < 128)
                index = transparentIndex;
            else if (exact)
                index = colours[c | 0xFF000000u];
            else
                index = ((qRed(c) * 7 + 127) / 255 << 5) | ((qGreen(c) * 7 + 127) / 255 << 2) |
                        ((qBlue(c) * 3 + 127) / 255);
            indices[static_cast<size_t>(y) * width + x] = static_cast<BYTE>(index);
        }
    }

    out.clear();
    out.append("GIF89a", 6);
    Word(out, width);
    Word(out, height);
    out.append(static_cast<char>(0x80 | ((depth - 1) << 4) | (depth - 1))); // global colour table
    out.append('\0');
    out.append('\0');
    for (QRgb c : palette) {
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    if (transparent) {
        out.append("\x21\xF9\x04", 3);
        out.append('\x01'); // a transparent colour index follows
        Word(out, 0);
        out.append(static_cast<char>(transparentIndex));
        out.append('\0');
    }
    out.append(',');
    Word(out, 0);
    Word(out, 0);
    Word(out, width);
    Word(out, height);
    out.append('\0');

    // LZW with codes of growing width, reset when the table is full.
    int minimum = std::max(depth, 2);
    // At least 2 even for a two-colour picture, as GIF requires.
    out.append(static_cast<char>(minimum));
    BitWriter bits(out);
    const unsigned clear = 1u << minimum, end = clear + 1;
    std::unordered_map<unsigned, unsigned> table; // (prefix << 8 | byte) -> code
    unsigned next = end + 1;
    int codeBits = minimum + 1;
    bits.Put(clear, codeBits);
    if (indices.empty()) {
        bits.Put(end, codeBits);
        bits.Finish();
        out.append(';');
        return true;
    }
    // With a minimum of 2, clear is 4, end is 5 and new entries start at 6: indices 1, 1, 1 send
    // 4, then 1 while the pair 1,1 becomes 6, then 6 and 5.
    unsigned prefix = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        unsigned key = (prefix << 8) | indices[i];
        auto it = table.find(key);
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        bits.Put(prefix, codeBits);
        if (next < 4096) {
            table[key] = next++;
            // Code 8 is the first to need four bits, yet the width grows only once `next` is 9: a
            // decoder builds each entry one code later than this loop, and both must switch
            // together.
            if (next > (1u << codeBits) && codeBits < 12)
                ++codeBits;
        } else {
            // Twelve bits are the limit, so codes end at 4095. The clear code still goes out at
            // the old width; only then do table and width start over.
            bits.Put(clear, codeBits);
            table.clear();
            next = end + 1;
            codeBits = minimum + 1;
        }
        prefix = indices[i];
    }
    bits.Put(prefix, codeBits);
    bits.Put(end, codeBits);
    bits.Finish();
    out.append(';');
    return true;
}

} // namespace platform::images
