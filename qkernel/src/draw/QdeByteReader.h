/*
 * Wraps a pointer and a size without owning the bytes, which must outlive the reader and its
 * sub-ranges. The signed and float reads go through U16() and U32(), and these check Has()
 * themselves. A value that lies partly outside therefore reads as 0 as a whole.
 */
#pragma once
// Little-endian reads from a byte range; callers check Has() first, reads outside give 0.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qde {

class QdeByteReader
{
public:
    QdeByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t Size() const { return m_size; }
    const std::uint8_t* Data() const { return m_data; }
    bool Has(std::size_t offset, std::size_t count) const
    {
        // Testing the offset first keeps the subtraction from wrapping, and no sum is formed that
        // could overflow. With size 10, offset 8 and count 4 the test 4 <= 2 fails.
        return offset <= m_size && count <= m_size - offset;
    }
    std::uint8_t U8(std::size_t off) const { return Has(off, 1) ? m_data[off] : 0; }
    std::uint16_t U16(std::size_t off) const
    {
        return Has(off, 2) ? static_cast<std::uint16_t>(m_data[off] | (m_data[off + 1] << 8)) : 0;
    }
    std::int16_t S16(std::size_t off) const { return static_cast<std::int16_t>(U16(off)); }
    std::uint32_t U32(std::size_t off) const
    {
        return Has(off, 4)
                   ? static_cast<std::uint32_t>(m_data[off]) | (std::uint32_t(m_data[off + 1]) << 8) |
                         (std::uint32_t(m_data[off + 2]) << 16) | (std::uint32_t(m_data[off + 3]) << 24)
                   : 0;
    }
    std::int32_t S32(std::size_t off) const { return static_cast<std::int32_t>(U32(off)); }
    float F32(std::size_t off) const
    {
        const std::uint32_t bits = U32(off);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    QdeByteReader Sub(std::size_t offset, std::size_t count) const
    {
        // A range that does not fit gives an empty reader, not a shortened one.
        return Has(offset, count) ? QdeByteReader(m_data + offset, count) : QdeByteReader(nullptr, 0);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

} // namespace qde
