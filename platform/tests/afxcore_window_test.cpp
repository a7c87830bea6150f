// Window objects: creation through the creation hook, the handle map, typed handlers and their default,
// commands from menus and controls, notifications and their reflection, subclassing and the end of a
// window's object.

#include "support/MessageSequence.h"

#include <afx/afxwin.h>
#include <platform/ctlbutton.h>
#include <platform/ctlscrollbar.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::testing::PumpUntilIdle;

namespace {

// Drives real windows through the framework and compares the handlers that ran, in order, with an
// expected list. The window classes below append a line to this shared log from their handlers,
// and the fixture empties it before each test; tests clear it again after setup so that creation
// does not show up in the result. LoggingWnd plays the parent, the top-level window or the
// subclass, while ReflectingWnd plays a control that gets its own notifications back from the
// parent. Messages are mostly sent directly, so their handlers have finished when the call
// returns.
std::vector<std::string> g_log;

// Logs its main handlers and lets a test steer them through public fields, which have to be set
// before the message in question is sent.
class LoggingWnd : public CWnd
{
public:
    // Any value but 0 is returned from OnCreate in place of the base class's answer; -1 makes the
    // creation fail.
    int m_createResult = 0;
    // Set this only for an object made with new, since PostNcDestroy then deletes it.
    bool m_deleteInPostNcDestroy = false;
    // Points to a flag owned by the test, which can still be read when the object is gone.
    bool* m_deleted = nullptr;
    // The value -1 can't come from a real client area, so it shows that no size message has
    // arrived.
    int m_sizeCx = -1;
    int m_sizeCy = -1;

    ~LoggingWnd() override
    {
        if (m_deleted)
            *m_deleted = true;
    }

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        // The text records whether the handle was already in the object when the first handler
        // ran.
        g_log.push_back("OnCreate " + std::string(m_hWnd ? "attached" : "detached"));
        if (m_createResult)
            return m_createResult;
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT nType, int cx, int cy)
    {
        m_sizeCx = cx;
        m_sizeCy = cy;
        CWnd::OnSize(nType, cx, cy);
    }
    void OnLButtonDown(UINT, CPoint point)
    {
        g_log.push_back("OnLButtonDown " + std::to_string(point.x) + "," + std::to_string(point.y));
        // Handing the message on lets a subclassed control still do its own work with the click.
        CWnd::OnLButtonDown(0, point);
    }
    void OnDestroy()
    {
        g_log.push_back("OnDestroy");
        CWnd::OnDestroy();
    }
    // This is the last call for a window's object, so it is the place where the object may delete
    // itself. No member may be touched after the delete.
    void PostNcDestroy() override
    {
        g_log.push_back("PostNcDestroy");
        if (m_deleteInPostNcDestroy)
            delete this;
    }
    void OnSave() { g_log.push_back("OnSave"); }
    void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(m_saveEnabled); }
    void OnButtonClicked() { g_log.push_back("parent:clicked"); }
    // Writes 42 where the reflecting child writes 7, so the result of the message tells who
    // answered last.
    void OnChildNotify(NMHDR* pNMHDR, LRESULT* pResult)
    {
        g_log.push_back("parent:notify " + std::to_string(static_cast<int>(pNMHDR->code)));
        *pResult = 42;
    }
    LRESULT OnUserMessage(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam + lParam); }

public:
    BOOL m_saveEnabled = TRUE;
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(LoggingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
    ON_COMMAND(1001, OnSave)
    ON_UPDATE_COMMAND_UI(1001, OnUpdateSave)
    ON_BN_CLICKED(2001, OnButtonClicked)
    ON_NOTIFY(7, 2002, OnChildNotify)
    ON_MESSAGE(WM_USER + 5, OnUserMessage)
END_MESSAGE_MAP()
// clang-format on

// A control that handles its own notifications, either alone or letting the parent see them too.
class ReflectingWnd : public CWnd
{
public:
    BOOL m_letParentSee = FALSE;

protected:
    // Returning TRUE ends the route at the control; FALSE lets the notification go on to the
    // parent.
    BOOL OnReflectedNotify(NMHDR* pNMHDR, LRESULT* pResult)
    {
        g_log.push_back("child:reflected " + std::to_string(static_cast<int>(pNMHDR->code)));
        *pResult = 7;
        return !m_letParentSee;
    }
    BOOL OnReflectedClick()
    {
        g_log.push_back("child:clicked");
        return !m_letParentSee;
    }
    // The reflecting map entry expects this very name and signature, which differ from those of
    // the ordinary OnHScroll.
    void HScroll(UINT nSBCode, UINT nPos) { g_log.push_back("child:hscroll " + std::to_string(nSBCode)); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(ReflectingWnd, CWnd)
    ON_NOTIFY_REFLECT_EX(7, OnReflectedNotify)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
    ON_WM_HSCROLL_REFLECT()
END_MESSAGE_MAP()
// clang-format on

class AfxWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { g_log.clear(); }
    // Temporary objects are kept in a map that outlives a single test, so they are freed here, and
    // messages still waiting are handled before the next test starts.
    void TearDown() override
    {
        CWnd::DeleteTempMap();
        PumpUntilIdle();
    }

    // A visible top-level window of the framework's default class.
    void MakeParent(LoggingWnd& w)
    {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"parent",
                               WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr));
    }
};

