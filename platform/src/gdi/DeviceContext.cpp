/*
 * Keeps the drawing state of one context and applies it to a target: a selected bitmap, a window
 * image or a printed page. Logical points pass through the world and page transforms to device
 * pixels, which the origin and an optional vertical flip then turn into image pixels. A painter
 * may be shared by several contexts on one image, so Painter() sets it up again on each call.
 * Selected objects carry a use count for each state that holds them, current or saved, so Select,
 * Save and Restore must keep their additions and removals in balance. Any change to the clip must
 * be followed by ClipChanged().
 */
#include "DeviceContext.h"

#include "GdiBitmap.h"
#include "GdiBrush.h"
#include "GdiFont.h"
#include "GdiPalette.h"
#include "GdiPen.h"
#include "StockObjects.h"

#include <platform/gdiobjects.h>

#include <QPolygon>

#include <cmath>
#include <cstdlib>

namespace platform::gdi {

DeviceContext* DcOf(HDC hdc)
{
    return Lookup<DeviceContext>(hdc);
}

DeviceContext::DeviceContext(Target target)
    : GdiObject(target == Target::Memory ? ObjectKind::MemoryDc : ObjectKind::Dc), m_target(target)
{
    // Starting from stock objects gives drawing code a pen, brush, font and palette before
    // anything has been selected.
    m_state.pen = static_cast<GdiPen*>(StockObject(BLACK_PEN));
    m_state.brush = static_cast<GdiBrush*>(StockObject(WHITE_BRUSH));
    m_state.font = static_cast<GdiFont*>(StockObject(SYSTEM_FONT));
    m_state.palette = static_cast<GdiPalette*>(StockObject(DEFAULT_PALETTE));
    // A memory context has no image of its own, so it starts with a default bitmap and paints on
    // that until another is selected.
    if (m_target == Target::Memory) {
        m_ownDefaultBitmap = NewDefaultBitmap();
        m_state.bitmap = m_ownDefaultBitmap;
        m_state.bitmap->selectedInto = this;
        Attach(&m_state.bitmap->Surface(), {}, QRegion(m_state.bitmap->Surface().rect()), false);
    }
    // Comes last so that the default bitmap is counted along with the stock objects.
    Retain(m_state);
}

DeviceContext::~DeviceContext()
{
    // The painter must let go of the surface first, because releasing the states below can end the
    // life of the bitmap that owns it.
    Detach();
    if (m_state.bitmap && m_state.bitmap->selectedInto == this)
        m_state.bitmap->selectedInto = nullptr;
    // Each saved state holds its own counts, so all of them are given back before the current
    // state's.
    for (const DcState& saved : m_saved)
        ReleaseState(saved);
    ReleaseState(m_state);
    // The default bitmap is destroyed only once nothing uses it: it may still be counted by a
    // state or marked as selected into another context.
    if (m_ownDefaultBitmap && !m_ownDefaultBitmap->IsSelected() &&
        m_ownDefaultBitmap->selectedInto == nullptr)
        DestroyObject(m_ownDefaultBitmap, true);
}

// Counts one use of each object in the state. A pen held by the current state and by two saved
// ones is counted three times, so it stays in use until the last of them is released. Each call
// needs one matching ReleaseState.
void DeviceContext::Retain(const DcState& state)
{
    for (GdiObject* object : {static_cast<GdiObject*>(state.pen), static_cast<GdiObject*>(state.brush),
                              static_cast<GdiObject*>(state.font), static_cast<GdiObject*>(state.bitmap),
                              static_cast<GdiObject*>(state.palette)})
        if (object)
            object->AddSelection();
}

void DeviceContext::ReleaseState(const DcState& state)
{
    for (GdiObject* object : {static_cast<GdiObject*>(state.pen), static_cast<GdiObject*>(state.brush),
                              static_cast<GdiObject*>(state.font), static_cast<GdiObject*>(state.bitmap),
                              static_cast<GdiObject*>(state.palette)})
        if (object)
            object->RemoveSelection();
}

void DeviceContext::Attach(QImage* image, QPoint origin, const QRegion& limit, bool flipped)
{
    // Gives back the previous image's painter before the fields that describe that image are
    // overwritten.
    Detach();
    m_image = image;
    m_origin = origin;
    m_limit = limit;
    m_flipped = flipped;
    // The cached clip depends on the origin, limit and image, so it is dropped once they are all
    // set.
    ClipChanged();
    // A null image keeps its pointer but gets no painter, so Painter() returns null for it.
    if (m_image && !m_image->isNull())
        m_shared = SharedPainter::Acquire(m_image);
}

void DeviceContext::AttachPagePainter(QPainter* painter)
{
    m_pagePainter = painter;
    // A new page's painter has not had the clip applied, so the next Painter() call must set it.
    ClipChanged();
}

void DeviceContext::Detach()
{
    m_pagePainter = nullptr;
    // Other contexts may go on using the shared painter, so it must not keep a pointer to this
    // one. This has to happen before the release, after which the painter may be gone.
    if (m_shared && m_shared->preparedBy == this)
        m_shared->preparedBy = nullptr;
    SharedPainter::Release(m_shared);
    m_shared = nullptr;
    m_image = nullptr;
    m_clipCache.reset();
}

// Swaps the object into the slot for its kind and returns the one it replaces. Null means the
// selection was refused and the state is unchanged; that happens for an unsupported kind, or for a
// bitmap that this context cannot take.
GdiObject* DeviceContext::Select(GdiObject* object)
{
    GdiObject* previous = nullptr;
    switch (object->Kind()) {
    case ObjectKind::Pen:
    case ObjectKind::ExtPen:
        previous = m_state.pen;
        m_state.pen = static_cast<GdiPen*>(object);
        break;
    case ObjectKind::Brush:
        previous = m_state.brush;
        m_state.brush = static_cast<GdiBrush*>(object);
        break;
    case ObjectKind::Font:
        previous = m_state.font;
        m_state.font = static_cast<GdiFont*>(object);
        break;
    case ObjectKind::Palette:
        previous = m_state.palette;
        m_state.palette = static_cast<GdiPalette*>(object);
        break;
    case ObjectKind::Bitmap: {
        auto* bitmap = static_cast<GdiBitmap*>(object);
        if (m_target != Target::Memory)
            return nullptr;
        // A bitmap belongs to at most one context at a time. Selecting the one already held here
        // is allowed and simply attaches it again.
        if (bitmap->selectedInto && bitmap->selectedInto != this)
            return nullptr;
        previous = m_state.bitmap;
        if (m_state.bitmap)
            m_state.bitmap->selectedInto = nullptr;
        m_state.bitmap = bitmap;
        bitmap->selectedInto = this;
        bitmap->SyncIn();
        // Attach also detaches the old bitmap's surface, which must happen before the old bitmap
        // loses its selection below.
        Attach(&bitmap->Surface(), {}, QRegion(bitmap->Surface().rect()), bitmap->SurfaceFlipped());
        break;
    }
    default:
        return nullptr;
    }
    // Added before the old one is removed, so that selecting the same object again never brings
    // its count to zero in between.
    object->AddSelection();
    if (previous)
        previous->RemoveSelection();
    return previous;
}

// Returns the new depth, which is also the positive level that Restore takes to come back to this
// state: the first save gives 1, the second 2.
int DeviceContext::Save()
{
    m_saved.push_back(m_state);
    Retain(m_state);
    return static_cast<int>(m_saved.size());
}

// A positive level names a saved state counted from the oldest, a negative one counts back from
// the newest. With three states saved, -1 gives target 3 and -3 gives target 1. Level 0 or a level
// outside the stack fails and changes nothing. The target and all states above it are dropped:
// restoring 2 of 3 leaves one saved.
bool DeviceContext::Restore(int level)
{
    const int depth = static_cast<int>(m_saved.size());
    const int target = level > 0 ? level : depth + level + 1;
    if (level == 0 || target < 1 || target > depth)
        return false;
    DcState restored = m_saved[target - 1];
    // Taken before anything is released, since objects shared with the dropped states could
    // otherwise reach a count of zero and be lost.
    Retain(restored);
    GdiBitmap* oldBitmap = m_state.bitmap;
    const bool bitmapChanges = m_target == Target::Memory && restored.bitmap != oldBitmap;
    // Let go of the old bitmap's image before releasing it: a bitmap deleted while selected dies here.
    if (bitmapChanges) {
        Detach();
        if (oldBitmap && oldBitmap->selectedInto == this)
            oldBitmap->selectedInto = nullptr;
    }
    ReleaseState(m_state);
    // Includes the target's own entry, whose counts are now replaced by those retained for the
    // restored copy.
    for (int i = depth - 1; i >= target - 1; --i)
        ReleaseState(m_saved[i]);
    m_saved.resize(target - 1);
    m_state = restored;
    if (bitmapChanges && m_state.bitmap) {
        m_state.bitmap->selectedInto = this;
        m_state.bitmap->SyncIn();
        Attach(&m_state.bitmap->Surface(), {}, QRegion(m_state.bitmap->Surface().rect()),
               m_state.bitmap->SurfaceFlipped());
    }
    // The restored clip may differ even when the bitmap stays the same and nothing was attached
    // again.
    ClipChanged();
    return true;
}

QSize DeviceContext::DeviceSize() const
{
    if (m_target == Target::Paged)
        return m_page.printable.size();
    if (!m_image)
        return {};
    if (m_target == Target::Memory)
        return m_image->size();
    // A surface may be only part of a larger image, so its size is that of the limit: 200 by 100
    // for such a limit in an 800 by 600 image.
    return m_limit.boundingRect().size();
}

// Puts the shared painter into a known state, so that nothing left by earlier drawing leaks into
// the next call. The clip is rebuilt only when it has changed or another context used the painter
// last. Needs an active m_shared.
void DeviceContext::PreparePainter()
{
    QPainter& painter = m_shared->Painter();
    if (m_shared->preparedBy != this)
        m_painterDirty = true;
    m_shared->preparedBy = this;
    // The clip region below is in image pixels, so it must be set while the transform is the
    // identity.
    painter.resetTransform();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::NoPen);
    if (m_painterDirty) {
        const QRegion device = EffectiveClip();
        QRegion image;
        for (const QRect& r : device) {
            // Mirrors the rectangle as a whole. With height 100, origin 0 and a rectangle at y 10
            // that is 20 high, the top is 100 - 30 = 70, which covers rows 70 to 89.
            const int top =
                m_flipped ? m_image->height() - (r.y() + m_origin.y() + r.height()) : r.y() + m_origin.y();
            image += QRect(r.x() + m_origin.x(), top, r.width(), r.height());
        }
        painter.setClipRegion(image);
        m_painterDirty = false;
    }
    QTransform base;
    if (m_flipped)
        base = QTransform(1, 0, 0, -1, 0, m_image->height());
    // QTransform::translate acts before what the matrix already holds, so the origin is added
    // first and the flip follows: with height 100 and origin 5, device y 10 becomes 15 and then
    // 85.
    base.translate(m_origin.x(), m_origin.y());
    painter.setTransform(base);
}

