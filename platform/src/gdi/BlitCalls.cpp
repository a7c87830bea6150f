// Block transfers: pattern fills, copies with raster operations, stretching, colour-keyed and alpha
// copies, gradients and pixel arrays drawn to a device.

#include "DeviceContext.h"
#include "DibFormat.h"
#include "GdiBitmap.h"
#include "GdiBrush.h"
#include "Raster.h"

#include <platform/gdibitmap.h>
#include <platform/gdidraw.h>

#include <QLinearGradient>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace platform::gdi;

namespace {

// A device rectangle with the direction of each side kept (negative extents mirror).
struct Extent
{
    // After DeviceExtent, w and h are not negative and x, y is the top left corner; the original
    // direction survives only in the mirror flags.
    int x = 0, y = 0, w = 0, h = 0;
    bool mirrorX = false, mirrorY = false;
    QRect Rect() const { return QRect(x, y, w, h); }
};

// Both corners are mapped, not the size, so the device context's origin, scale and axis direction
// all take effect. With an identity mapping, x = 10 and w = -4 become x = 6, w = 4 and mirrorX.
Extent DeviceExtent(const DeviceContext& dc, int x, int y, int w, int h)
{
    const QPoint a = dc.ToDevice(QPoint(x, y));
    const QPoint b = dc.ToDevice(QPoint(x + w, y + h));
    Extent e;
    e.w = b.x() - a.x();
    e.h = b.y() - a.y();
    e.x = a.x();
    e.y = a.y();
    if (e.w < 0) {
        e.x += e.w;
        e.w = -e.w;
        e.mirrorX = true;
    }
    if (e.h < 0) {
        e.y += e.h;
        e.h = -e.h;
        e.mirrorY = true;
    }
    return e;
}

bool IsMonoTarget(const DeviceContext& dc)
{
    return dc.TargetKind() == DeviceContext::Target::Memory && dc.State().bitmap &&
           dc.State().bitmap->IsMono();
}

// Source pixels read ahead, so that a copy within one image sees the pixels as they were.
struct SourcePixels
{
    // In device coordinates of the source. The arrays below hold this rectangle row by row,
    // rect.width() entries to a row.
    QRect rect;
    bool mono = false;
    std::vector<QRgb> colors;  // raw, alpha as stored
    // Stays empty for colour sources, so it may be indexed only when `mono` is set.
    std::vector<uint8_t> bits; // monochrome sources: palette index
    // 1 where the source really had a pixel. The requested rectangle may reach past the source,
    // and those places stay 0.
    std::vector<uint8_t> valid;

    // False means there is no source pixel here; the copying code then leaves the destination
    // pixel as it is.
    bool At(int x, int y, QRgb& color, int& bit) const
    {
        if (!rect.contains(x, y))
            return false;
        // For a rectangle at left 5, top 2 with width 4, pixel (6, 3) is entry 1 * 4 + 1 = 5.
        const size_t i = static_cast<size_t>(y - rect.top()) * rect.width() + (x - rect.left());
        if (!valid[i])
            return false;
        color = colors[i];
        bit = mono ? bits[i] : 0;
        return true;
    }
};

// Copies the whole rectangle out before anything is drawn. Transfers that read and write the same
// image depend on this, since they would otherwise pick up pixels they had already changed.
SourcePixels ReadSource(DeviceContext& dc, const QRect& rect)
{
    SourcePixels source;
    source.rect = rect;
    const size_t n = static_cast<size_t>(std::max(0, rect.width())) * std::max(0, rect.height());
    source.colors.assign(n, 0);
    source.valid.assign(n, 0);
    GdiBitmap* bitmap = dc.TargetKind() == DeviceContext::Target::Memory ? dc.State().bitmap : nullptr;
    if (bitmap)
        source.mono = bitmap->IsMono();
    if (source.mono)
        source.bits.assign(n, 0);
    // A memory bitmap is bounded by its own size, other sources by the rectangle around their
    // visible region. Pixels outside remain invalid and do not count as black.
    const QRect bounds =
        bitmap ? QRect(0, 0, bitmap->Width(), bitmap->Height()) : dc.VisibleRegion().boundingRect();
    DrawScope scope(&dc);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (!bounds.contains(x, y))
                continue;
            const size_t i = static_cast<size_t>(y - rect.top()) * rect.width() + (x - rect.left());
            source.valid[i] = 1;
            if (bitmap) {
                // The raw value keeps the stored alpha, which AlphaBlend needs. Monochrome sources
                // also record the index, because the colour conversion goes by the bit and not by
                // the colour.
                source.colors[i] = bitmap->RawPixelAt(x, y);
                if (source.mono)
                    source.bits[i] = static_cast<uint8_t>(bitmap->IndexAt(x, y));
            } else {
                source.colors[i] = dc.PixelAt(x, y);
            }
        }
    return source;
}

