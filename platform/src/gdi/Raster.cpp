/*
 * Computes GDI raster operations and applies them to the pixels of a device context, or to a
 * painter where the device is paged. Rop3 and Rop2 are the per-pixel arithmetic; PatternSource
 * freezes a brush together with the DC colours and origin, so it has to be built after those are
 * set. FillRop3 and FillRop2 take an area that is already clipped and choose between a solid run,
 * a per-pixel loop and a cached pattern row, while paged devices go through FillOnPaper, which
 * cannot read a destination. Pens take two routes: DrawCosmeticLine plots thin lines pixel by
 * pixel, and ApplyMixMode with ToQPen prepares a painter for strokes.
 */
#include "Raster.h"

#include "GdiBrush.h"
#include "GdiPen.h"

#include <platform/gdiobjects.h>

#include <algorithm>
#include <cmath>

namespace platform::gdi {

// The index is a truth table: bit number 4*P + 2*S + D holds the result for that combination of
// pattern, source and destination bits. The named cases are shortcuts for the same table that the
// default branch evaluates in full, so a new shortcut has to agree with it for all eight
// combinations.
QRgb Rop3(int index, QRgb p, QRgb s, QRgb d)
{
    constexpr QRgb mask = 0x00FFFFFF;
    p &= mask;
    s &= mask;
    d &= mask;
    QRgb r;
    switch (index) {
    case 0x00:
        r = 0;
        break;
    case 0xFF:
        r = mask;
        break;
    case 0xCC:
        r = s;
        break;
    case 0x33:
        r = ~s;
        break;
    case 0x88:
        r = s & d;
        break;
    case 0xEE:
        r = s | d;
        break;
    case 0x66:
        r = s ^ d;
        break;
    case 0x55:
        r = ~d;
        break;
    case 0xF0:
        r = p;
        break;
    case 0x5A:
        r = p ^ d;
        break;
    case 0xC0:
        r = p & s;
        break;
    case 0xBB:
        r = ~s | d;
        break;
    case 0x44:
        r = s & ~d;
        break;
    case 0x11:
        r = ~(s | d);
        break;
    case 0xFB:
        r = p | ~s | d;
        break;
    case 0xB8:
        r = ((p ^ d) & s) ^ p;
        break; // pattern where the source is 0, destination where it is 1
    // This swaps the roles of 0xB8: the pattern shows where the source is 1 and the destination
    // stays where it is 0.
    case 0xE2:
        r = ((p ^ d) & s) ^ d;
        break;
    default: {
        r = 0;
        // Each set bit of the index adds the pixels whose P, S and D bits spell that bit number.
        // With index 0x80 only i = 7 contributes, giving p & s & d; with 0x03 the terms for i = 0
        // and i = 1 together give ~p & ~s.
        for (int i = 0; i < 8; ++i)
            if ((index >> i) & 1)
                r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        break;
    }
    }
    // The inverting cases also set the top byte, so it is cut off before the alpha is forced to
    // opaque. With s = 0xFFFFFF, ~s is 0xFF000000, which masks to 0 and comes back as opaque
    // black.
    return (r & mask) | 0xFF000000u;
}

// Works like Rop3 with the pen and the destination as the only operands. A mode outside the listed
// ones acts as a plain copy of the pen.
QRgb Rop2(int mode, QRgb p, QRgb d)
{
    constexpr QRgb mask = 0x00FFFFFF;
    p &= mask;
    d &= mask;
    QRgb r;
    switch (mode) {
    case R2_BLACK:
        r = 0;
        break;
    case R2_NOTMERGEPEN:
        r = ~(p | d);
        break;
    case R2_MASKNOTPEN:
        r = ~p & d;
        break;
    case R2_NOTCOPYPEN:
        r = ~p;
        break;
    case R2_MASKPENNOT:
        r = p & ~d;
        break;
    case R2_NOT:
        r = ~d;
        break;
    case R2_XORPEN:
        r = p ^ d;
        break;
    case R2_NOTMASKPEN:
        r = ~(p & d);
        break;
    case R2_MASKPEN:
        r = p & d;
        break;
    case R2_NOTXORPEN:
        r = ~(p ^ d);
        break;
    case R2_NOP:
        r = d;
        break;
    case R2_MERGENOTPEN:
        r = ~p | d;
        break;
    case R2_MERGEPENNOT:
        r = p | ~d;
        break;
    case R2_MERGEPEN:
        r = p | d;
        break;
    case R2_WHITE:
        r = mask;
        break;
    default:
        r = p;
        break; // R2_COPYPEN
    }
    return (r & mask) | 0xFF000000u;
}

// Copies what it needs out of the DC, so later changes to the DC's colours, background mode or
// brush origin do not reach an existing source.
PatternSource::PatternSource(const DeviceContext& dc, const GdiBrush* brush)
{
    const DcState& state = dc.State();
    m_origin = state.brushOrg;
    m_background = ToQRgb(state.bkColor);
    m_opaqueGaps = state.bkMode != TRANSPARENT;
    if (!brush || brush->IsNull()) {
        // m_solid keeps its initial true here, so IsSolid also answers true for a null brush.
        // Callers have to ask IsNull first, or they would paint with colour 0.
        m_null = true;
        return;
    }
    m_color = ToQRgb(brush->followsDcColor ? state.dcBrushColor : brush->color);
    switch (brush->style) {
    case BS_HATCHED:
        m_solid = false;
        m_hatched = true;
        m_hatch = brush->hatch;
        break;
    case BS_PATTERN:
    case BS_PATTERN8X8:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
        // Without an image the source stays solid and paints with m_color.
        if (brush->pattern.isNull())
            break;
        m_solid = false;
        m_pattern = brush->pattern;
        m_mono = brush->monoPattern;
        // A monochrome pattern has no colours of its own: 0 bits take the DC's text colour and the
        // others its background colour. The background mode plays no part, so such a pattern
        // covers every pixel.
        m_zero = ToQRgb(state.textColor);
        break;
    default:
        break;
    }
}

bool PatternSource::At(int x, int y, QRgb& color) const
{
    if (m_null)
        return false;
    if (m_solid) {
        color = m_color;
        return true;
    }
    // Positions count from the brush origin, so they are negative for pixels to the left of it or
    // above it.
    const int px = x - m_origin.x();
    const int py = y - m_origin.y();
    if (m_hatched) {
        if (HatchBit(m_hatch, px, py)) {
            color = m_color;
            return true;
        }
        // The colour is written even when the gap is transparent, so callers have to go by the
        // return value and not by the colour.
        color = m_background;
        return m_opaqueGaps;
    }
    const int w = m_pattern.width(), h = m_pattern.height();
    // The remainder of a negative number is negative in C++, so the width is added before a second
    // remainder. With w = 8 and px = -3 this gives -3, then 5, the same column as px = 5.
    const int ix = ((px % w) + w) % w;
    const int iy = ((py % h) + h) % h;
    // The row is read as 32-bit values, so the pattern image must be stored with 32 bits per
    // pixel.
    const QRgb pixel = reinterpret_cast<const QRgb*>(m_pattern.constScanLine(iy))[ix];
    if (m_mono)
        color = (pixel & 0xFFFFFF) ? m_background : m_zero;
    else
        color = pixel | 0xFF000000u;
    return true;
}

// FillPattern sizes its row cache by this value, so At must give the same answers at x and x +
// Period() on any row. The lower bound of 1 keeps that cache from being empty.
int PatternSource::Period() const
{
    if (m_null || m_solid)
        return 1;
    return m_hatched ? 8 : std::max(1, m_pattern.width());
}

QSize PatternSource::TileSize() const
{
    if (m_null || m_solid)
        return QSize(1, 1);
    return m_hatched ? QSize(8, 8) : QSize(std::max(1, m_pattern.width()), std::max(1, m_pattern.height()));
}

QBrush PatternSource::ToQBrush() const
{
    if (m_null)
        return Qt::NoBrush;
    if (m_solid)
        return QBrush(QColor::fromRgb(m_color));
    QImage tile;
    // The tile is drawn from cell (0, 0) without the origin, which the brush transform adds at the
    // end. Transparent gaps are stored as 0; the other colours are opaque, so premultiplied
    // storage does not alter them.
    if (m_hatched) {
        tile = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile.setPixel(x, y, HatchBit(m_hatch, x, y) ? m_color : (m_opaqueGaps ? m_background : 0u));
    } else {
        tile = QImage(m_pattern.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x) {
                const QRgb pixel = m_pattern.pixel(x, y);
                tile.setPixel(x, y,
                              m_mono ? ((pixel & 0xFFFFFF) ? m_background : m_zero) : (pixel | 0xFF000000u));
            }
    }
    QBrush brush(tile);
    // Moves the tile's corner to the brush origin, so painter fills line up with the pixels that
    // At yields.
    brush.setTransform(QTransform::fromTranslate(m_origin.x(), m_origin.y()));
    return brush;
}

ClipRects::ClipRects(const QRegion& region) : m_bounds(region.boundingRect())
{
    for (const QRect& r : region)
        m_rects.push_back(r);
}

// The bounding box rejects most misses cheaply, and an empty region fails there as well. With a
// single rectangle the box is that rectangle, so no search is needed.
bool ClipRects::Contains(int x, int y) const
{
    if (!m_bounds.contains(x, y))
        return false;
    if (m_rects.size() == 1)
        return true;
    for (const QRect& r : m_rects)
        if (r.contains(x, y))
            return true;
    return false;
}

namespace {

// Stores apply(x, y, destination) into each pixel of the area. Row32 gives direct access to a row;
// where it returns null the pixels go one by one through PixelAt and SetPixelAt. Row indexing is
// unchecked, so the area must already lie within the surface.
template <class PixelFunction>
void ForEachPixel(DeviceContext& dc, const QRegion& area, PixelFunction&& apply)
{
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            if (QRgb* row = dc.Row32(y)) {
                for (int x = r.left(); x <= r.right(); ++x)
                    row[x] = apply(x, y, row[x] | 0xFF000000u);
            } else {
                for (int x = r.left(); x <= r.right(); ++x)
                    dc.SetPixelAt(x, y, apply(x, y, dc.PixelAt(x, y)));
            }
        }
    }
}

