#pragma once
// A run of shaped glyphs. Positions and boxes are in the engine's units, relative to the run's origin on
// the base line, with y growing downwards (a glyph's ink box above the base line has a negative top).
// A glyph is kept small, as a long text has millions: its own ink box is the font's
// (CQdeFont::GetGlyphInkBox) moved to its origin.

#include <qkernel/QdeTypes.h>
#include <vector>

struct QdeGlyph
{
    unsigned id = 0;      // glyph index in the font
    unsigned cluster = 0; // index of the first character of the text it came from
    double x = 0.0;       // origin of the glyph
    double y = 0.0;
    double advance = 0.0;
};

struct QdeGlyphRun
{
    std::vector<QdeGlyph> glyphs;
    double advance = 0.0; // sum of the advances
    RectQde ink;          // union of the glyphs' ink boxes
    bool missing = false; // some character had no glyph in the font
};
