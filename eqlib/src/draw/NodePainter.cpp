/*
 * Draws a laid-out formula by recursing from a node to its children, adding each node's own offset
 * to the origin handed down by its parent. PaintNode decides whether a node is drawn at all and in
 * which order its parts go, and PaintItem turns one paint item into one engine call. The layout
 * records are only read here, so layout has to run first.
 */
#include "draw/NodePainter.h"

#include <eqlib/CParentNode.h>
#include <eqlib/EqNodeLayout.h>

#include <qkernel/CQfmDrawEngine.h>

namespace eqdraw {

namespace {

bool Outside(const EqBox& b, double x, double y, const RectQde& v)
{
    // An empty or inverted rectangle switches the test off instead of hiding everything, so a zero
    // rectangle paints the whole formula.
    if (!(v.right > v.left) || !(v.bottom > v.top))
        return false;
    // A rectangle as large as the numbers go (such as DBL_MIN to DBL_MAX) means "everything".
    if (v.right - v.left > 1e300 || v.bottom - v.top > 1e300)
        return false;
    // y is the baseline: with y = 100, ascent 12 and descent 4 the box spans 88 to 104. The strict
    // comparisons keep a box that just touches an edge.
    return x + b.width < v.left || x > v.right || y + b.descent < v.top || y - b.ascent > v.bottom;
}

void PaintItem(const EqPaintItem& it, CQfmDrawEngine& qde, double x, double y)
{
    switch (it.kind) {
    case EqPaintItem::Glyphs:
        if (!it.run.glyphs.empty())
            qde.DrawGlyphRun(it.font, it.run, x + it.x, y + it.y, it.color);
        break;
    case EqPaintItem::Rule:
    case EqPaintItem::Background: {
        const BrushQde brush{it.color, QDE_BS_SOLID};
        qde.FillRect(x + it.x, y + it.y, it.w, it.h, &brush);
        break;
    }
    case EqPaintItem::Line: {
        const PenQde pen{it.color, QDE_PS_SOLID, it.thickness};
        // Here w and h are signed distances to the end point, not a size; a rising stroke has a
        // negative h.
        qde.Line(x + it.x, y + it.y, x + it.x + it.w, y + it.y + it.h, &pen);
        break;
    }
    case EqPaintItem::Frame: {
        const PenQde pen{it.color, QDE_PS_SOLID, it.thickness};
        qde.FrameRect(x + it.x, y + it.y, it.w, it.h, &pen);
        break;
    }
    case EqPaintItem::Ellipse: {
        const PenQde pen{it.color, QDE_PS_SOLID, it.thickness};
        qde.Ellipse(x + it.x, y + it.y, x + it.x + it.w, y + it.y + it.h, &pen);
        break;
    }
    case EqPaintItem::Picture:
        qde.DrawPicture(it.picture, x + it.x, y + it.y, it.w, it.h);
        break;
    }
}

} // namespace

void PaintNode(const CNode& node, CQfmDrawEngine& qde, double px, double py, const RectQde& visible)
{
    const EqNodeLayout* l = node.GetLayout();
    if (!l || l->hidden)
        return;
    const double x = px + l->x, y = py + l->y;
    // Leaving here skips the children and extra nodes too, judged by this node's box alone.
    if (Outside(l->box, x, y, visible))
        return;
    // Backgrounds under everything of the node, then its own marks, then its children.
    for (const EqPaintItem& it : l->items)
        if (it.kind == EqPaintItem::Background)
            PaintItem(it, qde, x, y);
    for (const EqPaintItem& it : l->items)
        if (it.kind != EqPaintItem::Background)
            PaintItem(it, qde, x, y);
    if (node.GetKind() != EqNodeKind::Token) {
        const auto& parent = static_cast<const CParentNode&>(node);
        for (long i = 0; i < parent.GetChildCount(); ++i)
            PaintNode(*parent.GetChild(i), qde, x, y, visible);
    }
    // Nodes made by the layout, such as the fences of mfenced, are not among the children and
    // would otherwise stay unpainted.
    for (const auto& extra : l->extra)
        PaintNode(*extra, qde, x, y, visible);
}

} // namespace eqdraw
