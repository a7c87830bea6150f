// The document properties dialog and the conversion of a puzzle to another template, driven through
// the dialog as the user drives it.

#include "support/AppTestSupport.h"
#include "support/DialogText.h"
#include "support/DocumentWindowTesting.h"
#include "support/GridTemplates.h"
#include "support/ScopedSettingsFolders.h"

#include "CZevereApp.h"
#include "CZevereDoc.h"
#include "resource.h"

#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <platform/commdlg.h>
#include <platform/dialogs.h>
#include <platform/dialogtesting.h>
#include <platform/textcodec.h>
#include <platform/windowtesting.h>
#include <qkernel/DRMessageManager.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using platform::testing::AnswerNextDialog;
using platform::testing::AnswerNextFileDialog;
using platform::testing::AnswerNextMenu;
using platform::testing::AnswerNextMessageBox;
using platform::testing::KeyPress;

namespace {

// Cell contents that can be told apart after a conversion. The alpha, like the Greek author name
// below, also shows whether characters beyond the 8-bit range come through the files.
constexpr wchar_t kAlpha[] = L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>\x03B1</mi></math>";
constexpr wchar_t kTwo[] = L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mn>2</mn></math>";
constexpr wchar_t kAuthor[] = L"\x0395\x03C5\x03BA\x03BB\x03B5\x03AF\x03B4\x03B7\x03C2";

// The writer keeps the letter as a character reference.
bool HasAlpha(const std::wstring& mathml)
{
    // Both spellings count, since the cell may hold the character itself or, after a trip through
    // a file, its reference.
    return mathml.find(L"\x03B1") != std::wstring::npos || mathml.find(L"&#x3B1;") != std::wstring::npos;
}

// The collection in menu order: each template in a group of its own, so the n-th group holds the
// n-th template.
void UseTemplates()
{
    // The numbers are the count of o parts and of p parts: T has the cells o1.p1 to o2.p2, Small
    // just o1.p1 and o1.p2, and Large adds o3.p1 and o3.p2 to those of T.
    UseGridTemplates(
        {{L"t", L"G1", L"T", 2, 2}, {L"small", L"G2", L"Small", 1, 2}, {L"large", L"G3", L"Large", 3, 2}});
}

// Chooses the template of the n-th group (1-based) in the template menu.
void ChooseTemplate(HWND dialog, int group)
{
    // The keys are queued before the click, because the menu runs inside the SendMessage call
    // below. For group 3, Down three times lands on G3, Right opens its submenu and Return takes
    // the one template there.
    AnswerNextMenu([group](HWND) {
        for (int i = 0; i < group; ++i)
            KeyPress(VK_DOWN);
        KeyPress(VK_RIGHT);
        KeyPress(VK_RETURN);
    });
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_PROP_CHANGE_TEMPLATE, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_PROP_CHANGE_TEMPLATE)));
}

