// MathML in and out: every fragment reads without complaint, and the text written back reads into the
// same tree and the same text again.

#include "support/FormulaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using eqtest::Formula;
using eqtest::Text;

// Imports markup, writes it out and imports it again, comparing mostly the texts of two formulas
// so that the exact layout of the output matters only where a test spells it out. The table feeds
// the RoundTrip suite, and an entry must import with EQ_MATHML_OK, so markup with loose text or
// unknown elements belongs in tests of its own. The CRootNode tests work on the root directly:
// they set the selection first, because insertion takes its place from there, and then check the
// tree, the selection and the change label.
const wchar_t* const kFragments[] = {
    L"<math><mi>x</mi></math>",
    L"<math><mrow><mi>a</mi><mo>+</mo><mn>2</mn></mrow></math>",
    L"<math><mi>x</mi><mo>=</mo><mfrac><mrow><mo>-</mo><mi>b</mi><mo>&#xB1;</mo><msqrt><msup><mi>b</"
    L"mi><mn>2</mn>"
    L"</msup><mo>-</mo><mn>4</mn><mi>a</mi><mi>c</mi></msqrt></mrow><mrow><mn>2</mn><mi>a</mi></mrow></"
    L"mfrac></math>",
    L"<math><mroot><mi>x</mi><mn>3</mn></mroot></math>",
    L"<math><msub><mi>a</mi><mi>n</mi></msub><msubsup><mi>x</mi><mn>1</mn><mn>2</mn></msubsup></math>",
    L"<math><munderover><mo>&#x2211;</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover>"
    L"<msup><mi>i</mi><mn>2</mn></msup></math>",
    L"<math><msubsup><mo>&#x222B;</mo><mn>0</mn><mn>1</mn></msubsup><mi>f</mi><mi>d</mi><mi>x</mi></math>",
    L"<math><munder><mi>lim</mi><mrow><mi>x</mi><mo>&#x2192;</mo><mn>0</mn></mrow></munder></math>",
    L"<math><mover accent=\"true\"><mi>v</mi><mo>&#x2192;</mo></mover></math>",
    L"<math><mmultiscripts><mi>C</mi><mi>k</mi><none/><mprescripts/><mi>n</mi><none/></mmultiscripts></math>",
    L"<math><mfenced open=\"[\" close=\"]\" separators=\";\"><mi>a</mi><mi>b</mi></mfenced></math>",
    L"<math><menclose notation=\"box circle\"><mn>42</mn></menclose></math>",
    L"<math><mrow><mo>(</mo><mtable columnalign=\"left "
    L"right\"><mtr><mtd><mn>1</mn></mtd><mtd><mn>0</mn></mtd>"
    L"</mtr><mtr><mtd><mn>0</mn></mtd><mtd><mn>1</mn></mtd></mtr></mtable><mo>)</mo></mrow></math>",
    L"<math><mstyle displaystyle=\"false\" mathcolor=\"#c00\" mathsize=\"120%\"><mfrac><mn>1</mn><mn>2</mn>"
    L"</mfrac></mstyle></math>",
    L"<math><mpadded width=\"+2em\" lspace=\"1em\"><mi>x</mi></mpadded><mphantom><mi>y</mi></mphantom>"
    L"<mspace width=\"1em\"/></math>",
    L"<math><merror><mtext>oops</mtext></merror><mtext>two  words</mtext><ms>quoted</ms></math>",
    L"<math><semantics><mrow><mi>x</mi></mrow><annotation encoding=\"TeX\">x</annotation></semantics></math>",
    L"<math><mi mathvariant=\"double-struck\">R</mi><mi mathvariant=\"bold\">v</mi><mn>3.14</mn></math>",
    L"<math><mfrac linethickness=\"0\"><mi>n</mi><mi>k</mi></mfrac></math>",
    L"<math display=\"block\"><mi>&#x3B1;</mi><mo>&lt;</mo><mi>&#x3B2;</mi></math>",
    L"<math><mi>x</mi><mglyph src=\"/no/such/picture.png\" alt=\"picture\" width=\"2em\" "
    L"valign=\"-1ex\"/></math>",
};

