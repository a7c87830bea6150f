#pragma once
// What a GDI+-style image holds: its picture (ARGB32, straight alpha), the pixel format it reports,
// its resolution, the last status and the locks handed out.

#include <platform/gdiplus.h>

#include <QImage>

#include <map>
#include <vector>

namespace Gdiplus {

struct ImageData
{
    QImage image;
    PixelFormat format = PixelFormat32bppARGB;
    REAL dpiX = 96.0f;
    REAL dpiY = 96.0f;
    mutable Status last = Ok;

    struct Lock
    {
        Rect rect;
        UINT flags = 0;
        PixelFormat format = 0;
        std::vector<BYTE> buffer; // unless the caller gave its own
    };
    std::map<UINT_PTR, Lock> locks;
    UINT_PTR nextLock = 1;
};

// The pixel format a decoded picture reports.
PixelFormat FormatOf(const QImage& decoded);

} // namespace Gdiplus

namespace platform::images {

// Writes `image` as GIF (up to 256 colours; a fully transparent colour when there are transparent
// pixels). False when it cannot be written.
bool WriteGif(const QImage& image, QByteArray& out);
// The Qt format name ("BMP", "JPEG", "GIF", "PNG") of an encoder's class identifier, or null.
const char* QtFormatOfEncoder(const CLSID& clsid);

} // namespace platform::images
