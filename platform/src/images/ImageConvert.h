#pragma once
// Between the drawing layer's bitmaps and Qt images, and drawing a picture with alpha onto a DC.
// Only the public drawing calls are used, so that any DC of the drawing layer works.

#include <platform/wintypes.h>

#include <QImage>
#include <QImageReader>
#include <QSize>

#include <cstddef>

namespace platform::images {

// The bitmap's pixels as ARGB32 (not premultiplied). 32-bit bitmaps keep their alpha when any pixel
// has some (hasAlpha tells); other bitmaps are opaque. Null for an unknown bitmap.
QImage ImageOfBitmap(HBITMAP bitmap, bool* hasAlpha = nullptr);
// A 32-bit top-down DIB section holding the image (alpha kept as stored, not premultiplied).
HBITMAP BitmapOfImage(const QImage& image);
// A monochrome-style mask bitmap: 1 (white) where the image's alpha is below 128.
HBITMAP MaskOfImage(const QImage& image);
// A DIB (BITMAPINFOHEADER or BITMAPCOREHEADER, colours, bits) as a bitmap of its own depth; null when
// the bytes lack pixels the header promises or the picture is over the cap.
HBITMAP BitmapOfDib(const BYTE* dib, size_t size);
// A DIB decoded to ARGB32 (opaque).
QImage ImageOfDib(const BYTE* dib, size_t size);
// A picture file's bytes (any format Qt reads) as ARGB32.
QImage ImageOfFileBytes(const BYTE* bytes, size_t size);
// The reader's picture as ARGB32; null when it cannot be read or has more pixels than a picture from
// outside may have (gdi::kMaxPicturePixels). Every picture decoded from outside bytes goes through it.
QImage ReadPicture(QImageReader& reader);
bool FitsPictureCap(const QSize& size);

// Draws `image` (ARGB32, straight alpha) at (x, y) in the DC's logical coordinates, scaled to cx by cy,
// blended by its alpha.
bool DrawImage(HDC hdc, int x, int y, int cx, int cy, const QImage& image);

} // namespace platform::images
