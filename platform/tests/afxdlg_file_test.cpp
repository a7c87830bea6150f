// The framework's file dialog over the desktop's own: what it asks the desktop for (title, filters,
// folder, default extension), what comes back into the record and the object, the checks before a path
// is taken; answered by script, and once through the desktop's dialog itself.
#include "afxdlg_fixture.h"

#include <afx/CFileDialog.h>

#include <platform/commdlg.h>
#include <platform/paths.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace platform::testing;
namespace fs = std::filesystem;

namespace {

// Copies the text into a string of its own, so the checks below compare by content and can be set
// against wide literals and paths.
std::wstring W(const CString& s)
{
    return std::wstring(s.View());
}

// The pairs of a filter list up to its empty part, each part ended by '|' for comparison.
std::wstring ListText(LPCWSTR list)
{
    // The list is a run of zero-ended parts closed by an empty one, so a zero at p ends the loop
    // and wcslen + 1 steps over a part with its terminator. "Text\0*.txt\0\0" gives "Text|*.txt|";
    // a null list gives an empty string.
    std::wstring text;
    for (LPCWSTR p = list; p && *p; p += std::wcslen(p) + 1)
        text += std::wstring(p) + L"|";
    return text;
}

// Gives a test a folder of its own holding one file, existing.txt, and puts the process's current
// directory back afterwards. The scripted answers name paths in that folder through In(), so the
// checks on existing and missing files know what is there.
class FileDialogTest : public FrameworkDialogTest
{
protected:
    void SetUp() override
    {
        FrameworkDialogTest::SetUp();
        // The current directory belongs to the whole process, and a dialog run without
        // OFN_NOCHANGEDIR moves it.
        savedDirectory = fs::current_path();
        // The process id and the test's name keep test programs running side by side out of each
        // other's folders.
        folder =
            fs::temp_directory_path() / ("quiltra-afxdlg-file-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an earlier run is cleared first;
        // a missing one is no error here.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the test body starts.
        std::ofstream(folder / "existing.txt") << "there";
    }
    void TearDown() override
    {
        // Must come before the removal: the current directory may be the folder itself, and later
        // calls to current_path() would fail in a directory that is gone.
        fs::current_path(savedDirectory);
        // With an error code a failed removal is not thrown out of the teardown, and the base
        // class still gets its turn.
        std::error_code ec;
        fs::remove_all(folder, ec);
        FrameworkDialogTest::TearDown();
    }
    // Only builds the path; nothing is created, so "nowhere/new.txt" names a folder that does not
    // exist.
    std::wstring In(const char* name) const { return platform::WidePath((folder / name).string()); }
    std::wstring Folder() const { return platform::WidePath(folder.string()); }

    fs::path folder;
    fs::path savedDirectory;
};

// Three pairs, chosen by a 1-based index. The tests rely on their differences: the first has one
// extension, the second has two patterns of which the first gives "md", and "*.*" in the third
// offers no extension to add.
const wchar_t kFilter[] = L"Text (*.txt)|*.txt|Markdown|*.md;*.markdown|All Files (*.*)|*.*||";

TEST_F(FileDialogTest, TheFilterStringBecomesThePlatformsList)
{
    struct Case
    {
        const wchar_t* filter;
        const wchar_t* list; // parts ended by '|'
        // Two parts make a pair: the four parts of the first row are 2 filters in the request.
        size_t pairs;
    } cases[] = {
        {L"Text (*.txt)|*.txt|All (*.*)|*.*||", L"Text (*.txt)|*.txt|All (*.*)|*.*|", 2},
        {L"Text|*.txt", L"Text|*.txt|", 1}, // without the closing bars
        {L"Pictures (*.wmf,*.emf)|*.wmf;*.emf||", L"Pictures (*.wmf,*.emf)|*.wmf;*.emf|", 1},
        {L"", L"", 0},
    };
    for (const Case& c : cases) {
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, c.filter);
        // The list is built by the constructor, before the dialog runs. An empty filter string
        // still gives a list, one that ends at once, while the dialog made without a filter
        // further down has a null pointer.
        ASSERT_NE(dlg.m_ofn.lpstrFilter, nullptr);
        EXPECT_EQ(ListText(dlg.m_ofn.lpstrFilter), c.list);
        FileDialogRequest seen;
        // The script has to be queued before DoModal, which calls it in place of a shown dialog.
        // The default-made answer counts as a cancel.
        AnswerNextFileDialog([&](const FileDialogRequest& r) {
            seen = r;
            return FileDialogAnswer{};
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(seen.filters.size(), c.pairs);
    }
    CFileDialog none(TRUE);
    EXPECT_EQ(none.m_ofn.lpstrFilter, nullptr);
    EXPECT_EQ(none.m_ofn.lStructSize, sizeof(OPENFILENAME));
    EXPECT_EQ(none.m_ofn.nMaxFile, static_cast<DWORD>(MAX_PATH));
    EXPECT_EQ(none.m_ofn.Flags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER));
}

TEST_F(FileDialogTest, TheDesktopIsAskedForTitleFiltersFolderAndExtension)
{
    struct Case
    {
        const char* what;
        BOOL open;
        // Null leaves the wording to the framework: "Open" for an open, "Store As" for a save.
        const wchar_t* title;
        DWORD filterIndex;
        // A path here wins over initialDir: "/home/ada/puzzle.txt" with "/var" asks for the folder
        // "/home/ada" and the name "puzzle.txt". Backslashes reach the desktop as slashes, so
        // "C:\puzzles\a.txt" gives "C:/puzzles".
        const wchar_t* file;
        const wchar_t* initialDir;
        const wchar_t* seenTitle;
        // Counted from 1. With three filters both 0 (none set) and 9 (beyond the list) arrive as
        // 1.
        int seenIndex;
        const wchar_t* seenFolder;
        const wchar_t* seenName;
        // In a save the filter's first pattern goes before the default: "txt" with filter 2 asks
        // for "md", while filter 3, "*.*", leaves "txt".
        const wchar_t* seenExtension;
    } cases[] = {
        {"the framework's title", TRUE, nullptr, 0, nullptr, L"/tmp", L"Open", 1, L"/tmp", L"", L"txt"},
        {"the program's wording of it", FALSE, nullptr, 2, L"notes", L"/var", L"Store As", 2, L"/var",
         L"notes", L"md"},
        {"its own title, and a path for the file", FALSE, L"Export", 3, L"/home/ada/puzzle.txt", L"/var",
         L"Export", 3, L"/home/ada", L"puzzle.txt", L"txt"},
        {"an index beyond the filters", TRUE, nullptr, 9, L"C:\\puzzles\\a.txt", nullptr, L"Open", 1,
         L"C:/puzzles", L"a.txt", L"txt"},
    };
    for (const Case& c : cases) {
        CFileDialog dlg(c.open, L"txt", c.file, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, &mainWnd);
        dlg.m_ofn.lpstrTitle = c.title;
        dlg.m_ofn.nFilterIndex = c.filterIndex;
        dlg.m_ofn.lpstrInitialDir = c.initialDir;
        FileDialogRequest seen;
        // Starts as true, so the check below also fails if the script was not called.
        bool ownerEnabled = true;
        AnswerNextFileDialog([&](const FileDialogRequest& r) {
            seen = r;
            // Has to be read inside the script, as the owner is enabled again by the time DoModal
            // returns.
            ownerEnabled = IsWindowEnabled(owner) != 0;
            return FileDialogAnswer{};
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.what;
        EXPECT_EQ(seen.save, !c.open) << c.what;
        EXPECT_EQ(seen.title, c.seenTitle) << c.what;
        EXPECT_EQ(seen.filterIndex, c.seenIndex) << c.what;
        EXPECT_EQ(seen.initialFolder, c.seenFolder) << c.what;
        EXPECT_EQ(seen.initialName, c.seenName) << c.what;
        EXPECT_EQ(seen.defaultExtension, c.seenExtension) << c.what;
        // OFN_EXPLORER was not passed in; the framework adds it to the caller's flags.
        EXPECT_EQ(seen.flags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER))
            << c.what;
        EXPECT_EQ(seen.owner, owner) << c.what;
        EXPECT_FALSE(ownerEnabled) << c.what << ": the owner is disabled while the dialog runs";
        EXPECT_TRUE(IsWindowEnabled(owner)) << c.what;
        // Compares the pointers, not the text. For the rows without a title it must be null again,
        // so the framework's own wording may not stay behind in the record.
        EXPECT_EQ(dlg.m_ofn.lpstrTitle, c.title) << c.what << ": the record keeps the caller's title";
        // Stops the test here on a wrong count, since the next check indexes the list.
        ASSERT_EQ(seen.filters.size(), 3u);
        EXPECT_EQ(seen.filters[1],
                  std::make_pair(std::wstring(L"Markdown"), std::wstring(L"*.md;*.markdown")));
    }
}

TEST_F(FileDialogTest, TheChosenPathAndFilterComeBackWithTheirParts)
{
    struct Case
    {
        FileDialogAnswer answer;
        // Null stands for the answer's path unchanged.
        const wchar_t* path;
        DWORD filterIndex;
        // The extension starts after the last dot and the title is what stands before it:
        // "report.tar.gz" splits into "report.tar" and "gz". A null folder stands for the test's
        // own.
        const wchar_t *name, *ext, *title, *folder;
    } cases[] = {
        {{true, In("report.md"), 2}, nullptr, 2, L"report.md", L"md", L"report", nullptr},
        {{true, In("report.tar.gz"), 0}, nullptr, 1, L"report.tar.gz", L"gz", L"report.tar", nullptr},
        {{true, L"/notes.txt", 3}, L"/notes.txt", 3, L"notes.txt", L"txt", L"notes", L"/"},
        {{true, In("dot."), 1}, nullptr, 1, L"dot.", L"", L"dot", nullptr},
    };
    for (const Case& c : cases) {
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, kFilter);
        AnswerNextFileDialog([&](const FileDialogRequest&) { return c.answer; });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        std::wstring path = c.path ? c.path : c.answer.path;
        EXPECT_EQ(W(dlg.GetPathName()), path);
        EXPECT_EQ(dlg.m_ofn.nFilterIndex, c.filterIndex) << "1-based; no choice keeps the first";
        EXPECT_EQ(W(dlg.GetFileName()), c.name);
        EXPECT_EQ(W(dlg.GetFileExt()), c.ext);
        EXPECT_EQ(W(dlg.GetFileTitle()), c.title);
        // A file directly under the root has the folder "/", not an empty one.
        EXPECT_EQ(W(dlg.GetFolderPath()), c.folder ? std::wstring(c.folder) : Folder());
        // The offsets count characters in the full path: for "/notes.txt" the name starts at 1 and
        // the extension at 7.
        EXPECT_EQ(path.substr(dlg.m_ofn.nFileOffset), c.name);
        // Zero means no extension and must not be used as an offset, because substr(0) would give
        // the whole path.
        size_t ext = dlg.m_ofn.nFileExtension;
        EXPECT_EQ(ext == 0 ? std::wstring() : path.substr(ext), c.ext)
            << "0 for a name that ends with its dot";
        // The record's file title keeps the extension, unlike GetFileTitle(): "report.md" here,
        // "report" there.
        EXPECT_EQ(std::wstring(dlg.m_ofn.lpstrFileTitle), c.name);
    }
}

TEST_F(FileDialogTest, ANameWithoutExtensionTakesTheDefaultOne)
{
    struct Case
    {
        BOOL open;
        // Null and empty differ: null adds nothing even with "*.txt" chosen, while an empty one
        // still lets a save take the filter's, so "notes" with filter 2 becomes "notes.md". A
        // leading dot is dropped: ".txt" gives "notes.txt", not "notes..txt".
        const wchar_t* defExt;
        // Comes back with the answer and is not set in the record beforehand, so the filter chosen
        // in the dialog decides the extension.
        int filter;
        const char* typed;
        const char* taken;
        // Whether the path taken ends in something other than defExt: "notes.md" against "txt"
        // does, and so does "notes." with its empty extension. With a null defExt the flag stays
        // clear.
        bool different;
    } cases[] = {
        {FALSE, L"txt", 1, "notes", "notes.txt", false},
        {FALSE, L"txt", 2, "notes", "notes.md", true},   // a save takes the chosen filter's
        {FALSE, L"txt", 3, "notes", "notes.txt", false}, // unless its pattern has none
        {FALSE, L".txt", 3, "notes", "notes.txt", false},
        {FALSE, nullptr, 1, "notes", "notes", false}, // no default extension: nothing added
        {FALSE, L"", 2, "notes", "notes.md", true},
        {FALSE, L"", 3, "notes", "notes", false},
        {FALSE, L"txt", 1, "notes.log", "notes.log", true},
        {FALSE, L"txt", 1, "notes.", "notes.", true},
        {TRUE, L"txt", 2, "notes", "notes.txt", false}, // an open takes the default itself
    };
    for (const Case& c : cases) {
        CFileDialog dlg(c.open, c.defExt, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, kFilter);
        const std::string typed = c.typed;
        AnswerNextFileDialog([&](const FileDialogRequest&) {
            return FileDialogAnswer{true, In(c.typed), c.filter};
        });
        ASSERT_EQ(dlg.DoModal(), IDOK) << typed;
        EXPECT_EQ(W(dlg.GetPathName()), In(c.taken)) << typed << " with filter " << c.filter;
        EXPECT_EQ((dlg.m_ofn.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.different) << typed;
    }
}

TEST_F(FileDialogTest, ANameAloneIsTakenInTheFolderShownAndTheCurrentFolderFollowsUnlessAskedNot)
{
    for (DWORD noChange : {static_cast<DWORD>(0), static_cast<DWORD>(OFN_NOCHANGEDIR)}) {
        // The first pass leaves the process in the test's folder. Without this reset the second
        // would start there, and OFN_NOCHANGEDIR would seem to have been ignored.
        fs::current_path(savedDirectory);
        CFileDialog dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | noChange, kFilter);
        // The record holds only a pointer, so the string needs a name and must live until DoModal
        // is done.
        std::wstring folderText = Folder();
        dlg.m_ofn.lpstrInitialDir = folderText.c_str();
        AnswerNextFileDialog([](const FileDialogRequest&) {
            return FileDialogAnswer{true, L"fresh.txt", 0};
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(W(dlg.GetPathName()), In("fresh.txt"));
        // Asks whether both paths are the same directory on disk, so a temporary folder reached
        // through a link still matches.
        EXPECT_EQ(fs::equivalent(fs::current_path(), folder), noChange == 0);
    }
}

TEST_F(FileDialogTest, ReplacingAFileIsAskedOnlyWithTheFlag)
{
    struct Case
    {
        DWORD flags;
        std::optional<int> reply; // the question's answer; none: no question
        INT_PTR result;
        int asked; // how often the script was
    } cases[] = {
        {OFN_OVERWRITEPROMPT, IDYES, IDOK, 1},
        {OFN_OVERWRITEPROMPT, IDNO, IDCANCEL, 2}, // back in the dialog, where the user cancels
        {0, std::nullopt, IDOK, 1},
    };
    for (const Case& c : cases) {
        CFileDialog dlg(FALSE, L"txt", nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | c.flags, kFilter);
        int asked = 0;
        FileDialogRequest second;
        AnswerNextFileDialog([&](const FileDialogRequest& r) {
            // One script serves the dialog again when it comes back after a refusal. The first
            // answer is "existing" without its extension, so the question can arise only if the
            // check is made on the completed name, existing.txt.
            if (++asked == 2) {
                second = r;
                return FileDialogAnswer{};
            }
            return FileDialogAnswer{true, In("existing"), 1};
        });
        // Queued only where a question is expected; an answer left over would show up in
        // ScriptsPending().
        if (c.reply)
            AnswerNextMessageBox(*c.reply);
        // A "no" does not end the dialog by itself: IDCANCEL in the second row comes from the
        // cancel in the second round.
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(asked, c.asked);
        // Nothing queued is left, which proves that the question was put when a reply was given
        // for it.
        EXPECT_FALSE(ScriptsPending());
        if (asked == 2) {
            EXPECT_EQ(second.initialName, L"existing.txt") << "the dialog shows what the user had chosen";
            EXPECT_EQ(second.initialFolder, Folder());
        }
    }
}

TEST_F(FileDialogTest, TheFlagsCheckTheFileAndItsFolderBeforeTakingThem)
{
    struct Case
    {
        const char* what;
        BOOL open;
        DWORD flags;
        const char* first; // refused or questioned
        // IDOK acknowledges a plain refusal, IDYES or IDNO answers the offer to create the file,
        // and none means that no message box may appear.
        std::optional<int> reply;
        bool taken; // the first answer, else the second (existing.txt)
    } cases[] = {
        {"a file that must exist", TRUE, OFN_FILEMUSTEXIST, "missing.txt", IDOK, false},
        {"a folder that must exist", FALSE, OFN_PATHMUSTEXIST, "nowhere/new.txt", IDOK, false},
        {"a missing file may be created", TRUE, OFN_CREATEPROMPT, "missing.txt", IDYES, true},
        {"or not", TRUE, OFN_CREATEPROMPT, "missing.txt", IDNO, false},
        {"a missing file is fine without flags", TRUE, 0, "missing.txt", std::nullopt, true},
        {"a missing folder too", FALSE, 0, "nowhere/new.txt", std::nullopt, true},
    };
    for (const Case& c : cases) {
        CFileDialog dlg(c.open, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | c.flags, kFilter);
        int asked = 0;
        AnswerNextFileDialog([&](const FileDialogRequest&) {
            // The second answer, existing.txt, passes all the checks tried here, and without
            // OFN_OVERWRITEPROMPT a save does not ask about it either, so the dialog cannot go
            // round a third time.
            return FileDialogAnswer{true, In(++asked == 1 ? c.first : "existing.txt"), 1};
        });
        if (c.reply)
            AnswerNextMessageBox(*c.reply);
        // IDOK in the refused rows too: a refusal leads back to the dialog, where existing.txt is
        // then taken.
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.what;
        EXPECT_EQ(W(dlg.GetPathName()), In(c.taken ? c.first : "existing.txt")) << c.what;
        EXPECT_EQ(asked, c.taken ? 1 : 2) << c.what;
        EXPECT_FALSE(ScriptsPending()) << c.what;
    }
}

TEST_F(FileDialogTest, CancelOrAPathTooLongForTheBufferLeavesTheCallersBuffer)
{
    CFileDialog dlg(TRUE, nullptr, L"start.txt", OFN_HIDEREADONLY | OFN_NOCHANGEDIR, kFilter);
    AnswerNextFileDialog([](const FileDialogRequest&) { return FileDialogAnswer{}; });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "the user cancelled: no error";
    EXPECT_EQ(W(dlg.GetPathName()), L"start.txt");

    // The caller's own buffer, too short for the path chosen.
    wchar_t buffer[12] = L"start.txt";
    dlg.m_ofn.lpstrFile = buffer;
    // Counted in characters with the closing zero, so the longest path that fits has 11.
    dlg.m_ofn.nMaxFile = 12;
    std::wstring chosen = In("a-rather-long-name.txt");
    AnswerNextFileDialog([&](const FileDialogRequest&) { return FileDialogAnswer{true, chosen, 1}; });
    // The result is the same as for a cancel; only CommDlgExtendedError() tells the two apart.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // The first character is used as a number here, the path's length plus one for the closing
    // zero, and not as text.
    EXPECT_EQ(static_cast<size_t>(buffer[0]), chosen.size() + 1) << "the buffer holds the length it needs";

    // Exactly long enough.
    std::wstring exact = L"/abc/de.txt";
    // "/abc/de.txt" has 11 characters and fills the 12 with its zero. The folder need not exist,
    // as OFN_PATHMUSTEXIST is not set.
    AnswerNextFileDialog([&](const FileDialogRequest&) { return FileDialogAnswer{true, exact, 1}; });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(std::wstring(buffer), exact);
}

TEST_F(FileDialogTest, TheDesktopsOwnDialogRunsWhileTheWindowsBehindItPaint)
{
    struct
    {
        int ticks = 0;
        int paints = 0;
        // Both counts start equal, so the comparison at the end fails if the timer did not tick.
        int paintsAtFirstTick = -1;
        int paintsAtLastTick = -1;
        bool ownerEnabled = true;
        ShownDesktopDialog shown;
    } seen;
    // Has no extension, so the path returned also shows that the chosen filter's "md" is added.
    const std::wstring answer = In("from-the-desktop");
    // DoModal does not return until the dialog is answered, so the test acts from the owner's
    // messages, which are handled while the dialog is up. An empty result passes a message on to
    // its usual handling; 0 ends it here.
    seq().SetHandler(owner, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Only counted: the message falls through to the usual handling, which does the painting.
        if (m == WM_PAINT)
            ++seen.paints;
        if (m != WM_TIMER)
            return std::nullopt;
        // The work is spread over two ticks: the first looks at the dialog and makes the owner
        // need painting, the second notes whether a paint came in between and then answers. A
        // third tick means the dialog is still up, so it is cancelled to keep the test from
        // hanging.
        if (++seen.ticks == 1) {
            seen.shown = DescribeShownDesktopDialog();
            seen.ownerEnabled = IsWindowEnabled(owner) != 0;
            seen.paintsAtFirstTick = seen.paints;
            InvalidateRect(owner, nullptr, TRUE);
        } else if (seen.ticks == 2) {
            seen.paintsAtLastTick = seen.paints;
            EXPECT_TRUE(AnswerShownDesktopDialog(true, answer));
        } else {
            ADD_FAILURE() << "the dialog did not take the answer";
            AnswerShownDesktopDialog(false);
        }
        return 0;
    });
    // Has to be running before DoModal, since nothing after that call is reached until a tick has
    // answered the dialog.
    SetTimer(owner, 1, 20, nullptr);
    CFileDialog dlg(FALSE, L"txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, kFilter,
                    &mainWnd);
    std::wstring folderText = Folder();
    dlg.m_ofn.lpstrInitialDir = folderText.c_str();
    dlg.m_ofn.nFilterIndex = 2;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    KillTimer(owner, 1);
    // The handler refers to this function's locals and must not outlive them.
    seq().SetHandler(owner, nullptr);

    ASSERT_TRUE(seen.shown.shown);
    EXPECT_TRUE(seen.shown.file);
    EXPECT_EQ(seen.shown.title, L"Store As");
    // The desktop's names show their patterns: "Markdown" gets them added in brackets, "Text
    // (*.txt)" is not given them twice, and "*.*" is shown as "*".
    EXPECT_EQ(seen.shown.filters,
              (std::vector<std::wstring>{L"Text (*.txt)", L"Markdown (*.md *.markdown)", L"All Files (*)"}));
    EXPECT_EQ(seen.shown.selectedFilter, L"Markdown (*.md *.markdown)");
    EXPECT_EQ(seen.shown.folder, Folder());
    EXPECT_EQ(seen.shown.defaultExtension, L"md");
    EXPECT_TRUE(seen.shown.asksBeforeReplacing);
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_GT(seen.paintsAtLastTick, seen.paintsAtFirstTick) << "the owner painted behind the dialog";
    EXPECT_EQ(W(dlg.GetPathName()), answer + L".md");
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
    EXPECT_TRUE(IsWindowEnabled(owner));

    // Cancelled the same way.
    int cancelTicks = 0;
    // The same dialog object runs a second time, now with a cancel on the first tick; a further
    // tick would mean it had not closed.
    seq().SetHandler(owner, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_TIMER)
            return std::nullopt;
        EXPECT_EQ(++cancelTicks, 1) << "the dialog stayed after Cancel";
        EXPECT_TRUE(AnswerShownDesktopDialog(false));
        return 0;
    });
    SetTimer(owner, 1, 20, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    KillTimer(owner, 1);
    seq().SetHandler(owner, nullptr);
}

} // namespace

namespace {

TEST_F(FileDialogTest, TheKeyboardGoesBackToWhereItWasWhenTheDialogCloses)
{
    HWND edit = CreateWindowEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, owner, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    // Both ways out are tried, since the focus has to return after a cancel as well as after a
    // choice.
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "taken" : "cancelled");
        SetFocus(edit);
        ASSERT_EQ(GetFocus(), edit);
        // Starts as the edit, so the check that the focus had gone also fails if the script did
        // not run.
        HWND focusMeanwhile = edit;
        AnswerNextFileDialog([&](const FileDialogRequest&) {
            focusMeanwhile = GetFocus();
            return FileDialogAnswer{ok, In("kept.txt"), 0};
        });
        CFileDialog dlg(FALSE, L"txt", nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, kFilter, &mainWnd);
        EXPECT_EQ(dlg.DoModal(), ok ? IDOK : IDCANCEL);
        // Disabling the owner took the focus away while the dialog was up.
        EXPECT_NE(focusMeanwhile, edit);
        EXPECT_EQ(GetFocus(), edit);
    }
    DestroyWindow(edit);
}

TEST_F(FileDialogTest, ACtrlThatOpenedTheDialogIsUpWhenItCloses)
{
    // Ctrl+O: Ctrl goes down here and comes up while the dialog has the keyboard.
    SetFocus(owner);
    KeyDown(VK_CONTROL, L"", MK_CONTROL);
    PumpUntilIdle();
    // Makes sure Ctrl is really down first; otherwise the checks at the end would pass without
    // showing anything.
    ASSERT_TRUE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
    // No key-up is sent to the framework's windows, as when another window has the keyboard, so
    // closing the dialog has to bring the key state up to date.
    AnswerNextFileDialog([&](const FileDialogRequest&) { return FileDialogAnswer{false, L"", 0}; });
    CFileDialog dlg(TRUE, L"txt", nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, kFilter, &mainWnd);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Lets whatever was queued at closing be handled before the state is read.
    PumpUntilIdle();
    EXPECT_FALSE(GetAsyncKeyState(VK_CONTROL) & 0x8000) << "the next keys are text, not shortcuts";
    // GetKeyState follows the messages the thread has taken, GetAsyncKeyState the key itself, so
    // both are checked; 0x8000 is the bit for "down".
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
}

} // namespace
