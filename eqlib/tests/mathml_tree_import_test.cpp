// MathML taken from an element already parsed: the same formula, result and text as the element
// written out as XML and read as text.

#include "support/FormulaTestSupport.h"

#include <qkernel/DRMessageManager.h>
#include <qkernel/LS_CompileXML.h>

#include <gtest/gtest.h>

namespace {

using eqtest::Formula;
using eqtest::Text;

std::wstring Nested(int levels)
{
    std::wstring s = L"<math>";
    for (int i = 0; i < levels; ++i)
        s += L"<mrow>";
    s += L"<mi>x</mi>";
    for (int i = 0; i < levels; ++i)
        s += L"</mrow>";
    return s + L"</math>";
}

const std::wstring kFragments[] = {
    L"<math><mi>x</mi></math>",
    L"<math><mi>x</mi><mo>=</mo><mfrac><mrow><mo>-</mo><mi>b</mi><mo>&#xB1;</mo><msqrt><msup><mi>b</mi>"
    L"<mn>2</mn></msup><mo>-</mo><mn>4</mn><mi>a</mi><mi>c</mi></msqrt></mrow><mrow><mn>2</mn><mi>a</mi>"
    L"</mrow></mfrac></math>",
    L"<math><munderover><mo>&#x2211;</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover>"
    L"<msup><mi>i</mi><mn>2</mn></msup></math>",
    L"<math><mmultiscripts><mi>C</mi><mi>k</mi><none/><mprescripts/><mi>n</mi><none/></mmultiscripts></math>",
    L"<math><mfenced open=\"[\" close=\"]\" separators=\";\"><mi>a</mi><mi>b</mi></mfenced></math>",
    L"<math><mtable columnalign=\"left right\"><mtr><mtd><mn>1</mn></mtd><mtd><mn>0</mn></mtd></mtr></mtable>"
    L"</math>",
    L"<math><mstyle displaystyle=\"false\" mathcolor=\"#c00\"><mfrac><mn>1</mn><mn>2</mn></mfrac></mstyle>"
    L"</math>",
    L"<math><merror><mtext>oops</mtext></merror><mtext>two  words</mtext><ms>quoted</ms></math>",
    L"<math><semantics><mrow><mi>x</mi></mrow><annotation encoding=\"TeX\">x</annotation></semantics></math>",
    L"<math display=\"block\" xml:lang=\"en\"><mi>&#x3B1;</mi><mo>&lt;</mo><mi>&alpha;</mi></math>",
    // Blanks, comments, references, sections of character data.
    L"<math>\n  <mrow> <mi> x \n y </mi>\n\t<mo>+</mo></mrow>\n</math>",
    L"<math><mi>a<!-- c -->b</mi><!-- between --><mn>1</mn></math>",
    L"<math><mtext>a <![CDATA[<b> & c]]> d</mtext><mi>&amp;&#10;</mi></math>",
    L"<math><mi>  </mi><mo/></math>",
    L"<math/>",
    L"<math>   </math>",
    // Attribute values with characters that reading normalises.
    L"<math><mi title=\"a&#10;b&#9;c&#13;d &quot;q&quot;\">x</mi></math>",
    // Namespaces: declared, prefixed, foreign.
    L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi></math>",
    L"<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mfrac><m:mi>a</m:mi><m:mi>b</m:mi></m:mfrac>"
    L"</m:math>",
    L"<math><mi other:a=\"1\" xmlns:other=\"urn:x\">x</mi></math>",
    // What the import does not understand: text among elements, unknown names, markup in tokens,
    // wrong numbers of children, lines.
    L"<math>loose <mi>x</mi> text</math>",
    L"<math><mrow>t<mi>x</mi></mrow></math>",
    L"<math><mfoo bar=\"1\"><mi>x</mi></mfoo><mi>a<mb>b</mb>c</mi></math>",
    L"<math><mfrac><mi>a</mi></mfrac><msup><mi>x</mi></msup></math>",
    L"<math><mi>a</mi><mspace linebreak=\"newline\"/><mi>b</mi></math>",
    L"<math><mi:>a</mi:><a:b:mi>b</a:b:mi></math>",
    // Not a math element: one element of markup.
    L"<msqrt><mi>x</mi></msqrt>",
    L"<mi>y</mi>",
    // Deeper than the import keeps as a tree.
    Nested(300),
};

struct Parsed
{
    AST_TXML_Node* tree = nullptr;
    explicit Parsed(const std::wstring& text)
    {
        DRMessageManager messages;
        LS_CompileXML(L"test", text.c_str(), tree, messages, 0);
    }
    ~Parsed() { delete tree; }
    const AST_TXML_Tag* root() const
    {
        return tree && tree->getNodeType() == TXML_NODE_TAG ? static_cast<const AST_TXML_Tag*>(tree)
                                                            : nullptr;
    }
};

// Lines and items of each line, so that two formulas of the same text but other shapes differ.
std::vector<long> Shape(CRootNode& root)
{
    std::vector<long> shape;
    for (long i = 0; i < root.GetChildCount(); ++i)
        shape.push_back(static_cast<CParentNode*>(root.GetChild(i))->GetChildCount());
    return shape;
}

class TreeImport : public ::testing::TestWithParam<std::wstring>
{
};

TEST_P(TreeImport, GivesWhatTheTextGives)
{
    const Parsed parsed(GetParam());
    ASSERT_NE(parsed.root(), nullptr);

    CRootNode fromTree;
    fromTree.InsertMathML(L"old", L"<mi>q</mi>", nullptr, 0);
    const int treeStatus = fromTree.InsertMathML_Force(L"tree", *parsed.root());
    EXPECT_EQ(fromTree.GetLastChangeLabel(), L"tree");

    int textStatus = 99;
    auto fromText = Formula(GetParam(), &textStatus);
    EXPECT_EQ(treeStatus, textStatus);
    EXPECT_EQ(Text(fromTree), Text(*fromText));
    EXPECT_EQ(Shape(fromTree), Shape(*fromText));

    // The element written out (as a document reader would once have done) reads the same.
    for (long flags : {0L, long(TXML_XML_COMPACT)}) {
        const CString written = parsed.root()->getXML(flags);
        int writtenStatus = 99;
        auto fromWritten = Formula(written.GetString(), &writtenStatus);
        EXPECT_EQ(treeStatus, writtenStatus) << flags;
        EXPECT_EQ(Text(fromTree), Text(*fromWritten)) << flags;
        EXPECT_EQ(Shape(fromTree), Shape(*fromWritten)) << flags;
    }
}

INSTANTIATE_TEST_SUITE_P(Fragments, TreeImport, ::testing::ValuesIn(kFragments));

TEST(TreeImport, ReplacesTheWholeFormulaAndItsMathAttributes)
{
    auto f = Formula(L"<math display=\"block\"><mi>a</mi><mspace linebreak=\"newline\"/><mi>b</mi></math>");
    ASSERT_EQ(f->GetChildCount(), 2);
    f->GetSelectInfo().GetBegin().Set(f->GetFirstChild(), 1);
    const Parsed parsed(L"<math dir=\"rtl\"><mn>7</mn></math>");
    ASSERT_NE(parsed.root(), nullptr);
    EXPECT_EQ(f->InsertMathML_Force(L"t", *parsed.root()), EQ_MATHML_OK);
    EXPECT_EQ(f->GetChildCount(), 1);
    EXPECT_TRUE(f->GetSelectInfo().IsEmpty());
    EXPECT_EQ(f->MathAttributes().Get(L"display"), nullptr);
    ASSERT_NE(f->MathAttributes().Get(L"dir"), nullptr);
    EXPECT_EQ(Text(*f), Text(*Formula(L"<math dir=\"rtl\"><mn>7</mn></math>")));
}

} // namespace
