// Icon and cursor files are split into one resource per image (RT_ICON 3 / RT_CURSOR 1) and a group
// directory (RT_GROUP_ICON 14 / RT_GROUP_CURSOR 12) that names them by number.

#include "Parser.h"

#include "RcError.h"

namespace rc {

namespace {

// Splits an icon or cursor file into separately numbered image resources and builds the group
// directory that refers to them. IconFile checks the header and directory size, then for each
// entry checks the image's bounds, adds the image and appends its group entry; the group itself is
// added last under the script's name. Icons and cursors draw their numbers from the same counter,
// m_nextImageId. Read16 and Read32 read little-endian values without checking bounds, so the size
// must be tested before they are called.
std::uint32_t Read16(const std::vector<std::uint8_t>& b, size_t at)
{
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t Read32(const std::vector<std::uint8_t>& b, size_t at)
{
    return Read16(b, at) | (Read16(b, at + 2) << 16);
}

} // namespace

void Parser::IconFile(const Token& statement, const ResourceId& name, std::uint16_t language, bool cursor)
{
    std::string file = FileName(statement);
    std::vector<std::uint8_t> bytes = ReadFile(file, statement);
    const std::uint32_t wantedType = cursor ? 2 : 1;
    if (bytes.size() < 6 || Read16(bytes, 0) != 0 || Read16(bytes, 2) != wantedType)
        Fail(statement, "'" + file + "' is not " + (cursor ? "a cursor" : "an icon") + " file");
    std::uint32_t count = Read16(bytes, 4);
    // The header takes 6 bytes and each entry 16, so two images need at least 38 bytes.
    if (count == 0 || bytes.size() < 6 + count * 16u)
        Fail(statement, "'" + file + "' has a damaged image directory");
    ByteWriter group;
    group.Word(0);
    group.Word(cursor ? 2 : 1);
    group.Word(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        size_t entry = 6 + i * 16u;
        std::uint32_t width = bytes[entry], height = bytes[entry + 1], colours = bytes[entry + 2];
        std::uint32_t planes = Read16(bytes, entry + 4), bitCount = Read16(bytes, entry + 6);
        std::uint32_t size = Read32(bytes, entry + 8), offset = Read32(bytes, entry + 12);
        // Added in 64 bits, because a 32-bit sum could wrap: 0xFFFFFFF0 + 0x20 would pass as 0x10.
        if (static_cast<unsigned long long>(offset) + size > bytes.size() || size < 8)
            Fail(statement, "'" + file + "' has an image outside the file");
        std::vector<std::uint8_t> image(bytes.begin() + offset, bytes.begin() + offset + size);
        // Directory entries may leave planes and depth at 0; the image header has them.
        bool png =
            image.size() >= 8 && image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G';
        // Needs 16 bytes because the depth sits at offset 14. A cursor takes both values from here
        // even when its entry's are not 0, since those are the hot spot.
        if (!png && image.size() >= 16 && Read32(image, 0) >= 40) {
            if (cursor || planes == 0)
                planes = Read16(image, 12);
            if (cursor || bitCount == 0)
                bitCount = Read16(image, 14);
        }
        std::uint16_t id = m_nextImageId++;
        ByteWriter data;
        if (cursor) {
            // The file keeps the hot spot where icons keep planes and depth.
            data.Word(Read16(bytes, entry + 4));
            data.Word(Read16(bytes, entry + 6));
            data.Bytes(image);
            Add(ResourceId::Number(1), ResourceId::Number(id), language, std::move(data.Data()), statement);
            // A size byte of 0 means 256, which fits these word fields; the icon branch keeps the
            // 0 in its byte fields.
            group.Word(width == 0 ? 256 : width);
            group.Word((height == 0 ? 256 : height) * 2); // the image's height with its mask
            group.Word(planes);
            group.Word(bitCount);
            // Counts the two hot spot words placed before the image.
            group.DWord(size + 4);
            group.Word(id);
        } else {
            Add(ResourceId::Number(3), ResourceId::Number(id), language, std::move(image), statement);
            group.Byte(static_cast<std::uint8_t>(width));
            group.Byte(static_cast<std::uint8_t>(height));
            group.Byte(static_cast<std::uint8_t>(colours));
            group.Byte(0);
            group.Word(planes);
            group.Word(bitCount);
            group.DWord(size);
            group.Word(id);
        }
    }
    Add(ResourceId::Number(cursor ? 12 : 14), name, language, std::move(group.Data()), statement);
}

} // namespace rc
