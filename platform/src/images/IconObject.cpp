/*
 * Keeps the set of live icons and decodes icon and cursor resource bytes into pictures. A handle
 * is the address of its IconObject, and it counts as valid only while that address is in the set.
 * RegisterIcon takes over an object made with new, LookupIcon checks a handle, and ForgetIcon
 * removes and deletes it; all three hold the same mutex while they touch the set. Decoding does
 * not use the set.
 */
#include "IconObject.h"

#include "ImageConvert.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstring>
#include <mutex>
#include <set>

namespace platform::images {

namespace {

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

// Never destroyed: shared icons live as long as the process and stay reachable from here.
std::set<IconObject*>& Icons()
{
    static auto* icons = new std::set<IconObject*>;
    return *icons;
}

// Reads little-endian bytes at any alignment. The top byte is widened to DWORD first, so that
// shifting it by 24 cannot run into the sign bit of an int.
DWORD Read32(const BYTE* p)
{
    return static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<DWORD>(p[3]) << 24);
}

} // namespace

HICON RegisterIcon(IconObject* icon)
{
    std::lock_guard guard(Lock());
    Icons().insert(icon);
    return reinterpret_cast<HICON>(icon);
}

// The lock is released on return, so the caller must not use the pointer once the icon may have
// been forgotten.
IconObject* LookupIcon(HICON handle)
{
    std::lock_guard guard(Lock());
    auto* icon = reinterpret_cast<IconObject*>(handle);
    return Icons().count(icon) ? icon : nullptr;
}

bool ForgetIcon(HICON handle)
{
    std::lock_guard guard(Lock());
    auto* icon = reinterpret_cast<IconObject*>(handle);
    // The set is asked before icon->shared is read, so a handle not in it is not dereferenced.
    if (!Icons().count(icon) || icon->shared)
        return false;
    Icons().erase(icon);
    delete icon;
    return true;
}

bool DecodeIconImage(const BYTE* bits, size_t size, bool cursor, QImage& image, QPoint& hotSpot)
{
    hotSpot = QPoint();
    if (cursor) {
        if (size < 4)
            return false;
        hotSpot = QPoint(bits[0] | (bits[1] << 8), bits[2] | (bits[3] << 8));
        bits += 4;
        size -= 4;
    }
    if (size >= 8 && std::memcmp(bits, "\x89PNG", 4) == 0) {
        image = ImageOfFileBytes(bits, size);
        return !image.isNull();
    }
    if (size < 40 || Read32(bits) < 40)
        return false;
    // A one-image icon file around the DIB, for Qt's icon reader (it applies the mask and alpha).
    int width = static_cast<int>(Read32(bits + 4));
    // The DIB height counts the colour rows and the mask rows, so a 32 high icon says 64. A
    // negative height stays negative and is refused below.
    int height = static_cast<int>(Read32(bits + 8)) / 2;
    WORD bitCount = static_cast<WORD>(bits[14] | (bits[15] << 8));
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return false;
    QByteArray file;
    auto word = [&](unsigned v) {
        file.append(static_cast<char>(v & 0xFF));
        file.append(static_cast<char>((v >> 8) & 0xFF));
    };
    word(0);
    word(1);
    word(1);
    // The size byte holds 0 for 256 and above; 48 is stored as it is.
    file.append(static_cast<char>(width >= 256 ? 0 : width));
    file.append(static_cast<char>(height >= 256 ? 0 : height));
    file.append('\0');
    file.append('\0');
    word(1);
    word(bitCount);
    // The 32-bit byte count goes out as two words, low one first.
    word(static_cast<unsigned>(size) & 0xFFFF);
    word(static_cast<unsigned>(size >> 16));
    // The image starts after the 6-byte header and the single 16-byte entry.
    word(22);
    word(0);
    file.append(reinterpret_cast<const char*>(bits), static_cast<qsizetype>(size));
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    image = reader.read();
    if (image.isNull())
        return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    return true;
}

} // namespace platform::images
