// The two frame bases, run alike: the window placement written on close and restored on creation (a
// damaged value counts as none), the four hooks at their points of the frame's life, the bars' state
// under the profile name, indicator texts from the menu, docking beside a neighbour and the system
// command and colour handling.

#include "data/frames_ids.h"
#include "support/CtrlkitStarted.h"
#include "support/ScopedSettingsFolders.h"

#include <afx/CDockBar.h>
#include <afx/CStatusBar.h>
#include <afx/CToolBar.h>
#include <afx/afxwin.h>
#include <ctrlkit/CCLApp.h>
#include <ctrlkit/CCLFrameWnd.h>
#include <ctrlkit/CCLMDIFrameWnd.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/registry.h>
#include <platform/sysmetrics.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::testing::PumpUntilIdle;

// Closing a frame asks the application's SaveAllModified only when that frame is m_pMainWnd, so
// refuseClose has an effect only in a test that also sets the main window.
class TestApp : public CCLApp
{
public:
    BOOL SaveAllModified() override { return refuseClose ? FALSE : CCLApp::SaveAllModified(); }
    bool refuseClose = false;
};

// Shared by both frame types and longer-lived than any one test, so SetUp clears it. Tests compare
// the whole list, so the order of the entries counts.
std::vector<std::string> g_hooks;

