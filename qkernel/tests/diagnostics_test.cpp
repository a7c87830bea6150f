// The diagnostics list: its two ways of adding, the default file name, and the formatted texts.

#include <qkernel/DRMessageManager.h>

#include <gtest/gtest.h>

namespace {

// The first line is added before a default name is set and the second after it, so the two entries
// show that setting the name does not reach back to stored ones.
TEST(Diagnostics, FiveValueFormTakesTheDefaultFileName)
{
    DRMessageManager m;
    EXPECT_EQ(m.getCount(), 0);
    EXPECT_EQ(m.getDefaultProperty_FileName(), L"");
    m.AddLine(0, L"Numerical value is expected", 12, L"", -1);
    m.setDefaultProperty_FileName(L"C:\\tpl\\a.xml");
    m.AddLine(2, L"Unknown page size %s", 7, L"a4", -1);
    // Must be an ASSERT: the checks below dereference entries 0 and 1, and an index outside the
    // list yields null.
    ASSERT_EQ(m.getCount(), 2);
    EXPECT_EQ(m.getEntry(0)->file, L""); // the name at the time of adding
    EXPECT_EQ(m.getEntry(1)->file, L"C:\\tpl\\a.xml");
    EXPECT_EQ(m.getEntry(1)->level, 2);
    EXPECT_EQ(m.getEntry(1)->line, 7);
    EXPECT_EQ(m.getEntry(1)->text, L"Unknown page size %s"); // stored as given
    EXPECT_EQ(m.getEntry(1)->argument, L"a4");
    // With two entries the valid indexes are 0 and 1, so this and the next check probe just past
    // each end.
    EXPECT_EQ(m.getEntry(2), nullptr);
    EXPECT_EQ(m.getEntry(-1), nullptr);
}

TEST(Diagnostics, SixValueFormTakesItsOwnFileUnlessEmpty)
{
    DRMessageManager m;
    m.setDefaultProperty_FileName(L"default.xml");
    m.AddLine(0, L"can't open file", L"/missing/file.qjsw", -1, L"", -1);
    m.AddLine(0, L"color value must be in range from 0 to 255", L"", -1, L"", -1);
    // A null file name falls back to the default just as an empty one does, and a null argument
    // reads back as empty text.
    m.AddLine(0, L"x", nullptr, 3, nullptr, -1);
    ASSERT_EQ(m.getCount(), 3);
    EXPECT_EQ(m.getEntry(0)->file, L"/missing/file.qjsw");
    EXPECT_EQ(m.getEntry(1)->file, L"default.xml");
    EXPECT_EQ(m.getEntry(2)->file, L"default.xml");
    EXPECT_EQ(m.getEntry(2)->argument, L"");
}

TEST(Diagnostics, RestoringTheDefaultFileName)
{
    DRMessageManager m;
    m.setDefaultProperty_FileName(L"outer.xml");
    // Kept as a CString of its own, so the old name outlives the next call that replaces it.
    const CString saved = m.getDefaultProperty_FileName();
    m.setDefaultProperty_FileName(L"inner.xml");
    m.AddLine(0, L"inner", 1, L"", -1);
    m.setDefaultProperty_FileName(saved);
    m.AddLine(0, L"outer", 1, L"", -1);
    EXPECT_EQ(m.getEntry(0)->file, L"inner.xml");
    EXPECT_EQ(m.getEntry(1)->file, L"outer.xml");
    // Null clears the default name.
    m.setDefaultProperty_FileName(nullptr);
    EXPECT_EQ(m.getDefaultProperty_FileName(), L"");
}

struct FormatCase
{
    const wchar_t* file;
    const wchar_t* text;
    long line;
    const wchar_t* argument;
    long position;
    const wchar_t* expected;
};

// The rows cover each prefix (file, line and column, alone or combined) and the filling of %s.
// Only the first %s is replaced, and what the argument brings in is not scanned again; other
// percent signs stay as they are. An argument without a %s to take it is appended after a colon,
// as in "can't open file: /p/q".
const FormatCase kFormatCases[] = {
    {L"a.xml", L"Unknown page size %s", 7, L"a4", -1, L"a.xml(7): Unknown page size a4"},
    {L"a.xml", L"color value \"%s\" is unknown and ignored", -1, L"Grey", -1,
     L"a.xml: color value \"Grey\" is unknown and ignored"},
    {L"", L"Numerical value is expected", 12, L"", -1, L"line 12: Numerical value is expected"},
    {L"", L"TEMPLATE object must contains VIEW objects", -1, L"", -1,
     L"TEMPLATE object must contains VIEW objects"},
    {L"/d/x.qjsw", L"Save file % is corrupted", -1, L"", -1, L"/d/x.qjsw: Save file % is corrupted"},
    {L"", L"100% sure %d %n %x %%", 1, L"", -1, L"line 1: 100% sure %d %n %x %%"},
    {L"", L"only the first %s fills, not %s", -1, L"this", -1, L"only the first this fills, not %s"},
    {L"", L"argument with %s inside", -1, L"%s%n%d", -1, L"argument with %s%n%d inside"},
    {L"", L"can't open file", -1, L"/p/q", -1, L"can't open file: /p/q"},
    {L"f.xml", L"XML syntax error: %s", 3, L"mismatched tag", 9,
     L"f.xml(3,9): XML syntax error: mismatched tag"},
    {L"", L"at a column", 3, L"", 9, L"line 3, column 9: at a column"},
    {L"", L"", -1, L"", -1, L""},
};

TEST(Diagnostics, FormattedTextFillsTheArgumentAndNothingElse)
{
    for (const FormatCase& c : kFormatCases) {
        // A new manager for each row keeps the tested line at index 0 and the default file name
        // empty, so rows without a file get no file prefix.
        DRMessageManager m;
        m.AddLine(0, c.text, c.file, c.line, c.argument, c.position);
        // All rows share this check, so the row's text is printed to tell which one failed.
        EXPECT_EQ(m.getFormatedText(0), c.expected) << testing::PrintToString(std::wstring(c.text));
    }
}

// Index 0 is tried while the list is empty; after one line is added, 1 and -1 are the nearest
// indexes outside it.
TEST(Diagnostics, FormattedTextOutsideTheListIsEmpty)
{
    DRMessageManager m;
    EXPECT_EQ(m.getFormatedText(0), L"");
    m.AddLine(0, L"x", 1, L"", -1);
    EXPECT_EQ(m.getFormatedText(1), L"");
    EXPECT_EQ(m.getFormatedText(-1), L"");
}

} // namespace
