// The main frame with its bars and UI schemas: which menu, bars and status panes each context shows (no
// document, the edit view, an output view), the way back to schema 0, a cancelled and a completed close,
// the View menu's bar commands with the group bar, the palette list of the Toolbars pop-up, status
// texts, and the bars' arrangement kept for the next frame.

#include "support/AppTestSupport.h"
#include "support/DocumentWindowTesting.h"
#include "support/ScopedSettingsFolders.h"

#include "CChildFrame.h"
#include "CEquarionObject.h"
#include "CInputWnd.h"
#include "CMainFrame.h"
#include "CProjectView.h"
#include "CZevereApp.h"
#include "CZevereDoc.h"
#include "resource.h"

#include <ctrlkit/CCLSubSet.h>
#include <ctrlkit/CCLToolBarCarrier.h>
#include <ctrlkit/CCLWndPopup4ToolBar.h>
#include <eqlib/CNodeWindow.h>
#include <eqlib/EQUARION__GlobalsStorage.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <qkernel/QKToolBar.h>
#include <qkernel/QKToolBarSet.h>

#include <afx/CCmdUI.h>
#include <afx/CDocTemplate.h>
#include <afx/CMenu.h>
#include <afx/afxmsg.h>
#include <platform/dialogtesting.h>
#include <platform/textcodec.h>
#include <platform/windowtesting.h>
#include <platform/winuser.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::testing::PumpUntilIdle;

// The palette set the frame finds in eqlib's storage: a group that the program takes out and two that
// become carriers.
void FillPalettes()
{
    // The set lives in global storage and outlasts a test, so it is emptied before it is filled.
    // TearDown empties it once more for whatever runs next.
    QKToolBarSet* set = getProjectGlobalsStorage()->getCurrentToolBarSet();
    set->clear();
    // Builds one palette with a button for each MathML string, named after the palette and its
    // position, such as greek0 and greek1. The title is what the frame later shows as a prompt,
    // for example "Title of greek".
    auto add = [set](long id, const wchar_t* name, const wchar_t* group, std::vector<std::wstring> mathml) {
        QKToolBar bar(name);
        bar.setID(id);
        bar.setGroup(group);
        bar.setTitle(std::wstring(L"Title of ") + name);
        for (size_t i = 0; i < mathml.size(); ++i) {
            QKToolBarButton button(std::wstring(name) + std::to_wstring(i));
            button.setTip(L"Tip " + std::to_wstring(i));
            button.setMathML(mathml[i]);
            bar.addButton(button);
        }
        set->addToolBar(bar);
    };
    add(1, L"content", L"Content", {L"<mi>c</mi>"});
    // The order matters to the test that picks a symbol: beta is the second button and is reached
    // with the first palette id plus 1.
    add(2, L"greek", L"Symbols", {L"<mi>&#x3B1;</mi>", L"<mi>&#x3B2;</mi>"});
    add(3, L"fences", L"Templates", {L"<mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>"});
}

// Catches what an update handler says about a command instead of changing a menu item or button.
// The start values false and -1 stay when no handler answers, so an unhandled command can be told
// from one that was unchecked with 0.
class StateCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        enabled = bOn != FALSE;
        // The base class sets this flag in its own Enable. The override replaces that version, so
        // it has to record itself that a handler has decided.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { check = nCheck; }
    bool enabled = false;
    int check = -1;
};

