// Rows: mrow, lines, and the inferred rows of msqrt, mstyle, menclose, ... Items side by side with the
// spacing of their operators; stretchy operators grow to the height of the others; a function name
// keeps a thin space before its argument.

#include "layout/LayoutEngine.h"

#include <eqlib/CElementNode.h>
#include <eqlib/CTokenNode.h>
#include <eqlib/EqOperatorDictionary.h>

#include <algorithm>
#include <cwctype>
#include <iterator>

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

// What a row knows of each of its items while it lays them out.
struct EqLayoutEngine::RowSlot
{
    CNode* node = nullptr;
    CTokenNode* op = nullptr; // the embellished operator, null for an operand
    int form = EQ_FORM_INFIX; // given at its place
    int entryForm = 0;        // of the dictionary entry that then applies
    bool deferred = false;    // stretches, so waits for the others
    bool fence = false;
    size_t partner = 0; // the other fence of a pair; the slot count when none
    double after = 0.0; // extra space after it
};

namespace {

using RowSlot = EqLayoutEngine::RowSlot;

// The forms of the operators of a row: first prefix, last postfix, infix between, and beyond that the
// rules of print: an operator that follows an opening fence, a separator or another operator starts
// an operand and is a prefix one (a unary minus); a percent sign after an operand is postfix; bars pair
// up as fences, a bar that opens an operand with the one after the operand that closes it.
void RowForms(std::vector<RowSlot>& slots)
{
    const size_t n = slots.size();
    if (n > 1) {
        slots.front().form = EQ_FORM_PREFIX;
        slots.back().form = EQ_FORM_POSTFIX;
    }
    const std::wstring* openBars[16];
    size_t nOpen = 0;
    size_t prev = n; // the last item before this one that is not room or text
    for (size_t i = 0; i < n; prev = IsSpaceLike(*slots[i].node) ? prev : i, ++i) {
        RowSlot& slot = slots[i];
        slot.partner = n;
        slot.op = EqLayoutEngine::EmbellishedCore(*slot.node);
        if (!slot.op)
            continue;
        const int explicitForm = slot.op->Attributes().Empty() ? 0 : EqLayoutEngine::FormAttribute(*slot.op);
        const std::wstring& t = slot.op->GetText();
        if (explicitForm == 0) {
            const bool first = prev == n;
            const bool startsOperand = !first && slots[prev].op && slots[prev].entryForm != EQ_FORM_POSTFIX;
            const bool afterOperand = !first && !slots[prev].op;
            if (IsVerticalBar(t)) {
                if ((first || startsOperand) && i + 1 < n) {
                    slot.form = EQ_FORM_PREFIX;
                    if (nOpen < std::size(openBars))
                        openBars[nOpen++] = &t;
                } else if (nOpen > 0 && *openBars[nOpen - 1] == t) {
                    slot.form = EQ_FORM_POSTFIX;
                    --nOpen;
                }
            } else if (i + 1 < n) {
                if ((first || startsOperand) && HasEntry(t, EQ_FORM_PREFIX))
                    slot.form = EQ_FORM_PREFIX;
                else if (afterOperand && t == L"%")
                    slot.form = EQ_FORM_POSTFIX;
            }
        }
        const EqOperatorEntry* e = getOperatorEntryByName(t.c_str(), explicitForm ? explicitForm : slot.form);
        slot.entryForm = explicitForm ? explicitForm : e ? e->form : slot.form;
    }
}

} // namespace

EqBox EqLayoutEngine::LayoutRow(const std::vector<CNode*>& items, EqNodeLayout&, const EqStyle& style)
{
    std::vector<RowSlot> slots(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        slots[i].node = items[i];
    return LayoutSlots(slots, style);
}

EqBox EqLayoutEngine::LayoutRow(CParentNode& parent, EqNodeLayout&, const EqStyle& style)
{
    std::vector<RowSlot> slots(static_cast<size_t>(parent.GetChildCount()));
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i].node = parent.GetChild(static_cast<long>(i));
    return LayoutSlots(slots, style);
}