TEST_F(AfxWindowTest, CreationAttachesTheObjectBeforeTheFirstHandler)
{
    LoggingWnd w;
    MakeParent(w);
    // The size message of the creation is handled too but writes no line; its effect is checked
    // through m_sizeCx and m_sizeCy.
    EXPECT_EQ(g_log, (std::vector<std::string>{"OnCreate attached"}));
    EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
    EXPECT_EQ(CWnd::FromHandle(w.m_hWnd), &w);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(w.m_hWnd, GWLP_WNDPROC)), AfxWndProc);
    RECT rc;
    w.GetClientRect(&rc);
    // A client rectangle starts at 0,0, so its right and bottom edges are the width and height the
    // size message carried.
    EXPECT_EQ(w.m_sizeCx, rc.right);
    EXPECT_EQ(w.m_sizeCy, rc.bottom);
}

TEST_F(AfxWindowTest, ACreateHandlerThatFailsEndsTheCreation)
{
    LoggingWnd w;
    w.m_createResult = -1;
    EXPECT_FALSE(w.CreateEx(0, AfxRegisterWndClass(0), L"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(w.m_hWnd, nullptr);
    // The failing handler has the window destroyed again, so the object goes through the same
    // ending as a window that had been in use.
    EXPECT_EQ(g_log, (std::vector<std::string>{"OnCreate attached", "OnDestroy", "PostNcDestroy"}));
}

TEST_F(AfxWindowTest, DestroyingTheWindowDetachesAndEndsTheObject)
{
    bool deleted = false;
    auto* w = new LoggingWnd;
    w->m_deleteInPostNcDestroy = true;
    w->m_deleted = &deleted;
    MakeParent(*w);
    // The handle is copied because w no longer exists once the window is destroyed.
    HWND hWnd = w->m_hWnd;
    g_log.clear();
    DestroyWindow(hWnd);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(g_log, (std::vector<std::string>{"OnDestroy", "PostNcDestroy"}));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(AfxWindowTest, DeletingTheObjectDestroysItsWindow)
{
    HWND hWnd;
    {
        LoggingWnd w;
        MakeParent(w);
        // Leaving the block runs the destructor while the window still exists; the copied handle
        // is then used to see that the window went with it.
        hWnd = w.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(AfxWindowTest, ForeignWindowsGetTemporaryObjectsFreedLater)
{
    // The window is created without a CWnd, so the map has no permanent object for it.
    HWND hWnd =
        CreateWindowEx(0, L"BUTTON", L"b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    CWnd* temp = CWnd::FromHandle(hWnd);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, hWnd);
    EXPECT_EQ(CWnd::FromHandle(hWnd), temp) << "one temporary object per window";
    // After this call temp points to a freed object and must not be used.
    CWnd::DeleteTempMap();
    // The window outlives its temporary object.
    EXPECT_TRUE(IsWindow(hWnd));
    DestroyWindow(hWnd);
}

TEST_F(AfxWindowTest, AttachAndDetachMoveAWindowInAndOutOfTheMap)
{
    HWND hWnd =
        CreateWindowEx(0, L"BUTTON", L"b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CWnd w;
    EXPECT_TRUE(w.Attach(hWnd));
    EXPECT_FALSE(w.Attach(hWnd)) << "an object holds one window";
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &w);
    // Detaching gives the handle back and leaves the window alive. The object no longer stands for
    // it, so the test has to destroy the window itself.
    EXPECT_EQ(w.Detach(), hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_TRUE(IsWindow(hWnd));
    DestroyWindow(hWnd);
}

TEST_F(AfxWindowTest, MouseMessagesReachTypedHandlers)
{
    LoggingWnd w;
    MakeParent(w);
    g_log.clear();
    // The x value travels as the 16-bit word 0xFFFD and must be widened with its sign; otherwise
    // the handler would see 65533 instead of -3.
    w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 17));
    EXPECT_EQ(g_log, (std::vector<std::string>{"OnLButtonDown -3,17"}));
    // The handler adds both parameters, 40 + 2, and its return value comes back through
    // SendMessage.
    EXPECT_EQ(w.SendMessage(WM_USER + 5, 40, 2), 42);
}

TEST_F(AfxWindowTest, MenuCommandsAreRefusedWhenTheirUpdateDisablesThem)
{
    LoggingWnd w;
    MakeParent(w);
    g_log.clear();
    // With no control handle in the last parameter, this counts as a menu command. The same
    // message is sent twice and only the first leaves a line.
    w.SendMessage(WM_COMMAND, 1001, 0);
    w.m_saveEnabled = FALSE;
    w.SendMessage(WM_COMMAND, 1001, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"OnSave"}));
}

TEST_F(AfxWindowTest, ControlNotificationsAreOfferedToTheControlFirst)
{
    LoggingWnd parent;
    MakeParent(parent);
    ReflectingWnd child;
    // The id 2001 is the one the parent maps with ON_BN_CLICKED, so the parent could handle the
    // click if it were offered.
    ASSERT_TRUE(child.Create(nullptr, L"c", WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 2001));

    struct Case
    {
        BOOL letParentSee;
        std::vector<std::string> calls;
    };
    for (const Case& c :
         std::vector<Case>{{FALSE, {"child:clicked"}}, {TRUE, {"child:clicked", "parent:clicked"}}}) {
        g_log.clear();
        child.m_letParentSee = c.letParentSee;
        // The control's handle in the last parameter is what lets the parent find the child object
        // and ask it first.
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(2001, BN_CLICKED), reinterpret_cast<LPARAM>(child.m_hWnd));
        EXPECT_EQ(g_log, c.calls) << c.letParentSee;
    }

    // A control without an object of its own: the parent handles its notification.
    HWND plain = CreateWindowEx(0, L"BUTTON", L"p", WS_CHILD, 0, 30, 10, 10, parent.m_hWnd,
                                reinterpret_cast<HMENU>(2001), nullptr, nullptr);
    g_log.clear();
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(2001, BN_CLICKED), reinterpret_cast<LPARAM>(plain));
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent:clicked"}));
}

TEST_F(AfxWindowTest, NotificationsAreReflectedAndCarryTheirResult)
{
    LoggingWnd parent;
    MakeParent(parent);
    ReflectingWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"c", WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 2002));
    // Sender, id and code: the code 7 is mapped by both classes, by the parent only for the id
    // 2002.
    NMHDR hdr{child.m_hWnd, 2002, 7};
    g_log.clear();

    child.m_letParentSee = FALSE;
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 2002, reinterpret_cast<LPARAM>(&hdr)), 7);
    EXPECT_EQ(g_log, (std::vector<std::string>{"child:reflected 7"}));

    g_log.clear();
    child.m_letParentSee = TRUE;
    // The child has put 7 into the result, then the parent overwrites it with 42, and the sender
    // gets the last value.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 2002, reinterpret_cast<LPARAM>(&hdr)), 42);
    EXPECT_EQ(g_log, (std::vector<std::string>{"child:reflected 7", "parent:notify 7"}));

    g_log.clear();
    // Neither map has an entry for code 8, so no handler runs and the result stays 0.
    NMHDR other{child.m_hWnd, 2002, 8};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 2002, reinterpret_cast<LPARAM>(&other)), 0);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(AfxWindowTest, ScrollMessagesOfAScrollBarGoToItsObject)
{
    LoggingWnd parent;
    MakeParent(parent);
    ReflectingWnd bar;
    ASSERT_TRUE(bar.Create(L"SCROLLBAR", L"", WS_VISIBLE | SBS_HORZ, CRect(0, 0, 100, 16), &parent, 3));
    g_log.clear();
    // A scroll bar control puts its handle in the last parameter, which sends the message on to
    // its object. SB_LINERIGHT is 1, the number in the log.
    parent.SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(bar.m_hWnd));
    EXPECT_EQ(g_log, (std::vector<std::string>{"child:hscroll 1"}));
}

