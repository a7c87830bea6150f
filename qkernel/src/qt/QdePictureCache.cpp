/*
 * Hands out decoded pictures by file path, one shared copy for all who ask while the file stays as
 * it was. A request takes the file's present state with stat and looks for an entry with that same
 * state; on a miss the file is decoded and its entry replaces what the path had before. Entries
 * hold shared pointers, so a picture dropped here lives on while a caller still holds it.
 */
#include "QdePictureCache.h"

#include "QdePictureReader.h"

#include <platform/paths.h>

#include <list>
#include <mutex>

#include <sys/stat.h>

namespace qde {

namespace {

// A file written anew under the same name mostly gets another inode, even within one tick of the clock.
struct Key
{
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long seconds = 0;
    long nanoseconds = 0;

    bool operator==(const Key&) const = default;
};

struct Entry
{
    Key key;
    std::shared_ptr<const CQdePicture::Impl> picture;
    std::size_t bytes = 0;
};

// Destroyed with the other statics at exit, so nothing kept is left over.
struct Cache
{
    std::mutex mutex;
    std::list<Entry> entries; // most recently used last
    std::size_t bytes = 0;

    // The caller holds the mutex. Both limits may be reached but not passed: the 65th picture
    // pushes out the front one.
    void Trim()
    {
        while (!entries.empty() && (entries.size() > kCachedPictures || bytes > kCachedBytes)) {
            bytes -= entries.front().bytes;
            entries.pop_front();
        }
    }
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

} // namespace

std::shared_ptr<const CQdePicture::Impl> SharedPicture(const wchar_t* widePath, QdePictureStatus& status)
{
    const std::string path = platform::NativePath(widePath ? widePath : L"");
    struct stat info = {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        status = QdePictureStatus::NoFile;
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        status = QdePictureStatus::NotRegularFile;
        return nullptr;
    }
    const Key key{path,
                  info.st_dev,
                  info.st_ino,
                  info.st_size,
                  static_cast<long long>(info.st_mtim.tv_sec),
                  info.st_mtim.tv_nsec};
    Cache& cache = TheCache();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
            if (it->key == key) {
                // Splicing moves the node to the recently used end without copying it.
                cache.entries.splice(cache.entries.end(), cache.entries, it);
                status = QdePictureStatus::Loaded;
                return cache.entries.back().picture;
            }
        }
    }
    auto picture = std::make_shared<CQdePicture::Impl>();
    status = ReadPictureFile(path, *picture);
    if (status != QdePictureStatus::Loaded)
        return nullptr;
    picture->path = widePath;
    const std::size_t bytes = static_cast<std::size_t>(picture->image.sizeInBytes());
    // Two threads may both miss and decode the same file; the later one replaces the entry, and
    // the earlier caller keeps its own copy.
    std::lock_guard<std::mutex> lock(cache.mutex);
    // An older state of the same file goes; so does one another thread read meanwhile.
    for (auto it = cache.entries.begin(); it != cache.entries.end();) {
        // Compared by path alone, since the rest of the key differs once the file has changed.
        if (it->key.path == path) {
            cache.bytes -= it->bytes;
            it = cache.entries.erase(it);
        } else {
            ++it;
        }
    }
    // A picture over the whole limit is returned but not kept: trimming from the front would throw
    // out everything else before reaching it.
    if (bytes <= kCachedBytes) {
        cache.entries.push_back(Entry{key, picture, bytes});
        cache.bytes += bytes;
        cache.Trim();
    }
    return picture;
}

void ClearPictureCache()
{
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.entries.clear();
    cache.bytes = 0;
}

} // namespace qde
