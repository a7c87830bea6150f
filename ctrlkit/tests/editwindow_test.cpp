// The text edit window: creation and the shared key table, typing, undo and redo across the snapshot
// timer, cut, copy, paste and the modified flag, the serialised form, and printing into a PDF file with
// and without word wrap (pages read back), including rectangles that hold nothing.

#include "support/CtrlkitStarted.h"
#include "support/PrintingPdf.h"
#include "support/WaitFor.h"
#include "windowshot.h"

#include "../controls/CCLEditDocument.h"

#include <ctrlkit/CCLEditWindow.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/CUndoRedo.h>
#include <ctrlkit/ctrlkitres.h>

#include <afx/CArchive.h>
#include <afx/CDC.h>
#include <afx/CException.h>
#include <afx/CFrameWnd.h>
#include <afx/CMemFile.h>
#include <afx/CPrintInfo.h>
#include <afx/afxres.h>
#include <afx/afxwin.h>

#include <platform/clipboard.h>
#include <platform/dialogtesting.h>
#include <platform/gdidc.h>
#include <platform/printing.h>
#include <platform/system.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::testing::PumpFor;
using platform::testing::PumpUntilIdle;

// Drops each character that isspace accepts, so text read back from a PDF can be compared without
// its row breaks. The cast matters because isspace is undefined for negative values, which bytes
// above 0x7F become where char is signed.
std::string WithoutSpace(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

// Reaches the document and the protected parts.
class TestEditWindow : public CCLEditWindow
{
public:
    CCLEditDocument* Doc() const { return GetDocument(); }
    // Null when GetDocument is null. The tests dereference the result directly, so they call it
    // only on a window that MakeEdit has created.
    CUndoRedo* Undo() const { return GetDocument() ? GetDocument()->GetUndo() : nullptr; }
};

// Records what a command-UI update asks for.
class RecordingCmdUI : public CCmdUI
{
public:
    explicit RecordingCmdUI(UINT id) { m_nID = id; }
    // The base is not called, so the request is noted and no menu or control is touched.
    void Enable(BOOL bOn) override { enabled = bOn; }
    // Three states: -1 until something calls Enable, then the value passed. A check for FALSE
    // therefore also fails when a handler ran but left the state alone.
    int enabled = -1;
};

// Gives each test a frame window, one focused edit window inside it and a temporary folder for the
// PDF files. The helpers act on m_edit; MakeEdit adds further windows beside it.
class EditWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        // A writable array is needed because mkdtemp replaces the six X characters in place.
        char pattern[] = "/tmp/quiltra-edit-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // Held by a raw pointer and not deleted here, because an MFC frame window deletes its own
        // object when its window is destroyed.
        m_frame = new CFrameWnd;
        // This is the client size. AdjustWindowRectEx grows it outwards, which makes left and top
        // negative.
        CRect rect(0, 0, 420, 300);
        ::AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CLIENTEDGE);
        // Moves the outer corner to 30, 30 whatever the border widths are: with left at -8 the
        // shift is 38, and left ends at 30.
        rect.OffsetRect(30 - rect.left, 30 - rect.top);
        ASSERT_TRUE(m_frame->Create(nullptr, L"Text", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
        // The handle is kept apart from m_frame, since the frame object may already be gone when
        // TearDown asks whether the window still exists.
        m_hFrame = m_frame->m_hWnd;
        ::SetActiveWindow(m_hFrame);
        m_edit = MakeEdit();
        ASSERT_NE(m_edit, nullptr);
        // Typed keys go to the window with the focus, so the typing tests depend on this.
        m_edit->SetFocus();
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The edit objects go first, while their parent window still exists. TearDown also runs
        // after a failed SetUp, which is why the frame handle is tested before it is destroyed.
        m_edits.clear();
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        PumpUntilIdle();
        // With an error code the removal reports failure through it instead of throwing out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // Returns null when creation fails, and otherwise a pointer to an object that m_edits owns.
    // The pointer stays good when the vector grows, because only the unique_ptr is moved.
    TestEditWindow* MakeEdit()
    {
        auto edit = std::make_unique<TestEditWindow>();
        if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 420, 300), m_frame, 300))
            return nullptr;
        m_edits.push_back(std::move(edit));
        return m_edits.back().get();
    }
    // Sends the update request straight to the edit window, so no menu is needed. A command the
    // window does not handle fails the expectation; the result is -1 if the handler never called
    // Enable.
    int Update(UINT id)
    {
        RecordingCmdUI ui(id);
        EXPECT_TRUE(m_edit->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr));
        return ui.enabled;
    }
    // A message loop as the program's: the window sees each message first.
    void PumpThroughTheWindow()
    {
        // Accelerator keys are taken in PreTranslateMessage, so a loop that only dispatches would
        // deliver them as plain keys. A TRUE result means the message is used up and must not be
        // dispatched as well.
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == m_edit->m_hWnd && m_edit->PreTranslateMessage(&msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        PumpUntilIdle();
    }
    // The id alone in wParam and a zero lParam make this look like a menu command. It is sent, not
    // posted, so its effect can be checked on the next line.
    void Command(UINT id) { m_edit->SendMessage(WM_COMMAND, id); }
    CString Text()
    {
        CString text;
        m_edit->GetWindowText(text);
        return text;
    }
    // The print loop of a program: pages until the window says there are no more.
    std::filesystem::path Print(const char* name, int* pages = nullptr)
    {
        const std::filesystem::path path = m_folder / name;
        // The third argument names the output, so the finished job can be read back from the
        // returned path.
        HDC hdc = ::CreateDC(nullptr, L"PDF", path.wstring().c_str(), nullptr);
        EXPECT_NE(hdc, nullptr);
        CDC dc;
        dc.Attach(hdc);
        EXPECT_GT(dc.StartDoc(L"edit"), 0);
        CPrintInfo info;
        m_edit->OnBeginPrinting(&dc, &info);
        int printed = 0;
        // The bound stops a job that would never end: at most 199 pages are printed, and the test
        // then fails on the count instead of hanging.
        for (UINT page = 1; page < 200; ++page) {
            info.m_nCurPage = page;
            // The window decides here whether the page exists. The flag is read before StartPage,
            // so a refused page leaves no blank sheet in the PDF.
            m_edit->OnPrepareDC(&dc, &info);
            if (!info.m_bContinuePrinting)
                break;
            ::StartPage(hdc);
            // Filled in device pixels and then turned into logical units. This comes after
            // OnPrepareDC, which may change the mapping that DPtoLP uses.
            info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
            dc.DPtoLP(&info.m_rectDraw);
            m_edit->OnPrint(&dc, &info);
            ::EndPage(hdc);
            ++printed;
            // Tested after printing, so the last page of the range is still printed: with a
            // maximum of 1, page 1 goes out and the loop then ends.
            if (page >= info.GetMaxPage())
                break;
        }
        m_edit->OnEndPrinting(&dc, &info);
        ::EndDoc(hdc);
        // The CDC lets go of the handle before DeleteDC, otherwise its destructor would delete the
        // same handle again.
        dc.Detach();
        ::DeleteDC(hdc);
        if (pages)
            *pages = printed;
        return path;
    }

    std::filesystem::path m_folder;
    CFrameWnd* m_frame = nullptr;
    HWND m_hFrame = nullptr;
    // Points at the first object in m_edits, which owns it.
    TestEditWindow* m_edit = nullptr;
    std::vector<std::unique_ptr<TestEditWindow>> m_edits;
};