// The source colour as the destination sees it: monochrome to colour through the destination's text and
// background colours, colour to monochrome through the source's background colour.
struct ColorConversion
{
    bool sourceMono = false;
    bool destinationMono = false;
    QRgb zeroColor = 0, oneColor = 0, sourceBackground = 0;

    QRgb operator()(QRgb color, int bit) const
    {
        // Between two monochrome images the bit is kept as white or black. Towards colour, 0
        // becomes the destination's text colour and 1 its background colour.
        if (sourceMono)
            return destinationMono ? (bit ? 0xFFFFFFFFu : 0xFF000000u) : (bit ? oneColor : zeroColor);
        // Only the source's background colour becomes white and everything else black. Alpha is
        // masked off, since stored alpha would spoil the comparison.
        if (destinationMono)
            return ((color & 0xFFFFFF) == (sourceBackground & 0xFFFFFF)) ? 0xFFFFFFFFu : 0xFF000000u;
        return color | 0xFF000000u;
    }
};

ColorConversion ConversionFor(const DeviceContext& destination, const DeviceContext* source, bool sourceMono)
{
    ColorConversion c;
    c.sourceMono = sourceMono;
    c.destinationMono = IsMonoTarget(destination);
    c.zeroColor = ToQRgb(destination.State().textColor);
    c.oneColor = ToQRgb(destination.State().bkColor);
    // Pixel arrays have no device context of their own; for them white counts as the background.
    c.sourceBackground = source ? ToQRgb(source->State().bkColor) : 0xFFFFFFFFu;
    return c;
}

// Calls `apply(dx, dy, sx, sy)` for each destination pixel inside the clip, with the source pixel that
// stretching maps to it.
template <class Apply>
void ForEachMapped(DeviceContext& destination, const Extent& d, const Extent& s, Apply&& apply)
{
    // Empty sides must stop here: the mapping divides by the destination size, and clamping to s.w
    // - 1 needs at least one source pixel.
    if (d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0)
        return;
    // Mirroring on both sides cancels out; only a difference in direction flips the picture.
    const bool mirrorX = d.mirrorX != s.mirrorX;
    const bool mirrorY = d.mirrorY != s.mirrorY;
    // Clipping only removes pixels from the destination rectangle, so the offsets into `columns`
    // and `rows` stay in range and the mapping does not shift with the clip.
    const QRegion area = QRegion(d.Rect()) & destination.EffectiveClip();
    std::vector<int> columns(d.w), rows(d.h);
    for (int i = 0; i < d.w; ++i) {
        // The centre of each destination pixel picks the source pixel under it. From 2 to 4 pixels
        // the columns are 0, 0, 1, 1; from 4 to 2 they are 1 and 3. The 64-bit product keeps large
        // extents from overflowing.
        int u = static_cast<int>((static_cast<long long>(2 * i + 1) * s.w) / (2LL * d.w));
        u = std::clamp(u, 0, s.w - 1);
        columns[i] = s.x + (mirrorX ? s.w - 1 - u : u);
    }
    for (int j = 0; j < d.h; ++j) {
        int v = static_cast<int>((static_cast<long long>(2 * j + 1) * s.h) / (2LL * d.h));
        v = std::clamp(v, 0, s.h - 1);
        rows[j] = s.y + (mirrorY ? s.h - 1 - v : v);
    }
    for (const QRect& r : area)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // Null when the target has no directly addressable 32-bit row; the pixels then go
            // through PixelAt and SetPixelAt.
            QRgb* row = destination.Row32(y);
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb before = row ? (row[x] | 0xFF000000u) : destination.PixelAt(x, y);
                QRgb after;
                // `apply` also receives the present colour and returns false to leave the pixel
                // untouched, in which case `after` is not set.
                if (!apply(x, y, columns[x - d.x], rows[y - d.y], before, after))
                    continue;
                if (row)
                    row[x] = after | 0xFF000000u;
                else
                    destination.SetPixelAt(x, y, after);
            }
        }
}