// Sends the command a click on the button would send. The handler has finished when the call
// returns, so a script can read the changed fields at once.
void Press(HWND dialog, int id)
{
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// Counts the direct entries of the folder. A folder that cannot be read counts as 0 and raises
// nothing, because errors go into the code instead of an exception.
size_t FilesIn(const std::wstring& folder)
{
    std::error_code error;
    size_t count = 0;
    for (auto it = std::filesystem::directory_iterator(platform::Utf8FromWide(folder), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return count;
}

// Points TMPDIR at a folder of its own for the length of each test. Conversion writes a temporary
// file, so a test can count what is left there, or aim at a missing folder to make the conversion
// fail.
class DocPropsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureLibrariesStarted();
        UseTemplates();
        const char* tmp = std::getenv("TMPDIR");
        hadTmp = tmp != nullptr;
        // The text is copied because the pointer from getenv may not hold after setenv. hadTmp
        // tells an unset variable from an empty one, so TearDown can restore either.
        savedTmp = tmp ? tmp : "";
        temporary = std::make_unique<ScopedTempFolder>();
        UseTemporaryFolder(temporary->Path(L""));
    }
    void TearDown() override
    {
        if (hadTmp)
            ::setenv("TMPDIR", savedTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        // Removed after TMPDIR is restored, so the variable does not name a deleted folder.
        temporary.reset();
        getDocumentCollection().Flush();
    }
    static void UseTemporaryFolder(const std::wstring& folder)
    {
        ::setenv("TMPDIR", platform::Utf8FromWide(folder).c_str(), 1);
    }

    // A document on "t" with an alpha in o1.p2 and a 2 in o2.p2, and "7" typed into the first area
    // and not yet stored.
    std::unique_ptr<DocumentWindow> FilledWindow()
    {
        auto window = std::make_unique<DocumentWindow>(600, 500, [](CZevereDoc& doc) {
            doc.getData()->setMMLData(kAlpha, L"edit.o1.p2");
            doc.getData()->setMMLData(kTwo, L"edit.o2.p2");
            doc.getData()->setAuthor(kAuthor);
        });
        // Typed after the cells are filled and left uncommitted: a conversion has to store this
        // text first or the 7 would be lost.
        TypeInto(L"7");
        return window;
    }

    ScopedSettingsFolders settings;
    CZevereApp app;
    std::unique_ptr<ScopedTempFolder> temporary;
    std::string savedTmp;
    bool hadTmp = false;
};

TEST_F(DocPropsTest, TheDialogShowsTheDocumentAndOkTakesItsTextsAndSetsTheModifiedFlag)
{
    DocumentWindow window;
    CZevereDoc& doc = *window.doc;
    doc.getData()->setAuthor(L"Ann");
    doc.getData()->setComments(L"First\r\nSecond");
    // The setters above may have marked the document, so the flag is cleared to make the later
    // check depend on OK alone.
    doc.SetModifiedFlag(FALSE);

    std::wstring shownName, shownAuthor, shownComments, caption;
    // The script runs while the properties command waits in the dialog. It notes the old texts
    // before it writes the new ones, and leaves the comments alone, so they must come back with
    // their line break intact.
    AnswerNextDialog([&](HWND dialog) {
        caption = WindowText(dialog);
        shownName = ControlText(dialog, IDC_PROP_TEMPLATE_NAME);
        shownAuthor = ControlText(dialog, IDC_PROP_AUTHOR);
        shownComments = ControlText(dialog, IDC_PROP_COMMENTS);
        ::SetDlgItemText(dialog, IDC_PROP_AUTHOR, kAuthor);
        ::SetDlgItemText(dialog, IDC_PROP_INSTITUTION, L"School");
        ::SetDlgItemText(dialog, IDC_PROP_BACKGROUND, L"/pictures/back.emf");
        Press(dialog, IDOK);
    });
    // Through the document window's command route, as the menu sends it.
    EXPECT_TRUE(window.Command(ID_FILE_PROPERTIES));
    EXPECT_EQ(caption, L"Document Properties");
    EXPECT_EQ(shownName, L"T");
    EXPECT_EQ(shownAuthor, L"Ann");
    EXPECT_EQ(shownComments, L"First\r\nSecond");
    EXPECT_EQ(doc.getData()->getAuthor(), kAuthor);
    EXPECT_EQ(doc.getData()->getInstitution(), L"School");
    EXPECT_EQ(doc.getData()->getComments(), L"First\r\nSecond");
    EXPECT_EQ(doc.getData()->getBackground(), L"/pictures/back.emf");
    EXPECT_TRUE(doc.IsModified());

    // OK without a change marks the document all the same; Cancel changes nothing.
    doc.SetModifiedFlag(FALSE);
    AnswerNextDialog([](HWND dialog) { Press(dialog, IDOK); });
    doc.OnFileProperties();
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(FALSE);
    AnswerNextDialog([](HWND dialog) {
        ::SetDlgItemText(dialog, IDC_PROP_AUTHOR, L"Somebody else");
        Press(dialog, IDCANCEL);
    });
    doc.OnFileProperties();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.getData()->getAuthor(), kAuthor);
    EXPECT_FALSE(platform::testing::ScriptsPending());
}

TEST_F(DocPropsTest, PropertiesAreSavedAndFoundAgainAfterReopening)
{
    const std::wstring path = temporary->Path(L"props.zare");
    {
        DocumentWindow window;
        AnswerNextDialog([](HWND dialog) {
            ::SetDlgItemText(dialog, IDC_PROP_AUTHOR, kAuthor);
            ::SetDlgItemText(dialog, IDC_PROP_INSTITUTION, L"Hill School");
            ::SetDlgItemText(dialog, IDC_PROP_COMMENTS, L"For class five\r\nand six");
            ::SetDlgItemText(dialog, IDC_PROP_BACKGROUND, L"/pictures/back.emf");
            Press(dialog, IDOK);
        });
        window.doc->OnFileProperties();
        // Type 1 goes with the .zare extension and has to be set before OnSaveDocument writes the
        // file.
        window.doc->setFileType(1);
        ASSERT_TRUE(window.doc->OnSaveDocument(path.c_str()));
    }
    CZevereDoc reopened;
    // The document is a local variable, so the framework must not delete it when it closes.
    reopened.m_bAutoDelete = FALSE;
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    // The texts are read from the dialog and not from the data, so that file, reader and dialog
    // are checked in one go.
    std::wstring author, institution, comments, background;
    AnswerNextDialog([&](HWND dialog) {
        author = ControlText(dialog, IDC_PROP_AUTHOR);
        institution = ControlText(dialog, IDC_PROP_INSTITUTION);
        comments = ControlText(dialog, IDC_PROP_COMMENTS);
        background = ControlText(dialog, IDC_PROP_BACKGROUND);
        Press(dialog, IDCANCEL);
    });
    reopened.OnFileProperties();
    EXPECT_EQ(author, kAuthor) << "a Greek name survives the 8-bit file";
    EXPECT_EQ(institution, L"Hill School");
    EXPECT_EQ(comments, L"For class five\r\nand six");
    EXPECT_EQ(background, L"/pictures/back.emf");
}

TEST_F(DocPropsTest, TheBrowseButtonPutsTheChosenPictureIntoTheField)
{
    DocumentWindow window;
    const std::wstring picture = temporary->Path(L"back.emf");
    WriteBytes(picture, "picture");
    platform::testing::FileDialogRequest asked;
    std::wstring shown;
    AnswerNextDialog([&](HWND dialog) {
        ::SetDlgItemText(dialog, IDC_PROP_BACKGROUND, L"old.emf");
        // Queued inside the running script, just before the button is pressed, because the file
        // dialog opens on top of this one.
        AnswerNextFileDialog([&](const platform::testing::FileDialogRequest& request) {
            asked = request;
            return platform::testing::FileDialogAnswer{true, picture, 0};
        });
        Press(dialog, IDC_PROP_BROWSE_BACKGROUND);
        shown = ControlText(dialog, IDC_PROP_BACKGROUND);
        Press(dialog, IDOK);
    });
    window.doc->OnFileProperties();
    EXPECT_FALSE(asked.save);
    // Comes from the field as edited a moment before, not from the document, where old.emf was
    // never stored.
    EXPECT_EQ(asked.initialName, L"old.emf");
    EXPECT_EQ(asked.defaultExtension, L"emf");
    EXPECT_TRUE(asked.flags & OFN_FILEMUSTEXIST);
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[0].second, L"*.wmf;*.emf");
    EXPECT_EQ(shown, picture);
    EXPECT_EQ(window.doc->getData()->getBackground(), picture);
}

