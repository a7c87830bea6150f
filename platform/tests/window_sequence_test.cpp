// Message order of creation, destruction, positioning, showing, focus, activation and capture, each
// pinned by a sequence table.

#include "support/MessageSequence.h"
#include "support/WindowFixture.h"

#include <platform/system.h>

using namespace msgseq;

namespace {

// Adds nothing to the base and gives these tests their own suite name. In the tables, wparam and
// lparam in the flags make those values count; without them the zeros only fill the place. Check
// also empties the log, so checks can follow one another without Start.
class WindowSequenceTest : public WindowTest
{
};

TEST_F(WindowSequenceTest, CreatingAHiddenOverlappedWindow)
{
    seq().Start();
    HWND top = CreateWindowEx(0, MessageSequence::ClassName(), L"Top", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    // A window made directly with CreateWindowEx is entered in the fixture's list by hand; the
    // Make helpers are not used here because the log must cover the creation itself.
    m_windows.push_back(top);
    // No WM_SIZE or WM_MOVE yet: a top-level window has them when it is first shown.
    EXPECT_TRUE(
        seq().Check("CreateWindowEx, overlapped",
                    {{WM_GETMINMAXINFO}, {WM_NCCREATE}, {WM_NCCALCSIZE, sent | wparam, FALSE}, {WM_CREATE}}));
    EXPECT_FALSE(IsWindowVisible(top));
    // The client area is the window less the classic frame and caption.
    RECT client, window;
    GetClientRect(top, &client);
    GetWindowRect(top, &window);
    // The client rectangle starts at (0, 0) and the window's is in screen coordinates, so widths
    // and heights are compared, not edges. FALSE below says that there is no menu bar to allow
    // for.
    RECT adjusted = client;
    AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(adjusted.right - adjusted.left, window.right - window.left);
    EXPECT_EQ(adjusted.bottom - adjusted.top, window.bottom - window.top);
}

TEST_F(WindowSequenceTest, CreatingAVisibleChildNotifiesTheParentThenShows)
{
    HWND parent = MakeTopLevel("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Gets the parent's own showing and painting out of the way before the log starts.
    platform::testing::PumpUntilIdle();
    seq().Start();
    // The 7 passed as a menu is the child's id, which comes back in WM_PARENTNOTIFY and from
    // GetDlgCtrlID.
    HWND child = CreateWindowEx(0, MessageSequence::ClassName(), L"", WS_CHILD | WS_VISIBLE, 5, 6, 50, 40,
                                parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    m_windows.push_back(child);
    // The messages came in before the handle was known to the test, so the name is given now, in
    // time for Check to match it.
    seq().Name(child, "child");
    // The child has no border, so its client size is the full 50 by 40, and WM_MOVE gives its
    // place in the parent. WM_PARENTNOTIFY has the event in the low word and the id in the high
    // word. It comes before the showing, so the parent hears of the child while it is still
    // hidden.
    EXPECT_TRUE(seq().Check("CreateWindowEx, visible child",
                            {{WM_NCCREATE, sent, 0, 0, "child"},
                             {WM_NCCALCSIZE, sent | wparam, FALSE, 0, "child"},
                             {WM_CREATE, sent, 0, 0, "child"},
                             {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELPARAM(50, 40), "child"},
                             {WM_MOVE, sent | lparam, 0, MAKELPARAM(5, 6), "child"},
                             {WM_PARENTNOTIFY, sent | wparam | lparam, MAKEWPARAM(WM_CREATE, 7),
                              reinterpret_cast<LPARAM>(child), "parent"},
                             {WM_SHOWWINDOW, sent | wparam, TRUE, 0, "child"},
                             {WM_WINDOWPOSCHANGING, sent, 0, 0, "child"},
                             {WM_WINDOWPOSCHANGED, sent, 0, 0, "child"}}));
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
}

TEST_F(WindowSequenceTest, AVisibleChildOfAHiddenParentIsOnlyToldItShows)
{
    HWND parent = MakeTopLevel("parent");
    seq().Start();
    HWND child = CreateWindowEx(0, MessageSequence::ClassName(), L"", WS_CHILD | WS_VISIBLE, 5, 6, 50, 40,
                                parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    m_windows.push_back(child);
    seq().Name(child, "child");
    // Compared with a visible parent, the two position messages at the end are missing: nothing
    // appears on the screen, so only WM_SHOWWINDOW is sent.
    EXPECT_TRUE(seq().Check("CreateWindowEx, visible child of a hidden parent",
                            {{WM_NCCREATE, sent, 0, 0, "child"},
                             {WM_NCCALCSIZE, sent | wparam, FALSE, 0, "child"},
                             {WM_CREATE, sent, 0, 0, "child"},
                             {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELPARAM(50, 40), "child"},
                             {WM_MOVE, sent | lparam, 0, MAKELPARAM(5, 6), "child"},
                             {WM_PARENTNOTIFY, sent, 0, 0, "parent"},
                             {WM_SHOWWINDOW, sent | wparam, TRUE, 0, "child"}}));
    // The style bit belongs to the child alone, while IsWindowVisible also asks for all its
    // ancestors to be visible. That is why the two differ here.
    EXPECT_TRUE(GetWindowLongPtr(child, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(IsWindowVisible(child));

    // Hiding and showing it again only changes its style and tells it so.
    EXPECT_TRUE(ShowWindow(child, SW_HIDE));
    EXPECT_TRUE(seq().Check("ShowWindow SW_HIDE, child of a hidden parent",
                            {{WM_SHOWWINDOW, sent | wparam, FALSE, 0, "child"}}));
    EXPECT_FALSE(GetWindowLongPtr(child, GWL_STYLE) & WS_VISIBLE);
    // The result is the earlier state of the child's own style bit, not whether it could be seen:
    // TRUE for the hide above, FALSE here.
    EXPECT_FALSE(ShowWindow(child, SW_SHOW));
    EXPECT_TRUE(seq().Check("ShowWindow SW_SHOW, child of a hidden parent",
                            {{WM_SHOWWINDOW, sent | wparam, TRUE, 0, "child"}}));
    EXPECT_TRUE(GetWindowLongPtr(child, GWL_STYLE) & WS_VISIBLE);

    // Once the parent shows, so does the child, and its parent's showing paints it.
    ShowWindow(parent, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
    RECT update;
    // Asked before the pump, while the child's area is still waiting to be painted.
    EXPECT_TRUE(GetUpdateRect(child, &update, FALSE));
    platform::testing::PumpUntilIdle();
    // A child of a visible parent goes through the position messages.
    seq().Start();
    ShowWindow(child, SW_HIDE);
    EXPECT_TRUE(seq().Check("ShowWindow SW_HIDE, child of a visible parent",
                            {{WM_SHOWWINDOW, sent | wparam, FALSE, 0, "child"},
                             {WM_WINDOWPOSCHANGING, sent, 0, 0, "child"},
                             {WM_WINDOWPOSCHANGED, sent, 0, 0, "child"}}));
}

TEST_F(WindowSequenceTest, AHiddenTopLevelWindowHasItsFirstSizeWhenFirstShown)
{
    HWND top = MakeTopLevel("top");
    seq().Start();
    // FALSE because the window was hidden before. SW_SHOWNOACTIVATE keeps activation and focus
    // messages out of the table.
    EXPECT_FALSE(ShowWindow(top, SW_SHOWNOACTIVATE));
    RECT client;
    // The frame's size depends on the system metrics, so the expected size and place are taken
    // from the window instead of being written as numbers.
    GetClientRect(top, &client);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    EXPECT_TRUE(seq().Check(
        "first ShowWindow of a top-level window",
        {{WM_SHOWWINDOW, sent | wparam, TRUE, 0, "top"},
         {WM_WINDOWPOSCHANGING, sent, 0, 0, "top"},
         {WM_WINDOWPOSCHANGED, sent, 0, 0, "top"},
         {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom), "top"},
         {WM_MOVE, sent | lparam, 0, MAKELPARAM(origin.x, origin.y), "top"}}));
    // Only the first showing.
    ShowWindow(top, SW_HIDE);
    // The Check above emptied the log, so the two counts cover this hide and second showing.
    ShowWindow(top, SW_SHOWNOACTIVATE);
    EXPECT_EQ(seq().Count(WM_SIZE), 0);
    EXPECT_EQ(seq().Count(WM_MOVE), 0);

    // SetWindowPos showing a pop-up for the first time does the same.
    HWND popup = MakeTopLevel("popup", WS_POPUP, 0, {10, 10, 60, 40});
    seq().Start();
    // SetWindowPos sends no WM_SHOWWINDOW, so the table begins with the position messages. A
    // pop-up without a border has its whole rectangle as client area: {10, 10, 60, 40} gives 50 by
    // 30 at (10, 10).
    SetWindowPos(popup, nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(seq().Check("first SetWindowPos SWP_SHOWWINDOW of a pop-up",
                            {{WM_WINDOWPOSCHANGING, sent, 0, 0, "popup"},
                             {WM_WINDOWPOSCHANGED, sent, 0, 0, "popup"},
                             {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELPARAM(50, 30), "popup"},
                             {WM_MOVE, sent | lparam, 0, MAKELPARAM(10, 10), "popup"}}));
}

TEST_F(WindowSequenceTest, SizingAHiddenTopLevelWindowGivesItsFirstSize)
{
    HWND top = MakeTopLevel("top", WS_POPUP, 0, {10, 10, 60, 40});
    seq().Start();
    SetWindowPos(top, nullptr, 0, 0, 80, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // WM_SIZE has the defwinproc flag here, as it comes out of the default handling of
    // WM_WINDOWPOSCHANGED; the one sent at a first showing does not. No WM_MOVE follows, since the
    // place did not change.
    EXPECT_TRUE(seq().Check(
        "SetWindowPos sizing a hidden pop-up",
        {{WM_WINDOWPOSCHANGING, sent, 0, 0, "top"},
         {WM_NCCALCSIZE, sent | wparam, TRUE, 0, "top"},
         {WM_WINDOWPOSCHANGED, sent, 0, 0, "top"},
         {WM_SIZE, sent | defwinproc | wparam | lparam, SIZE_RESTORED, MAKELPARAM(80, 50), "top"}}));
    // The window had its size: showing it sends none.
    ShowWindow(top, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(
        seq().Check("ShowWindow after the first size", {{WM_SHOWWINDOW, sent | wparam, TRUE, 0, "top"},
                                                        {WM_WINDOWPOSCHANGING, sent, 0, 0, "top"},
                                                        {WM_WINDOWPOSCHANGED, sent, 0, 0, "top"}}));

    // A move alone is no size: the first showing still sends one.
    HWND moved = MakeTopLevel("moved", WS_POPUP, 0, {10, 10, 60, 40});
    // WM_WINDOWPOSCHANGED of this move is over before Start, so the counts below belong to the
    // showing. Both are 1: having been moved does not hold back the first WM_MOVE either.
    SetWindowPos(moved, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    seq().Start();
    ShowWindow(moved, SW_SHOWNOACTIVATE);
    EXPECT_EQ(seq().Count(WM_SIZE), 1);
    EXPECT_EQ(seq().Count(WM_MOVE), 1);
}

TEST_F(WindowSequenceTest, ATopLevelWindowCreatedVisibleHasItsFirstSizeAsItShows)
{
    // A pop-up created visible is also activated. Those messages have tests of their own, and
    // ignoring them leaves the order of creating, showing and sizing.
    seq().Ignore({WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
    seq().Start();
    HWND top = CreateWindowEx(0, MessageSequence::ClassName(), L"Top", WS_POPUP | WS_VISIBLE, 10, 20, 120, 80,
                              nullptr, nullptr, nullptr, nullptr);
    m_windows.push_back(top);
    EXPECT_TRUE(seq().Check("CreateWindowEx, visible pop-up",
                            {{WM_NCCREATE},
                             {WM_NCCALCSIZE, sent | wparam, FALSE},
                             {WM_CREATE},
                             {WM_SHOWWINDOW, sent | wparam, TRUE},
                             {WM_WINDOWPOSCHANGING},
                             {WM_WINDOWPOSCHANGED},
                             {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELPARAM(120, 80)},
                             {WM_MOVE, sent | lparam, 0, MAKELPARAM(10, 20)}}));
    // Takes back just what was ignored above, so the activation messages are seen again after this
    // test.
    seq().Unignore({WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
}

TEST_F(WindowSequenceTest, AMainWindowBuiltHiddenLaysOutItsChildrenWhenShown)
{
    // The main window fills itself with its one child on WM_SIZE, as frame windows do.
    HWND top = MakeTopLevel("top", WS_OVERLAPPEDWINDOW, 0, {100, 100, 400, 300});
    HWND child = MakeChild("child", top, {0, 0, 10, 10});
    // The low and high words of lParam are the new client width and height. The empty answer lets
    // default handling go on after the child has been moved.
    seq().SetHandler(top, [child](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_SIZE)
            MoveWindow(child, 0, 0, LOWORD(l), HIWORD(l), TRUE);
        return std::nullopt;
    });
    // Creation sent no WM_SIZE, so the child is still 10 by 10. The first showing has to send one,
    // or the child would keep that size inside the larger client area.
    ShowWindow(top, SW_SHOWNORMAL);
    RECT client, r;
    GetClientRect(top, &client);
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.bottom, client.bottom);
    seq().SetHandler(top, nullptr);
}

TEST_F(WindowSequenceTest, NoParentNotifyMeansNoNotification)
{
    HWND parent = MakeTopLevel("parent");
    seq().Start();
    // The style must silence both notices, so the log is restarted between creation and
    // destruction and each is counted alone.
    HWND child = MakeChild("child", parent, {0, 0, 10, 10}, WS_CHILD, 3, WS_EX_NOPARENTNOTIFY);
    EXPECT_EQ(seq().Count(WM_PARENTNOTIFY), 0);
    seq().Start();
    DestroyWindow(child);
    EXPECT_EQ(seq().Count(WM_PARENTNOTIFY), 0);
}

TEST_F(WindowSequenceTest, FailedCreationReturnsNullAndDestroys)
{
    // A window whose WM_CREATE answers -1 is destroyed at once.
    static HWND created = nullptr;
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // The class has its own procedure, so it records its messages itself and passes the rest
        // to the recorder's default handling.
        MessageSequence::Get().Record(h, m, w, l);
        if (m == WM_CREATE) {
            created = h;
            return -1;
        }
        return MessageSequence::DefProc(h, m, w, l);
    };
    wc.lpszClassName = L"RefusesCreation";
    RegisterClassEx(&wc);
    seq().Start();
    HWND h = CreateWindowEx(0, L"RefusesCreation", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                            nullptr);
    EXPECT_EQ(h, nullptr);
    // WM_DESTROY and WM_NCDESTROY still arrive, so a window that allocates in WM_NCCREATE and
    // frees in WM_NCDESTROY does not leak when WM_CREATE refuses.
    EXPECT_TRUE(seq().Check("CreateWindowEx refused by WM_CREATE",
                            {{WM_NCCREATE}, {WM_NCCALCSIZE}, {WM_CREATE}, {WM_DESTROY}, {WM_NCDESTROY}}));
    // The handle noted during WM_CREATE was real then and must be dead now.
    EXPECT_FALSE(IsWindow(created));
}

TEST_F(WindowSequenceTest, DestructionGoesParentFirstThenNcDestroyChildrenFirst)
{
    HWND parent = MakeTopLevel("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = MakeChild("child", parent, {0, 0, 50, 50}, WS_CHILD | WS_VISIBLE, 1);
    HWND grandchild = MakeChild("grandchild", child, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, 2);
    platform::testing::PumpUntilIdle();
    seq().Start();
    EXPECT_TRUE(DestroyWindow(parent));
    // The window is hidden first, then loses activation and focus, and then the destroying begins.
    // WM_DESTROY runs from parent to grandchild, so each parent gets it while its children still
    // exist. WM_NCDESTROY runs the other way, so a window is the last of its branch to go.
    EXPECT_TRUE(seq().Check("DestroyWindow of an active window with children",
                            {{WM_WINDOWPOSCHANGING, sent, 0, 0, "parent"},
                             {WM_WINDOWPOSCHANGED, sent, 0, 0, "parent"},
                             {WM_NCACTIVATE, sent | wparam, FALSE, 0, "parent"},
                             {WM_ACTIVATE, sent | wparam, WA_INACTIVE, 0, "parent"},
                             {WM_ACTIVATEAPP, sent | wparam, FALSE, 0, "parent"},
                             {WM_KILLFOCUS, sent | wparam, 0, 0, "parent"},
                             {WM_DESTROY, sent, 0, 0, "parent"},
                             {WM_DESTROY, sent, 0, 0, "child"},
                             {WM_DESTROY, sent, 0, 0, "grandchild"},
                             {WM_NCDESTROY, sent, 0, 0, "grandchild"},
                             {WM_NCDESTROY, sent, 0, 0, "child"},
                             {WM_NCDESTROY, sent, 0, 0, "parent"}}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
    // Stale handles fail cleanly.
    SetLastError(0);
    // A result of 0 could also be an ordinary answer. The last error was cleared just before, so
    // the code read next comes from this call.
    EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), 1400u);
    EXPECT_FALSE(PostMessage(child, WM_USER, 0, 0));
    // No other top-level window is there to take over, so activation and focus end up nowhere.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowSequenceTest, DestroyingAChildNotifiesItsParentFirst)
{
    HWND parent = MakeTopLevel("parent");
    HWND child = MakeChild("child", parent, {0, 0, 50, 50}, WS_CHILD, 9);
    seq().Start();
    DestroyWindow(child);
    // A hidden child has nothing to hide, so there are no position messages. The id 9 is in the
    // high word of wParam, and lParam still names a live window, because the notice goes out
    // before WM_DESTROY.
    EXPECT_TRUE(seq().Check("DestroyWindow of a hidden child",
                            {{WM_PARENTNOTIFY, sent | wparam | lparam, MAKEWPARAM(WM_DESTROY, 9),
                              reinterpret_cast<LPARAM>(child), "parent"},
                             {WM_DESTROY, sent, 0, 0, "child"},
                             {WM_NCDESTROY, sent, 0, 0, "child"}}));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
}

TEST_F(WindowSequenceTest, OwnedWindowsAreDestroyedBeforeTheirOwner)
{
    HWND owner = MakeTopLevel("owner");
    // Without WS_CHILD the window given as parent becomes the owner. GetParent reports it all the
    // same, as it does for owned pop-ups.
    HWND popup = CreateWindowEx(0, MessageSequence::ClassName(), L"", WS_POPUP, 0, 0, 20, 20, owner, nullptr,
                                nullptr, nullptr);
    seq().Name(popup, "popup");
    m_windows.push_back(popup);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(popup), owner);
    seq().Start();
    DestroyWindow(owner);
    // Each window finishes completely before the next begins, unlike a parent and its children,
    // whose WM_NCDESTROY messages come after all the WM_DESTROY ones. An owned pop-up sends no
    // WM_PARENTNOTIFY.
    EXPECT_TRUE(seq().Check("DestroyWindow of an owner", {{WM_DESTROY, sent, 0, 0, "popup"},
                                                          {WM_NCDESTROY, sent, 0, 0, "popup"},
                                                          {WM_DESTROY, sent, 0, 0, "owner"},
                                                          {WM_NCDESTROY, sent, 0, 0, "owner"}}));
}

TEST_F(WindowSequenceTest, SetWindowPosSizeAndMove)
{
    HWND parent = MakeTopLevel("parent");
    HWND child = MakeChild("child", parent, {0, 0, 50, 50});
    seq().Start();
    SetWindowPos(child, nullptr, 10, 20, 60, 70, SWP_NOZORDER | SWP_NOACTIVATE);
    // WM_MOVE and WM_SIZE come from the default handling of WM_WINDOWPOSCHANGED, with the move
    // first. A window that answers that message itself would get neither. At a first showing the
    // order is the other way round, size before move.
    EXPECT_TRUE(seq().Check(
        "SetWindowPos move and size",
        {{WM_WINDOWPOSCHANGING, sent, 0, 0, "child"},
         {WM_NCCALCSIZE, sent | wparam, TRUE, 0, "child"},
         {WM_WINDOWPOSCHANGED, sent, 0, 0, "child"},
         {WM_MOVE, sent | defwinproc | lparam, 0, MAKELPARAM(10, 20), "child"},
         {WM_SIZE, sent | defwinproc | wparam | lparam, SIZE_RESTORED, MAKELPARAM(60, 70), "child"}}));
    // A move alone sends no WM_NCCALCSIZE and no WM_SIZE.
    SetWindowPos(child, nullptr, 11, 21, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(seq().Check("SetWindowPos move",
                            {{WM_WINDOWPOSCHANGING}, {WM_WINDOWPOSCHANGED}, {WM_MOVE, sent | defwinproc}}));
    // Nothing changing still tells the window.
    SetWindowPos(child, nullptr, 11, 21, 60, 70, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(
        seq().Check("SetWindowPos to the same place", {{WM_WINDOWPOSCHANGING}, {WM_WINDOWPOSCHANGED}}));
    // SWP_FRAMECHANGED asks for a new WM_NCCALCSIZE although neither size nor place changes.
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
    EXPECT_TRUE(
        seq().Check("SetWindowPos frame changed",
                    {{WM_WINDOWPOSCHANGING}, {WM_NCCALCSIZE, sent | wparam, TRUE}, {WM_WINDOWPOSCHANGED}}));
    // Leaves out WM_WINDOWPOSCHANGING, so the window gets no chance to alter the move and learns
    // of it afterwards.
    SetWindowPos(child, nullptr, 30, 30, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOSENDCHANGING);
    EXPECT_TRUE(
        seq().Check("SetWindowPos without changing", {{WM_WINDOWPOSCHANGED}, {WM_MOVE, sent | defwinproc}}));
    RECT r;
    GetWindowRect(child, &r);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    // GetWindowRect gives screen coordinates, so the parent's client origin is taken off to get
    // back the 30 passed in. The width is still the 60 of the first call, as the later ones
    // changed no size.
    EXPECT_EQ(r.left - origin.x, 30);
    EXPECT_EQ(r.right - r.left, 60);
}

TEST_F(WindowSequenceTest, WindowPosChangingCanChangeTheOutcome)
{
    HWND parent = MakeTopLevel("parent");
    HWND child = MakeChild("child", parent, {0, 0, 50, 50});
    // The structure belongs to the caller and is read again after the message, so writing to it
    // changes the result: 80 by 80 is asked for and 33 by 80 comes out. The empty answer leaves
    // the default handling in place.
    seq().SetHandler(child, [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_WINDOWPOSCHANGING)
            reinterpret_cast<WINDOWPOS*>(l)->cx = 33;
        return std::nullopt;
    });
    SetWindowPos(child, nullptr, 0, 0, 80, 80, SWP_NOZORDER | SWP_NOMOVE);
    RECT r;
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 33);
    EXPECT_EQ(r.bottom, 80);
}

TEST_F(WindowSequenceTest, ShowAndHideOfAnOverlappedWindowActivatesAndDeactivates)
{
    HWND top = MakeTopLevel("top");
    seq().Start();
    EXPECT_FALSE(ShowWindow(top, SW_SHOW));
    // Activation takes place between the two position messages, so the window is already active
    // and has the focus when WM_WINDOWPOSCHANGED comes. WM_SETFOCUS has the defwinproc flag
    // because the default answer to WM_ACTIVATE sets the focus.
    EXPECT_TRUE(
        seq().Check("ShowWindow SW_SHOW, top-level", {{WM_SHOWWINDOW, sent | wparam, TRUE, 0, "top"},
                                                      {WM_WINDOWPOSCHANGING, sent, 0, 0, "top"},
                                                      {WM_ACTIVATEAPP, sent | wparam, TRUE, 0, "top"},
                                                      {WM_NCACTIVATE, sent | wparam, TRUE, 0, "top"},
                                                      {WM_ACTIVATE, sent | wparam, WA_ACTIVE, 0, "top"},
                                                      {WM_SETFOCUS, sent | defwinproc, 0, 0, "top"},
                                                      {WM_WINDOWPOSCHANGED, sent, 0, 0, "top"},
                                                      {WM_SIZE, sent | wparam, SIZE_RESTORED, 0, "top"},
                                                      {WM_MOVE, sent, 0, 0, "top"}}));
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    // TRUE as it was visible already; the empty table below shows that a second showing sends
    // nothing.
    EXPECT_TRUE(ShowWindow(top, SW_SHOW));
    EXPECT_TRUE(seq().Check("ShowWindow SW_SHOW again", {}));
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    // On hiding, deactivation follows WM_WINDOWPOSCHANGED, so the window is hidden before it stops
    // being active. With no other window to turn to, the application as a whole is deactivated
    // too.
    EXPECT_TRUE(
        seq().Check("ShowWindow SW_HIDE, top-level", {{WM_SHOWWINDOW, sent | wparam, FALSE, 0, "top"},
                                                      {WM_WINDOWPOSCHANGING, sent, 0, 0, "top"},
                                                      {WM_WINDOWPOSCHANGED, sent, 0, 0, "top"},
                                                      {WM_NCACTIVATE, sent | wparam, FALSE, 0, "top"},
                                                      {WM_ACTIVATE, sent | wparam, WA_INACTIVE, 0, "top"},
                                                      {WM_ACTIVATEAPP, sent | wparam, FALSE, 0, "top"},
                                                      {WM_KILLFOCUS, sent | wparam, 0, 0, "top"}}));
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WindowSequenceTest, ShowNoActivateLeavesTheActiveWindow)
{
    HWND first = MakeTopLevel("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND second = MakeTopLevel("second");
    seq().Start();
    ShowWindow(second, SW_SHOWNOACTIVATE);
    // The table has no activation or focus message for either window, which a check of
    // GetActiveWindow alone would not show.
    EXPECT_TRUE(
        seq().Check("ShowWindow SW_SHOWNOACTIVATE", {{WM_SHOWWINDOW, sent | wparam, TRUE, 0, "second"},
                                                     {WM_WINDOWPOSCHANGING, sent, 0, 0, "second"},
                                                     {WM_WINDOWPOSCHANGED, sent, 0, 0, "second"},
                                                     {WM_SIZE, sent, 0, 0, "second"},
                                                     {WM_MOVE, sent, 0, 0, "second"}}));
    EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(WindowSequenceTest, MaximizeAndRestore)
{
    HWND top = MakeTopLevel("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT before;
    GetWindowRect(top, &before);
    seq().Start();
    ShowWindow(top, SW_SHOWMAXIMIZED);
    // The window is already visible, so there is no WM_SHOWWINDOW. WM_GETMINMAXINFO comes from the
    // default handling of WM_WINDOWPOSCHANGING, because maximizing changes the size.
    EXPECT_TRUE(
        seq().Check("ShowWindow SW_SHOWMAXIMIZED", {{WM_WINDOWPOSCHANGING},
                                                    {WM_GETMINMAXINFO, sent | defwinproc},
                                                    {WM_NCCALCSIZE, sent | wparam, TRUE},
                                                    {WM_WINDOWPOSCHANGED},
                                                    {WM_MOVE, sent | defwinproc},
                                                    {WM_SIZE, sent | defwinproc | wparam, SIZE_MAXIMIZED}}));
    EXPECT_TRUE(IsZoomed(top));
    // The first field is the structure's length and must be set before the call.
    WINDOWPLACEMENT wp{sizeof wp};
    ASSERT_TRUE(GetWindowPlacement(top, &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    // While maximized, the placement keeps the rectangle to go back to. It is in workspace
    // coordinates, which equal screen coordinates as long as nothing is docked at the top or left
    // edge.
    EXPECT_TRUE(EqualRect(&wp.rcNormalPosition, &before));
    ShowWindow(top, SW_RESTORE);
    RECT after;
    GetWindowRect(top, &after);
    EXPECT_TRUE(EqualRect(&after, &before));
    EXPECT_FALSE(IsZoomed(top));
    ASSERT_TRUE(GetWindowPlacement(top, &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
}

TEST_F(WindowSequenceTest, PlacementRestoresTheNormalRectangle)
{
    HWND top = MakeTopLevel("top");
    WINDOWPLACEMENT wp{sizeof wp};
    // The window was hidden; setting a placement with this command also shows it, which is why
    // IsWindowVisible is expected to hold for an iconic window.
    wp.showCmd = SW_SHOWMINIMIZED;
    wp.ptMinPosition = {-1, -1};
    wp.ptMaxPosition = {-1, -1};
    wp.rcNormalPosition = {20, 30, 220, 180};
    ASSERT_TRUE(SetWindowPlacement(top, &wp));
    EXPECT_TRUE(IsIconic(top));
    EXPECT_TRUE(IsWindowVisible(top));
    WINDOWPLACEMENT got{sizeof got};
    ASSERT_TRUE(GetWindowPlacement(top, &got));
    EXPECT_EQ(got.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    EXPECT_TRUE(EqualRect(&got.rcNormalPosition, &wp.rcNormalPosition));
    // The rectangle was stored while the window was minimized and is first used here: {20, 30,
    // 220, 180} becomes its place on the screen.
    ShowWindow(top, SW_RESTORE);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_TRUE(EqualRect(&r, &wp.rcNormalPosition));
}

TEST_F(WindowSequenceTest, DeferredPositionsApplyInOrderAtTheEnd)
{
    HWND parent = MakeTopLevel("parent");
    HWND a = MakeChild("a", parent, {0, 0, 10, 10});
    HWND b = MakeChild("b", parent, {0, 0, 10, 10});
    seq().Start();
    HDWP d = BeginDeferWindowPos(2);
    // The handle returned has to replace the old one each time, since it may change and is null
    // after a failure.
    d = DeferWindowPos(d, a, nullptr, 5, 5, 20, 20, SWP_NOZORDER);
    d = DeferWindowPos(d, b, nullptr, 30, 5, 20, 20, SWP_NOZORDER);
    EXPECT_TRUE(seq().Check("DeferWindowPos before the end", {}));
    ASSERT_TRUE(EndDeferWindowPos(d));
    seq().Ignore({WM_GETMINMAXINFO});
    // The first window gets its whole set of messages before the second gets its first, in the
    // order in which they were deferred.
    EXPECT_TRUE(seq().Check("EndDeferWindowPos", {{WM_WINDOWPOSCHANGING, sent, 0, 0, "a"},
                                                  {WM_NCCALCSIZE, sent, 0, 0, "a"},
                                                  {WM_WINDOWPOSCHANGED, sent, 0, 0, "a"},
                                                  {WM_MOVE, sent | defwinproc, 0, 0, "a"},
                                                  {WM_SIZE, sent | defwinproc, 0, 0, "a"},
                                                  {WM_WINDOWPOSCHANGING, sent, 0, 0, "b"},
                                                  {WM_NCCALCSIZE, sent, 0, 0, "b"},
                                                  {WM_WINDOWPOSCHANGED, sent, 0, 0, "b"},
                                                  {WM_MOVE, sent | defwinproc, 0, 0, "b"},
                                                  {WM_SIZE, sent | defwinproc, 0, 0, "b"}}));
    seq().Unignore({WM_GETMINMAXINFO});
    // A stale window in the set abandons it.
    HDWP e = BeginDeferWindowPos(1);
    // The value is no window of this test. The failure also ends the set, so the old handle in e
    // cannot be applied any more.
    EXPECT_EQ(DeferWindowPos(e, reinterpret_cast<HWND>(0x7777), nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_FALSE(EndDeferWindowPos(e));
}

TEST_F(WindowSequenceTest, MoveWindowIsSetWindowPosWithoutZOrder)
{
    HWND parent = MakeTopLevel("parent");
    HWND a = MakeChild("a", parent, {0, 0, 10, 10});
    HWND b = MakeChild("b", parent, {0, 0, 10, 10});
    // GW_CHILD gives the child on top, which is the one created first.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
    // Moving the lower child must not raise it, so the same query below gives the same window.
    MoveWindow(b, 1, 2, 3, 4, TRUE);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
    RECT r;
    GetClientRect(b, &r);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
}

TEST_F(WindowSequenceTest, FocusMovesWithKillFocusBeforeSetFocus)
{
    HWND top = MakeTopLevel("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND a = MakeChild("a", top, {0, 0, 10, 10});
    HWND b = MakeChild("b", top, {20, 0, 30, 10});
    SetFocus(a);
    seq().Start();
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(b), a);
    // Each message names the other side: the loser is told who gets the focus and the winner who
    // had it.
    EXPECT_TRUE(seq().Check("SetFocus within a window",
                            {{WM_KILLFOCUS, sent | wparam, reinterpret_cast<WPARAM>(b), 0, "a"},
                             {WM_SETFOCUS, sent | wparam, reinterpret_cast<WPARAM>(a), 0, "b"}}));
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(SetFocus(b), b);
    EXPECT_TRUE(seq().Check("SetFocus to the focus window", {}));
    // Hiding the focus window gives the focus to its parent.
    ShowWindow(b, SW_HIDE);
    // Unlike disabling, tested next, hiding passes the focus to the parent instead of leaving it
    // with no window.
    EXPECT_EQ(GetFocus(), top);
    // Disabling it takes the focus away.
    SetFocus(a);
    EnableWindow(a, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowSequenceTest, ActivationBetweenTwoTopLevelWindows)
{
    HWND first = MakeTopLevel("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND second = MakeTopLevel("second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {150, 150, 300, 300});
    // The window created last is the active one, so activating the first is a real change.
    ASSERT_EQ(GetActiveWindow(), second);
    seq().Start();
    EXPECT_EQ(SetActiveWindow(first), second);
    // The loser is told first, and lParam names the other window on both sides. The focus follows
    // activation and comes from the first window's default answer to WM_ACTIVATE. There is no
    // WM_ACTIVATEAPP, since both windows belong to the same thread.
    EXPECT_TRUE(seq().Check(
        "SetActiveWindow",
        {{WM_NCACTIVATE, sent | wparam | lparam, FALSE, reinterpret_cast<LPARAM>(first), "second"},
         {WM_ACTIVATE, sent | wparam | lparam, WA_INACTIVE, reinterpret_cast<LPARAM>(first), "second"},
         {WM_NCACTIVATE, sent | wparam, TRUE, 0, "first"},
         {WM_ACTIVATE, sent | wparam | lparam, WA_ACTIVE, reinterpret_cast<LPARAM>(second), "first"},
         {WM_KILLFOCUS, sent | defwinproc | wparam, reinterpret_cast<WPARAM>(first), 0, "second"},
         {WM_SETFOCUS, sent | defwinproc | wparam, reinterpret_cast<WPARAM>(second), 0, "first"}}));
    EXPECT_EQ(GetForegroundWindow(), first);
    // Focusing a child of the inactive window activates it first.
    HWND child = MakeChild("child", second, {0, 0, 10, 10});
    seq().Start();
    SetFocus(child);
    // The focus moves twice. Activating the second window first puts it on that window itself,
    // through the default handling; then SetFocus moves it on to the child. Code that acts on
    // WM_SETFOCUS in a top-level window sees this stop on the way.
    EXPECT_TRUE(seq().Check("SetFocus into an inactive window",
                            {{WM_NCACTIVATE, sent | wparam, FALSE, 0, "first"},
                             {WM_ACTIVATE, sent | wparam, WA_INACTIVE, 0, "first"},
                             {WM_NCACTIVATE, sent | wparam, TRUE, 0, "second"},
                             {WM_ACTIVATE, sent | wparam, WA_ACTIVE, 0, "second"},
                             {WM_KILLFOCUS, sent | defwinproc, 0, 0, "first"},
                             {WM_SETFOCUS, sent | defwinproc, 0, 0, "second"},
                             {WM_KILLFOCUS, sent | wparam, reinterpret_cast<WPARAM>(child), 0, "second"},
                             {WM_SETFOCUS, sent, 0, 0, "child"}}));
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), child);
}

TEST_F(WindowSequenceTest, AWindowThatPlacesNoFocusOnActivationTakesItUnlessSetFocusPlacesIt)
{
    HWND first = MakeTopLevel("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND second = MakeTopLevel("second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {150, 150, 300, 300});
    HWND child = MakeChild("child", second, {0, 0, 10, 10});
    // The second window answers WM_ACTIVATE itself, as a dialog with no saved focus does.
    seq().SetHandler(second, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_ACTIVATE)
            return 0;
        return std::nullopt;
    });
    // The second window was active from its creation; it has to be inactive for SetFocus to
    // activate it.
    SetActiveWindow(first);
    seq().Start();
    SetFocus(child);
    // The focus goes straight from the first window to the child. The second window gets neither
    // WM_SETFOCUS nor WM_KILLFOCUS, unlike in the test before.
    EXPECT_TRUE(seq().Check("SetFocus into a window that places no focus on activation",
                            {{WM_NCACTIVATE, sent | wparam, FALSE, 0, "first"},
                             {WM_ACTIVATE, sent | wparam, WA_INACTIVE, 0, "first"},
                             {WM_NCACTIVATE, sent | wparam, TRUE, 0, "second"},
                             {WM_ACTIVATE, sent | wparam, WA_ACTIVE, 0, "second"},
                             {WM_KILLFOCUS, sent, 0, 0, "first"},
                             {WM_SETFOCUS, sent, 0, 0, "child"}}));
    EXPECT_EQ(GetFocus(), child);
    SetActiveWindow(first);
    seq().Start();
    SetActiveWindow(second);
    // No child is asked for this time, so activation itself must end by giving the focus to the
    // second window. The message lacks the defwinproc flag, as no default handling placed it.
    EXPECT_TRUE(seq().Check("SetActiveWindow of a window that places no focus on activation",
                            {{WM_NCACTIVATE, sent | wparam, FALSE, 0, "first"},
                             {WM_ACTIVATE, sent | wparam, WA_INACTIVE, 0, "first"},
                             {WM_NCACTIVATE, sent | wparam, TRUE, 0, "second"},
                             {WM_ACTIVATE, sent | wparam, WA_ACTIVE, 0, "second"},
                             {WM_KILLFOCUS, sent, 0, 0, "first"},
                             {WM_SETFOCUS, sent, 0, 0, "second"}}));
    EXPECT_EQ(GetFocus(), second);
    seq().SetHandler(second, nullptr);
}

TEST_F(WindowSequenceTest, CaptureChangesAreReported)
{
    HWND top = MakeTopLevel("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND a = MakeChild("a", top, {0, 0, 10, 10});
    HWND b = MakeChild("b", top, {20, 0, 30, 10});
    seq().Start();
    // SetCapture returns the window that had the capture before, and nothing had it yet.
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // Three calls give two messages, because taking a free capture tells no one. The loser learns
    // who took over: the first is told of b, the second gets 0 as the capture was simply released.
    EXPECT_TRUE(seq().Check("SetCapture, SetCapture, ReleaseCapture",
                            {{WM_CAPTURECHANGED, sent | lparam, 0, reinterpret_cast<LPARAM>(b), "a"},
                             {WM_CAPTURECHANGED, sent | lparam, 0, 0, "b"}}));
    // Destroying the capture window releases the capture.
    SetCapture(a);
    seq().Start();
    DestroyWindow(a);
    // The window is hidden first and loses the capture next, all before WM_DESTROY, so it can
    // still tidy up after a drag as a whole window.
    EXPECT_TRUE(seq().Check("DestroyWindow of the capture window", {{WM_PARENTNOTIFY, sent, 0, 0, "top"},
                                                                    {WM_WINDOWPOSCHANGING, sent, 0, 0, "a"},
                                                                    {WM_WINDOWPOSCHANGED, sent, 0, 0, "a"},
                                                                    {WM_CAPTURECHANGED, sent, 0, 0, "a"},
                                                                    {WM_DESTROY, sent, 0, 0, "a"},
                                                                    {WM_NCDESTROY, sent, 0, 0, "a"}}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowSequenceTest, EnableWindowSendsWmEnableOnChange)
{
    HWND top = MakeTopLevel("top");
    seq().Start();
    // The result tells whether the window was disabled before the call: FALSE at first, then TRUE
    // twice.
    EXPECT_FALSE(EnableWindow(top, FALSE));
    EXPECT_TRUE(EnableWindow(top, FALSE));
    EXPECT_TRUE(EnableWindow(top, TRUE));
    // The second call changes nothing and sends nothing. WM_CANCELMODE goes out before disabling,
    // not before enabling.
    EXPECT_TRUE(seq().Check(
        "EnableWindow",
        {{WM_CANCELMODE, sent}, {WM_ENABLE, sent | wparam, FALSE}, {WM_ENABLE, sent | wparam, TRUE}}));
    // Disabling the capture window ends the capture: the default WM_CANCELMODE releases it.
    SetCapture(top);
    seq().Start();
    EnableWindow(top, FALSE);
    // WM_CAPTURECHANGED comes from inside the default WM_CANCELMODE, so a window that answers
    // WM_CANCELMODE itself would have to release the capture on its own.
    EXPECT_TRUE(
        seq().Check("EnableWindow of the capture window",
                    {{WM_CANCELMODE, sent}, {WM_CAPTURECHANGED, sent | defwinproc}, {WM_ENABLE, sent}}));
    EXPECT_EQ(GetCapture(), nullptr);
    EnableWindow(top, TRUE);
    EXPECT_TRUE(IsWindowEnabled(top));
}

TEST_F(WindowSequenceTest, SetWindowPosShowHideAndZOrderFlags)
{
    HWND parent = MakeTopLevel("parent", WS_POPUP | WS_VISIBLE, 0, {0, 0, 200, 200});
    HWND a = MakeChild("a", parent, {0, 0, 50, 50}, WS_CHILD);
    HWND b = MakeChild("b", parent, {0, 0, 50, 50}, WS_CHILD | WS_VISIBLE);
    platform::testing::PumpUntilIdle();
    seq().Start();
    // SWP_SHOWWINDOW shows without WM_SHOWWINDOW; the flags arrive as given, with what does not change.
    SetWindowPos(a, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(seq().Check("SetWindowPos SWP_SHOWWINDOW", {{WM_WINDOWPOSCHANGING, sent, 0, 0, "a"},
                                                            {WM_WINDOWPOSCHANGED, sent, 0, 0, "a"}}));
    EXPECT_TRUE(IsWindowVisible(a));
    SetWindowPos(a, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_FALSE(IsWindowVisible(a));
    // The log also holds the messages of the hide just above, which no table looks at.
    seq().Clear();
    // HWND_BOTTOM and HWND_TOP reorder; SWP_NOZORDER keeps the order.
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The child created first was on top, so sending it to the bottom makes the other the first
    // child.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), b);
    // With SWP_NOZORDER the HWND_TOP argument is ignored, so b stays on top until the call without
    // the flag.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), b);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
    // SWP_NOREDRAW leaves nothing to paint; without it the moved window and what it uncovered repaint.
    platform::testing::PumpUntilIdle();
    // Moves b from (0, 0) to (100, 100), the place that the next move starts from.
    SetWindowPos(b, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(b, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(parent, &update, FALSE));
    SetWindowPos(b, nullptr, 120, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(GetUpdateRect(b, &update, FALSE));
    EXPECT_TRUE(GetUpdateRect(parent, &update, FALSE));
    // The window is 50 by 50. Going from x = 100 to x = 120 it still covers 120 to 150 of its old
    // place, so only the strip from 100 to 120, over y from 100 to 150, is left to the parent. The
    // rectangle compared is the parent's, read last.
    RECT uncovered{100, 100, 120, 150};
    EXPECT_TRUE(EqualRect(&update, &uncovered));
}

TEST_F(WindowSequenceTest, SetWindowPosActivatesTopLevelWindowsUnlessAsked)
{
    HWND first = MakeTopLevel("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND second = MakeTopLevel("second", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_EQ(GetActiveWindow(), second);
    // Raises the window without activating it, so the top window and the active window are for
    // once not the same.
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetTopWindow(nullptr), first);
    // The window is on top already, so the order does not change, but without SWP_NOACTIVATE the
    // call still activates it.
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(WindowSequenceTest, MinMaxInfoArrivesFilledAndLimitsSizing)
{
    HWND top = MakeTopLevel("top", WS_OVERLAPPEDWINDOW);
    POINT seenMax{};
    seq().SetHandler(top, [&seenMax](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_GETMINMAXINFO) {
            auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
            // Copied before the answer is written, so it holds what was filled in ahead of the
            // message.
            seenMax = mmi->ptMaxTrackSize;
            mmi->ptMinTrackSize = {150, 120};
            return 0;
        }
        return std::nullopt;
    });
    // 100 by 100 is below the minimum in both directions and comes out as 150 by 120. The maximum
    // is left at its default.
    SetWindowPos(top, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, 120);
    EXPECT_GT(seenMax.x, 0) << "the defaults are there before the window sees them";
    // Above the minimum, so the size passes unchanged: the limit is a floor, not a fixed size.
    SetWindowPos(top, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(top, &r);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 400);
}

TEST_F(WindowSequenceTest, OwnedWindowsStayAboveTheirOwner)
{
    HWND owner = MakeTopLevel("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // A pop-up without WS_CHILD, so the parent argument makes it an owned window.
    HWND tool = CreateWindowEx(0, MessageSequence::ClassName(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20,
                               owner, nullptr, nullptr, nullptr);
    m_windows.push_back(tool);
    HWND other = MakeTopLevel("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The newest window starts above both others, which makes the raising below visible.
    ASSERT_EQ(GetTopWindow(nullptr), other);
    // Activating the owner raises it, and its pop-up must come along and stay above it. From the
    // top the order becomes tool, owner, other.
    SetActiveWindow(owner);
    EXPECT_EQ(GetTopWindow(nullptr), tool);
    EXPECT_EQ(GetWindow(tool, GW_HWNDNEXT), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
}

} // namespace