void FillSolid(DeviceContext& dc, const QRegion& area, QRgb color)
{
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            if (QRgb* row = dc.Row32(y)) {
                // QRect::right() is the last pixel inside, while std::fill wants one past the end,
                // hence the + 1.
                std::fill(row + r.left(), row + r.right() + 1, color | 0xFF000000u);
            } else {
                for (int x = r.left(); x <= r.right(); ++x)
                    dc.SetPixelAt(x, y, color);
            }
        }
    }
}

} // namespace

namespace {

// Applies `combine(pattern, destination)` over an area, with the pattern's colours worked out once
// per row and period.
template <class Combine>
void FillPattern(DeviceContext& dc, const QRegion& area, const PatternSource& pattern, Combine&& combine)
{
    // The cache starts at the left edge of each rectangle, not at the brush origin. With period 8
    // and left = 3, colors[0] is the colour for x = 3 and is used again at x = 11, where the phase
    // has wrapped to 0.
    const int period = pattern.Period();
    std::vector<QRgb> colors(period);
    std::vector<uint8_t> paints(period);
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // The colours change from row to row, so the cache is refilled for each y. A whole
            // period is computed even when the rectangle is narrower.
            for (int i = 0; i < period; ++i) {
                QRgb c = 0;
                paints[i] = pattern.At(r.left() + i, y, c);
                colors[i] = c;
            }
            QRgb* row = dc.Row32(y);
            int phase = 0;
            for (int x = r.left(); x <= r.right(); ++x) {
                if (paints[phase]) {
                    if (row)
                        row[x] = combine(colors[phase], row[x] | 0xFF000000u);
                    else
                        dc.SetPixelAt(x, y, combine(colors[phase], dc.PixelAt(x, y)));
                }
                if (++phase == period)
                    phase = 0;
            }
        }
    }
}

} // namespace

