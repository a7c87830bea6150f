// The scroll-bar object: its calls against the control's state, and its scroll messages offered to the
// object before the parent deals with them.
#include "afxctl_fixture.h"

#include <afx/CScrollBar.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform::testing;

namespace {

using ScrollBarTest = AfxControlTest;

// Runs a chain of calls on one bar. After each it compares the control's raw SCROLLINFO with the
// table, and then the object's own getters with the same row.
TEST_F(ScrollBarTest, CallsChangeTheControlsRangePositionAndPage)
{
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(SBS_VERT | WS_VISIBLE, CRect(10, 10, 27, 210), &parent, 60));
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CScrollBar)));
    // The style given to Create has no WS_CHILD, so the object must have added it.
    EXPECT_TRUE(bar.GetStyle() & WS_CHILD);
    HWND h = bar.m_hWnd;
    struct Step
    {
        const char* call;
        std::function<void()> act;
        int min, max, pos;
        UINT page;
        // The furthest position the bar can reach: max without a page, max - page + 1 with one.
        int limit;
    };
    // Each row builds on the one before. SetScrollPos returns the previous position, so the call
    // with 250 gives back 30 and stops at 100. With a page of 10 the limit is 100 - 10 + 1 = 91,
    // and after the range moves to -50..50 it is 50 - 10 + 1 = 41, which still admits position 40.
    const Step steps[] = {
        {"SetScrollRange", [&] { bar.SetScrollRange(0, 100); }, 0, 100, 0, 0, 100},
        {"SetScrollPos", [&] { EXPECT_EQ(bar.SetScrollPos(30), 0); }, 0, 100, 30, 0, 100},
        {"SetScrollPos clamps", [&] { EXPECT_EQ(bar.SetScrollPos(250), 30); }, 0, 100, 100, 0, 100},
        {"SetScrollInfo with a page",
         [&] {
             SCROLLINFO si{};
             // Only page and position are marked valid, so the range from the earlier row stays;
             // cbSize is left at zero for the member.
             si.fMask = SIF_PAGE | SIF_POS;
             si.nPage = 10;
             si.nPos = 40;
             bar.SetScrollInfo(&si);
         },
         0, 100, 40, 10, 91},
        {"SetScrollRange keeps the page", [&] { bar.SetScrollRange(-50, 50); }, -50, 50, 40, 10, 41},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.call);
        s.act();
        // The raw call needs its size and mask filled in, unlike the member further down, which
        // takes the mask as an argument.
        SCROLLINFO raw{sizeof(SCROLLINFO), SIF_ALL};
        ASSERT_TRUE(GetScrollInfo(h, SB_CTL, &raw));
        EXPECT_EQ(raw.nMin, s.min);
        EXPECT_EQ(raw.nMax, s.max);
        EXPECT_EQ(raw.nPos, s.pos);
        EXPECT_EQ(raw.nPage, s.page);
        int lo = 0, hi = 0;
        bar.GetScrollRange(&lo, &hi);
        EXPECT_EQ(lo, s.min);
        EXPECT_EQ(hi, s.max);
        EXPECT_EQ(bar.GetScrollPos(), s.pos);
        EXPECT_EQ(bar.GetScrollLimit(), s.limit);
        SCROLLINFO got{};
        ASSERT_TRUE(bar.GetScrollInfo(&got, SIF_PAGE));
        EXPECT_EQ(got.nPage, s.page);
    }

    bar.ShowScrollBar(FALSE);
    EXPECT_FALSE(IsWindowVisible(h));
    bar.ShowScrollBar();
    EXPECT_TRUE(IsWindowVisible(h));
}

// Shared by the bar, the parent object and the window procedure, so the order of entries shows the
// route a message took. It has to be cleared before each click that is checked.
std::vector<std::string> g_log;

