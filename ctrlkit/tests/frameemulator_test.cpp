// The frame emulator: bars laid out around the client window by their alignment, commands and
// accelerators going to the client window first, the bars' command states, prompts, tips and key
// indicators in its status bar, and the bars' state in a profile section of its own.

#include "data/frames_ids.h"
#include "support/CtrlkitStarted.h"
#include "support/ScopedSettingsFolders.h"

#include <afx/CBitmap.h>
#include <afx/CClientDC.h>
#include <afx/CCmdUI.h>
#include <afx/CDC.h>
#include <afx/CMenu.h>
#include <afx/CStatusBar.h>
#include <afx/CToolBar.h>
#include <afx/afxmsgmap.h>
#include <afx/afxwin.h>
#include <ctrlkit/CCLApp.h>
#include <ctrlkit/CCLFrameEmulator.h>
#include <platform/accelerators.h>
#include <platform/ctltooltip.h>
#include <platform/input.h>
#include <platform/sysmetrics.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::testing::PumpUntilIdle;

class TestApp : public CCLApp
{
};

// Handlers of the client window and of the emulator both append here, so its content shows who
// received a command. It outlives the single test and is cleared in SetUp and before each routed
// command.
std::vector<std::string> g_routed;

// A bar of one fixed size that counts its command-state updates.
class PlainBar : public CControlBar
{
public:
    explicit PlainBar(CSize size) : m_size(size) {}
    BOOL Make(CWnd* pParent, DWORD align, UINT nID, LPCTSTR text = L"", bool visible = true)
    {
        // Written directly and without a check, so a test can give a bar two alignment bits or
        // none. The window starts empty because the layout sets its size.
        m_dwStyle = align;
        return CWnd::CreateEx(0, nullptr, text, WS_CHILD | (visible ? WS_VISIBLE : 0), CRect(0, 0, 0, 0),
                              pParent, nID);
    }
    // Returns the same size whatever the layout asks, so cutting or stretching in the results is
    // the emulator's doing.
    CSize CalcFixedLayout(BOOL, BOOL) override { return m_size; }
    // Only counts. A rise in m_updates is how the routing test sees that the emulator refreshed
    // its bars.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override { ++m_updates; }
    CSize m_size;
    int m_updates = 0;
};

// A tool bar of one fixed size.
class SizedToolBar : public CToolBar
{
public:
    explicit SizedToolBar(CSize size) : m_size(size) {}
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override
    {
        // A width of zero selects the tool bar's real measurement. Tests that need working buttons
        // pass CSize(0, 0); placement tests pass a fixed size.
        return m_size.cx ? m_size : CToolBar::CalcFixedLayout(bStretch, bHorz);
    }
    CSize m_size;
};

