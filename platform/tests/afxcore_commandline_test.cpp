// The command line: which shell command and file each form of arguments gives.

#include <afx/CCommandLineInfo.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each row is parsed from scratch and checked on every output, so an option that wrongly changes a
// second setting fails too. Options may begin with a slash or a dash and their case is ignored, as
// "-P" and "/Unregister" show.
TEST(CommandLine, ArgumentsGiveTheShellCommandAndItsFile)
{
    struct Case
    {
        // Holds only the arguments, without the program's name. In the "-automation" row the
        // option sets automated and clears splash, and b.zare then turns the default FileNew into
        // FileOpen.
        std::vector<std::wstring> args;
        int command;
        const wchar_t* file;
        BOOL splash;
        BOOL embedded;
        BOOL automated;
        const wchar_t* printer;
    };
    std::vector<Case> cases = {
        {{}, CCommandLineInfo::FileNew, L"", TRUE, FALSE, FALSE, L""},
        {{L"puzzle.zare"}, CCommandLineInfo::FileOpen, L"puzzle.zare", TRUE, FALSE, FALSE, L""},
        // An absolute path is a file, not an option.
        {{L"/home/t/puzzle.qjsw"},
         CCommandLineInfo::FileOpen,
         L"/home/t/puzzle.qjsw",
         TRUE,
         FALSE,
         FALSE,
         L""},
        {{L"/p", L"a.zare"}, CCommandLineInfo::FilePrint, L"a.zare", TRUE, FALSE, FALSE, L""},
        {{L"-P", L"a.zare"}, CCommandLineInfo::FilePrint, L"a.zare", TRUE, FALSE, FALSE, L""},
        {{L"/pt", L"a.zare", L"Office", L"drv", L"port"},
         CCommandLineInfo::FilePrintTo,
         L"a.zare",
         TRUE,
         FALSE,
         FALSE,
         L"Office"},
        {{L"/Embedding"}, CCommandLineInfo::FileNew, L"", FALSE, TRUE, FALSE, L""},
        {{L"-automation", L"b.zare"}, CCommandLineInfo::FileOpen, L"b.zare", FALSE, FALSE, TRUE, L""},
        {{L"/dde"}, CCommandLineInfo::FileDDE, L"", TRUE, FALSE, FALSE, L""},
        {{L"-nologo", L"c.zare"}, CCommandLineInfo::FileOpen, L"c.zare", FALSE, FALSE, FALSE, L""},
        {{L"/Unregister"}, CCommandLineInfo::AppUnregister, L"", TRUE, FALSE, FALSE, L""},
        // An option nobody knows changes nothing; the first file wins.
        {{L"-x", L"one.zare", L"two.zare"}, CCommandLineInfo::FileOpen, L"one.zare", TRUE, FALSE, FALSE, L""},
    };
    for (const auto& c : cases) {
        // A new object for each row, because parsing changes only what the arguments mention and
        // older results would show through.
        CCommandLineInfo info;
        info.ParseArguments(c.args);
        // Names the failing row by its first argument. Narrowing it one character at a time is
        // enough, as these arguments are plain ASCII.
        std::wstring label = c.args.empty() ? L"(none)" : c.args.front();
        EXPECT_EQ(static_cast<int>(info.m_nShellCommand), c.command)
            << std::string(label.begin(), label.end());
        EXPECT_EQ(std::wstring(info.m_strFileName), c.file);
        EXPECT_EQ(info.m_bShowSplash, c.splash);
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
        EXPECT_EQ(info.m_bRunAutomated, c.automated);
        EXPECT_EQ(std::wstring(info.m_strPrinterName), c.printer);
    }
}

TEST(CommandLine, TheEntrysArgumentsAreKeptForTheApplication)
{
    char prog[] = "quiltra";
    // The bytes C3 B6 are the UTF-8 form of U+00F6, so the two narrow characters must become a
    // single wide one.
    char file[] = "K\xc3\xb6nig.zare";
    char* argv[] = {prog, file, nullptr};
    // The count of 2 covers the program's name and the file but not the closing null. The name is
    // dropped, which leaves one argument.
    AfxSetCommandLineArguments(2, argv);
    ASSERT_EQ(AfxGetCommandLineArguments().size(), 1u);
    EXPECT_EQ(AfxGetCommandLineArguments()[0], L"K\u00f6nig.zare");
}

} // namespace
