// Reading template XML files: what fails a file or a template, what is kept, and the whole way from
// XML to the collection file and back.

#include "support/ObjectCompare.h"
#include "support/TemplateXmlSnippet.h"

#include <platform/paths.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, an empty collection and an empty message list, so that counts
// and template numbers start from zero.
class TemplateXmlFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process number keeps test programs running at the same time apart, and the test name
        // separates tests within one process.
        m_dir = fs::temp_directory_path() / ("quiltra-tplxml-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process number may have left; a folder that
        // does not exist is no error here.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::wstring Write(const std::string& name, const std::string& bytes)
    {
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the path is returned. Binary mode and std::string keep line ends, zero bytes and
        // bytes above 127 unchanged.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return Path(name);
    }
    std::wstring Path(const std::string& name) const { return platform::WidePath((m_dir / name).string()); }

    fs::path m_dir;
    DOZ_ZevereDocumentCollection m_collection;
    // Collects over the whole test: a second read appends its messages after those of the first.
    DRMessageManager m_messages;
};

const char kTwoTemplates[] = "<collection>\n"
                             "<template id=\"first\" group=\"g\">\n"
                             "<view id=\"e\" type=\"edit\"><page id=\"p\"/></view>\n"
                             "</template>\n"
                             "<template id=\"second\">\n"
                             "<view id=\"e\" type=\"edit\"><page id=\"p\"/></view>\n"
                             "</template>\n"
                             "</collection>\n";

TEST_F(TemplateXmlFiles, MissingFileGivesOneMessageWithThePath)
{
    const std::wstring path = Path("absent.xml");
    // The 5 is the message level, checked again in the entry below.
    EXPECT_EQ(m_collection.AddTemplate(path.c_str(), m_messages, 5), -1);
    ASSERT_EQ(m_messages.getCount(), 1);
    const DRMessageEntry* e = m_messages.getEntry(0);
    EXPECT_EQ(e->text, CString(L"can't open file"));
    EXPECT_EQ(e->file, CString(path.c_str()));
    // There is no line to point to when the file could not be opened.
    EXPECT_EQ(e->line, -1);
    EXPECT_EQ(e->level, 5);
    EXPECT_EQ(m_collection.ArrayDim(), 0u);
}

// The return value is the only sign of this failure, so a caller cannot rely on the message count
// to detect it.
TEST_F(TemplateXmlFiles, EmptyFileFailsWithoutMessage)
{
    const std::wstring path = Write("empty.xml", "");
    EXPECT_EQ(m_collection.AddTemplate(path.c_str(), m_messages, 5), -1);
    EXPECT_EQ(m_messages.getCount(), 0);
}

TEST_F(TemplateXmlFiles, FolderIsRefusedAsATemplateFile)
{
    fs::create_directories(m_dir / "folder.xml");
    const std::wstring path = Path("folder.xml");
    EXPECT_EQ(m_collection.AddTemplate(path.c_str(), m_messages, 5), -1);
    // Some systems let a folder be opened and fail only on reading, so either no message or one is
    // accepted.
    EXPECT_LE(m_messages.getCount(), 1);
    EXPECT_EQ(m_collection.ArrayDim(), 0u);
}

TEST_F(TemplateXmlFiles, Utf16FileStopsAtItsFirstZeroByteAndFailsToParse)
{
    const std::string text = "<template id=\"t\"><view id=\"e\" type=\"edit\"/></template>";
    std::string utf16 = "\xFF\xFE";
    // Appending a zero after each ASCII character gives little-endian UTF-16. After the two mark
    // bytes and the first angle bracket comes a zero, so only three bytes reach the parser.
    for (char c : text) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::wstring path = Write("wide.xml", utf16);
    EXPECT_EQ(m_collection.AddTemplate(path.c_str(), m_messages, 5), -1);
    EXPECT_GT(m_messages.getCount(), 0) << "the parser reports the damage";
    EXPECT_EQ(m_collection.ArrayDim(), 0u);
}

