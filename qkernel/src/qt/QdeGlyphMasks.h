#pragma once
// Glyphs rasterised once and then copied: a long run of text repeats few glyphs, and filling each
// outline anew costs far more than copying its pixels. A glyph is kept per device size, colour and
// quarter-pixel position, so that the copies look as the filled outlines would. Each font face keeps
// the masks of its glyphs.

#include <QImage>
#include <QPainterPath>
#include <QPoint>

#include <platform/wintypes.h>

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace qde {

class QdeGlyphMasks
{
public:
    struct Mask
    {
        QImage image;  // premultiplied, in the glyph's colour; null for a blank glyph
        QPoint offset; // of the image's top left from the whole pixel the glyph's origin falls in
    };

    // The glyph `id` scaled by sx and sy device pixels per font unit, its origin qx and qy quarters of
    // a pixel into its pixel; outline gives the glyph's outline (font units, y down) when the mask
    // has to be made.
    const Mask& Get(unsigned id, double sx, double sy, int qx, int qy, COLORREF color,
                    const std::function<QPainterPath()>& outline);

private:
    struct Key
    {
        unsigned id;
        double sx, sy;
        int qx, qy;
        COLORREF color;
        bool operator==(const Key&) const = default;
    };
    struct Hash
    {
        size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, Mask, Hash> m_masks;
};

} // namespace qde