TEST_F(DocPropsTest, ConversionKeepsTheCellsTheNewTemplateHasAndEverythingTyped)
{
    struct Case
    {
        const char* name;
        int group; // of the template menu
        const wchar_t* id;
        bool warned;
        std::vector<std::wstring> kept;    // cells that still exist
        std::vector<std::wstring> missing; // cells that are gone
        std::vector<std::wstring> empty;   // new cells without an expression
    } cases[] = {
        {"smaller", 2, L"small", true, {L"edit.o1.p1", L"edit.o1.p2"}, {L"edit.o2.p1", L"edit.o2.p2"}, {}},
        {"larger",
         3,
         L"large",
         true,
         {L"edit.o1.p1", L"edit.o1.p2", L"edit.o2.p2"},
         {},
         {L"edit.o3.p1", L"edit.o3.p2"}},
        {"the same", 1, L"t", false, {L"edit.o1.p1", L"edit.o1.p2", L"edit.o2.p2"}, {}, {}},
    };
    // Each round starts with a new window, so a conversion in one case has no effect on the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = FilledWindow();
        CZevereDoc& doc = *window->doc;
        bool warningShown = false;
        std::wstring nameAfterChoice;
        AnswerNextDialog([&](HWND dialog) {
            ::SetDlgItemText(dialog, IDC_PROP_INSTITUTION, L"School");
            ChooseTemplate(dialog, c.group);
            nameAfterChoice = ControlText(dialog, IDC_PROP_TEMPLATE_NAME);
            // The answer is queued just where a warning is due. In the case with the same template
            // none is queued, and in the others the check for pending scripts shows that the box
            // did appear.
            if (c.warned) {
                AnswerNextDialog([&warningShown](HWND box) {
                    warningShown =
                        WindowText(box) == L"Warning" &&
                        platform::testing::MessageBoxText(box).rfind(L"Irreversible operation.", 0) == 0;
                    KeyPress(VK_RETURN, L"\r");
                });
            }
            Press(dialog, IDOK);
        });
        doc.OnFileProperties();
        EXPECT_EQ(warningShown, c.warned);
        EXPECT_EQ(nameAfterChoice, std::wstring(c.group == 1 ? L"T" : c.group == 2 ? L"Small" : L"Large"));
        EXPECT_FALSE(platform::testing::ScriptsPending());

        // The identifier is held by the document and by its data, and both must follow.
        EXPECT_EQ(std::wstring(doc.getTemplateID().GetString()), c.id);
        EXPECT_EQ(doc.getData()->getTemplateID(), c.id);
        EXPECT_EQ(doc.getData()->getInstitution(), L"School") << "typed in the same dialog";
        EXPECT_EQ(doc.getData()->getAuthor(), kAuthor);
        EXPECT_TRUE(doc.IsModified());
        for (const std::wstring& cell : c.kept)
            EXPECT_NE(doc.getData()->getDataIdx(cell), -1) << platform::Utf8FromWide(cell);
        for (const std::wstring& cell : c.missing)
            EXPECT_EQ(doc.getData()->getDataIdx(cell), -1) << platform::Utf8FromWide(cell);
        // The new cells must exist in the data but count as empty, as with o3.p1 and o3.p2 of
        // Large.
        for (const std::wstring& cell : c.empty) {
            ASSERT_NE(doc.getData()->getDataIdx(cell), -1) << platform::Utf8FromWide(cell);
            EXPECT_FALSE(CProjectView::IsFilledMathML(window->Cell(cell))) << platform::Utf8FromWide(cell);
        }
        // The 7 is looked for only in the two cases that convert to another template.
        if (c.warned) {
            EXPECT_NE(window->Cell(L"edit.o1.p1").find(L"<mn>7</mn>"), std::wstring::npos)
                << "the typed expression";
        }
        EXPECT_TRUE(HasAlpha(window->Cell(L"edit.o1.p2"))) << "the Greek letter";
        // Small, group 2, has no o2 cells, so the 2 went with them; in the other cases it must
        // still be there.
        if (c.group != 2) {
            EXPECT_NE(window->Cell(L"edit.o2.p2").find(L"<mn>2</mn>"), std::wstring::npos);
        }
        // The views follow the new template.
        ASSERT_NE(window->Options(), nullptr);
        EXPECT_EQ(doc.getTemplate(), getDocumentCollection().getDocumentTemplate(std::wstring(c.id)));
        EXPECT_EQ(FilesIn(temporary->Path(L"")), 0u) << "the temporary file is gone";
    }
}