// The parameter is a bare pointer, so the table may hold only strings that outlive the run, as
// literals do.
class RoundTrip : public ::testing::TestWithParam<const wchar_t*>
{
};

TEST_P(RoundTrip, ExportReadsBackToTheSameTreeAndText)
{
    // Starts at 99 so that a status the importer never wrote shows up in the check below.
    int status = 99;
    auto first = Formula(GetParam(), &status);
    EXPECT_EQ(status, EQ_MATHML_OK);
    const std::wstring once = Text(*first);
    auto second = Formula(once, &status);
    EXPECT_EQ(status, EQ_MATHML_OK) << once;
    // The first text may differ from the fragment, as the writer adds indentation and a namespace.
    // From then on it must not change: reading and writing it once more gives the same characters.
    EXPECT_EQ(Text(*second), once);
    // The root's children are lines and a line's children are its items. The line count is
    // asserted first, and then the items of the first line are compared.
    ASSERT_EQ(second->GetChildCount(), first->GetChildCount());
    EXPECT_EQ(static_cast<CParentNode*>(second->GetFirstChild())->GetChildCount(),
              static_cast<CParentNode*>(first->GetFirstChild())->GetChildCount());
}

// Each fragment becomes a test numbered by its place in the table, so adding new ones at the end
// keeps the numbers of the others.
INSTANTIATE_TEST_SUITE_P(Fragments, RoundTrip, ::testing::ValuesIn(kFragments));

TEST(MathMLExport, CanonicalFormOfASmallFormula)
{
    auto f =
        Formula(L"<math xmlns='http://www.w3.org/1998/Math/MathML'>\n  <mrow> <mi> x </mi><mo>&#x2212;</mo>"
                L"<mn>1</mn></mrow></math>");
    // Fixes the written form: double quotes for the namespace, two blanks of indentation per
    // level, tokens on one line with outer blanks trimmed, non-ASCII characters as hexadecimal
    // references, and a closing line break.
    EXPECT_EQ(Text(*f), L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n"
                        L"  <mrow>\n"
                        L"    <mi>x</mi>\n"
                        L"    <mo>&#x2212;</mo>\n"
                        L"    <mn>1</mn>\n"
                        L"  </mrow>\n"
                        L"</math>\n");
}

TEST(MathMLImport, NamespacePrefixAndPlainFormsGiveTheSameFormula)
{
    // The writer puts in the namespace even when the input had none, which is why the plain form
    // can serve as the yardstick for the other two.
    const std::wstring plain = Text(*Formula(L"<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math>"));
    EXPECT_EQ(Text(*Formula(
                  L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mfrac><mi>a</mi><mi>b</mi></mfrac>"
                  L"</math>")),
              plain);
    // The prefix m is dropped on import, so m:mfrac and mfrac become the same element.
    EXPECT_EQ(Text(*Formula(L"<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mfrac><m:mi>a</m:mi>"
                            L"<m:mi>b</m:mi></m:mfrac></m:math>")),
              plain);
}

TEST(MathMLImport, FragmentsWithoutMathElementAreContent)
{
    int status = 99;
    auto f = Formula(L"<mi>a</mi><mo>+</mo><mi>b</mi>", &status);
    EXPECT_EQ(status, EQ_MATHML_OK);
    // The three siblings have no common parent in the input. They land as three items on the one
    // line, just as the content of a math element would.
    EXPECT_EQ(static_cast<CParentNode*>(f->GetFirstChild())->GetChildCount(), 3);
    auto g = Formula(L"<msqrt><mi>x</mi></msqrt>", &status);
    EXPECT_EQ(status, EQ_MATHML_OK);
    EXPECT_EQ(Text(*g), Text(*Formula(L"<math><msqrt><mi>x</mi></msqrt></math>")));
}

TEST(MathMLExport, LineBreaksAndTabsInAttributeValuesReadBackAsTheyWere)
{
    // XML readers turn a raw line break or tab inside an attribute value into a blank, while one
    // given as a reference survives. The writer must therefore use references, or the second text
    // would hold blanks instead.
    for (const wchar_t* mathml : {L"<math alttext=\"a&#xD;&#xA;b&#x9;c\"><mi>x</mi></math>",
                                  L"<math><mi title=\"one&#xA;two\">x</mi></math>"}) {
        auto first = Formula(mathml);
        const std::wstring once = Text(*first);
        // Only the carriage return can be searched for, because the writer itself separates lines
        // with \n.
        EXPECT_EQ(once.find(L'\r'), std::wstring::npos) << once;
        EXPECT_EQ(Text(*Formula(once)), once);
    }
}

