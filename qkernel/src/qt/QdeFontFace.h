#pragma once
// One loaded font face, shared by every CQdeFont of that family, weight and slant: Qt finds the font
// among the installed ones and hands over its tables; HarfBuzz shapes, measures, reads the MATH table
// and gives the outlines. The tables are copied at once, so a face keeps no Qt font object and may
// outlive the GUI application. All numbers here are in font units (y up, as the font has them).

#include "QdeGlyphMasks.h"

#include <QByteArray>
#include <QPainterPath>

#include <hb.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qde {

class QdeFontFace
{
public:
    ~QdeFontFace();
    QdeFontFace(const QdeFontFace&) = delete;
    QdeFontFace& operator=(const QdeFontFace&) = delete;

    // The face for a family (with fallback), weight and slant; null when no font can be loaded.
    static std::shared_ptr<QdeFontFace> Get(const std::wstring& family, int weight, bool italic);
    // Drops the cache; faces still held by fonts stay alive.
    static void ClearCache();

    hb_font_t* Font() const { return m_font; }
    hb_face_t* Face() const { return m_face; }
    unsigned Upem() const { return m_upem; }
    const std::wstring& Family() const { return m_family; }
    int Weight() const { return m_weight; }
    bool Italic() const { return m_italic; }
    bool HasMath() const { return m_hasMath; }
    // Outline of a glyph in font units with y downwards, ready to be scaled onto the page.
    QPainterPath Outline(unsigned glyph) const;

    // A shaped glyph in font units. Shaping results and glyph extents are remembered: formulas shape
    // the same short texts over and over, and the extents of an outline font's glyph are worked out
    // from its outline.
    struct ShapedGlyph
    {
        unsigned id;
        unsigned cluster;
        int dx; // offset from the pen, y up
        int dy;
        int advance;
        bool inked; // false for a blank glyph
        hb_glyph_extents_t extents;
    };
    // Hands the glyphs remembered for the key to use (under the cache's lock); false when the text
    // with these features has not been shaped yet.
    template <class Use> bool FindShape(const std::wstring& key, Use&& use) const
    {
        std::lock_guard<std::mutex> lock(m_shapeMutex);
        const auto it = m_shapes.find(key);
        if (it == m_shapes.end())
            return false;
        use(it->second);
        return true;
    }
    void RememberShape(const std::wstring& key, const std::vector<ShapedGlyph>& glyphs) const;
    bool Extents(unsigned glyph, hb_glyph_extents_t& extents) const;
    // The glyph rasterised at a device size and quarter-pixel position (see QdeGlyphMasks).
    QdeGlyphMasks::Mask GlyphMask(unsigned glyph, double sx, double sy, int qx, int qy, COLORREF color) const;

private:
    QdeFontFace() = default;
    static hb_blob_t* ReferenceTable(hb_face_t* face, hb_tag_t tag, void* user);

    std::unordered_map<hb_tag_t, QByteArray> m_tables;
    hb_face_t* m_face = nullptr;
    hb_font_t* m_font = nullptr;
    unsigned m_upem = 1000;
    std::wstring m_family;
    int m_weight = 400;
    bool m_italic = false;
    bool m_hasMath = false;
    mutable std::mutex m_outlineMutex;
    mutable std::unordered_map<unsigned, QPainterPath> m_outlines;
    mutable std::mutex m_shapeMutex;
    mutable std::unordered_map<std::wstring, std::vector<ShapedGlyph>> m_shapes;
    mutable std::unordered_map<unsigned, std::pair<bool, hb_glyph_extents_t>> m_extents;
    mutable std::mutex m_maskMutex;
    mutable QdeGlyphMasks m_masks;
};

} // namespace qde
