// Tip of the day: tips walked through a file of mixed lines, the place and the start-up choice kept in
// the profile, a replaced file starting over, and the dialog answered by script.

#include "support/CtrlkitStarted.h"
#include "support/ScopedSettingsFolders.h"

#include <ctrlkit/CTipDlg.h>
#include <ctrlkit/ctrlkitres.h>
#include <platform/ctlbutton.h>
#include <platform/dialogs.h>
#include <platform/dialogtesting.h>
#include <platform/messages.h>
#include <platform/paths.h>
#include <platform/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Setting a registry key sends the profile calls to the settings store instead of an INI file. The
// fixture has redirected that store to temporary folders before a test body makes the app, so each
// test begins with an empty profile.
class ProfileApp : public CWinApp
{
public:
    ProfileApp() : CWinApp(L"TipsTest") { SetRegistryKey(L"Quiltra Tests"); }
};

// Steps through the tips without showing the dialog, storing each tip in the member that the
// dialog displays, so the walk goes on as it would with the Next button.
class WalkingTipDlg : public CTipDlg
{
public:
    using CTipDlg::CTipDlg;
    CString Next()
    {
        GetNextTipString(m_strTipText);
        return m_strTipText;
    }
};

class TipsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        // The process id in the name keeps test programs running at the same time from sharing a
        // file.
        m_file =
            std::filesystem::temp_directory_path() / ("ctrlkit-tips-" + std::to_string(::getpid()) + ".txt");
    }
    void TearDown() override { std::filesystem::remove(m_file); }
    // Binary mode keeps the CR LF pairs as written, and the temporary stream closes at the end of
    // the statement, so the bytes are in the file before a dialog opens it.
    void Write(const std::string& bytes) { std::ofstream(m_file, std::ios::binary) << bytes; }
    std::wstring Path() const { return platform::WidePath(m_file.string()); }

    ScopedSettingsFolders m_folders;
    std::filesystem::path m_file;
};

// Lines that are empty or start with a semicolon, a space or a tab aren't tips. The single byte E9
// is not valid UTF-8 here and must be read as a one-byte character, and the last tip ends without
// a line feed.
const char kMixed[] = "; a comment\r\n"
                      "\r\n"
                      "First tip.\r\n"
                      " indented, skipped\n"
                      "\tskipped too\n"
                      "Second tip\xE9.\n"
                      "\n"
                      "Third tip.";

TEST_F(TipsTest, WalksTheTipLinesOfAMixedFileAndGoesRound)
{
    Write(kMixed);
    ProfileApp app;
    WalkingTipDlg dialog(Path().c_str(), &app);
    // The constructor has already fetched the first tip, so the first Next gives the second. Tips
    // keep their line feed; the third has none because its line ends with the file.
    EXPECT_STREQ(dialog.m_strTipText, L"First tip.\n") << "CR LF is a line end";
    const wchar_t* expected[] = {L"Second tip\u00E9.\n", L"Third tip.", L"First tip.\n",
                                 L"Second tip\u00E9.\n"};
    for (const wchar_t* tip : expected)
        EXPECT_STREQ(dialog.Next(), tip);
}