// The order fixes the pane indexes the tests read: 0 is the separator, 1 is IDS_TEST_LINE, 2 is
// ID_INDICATOR_CAPS. ID_INDICATOR_NUM is left out on purpose of the test that names an indicator
// the bar does not hold.
const UINT kIndicators[] = {ID_SEPARATOR, IDS_TEST_LINE, ID_INDICATOR_CAPS};
const TBBUTTON kButtons[] = {
    {0, ID_FILE_NEW, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {1, ID_FILE_OPEN, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
};

// A frame of either base that records its hooks and makes a tool bar and a status bar.
template <class Base> class HookFrame : public Base
{
public:
    using Base::DockControlBarBottomOf;
    using Base::DockControlBarLeftOf;
    using Base::DockControlBarRightOf;

    // The hook is recorded before the base runs, so even a failing creation leaves its "create"
    // entry. Returning FALSE makes the creation of the whole frame fail.
    BOOL CreateControlBars(CWnd* pParent) override
    {
        g_hooks.push_back("create");
        Base::CreateControlBars(pParent);
        if (failBars)
            return FALSE;
        if (!m_toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
            !m_toolBar.GetToolBarCtrl().AddButtons(2, kButtons))
            return FALSE;
        // The bar must allow docking before the frame is asked to dock it.
        m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
        this->DockControlBar(&m_toolBar);
        if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(kIndicators, 3))
            return FALSE;
        return TRUE;
    }
    // Unlike the other hooks this one does not call the base. The two bars are members, so they go
    // with the frame object.
    void DeleteControlBars() override { g_hooks.push_back("delete"); }
    BOOL LoadPlacement(CWinApp* pApp) override
    {
        g_hooks.push_back("load");
        return Base::LoadPlacement(pApp);
    }
    BOOL SavePlacement(CWinApp* pApp) override
    {
        g_hooks.push_back("save");
        return Base::SavePlacement(pApp);
    }

    // Static, so a test can set it before the frame exists, which is needed because the bars are
    // made during Create. Each instantiation has its own copy, so SetUp resets the one of the type
    // under test.
    static inline bool failBars = false;
    CToolBar m_toolBar;
    CStatusBar m_statusBar;
};

using SdiFrame = HookFrame<CCLFrameWnd>;
using MdiFrame = HookFrame<CCLMDIFrameWnd>;

// 400 wide and 300 high, and different from the rectangles stored by the tests, so a restored
// placement can be told from an untouched one.
const CRect kCreated(40, 50, 440, 350);

// The stored text read back the plain way.
bool ReadStored(const CString& text, WINDOWPLACEMENT& wp)
{
    // The fields come in the order flags, show command, minimised point, maximised point, normal
    // rectangle. The result counts the converted numbers, so a text that breaks off or holds a
    // non-number early gives less than 10. Text after the tenth number is not looked at, and
    // wp.length stays as the caller left it.
    int n = std::swscanf(static_cast<const wchar_t*>(text), L"%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &wp.flags,
                         &wp.showCmd, &wp.ptMinPosition.x, &wp.ptMinPosition.y, &wp.ptMaxPosition.x,
                         &wp.ptMaxPosition.y, &wp.rcNormalPosition.left, &wp.rcNormalPosition.top,
                         &wp.rcNormalPosition.right, &wp.rcNormalPosition.bottom);
    return n == 10;
}

template <class Frame> class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library's application first: the program's is the one made last.
        EnsureCtrlkitStarted();
        m_app = std::make_unique<TestApp>();
        // These four names decide where the profile lands in the registry: Software\Quiltra
        // Tests\Frames\1.0\Comp, the path the bar state test opens.
        m_app->SetRegInfo(L"Quiltra Tests", L"Frames", L"1.0", L"Comp");
        g_hooks.clear();
        Frame::failBars = false;
    }
    void TearDown() override
    {
        // MFC ends the message loop when the main window is destroyed, so the application lets go
        // of the frame before the windows are taken down.
        m_app->m_pMainWnd = nullptr;
        // Frames a test has closed are still listed here, hence the IsWindow check. Destroying the
        // window is enough, as the frame object deletes itself with it.
        for (HWND h : m_windows)
            if (::IsWindow(h))
                ::DestroyWindow(h);
        PumpUntilIdle();
        AfxDeleteTempMaps();
        MSG msg;
        // A quit message belongs to the thread, not to the application object, so one left in the
        // queue would reach the message loop of the next test.
        while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        // Only now that no frame window is left, since the frames use the application while they
        // live.
        m_app.reset();
    }

    // A hidden frame at kCreated with the test menu; null when the creation failed.
    Frame* Make(const CRect& rect = kCreated)
    {
        // Made with new and never deleted here, because a frame object deletes itself when its
        // window is gone.
        auto* pFrame = new Frame;
        if (!pFrame->Create(nullptr, L"Frame", WS_OVERLAPPEDWINDOW, rect, nullptr,
                            MAKEINTRESOURCE(IDR_TEST_FRAME)))
            return nullptr; // the frame deleted itself with its window
        // The handle is kept rather than the pointer, as it can still be tested with IsWindow
        // after the frame object has been deleted.
        m_windows.push_back(pFrame->m_hWnd);
        return pFrame;
    }
    // Sends the close message at once, so the placement is stored when this returns. Unless the
    // close is refused, pFrame points to a deleted object afterwards and must not be used.
    void Close(Frame* pFrame)
    {
        pFrame->SendMessage(WM_CLOSE);
        PumpUntilIdle();
    }
    static WINDOWPLACEMENT Placement(CWnd* pWnd)
    {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        EXPECT_TRUE(pWnd->GetWindowPlacement(&wp));
        return wp;
    }
    // The default is a text no placement can have, so a missing value differs from an empty one.
    // StoredShowMax uses -1 in the same way, apart from the 0 and 1 that frames write.
    CString Stored() { return m_app->GetProfileString(L"Settings", L"WindowPos", L"<none>"); }
    int StoredShowMax() { return static_cast<int>(m_app->GetProfileInt(L"Settings", L"ShowMax", -1)); }

    // Declared first, so it is destroyed last and outlives the application that stores its
    // settings.
    ScopedSettingsFolders m_folders;
    std::unique_ptr<TestApp> m_app;
    std::vector<HWND> m_windows;
};

using FrameTypes = ::testing::Types<SdiFrame, MdiFrame>;
// Every test below runs once for each base. The fixture is a dependent base class there, which is
// why its members need "this->" and the frame type is TypeParam.
TYPED_TEST_SUITE(FrameTest, FrameTypes);

TYPED_TEST(FrameTest, FirstStartKeepsThePositionAndMaximises)
{
    // Set to something other than maximised first, so that the change made while the frame is
    // created can be seen. The frame itself stays hidden; only the command for the later showing
    // changes.
    this->m_app->m_nCmdShow = SW_SHOWNORMAL;
    TypeParam* pFrame = this->Make();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(CRect(this->Placement(pFrame).rcNormalPosition), kCreated);
    EXPECT_EQ(this->m_app->m_nCmdShow, SW_SHOWMAXIMIZED);
}

