#pragma once
// A picture read from a file (PNG, JPEG, GIF or BMP) for the draw engine to paint. Files named by a
// document are not trusted: only a regular file of at most kMaxFileBytes is read, and one whose pixels
// would be more than kMaxPixels is refused before it is decoded. A file that cannot be had gives an
// empty picture and says why.
//
// Pictures are kept in a process-wide cache by path, size and modification time, so a page drawn again
// and again reads each file once; a changed file is read again. A picture is cheap to copy; copies
// share the pixels, which stay valid after the cache lets them go.

#include <cstdint>
#include <memory>
#include <string>

enum class QdePictureStatus
{
    Loaded,
    NoFile,         // missing, unreadable, or no path
    NotRegularFile, // a folder, a device, a FIFO
    FileTooLarge,
    TooManyPixels,
    Damaged, // no picture of a known format, or cut short
};

class CQdePicture
{
public:
    static constexpr std::uint64_t kMaxFileBytes = 64ull * 1024 * 1024;
    static constexpr std::int64_t kMaxPixels = 64ll * 1024 * 1024;

    // An empty picture.
    CQdePicture();
    // The picture of the file, from the cache or read now.
    explicit CQdePicture(const wchar_t* path);
    ~CQdePicture();
    CQdePicture(const CQdePicture&);
    CQdePicture& operator=(const CQdePicture&);

    bool IsEmpty() const { return m_impl == nullptr; }
    QdePictureStatus GetStatus() const { return m_status; }
    // Size in pixels; 0 for an empty picture.
    int GetWidth() const;
    int GetHeight() const;
    // Pixels per inch as the file gives them; 0 when it gives none.
    double GetDpiX() const;
    double GetDpiY() const;
    // The path it was read from, as it was first named; empty for an empty picture.
    const std::wstring& GetPath() const;

    // Lets go of every picture kept; pictures handed out stay as they are.
    static void ClearCache();

    struct Impl;
    const Impl* GetImpl() const { return m_impl.get(); }

private:
    std::shared_ptr<const Impl> m_impl;
    QdePictureStatus m_status = QdePictureStatus::NoFile;
};
