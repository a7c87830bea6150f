// Writing documents as document XML: the exact bytes of a small document in both encodings, the
// attributes by the flag word, escaping, pairs with gaps and image cells, and saving that never
// destroys the file it replaces.

#include "support/TemplateBuilder.h"

#include <model/DOZ_ZevereDocumentData.h>

#include <platform/paths.h>
#include <platform/system.h>
#include <qkernel/DRMessageManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A template of two pairs: two pages, then a page, a shape and a page.
std::unique_ptr<DOZ_ZevereDocumentTemplate> SmallTemplate()
{
    // AddObject returns the number of the new object, and the following calls pass that number as
    // the parent. Each page must therefore be added after the option that holds it, and in the
    // order in which its cell is to appear in the pair.
    auto t = std::make_unique<DOZ_ZevereDocumentTemplate>();
    auto* root = t->getRootObject();
    // The margins differ in their decimals, 10.0, 12.5, 7.25 and 0.0, so the expected text shows
    // each padded to two: 10.00, 12.50, 7.25 and 0.00.
    root->setID(L"small");
    root->setLeftMargin(10.0);
    root->setTopMargin(12.5);
    root->setRightMargin(7.25);
    root->setBottomMargin(0.0);
    const long edit = AddObject(*t, NewView(true), 1, L"e");
    const long o0 = AddObject(*t, NewOption(), edit, L"e.a");
    AddObject(*t, new DOZ_ZeverePageObject(), o0, L"e.a.1");
    AddObject(*t, new DOZ_ZeverePageObject(), o0, L"e.a.2");
    const long o1 = AddObject(*t, NewOption(), edit, L"e.b");
    AddObject(*t, new DOZ_ZeverePageObject(), o1, L"e.b.1");
    // The shape takes position 1 of the second option, so the cells of the second pair sit at
    // positions 0 and 2. This is the gap the writer has to step over.
    AddObject(*t, NewShape(ZEVERE_TYPE_LINE), o1, L"e.b.line");
    AddObject(*t, new DOZ_ZeverePageObject(), o1, L"e.b.3");
    return t;
}

// The small document: every property, settings and four cells, one of them an image.
void FillSmall(DOZ_ZevereDocumentData& d, DOZ_ZevereDocumentTemplate* t)
{
    // An ASSERT leaves only this helper and needs a void function, which is why the document comes
    // in by reference. Create goes first because it sets the document up from the template; the
    // values below then replace what it put there.
    ASSERT_EQ(d.Create(t), 0);
    d.setAuthor(L"Ann & Bob <co>");
    d.setInstitution(L"\u00c9cole S\u00fcd \u2014 \u03a9");
    // Three kinds of white space in one text: the carriage return, the line feed and the tab are
    // expected back as &#xD;, &#xA; and &#x9;, so that a reader of the XML does not fold them into
    // plain blanks or line ends.
    d.setComments(L"line 1\r\nline 2\n\tend");
    d.setBackground(L"images\\bg.png");
    d.setScale(2.456);
    d.setActiveView(L"v'1");
    // v2 is set before v1, while the expected text lists v1 first. A writer that followed the
    // order of the calls would fail here.
    d.setActiveOption(L"v2", L"v2.o3");
    d.setActiveOption(L"v1", L"v1.o1");
    // The last two arguments are the pair and the position within it, both counted from 0. The
    // markup has no namespace; the writer adds it to each math element.
    d.setMMLData(L"<math><mn>1</mn></math>", 0, 0);
    d.setMMLData(L"<math><mi>x</mi><mo>+</mo><mn>2</mn></math>", 0, 1);
    d.setMMLData(L"<math><mi>\u03b1</mi></math>", 1, 0);
    d.setMMLData(L"<math><mn>3</mn></math>", 1, 2);
    // getDataIdx turns pair 1, position 2 into the index of the cell in the document's flat list.
    // The mark makes the writer put an image element round that cell's math.
    d[unsigned(d.getDataIdx(1, 2))].setIsImage(1);
}