TEST_F(AfxWindowTest, SubclassingPutsTheMapBeforeTheControlsOwnProcedure)
{
    LoggingWnd parent;
    MakeParent(parent);
    HWND button = CreateWindowEx(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 60, 20,
                                 parent.m_hWnd, reinterpret_cast<HMENU>(2001), nullptr, nullptr);
    // Kept to check that taking the subclass off puts exactly this procedure back.
    auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(button, GWLP_WNDPROC));
    LoggingWnd sub;
    // Finds the button by its id among the parent's children and puts the framework's procedure in
    // front of the button's own.
    ASSERT_TRUE(sub.SubclassDlgItem(2001, &parent));
    EXPECT_EQ(sub.m_hWnd, button);
    g_log.clear();
    // The subclass sees the click first; handed on, the button still does its own work and tells the
    // parent.
    platform::testing::MouseClick(button, 5, 5);
    PumpUntilIdle();
    EXPECT_EQ(g_log, (std::vector<std::string>{"OnLButtonDown 5,5", "parent:clicked"}));

    EXPECT_EQ(sub.UnsubclassWindow(), button);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(button, GWLP_WNDPROC)), original);
}

TEST_F(AfxWindowTest, TheCreationHookSeesTheWindowBeforeItsFirstMessage)
{
    // The hook is a plain function without access to the test's local variables, so the list is
    // static. It therefore keeps its content between repeated runs and is cleared first.
    static std::vector<std::string> seen;
    seen.clear();
    struct Hook
    {
        static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam)
        {
            if (code == HCBT_CREATEWND) {
                auto* cbt = reinterpret_cast<CBT_CREATEWND*>(lParam);
                seen.push_back(std::string("create ") + (cbt->lpcs->lpszName ? "named" : "unnamed"));
                // A creation the hook refuses does not happen.
                if (cbt->lpcs->lpszName && std::wstring(cbt->lpcs->lpszName) == L"refused")
                    return 1;
            }
            return CallNextHookEx(nullptr, code, wParam, lParam);
        }
    };
    // The hook is set for the current thread only, where both windows are created.
    HHOOK hook = SetWindowsHookEx(WH_CBT, Hook::Proc, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    HWND ok = CreateWindowEx(0, L"BUTTON", L"fine", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    HWND refused =
        CreateWindowEx(0, L"BUTTON", L"refused", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(refused, nullptr);
    // The refused window is listed as well, because the hook notes the name before it decides.
    EXPECT_EQ(seen, (std::vector<std::string>{"create named", "create named"}));
    DestroyWindow(ok);
}

TEST_F(AfxWindowTest, RegisteredClassesAreSharedByTheirAttributes)
{
    LPCTSTR a = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    LPCTSTR b = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    LPCTSTR c = AfxRegisterWndClass(CS_HREDRAW);
    ASSERT_NE(a, nullptr);
    // Equal attributes give the same class name, so a second registration is not needed; a
    // different style gives another name.
    EXPECT_EQ(std::wstring(a), std::wstring(b));
    EXPECT_NE(std::wstring(a), std::wstring(c));
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), a, &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS));
}