// Paged destinations have no pixels: each result is worked out once per source pixel (or per device
// pixel where the brush's pattern varies) and the whole is drawn as one picture over the destination
// rectangle, transparent where `apply` leaves the paper alone. `apply(x, y, sx, sy, color)` gives the
// colour with its alpha for device pixel (x, y) and source pixel (sx, sy).
template <class Apply>
void PaintOnPaper(DeviceContext& destination, const Extent& d, const Extent& s, bool perDevicePixel,
                  Apply&& apply)
{
    if (d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0)
        return;
    QPainter* painter = destination.Painter();
    if (!painter)
        return;
    const bool mirrorX = d.mirrorX != s.mirrorX;
    const bool mirrorY = d.mirrorY != s.mirrorY;
    // One cell per device pixel of a large page would be a huge picture; the source's grid does then.
    perDevicePixel = perDevicePixel && static_cast<long long>(d.w) * d.h <= 4LL * 1024 * 1024;
    // The limit for one cell per device pixel is 4,194,304 cells. An area of 3000 by 2000 has
    // 6,000,000, so it falls back to the source's grid even with a varying pattern.
    const int width = perDevicePixel ? d.w : s.w;
    const int height = perDevicePixel ? d.h : s.h;
    // Maps the centre of cell `i` in a row of `from` cells to a row of `to` cells: cell 1 of 3
    // falls on 3 * 6 / 6 = 3 of 6.
    auto spread = [](int i, int from, int to) {
        return static_cast<int>((static_cast<long long>(2 * i + 1) * to) / (2LL * from));
    };
    QImage picture(width, height, QImage::Format_ARGB32);
    bool anything = false;
    for (int j = 0; j < height; ++j) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(j));
        for (int i = 0; i < width; ++i) {
            int x, y, sx, sy;
            if (perDevicePixel) {
                // On the device grid the mirroring goes into the choice of source pixel, so the
                // finished picture is already the right way round.
                x = d.x + i;
                y = d.y + j;
                const int u = std::clamp(spread(i, d.w, s.w), 0, s.w - 1);
                const int v = std::clamp(spread(j, d.h, s.h), 0, s.h - 1);
                sx = s.x + (mirrorX ? s.w - 1 - u : u);
                sy = s.y + (mirrorY ? s.h - 1 - v : v);
            } else {
                // On the source grid the picture is built unmirrored and flipped at the end. The
                // device position handed to `apply` already allows for that: with 4 source and 8
                // mirrored device columns, cell 0 reports offset 7, near the right edge.
                sx = s.x + i;
                sy = s.y + j;
                x = d.x + std::clamp(spread(mirrorX ? s.w - 1 - i : i, s.w, d.w), 0, d.w - 1);
                y = d.y + std::clamp(spread(mirrorY ? s.h - 1 - j : j, s.h, d.h), 0, d.h - 1);
            }
            QRgb color = 0;
            row[i] = apply(x, y, sx, sy, color) ? color : 0u;
            anything = anything || qAlpha(row[i]) != 0;
        }
    }
    // A picture that is transparent throughout would change nothing on the page, so it is not sent
    // to the painter.
    if (!anything)
        return;
    // Only the source grid needs the flip; on the device grid it would undo the mirroring done
    // above.
    if (!perDevicePixel && (mirrorX || mirrorY))
        picture = picture.mirrored(mirrorX, mirrorY);
    // The painter stretches the picture over the destination, so a source-grid picture needs no
    // more cells than the source has pixels.
    painter->drawImage(QRectF(d.x, d.y, d.w, d.h), picture);
}

