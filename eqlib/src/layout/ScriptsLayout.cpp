// msub, msup, msubsup: scripts beside the base, shifted by the math font's script constants; the
// superscript moves right by the base's italic correction, the subscript of a large operator left.

#include "layout/LayoutEngine.h"

#include <eqlib/CElementNode.h>
#include <eqlib/CTokenNode.h>

#include <algorithm>

namespace eqlayout {

// Each shift is the largest of several lower bounds, so no single rule can pull a script closer
// than another allows. A base that is one character counts as having no ascent or descent here,
// which leaves its scripts at the font's standard shifts unless their own size pushes them out.
ScriptShifts ComputeScriptShifts(const EqBox& base, bool baseIsChar, const EqBox* sub, const EqBox* sup,
                                 EqLayoutEngine& engine, const EqStyle& style)
{
    using C = QdeMathConstant;
    ScriptShifts s;
    const double baseAscent = baseIsChar ? 0 : base.ascent;
    const double baseDescent = baseIsChar ? 0 : base.descent;
    if (sub) {
        s.sub = std::max(engine.Constant(C::SubscriptShiftDown, style),
                         baseDescent + engine.Constant(C::SubscriptBaselineDropMin, style));
        // The cap on the subscript's top holds only for a lone subscript; with both scripts the
        // gap rule below parts them.
        if (!sup)
            s.sub = std::max(s.sub, sub->ascent - engine.Constant(C::SubscriptTopMax, style));
    }
    if (sup) {
        const double up =
            engine.Constant(style.cramped ? C::SuperscriptShiftUpCramped : C::SuperscriptShiftUp, style);
        s.sup = std::max({up, baseAscent - engine.Constant(C::SuperscriptBaselineDropMax, style),
                          sup->descent + engine.Constant(C::SuperscriptBottomMin, style)});
    }
    // With the superscript's bottom 3 above the base line, the subscript's top 2 above and a least
    // gap of 4, the subscript drops by 3. If the superscript's bottom should reach 5, both then
    // rise by 2, which keeps the gap at 4.
    if (sub && sup) {
        const double gapMin = engine.Constant(C::SubSuperscriptGapMin, style);
        const double gap = (s.sup - sup->descent) - (sub->ascent - s.sub);
        if (gap < gapMin) {
            s.sub += gapMin - gap;
            const double maxBottom = engine.Constant(C::SuperscriptBottomMaxWithSubscript, style);
            const double lift = maxBottom - (s.sup - sup->descent);
            if (lift > 0) {
                s.sup += lift;
                s.sub -= lift;
            }
        }
    }
    return s;
}

namespace {

// An operator painted from several items was assembled to a height, so it counts as a box even
// though its text is one character. This reads the base's layout, so the base must be laid out
// before the call.
bool IsCharBase(CNode& base)
{
    if (base.GetKind() != EqNodeKind::Token)
        return false;
    auto& t = static_cast<CTokenNode&>(base);
    return t.GetText().size() <= 1 &&
           !(t.Is(L"mo") && base.GetLayout() && base.GetLayout()->items.size() > 1);
}

} // namespace

// Shared by msub/msup/msubsup and by under-over elements whose limits move to the side.
EqBox LayoutScriptsOf(CElementNode& e, CNode& base, CNode* sub, CNode* sup, EqLayoutEngine& engine,
                      const EqStyle& style)
{
    const EqBox b = engine.Layout(base, style);
    EqBox subBox, supBox;
    if (sub)
        subBox = engine.Layout(*sub, engine.ScriptStyle(style, true));
    if (sup)
        supBox = engine.Layout(*sup, engine.ScriptStyle(style, style.cramped));
    // Only a base that is itself the operator can be large here; one wrapped in a row or another
    // element is treated as an ordinary base.
    CTokenNode* core = EqLayoutEngine::EmbellishedCore(base);
    bool largeop = false;
    if (core && core == &base)
        largeop = engine.Operator(*core, 0, style).largeop;
    // A large operator is passed as a box, so its scripts follow its real height and depth.
    const ScriptShifts s = ComputeScriptShifts(b, IsCharBase(base) && !largeop, sub ? &subBox : nullptr,
                                               sup ? &supBox : nullptr, engine, style);
    const double italic = b.italic;
    EqLayoutEngine::Place(base, 0, 0);
    double right = b.width;
    if (sub) {
        // With width 20 and italic correction 3, a large operator has its subscript at 17 and
        // superscript at 20; any other base has them at 20 and 23.
        const double x = largeop ? b.width - italic : b.width;
        EqLayoutEngine::Place(*sub, x, s.sub);
        right = std::max(right, x + subBox.width);
    }
    if (sup) {
        const double x = largeop ? b.width : b.width + italic;
        // y grows downwards, so the upward shift is negated.
        EqLayoutEngine::Place(*sup, x, -s.sup);
        right = std::max(right, x + supBox.width);
    }
    EqBox box;
    box.width = right + engine.Constant(QdeMathConstant::SpaceAfterScript, style);
    box.ascent = std::max(b.ascent, sup ? s.sup + supBox.ascent : 0.0);
    box.descent = std::max(b.descent, sub ? s.sub + subBox.descent : 0.0);
    return box;
}

EqBox LayoutScripts(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style)
{
    CNode& base = *e.GetChild(0);
    if (e.Is(L"msub"))
        return LayoutScriptsOf(e, base, e.GetChild(1), nullptr, engine, style);
    if (e.Is(L"msup"))
        return LayoutScriptsOf(e, base, nullptr, e.GetChild(1), engine, style);
    return LayoutScriptsOf(e, base, e.GetChild(1), e.GetChild(2), engine, style);
}

} // namespace eqlayout