TEST_F(EditWindowTest, CreationGivesStylesFontMarginsAndTheSharedKeys)
{
    // Starts from WS_CHILD alone, so the style bits found below were added by PreCreateWindow and
    // not by the flags MakeEdit passes.
    CREATESTRUCT cs = {};
    cs.style = WS_CHILD;
    ASSERT_TRUE(m_edit->PreCreateWindow(cs));
    const DWORD style = cs.style;
    for (DWORD bit :
         {static_cast<DWORD>(WS_VSCROLL), static_cast<DWORD>(WS_HSCROLL), static_cast<DWORD>(ES_MULTILINE),
          static_cast<DWORD>(ES_AUTOVSCROLL), static_cast<DWORD>(ES_AUTOHSCROLL)})
        EXPECT_TRUE(style & bit) << std::hex << bit;
    // Compares handles, so the window must use the very font object held in ctrlkitData and not an
    // equal copy.
    EXPECT_EQ(reinterpret_cast<HFONT>(m_edit->SendMessage(WM_GETFONT)),
              reinterpret_cast<HFONT>(ctrlkitData.fontVerdana.GetSafeHandle()));
    // Left margin in the low word and right margin in the high word, five pixels each.
    EXPECT_EQ(m_edit->GetMargins(), static_cast<DWORD>(MAKELONG(5, 5)));
    EXPECT_EQ(m_edit->GetLimitText(), 0x7FFFFFFEu);
    ASSERT_NE(m_edit->Doc(), nullptr);
    EXPECT_EQ(m_edit->Doc()->m_pWindow, m_edit);
    EXPECT_EQ(m_edit->Undo()->GetUndoLevels(), 1024);

    // Two windows share one table; it goes with the last of them.
    EXPECT_EQ(CCLEditWindow::GetAccelUsers(), 1);
    const HACCEL table = CCLEditWindow::GetAccelTable();
    ASSERT_NE(table, nullptr);
    TestEditWindow* pSecond = MakeEdit();
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(CCLEditWindow::GetAccelUsers(), 2);
    EXPECT_EQ(CCLEditWindow::GetAccelTable(), table);
    // Only the window goes; the C++ object stays in m_edits until TearDown. The count follows
    // windows, not objects: 1 from SetUp, 2 with the second, then 1 and 0 as they are destroyed.
    m_edit->DestroyWindow();
    EXPECT_EQ(CCLEditWindow::GetAccelUsers(), 1);
    EXPECT_EQ(CCLEditWindow::GetAccelTable(), table);
    pSecond->DestroyWindow();
    EXPECT_EQ(CCLEditWindow::GetAccelUsers(), 0);
    EXPECT_EQ(CCLEditWindow::GetAccelTable(), nullptr);

    // A window whose creation never counted does not take a count away.
    TestEditWindow never;
    EXPECT_EQ(CCLEditWindow::GetAccelUsers(), 0);
}