BOOL Transfer(DeviceContext& destination, const Extent& d, DeviceContext* sourceDc,
              const SourcePixels* source, const Extent& s, DWORD rop, const GdiBitmap* mask,
              QPoint maskOrigin)
{
    // Bits 16 to 23 hold the operation; SRCCOPY, 0x00CC0020, gives 0xCC. The top byte holds a
    // second operation for places where the mask is clear, and it counts only when there is a
    // mask.
    const int fore = static_cast<int>((rop >> 16) & 0xFF);
    const int back = mask ? static_cast<int>((rop >> 24) & 0xFF) : fore;
    const PatternSource pattern(destination, destination.State().brush);
    const ColorConversion convert = ConversionFor(destination, sourceDc, source && source->mono);
    if (destination.IsPaged()) {
        // A solid brush has the same colour everywhere, so one result per source pixel is enough.
        // Any other pattern changes from one device pixel to the next and needs the finer grid.
        const bool patternVaries =
            (RopUsesPattern(fore) || RopUsesPattern(back)) && !pattern.IsNull() && !pattern.IsSolid();
        PaintOnPaper(destination, d, s, patternVaries, [&](int x, int y, int sx, int sy, QRgb& ink) {
            int index = fore;
            if (mask) {
                // The mask is not stretched: one mask pixel belongs to one device pixel, counted
                // from the top left of the destination.
                const int mx = maskOrigin.x() + (x - d.x), my = maskOrigin.y() + (y - d.y);
                // Places outside the mask count as clear and use the background operation.
                const bool inside = mx >= 0 && my >= 0 && mx < mask->Width() && my < mask->Height();
                index = inside && mask->IndexAt(mx, my) ? fore : back;
            }
            QRgb p = 0, color = 0;
            int bit = 0;
            // Pattern and source are fetched only if the operation uses them. If a needed one has
            // no pixel here, the paper is left alone.
            if (RopUsesPattern(index) && !pattern.At(x, y, p))
                return false;
            if (RopUsesSource(index)) {
                if (!source || !source->At(sx, sy, color, bit))
                    return false;
                color = convert(color, bit);
            }
            // What lies on the page cannot be read back, so the operation is worked out once over
            // white and once over black, and InkOnPaper derives the ink from both. A plain copy
            // gives the same colour both times, as it does not depend on what is underneath.
            return InkOnPaper(Rop3(index, p, color, 0xFFFFFFFFu), Rop3(index, p, color, 0xFF000000u), ink);
        });
        return TRUE;
    }
    // The same choices as for paper, but the destination can be read here, so the operation gets
    // its real colour.
    ForEachMapped(destination, d, s, [&](int x, int y, int sx, int sy, QRgb before, QRgb& after) {
        int index = fore;
        if (mask) {
            const int mx = maskOrigin.x() + (x - d.x), my = maskOrigin.y() + (y - d.y);
            const bool inside = mx >= 0 && my >= 0 && mx < mask->Width() && my < mask->Height();
            index = inside && mask->IndexAt(mx, my) ? fore : back;
        }
        QRgb p = 0, color = 0;
        int bit = 0;
        if (RopUsesPattern(index) && !pattern.At(x, y, p))
            return false;
        if (RopUsesSource(index)) {
            if (!source || !source->At(sx, sy, color, bit))
                return false;
            color = convert(color, bit);
        }
        after = Rop3(index, p, color, before);
        return true;
    });
    return TRUE;
}

// Unstretched copies between two true-colour images, row by row.
bool FastCopy(DeviceContext& destination, const Extent& d, DeviceContext& source, const Extent& s, int index)
{
    // Returning false means nothing was drawn and the general path must do the work. One shared
    // image is refused because rows are read while others are being written. Testing Row32(0) on
    // both sides is what allows the loop to use row pointers without checking each.
    if (destination.IsPaged() || &destination == &source || destination.Image() == source.Image() ||
        d.w != s.w || d.h != s.h || d.mirrorX || d.mirrorY || s.mirrorX || s.mirrorY ||
        RopUsesPattern(index) || IsMonoTarget(destination) || IsMonoTarget(source) || !destination.Row32(0) ||
        !source.Row32(0))
        return false;
    DrawScope sourceScope(&source);
    GdiBitmap* bitmap =
        source.TargetKind() == DeviceContext::Target::Memory ? source.State().bitmap : nullptr;
    // Read directly here, so the source's limits have to be applied to the area itself; there are
    // no validity flags as in ReadSource.
    const QRect sourceBounds =
        bitmap ? QRect(0, 0, bitmap->Width(), bitmap->Height()) : source.VisibleRegion().boundingRect();
    // Added to a destination position, it gives the source position: from source x = 10 to
    // destination x = 100 the shift is -90.
    const QPoint shift(s.x - d.x, s.y - d.y);
    // The source's bounds are moved into destination coordinates. With that shift, source columns
    // 0 to 49 become 90 to 139, and destination pixels outside them are not touched.
    const QRegion area = QRegion(d.Rect() & sourceBounds.translated(-shift)) & destination.EffectiveClip();
    for (const QRect& r : area)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* to = destination.Row32(y) + r.left();
            const QRgb* from = source.Row32(y + shift.y()) + r.left() + shift.x();
            // SRCCOPY needs no arithmetic per pixel, only the alpha set to opaque.
            if (index == 0xCC) {
                for (int i = 0; i < r.width(); ++i)
                    to[i] = from[i] | 0xFF000000u;
            } else {
                // The pattern argument is a plain 0, as operations that use a pattern were turned
                // away above.
                for (int i = 0; i < r.width(); ++i)
                    to[i] = Rop3(index, 0, from[i], to[i]);
            }
        }
    return true;
}