// Pure ASCII with bare line feeds, so the same constant serves both encodings: the tests copy it
// as bytes for the code page and widen it character by character for UTF-16.
const char* const kHeader = "<!--\n"
                            "\n"
                            "  Equarion Quiltra\n"
                            "  Puzzle document of the Quiltra puzzle editor\n"
                            "  Written by the editor; the format is described in its help\n"
                            "\n"
                            "  This file holds summary information about the puzzle document.\n"
                            "\n"
                            "  The program adds information about the saved puzzle document\n"
                            "  to this file and removes it from this file\n"
                            "  each time the puzzle document is saved.\n"
                            "  Editing the generated text by hand\n"
                            "  may cause incorrect behaviour of the program.\n"
                            "\n"
                            "-->\n"
                            "\n";

std::string ReadBytes(const fs::path& p)
{
    // Binary mode keeps line ends as they are in the file. A file that can't be opened gives an
    // empty string, not an error, so a comparison with expected bytes then fails by itself.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    // An existing file is cut to nothing first, and the stream closes at the end of the function,
    // so the bytes are in the file before the caller goes on to save over it.
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::wstring Wide(const fs::path& p)
{
    return platform::WidePath(p.string());
}

class DocumentXmlWriter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name together keep tests that run side by side out of each
        // other's folder. Several tests count the entries in it, so a shared folder would break
        // them.
        dir = fs::temp_directory_path() / ("quiltra-docxml-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an earlier run may have the same name.
        // It has to be empty before the test starts counting files.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // With an error code these calls report failure without throwing, so cleaning up can't
        // hide the result of the test. The owner's rights are put back first because entries can't
        // be removed from a folder that may not be written.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    std::wstring Text(DOZ_ZevereDocumentData& d)
    {
        std::wstring out;
        // EXPECT and not ASSERT, since a function that returns a value can't use ASSERT. After a
        // failure the caller still gets whatever text was made.
        EXPECT_EQ(d.GetXML(out, nullptr, messages, 0), 0);
        return out;
    }
    fs::path dir;
    // One manager collects the messages of all saves in a test, so the counts add up over several
    // calls. The fixture is made anew for each test, which starts the count at 0.
    DRMessageManager messages;
};

// The body of the small document after the header; the institution as the encoding writes it.
std::wstring SmallBody(const std::wstring& institution)
{
    // Only the institution depends on the encoding. The alpha in the second pair is a reference,
    // &#x3B1;, in both, because math text is written that way even where UTF-16 could hold the
    // letter. The gap at position 1 of the second pair leaves no trace in the text.
    return L"<eqnpairs>\n"
           L"  <author>Ann &amp; Bob &lt;co&gt;</author>\n"
           L"  <institution>" +
           institution +
           L"</institution>\n"
           L"  <comments>line 1&#xD;&#xA;line 2&#xA;&#x9;end</comments>\n"
           L"  <background>images\\bg.png</background>\n"
           L"  <template id='small' left-margin='10.00' top-margin='12.50' right-margin='7.25' "
           L"bottom-margin='0.00' width='210' height='297' scale='2.46' orientation='portrait'/>\n"
           L"  <gui-settings>\n"
           L"    <active-view view-id='v&apos;1'/>\n"
           L"    <active-option view-id='v1' option-id='v1.o1'/>\n"
           L"    <active-option view-id='v2' option-id='v2.o3'/>\n"
           L"  </gui-settings>\n"
           L"  <eqnpair>\n"
           L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n"
           L"  <mn>1</mn>\n"
           L"</math>\n"
           L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n"
           L"  <mi>x</mi>\n"
           L"  <mo>+</mo>\n"
           L"  <mn>2</mn>\n"
           L"</math>\n"
           L"  </eqnpair>\n"
           L"  <eqnpair>\n"
           L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n"
           L"  <mi>&#x3B1;</mi>\n"
           L"</math>\n"
           L"  <image>\n"
           L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n"
           L"  <mn>3</mn>\n"
           L"</math>\n"
           L"  </image>\n"
           L"  </eqnpair>\n"
           L"</eqnpairs>\n";
}

TEST_F(DocumentXmlWriter, SmallDocumentAsCodePageTextByteForByte)
{
    auto t = SmallTemplate();
    DOZ_ZevereDocumentData d;
    FillSmall(d, t.get());
    const fs::path p = dir / "small.zare";
    // The last argument picks the encoding: 1 writes one byte for each character, 0 writes UTF-16
    // with a byte order mark.
    ASSERT_EQ(d.StoreXML(Wide(p).c_str(), nullptr, messages, 0, 1), 0);
    // Windows-1252 holds the E acute, u umlaut and em dash; the omega is written as a reference.
    const std::wstring body = SmallBody(L"\u00c9cole S\u00fcd \u2014 &#x3A9;");
    std::string expected = kHeader;
    for (wchar_t c : body) {
        // The em dash is the one character here whose code page byte differs from its Unicode
        // value: U+2014 becomes 0x97. The E acute, U+00C9, and the u umlaut, U+00FC, keep their
        // values as bytes C9 and FC.
        if (c == L'\u2014') {
            expected += char(0x97);
            continue;
        }
        // Guards the cast below, which would silently drop the upper bits of a larger character
        // and build a wrong expectation.
        ASSERT_LT(unsigned(c), 0x100u);
        expected += char(c);
    }
    EXPECT_EQ(ReadBytes(p), expected);
    EXPECT_EQ(messages.getCount(), 0);
}

TEST_F(DocumentXmlWriter, SmallDocumentAsUtf16ByteForByte)
{
    auto t = SmallTemplate();
    DOZ_ZevereDocumentData d;
    FillSmall(d, t.get());
    const fs::path p = dir / "small.qjsw";
    ASSERT_EQ(d.StoreXML(Wide(p).c_str(), nullptr, messages, 0, 0), 0);
    // The byte order mark FF FE announces that the low byte comes first. Neither byte is zero, so
    // building the string from a literal loses nothing.
    std::string expected = "\xFF\xFE";
    const std::string header = kHeader;
    const std::wstring text =
        std::wstring(header.begin(), header.end()) + SmallBody(L"\u00c9cole S\u00fcd \u2014 \u03a9");
    // Each character here fits one 16-bit unit, so two bytes are enough: the omega, U+03A9,
    // becomes A9 03.
    for (wchar_t c : text) {
        expected += char(unsigned(c) & 0xFF);
        expected += char(unsigned(c) >> 8);
    }
    const std::string bytes = ReadBytes(p);
    // Checked apart from the content, because an odd size tells at once that a unit was cut in
    // half, where the comparison below would only print two long strings.
    EXPECT_EQ(bytes.size() % 2, 0u);
    EXPECT_EQ(bytes, expected);

    // The text in memory equals the UTF-16 file without its mark: the omega stands as itself,
    // since no code page limits what can be held.
    std::wstring out;
    ASSERT_EQ(d.GetXML(out, nullptr, messages, 0), 0);
    EXPECT_EQ(out, text);
}

TEST_F(DocumentXmlWriter, ADocumentSavedAtOnceHoldsTheTemplateSetUpAndInitialCells)
{
    auto t = SmallTemplate();
    auto* first = static_cast<DOZ_ZeverePageObject*>(t->getObjectByID(L"e.a.1"));
    // Only the first of the four pages gets an initial value. The other three cells must still be
    // written, as empty math elements, so that the positions in the pairs are kept.
    first->setInitialStringValue(L"<math><mn>7</mn></math>");
    // The size and the orientation are set separately: the numbers go to width and height, and the
    // flag gives the word landscape.
    t->getRootObject()->setSize(297, 210);
    t->getRootObject()->getFlag().set(ZEVERE_FLAG_LANDSCAPE);
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(t.get()), 0);
    const std::wstring text = Text(d);
    const std::wstring empty = L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"/>\n";
    const std::wstring expected =
        std::wstring(kHeader, kHeader + std::strlen(kHeader)) +
        L"<eqnpairs>\n"
        L"  <author></author>\n"
        L"  <institution></institution>\n"
        L"  <comments></comments>\n"
        L"  <background></background>\n"
        L"  <template id='small' left-margin='10.00' top-margin='12.50' right-margin='7.25' "
        L"bottom-margin='0.00' width='297' height='210' scale='1.00' orientation='landscape'/>\n"
        L"  <gui-settings>\n"
        L"    <active-view view-id=''/>\n"
        L"  </gui-settings>\n"
        L"  <eqnpair>\n"
        L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n"
        L"  <mn>7</mn>\n"
        L"</math>\n" +
        empty + L"  </eqnpair>\n  <eqnpair>\n" + empty + empty + L"  </eqnpair>\n</eqnpairs>\n";
    EXPECT_EQ(text, expected);
}

