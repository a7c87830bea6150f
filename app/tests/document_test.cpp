// The puzzle document: file types by extension, both encodings on disk, the program's file dialog with
// its filters and extension rules, new and open against a stale template choice, failed saves, and the
// printer's paper.

#include "support/AppTestSupport.h"
#include "support/DialogText.h"
#include "support/ScopedSettingsFolders.h"

#include "AppSettings.h"
#include "CZevereApp.h"
#include "CZevereDoc.h"
#include "resource.h"

#include <afx/CPrintDialog.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <platform/dialogs.h>
#include <platform/dialogtesting.h>
#include <platform/memory.h>
#include <platform/printdlg.h>
#include <platform/textcodec.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

using platform::testing::AnswerNextDialog;
using platform::testing::AnswerNextFileDialog;
using platform::testing::AnswerNextMessageBox;
using platform::testing::FileDialogAnswer;
using platform::testing::FileDialogRequest;

namespace {

// A Greek letter and operators, some outside the 8-bit code page.
const std::wstring kMathML =
    L"<math><mi>\u03b1</mi><mo>\u2264</mo><mn>2</mn><mo>\u00d7</mo><mi>x</mi><mo>&lt;</mo><mn>3</mn></math>";

// Fixture that gives each test a fresh application object, a collection of two templates and known
// values in the globals that outlive a test. The helper documents belong to the test, and
// everything on disk goes into a temporary folder, so the tests can run in any order.
class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the application object and the templates, which are made on top of the
        // started libraries.
        EnsureLibrariesStarted();
        app = std::make_unique<CZevereApp>();
        app->SetRegInfo(L"QuiltraTest", L"Editor", L"3.9", L"Quiltra");
        // The 3 on the second template comes back later as its highest option number, against 2
        // for the first. That difference lets a test tell which template a new document was really
        // built from.
        UseCollection({{L"first", L"G1", L"First"}, {L"second", L"G2", L"Second", true, 3}});
        // Both are globals that tests and dialogs change. The open dialog test counts on 2 as the
        // filter it starts with, so the values are set again here each time.
        CurrentFileType = 1;
        OpenFilterIndex = 2;
    }
    void TearDown() override
    {
        // The application goes while the settings folders still exist. The collection is not a
        // member of the fixture, so without the flush its templates would still be there for the
        // next test.
        app.reset();
        getDocumentCollection().Flush();
    }

    // A new document on the last template choice, as the template makes one.
    std::unique_ptr<CZevereDoc> NewDocument()
    {
        auto doc = std::make_unique<CZevereDoc>();
        // An MFC document deletes itself when it is closed as long as this flag is set. The
        // unique_ptr already owns it, so leaving the flag on could delete it twice.
        doc->m_bAutoDelete = FALSE;
        // EXPECT rather than ASSERT, because ASSERT returns from the function without a value and
        // this helper has to return one.
        EXPECT_TRUE(doc->OnNewDocument());
        return doc;
    }

    // Members are destroyed in reverse order, so the folders declared first outlast the
    // application.
    ScopedSettingsFolders settings;
    ScopedTempFolder folder;
    std::unique_ptr<CZevereApp> app;
};