BOOL Blit(HDC hdc, int x, int y, int width, int height, HDC sourceHdc, int xSource, int ySource,
          int widthSource, int heightSource, DWORD rop, HBITMAP maskHandle = nullptr, int xMask = 0,
          int yMask = 0)
{
    DeviceContext* destination = DcOf(hdc);
    if (!destination || !destination->CanDraw())
        return FALSE;
    const int index = static_cast<int>((rop >> 16) & 0xFF);
    const int backIndex = static_cast<int>((rop >> 24) & 0xFF);
    GdiBitmap* mask = maskHandle ? Lookup<GdiBitmap>(maskHandle) : nullptr;
    // A mask handle that is not a monochrome bitmap fails the call before anything is drawn.
    if (maskHandle && (!mask || !mask->IsMono()))
        return FALSE;
    // The source is looked up only if an operation reads it. Fills such as BLACKNESS therefore
    // work with a null source, while with a mask the background operation alone can make a source
    // necessary.
    const bool needsSource = RopUsesSource(index) || (mask && RopUsesSource(backIndex));
    DeviceContext* sourceDc = needsSource ? DcOf(sourceHdc) : nullptr;
    if (needsSource && (!sourceDc || !sourceDc->HasPixels()))
        return FALSE;
    DrawScope scope(destination);
    const Extent d = DeviceExtent(*destination, x, y, width, height);
    // Without a source the destination's own extent stands in, so the mapping is one to one, the
    // mirror flags cancel and the loops still run over every pixel.
    Extent s = d;
    // FastCopy takes a single operation for the whole area, so masked copies go the long way.
    if (sourceDc && !mask &&
        FastCopy(*destination, d, *sourceDc,
                 DeviceExtent(*sourceDc, xSource, ySource, widthSource, heightSource), index))
        return TRUE;
    std::optional<SourcePixels> source;
    if (sourceDc) {
        s = DeviceExtent(*sourceDc, xSource, ySource, widthSource, heightSource);
        // Read in full before Transfer writes, which keeps scrolling within one image correct.
        source = ReadSource(*sourceDc, s.Rect());
    } else {
        s.mirrorX = d.mirrorX;
        s.mirrorY = d.mirrorY;
    }
    return Transfer(*destination, d, sourceDc, source ? &*source : nullptr, s, rop, mask,
                    QPoint(xMask, yMask));
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !dc->CanDraw())
        return FALSE;
    const int index = static_cast<int>((rop >> 16) & 0xFF);
    // There is no source device context to read from here, so operations that need one are
    // refused.
    if (RopUsesSource(index))
        return FALSE;
    DrawScope scope(dc);
    // Negative extents are put in order first: x = 10 with width -4 covers 6 to 10. Direction does
    // not matter for a fill.
    const RECT logical{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width),
                       std::max(y, y + height)};
    FillRop3(*dc, dc->DeviceArea(logical) & dc->EffectiveClip(), PatternSource(*dc, dc->State().brush),
             index);
    return TRUE;
}

