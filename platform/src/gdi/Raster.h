#pragma once
// Pixel-exact raster work in device coordinates: raster operations, brush patterns, spans and lines
// with the mix modes, and the painter settings that stand for them where the painter draws.

#include "DeviceContext.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QRgb>

#include <functional>
#include <vector>

namespace platform::gdi {

class GdiBrush;
class GdiPen;

inline QRgb ToQRgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF ToColorRef(QRgb c)
{
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Three-operand raster operation (the index byte of a ROP3 code) on 24-bit colours.
QRgb Rop3(int index, QRgb pattern, QRgb source, QRgb destination);
// Line mix mode (R2_*) on 24-bit colours.
QRgb Rop2(int mode, QRgb pen, QRgb destination);
// Whether a ROP3 index reads the pattern, the source or the destination.
inline bool RopUsesPattern(int index)
{
    return ((index >> 4) & 0x0F) != (index & 0x0F);
}
inline bool RopUsesSource(int index)
{
    return ((index >> 2) & 0x33) != (index & 0x33);
}

// The colours of a brush at device pixels, with the DC's colours and brush origin.
class PatternSource
{
public:
    PatternSource(const DeviceContext& dc, const GdiBrush* brush);
    explicit PatternSource(QRgb solidColor) : m_color(solidColor) {}
    bool IsNull() const { return m_null; }
    bool IsSolid() const { return m_solid; }
    QRgb SolidColor() const { return m_color; }
    // False where the brush leaves the pixel alone (hatch gaps in transparent mode).
    bool At(int x, int y, QRgb& color) const;
    // Colours repeat across a row with this period (1 for solid brushes).
    int Period() const;
    // The size of one repeat of the brush and the device pixel where one starts.
    QSize TileSize() const;
    QPoint Origin() const { return m_origin; }
    // The same as a painter brush, in device coordinates.
    QBrush ToQBrush() const;

private:
    bool m_null = false;
    bool m_solid = true;
    bool m_hatched = false;
    bool m_opaqueGaps = true;
    int m_hatch = 0;
    QRgb m_color = 0;
    QRgb m_background = 0;
    QRgb m_zero = 0; // monochrome patterns: colour of 0 bits
    QPoint m_origin;
    QImage m_pattern;
    bool m_mono = false;
};

// The clip rectangles of a DC, for quick tests.
class ClipRects
{
public:
    explicit ClipRects(const QRegion& region);
    bool Contains(int x, int y) const;
    const std::vector<QRect>& Rects() const { return m_rects; }
    const QRect& Bounds() const { return m_bounds; }

private:
    std::vector<QRect> m_rects;
    QRect m_bounds;
};

// Fills `area` (device coordinates, already clipped) with a pattern through a ROP3 index.
void FillRop3(DeviceContext& dc, const QRegion& area, const PatternSource& pattern, int ropIndex);
// Fills `area` (device coordinates, already clipped) with a brush through the DC's mix mode.
void FillRop2(DeviceContext& dc, const QRegion& area, const PatternSource& pattern);

// A 1-pixel line from a to b (device coordinates) without its last pixel, with the pen's style and
// the DC's mix mode and background. Clipped to the effective clip.
void DrawCosmeticLine(DeviceContext& dc, const ClipRects& clip, QPoint a, QPoint b, const GdiPen* pen);

// The dashes and gaps of a thin styled pen, in pixels (empty for solid pens).
std::vector<int> CosmeticDashes(const GdiPen* pen);

// A printer's page has no pixels to read. There an operation that reads the destination is drawn from
// what it gives on white and on black: nothing where it keeps both, its result on black where it keeps
// white (so that a mask put down with SRCAND and a picture with SRCPAINT print as they show), else its
// result on white paper. False where nothing is drawn.
bool InkOnPaper(QRgb onWhite, QRgb onBlack, QRgb& ink);
// Fills a device path of a paged DC with `pattern` combined by `mix(pattern, destination)`.
// Patterns keep their size on paper: one pattern pixel covers dpi / 96 device pixels.
void FillOnPaper(DeviceContext& dc, const QPainterPath& area, const PatternSource& pattern,
                 const std::function<QRgb(QRgb, QRgb)>& mix);

// Painter settings for the DC's mix mode; false when nothing should be drawn (R2_NOP).
bool ApplyMixMode(QPainter& painter, int rop2, QColor& color);
// The pen's colour (following the DC pen colour for the stock DC pen).
QRgb PenColor(const DeviceContext& dc, const GdiPen* pen);
// Width of the pen in device pixels (at least 1).
int DevicePenWidth(const DeviceContext& dc, const GdiPen* pen);
// A painter pen for a wide or transformed pen.
QPen ToQPen(const DeviceContext& dc, const GdiPen* pen, double deviceWidth);

} // namespace platform::gdi
