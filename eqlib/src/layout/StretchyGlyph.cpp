/*
 * Covers a requested length by trying the cheapest answer first: the glyph itself, then the font's
 * variants, then an assembly of parts, and last the final variant or the plain glyph. Lengths are
 * compared by ink height vertically and by advance horizontally. Whichever way is taken, the
 * result holds part origins and extents around one common origin, so callers draw and place it the
 * same way.
 */
#include "layout/StretchyGlyph.h"

#include <algorithm>
#include <cmath>

namespace eqlayout {

namespace {

StretchedGlyph Single(const CQdeFont& font, unsigned glyph)
{
    StretchedGlyph s;
    const RectQde ink = font.GetGlyphInkBox(glyph);
    s.parts.push_back({glyph, 0, 0});
    s.left = ink.left;
    s.right = ink.right;
    s.top = ink.top;
    s.bottom = ink.bottom;
    s.advance = font.GetGlyphAdvance(glyph);
    s.italic = font.GetItalicCorrection(glyph);
    return s;
}

double Extent(const CQdeFont& font, unsigned glyph, QdeStretch d)
{
    const RectQde ink = font.GetGlyphInkBox(glyph);
    return d == QdeStretch::Vertical ? ink.bottom - ink.top : font.GetGlyphAdvance(glyph);
}

bool Assemble(const CQdeFont& font, const QdeGlyphAssembly& a, QdeStretch d, double length,
              StretchedGlyph& out)
{
    if (a.parts.empty())
        return false;
    const double minOverlap = font.GetMinConnectorOverlap(d);
    double fixed = 0, ext = 0;
    int nFixed = 0, nExt = 0;
    for (const QdeGlyphPart& p : a.parts) {
        if (p.extender) {
            ext += p.fullAdvance;
            ++nExt;
        } else {
            fixed += p.fullAdvance;
            ++nFixed;
        }
    }
    // Smallest repeat count whose length, with the least overlap, reaches the target.
    int repeat = 0;
    // Neighbours share an overlap, so n parts lose n - 1 of them. With two fixed parts totalling
    // 20, one extender of 10 and overlap 2, the lengths for 0, 1 and 2 repeats are 18, 26 and 34,
    // so a target of 30 takes 2.
    auto maxLength = [&](int r) { return fixed + r * ext - (nFixed + r * nExt - 1) * minOverlap; };
    // An extender that adds almost nothing beyond its overlap would never reach the target, so it
    // is not repeated; the cap bounds the loop for huge targets.
    if (nExt > 0 && ext - nExt * minOverlap > 0.01) {
        while (maxLength(repeat) < length && repeat < 500)
            ++repeat;
    }
    std::vector<const QdeGlyphPart*> seq;
    for (const QdeGlyphPart& p : a.parts) {
        if (p.extender)
            for (int i = 0; i < repeat; ++i)
                seq.push_back(&p);
        else
            seq.push_back(&p);
    }
    // An assembly of extenders alone can end up with no parts when none is repeated.
    if (seq.empty())
        return false;
    double total = 0;
    for (const QdeGlyphPart* p : seq)
        total += p->fullAdvance;
    const size_t joints = seq.size() - 1;
    // The surplus is spread evenly over the joints: 40 of parts for a target of 30 with 3 joints
    // gives about 3.33 each. A single part has no joint to divide by.
    double overlap = joints ? (total - length) / joints : 0;
    overlap = std::max(overlap, minOverlap);
    double pos = 0;
    out = StretchedGlyph();
    for (size_t i = 0; i < seq.size(); ++i) {
        const QdeGlyphPart& p = *seq[i];
        if (i > 0) {
            // Never overlap more than the connectors allow.
            const double limit = std::min(seq[i - 1]->endConnector, p.startConnector);
            pos -= std::min(overlap, std::max(limit, minOverlap));
        }
        const RectQde ink = font.GetGlyphInkBox(p.glyph);
        StretchedGlyph::Part part;
        part.glyph = p.glyph;
        if (d == QdeStretch::Vertical) {
            // Parts go bottom to top; the glyph's ink bottom sits on the part's start.
            part.x = 0;
            // pos counts upwards while y grows downwards: at pos 10 with an ink bottom of 2 the
            // origin is at -12, which puts the ink's bottom at -10.
            part.y = -pos - ink.bottom;
            out.right = std::max(out.right, ink.right);
            out.advance = std::max(out.advance, font.GetGlyphAdvance(p.glyph));
            out.top = std::min(out.top, part.y + ink.top);
        } else {
            part.x = pos;
            part.y = 0;
            out.top = std::min(out.top, ink.top);
            out.bottom = std::max(out.bottom, ink.bottom);
        }
        out.parts.push_back(part);
        pos += p.fullAdvance;
    }
    if (d == QdeStretch::Vertical) {
        out.bottom = 0;
        out.top = std::min(out.top, -pos);
    } else {
        out.left = 0;
        out.right = pos;
        out.advance = pos;
    }
    out.italic = a.italicCorrection;
    return true;
}

} // namespace

// For an em of 10, a length of 40 needs 36.04 (the share wins) and a length of 100 needs 95 (the
// half em wins).
double DelimiterCoverage(double length, double em)
{
    return std::max(length * 0.901, length - 0.5 * em);
}

StretchedGlyph StretchGlyph(const CQdeFont& font, unsigned glyph, QdeStretch direction, double length,
                            double least)
{
    least = std::min(least, length);
    // An infinite or NaN length cannot be built to, so the glyph stays as it is.
    if (!std::isfinite(length) || least <= Extent(font, glyph, direction))
        return Single(font, glyph);
    // The first fit is taken below and the last entry is the fallback, so both rely on the
    // variants running from small to large.
    const std::vector<QdeGlyphVariant> variants = font.GetGlyphVariants(glyph, direction);
    // The smallest variant that covers.
    for (const QdeGlyphVariant& v : variants)
        if (Extent(font, v.glyph, direction) >= least)
            return Single(font, v.glyph);
    QdeGlyphAssembly assembly;
    StretchedGlyph out;
    if (font.GetGlyphAssembly(glyph, direction, assembly) && Assemble(font, assembly, direction, length, out))
        return out;
    return Single(font, variants.empty() ? glyph : variants.back().glyph);
}

} // namespace eqlayout