TEST_F(TemplateXmlFiles, TextIsReadInTheWindowsCodePage)
{
    // In code page 1252 the bytes FC, DF and 80 are u-umlaut, sharp s and the euro sign. The
    // literal is split before the e because a hex escape takes in all hex digits that follow, and
    // DFe would be read as one number.
    const std::wstring path = Write("ansi.xml", "<template id=\"t\" name=\"Gr\xFC\xDF"
                                                "e \x80\"><view id=\"e\" type=\"edit\"/></template>");
    ASSERT_EQ(m_collection.AddTemplate(path.c_str(), m_messages, 5), 0);
    EXPECT_EQ(m_collection.getRootObject(0L)->getName(), L"Gr\u00fc\u00dfe \u20ac");
}

TEST_F(TemplateXmlFiles, MessagesNameTheFileWhileItIsReadAndTheOldNameIsBackAfter)
{
    // A recognisable name set beforehand shows that reading restores the caller's value after
    // success and after failure, instead of clearing it.
    m_messages.setDefaultProperty_FileName(L"before");
    const std::wstring bad =
        Write("bad.xml", "<template id=\"t\" size=\"B5\">\n<view id=\"e\" type=\"edit\"/></template>");
    // An unknown page size is reported but does not fail the file, so this template stays in the
    // collection.
    EXPECT_EQ(m_collection.AddTemplate(bad.c_str(), m_messages, 5), 0);
    ASSERT_EQ(m_messages.getCount(), 1);
    EXPECT_EQ(m_messages.getEntry(0)->file, CString(bad.c_str()));
    EXPECT_EQ(m_messages.getDefaultProperty_FileName(), CString(L"before"));

    const std::wstring broken = Write("broken.xml", "<template id=\"t\"><view></template>");
    EXPECT_EQ(m_collection.AddTemplate(broken.c_str(), m_messages, 5), -1);
    // Entry 0 still belongs to bad.xml, so the first message about the broken file is entry 1.
    ASSERT_GT(m_messages.getCount(), 1);
    EXPECT_EQ(m_messages.getEntry(1)->file, CString(broken.c_str()));
    EXPECT_EQ(m_messages.getDefaultProperty_FileName(), CString(L"before"));
    // The one template comes from bad.xml; the broken file added nothing.
    EXPECT_EQ(m_collection.ArrayDim(), 1u);
}

TEST_F(TemplateXmlFiles, ReadingAddsToWhatTheCollectionHolds)
{
    const std::wstring path = Write("two.xml", kTwoTemplates);
    ASSERT_EQ(m_collection.AddTemplate(path.c_str(), m_messages, 5), 0);
    // The second read brings the same identifiers again. They are neither merged nor refused, and
    // numbering continues at 2 and 3.
    ASSERT_EQ(m_collection.AddTemplate(path.c_str(), m_messages, 5), 0);
    ASSERT_EQ(m_collection.ArrayDim(), 4u);
    for (long i = 0; i < 4; ++i)
        EXPECT_EQ(m_collection.getDocumentTemplate(i)->getTemplateNo(), i);
    EXPECT_EQ(m_messages.getCount(), 0);
}

TEST_F(TemplateXmlFiles, FileWithoutTemplatesAddsNothing)
{
    const std::wstring path = Write("none.xml", "<collection><view id=\"e\" type=\"edit\"/></collection>");
    // Well-formed XML without a template counts as success, and the view outside a template is
    // passed over silently.
    EXPECT_EQ(m_collection.AddTemplate(path.c_str(), m_messages, 5), 0);
    EXPECT_EQ(m_collection.ArrayDim(), 0u);
    EXPECT_EQ(m_messages.getCount(), 0);
}