// The client window: handles New and "client only", and greys Paste.
class ClientWnd : public CWnd
{
protected:
    // New is in the message maps of both this window and the emulator, so the entry recorded shows
    // which is asked first.
    void OnNew() { g_routed.push_back("client new"); }
    void OnClientOnly() { g_routed.push_back("client only"); }
    void OnUpdatePaste(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
// clang-format off
BEGIN_MESSAGE_MAP(ClientWnd, CWnd)
    ON_COMMAND(ID_FILE_NEW, OnNew)
    ON_COMMAND(ID_TEST_CLIENT_ONLY, OnClientOnly)
    ON_UPDATE_COMMAND_UI(ID_TEST_PASTE, OnUpdatePaste)
END_MESSAGE_MAP()
// clang-format on

class TestEmulator : public CCLFrameEmulator
{
public:
    using CCLFrameEmulator::LoadControlBars;
    using CCLFrameEmulator::SaveControlBars;
    UINT LastMessage() const { return m_nIDLastMessage; }
    // Counts the bars in the emulator's list, which may differ from the windows that exist.
    INT_PTR Listed() const { return m_listControlBars.GetCount(); }

protected:
    void OnNew() { g_routed.push_back("emulator new"); }
    void OnCut() { g_routed.push_back("emulator cut"); }
    DECLARE_MESSAGE_MAP()
};
// clang-format off
BEGIN_MESSAGE_MAP(TestEmulator, CCLFrameEmulator)
    ON_COMMAND(ID_FILE_NEW, OnNew)
    ON_COMMAND(ID_TEST_CUT, OnCut)
END_MESSAGE_MAP()
// clang-format on

class Top : public CWnd
{
};

class EmulatorTest : public ::testing::Test
{
protected:
    // The client area of the emulator. The literal 300 and 200 in the expected rectangles below
    // are these two values.
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 200;

    void SetUp() override
    {
        EnsureCtrlkitStarted();
        m_app = std::make_unique<TestApp>();
        // The last argument, "Comp", is the prefix of the profile section names that the bar state
        // tests read and write.
        m_app->SetRegInfo(L"Quiltra Tests", L"Emulator", L"1.0", L"Comp");
        g_routed.clear();
        ASSERT_TRUE(m_top.CreateEx(0, AfxRegisterWndClass(0), L"Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   CRect(30, 30, 530, 430), nullptr, 0));
        CRect rect(0, 0, kWidth, kHeight);
        // The windows are nested: the emulator in the top window, and the client window and bars
        // in the emulator. The client starts empty and gets its size from the layout.
        ASSERT_TRUE(m_emu.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, &m_top));
        ASSERT_TRUE(m_client.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE,
                                      CRect(0, 0, 0, 0), &m_emu, 1));
        m_emu.SetClientWindow(&m_client);
        ::SetActiveWindow(m_top.m_hWnd);
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // Destroying the top window takes the child windows with it. The handle is tested because
        // TearDown also runs after a SetUp that failed before creating the window.
        if (m_top.m_hWnd)
            m_top.DestroyWindow();
        PumpUntilIdle();
        // Frees the temporary wrapper objects MFC makes for window handles, a job normally done in
        // the idle loop, while the application object still exists.
        AfxDeleteTempMaps();
        m_app.reset();
    }

    // Creates the bar and then lists it, so the order of these calls is the order in which bars
    // take their edges. The object belongs to m_plain and lasts until the test ends.
    PlainBar* Plain(CSize size, DWORD align, UINT nID, LPCTSTR text = L"")
    {
        m_plain.push_back(std::make_unique<PlainBar>(size));
        EXPECT_TRUE(m_plain.back()->Make(&m_emu, align, nID, text));
        m_emu.AddControlBar(m_plain.back().get());
        return m_plain.back().get();
    }
    SizedToolBar* Tool(CSize size, DWORD align, UINT nID)
    {
        m_tools.push_back(std::make_unique<SizedToolBar>(size));
        SizedToolBar* pBar = m_tools.back().get();
        EXPECT_TRUE(pBar->Create(&m_emu, WS_CHILD | WS_VISIBLE | align, nID));
        m_emu.AddControlBar(pBar);
        return pBar;
    }
    // There is a single status bar object, so a test can call this once. Created without an id of
    // its own, it gets the standard status bar id, which GetMessageBar looks for.
    CStatusBar* Status(const UINT* ids, int count)
    {
        EXPECT_TRUE(m_status.Create(&m_emu));
        EXPECT_TRUE(m_status.SetIndicators(ids, count));
        m_emu.AddControlBar(&m_status);
        return &m_status;
    }
    // Turns the window's screen rectangle into client coordinates of the emulator, the ones used
    // by the expected values.
    CRect InEmu(const CWnd* pWnd) const
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        m_emu.ScreenToClient(&rect);
        return rect;
    }
    CString StatusText() const
    {
        CString text;
        m_status.GetWindowText(text);
        return text;
    }

    // Declared first, so it is constructed before the application and windows and destroyed after
    // them.
    ScopedSettingsFolders m_folders;
    std::unique_ptr<TestApp> m_app;
    Top m_top;
    TestEmulator m_emu;
    ClientWnd m_client;
    CStatusBar m_status;
    std::vector<std::unique_ptr<PlainBar>> m_plain;
    std::vector<std::unique_ptr<SizedToolBar>> m_tools;
};

TEST_F(EmulatorTest, BarsTakeTheirEdgesInListOrderAndTheClientGetsTheRest)
{
    struct Bar
    {
        bool tool;
        DWORD align;
        CSize size;
        CRect expected; // empty: not placed
    };
    struct Case
    {
        // Each bar takes its strip from what earlier bars left. In "two top bars stack" the plain
        // bar, 500 wide, is cut to 300 and takes rows 0 to 20; the tool bar keeps its own 120 by
        // 26 and takes 20 to 46, so the client starts at 46.
        const char* name;
        std::vector<Bar> bars;
        // Order matters here as well: a right bar 40 wide leaves 260, so the bottom bar listed
        // after it is 260 wide and not 300. The width 32767 stands for as much as there is.
        CRect client;
    } cases[] = {
        {"a left tool bar keeps its height",
         {{true, CBRS_ALIGN_LEFT, CSize(30, 400), CRect(0, 0, 30, 400)}},
         CRect(30, 0, 300, 200)},
        {"a left plain bar is cut to the free height",
         {{false, CBRS_ALIGN_LEFT, CSize(30, 400), CRect(0, 0, 30, 200)}},
         CRect(30, 0, 300, 200)},
        {"two top bars stack",
         {{false, CBRS_ALIGN_TOP, CSize(500, 20), CRect(0, 0, 300, 20)},
          {true, CBRS_ALIGN_TOP, CSize(120, 26), CRect(0, 20, 120, 46)}},
         CRect(0, 46, 300, 200)},
        {"right and bottom take from their own edges",
         {{false, CBRS_ALIGN_RIGHT, CSize(40, 150), CRect(260, 0, 300, 150)},
          {false, CBRS_ALIGN_BOTTOM, CSize(32767, 18), CRect(0, 182, 260, 200)}},
         CRect(0, 0, 260, 182)},
        {"left, then top within what is left",
         {{false, CBRS_ALIGN_LEFT, CSize(50, 200), CRect(0, 0, 50, 200)},
          {false, CBRS_ALIGN_TOP, CSize(32767, 30), CRect(50, 0, 300, 30)}},
         CRect(50, 30, 300, 200)},
        {"two alignment bits or none: not placed",
         {{false, CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP, CSize(50, 50), CRect()},
          {false, 0, CSize(50, 50), CRect()},
          {false, CBRS_ALIGN_TOP, CSize(32767, 10), CRect(0, 0, 300, 10)}},
         CRect(0, 10, 300, 200)},
    };
    // Runs on through the cases, so no id is used twice in the test.
    UINT nID = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CControlBar*> made;
        for (const Bar& b : c.bars)
            made.push_back(b.tool ? static_cast<CControlBar*>(Tool(b.size, b.align, nID++))
                                  : Plain(b.size, b.align, nID++));
        for (CControlBar* pBar : made)
            pBar->MoveWindow(1, 1, 3, 3); // a place the layout must change
        m_emu.RecalcLayout();
        // MoveWindow takes a width and height, so the starting place is the rectangle 1, 1, 4, 4.
        // A bar without a single alignment bit must still be there, which also shows that it took
        // no room from the others.
        for (size_t i = 0; i < made.size(); ++i) {
            if (c.bars[i].expected.IsRectNull())
                EXPECT_EQ(InEmu(made[i]), CRect(1, 1, 4, 4)) << i;
            else
                EXPECT_EQ(InEmu(made[i]), c.bars[i].expected) << i;
        }
        EXPECT_EQ(InEmu(&m_client), c.client);
        // Empties the list for the next case. The windows go now; the objects remain in the
        // fixture's vectors.
        for (CControlBar* pBar : made) {
            m_emu.RemControlBar(pBar);
            pBar->DestroyWindow();
        }
        EXPECT_EQ(m_emu.Listed(), 0);
    }
}