TEST_F(DocumentXmlWriter, ZoomAndOrientationFollowTheFlagWord)
{
    auto t = SmallTemplate();
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(t.get()), 0);
    d.setScale(3.5);
    // Bit 1 alone decides the orientation: 5, 9 and 3 have it and give landscape. For the scale,
    // bit 2 comes first and gives the number, then 4 gives fit page, then 8 gives fit width. So 14
    // (8+4+2) writes 3.50 and 12 (8+4) writes fit page. With none of the three, as for 0, the
    // scale is left out.
    const struct
    {
        long flag;
        // Each tail runs to the end of the element, so it also fixes the place of the attributes.
        // The one for flag 0 starts at the height to prove that no scale stands between it and the
        // orientation.
        const wchar_t* tail;
    } cases[] = {
        {5, L" scale='fit page' orientation='landscape'/>"},
        {9, L" scale='fit width' orientation='landscape'/>"},
        {0, L" height='297' orientation='portrait'/>"},
        {3, L" scale='3.50' orientation='landscape'/>"},
        {14, L" scale='3.50' orientation='portrait'/>"},
        {12, L" scale='fit page' orientation='portrait'/>"},
    };
    for (const auto& c : cases) {
        // getFlag gives a reference, so this replaces the whole word, including the bits Create
        // had set. The cases don't build on each other.
        d.getFlag() = QKFlag<long>(c.flag);
        EXPECT_NE(Text(d).find(c.tail), std::wstring::npos) << c.flag;
    }
}

