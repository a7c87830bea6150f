/*
 * Turns glyph outlines into small ready-coloured images and hands back the same image when the
 * same key is asked for again. A lookup hashes the whole key; on a miss the outline is fetched,
 * scaled to device pixels, shifted by its quarter-pixel position and filled. Nothing here takes a
 * lock, so callers sharing one object must hold their own.
 */
#include "QdeGlyphMasks.h"

#include <QColor>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <functional>

namespace qde {

namespace {

// A cache that grows past this is emptied: a page of text uses a few hundred masks of a face.
constexpr size_t kMaxMasks = 2048;

size_t Mix(size_t h, size_t v)
{
    return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

size_t Bits(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return static_cast<size_t>(u);
}

} // namespace

size_t QdeGlyphMasks::Hash::operator()(const Key& k) const
{
    size_t h = std::hash<unsigned>()(k.id);
    h = Mix(h, Bits(k.sx));
    h = Mix(h, Bits(k.sy));
    // With quarters from 0 to 3 each pair gets its own number: qx 2 and qy 3 give 11.
    h = Mix(h, static_cast<size_t>(k.qx * 4 + k.qy));
    return Mix(h, k.color);
}

// The reference holds only until the cache is emptied, which a later call may do, so copy the mask
// before asking again.
const QdeGlyphMasks::Mask& QdeGlyphMasks::Get(unsigned id, double sx, double sy, int qx, int qy,
                                              COLORREF color, const std::function<QPainterPath()>& outline)
{
    const Key key{id, sx, sy, qx, qy, color};
    if (auto it = m_masks.find(key); it != m_masks.end())
        return it->second;
    if (m_masks.size() >= kMaxMasks)
        m_masks.clear();
    Mask mask;
    const QPainterPath path = QTransform(sx, 0, 0, sy, qx / 4.0, qy / 4.0).map(outline());
    const QRectF box = path.boundingRect();
    // A blank glyph is stored too, with a null image, so its outline is not fetched again.
    if (!path.isEmpty() && box.width() > 0 && box.height() > 0) {
        // A pixel of room round the ink for the antialiased edge.
        const int left = static_cast<int>(std::floor(box.left())) - 1;
        // A box from 0.25 to 7.5 runs from -1 to 9, ten pixels.
        const int top = static_cast<int>(std::floor(box.top())) - 1;
        const int right = static_cast<int>(std::ceil(box.right())) + 1;
        const int bottom = static_cast<int>(std::ceil(box.bottom())) + 1;
        mask.image = QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
        mask.image.fill(Qt::transparent);
        mask.offset = QPoint(left, top);
        QPainter p(&mask.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-left, -top);
        p.fillPath(path, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    }
    return m_masks.emplace(key, std::move(mask)).first->second;
}

} // namespace qde