BOOL BitBlt(HDC hdc, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop)
{
    // The two sizes are equal in logical units only. If the device contexts map them to different
    // device sizes, the copy is still stretched.
    return Blit(hdc, x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL StretchBlt(HDC hdc, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                int widthSource, int heightSource, DWORD rop)
{
    return Blit(hdc, x, y, width, height, source, xSource, ySource, widthSource, heightSource, rop);
}

BOOL MaskBlt(HDC hdc, int x, int y, int width, int height, HDC source, int xSource, int ySource, HBITMAP mask,
             int xMask, int yMask, DWORD rop)
{
    // Without a mask there is no background operation, so its byte is dropped and the call acts as
    // BitBlt.
    if (!mask)
        return Blit(hdc, x, y, width, height, source, xSource, ySource, width, height, rop & 0x00FFFFFF);
    return Blit(hdc, x, y, width, height, source, xSource, ySource, width, height, rop, mask, xMask, yMask);
}

BOOL TransparentBlt(HDC hdc, int x, int y, int width, int height, HDC sourceHdc, int xSource, int ySource,
                    int widthSource, int heightSource, UINT transparent)
{
    DeviceContext* destination = DcOf(hdc);
    DeviceContext* sourceDc = DcOf(sourceHdc);
    // Negative sizes are refused, so mirroring can come only from the coordinate mapping of either
    // device context.
    if (!destination || !sourceDc || !destination->CanDraw() || !sourceDc->HasPixels() || width < 0 ||
        height < 0 || widthSource < 0 || heightSource < 0)
        return FALSE;
    DrawScope scope(destination);
    const Extent d = DeviceExtent(*destination, x, y, width, height);
    const Extent s = DeviceExtent(*sourceDc, xSource, ySource, widthSource, heightSource);
    const SourcePixels source = ReadSource(*sourceDc, s.Rect());
    // The key is compared with the source's colour before conversion and without alpha. After
    // conversion a monochrome source would already carry the destination's colours.
    const QRgb key = ToQRgb(transparent) & 0xFFFFFF;
    const ColorConversion convert = ConversionFor(*destination, sourceDc, source.mono);
    if (destination->IsPaged()) {
        // No brush takes part, so the source's grid is enough on paper.
        PaintOnPaper(*destination, d, s, false, [&](int, int, int sx, int sy, QRgb& ink) {
            QRgb color = 0;
            int bit = 0;
            if (!source.At(sx, sy, color, bit) || (color & 0xFFFFFF) == key)
                return false;
            ink = convert(color, bit) | 0xFF000000u;
            return true;
        });
        return TRUE;
    }
    ForEachMapped(*destination, d, s, [&](int, int, int sx, int sy, QRgb, QRgb& after) {
        QRgb color = 0;
        int bit = 0;
        if (!source.At(sx, sy, color, bit) || (color & 0xFFFFFF) == key)
            return false;
        after = convert(color, bit);
        return true;
    });
    return TRUE;
}

BOOL AlphaBlend(HDC hdc, int x, int y, int width, int height, HDC sourceHdc, int xSource, int ySource,
                int widthSource, int heightSource, BLENDFUNCTION blend)
{
    DeviceContext* destination = DcOf(hdc);
    DeviceContext* sourceDc = DcOf(sourceHdc);
    if (!destination || !sourceDc || !destination->CanDraw() || !sourceDc->HasPixels() || width < 0 ||
        height < 0 || widthSource < 0 || heightSource < 0 || blend.BlendOp != AC_SRC_OVER)
        return FALSE;
    const Extent s = DeviceExtent(*sourceDc, xSource, ySource, widthSource, heightSource);
    GdiBitmap* sourceBitmap =
        sourceDc->TargetKind() == DeviceContext::Target::Memory ? sourceDc->State().bitmap : nullptr;
    const QRect sourceBounds = sourceBitmap ? QRect(0, 0, sourceBitmap->Width(), sourceBitmap->Height())
                                            : sourceDc->VisibleRegion().boundingRect();
    // Unlike the other copies, which skip missing pixels, this one fails as a whole, and before
    // the destination is touched.
    if (!sourceBounds.contains(s.Rect()))
        return FALSE; // the platform refuses a source rectangle outside the source
    DrawScope scope(destination);
    const Extent d = DeviceExtent(*destination, x, y, width, height);
    const SourcePixels source = ReadSource(*sourceDc, s.Rect());
    // Stored alpha counts only if the caller asks for it and the source is a 32-bit memory bitmap.
    // Otherwise the constant alone decides.
    const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) && sourceBitmap && sourceBitmap->Depth() == 32;
    const int constant = blend.SourceConstantAlpha;
    if (destination->IsPaged()) {
        // The same blend as the painter's source-over: a colour and its coverage.
        PaintOnPaper(*destination, d, s, false, [&](int, int, int sx, int sy, QRgb& ink) {
            QRgb color = 0;
            int bit = 0;
            if (!source.At(sx, sy, color, bit))
                return false;
            if (!perPixel) {
                // The constant becomes the ink's alpha and the painter does the blending; a
                // constant of 0 leaves the paper untouched.
                ink = qRgba(qRed(color), qGreen(color), qBlue(color), constant);
                return constant > 0;
            }
            const int alpha = qAlpha(color);
            // Both alphas are multiplied and rounded: 128 and 128 give (16384 + 127) / 255 = 64.
            const int coverage = (alpha * constant + 127) / 255;
            // This also catches a pixel alpha of 0, by which the next step would divide.
            if (coverage == 0)
                return false;
            // The source's colours are premultiplied, while the ARGB32 picture expects them
            // straight. A channel of 64 with alpha 128 becomes (16320 + 64) / 128 = 128; the limit
            // of 255 holds for channels larger than their alpha.
            auto straight = [&](int c) { return std::min(255, (c * 255 + alpha / 2) / alpha); };
            ink = qRgba(straight(qRed(color)), straight(qGreen(color)), straight(qBlue(color)), coverage);
            return true;
        });
        return TRUE;
    }
    ForEachMapped(*destination, d, s, [&](int, int, int sx, int sy, QRgb before, QRgb& after) {
        QRgb color = 0;
        int bit = 0;
        if (!source.At(sx, sy, color, bit))
            return false;
        int channels[3] = {qRed(color), qGreen(color), qBlue(color)};
        const int under[3] = {qRed(before), qGreen(before), qBlue(before)};
        int out[3];
        if (perPixel) {
            // Premultiplied source: result = source * k + destination * (1 - alpha * k).
            const int alpha = (qAlpha(color) * constant + 127) / 255;
            // With constant 255, alpha 128, a channel of 64 over 200 gives 64 + (200 * 127 + 127)
            // / 255 = 164. The source is not multiplied by its alpha again, as it already contains
            // it; the limit catches channels larger than their alpha.
            for (int c = 0; c < 3; ++c) {
                const int s = (channels[c] * constant + 127) / 255;
                out[c] = std::min(255, s + (under[c] * (255 - alpha) + 127) / 255);
            }
        } else {
            // Straight colours are weighted by the constant and its complement: 100 over 200 with
            // constant 128 gives (12800 + 25400 + 127) / 255 = 150.
            for (int c = 0; c < 3; ++c)
                out[c] = (channels[c] * constant + under[c] * (255 - constant) + 127) / 255;
        }
        after = qRgb(out[0], out[1], out[2]);
        return true;
    });
    return TRUE;
}

BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode)
{
    DeviceContext* dc = DcOf(hdc);
    // Only the two rectangle modes are drawn; the triangle mode returns FALSE.
    if (!dc || !dc->CanDraw() || !vertices || !mesh ||
        (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V))
        return FALSE;
    DrawScope scope(dc);
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    const QRegion clip = dc->EffectiveClip();
    for (ULONG m = 0; m < meshCount; ++m) {
        // The indexes come from the caller and are checked before use. Rectangles earlier in the
        // mesh have been drawn by the time a bad index ends the call.
        if (rects[m].UpperLeft >= vertexCount || rects[m].LowerRight >= vertexCount)
            return FALSE;
        const TRIVERTEX& a = vertices[rects[m].UpperLeft];
        const TRIVERTEX& b = vertices[rects[m].LowerRight];
        // Measured from the first vertex to the second, so a second vertex further left or up sets
        // a mirror flag. The colours then still run from the first vertex to the second.
        const Extent e = DeviceExtent(*dc, a.x, a.y, b.x - a.x, b.y - a.y);
        const bool horizontal = mode == GRADIENT_FILL_RECT_H;
        const int steps = horizontal ? e.w : e.h;
        const bool reversed = horizontal ? e.mirrorX : e.mirrorY;
        if (dc->IsPaged()) {
            QPainter* painter = dc->Painter();
            if (!painter)
                return FALSE;
            // Vertex colours have 16 bits to a channel, with the visible 8 in the high byte:
            // 0xFF00 becomes 255.
            auto color = [](const TRIVERTEX& v) { return QColor(v.Red >> 8, v.Green >> 8, v.Blue >> 8); };
            const QRectF box(e.x, e.y, e.w, e.h);
            QLinearGradient gradient(box.topLeft(), horizontal ? box.topRight() : box.bottomLeft());
            // The gradient runs from left to right or top to bottom of the box, so a mirrored
            // rectangle swaps its end colours instead.
            gradient.setColorAt(0, color(reversed ? b : a));
            gradient.setColorAt(1, color(reversed ? a : b));
            painter->fillRect(box, gradient);
            continue;
        }
        for (const QRect& r : QRegion(e.Rect()) & clip)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    int t = horizontal ? x - e.x : y - e.y;
                    if (reversed)
                        t = steps - 1 - t;
                    // Dividing by steps - 1 gives the last pixel the second colour exactly: with 5
                    // steps, pixel 2 lies at 0.5. A single step would divide by zero and takes the
                    // first colour.
                    const double f = steps > 1 ? double(t) / (steps - 1) : 0.0;
                    auto mix = [&](COLOR16 p, COLOR16 q) {
                        // Halfway from 0 to 0xFF00 is 32640 / 256 = 127.5, rounded to 128. A
                        // channel of 0xFFFF rounds up to 256, which is why the results are limited
                        // to 255 below.
                        return static_cast<int>(std::lround(((p + (q - p) * f)) / 256.0));
                    };
                    dc->SetPixelAt(x, y,
                                   qRgb(std::min(255, mix(a.Red, b.Red)),
                                        std::min(255, mix(a.Green, b.Green)),
                                        std::min(255, mix(a.Blue, b.Blue))));
                }
    }
    return TRUE;
}