TEST_F(EmulatorTest, ShowingAndHidingLaysOutOnlyOnAChange)
{
    PlainBar* shown = Plain(CSize(32767, 20), CBRS_ALIGN_TOP, 200);
    PlainBar* hidden = Plain(CSize(32767, 30), CBRS_ALIGN_TOP, 201);
    // Hidden directly and not through the emulator, so the layout call below is needed. The bar
    // then takes no room, and the client starts at 20 instead of 50.
    hidden->ShowWindow(SW_HIDE);
    m_emu.RecalcLayout();
    ASSERT_EQ(InEmu(&m_client), CRect(0, 20, 300, 200));

    // A place no layout would choose, used as a marker: while the client stays there, no layout
    // has run.
    m_client.MoveWindow(5, 5, 10, 10);
    m_emu.ShowControlBar(hidden, FALSE, FALSE); // already hidden: nothing
    EXPECT_EQ(InEmu(&m_client), CRect(5, 5, 15, 15));
    m_emu.ShowControlBar(hidden, TRUE, TRUE); // delayed: shown, not laid out
    EXPECT_TRUE(hidden->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(InEmu(&m_client), CRect(5, 5, 15, 15));
    m_emu.ShowControlBar(shown, FALSE, FALSE);
    EXPECT_FALSE(shown->GetStyle() & WS_VISIBLE);
    // The delayed bar is visible by now, so this one layout applies both changes: the 30-pixel bar
    // moves to the top and the client takes the rest.
    EXPECT_EQ(InEmu(hidden), CRect(0, 0, 300, 30));
    EXPECT_EQ(InEmu(&m_client), CRect(0, 30, 300, 200));
}

TEST_F(EmulatorTest, BarsAreFoundByIdPositionAndExactTitle)
{
    // The two titles differ only in case, so finding the second shows that case counts. The search
    // for "Tool" shows that a prefix is no match.
    PlainBar* a = Plain(CSize(10, 10), CBRS_ALIGN_TOP, 300, L"Tools");
    PlainBar* b = Plain(CSize(10, 10), CBRS_ALIGN_TOP, 301, L"tools");
    Status(nullptr, 0);
    EXPECT_EQ(m_emu.GetControlBar(301), b);
    EXPECT_EQ(m_emu.GetControlBar(999), nullptr);
    EXPECT_EQ(m_emu.GetControlBarByIndex(0), a);
    EXPECT_EQ(m_emu.GetControlBarByIndex(2), &m_status);
    EXPECT_EQ(m_emu.GetControlBarByIndex(3), nullptr);
    EXPECT_EQ(m_emu.GetControlBarByTitle(L"tools"), b);
    EXPECT_EQ(m_emu.GetControlBarByTitle(L"Tool"), nullptr);
    EXPECT_EQ(m_emu.GetMessageBar(), &m_status);

    // A bar with the status bar's id that is not a status bar is no message bar.
    m_emu.RemControlBar(&m_status);
    // The real status bar was taken off the list first, so the lookup by id meets only this plain
    // bar and has to turn it down by its type.
    Plain(CSize(10, 10), CBRS_ALIGN_BOTTOM, AFX_IDW_STATUS_BAR);
    EXPECT_EQ(m_emu.GetMessageBar(), nullptr);
}

TEST_F(EmulatorTest, CommandsGoToTheClientWindowFirst)
{
    PlainBar* bar = Plain(CSize(32767, 10), CBRS_ALIGN_TOP, 400);
    struct Case
    {
        UINT command;
        std::vector<std::string> routed;
    } cases[] = {
        {ID_FILE_NEW, {"client new"}}, // both handle it: the client wins
        {ID_TEST_CLIENT_ONLY, {"client only"}},
        {ID_TEST_CUT, {"emulator cut"}},
        {ID_TEST_NOBODY, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        g_routed.clear();
        // The count is compared with its value before the command, since earlier cases and layouts
        // also update the bar.
        const int before = bar->m_updates;
        m_emu.SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(g_routed, c.routed);
        // The bars learn of what the client did.
        EXPECT_EQ(bar->m_updates > before, c.routed.size() == 1 && c.routed[0].rfind("client", 0) == 0);
    }
}

TEST_F(EmulatorTest, ToolBarButtonsTakeTheirStatesThroughTheEmulator)
{
    SizedToolBar* tools = Tool(CSize(0, 0), CBRS_ALIGN_TOP, 500);
    const UINT ids[] = {ID_TEST_PASTE, ID_TEST_NOBODY, ID_TEST_CUT};
    ASSERT_TRUE(tools->SetButtons(ids, 3));
    // A layout also updates the bars, so the button states below are the ones the command route
    // gave.
    m_emu.RecalcLayout();
    CToolBarCtrl& ctrl = tools->GetToolBarCtrl();
    EXPECT_FALSE(ctrl.IsButtonEnabled(ID_TEST_PASTE)); // the client greys it
    EXPECT_TRUE(ctrl.IsButtonEnabled(ID_TEST_NOBODY)); // no handler: left alone
    EXPECT_TRUE(ctrl.IsButtonEnabled(ID_TEST_CUT));
}

TEST_F(EmulatorTest, AcceleratorsReachTheClientWindow)
{
    m_emu.SetAccelTable(
        ::LoadAccelerators(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_TEST_FRAME), RT_ACCELERATOR),
                           MAKEINTRESOURCE(IDR_TEST_FRAME)));
    ASSERT_NE(m_emu.GetAccelTable(), nullptr);
    // Keys go to the focused window. The emulator sees them on the way because it is the client's
    // parent.
    m_client.SetFocus();
    platform::testing::KeyPress('N', L"", MK_CONTROL);
    MSG msg;
    // Peeks without removing, so that PumpMessage takes the message itself and runs the
    // translation before dispatch. Asking first also matters because PumpMessage would block on an
    // empty queue; a quit message is left where it is.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
        m_app->PumpMessage();
    EXPECT_EQ(g_routed, (std::vector<std::string>{"client new"}));

    // Without a table nothing is translated.
    MSG key{m_client.m_hWnd, WM_KEYDOWN, 'N', 0, 0, {0, 0}};
    // This emulator has neither a window nor a table, and the call must still return FALSE.
    CCLFrameEmulator bare;
    EXPECT_FALSE(bare.TranslateAccel(&key));
}

