// Operators (mo): dictionary spacing, large operators in display style, stretchy operators that
// cover a row's height (vertical) or a stack's width (horizontal), centred on the math axis when
// symmetric.

#include "layout/LayoutEngine.h"
#include "layout/StretchyGlyph.h"

#include <eqlib/CTokenNode.h>

#include <algorithm>

namespace eqlayout {

namespace {

// What an operator shows: a hyphen in an mo is a minus sign, an apostrophe a prime.
std::wstring Shown(const std::wstring& text)
{
    if (text == L"-")
        return L"\x2212";
    if (text == L"'")
        return L"\x2032";
    return text;
}

// Tested on the shown text; just a single character counts, so a run of several integral signs
// does not.
bool IsIntegral(const std::wstring& t)
{
    return t.size() == 1 && ((t[0] >= 0x222B && t[0] <= 0x2233) || (t[0] >= 0x2A0B && t[0] <= 0x2A1C));
}

// Bars above and below, both spacing and combining, that may be replaced by a drawn rule.
bool IsBar(const std::wstring& t)
{
    return t == L"\xAF" || t == L"\x203E" || t == L"\x0305" || t == L"_" || t == L"\x0332" || t == L"\x2015";
}

// Adds one paint item per part. All parts get the same shift, so an assembled glyph stays joined.
void AddStretched(EqNodeLayout& own, const CQdeFont& font, const StretchedGlyph& g, double dx, double dy,
                  COLORREF color)
{
    for (const StretchedGlyph::Part& p : g.parts) {
        EqPaintItem item;
        item.kind = EqPaintItem::Glyphs;
        item.font = font;
        item.run = font.MakeGlyphRun(p.glyph);
        item.x = p.x + dx;
        item.y = p.y + dy;
        item.color = color;
        own.items.push_back(std::move(item));
    }
}

} // namespace

EqBox LayoutOperator(CTokenNode& mo, EqLayoutEngine& engine, const EqStyle& style, int form,
                     const EqStretchTarget* stretch)
{
    const EqLayoutEngine::OperatorInfo info = engine.Operator(mo, form, style);
    EqNodeLayout& own = mo.Layout();
    // The spacing goes to the layout record and not into the box width. It is set before the
    // return for empty text, so an empty operator still carries it.
    own.lspace = info.lspace;
    own.rspace = info.rspace;
    EqBox box;
    const std::wstring text = Shown(mo.GetText());
    if (text.empty())
        return box;
    CQdeFont font;
    QdeGlyphRun run = engine.Shape(text, style, font);
    const double axis = engine.Axis(style);

    // Just an operator shaped to one glyph can grow; names of several letters go on to the plain
    // run at the end.
    if (run.glyphs.size() == 1) {
        const unsigned glyph = run.glyphs.front().id;
        StretchedGlyph g;
        bool grown = false;
        double centre = 0; // wanted middle of the ink, above the base line
        bool centred = false;
        // A large operator in display style is sized here even when a stretch target was given.
        // height is the size wanted, least the smallest that will do.
        if (info.largeop && style.display) {
            double height = engine.Constant(QdeMathConstant::DisplayOperatorMinHeight, style);
            double least = height;
            if (IsIntegral(text)) {
                // Print sets a display integral about twice as tall as the text one.
                const RectQde ink = font.GetGlyphInkBox(glyph);
                const double twice = 2 * (ink.bottom - ink.top);
                least = std::max(least, DelimiterCoverage(twice, style.size));
                height = std::max(height, twice);
            }
            g = StretchGlyph(font, glyph, QdeStretch::Vertical, height, least);
            grown = true;
            centre = axis;
            centred = true;
        } else if (stretch && stretch->vertical && info.stretchy &&
                   (!font.GetGlyphVariants(glyph, QdeStretch::Vertical).empty() || [&] {
                       QdeGlyphAssembly a;
                       return font.GetGlyphAssembly(glyph, QdeStretch::Vertical, a);
                   }())) {
            double length, middle;
            if (info.symmetric) {
                // The larger reach from the axis is used on both sides. With ascent 12, descent 4
                // and axis 3, half is max(9, 7) = 9, so the length is 18, from 12 above the base
                // line to 6 below.
                const double half = std::max(stretch->ascent - axis, stretch->descent + axis);
                length = 2 * half;
                middle = axis;
            } else {
                // Without symmetry the glyph covers exactly the target: ascent 12 and descent 4
                // give length 16 with its middle 4 above the base line.
                length = stretch->ascent + stretch->descent;
                middle = (stretch->ascent - stretch->descent) / 2;
            }
            // Percentages and unitless numbers refer to the length before clamping. Absent
            // attributes leave it practically unbounded.
            const double minSize = engine.Length(mo.GetAttribute(L"minsize"), style, 0, length);
            const double maxSize = engine.Length(mo.GetAttribute(L"maxsize"), style, 1e9, length);
            // std::clamp needs ordered bounds, so minsize wins over a smaller maxsize. The result
            // is at least minSize, which keeps the bounds of the next clamp ordered too.
            length = std::clamp(length, minSize, std::max(minSize, maxSize));
            // The glyph that covers as print counts it: a formula a hair taller than a fence does not
            // take the next size.
            const double least = std::clamp(DelimiterCoverage(length, style.size), minSize, length);
            g = StretchGlyph(font, glyph, QdeStretch::Vertical, length, least);
            grown = true;
            centre = middle;
            centred = true;
        } else if (stretch && !stretch->vertical && info.stretchy) {
            g = StretchGlyph(font, glyph, QdeStretch::Horizontal, stretch->width);
            // A shortfall up to 2% is accepted: for a width of 100, a bar reaching 98 stays a
            // glyph and one reaching 97 becomes a rule.
            if (g.right - g.left < stretch->width * 0.98 && IsBar(text)) {
                // A bar the font cannot stretch is drawn as a rule of its own thickness.
                const double t = engine.Constant(QdeMathConstant::OverbarRuleThickness, style);
                EqPaintItem rule;
                rule.kind = EqPaintItem::Rule;
                rule.x = 0;
                // y is the rule's top edge and grows downwards. Low bars hang from the base line
                // and give descent t; the others stand on it and give ascent t.
                rule.y = text == L"_" || text == L"\x0332" ? 0 : -t;
                rule.w = stretch->width;
                rule.h = t;
                rule.color = style.color;
                own.items.push_back(rule);
                box.width = stretch->width;
                box.ascent = std::max(0.0, -rule.y);
                box.descent = std::max(0.0, rule.y + t);
                return box;
            }
            grown = true;
        } else if (info.largeop) {
            // Outside display style no height is demanded; the glyph takes this path to be centred
            // on the axis.
            g = StretchGlyph(font, glyph, QdeStretch::Vertical, 0);
            grown = true;
            centre = axis;
            centred = true;
        }
        if (grown) {
            double dy = 0;
            // Moves the middle of the ink to the wanted height. Ink from -10 to 2 has its middle
            // at -4; for a centre of 3, dy is -3 + 4 = 1, and the ink then runs from -9 to 3.
            if (centred)
                dy = -centre - (g.top + g.bottom) / 2;
            double dx = 0;
            if (!stretch || stretch->vertical)
                dx = 0;
            else if (g.parts.size() == 1)
                dx = 0;
            AddStretched(own, font, g, dx, dy, style.color);
            // Ink reaching past the advance widens the box, except for a vertical assembly, which
            // keeps its advance.
            box.width = std::max(g.advance, g.right);
            if (g.parts.size() > 1 && (!stretch || stretch->vertical))
                box.width = g.advance;
            // Both extents stop at 0, so ink lying wholly on one side of the base line gives no
            // negative extent on the other.
            box.ascent = std::max(0.0, -(g.top + dy));
            box.descent = std::max(0.0, g.bottom + dy);
            box.italic = g.italic;
            return box;
        }
    }
    // Text that did not grow is measured by its ink, not by the font's line height.
    box.width = run.advance;
    box.ascent = std::max(0.0, -run.ink.top);
    box.descent = std::max(0.0, run.ink.bottom);
    // The correction comes from the last glyph and must be read before the run is moved into the
    // item.
    if (!run.glyphs.empty())
        box.italic = font.GetItalicCorrection(run.glyphs.back().id);
    EqPaintItem item;
    item.kind = EqPaintItem::Glyphs;
    item.font = font;
    item.run = std::move(run);
    item.color = style.color;
    own.items.push_back(std::move(item));
    return box;
}

} // namespace eqlayout