// Runs a real main frame with one document type and a small palette set. The tests drive it with
// commands and mouse clicks and then compare what the user would see: the menu, the visible bars
// and the status panes.
class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureLibrariesStarted();
        UseOptionsTemplate({});
        // The palettes have to be in storage before MakeFrame, because the frame builds its
        // carriers from them when it is created.
        FillPalettes();
        app = std::make_unique<CZevereApp>();
        app->SetRegInfo(L"QuiltraTest", L"Editor", L"3.9", L"Quiltra");
        // The app owns the document template once it has been added and deletes it at its end, so
        // nothing here has to free it.
        app->AddDocTemplate(new CMultiDocTemplate(IDR_QUILTRTYPE, RUNTIME_CLASS(CZevereDoc),
                                                  RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CProjectView)));
        MakeFrame();
    }
    void TearDown() override
    {
        // frame is null when a test has closed its frame and made no new one. Otherwise the
        // documents are closed without a save question and the window is destroyed, which deletes
        // the frame object too.
        if (frame) {
            app->CloseAllDocuments(TRUE);
            frame->DestroyWindow();
        }
        // The frame object is gone by now, so the app must not keep its pointer. The quit message
        // left by closing the main window is removed as well, or it could end a message loop of
        // the next test.
        app->m_pMainWnd = nullptr;
        DrainQuit();
        app.reset();
        getDocumentCollection().Flush();
        getProjectGlobalsStorage()->getCurrentToolBarSet()->clear();
    }

    void MakeFrame()
    {
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr));
        // No InitInstance runs in the test, so the app is told its main window by hand. Commands
        // and document windows find the frame through this pointer.
        app->m_pMainWnd = frame;
        // Shown at a fixed size, so that the bars and views get a real layout and the mouse clicks
        // have something to hit.
        frame->SetWindowPos(nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
        frame->RecalcLayout();
        PumpLikeTheProgram();
    }
    // The frame goes as the user closes it; closing the main window ends the loop, which the test has not.
    void CloseFrame()
    {
        frame->SendMessage(WM_CLOSE);
        PumpLikeTheProgram();
        DrainQuit();
    }
    // The filter takes out WM_QUIT and leaves the other waiting messages in the queue.
    static void DrainQuit()
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    // Goes through the app's File New command. With one document type registered there is no
    // choice to make, so no dialog appears. The result is null when no child window came up, which
    // callers check with ASSERT_NE.
    CZevereDoc* NewDocument()
    {
        app->OnFileNew();
        PumpLikeTheProgram();
        CMDIChildWnd* child = frame->MDIGetActive();
        return child ? dynamic_cast<CZevereDoc*>(child->GetActiveDocument()) : nullptr;
    }
    // Null without a document window, and null when the active view is of another class.
    // ClickViewTab uses the result unchecked, so it needs an open document.
    CProjectView* ActiveView() const
    {
        CMDIChildWnd* child = frame->MDIGetActive();
        return child ? dynamic_cast<CProjectView*>(child->GetActiveView()) : nullptr;
    }
    // A view tab clicked with the mouse: 0 the edit view, 1 the output view.
    void ClickViewTab(int view)
    {
        CProjectBar* bar = ActiveView()->GetViewBar();
        // The position is taken from the bar's current layout, so the click meets the tab whatever
        // its width is.
        const CPoint centre = bar->GetItem(PROJECTBAR_FIRST_TAB + view)->m_rect.CenterPoint();
        const HWND hwnd = ActiveView()->GetSafeHwnd();
        // The pointer reaches the tab and the messages are handled before the button goes down, in
        // the order a real mouse produces them.
        platform::testing::MouseMove(hwnd, centre.x, centre.y);
        PumpLikeTheProgram();
        platform::testing::MouseDown(hwnd, centre.x, centre.y);
        platform::testing::MouseUp(hwnd, centre.x, centre.y);
        PumpLikeTheProgram();
    }

    // What the user sees: the menu bar's pop-ups, the bars that show, the status panes.
    std::vector<std::wstring> MenuTitles() const
    {
        std::vector<std::wstring> titles;
        // Asks the window for its menu and not the frame's schemas, so the test sees the menu that
        // is really attached. Without a menu the loop is skipped and the list is empty.
        HMENU menu = ::GetMenu(frame->m_hWnd);
        for (int i = 0; menu && i < ::GetMenuItemCount(menu); ++i) {
            wchar_t text[64] = {};
            ::GetMenuString(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            // A maximised child adds its system menu and buttons around the pop-ups.
            if (::GetSubMenu(menu, i) && text[0])
                titles.emplace_back(text);
        }
        return titles;
    }
    // Goes by the style of the bar itself. The four fixed bars are looked up by id and the palette
    // carriers through their container; the status bar is not among them. A set is returned, so
    // the order of the bars does not count.
    std::set<UINT> ShownBars() const
    {
        std::set<UINT> shown;
        const UINT fixed[] = {ID_VIEW_MAINBAR, ID_VIEW_INPUTBAR, ID_VIEW_OUTPUTBAR, ID_VIEW_TABBED_TOOLBAR};
        for (UINT id : fixed)
            if (CControlBar* bar = frame->GetControlBar(id); bar && (bar->GetStyle() & WS_VISIBLE))
                shown.insert(id);
        for (DWORD i = 0; i < frame->GetPalettes().GetSubSetCount(); ++i) {
            CCLToolBarCarrier* carrier = frame->GetPalettes().GetToolBar(i);
            if (carrier->GetStyle() & WS_VISIBLE)
                shown.insert(static_cast<UINT>(carrier->GetDlgCtrlID()));
        }
        return shown;
    }
    std::vector<UINT> Panes() const
    {
        std::vector<UINT> ids;
        CStatusBar& bar = frame->GetStatusBar();
        // The number of panes is found by walking: an index counts as long as its id leads back to
        // the same index. The first one that does not marks the end, and 32 bounds the walk. The
        // ids have to differ for this to work.
        for (int i = 0; bar.CommandToIndex(bar.GetItemID(i)) == i && i < 32; ++i)
            ids.push_back(bar.GetItemID(i));
        return ids;
    }
    CString PaneText(UINT id) const
    {
        CStatusBar& bar = frame->GetStatusBar();
        const int index = bar.CommandToIndex(id);
        // A text that no pane shows, so that a pane missing from the schema is told apart from one
        // that is empty.
        return index < 0 ? CString(L"<no pane>") : bar.GetPaneText(index);
    }
    // Asks for the state of a command along the frame's normal command route. Returns whether it
    // is enabled and its check value: {true, 1} for an offered and checked item, {false, -1} when
    // no handler answered.
    std::pair<bool, int> Update(UINT id, CMenu* menu = nullptr)
    {
        StateCmdUI state;
        state.m_nID = id;
        state.m_pMenu = menu;
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return {state.enabled, state.check};
    }
    // A zero last parameter makes it a command from a menu. The messages it leaves behind are
    // handled before returning, so the layout can be checked at once.
    void Command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, id, 0);
        PumpLikeTheProgram();
    }
    UINT CarrierId(DWORD i) const
    {
        return static_cast<UINT>(frame->GetPalettes().GetToolBar(i)->GetDlgCtrlID());
    }

    // Declared first and so destroyed last: the folders are still there when the app is taken
    // down.
    ScopedSettingsFolders settings;
    std::unique_ptr<CZevereApp> app;
    CMainFrame* frame = nullptr; // deleted with its window
};