void DeviceContext::PreparePagePainter()
{
    QPainter& painter = *m_pagePainter;
    painter.resetTransform();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
    // Bitmaps go onto paper as they are, not through a lossy compression.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::NoPen);
    if (m_painterDirty) {
        // The painter's own coordinates are already the device's: (0,0) at the printable area.
        if (m_state.clip)
            painter.setClipRegion(EffectiveClip());
        else
            painter.setClipRect(QRect(QPoint(0, 0), m_page.printable.size()));
        m_painterDirty = false;
    }
}

// Returns the painter ready for device coordinates, or null when there is nothing to draw on. Each
// call clears pen, brush, opacity and transform, so callers set theirs afterwards and must not
// call it again halfway through a drawing.
QPainter* DeviceContext::Painter()
{
    if (m_target == Target::Paged) {
        if (!m_pagePainter || !m_pagePainter->isActive())
            return nullptr;
        PreparePagePainter();
        return m_pagePainter;
    }
    if (!m_shared || !m_shared->IsActive())
        return nullptr;
    PreparePainter();
    return &m_shared->Painter();
}

// Maps as (logical - windowOrg) * scale + viewportOrg, with the origins folded into the offset.
// With extents 100 to 96, windowOrg 50 and viewportOrg 10, the offset is 10 - 48 = -38, so x 150
// becomes 144 - 38 = 106. Both window extents must be non-zero.
QTransform DeviceContext::PageTransform() const
{
    const double sx = double(m_state.viewportExt.width()) / m_state.windowExt.width();
    const double sy = double(m_state.viewportExt.height()) / m_state.windowExt.height();
    return QTransform(sx, 0, 0, sy, m_state.viewportOrg.x() - m_state.windowOrg.x() * sx,
                      m_state.viewportOrg.y() - m_state.windowOrg.y() * sy);
}

