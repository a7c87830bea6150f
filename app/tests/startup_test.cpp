// Start-up and shut-down of the program: the order of the steps and of what the user sees, for each kind
// of command line and state of the settings and the template collection.

#include "support/AppTestSupport.h"
#include "support/DialogText.h"
#include "support/ScopedSettingsFolders.h"

#include "AppSettings.h"
#include "CZevereApp.h"
#include "CZevereDoc.h"
#include "StartupLog.h"
#include "resource.h"

#include <afx/CCommandLineInfo.h>
#include <afx/CFrameWnd.h>
#include <eqlib/EqlibStartup.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <platform/dialogs.h>
#include <platform/dialogtesting.h>
#include <platform/textcodec.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using platform::testing::AnswerNextDialog;
using platform::testing::AnswerNextMessageBox;

namespace {

// With None the collection is flushed and the case also queues an answer for the message box that
// reports the lack of templates.
enum class Templates
{
    Two,
    None
};

// Applies to the dialog captioned "New" alone; AnswerDialog cancels other captions whichever value
// is passed.
enum class Answer
{
    Cancel,
    Ok
};

// One row of the start-up table: the command line and stored state going in, and the log, document
// count and result expected out.
struct Case
{
    const char* what;
    std::vector<std::string> args; // after the program's name; "<file>" stands for a saved puzzle
    Templates templates;
    // A negative value leaves the setting unwritten, while 0 and 1 are stored before the start.
    // The plain start expects the New dialog, so an absent setting must act like 1.
    int showNew; // -1: absent
    // The whole log in order, compared for equality. Entries beginning with "dialog " also decide
    // how many dialog answers are queued, so a dialog listed here is answered without further
    // set-up.
    std::vector<std::string> expected;
    int documents; // open after start-up
    // The expected result of InitInstance; false also skips the checks of the main window.
    bool started = true;
};

// What every start does before the first dialog.
const std::vector<std::string> kCommon = {"start",      "collection",    "formula-library",
                                          "recent-files", "document-template", "main-frame",
                                          "shell-command", "main-frame-shown"};

// Appends to a copy of kCommon. The rows that name a file spell out their steps instead, because
// "document-opened" falls before "shell-command" and a failed open ends the list early.
std::vector<std::string> With(std::vector<std::string> tail)
{
    std::vector<std::string> all = kCommon;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureLibrariesStarted();
        StartupLog::Clear();
        // Start-up enables shell open, which installs a desktop entry in the user's data folder.
        const char* data = std::getenv("XDG_DATA_HOME");
        // The value is copied because the setenv below may invalidate the pointer getenv returned.
        if (data)
            savedDataHome = data;
        // Tells an unset variable from one set to an empty value, so that TearDown can restore
        // either state exactly.
        hadDataHome = data != nullptr;
        ::setenv("XDG_DATA_HOME", platform::Utf8FromWide(dataHome.Path(L"share")).c_str(), 1);
    }
    void TearDown() override
    {
        // The collection is shared by the whole process, so templates left in it would reach the
        // next test.
        getDocumentCollection().Flush();
        AfxSetCommandLineArguments(0, nullptr);
        if (hadDataHome)
            ::setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    // Runs the start-up with the command line; every dialog the user would see is noted in the log and
    // answered.
    BOOL Start(CZevereApp& app, const std::vector<std::string>& args, Answer newDialog, size_t dialogs)
    {
        std::vector<std::string> argv = {"quiltra"};
        argv.insert(argv.end(), args.begin(), args.end());
        // The pointers are taken only once argv is complete: a later insertion could reallocate
        // the vector and leave them dangling.
        std::vector<char*> pointers;
        for (std::string& a : argv)
            pointers.push_back(a.data());
        AfxSetCommandLineArguments(static_cast<int>(pointers.size()), pointers.data());
        // The answers have to be queued before InitInstance, since the dialogs appear and wait for
        // an answer inside that call.
        for (size_t i = 0; i < dialogs; ++i)
            AnswerNextDialog([newDialog](HWND dialog) { AnswerDialog(dialog, newDialog); });
        return app.InitInstance();
    }

    // Logs the caption before closing the dialog, which places the entry between the steps around
    // it. OK goes through WM_COMMAND so that the dialog's own handling of the button runs; the
    // other path ends the dialog directly with IDCANCEL.
    static void AnswerDialog(HWND dialog, Answer newDialog)
    {
        const std::wstring caption = WindowText(dialog);
        StartupLog::Mark(("dialog " + platform::Utf8FromWide(caption)).c_str());
        if (caption == L"New" && newDialog == Answer::Ok)
            ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        else
            ::EndDialog(dialog, IDCANCEL);
    }

    // Also used after a start that failed, hence the check for a main window. Documents close
    // first, then their frame goes, and ExitInstance comes last, leaving "exit" as the final log
    // entry.
    static void Stop(CZevereApp& app)
    {
        app.CloseAllDocuments(TRUE);
        if (app.m_pMainWnd) {
            app.m_pMainWnd->DestroyWindow();
            app.m_pMainWnd = nullptr;
        }
        app.ExitInstance();
    }

    ScopedSettingsFolders settings;
    ScopedTempFolder folder;
    // Kept apart from the puzzle files; SetUp points XDG_DATA_HOME at a path below it.
    ScopedTempFolder dataHome;
    std::string savedDataHome;
    bool hadDataHome = false;
};

// Each row prepares the collection, the files and the setting, then starts a new application
// object and compares its log, open documents and result with the row. New is always cancelled
// here, so only a file on the command line can leave a document open.
TEST_F(StartupTest, TheStepsAndDialogsComeInTheirOrderForEachCommandLine)
{
    const std::vector<Case> cases = {
        {"plain start", {}, Templates::Two, -1,
         With({"tip", "dialog Tip of the Day", "new-dialog", "new-dialog-open", "dialog New", "started"}), 0},
        {"the New dialog switched off", {}, Templates::Two, 0,
         With({"tip", "dialog Tip of the Day", "started"}), 0},
        {"the New dialog switched on", {}, Templates::Two, 1,
         With({"tip", "dialog Tip of the Day", "new-dialog", "new-dialog-open", "dialog New", "started"}), 0},
        {"a file to open", {"<file>"}, Templates::Two, 1,
         {"start", "collection", "formula-library", "recent-files", "document-template", "main-frame",
          "document-opened", "shell-command", "main-frame-shown", "started"}, 1},
        {"no logo", {"-nologo"}, Templates::Two, 1,
         With({"new-dialog", "new-dialog-open", "dialog New", "started"}), 0},
        {"embedded", {"-embedding"}, Templates::Two, -1,
         With({"new-dialog", "new-dialog-open", "dialog New", "started"}), 0},
        {"no templates", {}, Templates::None, 0, With({"no-templates-reported", "tip", "dialog Tip of the Day",
                                                       "started"}), 0},
        {"a damaged file", {"<damaged>"}, Templates::Two, 1,
         {"start", "collection", "formula-library", "recent-files", "document-template", "main-frame",
          "dialog Error", "document-open-failed"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartupLog::Clear();
        if (c.templates == Templates::Two)
            UseCollection({{L"first", L"G1", L"First"}, {L"second", L"G2", L"Second"}});
        else
            getDocumentCollection().Flush();

        // A copy, because the placeholders are replaced by real paths and the table is constant.
        std::vector<std::string> args = c.args;
        for (std::string& a : args) {
            if (a == "<file>" || a == "<damaged>") {
                const std::wstring path = folder.Path(a == "<file>" ? L"start.qjsw" : L"bad.zare");
                if (a == "<file>") {
                    // The saved puzzle is made by the program's own document class under a
                    // temporary application object, which is gone before the one under test is
                    // constructed.
                    CZevereApp writer;
                    writer.SetRegInfo(L"Quiltra", L"Quiltra", L"3.9", L"Quiltra");
                    CZevereDoc doc;
                    // The document lives on the stack, so closing it must not delete it.
                    doc.m_bAutoDelete = FALSE;
                    ASSERT_TRUE(doc.OnNewDocument());
                    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
                } else {
                    // An opening tag that is never finished, so the file cannot be read as XML.
                    WriteBytes(path, "<eqnpairs");
                }
                a = platform::Utf8FromWide(path);
            }
        }

        // Drops whatever the preparation above logged, leaving the log to the start under test.
        StartupLog::Clear();
        CZevereApp app;
        if (c.showNew >= 0) {
            // The registry names come first so that the setting is written below the key they
            // select.
            app.SetRegInfo(L"Quiltra", L"Quiltra", L"3.9", L"Quiltra");
            SetShowNewAtStartup(static_cast<DWORD>(c.showNew));
        }
        // The message box has its own answer and is not part of the dialog count; the log shows it
        // as "no-templates-reported".
        if (c.templates == Templates::None)
            AnswerNextMessageBox(IDOK);
        // Counts the steps that start with "dialog ": the plain start has Tip of the Day and New,
        // giving 2, while "embedded" has only New, giving 1.
        const size_t dialogs = static_cast<size_t>(std::count_if(
            c.expected.begin(), c.expected.end(), [](const std::string& step) { return step.rfind("dialog ", 0) == 0; }));
        EXPECT_EQ(Start(app, args, Answer::Cancel, dialogs), c.started ? TRUE : FALSE);
        EXPECT_EQ(StartupLog::Steps(), c.expected);
        EXPECT_EQ(app.GetOpenDocumentCount(), c.documents);
        if (c.started) {
            ASSERT_NE(app.m_pMainWnd, nullptr);
            EXPECT_TRUE(app.m_pMainWnd->IsWindowVisible());
        }
        // An answer still queued means that a dialog or message box the row counted on never
        // appeared.
        EXPECT_FALSE(platform::testing::ScriptsPending());
        Stop(app);
    }
}

TEST_F(StartupTest, StartUpSetsTheIdentityAndANewDocumentComesFromTheChosenTemplate)
{
    // The two templates differ in their number of pairs, 2 by default against 4, so the document's
    // option count shows which one was used.
    UseCollection({{L"first", L"G1", L"First"}, {L"second", L"G2", L"Second", true, 4}});
    CZevereApp app;
    app.SetRegInfo(L"Quiltra", L"Quiltra", L"3.9", L"Quiltra");
    // Stored before the start so that OK in the New dialog, with nothing picked by the script,
    // takes this template. It is deliberately not the first in the collection.
    SetLastTemplateID(L"second");
    ASSERT_TRUE(Start(app, {}, Answer::Ok, 2));
    const std::vector<std::string> shown = {"dialog Tip of the Day", "dialog New"};
    std::vector<std::string> dialogs;
    for (const std::string& step : StartupLog::Steps()) {
        if (step.rfind("dialog ", 0) == 0)
            dialogs.push_back(step);
    }
    EXPECT_EQ(dialogs, shown);
    EXPECT_EQ(std::wstring(GetLastTemplateID().GetString()), L"second");
    EXPECT_STREQ(app.GetRegInfo(), L"Quiltra\\Quiltra\\3.9\\Quiltra");
    // Position 0 means the library's key begins with the program's; what follows it is left open.
    EXPECT_EQ(std::wstring(Eqlib_GetRegKey().GetString()).find(L"Quiltra\\Quiltra\\3.9"), 0u);
    ASSERT_EQ(app.GetOpenDocumentCount(), 1);
    auto* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CFrameWnd* child = frame->GetActiveFrame();
    ASSERT_NE(child, nullptr);
    auto* doc = dynamic_cast<CZevereDoc*>(child->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(std::wstring(doc->getTemplateID().GetString()), L"second");
    // The 4 pairs given to "second"; a document made from "first" would have 2.
    EXPECT_EQ(doc->getData()->getMaxOptionNo(), 4);
    EXPECT_NE(doc->getTemplate(), nullptr);
    EXPECT_NE(doc->getRootObject(), nullptr);
    Stop(app);
    EXPECT_EQ(StartupLog::Steps().back(), "exit");
}

} // namespace