EqBox EqLayoutEngine::LayoutSlots(std::vector<RowSlot>& slots, const EqStyle& style)
{
    const size_t n = slots.size();
    RowForms(slots);
    double ascent = 0, descent = 0;
    bool measured = false;
    for (RowSlot& slot : slots) {
        CNode* item = slot.node;
        // An operator, or a row or style of one operator, that stretches waits for the others.
        if (slot.op) {
            CNode* core = item;
            EqStyle coreStyle = Inherit(*item, style);
            while (core->GetKind() == EqNodeKind::Element) {
                auto* e = static_cast<CElementNode*>(core);
                if (!(e->Is(L"mrow") || e->Is(L"mstyle")) || e->GetChildCount() != 1)
                    break;
                core = e->GetFirstChild();
                coreStyle = Inherit(*core, coreStyle);
            }
            if (core == slot.op) {
                const OperatorInfo info = Operator(*slot.op, slot.form, coreStyle);
                if (info.stretchy && !info.largeop) {
                    slot.deferred = true;
                    slot.fence = info.fence;
                    continue;
                }
            }
        }
        const EqBox b = Layout(*item, style, slot.form);
        ascent = std::max(ascent, b.ascent);
        descent = std::max(descent, b.descent);
        measured = true;
    }
    // A pair of fences covers what lies between them, as print sets them; any other stretchy operator
    // covers the whole row.
    size_t open[16];
    size_t nOpen = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!slots[i].deferred || !slots[i].fence)
            continue;
        if (slots[i].entryForm == EQ_FORM_PREFIX) {
            if (nOpen < std::size(open))
                open[nOpen++] = i;
        } else if (slots[i].entryForm == EQ_FORM_POSTFIX && nOpen > 0) {
            const size_t j = open[--nOpen];
            slots[i].partner = j;
            slots[j].partner = i;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (!slots[i].deferred)
            continue;
        EqStretchTarget target;
        target.vertical = true;
        if (const size_t p = slots[i].partner; p < n) {
            for (size_t k = std::min(i, p) + 1; k < std::max(i, p); ++k)
                if (!slots[k].deferred) {
                    const EqBox& b = slots[k].node->GetLayout()->box;
                    target.ascent = std::max(target.ascent, b.ascent);
                    target.descent = std::max(target.descent, b.descent);
                }
        } else if (measured) {
            // A fence with nothing beside it keeps its own size.
            target.ascent = ascent;
            target.descent = descent;
        }
        Layout(*slots[i].node, style, slots[i].form, &target);
    }
    // A function name (sin, log, lim with its limits) is followed by a thin space before its argument,
    // after the invisible function application when there is one.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!IsFunctionName(*slots[i].node))
            continue;
        CNode* next = slots[i + 1].node;
        const bool nextIsOp =
            next->GetKind() == EqNodeKind::Token && static_cast<CTokenNode*>(next)->Is(L"mo");
        if (!nextIsOp)
            slots[i].after = style.size / 6;
        else if (static_cast<CTokenNode*>(next)->GetText() == L"\x2061" && i + 2 < n &&
                 !(slots[i + 2].node->GetKind() == EqNodeKind::Token &&
                   static_cast<CTokenNode*>(slots[i + 2].node)->Is(L"mo")))
            slots[i + 1].after = style.size / 6;
    }
    // Bars keep a thin space from a table between them, as the columns of a determinant stand in print.
    for (size_t i = 0; i + 1 < n; ++i) {
        const RowSlot &a = slots[i], &b = slots[i + 1];
        if (a.op && a.entryForm == EQ_FORM_PREFIX && IsVerticalBar(a.op->GetText()) && IsTable(*b.node))
            slots[i].after += style.size / 6;
        if (b.op && b.entryForm == EQ_FORM_POSTFIX && IsVerticalBar(b.op->GetText()) && IsTable(*a.node))
            slots[i].after += style.size / 6;
    }
    double x = 0;
    EqBox box;
    for (const RowSlot& slot : slots) {
        CNode* item = slot.node;
        const EqNodeLayout& l = *item->GetLayout();
        double ls = l.lspace, rs = l.rspace;
        if (item->GetKind() == EqNodeKind::Element)
            if (CTokenNode* core = slot.op; core && core->GetLayout()) {
                ls = core->GetLayout()->lspace;
                rs = core->GetLayout()->rspace;
            }
        rs += slot.after;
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