// The source operand is passed as 0 throughout, so this suits operations between pattern and
// destination. The order of the tests matters: constant results first, then null brushes, then
// paged devices, then the faster pixel loops.
void FillRop3(DeviceContext& dc, const QRegion& area, const PatternSource& pattern, int ropIndex)
{
    if (area.isEmpty())
        return;
    const bool usesPattern = RopUsesPattern(ropIndex);
    // These two results depend on no operand, so they are filled before the null brush test and
    // paint even without a usable brush.
    if (ropIndex == 0x00 || ropIndex == 0xFF) {
        FillSolid(dc, area, ropIndex ? 0xFFFFFFFFu : 0xFF000000u);
        return;
    }
    if (usesPattern && pattern.IsNull())
        return; // a null brush paints nothing
    if (dc.IsPaged()) {
        QPainterPath path;
        path.addRegion(area);
        FillOnPaper(dc, path, pattern, [&](QRgb p, QRgb d) { return Rop3(ropIndex, p, 0, d); });
        return;
    }
    // A plain copy of one colour needs no destination, so whole rows are filled instead of
    // combining pixel by pixel. Null brushes have already left by this point.
    if (ropIndex == 0xF0 && pattern.IsSolid()) {
        FillSolid(dc, area, pattern.SolidColor());
        return;
    }
    // An operation such as 0x55 reads only the destination, so it works with a null brush and
    // skips the pattern cache.
    if (!usesPattern) {
        ForEachPixel(dc, area, [&](int, int, QRgb d) { return Rop3(ropIndex, 0, 0, d); });
        return;
    }
    FillPattern(dc, area, pattern, [&](QRgb p, QRgb d) { return Rop3(ropIndex, p, 0, d); });
}

