// The application and its loop: the PreTranslateMessage walk, idle updates and temporary objects, modal
// loops on any window, the main window ending the loop, the settings profile, the order of start-up
// and shut-down of the program's and its libraries' application objects, and message boxes.

#include "support/ScopedSettingsFolders.h"

#include <afx/afxwin.h>
#include <platform/dialogtesting.h>
#include <platform/registry.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

using platform::testing::PumpUntilIdle;

namespace {

// Trace shared by the windows and application objects of this file. Entries are appended in the
// order the calls happen, and the tests compare the whole vector, so a missing, extra or reordered
// call fails. As a global it outlives each test, which is why the fixture clears it first and the
// table-driven test clears it again for each case.
std::vector<std::string> g_log;

// A window that reports what reaches it: WM_USER + 1 goes into the trace, both when offered and
// when dispatched, while idle updates and modal kicks are only counted, since how many arrive
// matters more than their place among the other calls.
class FilterWnd : public CWnd
{
public:
    std::string m_name;
    BOOL m_eat = FALSE;
    int m_idleUpdates = 0;
    int m_kicks = 0;
    // Kick number at which the window ends its own modal loop. Kicks count up from 1, so the
    // default of -1 matches none of them.
    int m_endAtKick = -1;

    // Logs before it answers, so the window that eats the message still appears in the trace. TRUE
    // stops both the walk to further windows and the dispatch. Other messages, such as paints, are
    // neither logged nor eaten, which keeps the expected traces exact.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_USER + 1)
            g_log.push_back("pre " + m_name);
        return m_eat && pMsg->message == WM_USER + 1;
    }

protected:
    LRESULT OnUser(WPARAM, LPARAM)
    {
        g_log.push_back("dispatched " + m_name);
        return 0;
    }
    LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        ++m_idleUpdates;
        return 0;
    }
    // Adds 100 to the idle count it was sent, so the loop's result shows both which kick ended it
    // and that the value given to EndModalLoop came back unchanged. Returning TRUE asks for
    // another kick; otherwise a loop with an empty queue would wait for a message and never reach
    // a later one.
    LRESULT OnKickIdle(WPARAM, LPARAM lCount)
    {
        ++m_kicks;
        if (m_kicks == m_endAtKick)
            EndModalLoop(static_cast<int>(lCount) + 100);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(FilterWnd, CWnd)
    ON_MESSAGE(WM_USER + 1, OnUser)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()
// clang-format on

class TestApp : public CWinApp
{
public:
    explicit TestApp(LPCTSTR name = L"TestApp", std::string tag = "app")
        : CWinApp(name), m_tag(std::move(tag))
    {
    }
    BOOL m_init = TRUE;
    BOOL InitInstance() override
    {
        g_log.push_back(m_tag + ":init");
        return m_init;
    }
    int Run() override
    {
        g_log.push_back(m_tag + ":run");
        return CWinApp::Run();
    }
    // Only the tag "app" yields 3. A library object yields 0, so a result of 3 from the entry
    // point can only be the program's own exit code.
    int ExitInstance() override
    {
        g_log.push_back(m_tag + ":exit");
        return m_tag == "app" ? 3 : 0;
    }
    std::string m_tag;
};

class AfxAppTest : public ::testing::Test
{
protected:
    void SetUp() override { g_log.clear(); }
    // Runs after the test's local windows are gone. A WM_QUIT left in the queue would end the next
    // test's loop at once, so the last step removes all of them, filtering on that single message
    // number.
    void TearDown() override
    {
        AfxDeleteTempMaps();
        PumpUntilIdle();
        MSG msg;
        while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    // A top-level window with a child and a grandchild, the grandchild holding the given name.
    void MakeTree(FilterWnd& top, FilterWnd& child, FilterWnd& grand)
    {
        // The names are set before any window exists, so they are in place for the first message.
        // A failed ASSERT here leaves only this helper, not the test that called it.
        top.m_name = "top";
        child.m_name = "child";
        grand.m_name = "grand";
        ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 300, 200, nullptr, nullptr));
        ASSERT_TRUE(child.Create(nullptr, L"child", WS_VISIBLE, CRect(0, 0, 200, 100), &top, 1));
        ASSERT_TRUE(grand.Create(nullptr, L"grand", WS_VISIBLE, CRect(0, 0, 50, 50), &child, 2));
    }
};

