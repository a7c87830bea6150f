#pragma once
// From LOGFONT to a Qt font: the platform's usual face names mapped to installed, metric-compatible
// families, and heights taken as character height (negative) or cell height (positive).

#include <platform/gditext.h>

#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace platform::gdi {

class DeviceContext;

// The installed family that stands for a face name.
QString FamilyFor(const QString& face, BYTE pitchAndFamily);

// The font of a LOGFONT with `pixelsPerUnit` device pixels per logical unit of height.
QFont ResolveFont(const LOGFONT& logFont, double pixelsPerUnit);

// The DC's font as used for its text: device pixels per logical unit and the font at that size.
struct DcFont
{
    QFont font;
    double scaleX = 1.0; // device pixels per logical unit, horizontally
    double scaleY = 1.0;
    LOGFONT logFont{};
};
DcFont FontOf(const DeviceContext& dc);

// Text metrics of a DC font, in logical units.
TEXTMETRIC MetricsOf(const DcFont& font);

} // namespace platform::gdi
