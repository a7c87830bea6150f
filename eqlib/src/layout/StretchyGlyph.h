#pragma once
// A glyph made to cover a length: the first of the font's larger variants that is long enough, or
// else an assembly of parts with extenders repeated, as the math font describes them.

#include <qkernel/CQdeFont.h>

#include <vector>

namespace eqlayout {

struct StretchedGlyph
{
    struct Part
    {
        unsigned glyph = 0;
        double x = 0.0; // origin of the glyph
        double y = 0.0;
    };
    std::vector<Part> parts;
    // Extent of the result around its origin, y downwards: the ink for a variant, the parts' full
    // length for an assembly.
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double advance = 0.0;
    double italic = 0.0;
};

// Vertically: the result spans top..bottom; horizontally left..right. A glyph that cannot grow is
// given as it is. least: the length a glyph or variant may have and still count as covering (at most
// length); an assembly is built to the full length.
StretchedGlyph StretchGlyph(const CQdeFont& font, unsigned glyph, QdeStretch direction, double length,
                            double least);
inline StretchedGlyph StretchGlyph(const CQdeFont& font, unsigned glyph, QdeStretch direction, double length)
{
    return StretchGlyph(font, glyph, direction, length, length);
}

// What print accepts as covering a delimited formula of the given length: nine tenths of it, or all
// but half an em, whichever is more.
double DelimiterCoverage(double length, double em);

} // namespace eqlayout
