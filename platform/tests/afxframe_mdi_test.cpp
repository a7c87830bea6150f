// Documents in frames of the multiple-document interface: templates making documents, child frames and
// views; the command route from the active view to the main frame; the menu that follows the active
// child; closing with the save question; files opened by path, by the recent list and by a drop; status
// prompts while a menu item is pointed at; accelerators of the document type.

#include "data/afxframe/afxframe_ids.h"
#include "support/ScopedSettingsFolders.h"

#include <afx/CDocTemplate.h>
#include <afx/CMDIFrameWnd.h>
#include <afx/afxwin.h>
#include <platform/dialogtesting.h>
#include <platform/system.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using platform::testing::AnswerNextMessageBox;
using platform::testing::PumpUntilIdle;

namespace {

// Handlers append to this log in the order they run. Tests compare the whole vector, so a second
// handler that also ran, or a wrong order, fails as surely as a missing call. It outlives each
// test, so it must be cleared before a command is checked.
std::vector<std::string> g_routed;

// A command a program sends to the main frame whose number lies in the window list's range.
constexpr UINT kProgramCommandInWindowRange = 0xFF80;

// An entry is the target's name, a space and the command id in decimal: the view's entry for
// kProgramCommandInWindowRange (0xFF80) is "view 65408".
void Routed(const char* who, UINT nID)
{
    g_routed.push_back(std::string(who) + " " + std::to_string(nID));
}

// The document's whole content is one string. Its command range starts at the view's command, so a
// route that asked the document too early would show "doc" in the log instead of "view".
class PuzzleDoc : public CDocument
{
    // The template makes documents, child frames and views from their runtime classes, which needs
    // this macro and a constructor without arguments in each of them.
    DECLARE_DYNCREATE(PuzzleDoc)
public:
    CString m_text;
    // Saving and loading both pass through here and must handle the same fields in the same order.
    // The file tests rely on it: one document writes m_text, and another, opened by path or by a
    // drop, reads it back.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_text;
        else
            ar >> m_text;
    }
    // The framework calls this before a document is filled anew, so text from an earlier use does
    // not survive into a new or reloaded one.
    void DeleteContents() override { m_text.Empty(); }

protected:
    void OnCmd(UINT nID) { Routed("doc", nID); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PuzzleDoc, CDocument)
// clang-format off
BEGIN_MESSAGE_MAP(PuzzleDoc, CDocument)
    ON_COMMAND_RANGE(ID_FRAME_VIEW_CMD, ID_FRAME_DOC_CMD, OnCmd)
    ON_COMMAND_RANGE(ID_FRAME_MARK, ID_FRAME_MARK, OnCmd)
END_MESSAGE_MAP()
// clang-format on

class PuzzleView : public CView
{
    DECLARE_DYNCREATE(PuzzleView)
public:
    // CView leaves OnDraw pure virtual, so the view needs one to be creatable.
    void OnDraw(CDC* pDC) override
    {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(&rc, RGB(0, 128, 0));
    }

protected:
    // The map uses ranges of a single id because a range handler is passed the id, which a plain
    // ON_COMMAND handler is not. One function can then log every command of the view.
    void OnCmd(UINT nID) { Routed("view", nID); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PuzzleView, CView)
// clang-format off
BEGIN_MESSAGE_MAP(PuzzleView, CView)
    ON_COMMAND_RANGE(ID_FRAME_VIEW_CMD, ID_FRAME_VIEW_CMD, OnCmd)
    ON_COMMAND_RANGE(kProgramCommandInWindowRange, kProgramCommandInWindowRange, OnCmd)
END_MESSAGE_MAP()
// clang-format on

class PuzzleChild : public CMDIChildWnd
{
    DECLARE_DYNCREATE(PuzzleChild)
protected:
    // The child frame also maps the view's command, so its name appears there only if the view did
    // not take the command first.
    void OnCmd(UINT nID) { Routed("child", nID); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PuzzleChild, CMDIChildWnd)
// clang-format off
BEGIN_MESSAGE_MAP(PuzzleChild, CMDIChildWnd)
    ON_COMMAND_RANGE(ID_FRAME_VIEW_CMD, ID_FRAME_CHILD_CMD, OnCmd)
END_MESSAGE_MAP()
// clang-format on

class MainFrame : public CMDIFrameWnd
{
    DECLARE_DYNCREATE(MainFrame)
protected:
    void OnCmd(UINT nID) { Routed("main", nID); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(MainFrame, CMDIFrameWnd)
// clang-format off
BEGIN_MESSAGE_MAP(MainFrame, CMDIFrameWnd)
    ON_COMMAND_RANGE(ID_FRAME_VIEW_CMD, ID_FRAME_MAIN_CMD, OnCmd)
END_MESSAGE_MAP()
// clang-format on

// A drop-down button's notification from a bar of the main frame (the toolbar's own code).
constexpr int kDropDown = -710;

// Maps ID_FILE_NEW to the framework's OnFileNew, which is how the tests make documents with a
// plain WM_COMMAND. The other entries log what reaches the application at the end of a route.
class FrameApp : public CWinApp
{
public:
    FrameApp() : CWinApp(L"Frames") {}

protected:
    void OnCmd(UINT nID) { Routed("app", nID); }
    // The result set here travels back through the route and becomes the return value of the
    // WM_NOTIFY message, which the test checks to be 1.
    void OnDropDown(NMHDR* pNMHDR, LRESULT* pResult)
    {
        Routed("app drop-down", static_cast<UINT>(pNMHDR->idFrom));
        *pResult = 1;
    }
    DECLARE_MESSAGE_MAP()
};
// clang-format off
BEGIN_MESSAGE_MAP(FrameApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND_RANGE(ID_FRAME_VIEW_CMD, ID_FRAME_APP_CMD, OnCmd)
    ON_COMMAND_RANGE(ID_FRAME_APP_ONLY, ID_FRAME_APP_ONLY, OnCmd)
    ON_NOTIFY(kDropDown, AFX_IDW_TOOLBAR, OnDropDown)
END_MESSAGE_MAP()
// clang-format on

class MdiFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_routed.clear();
        // The key must be set before the profile settings are loaded, as it decides where they are
        // read from. The 4 is the length of the recent file list.
        app.SetRegistryKey(L"Tests");
        app.LoadStdProfileSettings(4);
        // The application takes over the template. The resource id supplies the type's strings,
        // menu and accelerators, including the "Puzzle" in the titles of new documents.
        app.AddDocTemplate(new CMultiDocTemplate(IDR_FRAME_PUZZLE, RUNTIME_CLASS(PuzzleDoc),
                                                 RUNTIME_CLASS(PuzzleChild), RUNTIME_CLASS(PuzzleView)));
        main = static_cast<MainFrame*>(RUNTIME_CLASS(MainFrame)->CreateObject());
        ASSERT_TRUE(main->LoadFrame(IDR_FRAME_MAIN));
        // Set only once the frame has loaded, because TearDown takes a non-null m_pMainWnd to mean
        // that main may still be used.
        app.m_pMainWnd = main;
        // Without this the window does not take dropped files, and the drop test would open
        // nothing.
        main->DragAcceptFiles();
        main->ShowWindow(SW_SHOW);
        main->UpdateWindow();
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // A test that closed the main window leaves m_pMainWnd null. The frame object deletes
        // itself with its window, so main must not be touched then.
        if (app.m_pMainWnd) {
            // Closes without the save question, so a document left modified does not raise a
            // message box that nobody answers.
            app.CloseAllDocuments(FALSE);
            main->DestroyWindow();
        }
        app.m_pMainWnd = nullptr;
        AfxDeleteTempMaps();
        PumpUntilIdle();
        MSG msg;
        // Closing the main window posts WM_QUIT. Left in the queue, it would end the message loop
        // of the next test on this thread.
        while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        for (const auto& f : m_files)
            std::remove(f.c_str());
    }
    // Only makes up a path and notes it for removal in TearDown; the file itself is not created.
    // GetTempPath ends its result with a separator, so the name is simply appended.
    std::wstring TempFile(const wchar_t* name)
    {
        wchar_t dir[260];
        GetTempPath(260, dir);
        std::wstring path = std::wstring(dir) + name;
        m_files.emplace_back(path.begin(), path.end());
        return path;
    }
    // Null when no child is active. The cast holds because the fixture's only template makes
    // PuzzleDoc objects.
    PuzzleDoc* ActiveDoc()
    {
        CMDIChildWnd* child = main->MDIGetActive();
        return child ? static_cast<PuzzleDoc*>(child->GetActiveDocument()) : nullptr;
    }
    // The index counts from 0 along the menu bar, and the text keeps its mnemonic mark, as in
    // "&Edit". A position with no item gives an empty string.
    std::wstring MenuBarItem(int index)
    {
        wchar_t text[64] = {};
        GetMenuString(GetMenu(main->m_hWnd), index, text, 64, MF_BYPOSITION);
        return text;
    }

    // Declared before app, so it is constructed first and destroyed last: the settings folders are
    // in place for the application's whole life.
    ScopedSettingsFolders folders;
    FrameApp app;
    // Not owned: the window's destruction frees the object.
    MainFrame* main = nullptr;
    std::vector<std::string> m_files;
};

TEST_F(MdiFrameTest, NewDocumentsComeInChildFramesWithTheirTypesMenu)
{
    EXPECT_EQ(main->MDIGetActive(), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetMenu(main->m_hWnd)), 1) << "the main frame's own menu";
    main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    PumpUntilIdle();
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);
    PuzzleDoc* doc = ActiveDoc();
    ASSERT_NE(doc, nullptr);
    // The template numbers new documents, so the second one is Puzzle2; finding it here also shows
    // that the newest child is the active one.
    EXPECT_EQ(std::wstring(doc->GetTitle()), L"Puzzle2");
    CMDIChildWnd* child = main->MDIGetActive();
    CString title;
    child->GetWindowText(title);
    EXPECT_EQ(std::wstring(title), L"Puzzle2");
    ASSERT_NE(child->GetActiveView(), nullptr);
    EXPECT_TRUE(child->GetActiveView()->IsKindOf(RUNTIME_CLASS(PuzzleView)));
    // The document type's menu, with its Window pop-up, while a child is active.
    EXPECT_EQ(MenuBarItem(1), L"&Edit");

