// menclose: the content with the notations drawn around or across it (box, circle, sides, strikes,
// long division, ...), with room made for what lies outside.

#include "layout/LayoutEngine.h"

#include <eqlib/CElementNode.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace eqlayout {

// Lays the content out as a plain row, adds up the room the notations need on each side, moves the
// row right by the left room and then appends the strokes as paint items. The baseline is y = 0
// and y grows downwards, so the top edge is negative.
EqBox LayoutEnclose(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style)
{
    EqNodeLayout& own = e.Layout();
    std::set<std::wstring> notes;
    {
        const wchar_t* n = e.GetAttribute(L"notation");
        // Without the attribute the notation is longdiv. The names go into a set, so a repeated
        // name draws its strokes once.
        std::wistringstream in(n ? n : L"longdiv");
        std::wstring w;
        while (in >> w)
            notes.insert(w);
    }
    auto has = [&](const wchar_t* n) { return notes.count(n) != 0; };
    // Compound names are broken up into sides before any room is measured, so the code below needs
    // to test only the sides.
    if (has(L"box") || has(L"roundedbox")) {
        notes.insert(L"left");
        notes.insert(L"right");
        notes.insert(L"top");
        notes.insert(L"bottom");
    }
    if (has(L"actuarial")) {
        notes.insert(L"top");
        notes.insert(L"right");
    }
    if (has(L"madruwb")) {
        notes.insert(L"bottom");
        notes.insert(L"right");
    }

    const std::vector<CNode*> row = engine.ChildrenOf(e);
    const EqBox c = engine.LayoutRow(row, own, style);
    const double t = engine.RuleThickness(style);
    const double pad = t + 0.15 * style.size;
    // With size 16 and t = 0.8, pad is 3.2: a plain left side takes 4.0, while longdiv takes 7.2
    // because its bracket needs another 3.2.
    double l = 0, r = 0, up = 0, down = 0; // room on each side
    if (has(L"left") || has(L"longdiv"))
        l = pad + t + (has(L"longdiv") ? 0.2 * style.size : 0);
    if (has(L"right"))
        r = pad + t;
    if (has(L"top") || has(L"longdiv"))
        up = pad + t;
    if (has(L"bottom"))
        down = pad + t;
    double w = c.width, a = c.ascent, d = c.descent;
    double cx = l;
    if (has(L"circle")) {
        // An ellipse through the corners of the padded content.
        const double ew = (w + 2 * pad) * std::sqrt(2.0), eh = (a + d + 2 * pad) * std::sqrt(2.0);
        // A rectangle's circumscribed ellipse is the square root of 2 times as wide and as high.
        // Half of what this adds to the content is needed on each side.
        const double grow = std::max(0.0, (ew - w) / 2);
        const double growV = std::max(0.0, (eh - a - d) / 2);
        // The larger need wins rather than the sum, so a circle combined with a side shares the
        // same room.
        l = std::max(l, grow);
        r = std::max(r, grow);
        up = std::max(up, growV);
        down = std::max(down, growV);
        cx = l;
    }
    // LayoutRow has already spaced the children from 0; adding cx moves them together and keeps
    // their gaps.
    for (CNode* n : row)
        EqLayoutEngine::Place(*n, cx + n->GetLayout()->x, 0);
    const double W = l + w + r;
    const double top = -(a + up), bottom = d + down;
    auto rule = [&](double x, double y, double rw, double rh) {
        EqPaintItem it;
        it.kind = EqPaintItem::Rule;
        it.x = x;
        it.y = y;
        it.w = rw;
        it.h = rh;
        it.color = style.color;
        own.items.push_back(it);
    };
    auto line = [&](double x1, double y1, double x2, double y2) {
        EqPaintItem it;
        it.kind = EqPaintItem::Line;
        it.x = x1;
        it.y = y1;
        it.w = x2 - x1;
        it.h = y2 - y1;
        it.thickness = t;
        it.color = style.color;
        own.items.push_back(it);
    };
    if (has(L"left"))
        rule(0, top, t, bottom - top);
    if (has(L"right"))
        rule(W - t, top, t, bottom - top);
    // For longdiv the bar starts where the bracket starts, not at the left edge: in the example
    // above at 7.2 - 3.2 - 0.8 = 3.2.
    if (has(L"top") || has(L"longdiv"))
        rule(has(L"longdiv") ? l - pad - t : 0, top, has(L"longdiv") ? W - (l - pad - t) : W, t);
    if (has(L"bottom"))
        rule(0, bottom - t, W, t);
    if (has(L"longdiv")) {
        // The division bracket: a gentle curve down the left side.
        const double x0 = l - pad - t;
        // Two straight segments meet halfway down, 0.12 em to the right of their ends, which stays
        // clear of the content.
        line(x0, top, x0 + 0.12 * style.size, (top + bottom) / 2);
        line(x0 + 0.12 * style.size, (top + bottom) / 2, x0, bottom);
    }
    if (has(L"circle")) {
        EqPaintItem it;
        it.kind = EqPaintItem::Ellipse;
        // The pen is centred on the outline, so insetting by half the thickness keeps the stroke
        // inside the box.
        it.x = t / 2;
        it.y = top + t / 2;
        it.w = W - t;
        it.h = bottom - top - t;
        it.thickness = t;
        it.color = style.color;
        own.items.push_back(it);
    }
    // Strikes cross the content only, not the room around it, hence cx and w instead of 0 and W.
    // This one rises from the bottom left to the top right.
    if (has(L"updiagonalstrike"))
        line(cx, d, cx + w, -a);
    if (has(L"downdiagonalstrike"))
        line(cx, -a, cx + w, d);
    if (has(L"verticalstrike"))
        line(cx + w / 2, -a, cx + w / 2, d);
    if (has(L"horizontalstrike"))
        line(cx, -engine.Axis(style), cx + w, -engine.Axis(style));
    EqBox box;
    box.width = W;
    box.ascent = -top;
    box.descent = bottom;
    return box;
}

} // namespace eqlayout
