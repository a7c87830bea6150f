// The element writers: the three forms, indentation by level, content and attributes as given.

#include <eqlib/MathMLWriter.h>

#include <gtest/gtest.h>

namespace {

// Compares the element writers' output with exact strings. Each level indents the tags by two
// spaces, while content goes in as given, neither indented nor escaped. The multi-line form adds a
// line end after content that lacks one, as with <math/>, but not a second one.
TEST(MathMLWriter, ThreeFormsWithIndentation)
{
    EXPECT_EQ(mml_tag_nl(L"eqnpairs", L"", L"  <a/>\n", 0), L"<eqnpairs>\n  <a/>\n</eqnpairs>\n");
    EXPECT_EQ(mml_tag_nl(L"eqnpair", L" x='1'", L"<math/>", 1),
              L"  <eqnpair x='1'>\n<math/>\n  </eqnpair>\n");
    EXPECT_EQ(mml_tag_nl(L"gui-settings", L"", L"", 1), L"  <gui-settings>\n  </gui-settings>\n");
    EXPECT_EQ(mml_tag_no_nl(L"author", L"", L"A &amp; B", 1), L"  <author>A &amp; B</author>\n");
    EXPECT_EQ(mml_tag_no_nl(L"comments", L"", L"", 2), L"    <comments></comments>\n");
    EXPECT_EQ(mml_tag_self_nl(L"template", L" id='t1' width='210'", 1),
              L"  <template id='t1' width='210'/>\n");
    EXPECT_EQ(mml_tag_self_nl(L"active-view", L"", 0), L"<active-view/>\n");
}

TEST(MathMLWriter, NullArgumentsWriteNothingForThem)
{
    EXPECT_EQ(mml_tag_no_nl(L"mi", nullptr, nullptr, 0), L"<mi></mi>\n");
    // A negative level counts as no indentation.
    EXPECT_EQ(mml_tag_self_nl(L"none", nullptr, -3), L"<none/>\n");
}

TEST(MathMLWriter, EscapesMarkupAndNonAscii)
{
    // The ampersands that the escapes bring in are not escaped again.
    EXPECT_EQ(mml_escape(L"a<b>&c", false), L"a&lt;b&gt;&amp;c");
    EXPECT_EQ(mml_escape(L"say \"it's\"", false), L"say \"it's\"");
    EXPECT_EQ(mml_escape(L"say \"it's\"", true), L"say &quot;it&apos;s&quot;");
    // The hexadecimal escape \x2212 ends at the x, which is no hexadecimal digit. The last
    // character lies beyond 16 bits and becomes one reference, not two surrogates.
    EXPECT_EQ(mml_escape(L"\x3B1\x2212x\x1D465", false), L"&#x3B1;&#x2212;x&#x1D465;");
}

} // namespace
