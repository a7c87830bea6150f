/*
 * Keeps a premultiplied ARGB bitmap that starts out white. When the size is not positive, exceeds
 * the pixel limit or cannot be allocated, the image stays null; IsValid then reports false, Fill
 * does nothing, GetPixel returns 0 and SavePNG returns false.
 */
#include <qkernel/CQdeImage.h>

#include "QdeImageImpl.h"

#include <platform/paths.h>

#include <QString>

#include <cmath>

namespace {

constexpr qint64 kMaxPixels = 400ll * 1000 * 1000;

QRgb ToRgb(COLORREF c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

CQdeImage::CQdeImage(int width, int height, double dpi) : m_impl(std::make_unique<Impl>())
{
    m_impl->dpi = (std::isfinite(dpi) && dpi > 0) ? dpi : 96.0;
    // The product is taken in 64 bits: 70000 by 70000 would overflow an int and could slip past
    // the limit.
    if (width <= 0 || height <= 0 || qint64(width) * height > kMaxPixels)
        return;
    m_impl->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (m_impl->image.isNull())
        return;
    // Qt wants dots per metre: 96 / 0.0254 = 3779.5, stored as 3780.
    const int dpm = static_cast<int>(std::lround(m_impl->dpi / 0.0254));
    m_impl->image.setDotsPerMeterX(dpm);
    m_impl->image.setDotsPerMeterY(dpm);
    m_impl->image.fill(Qt::white); // paper
}

CQdeImage::~CQdeImage() = default;

bool CQdeImage::IsValid() const
{
    return !m_impl->image.isNull();
}

int CQdeImage::GetWidth() const
{
    return m_impl->image.width();
}

int CQdeImage::GetHeight() const
{
    return m_impl->image.height();
}

double CQdeImage::GetDpi() const
{
    return m_impl->dpi;
}

void CQdeImage::Fill(COLORREF color)
{
    if (IsValid())
        m_impl->image.fill(ToRgb(color));
}

DWORD CQdeImage::GetPixel(int x, int y) const
{
    if (!IsValid() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return 0;
    // Qt's order is 0xAARRGGBB, with blue in the low byte where a COLORREF has red.
    return m_impl->image.pixel(x, y);
}

bool CQdeImage::SavePNG(const wchar_t* path) const
{
    if (!IsValid() || !path || !*path)
        return false;
    return m_impl->image.save(QString::fromStdString(platform::NativePath(path)), "PNG");
}