TEST(MathMLImport, StrayTextSplitByACommentIsOneTextThatReadsBackAsItWas)
{
    struct Case
    {
        const wchar_t* mathml;
        std::vector<std::wstring> texts; // the bare texts, in order
    };
    // A comment or processing instruction does not end a text, but an element does. In the second
    // case the blanks on both sides of the comment shrink to one and the outer ones go, giving "ab
    // cd". In the third the mo splits off "x", while "y z", "w" and "v" join to "y zwv". Blanks
    // alone, as after the mi in the fourth, make no text.
    const Case cases[] = {
        {L"<math>ab<!--c-->cd</math>", {L"abcd"}},
        {L"<math> ab <!-- c --> cd </math>", {L"ab cd"}},
        {L"<math>x<mo>+</mo>y z<!---->w<?pi?>v</math>", {L"x", L"y zwv"}},
        {L"<math><mrow>p<!---->q<mi>r</mi> <!----> </mrow></math>", {L"pq"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.mathml)));
        int status = 99;
        auto first = Formula(c.mathml, &status);
        EXPECT_EQ(status, EQ_MATHML_PARTIAL);
        std::vector<std::wstring> texts;
        // Walks the tree with a stack of its own instead of recursion, starting at the root.
        std::vector<CNode*> todo{first.get()};
        while (!todo.empty()) {
            CNode* n = todo.back();
            todo.pop_back();
            if (n->GetKind() == EqNodeKind::Token) {
                auto* t = static_cast<CTokenNode*>(n);
                // An empty tag marks bare text. Tokens such as mi or mo have one and are passed
                // over.
                if (t->GetTag().empty())
                    texts.push_back(t->GetText());
                continue;
            }
            auto* p = static_cast<CParentNode*>(n);
            // Children are pushed last to first, so the first one is popped next and the texts
            // come out in document order, as the expected lists need.
            for (int i = p->GetChildCount(); i-- > 0;)
                todo.push_back(p->GetChild(i));
        }
        EXPECT_EQ(texts, c.texts);
        const std::wstring once = Text(*first);
        auto second = Formula(once, &status);
        EXPECT_EQ(Text(*second), once);
    }
}

TEST(MathMLImport, TokensKeepTextWithEntitiesResolvedAndBlanksCollapsed)
{
    auto f = Formula(L"<math><mtext>  a \n\t b  </mtext><mo>&#x2211;</mo><mi>&alpha;</mi></math>");
    auto* text = static_cast<CTokenNode*>(eqtest::Item(*f, 0));
    auto* sum = static_cast<CTokenNode*>(eqtest::Item(*f, 1));
    auto* alpha = static_cast<CTokenNode*>(eqtest::Item(*f, 2));
    EXPECT_EQ(text->GetText(), L"a b");
    EXPECT_EQ(sum->GetText(), L"\x2211");
    // XML itself predefines only five entities and alpha is not among them, so the importer has to
    // resolve the name on its own.
    EXPECT_EQ(alpha->GetText(), L"\x3B1");
}

TEST(MathMLExport, EmptyFormulaIsOneEmptyMathElement)
{
    CRootNode root;
    EXPECT_TRUE(root.IsEmpty());
    // Even an empty formula keeps one line, so code that takes the first child of a fresh root
    // finds a node there.
    EXPECT_EQ(root.GetChildCount(), 1);
    EXPECT_EQ(Text(root), L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"/>\n");
    int status = 99;
    auto back = Formula(Text(root), &status);
    EXPECT_EQ(status, EQ_MATHML_OK);
    EXPECT_TRUE(back->IsEmpty());
    EXPECT_TRUE(Formula(L"   ")->IsEmpty());
}