TEST(TemplateXmlTemplates, TemplateWithoutChildrenFailsAndGivesItsNumberToTheNext)
{
    TemplateXmlSnippet r(LR"(<collection>
<template id="empty" size="B4"/>
<template id="good"><view id="e" type="edit"/></template>
</collection>)");
    // One failed template makes the overall result -1, but reading goes on and the good one after
    // it is kept. A caller must not take -1 to mean that nothing was added.
    EXPECT_EQ(r.result, -1);
    ASSERT_EQ(r.collection.ArrayDim(), 1u);
    EXPECT_EQ(r.root(0)->getID(), L"good");
    EXPECT_EQ(r.tpl(0)->getTemplateNo(), 0);
    // The failed root's own messages stay.
    EXPECT_EQ(r.Messages(), std::vector<std::string>{"2: Unknown page size %s [B4]"});
}

TEST(TemplateXmlTemplates, NestedTemplateIsReadAsOneOfItsOwn)
{
    TemplateXmlSnippet r(LR"(<template id="outer"><view id="e" type="edit"/>
<template id="inner"><view id="e" type="edit"><page id="p"/></view></template>
</template>)");
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(r.collection.ArrayDim(), 2u);
    EXPECT_EQ(r.root(0)->getID(), L"outer");
    // Object 0, the root and the view e make three; a nested template taken in as a child would
    // raise the count.
    EXPECT_EQ(r.tpl(0)->ArrayDim(), 3u) << "the outer template ignores the inner one";
    EXPECT_EQ(r.root(1)->getID(), L"inner");
    // The second argument selects the template, here the inner one, where identifiers start afresh
    // and e is no duplicate.
    EXPECT_NE(r.object(L"e.p", 1), nullptr);
}

TEST(TemplateXmlTemplates, DeepNestingIsReadWithoutRunningOutOfStack)
{
    std::wstring xml = L"<template id=\"t\"><view id=\"e\" type=\"edit\"><page id=\"p\">";
    const int depth = 2000; // 4000 nested elements, within the parser's depth limit
    // Each round opens two elements but adds one object, because apply-attr only passes attributes
    // down.
    for (int i = 0; i < depth; ++i)
        xml += L"<apply-attr width=\"2\"><object>";
    for (int i = 0; i < depth; ++i)
        xml += L"</object></apply-attr>";
    xml += L"</page></view></template>";
    TemplateXmlSnippet r(xml);
    ASSERT_EQ(r.parseResult, 0);
    EXPECT_EQ(r.result, 0);
    // Object 0, the root, the view and the page make four, and 2000 nested objects bring the total
    // to 2004.
    EXPECT_EQ(r.tpl()->ArrayDim(), 4u + depth);
}

