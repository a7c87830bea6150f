// Building toolbar sets from their text description: the example description read back field by field,
// and every kind of fault in a description reported with its file and line.

#include <qkernel/DRMessageManager.h>
#include <qkernel/QKToolBarSet.h>

#include <platform/paths.h>
#include <platform/textcodec.h>

#include <gtest/gtest.h>

#include <chrono>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The root of the source tree, to which the tests append paths such as
// /data/toolbars/example.qtbs. The environment variable wins over the path the compiler recorded.
std::wstring sourceDir()
{
    // CTest names the source folder; run by hand, the test finds it from its own place.
    if (const char* dir = std::getenv("QUILTRA_SOURCE_DIR"))
        return platform::WidePath(dir);
    // The three steps up drop the file name, then tests, then qkernel. Moving this file to another
    // depth means changing their number.
    return platform::WidePath(
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string());
}

// Copies the characters, so the result can be searched and compared as a std::wstring even after a
// temporary CString is gone.
std::wstring text(const CString& s)
{
    return std::wstring(s.GetString());
}

// Ends each part with a line feed, the last one too, so the n-th part is line n of the description
// and the expected line numbers can be counted off the list. Parts are C strings: one holding a
// NUL byte would be cut there.
std::string lines(std::initializer_list<const char*> parts)
{
    std::string out;
    for (const char* part : parts) {
        out += part;
        out += '\n';
    }
    return out;
}

// Whether the messages hold one at that line whose formatted text contains the fragment.
bool hasMessage(const DRMessageManager& messages, long line, const std::wstring& fragment)
{
    // Line and fragment must match in the same message; the right text reported at a wrong line
    // does not count.
    for (long i = 0; i < messages.getCount(); ++i) {
        const DRMessageEntry* entry = messages.getEntry(i);
        if (entry->line == line && text(messages.getFormatedText(i)).find(fragment) != std::wstring::npos)
            return true;
    }
    return false;
}

// All formatted messages, one to a line, for the failure output: a test that fails then shows what
// the reader reported instead.
std::string dump(const DRMessageManager& messages)
{
    std::string out;
    for (long i = 0; i < messages.getCount(); ++i)
        out += platform::Utf8FromWide(text(messages.getFormatedText(i))) + "\n";
    return out;
}

} // namespace