// The extension must match as a whole: "a.zar" and "a.zaree" give 0. In "a.zare.txt" the last dot
// leaves "txt", and in "dir.zare/file" it leaves "zare/file", so neither matches. A dot in first
// place counts, which makes ".qjsw" type 2.
TEST_F(DocumentTest, FileTypeFollowsTheTextAfterTheLastDotWhateverItsCase)
{
    struct
    {
        const wchar_t* path;
        int type;
    } cases[] = {
        {L"a.zare", 1},       {L"a.ZARE", 1},          {L"b.qjsw", 2},         {L"C:\\x\\b.QJSW", 2},
        {L".qjsw", 2},        {L"a.xml", 0},           {L"noextension", 0},    {L"a.zare.txt", 0},
        {L"dir.zare/file", 0}, {L"a.zar", 0},          {L"a.zaree", 0},        {L"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CZevereDoc::FileTypeOfPath(c.path), c.type) << platform::Utf8FromWide(c.path);
    // A null path is a valid argument and gets the same answer as an unknown extension.
    EXPECT_EQ(CZevereDoc::FileTypeOfPath(nullptr), 0);
}

// Writes a document, looks at the raw bytes, then reads the file into a second document. Type 1 is
// the 8-bit form, while types 2 and 0 are both expected as UTF-16.
TEST_F(DocumentTest, BothFileTypesKeepAGreekLetterAndOperatorsInTheirOwnEncoding)
{
    struct
    {
        const wchar_t* name;
        int type;
        bool utf16;
    } cases[] = {{L"p.zare", 1, false}, {L"p.qjsw", 2, true}, {L"p.xml", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf8FromWide(c.name));
        const std::wstring path = folder.Path(c.name);
        // Set before the document is made. The test never calls setFileType, so this global is the
        // one place where it states the type it wants.
        CurrentFileType = c.type;
        auto doc = NewDocument();
        doc->getData()->setMMLData(kMathML, L"edit.o1.a");
        // The later comparison uses the text the document gives back and not kMathML, so the test
        // does not demand that the input is kept character for character.
        const std::wstring written = doc->getData()->getMMLData(L"edit.o1.a");
        // The escaped operator has to stay escaped. A bare '<' in its place would make the markup
        // unreadable when the file is parsed again.
        ASSERT_NE(written.find(L"<mo>&lt;</mo>"), std::wstring::npos);
        doc->getData()->setAuthor(L"Zo\u00eb \u0394");
        // Sets the flag so that the check after the save shows a change. A new document is
        // unmodified anyway and would pass without it.
        doc->SetModifiedFlag(TRUE);
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(std::wstring(doc->GetPathName().GetString()), path);

        const std::string bytes = ReadBytes(path);
        // Guards the two index accesses below and the substr(2) further down.
        ASSERT_GT(bytes.size(), 2u);
        // FF FE is the byte order mark of little-endian UTF-16.
        const bool signature = bytes[0] == '\xFF' && bytes[1] == '\xFE';
        EXPECT_EQ(signature, c.utf16);
        if (!c.utf16) {
            // 8-bit text: the letters the code page has stay bytes, the others become references.
            EXPECT_EQ(bytes.find('\0'), std::string::npos);
            // U+00EB fits in one byte, EB. The Greek letters have no byte in this code page, so at
            // least one numeric reference must appear.
            EXPECT_NE(bytes.find("Zo\xEB"), std::string::npos);
            EXPECT_NE(bytes.find("&#"), std::string::npos);
        } else {
            // The first two bytes are the mark and not text, so they are cut off before decoding.
            const std::wstring text = platform::WideFromUtf16LEBytes(bytes.substr(2));
            EXPECT_NE(text.find(L"Zo\u00eb \u0394"), std::wstring::npos);
        }

        // The type for reading comes from the path, as the extension is what is known about a file
        // before it is opened.
        CurrentFileType = CZevereDoc::FileTypeOfPath(path.c_str());
        // A second document, so that nothing the first one still holds in memory can satisfy the
        // checks.
        auto read = std::make_unique<CZevereDoc>();
        read->m_bAutoDelete = FALSE;
        ASSERT_TRUE(read->OnOpenDocument(path.c_str()));
        EXPECT_EQ(read->getFileType(), c.type);
        EXPECT_EQ(read->getData()->getMMLData(L"edit.o1.a"), written);
        EXPECT_EQ(read->getData()->getAuthor(), L"Zo\u00eb \u0394");
        // No template was chosen, so the document was made on the first one. The file has to carry
        // that name along.
        EXPECT_EQ(std::wstring(read->getTemplateID().GetString()), L"first");
        EXPECT_FALSE(read->IsModified());
    }
}

// The encoding is recognised from the content, not from the extension: a file without a byte order
// mark opens under the extension that normally means UTF-16. The document still reports type 2,
// the type of its name.
TEST_F(DocumentTest, AQjswFileHoldingEightBitTextOpens)
{
    const std::wstring ansi = folder.Path(L"a.zare");
    CurrentFileType = 1;
    auto doc = NewDocument();
    doc->getData()->setMMLData(kMathML, L"edit.o2.b");
    const std::wstring written = doc->getData()->getMMLData(L"edit.o2.b");
    // Two empty texts would compare equal below and prove nothing.
    ASSERT_FALSE(written.empty());
    ASSERT_TRUE(doc->OnSaveDocument(ansi.c_str()));
    const std::wstring renamed = folder.Path(L"a.qjsw");
    // Copies the bytes unchanged. Saving under the new name could write the other encoding and
    // miss the case.
    WriteBytes(renamed, ReadBytes(ansi));

    CurrentFileType = 2;
    CZevereDoc read;
    read.m_bAutoDelete = FALSE;
    ASSERT_TRUE(read.OnOpenDocument(renamed.c_str()));
    EXPECT_EQ(read.getData()->getMMLData(L"edit.o2.b"), written);
    EXPECT_EQ(read.getFileType(), 2);
}

TEST_F(DocumentTest, NewTakesTheLastChoiceAndFallsBackToTheFirstTemplateWhenItIsStale)
{
    struct
    {
        // The stored choice is matched against the template IDs. An empty choice and one whose
        // template is gone both lead to the first template.
        const wchar_t* stored;
        const wchar_t* made;
    } cases[] = {{L"", L"first"}, {L"second", L"second"}, {L"removed long ago", L"first"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf8FromWide(c.stored));
        SetLastTemplateID(c.stored);
        auto doc = NewDocument();
        EXPECT_EQ(std::wstring(doc->getTemplateID().GetString()), c.made);
        // Checks a value of the template besides its ID, so a document that took only the name
        // would fail. The conversion to wstring compares the characters, where two plain pointers
        // would compare addresses.
        EXPECT_EQ(doc->getData()->getMaxOptionNo(), std::wstring(c.made) == L"second" ? 3 : 2);
        EXPECT_FALSE(doc->IsModified());
        // New only reads the choice.
        EXPECT_EQ(std::wstring(GetLastTemplateID().GetString()), c.stored);
    }
}

// The template of an opened document comes from the file and not from the last choice. The choice
// is changed between saving and opening so that the two differ.
TEST_F(DocumentTest, OpenNeedsOnlyTemplatesEvenWithAStaleChoice)
{
    SetLastTemplateID(L"second");
    auto doc = NewDocument();
    const std::wstring path = folder.Path(L"two.qjsw");
    doc->getData()->setMMLData(kMathML, L"edit.o3.a");
    const std::wstring written = doc->getData()->getMMLData(L"edit.o3.a");
    ASSERT_FALSE(written.empty());
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));

    SetLastTemplateID(L"gone");
    CZevereDoc read;
    read.m_bAutoDelete = FALSE;
    ASSERT_TRUE(read.OnOpenDocument(path.c_str()));
    EXPECT_EQ(std::wstring(read.getTemplateID().GetString()), L"second");
    EXPECT_EQ(read.getData()->getMMLData(L"edit.o3.a"), written);
    // Opening leaves the choice as it is, even when no template has that name.
    EXPECT_EQ(std::wstring(GetLastTemplateID().GetString()), L"gone");

    // With an empty collection both ways of getting a document fail, although the file itself has
    // not changed.
    getDocumentCollection().Flush();
    CZevereDoc none;
    none.m_bAutoDelete = FALSE;
    EXPECT_FALSE(none.OnNewDocument());
    EXPECT_FALSE(none.OnOpenDocument(path.c_str()));
}