    app.CloseAllDocuments(FALSE);
    PumpUntilIdle();
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    EXPECT_EQ(main->MDIGetActive(), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetMenu(main->m_hWnd)), 1) << "back to the main frame's menu";
}

TEST_F(MdiFrameTest, CommandsGoFromTheActiveViewToTheMainFrame)
{
    main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    PumpUntilIdle();
    struct Case
    {
        UINT id;
        const char* winner;
    };
    // The application comes before the main frame because the active child's route is tried first
    // and itself ends at the application. The main frame gets only what that whole route leaves.
    std::vector<Case> cases = {{ID_FRAME_VIEW_CMD, "view"},
                               {ID_FRAME_DOC_CMD, "doc"},
                               {ID_FRAME_CHILD_CMD, "child"},
                               {ID_FRAME_APP_CMD, "app"},
                               {ID_FRAME_MAIN_CMD, "main"}};
    for (const auto& c : cases) {
        g_routed.clear();
        main->SendMessage(WM_COMMAND, c.id);
        EXPECT_EQ(g_routed, (std::vector<std::string>{std::string(c.winner) + " " + std::to_string(c.id)}));
    }
    // Without a document window only the main frame and then the application are asked.
    app.CloseAllDocuments(FALSE);
    // With no child, the main frame's own route runs: it takes ID_FRAME_VIEW_CMD although the
    // application maps that command too.
    for (const auto& c : std::vector<Case>{{ID_FRAME_VIEW_CMD, "main"}, {ID_FRAME_APP_ONLY, "app"}}) {
        g_routed.clear();
        main->SendMessage(WM_COMMAND, c.id);
        EXPECT_EQ(g_routed, (std::vector<std::string>{std::string(c.winner) + " " + std::to_string(c.id)}));
    }
}

TEST_F(MdiFrameTest, ACommandOfTheWindowListsRangeTakesTheRouteBeforeTheClient)
{
    main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    PumpUntilIdle();
    CMDIChildWnd* second = main->MDIGetActive();
    ASSERT_NE(second, nullptr);
    g_routed.clear();
    main->SendMessage(WM_COMMAND, kProgramCommandInWindowRange);
    EXPECT_EQ(g_routed, (std::vector<std::string>{"view " + std::to_string(kProgramCommandInWindowRange)}));
    // Had the number been taken for a window list item, the client might have switched children;
    // the active child must stay the same.
    EXPECT_EQ(main->MDIGetActive(), second);
    // A window list item that no handler takes still activates its child.
    main->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);
    PumpUntilIdle();
    // The first list item stands for the first child, while the second was active, so activating
    // it changes the result.
    EXPECT_NE(main->MDIGetActive(), second);
}