TEST_F(EmulatorTest, OpeningAPopupUpdatesItsItemsThroughTheEmulator)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_FRAME));
    CMenu* pEdit = menu.GetSubMenu(1);
    ASSERT_NE(pEdit, nullptr);
    // The low word is the position of the popup and the high word says that it is not the window
    // menu. The popup is never shown; the message alone updates its items.
    m_emu.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pEdit->m_hMenu), MAKELPARAM(1, FALSE));
    struct Case
    {
        // An item without a handler is greyed here, while a tool bar button with the same command
        // stays enabled in the test of button states.
        UINT command;
        bool grayed;
    } cases[] = {
        {ID_TEST_CUT, false},         // the emulator's handler
        {ID_TEST_PASTE, true},        // the client greys it
        {ID_TEST_CLIENT_ONLY, false}, // the client's handler
        {ID_TEST_NOBODY, true},       // no handler anywhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ((pEdit->GetMenuState(c.command, MF_BYCOMMAND) & MF_GRAYED) != 0, c.grayed);
    }
}

TEST_F(EmulatorTest, SettingTheFocusPassesItToTheClient)
{
    // The focus first lands on the emulator, which hands it on, so the check asks the system which
    // window has it in the end.
    m_emu.SetFocus();
    EXPECT_EQ(::GetFocus(), m_client.m_hWnd);
}