TEST_F(DocumentTest, ADamagedFileShowsEveryDiagnosticAndIsNotOpened)
{
    const std::wstring path = folder.Path(L"broken.zare");
    // Ends in the middle of a start tag, so the parser must report an error. The template name is
    // valid, which leaves the broken markup as the reason for failing.
    WriteBytes(path, "<?xml version=\"1.0\"?>\n<eqnpairs template=\"first\"><pair");
    std::wstring shown;
    std::wstring caption;
    // The answer is queued before the call, because the dialog is modal and OnOpenDocument returns
    // only after it has closed. The captured locals are still alive when the callback runs.
    AnswerNextDialog([&](HWND dialog) {
        caption = WindowText(dialog);
        shown = ControlText(dialog, IDC_ERROR_TEXT);
        ::EndDialog(dialog, IDOK);
    });
    CZevereDoc doc;
    doc.m_bAutoDelete = FALSE;
    EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(caption, L"Error");
    ASSERT_FALSE(shown.empty());
    // The last diagnostic ends its line as well.
    EXPECT_EQ(shown.substr(shown.size() - 2), L"\r\n");
    EXPECT_NE(shown.find(L"broken.zare"), std::wstring::npos);
}

TEST_F(DocumentTest, AFailedSaveShowsTheWritersDiagnosticsAndStaysModified)
{
    auto doc = NewDocument();
    doc->SetModifiedFlag(TRUE);
    // The parent folder does not exist, so the file cannot be created.
    const std::wstring path = folder.Path(L"no such folder/p.zare");
    std::wstring shown, heading;
    AnswerNextDialog([&](HWND dialog) {
        shown = ControlText(dialog, IDC_ERROR_TEXT);
        heading = ControlText(dialog, IDC_ERROR_HEADING);
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_FALSE(doc->OnSaveDocument(path.c_str()));
    // The failed save must leave the document as it was. It is still modified, so the user is
    // still asked about the changes, and it has not taken over a path that was never written.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(heading, L"Failed to save the document.\nPlease correct the error and try again.");
    // The writer's own lines, naming the file.
    ASSERT_GT(shown.size(), 2u);
    EXPECT_EQ(shown.substr(shown.size() - 2), L"\r\n");
    EXPECT_NE(shown.find(path), std::wstring::npos) << platform::Utf8FromWide(shown);
    EXPECT_FALSE(FileExists(path));

    // Opening keeps the dialog's own words.
    const std::wstring broken = folder.Path(L"broken.zare");
    WriteBytes(broken, "<eqnpairs");
    // The same variable is filled again, so the final check shows that the heading depends on the
    // operation that failed.
    AnswerNextDialog([&](HWND dialog) {
        heading = ControlText(dialog, IDC_ERROR_HEADING);
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    CZevereDoc other;
    other.m_bAutoDelete = FALSE;
    EXPECT_FALSE(other.OnOpenDocument(broken.c_str()));
    EXPECT_EQ(heading, L"Failed to open the requested document.\nPlease correct the error and try again.");
}

TEST_F(DocumentTest, SaveAsOntoAFileThatCannotBeReplacedKeepsThatFile)
{
    // The existing file is read-only. The test compares its content afterwards, since a file that
    // exists but was emptied or half written would be just as much of a loss.
    const std::wstring path = folder.Path(L"keep.zare");
    WriteBytes(path, "the user's old puzzle");
    ASSERT_EQ(::chmod(platform::Utf8FromWide(path).c_str(), 0444), 0);

    auto doc = NewDocument();
    // Three answers are queued in the order the program asks: the file name, the question about
    // replacing, then the error dialog that reports the failure.
    AnswerNextFileDialog([&](const FileDialogRequest&) { return FileDialogAnswer{true, path, 1}; });
    AnswerNextMessageBox(IDYES); // replace it?
    AnswerNextDialog([](HWND dialog) { ::EndDialog(dialog, IDOK); });
    EXPECT_FALSE(doc->DoSave(nullptr, TRUE));
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ReadBytes(path), "the user's old puzzle");
}

// The chosen filter decides the type and encoding, even against the name: "kept.zare" with filter
// 2 is written as UTF-16. The name only decides whether ".qjsw" is appended, and that happens for
// filter 1 as well, so "sheet.txt" becomes "sheet.txt.qjsw". Both known extensions are kept,
// whatever their case.
TEST_F(DocumentTest, SaveAsPicksTheTypeFromTheFilterAndAppendsQjswToOtherNames)
{
    struct
    {
        const wchar_t* typed;
        int filter;
        const wchar_t* saved;
        int type;
        bool utf16;
    } cases[] = {
        {L"plain", 2, L"plain.qjsw", 2, true},
        {L"sheet.txt", 1, L"sheet.txt.qjsw", 1, false},
        {L"kept.zare", 2, L"kept.zare", 2, true},
        {L"kept2.QJSW", 1, L"kept2.QJSW", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf8FromWide(c.typed));
        auto doc = NewDocument();
        FileDialogRequest seen;
        AnswerNextFileDialog([&](const FileDialogRequest& request) {
            // The request is copied out, so the checks can run after DoSave has returned.
            seen = request;
            return FileDialogAnswer{true, folder.Path(c.typed), c.filter};
        });
        ASSERT_TRUE(doc->DoSave(nullptr, TRUE));
        EXPECT_TRUE(seen.save);
        EXPECT_EQ(doc->getFileType(), c.type);
        const std::wstring saved = folder.Path(c.saved);
        EXPECT_EQ(std::wstring(doc->GetPathName().GetString()), saved);
        const std::string bytes = ReadBytes(saved);
        ASSERT_GT(bytes.size(), 2u);
        EXPECT_EQ(bytes[0] == '\xFF' && bytes[1] == '\xFE', c.utf16);
    }
}

TEST_F(DocumentTest, ALongNameKeepsAllItsCharactersAndOneTooLongIsRefused)
{
    // Used as a plain prefix below. With a base of 30 characters, fits is 220, and 30 + 220 + 4 +
    // 5 is exactly 259. One more character makes 260, which is refused.
    const std::wstring base = folder.Path(L"");
    // The longest name that still takes ".qjsw" within the system's 259 characters, and one more. A
    // name with a foreign extension, which the dialog leaves alone.
    const size_t fits = 259 - 5 - 4 - base.size();
    struct
    {
        size_t length;
        bool saved;
    } cases[] = {{fits, true}, {fits + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::wstring name = std::wstring(c.length, L'n') + L".txt";
        auto doc = NewDocument();
        AnswerNextFileDialog([&](const FileDialogRequest&) { return FileDialogAnswer{true, base + name, 2}; });
        // Only the refused name brings up a message box. If the box did not appear, its answer
        // would stay queued and the ScriptsPending check below would fail.
        if (!c.saved)
            AnswerNextMessageBox(IDOK);
        EXPECT_EQ(doc->DoSave(nullptr, TRUE), c.saved ? TRUE : FALSE);
        EXPECT_EQ(FileExists(base + name + L".qjsw"), c.saved);
        // Holds in both cases: no file may appear under the name without the added extension.
        EXPECT_FALSE(FileExists(base + name));
        EXPECT_FALSE(platform::testing::ScriptsPending());
    }
}

TEST_F(DocumentTest, TheFileDialogsOfferTheTypesWithTheirIndexAndDefaultExtension)
{
    const std::vector<std::pair<std::wstring, std::wstring>> openFilters = {
        {L"All Files (*.*)", L"*.*"},
        {L"All Quiltra Files (*.zare; *.qjsw)", L"*.zare; *.qjsw"},
        {L"Quiltra Files - Unicode (*.zare)", L"*.zare"},
        {L"Quiltra Files (*.qjsw)", L"*.qjsw"},
    };
    // The save dialog has only the last two entries, so its filter index 1 or 2 equals the file
    // type. In the open dialog the same entries are 3 and 4.
    const std::vector<std::pair<std::wstring, std::wstring>> saveFilters(openFilters.begin() + 2, openFilters.end());

    // Open: starts on OpenFilterIndex and keeps the one the user left.
    const std::wstring existing = folder.Path(L"There.QJSW");
    WriteBytes(existing, "x");
    FileDialogRequest seen;
    AnswerNextFileDialog([&](const FileDialogRequest& request) {
        seen = request;
        return FileDialogAnswer{true, existing, 3};
    });
    CString path;
    ASSERT_TRUE(CZevereDoc::DoFileDialog(CZevereDoc::kOpen, AFX_IDS_OPENFILE, 0x1004, path, nullptr));
    EXPECT_FALSE(seen.save);
    EXPECT_EQ(seen.filters, openFilters);
    EXPECT_EQ(seen.filterIndex, 2);
    EXPECT_EQ(seen.defaultExtension, L"");
    EXPECT_EQ(seen.title, L"Open");
    EXPECT_EQ(OpenFilterIndex, 3);
    // The answer combined filter 3, "*.zare", with a QJSW file. When opening, the name decides the
    // type, the reverse of saving.
    EXPECT_EQ(CurrentFileType, 2);
    EXPECT_EQ(std::wstring(path.GetString()), existing);

    // Save: starts on the document's type, whose extension is the default.
    struct
    {
        // The last row is a document of type 0, which no save filter stands for. It gets "zare" as
        // its default extension.
        int type;
        const wchar_t* extension;
    } cases[] = {{1, L"zare"}, {2, L"qjsw"}, {0, L"zare"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CZevereDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.setFileType(c.type);
        AnswerNextFileDialog([&](const FileDialogRequest& request) {
            seen = request;
            // An answer left at its defaults counts as Cancel, so DoFileDialog returns false.
            return FileDialogAnswer{};
        });
        CString chosen;
        EXPECT_FALSE(CZevereDoc::DoFileDialog(CZevereDoc::kSave, AFX_IDS_SAVEFILE, 0x804, chosen, &doc));
        EXPECT_TRUE(seen.save);
        EXPECT_EQ(seen.filters, saveFilters);
        EXPECT_EQ(seen.defaultExtension, c.extension);
        // Type 0 is no valid filter index, so the test makes no claim about where the dialog
        // starts.
        if (c.type != 0) {
            EXPECT_EQ(seen.filterIndex, c.type);
        }
        EXPECT_EQ(doc.getFileType(), c.type); // cancelled: unchanged
    }
}

TEST_F(DocumentTest, IsModifiedFollowsTheFlagAndASaveClearsIt)
{
    auto doc = NewDocument();
    EXPECT_FALSE(doc->IsModified());
    doc->SetModifiedFlag(TRUE);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->OnSaveDocument(folder.Path(L"m.zare").c_str()));
    EXPECT_FALSE(doc->IsModified());
}

// Values in millimetres are multiplied by 100 and cut off, not rounded: 11.256 gives 1125 and
// 0.019 gives 1.
TEST_F(DocumentTest, PageValuesComeFromTheDataInHundredthsOfAMillimetre)
{
    auto doc = NewDocument();
    DOZ_ZevereDocumentData* data = doc->getData();
    data->setLeftMargin(10.5);
    data->setTopMargin(11.256);
    data->setRightMargin(12.0);
    data->setBottomMargin(0.019);
    data->setWidth(297);
    data->setHeight(210);
    // The rectangle is only a holder for four margins in the order left, top, right, bottom. It
    // does not describe an area.
    EXPECT_EQ(doc->getMargins(), CRect(1050, 1125, 1200, 1));
    EXPECT_EQ(doc->getPageSize(), CSize(29700, 21000));
    data->getFlag().clear(ZEVERE_DOC_LANDSCAPE);
    // The numbers are those of the Windows device mode, 1 for portrait and 2 for landscape.
    EXPECT_EQ(doc->getDocumentOrientation(), 1);
    data->getFlag().set(ZEVERE_DOC_LANDSCAPE);
    EXPECT_EQ(doc->getDocumentOrientation(), 2);
}

// A device-names block for a printer name.
HGLOBAL DevNamesFor(const std::wstring& device)
{
    const std::wstring driver = L"spooler";
    const std::wstring port = L"port";
    // DEVNAMES offsets count characters from the start of the block, not bytes, so the header size
    // is converted too.
    const size_t header = sizeof(DEVNAMES) / sizeof(wchar_t);
    // Each of the three texts needs one more character for its terminator. For "PDF" the driver
    // starts at header, the device at header + 8 and the port at header + 12, and the block is
    // header + 17 characters long.
    const size_t chars = header + driver.size() + 1 + device.size() + 1 + port.size() + 1;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, chars * sizeof(wchar_t));
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(block));
    auto* text = reinterpret_cast<wchar_t*>(names);
    names->wDriverOffset = static_cast<WORD>(header);
    names->wDeviceOffset = static_cast<WORD>(header + driver.size() + 1);
    names->wOutputOffset = static_cast<WORD>(names->wDeviceOffset + device.size() + 1);
    // copy() writes no terminator. The zero-filled block already has one after each text.
    driver.copy(text + names->wDriverOffset, driver.size());
    device.copy(text + names->wDeviceOffset, device.size());
    port.copy(text + names->wOutputOffset, port.size());
    ::GlobalUnlock(block);
    // The caller owns the block and frees it with GlobalFree.
    return block;
}

// Builds a device mode block that the caller must free. Width and length are in tenths of a
// millimetre.
HGLOBAL DevModeFor(short orientation, short paperSize, short width, short length)
{
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
    auto* mode = static_cast<DEVMODE*>(::GlobalLock(block));
    mode->dmSize = sizeof(DEVMODE);
    // Names the members that hold valid values. A reader of the block may ignore a member whose
    // bit is missing.
    mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    mode->dmOrientation = orientation;
    mode->dmPaperSize = paperSize;
    mode->dmPaperWidth = width;
    mode->dmPaperLength = length;
    ::GlobalUnlock(block);
    return block;
}

// Device mode sizes are multiplied by 10 to get hundredths of a millimetre, so 2159 becomes 21590.
// The first case has landscape orientation, yet its paper stays 21000 by 29700: the size is that
// of the sheet and is not turned.
TEST_F(DocumentTest, ThePrintersPaperComesFromItsListOrFromTheDeviceMode)
{
    struct
    {
        const char* what;
        const wchar_t* device;
        short orientation, paperSize, width, length;
        CSize paper;
    } cases[] = {
        // A4 from the PDF printer's own list (210 x 297 mm), whatever the device mode's width says.
        {"listed paper", L"PDF", 2, DMPAPER_A4, 1000, 1000, CSize(21000, 29700)},
        // No paper kind: the device mode's own size.
        {"no paper kind", L"PDF", 1, 0, 2159, 2794, CSize(21590, 27940)},
        // An unknown printer answers with no count: nothing is looked up.
        {"unknown printer", L"No Such Printer", 1, DMPAPER_A4, 1480, 2100, CSize(14800, 21000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CZevereDoc doc;
        doc.m_bAutoDelete = FALSE;
        // The values before a printer has been read: portrait and no paper.
        EXPECT_EQ(doc.getPrinterOrientation(), 1);
        EXPECT_EQ(doc.getPrinterPaperSize(), CSize(0, 0));
        // The blocks stay with the test, which passes them in again below and frees them at the
        // end of each round.
        HGLOBAL mode = DevModeFor(c.orientation, c.paperSize, c.width, c.length);
        HGLOBAL names = DevNamesFor(c.device);
        doc.ReadPrinterPage(mode, names);
        EXPECT_EQ(doc.getPrinterOrientation(), c.orientation);
        EXPECT_EQ(doc.getPrinterPaperSize(), c.paper);
        // Without either block nothing changes.
        doc.ReadPrinterPage(nullptr, names);
        doc.ReadPrinterPage(mode, nullptr);
        EXPECT_EQ(doc.getPrinterPaperSize(), c.paper);
        ::GlobalFree(mode);
        ::GlobalFree(names);
    }
}

} // namespace
