// The view that hosts project tab strips: the free area the strips leave, what it paints, and the mouse
// through real input: hover and its timer, press and release with the capture, a lost capture, and the
// repeat of a held scroll button.

#include "support/TabStripTesting.h"

#include <CProjectViewCtrl.h>

#include <afx/CClientDC.h>
#include <platform/windowtesting.h>
#include <platform/winuser.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::testing::MouseDown;
using platform::testing::MouseMove;
using platform::testing::MouseUp;
using platform::testing::PumpFor;
using platform::testing::PumpUntilIdle;
using platform::testing::ReadClientPixel;

constexpr DWORD kBottomImages = PROJECTBAR_ACTIVE | PROJECTBAR_BOTTOM | PROJECTBAR_IMAGES;

// Pumps until the condition holds or a generous deadline passes.
bool WaitFor(const std::function<bool()>& condition, int seconds = 10)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        PumpFor(20);
    }
    return true;
}

class ProjectViewCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Make(400, 300));
        ASSERT_TRUE(other.Make(100, 100));
        other.SetWindowPos(nullptr, 600, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        view = new CProjectViewCtrl;
        ASSERT_TRUE(
            view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &owner, 1, nullptr));
        PumpUntilIdle();
    }
    void TearDown() override
    {
        owner.DestroyWindow(); // the view goes with it
        other.DestroyWindow();
        PumpUntilIdle();
    }

    CProjectBar* AddImageBar(DWORD style, int tabs)
    {
        CProjectBar* bar = view->AddBar(L"View Bar", owner.GetSafeHwnd(), style);
        MakeSquares(bar->GetImages(), 16, tabs);
        for (int i = 0; i < tabs; ++i) {
            std::wstring id = L"t" + std::to_wstring(i);
            bar->AddItem(id.c_str(), i, id.c_str(), nullptr, nullptr);
        }
        return bar;
    }
    HWND View() const { return view->GetSafeHwnd(); }
    CPoint Centre(CProjectBar* bar, int index) const { return bar->GetItem(index)->m_rect.CenterPoint(); }

    RecordingOwner owner;
    RecordingOwner other;
    CProjectViewCtrl* view = nullptr;
};

TEST_F(ProjectViewCtrlTest, StripsTakeTheirSidesFromTheFreeArea)
{
    struct Case
    {
        std::vector<DWORD> styles;
        CRect free;
    };
    const Case cases[] = {
        {{}, CRect(0, 0, 400, 300)},
        {{kBottomImages}, CRect(0, 0, 400, 274)},
        {{kBottomImages, PROJECTBAR_ACTIVE | PROJECTBAR_RIGHT | PROJECTBAR_IMAGES}, CRect(0, 0, 374, 274)},
        {{PROJECTBAR_ACTIVE | PROJECTBAR_TOP | PROJECTBAR_IMAGES, PROJECTBAR_ACTIVE | PROJECTBAR_IMAGES},
         CRect(26, 26, 400, 300)},
        // Inactive strips, on any side, take nothing.
        {{kBottomImages, PROJECTBAR_RIGHT | PROJECTBAR_IMAGES, 0, PROJECTBAR_TOP}, CRect(0, 0, 400, 274)},
    };
    for (const Case& c : cases) {
        view->DeleteBars();
        for (DWORD style : c.styles)
            AddImageBar(style, 3);
        view->RecalcLayout();
        EXPECT_EQ(view->GetFreeRect(), c.free) << c.styles.size();
    }
    // A second strip on the same side lies inside the first.
    view->DeleteBars();
    CProjectBar* outer = AddImageBar(kBottomImages, 2);
    CProjectBar* inner = AddImageBar(kBottomImages, 2);
    view->RecalcLayout();
    EXPECT_EQ(outer->GetRect(), CRect(0, 274, 400, 300));
    EXPECT_EQ(inner->GetRect(), CRect(0, 248, 400, 274));
    // The layout follows the window's size.
    view->SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    PumpUntilIdle();
    EXPECT_EQ(view->GetFreeRect(), CRect(0, 0, 300, 148));
}

