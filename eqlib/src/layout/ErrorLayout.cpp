// merror, and every element the layout does not understand (unknown names, wrong numbers of
// children): the children as a row in a framed box, so the reader sees that something is wrong and
// nothing of it is lost.

#include "layout/LayoutEngine.h"

#include <eqlib/CParentNode.h>

namespace eqlayout {

EqBox LayoutError(CParentNode& e, EqLayoutEngine& engine, const EqStyle& style)
{
    return LayoutErrorRow(e, engine.ChildrenOf(e), engine, style);
}

EqBox LayoutErrorRow(CParentNode& e, const std::vector<CNode*>& row, EqLayoutEngine& engine,
                     const EqStyle& style)
{
    EqNodeLayout& own = e.Layout();
    EqStyle inner = style;
    inner.color = RGB(192, 0, 0);
    EqBox c = engine.LayoutRow(row, own, inner);
    if (row.empty()) {
        // An empty error still shows as a small box.
        c.width = 0.5 * style.size;
        c.ascent = 0.7 * style.size;
        c.descent = 0.2 * style.size;
    }
    const double t = engine.RuleThickness(style);
    const double pad = t + 0.1 * style.size;
    for (CNode* n : row)
        EqLayoutEngine::Place(*n, pad + n->GetLayout()->x, 0);
    EqBox box;
    box.width = c.width + 2 * pad;
    box.ascent = c.ascent + pad;
    box.descent = c.descent + pad;
    EqPaintItem bg;
    bg.kind = EqPaintItem::Background;
    bg.x = 0;
    bg.y = -box.ascent;
    bg.w = box.width;
    bg.h = box.ascent + box.descent;
    bg.color = RGB(255, 246, 214);
    own.items.push_back(bg);
    EqPaintItem frame = bg;
    frame.kind = EqPaintItem::Frame;
    frame.x += t / 2;
    frame.y += t / 2;
    frame.w -= t;
    frame.h -= t;
    frame.thickness = t;
    frame.color = RGB(192, 0, 0);
    own.items.push_back(frame);
    return box;
}

} // namespace eqlayout