// The conversion is static, so no fixture or window is needed. Each case goes both ways on the
// same string: "a\nb\n" grows from four characters to six with TRUE and shrinks back to four with
// FALSE.
TEST(EditWindowText, MofidyCaretReturnTurnsLineFeedsBothWays)
{
    const struct
    {
        const wchar_t *plain, *edit;
    } cases[] = {
        {L"a\nb\n", L"a\r\nb\r\n"},
        {L"", L""},
        {L"\n\n", L"\r\n\r\n"},
        {L"no breaks", L"no breaks"},
    };
    for (const auto& c : cases) {
        CString text = c.plain;
        CCLEditWindow::MofidyCaretReturn(text, TRUE);
        EXPECT_EQ(text, CString(c.edit));
        CCLEditWindow::MofidyCaretReturn(text, FALSE);
        EXPECT_EQ(text, CString(c.plain));
    }
    // Checked one way only, since turning it back would give "a\nb\nc" and not this mixed input.
    CString mixed = L"a\r\nb\nc";
    CCLEditWindow::MofidyCaretReturn(mixed, TRUE);
    EXPECT_EQ(mixed, CString(L"a\r\nb\r\nc")) << "existing pairs are not doubled";
}

TEST_F(EditWindowTest, TypingUndoAndRedoAcrossTheSnapshotTimer)
{
    // From here the undo object holds the starting text as its first state. A count of 1 therefore
    // means there is nothing to undo, and 2 means there is one step.
    ASSERT_TRUE(m_edit->InitCheck());
    EXPECT_EQ(Update(ID_EDIT_UNDO), FALSE);
    platform::testing::TypeText(L"abc");
    PumpUntilIdle();
    EXPECT_EQ(Text(), CString(L"abc"));
    EXPECT_TRUE(m_edit->IsModified());
    // One step for the burst of keys, one second after the last.
    ASSERT_TRUE(WaitFor([&] { return m_edit->Undo()->GetUndoCount() == 2; }));
    EXPECT_EQ(Update(ID_EDIT_UNDO), TRUE);
    EXPECT_EQ(Update(ID_EDIT_REDO), FALSE);

    // Cleared so that the TRUE expected after the undo can come only from the undo itself.
    m_edit->SetModified(FALSE);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), CString(L""));
    EXPECT_TRUE(m_edit->IsModified()) << "undo changes the document";
    EXPECT_EQ(Update(ID_EDIT_REDO), TRUE);

    // The text that undo put back is no new edit: redo survives the snapshot timer.
    PumpFor(1600);
    // The wait is longer than the one-second delay. A snapshot started by the undo would have run
    // by now, and the single redo state and the count of 1 show that none was taken.
    EXPECT_EQ(m_edit->Undo()->GetRedoCount(), 1);
    EXPECT_EQ(m_edit->Undo()->GetUndoCount(), 1);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(Text(), CString(L"abc"));
    PumpFor(1200);
    EXPECT_EQ(m_edit->Undo()->GetUndoCount(), 2);
    EXPECT_EQ(m_edit->Undo()->GetRedoCount(), 0);

    // The editing keys come from the shared table.
    platform::testing::KeyPress('A', L"", MK_CONTROL);
    // The key must pass through PreTranslateMessage to be matched with the table, which an
    // ordinary pump would not do here.
    PumpThroughTheWindow();
    int start = -1, end = -1;
    m_edit->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3) << "Ctrl+A selects all";
    // The caret stands between "a" and "b", so Delete takes the "b".
    m_edit->SetSel(1, 1);
    platform::testing::KeyPress(VK_DELETE);
    PumpThroughTheWindow();
    EXPECT_EQ(Text(), CString(L"ac")) << "Delete goes through its command";
}