TEST_F(MdiFrameTest, NotificationsOfTheFramesBarsTakeTheCommandRoute)
{
    // A plain static control with the toolbar's id is enough, since the map entry matches the
    // notification's code and the control id.
    CWnd bar;
    ASSERT_TRUE(bar.CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, main->m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_TOOLBAR))));
    NMHDR hdr{bar.m_hWnd, AFX_IDW_TOOLBAR, static_cast<UINT>(kDropDown)};
    // With and without a document window the notification reaches the application through the route.
    for (int round = 0; round < 2; ++round) {
        // Round 0 runs with no document. The command at the end of the loop body makes one, so
        // round 1 sends the same notification through an active child.
        g_routed.clear();
        EXPECT_EQ(main->SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&hdr)), 1);
        EXPECT_EQ(g_routed, (std::vector<std::string>{"app drop-down " + std::to_string(AFX_IDW_TOOLBAR)}));
        main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    }
}

TEST_F(MdiFrameTest, ClosingAModifiedDocumentAsksFirst)
{
    main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    PumpUntilIdle();
    ActiveDoc()->SetModifiedFlag();
    CMDIChildWnd* child = main->MDIGetActive();
    // The answer must be queued before WM_CLOSE is sent, because SendMessage does not return until
    // the box has closed.
    AnswerNextMessageBox(IDCANCEL);
    child->SendMessage(WM_CLOSE);
    EXPECT_EQ(app.GetOpenDocumentCount(), 1) << "cancelled";
    AnswerNextMessageBox(IDNO);
    child->SendMessage(WM_CLOSE);
    PumpUntilIdle();
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    EXPECT_EQ(main->MDIGetActive(), nullptr);
    // No answer left over means that both closings really asked.
    EXPECT_FALSE(platform::testing::ScriptsPending());
}

