// Scrolling a drop target's window while a drag rests near the edges of its client area: where it
// scrolls, what the source is told, the wait before the first step and the steps after it, and the
// scroll-bar controls that stand in for a window's own bars.
#include "support/WindowFixture.h"

#include <afx/COleDropTarget.h>
#include <afx/CScrollBar.h>
#include <afx/CWnd.h>

#include <platform/droptesting.h>
#include <platform/system.h>

#include <string>
#include <vector>

using namespace platform::testing;

namespace {

// The tests drag over a child window and compare two records: the scroll messages that reach it
// and the effects the source is told. A registered target answers an Enter or a Move either by
// scrolling or by passing it to OnDragOver, and the counter in the target tells which. The effect
// tells them apart too, since the overrides answer copy while scrolling with no modifier key
// answers move. The scroll delay is a static shared by all targets, so a test that sets it to zero
// relies on TearDown to put the default back.
class CountingTarget : public COleDropTarget
{
public:
    int overs = 0;
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override
    {
        ++overs;
        return DROPEFFECT_COPY;
    }
};

struct Scroll
{
    UINT message;
    int code;
    // Taken from the message's lParam: null for the window's own bar, otherwise the control's
    // handle.
    HWND bar;
    // Compared as differences between two scrolls or from the start of the drag; the value itself
    // means nothing.
    DWORD tick;
};

// The scrolls the window gets, in order.
class ScrollTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {60, 60, 460, 360});
        PumpUntilIdle();
    }
    HWND MakeScrolled(DWORD style)
    {
        HWND w = MakeChild("scrolled", top, {20, 20, 220, 170}, WS_CHILD | WS_VISIBLE | style);
        // The handler only records: returning nullopt gives the message no answer from here. It
        // appends to the fixture's list, so windows made one after another share that list.
        seq().SetHandler(w, [this](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
            if (m == WM_HSCROLL || m == WM_VSCROLL)
                scrolls.push_back({m, LOWORD(wp), reinterpret_cast<HWND>(lp), GetTickCount()});
            return std::nullopt;
        });
        return w;
    }
    void TearDown() override
    {
        // Runs after a failed assertion as well, so a zero delay cannot leak into a later test,
        // such as the one that expects 50.
        COleDropTarget::nScrollDelay = DD_DEFSCROLLDELAY;
        WindowTest::TearDown();
    }
    HWND top = nullptr;
    std::vector<Scroll> scrolls;
};

TEST_F(ScrollTest, TheSettingsAreTheSystemDefaults)
{
    EXPECT_EQ(COleDropTarget::nScrollInset, 11);
    EXPECT_EQ(COleDropTarget::nScrollDelay, 50u);
    EXPECT_EQ(COleDropTarget::nScrollInterval, 50u);
}