TEST_F(TipsTest, AFileWithoutTipsGivesAnEmptyTip)
{
    // In a file without tips the search that goes round at the end must still stop, and give an
    // empty string.
    struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {{"empty", ""}, {"only skipped lines", "; one\r\n\r\n  two\n\tthree\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        ProfileApp app;
        WalkingTipDlg dialog(Path().c_str(), &app);
        EXPECT_STREQ(dialog.m_strTipText, L"");
        EXPECT_STREQ(dialog.Next(), L"");
    }
}

TEST_F(TipsTest, TheNextDialogGoesOnWhereTheLastStoppedUntilTheFileIsReplaced)
{
    Write(kMixed);
    ProfileApp app;
    {
        // The position is stored by the time this scope closes. The constructor reads the first
        // tip and Next the second, so the dialog opened afterwards continues with the third.
        WalkingTipDlg dialog(Path().c_str(), &app);
        dialog.Next(); // the user read the second tip
    }
    EXPECT_NE(app.GetProfileInt(L"Tip", L"FilePos", 0), 0u);
    EXPECT_FALSE(app.GetProfileString(L"Tip", L"TimeStamp").IsEmpty());
    {
        CTipDlg dialog(Path().c_str(), &app);
        EXPECT_STREQ(dialog.m_strTipText, L"Third tip.");
    }
    // A new file (another time stamp) starts from its first tip although FilePos points elsewhere.
    Write("New first.\nNew second.\n");
    // Two writes in quick succession could carry the same time stamp. Moving it by 30 hours
    // changes both the day and the hour.
    std::filesystem::last_write_time(m_file,
                                     std::filesystem::last_write_time(m_file) + std::chrono::hours(30));
    CTipDlg dialog(Path().c_str(), &app);
    EXPECT_STREQ(dialog.m_strTipText, L"New first.\n");
}

TEST_F(TipsTest, AMissingFileSaysSoAndDisablesNextTip)
{
    ProfileApp app;
    // Starts as true, so the test also fails if the script never runs.
    bool nextEnabled = true;
    platform::testing::AnswerNextDialog([&](HWND dlg) {
        nextEnabled = ::IsWindowEnabled(::GetDlgItem(dlg, IDC_TIP_NEXTTIP));
        ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    {
        CTipDlg dialog(L"/no/such/tips.txt", &app);
        EXPECT_STREQ(dialog.m_strTipText, L"Tips file does not exist in the prescribed directory");
        dialog.DoModal();
    }
    EXPECT_FALSE(nextEnabled);
    // Getting the default of 12345 back proves that the entry doesn't exist.
    EXPECT_EQ(app.GetProfileInt(L"Tip", L"FilePos", 12345), 12345u) << "no position written";
}

TEST_F(TipsTest, TheStartUpChoiceIsStoredOnlyByClose)
{
    Write(kMixed);
    ProfileApp app;
    // The order matters, as both cases share one profile. Esc comes first and leaves the entry
    // unwritten, so the default 1 is read; Close then stores the 0 that the start-up check below
    // builds on.
    struct
    {
        const char* name;
        UINT button;
        UINT stored;
    } cases[] = {{"Esc keeps the old value", IDCANCEL, 1}, {"Close stores the box", IDOK, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> seen;
        // The script is queued before the dialog opens and runs inside its modal loop: it unticks
        // the box, asks for another tip and leaves by the case's button.
        platform::testing::AnswerNextDialog([&](HWND dlg) {
            ::SendMessage(::GetDlgItem(dlg, IDC_TIP_STARTUP), BM_SETCHECK, BST_UNCHECKED, 0);
            ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_TIP_NEXTTIP, BN_CLICKED),
                          reinterpret_cast<LPARAM>(::GetDlgItem(dlg, IDC_TIP_NEXTTIP)));
            ::SendMessage(dlg, WM_COMMAND, c.button, 0);
        });
        ShowTipOfTheDay(Path().c_str(), &app);
        // No script left over means that the dialog really opened and was answered.
        EXPECT_FALSE(platform::testing::ScriptsPending());
        EXPECT_EQ(app.GetProfileInt(L"Tip", L"StartUp", 1), c.stored);
    }

    // Switched off: the start-up call shows nothing, the menu command still does, its box unticked.
    bool shown = false;
    // 99 is no check state, so a box that was never read can't pass for an unticked one.
    UINT checked = 99;
    platform::testing::AnswerNextDialog([&](HWND dlg) {
        shown = true;
        checked = static_cast<UINT>(::SendMessage(::GetDlgItem(dlg, IDC_TIP_STARTUP), BM_GETCHECK, 0, 0));
        ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    // A start-up call that shows nothing leaves the script waiting, and the next call uses it up.
    // Reversing the two calls would leave no script to notice a wrongly shown start-up dialog.
    ShowTipAtStartup(Path().c_str(), &app);
    EXPECT_FALSE(shown);
    ShowTipOfTheDay(Path().c_str(), &app);
    EXPECT_TRUE(shown);
    EXPECT_EQ(checked, static_cast<UINT>(BST_UNCHECKED));
}

} // namespace
