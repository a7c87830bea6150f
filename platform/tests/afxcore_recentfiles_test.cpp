// The recent-file list: order, duplicates, size, removal, the display names and the list kept in the
// profile across two runs.

#include "support/ScopedSettingsFolders.h"

#include <afx/CRecentFileList.h>
#include <afx/CWinApp.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises a recent-file list through its own calls and through the application's profile. Names
// reads out each slot the list has, filled or not, so one comparison checks both order and empty
// places. The first two tests work on a list in memory; the last writes one list object to the
// profile and reads it back with another. That test needs the application object and its registry
// key in place before any list reads or writes.
std::vector<std::wstring> Names(CRecentFileList& list)
{
    std::vector<std::wstring> out;
    for (int i = 0; i < list.GetSize(); ++i)
        out.push_back(std::wstring(list[i]));
    return out;
}

TEST(RecentFiles, NewestFirstWithoutDuplicatesUpToTheSize)
{
    // The last argument is the number of slots, here 3, and GetSize reports it even while some
    // slots are empty.
    CRecentFileList list(0xE110, L"Recent File List", L"File%d", 3);
    list.Add(L"/a/one.zare");
    list.Add(L"/a/two.zare");
    list.Add(L"/a/three.zare");
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"/a/three.zare", L"/a/two.zare", L"/a/one.zare"}));
    // The same file, letter case aside, moves to the top instead of being listed twice.
    list.Add(L"/A/TWO.zare");
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"/A/TWO.zare", L"/a/three.zare", L"/a/one.zare"}));
    list.Add(L"/a/four.zare");
    // With three slots taken, the fourth path pushes out the oldest, one.zare.
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"/a/four.zare", L"/A/TWO.zare", L"/a/three.zare"}));
    list.Remove(0);
    // Removal moves the later entries up and leaves an empty string in the last slot.
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"/A/TWO.zare", L"/a/three.zare", L""}));
    list.Add(L"");
    EXPECT_EQ(list[0], CString(L"/A/TWO.zare")) << "an empty path is not listed";
}

TEST(RecentFiles, DisplayNamesAreShortened)
{
    // The fifth argument limits the length of a display name: the 43-character algebra path is cut
    // to "/home/.../week-one.zare", which at 23 characters fits in 24.
    CRecentFileList list(0xE110, L"Recent File List", L"File%d", 4, 24);
    list.Add(L"/home/teacher/puzzles/algebra/week-one.zare");
    list.Add(L"/tmp/a.zare");
    struct Case
    {
        int index;
        const wchar_t* curDir;
        const wchar_t* expected;
    };
    std::vector<Case> cases = {
        {0, nullptr, L"/tmp/a.zare"},
        {0, L"/tmp/", L"a.zare"},
        {1, nullptr, L"/home/.../week-one.zare"},
        {1, L"/home/teacher/puzzles/algebra/", L"week-one.zare"},
    };
    for (const auto& c : cases) {
        CString name;
        ASSERT_TRUE(list.GetDisplayName(name, c.index, c.curDir,
                                        c.curDir ? static_cast<int>(std::wcslen(c.curDir)) : 0));
        EXPECT_EQ(std::wstring(name), c.expected);
    }
    CString none;
    // Index 2 lies within the four slots but holds no path, so there is no name to give.
    EXPECT_FALSE(list.GetDisplayName(none, 2, nullptr, 0));
}

TEST(RecentFiles, TheListOutlivesTheRun)
{
    ScopedSettingsFolders folders;
    CWinApp app(L"Quiz");
    app.SetRegistryKey(L"Company");
    {
        CRecentFileList first(0xE110, L"Recent File List", L"File%d", 4);
        first.ReadList();
        EXPECT_TRUE(first[0].IsEmpty());
        first.Add(L"/a/one.zare");
        first.Add(L"/a/two.qjsw");
        first.WriteList();
    }
    CRecentFileList second(0xE110, L"Recent File List", L"File%d", 4);
    second.ReadList();
    EXPECT_EQ(Names(second), (std::vector<std::wstring>{L"/a/two.qjsw", L"/a/one.zare", L"", L""}));
    EXPECT_EQ(app.GetProfileString(L"Recent File List", L"File1"), CString(L"/a/two.qjsw"));
    // An empty slot leaves no value in the profile, so the caller's default comes back.
    EXPECT_EQ(app.GetProfileString(L"Recent File List", L"File3", L"none"), CString(L"none"));
}

} // namespace
