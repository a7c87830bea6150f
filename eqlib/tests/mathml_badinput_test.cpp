// Text that is no good MathML: nothing crashes, nothing grows without bound, what cannot be read is
// kept and shown as an error box, and the result says so.

#include "support/FormulaTestSupport.h"

#include <qkernel/CQdeRecordingEngine.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

using eqtest::Formula;
using eqtest::Text;

// Feeds damaged, oversized or unknown markup to the importer, then checks the status it reports,
// the tree it builds and, in many cases, that the text written from that tree imports to the same
// text again. Here EQ_MATHML_BAD goes with input kept as text in an merror element, and
// EQ_MATHML_PARTIAL with input that still became a tree. Nested supplies the deep inputs, and
// LayOutAndDraw puts results through measuring and painting. The tests share no state.
std::wstring Nested(int levels, const wchar_t* inner = L"<mi>x</mi>")
{
    std::wstring s = L"<math>";
    for (int i = 0; i < levels; ++i)
        s += L"<mrow>";
    s += inner;
    for (int i = 0; i < levels; ++i)
        s += L"</mrow>";
    return s + L"</math>";
}

// The formula lays out and draws without trouble.
void LayOutAndDraw(CRootNode& f)
{
    const SizeQde size = f.GetSize();
    EXPECT_GE(size.width, 0);
    EXPECT_GE(size.height, 0);
    CQdeRecordingEngine qde;
    // The rectangle spans the whole plane, so no part of a formula falls outside it. The lower
    // bound must be -DBL_MAX, because DBL_MIN is the smallest positive value.
    f.Draw(qde, PointQde(0, 0), RectQde(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX));
}

TEST(MathMLBadInput, TenThousandLevelsAreKeptAsTextInAnErrorBox)
{
    int status = 0;
    auto f = Formula(Nested(10000), &status);
    EXPECT_EQ(status, EQ_MATHML_BAD);
    // An assertion that ends the test, because the next line fetches item 0 and casts it without a
    // check.
    ASSERT_EQ(static_cast<CParentNode*>(f->GetFirstChild())->GetChildCount(), 1);
    auto* box = static_cast<CElementNode*>(eqtest::Item(*f, 0));
    EXPECT_TRUE(box->Is(L"merror"));
    LayOutAndDraw(*f);
    // Written and read again, the kept text stays the same.
    auto again = Formula(Text(*f), &status);
    // Compared with == inside EXPECT_TRUE, since EXPECT_EQ would print both strings on a mismatch
    // and the input alone has about 130,000 characters.
    EXPECT_TRUE(Text(*again) == Text(*f));
}

TEST(MathMLBadInput, DeepButReadableMarkupIsCutIntoAnErrorBoxBelowTheLimit)
{
    int status = 0;
    auto f = Formula(Nested(2000), &status);
    EXPECT_EQ(status, EQ_MATHML_PARTIAL);
    // The tree stays shallow: no node lies deeper than the limit plus the error box and its text.
    int deepest = 0;
    // Following first children is enough, as each mrow has a single child. The line counts as
    // depth 0, and a token ends the walk because it is no CParentNode. Kept whole, the 2000 mrow
    // levels would put the mi at about depth 2001.
    CNode* n = f->GetFirstChild();
    for (int depth = 0; n; ++depth) {
        deepest = depth;
        n = n->GetKind() == EqNodeKind::Token ? nullptr : static_cast<CParentNode*>(n)->GetFirstChild();
    }
    EXPECT_LE(deepest, 140);
    LayOutAndDraw(*f);
    const std::wstring once = Text(*f);
    EXPECT_TRUE(Text(*Formula(once)) == once);

    // What is cut off keeps its blanks as the box's text reads them, so the first writing is final.
    auto g = Formula(Nested(200, L"<mi>x</mi><!--\n  two\t\tlines\n-->  <mi>y</mi>"), &status);
    // With 200 levels the inner markup lies past the depth checked above, so its comment and runs
    // of blanks pass through the box's text and not through nodes of their own.
    const std::wstring first = Text(*g);
    EXPECT_TRUE(Text(*Formula(first)) == first);
}

TEST(MathMLBadInput, OneMegabyteTokenIsLaidOut)
{
    // 1 << 20 is 1,048,576 digits in a single token. The exact size check below shows that none
    // are dropped.
    std::wstring big(1 << 20, L'7');
    int status = 0;
    auto f = Formula(L"<math><mn>" + big + L"</mn></math>", &status);
    EXPECT_EQ(status, EQ_MATHML_OK);
    EXPECT_EQ(static_cast<CTokenNode*>(eqtest::Item(*f, 0))->GetText().size(), big.size());
    EXPECT_GT(f->GetSize().width, 1000.0);
}