TYPED_TEST(FrameTest, PlacementWrittenOnCloseComesBackOnCreation)
{
    this->m_app->m_nCmdShow = SW_SHOWNORMAL;
    TypeParam* pFrame = this->Make();
    ASSERT_NE(pFrame, nullptr);
    pFrame->ShowWindow(SW_SHOWNORMAL);
    // MoveWindow takes a width and a height, while the stored text holds edges: 70 + 500 gives 570
    // and 80 + 340 gives 420. The leading "0,1" is no flags and SW_SHOWNORMAL.
    pFrame->MoveWindow(70, 80, 500, 340);
    this->Close(pFrame);
    EXPECT_STREQ(this->Stored(), L"0,1,-1,-1,-1,-1,70,80,570,420");
    EXPECT_EQ(this->StoredShowMax(), 0);

    this->m_app->m_nCmdShow = SW_SHOWNORMAL;
    // A different rectangle on purpose: the check below can succeed only if the stored one
    // replaced it.
    pFrame = this->Make(CRect(0, 0, 200, 100));
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(CRect(this->Placement(pFrame).rcNormalPosition), CRect(70, 80, 570, 420));
    // "ShowMax" 0 leaves the program's show command alone.
    EXPECT_EQ(this->m_app->m_nCmdShow, SW_SHOWNORMAL);
}

TYPED_TEST(FrameTest, MaximisedAndMinimisedFramesAreStoredByTheirShowCommand)
{
    struct Case
    {
        int show;
        UINT storedShowCmd;
        int storedShowMax;
    } cases[] = {
        {SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED, 1},
        {SW_SHOWMINIMIZED, SW_SHOWMINIMIZED, 0},
        {SW_SHOWNORMAL, SW_SHOWNORMAL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show);
        TypeParam* pFrame = this->Make();
        ASSERT_NE(pFrame, nullptr);
        pFrame->ShowWindow(c.show);
        PumpUntilIdle();
        this->Close(pFrame);
        WINDOWPLACEMENT wp{};
        ASSERT_TRUE(ReadStored(this->Stored(), wp));
        EXPECT_EQ(wp.showCmd, c.storedShowCmd);
        // The normal rectangle is the one the window returns to, so maximising or minimising does
        // not alter it.
        EXPECT_EQ(CRect(wp.rcNormalPosition), kCreated);
        EXPECT_EQ(this->StoredShowMax(), c.storedShowMax);

        // The next start uses the program's show command: never back minimised.
        this->m_app->m_nCmdShow = SW_SHOWNORMAL;
        pFrame = this->Make(CRect(0, 0, 200, 100));
        ASSERT_NE(pFrame, nullptr);
        EXPECT_FALSE(pFrame->IsIconic());
        EXPECT_EQ(CRect(this->Placement(pFrame).rcNormalPosition), kCreated);
        // "ShowMax" alone decides here. A frame closed minimised stored 0, so the next start keeps
        // SW_SHOWNORMAL although the stored show command says minimised.
        EXPECT_EQ(this->m_app->m_nCmdShow, c.storedShowMax ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        this->Close(pFrame);
    }
}

TYPED_TEST(FrameTest, DamagedValuesCountAsNone)
{
    // A text is taken whole or not at all: one bad number leaves the frame at kCreated with no
    // part applied. 40000 would fit a 32-bit integer and is still refused, so the accepted range
    // is narrower than the type.
    struct Case
    {
        const wchar_t* windowPos;
        bool applied;
    } places[] = {
        {L"0,1,-1,-1,-1,-1,10,20,310,220", true},
        {L"0,1,-1,-1,-1,-1,10,20,310", false},             // nine numbers
        {L"0,1,-1,-1,-1,-1,10,20,310,220,5", false},       // eleven
        {L"0,1,-1,-1,-1,-1,10,20,310,2x0", false},         // not a number
        {L"0,1,-1,-1,-1,-1,310,20,10,220", false},         // right of left
        {L"0,1,-1,-1,-1,-1,10,220,310,20", false},         // bottom above top
        {L"0,1,-1,-1,-1,-1,10,20,99999999999,220", false}, // beyond any coordinate
        {L"0,1,-1,-1,-1,-1,10,20,40000,220", false},
        {L"", false},
        {L",,,,,,,,,", false},
    };
    for (const Case& c : places) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.windowPos)));
        // Has to be written before Make, because the placement is read while the window is being
        // created.
        this->m_app->WriteProfileString(L"Settings", L"WindowPos", c.windowPos);
        TypeParam* pFrame = this->Make();
        ASSERT_NE(pFrame, nullptr);
        EXPECT_EQ(CRect(this->Placement(pFrame).rcNormalPosition),
                  c.applied ? CRect(10, 20, 310, 220) : kCreated);
        ::DestroyWindow(pFrame->m_hWnd);
    }

    // Any value but 0 counts as maximised, negative ones included.
    struct ShowMax
    {
        int stored;
        bool maximised;
    } shows[] = {{0, false}, {1, true}, {7, true}, {-3, true}};
    for (const ShowMax& s : shows) {
        SCOPED_TRACE(s.stored);
        this->m_app->WriteProfileInt(L"Settings", L"ShowMax", s.stored);
        // Reset on each pass, since a pass with a non-zero value leaves SW_SHOWMAXIMIZED behind.
        this->m_app->m_nCmdShow = SW_SHOWNORMAL;
        TypeParam* pFrame = this->Make();
        ASSERT_NE(pFrame, nullptr);
        EXPECT_EQ(this->m_app->m_nCmdShow, s.maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        ::DestroyWindow(pFrame->m_hWnd);
    }
}