TEST_F(ProjectViewCtrlTest, TabsArePaintedInTheColoursOfTheirState)
{
    // Tabs without image and text: their middle shows the state colour.
    CProjectBar* bar = view->AddBar(L"View Bar", owner.GetSafeHwnd(), PROJECTBAR_ACTIVE | PROJECTBAR_BOTTOM);
    for (int i = 0; i < 5; ++i)
        bar->AddItem(L"x", -1, L"", nullptr, nullptr);
    bar->SetMargins(CRect(10, 10, 10, 10));
    view->RecalcLayout();
    bar->GetItem(5)->m_dwFlags |= PROJECTITEM_COMPLETE;
    bar->GetItem(6)->m_dwFlags |= PROJECTITEM_DISABLED;
    bar->GetItem(7)->m_dwFlags |= PROJECTITEM_COMPLETE;
    view->SelectItem(0, 7, 0); // current wins over complete
    MouseMove(View(), Centre(bar, 8).x, Centre(bar, 8).y);
    view->RedrawWindow();
    PumpUntilIdle();
    struct Case
    {
        int index;
        COLORREF colour;
    };
    const Case cases[] = {
        {4, 0xB9D9D1}, {5, 0x80B6A8}, {6, 0xF2F2F2}, {7, 0x364DA7}, {8, 0xBFE2FF},
    };
    for (const Case& c : cases) {
        const CPoint at = Centre(bar, c.index);
        EXPECT_EQ(ReadClientPixel(View(), at.x, at.y), c.colour) << c.index;
    }
    // The strip's own background, inside its padding.
    const CRect& strip = bar->GetRect();
    EXPECT_EQ(ReadClientPixel(View(), strip.left + 2, strip.top + 2), COLORREF(0xCCF2FF));
}

TEST_F(ProjectViewCtrlTest, AClickOnATabSelectsItAndAReleaseElsewhereDoesNot)
{
    CProjectBar* bar = AddImageBar(kBottomImages, 4);
    view->RecalcLayout();
    const CPoint a = Centre(bar, 4), b = Centre(bar, 6);
    MouseMove(View(), a.x, a.y);
    MouseDown(View(), a.x, a.y);
    PumpUntilIdle();
    EXPECT_EQ(CWnd::GetCapture(), view) << "a press holds the mouse";
    MouseUp(View(), a.x, a.y);
    PumpUntilIdle();
    EXPECT_EQ(bar->GetCurrentIndex(), 4);
    EXPECT_EQ(owner.commands, (std::vector<UINT>{ID_PROJECTBAR_ITEM_ACTIVATED, ID_PROJECTBAR_ITEM_CHANGED}));
    EXPECT_NE(CWnd::GetCapture(), view);

    // Pressed on the first tab, released on the third: nothing; a later press outside any tab and a
    // release on the first tab select nothing either.
    owner.commands.clear();
    MouseDown(View(), a.x, a.y);
    MouseMove(View(), b.x, b.y, MK_LBUTTON);
    MouseUp(View(), b.x, b.y);
    PumpUntilIdle();
    EXPECT_EQ(bar->GetPressed(), nullptr);
    MouseMove(View(), 200, 100);
    MouseDown(View(), 200, 100);
    MouseMove(View(), a.x, a.y, MK_LBUTTON);
    MouseUp(View(), a.x, a.y);
    PumpUntilIdle();
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_EQ(bar->GetCurrentIndex(), 4);
}