TEST_F(DocPropsTest, AFailedConversionLeavesTheDocumentAsItWasAndSaysWhy)
{
    auto window = FilledWindow();
    CZevereDoc& doc = *window->doc;
    // No temporary file can be made.
    UseTemporaryFolder(temporary->Path(L"missing"));
    // This answer waits for the warning, though the properties dialog opens first. The two dialog
    // scripts after it are used in order, first for the properties and then for the error dialog.
    AnswerNextMessageBox(IDOK);
    std::wstring errorCaption, errorText;
    AnswerNextDialog([](HWND dialog) {
        ::SetDlgItemText(dialog, IDC_PROP_AUTHOR, L"Not taken");
        ChooseTemplate(dialog, 2);
        Press(dialog, IDOK);
    });
    AnswerNextDialog([&](HWND dialog) {
        errorCaption = WindowText(dialog);
        errorText = ControlText(dialog, IDC_ERROR_TEXT);
        Press(dialog, IDOK);
    });
    doc.OnFileProperties();
    EXPECT_FALSE(platform::testing::ScriptsPending());
    EXPECT_EQ(errorCaption, L"Error");
    EXPECT_NE(errorText.find(L"temporary file"), std::wstring::npos) << platform::Utf8FromWide(errorText);
    EXPECT_EQ(std::wstring(doc.getTemplateID().GetString()), L"t");
    EXPECT_EQ(doc.getData()->getTemplateID(), L"t");
    EXPECT_EQ(doc.getData()->getAuthor(), kAuthor) << "the texts are not applied";
    EXPECT_NE(doc.getData()->getDataIdx(L"edit.o2.p2"), -1);
    EXPECT_TRUE(HasAlpha(window->Cell(L"edit.o1.p2")));

    // A template the collection does not hold: the reader refuses, the old data stays, the file goes.
    UseTemporaryFolder(temporary->Path(L""));
    // The pointer is kept to show that a refused conversion leaves the very same data object in
    // place and not an equal copy.
    DOZ_ZevereDocumentData* before = doc.getData();
    DRMessageManager messages;
    // Called without the dialog, since the template menu offers no such template. By now the
    // temporary folder exists again, so the failure comes from the reading and not from the file.
    EXPECT_FALSE(doc.ConvertToTemplate(L"absent", messages));
    EXPECT_GT(messages.getCount(), 0);
    EXPECT_EQ(doc.getData(), before);
    EXPECT_EQ(doc.getData()->getTemplateID(), L"t");
    // The temporary file was made in this attempt and must be removed on the failing path too.
    EXPECT_EQ(FilesIn(temporary->Path(L"")), 0u);
    EXPECT_NE(window->Cell(L"edit.o2.p2").find(L"<mn>2</mn>"), std::wstring::npos);
}

TEST_F(DocPropsTest, CancelInTheWarningChangesNothing)
{
    auto window = FilledWindow();
    CZevereDoc& doc = *window->doc;
    doc.SetModifiedFlag(FALSE);
    // Cancel refuses the whole OK: neither the template nor the author typed in the same dialog is
    // taken.
    AnswerNextMessageBox(IDCANCEL);
    AnswerNextDialog([](HWND dialog) {
        ::SetDlgItemText(dialog, IDC_PROP_AUTHOR, L"Not taken");
        ChooseTemplate(dialog, 3);
        Press(dialog, IDOK);
    });
    doc.OnFileProperties();
    EXPECT_FALSE(platform::testing::ScriptsPending());
    EXPECT_EQ(std::wstring(doc.getTemplateID().GetString()), L"t");
    EXPECT_EQ(doc.getData()->getAuthor(), kAuthor);
    EXPECT_EQ(doc.getData()->getDataIdx(L"edit.o3.p1"), -1);
}

} // namespace