// A null brush paints nothing in any mode here, even in R2_NOT or R2_BLACK, whose results do not
// depend on the brush colour.
void FillRop2(DeviceContext& dc, const QRegion& area, const PatternSource& pattern)
{
    if (area.isEmpty() || pattern.IsNull())
        return;
    const int mode = dc.State().rop2;
    if (mode == R2_NOP)
        return;
    if (dc.IsPaged()) {
        QPainterPath path;
        path.addRegion(area);
        FillOnPaper(dc, path, pattern, [&](QRgb p, QRgb d) { return Rop2(mode, p, d); });
        return;
    }
    if (mode == R2_COPYPEN && pattern.IsSolid()) {
        FillSolid(dc, area, pattern.SolidColor());
        return;
    }
    FillPattern(dc, area, pattern, [&](QRgb p, QRgb d) { return Rop2(mode, p, d); });
}

// The pen must not be null.
QRgb PenColor(const DeviceContext& dc, const GdiPen* pen)
{
    return ToQRgb(pen->followsDcColor ? dc.State().dcPenColor : pen->color);
}

// Widths of 0 and 1 stay one device pixel at any scale. Wider pens use the square root of the area
// scale, a mean of both axes: width 3 under a scale of 2 by 8 has determinant 16 and so becomes 12
// pixels.
int DevicePenWidth(const DeviceContext& dc, const GdiPen* pen)
{
    if (pen->width <= 1)
        return 1;
    const QTransform t = dc.LogicalToDevice();
    const double scale = std::sqrt(std::abs(t.determinant()));
    return std::max(1, static_cast<int>(std::lround(pen->width * scale)));
}

bool InkOnPaper(QRgb onWhite, QRgb onBlack, QRgb& ink)
{
    // Copying colour 0x336699 gives the same value on both, and that is the ink. Merging it by OR
    // gives white on white and 0x336699 on black, so the second is used. Inverting gives black on
    // white, so the ink is black.
    const QRgb white = onWhite & 0xFFFFFF, black = onBlack & 0xFFFFFF;
    if (white == 0xFFFFFF && black == 0)
        return false;
    ink = (white == 0xFFFFFF ? black : white) | 0xFF000000u;
    return true;
}

