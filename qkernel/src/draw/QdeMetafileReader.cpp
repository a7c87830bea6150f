#include "QdeMetafileReader.h"

#include "QdeByteReader.h"

#include <platform/paths.h>

#include <fstream>
#include <vector>

namespace qde {

namespace {

constexpr std::uint64_t kMaxFileSize = 256ull * 1024 * 1024;

} // namespace

bool ReadMetafile(const std::uint8_t* data, std::size_t size, QdeMetafile& picture)
{
    picture = QdeMetafile{};
    const QdeByteReader in(data, size);
    bool ok = false;
    if (in.Has(0, 44) && in.U32(0) == 1 && in.U32(40) == 0x464D4520)
        ok = ReadEmf(data, size, picture);
    else if (in.Has(0, 4))
        ok = ReadWmf(data, size, picture);
    if (!ok)
        picture = QdeMetafile{};
    return ok;
}

bool LoadMetafile(const wchar_t* path, QdeMetafile& picture)
{
    picture = QdeMetafile{};
    if (!path || !*path)
        return false;
    std::ifstream file(platform::NativePath(path), std::ios::binary);
    if (!file)
        return false;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size <= 0 || static_cast<std::uint64_t>(size) > kMaxFileSize)
        return false;
    file.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return false;
    return ReadMetafile(bytes.data(), bytes.size(), picture);
}

} // namespace qde