TEST_F(EmulatorTest, MenuTextsFeedIndicatorsAndPrompts)
{
    const UINT ids[] = {ID_SEPARATOR, IDS_TEST_LINE};
    Status(ids, 2);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_FRAME));
    // Detach leaves no CMenu object holding the handle, so from here the emulator has to destroy
    // it.
    m_emu.SetMainMenu(menu.Detach());

    // Given a value so that the failed lookup below can be seen to leave the string as it was.
    CString text = L"unchanged";
    EXPECT_TRUE(m_emu.GetIndicatorText(ID_TEST_CUT, text));
    EXPECT_STREQ(text, L"Cut");
    EXPECT_FALSE(m_emu.GetIndicatorText(4999, text));
    EXPECT_STREQ(text, L"Cut");

    // The first id names the menu item that supplies the text, the second the pane that shows it.
    // An id that is not a pane of this bar changes nothing.
    m_emu.UpdateIndicator(ID_FILE_NEW, IDS_TEST_LINE);
    EXPECT_STREQ(m_status.GetPaneText(1), L"Ln New");
    m_emu.UpdateIndicator(CString(L"7"), ID_INDICATOR_NUM); // not a pane of this bar
    EXPECT_STREQ(m_status.GetPaneText(1), L"Ln New");

    // A pointed-at menu item shows its prompt, without the tip after the line break.
    m_emu.SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_CUT, MF_HILITE), 0);
    EXPECT_STREQ(StatusText(), L"Cuts the selection");
    EXPECT_EQ(m_emu.LastMessage(), static_cast<UINT>(ID_TEST_CUT));
    // Changes the text behind the emulator's back. The item is already the last message shown, so
    // pointing at it again must not write the prompt a second time.
    m_status.SetWindowText(L"other");
    m_emu.SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_CUT, MF_HILITE), 0); // the same item again
    EXPECT_STREQ(StatusText(), L"other");
    m_emu.SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    EXPECT_STREQ(StatusText(), L"");
    // With a zero wParam the text comes from lParam; with an id, as in the line before, it is
    // looked up.
    m_emu.SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(L"given"));
    EXPECT_STREQ(StatusText(), L"given");

    // The emulator's own menu goes with its window.
    const HMENU hMenu = m_emu.GetMainMenu();
    m_emu.DestroyWindow();
    EXPECT_FALSE(::IsMenu(hMenu));
}

TEST_F(EmulatorTest, AnEmulatorObjectThatGoesTakesItsMenuWithIt)
{
    // Declared outside the block so that the handle can still be tested once the emulator object
    // has gone.
    HMENU hMenu = nullptr;
    {
        TestEmulator emu;
        CRect rect(0, 0, 50, 50);
        ASSERT_TRUE(emu.Create(WS_CHILD | WS_VISIBLE, rect, &m_top));
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_TEST_FRAME));
        hMenu = menu.Detach();
        emu.SetMainMenu(hMenu);
    }
    EXPECT_FALSE(::IsMenu(hMenu));
}

TEST_F(EmulatorTest, AMenuHeldByAMenuObjectOutlivesTheEmulator)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_FRAME));
    // The CMenu object still holds the handle and will destroy it itself, unlike a detached one.
    // The emulator must only drop its pointer here, or the menu would be destroyed twice.
    m_emu.SetMainMenu(menu.m_hMenu);
    m_emu.DestroyWindow();
    EXPECT_TRUE(::IsMenu(menu.m_hMenu));
    EXPECT_EQ(m_emu.GetMainMenu(), nullptr);
    EXPECT_EQ(m_emu.GetClientWindow(), nullptr);
}