TEST(ToolBarSetReader, ExampleDescriptionGivesItsToolBarsButtonsAndFields)
{
    const std::wstring path = sourceDir() + L"/data/toolbars/example.qtbs";
    QKToolBarSet set;
    DRMessageManager messages;
    // An assertion rather than an expectation, because the checks below go through toolbar
    // pointers that would be null after a failed load.
    ASSERT_EQ(set.Load(path.c_str(), messages, 2), 0) << dump(messages);
    EXPECT_EQ(messages.getCount(), 0);

    ASSERT_EQ(set.getToolBarCount(), 4);
    EXPECT_EQ(set.getToolBar(4), nullptr);
    EXPECT_EQ(set.getToolBar(-1), nullptr);
    EXPECT_EQ(set.getCurrentToolBarID(), -1);
    EXPECT_EQ(set.getCurrentButtonIndex(), -1);

    const QKToolBar* greek = set.getToolBar(0);
    EXPECT_EQ(greek->getName(), L"Greek");
    EXPECT_EQ(greek->getGroup(), L"Symbols");
    EXPECT_EQ(greek->getTitle(), L"Greek letters");
    EXPECT_EQ(greek->getID(), 10);
    EXPECT_TRUE(greek->isInUse());
    EXPECT_EQ(greek->getRows(), 0);
    EXPECT_EQ(greek->getColumns(), 4);
    EXPECT_EQ(greek->getStripFile(QKToolBar::lookNormal), L"greek_n.bmp");
    EXPECT_EQ(greek->getStripFile(QKToolBar::lookHot), L"greek_h.bmp");
    EXPECT_EQ(greek->getStripFile(QKToolBar::lookDisabled), L"greek_d.bmp");
    EXPECT_EQ(greek->getIconFile(QKToolBar::lookNormal), L"icons\\greek_n.bmp");
    EXPECT_EQ(greek->getIconFile(QKToolBar::lookHot), L"icons\\greek_h.bmp");
    EXPECT_EQ(greek->getIconFile(QKToolBar::lookDisabled), L"icons\\greek_d.bmp");
    EXPECT_EQ(greek->getEnabled(), 1);
    EXPECT_EQ(greek->getVisible(), 1);
    EXPECT_EQ(greek->getCommand(), 0u);

    ASSERT_EQ(greek->getButtonCount(), 5);
    // Separators and empty places are buttons of their own with an index, which is why Gamma is at
    // 4 and not at 2.
    const wchar_t* names[] = {L"alpha", L"beta", L"@b@Separator@", L"@b@Empty@", L"Gamma"};
    for (long i = 0; i < 5; ++i)
        EXPECT_EQ(greek->getButton(i)->getName(), names[i]) << i;
    EXPECT_EQ(greek->getButton(0)->getTip(), L"Small alpha");
    EXPECT_EQ(greek->getButton(0)->getMathML(), L"<mi>&#x3B1;</mi>");
    EXPECT_EQ(greek->getButton(4)->getMathML(), L"<mi mathvariant=\"normal\">&#x393;</mi>");
    // Enabled and visible are separate flags: switching one off leaves the other at its default of
    // 1.
    EXPECT_EQ(greek->getButton(4)->getEnabled(), 0);
    EXPECT_EQ(greek->getButton(4)->getVisible(), 1);
    EXPECT_EQ(greek->getButton(2)->getTip(), L"");
    EXPECT_EQ(greek->getButton(3)->getEnabled(), 1);

    const QKToolBar* separator = set.getToolBar(1);
    EXPECT_EQ(separator->getName(), L"@t@Separator@");
    EXPECT_EQ(separator->getGroup(), L"Symbols");
    EXPECT_EQ(separator->getButtonCount(), 0);
    // Without an id a toolbar is numbered by its position.
    EXPECT_EQ(separator->getID(), 2);

    const QKToolBar* relations = set.getToolBar(2);
    EXPECT_EQ(relations->getID(), 3);
    EXPECT_EQ(relations->getRows(), 1);
    // A look without a file of its own reads as an empty name; the normal picture is not put in
    // its place.
    EXPECT_EQ(relations->getStripFile(QKToolBar::lookHot), L"");
    ASSERT_EQ(relations->getButtonCount(), 2);
    EXPECT_EQ(relations->getButton(1)->getVisible(), 0);
    EXPECT_EQ(relations->getButton(1)->getEnabled(), 1);

    const QKToolBar* fractions = set.getToolBar(3);
    EXPECT_EQ(fractions->getGroup(), L"Layout");
    EXPECT_FALSE(fractions->isInUse());
    ASSERT_EQ(fractions->getButtonCount(), 1);
    EXPECT_EQ(fractions->getButton(0)->getImageFile(), L"frac.png");
    EXPECT_EQ(fractions->getButton(0)->getMathML(),
              L"<mfrac><mrow><mi>&#x25A1;</mi></mrow><mrow><mi>&#x25A1;</mi></mrow></mfrac>");
}

TEST(ToolBarSetReader, ByteOrderMarkCrLfAndBlanksReadTheSame)
{
    // The title line has two blanks after the keyword, two between the words and one at the end;
    // only the middle pair belongs to the value.
    const std::string plain = lines({"quiltra-toolbarset 1", "toolbar A", "group G", "title  Two  words ",
                                     "button b", "mathml <mi>x</mi>"});
    // The second form starts with the UTF-8 byte order mark and ends its lines with CR LF. A mark
    // left in place would spoil the header keyword, and a CR left in place would become part of
    // each value.
    std::string crlf = "\xEF\xBB\xBF";
    for (char c : plain) {
        if (c == '\n')
            crlf += "\r\n";
        else
            crlf += c;
    }
    for (const std::string& description : {plain, crlf}) {
        QKToolBarSet set;
        DRMessageManager messages;
        ASSERT_EQ(set.LoadText(L"t.qtbs", description, messages, 0), 0) << dump(messages);
        ASSERT_EQ(set.getToolBarCount(), 1);
        // Blanks inside a value stay; those around it go.
        EXPECT_EQ(set.getToolBar(0)->getTitle(), L"Two  words");
        EXPECT_EQ(set.getToolBar(0)->getButton(0)->getMathML(), L"<mi>x</mi>");
    }
}

