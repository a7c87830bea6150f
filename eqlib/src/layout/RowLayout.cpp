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

namespace {

bool IsVerticalBar(const std::wstring& t)
{
    return t == L"|" || t == L"\x2016";
}

bool HasEntry(const std::wstring& text, int form)
{
    const EqOperatorEntry* e = getOperatorEntryByName(text.c_str(), form);
    return e && e->form == form;
}

// Room and text, which the forms of operators look past.
bool IsSpaceLike(CNode& node)
{
    if (node.GetKind() == EqNodeKind::Token)
        return static_cast<CTokenNode&>(node).Is(L"mtext");
    return node.GetKind() == EqNodeKind::Element && static_cast<CElementNode&>(node).Is(L"mspace");
}

bool IsTable(CNode& node)
{
    return node.GetKind() == EqNodeKind::Element && static_cast<CElementNode&>(node).Is(L"mtable");
}

} // namespace

void EqLayoutEngine::RowForms(const std::vector<CNode*>& items, std::vector<CTokenNode*>& ops,
                              std::vector<int>& forms, std::vector<int>& entryForms) const
{
    const size_t n = items.size();
    ops.assign(n, nullptr);
    forms.assign(n, EQ_FORM_INFIX);
    entryForms.assign(n, 0);
    if (n > 1) {
        forms.front() = EQ_FORM_PREFIX;
        forms.back() = EQ_FORM_POSTFIX;
    }
    for (size_t i = 0; i < n; ++i)
        ops[i] = EmbellishedCore(*items[i]);
    // Beyond first and last, the rules of print: an operator that follows an opening fence, a separator
    // or another operator starts an operand and is a prefix one (a unary minus); a percent sign after
    // an operand is postfix; bars pair up as fences, a bar that opens an operand with the one after the
    // operand that closes it.
    std::vector<const std::wstring*> openBars;
    size_t prev = n; // the last item before this one that is not room or text
    for (size_t i = 0; i < n; prev = IsSpaceLike(*items[i]) ? prev : i, ++i) {
        CTokenNode* op = ops[i];
        if (!op)
            continue;
        const int explicitForm = FormAttribute(*op);
        const std::wstring& t = op->GetText();
        if (explicitForm == 0) {
            const bool first = prev == n;
            const bool startsOperand = !first && ops[prev] && entryForms[prev] != EQ_FORM_POSTFIX;
            const bool afterOperand = !first && !ops[prev];
            if (IsVerticalBar(t)) {
                if ((first || startsOperand) && i + 1 < n) {
                    forms[i] = EQ_FORM_PREFIX;
                    openBars.push_back(&t);
                } else if (!openBars.empty() && *openBars.back() == t) {
                    forms[i] = EQ_FORM_POSTFIX;
                    openBars.pop_back();
                }
            } else if (i + 1 < n) {
                if ((first || startsOperand) && HasEntry(t, EQ_FORM_PREFIX))
                    forms[i] = EQ_FORM_PREFIX;
                else if (afterOperand && t == L"%")
                    forms[i] = EQ_FORM_POSTFIX;
            }
        }
        const EqOperatorEntry* e = getOperatorEntryByName(t.c_str(), explicitForm ? explicitForm : forms[i]);
        entryForms[i] = explicitForm ? explicitForm : e ? e->form : forms[i];
    }
}

EqBox EqLayoutEngine::LayoutRow(const std::vector<CNode*>& items, EqNodeLayout&, const EqStyle& style)
{
    const size_t n = items.size();
    std::vector<CTokenNode*> ops;
    std::vector<int> forms, entryForms;
    RowForms(items, ops, forms, entryForms);
    std::vector<bool> deferred(n, false);
    std::vector<bool> fence(n, false);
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
                fence[i] = info.fence;
                continue;
            }
        }
        const EqBox b = Layout(*item, style, forms[i]);
        ascent = std::max(ascent, b.ascent);
        descent = std::max(descent, b.descent);
        measured = true;
    }
    // A pair of fences covers what lies between them, as print sets them; any other stretchy operator
    // covers the whole row.
    std::vector<size_t> partner(n, n);
    std::vector<size_t> open;
    for (size_t i = 0; i < n; ++i) {
        if (!deferred[i] || !fence[i])
            continue;
        if (entryForms[i] == EQ_FORM_PREFIX) {
            open.push_back(i);
        } else if (entryForms[i] == EQ_FORM_POSTFIX && !open.empty()) {
            partner[i] = open.back();
            partner[open.back()] = i;
            open.pop_back();
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (!deferred[i])
            continue;
        EqStretchTarget target;
        target.vertical = true;
        if (partner[i] < n) {
            for (size_t k = std::min(i, partner[i]) + 1; k < std::max(i, partner[i]); ++k)
                if (!deferred[k]) {
                    const EqBox& b = items[k]->GetLayout()->box;
                    target.ascent = std::max(target.ascent, b.ascent);
                    target.descent = std::max(target.descent, b.descent);
                }
        } else if (measured) {
            // A fence with nothing beside it keeps its own size.
            target.ascent = ascent;
            target.descent = descent;
        }
        Layout(*items[i], style, forms[i], &target);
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
    // Bars keep a thin space from a table between them, as the columns of a determinant stand in print.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (ops[i] && IsVerticalBar(ops[i]->GetText()) && entryForms[i] == EQ_FORM_PREFIX && IsTable(*items[i + 1]))
            after[i] += style.size / 6;
        if (ops[i + 1] && IsVerticalBar(ops[i + 1]->GetText()) && entryForms[i + 1] == EQ_FORM_POSTFIX &&
            IsTable(*items[i]))
            after[i] += style.size / 6;
    }
    double x = 0;
    EqBox box;
    for (size_t i = 0; i < n; ++i) {
        CNode* item = items[i];
        const EqNodeLayout& l = *item->GetLayout();
        double ls = l.lspace, rs = l.rspace;
        if (item->GetKind() == EqNodeKind::Element)
            if (CTokenNode* core = ops[i]; core && core->GetLayout()) {
                ls = core->GetLayout()->lspace;
                rs = core->GetLayout()->rspace;
            }
        rs += after[i];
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