TEST_F(MdiFrameTest, ClosingTheMainWindowAsksForEveryDocumentAndEndsTheLoop)
{
    main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    ActiveDoc()->SetModifiedFlag();
    main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    ActiveDoc()->SetModifiedFlag();
    PumpUntilIdle();
    // Cancelling the second question keeps everything.
    AnswerNextMessageBox(IDNO);
    AnswerNextMessageBox(IDCANCEL);
    main->SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsWindow(main->m_hWnd));
    // All documents are asked before any is closed, so the No given for the first one has not
    // closed it when the second is cancelled.
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);

    // Declining to save leaves a document marked as modified, so both ask again and two new
    // answers are needed.
    AnswerNextMessageBox(IDNO);
    AnswerNextMessageBox(IDNO);
    // The handle is kept because main is freed during the exit command and cannot be asked for it
    // afterwards.
    HWND hMain = main->m_hWnd;
    main->SendMessage(WM_COMMAND, ID_APP_EXIT);
    EXPECT_FALSE(IsWindow(hMain));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    MSG msg;
    // The message is only looked at here; TearDown removes it.
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(MdiFrameTest, FilesOpenByPathOnceAndEnterTheRecentList)
{
    std::wstring path = TempFile(L"quiltra-frame-test.zare");
    {
        PuzzleDoc doc;
        // Keeps the framework from deleting an object that lives on the stack.
        doc.m_bAutoDelete = FALSE;
        doc.m_text = L"x + 1";
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    }
    CDocument* opened = app.OpenDocumentFile(path.c_str());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(std::wstring(static_cast<PuzzleDoc*>(opened)->m_text), L"x + 1");
    EXPECT_EQ(std::wstring(opened->GetTitle()), L"quiltra-frame-test.zare");
    EXPECT_EQ(app.OpenDocumentFile(path.c_str()), opened) << "an open file is not opened twice";
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    EXPECT_EQ(std::wstring((*app.m_pRecentFileList)[0]), path);

    // The recent list's first entry opens it again once closed.
    app.CloseAllDocuments(FALSE);
    // The count was brought to 0 just before, so the 1 that follows can only come from this entry.
    main->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);

    // A file that cannot be read shows the failure and opens nothing.
    app.CloseAllDocuments(FALSE);
    AnswerNextMessageBox(IDOK);
    // TempFile gives a path without making the file, so opening it fails.
    EXPECT_EQ(app.OpenDocumentFile(TempFile(L"quiltra-frame-missing.zare").c_str()), nullptr);
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
}