TEST(ToolBarSetReader, NonAsciiTextIsReadAsUtf8)
{
    QKToolBarSet set;
    DRMessageManager messages;
    // Covers sequences of two and four bytes: C3 9F is U+00DF, C3 A9 is U+00E9, CE B1 is U+03B1,
    // and F0 9D 9B BC is U+1D6FC, which lies above U+FFFF.
    const std::string description =
        lines({"quiltra-toolbarset 1", "toolbar Griechisch", "group Symbole", "title Gro\xC3\x9F\xC3\xA9",
               "button alpha", "tip \xCE\xB1 \xF0\x9D\x9B\xBC"});
    ASSERT_EQ(set.LoadText(L"t", description, messages, 0), 0) << dump(messages);
    EXPECT_EQ(set.getToolBar(0)->getTitle(), L"Gro\u00DF\u00E9");
    // Where wchar_t has 16 bits the last character takes two units, a surrogate pair. Written as
    // \U, the literal is encoded by the compiler to suit the platform, so the comparison holds for
    // either width.
    EXPECT_EQ(set.getToolBar(0)->getButton(0)->getTip(), L"\u03B1 \U0001D6FC");
}

// One faulty description and the message it must give. The suite further down runs the same test
// once for each case.
struct FaultCase
{
    // Becomes part of the test's name, so it has to be unique and may hold only letters and
    // digits, as GoogleTest requires.
    const char* name;
    // A std::string with its own length, so that a case can carry a NUL byte in the middle.
    std::string description;
    // Counted from 1 over all lines of the text, including the header, comments and empty lines.
    long line;
    const wchar_t* fragment; // in the formatted message, the argument filled in
};

// Adds nothing of its own; it only gives TEST_P the parameter type.
class ToolBarSetFault : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(ToolBarSetFault, IsReportedWithItsLineAndRefused)
{
    // The set starts with a toolbar and a pick that differ from an empty set's, so that clearing
    // it, resetting the pick or taking over part of the description would each show.
    const FaultCase& fault = GetParam();
    QKToolBarSet set;
    QKToolBar kept(L"kept");
    kept.setGroup(L"G");
    set.addToolBar(kept);
    set.setCurrentToolBarID(7);

    DRMessageManager messages;
    EXPECT_EQ(set.LoadText(L"faulty.qtbs", fault.description, messages, 3), -1);
    // At least one, not exactly one: a single fault may bring further messages, and only the
    // expected one has to be among them.
    ASSERT_GE(messages.getCount(), 1);
    EXPECT_TRUE(hasMessage(messages, fault.line, fault.fragment)) << dump(messages);
    // The file name and level given to LoadText are passed through to each message, whatever the
    // fault.
    for (long i = 0; i < messages.getCount(); ++i) {
        EXPECT_EQ(text(messages.getEntry(i)->file), L"faulty.qtbs");
        EXPECT_EQ(messages.getEntry(i)->level, 3);
    }
    // A description read in part is never taken: the set stays as it was.
    ASSERT_EQ(set.getToolBarCount(), 1);
    EXPECT_EQ(set.getToolBar(0)->getName(), L"kept");
    EXPECT_EQ(set.getCurrentToolBarID(), 7);
}

std::string manyButtons(int count)
{
    std::string out = "quiltra-toolbarset 1\ntoolbar A\ngroup G\n";
    for (int i = 0; i < count; ++i)
        out += "button b" + std::to_string(i) + "\n";
    return out;
}

std::string manyToolBars(int count)
{
    std::string out = "quiltra-toolbarset 1\n";
    for (int i = 0; i < count; ++i)
        out += "toolbar t" + std::to_string(i) + "\ngroup G\n";
    return out;
}

const char* kHead = "quiltra-toolbarset 1";