// Everything the archive keeps survives the way from XML to the collection file and back.
TEST_F(TemplateXmlFiles, XmlToCollectionFileAndBackKeepsEveryField)
{
    // The sample sets values that differ from one another, so that a lost or swapped field shows
    // up in the comparison. It covers inherited attributes, segments, a spline, both kinds of
    // bound shape and a hidden second template.
    const std::string xml = R"(<collection>
<template id="sheet" group="Matching" name="Sheet" tip="Two columns" size="A4" orientation="landscape" left-margin="10" top-margin="12.5" right-margin="10" bottom-margin="8" image="sheet.bmp" image-title="sheet-title.bmp" image-group="matching.bmp">
<view id="e" type="edit" max-scale="1.5" name="Input">
<option id="o1" option-filter="Pairs" disable-mode="2"><page id="l" initial="&lt;math&gt;&lt;mn&gt;1&lt;/mn&gt;&lt;/math&gt;"/><page id="r"/></option>
</view>
<view id="v" name="Output" transform="mirroring">
<apply-attr width="0.5" color="blue" bkcolor="16777215">
<page id="p">
<object id="ring" type="circle" left="10" top="10" right="90" bottom="90" cut="0.4"><segment start-angle="90" segment-angle="45" number="8"/></object>
<object id="box" type="rectangle" left="5" top="5" right="45" bottom="30"/>
<object id="path" type="spline"><point x="0" y="0" type="moveto"/><point x="10" y="5" type="lineto"/><point x="20" y="0" type="splnto"/><point x="30" y="10" type="splnto"/><point x="40" y="0" type="splnto"/></object>
<object id="s1" type="slot" src="e.o1.l" left="inscribed" top="inscribed" right="inscribed" bottom="inscribed" bound="ring.3" bound-as="equilateral triangle" left-margin="1" transform="rotating"/>
<object id="s2" type="slot" src="e.o1.r" left="inscribed" top="inscribed" right="inscribed" bottom="inscribed" bound="box" bound-as="rectangle"/>
</page>
</apply-attr>
</view>
</template>
<template id="other" group="Matching" visible="no"><view id="e" type="edit"><page id="p"/></view></template>
</collection>
)";
    const std::wstring source = Write("sheet.xml", xml);
    ASSERT_EQ(m_collection.AddTemplate(source.c_str(), m_messages, 5), 0);
    // Any message would mean that an attribute was refused and its field perhaps left unset, which
    // would weaken the comparison further down.
    EXPECT_EQ(m_messages.getCount(), 0)
        << platform::Utf8FromWide(std::wstring(m_messages.getFormatedText(0).View()));

    DOZ_ZevereDocumentTemplate* sheet = m_collection.getDocumentTemplate(std::wstring(L"sheet"));
    ASSERT_NE(sheet, nullptr);
    // The cast gives null both for an unknown identifier and for an object of another type, so the
    // check below covers both.
    auto* s1 = dynamic_cast<DOZ_ZevereObjectObject*>(sheet->getObjectByID(L"v.p.s1"));
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->getSrc(), sheet->getVarTable()[L"e.o1.l"]);
    EXPECT_EQ(s1->getBound(), sheet->getVarTable()[L"v.p.ring"]);
    EXPECT_EQ(s1->getBoundExt(), 3);
    // Compared as a whole, so a further flag set by mistake fails as well.
    EXPECT_EQ(s1->getFlag().get(), ZEVERE_FLAG_BOUND_TRIANGLE | ZEVERE_FLAG_ROTATING);
    // Width and colour are not written on the slot; they come down from the apply-attr around its
    // page. The colour name gives 0x7F0000, with blue in the highest of the three bytes.
    EXPECT_EQ(s1->getWidth(), 0.5);
    EXPECT_EQ(s1->getColor(), 0x7F0000u);

    const std::wstring file = Path("qtemplate.cts");
    ASSERT_EQ(m_collection.WriteFile(file.c_str()), 0);
    // A fresh collection makes sure that what is compared came from the file and not from the
    // first read.
    DOZ_ZevereDocumentCollection reloaded;
    ASSERT_EQ(reloaded.ReadFile(file.c_str()), 0);
    // Must hold before the loop, which uses the same index in both collections.
    ASSERT_EQ(reloaded.ArrayDim(), m_collection.ArrayDim());
    for (long i = 0; i < long(reloaded.ArrayDim()); ++i) {
        // Adds the template number to failures raised inside the comparison helper, which would
        // otherwise not show which template differs.
        SCOPED_TRACE("template " + std::to_string(i));
        ExpectSameTemplate(*m_collection.getDocumentTemplate(i), *reloaded.getDocumentTemplate(i));
    }
    auto* ring =
        dynamic_cast<DOZ_ZevereObjectObject*>(reloaded.getDocumentTemplate(0L)->getObjectByID(L"v.p.ring"));
    ASSERT_NE(ring, nullptr);
    // Eight segments of 45 degrees from 90 run to 450, a full turn. Counting both ends gives nine
    // boundary lines, although the first and the last point the same way.
    EXPECT_EQ(ring->getSegmentLines().size(), 9u);
}

} // namespace
