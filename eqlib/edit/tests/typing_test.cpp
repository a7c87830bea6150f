// Keys typed into a formula window, through the window system's input, and the MathML the document's
// tree holds afterwards.

#include "support/EditTestSupport.h"

#include <platform/windowtesting.h>

#include <gtest/gtest.h>

namespace {

using edittest::Area;
using edittest::Type;

// Runs a table of key scripts against the formula editor and checks the MathML that results. For
// each row the loop makes a new Area, loads the start formula if there is one, types the keys and
// compares the body with the expected text. It then reads the tree's MathML into a second root and
// writes it again, which must give the same text. No row builds on the tree or caret of the row
// before, so rows can be added or reordered freely.
struct Case
{
    const wchar_t* start; // MathML loaded first (empty: an empty formula)
    // A script for Type, where braces name keys: x^{Back}y is x, ^, Backspace, y.
    const wchar_t* keys;
    // Compared character for character, without the math element, so an emptied formula is an
    // empty string. Signs outside ASCII are expected as hexadecimal references, such as &#x2212;
    // for the minus; &#x25A1; is the place holder of an empty slot.
    const wchar_t* body;
};

// Rows often come in pairs that differ by one key. After 1/2, three {Left} pass the 2, enter the
// numerator and pass the 1, so x lands inside the numerator; a fourth leaves the fraction and x
// lands before it. Likewise e^x+1 keeps the sum in the exponent, while x^2{Right}+1 leaves the
// exponent first.
const Case kCases[] = {
    // Tokens: numbers group their digits, letters stay apart, function names join.
    {L"", L"123", L"<mn>123</mn>"},
    {L"", L"3.14", L"<mn>3.14</mn>"},
    {L"", L"xy", L"<mi>x</mi><mi>y</mi>"},
    {L"", L"2x+1", L"<mn>2</mn><mi>x</mi><mo>+</mo><mn>1</mn>"},
    {L"", L"a-b*c", L"<mi>a</mi><mo>&#x2212;</mo><mi>b</mi><mo>&#x22C5;</mo><mi>c</mi>"},
    {L"", L"sinx", L"<mi>sin</mi><mi>x</mi>"},
    {L"", L"sinh", L"<mi>sinh</mi>"},
    {L"", L"arctan", L"<mi>arctan</mi>"},
    {L"", L"lnx", L"<mi>ln</mi><mi>x</mi>"},
    {L"", L"x<=y", L"<mi>x</mi><mo>&#x2264;</mo><mi>y</mi>"},
    {L"", L"a!=b", L"<mi>a</mi><mo>&#x2260;</mo><mi>b</mi>"},
    {L"", L"x->y", L"<mi>x</mi><mo>&#x2192;</mo><mi>y</mi>"},
    // Structure from keys.
    {L"", L"1/2", L"<mfrac><mn>1</mn><mn>2</mn></mfrac>"},
    {L"", L"2x/3", L"<mfrac><mrow><mn>2</mn><mi>x</mi></mrow><mn>3</mn></mfrac>"},
    {L"", L"a+1/2", L"<mi>a</mi><mo>+</mo><mfrac><mn>1</mn><mn>2</mn></mfrac>"},
    {L"", L"/", L"<mfrac><mi>&#x25A1;</mi><mi>&#x25A1;</mi></mfrac>"},
    {L"", L"/1{Down}2", L"<mfrac><mn>1</mn><mn>2</mn></mfrac>"},
    {L"", L"1/2{Right}+x", L"<mfrac><mn>1</mn><mn>2</mn></mfrac><mo>+</mo><mi>x</mi>"},
    {L"", L"x^2", L"<msup><mi>x</mi><mn>2</mn></msup>"},
    {L"", L"x^2{Right}+1", L"<msup><mi>x</mi><mn>2</mn></msup><mo>+</mo><mn>1</mn>"},
    {L"", L"x_1^2", L"<msubsup><mi>x</mi><mn>1</mn><mn>2</mn></msubsup>"},
    {L"", L"x^2{Right}_1", L"<msubsup><mi>x</mi><mn>1</mn><mn>2</mn></msubsup>"},
    {L"", L"lim_x->0", L"<munder><mi>lim</mi><mrow><mi>x</mi><mo>&#x2192;</mo><mn>0</mn></mrow></munder>"},
    {L"", L"max_i{Right}a", L"<munder><mi>max</mi><mi>i</mi></munder><mi>a</mi>"},
    {L"", L"\u2211_i=1^n",
     L"<munderover><mo>&#x2211;</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover>"},
    {L"", L"\u222B_0^1", L"<msubsup><mo>&#x222B;</mo><mn>0</mn><mn>1</mn></msubsup>"},
    {L"", L"\u2211_i=1^n{Back}{Back}",
     L"<munder><mo>&#x2211;</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow></munder>"},
    {L"", L"e^x+1", L"<msup><mi>e</mi><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow></msup>"},
    {L"", L"(a+b", L"<mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></mrow>"},
    {L"", L"(a)^2", L"<msup><mrow><mo>(</mo><mi>a</mi><mo>)</mo></mrow><mn>2</mn></msup>"},
    {L"", L"(a+b)/2",
     L"<mfrac><mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></mrow><mn>2</mn></mfrac>"},
    {L"", L"sqrtx", L"<msqrt><mi>x</mi></msqrt>"},
    {L"", L"sqrt{Right}+1", L"<msqrt><mi>&#x25A1;</mi></msqrt><mo>+</mo><mn>1</mn>"},
    // Moving the caret.
    {L"", L"12{Left}5", L"<mn>152</mn>"},
    {L"", L"12{Left}+", L"<mn>1</mn><mo>+</mo><mn>2</mn>"},
    {L"", L"ab{Home}c", L"<mi>c</mi><mi>a</mi><mi>b</mi>"},
    {L"", L"1/2{Up}0", L"<mfrac><mn>10</mn><mn>2</mn></mfrac>"},
    {L"", L"x^2{Down}y", L"<msup><mrow><mi>x</mi><mi>y</mi></mrow><mn>2</mn></msup>"},
    {L"", L"1/2{C-Home}x", L"<mi>x</mi><mfrac><mn>1</mn><mn>2</mn></mfrac>"},
    {L"", L"1/2{Left}{Left}{Left}x", L"<mfrac><mrow><mi>x</mi><mn>1</mn></mrow><mn>2</mn></mfrac>"},
    {L"", L"1/2{Left}{Left}{Left}{Left}x", L"<mi>x</mi><mfrac><mn>1</mn><mn>2</mn></mfrac>"},
    // Backspace and Delete.
    {L"", L"123{Back}", L"<mn>12</mn>"},
    {L"", L"ab{Back}", L"<mi>a</mi>"},
    {L"", L"sin{Back}", L"<mi>s</mi><mi>i</mi>"},
    {L"", L"1/2{Back}{Back}", L"<mn>1</mn>"},
    {L"", L"1/2{Right}{Back}3", L"<mfrac><mn>1</mn><mn>23</mn></mfrac>"},
    {L"", L"x^2{Back}{Back}", L"<mi>x</mi>"},
    {L"", L"x^{Back}y", L"<mi>x</mi><mi>y</mi>"},
    {L"", L"x_1^2{Back}{Back}", L"<msub><mi>x</mi><mn>1</mn></msub>"},
    {L"", L"x_1^2{Left}{Back}{Back}{Back}", L"<msup><mi>x</mi><mn>2</mn></msup>"},
    {L"", L"(a{Back}{Back}", L""},
    {L"", L"(a+b{Home}{Back}", L"<mi>a</mi><mo>+</mo><mi>b</mi>"},
    {L"", L"ab{Home}{Del}", L"<mi>b</mi>"},
    {L"", L"123{Home}{Del}", L"<mn>23</mn>"},
    {L"", L"a+1/2{Left}{Left}{Left}{Left}{Del}{Del}",
     L"<mi>a</mi><mo>+</mo><mfrac><mi>&#x25A1;</mi><mn>2</mn></mfrac>"},
    {L"", L"x^2{Left}{Left}{Del}{Del}{Del}", L"<mi>x</mi>"},
    // Selection.
    {L"", L"a+b{S-Left}{S-Left}{S-Left}{Del}", L""},
    {L"", L"ab{S-Home}/2", L"<mfrac><mrow><mi>a</mi><mi>b</mi></mrow><mn>2</mn></mfrac>"},
    {L"", L"x+y{S-Left}^2", L"<mi>x</mi><mo>+</mo><msup><mi>y</mi><mn>2</mn></msup>"},
    {L"", L"a+b{S-Home}(", L"<mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></mrow>"},
    {L"", L"x+y{C-a}z", L"<mi>z</mi>"},
    {L"", L"1/2{S-Left}{Back}", L"<mfrac><mn>1</mn><mi>&#x25A1;</mi></mfrac>"},
    {L"", L"a+1/2{S-Left}{S-Left}{Back}", L"<mi>a</mi><mo>+</mo>"},
    {L"", L"1/2{Up}{S-Down}{Back}", L""},
    // Place holders: Tab goes to the next one.
    {L"", L"/{Tab}3{S-Tab}2", L"<mfrac><mn>2</mn><mn>3</mn></mfrac>"},
    {L"", L"x^{Tab}{Tab}2", L"<msup><mi>x</mi><mn>2</mn></msup>"},
    {L"<mrow><mi>&#x25A1;</mi><mo>+</mo><mi>&#x25A1;</mi></mrow>", L"{Tab}a{Tab}b",
     L"<mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow>"},
    // Lines.
    {L"", L"a{Enter}b", L"<mi>a</mi><mspace linebreak=\"newline\"/><mi>b</mi>"},
    {L"", L"a{Enter}b{Home}{Back}", L"<mi>a</mi><mi>b</mi>"},
    // Editing what was loaded.
    {L"<mfrac><mi>x</mi><mi>y</mi></mfrac>", L"{Back}{Back}z", L"<mfrac><mi>x</mi><mi>z</mi></mfrac>"},
    {L"<msup><mi>x</mi><mrow><mn>2</mn><mi>n</mi></mrow></msup>", L"{Back}{Back}",
     L"<msup><mi>x</mi><mn>2</mn></msup>"},
    {L"<mrow mathcolor=\"red\"><mi>a</mi></mrow>", L"{Left}{Left}b",
     L"<mrow mathcolor=\"red\"><mi>b</mi><mi>a</mi></mrow>"},
};

// The checks are EXPECTs, so a failing row does not keep the later rows from running.
TEST(TypingTable, KeysBuildTheMathML)
{
    for (const Case& c : kCases) {
        // Adds the row's keys to any failure inside this pass of the loop; the two bodies alone
        // would not say which row failed.
        SCOPED_TRACE(testing::Message() << "keys " << testing::PrintToString(std::wstring(c.keys)));
        Area area;
        // The x/y row depends on the caret standing after the loaded formula: the first {Back}
        // goes into the denominator, the second deletes y, and z takes its place.
        if (*c.start)
            area.Load(c.start);
        Type(c.keys);
        EXPECT_EQ(area.Body(), c.body);
        // What the tree writes reads back the same.
        CRootNode again;
        // The second root has neither document nor window, so the text must carry all that is
        // needed to rebuild the tree.
        again.InsertMathML_Force(L"check", area.Root().GetMathML().GetString());
        // Both sides are made into strings so that contents are compared and not pointers. A node
        // lost or grouped differently on reading would show as a different second text.
        EXPECT_EQ(std::wstring(again.GetMathML().GetString()),
                  std::wstring(area.Root().GetMathML().GetString()));
    }
}

} // namespace