TEST_F(DocumentXmlWriter, NumbersUseAFullStopTwoDecimalsAndTheirSign)
{
    auto t = SmallTemplate();
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(t.get()), 0);
    d.setWidth(-5);
    d.setHeight(0);
    // Values at the edge of rounding: -0.125 is exact in binary and a true tie, which goes to the
    // even digit and gives -0.12. The double nearest to 0.005 lies slightly above it and so gives
    // 0.01.
    d.setLeftMargin(-0.125);
    d.setTopMargin(1234.567);
    d.setRightMargin(0.005);
    d.setScale(2.456);
    // The German locale writes a comma as the decimal sign, which must not reach the file. Where
    // that locale is not installed, setlocale changes nothing and the same text is expected.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const std::wstring text = Text(d);
    // The locale belongs to the whole process, so it goes back to C before the checks and before
    // other tests run.
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(text.find(L" left-margin='-0.12' top-margin='1234.57' right-margin='0.01'"),
              std::wstring::npos);
    EXPECT_NE(text.find(L" width='-5' height='0' scale='2.46'"), std::wstring::npos);
}

TEST_F(DocumentXmlWriter, TextAlreadyInTheOutputGoesAtTheStartOfTheRootContent)
{
    auto t = SmallTemplate();
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(t.get()), 0);
    std::wstring out = L"<!-- before -->\n";
    ASSERT_EQ(d.GetXML(out, nullptr, messages, 0), 0);
    // The position must equal the length of the header exactly: the header stays first, then the
    // root opens, and only then comes the text that was in the string, ahead of the author.
    EXPECT_EQ(out.find(L"<eqnpairs>\n<!-- before -->\n  <author>"), std::strlen(kHeader));
}