TEST_F(EmulatorTest, MovingOverToolsPromptsOnceEach)
{
    SizedToolBar* tools = Tool(CSize(0, 0), CBRS_ALIGN_TOP, 500);
    const UINT ids[] = {ID_TEST_CUT, ID_TEST_PASTE};
    ASSERT_TRUE(tools->SetButtons(ids, 2));
    const UINT panes[] = {ID_SEPARATOR};
    Status(panes, 1);
    m_emu.RecalcLayout();
    CRect button;
    tools->GetItemRect(0, &button);
    // Builds the message by hand and passes it to the pre-translation step, so no real pointer
    // movement is needed. The point is in client coordinates of the given window.
    auto move = [&](CWnd* pWnd, CPoint p) {
        MSG msg{pWnd->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y), 0, {0, 0}};
        m_emu.PreTranslateMessage(&msg);
    };
    move(tools, button.CenterPoint());
    EXPECT_STREQ(StatusText(), L"Cuts the selection");
    move(&m_client, CPoint(5, 5));
    EXPECT_STREQ(StatusText(), L"");
    EXPECT_EQ(m_emu.LastMessage(), static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
    // A marker text: it would be replaced if the second move outside the tools set the idle prompt
    // again.
    m_status.SetWindowText(L"kept");
    move(&m_client, CPoint(9, 9)); // still outside every tool: no second idle prompt
    EXPECT_STREQ(StatusText(), L"kept");
}

TEST_F(EmulatorTest, ToolTipsAreThePartAfterTheLastLineBreak)
{
    // Only its control id matters. With TTF_IDISHWND a request carries a window handle instead of
    // a command id, and the tip must then be found through this window's id.
    CWnd tool;
    ASSERT_TRUE(
        tool.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 5, 5), &m_emu, ID_TEST_CUT));
    struct Case
    {
        UINT_PTR idFrom;
        UINT flags;
        bool answered;
        std::wstring tip;
    } cases[] = {
        {ID_TEST_CUT, 0, true, L"Cut"},
        {ID_TEST_PASTE, 0, true, L""},     // no line break
        {IDS_TEST_LONG_TIP, 0, true, L""}, // filled below
        {0, 0, true, L""},
        {4999, 0, false, L"untouched"},
        {reinterpret_cast<UINT_PTR>(tool.m_hWnd), TTF_IDISHWND, true, L"Cut"},
    };
    std::wstring longTip;
    for (int i = 0; i < 10; ++i)
        longTip += L"0123456789";
    // The text buffer holds 80 characters with its terminator, so of a tip of 100 characters the
    // first 79 remain, ending in the digit 8.
    cases[2].tip = longTip.substr(0, 79);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idFrom);
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = m_top.m_hWnd;
        info.hdr.idFrom = c.idFrom;
        info.hdr.code = TTN_NEEDTEXTW;
        info.uFlags = c.flags;
        // Tells an unanswered request, which keeps this text, from one answered with an empty tip.
        wcscpy(info.szText, L"untouched");
        // The way a tool tip asks: WM_NOTIFY to the emulator.
        m_emu.SendMessage(WM_NOTIFY, c.idFrom, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(std::wstring(info.szText), c.tip);
        // An answered request must point at the buffer inside the structure itself, which lasts as
        // long as the request does.
        if (c.answered) {
            EXPECT_EQ(info.lpszText, info.szText);
        }
    }
    // The 8-bit request gets the same tips in the code page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idFrom);
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = m_top.m_hWnd;
        info.hdr.idFrom = c.idFrom;
        info.hdr.code = TTN_NEEDTEXTA;
        info.uFlags = c.flags;
        strcpy(info.szText, "untouched");
        m_emu.SendMessage(WM_NOTIFY, c.idFrom, reinterpret_cast<LPARAM>(&info));
        // The expected tips are plain ASCII, so narrowing them character by character gives the
        // right 8-bit text.
        EXPECT_EQ(std::string(info.szText), std::string(c.tip.begin(), c.tip.end()));
        if (c.answered) {
            EXPECT_EQ(info.lpszText, info.szText);
        }
    }
}

