#pragma once
// The images of an image list, each kept as ARGB32 with straight alpha: a masked image's transparent
// pixels have alpha 0, an image without mask is opaque unless the list keeps alpha (ILC_COLOR32).

#include <platform/imagelist.h>

#include <QImage>

#include <vector>

namespace platform::images {

class ImageList
{
public:
    ImageList(int cx, int cy, UINT flags, int grow);
    ~ImageList();
    // A copy of the size, flags, images and background colour (the images are copied on write).
    ImageList* Duplicate() const;

    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    bool Masked() const { return (m_flags & ILC_MASK) != 0; }
    bool KeepsAlpha() const { return (m_flags & 0xFE) == ILC_COLOR32; }
    int Count() const { return static_cast<int>(m_images.size()); }
    const QImage& Image(int index) const { return m_images[static_cast<size_t>(index)]; }

    // Cuts `strip` into images of the list's width (the last partial one is dropped unless it is the
    // only one). `mask`: white (or alpha 0) where transparent; may be null.
    std::vector<QImage> Cut(const QImage& strip, const QImage* mask, bool stripHasAlpha) const;
    int Append(const std::vector<QImage>& images);
    bool Replace(int index, const QImage& image);
    bool Remove(int index); // -1: all
    void SetCount(int count);
    void SetSize(int cx, int cy);

    COLORREF Background() const { return m_background; }
    COLORREF SetBackground(COLORREF colour);

    // The list's images side by side and their mask (made on demand, owned by the list).
    HBITMAP StripBitmap();
    HBITMAP StripMask();

private:
    void DropStrips();
    QImage Fit(const QImage& image) const;

    int m_cx, m_cy;
    UINT m_flags;
    int m_grow;
    std::vector<QImage> m_images;
    COLORREF m_background = CLR_NONE;
    HBITMAP m_strip = nullptr;
    HBITMAP m_stripMask = nullptr;
};

ImageList* LookupImageList(HIMAGELIST handle);

} // namespace platform::images