void FillOnPaper(DeviceContext& dc, const QPainterPath& area, const PatternSource& pattern,
                 const std::function<QRgb(QRgb, QRgb)>& mix)
{
    QPainter* painter = dc.Painter();
    if (!painter || area.isEmpty())
        return;
    constexpr QRgb white = 0xFFFFFFFFu, black = 0xFF000000u;
    // Only the interior is wanted, so a pen left on the painter must not outline the path. The pen
    // and brush set here stay on the painter afterwards.
    painter->setPen(Qt::NoPen);
    if (pattern.IsNull() || pattern.IsSolid()) {
        // A null pattern only reaches here for operations that do not read it.
        const QRgb p = pattern.IsNull() ? 0 : pattern.SolidColor();
        QRgb ink = 0;
        if (!InkOnPaper(mix(p, white), mix(p, black), ink))
            return;
        painter->setBrush(QColor::fromRgb(ink));
        painter->drawPath(area);
        return;
    }
    // The mix is worked out once for one repeat of the pattern, with transparent pixels where
    // nothing is to be printed, and the painter then repeats that tile.
    const QSize size = pattern.TileSize();
    const QPoint origin = pattern.Origin();
    QImage tile(size, QImage::Format_ARGB32_Premultiplied);
    bool anything = false;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            QRgb p = 0, ink = 0;
            // Adding the origin cancels the subtraction in At, so tile pixel (0, 0) is the first
            // cell of the pattern.
            const bool paints = pattern.At(origin.x() + x, origin.y() + y, p) &&
                                InkOnPaper(mix(p, white), mix(p, black), ink);
            row[x] = paints ? ink : 0u;
            anything = anything || paints;
        }
    }
    if (!anything)
        return;
    // At 600 dpi the scale is 6.25, so an 8-pixel hatch cell covers 50 device pixels.
    const double scale = dc.LogPixels() / 96.0;
    QBrush brush(tile);
    QTransform place = QTransform::fromTranslate(origin.x(), origin.y());
    // Scaling after the translation acts on the tile's own coordinates, so the origin itself is
    // not scaled and stays at its device position.
    place.scale(scale, scale);
    brush.setTransform(place);
    painter->setBrush(brush);
    painter->drawPath(area);
}

// Entries alternate between dash and gap, starting with a dash; DrawCosmeticLine relies on that by
// treating odd positions as gaps.
std::vector<int> CosmeticDashes(const GdiPen* pen)
{
    switch (pen->LineStyle()) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE:
        return {1, 1};
    case PS_USERSTYLE: {
        std::vector<int> pattern;
        // Each entry is raised to at least one pixel, so any user style that has entries gives a
        // period above zero.
        for (DWORD v : pen->userStyle)
            pattern.push_back(std::max<int>(1, static_cast<int>(v)));
        return pattern;
    }
    default:
        return {};
    }
}

void DrawCosmeticLine(DeviceContext& dc, const ClipRects& clip, QPoint a, QPoint b, const GdiPen* pen)
{
    const int mode = dc.State().rop2;
    if (mode == R2_NOP || pen->IsNull())
        return;
    const QRgb color = PenColor(dc, pen);
    const QRgb background = ToQRgb(dc.State().bkColor);
    const bool opaqueGaps = dc.State().bkMode != TRANSPARENT;
    const std::vector<int> dashes = CosmeticDashes(pen);
    // A period of 0 means a solid pen, and it also keeps the modulo in plot from dividing by zero.
    int period = 0;
    for (int d : dashes)
        period += d;

    auto plot = [&](int x, int y) {
        QRgb ink = color;
        if (period > 0) {
            // The counter lives on the DC and advances for gaps and clipped pixels too, so dashes
            // run on from one line into the next and do not shift with the clip. For {9, 6, 3, 6},
            // position 16 loses 9 and then 6, leaving 1 in segment 2, which is a dash.
            int position = dc.styleCounter++ % period;
            int segment = 0;
            while (position >= dashes[segment]) {
                position -= dashes[segment];
                ++segment;
            }
            if (segment % 2 == 1) {
                if (!opaqueGaps)
                    return;
                ink = background;
            }
        }
        if (!clip.Contains(x, y))
            return;
        dc.SetPixelAt(x, y, mode == R2_COPYPEN ? ink : Rop2(mode, ink, dc.PixelAt(x, y)));
    };

    int x = a.x(), y = a.y();
    // Integer line stepping along the longer axis, where the sign of error tells when to step on
    // the other one. The loops run dx or dy times, so the end point is left out and a line from a
    // point to itself draws nothing.
    const int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
    if (dx >= dy) {
        int error = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            plot(x, y);
            // On an exact tie the larger coordinate wins whatever the direction. Between (0,0) and
            // (2,1) the middle pixel is (1,1) whether the line is drawn forwards or backwards.
            if (error > 0 || (error == 0 && sy > 0)) {
                y += sy;
                error -= 2 * dx;
            }
            error += 2 * dy;
            x += sx;
        }
    } else {
        int error = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            plot(x, y);
            if (error > 0 || (error == 0 && sx > 0)) {
                x += sx;
                error -= 2 * dy;
            }
            error += 2 * dx;
            y += sy;
        }
    }
}