TYPED_TEST(FrameTest, HooksRunOnceEachAtTheirPoints)
{
    TypeParam* pFrame = this->Make();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"create", "load"}));
    this->Close(pFrame);
    // The placement is saved before the bars are deleted and the window goes.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"create", "load", "save", "delete"}));

    g_hooks.clear();
    TypeParam::failBars = true;
    EXPECT_EQ(this->Make(), nullptr);
    // A failure in the bars stops the creation before the placement is loaded, and nothing is
    // saved. The delete hook still runs, so an override must cope with bars that were made only in
    // part or not at all.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"create", "delete"}));
}

TYPED_TEST(FrameTest, PlacementIsWrittenAlsoWhenClosingIsRefused)
{
    TypeParam* pFrame = this->Make();
    ASSERT_NE(pFrame, nullptr);
    // Without this the frame would close without asking, and refuseClose would do nothing.
    this->m_app->m_pMainWnd = pFrame;
    this->m_app->refuseClose = true;
    pFrame->MoveWindow(5, 6, 300, 200);
    pFrame->SendMessage(WM_CLOSE);
    PumpUntilIdle();
    // Asked through the handle, because pFrame would be dangling if the close had gone through.
    ASSERT_TRUE(::IsWindow(this->m_windows.back()));
    // 5 + 300 gives 305 and 6 + 200 gives 206. The frame was never shown, yet its show command is
    // stored as 1, normal.
    EXPECT_STREQ(this->Stored(), L"0,1,-1,-1,-1,-1,5,6,305,206");
    // "save" as the last entry also shows that the bars were not deleted, so the frame that stays
    // open keeps them.
    EXPECT_EQ(g_hooks.back(), "save");
}

TYPED_TEST(FrameTest, BarStateGoesToSectionsOfTheProfileName)
{
    TypeParam* pFrame = this->Make();
    ASSERT_NE(pFrame, nullptr);
    // The last FALSE asks for no delay, so the bar is hidden before the close stores its state.
    pFrame->ShowControlBar(&pFrame->m_toolBar, FALSE, FALSE);
    this->Close(pFrame);
    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Quiltra Tests\\Frames\\1.0\\Comp\\Comp-Summary",
                             0, KEY_READ, &key),
              ERROR_SUCCESS);
    ::RegCloseKey(key);

    pFrame = this->Make();
    ASSERT_NE(pFrame, nullptr);
    // CreateControlBars makes the bar with WS_VISIBLE, so a hidden one here can only come from the
    // stored state.
    EXPECT_FALSE(pFrame->m_toolBar.IsVisible());
}

