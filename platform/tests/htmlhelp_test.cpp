// Help: HtmlHelp opens the help window on the pane asked for, pages come from inside the compiled file
// and their links work, the search and the index find pages, and a missing file is told, not shown.

#include "support/HelpWindowTesting.h"

#include <platform/controls.h>
#include <platform/dialogs.h>
#include <platform/dialogtesting.h>
#include <platform/htmlhelp.h>
#include <platform/htmlview.h>
#include <platform/windowtesting.h>
#include <platform/winuser.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace platform::testing;
using namespace platform::testing::help;

namespace {

// Drives the help window from outside: HtmlHelp opens it, button commands, list choices and mouse
// clicks move it about, and the page address, page source, list items and pixels tell what
// happened. The fixture finds the compiled help file before each test and closes the help windows
// after it, so a test starts with no window or history left from the one before. Actions that go
// through SendMessage are checked at once, while opening a window and clicking in the page are
// followed by PumpUntilIdle before the result is read.
class HtmlHelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An unset variable fails the test, while a file that was not built only skips it. The
        // null check must come first, as a path cannot be made from a null pointer.
        const char* build = std::getenv("QUILTRA_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        m_chm = (std::filesystem::path(build) / "tests/data/help/testhelp.chm").wstring();
        if (!std::filesystem::exists(m_chm))
            GTEST_SKIP() << "no compiled help file: chmcmd (fp-utils) was missing when the tests were built";
    }
    void TearDown() override
    {
        // Runs after a failed or skipped test too, since gtest calls TearDown whatever SetUp or
        // the body did.
        HtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
        PumpUntilIdle();
    }

