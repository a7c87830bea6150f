// Random key sequences (a fixed seed, so a failure repeats): whatever is typed, the tree stays sound
// (every element keeps the children its kind needs), what it writes reads back the same, and undo
// returns to the start.

#include "support/EditTestSupport.h"

#include <eqlib/CElementNode.h>

#include <platform/messages.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using edittest::Area;

// The number of children MathML fixes for an element, or -1 when it may have any number or isn't
// in the table. Each place counts by position, so a missing child would turn an exponent into a
// base.
int Arity(const CElementNode& e)
{
    static const std::pair<const wchar_t*, int> table[] = {
        {L"mfrac", 2}, {L"msup", 2},   {L"msub", 2},  {L"msubsup", 3},
        {L"mroot", 2}, {L"munder", 2}, {L"mover", 2}, {L"munderover", 3},
    };
    for (const auto& [tag, n] : table)
        if (e.Is(tag))
            return n;
    return -1;
}

// Checks the whole tree; gives a description of the first fault, or nothing.
std::string Fault(const CNode* n, int depth = 0)
{
    // Ends the recursion and is a check of its own: editing with 40 steps must not nest this deep.
    if (depth > 200)
        return "too deep";
    // Tokens have no child nodes and must return before the cast below, which is valid only for
    // parent nodes.
    if (n->GetKind() == EqNodeKind::Token)
        return "";
    const auto* p = static_cast<const CParentNode*>(n);
    if (n->GetKind() == EqNodeKind::Element) {
        const auto* e = static_cast<const CElementNode*>(n);
        const int arity = Arity(*e);
        if (arity >= 0 && p->GetChildCount() != arity)
            return "element with the wrong number of children";
        // A row or root whose last item was removed must get a place holder or go away itself;
        // left empty, it would give the caret nothing to show.
        if ((e->Is(L"mrow") || e->Is(L"msqrt")) && p->GetChildCount() == 0)
            return "empty row element";
    }
    if (n->GetKind() == EqNodeKind::Root && p->GetChildCount() == 0)
        return "root without lines";
    for (long i = 0; i < p->GetChildCount(); ++i) {
        // Edits move nodes between rows, and a parent pointer left at the old row would not show
        // in the written MathML.
        if (p->GetChild(i)->GetParent() != p)
            return "child with another parent";
        const std::string f = Fault(p->GetChild(i), depth + 1);
        if (!f.empty())
            return f;
    }
    return "";
}

// WM_KEYDOWN doesn't carry the state of Shift, so Shift is pressed and released through the input
// helper around the message.
void Key(CNodeWindow& w, UINT vk, bool shift)
{
    if (shift)
        platform::testing::KeyDown(VK_SHIFT, L"", MK_SHIFT);
    w.SendMessage(WM_KEYDOWN, vk, 1);
    if (shift)
        platform::testing::KeyUp(VK_SHIFT, 0);
}

TEST(RandomKeys, TheTreeStaysSoundAndReadsBackTheSame)
{
    const wchar_t chars[] = L"x2+/^_()=-.ab1sqrt[]";
    const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_UP,     VK_DOWN, VK_HOME,
                         VK_END,  VK_BACK,  VK_DELETE, VK_TAB,  VK_RETURN};
    const wchar_t* fragments[] = {
        L"<mfrac><mi>&#x25A1;</mi><mi>&#x25A1;</mi></mfrac>",
        L"<msubsup><mi>&#x25A1;</mi><mi>&#x25A1;</mi><mi>&#x25A1;</mi></msubsup>",
        L"<mrow><mo>(</mo><mtable><mtr><mtd><mi>&#x25A1;</mi></mtd><mtd><mi>&#x25A1;</mi></mtd></mtr></"
        L"mtable><mo>)</mo></mrow>",
        L"<mroot><mi>&#x25A1;</mi><mi>&#x25A1;</mi></mroot>",
        L"<mmultiscripts><mi>&#x25A1;</mi><mprescripts/><mi>&#x25A1;</mi><mi>&#x25A1;</mi></mmultiscripts>",
    };
    // The raw output is reduced with %, not through a distribution, so the standard fixes the
    // sequence for every library. One generator runs through all rounds, so a later round can't be
    // repeated without the ones before it.
    std::mt19937 random(20261219);
    Area a;
    for (int round = 0; round < 500; ++round) {
        // Loading also clears the history, so the undo loop at the end of the round stops at this
        // empty formula.
        a.Load(L"");
        std::string trace;
        for (int step = 0; step < 40; ++step) {
            // Of ten values, 0 to 4 send a character, 5 to 8 a key and 9 inserts a fragment.
            const int kind = static_cast<int>(random() % 10);
            if (kind < 5) {
                // The array's size includes the terminating zero; the minus 1 keeps it from being
                // sent.
                const wchar_t c = chars[random() % (std::size(chars) - 1)];
                a.wnd.SendMessage(WM_CHAR, c, 1);
                trace += static_cast<char>(c);
            } else if (kind < 9) {
                const UINT vk = keys[random() % std::size(keys)];
                const bool shift = random() % 4 == 0;
                Key(a.wnd, vk, shift);
                trace += "{" + std::to_string(vk) + (shift ? "s}" : "}");
            } else {
                const size_t f = random() % std::size(fragments);
                a.wnd.InsertMathML(fragments[f], TRUE);
                trace += "{frag" + std::to_string(f) + "}";
            }
            // Checked after each step, so the trace ends with the step that broke the tree. A
            // trace such as x/{37}{9s}{frag2} reads: x, slash, Left, Shift+Tab, third fragment.
            const std::string fault = Fault(&a.Root());
            ASSERT_EQ(fault, "") << trace << "\n"
                                 << testing::PrintToString(std::wstring(a.Root().GetMathML().GetString()));
        }
        const std::wstring mathml = a.Root().GetMathML().GetString();
        CRootNode again;
        EXPECT_EQ(again.InsertMathML_Force(L"check", mathml.c_str()), EQ_MATHML_OK) << trace;
        EXPECT_EQ(std::wstring(again.GetMathML().GetString()), mathml) << trace;
        // Every step back leads to the empty start (40 keys make fewer steps than the history keeps).
        for (int i = 0; i < 200 && a.wnd.CanUndo(); ++i)
            a.wnd.Undo();
        EXPECT_TRUE(a.Root().IsEmpty()) << trace;
        ASSERT_EQ(Fault(&a.Root()), "") << trace;
    }
}

} // namespace