TEST(MathMLBadInput, UnknownElementsAndAttributesAreKept)
{
    int status = 0;
    auto f = Formula(
        L"<math><mi colour=\"x\" data-id=\"7\">a</mi><mblob kind=\"2\"><mi>b</mi></mblob></math>", &status);
    EXPECT_EQ(status, EQ_MATHML_PARTIAL);
    const std::wstring text = Text(*f);
    // Searches for pieces and not for the whole text, because the writer adds its own indentation
    // between elements.
    EXPECT_NE(text.find(L"colour=\"x\""), std::wstring::npos);
    EXPECT_NE(text.find(L"data-id=\"7\""), std::wstring::npos);
    EXPECT_NE(text.find(L"<mblob kind=\"2\">"), std::wstring::npos);
    EXPECT_EQ(Text(*Formula(text)), text);
    LayOutAndDraw(*f);
    // The unknown element is shown framed.
    CQdeRecordingEngine qde;
    // Drawn again with a recorder of its own, since LayOutAndDraw does not hand out the one it
    // uses.
    f->Draw(qde, PointQde(0, 0), RectQde(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX));
    bool framed = false;
    for (const QdeRecord& r : qde.GetRecords())
        framed = framed || r.op == "FrameRect";
    EXPECT_TRUE(framed);
}

TEST(MathMLBadInput, NamesWithOddPrefixesReadBackTheSame)
{
    int status = 0;
    auto f = Formula(L"<math><mi:>a</mi:><a:b:mi>b</a:b:mi><mprescrizt:/><spF:2/></math>", &status);
    EXPECT_EQ(status, EQ_MATHML_PARTIAL);
    const std::wstring once = Text(*f);
    EXPECT_EQ(Text(*Formula(once)), once);
    // For a name with several colons only the part after the last one counts, so a:b:mi is written
    // back as mi.
    EXPECT_NE(once.find(L"<mi>b</mi>"), std::wstring::npos);
    LayOutAndDraw(*f);
}

TEST(MathMLBadInput, WrongNumberOfChildrenIsReportedAndShown)
{
    int status = 0;
    // Both elements need two children and get one. The XML itself is well formed, so the result is
    // partial and not bad.
    auto f = Formula(L"<math><mfrac><mi>a</mi></mfrac><msup><mi>x</mi></msup></math>", &status);
    EXPECT_EQ(status, EQ_MATHML_PARTIAL);
    LayOutAndDraw(*f);
    EXPECT_EQ(Text(*Formula(Text(*f))), Text(*f));
}

TEST(MathMLBadInput, BrokenTextIsKeptAsTextInAnErrorBox)
{
    // Each entry breaks XML itself: an undefined entity, an end tag cut short, a mismatched end
    // tag, a bare < and & in plain text, a reference to a surrogate, and control characters that
    // XML 1.0 excludes.
    const wchar_t* const cases[] = {
        L"<math><mi>&nosuchentity;</mi></math>",
        L"<math><mi>a</mi",
        L"<math><mi>a</mo></math>",
        L"x + 1 < 2 &",
        L"<math><mi>&#xD800;</mi></math>",
        L"<math><mi>a\x01\x1D</mi></math>",
    };
    for (const wchar_t* c : cases) {
        int status = 0;
        auto f = Formula(c, &status);
        EXPECT_EQ(status, EQ_MATHML_BAD) << c;
        auto* box = static_cast<CElementNode*>(eqtest::Item(*f, 0));
        ASSERT_TRUE(box && box->Is(L"merror")) << c;
        LayOutAndDraw(*f);
        const std::wstring once = Text(*f);
        EXPECT_EQ(Text(*Formula(once)), once) << c;
    }
}

TEST(MathMLBadInput, PlainTextAndTextAmongElementsIsKept)
{
    int status = 0;
    auto f = Formula(L"<math>hello<mi>x</mi></math>", &status);
    EXPECT_EQ(status, EQ_MATHML_PARTIAL);
    // The loose word becomes a token of its own without a tag, placed before the mi as in the
    // input.
    EXPECT_TRUE(static_cast<CTokenNode*>(eqtest::Item(*f, 0))->IsBareText());
    EXPECT_EQ(Text(*Formula(Text(*f))), Text(*f));
    LayOutAndDraw(*f);
}

TEST(MathMLBadInput, NullTextGivesAnEmptyFormula)
{
    CRootNode root;
    // Null text counts as empty text and not as an error. The second call shows that the label and
    // the list of added nodes may be null too.
    EXPECT_EQ(root.InsertMathML_Force(L"t", nullptr), EQ_MATHML_OK);
    EXPECT_TRUE(root.IsEmpty());
    EXPECT_EQ(root.InsertMathML(nullptr, nullptr, nullptr, 0), EQ_MATHML_OK);
    EXPECT_TRUE(root.IsEmpty());
}

TEST(MathMLBadInput, HugeLengthsAreBounded)
{
    auto f =
        Formula(L"<math><mspace width=\"1e300em\" height=\"-5em\"/><mpadded width=\"9e99width\"><mi>x</mi>"
                L"</mpadded><mstyle scriptlevel=\"-99999\" mathsize=\"1e30%\"><mi>y</mi></mstyle></math>");
    // The inputs would overflow if multiplied out: at MathML's usual factor of 0.71 per script
    // level, -99999 levels alone enlarge the font beyond the range of a double. Width must stay
    // below a fixed bound, height need only be finite.
    const SizeQde s = f->GetSize();
    EXPECT_TRUE(std::isfinite(s.width));
    EXPECT_TRUE(std::isfinite(s.height));
    EXPECT_LT(s.width, 1e7);
}

} // namespace