TYPED_TEST(FrameTest, IndicatorsShowTheirStringAndAText)
{
    TypeParam* pFrame = this->Make();
    ASSERT_NE(pFrame, nullptr);
    CStatusBar& bar = pFrame->m_statusBar;
    // One overload takes the text itself, the other a command whose menu label becomes the text.
    // Both put it after the indicator's own string, so "12" gives "Ln 12" and ID_TEST_CUT gives
    // "CAP Cut".
    pFrame->UpdateIndicator(CString(L"12"), IDS_TEST_LINE);
    EXPECT_STREQ(bar.GetPaneText(1), L"Ln 12"); // the string's trailing blanks go
    pFrame->UpdateIndicator(ID_TEST_CUT, ID_INDICATOR_CAPS);
    EXPECT_STREQ(bar.GetPaneText(2), L"CAP Cut");

    // An indicator the bar does not hold and a command no menu has change nothing.
    const CString before1 = bar.GetPaneText(1), before2 = bar.GetPaneText(2);
    pFrame->UpdateIndicator(CString(L"x"), ID_INDICATOR_NUM);
    pFrame->UpdateIndicator(4999u, IDS_TEST_LINE);
    EXPECT_STREQ(bar.GetPaneText(1), before1);
    EXPECT_STREQ(bar.GetPaneText(2), before2);
}