// Black and white replace the caller's colour, so the pen or brush has to be made from color after
// this call. The composition mode stays on the painter until somebody changes it, and R2_NOP
// leaves the painter untouched.
bool ApplyMixMode(QPainter& painter, int rop2, QColor& color)
{
    switch (rop2) {
    case R2_NOP:
        return false;
    case R2_BLACK:
        color = Qt::black;
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        return true;
    case R2_WHITE:
        color = Qt::white;
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        return true;
    case R2_NOT:
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        return true;
    case R2_XORPEN:
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        return true;
    case R2_NOTXORPEN:
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        return true;
    case R2_MASKPEN:
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        return true;
    case R2_MERGEPEN:
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        return true;
    case R2_NOTCOPYPEN:
        painter.setCompositionMode(QPainter::RasterOp_NotSource);
        return true;
    case R2_MASKNOTPEN:
        painter.setCompositionMode(QPainter::RasterOp_NotSourceAndDestination);
        return true;
    case R2_MERGENOTPEN:
        painter.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination);
        return true;
    case R2_MASKPENNOT:
        painter.setCompositionMode(QPainter::RasterOp_SourceAndNotDestination);
        return true;
    case R2_MERGEPENNOT:
        painter.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
        return true;
    case R2_NOTMASKPEN:
        painter.setCompositionMode(QPainter::RasterOp_NotSourceOrNotDestination);
        return true;
    case R2_NOTMERGEPEN:
        painter.setCompositionMode(QPainter::RasterOp_NotSourceAndNotDestination);
        return true;
    default:
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }
}

// QPen measures its built-in dashes in pen widths, so they lengthen with deviceWidth, unlike the
// fixed pixel counts of CosmeticDashes. Line styles not listed in the second switch keep the solid
// line QPen starts with.
QPen ToQPen(const DeviceContext& dc, const GdiPen* pen, double deviceWidth)
{
    QPen result(QColor::fromRgb(PenColor(dc, pen)));
    result.setWidthF(deviceWidth);
    const UINT style = pen->style;
    const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    // Cap and join flags count only for geometric pens; others keep round ends and corners, as do
    // geometric pens with neither flag.
    if (geometric) {
        if ((style & PS_ENDCAP_MASK) == PS_ENDCAP_SQUARE)
            cap = Qt::SquareCap;
        else if ((style & PS_ENDCAP_MASK) == PS_ENDCAP_FLAT)
            cap = Qt::FlatCap;
        if ((style & PS_JOIN_MASK) == PS_JOIN_BEVEL)
            join = Qt::BevelJoin;
        else if ((style & PS_JOIN_MASK) == PS_JOIN_MITER)
            join = Qt::MiterJoin;
    }
    // A round or square cap would push a thin line out beyond its end points.
    if (deviceWidth <= 1.0)
        cap = Qt::FlatCap;
    result.setCapStyle(cap);
    result.setJoinStyle(join);
    switch (pen->LineStyle()) {
    case PS_DASH:
        result.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
        result.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        result.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        result.setStyle(Qt::DashDotDotLine);
        break;
    default:
        break;
    }
    return result;
}

} // namespace platform::gdi