// ---- The schema switching table ----------------------------------------------------------------------

TEST_F(MainFrameTest, EachContextShowsItsSchemasMenuBarsAndPanes)
{
    // FillPalettes supplies three palettes in three groups. Two carriers remain, Symbols at index
    // 0 and Templates at index 1, and the other tests count on this order.
    ASSERT_EQ(frame->GetPalettes().GetSubSetCount(), 2u) << "the group Content is taken out";
    const UINT symbols = CarrierId(0), templates = CarrierId(1);
    EXPECT_EQ(std::wstring(frame->GetPalettes().GetSubSet(0u)->GetGroup().GetString()), L"Symbols");

    // enter moves the frame into the context, and the other members say what it should show then.
    // The cases run in order on the same frame and build on one another, so they cannot be
    // reordered or run singly.
    struct Case
    {
        const char* context;
        std::function<void()> enter;
        UINT schema;
        std::vector<std::wstring> menu;
        std::set<UINT> bars;
        std::vector<UINT> panes;
    };
    // One menu for each schema: 0 without a document, 1 for the edit view, 2 for an output view.
    // The ampersands belong to the resource texts and are compared too.
    const std::vector<std::wstring> menu0 = {L"&File", L"&View", L"&Help"};
    const std::vector<std::wstring> menu1 = {L"&File", L"&Edit",   L"&View", L"&Style",
                                             L"Si&ze", L"&Window", L"&Help"};
    const std::vector<std::wstring> menu2 = {L"&File", L"&View", L"&Window", L"&Help"};
    const std::vector<Case> cases = {
        {"no document", [] {}, 0, menu0, {ID_VIEW_MAINBAR}, {ID_SEPARATOR}},
        {"a new document in its edit view",
         [this] { ASSERT_NE(NewDocument(), nullptr); },
         1,
         menu1,
         {ID_VIEW_TABBED_TOOLBAR},
         {ID_SEPARATOR, ID_INDICATOR_SIZE, ID_INDICATOR_STYLE, ID_INDICATOR_ZOOM}},
        {"the output view's tab",
         [this] { ClickViewTab(1); },
         2,
         menu2,
         {ID_VIEW_OUTPUTBAR},
         {ID_SEPARATOR, ID_INDICATOR_PAGE, ID_INDICATOR_ZOOM}},
        {"the edit view's tab again",
         [this] { ClickViewTab(0); },
         1,
         menu1,
         {ID_VIEW_TABBED_TOOLBAR},
         {ID_SEPARATOR, ID_INDICATOR_SIZE, ID_INDICATOR_STYLE, ID_INDICATOR_ZOOM}},
        {"the last document closed",
         [this] {
             // FALSE because the session goes on: the frame stays open and has to find its way
             // back to schema 0.
             app->CloseAllDocuments(FALSE);
             PumpLikeTheProgram();
         },
         0,
         menu0,
         {ID_VIEW_MAINBAR},
         {ID_SEPARATOR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        c.enter();
        PumpLikeTheProgram();
        EXPECT_EQ(frame->GetUISchema(), c.schema);
        EXPECT_EQ(MenuTitles(), c.menu);
        EXPECT_EQ(ShownBars(), c.bars);
        EXPECT_EQ(Panes(), c.panes);
        EXPECT_TRUE(frame->GetSchemas().IsMenuInCurentSchema(::GetMenu(frame->m_hWnd)));
    }
    // The palettes belong to the input schema only, hidden at first: tabbed in the group bar.
    EXPECT_TRUE(frame->GetSchemas().IsBarInSchema(1, symbols));
    EXPECT_TRUE(frame->GetSchemas().IsBarInSchema(1, templates));
    EXPECT_FALSE(frame->GetSchemas().IsBarInSchema(0, symbols));
    EXPECT_FALSE(frame->GetSchemas().IsBarInSchema(2, templates));
}

TEST_F(MainFrameTest, TheIdleMenuUpdateKeepsTheSchemasMenu)
{
    // After an activation the frame rebuilds its menu in idle time; it must not bring back its own.
    ASSERT_NE(NewDocument(), nullptr);
    // Sets by hand the flag that an activation leaves behind, then runs the idle update directly.
    // This reaches the menu rebuild without waiting for an idle moment.
    frame->m_nIdleFlags |= CFrameWnd::idleMenu;
    frame->OnIdleUpdateCmdUIFrame();
    EXPECT_EQ(::GetMenu(frame->m_hWnd), frame->GetMainMenu()->GetSafeHmenu());
    app->CloseAllDocuments(FALSE);
    PumpLikeTheProgram();
    frame->m_nIdleFlags |= CFrameWnd::idleMenu;
    frame->OnIdleUpdateCmdUIFrame();
    // The same check with no document left, when the rebuild would fall back to the frame's
    // default menu. The menu of schema 0 has to stay attached.
    EXPECT_EQ(::GetMenu(frame->m_hWnd), frame->GetSchemas().GetMenu(0)->GetSafeHmenu());
}

TEST_F(MainFrameTest, TheFirstDocumentWindowOpensMaximisedAndASecondOneFollowsIt)
{
    ASSERT_NE(NewDocument(), nullptr);
    CMDIChildWnd* first = frame->MDIGetActive();
    EXPECT_TRUE(first->IsZoomed());
    EXPECT_TRUE(first->GetStyle() & WS_CLIPCHILDREN);
    // A new MDI child takes over the maximised state of the active one. With the first window
    // restored, the second has to open unmaximised.
    first->MDIRestore();
    PumpLikeTheProgram();
    ASSERT_NE(NewDocument(), nullptr);
    CMDIChildWnd* second = frame->MDIGetActive();
    ASSERT_NE(second, first);
    EXPECT_FALSE(second->IsZoomed()) << "the first was restored, so the second is not maximised";
    EXPECT_EQ(frame->GetUISchema(), 1u);
    // Switching between two document windows keeps the schema of the one activated.
    ClickViewTab(1);
    EXPECT_EQ(frame->GetUISchema(), 2u);
    // The second window stays on its output view while the first shows its edit view. Activating
    // them in turn should give schema 1 and then 2 again, without a click on a tab.
    frame->MDIActivate(first);
    PumpLikeTheProgram();
    EXPECT_EQ(frame->GetUISchema(), 1u);
    frame->MDIActivate(second);
    PumpLikeTheProgram();
    EXPECT_EQ(frame->GetUISchema(), 2u);
}

// ---- Closing --------------------------------------------------------------------------------------------

TEST_F(MainFrameTest, ACancelledCloseReturnsToTheSchemaThatWasCurrent)
{
    CZevereDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    ClickViewTab(1);
    // Marks the document as changed, so that closing the frame has to ask about saving. The script
    // answers that question with Cancel.
    doc->SetModifiedFlag(TRUE);
    ASSERT_EQ(frame->GetUISchema(), 2u);
    int asked = 0;
    platform::testing::AnswerNextDialog([&asked](HWND dialog) {
        ++asked;
        ::EndDialog(dialog, IDCANCEL);
    });
    // Sent directly and not through CloseFrame, because the frame is expected to survive and no
    // quit message should arise.
    frame->SendMessage(WM_CLOSE);
    PumpLikeTheProgram();
    EXPECT_EQ(asked, 1) << "the unsaved document was offered for saving";
    ASSERT_TRUE(::IsWindow(frame->m_hWnd));
    EXPECT_EQ(frame->GetUISchema(), 2u);
    EXPECT_EQ(ShownBars(), std::set<UINT>{ID_VIEW_OUTPUTBAR});
    EXPECT_EQ(MenuTitles().size(), 4u);
    // What was stored on the way describes schema 0.
    const CString section = CString(app->m_pszProfileName) + L"-Bar-Tabbed" +
                            CString(std::to_wstring(ID_VIEW_TABBED_TOOLBAR).c_str());
    EXPECT_EQ(app->GetProfileInt(section, L"Layout", -1) & CCLGroupBar::layoutHidden,
              CCLGroupBar::layoutHidden);
    doc->SetModifiedFlag(FALSE);
}

TEST_F(MainFrameTest, ACompletedCloseStoresSchemaZeroAndTheNextFrameStartsAsTheUserLeftIt)
{
    ASSERT_NE(NewDocument(), nullptr);
    // In the input schema the user takes the palettes out of the tabs, side by side, and hides one.
    frame->GetGroupBar().SelectTab(1);
    // Turns the tabbed group bar into separate bars. The input bar and both palettes then show for
    // themselves, and the group bar disappears from the result.
    Command(ID_VIEW_CHANGE_LAYOUT);
    ASSERT_FALSE(frame->GetGroupBar().IsEnableTabbedBar());
    // Kept for use with the second frame as well: the same palette set has to give its carriers
    // the same ids, or the stored arrangement could not be matched to them.
    const UINT templates = CarrierId(1);
    EXPECT_EQ(ShownBars(), (std::set<UINT>{ID_VIEW_INPUTBAR, CarrierId(0), templates}));
    Command(templates);
    EXPECT_EQ(ShownBars(), (std::set<UINT>{ID_VIEW_INPUTBAR, CarrierId(0)}));
    // And hides the output bar in the output schema.
    ClickViewTab(1);
    // The output bar is the one bar of schema 2, so hiding it leaves nothing visible.
    Command(ID_VIEW_OUTPUTBAR);
    EXPECT_TRUE(ShownBars().empty());
    ClickViewTab(0);
    // An unchanged document lets the close go through without a question, for which no answer is
    // queued here.
    ActiveView()->GetDocument()->SetModifiedFlag(FALSE);
    // The handle is copied first because the frame object is deleted with its window and frame
    // must not be used after CloseFrame.
    const HWND closed = frame->m_hWnd;
    CloseFrame();
    EXPECT_FALSE(::IsWindow(closed));
    // The pointer no longer refers to an object. Setting it to null keeps TearDown from using it
    // if the test ends before the next frame is made.
    frame = nullptr;
    EXPECT_EQ(app->m_pMainWnd, nullptr);

    // A second frame under the same app, so it reads the arrangement that the first one stored on
    // closing.
    MakeFrame();
    EXPECT_EQ(frame->GetUISchema(), 0u);
    EXPECT_EQ(ShownBars(), std::set<UINT>{ID_VIEW_MAINBAR}) << "the frame starts in schema 0";
    EXPECT_FALSE(frame->GetGroupBar().IsEnableTabbedBar());
    ASSERT_NE(NewDocument(), nullptr);
    // The input schema comes back with the palettes side by side and Templates still hidden,
    // although the frame itself started in schema 0.
    EXPECT_EQ(ShownBars(), (std::set<UINT>{ID_VIEW_INPUTBAR, CarrierId(0)}));
    ClickViewTab(1);
    EXPECT_TRUE(ShownBars().empty());
    Command(ID_VIEW_OUTPUTBAR);
    ClickViewTab(0);
    // Tabbed again, on the tab the user left.
    Command(ID_VIEW_CHANGE_LAYOUT);
    EXPECT_EQ(ShownBars(), std::set<UINT>{ID_VIEW_TABBED_TOOLBAR});
    // Tab 1 was selected before the layout was changed and the frame closed. The selection has to
    // come through the change, the store and the reload.
    EXPECT_EQ(frame->GetGroupBar().GetSelectTab(), 1u);
    EXPECT_FALSE(frame->GetGroupBar().IsBarInTabVisible(templates)) << "hidden side by side, hidden tab";
}

// ---- The View menu -------------------------------------------------------------------------------------

TEST_F(MainFrameTest, BarCommandsToggleTabsWhileTabbedAndBarsSideBySide)
{
    // No document: only the no-document bar is offered.
    EXPECT_EQ(Update(ID_VIEW_MAINBAR), std::make_pair(true, 1));
    EXPECT_FALSE(Update(ID_VIEW_CHANGE_LAYOUT).first);
    EXPECT_FALSE(Update(ID_VIEW_TABBED_TOOLBAR).first);
    EXPECT_FALSE(Update(ID_VIEW_INPUTBAR).first);
    EXPECT_FALSE(Update(CarrierId(0)).first);
    Command(ID_VIEW_MAINBAR);
    EXPECT_TRUE(ShownBars().empty());
    EXPECT_EQ(Update(ID_VIEW_MAINBAR), std::make_pair(true, 0));
    // Shows the bar again, so the rest of the test starts from the usual state.
    Command(ID_VIEW_MAINBAR);

    ASSERT_NE(NewDocument(), nullptr);
    CCLGroupBar& group = frame->GetGroupBar();
    ASSERT_TRUE(group.IsEnableTabbedBar());
    EXPECT_EQ(Update(ID_VIEW_TABBED_TOOLBAR), std::make_pair(true, 1));
    EXPECT_TRUE(Update(ID_VIEW_CHANGE_LAYOUT).first);
    // A document window has no bars: the bar commands of the frame's range pass it by.
    EXPECT_EQ(Update(ID_VIEW_STATUS_BAR), std::make_pair(true, 1));
    // Tabbed: the input bar's command switches its tab.
    EXPECT_EQ(Update(ID_VIEW_INPUTBAR), std::make_pair(true, 1));
    // While the bars are tabbed, the command hides the tab and not a bar. The check goes to 0 but
    // the command stays enabled, so the tab can be brought back.
    Command(ID_VIEW_INPUTBAR);
    EXPECT_FALSE(group.IsBarInTabVisible(ID_VIEW_INPUTBAR));
    EXPECT_EQ(Update(ID_VIEW_INPUTBAR), std::make_pair(true, 0));
    EXPECT_EQ(ShownBars(), std::set<UINT>{ID_VIEW_TABBED_TOOLBAR}) << "no bar of its own appears";
    Command(ID_VIEW_INPUTBAR);
    EXPECT_TRUE(group.IsBarInTabVisible(ID_VIEW_INPUTBAR));
    // With the group bar hidden its tabs cannot be switched.
    Command(ID_VIEW_TABBED_TOOLBAR);
    EXPECT_TRUE(ShownBars().empty());
    EXPECT_FALSE(Update(CarrierId(1)).first);

    // Side by side the commands show and hide the bars themselves; the group bar's own is not offered.
    Command(ID_VIEW_CHANGE_LAYOUT);
    EXPECT_FALSE(group.IsEnableTabbedBar());
    // The layout command works although the group bar was hidden just before, and the bars it held
    // appear on their own.
    EXPECT_EQ(ShownBars(), (std::set<UINT>{ID_VIEW_INPUTBAR, CarrierId(0), CarrierId(1)}));
    EXPECT_FALSE(Update(ID_VIEW_TABBED_TOOLBAR).first);
    EXPECT_EQ(Update(CarrierId(1)), std::make_pair(true, 1));
    Command(CarrierId(1));
    EXPECT_EQ(ShownBars(), (std::set<UINT>{ID_VIEW_INPUTBAR, CarrierId(0)}));
    EXPECT_EQ(Update(CarrierId(1)), std::make_pair(true, 0));

    // In the output schema the input schema's bars are not offered.
    ClickViewTab(1);
    EXPECT_FALSE(Update(ID_VIEW_INPUTBAR).first);
    EXPECT_FALSE(Update(CarrierId(0)).first);
    EXPECT_FALSE(Update(ID_VIEW_CHANGE_LAYOUT).first);
    // The carrier range as a whole is refused here too: a palette puts symbols into a formula, and
    // the output view has none to edit.
    EXPECT_FALSE(Update(CTRLKIT_ID_CARRIER_FIRST).first) << "palettes are picked in the input schema only";
    EXPECT_EQ(Update(ID_VIEW_OUTPUTBAR), std::make_pair(true, 1));
    EXPECT_FALSE(Update(0xE8F0).first) << "an id of the range without a carrier";
}

TEST_F(MainFrameTest, TheToolbarsPopUpListsEveryPaletteAfterItsOwnItemsOnce)
{
    ASSERT_NE(NewDocument(), nullptr);
    CMenu* menu = frame->GetMainMenu();
    ASSERT_NE(menu, nullptr);
    CMenu* view = nullptr;
    // Pop-ups have no command id, so the View menu and its Toolbars entry are searched by position
    // and compared by their text.
    for (int i = 0; i < static_cast<int>(menu->GetMenuItemCount()); ++i) {
        CString text;
        menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        if (text == L"&View")
            view = menu->GetSubMenu(i);
    }
    ASSERT_NE(view, nullptr);
    CMenu* toolbars = nullptr;
    for (int i = 0; i < static_cast<int>(view->GetMenuItemCount()); ++i) {
        CString text;
        view->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        if (text == L"&Toolbars")
            toolbars = view->GetSubMenu(i);
    }
    ASSERT_NE(toolbars, nullptr);
    // Reads the menu afresh on each call, as pairs of id and text. A separator gives id 0 and an
    // empty text.
    auto items = [toolbars] {
        std::vector<std::pair<UINT, std::wstring>> list;
        for (int i = 0; i < static_cast<int>(toolbars->GetMenuItemCount()); ++i) {
            CString text;
            toolbars->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            list.emplace_back(toolbars->GetMenuItemID(i), std::wstring(text.GetString()));
        }
        return list;
    };
    // The menu's own item, one separator, then the carriers under their group names. The names
    // come from the groups and not from the palettes, so it is Symbols and not greek.
    const std::vector<std::pair<UINT, std::wstring>> expected = {
        {ID_VIEW_INPUTBAR, L"&Standard"}, {0, L""}, {CarrierId(0), L"Symbols"}, {CarrierId(1), L"Templates"}};
    // The pop-up opens twice, as the user opens it.
    for (int round = 0; round < 2; ++round) {
        // Sends what Windows sends before a pop-up opens; the last parameter gives its position
        // and a zero high word, which marks it as no system menu. In the second round the list has
        // to be replaced or left alone, since adding again would double the entries.
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(toolbars->GetSafeHmenu()), 1);
        EXPECT_EQ(items(), expected) << "round " << round;
    }
    // The carriers' prompts name them.
    CString prompt;
    frame->GetMessageString(CarrierId(1), prompt);
    EXPECT_NE(std::wstring(prompt.GetString()).find(L"Templates"), std::wstring::npos) << prompt.GetString();
}

// ---- Status texts and panes ----------------------------------------------------------------------------

TEST_F(MainFrameTest, TheIdleTextIsTheCurrentObjectWindowsAndEmptyWithoutOne)
{
    // Starts with a text of its own, so a call that left the string untouched would fail the check
    // for an empty result.
    CString text = L"x";
    frame->GetMessageString(AFX_IDS_IDLEMESSAGE, text);
    EXPECT_TRUE(text.IsEmpty()) << "not \"Ready\": " << text.GetString();

    ASSERT_NE(NewDocument(), nullptr);
    CString expected;
    // The expected text is asked from the object window itself, so the test does not depend on its
    // wording.
    frame->GetActiveObjectWindow()->GetIdleMessage(expected);
    frame->GetMessageString(AFX_IDS_IDLEMESSAGE, text);
    EXPECT_EQ(text, expected);
    ClickViewTab(1);
    frame->GetMessageString(AFX_IDS_IDLEMESSAGE, text);
    EXPECT_TRUE(text.IsEmpty());

    // A document window without a project view has no idle text and breaks nothing.
    auto* bare = new CMDIChildWnd;
    // Created by hand without a document, so it has neither a document nor a project view to ask.
    // The MDI child deletes itself with its window, which is why there is no delete after
    // DestroyWindow.
    ASSERT_TRUE(bare->Create(nullptr, L"bare", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                             CFrameWnd::rectDefault, frame));
    frame->MDIActivate(bare);
    PumpLikeTheProgram();
    ASSERT_EQ(frame->MDIGetActive(), bare);
    EXPECT_EQ(frame->GetActiveObjectWindow(), nullptr);
    text = L"x";
    frame->GetMessageString(AFX_IDS_IDLEMESSAGE, text);
    EXPECT_TRUE(text.IsEmpty());
    bare->DestroyWindow();
    PumpLikeTheProgram();
}

TEST_F(MainFrameTest, PromptsComeFromThePalettesInTheInputSchemaAndFromTheStringsOtherwise)
{
    CString text;
    frame->GetMessageString(ID_FILE_OPEN, text);
    EXPECT_EQ(text, CString(L"Open an existing document"));
    // The id of a button on the carrier, not of the carrier bar itself. The same id is asked in
    // both schemas to show that the palettes answer in the input schema alone.
    const UINT firstCarrierButton = frame->GetPalettes().GetToolBar(0u)->GetFirstID();
    frame->GetMessageString(firstCarrierButton, text);
    EXPECT_TRUE(text.IsEmpty()) << "no palettes in schema 0: " << text.GetString();
    ASSERT_NE(NewDocument(), nullptr);
    frame->GetMessageString(firstCarrierButton, text);
    // The text is the palette's title, not its group name. The resource string of File Open is
    // asked again afterwards to show that the palettes do not hide the ordinary prompts.
    EXPECT_EQ(std::wstring(text.GetString()), L"Title of greek");
    frame->GetMessageString(ID_FILE_OPEN, text);
    EXPECT_EQ(text, CString(L"Open an existing document"));
}

TEST_F(MainFrameTest, ThePanesShowTheirPromptsWithTheWindowsValues)
{
    ASSERT_NE(NewDocument(), nullptr);
    PumpLikeTheProgram();
    // The panes get their values from the idle update. It is called directly because the test runs
    // no message loop of the app.
    app->OnIdle(0);
    PumpLikeTheProgram();
    const std::wstring zoom(PaneText(ID_INDICATOR_ZOOM).GetString());
    // rfind with start 0 can match just at the beginning, so this is a test for the prefix. What
    // follows is the value put in by the window.
    EXPECT_EQ(zoom.rfind(L"Zoom: ", 0), 0u) << zoom;
    EXPECT_NE(zoom.find(L'%'), std::wstring::npos) << zoom;
    const std::wstring style(PaneText(ID_INDICATOR_STYLE).GetString());
    EXPECT_EQ(style.rfind(L"Style: ", 0), 0u) << style;
    // The prompts' blanks give the panes room for their values.
    CStatusBar& bar = frame->GetStatusBar();
    // A disabled pane would not show its text.
    for (UINT id : {ID_INDICATOR_SIZE, ID_INDICATOR_STYLE, ID_INDICATOR_ZOOM})
        EXPECT_FALSE(bar.GetPaneStyle(bar.CommandToIndex(id)) & SBPS_DISABLED) << id;
    CRect sizePane, zoomPane;
    bar.GetItemRect(bar.CommandToIndex(ID_INDICATOR_SIZE), &sizePane);
    bar.GetItemRect(bar.CommandToIndex(ID_INDICATOR_ZOOM), &zoomPane);
    // The widths come from the prompts with their blanks, so a change to those strings changes the
    // panes as well.
    EXPECT_GT(sizePane.Width(), zoomPane.Width());
    EXPECT_GT(zoomPane.Width(), 60);
    ClickViewTab(1);
    app->OnIdle(0);
    PumpLikeTheProgram();
    const std::wstring page(PaneText(ID_INDICATOR_PAGE).GetString());
    EXPECT_EQ(page.rfind(L"Page: ", 0), 0u) << page;
    for (UINT id : {ID_INDICATOR_PAGE, ID_INDICATOR_ZOOM})
        EXPECT_FALSE(bar.GetPaneStyle(bar.CommandToIndex(id)) & SBPS_DISABLED) << id;
    // The style pane belongs to the input schema, so in the output view it must be absent and not
    // merely empty.
    EXPECT_EQ(PaneText(ID_INDICATOR_STYLE), CString(L"<no pane>"));
}

// ---- Palettes ------------------------------------------------------------------------------------------

TEST_F(MainFrameTest, APalettePickGoesToTheCurrentFormulaArea)
{
    ASSERT_NE(NewDocument(), nullptr);
    auto* input = dynamic_cast<CInputWnd*>(frame->GetActiveObjectWindow());
    ASSERT_NE(input, nullptr);
    CEquarionObject* area = input->GetCurrentArea();
    ASSERT_NE(area, nullptr);
    // The formula before the pick, so that the inserted symbol can be shown to change it.
    const std::wstring before = FormulaOf(area);
    // The first carrier's button opens the Symbols group's palette; its second symbol is beta.
    Command(frame->GetPalettes().GetToolBar(0u)->GetFirstID());
    ASSERT_TRUE(frame->GetPalettes().IsPopupOpen());
    // Picks by position in the open palette: the first id would be alpha, the next one is beta.
    // Picking also closes the pop-up.
    Command(CTRLKIT_ID_PALETTE_FIRST + 1);
    EXPECT_FALSE(frame->GetPalettes().IsPopupOpen());
    const std::wstring after = FormulaOf(area);
    EXPECT_NE(after, before);
    EXPECT_NE(after.find(L"<mi>&#x3B2;</mi>"), std::wstring::npos)
        << "beta in " << platform::Utf8FromWide(after);
}

TEST_F(MainFrameTest, AnOpenPaletteClosesWhenTheFrameIsDeactivatedOrTheUserClicksElsewhere)
{
    ASSERT_NE(NewDocument(), nullptr);
    const UINT symbols = frame->GetPalettes().GetToolBar(0u)->GetFirstID();
    Command(symbols);
    ASSERT_TRUE(frame->GetPalettes().IsPopupOpen());
    // Reports to the frame that another window has become active, without a second window being
    // needed.
    frame->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(frame->GetPalettes().IsPopupOpen());
    // Opens the palette a second time, because the deactivation has closed it and the click has to
    // meet an open one.
    Command(symbols);
    ASSERT_TRUE(frame->GetPalettes().IsPopupOpen());
    // The click goes to the view, near its upper left corner, and so lands outside the pop-up.
    // Press and release are both sent and handled before the state is checked.
    const HWND viewWnd = ActiveView()->GetSafeHwnd();
    platform::testing::MouseDown(viewWnd, 5, 5);
    platform::testing::MouseUp(viewWnd, 5, 5);
    PumpLikeTheProgram();
    EXPECT_FALSE(frame->GetPalettes().IsPopupOpen());
}

} // namespace
