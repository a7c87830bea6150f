#include "QdePictureReader.h"

#include "../draw/QdePictureHeader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qde {

namespace {

// Closes the file on every way out.
class FileHandle
{
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

QdePictureStatus ReadBytes(const std::string& path, QByteArray& bytes)
{
    // The kind is checked before opening: opening a device or a FIFO may itself do something.
    struct stat before = {};
    if (::stat(path.c_str(), &before) != 0)
        return QdePictureStatus::NoFile;
    if (!S_ISREG(before.st_mode))
        return QdePictureStatus::NotRegularFile;
    const FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.Get() < 0)
        return QdePictureStatus::NoFile;
    // And again on what was opened, in case the name was changed in between.
    struct stat opened = {};
    if (::fstat(file.Get(), &opened) != 0)
        return QdePictureStatus::NoFile;
    if (!S_ISREG(opened.st_mode))
        return QdePictureStatus::NotRegularFile;
    if (opened.st_size <= 0)
        return QdePictureStatus::Damaged;
    if (static_cast<std::uint64_t>(opened.st_size) > CQdePicture::kMaxFileBytes)
        return QdePictureStatus::FileTooLarge;
    bytes.resize(static_cast<qsizetype>(opened.st_size));
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.Get(), bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return got > 0 ? QdePictureStatus::Loaded : QdePictureStatus::Damaged;
}

} // namespace

QdePictureStatus ReadPictureFile(const std::string& path, CQdePicture::Impl& picture)
{
    QByteArray bytes;
    const QdePictureStatus read = ReadBytes(path, bytes);
    if (read != QdePictureStatus::Loaded)
        return read;
    const QdePictureHeader header = ReadPictureHeader(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    if (header.width > 0 && header.height > CQdePicture::kMaxPixels / header.width)
        return QdePictureStatus::TooManyPixels;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QdePictureStatus::Damaged;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Photographs taken on their side are shown the way they were taken.
    reader.setAutoTransform(true);
    // The decoder refuses anything larger than the cap too, for formats whose size is known only late.
    reader.setAllocationLimit(static_cast<int>(CQdePicture::kMaxPixels * 4 / (1024 * 1024)));
    // Only the four formats pictures are inserted as: the decoders of the others are not exposed to
    // files a document names.
    if (!reader.canRead())
        return QdePictureStatus::Damaged;
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg" && format != "gif" && format != "bmp")
        return QdePictureStatus::Damaged;
    const QSize size = reader.size();
    if (size.isValid() && static_cast<std::int64_t>(size.width()) * size.height() > CQdePicture::kMaxPixels)
        return QdePictureStatus::TooManyPixels;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return QdePictureStatus::Damaged;
    if (static_cast<std::int64_t>(image.width()) * image.height() > CQdePicture::kMaxPixels)
        return QdePictureStatus::TooManyPixels;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QdePictureStatus::Damaged;
    picture.image = std::move(image);
    picture.dpiX = header.dpiX;
    picture.dpiY = header.dpiY;
    return QdePictureStatus::Loaded;
}

} // namespace qde