TEST_F(EmulatorTest, KeyIndicatorsFollowTheLockKeys)
{
    const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    Status(ids, 3);
    std::vector<bool> seen;
    // Two rounds with a press of Caps Lock between them, so both states are checked whichever one
    // the test starts in.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_emu.RecalcLayout(); // updates the bars
        // The low bit of the key state is the lock, not whether the key is held down.
        const bool caps = (::GetKeyState(VK_CAPITAL) & 1) != 0;
        seen.push_back(caps);
        const bool num = (::GetKeyState(VK_NUMLOCK) & 1) != 0;
        // A pane is shown as on by the absence of the disabled style, so the test compares "not
        // disabled" with the lock. Pane 0 is the separator, 1 is Caps Lock and 2 is Num Lock.
        EXPECT_EQ((m_status.GetPaneStyle(1) & SBPS_DISABLED) == 0, caps);
        EXPECT_EQ((m_status.GetPaneStyle(2) & SBPS_DISABLED) == 0, num);
        platform::testing::KeyPress(VK_CAPITAL);
        PumpUntilIdle();
    }
    EXPECT_NE(seen[0], seen[1]); // both states were seen
    platform::testing::KeyPress(VK_CAPITAL);
    PumpUntilIdle();
}

TEST_F(EmulatorTest, ViewCommandsToggleTheirBars)
{
    Status(nullptr, 0);
    m_emu.RecalcLayout();
    ASSERT_TRUE(m_status.GetStyle() & WS_VISIBLE);
    CTestCmdUI state;
    state.m_nID = ID_VIEW_STATUS_BAR;
    ASSERT_TRUE(m_emu.OnCmdMsg(ID_VIEW_STATUS_BAR, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_EQ(state.m_nCheck, 1);

    m_emu.SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(m_status.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(InEmu(&m_client), CRect(0, 0, kWidth, kHeight)); // laid out at once
    // A fresh object, so the 1 from the first query cannot be mistaken for a new answer.
    state = CTestCmdUI();
    state.m_nID = ID_VIEW_STATUS_BAR;
    m_emu.OnCmdMsg(ID_VIEW_STATUS_BAR, CN_UPDATE_COMMAND_UI, &state, nullptr);
    EXPECT_EQ(state.m_nCheck, 0);

    // No tool bar listed: the command is not handled and its update goes on along the route.
    EXPECT_FALSE(m_emu.OnCmdMsg(ID_VIEW_TOOLBAR, CN_COMMAND, nullptr, nullptr));
    CTestCmdUI toolState;
    toolState.m_nID = ID_VIEW_TOOLBAR;
    EXPECT_FALSE(m_emu.OnCmdMsg(ID_VIEW_TOOLBAR, CN_UPDATE_COMMAND_UI, &toolState, nullptr));
    // Still at its starting value: no handler set the check mark, which is different from a
    // handler that cleared it.
    EXPECT_EQ(toolState.m_nCheck, -1);
}

TEST_F(EmulatorTest, BarStateComesBackFromTheEmulatorsOwnSection)
{
    // The border bit is there to show that saving and loading touch the alignment bits alone.
    PlainBar* left = Plain(CSize(30, 100), CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT, 600);
    PlainBar* top = Plain(CSize(32767, 20), CBRS_ALIGN_TOP, 601);
    // The frame's own bar state, under the same value names, must survive.
    m_app->WriteProfileInt(L"Comp-Summary", L"Count", 9);
    m_app->WriteProfileInt(L"Comp-Bar0", L"Bar ID", 59392);

    m_emu.ShowControlBar(top, FALSE, FALSE);
    m_emu.SaveControlBars(m_app.get());
    // The "Comp" given to SetRegInfo followed by the emulator's default key. The value names equal
    // the frame's, so only the section keeps the two apart.
    const CString section = L"Comp-CCLFrameEmulator";
    // Bars are stored in list order. The stored alignment lacks the border bit, and visibility is
    // stored as 0 or the WS_VISIBLE bit itself.
    EXPECT_EQ(m_app->GetProfileInt(section + L"-Summary", L"Count", 0), 2u);
    EXPECT_EQ(m_app->GetProfileInt(section + L"-Bar0", L"Bar ID", 0), 600u);
    EXPECT_EQ(m_app->GetProfileInt(section + L"-Bar0", L"Bar Align", 0), static_cast<UINT>(CBRS_ALIGN_LEFT));
    EXPECT_EQ(m_app->GetProfileInt(section + L"-Bar0", L"Bar Visible", 0), static_cast<UINT>(WS_VISIBLE));
    // The default of 7 tells a stored 0 from a value that was never written. The default of 5 for
    // the second emulator's count serves the same end.
    EXPECT_EQ(m_app->GetProfileInt(section + L"-Bar1", L"Bar Visible", 7), 0u);
    EXPECT_EQ(m_app->GetProfileInt(L"Comp-Summary", L"Count", 0), 9u);
    EXPECT_EQ(m_app->GetProfileInt(L"Comp-Bar0", L"Bar ID", 0), 59392u);

    // A second emulator of the same class with a key of its own keeps its state apart.
    TestEmulator other;
    other.SetProfileKey(L"Second");
    other.SaveControlBars(m_app.get());
    EXPECT_EQ(m_app->GetProfileInt(L"Comp-Second-Summary", L"Count", 5), 0u);
    EXPECT_EQ(m_app->GetProfileInt(section + L"-Summary", L"Count", 0), 2u);

    // Change both bars, then load what was stored.
    left->SetBarStyle(CBRS_ALIGN_RIGHT | CBRS_BORDER_RIGHT);
    m_emu.ShowControlBar(top, TRUE, FALSE);
    m_emu.LoadControlBars(m_app.get());
    EXPECT_EQ(left->GetBarStyle(), static_cast<DWORD>(CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT));
    EXPECT_FALSE(top->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(left->GetStyle() & WS_VISIBLE);
}

TEST_F(EmulatorTest, DamagedOrForeignBarStateChangesNothing)
{
    PlainBar* bar = Plain(CSize(30, 100), CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT, 700);
    const CString s = L"Comp-CCLFrameEmulator";
    struct Case
    {
        const char* name;
        // The first case stores top alignment and hidden for id 701, so a load that gave them to
        // bar 700 would show twice. The other values each break one rule: extra alignment bits,
        // all bits set, a visibility of 5, a count below zero.
        int count, id, align, visible;
    } cases[] = {
        {"an id no bar has", 1, 701, CBRS_ALIGN_TOP, 0},
        {"alignment with other style bits", 1, 700, CBRS_ALIGN_TOP | WS_VISIBLE | 0x4, WS_VISIBLE},
        {"alignment word with high bits", 1, 700, -1, WS_VISIBLE},
        {"visibility not 0 or the visible bit", 1, 700, CBRS_ALIGN_LEFT, 5},
        {"a negative count", -1, 700, CBRS_ALIGN_LEFT, WS_VISIBLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four values are written each time, so no case depends on what the one before left.
        m_app->WriteProfileInt(s + L"-Summary", L"Count", c.count);
        m_app->WriteProfileInt(s + L"-Bar0", L"Bar ID", c.id);
        m_app->WriteProfileInt(s + L"-Bar0", L"Bar Align", c.align);
        m_app->WriteProfileInt(s + L"-Bar0", L"Bar Visible", c.visible);
        m_emu.LoadControlBars(m_app.get());
        EXPECT_EQ(bar->GetBarStyle(), static_cast<DWORD>(CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT));
        EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    }
}

TEST_F(EmulatorTest, TheBackgroundIsErasedOnlyWhereNothingCovers)
{
    // A bar with its default borders over the top 40 pixels, the client over the rest but a strip.
    PlainBar* bar = Plain(CSize(32767, 40), CBRS_ALIGN_TOP, 800);
    m_emu.RecalcLayout();
    // The bar covers rows 0 to 40 and the client 40 to 180, since 200 - 60 is 140. Rows 180 to 200
    // are the strip that nothing covers.
    m_client.MoveWindow(0, 40, kWidth, kHeight - 60);

    // Erase into a red picture: what is erased turns button face, what is covered stays red.
    CClientDC screen(&m_emu);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    // A new memory DC has only a one-pixel monochrome bitmap, so a colour bitmap of the emulator's
    // size is put in before drawing.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, kWidth, kHeight));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    const COLORREF red = RGB(255, 0, 0);
    dc.FillSolidRect(0, 0, kWidth, kHeight, red);
    m_emu.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC));
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    struct Case
    {
        const char* where;
        // The left and top points are the last pixel inside each border, and the bottom point is
        // the first pixel of its border. Borders count as uncovered and are erased, while the
        // bar's inside keeps the red.
        CPoint point;
        COLORREF colour;
    } cases[] = {
        {"the bar's inside", CPoint(150, 20), red},
        {"the bar's left border", CPoint(bar->m_cxLeftBorder - 1, 20), face},
        {"the bar's top border", CPoint(150, bar->m_cyTopBorder - 1), face},
        {"the bar's bottom border", CPoint(150, 40 - bar->m_cyBottomBorder), face},
        {"the client window", CPoint(150, 100), red},
        {"the uncovered strip", CPoint(150, kHeight - 10), face},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dc.GetPixel(c.point), c.colour) << c.where;
    // The old bitmap goes back first, because a bitmap that is still selected into a DC cannot be
    // deleted.
    dc.SelectObject(pOld);
}

} // namespace
