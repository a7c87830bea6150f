/*
 * Turns a run of wide characters into painted glyphs or into a width in logical units. Measuring
 * and drawing use the same font with the DC's character extra applied, so the two widths agree
 * unless the caller supplies its own advances. Drawing goes in a fixed order: opaque rectangle,
 * clip, transform, alignment, background, glyphs. Widths are held in device units on the way and
 * divided by the font's scaleX before they are returned.
 */
#include "TextOutput.h"

#include "DeviceContext.h"
#include "Raster.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <cmath>

namespace platform::gdi {

QString ToQString(LPCWSTR text, int count)
{
    if (!text)
        return {};
    if (count < 0) {
        count = 0;
        while (text[count])
            ++count;
    }
    QString result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        const char32_t c = static_cast<char32_t>(text[i]);
        // With a 32-bit wchar_t one input character may need a surrogate pair, so the result can
        // be longer than `count`.
        if (c > 0xFFFF) {
            result += QString::fromUcs4(&c, 1);
        } else {
            result += QChar(static_cast<char16_t>(c));
        }
    }
    return result;
}

namespace {

QFont WithExtra(const DeviceContext& dc, const DcFont& font)
{
    QFont f = font.font;
    // The extra is in logical units and the font in device units: an extra of 2 at scaleX 1.5
    // spaces letters by 3 pixels.
    if (dc.State().charExtra != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, dc.State().charExtra * font.scaleX);
    return f;
}

} // namespace

double LogicalWidth(const DeviceContext& dc, const DcFont& font, const QString& text)
{
    const QFontMetricsF metrics(WithExtra(dc, font));
    return metrics.horizontalAdvance(text) / font.scaleX;
}

double OutputText(DeviceContext& dc, const DcFont& font, QPoint reference, UINT align, const QString& text,
                  const INT* dx, UINT options, const RECT* rect)
{
    const DcState& state = dc.State();
    QPainter* painter = dc.Painter();
    if (!painter)
        return 0;
    // The opaque rectangle comes first, in the background colour, whatever the background mode.
    QRect deviceRect;
    const bool haveRect = rect && dc.ToDeviceRect(*rect, deviceRect);
    if ((options & ETO_OPAQUE) && haveRect)
        FillRop3(dc, QRegion(deviceRect) & dc.EffectiveClip(), PatternSource(ToQRgb(state.bkColor)), 0xF0);
    if (text.isEmpty())
        return 0;
    painter = dc.Painter();
    // Clipping comes before the text transform is set, because setClipRect works in the painter's
    // current coordinates and deviceRect is already in device units.
    if ((options & ETO_CLIPPED) && haveRect) {
        painter->setClipRect(deviceRect, Qt::IntersectClip);
        dc.ClipChanged();
    }

    const QFont qfont = WithExtra(dc, font);
    const QFontMetrics metrics(qfont);
    const QFontMetricsF metricsF(qfont);
    std::vector<double> advances;
    double width = 0;
    if (dx) {
        for (int i = 0; i < text.size(); ++i) {
            advances.push_back(dx[i] * font.scaleX);
            width += advances.back();
        }
    } else {
        width = metricsF.horizontalAdvance(text);
    }

    // Glyphs follow the world transform and the escapement; the page transform only places them.
    const QPointF origin = dc.ToDeviceF(QPointF(reference));
    QTransform glyphs;
    const QTransform& world = state.world;
    if (!world.isIdentity()) {
        // Dividing by the root of the determinant takes out uniform scale and keeps rotation and
        // shear: a plain doubling has determinant 4, scale 2, and leaves the identity.
        const double scale = std::sqrt(std::abs(world.determinant()));
        glyphs = QTransform(world.m11() / scale, world.m12() / scale, world.m21() / scale,
                            world.m22() / scale, 0, 0);
    }
    const int escapement = font.logFont.lfEscapement;
    QTransform local;
    // The escapement is in tenths of a degree counterclockwise, while Qt turns clockwise on a
    // downward y axis: 900 becomes rotate(-90).
    if (escapement != 0)
        local.rotate(-escapement / 10.0);
    const bool simple = glyphs.isIdentity() && escapement == 0;
    const QPointF start = simple ? QPointF(std::round(origin.x()), std::round(origin.y())) : origin;
    painter->setTransform(local * glyphs * QTransform::fromTranslate(start.x(), start.y()) *
                          painter->transform());

    double x = 0;
    // TA_RIGHT shares a bit with TA_CENTER, so the masked value is compared as a whole.
    switch (align & TA_CENTER) {
    case TA_RIGHT:
        x = -std::round(width);
        break;
    case TA_CENTER:
        x = -std::round(width / 2);
        break;
    default:
        break;
    }
    double baseline = 0;
    // TA_BASELINE contains TA_BOTTOM's bit and must be tested first, in full.
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (align & TA_BOTTOM)
        baseline = -metrics.descent();
    else
        baseline = metrics.ascent();

    if (state.bkMode == OPAQUE)
        painter->fillRect(
            QRectF(x, baseline - metrics.ascent(), std::round(width), metrics.ascent() + metrics.descent()),
            QColor::fromRgb(ToQRgb(state.bkColor)));
    painter->setRenderHint(QPainter::TextAntialiasing, font.logFont.lfQuality != NONANTIALIASED_QUALITY);
    painter->setFont(qfont);
    painter->setPen(QColor::fromRgb(ToQRgb(state.textColor)));
    if (dx) {
        double pen = x;
        for (int i = 0; i < text.size(); ++i) {
            painter->drawText(QPointF(pen, baseline), text.mid(i, 1));
            pen += advances[i];
        }
    } else {
        painter->drawText(QPointF(x, baseline), text);
    }
    return width / font.scaleX;
}

} // namespace platform::gdi