TYPED_TEST(FrameTest, IndicatorTextIsTheMenuLabelWithoutShortcutAndAmpersands)
{
    TypeParam* pFrame = this->Make();
    ASSERT_NE(pFrame, nullptr);
    struct Case
    {
        UINT command;
        BOOL found;
        const wchar_t* text;
    } cases[] = {
        {ID_FILE_NEW, TRUE, L"New"}, {ID_FILE_OPEN, TRUE, L"Open..."},
        {ID_TEST_CUT, TRUE, L"Cut"}, {ID_TEST_CLIENT_ONLY, TRUE, L"Client only"},
        {4999, FALSE, L"unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Filled beforehand, so the row that finds nothing shows that the caller's text is left as
        // it was.
        CString text = L"unchanged";
        EXPECT_EQ(pFrame->GetIndicatorText(c.command, text), c.found);
        EXPECT_STREQ(text, c.text);
    }
    // Without a menu.
    CMenu* pMenu = pFrame->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    // SetMenu(nullptr) detaches the menu without destroying it. The raw handle is kept to attach
    // it again at the end, so that it is destroyed along with the window.
    const HMENU hMenu = pMenu->m_hMenu;
    pFrame->SetMenu(nullptr);
    CString text = L"unchanged";
    EXPECT_FALSE(pFrame->GetIndicatorText(ID_FILE_NEW, text));
    EXPECT_STREQ(text, L"unchanged");
    ::SetMenu(pFrame->m_hWnd, hMenu);
}

TYPED_TEST(FrameTest, BarsDockBesideTheirNeighbour)
{
    TypeParam* pFrame = this->Make();
    ASSERT_NE(pFrame, nullptr);
    // Docking beside a bar works from the neighbour's window rectangle, so the frame is shown and
    // laid out before that rectangle is used.
    pFrame->ShowWindow(SW_SHOWNORMAL);
    pFrame->RecalcLayout();
    PumpUntilIdle();
    CToolBar& first = pFrame->m_toolBar;
    auto makeBar = [&](CToolBar& bar, UINT id) {
        ASSERT_TRUE(bar.Create(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
        ASSERT_TRUE(bar.GetToolBarCtrl().AddButtons(2, kButtons));
        bar.EnableDocking(CBRS_ALIGN_ANY);
    };
    // Gives the ID of the dock bar that holds the bar, or 0 when it is not docked.
    auto side = [](CControlBar& bar) {
        return bar.m_pDockBar ? static_cast<UINT>(bar.m_pDockBar->GetDlgCtrlID()) : 0u;
    };
    auto rect = [](CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    };

    CToolBar right, below;
    makeBar(right, 0xE890);
    makeBar(below, 0xE891);
    pFrame->DockControlBarRightOf(&right, &first);
    pFrame->RecalcLayout();
    EXPECT_EQ(side(right), AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(rect(right).top, rect(first).top); // the same row
    // At least, not exactly, so a gap between the two bars is allowed.
    EXPECT_GE(rect(right).left, rect(first).right);

    // Below the neighbour, at its left edge (the side is the one that rectangle reaches).
    pFrame->DockControlBarBottomOf(&below, &first);
    pFrame->RecalcLayout();
    EXPECT_NE(side(below), 0u);
    EXPECT_GE(rect(below).top, rect(first).bottom);
    EXPECT_EQ(rect(below).left, rect(first).left);

    // A neighbour never laid out lends its fixed-layout size at its own corner.
    CToolBar hidden, beside;
    // Made without WS_VISIBLE and never docked, so no layout gives it a size. The check for an
    // empty rectangle below makes sure the case really is the one meant.
    ASSERT_TRUE(hidden.Create(pFrame, WS_CHILD | CBRS_TOP, 0xE892));
    ASSERT_TRUE(hidden.GetToolBarCtrl().AddButtons(2, kButtons));
    makeBar(beside, 0xE893);
    ASSERT_TRUE(rect(hidden).IsRectEmpty());
    // Not stretched and horizontal, the shape of a bar docked at the top. The new bar must then
    // start no further left than the hidden bar's corner plus this width.
    const CSize lent = hidden.CalcFixedLayout(FALSE, TRUE);
    const CPoint corner = rect(hidden).TopLeft();
    pFrame->DockControlBarRightOf(&beside, &hidden);
    pFrame->RecalcLayout();
    EXPECT_EQ(side(beside), AFX_IDW_DOCKBAR_TOP);
    EXPECT_GE(rect(beside).left, corner.x + lent.cx);
}

TYPED_TEST(FrameTest, MovingMaximisingAndRestoringAskForALayoutAtIdle)
{
    TypeParam* pFrame = this->Make();
    ASSERT_NE(pFrame, nullptr);
    pFrame->ShowWindow(SW_SHOWNORMAL);
    PumpUntilIdle();
    struct Case
    {
        // Windows uses the low four bits of a system command for itself, so SC_RESTORE | 2 must be
        // treated as SC_RESTORE. A plain comparison would miss it.
        UINT command;
        bool flagged;
    } cases[] = {{SC_MAXIMIZE, true}, {SC_RESTORE | 2, true}, {SC_CONTEXTHELP, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Cleared for each case, so flags left by the showing or by the case before do not count.
        pFrame->m_nIdleFlags = 0;
        // The flags are read straight after the message, without pumping, since idle handling
        // would use them up.
        pFrame->SendMessage(WM_SYSCOMMAND, c.command, 0);
        const UINT wanted = CFrameWnd::idleLayout | CFrameWnd::idleNotify;
        EXPECT_EQ((pFrame->m_nIdleFlags & wanted) == wanted, c.flagged);
    }
}

TYPED_TEST(FrameTest, SystemColourChangesRefreshTheSharedColours)
{
    TypeParam* pFrame = this->Make();
    ASSERT_NE(pFrame, nullptr);
    const INT index = COLOR_BTNFACE;
    // SetSysColors changes the colour for the whole desktop session, not just this program, so the
    // old value is kept and put back.
    const COLORREF old = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF colour = RGB(12, 34, 56);
    ASSERT_TRUE(::SetSysColors(1, &index, &colour));
    // Sent directly to the frame, so the result does not depend on when the system's own notice
    // arrives.
    pFrame->SendMessage(WM_SYSCOLORCHANGE);
    // An expectation, not an assertion, so the old colour is restored even when this fails.
    EXPECT_EQ(ctrlkitData.clrBtnFace, colour);
    ::SetSysColors(1, &index, &old);
    // ctrlkitData outlives the frame, so without this second message later tests would go on
    // seeing the test colour.
    pFrame->SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(ctrlkitData.clrBtnFace, old);
}

} // namespace