QPoint DeviceContext::ToDevice(QPoint logical) const
{
    const QPointF p = ToDeviceF(QPointF(logical));
    return QPoint(qRound(p.x()), qRound(p.y()));
}

QPointF DeviceContext::ToDeviceF(QPointF logical) const
{
    return LogicalToDevice().map(logical);
}

QPoint DeviceContext::ToLogical(QPoint device) const
{
    bool invertible = false;
    // QTransform returns the identity for a matrix that cannot be inverted, so the point then
    // comes back unchanged.
    const QTransform inverse = LogicalToDevice().inverted(&invertible);
    const QPointF p = inverse.map(QPointF(device));
    return QPoint(qRound(p.x()), qRound(p.y()));
}

bool DeviceContext::AxisAligned() const
{
    // Scales, mirrors and quarter turns keep rectangles rectangles.
    const QTransform t = LogicalToDevice();
    // The comparison with zero is exact, so even a tiny remainder of rotation makes callers treat
    // the shape as a polygon.
    return (t.m12() == 0 && t.m21() == 0) || (t.m11() == 0 && t.m22() == 0);
}

bool DeviceContext::ToDeviceRect(const RECT& logical, QRect& device) const
{
    if (!AxisAligned())
        return false;
    const QPoint a = ToDevice(QPoint(logical.left, logical.top));
    const QPoint b = ToDevice(QPoint(logical.right, logical.bottom));
    // A mirrored axis swaps the corners, hence min and max. QRect's bottom-right corner is
    // inclusive, hence the -1: y from 0 to 20 at scale -1 gives rows -20 to -1, still 20 high. An
    // empty logical rectangle gives an invalid QRect, yet the result is true.
    device = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                   QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
    return true;
}

