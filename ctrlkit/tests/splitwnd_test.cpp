// The two-pane split window: pane positions for each split direction and binding across resizes,
// splitter drags, a drag that loses the mouse, the fixed size kept inside the window, the current pane,
// and pane indexes outside the two.

#include "support/CtrlkitStarted.h"
#include "windowshot.h"

#include <ctrlkit/CCLSplitWnd.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <afx/CFrameWnd.h>
#include <afx/afxwin.h>

#include <platform/input.h>
#include <platform/sysmetrics.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using platform::testing::MouseDown;
using platform::testing::MouseMove;
using platform::testing::MouseUp;
using platform::testing::PumpUntilIdle;

// Every test starts with a shown frame, a split window filling its client area and two plain child
// panes. The frame is a raw pointer because an MFC frame object deletes itself when its window is
// destroyed, so the saved handle is what TearDown relies on.
class SplitWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        m_frame = new CFrameWnd;
        // The wanted client size is grown to the outer window size, then shifted so that the outer
        // corner lands at 20, 20. If the borders put left at -8, the offset is 28.
        CRect rect(0, 0, 1000, 600); // larger than the test screen: mouse tests stay left of x 700
        ::AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CLIENTEDGE);
        rect.OffsetRect(20 - rect.left, 20 - rect.top);
        ASSERT_TRUE(m_frame->Create(nullptr, L"Split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
        m_hFrame = m_frame->m_hWnd;
        ::SetActiveWindow(m_hFrame);
        m_split = std::make_unique<CCLSplitWnd>();
        ASSERT_TRUE(m_split->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), m_frame, 200));
        // The panes are made one pixel large on purpose: their real rectangles come from
        // Reposition, which needs both panes registered first.
        for (auto& pane : m_panes) {
            pane = std::make_unique<CWnd>();
            ASSERT_TRUE(pane->CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_WINDOW)),
                                       nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), m_split.get(), 0));
        }
        m_split->SetClientWnd(0, m_panes[0].get());
        m_split->SetClientWnd(1, m_panes[1].get());
        m_split->Reposition();
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The split window goes first, while its parent still exists; its window takes the child
        // pane windows with it, and the CWnd objects of the panes outlive them. After a failed
        // SetUp the frame handle may still be null, which IsWindow rejects.
        m_split.reset();
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        PumpUntilIdle();
    }
    // Gives a pane's rectangle in the split window's client coordinates, so the expected numbers
    // don't depend on where the frame stands on the screen.
    CRect PaneRect(int i)
    {
        CRect r;
        m_panes[i]->GetWindowRect(&r);
        m_split->ScreenToClient(&r);
        return r;
    }
    void Resize(int cx, int cy)
    {
        m_split->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE);
        PumpUntilIdle();
    }

    CFrameWnd* m_frame = nullptr;
    HWND m_hFrame = nullptr;
    std::unique_ptr<CCLSplitWnd> m_split;
    std::unique_ptr<CWnd> m_panes[2];
};