TEST_F(AfxAppTest, ThePumpOffersMessagesFromTheTargetUpToTheMainWindow)
{
    // Declared before the windows, so it is destroyed after them and they never outlive their
    // application object.
    TestApp app;
    FilterWnd top, child, grand;
    MakeTree(top, child, grand);
    app.m_pMainWnd = &top;

    struct Case
    {
        FilterWnd* eater;
        std::vector<std::string> calls;
    };
    // With child as the eater, grand logs and returns FALSE, then child logs and returns TRUE, so
    // top is not asked and nothing is dispatched. With no eater, all three are asked before grand
    // receives the message.
    std::vector<Case> cases = {
        {nullptr, {"pre grand", "pre child", "pre top", "dispatched grand"}},
        {&child, {"pre grand", "pre child"}},
        {&top, {"pre grand", "pre child", "pre top"}},
    };
    for (const auto& c : cases) {
        top.m_eat = child.m_eat = grand.m_eat = FALSE;
        if (c.eater)
            c.eater->m_eat = TRUE;
        g_log.clear();
        grand.PostMessage(WM_USER + 1);
        // Handles one message and returns FALSE only for WM_QUIT, so each case posts one message
        // and pumps once.
        ASSERT_TRUE(app.PumpMessage());
        EXPECT_EQ(g_log, c.calls);
    }
    // The windows are destroyed before app at the end of the scope. Were top still the main window
    // then, its destruction would ask the application to quit.
    app.m_pMainWnd = nullptr;
}

TEST_F(AfxAppTest, AMainWindowOffTheWayIsOfferedLast)
{
    TestApp app;
    FilterWnd top, child, grand, other;
    MakeTree(top, child, grand);
    other.m_name = "other";
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), L"other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                               nullptr, nullptr));
    // Not an ancestor of grand, so the walk through the parents ends at top without meeting it,
    // and it gets its turn separately. In the test before, the main window was itself the end of
    // the walk and was asked just once.
    app.m_pMainWnd = &other;
    grand.PostMessage(WM_USER + 1);
    ASSERT_TRUE(app.PumpMessage());
    EXPECT_EQ(g_log, (std::vector<std::string>{"pre grand", "pre child", "pre top", "pre other",
                                               "dispatched grand"}));
    app.m_pMainWnd = nullptr;
}

TEST_F(AfxAppTest, IdleUpdatesTheMainWindowTreeThenFreesTemporaryObjects)
{
    TestApp app;
    FilterWnd top, child, grand;
    MakeTree(top, child, grand);
    app.m_pMainWnd = &top;
    // Created through the plain API, so no CWnd owns the handle and FromHandle has to make a
    // temporary object for it.
    HWND foreign = CreateWindowEx(0, L"BUTTON", L"f", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, top.m_hWnd, nullptr,
                                  nullptr, nullptr);
    CWnd* temp = CWnd::FromHandle(foreign);
    ASSERT_NE(temp, nullptr);

    EXPECT_TRUE(app.OnIdle(0)) << "more idle time wanted after the updates";
    EXPECT_EQ(top.m_idleUpdates, 1);
    EXPECT_EQ(child.m_idleUpdates, 1);
    EXPECT_EQ(grand.m_idleUpdates, 1);

    // From here on temp must not be used: this call frees the object it points to.
    EXPECT_FALSE(app.OnIdle(1));
    EXPECT_EQ(top.m_idleUpdates, 1) << "the later idle call only frees";
    // A new temporary object stands for the window now: the old one was freed.
    CWnd* again = CWnd::FromHandle(foreign);
    // Checks the handle rather than comparing the two pointers, because a new object may be given
    // the address of the freed one.
    EXPECT_EQ(again->m_hWnd, foreign);
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    app.m_pMainWnd = nullptr;
}