    static bool EndsWith(const std::wstring& text, const std::wstring& tail)
    {
        // The size is compared first because the unsigned subtraction would wrap for a text
        // shorter than the tail, and compare would then throw. Only the end is matched since the
        // front of an address holds the build folder.
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }
    static std::wstring ListText(HWND list, int index)
    {
        // LB_GETTEXT returns the length without the null, which cuts the buffer down to the text.
        // The index must exist: LB_ERR is -1, and as a size it would make resize throw.
        std::wstring text(256, L'\0');
        text.resize(
            static_cast<size_t>(SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }

    std::wstring m_chm;
};

TEST_F(HtmlHelpTest, EachCommandOpensTheWindowOnItsPane)
{
    struct Case
    {
        UINT command;
        int pane; // the child shown
    };
    const Case cases[] = {
        {HH_DISPLAY_TOPIC, IDC_HELP_CONTENTS},
        {HH_DISPLAY_TOC, IDC_HELP_CONTENTS},
        {HH_DISPLAY_INDEX, IDC_HELP_INDEX},
        {HH_DISPLAY_SEARCH, IDC_HELP_RESULTS},
    };
    for (const Case& c : cases) {
        HWND help = HtmlHelp(nullptr, m_chm.c_str(), c.command, 0);
        ASSERT_NE(help, nullptr);
        PumpUntilIdle();
        EXPECT_TRUE(IsWindowVisible(help));
        // All three panes are checked, so the others must be hidden as well: HH_DISPLAY_INDEX has
        // to give hidden, shown, hidden.
        for (int pane : {IDC_HELP_CONTENTS, IDC_HELP_INDEX, IDC_HELP_RESULTS})
            EXPECT_EQ(IsWindowVisible(GetDlgItem(help, pane)) != 0, pane == c.pane)
                << c.command << " " << pane;
        // The first page of the contents shows.
        EXPECT_TRUE(EndsWith(Url(help), L"::/intro.htm")) << testing::PrintToString(Url(help));
        EXPECT_NE(Source(help).find(L"<h1>Welcome</h1>"), std::wstring::npos);
        // Closing has to be done by the time the call returns, as no messages are pumped before
        // IsWindow. The next command then gets a new window and cannot pass on a pane left open by
        // the last one.
        HtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
        EXPECT_FALSE(IsWindow(help));
    }
    // The contents and index come from the file's sitemaps, the contents indented by level.
    HWND help = HtmlHelp(nullptr, m_chm.c_str(), HH_DISPLAY_TOC, 0);
    HWND contents = GetDlgItem(help, IDC_HELP_CONTENTS);
    ASSERT_EQ(SendMessage(contents, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(ListText(contents, 0), L"Introduction");
    EXPECT_EQ(ListText(contents, 1), L"   Drawing grids");
    // The index is read while the contents pane is the one showing, so both lists must be filled
    // when the window opens and not when their tab is chosen.
    HWND index = GetDlgItem(help, IDC_HELP_INDEX);
    ASSERT_EQ(SendMessage(index, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(ListText(index, 0), L"clues");
}

TEST_F(HtmlHelpTest, ATopicNamedAfterTheFileShowsAndItsLinkIsFollowed)
{
    HWND help = HtmlHelp(nullptr, (m_chm + L"::/intro.htm").c_str(), HH_DISPLAY_TOPIC, 0);
    ASSERT_NE(help, nullptr);
    PumpUntilIdle();
    HWND view = GetDlgItem(help, IDC_HELP_VIEW);
    // Click the link's blue ink.
    RECT r;
    GetClientRect(view, &r);
    // A negative x means not found yet and keeps both loops going; the first match ends them.
    POINT link{-1, -1};
    for (int y = 0; y < r.bottom && link.x < 0; ++y)
        for (int x = 0; x < r.right && link.x < 0; ++x) {
            const COLORREF c = ReadClientPixel(view, x, y);
            if (GetBValue(c) > 160 && GetRValue(c) < 90 && GetGValue(c) < 90)
                link = {x, y};
        }
    ASSERT_GE(link.x, 0);
    MouseClick(view, link.x, link.y);
    PumpUntilIdle();
    EXPECT_TRUE(EndsWith(Url(help), L"::/grids.htm")) << testing::PrintToString(Url(help));
    // Its picture comes from inside the file too: the 8 by 8 green tile drawn at 32 by 32.
    GetClientRect(view, &r);
    int green = 0;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            green += ReadClientPixel(view, x, y) == RGB(0, 128, 0) ? 1 : 0;
    // The exact 1024 pixels mean the tile is stretched with no blended edges and nothing else in
    // the view has this green.
    EXPECT_EQ(green, 32 * 32);
    // Back and forward.
    SendMessage(help, WM_COMMAND, MAKEWPARAM(IDC_HELP_BACK, BN_CLICKED), 0);
    EXPECT_TRUE(EndsWith(Url(help), L"::/intro.htm"));
    SendMessage(help, WM_COMMAND, MAKEWPARAM(IDC_HELP_FORWARD, BN_CLICKED), 0);
    EXPECT_TRUE(EndsWith(Url(help), L"::/grids.htm"));
    // A page given as the topic of a window already open.
    EXPECT_EQ(HtmlHelp(nullptr, m_chm.c_str(), HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>(L"clues.htm")),
              help);
    EXPECT_TRUE(EndsWith(Url(help), L"::/clues.htm"));
}

TEST_F(HtmlHelpTest, SearchFindsTheWordsOfAPage)
{
    HWND help = HtmlHelp(nullptr, m_chm.c_str(), HH_DISPLAY_SEARCH, 0);
    ASSERT_NE(help, nullptr);
    struct Case
    {
        const wchar_t* query;
        std::vector<std::wstring> titles;
    };
    // Case is ignored and a page must hold all the words: "zebra" and "cells" each find a page,
    // but not the same one, so together they find none.
    const Case cases[] = {
        {L"zebra", {L"Writing clues"}},
        {L"Square CELLS", {L"Drawing grids"}},
        {L"grids", {L"Introduction", L"Drawing grids"}},
        {L"zebra cells", {}},
        {L"nothingatall", {}},
    };
    HWND results = GetDlgItem(help, IDC_HELP_RESULTS);
    for (const Case& c : cases) {
        SetWindowText(GetDlgItem(help, IDC_HELP_QUERY), c.query);
        SendMessage(help, WM_COMMAND, MAKEWPARAM(IDC_HELP_FIND, BN_CLICKED), 0);
        std::vector<std::wstring> titles;
        for (int i = 0; i < SendMessage(results, LB_GETCOUNT, 0, 0); ++i)
            titles.push_back(ListText(results, i));
        // Both sides are sorted, so the order of the results is left open. The queries share one
        // window, so each search must also clear the hits of the last.
        std::sort(titles.begin(), titles.end());
        std::vector<std::wstring> expected = c.titles;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(titles, expected) << testing::PrintToString(std::wstring(c.query));
    }
    // The last case left the results empty, so a search with one hit is run again before item 0 is
    // chosen.
    SetWindowText(GetDlgItem(help, IDC_HELP_QUERY), L"zebra");
    SendMessage(help, WM_COMMAND, MAKEWPARAM(IDC_HELP_FIND, BN_CLICKED), 0);
    Choose(help, IDC_HELP_RESULTS, 0);
    EXPECT_TRUE(EndsWith(Url(help), L"::/clues.htm"));
}

TEST_F(HtmlHelpTest, TheIndexAndTheContentsChooseAPage)
{
    HWND help = HtmlHelp(nullptr, m_chm.c_str(), HH_DISPLAY_INDEX, 0);
    ASSERT_NE(help, nullptr);
    Choose(help, IDC_HELP_INDEX, 1); // "grid"
    EXPECT_TRUE(EndsWith(Url(help), L"::/grids.htm"));
    // The source is checked besides the address, to show that the page itself was loaded.
    EXPECT_NE(Source(help).find(L"square cells"), std::wstring::npos);
    SendMessage(help, WM_COMMAND, MAKEWPARAM(IDC_HELP_TAB_CONTENTS, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(help, IDC_HELP_CONTENTS)));
    Choose(help, IDC_HELP_CONTENTS, 2); // "Writing clues"
    EXPECT_TRUE(EndsWith(Url(help), L"::/clues.htm"));
}

TEST_F(HtmlHelpTest, AMissingOrDamagedFileIsToldInAMessageBox)
{
    const std::filesystem::path damaged =
        std::filesystem::temp_directory_path() / "htmlhelp_test_damaged.chm";
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // HtmlHelp reads it. It begins with the signature of a real help file, so the damage has to be
    // noticed past the first four bytes.
    std::ofstream(damaged, std::ios::binary) << "ITSF but not really a compiled help file";
    const std::wstring files[] = {L"/no/such/folder/missing.chm", damaged.wstring()};
    for (const auto& file : files) {
        // The answer is queued before the call because the message box is modal and would
        // otherwise wait for a user. Once the box has taken it, no script is pending.
        AnswerNextMessageBox(IDOK);
        EXPECT_EQ(HtmlHelp(nullptr, (file + L"::/intro.htm").c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
        EXPECT_FALSE(ScriptsPending()) << "the message box was shown";
        EXPECT_EQ(FindWindow(WC_HELPWINDOW, nullptr), nullptr);
    }
    std::filesystem::remove(damaged);
}

} // namespace