QRegion DeviceContext::DeviceArea(const RECT& logical) const
{
    QRect device;
    if (ToDeviceRect(logical, device))
        return device.isValid() ? QRegion(device) : QRegion();
    const QRectF box =
        QRectF(QPointF(logical.left, logical.top), QPointF(logical.right, logical.bottom)).normalized();
    return QRegion(LogicalToDevice().map(QPolygonF(box)).toPolygon());
}

void DeviceContext::ResetExtentsForMode()
{
    const int dpi = LogPixels();
    // Maps one inch of logical units to one inch of pixels, with y growing upwards. For
    // MM_LOENGLISH at 96 dpi, logical y 100 lands at device -96.
    auto metric = [&](int unitsPerInch) {
        m_state.windowExt = QSize(unitsPerInch, unitsPerInch);
        m_state.viewportExt = QSize(dpi, -dpi);
    };
    switch (m_state.mapMode) {
    case MM_TEXT:
        m_state.windowExt = QSize(1, 1);
        m_state.viewportExt = QSize(1, 1);
        break;
    case MM_LOMETRIC:
        metric(254);
        break;
    case MM_HIMETRIC:
        metric(2540);
        break;
    case MM_LOENGLISH:
        metric(100);
        break;
    case MM_HIENGLISH:
        metric(1000);
        break;
    case MM_TWIPS:
        metric(1440);
        break;
    case MM_ISOTROPIC:
        ApplyIsotropic();
        break;
    // Other modes keep the extents already set.
    default:
        break;
    }
}

// Makes both axes use the same scale by shrinking the viewport on the axis with the larger one.
// Window 100 by 100 with viewport 200 by 50 has scales 2 and 0.5, so the width becomes 50. The
// sign is kept, which preserves mirroring, and the size stays at least 1 so that the axis does not
// collapse.
void DeviceContext::ApplyIsotropic()
{
    if (m_state.mapMode != MM_ISOTROPIC)
        return;
    const double wx = std::abs(double(m_state.windowExt.width()));
    const double wy = std::abs(double(m_state.windowExt.height()));
    const double vx = std::abs(double(m_state.viewportExt.width()));
    const double vy = std::abs(double(m_state.viewportExt.height()));
    const double xs = vx / wx, ys = vy / wy;
    if (xs < ys) {
        const int sign = m_state.viewportExt.height() < 0 ? -1 : 1;
        m_state.viewportExt.setHeight(sign * std::max(1, int(std::lround(wy * xs))));
    } else if (ys < xs) {
        const int sign = m_state.viewportExt.width() < 0 ? -1 : 1;
        m_state.viewportExt.setWidth(sign * std::max(1, int(std::lround(wx * ys))));
    }
}