TEST_F(AfxWindowTest, StylesScrollLimitsAndWindowRects)
{
    LoggingWnd w;
    MakeParent(w);
    EXPECT_TRUE(w.ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED));
    // The style is already set by the call before, and a call that changes nothing returns FALSE.
    EXPECT_FALSE(w.ModifyStyle(0, WS_VSCROLL)) << "nothing changed";
    EXPECT_TRUE(w.GetStyle() & WS_VSCROLL);

    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 100, 30};
    w.SetScrollInfo(SB_VERT, &si);
    // The last position that can be reached leaves a full page in view: 100 - (30 - 1) = 71.
    EXPECT_EQ(w.GetScrollLimit(SB_VERT), 71);

    CRect inner(0, 0, 200, 100);
    CRect border = inner;
    w.CalcWindowRect(&border, CWnd::adjustBorder);
    CRect outside = inner;
    w.CalcWindowRect(&outside, CWnd::adjustOutside);
    // Only adjustOutside makes room for scroll bars. The window has just a vertical one, so the
    // width grows by that bar and the height stays the same.
    EXPECT_EQ(outside.Width() - border.Width(), GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(outside.Height(), border.Height());
}

TEST_F(AfxWindowTest, CenterWindowCentresOnTheOwner)
{
    LoggingWnd owner;
    MakeParent(owner);
    LoggingWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), L"p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50,
                               owner.m_hWnd, nullptr));
    popup.CenterWindow();
    CRect ro, rp;
    owner.GetWindowRect(&ro);
    popup.GetWindowRect(&rp);
    // Half of the popup's width of 100 is 50. The owner spans 100 to 400, its middle is 250, and
    // the popup's left edge lands at 200.
    EXPECT_EQ((ro.left + ro.right) / 2 - 50, rp.left);
    EXPECT_EQ((ro.top + ro.bottom) / 2 - 25, rp.top);
}

} // namespace