namespace {

// The pixels of a DIB as a source, rows turned top-down.
SourcePixels ReadDib(const DibLayout& layout, const void* bits, const QRect& rect)
{
    // `mono` stays false even for one-bit arrays: their pixels arrive as colours from the DIB's
    // own table and are not replaced by the text and background colours.
    SourcePixels source;
    source.rect = rect;
    const size_t n = static_cast<size_t>(std::max(0, rect.width())) * std::max(0, rect.height());
    source.colors.assign(n, 0);
    source.valid.assign(n, 0);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // The requested rectangle may reach past the picture; those pixels stay invalid and
            // the destination keeps its own there.
            if (x < 0 || y < 0 || x >= layout.width || y >= layout.height)
                continue;
            const size_t i = static_cast<size_t>(y - rect.top()) * rect.width() + (x - rect.left());
            // `y` counts from the top of the picture, the row from the start of the buffer: in a
            // bottom-up DIB of 10 rows, y = 0 is row 9.
            const int row = layout.topDown ? y : layout.height - 1 - y;
            source.colors[i] = DibPixel(layout, static_cast<const uchar*>(bits), x, row);
            source.valid[i] = 1;
        }
    return source;
}

} // namespace

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSource, int ySource, int widthSource,
                  int heightSource, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* dc = DcOf(hdc);
    const DibLayout layout = ReadLayout(info, usage, dc);
    if (!dc || !dc->CanDraw() || !bits || !layout.valid)
        return 0;
    DrawScope scope(dc);
    const Extent d = DeviceExtent(*dc, x, y, width, height);
    // The source is measured in DIB pixels, so it does not go through the device context's
    // mapping. In a bottom-up DIB of 100 rows, ySource 10 with a height of 20 starts at 100 - 10 -
    // 20 = 70 from the top.
    Extent s;
    s.x = xSource;
    s.w = widthSource;
    s.h = heightSource;
    // The source rectangle of a bottom-up DIB is measured from its bottom row.
    s.y = layout.topDown ? ySource : layout.height - ySource - heightSource;
    // Negative extents are turned round as in DeviceExtent, so that the rectangle to be read is in
    // order and only the flag records the direction.
    if (s.w < 0) {
        s.x += s.w;
        s.w = -s.w;
        s.mirrorX = true;
    }
    if (s.h < 0) {
        s.y += s.h;
        s.h = -s.h;
        s.mirrorY = true;
    }
    const SourcePixels source = ReadDib(layout, bits, s.Rect());
    // With no source device context, white serves as the background when the target is monochrome.
    // Operations that do not read the source simply ignore the array.
    Transfer(*dc, d, nullptr, &source, s, rop, nullptr, {});
    return height < 0 ? -height : height;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xSource, int ySource,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    DeviceContext* dc = DcOf(hdc);
    DibLayout layout = ReadLayout(info, usage, dc);
    if (!dc || !dc->CanDraw() || !bits || !layout.valid)
        return 0;
    // The buffer holds only the scan lines from startScan on; make a source of the whole picture.
    const int fullHeight = layout.height;
    // Scan lines that were not supplied stay invalid, so a picture delivered in bands draws only
    // the present band and leaves the rest of the destination alone.
    SourcePixels source;
    source.rect = QRect(0, 0, layout.width, fullHeight);
    source.colors.assign(static_cast<size_t>(layout.width) * fullHeight, 0);
    source.valid.assign(source.colors.size(), 0);
    for (UINT line = 0; line < scanLines; ++line) {
        // `scan` is the line's place in the whole picture, `line` its place in the buffer. With
        // 100 rows, bottom-up and startScan 20, buffer row 0 goes to row 79 from the top.
        const int scan = static_cast<int>(startScan + line);
        if (scan >= fullHeight)
            break;
        const int top = layout.topDown ? scan : fullHeight - 1 - scan;
        for (int px = 0; px < layout.width; ++px) {
            const size_t i = static_cast<size_t>(top) * layout.width + px;
            source.colors[i] = DibPixel(layout, static_cast<const uchar*>(bits), px, static_cast<int>(line));
            source.valid[i] = 1;
        }
    }
    DrawScope scope(dc);
    const Extent d = DeviceExtent(*dc, x, y, static_cast<int>(width), static_cast<int>(height));
    Extent s;
    s.x = xSource;
    // Taking the size from the device extent makes the copy one DIB pixel to one device pixel, so
    // nothing is stretched.
    s.w = d.w;
    s.h = d.h;
    // ySource counts from the lower edge of a bottom-up picture: with 100 rows, ySource 0 and
    // height 30, the part shown starts at row 70.
    s.y = layout.topDown ? ySource : fullHeight - ySource - static_cast<int>(height);
    Transfer(*dc, d, nullptr, &source, s, SRCCOPY, nullptr, {});
    return static_cast<int>(scanLines);
}
