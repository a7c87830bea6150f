/*
 * Holds a list of equally sized pictures and hands them out, on request, as one wide bitmap with
 * an optional mask. Cut splits an incoming strip into cells, while Append and Replace scale what
 * they store to the list's size. The strip bitmaps are a cache built by StripBitmap, so every
 * change to the pictures or their size calls DropStrips first. The list owns these bitmaps.
 */
#include "ImageList.h"

#include "ImageConvert.h"

#include <platform/gdiobjects.h>

#include <QPainter>

namespace platform::images {

ImageList::ImageList(int cx, int cy, UINT flags, int grow) : m_cx(cx), m_cy(cy), m_flags(flags), m_grow(grow)
{
}

ImageList::~ImageList()
{
    DropStrips();
}

// The strip bitmaps are not carried over, because each list deletes its own; the copy builds them
// when asked.
ImageList* ImageList::Duplicate() const
{
    auto* copy = new ImageList(m_cx, m_cy, m_flags, m_grow);
    copy->m_images = m_images;
    copy->m_background = m_background;
    return copy;
}

QImage ImageList::Fit(const QImage& image) const
{
    if (image.width() == m_cx && image.height() == m_cy)
        return image;
    return image.scaled(m_cx, m_cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::vector<QImage> ImageList::Cut(const QImage& strip, const QImage* mask, bool stripHasAlpha) const
{
    std::vector<QImage> images;
    if (strip.isNull() || m_cx <= 0 || m_cy <= 0)
        return images;
    // Leftover columns are dropped: a strip 40 wide with cells of 16 gives 2 pictures. One
    // narrower than a cell still gives 1, with its right part transparent.
    int count = strip.width() / m_cx;
    if (count == 0)
        count = 1;
    for (int i = 0; i < count; ++i) {
        QImage image(m_cx, m_cy, QImage::Format_ARGB32);
        image.fill(0);
        for (int y = 0; y < m_cy && y < strip.height(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            auto* in = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
            const QRgb* maskRow = mask && !mask->isNull() && y < mask->height()
                                      ? reinterpret_cast<const QRgb*>(mask->constScanLine(y))
                                      : nullptr;
            for (int x = 0; x < m_cx; ++x) {
                int sx = i * m_cx + x;
                if (sx >= strip.width())
                    break;
                QRgb pixel = in[sx];
                // Alpha survives only if both the list and the strip carry it. Otherwise the pixel
                // is made opaque, and only the mask can clear it.
                if (!(KeepsAlpha() && stripHasAlpha))
                    pixel |= 0xFF000000u;
                if (Masked() && maskRow && sx < mask->width() &&
                    (qGray(maskRow[sx]) >= 128 || qAlpha(maskRow[sx]) == 0))
                    pixel = 0;
                out[x] = pixel;
            }
        }
        images.push_back(image);
    }
    return images;
}

// Returns the index of the first new picture, or -1 when there is nothing to add. Existing indices
// do not change.
int ImageList::Append(const std::vector<QImage>& images)
{
    if (images.empty())
        return -1;
    DropStrips();
    int first = Count();
    for (const QImage& image : images)
        m_images.push_back(Fit(image));
    return first;
}

bool ImageList::Replace(int index, const QImage& image)
{
    if (index < 0 || index >= Count())
        return false;
    DropStrips();
    m_images[static_cast<size_t>(index)] = Fit(image);
    return true;
}

// An index of -1 empties the list. Removing one picture moves the later ones down by one.
bool ImageList::Remove(int index)
{
    if (index == -1) {
        DropStrips();
        m_images.clear();
        return true;
    }
    if (index < 0 || index >= Count())
        return false;
    DropStrips();
    m_images.erase(m_images.begin() + index);
    return true;
}

// Shrinking cuts off the end, growing adds fully transparent pictures, and a negative count acts
// as 0.
void ImageList::SetCount(int count)
{
    DropStrips();
    QImage empty(m_cx, m_cy, QImage::Format_ARGB32);
    empty.fill(0);
    m_images.resize(static_cast<size_t>(std::max(count, 0)), empty);
}

void ImageList::SetSize(int cx, int cy)
{
    DropStrips();
    // The stored pictures have the old size, and the strip relies on all of them matching m_cx by
    // m_cy.
    m_images.clear();
    m_cx = cx;
    m_cy = cy;
}

// The cached strips stay valid here, as the background colour is not painted into them.
COLORREF ImageList::SetBackground(COLORREF colour)
{
    COLORREF old = m_background;
    m_background = colour;
    return old;
}

void ImageList::DropStrips()
{
    if (m_strip)
        DeleteObject(m_strip);
    if (m_stripMask)
        DeleteObject(m_stripMask);
    m_strip = m_stripMask = nullptr;
}

// The returned handle remains the list's: callers must not delete it, and it is gone after the
// next change. An empty list gives null.
HBITMAP ImageList::StripBitmap()
{
    if (!m_strip && Count() > 0) {
        QImage strip(m_cx * Count(), m_cy, QImage::Format_ARGB32);
        strip.fill(0);
        QPainter painter(&strip);
        // Source mode copies colour and alpha as they are instead of blending them with the strip.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int i = 0; i < Count(); ++i)
            painter.drawImage(i * m_cx, 0, m_images[static_cast<size_t>(i)]);
        painter.end();
        m_strip = BitmapOfImage(strip);
        if (Masked())
            m_stripMask = MaskOfImage(strip);
    }
    return m_strip;
}

HBITMAP ImageList::StripMask()
{
    // The mask is made together with the strip, so this call fills both. Without masking, or with
    // an empty list, the result is null.
    StripBitmap();
    return m_stripMask;
}

} // namespace platform::images
