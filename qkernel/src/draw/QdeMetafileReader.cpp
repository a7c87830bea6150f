/*
 * Reads a metafile from memory or disk and keeps recent ones for repeated drawing. SharedMetafile
 * looks in the kept list first and otherwise goes through LoadMetafile, which fetches the bytes,
 * and ReadMetafile, which picks the reader for the format. The kept list is touched only with
 * keptMutex held.
 */
#include "QdeMetafileReader.h"

#include "QdeByteReader.h"

#include <platform/paths.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace qde {

namespace {

constexpr std::uint64_t kMaxFileSize = 256ull * 1024 * 1024;
// Pictures kept read; the oldest goes first.
constexpr std::size_t kKeptPictures = 8;

struct KeptPicture
{
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    std::shared_ptr<const QdeMetafile> picture;
};

std::mutex keptMutex;
std::vector<KeptPicture> kept;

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
    // A reader can fail halfway, so whatever it has already added is thrown away.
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
    // Checked before the buffer is allocated; tellg gives -1 on failure, which also ends here.
    if (size <= 0 || static_cast<std::uint64_t>(size) > kMaxFileSize)
        return false;
    file.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return false;
    return ReadMetafile(bytes.data(), bytes.size(), picture);
}

std::shared_ptr<const QdeMetafile> SharedMetafile(const wchar_t* path)
{
    if (!path || !*path)
        return nullptr;
    namespace fs = std::filesystem;
    const std::string native = platform::NativePath(path);
    std::error_code error;
    if (!fs::is_regular_file(native, error))
        return nullptr;
    const std::uintmax_t size = fs::file_size(native, error);
    if (error)
        return nullptr;
    const fs::file_time_type time = fs::last_write_time(native, error);
    if (error)
        return nullptr;
    {
        // The lock ends with this block, so no other thread waits while a file is read. Two
        // threads may then read the same file, and the later one replaces the entry.
        std::lock_guard<std::mutex> lock(keptMutex);
        for (const KeptPicture& k : kept)
            if (k.path == native && k.size == size && k.time == time)
                return k.picture;
    }
    auto picture = std::make_shared<QdeMetafile>();
    if (!LoadMetafile(path, *picture))
        return nullptr;
    std::lock_guard<std::mutex> lock(keptMutex);
    std::erase_if(kept, [&](const KeptPicture& k) { return k.path == native; });
    // Entries stay in the order they were stored, and a hit does not move them. A removed picture
    // lives on while a caller still holds its pointer.
    if (kept.size() >= kKeptPictures)
        kept.erase(kept.begin());
    kept.push_back(KeptPicture{native, size, time, picture});
    return picture;
}

} // namespace qde
