// Graphics: pictures drawn through a transform into an image, or onto a DC (rendered into the
// transformed picture's bounding box, then blended onto the DC by its alpha).

#include "GdiplusImageData.h"
#include "ImageConvert.h"

#include <platform/gdidc.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace Gdiplus {

// Draws pictures through an accumulated transform onto one of two targets, an image or a DC. The
// constructor fixes the target in State, the transform calls change the matrix there, and the
// DrawImage overloads end in the REAL one with a size, which combines that matrix with the
// picture's own placement. An image target is painted directly, while a DC gets a separately
// rendered box. Neither target is owned, so both must outlive their use here. Results are also
// kept in m_last, which the next call overwrites.
struct Graphics::State
{
    HDC hdc = nullptr;
    Image* image = nullptr;
    QTransform transform;
};

// State is allocated even for a null DC, because the other methods dereference it unchecked.
Graphics::Graphics(HDC hdc) : m_state(new State)
{
    m_state->hdc = hdc;
    if (!hdc)
        m_last = InvalidParameter;
}

Graphics::Graphics(Image* image) : m_state(new State)
{
    m_state->image = image;
    if (!image || image->m_data->image.isNull())
        m_last = InvalidParameter;
}

Graphics* Graphics::FromHDC(HDC hdc)
{
    return new Graphics(hdc);
}

Graphics* Graphics::FromImage(Image* image)
{
    return new Graphics(image);
}

Graphics::~Graphics()
{
    delete m_state;
}

Status Graphics::ResetTransform()
{
    m_state->transform.reset();
    return m_last = Ok;
}

// Whole-pixel moves and quarter turns copy pixels; anything else is filtered.
static bool PixelExact(const QTransform& t)
{
    // The tolerance absorbs rounding left by combined steps. A mirrored axis (-1) still counts as
    // exact; a 100-pixel picture drawn 200 wide has a factor of 2 and is filtered.
    auto whole = [](qreal v) { return std::fabs(v - std::round(v)) < 1e-9; };
    auto unitOrZero = [](qreal v) { return std::fabs(v) < 1e-9 || std::fabs(std::fabs(v) - 1) < 1e-9; };
    return unitOrZero(t.m11()) && unitOrZero(t.m12()) && unitOrZero(t.m21()) && unitOrZero(t.m22()) &&
           whole(t.dx()) && whole(t.dy()) && t.type() <= QTransform::TxRotate;
}

// Prepending applies the new step before the transform so far.
static void Combine(QTransform& transform, const QTransform& step, MatrixOrder order)
{
    // With a move by 10 already set, a scale by 2 takes x = 1 to 12 when prepended (1*2 + 10) and
    // to 22 when appended ((1 + 10)*2).
    transform = order == MatrixOrderPrepend ? step * transform : transform * step;
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    Combine(m_state->transform, QTransform::fromTranslate(dx, dy), order);
    return m_last = Ok;
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order)
{
    Combine(m_state->transform, QTransform().rotate(angle), order);
    return m_last = Ok;
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    Combine(m_state->transform, QTransform::fromScale(sx, sy), order);
    return m_last = Ok;
}

Status Graphics::Clear(const Color& color)
{
    // An image takes the colour with its alpha; a DC gets it solid, as a COLORREF has no alpha.
    // The transform plays no part in either.
    if (m_state->image) {
        m_state->image->m_data->image.fill(color.GetValue());
        return m_last = Ok;
    }
    if (!m_state->hdc)
        return m_last = InvalidParameter;
    RECT box{};
    GetClipBox(m_state->hdc, &box);
    HBRUSH brush = CreateSolidBrush(color.ToCOLORREF());
    FillRect(m_state->hdc, &box, brush);
    DeleteObject(brush);
    return m_last = Ok;
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height)
{
    if (!image || image->m_data->image.isNull() || width <= 0 || height <= 0)
        return m_last = InvalidParameter;
    const QImage& picture = image->m_data->image;
    // Where the picture goes: its rectangle scaled into place, then the graphics' transform.
    QTransform place = QTransform::fromScale(width / picture.width(), height / picture.height()) *
                       QTransform::fromTranslate(x, y) * m_state->transform;
    if (m_state->image) {
        QPainter painter(&m_state->image->m_data->image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !PixelExact(place));
        painter.setTransform(place);
        painter.drawImage(0, 0, picture);
        return m_last = Ok;
    }
    if (!m_state->hdc)
        return m_last = InvalidParameter;
    QRectF bounds = place.mapRect(QRectF(0, 0, picture.width(), picture.height()));
    // The 1e-3 slack keeps rounding noise from adding a row or column: edges 10.0001 and 20.0002
    // give left 10 and right 19, ten pixels, where a bare ceil would give eleven. QRect's right
    // and bottom are inclusive, hence the -1.
    QRect box(static_cast<int>(std::floor(bounds.left() + 1e-3)),
              static_cast<int>(std::floor(bounds.top() + 1e-3)), 0, 0);
    box.setRight(static_cast<int>(std::ceil(bounds.right() - 1e-3)) - 1);
    box.setBottom(static_cast<int>(std::ceil(bounds.bottom() - 1e-3)) - 1);
    // Thinner than the slack: nothing to draw, which is no error.
    if (box.width() <= 0 || box.height() <= 0)
        return m_last = Ok;
    QImage rendered(box.size(), QImage::Format_ARGB32_Premultiplied);
    // Parts of the box outside a turned picture stay transparent and leave the DC as it was.
    rendered.fill(0);
    QPainter painter(&rendered);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !PixelExact(place));
    painter.setTransform(place * QTransform::fromTranslate(-box.left(), -box.top()));
    painter.drawImage(0, 0, picture);
    painter.end();
    bool drawn = platform::images::DrawImage(m_state->hdc, box.left(), box.top(), box.width(), box.height(),
                                             rendered.convertToFormat(QImage::Format_ARGB32));
    return m_last = drawn ? Ok : GenericError;
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    // Checked here because the size is read from the image before the other overload sees it.
    if (!image)
        return m_last = InvalidParameter;
    return DrawImage(image, x, y, static_cast<REAL>(image->GetWidth()),
                     static_cast<REAL>(image->GetHeight()));
}

Status Graphics::DrawImage(Image* image, INT x, INT y)
{
    return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y));
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height)
{
    return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                     static_cast<REAL>(height));
}

} // namespace Gdiplus