TEST_F(SplitWndTest, PanesFollowTheFixedSizeAcrossResizes)
{
    EXPECT_EQ(m_split->GetVert(), 1u);
    EXPECT_EQ(m_split->GetBinding(), 2u);
    // With vert the panes stand side by side, otherwise one above the other; with binding the
    // first pane keeps the fixed size, otherwise the second. The fixed size is 300 from the start
    // and the splitter takes 3. For the 800 wide unbound case the second pane begins at 800 - 300
    // = 500, the splitter at 497, and the first pane gets the remaining 497.
    struct Case
    {
        BOOL vert, binding;
        CSize size;
        CRect first, split, second;
    } cases[] = {
        {TRUE, TRUE, {1000, 600}, {0, 0, 300, 600}, {300, 0, 303, 600}, {303, 0, 1000, 600}},
        {TRUE, TRUE, {800, 600}, {0, 0, 300, 600}, {300, 0, 303, 600}, {303, 0, 800, 600}},
        {TRUE, FALSE, {1000, 600}, {0, 0, 697, 600}, {697, 0, 700, 600}, {700, 0, 1000, 600}},
        {TRUE, FALSE, {800, 500}, {0, 0, 497, 500}, {497, 0, 500, 500}, {500, 0, 800, 500}},
        {FALSE, TRUE, {1000, 600}, {0, 0, 1000, 300}, {0, 300, 1000, 303}, {0, 303, 1000, 600}},
        {FALSE, FALSE, {1000, 600}, {0, 0, 1000, 297}, {0, 297, 1000, 300}, {0, 300, 1000, 600}},
    };
    // The last two cases have the same size, so a resize alone would not bring a new layout; the
    // explicit Reposition makes each case independent of the one before.
    for (const Case& c : cases) {
        m_split->SetVert(c.vert);
        m_split->SetBinding(c.binding);
        Resize(c.size.cx, c.size.cy);
        m_split->Reposition();
        CRect split;
        m_split->GetSplitterRect(split);
        EXPECT_EQ(PaneRect(0), c.first) << c.vert << c.binding << " " << c.size.cx;
        EXPECT_EQ(split, c.split) << c.vert << c.binding << " " << c.size.cx;
        EXPECT_EQ(PaneRect(1), c.second) << c.vert << c.binding << " " << c.size.cx;
    }
}

TEST_F(SplitWndTest, DraggingTheSplitterChangesTheFixedSizeAtRelease)
{
    // Within the test screen, so that the mouse can reach every point.
    Resize(600, 400);
    const HWND h = m_split->m_hWnd;
    // The splitter covers x 300 to 302, so the grab is one pixel inside it. That offset is kept
    // through the drag: letting go at 341 puts the splitter's left edge, and so the first pane's
    // size, at 340.
    MouseMove(h, 301, 100);
    MouseDown(h, 301, 100);
    PumpUntilIdle();
    ASSERT_TRUE(m_split->IsTracking());
    ASSERT_EQ(::GetCapture(), h);
    RECT clip = {};
    ::GetClipCursor(&clip);
    // GetClipCursor reports screen coordinates, so the client area is converted before the
    // comparison.
    CRect client;
    m_split->GetClientRect(&client);
    m_split->ClientToScreen(&client);
    EXPECT_EQ(CRect(clip), client) << "the cursor stays inside the window during the drag";
    MouseMove(h, 321, 100);
    MouseMove(h, 341, 100);
    PumpUntilIdle();
    EXPECT_EQ(PaneRect(0).right, 300) << "the panes move only at the end";
    MouseUp(h, 341, 100);
    PumpUntilIdle();
    EXPECT_FALSE(m_split->IsTracking());
    EXPECT_EQ(m_split->GetWidthHeight(), 340);
    EXPECT_EQ(PaneRect(0).right, 340);
    EXPECT_EQ(::GetCapture(), nullptr);

    // Without binding, dragging right shrinks the second pane's fixed size; it never passes the window.
    m_split->SetBinding(FALSE);
    // In a window 600 wide the second pane now starts at 300 and the splitter at 297, so 298 is
    // again one pixel inside. Dropping at 500 puts the splitter at 499 to 502, which leaves 600 -
    // 502 = 98.
    m_split->SetWidthHeight(300);
    m_split->Reposition();
    PumpUntilIdle();
    MouseMove(h, 298, 100);
    MouseDown(h, 298, 100);
    PumpUntilIdle();
    ASSERT_TRUE(m_split->IsTracking());
    MouseMove(h, 500, 100);
    MouseUp(h, 500, 100);
    PumpUntilIdle();
    EXPECT_EQ(m_split->GetWidthHeight(), 98);

    m_split->SetWidthHeight(98);
    m_split->Reposition();
    PumpUntilIdle();
    // The splitter now starts at 499, so this grab is two pixels inside. At 700 it would begin at
    // 698 and end at 701, giving 600 - 701 = -101, which has to come out as 0.
    MouseMove(h, 501, 100);
    MouseDown(h, 501, 100);
    PumpUntilIdle();
    ASSERT_TRUE(m_split->IsTracking());
    // Past the window's edge (the cursor is confined in real use; the size must not go negative).
    MouseMove(h, 700, 100);
    MouseUp(h, 700, 100);
    PumpUntilIdle();
    EXPECT_EQ(m_split->GetWidthHeight(), 0);

    EXPECT_FALSE(SaveWindowShot(h, "splitwnd").empty());
}