TEST_F(DocumentXmlWriter, CharactersXmlCannotHoldAreNotWritten)
{
    auto t = SmallTemplate();
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(t.get()), 0);
    // XML 1.0 allows just the tab, the line feed and the carriage return below 0x20. Characters 1
    // and 0x1F are therefore each replaced by U+FFFD, while the tab stays. It is not turned into a
    // reference here, as it is in the comments element.
    d.setAuthor(std::wstring{L'a', wchar_t(1), L'b', wchar_t(0x1F), L'\t'});
    EXPECT_NE(Text(d).find(L"<author>a\uFFFDb\uFFFD\t</author>"), std::wstring::npos);
}

TEST_F(DocumentXmlWriter, SavingReplacesTheWholeOldFileAndLeavesNothingBeside)
{
    auto t = SmallTemplate();
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(t.get()), 0);
    const fs::path p = dir / "doc.zare";
    // The old file is far longer than the new text, so a save that wrote over it without cutting
    // it would leave a tail of x behind and fail the comparison.
    WriteBytes(p, std::string(100000, 'x'));
    // A mode that a newly made file would not normally have: owner read and write, group read. The
    // new file has to take it over from the one it replaces.
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(d.StoreXML(Wide(p).c_str(), nullptr, messages, 0, 1), 0);
    std::wstring text;
    ASSERT_EQ(d.GetXML(text, nullptr, messages, 0), 0);
    // No property was set, so the text is pure ASCII and narrowing it character by character gives
    // the same bytes as the code page.
    EXPECT_EQ(ReadBytes(p), std::string(text.begin(), text.end()));
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // One entry means that the new file made for saving has taken the old one's place and no
    // helper file stays in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // Through a link the linked file is replaced and the link stays.
    const fs::path link = dir / "link.zare";
    fs::create_symlink(p, link);
    d.setAuthor(L"through the link");
    ASSERT_EQ(d.StoreXML(Wide(link).c_str(), nullptr, messages, 0, 1), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(ReadBytes(p).find("through the link"), std::string::npos);
    EXPECT_EQ(messages.getCount(), 0);
}

TEST_F(DocumentXmlWriter, AFailedSaveLeavesTheOldFileByteForByte)
{
    auto t = SmallTemplate();
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(t.get()), 0);
    // The control bytes show that the old content is kept as raw bytes, whether or not it is a
    // document.
    const std::string old = "old document \x01\x02 bytes";

    // A read-only file is not replaced.
    const fs::path readOnly = dir / "readonly.qjsw";
    WriteBytes(readOnly, old);
    // On POSIX, replacing a file by renaming needs write permission for the folder, not for the
    // file, so a rename would succeed here. The save has to look at the file's own permission and
    // refuse. That is expected for the superuser too, as the count of failures below shows.
    fs::permissions(readOnly, fs::perms::owner_read);
    EXPECT_EQ(d.StoreXML(Wide(readOnly).c_str(), nullptr, messages, 0, 0), -1);
    EXPECT_EQ(ReadBytes(readOnly), old);

    // A folder of that name stays a folder.
    const fs::path folder = dir / "folder.zare";
    fs::create_directory(folder);
    EXPECT_EQ(d.StoreXML(Wide(folder).c_str(), nullptr, messages, 0, 1), -1);
    EXPECT_TRUE(fs::is_directory(folder));

    // A folder that may not be written: nothing can be made beside the file (not for the superuser).
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    WriteBytes(locked / "doc.zare", old);
    // Read and execute without write: the file inside can still be opened and compared, but no new
    // name can be made in the folder.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (geteuid() != 0) {
        EXPECT_EQ(d.StoreXML(Wide(locked / "doc.zare").c_str(), nullptr, messages, 0, 1), -1);
        EXPECT_EQ(ReadBytes(locked / "doc.zare"), old);
    }
    // Given back before the checks below, so that the folder can be emptied in TearDown even if
    // one of them ends the test.
    fs::permissions(locked, fs::perms::owner_all);

    // The superuser passes over the folder's permission bits, so the third save is skipped and
    // only the read-only file and the folder are reported.
    const long failures = geteuid() != 0 ? 3 : 2;
    ASSERT_EQ(messages.getCount(), failures);
    for (long i = 0; i < failures; ++i) {
        EXPECT_STREQ(messages.getEntry(i)->text.GetString(), L"can't create file");
        EXPECT_EQ(messages.getEntry(i)->line, -1);
    }
    EXPECT_STREQ(messages.getEntry(0)->file.GetString(), Wide(readOnly).c_str());
    // Nothing was left beside the files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1);
}