TEST_F(EditWindowTest, CutCopyPasteAndTheModifiedFlag)
{
    m_edit->SetWindowText(L"hello world");
    // Text and flag are set before InitCheck, so "hello world" is the starting state and the undo
    // count below stays at 1 until something is edited.
    m_edit->SetModified(FALSE);
    ASSERT_TRUE(m_edit->InitCheck());
    m_edit->SetSel(0, 0);
    EXPECT_EQ(Update(ID_EDIT_COPY), FALSE) << "nothing selected";
    EXPECT_EQ(Update(ID_EDIT_CUT), FALSE);
    // Both stay enabled without a selection. Delete then has the character after the caret to
    // remove, as the typing test shows.
    EXPECT_EQ(Update(ID_EDIT_SELECT_ALL), TRUE);
    EXPECT_EQ(Update(ID_CTRLKIT_EDIT_DELETE), TRUE);

    m_edit->SetSel(0, 5);
    EXPECT_EQ(Update(ID_EDIT_COPY), TRUE);
    Command(ID_EDIT_COPY);
    EXPECT_FALSE(m_edit->IsModified()) << "copy changes nothing";
    // Longer than the snapshot delay, so a timer started by the copy would already have raised the
    // count.
    PumpFor(1200);
    EXPECT_EQ(m_edit->Undo()->GetUndoCount(), 1) << "and schedules no snapshot";
    EXPECT_EQ(Update(ID_EDIT_PASTE), TRUE) << "the clipboard offers text";

    // Selects " world" with its leading space. Pasted at the front it gives " worldhello", which
    // shows that the cut replaced the "hello" copied earlier; otherwise the text would be
    // "hellohello".
    m_edit->SetSel(5, 11);
    Command(ID_EDIT_CUT);
    EXPECT_EQ(Text(), CString(L"hello"));
    EXPECT_TRUE(m_edit->IsModified());
    m_edit->SetModified(FALSE);
    m_edit->SetSel(0, 0);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Text(), CString(L" worldhello"));
    EXPECT_TRUE(m_edit->IsModified());
    // At least 2, not exactly 2: the cut and the paste may fall into one snapshot or into two,
    // depending on how fast the test runs.
    ASSERT_TRUE(WaitFor([&] { return m_edit->Undo()->GetUndoCount() >= 2; }));

    if (::OpenClipboard(m_edit->m_hWnd)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    EXPECT_EQ(Update(ID_EDIT_PASTE), FALSE) << "an empty clipboard";
}

// Records the commands it receives.
class CommandOwner : public CWnd
{
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Noted before the base class handles it, so a command that has no handler is recorded
        // too. The low word of wParam carries the id.
        commands.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    std::vector<UINT> commands;
};