TEST_F(ProjectViewCtrlTest, ALostCaptureEndsThePress)
{
    CProjectBar* bar = AddImageBar(kBottomImages, 4);
    view->RecalcLayout();
    const CPoint a = Centre(bar, 5);
    MouseMove(View(), a.x, a.y);
    MouseDown(View(), a.x, a.y);
    PumpUntilIdle();
    ASSERT_EQ(bar->GetPressed(), bar->GetItem(5));
    other.SetCapture();
    PumpUntilIdle();
    EXPECT_EQ(bar->GetPressed(), nullptr);
    ::ReleaseCapture();
    // The release that follows reaches no pressed tab.
    MouseMove(View(), a.x, a.y);
    MouseUp(View(), a.x, a.y);
    PumpUntilIdle();
    EXPECT_EQ(bar->GetCurrentIndex(), -1);
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(ProjectViewCtrlTest, HoldingAScrollButtonRepeatsUntilTheMouseLeavesIt)
{
    CProjectBar* bar = AddImageBar(kBottomImages, 40);
    view->RecalcLayout();
    const CPoint next = Centre(bar, 2);
    MouseMove(View(), next.x, next.y);
    MouseDown(View(), next.x, next.y);
    PumpUntilIdle();
    EXPECT_EQ(bar->GetFirst(), 5) << "the press scrolls at once";
    EXPECT_TRUE(view->IsTimerRunning(CProjectViewCtrl::timerDelay));
    EXPECT_FALSE(view->IsTimerRunning(CProjectViewCtrl::timerRepeat));
    ASSERT_TRUE(WaitFor([&] { return bar->GetFirst() >= 8; })) << "the repeat goes on scrolling";
    EXPECT_FALSE(view->IsTimerRunning(CProjectViewCtrl::timerDelay));
    // Off the button, still held: the repeat stops by itself.
    MouseMove(View(), 200, 100, MK_LBUTTON);
    ASSERT_TRUE(WaitFor([&] { return !view->IsTimerRunning(CProjectViewCtrl::timerRepeat); }));
    const int first = bar->GetFirst();
    MouseUp(View(), 200, 100);
    PumpUntilIdle();
    EXPECT_EQ(bar->GetFirst(), first);
    EXPECT_FALSE(view->IsTimerRunning(CProjectViewCtrl::timerDelay));
    EXPECT_FALSE(view->IsTimerRunning(CProjectViewCtrl::timerRepeat));
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(ProjectViewCtrlTest, ReleasingAScrollButtonStopsTheRepeatAndScrollingStopsAtTheEnd)
{
    CProjectBar* bar = AddImageBar(kBottomImages, 8);
    view->RecalcLayout();
    // 400 wide: 310 pixels, fourteen tabs whole; with eight tabs all fit and Next is disabled.
    EXPECT_TRUE(bar->GetItem(2)->Has(PROJECTITEM_DISABLED));
    view->SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOMOVE | SWP_NOZORDER);
    PumpUntilIdle();
    const CPoint next = Centre(bar, 2);
    MouseMove(View(), next.x, next.y);
    MouseDown(View(), next.x, next.y);
    MouseUp(View(), next.x, next.y);
    PumpUntilIdle();
    EXPECT_EQ(bar->GetFirst(), 5);
    EXPECT_FALSE(view->IsTimerRunning(CProjectViewCtrl::timerDelay));
    EXPECT_FALSE(view->IsTimerRunning(CProjectViewCtrl::timerRepeat));
    // Held to the end: once the last tab fits, Next is disabled and the repeat ends.
    MouseDown(View(), next.x, next.y);
    ASSERT_TRUE(WaitFor([&] { return bar->GetItem(2)->Has(PROJECTITEM_DISABLED); }));
    ASSERT_TRUE(WaitFor([&] {
        return !view->IsTimerRunning(CProjectViewCtrl::timerRepeat) &&
               !view->IsTimerRunning(CProjectViewCtrl::timerDelay);
    }));
    EXPECT_EQ(bar->GetEnd(), bar->GetItemCount());
    MouseUp(View(), next.x, next.y);
    PumpUntilIdle();
}

TEST_F(ProjectViewCtrlTest, ADoubleClickOnAScrollButtonScrollsTwiceAndItsReleaseEndsTheRepeat)
{
    CProjectBar* bar = AddImageBar(kBottomImages, 40);
    view->RecalcLayout();
    const CPoint next = Centre(bar, 2);
    MouseMove(View(), next.x, next.y);
    MouseDown(View(), next.x, next.y);
    MouseUp(View(), next.x, next.y);
    MouseDown(View(), next.x, next.y); // at once: a double click
    PumpUntilIdle();
    EXPECT_EQ(bar->GetFirst(), 6);
    EXPECT_EQ(CWnd::GetCapture(), view) << "the second press holds the mouse as the first did";
    MouseUp(View(), next.x, next.y);
    PumpUntilIdle();
    EXPECT_FALSE(view->IsTimerRunning(CProjectViewCtrl::timerDelay));
    EXPECT_FALSE(view->IsTimerRunning(CProjectViewCtrl::timerRepeat));
    EXPECT_NE(CWnd::GetCapture(), view);
}

TEST_F(ProjectViewCtrlTest, TheHoverTimerClearsTheHotTabWhenTheMouseLeaves)
{
    CProjectBar* bar = AddImageBar(kBottomImages, 4);
    view->RecalcLayout();
    const CPoint a = Centre(bar, 4);
    MouseMove(View(), a.x, a.y);
    PumpUntilIdle();
    ASSERT_EQ(bar->GetHot(), bar->GetItem(4));
    EXPECT_TRUE(view->IsTimerRunning(CProjectViewCtrl::timerHover));
    // The mouse goes to another window: the view hears no move, its timer notices.
    MouseMove(other.GetSafeHwnd(), 50, 50);
    ASSERT_TRUE(WaitFor([&] { return bar->GetHot() == nullptr; }));
    EXPECT_FALSE(bar->GetItem(4)->Has(PROJECTITEM_HOT));
    ASSERT_TRUE(WaitFor([&] { return !view->IsTimerRunning(CProjectViewCtrl::timerHover); }));
    // Over the strip but over no item: nothing to watch, the timer ends by itself.
    const CRect& strip = bar->GetRect();
    MouseMove(View(), strip.right - 5, strip.top + 1);
    PumpUntilIdle();
    EXPECT_EQ(bar->GetHot(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return !view->IsTimerRunning(CProjectViewCtrl::timerHover); }));
}

TEST_F(ProjectViewCtrlTest, SelectItemByIdLaysOutTheStripAgainWhenTheTabMoves)
{
    CProjectBar* bar = AddImageBar(kBottomImages, 40);
    view->RecalcLayout();
    EXPECT_EQ(view->SelectItemById(0, L"t30"), 2);
    EXPECT_EQ(bar->GetCurrentIndex(), 34);
    EXPECT_TRUE(bar->GetItem(34)->Has(PROJECTITEM_SHOWN)) << "laid out again round the tab";
    EXPECT_EQ(view->SelectItemById(5, L"t30"), 0) << "no such strip";
    EXPECT_EQ(view->SelectItem(5, 4, 0), 0);
}

} // namespace
