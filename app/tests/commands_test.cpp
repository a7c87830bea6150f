// The application's own commands outside start-up: the template menu under the New button, recent files
// whose extension is written in capitals, and New without a document template.

#include "support/AppTestSupport.h"
#include "support/DialogText.h"
#include "support/ScopedSettingsFolders.h"

#include "AppSettings.h"
#include "CZevereApp.h"
#include "CZevereDoc.h"
#include "resource.h"

#include <afx/CRecentFileList.h>
#include <afx/CWnd.h>
#include <afx/afxres.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <platform/ctltoolbar.h>
#include <platform/dialogtesting.h>
#include <platform/window.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::testing::AnswerNextMenu;
using platform::testing::KeyPress;

namespace {

// The wParam of each WM_COMMAND that reached the test's main window since SetUp emptied the list.
// It is global because a window procedure gets no pointer to the fixture.
std::vector<WPARAM> g_commands;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_commands.push_back(wParam);
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

class AppCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureLibrariesStarted();
        app.SetRegInfo(L"QuiltraTest", L"Commands", L"3.9", L"Quiltra");
        // Two groups come out of this: G1 with T1 and T3, and G2 with T2 alone.
        UseCollection({{L"t1", L"G1", L"T1"}, {L"t2", L"G2", L"T2"}, {L"t3", L"G1", L"T3"}});
        WNDCLASS wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = L"QuiltraCommandsTestMain";
        ::RegisterClass(&wc);
        main = ::CreateWindowEx(0, wc.lpszClassName, L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 600, 400,
                                nullptr, nullptr, nullptr, nullptr);
        mainWnd.Attach(main);
        app.m_pMainWnd = &mainWnd;
        // Cleared after the window exists, so that a test sees just the commands it causes itself.
        g_commands.clear();
    }
    void TearDown() override
    {
        // The application lets go of the wrapper first, then the wrapper of the handle, so neither
        // refers to the window once it is destroyed.
        app.m_pMainWnd = nullptr;
        mainWnd.Detach();
        ::DestroyWindow(main);
        // The collection outlives the test, so its templates are dropped here.
        getDocumentCollection().Flush();
    }

    // A tool bar with the New button (with its drop-down arrow) and the Open button.
    HWND MakeToolBar()
    {
        HWND bar = ::CreateWindowEx(0, TOOLBARCLASSNAME, L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 30, main,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_VIEW_MAINBAR)), nullptr, nullptr);
        ::SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        TBBUTTON buttons[2] = {};
        buttons[0].idCommand = ID_FILE_NEW_FROM_TEMPLATE;
        buttons[0].fsState = TBSTATE_ENABLED;
        buttons[0].fsStyle = BTNS_DROPDOWN;
        buttons[1].idCommand = ID_FILE_OPEN;
        buttons[1].fsState = TBSTATE_ENABLED;
        ::SendMessage(bar, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons));
        return bar;
    }

    // Calls the handler directly with the notification a tool bar sends when a drop-down arrow is
    // pressed. The result starts at -1, so a 0 shows that the handler set it.
    LRESULT DropDown(HWND bar, int button)
    {
        NMTOOLBAR notify = {};
        notify.hdr.hwndFrom = bar;
        notify.hdr.idFrom = ID_VIEW_MAINBAR;
        notify.hdr.code = TBN_DROPDOWN;
        notify.iItem = button;
        LRESULT result = -1;
        app.OnTemplateDropDown(&notify.hdr, &result);
        return result;
    }

    // Declared before app, so that the settings folders are in place when the application is built
    // and remain until it is gone.
    ScopedSettingsFolders settings;
    CZevereApp app;
    HWND main = nullptr;
    CWnd mainWnd;
};

TEST_F(AppCommandsTest, ATemplateChosenUnderTheNewButtonBecomesTheChoiceAndMakesADocument)
{
    HWND bar = MakeToolBar();
    SetLastTemplateID(L"t1");
    // The second group, its only template.
    AnswerNextMenu([](HWND) {
        // Down twice passes G1 and stops on G2, Right opens its submenu on T2, and Return picks
        // it.
        KeyPress(VK_DOWN);
        KeyPress(VK_DOWN);
        KeyPress(VK_RIGHT);
        KeyPress(VK_RETURN);
    });
    EXPECT_EQ(DropDown(bar, ID_FILE_NEW_FROM_TEMPLATE), 0);
    EXPECT_FALSE(platform::testing::ScriptsPending());
    EXPECT_EQ(std::wstring(GetLastTemplateID().GetString()), L"t2");
    // The handler makes no document itself: it stores the choice and sends one ID_FILE_NEW to the
    // main window.
    EXPECT_EQ(g_commands, std::vector<WPARAM>{ID_FILE_NEW});
}

TEST_F(AppCommandsTest, NothingChosenOrAnotherButtonChangesNothing)
{
    HWND bar = MakeToolBar();
    SetLastTemplateID(L"t3");
    AnswerNextMenu([](HWND) { KeyPress(VK_ESCAPE); });
    EXPECT_EQ(DropDown(bar, ID_FILE_NEW_FROM_TEMPLATE), 0);
    // No menu script is queued for this call, since the Open button must not bring up the template
    // menu.
    EXPECT_EQ(DropDown(bar, ID_FILE_OPEN), 0);
    EXPECT_FALSE(platform::testing::ScriptsPending());
    EXPECT_EQ(std::wstring(GetLastTemplateID().GetString()), L"t3");
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(AppCommandsTest, ARecentFileTakesItsTypeFromItsExtensionWhateverItsCase)
{
    app.LoadStdProfileSettings(4);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    struct
    {
        const wchar_t* path;
        int type;
    } cases[] = {{L"/nowhere/A.QJSW", 2}, {L"/nowhere/b.Zare", 1}, {L"/nowhere/c.xml", 0}};
    for (const auto& c : cases) {
        // No case expects -1, so a type left over from the round before cannot pass for a result.
        CurrentFileType = -1;
        // The newest entry goes to the top of the list, which is why ID_FILE_MRU_FILE1 opens the
        // path just added in each round.
        app.m_pRecentFileList->Add(c.path);
        app.OnOpenRecentFile(ID_FILE_MRU_FILE1);
        EXPECT_EQ(CurrentFileType, c.type);
    }
}

TEST_F(AppCommandsTest, TheTipOfTheDayCommandShowsTheTipEvenWhenStartUpTipsAreOff)
{
    ASSERT_TRUE(app.WriteProfileInt(L"Tip", L"StartUp", 0));
    std::wstring caption;
    platform::testing::AnswerNextDialog([&caption](HWND dialog) {
        caption = WindowText(dialog);
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    app.OnTipOfTheDay();
    EXPECT_EQ(caption, L"Tip of the Day");
    EXPECT_FALSE(platform::testing::ScriptsPending());
}

TEST_F(AppCommandsTest, NewWithoutADocumentTemplateSaysSo)
{
    // The answer is used up only if a message box appears, so the check for pending scripts below
    // proves that it did.
    platform::testing::AnswerNextMessageBox(IDOK);
    app.OnFileNewFromTemplate();
    EXPECT_FALSE(platform::testing::ScriptsPending());
    app.OnFileNew(); // nothing to make, nothing shown
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
}

} // namespace
