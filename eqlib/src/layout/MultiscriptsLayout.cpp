// mmultiscripts: pairs of subscript and superscript after the base, and after mprescripts before it;
// all subscripts share one shift, all superscripts another.

#include "layout/LayoutEngine.h"

#include <eqlib/CElementNode.h>

#include <algorithm>

namespace eqlayout {

namespace {

struct Pair
{
    CNode* sub = nullptr;
    CNode* sup = nullptr;
};

bool IsTag(CNode* n, const wchar_t* tag)
{
    return n && n->GetKind() == EqNodeKind::Element && static_cast<CElementNode*>(n)->Is(tag);
}

} // namespace

EqBox LayoutMultiscripts(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style)
{
    CNode& base = *e.GetChild(0);
    std::vector<Pair> post, pre;
    bool prescripts = false;
    std::vector<CNode*> pending;
    // Turns the collected children into pairs, on the side that prescripts names at the moment of
    // the call. An odd last child becomes a subscript without superscript: a, b, c gives (a, b)
    // and (c, null).
    auto flush = [&] {
        for (size_t i = 0; i < pending.size(); i += 2) {
            Pair p;
            p.sub = pending[i];
            p.sup = i + 1 < pending.size() ? pending[i + 1] : nullptr;
            (prescripts ? pre : post).push_back(p);
        }
        pending.clear();
    };
    for (long i = 1; i < e.GetChildCount(); ++i) {
        CNode* n = e.GetChild(i);
        if (IsTag(n, L"mprescripts")) {
            // The scripts collected so far belong after the base, so they must be flushed before
            // the flag changes.
            flush();
            prescripts = true;
            // The separator gets a layout of its own but is neither placed nor counted in the
            // width.
            engine.Layout(*n, style);
            continue;
        }
        pending.push_back(n);
    }
    flush();

    const EqBox b = engine.Layout(base, style);
    // Subscripts are always cramped, superscripts just when the surrounding style is.
    const EqStyle subStyle = engine.ScriptStyle(style, true);
    const EqStyle supStyle = engine.ScriptStyle(style, style.cramped);
    // The tallest extents over both sides, which is what gives all pairs common shifts.
    EqBox maxSub, maxSup;
    bool anySub = false, anySup = false;
    for (std::vector<Pair>* list : {&pre, &post})
        for (Pair& p : *list) {
            for (int k = 0; k < 2; ++k) {
                CNode* n = k == 0 ? p.sub : p.sup;
                if (!n)
                    continue;
                const EqBox s = engine.Layout(*n, k == 0 ? subStyle : supStyle);
                // An empty position is laid out, since its width is read below, but it must not
                // count as a script: a side holding nothing else gets no shift and adds no height.
                if (IsTag(n, L"none"))
                    continue;
                EqBox& m = k == 0 ? maxSub : maxSup;
                m.ascent = std::max(m.ascent, s.ascent);
                m.descent = std::max(m.descent, s.descent);
                (k == 0 ? anySub : anySup) = true;
            }
        }
    const bool charBase = base.GetKind() == EqNodeKind::Token;
    const ScriptShifts s = ComputeScriptShifts(b, charBase, anySub ? &maxSub : nullptr,
                                               anySup ? &maxSup : nullptr, engine, style);
    const double space = engine.Constant(QdeMathConstant::SpaceAfterScript, style);
    double x = 0;
    auto width = [](CNode* n) { return n ? EqLayoutEngine::BoxOf(*n).width : 0.0; };
    // Going backwards puts the last listed prescript pair leftmost and the first one next to the
    // base. The space goes before each pair here and after each pair behind the base, so it lies
    // on the outer side.
    for (auto it = pre.rbegin(); it != pre.rend(); ++it) {
        const double w = std::max(width(it->sub), width(it->sup));
        x += space;
        // Prescripts are set flush right, against the base.
        if (it->sub)
            EqLayoutEngine::Place(*it->sub, x + w - width(it->sub), s.sub);
        if (it->sup)
            EqLayoutEngine::Place(*it->sup, x + w - width(it->sup), -s.sup);
        x += w;
    }
    EqLayoutEngine::Place(base, x, 0);
    x += b.width;
    for (const Pair& p : post) {
        // The superscript starts further right by the base's italic correction, so that is part of
        // its reach: with a subscript 4 wide, a superscript 5 wide and a correction of 1, the pair
        // takes 6.
        const double w = std::max(width(p.sub), width(p.sup) + b.italic);
        if (p.sub)
            EqLayoutEngine::Place(*p.sub, x, s.sub);
        if (p.sup)
            EqLayoutEngine::Place(*p.sup, x + b.italic, -s.sup);
        x += w + space;
    }
    EqBox box;
    box.width = x;
    // Shifts are positive distances from the base line, while y grows downwards; hence the minus
    // in placing superscripts and the plain sum here. A shift of 4 and a script ascent of 5 reach
    // 9.
    box.ascent = std::max(b.ascent, anySup ? s.sup + maxSup.ascent : 0.0);
    box.descent = std::max(b.descent, anySub ? s.sub + maxSub.descent : 0.0);
    return box;
}

} // namespace eqlayout
