// msqrt and mroot: the radical sign grown to the content's height, the overbar, and the index tucked
// into the sign's crook.

#include "layout/LayoutEngine.h"
#include "layout/StretchyGlyph.h"

#include <eqlib/CElementNode.h>

#include <algorithm>

namespace eqlayout {

EqBox LayoutRadical(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style)
{
    using C = QdeMathConstant;
    const bool root = e.Is(L"mroot");
    EqNodeLayout& own = e.Layout();
    EqStyle inner = style;
    inner.cramped = true;

    // The content: the only child of mroot's first place, or msqrt's children as a row.
    EqBox content;
    CNode* base = nullptr;
    std::vector<CNode*> row;
    if (root) {
        base = e.GetChild(0);
        content = engine.Layout(*base, inner);
    } else {
        row = engine.ChildrenOf(e);
        content = engine.LayoutRow(row, own, inner);
    }

    const double t = engine.Constant(C::RadicalRuleThickness, style);
    double gap =
        engine.Constant(style.display ? C::RadicalDisplayStyleVerticalGap : C::RadicalVerticalGap, style);
    const double extra = engine.Constant(C::RadicalExtraAscender, style);
    const double target = content.ascent + content.descent + gap + t;

    CQdeFont font = engine.Font(style);
    const unsigned sign = font.GetGlyph(U'\x221A');
    const StretchedGlyph g = StretchGlyph(font, sign, QdeStretch::Vertical, target);
    const double signHeight = g.bottom - g.top;
    // Extra height of the sign goes half to the gap, so the content sits in the middle.
    if (signHeight > target)
        gap += (signHeight - target) / 2;
    const double barTop = content.ascent + gap + t; // above the base line
    const double dy = -barTop - g.top;              // sign's top on the bar's top

    // The index: in scriptscript size, its bottom raised by a share of the sign's height.
    double x = 0;
    EqBox indexBox;
    CNode* index = root ? e.GetChild(1) : nullptr;
    double indexShift = 0;
    if (index) {
        indexBox =
            engine.Layout(*index, engine.WithLevel(engine.ScriptStyle(style, false), style.scriptLevel + 2));
        const double before = engine.Constant(C::RadicalKernBeforeDegree, style);
        const double after = engine.Constant(C::RadicalKernAfterDegree, style);
        const double raise = engine.Percent(C::RadicalDegreeBottomRaisePercent) / 100.0 * signHeight;
        const double signBottom = g.bottom + dy; // below the base line
        indexShift = raise - signBottom + indexBox.descent;
        EqLayoutEngine::Place(*index, before, -indexShift);
        x = std::max(0.0, before + indexBox.width + after);
    }

    for (const StretchedGlyph::Part& p : g.parts) {
        EqPaintItem item;
        item.kind = EqPaintItem::Glyphs;
        item.font = font;
        item.run = font.MakeGlyphRun(p.glyph);
        item.x = x + p.x;
        item.y = p.y + dy;
        item.color = style.color;
        own.items.push_back(std::move(item));
    }
    const double signWidth = g.parts.size() > 1 ? g.advance : std::max(g.advance, g.right);
    const double contentX = x + signWidth;
    if (base)
        EqLayoutEngine::Place(*base, contentX, 0);
    else
        for (CNode* n : row)
            EqLayoutEngine::Place(*n, contentX + n->GetLayout()->x, 0);

    EqPaintItem bar;
    bar.kind = EqPaintItem::Rule;
    // The bar starts inside the sign's last stroke, so the two join.
    bar.x = contentX - t / 2;
    bar.y = -barTop;
    bar.w = content.width + t / 2 + 0.05 * style.size;
    bar.h = t;
    bar.color = style.color;
    own.items.push_back(bar);

    EqBox box;
    box.width = contentX + content.width + 0.05 * style.size;
    box.ascent = std::max(barTop + extra, indexShift + indexBox.ascent);
    box.descent = std::max(content.descent, g.bottom + dy);
    return box;
}

} // namespace eqlayout