TEST_F(DocumentXmlWriter, AWriteThatFailsHalfWayLeavesTheOldFile)
{
    auto t = SmallTemplate();
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(t.get()), 0);
    const fs::path p = dir / "doc.qjsw";
    const std::string old = "a short old document";
    WriteBytes(p, old);

    // Files may grow to 64 bytes only: the new text cannot be written whole.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays, because a process without privileges
    // may raise the soft limit again only up to it.
    struct rlimit small = saved;
    small.rlim_cur = 64;
    // Going past the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error instead, and that is the path being tested.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit is back. A failed check in between could
    // write to a report file and run into the 64 bytes itself.
    const int result = d.StoreXML(Wide(p).c_str(), nullptr, messages, 0, 0);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(result, -1);
    EXPECT_EQ(ReadBytes(p), old);
    // The new file written in part has to be removed as well; only the old document may remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    ASSERT_EQ(messages.getCount(), 1);
    EXPECT_STREQ(messages.getEntry(0)->text.GetString(), L"can't create file");
}

TEST_F(DocumentXmlWriter, AMissingFolderGivesOneDiagnosticAndNoFile)
{
    auto t = SmallTemplate();
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(t.get()), 0);
    // The folder is not made anywhere in the test, and saving is not expected to make it.
    const fs::path p = dir / "missing" / "doc.zare";
    // The 3 is the level for diagnostics; it comes back unchanged in the entry. Line and position
    // are -1 because the message concerns the file as a whole and no place in its text.
    EXPECT_EQ(d.StoreXML(Wide(p).c_str(), nullptr, messages, 3, 1), -1);
    EXPECT_FALSE(fs::exists(p));
    ASSERT_EQ(messages.getCount(), 1);
    const DRMessageEntry* e = messages.getEntry(0);
    EXPECT_EQ(e->level, 3);
    EXPECT_STREQ(e->text.GetString(), L"can't create file");
    EXPECT_STREQ(e->file.GetString(), Wide(p).c_str());
    EXPECT_EQ(e->line, -1);
    EXPECT_EQ(e->position, -1);
}

} // namespace

namespace {

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A folder is listed in no fixed order, so sorting is what makes two lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Forks a process that starts saving d to p and stops half way, its new file written in part: files
// may grow to 64 bytes only, and the signal for going past that holds the process where it is.
pid_t StartASaveThatStopsHalfWay(DOZ_ZevereDocumentData& d, const fs::path& p)
{
    // The child works on its own copy of the document, so the caller may change d while the save
    // hangs. The caller gets the child's id, or -1 if the fork failed, and must kill and wait for
    // the child itself.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The handler never returns, so the write that went past the limit doesn't either. The
        // child stays in the middle of its save until SIGKILL, which no handler can catch.
        std::signal(SIGXFSZ, [](int) {
            for (;;)
                ::pause();
        });
        struct rlimit small;
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 64;
        // Limits belong to a process, so lowering this one in the child leaves the test itself
        // free to write.
        setrlimit(RLIMIT_FSIZE, &small);
        DRMessageManager none;
        // Not expected to return. If it does, _exit ends the child at once, without running the
        // rest of the tests or the exit handlers copied from the parent.
        d.StoreXML(Wide(p).c_str(), nullptr, none, 0, 0);
        ::_exit(0);
    }
    return pid;
}

} // namespace

