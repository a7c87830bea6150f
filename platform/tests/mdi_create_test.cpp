// Making the children of an MDI client: the messages a new child receives, the activation that follows,
// the three ways of asking for one, the styles it gets and where CW_USEDEFAULT puts it.
#include "mdi_fixture.h"

#include <platform/sysmetrics.h>

#include <cstring>
#include <functional>

using namespace msgseq;
using namespace platform::testing;

namespace {

// Looks at what the creation of a child sets off, through two records the fixture keeps: the
// message sequence, checked against a table, and `created`, which the child's window procedure
// fills on WM_CREATE. Tests that check a sequence start the recorder just before the creation they
// are about, so the set-up stays out of the table. ClientSize and ClientOrigin rebuild from the
// finished child the values its first WM_SIZE and WM_MOVE carried. MdiAllStylesTest reuses it all
// with another client style.
class MdiCreateTest : public MdiTest
{
protected:
    void SetUp() override
    {
        MdiTest::SetUp();
        // MdiTest::TearDown takes these messages off the list again, so the setting does not pass
        // to the next test.
        IgnorePainting();
    }

    // What a child's first WM_SIZE and WM_MOVE carry: its client size and position in the client.
    static LPARAM ClientSize(HWND child)
    {
        RECT r;
        GetClientRect(child, &r);
        return MAKELPARAM(r.right, r.bottom);
    }
    LPARAM ClientOrigin(HWND child) const
    {
        POINT p{0, 0};
        // The corner of the child's client area, inside its frame and caption, not that of the
        // window: WM_MOVE reports the former.
        MapWindowPoints(child, client, &p, 1);
        return MAKELPARAM(p.x, p.y);
    }
};

TEST_F(MdiCreateTest, TheFirstChildIsCreatedShownAndActivated)
{
    seq().Start();
    HWND a = NewChild("a", L"Alpha");
    ASSERT_NE(a, nullptr);
    // The flags say which parameters a row compares. WM_CREATE, for one, carries a pointer in
    // lParam, which its row leaves out though it shows 0 there. WM_PARENTNOTIFY is listed for the
    // frame, to which the client passes it on.
    EXPECT_TRUE(seq().Check("WM_MDICREATE, the first child",
                            {{WM_GETMINMAXINFO, sent, 0, 0, "a"},
                             {WM_NCCREATE, sent, 0, 0, "a"},
                             {WM_NCCALCSIZE, sent | wparam, FALSE, 0, "a"},
                             {WM_CREATE, sent, 0, 0, "a"},
                             {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, ClientSize(a), "a"},
                             {WM_MOVE, sent | lparam, 0, ClientOrigin(a), "a"},
                             {WM_PARENTNOTIFY, sent | wparam | lparam, MAKEWPARAM(WM_CREATE, kFirstChild),
                              reinterpret_cast<LPARAM>(a), "frame"},
                             {WM_SHOWWINDOW, sent | wparam, TRUE, 0, "a"},
                             {WM_WINDOWPOSCHANGING, sent, 0, 0, "a"},
                             {WM_WINDOWPOSCHANGED, sent, 0, 0, "a"},
                             // Brought to the top as it is activated.
                             {WM_WINDOWPOSCHANGING, sent, 0, 0, "a"},
                             {WM_WINDOWPOSCHANGED, sent, 0, 0, "a"},
                             {WM_CHILDACTIVATE, sent, 0, 0, "a"},
                             {WM_NCACTIVATE, sent | wparam, TRUE, 0, "a"},
                             {WM_MDIACTIVATE, sent | wparam | lparam, 0, reinterpret_cast<LPARAM>(a), "a"},
                             {WM_SETFOCUS, sent | wparam, reinterpret_cast<WPARAM>(client), 0, "a"}}));
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(GetParent(a), client);
    EXPECT_EQ(GetDlgCtrlID(a), static_cast<int>(kFirstChild));
    // Nothing in WM_MDICREATE asks for this style; the client adds it.
    EXPECT_TRUE(GetWindowLongPtr(a, GWL_EXSTYLE) & WS_EX_MDICHILD);
    EXPECT_EQ(Text(a), L"Alpha");
}

TEST_F(MdiCreateTest, ASecondChildTakesTheActivationFromTheFirstInThePlatformsOrder)
{
    // Made before the recorder starts, so the table holds a's loss of the activation but not its
    // creation.
    HWND a = NewChild("a", L"Alpha");
    seq().Start();
    HWND b = NewChild("b", L"Beta");
    ASSERT_NE(b, nullptr);
    LPARAM lb = reinterpret_cast<LPARAM>(b);
    // Both children get WM_MDIACTIVATE with the same pair, the loser a in wParam and the winner b
    // in lParam, so a child tells its part by comparing them with its own handle. The focus moves
    // last, once b is active.
    EXPECT_TRUE(seq().Check(
        "WM_MDICREATE, a second child",
        {{WM_GETMINMAXINFO, sent, 0, 0, "b"},
         {WM_NCCREATE, sent, 0, 0, "b"},
         {WM_NCCALCSIZE, sent | wparam, FALSE, 0, "b"},
         {WM_CREATE, sent, 0, 0, "b"},
         {WM_SIZE, sent | wparam, SIZE_RESTORED, 0, "b"},
         {WM_MOVE, sent, 0, 0, "b"},
         {WM_PARENTNOTIFY, sent | wparam | lparam, MAKEWPARAM(WM_CREATE, kFirstChild + 1), lb, "frame"},
         {WM_SHOWWINDOW, sent | wparam, TRUE, 0, "b"},
         {WM_WINDOWPOSCHANGING, sent, 0, 0, "b"},
         {WM_WINDOWPOSCHANGED, sent, 0, 0, "b"},
         // The child losing the activation hears of it first.
         {WM_NCACTIVATE, sent | wparam, FALSE, 0, "a"},
         {WM_MDIACTIVATE, sent | wparam | lparam, reinterpret_cast<WPARAM>(a), lb, "a"},
         {WM_WINDOWPOSCHANGING, sent, 0, 0, "b"},
         {WM_WINDOWPOSCHANGED, sent, 0, 0, "b"},
         {WM_CHILDACTIVATE, sent, 0, 0, "b"},
         {WM_NCACTIVATE, sent | wparam, TRUE, 0, "b"},
         {WM_MDIACTIVATE, sent | wparam | lparam, reinterpret_cast<WPARAM>(a), lb, "b"},
         {WM_KILLFOCUS, sent | wparam, reinterpret_cast<WPARAM>(b), 0, "a"},
         {WM_SETFOCUS, sent | wparam, reinterpret_cast<WPARAM>(a), 0, "b"}}));
    EXPECT_EQ(Active(), b);
    EXPECT_EQ(ZOrder(), (std::vector<HWND>{b, a})) << "the active child is on top";
    EXPECT_EQ(GetDlgCtrlID(b), static_cast<int>(kFirstChild + 1));
}

TEST_F(MdiCreateTest, EveryWayOfCreatingAChildPassesTheCallersParameterInAnMdiCreateStruct)
{
    // Its address alone is the parameter, a value that would not be there by chance.
    int marker = 0;
    LPARAM param = reinterpret_cast<LPARAM>(&marker);
    struct Case
    {
        const char* how;
        std::function<HWND(LPCWSTR title)> create;
    };
    const Case cases[] = {
        {"WM_MDICREATE",
         [&](LPCWSTR title) {
             MDICREATESTRUCT mcs{kChildClass, title, nullptr, 10, 10, 200, 150, 0, param};
             return reinterpret_cast<HWND>(
                 SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
         }},
        {"CreateMDIWindow",
         [&](LPCWSTR title) {
             return CreateMDIWindow(kChildClass, title, 0, 10, 10, 200, 150, client, nullptr, param);
         }},
        {"CreateWindowEx with WS_EX_MDICHILD",
         [&](LPCWSTR title) {
             // Here the bare parameter is handed over, with no MDICREATESTRUCT from the caller;
             // the checks below want the child to find one all the same, with the parameter in its
             // lParam.
             return CreateWindowEx(WS_EX_MDICHILD, kChildClass, title, WS_VISIBLE, 10, 10, 200, 150, client,
                                   nullptr, nullptr, &marker);
         }},
    };
    std::vector<HWND> made;
    for (const Case& c : cases) {
        // Entries left over would make created[0] speak of an earlier round.
        created.clear();
        std::wstring title = L"Made by " + std::wstring(c.how, c.how + std::strlen(c.how));
        HWND child = c.create(title.c_str());
        ASSERT_NE(child, nullptr) << c.how;
        // These creations bypass NewChild, so the window is named and added to m_windows here.
        Adopt(child, c.how);
        made.push_back(child);
        ASSERT_EQ(created.size(), 1u) << c.how;
        const Creation& cr = created[0];
        EXPECT_EQ(cr.hwnd, child) << c.how;
        EXPECT_EQ(cr.parent, client) << c.how;
        EXPECT_TRUE(cr.hasMdiCreateStruct) << c.how;
        EXPECT_EQ(cr.lParam, param) << c.how;
        EXPECT_EQ(cr.title, title) << c.how;
        EXPECT_TRUE(cr.exStyle & WS_EX_MDICHILD) << c.how;
        EXPECT_EQ(Active(), child) << c.how << ": a new visible child becomes active";
        EXPECT_EQ(GetParent(child), client) << c.how;
        // The children of earlier rounds still exist and `made` already counts this one, so the
        // first round expects kFirstChild + 0 and the third kFirstChild + 2.
        EXPECT_EQ(GetDlgCtrlID(child), static_cast<int>(kFirstChild + made.size() - 1))
            << c.how << ": children are numbered from idFirstChild in the order they come";
    }
}

class MdiAllStylesTest : public MdiCreateTest
{
protected:
    // Called from MdiTest::SetUp while the client is being made; by then the object is fully
    // constructed, so this override is the one that runs.
    DWORD ClientStyle() const override { return MDIS_ALLCHILDSTYLES; }
};

TEST_F(MdiCreateTest, WithoutAllChildStylesAChildIsAStandardVisibleDocumentWindow)
{
    struct Case
    {
        DWORD given;
        DWORD present; // bits the child must have
        DWORD absent;  // bits it must not
    };
    const DWORD standard = WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                           WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // WS_BORDER is asked for in the last case but not listed as absent, because WS_CAPTION
    // contains its bit.
    const Case cases[] = {
        {0, standard, WS_VSCROLL | WS_HSCROLL | WS_POPUP},
        {WS_VSCROLL | WS_HSCROLL, standard | WS_VSCROLL | WS_HSCROLL, WS_POPUP},
        // What is not one of the four styles a child may choose is not taken.
        {WS_POPUP | WS_BORDER | WS_DISABLED, standard, WS_POPUP | WS_DISABLED},
    };
    for (const Case& c : cases) {
        HWND child = NewChild("child", L"Styled", c.given, {0, 0, 200, 150});
        ASSERT_NE(child, nullptr);
        DWORD style = static_cast<DWORD>(GetWindowLongPtr(child, GWL_STYLE));
        EXPECT_EQ(style & c.present, c.present) << std::hex << c.given;
        EXPECT_EQ(style & c.absent, 0u) << std::hex << c.given;
    }
}

TEST_F(MdiAllStylesTest, WithAllChildStylesAChildHasTheStylesAskedFor)
{
    HWND shown = NewChild("shown", L"Plain", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, {0, 0, 200, 150});
    ASSERT_NE(shown, nullptr);
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(shown, GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_VISIBLE),
              static_cast<DWORD>(WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_VISIBLE));
    // The sizing frame and the two boxes are not added on this client; WS_CHILD and
    // WS_CLIPSIBLINGS, checked above, come without being asked for.
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(Active(), shown);

    // A child made hidden is neither active nor listed until it is shown.
    int items = GetMenuItemCount(windowMenu);
    HWND hidden = NewChild("hidden", L"Hidden", WS_CAPTION, {0, 0, 200, 150});
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(Active(), shown);
    EXPECT_EQ(GetMenuItemCount(windowMenu), items);
    // Numbers go by creation, not by a place in the menu: this is the second child, so it gets
    // kFirstChild + 1.
    EXPECT_EQ(GetDlgCtrlID(hidden), static_cast<int>(kFirstChild + 1)) << "numbered all the same";
}

TEST_F(MdiCreateTest, DefaultPlacesCascadeNewChildrenAtThreeQuartersOfTheClient)
{
    RECT area;
    GetClientRect(client, &area);
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME);
    for (int n = 0; n < 3; ++n) {
        // The default rectangle of NewChild asks for CW_USEDEFAULT in both place and size.
        HWND child = NewChild("child", L"Default");
        ASSERT_NE(child, nullptr);
        RECT r = RectInClient(child);
        EXPECT_EQ(r.left, n * step) << n;
        EXPECT_EQ(r.top, n * step) << n;
        // The size does not shrink with n. It is multiplied first: a client 630 wide gives 1890 /
        // 4 = 472.
        EXPECT_EQ(r.right - r.left, area.right * 3 / 4) << n;
        EXPECT_EQ(r.bottom - r.top, area.bottom * 3 / 4) << n;
    }
}

TEST_F(MdiCreateTest, AChildsSystemMenuClosesWithCtrlF4AndGoesOnWithCtrlF6)
{
    HWND a = NewChild("a", L"Alpha");
    HMENU system = GetSystemMenu(a, FALSE);
    ASSERT_NE(system, nullptr);
    wchar_t text[64] = {};
    GetMenuString(system, SC_CLOSE, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"&Close\tCtrl+F4");
    // FALSE asks for the item's identifier instead of its position, so it can be compared with
    // SC_CLOSE.
    EXPECT_EQ(GetMenuDefaultItem(system, FALSE, 0), static_cast<UINT>(SC_CLOSE));
    GetMenuString(system, SC_NEXTWINDOW, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"Nex&t\tCtrl+F6");
}

} // namespace
