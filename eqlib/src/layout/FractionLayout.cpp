// mfrac: numerator over denominator, on the math axis, with the shifts and gaps of the math font
// (a stack without rule when linethickness is 0).

#include "layout/LayoutEngine.h"

#include <eqlib/CElementNode.h>

#include <algorithm>
#include <cwchar>

namespace eqlayout {

namespace {

// Gives the left offset of a part of width inner within width; a missing or unknown alignment
// centres it.
double Align(const wchar_t* a, double width, double inner)
{
    if (a && std::wcscmp(a, L"left") == 0)
        return 0;
    if (a && std::wcscmp(a, L"right") == 0)
        return width - inner;
    return (width - inner) / 2;
}

} // namespace

// Both children are dereferenced unchecked, so the caller must ensure there are two; Dispatch
// tests the number of children before it comes here.
EqBox LayoutFraction(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style)
{
    using C = QdeMathConstant;
    CNode& num = *e.GetChild(0);
    CNode& den = *e.GetChild(1);
    EqStyle inner = style;
    // In display style the parts keep their size and only lose display; elsewhere they shrink by
    // one script level.
    if (style.display)
        inner.display = false;
    else
        inner = engine.ScriptStyle(style, style.cramped);
    EqStyle numStyle = inner;
    EqStyle denStyle = inner;
    denStyle.cramped = true;
    const EqBox n = engine.Layout(num, numStyle);
    const EqBox d = engine.Layout(den, denStyle);

    const double defaultRule = engine.RuleThickness(style);
    double t = defaultRule;
    // A bare number or a percentage is relative to the default rule: "2" doubles it and "50%"
    // halves it. Unreadable text keeps the default, and a negative length becomes 0, which selects
    // the stack without a rule.
    if (const wchar_t* lt = e.GetAttribute(L"linethickness")) {
        if (std::wcscmp(lt, L"thin") == 0)
            t = defaultRule / 2;
        else if (std::wcscmp(lt, L"medium") == 0)
            t = defaultRule;
        else if (std::wcscmp(lt, L"thick") == 0)
            t = defaultRule * 2;
        else
            t = std::max(0.0, engine.Length(lt, style, defaultRule, defaultRule));
    }
    const double axis = engine.Axis(style);
    double up, down;
    if (t > 0) {
        up = engine.Constant(
            style.display ? C::FractionNumeratorDisplayStyleShiftUp : C::FractionNumeratorShiftUp, style);
        down = engine.Constant(style.display ? C::FractionDenominatorDisplayStyleShiftDown
                                             : C::FractionDenominatorShiftDown,
                               style);
        const double numGap = engine.Constant(
            style.display ? C::FractionNumDisplayStyleGapMin : C::FractionNumeratorGapMin, style);
        const double denGap = engine.Constant(
            style.display ? C::FractionDenomDisplayStyleGapMin : C::FractionDenominatorGapMin, style);
        // The font's shift is a minimum. With axis 4, t 0.8, gap 0.64 and a numerator descent of 3
        // the numerator needs 4 + 0.4 + 0.64 + 3 = 8.04, so a shift of 6 grows to 8.04.
        up = std::max(up, axis + t / 2 + numGap + n.descent);
        // The axis lies above the baseline and is subtracted: the lower edge of the rule is at t /
        // 2 - axis below the baseline.
        down = std::max(down, d.ascent + denGap - axis + t / 2);
    } else {
        up = engine.Constant(style.display ? C::StackTopDisplayStyleShiftUp : C::StackTopShiftUp, style);
        down = engine.Constant(style.display ? C::StackBottomDisplayStyleShiftDown : C::StackBottomShiftDown,
                               style);
        const double gapMin =
            engine.Constant(style.display ? C::StackDisplayStyleGapMin : C::StackGapMin, style);
        // Distance from the numerator's bottom to the denominator's top, negative when they
        // overlap. With a gap of -0.4 and a minimum of 2, both shifts grow by 1.2.
        const double gap = (up - n.descent) - (d.ascent - down);
        if (gap < gapMin) {
            up += (gapMin - gap) / 2;
            down += (gapMin - gap) / 2;
        }
    }
    // The rule reaches a little beyond the wider part, as in print.
    const double pad = t > 0 ? 0.1 * style.size : 0.05 * style.size;
    const double width = std::max(n.width, d.width) + 2 * pad;
    // Alignment works within the wider part and pad is added afterwards, so a left-aligned part
    // still keeps its distance from the edge.
    EqLayoutEngine::Place(num, pad + Align(e.GetAttribute(L"numalign"), width - 2 * pad, n.width), -up);
    EqLayoutEngine::Place(den, pad + Align(e.GetAttribute(L"denomalign"), width - 2 * pad, d.width), down);
    if (t > 0) {
        EqPaintItem rule;
        rule.kind = EqPaintItem::Rule;
        // At size 16 pad is 1.6, so the rule overhangs the wider part by 0.8 on each side and
        // leaves 0.8 free to the neighbours.
        rule.x = pad / 2;
        rule.w = width - pad;
        rule.y = -axis - t / 2;
        rule.h = t;
        rule.color = style.color;
        e.Layout().items.push_back(rule);
    }
    EqBox box;
    box.width = width;
    // The rule counts as well, so the box holds it even when the parts are empty or very flat.
    box.ascent = std::max(up + n.ascent, axis + t / 2);
    box.descent = std::max(down + d.descent, t / 2 - axis);
    return box;
}

} // namespace eqlayout