TEST_F(MdiFrameTest, FilesDroppedOnTheMainFrameOpen)
{
    std::wstring path = TempFile(L"quiltra-frame-drop.zare");
    {
        PuzzleDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.m_text = L"dropped";
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    }
    platform::testing::DropFiles(main->m_hWnd, {path}, 50, 50);
    PumpUntilIdle();
    ASSERT_NE(ActiveDoc(), nullptr);
    EXPECT_EQ(std::wstring(ActiveDoc()->m_text), L"dropped");
}

TEST_F(MdiFrameTest, ThePromptOfTheItemPointedAtShowsInTheMessageBar)
{
    CWnd bar;
    ASSERT_TRUE(bar.CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, main->m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_STATUS_BAR))));
    // Reads the control afresh at each call, so every case sees the current text.
    auto barText = [&] {
        CString t;
        bar.GetWindowText(t);
        return std::wstring(t);
    };
    HMENU menu = GetMenu(main->m_hWnd);
    struct Case
    {
        UINT item;
        UINT flags;
        const wchar_t* text;
    };
    // The prompts come from different sources: the document type's command, a system command, a
    // standard command, and the second window list item, which gets the prompt shared by that
    // list.
    std::vector<Case> cases = {
        {ID_FRAME_MARK, MF_STRING, L"Mark the puzzle"},
        {SC_CLOSE, MF_STRING, L"Close the active window and prompts to save the documents"},
        {ID_FILE_NEW, MF_STRING, L"Create a new document"},
        {AFX_IDM_FIRST_MDICHILD + 1, MF_STRING, L"Activate this window"},
    };
    for (const auto& c : cases) {
        main->SendMessage(WM_MENUSELECT, MAKEWPARAM(c.item, c.flags), reinterpret_cast<LPARAM>(menu));
        // Selecting an item only notes its id; the prompt is written when the menu goes idle, so
        // both messages are needed.
        main->SendMessage(WM_ENTERIDLE, MSGF_MENU, 0);
        EXPECT_EQ(barText(), c.text);
    }
    // The menu closes: back to the idle prompt.
    main->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // Flags of 0xFFFF with a null menu are how Windows reports a closed menu. No idle message
    // follows here, so the prompt must change at once.
    EXPECT_EQ(barText(), L"Ready");
}

TEST_F(MdiFrameTest, TheDocumentTypesAcceleratorsWorkWhileItsChildIsActive)
{
    main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    PumpUntilIdle();
    CView* view = main->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    ::SetFocus(view->m_hWnd);
    // Accelerators are looked up in PreTranslateMessage, so the key is queued and then pumped
    // through the application's own loop. Ctrl+M becomes ID_FRAME_MARK, which the view does not
    // map, so the document logs it.
    platform::testing::KeyPress('M', L"", MK_CONTROL);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
        app.PumpMessage();
    EXPECT_EQ(g_routed, (std::vector<std::string>{"doc " + std::to_string(ID_FRAME_MARK)}));
}

TEST_F(MdiFrameTest, ANewChildComesMaximisedWhenTheActiveOneIs)
{
    main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    main->MDIMaximize(main->MDIGetActive());
    main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    PumpUntilIdle();
    BOOL maximised = FALSE;
    CMDIChildWnd* child = main->MDIGetActive(&maximised);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(maximised);
    // The title shows that the maximised child is the new one, not the first that was maximised by
    // hand.
    EXPECT_EQ(std::wstring(static_cast<PuzzleDoc*>(child->GetActiveDocument())->GetTitle()), L"Puzzle2");
}

} // namespace
