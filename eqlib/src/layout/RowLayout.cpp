// Rows: mrow, lines, and the inferred rows of msqrt, mstyle, menclose, ... Items side by side with the
// spacing of their operators; stretchy operators grow to the height of the others; a function name
// keeps a thin space before its argument.

#include "layout/LayoutEngine.h"

#include <eqlib/CElementNode.h>
#include <eqlib/CTokenNode.h>
#include <eqlib/EqOperatorDictionary.h>

#include <algorithm>
#include <cwctype>

bool EqLayoutEngine::IsFunctionName(CNode& node)
{
    CNode* n = &node;
    if (n->GetKind() == EqNodeKind::Element) {
        auto* e = static_cast<CElementNode*>(n);
        if (!(e->Is(L"munder") || e->Is(L"mover") || e->Is(L"munderover") || e->Is(L"msub") ||
              e->Is(L"msup") || e->Is(L"msubsup")) ||
            e->GetChildCount() == 0)
            return false;
        n = e->GetFirstChild();
    }
    if (n->GetKind() != EqNodeKind::Token)
        return false;
    auto* t = static_cast<CTokenNode*>(n);
    if (!t->Is(L"mi") || t->GetText().size() < 2)
        return false;
    for (wchar_t c : t->GetText())
        if (!std::iswalpha(c))
            return false;
    return true;
}

EqBox EqLayoutEngine::LayoutRow(const std::vector<CNode*>& items, EqNodeLayout&, const EqStyle& style)
{
    const size_t n = items.size();
    std::vector<int> forms(n, EQ_FORM_INFIX);
    std::vector<bool> deferred(n, false);
    if (n > 1) {
        forms.front() = EQ_FORM_PREFIX;
        forms.back() = EQ_FORM_POSTFIX;
    }
    double ascent = 0, descent = 0;
    bool measured = false;
    for (size_t i = 0; i < n; ++i) {
        CNode* item = items[i];
        // An operator, or a row or style of one operator, that stretches waits for the others.
        CNode* core = item;
        EqStyle coreStyle = Inherit(*item, style);
        while (core->GetKind() == EqNodeKind::Element) {
            auto* e = static_cast<CElementNode*>(core);
            if (!(e->Is(L"mrow") || e->Is(L"mstyle")) || e->GetChildCount() != 1)
                break;
            core = e->GetFirstChild();
            coreStyle = Inherit(*core, coreStyle);
        }
        if (core->GetKind() == EqNodeKind::Token && static_cast<CTokenNode*>(core)->Is(L"mo")) {
            const OperatorInfo info = Operator(*static_cast<CTokenNode*>(core), forms[i], coreStyle);
            if (info.stretchy && !info.largeop) {
                deferred[i] = true;
                continue;
            }
        }
        const EqBox b = Layout(*item, style, forms[i]);
        ascent = std::max(ascent, b.ascent);
        descent = std::max(descent, b.descent);
        measured = true;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!deferred[i])
            continue;
        EqStretchTarget target;
        target.vertical = true;
        // A fence with nothing beside it keeps its own size.
        target.ascent = measured ? ascent : 0;
        target.descent = measured ? descent : 0;
        const EqBox b = Layout(*items[i], style, forms[i], &target);
        ascent = std::max(ascent, b.ascent);
        descent = std::max(descent, b.descent);
    }
    // A function name (sin, log, lim with its limits) is followed by a thin space before its argument,
    // after the invisible function application when there is one.
    std::vector<double> after(n, 0.0);
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!IsFunctionName(*items[i]))
            continue;
        CNode* next = items[i + 1];
        const bool nextIsOp =
            next->GetKind() == EqNodeKind::Token && static_cast<CTokenNode*>(next)->Is(L"mo");
        if (!nextIsOp)
            after[i] = style.size / 6;
        else if (static_cast<CTokenNode*>(next)->GetText() == L"\x2061" && i + 2 < n &&
                 !(items[i + 2]->GetKind() == EqNodeKind::Token &&
                   static_cast<CTokenNode*>(items[i + 2])->Is(L"mo")))
            after[i + 1] = style.size / 6;
    }
    double x = 0;
    EqBox box;
    for (size_t i = 0; i < n; ++i) {
        CNode* item = items[i];
        const EqNodeLayout& l = *item->GetLayout();
        double ls = l.lspace, rs = l.rspace + after[i];
        if (item->GetKind() == EqNodeKind::Element)
            if (CTokenNode* core = EmbellishedCore(*item); core && core->GetLayout()) {
                ls = core->GetLayout()->lspace;
                rs = core->GetLayout()->rspace;
            }
        x += ls;
        Place(*item, x, 0);
        x += l.box.width + rs;
        box.ascent = std::max(box.ascent, l.box.ascent);
        box.descent = std::max(box.descent, l.box.descent);
        box.italic = rs == 0 ? l.box.italic : 0;
    }
    box.width = x;
    return box;
}