TEST_F(ScrollTest, TheBandAlongEachEdgeScrollsTowardsIt)
{
    // Scroll at once, so that each point shows its step on the first move.
    COleDropTarget::nScrollDelay = 0;
    struct Case
    {
        const char* where;
        DWORD style;
        int x, y; // a negative coordinate counts from the right or bottom edge of the client area
        // Compared in order, so in the corner the horizontal step has to come before the vertical
        // one. Empty means that nothing scrolls and OnDragOver answers.
        std::vector<std::pair<UINT, int>> want;
    };
    // The band along each edge is 11 pixels wide.
    const Case cases[] = {
        {"bottom", WS_VSCROLL, 90, -5, {{WM_VSCROLL, SB_LINEDOWN}}},
        {"top", WS_VSCROLL, 90, 3, {{WM_VSCROLL, SB_LINEUP}}},
        {"just inside the band", WS_VSCROLL, 90, -11, {{WM_VSCROLL, SB_LINEDOWN}}},
        {"just outside the band", WS_VSCROLL, 90, -12, {}},
        {"left without a horizontal bar", WS_VSCROLL, 2, 70, {}},
        {"left", WS_HSCROLL, 2, 70, {{WM_HSCROLL, SB_LINEUP}}},
        {"right", WS_HSCROLL | WS_VSCROLL, -4, 70, {{WM_HSCROLL, SB_LINEDOWN}}},
        {"corner", WS_HSCROLL | WS_VSCROLL, 4, 4, {{WM_HSCROLL, SB_LINEUP}, {WM_VSCROLL, SB_LINEUP}}},
        {"middle", WS_HSCROLL | WS_VSCROLL, 90, 60, {}},
        {"no bars", 0, 90, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        HWND w = MakeScrolled(c.style);
        RECT client;
        // Measured after creation, because the window's own bars take their space out of the
        // client area and move its right and bottom edges.
        GetClientRect(w, &client);
        int x = c.x < 0 ? client.right + c.x : c.x;
        // In a client area 150 high, -11 becomes row 139, the first of the bottom band 139 to 149,
        // while -12 becomes 138 and stays outside.
        int y = c.y < 0 ? client.bottom + c.y : c.y;
        CountingTarget target;
        ASSERT_TRUE(target.Register(CWnd::FromHandle(w)));
        // The list still holds the steps of the case before.
        scrolls.clear();
        DragSession drag({L"text"});
        DROPEFFECT told = drag.Enter(w, x, y);
        std::vector<std::pair<UINT, int>> got;
        for (const Scroll& s : scrolls)
            got.emplace_back(s.message, s.code);
        EXPECT_EQ(got, c.want);
        // Where nothing scrolls, Enter by itself reaches OnDragOver once, after OnDragEnter.
        EXPECT_EQ(target.overs, c.want.empty() ? 1 : 0) << "a scroll answers for OnDragOver";
        // The whole value is compared, so an added DROPEFFECT_SCROLL bit would fail here.
        EXPECT_EQ(told, c.want.empty() ? DWORD{DROPEFFECT_COPY} : DWORD{DROPEFFECT_MOVE});
        drag.Leave();
        // The registration is tied to the window's handle, so it is withdrawn while the window
        // still exists.
        target.Revoke();
        DestroyWindow(w);
    }
}

TEST_F(ScrollTest, TheKeysChooseTheEffectWhileScrolling)
{
    HWND w = MakeScrolled(WS_VSCROLL);
    CountingTarget target;
    ASSERT_TRUE(target.Register(CWnd::FromHandle(w)));
    struct Case
    {
        UINT keys;
        DROPEFFECT told;
    };
    const Case cases[] = {
        {MK_LBUTTON, DROPEFFECT_MOVE},
        {MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY},
        {MK_LBUTTON | MK_CONTROL | MK_SHIFT, DROPEFFECT_LINK},
        {MK_LBUTTON | MK_SHIFT, DROPEFFECT_MOVE},
    };
    DragSession drag({L"text"});
    for (const Case& c : cases) {
        // Row 3 lies in the top band. The delay keeps its default here, so the first Enter is
        // answered during the wait: the effect follows the keys before anything has scrolled.
        EXPECT_EQ(drag.Enter(w, 90, 3, c.keys), c.told) << "keys " << c.keys;
        EXPECT_EQ(drag.Move(w, 91, 3, c.keys), c.told) << "keys " << c.keys;
    }
    drag.Leave();
}

TEST_F(ScrollTest, ARestingPointScrollsAfterTheDelayAndThenEveryInterval)
{
    HWND w = MakeScrolled(WS_VSCROLL);
    CountingTarget target;
    ASSERT_TRUE(target.Register(CWnd::FromHandle(w)));
    RECT client;
    GetClientRect(w, &client);
    DragSession drag({L"text"});
    // Read before Enter, so the measured wait can come out longer than the real one but not
    // shorter.
    DWORD start = GetTickCount();
    EXPECT_EQ(drag.Enter(w, 90, client.bottom - 4), DROPEFFECT_MOVE);
    EXPECT_TRUE(scrolls.empty()) << "nothing before the delay";

    // The pointer does not move: the drag goes on asking while it rests.
    PumpFor(320);
    // With a delay and an interval of 50 ms, steps fall at 50, 100 and so on up to 300, at most
    // six in 320 ms. The lower bound of two leaves room for a slow machine.
    ASSERT_GE(scrolls.size(), 2u);
    EXPECT_LE(scrolls.size(), 6u);
    for (const Scroll& s : scrolls) {
        EXPECT_EQ(s.message, UINT{WM_VSCROLL});
        EXPECT_EQ(s.code, SB_LINEDOWN);
        EXPECT_EQ(s.bar, nullptr) << "the window's own bar";
    }
    EXPECT_GE(scrolls[0].tick - start, COleDropTarget::nScrollDelay);
    // Gaps have a lower bound and no upper one, since a timer may come late but must not come
    // early.
    for (size_t i = 1; i < scrolls.size(); ++i)
        EXPECT_GE(scrolls[i].tick - scrolls[i - 1].tick, COleDropTarget::nScrollInterval);
    EXPECT_EQ(target.overs, 0);

    // Back in the middle the scrolling stops and OnDragOver answers again.
    drag.Move(w, 90, 60);
    // Counted after the move, so that a step taken just before it is not held against the resting
    // time.
    size_t seen = scrolls.size();
    PumpFor(150);
    EXPECT_EQ(scrolls.size(), seen);
    // One call comes from the move itself; at least one more has to come while the pointer rests.
    EXPECT_GE(target.overs, 2);
    drag.Leave();
}

// A window whose scroll bars are controls beside it.
class CBarredWnd : public CWnd
{
public:
    // Not owned. While it is null, GetScrollBarCtrl reports no control for either direction.
    CScrollBar* m_pBar = nullptr;
    std::vector<std::pair<UINT, HWND>> vscrolls;
    CScrollBar* GetScrollBarCtrl(int nBar) const override { return nBar == SB_VERT ? m_pBar : nullptr; }

protected:
    afx_msg void OnVScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
    {
        // AfxGetSafeHwnd turns a null pointer into a null handle, so a scroll from the window's
        // own bar could be recorded too.
        vscrolls.emplace_back(nSBCode, AfxGetSafeHwnd(pScrollBar));
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CBarredWnd, CWnd)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()
// clang-format on

TEST_F(ScrollTest, AScrollBarControlStandsForTheWindowsBar)
{
    COleDropTarget::nScrollDelay = 0;
    CBarredWnd wnd;
    CScrollBar bar;
    // Made without WS_VSCROLL: the window has no bar of its own, so a scroll here can come only
    // from the control.
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 170),
                             CWnd::FromHandle(top), 1));
    // The bar is a sibling of the window, with the same parent, yet the scroll must arrive at the
    // window and name the bar as its source.
    ASSERT_TRUE(bar.Create(SBS_VERT | WS_VISIBLE, CRect(220, 20, 237, 170), CWnd::FromHandle(top), 2));
    wnd.m_pBar = &bar;
    COleDropTarget target;
    ASSERT_TRUE(target.Register(&wnd));
    DragSession drag({L"text"});
    // The window is 150 high without a border, so row 148 lies in the bottom band, which starts at
    // 139.
    EXPECT_EQ(drag.Enter(wnd.m_hWnd, 90, 148), DROPEFFECT_MOVE);
    ASSERT_EQ(wnd.vscrolls.size(), 1u);
    EXPECT_EQ(wnd.vscrolls[0].first, UINT{SB_LINEDOWN});
    EXPECT_EQ(wnd.vscrolls[0].second, bar.m_hWnd);
    drag.Leave();
    target.Revoke();
}

} // namespace