// Scrolls itself: the parent's WM_VSCROLL for the bar comes back to it.
class CReflectingBar : public CScrollBar
{
protected:
    afx_msg void VScroll(UINT nSBCode, UINT)
    {
        // A click also ends with SB_ENDSCROLL; noting just the line step keeps it to one entry.
        if (nSBCode == SB_LINEDOWN)
            g_log.push_back("bar");
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CReflectingBar, CScrollBar)
    ON_WM_VSCROLL_REFLECT()
END_MESSAGE_MAP()
// clang-format on

// A parent with scrolling of its own, after its bars have had their say.
class CScrollingParent : public CWnd
{
protected:
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
    {
        // The base class offers the message to the bar's object first and otherwise passes it on
        // to the window's former procedure. It runs before the entry below, so "parent handler"
        // comes last in the log.
        CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
        if (nSBCode == SB_LINEDOWN)
            g_log.push_back("parent handler");
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CScrollingParent, CWnd)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()
// clang-format on

class ScrollRouteTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        g_log.clear();
        window = MakeTopLevel("parent", WS_POPUP | WS_VISIBLE, 0, {60, 60, 360, 300});
        // The parent window's own procedure, under any object that takes it over.
        seq().SetHandler(window, [](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_VSCROLL && LOWORD(wp) == SB_LINEDOWN)
                g_log.push_back("parent procedure");
            // Supplies no result of its own, so the handler observes the message without answering
            // it.
            return std::nullopt;
        });
        PumpUntilIdle();
    }
    // A click on the bar's down arrow.
    static void ClickDown(CScrollBar& bar)
    {
        CRect r;
        bar.GetClientRect(&r);
        // For a bar 17 wide and 200 high this is the point (8, 196), four pixels above the bottom
        // edge and so within the down arrow.
        MouseClick(bar.m_hWnd, r.Width() / 2, r.Height() - 4);
        PumpUntilIdle();
    }
    // A window made without an object. The tests lay a CWnd over it and take that off again.
    HWND window = nullptr;
};

// Crosses plain and handling parents with plain and reflecting bars and checks who logs the click,
// and in which order.
TEST_F(ScrollRouteTest, TheBarsObjectHearsItsScrollingBeforeTheParent)
{
    struct Case
    {
        const char* name;
        bool handlingParent; // the parent's object has a WM_VSCROLL handler of its own
        bool reflectingBar;  // the bar's object has ON_WM_VSCROLL_REFLECT
        std::vector<std::string> log;
    };
    // A reflecting bar uses the message up, so "parent procedure" is missing from its rows. The
    // parent's own handler still runs, because it logs after its base call whatever the bar did.
    const Case cases[] = {
        {"plain bar", false, false, {"parent procedure"}},
        {"reflecting bar", false, true, {"bar"}},
        {"plain bar, parent handler", true, false, {"parent procedure", "parent handler"}},
        {"reflecting bar, parent handler", true, true, {"bar", "parent handler"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both kinds of parent and bar are built afresh in each round, but just one of each is
        // attached to a window.
        CWnd plainParent;
        CScrollingParent scrollingParent;
        CWnd& parentObject = c.handlingParent ? scrollingParent : plainParent;
        ASSERT_TRUE(parentObject.SubclassWindow(window));
        CScrollBar plainBar;
        CReflectingBar reflectingBar;
        CScrollBar& bar = c.reflectingBar ? reflectingBar : plainBar;
        ASSERT_TRUE(bar.Create(SBS_VERT | WS_VISIBLE, CRect(10, 10, 27, 210), &parentObject, 62));
        bar.SetScrollRange(0, 100);
        PumpUntilIdle();
        // Drops anything logged while the bar was being set up, so that the click alone is
        // compared.
        g_log.clear();
        ClickDown(bar);
        EXPECT_EQ(g_log, c.log);
        // The bar goes first, while its parent object is still attached. Releasing the window
        // afterwards lets the next round subclass the same one, and keeps it from pointing at an
        // object that goes out of scope here.
        bar.DestroyWindow();
        parentObject.UnsubclassWindow();
    }
}

TEST_F(ScrollRouteTest, DisabledArrowsSendNothing)
{
    CWnd parentObject;
    ASSERT_TRUE(parentObject.SubclassWindow(window));
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(SBS_VERT | WS_VISIBLE, CRect(10, 10, 27, 210), &parentObject, 63));
    bar.SetScrollRange(0, 100);
    // In the middle of the range there is room to scroll both ways, so a missing message can only
    // be due to the arrow.
    bar.SetScrollPos(50);
    struct Case
    {
        UINT arrows;
        bool sends;
    };
    // ClickDown presses the down arrow, so disabling just the up arrow must not silence it.
    const Case cases[] = {{ESB_DISABLE_DOWN, false},
                          {ESB_ENABLE_BOTH, true},
                          {ESB_DISABLE_UP, true},
                          {ESB_DISABLE_BOTH, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrows);
        // Both arrows are enabled first, so that no case inherits the state of the one before.
        bar.EnableScrollBar(ESB_ENABLE_BOTH);
        bar.EnableScrollBar(c.arrows);
        g_log.clear();
        ClickDown(bar);
        // Parent and bar are both plain here, so a message that is sent leaves exactly one entry,
        // from the window procedure.
        EXPECT_EQ(g_log.size(), c.sends ? 1u : 0u);
    }
    bar.DestroyWindow();
    parentObject.UnsubclassWindow();
}

} // namespace