QRegion DeviceContext::VisibleRegion() const
{
    if (m_target == Target::Paged)
        return QRegion(QRect(QPoint(0, 0), m_page.printable.size()));
    if (!m_image)
        return {};
    // The limit is in image pixels; moving it by the negative origin makes it start where the
    // device does. Origin (30,20) with a limit at (30,20) gives a region at (0,0).
    return (m_limit & QRegion(m_image->rect())).translated(-m_origin);
}

QRegion DeviceContext::EffectiveClip() const
{
    // Built on first use and kept until ClipChanged(). Code that alters the clip through State()
    // must call that, or both this region and the painter's clip stay out of date.
    if (!m_clipCache) {
        QRegion visible = VisibleRegion();
        if (m_state.clip)
            visible &= *m_state.clip;
        m_clipCache = visible;
    }
    return *m_clipCache;
}

// The pointer is already moved to device x 0, so callers index it with device x. On null they need
// another way in, such as PixelAt and SetPixelAt.
QRgb* DeviceContext::Row32(int y)
{
    const QImage::Format format = m_image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    const int iy = m_flipped ? m_image->height() - 1 - (y + m_origin.y()) : y + m_origin.y();
    // scanLine() would make QImage copy its data if it were shared, and writes would then miss the
    // buffer others see; constScanLine() never copies.
    return reinterpret_cast<QRgb*>(const_cast<uchar*>(m_image->constScanLine(iy))) + m_origin.x();
}

QRgb DeviceContext::PixelAt(int x, int y) const
{
    const int ix = x + m_origin.x();
    const int iy = m_flipped ? m_image->height() - 1 - (y + m_origin.y()) : y + m_origin.y();
    const uchar* row = m_image->constScanLine(iy);
    switch (m_image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // The alpha byte is forced to opaque, so colours compare equal whatever the image holds
        // there.
        return reinterpret_cast<const QRgb*>(row)[ix] | 0xFF000000u;
    case QImage::Format_BGR888:
        return qRgb(row[ix * 3 + 2], row[ix * 3 + 1], row[ix * 3]);
    default:
        return m_image->pixel(ix, iy) | 0xFF000000u;
    }
}

void DeviceContext::SetPixelAt(int x, int y, QRgb color)
{
    const int ix = x + m_origin.x();
    const int iy = m_flipped ? m_image->height() - 1 - (y + m_origin.y()) : y + m_origin.y();
    uchar* row = const_cast<uchar*>(m_image->constScanLine(iy));
    switch (m_image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        reinterpret_cast<QRgb*>(row)[ix] = color | 0xFF000000u;
        break;
    case QImage::Format_BGR888:
        row[ix * 3] = static_cast<uchar>(qBlue(color));
        row[ix * 3 + 1] = static_cast<uchar>(qGreen(color));
        row[ix * 3 + 2] = static_cast<uchar>(qRed(color));
        break;
    case QImage::Format_RGB555: {
        // Keeps the top five bits of each channel: (200,100,50) becomes 25, 12 and 6, packed as
        // 0x6586.
        const uint16_t v = static_cast<uint16_t>(((qRed(color) >> 3) << 10) | ((qGreen(color) >> 3) << 5) |
                                                 (qBlue(color) >> 3));
        reinterpret_cast<uint16_t*>(row)[ix] = v;
        break;
    }
    case QImage::Format_RGB16: {
        // Green has six bits here, so the same (200,100,50) becomes 25, 25 and 6, packed as
        // 0xCB26.
        const uint16_t v = static_cast<uint16_t>(((qRed(color) >> 3) << 11) | ((qGreen(color) >> 2) << 5) |
                                                 (qBlue(color) >> 3));
        reinterpret_cast<uint16_t*>(row)[ix] = v;
        break;
    }
    default:
        m_image->setPixel(ix, iy, color);
        break;
    }
}

// Calls may nest, and only the outermost pair synchronises, so a drawing call built from others
// copies the bitmap once. The depth is counted for all targets, which keeps the pairs balanced.
// The selected bitmap should stay the same between the two calls, as EndDraw writes back whichever
// is selected then.
void DeviceContext::BeginDraw()
{
    if (drawDepth++ == 0 && m_target == Target::Memory && m_state.bitmap && !m_state.bitmap->PaintedInPlace())
        m_state.bitmap->SyncIn();
}

void DeviceContext::EndDraw()
{
    if (--drawDepth == 0 && m_target == Target::Memory && m_state.bitmap && !m_state.bitmap->PaintedInPlace())
        m_state.bitmap->SyncOut();
}

} // namespace platform::gdi