TEST_F(AfxAppTest, RunLoopsUntilQuitAndReturnsExitInstance)
{
    TestApp app;
    FilterWnd top, child, grand;
    MakeTree(top, child, grand);
    app.m_pMainWnd = &top;
    // Both messages are queued before the loop starts and are taken in posting order, so the trace
    // is complete before WM_CLOSE destroys the tree.
    grand.PostMessage(WM_USER + 1);
    // Destroying the main window ends the loop.
    top.PostMessage(WM_CLOSE);
    // There is no "app:init" in the trace because Run is called directly; InitInstance belongs to
    // the entry point, AfxWinMain.
    EXPECT_EQ(app.Run(), 3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"app:run", "pre grand", "pre child", "pre top",
                                               "dispatched grand", "app:exit"}));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(top.m_hWnd, nullptr);
}

TEST_F(AfxAppTest, ModalLoopsKickIdleAndEndWithTheirResult)
{
    TestApp app;
    FilterWnd popup;
    ASSERT_TRUE(
        popup.CreateEx(0, AfxRegisterWndClass(0), L"modal", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    popup.m_endAtKick = 3;
    // Shown when the loop first runs idle.
    EXPECT_EQ(popup.RunModalLoop(MLF_SHOWONIDLE), 102);
    // The three kicks carried the counts 0, 1 and 2, and 2 + 100 gives the 102 above.
    EXPECT_EQ(popup.m_kicks, 3);
    // The window was created without WS_VISIBLE, so only MLF_SHOWONIDLE can have shown it.
    EXPECT_TRUE(popup.IsWindowVisible());
    EXPECT_FALSE(popup.ContinueModal());

    // The second loop on the same window ends at its first kick with 0 + 100, which shows that the
    // idle count starts again for each loop.
    popup.m_kicks = 0;
    popup.m_endAtKick = 1;
    popup.PostMessage(WM_USER + 1);
    EXPECT_EQ(popup.RunModalLoop(MLF_NOIDLEMSG), 100);
}

TEST_F(AfxAppTest, AScriptedModalLoopEndsWhenItsInputIsUsedUp)
{
    FilterWnd popup;
    popup.m_name = "modal";
    ASSERT_TRUE(
        popup.CreateEx(0, AfxRegisterWndClass(0), L"modal", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    popup.PostMessage(WM_USER + 1);
    // Nothing calls EndModalLoop here: kicks are switched off, so the loop ends by itself once the
    // posted message has been handled, and -1 marks that ending.
    EXPECT_EQ(popup.RunModalLoop(MLF_NOKICKIDLE | MLF_ENDWHENEMPTY), -1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"pre modal", "dispatched modal"}));
    EXPECT_EQ(popup.m_kicks, 0);
}

TEST_F(AfxAppTest, TheProfileKeepsSettingsUnderTheRegistryKey)
{
    ScopedSettingsFolders folders;
    TestApp app(L"Quiz");
    EXPECT_EQ(app.GetProfileInt(L"Settings", L"n", 5), 5u) << "no key set: the default";
    app.SetRegistryKey(L"Company");
    ASSERT_NE(app.m_pszProfileName, nullptr);
    EXPECT_EQ(std::wstring(app.m_pszProfileName), L"Quiz");
    // Programs replace the profile name with a copy of their own.
    std::free(const_cast<wchar_t*>(app.m_pszProfileName));
    // The name has to come from malloc, as wcsdup's does, to match the std::free used on the old
    // one. Its backslashes become nested keys, as the path opened further down shows.
    app.m_pszProfileName = ::wcsdup(L"Editor\\3.9\\Quiz");

    EXPECT_EQ(app.GetProfileInt(L"Settings", L"n", 5), 5u);
    EXPECT_EQ(app.GetProfileString(L"Settings", L"s", L"none"), CString(L"none"));
    EXPECT_TRUE(app.WriteProfileInt(L"Settings", L"n", -2));
    EXPECT_TRUE(app.WriteProfileString(L"Settings", L"s", L"text"));
    // The zero in the middle would cut the data short if it were handled as a string.
    BYTE bytes[] = {1, 2, 0, 255};
    EXPECT_TRUE(app.WriteProfileBinary(L"Bars", L"b", bytes, sizeof(bytes)));

    // GetProfileInt returns an unsigned value, so the stored -2 comes back as a huge number until
    // it is cast to int.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"Settings", L"n", 5)), -2);
    EXPECT_EQ(app.GetProfileString(L"Settings", L"s"), CString(L"text"));
    LPBYTE data = nullptr;
    UINT size = 0;
    // On success the caller owns the buffer, which is an array and needs delete[].
    ASSERT_TRUE(app.GetProfileBinary(L"Bars", L"b", &data, &size));
    EXPECT_EQ(std::vector<BYTE>(data, data + size), std::vector<BYTE>(bytes, bytes + sizeof(bytes)));
    delete[] data;
    // A value of another kind reads as missing.
    EXPECT_EQ(app.GetProfileInt(L"Settings", L"s", 9), 9u);
    EXPECT_FALSE(app.GetProfileBinary(L"Settings", L"n", &data, &size));

    // The values sit where other programs' settings would: Software\key\profile\section.
    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Company\\Editor\\3.9\\Quiz\\Settings", 0, KEY_READ, &key),
        ERROR_SUCCESS);
    RegCloseKey(key);

    // Removing a value and a section.
    EXPECT_TRUE(app.WriteProfileString(L"Settings", L"s", nullptr));
    EXPECT_EQ(app.GetProfileString(L"Settings", L"s", L"gone"), CString(L"gone"));
    // Here the entry name is null as well, which removes the whole section, and the binary value b
    // goes with it.
    EXPECT_TRUE(app.WriteProfileString(L"Bars", nullptr, nullptr));
    EXPECT_FALSE(app.GetProfileBinary(L"Bars", L"b", &data, &size));
}

TEST_F(AfxAppTest, TheProgramsObjectIsTheApplicationAndStartsAfterItsLibraries)
{
    // The object constructed last becomes the application, so the library must come first. When
    // program leaves its scope, library takes the place back.
    TestApp library(L"Library", "lib");
    {
        TestApp program(L"Program", "app");
        EXPECT_EQ(AfxGetApp(), &program);
        EXPECT_EQ(std::wstring(AfxGetAppName()), L"Program");
        program.m_init = FALSE;
        // The library's InitInstance succeeds and the program's returns FALSE, so Run is skipped,
        // yet both objects still get ExitInstance, in reverse order of their start. The result is
        // the program's 3, not the library's 0.
        EXPECT_EQ(AfxWinMain(), 3);
        // A failed start runs no loop.
        EXPECT_EQ(g_log, (std::vector<std::string>{"lib:init", "app:init", "app:exit", "lib:exit"}));
    }
    EXPECT_EQ(AfxGetApp(), &library);
}

TEST_F(AfxAppTest, MessageBoxesTakeTheApplicationsNameAndAnswer)
{
    TestApp app(L"Boxes");
    // The answer is queued first because the box would otherwise wait for a user. That no script
    // is pending afterwards proves the box took it.
    platform::testing::AnswerNextMessageBox(IDNO);
    EXPECT_EQ(AfxMessageBox(L"Save?", MB_YESNO), IDNO);
    EXPECT_FALSE(platform::testing::ScriptsPending());
}

TEST_F(AfxAppTest, WaitCursorsNest)
{
    TestApp app;
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    // Gives the test a known cursor to find again at the end. The nesting depth goes 1, 2, 1, 0,
    // and only the return to 0 restores it.
    SetCursor(arrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
        {
            CWaitCursor inner;
        }
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT)) << "the inner one leaves the outer's cursor";
    }
    EXPECT_EQ(GetCursor(), arrow);
}

} // namespace