TEST_F(SplitWndTest, LostCaptureEndsTheDragWithoutApplyingIt)
{
    Resize(600, 400);
    const HWND h = m_split->m_hWnd;
    // Both points lie in the band the tracker covers at the drag's last position, x 359 to 361,
    // and away from the mouse's row. Comparing the pair notices the tracker even if its pattern
    // leaves one of the two pixels unchanged.
    auto pixels = [&] {
        return std::make_pair(platform::testing::ReadClientPixel(h, 360, 50),
                              platform::testing::ReadClientPixel(h, 361, 50));
    };
    const auto before = pixels();
    MouseMove(h, 301, 100);
    MouseDown(h, 301, 100);
    PumpUntilIdle();
    MouseMove(h, 360, 100);
    PumpUntilIdle();
    ASSERT_TRUE(m_split->IsTracking());
    // The reported size follows the mouse during the drag (360 less the grab offset of 1) although
    // the panes stay put, so ending without a drop has to bring back the 300.
    ASSERT_EQ(m_split->GetWidthHeight(), 359);
    EXPECT_NE(pixels(), before) << "the tracker shows";
    ::ReleaseCapture();
    PumpUntilIdle();
    EXPECT_FALSE(m_split->IsTracking());
    EXPECT_EQ(m_split->GetWidthHeight(), 300);
    EXPECT_EQ(PaneRect(0).right, 300);
    RECT clip = {};
    ::GetClipCursor(&clip);
    // A cursor that isn't confined reports the whole virtual screen as its clip rectangle. The
    // origin is read too, because it is negative when a monitor lies left of or above the main
    // one.
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const CRect screen(x, y, x + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), y + ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EXPECT_EQ(CRect(clip), screen) << "the cursor is free again";
    EXPECT_EQ(pixels(), before) << "the tracker is erased";
    // The button comes up after the drag has already ended; this late release must not apply
    // position 360 after all.
    MouseUp(h, 360, 100);
    PumpUntilIdle();
    EXPECT_EQ(m_split->GetWidthHeight(), 300);
}

TEST_F(SplitWndTest, PaneUnderTheMouseBecomesCurrentAndIndexesBeyondTwoAreIgnored)
{
    const HWND h = m_split->m_hWnd;
    // At the full width of 1000 the second pane starts at 303, so 600 is over it.
    MouseMove(h, 600, 100);
    platform::testing::MouseClick(m_panes[1]->m_hWnd, 10, 10);
    PumpUntilIdle();
    EXPECT_EQ(m_split->GetCurrentWnd(), 1u);
    m_split->SetFocus();
    PumpUntilIdle();
    EXPECT_EQ(::GetFocus(), m_panes[1]->m_hWnd) << "the focus passes on to the current pane";

    m_split->SetClientWnd(2, m_panes[0].get());
    // The largest unsigned index is what -1 becomes. Neither call may disturb the real slots,
    // which the check of pane 1 below confirms.
    m_split->SetClientWnd(0xFFFFFFFF, m_panes[0].get());
    EXPECT_EQ(m_split->GetClientWnd(2), nullptr);
    EXPECT_EQ(m_split->GetClientWnd(0xFFFFFFFF), nullptr);
    EXPECT_EQ(m_split->GetClientWnd(1), m_panes[1].get());

    // A missing pane leaves its area alone.
    m_split->SetClientWnd(1, nullptr);
    m_split->Reposition();
    PumpUntilIdle();
    EXPECT_EQ(m_split->GetClientWnd(1), nullptr);
}

} // namespace