TEST_F(DocumentXmlWriter, AFileNameOfTheLongestLengthCanBeSaved)
{
    auto t = SmallTemplate();
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(t.get()), 0);
    // 255 bytes is the longest name the file system takes; the new file beside it needs a name too.
    for (const std::size_t length : {200u, 243u, 250u, 255u}) {
        SCOPED_TRACE(length);
        // The ending .qjsw takes 5 bytes, so 255 gives 250 times n and the ending. At that length
        // no suffix can be added to the name for the new file beside it.
        const fs::path p = dir / (std::string(length - 5, 'n') + ".qjsw");
        ASSERT_EQ(d.StoreXML(Wide(p).c_str(), nullptr, messages, 0, 0), 0);
        EXPECT_TRUE(fs::is_regular_file(p));
        EXPECT_EQ(messages.getCount(), 0);
        // A second save replaces the first.
        ASSERT_EQ(d.StoreXML(Wide(p).c_str(), nullptr, messages, 0, 0), 0);
        // Each length starts with an empty folder, and its being empty after this also proves that
        // neither save left a file with another name.
        fs::remove(p);
        EXPECT_TRUE(Names(dir).empty());
    }
}

TEST_F(DocumentXmlWriter, TheNextSaveRemovesWhatASaveKilledHalfWayLeftBehind)
{
    auto t = SmallTemplate();
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(t.get()), 0);
    const fs::path p = dir / "doc.qjsw";
    const fs::path other = dir / "other.qjsw";
    ASSERT_EQ(d.StoreXML(Wide(p).c_str(), nullptr, messages, 0, 0), 0);
    ASSERT_EQ(d.StoreXML(Wide(other).c_str(), nullptr, messages, 0, 0), 0);
    // A foreign file with an ending typical of temporary files. It must outlast all the saves, so
    // cleaning up can't go by that ending alone.
    WriteBytes(dir / "notes.tmp", "not the program's");

    // Two saves stopped half way, of this document and of another one.
    const pid_t running = StartASaveThatStopsHalfWay(d, p);
    const pid_t otherSave = StartASaveThatStopsHalfWay(d, other);
    // Ends both stopped saves, also when the test stops early.
    struct Reaper
    {
        pid_t pids[2];
        // Setting each id to 0 makes a second call harmless, so the destructor may follow an
        // explicit call. Ids of 0 or below are passed over because kill would take them as a group
        // of processes or as all of them. Waiting makes sure the process has really ended when the
        // next save starts.
        void Reap()
        {
            for (pid_t& pid : pids) {
                if (pid > 0) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, nullptr, 0);
                }
                pid = 0;
            }
        }
        ~Reaper() { Reap(); }
    } reaper{{running, otherSave}};
    // These checks come after the reaper exists, so if one fork failed, the other child is still
    // ended.
    ASSERT_GT(running, 0);
    ASSERT_GT(otherSave, 0);
    // Waits up to 5 seconds, 500 times 10 milliseconds, for five names: two documents, the notes
    // and one unfinished file for each stopped save.
    for (int i = 0; i < 500 && Names(dir).size() < 5; ++i)
        ::usleep(10000);
    ASSERT_EQ(Names(dir).size(), 5u) << "each stopped save left its new file";
    const std::vector<std::string> withBoth = Names(dir);

    // The process of a save still running keeps its file.
    d.setAuthor(L"second");
    ASSERT_EQ(d.StoreXML(Wide(p).c_str(), nullptr, messages, 0, 0), 0);
    // The names must be the same, not just as many: the save removed its own new file and left
    // both of the others.
    EXPECT_EQ(Names(dir), withBoth);

    // Once it is gone, the next save of the same document removes its file, and only that.
    reaper.Reap();
    d.setAuthor(L"third");
    // Saved as code page text so that the word can be found below as plain bytes; in UTF-16 there
    // would be a zero byte between the letters.
    ASSERT_EQ(d.StoreXML(Wide(p).c_str(), nullptr, messages, 0, 1), 0);
    // Both processes are gone by now, but only this document's leftover is removed: 5 less 1 is 4.
    // The one of the other document waits for that document's next save.
    EXPECT_EQ(Names(dir).size(), 4u);
    EXPECT_NE(ReadBytes(p).find("third"), std::string::npos);
    ASSERT_EQ(d.StoreXML(Wide(other).c_str(), nullptr, messages, 0, 0), 0);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"doc.qjsw", "notes.tmp", "other.qjsw"}));
    EXPECT_EQ(messages.getCount(), 0);
}
