/*
 * Finds the rectangle a formula really paints by walking the layout records with the same summed
 * offsets as the painter and merging the extent of the items. Walk carries the running rectangle
 * and a flag telling whether it holds anything yet. InkExtent returns that flag and leaves the
 * caller's rectangle unwritten when nothing was found.
 */
#include "layout/InkExtent.h"

#include <eqlib/CParentNode.h>
#include <eqlib/EqNodeLayout.h>

#include <algorithm>

namespace eqlayout {

namespace {

void Add(RectQde& r, bool& any, double l, double t, double rt, double b)
{
    // The first extent replaces the rectangle; merging it would pull in whatever the caller left
    // there.
    if (!any) {
        r = RectQde(l, t, rt, b);
        any = true;
        return;
    }
    r.left = std::min(r.left, l);
    r.top = std::min(r.top, t);
    r.right = std::max(r.right, rt);
    r.bottom = std::max(r.bottom, b);
}

void Walk(const CNode& node, double px, double py, RectQde& r, bool& any)
{
    const EqNodeLayout* l = node.GetLayout();
    if (!l || l->hidden)
        return;
    const double x = px + l->x, y = py + l->y;
    for (const EqPaintItem& it : l->items) {
        if (it.kind == EqPaintItem::Glyphs) {
            if (!it.run.glyphs.empty() && it.run.ink.Width() > 0)
                Add(r, any, x + it.x + it.run.ink.left, y + it.y + it.run.ink.top,
                    x + it.x + it.run.ink.right, y + it.y + it.run.ink.bottom);
        } else {
            const bool filled = it.kind == EqPaintItem::Rule || it.kind == EqPaintItem::Background ||
                                it.kind == EqPaintItem::Picture;
            // Strokes are centred on their path and spill over by half the thickness: a 2 thick
            // line from 10 to 20 covers 9 to 21.
            const double half = filled ? 0 : it.thickness / 2;
            // A line may run left or up with negative w or h, so the ends are sorted first.
            const double x1 = std::min(it.x, it.x + it.w), x2 = std::max(it.x, it.x + it.w);
            const double y1 = std::min(it.y, it.y + it.h), y2 = std::max(it.y, it.y + it.h);
            Add(r, any, x + x1 - half, y + y1 - half, x + x2 + half, y + y2 + half);
        }
    }
    if (node.GetKind() != EqNodeKind::Token) {
        const auto& p = static_cast<const CParentNode&>(node);
        for (long i = 0; i < p.GetChildCount(); ++i)
            Walk(*p.GetChild(i), x, y, r, any);
    }
    for (const auto& extra : l->extra)
        Walk(*extra, x, y, r, any);
}

} // namespace

bool InkExtent(const CNode& node, RectQde& extent)
{
    bool any = false;
    Walk(node, 0, 0, extent, any);
    return any;
}

} // namespace eqlayout