TEST_F(EditWindowTest, ContextMenuFromTheResourcesOrTheControlsOwn)
{
    CommandOwner owner;
    ASSERT_TRUE(
        owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    m_edit->SetContextMenuID(7001);
    m_edit->SetContextMenuOwner(&owner);
    EXPECT_TRUE(m_edit->IsContextMenuEnabled());
    bool shown = false;
    // Set up before the menu opens, because the message sent below does not return until the menu
    // is closed. The keys are queued from inside the open menu: Down picks an item and Return
    // chooses it.
    platform::testing::AnswerNextMenu([&](HWND) {
        shown = true;
        platform::testing::KeyPress(VK_DOWN);
        platform::testing::KeyPress(VK_RETURN, L"\r");
    });
    m_edit->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_edit->m_hWnd), MAKELPARAM(100, 100));
    PumpUntilIdle();
    EXPECT_TRUE(shown);
    EXPECT_EQ(owner.commands, std::vector<UINT>{7002}) << "the owner receives the menu's command";

    // A menu that does not load falls back to the control's own.
    m_edit->SetContextMenuID(7999);
    owner.commands.clear();
    // Reset, or the TRUE left by the first menu would hide a second one that never opened.
    shown = false;
    platform::testing::AnswerNextMenu([&](HWND) {
        shown = true;
        platform::testing::KeyPress(VK_ESCAPE);
    });
    m_edit->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_edit->m_hWnd), MAKELPARAM(100, 100));
    PumpUntilIdle();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(owner.commands.empty());
    owner.DestroyWindow();
}

TEST_F(EditWindowTest, SerialisedFormAndLoadingIsNoEdit)
{
    m_edit->SetWindowText(L"hi\r\nthere");
    m_edit->SetSel(1, 4);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        m_edit->Doc()->Serialize(ar);
        // Closing flushes the archive's buffer; until then the length and bytes of the memory file
        // may be incomplete.
        ar.Close();
    }
    // Read before Detach, which hands the buffer to the caller and leaves the file empty. The
    // buffer comes from malloc, hence the free below.
    const auto length = static_cast<size_t>(file.GetLength());
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + length);
    free(data);
    // A string header of four bytes ending in the length 9, nine characters of two bytes each,
    // then the selection 1 and 4 as 16-bit values, low byte first: 26 bytes in all.
    const std::vector<BYTE> expected = {0xFF, 0xFE, 0xFF, 9,   'h', 0,   'i', 0,   '\r', 0, '\n', 0, 't',
                                        0,    'h',  0,    'e', 0,   'r', 0,   'e', 0,    1, 0,    4, 0};
    EXPECT_EQ(bytes, expected);

    // Reading it back into a fresh window: the text and selection, not modified, nothing to undo.
    TestEditWindow* pOther = MakeEdit();
    ASSERT_TRUE(pOther->InitCheck());
    {
        // The file reads straight from the vector's memory and does not own it, so the vector has
        // to outlive both the file and the archive.
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        pOther->Doc()->Serialize(ar);
    }
    CString text;
    pOther->GetWindowText(text);
    EXPECT_EQ(text, CString(L"hi\r\nthere"));
    int start = 0, end = 0;
    pOther->GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    EXPECT_FALSE(pOther->IsModified());
    PumpFor(1300);
    // The wait outlasts the snapshot delay, so a count still at 1 shows that loading started no
    // timer.
    EXPECT_EQ(pOther->Undo()->GetUndoCount(), 1);

    // A selection past 65,535 characters stays at the largest value rather than wrap round.
    m_edit->SetWindowText(CString(L'x', 70000));
    // Both ends lie above 65,535, so both stored values are expected to be 0xFFFF. A wrapped
    // 66,000 would be stored as 464.
    m_edit->SetSel(66000, 70000);
    CMemFile big;
    {
        CArchive ar(&big, CArchive::store);
        m_edit->Doc()->Serialize(ar);
        ar.Close();
    }
    BYTE* p = big.Detach();
    // For 70,000 characters: 140,000 bytes of text, a long-string header of 1 + 2 + 1 + 2 + 4
    // bytes, and 4 bytes of selection, 140,014 in all. The four checked bytes are the last ones.
    const size_t n = 70000 * 2 + 1 + 2 + 1 + 2 + 4 + 4;
    EXPECT_EQ(p[n - 4], 0xFF);
    EXPECT_EQ(p[n - 3], 0xFF);
    EXPECT_EQ(p[n - 2], 0xFF);
    EXPECT_EQ(p[n - 1], 0xFF);
    free(p);
}