TEST(MathMLExport, SeveralLinesSurviveAsLineBreaks)
{
    CRootNode root;
    root.InsertMathML_Force(L"t", L"<math><mi>a</mi><mspace linebreak=\"newline\"/><mi>b</mi></math>");
    // The mspace does not stay as an item: it splits the content into two lines, which the writer
    // has to turn back into a break that reads the same way.
    EXPECT_EQ(root.GetChildCount(), 2);
    auto back = Formula(Text(root));
    EXPECT_EQ(back->GetChildCount(), 2);
    EXPECT_EQ(Text(*back), Text(root));
}

TEST(CRootNode, InsertAtSelectionAndReportTargets)
{
    CRootNode root;
    root.InsertMathML_Force(L"t", L"<math><mi>a</mi><mi>c</mi></math>");
    CNode* line = root.GetFirstChild();
    // Positions are the gaps between items: 0 before a, 1 between a and c, 2 after c. Begin and
    // end at the same gap make an insertion point with nothing selected.
    root.GetSelectInfo().GetBegin().Set(line, 1);
    root.GetSelectInfo().GetEnd().Set(line, 1);
    std::vector<CNode*> added;
    EXPECT_EQ(root.InsertMathML(L"paste", L"<mo>+</mo><mi>b</mi>", &added, 0), EQ_MATHML_OK);
    // Only the top-level nodes put in are reported, in order: the mo, then the mi. The size is
    // asserted because added[1] is read next.
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(static_cast<CTokenNode*>(added[1])->GetText(), L"b");
    EXPECT_EQ(Text(root), Text(*Formula(L"<math><mi>a</mi><mo>+</mo><mi>b</mi><mi>c</mi></math>")));
    // The insertion point moves behind the new items: 1 + 2 = 3.
    EXPECT_EQ(root.GetSelectInfo().GetBegin().GetPosition(), 3);
    EXPECT_EQ(root.GetLastChangeLabel(), L"paste");

    // Replacing a selection of one item.
    root.GetSelectInfo().GetBegin().Set(line, 0);
    root.GetSelectInfo().GetEnd().Set(line, 1);
    root.InsertMathML(L"r", L"<mi>z</mi>", nullptr, EQ_INSERT_REPLACE_SELECTION);
    EXPECT_EQ(Text(root), Text(*Formula(L"<math><mi>z</mi><mo>+</mo><mi>b</mi><mi>c</mi></math>")));
}

TEST(CRootNode, ClearAllThenInsertAppendsAndEmptiesTheSelection)
{
    CRootNode root;
    root.InsertMathML_Force(L"t", L"<math><mi>q</mi></math>");
    // Places the selection inside the content about to go. ClearAll has to empty it, or it would
    // still refer to a position that no longer exists.
    root.GetSelectInfo().GetBegin().Set(root.GetFirstChild(), 0);
    root.ClearAll();
    EXPECT_TRUE(root.IsEmpty());
    EXPECT_TRUE(root.GetSelectInfo().IsEmpty());
    EXPECT_EQ(
        root.InsertMathML(L"Zevere Set MathML", L"<math><mi>x</mi><mo>+</mo><mn>1</mn></math>", nullptr, 1),
        EQ_MATHML_OK);
    EXPECT_EQ(root.GetChildCount(), 1);
    // Three items and not four: the cleared q is gone, and with an empty selection the new content
    // goes into the one remaining line.
    EXPECT_EQ(static_cast<CParentNode*>(root.GetFirstChild())->GetChildCount(), 3);
    root.GetSelectInfo().GetBegin().SetEmpty();
    root.GetSelectInfo().GetEnd().SetEmpty();
    EXPECT_TRUE(root.GetSelectInfo().IsEmpty());
}

TEST(CRootNode, CopiesHoldTheirOwnTree)
{
    CRootNode a;
    a.InsertMathML_Force(L"t", L"<math><msup><mi>e</mi><mi>x</mi></msup></math>");
    CRootNode b(a);
    EXPECT_EQ(Text(b), Text(a));
    // Clearing the source shows whether the copy shares nodes with it. With a shared tree b would
    // become empty as well.
    a.ClearAll();
    EXPECT_FALSE(b.IsEmpty());
    CRootNode c;
    // Written as a separate statement so that assignment runs. CRootNode c = b would call the copy
    // constructor already tested above.
    c = b;
    EXPECT_EQ(Text(c), Text(b));
}

} // namespace
