#pragma once
// An image the drawing back end paints on: 32-bit ARGB pixels with a resolution, read back by pixel and
// saved as PNG.

#include <memory>
#include <platform/wintypes.h>

class CQdeImage
{
public:
    // A width or height of 0 or less, or one too large to allocate, gives an invalid image.
    CQdeImage(int width, int height, double dpi = 96.0);
    ~CQdeImage();

    CQdeImage(const CQdeImage&) = delete;
    CQdeImage& operator=(const CQdeImage&) = delete;

    bool IsValid() const;
    int GetWidth() const;
    int GetHeight() const;
    double GetDpi() const;

    void Fill(COLORREF color);
    // 0xAARRGGBB; 0 outside the image.
    DWORD GetPixel(int x, int y) const;
    bool SavePNG(const wchar_t* path) const;

    struct Impl;
    Impl* GetImpl() const { return m_impl.get(); }

private:
    std::unique_ptr<Impl> m_impl;
};