TEST_F(EditWindowTest, PrintingWithWrapBreaksAtWhiteSpaceAndCutsLongWordsHard)
{
    CString text;
    // Numbered words make each one unique, so both a missing and a misplaced word can be found.
    // There is no line break among them, so each row break comes from wrapping.
    for (int i = 0; i < 1500; ++i) {
        CString word;
        word.Format(L"word%04d ", i);
        text += word;
    }
    const CString longWord(L'Q', 300);
    text += longWord + L"\r\n\r\nend";
    m_edit->SetWindowText(text);
    // Printing wraps only without this style. The test of unwrapped lines leaves it on.
    m_edit->ModifyStyle(ES_AUTOHSCROLL, 0);
    int pages = 0;
    const auto path = Print("wrapped.pdf", &pages);
    ASSERT_GE(pages, 2) << "longer than a page";
    EXPECT_EQ(PdfPageCount(path), pages);
    // Runs only when the variable is set. It leaves an image of page 2 and a copy of the PDF for
    // looking at; nothing is asserted about either.
    if (const char* build = std::getenv("QUILTRA_BUILD_DIR")) {
        const auto shot = std::filesystem::path(build) / "screenshots" / "controls3" / "editwindow_print";
        std::filesystem::create_directories(shot.parent_path());
        RunTool("pdftoppm -r 40 -f 2 -l 2 -png -singlefile '" + path.string() + "' '" + shot.string() + "'");
        std::error_code ignored;
        std::filesystem::copy_file(path, shot.parent_path() / "editwindow_print.pdf",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
    std::string all;
    for (int page = 1; page <= pages; ++page)
        all += PdfText(path, page);
    // Every word whole and in order: rows break at white space.
    size_t at = 0;
    for (int i = 0; i < 1500; ++i) {
        char word[16];
        std::snprintf(word, sizeof word, "word%04d", i);
        const size_t found = all.find(word, at);
        ASSERT_NE(found, std::string::npos) << word;
        at = found;
    }
    // The long word fills rows of its own, cut where the row ends.
    const std::string compact = WithoutSpace(all);
    EXPECT_NE(compact.find(std::string(300, 'Q') + "end"), std::string::npos);
    EXPECT_EQ(all.find(std::string(300, 'Q')), std::string::npos) << "no row holds all of it";
    EXPECT_TRUE(m_edit->GetPageStarts().GetSize() == 0) << "emptied at the end of the job";
}

TEST_F(EditWindowTest, PrintingWithoutWrapKeepsOneRowPerLine)
{
    CString text;
    // Each line is far wider than the page, and the window keeps its ES_AUTOHSCROLL style, so the
    // extra dashes are expected to vanish rather than wrap.
    for (int i = 0; i < 150; ++i) {
        CString line;
        // Format takes variable arguments, so the string is passed as a plain pointer. The
        // temporary lives until the end of the call.
        line.Format(L"line %d %s\r\n", i, static_cast<const wchar_t*>(CString(L'-', 300)));
        text += line;
    }
    m_edit->SetWindowText(text);
    int pages = 0;
    const auto path = Print("lines.pdf", &pages);
    ASSERT_GE(pages, 2);
    const std::string first = PdfText(path, 1);
    EXPECT_NE(first.find("line 0 "), std::string::npos);
    EXPECT_EQ(first.find(std::string(300, '-')), std::string::npos) << "the rest of a long line is cut off";
    const std::string last = PdfText(path, pages);
    EXPECT_NE(last.find("line 149"), std::string::npos);
}

TEST_F(EditWindowTest, AskingForPageThreeFirstPaginatesTheEarlierPages)
{
    CString text;
    for (int i = 0; i < 600; ++i) {
        CString line;
        line.Format(L"row %d\r\n", i);
        text += line;
    }
    m_edit->SetWindowText(text);
    const auto path = m_folder / "third.pdf";
    HDC hdc = ::CreateDC(nullptr, L"PDF", path.wstring().c_str(), nullptr);
    ASSERT_NE(hdc, nullptr);
    CDC dc;
    dc.Attach(hdc);
    ASSERT_GT(dc.StartDoc(L"third"), 0);
    CPrintInfo info;
    m_edit->OnBeginPrinting(&dc, &info);
    // After the start of the job only the start of page 1 is known; later starts are found page by
    // page.
    ASSERT_EQ(m_edit->GetPageStarts().GetSize(), 1);
    info.m_nCurPage = 3;
    // An odd rectangle that serves as a marker. Working out pages 1 and 2 needs the page number
    // and draw rectangle of the same info object, and the caller's values have to be put back
    // afterwards.
    info.m_rectDraw.SetRect(1, 2, 3, 4);
    m_edit->OnPrepareDC(&dc, &info);
    EXPECT_TRUE(info.m_bContinuePrinting);
    ASSERT_GE(m_edit->GetPageStarts().GetSize(), 3);
    EXPECT_EQ(info.m_nCurPage, 3u) << "the current page comes back";
    EXPECT_EQ(info.m_rectDraw, CRect(1, 2, 3, 4)) << "and the draw rectangle";
    // A character position in the text. Entries count from 0 and pages from 1, so page 3 is entry
    // 2.
    const UINT third = m_edit->GetPageStarts()[2];
    EXPECT_GT(third, m_edit->GetPageStarts()[1]);
    ::StartPage(hdc);
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    dc.DPtoLP(&info.m_rectDraw);
    m_edit->OnPrint(&dc, &info);
    ::EndPage(hdc);
    // A page whose start is not known is refused.
    info.m_nCurPage = static_cast<UINT>(m_edit->GetPageStarts().GetSize()) + 1;
    bool refused = false;
    try {
        m_edit->OnPrint(&dc, &info);
    } catch (CInvalidArgException* e) {
        refused = true;
        // MFC exceptions are thrown by pointer, and the catcher must free them with Delete.
        e->Delete();
    }
    EXPECT_TRUE(refused);
    m_edit->OnEndPrinting(&dc, &info);
    ::EndDoc(hdc);
    dc.Detach();
    ::DeleteDC(hdc);
    ASSERT_EQ(PdfPageCount(path), 1);
    const std::string page = PdfText(path, 1);
    EXPECT_EQ(page.find("row 0\n"), std::string::npos) << "the earlier pages left no output";
    // The number of line feeds before a position is the number of the row that starts there: "row
    // 0\r\nrow 1\r\n" is 14 characters, so a page starting at 14 has two line feeds before it and
    // begins with "row 2". The newline in the search keeps "row 2" from matching "row 20".
    const int firstRow = static_cast<int>(std::count(text.GetString(), text.GetString() + third, L'\n'));
    EXPECT_NE(page.find("row " + std::to_string(firstRow) + "\n"), std::string::npos)
        << "page 3 starts there";
}

TEST_F(EditWindowTest, RectanglesThatHoldNothingEndThePages)
{
    m_edit->SetWindowText(L"abcdefghij klmnop");
    m_edit->ModifyStyle(ES_AUTOHSCROLL, 0);
    HDC hdc = ::CreateDC(nullptr, L"PDF", (m_folder / "narrow.pdf").wstring().c_str(), nullptr);
    ASSERT_NE(hdc, nullptr);
    CDC dc;
    dc.Attach(hdc);
    // A rectangle one pixel wide still takes a character a row.
    RECT narrow = {0, 0, 1, 100000};
    EXPECT_EQ(m_edit->PrintInsideRect(&dc, narrow, 0, 17), 17u);
    EXPECT_GT(narrow.bottom, 0);
    // A rectangle lower than a line takes nothing.
    RECT flat = {0, 0, 1000, 1};
    EXPECT_EQ(m_edit->PrintInsideRect(&dc, flat, 0, 17), 0u);
    EXPECT_EQ(flat.bottom, 0);

    // Margins beyond the page: no page makes progress, and the job ends rather than run on.
    m_edit->SetPrintingMargins(CRect(0, 5000, 0, 5000));
    dc.Detach();
    ::DeleteDC(hdc);
    // A job that never noticed the lack of progress would run to the 199-page bound in Print.
    int pages = 0;
    Print("margins.pdf", &pages);
    EXPECT_LE(pages, 1);
    EXPECT_EQ(m_edit->GetPrintingMargins(), CRect(0, 5000, 0, 5000)) << "the margins come back unchanged";
}

TEST_F(EditWindowTest, MarginsComeBackAfterAPrintJob)
{
    m_edit->SetWindowText(L"text");
    // Four different values, so a side that is swapped or scaled without being restored shows up.
    const CRect margins(7, 11, 13, 17);
    for (HFONT font : {reinterpret_cast<HFONT>(::GetStockObject(SYSTEM_FONT)),
                       reinterpret_cast<HFONT>(ctrlkitData.fontVerdana.GetSafeHandle())}) {
        m_edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
        m_edit->SetPrintingMargins(margins);
        int pages = 0;
        Print("margins.pdf", &pages);
        EXPECT_EQ(pages, 1);
        EXPECT_EQ(m_edit->GetPrintingMargins(), margins);
    }
    m_edit->SetWindowText(L"Shown on the screen\r\nwith a second line");
    PumpUntilIdle();
    EXPECT_FALSE(SaveWindowShot(m_edit->m_hWnd, "editwindow").empty());
}

} // namespace