INSTANTIATE_TEST_SUITE_P(
    Faults, ToolBarSetFault,
    ::testing::Values(
        FaultCase{"UnknownKeyword", lines({kHead, "toolbar A", "group G", "colour red"}), 4,
                  L"unknown keyword \"colour\""},
        FaultCase{"MissingGroup", lines({kHead, "toolbar A", "title T", "toolbar B", "group G"}), 2,
                  L"toolbar \"A\" has no \"group\""},
        FaultCase{"MissingValue", lines({kHead, "toolbar A", "group G", "title"}), 4,
                  L"\"title\" needs a value"},
        FaultCase{"MissingToolBarName", lines({kHead, "toolbar", "group G"}), 2, L"\"toolbar\" needs a name"},
        FaultCase{"MissingButtonName", lines({kHead, "toolbar A", "group G", "button   "}), 4,
                  L"\"button\" needs a name"},
        FaultCase{"WordForNumber", lines({kHead, "toolbar A", "group G", "rows two"}), 4,
                  L"\"rows\" takes a number, not \"two\""},
        FaultCase{"NumberWithTrailingText", lines({kHead, "toolbar A", "group G", "columns 4x"}), 4,
                  L"takes a number, not \"4x\""},
        FaultCase{"NegativeNumber", lines({kHead, "toolbar A", "group G", "id -3"}), 4, L"takes a number"},
        FaultCase{"HugeNumber", lines({kHead, "toolbar A", "group G", "id 99999999999"}), 4,
                  L"takes a number"},
        FaultCase{"RowsAboveLimit", lines({kHead, "toolbar A", "group G", "rows 129"}), 4,
                  L"\"rows\" lies between 0 and 128, not 129"},
        FaultCase{"IdZero", lines({kHead, "toolbar A", "group G", "id 0"}), 4, L"\"id\" lies between 1 and"},
        FaultCase{"FlagNotZeroOrOne", lines({kHead, "toolbar A", "group G", "button b", "enabled yes"}), 5,
                  L"\"enabled\" takes 0 or 1, not \"yes\""},
        FaultCase{"InUseTwo", lines({kHead, "toolbar A", "group G", "in-use 2"}), 4, L"takes 0 or 1"},
        FaultCase{"FieldTwice", lines({kHead, "toolbar A", "group G", "title a", "title b"}), 5,
                  L"\"title\" is given twice"},
        FaultCase{"ButtonFieldTwice", lines({kHead, "toolbar A", "group G", "button b", "tip a", "tip b"}), 6,
                  L"\"tip\" is given twice"},
        FaultCase{"ToolBarFieldAfterButtons", lines({kHead, "toolbar A", "button b", "group G"}), 4,
                  L"\"group\" belongs to the toolbar"},
        FaultCase{"ButtonFieldWithoutButton", lines({kHead, "toolbar A", "group G", "tip hello"}), 4,
                  L"\"tip\" belongs to a button"},
        FaultCase{"FieldBeforeFirstToolBar", lines({kHead, "group G", "toolbar A", "group G"}), 2,
                  L"\"group\" stands before the first toolbar"},
        FaultCase{"ButtonBeforeFirstToolBar", lines({kHead, "button b", "toolbar A", "group G"}), 2,
                  L"\"button\" stands before the first toolbar"},
        FaultCase{"NoHeader", lines({"toolbar A", "group G"}), 1, L"begins with \"quiltra-toolbarset 1\""},
        FaultCase{"HeaderAfterComment", lines({"# palettes", "", "toolbar A"}), 3, L"begins with"},
        FaultCase{"OtherVersion", lines({"quiltra-toolbarset 2", "toolbar A", "group G"}), 1,
                  L"unknown description version \"2\""},
        FaultCase{"HeaderTwice", lines({kHead, "toolbar A", "group G", kHead}), 4, L"first line only"},
        FaultCase{"EmptyText", "", 1, L"the description is empty"},
        FaultCase{"OnlyComments", lines({"# nothing", "# here"}), 2, L"the description is empty"},
        FaultCase{"NoToolBar", lines({kHead, "# none yet"}), 2, L"holds no toolbar"},
        FaultCase{"BrokenUtf8", lines({kHead, "toolbar A", "group G", "title \xC3("}), 4, L"not UTF-8 text"},
        FaultCase{"OverlongUtf8", lines({kHead, "toolbar A", "group G", "title \xC0\xAF"}), 4,
                  L"not UTF-8 text"},
        FaultCase{"ControlCharacter",
                  lines({kHead, "toolbar A", "group G",
                         std::string("title a\x01"
                                     "b")
                             .c_str()}),
                  4, L"control characters"},
        FaultCase{"NulByte", std::string("quiltra-toolbarset 1\ntoolbar A\ngroup G\ntitle a") + '\0' + "b\n",
                  4, L"control characters"},
        FaultCase{"SameIdTwice",
                  lines({kHead, "toolbar A", "group G", "id 5", "toolbar B", "group G", "id 5"}), 7,
                  L"toolbar identifier 5 is already used on line 4"},
        FaultCase{"IdOfAnotherToolBarsPosition",
                  lines({kHead, "toolbar A", "group G", "toolbar B", "group G", "id 1"}), 6,
                  L"toolbar identifier 1 is already used on line 2"},
        FaultCase{"AbsolutePictureFile", lines({kHead, "toolbar A", "group G", "strip /etc/passwd"}), 4,
                  L"\"strip\" names \"/etc/passwd\"; picture files are named relative"},
        FaultCase{"PictureFileWithDrive", lines({kHead, "toolbar A", "group G", "icon C:\\x.bmp"}), 4,
                  L"named relative"},
        FaultCase{"PictureFileLeavingFolder",
                  lines({kHead, "toolbar A", "group G", "button b", "image ..\\x.png"}), 5,
                  L"named relative"},
        FaultCase{"ButtonsOnToolBarSeparator", lines({kHead, "toolbar @t@Separator@", "group G", "button b"}),
                  4, L"a toolbar separator has no buttons"},
        FaultCase{"TooManyButtons", manyButtons(129), 3 + 129, L"at most 128 buttons"},
        FaultCase{"TooManyToolBars", manyToolBars(129), 2 + 2 * 128, L"at most 128 toolbars"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(ToolBarSetReader, LimitsThemselvesAreAccepted)
{
    // The counterpart to the cases with 129: the limit of 128 is inclusive, for the buttons of one
    // toolbar and for the toolbars of a set.
    for (const std::string& description : {manyButtons(128), manyToolBars(128)}) {
        QKToolBarSet set;
        DRMessageManager messages;
        EXPECT_EQ(set.LoadText(L"t", description, messages, 0), 0) << dump(messages);
    }
    QKToolBarSet set;
    DRMessageManager messages;
    // Both ends of the number ranges: 128 is the most and 0 the least for rows and columns, and
    // 2147483647, the largest signed 32-bit value, must pass as an identifier without overflowing.
    EXPECT_EQ(set.LoadText(L"t",
                           lines({kHead, "toolbar A", "group G", "rows 128", "columns 0", "id 2147483647"}),
                           messages, 0),
              0)
        << dump(messages);
    EXPECT_EQ(set.getToolBar(0)->getID(), 2147483647);
}

TEST(ToolBarSetReader, ReadingStopsAtTheFirstToolBarOverTheLimit)
{
    // 100,000 toolbars: stopping at the 129th takes no time; reading them all took most of a minute.
    const std::string description = manyToolBars(100000);
    QKToolBarSet set;
    DRMessageManager messages;
    // The steady clock is not moved by changes of the system time, which could otherwise fail or
    // pass the check by accident.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(set.LoadText(L"t", description, messages, 0), -1);
    // A wide margin, so that a slow or busy machine passes while reading the whole text would not.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    // Exactly one message: the limit ends the reading, unlike other faults, after which the reader
    // goes on to the next line.
    ASSERT_EQ(messages.getCount(), 1) << dump(messages);
    EXPECT_TRUE(hasMessage(messages, 2 + 2 * 128, L"at most 128 toolbars")) << dump(messages);
    EXPECT_EQ(set.getToolBarCount(), 0);
}

TEST(ToolBarSetReader, EveryFaultOfOneDescriptionIsReported)
{
    const std::string description = lines({kHead,           // 1
                                           "toolbar A",     // 2: no group
                                           "rows many",     // 3
                                           "button b",      // 4
                                           "visible 3",     // 5
                                           "toolbar B",     // 6
                                           "group G",       // 7
                                           "shape round"}); // 8
    QKToolBarSet set;
    DRMessageManager messages;
    EXPECT_EQ(set.LoadText(L"d.qtbs", description, messages, 1), -1);
    // Exactly four: a rejected value must not cause follow-up messages, such as one for the field
    // it leaves unset.
    EXPECT_EQ(messages.getCount(), 4) << dump(messages);
    EXPECT_TRUE(hasMessage(messages, 2, L"has no \"group\""));
    EXPECT_TRUE(hasMessage(messages, 3, L"takes a number"));
    EXPECT_TRUE(hasMessage(messages, 5, L"takes 0 or 1"));
    EXPECT_TRUE(hasMessage(messages, 8, L"unknown keyword"));
    // The group of B is in order, yet B is not kept either; one fault anywhere refuses the whole
    // description.
    EXPECT_EQ(set.getToolBarCount(), 0);
}

TEST(ToolBarSetReader, ValuesFromTheDescriptionNeverActAsFormat)
{
    QKToolBarSet set;
    DRMessageManager messages;
    // The value consists of conversion specifiers. If it became part of a format string,
    // formatting would look for arguments that were not passed, and %n could even write to memory.
    EXPECT_EQ(set.LoadText(L"d", lines({kHead, "toolbar A", "group G", "rows %s%d%n"}), messages, 0), -1);
    ASSERT_EQ(messages.getCount(), 1);
    // The argument is stored apart from the message text, with its quotes already around it, and
    // put in unchanged when the message is formatted.
    EXPECT_EQ(text(messages.getEntry(0)->argument), L"\"%s%d%n\"");
    EXPECT_NE(text(messages.getFormatedText(0)).find(L"not \"%s%d%n\""), std::wstring::npos)
        << dump(messages);
}

TEST(ToolBarSetReader, MissingFileIsReportedForTheWholeFile)
{
    const std::wstring path = sourceDir() + L"/data/toolbars/no-such-set.qtbs";
    QKToolBarSet set;
    DRMessageManager messages;
    EXPECT_EQ(set.Load(path.c_str(), messages, 0), -1);
    ASSERT_EQ(messages.getCount(), 1);
    // No line applies when the file can't be opened; -1 marks a message about the file as a whole.
    EXPECT_EQ(messages.getEntry(0)->line, -1);
    EXPECT_EQ(text(messages.getEntry(0)->file), path);
    EXPECT_NE(text(messages.getEntry(0)->text).find(L"can't open file"), std::wstring::npos);

    // A folder is no description either.
    DRMessageManager folderMessages;
    // On POSIX systems a folder can often be opened for reading and fails only when read, so a
    // successful open is not enough to tell a description from a folder.
    const std::wstring folder = sourceDir() + L"/data/toolbars";
    EXPECT_EQ(set.Load(folder.c_str(), folderMessages, 0), -1);
    EXPECT_EQ(folderMessages.getCount(), 1);
}

// A temporary images folder with three files, made afresh for each test and removed after it.
class ToolBarSetImages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("qktool-images-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // Creates the folder and its icons subfolder in one call. This has to come first, because
        // an ofstream does not create missing folders.
        std::filesystem::create_directories(m_dir / "icons");
        // The content is a single letter and no picture at all: the reader checks that the file
        // exists, not what is in it. Each stream closes at the end of its statement, so the files
        // are complete before a test looks for them.
        for (const char* name : {"a_n.bmp", "icons/a_i.bmp", "b.png"})
            std::ofstream(m_dir / name) << "x";
        // Folders are named with '\' and end with it, as the program names them.
        m_folder = platform::WidePath(m_dir.string());
        for (wchar_t& c : m_folder) {
            if (c == L'/')
                c = L'\\';
        }
        m_folder += L'\\';
    }
    // GoogleTest calls this after a failed assertion too, so a failing test does not leave its
    // folder behind.
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // The same folder in two forms: this one for the file system calls of the fixture, the one
    // below as the text handed to LoadText.
    std::filesystem::path m_dir;
    std::wstring m_folder;
};

TEST_F(ToolBarSetImages, PicturesThatExistInTheImagesFolderAreAccepted)
{
    // One picture of each kind: a strip, an icon in a subfolder and a button's image. The icon is
    // written with a backslash but was created with a slash, so the look-up has to accept the
    // program's spelling on each platform.
    const std::string description = lines(
        {kHead, "toolbar A", "group G", "strip a_n.bmp", "icon icons\\a_i.bmp", "button b", "image b.png"});
    QKToolBarSet set;
    DRMessageManager messages;
    EXPECT_EQ(set.LoadText(L"d", description, messages, 0, m_folder.c_str()), 0) << dump(messages);
}

TEST_F(ToolBarSetImages, AMissingPictureIsReportedAtItsLine)
{
    const std::string description =
        lines({kHead, "toolbar A", "group G", "strip a_n.bmp", "strip-hot a_h.bmp", "icon icons\\a_i.bmp",
               "button b", "image c.png"});
    QKToolBarSet set;
    DRMessageManager messages;
    EXPECT_EQ(set.LoadText(L"d", description, messages, 0, m_folder.c_str()), -1);
    // Two messages show that the existing pictures are not reported and that the first missing one
    // does not end the check.
    EXPECT_EQ(messages.getCount(), 2) << dump(messages);
    EXPECT_TRUE(hasMessage(messages, 5, L"picture file \"a_h.bmp\" is not in the images folder"));
    EXPECT_TRUE(hasMessage(messages, 8, L"picture file \"c.png\""));

    // Without a folder the pictures are not looked for (they may be made later from the description).
    DRMessageManager unchecked;
    // The very description refused above loads here, so the missing pictures were its only fault.
    EXPECT_EQ(set.LoadText(L"d", description, unchecked, 0), 0) << dump(unchecked);
}

TEST_F(ToolBarSetImages, AFolderWithoutItsTrailingSeparatorFindsNoPicture)
{
    // Folder and file name are joined as they stand. Without the last backslash the name runs into
    // the folder's own name, and even a_n.bmp, which exists, is not found. Callers must pass the
    // folder with its separator.
    std::wstring folder = m_folder.substr(0, m_folder.size() - 1);
    QKToolBarSet set;
    DRMessageManager messages;
    EXPECT_EQ(set.LoadText(L"d", lines({kHead, "toolbar A", "group G", "strip a_n.bmp"}), messages, 0,
                           folder.c_str()),
              -1);
    EXPECT_TRUE(hasMessage(messages, 4, L"not in the images folder")) << dump(messages);
}

TEST(ToolBarSetReader, ASuccessfulLoadReplacesTheSetAndForgetsThePick)
{
    QKToolBarSet set;
    DRMessageManager messages;
    ASSERT_EQ(set.LoadText(L"d", lines({kHead, "toolbar A", "group G", "toolbar B", "group G"}), messages, 0),
              0);
    // Identifier 2 is toolbar B, numbered by its position. The pick has to be something other than
    // -1, or the reset below would prove nothing.
    set.setCurrentToolBarID(2);
    set.setCurrentButtonIndex(0);
    // The new set has one toolbar, so a pick carried over from the old set would refer to a
    // toolbar that is no longer there.
    ASSERT_EQ(set.LoadText(L"d", lines({kHead, "toolbar C", "group H"}), messages, 0), 0);
    ASSERT_EQ(set.getToolBarCount(), 1);
    EXPECT_EQ(set.getToolBar(0)->getName(), L"C");
    EXPECT_EQ(set.getCurrentToolBarID(), -1);
    EXPECT_EQ(set.getCurrentButtonIndex(), -1);
}

TEST(ToolBarSetReader, DamagedCopiesOfTheExampleAreEitherReadWholeOrRefusedWithMessages)
{
    const std::wstring path = sourceDir() + L"/data/toolbars/example.qtbs";
    // Binary mode keeps the bytes as they are on disk; a text mode could translate line ends and
    // shift the places that get damaged.
    std::ifstream file(platform::NativePath(path), std::ios::binary);
    const std::string example((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Without this a file that could not be opened would give an empty string, both loops below
    // would do nothing, and the test would pass without having checked a single copy.
    ASSERT_GT(example.size(), 100u);

    std::vector<std::string> damaged;
    // Cuts the text after every seventh byte. The first cut is at 0, which makes the empty
    // description one of the cases.
    for (size_t cut = 0; cut < example.size(); cut += 7)
        damaged.push_back(example.substr(0, cut));
    for (size_t at = 0; at < example.size(); at += 5) {
        // Each byte is chosen for a different effect: NUL is a forbidden control character, a line
        // feed splits a line, a blank can split a keyword, # can start a comment, FF occurs
        // nowhere in valid UTF-8, and x is ordinary text that often leaves the description valid.
        for (char replacement : {'\0', '\n', ' ', '#', '\xFF', 'x'}) {
            std::string copy = example;
            copy[at] = replacement;
            damaged.push_back(copy);
        }
    }
    for (const std::string& description : damaged) {
        QKToolBarSet set;
        set.addToolBar(QKToolBar(L"kept"));
        DRMessageManager messages;
        const int result = set.LoadText(L"d", description, messages, 0);
        // Either outcome is allowed, since an x inside a title does no harm. What must not happen
        // is a mixture: success with messages, a toolbar without its group, or a refusal that
        // changes the set.
        if (result == 0) {
            EXPECT_EQ(messages.getCount(), 0);
            ASSERT_GE(set.getToolBarCount(), 1);
            for (long i = 0; i < set.getToolBarCount(); ++i)
                EXPECT_FALSE(set.getToolBar(i)->getGroup().empty());
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_GE(messages.getCount(), 1);
            // An assertion, because the next line goes through the pointer to toolbar 0.
            ASSERT_EQ(set.getToolBarCount(), 1);
            EXPECT_EQ(set.getToolBar(0)->getName(), L"kept");
        }
    }
}
