// The resizable docking bar: the three remembered sizes floating and docked on each side, the expand
// button beside the close button (disabled, hidden while floating), the first expand command that has
// nothing to restore, expanding over and contracting with the other bars of a row, the double click
// that floats a docked bar, and the instance list that TidyUp empties.

#include "barframe_fixture.h"
#include "support/ControlShots.h"

#include <ctrlkit/CCLSizeControlBar.h>
#include <ctrlkit/ctrlkitres.h>

#include <afx/CMiniDockFrameWnd.h>

#include <memory>

namespace {

using platform::testing::PumpUntilIdle;

// Read access to the expand button, the tooltip and the expanded state that the bar keeps for
// itself, so that the tests can check them directly.
class SizeBar : public CCLSizeControlBar
{
public:
    CCLFlatButton* Expand() const { return m_pBtnExpand; }
    CToolTipCtrl* Tips() const { return m_pToolTip; }
    BOOL Expanded() const { return m_bExpanded; }
    void EnableExpand() { m_bExpandDisabled = FALSE; }
};

struct SideCase
{
    const char* name;
    UINT dockID;
    CSize size;
};
// The horizontal sides swap the two extents of the vertical ones, so the thickness is 200 on each
// side: cy of 450 x 200 at the top and bottom, cx of 200 x 450 at the left and right.
const SideCase kSides[] = {{"top", AFX_IDW_DOCKBAR_TOP, CSize(450, 200)},
                           {"bottom", AFX_IDW_DOCKBAR_BOTTOM, CSize(450, 200)},
                           {"left", AFX_IDW_DOCKBAR_LEFT, CSize(200, 450)},
                           {"right", AFX_IDW_DOCKBAR_RIGHT, CSize(200, 450)}};

class SizeBarTest : public BarFrameTest
{
protected:
    // The base teardown has to run first, because the check counts on the test's bars being gone.
    // The list pointer must be null by then, not just point to an empty list.
    void TearDown() override
    {
        BarFrameTest::TearDown();
        EXPECT_EQ(CCLSizeControlBar::GetAllocBars(), nullptr) << "every bar left the list";
    }
    // The default ID suits one bar at a time; a test that keeps two bars alive gives the second an
    // ID of its own.
    SizeBar* MakeBar(UINT dockID, UINT nID = 0xE880) { return BarFrameTest::MakeBar<SizeBar>(dockID, nID); }
    static CSize Size(CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        return rect.Size();
    }
};

TEST_F(SizeBarTest, SizesFollowWhereTheBarIs)
{
    // This bar never gets a window, so its layout can come only from the sizes it remembers.
    SizeBar fresh;
    EXPECT_EQ(fresh.CalcFixedLayout(FALSE, TRUE), CSize(200, 450)) << "a new bar floats";
    EXPECT_EQ(fresh.CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH), CSize(200, 450));
    for (const SideCase& side : kSides) {
        SCOPED_TRACE(side.name);
        SizeBar* pBar = MakeBar(side.dockID);
        // Derived from the size instead of the dock ID: 450 > 200 makes the top and bottom
        // horizontal. The same flag then goes to CalcFixedLayout as the direction asked for.
        const bool horz = side.size.cx > side.size.cy;
        EXPECT_EQ(pBar->CalcFixedLayout(FALSE, horz), side.size);
        CSize real = Size(pBar);
        // Only the thickness is compared with the window, cy on a horizontal side and cx on a
        // vertical one. The length along the side is left open.
        EXPECT_EQ(horz ? real.cy : real.cx, horz ? 200 : 200) << "the docked thickness";
        EXPECT_FALSE(pBar->IsProbablyFloating());
        // Each round destroys its bar, so the next side starts without it and can use the same ID
        // again.
        pBar->DestroyWindow();
    }
}

TEST_F(SizeBarTest, TheExpandButtonSitsBesideTheCloseButtonDisabled)
{
    for (const SideCase& side : kSides) {
        SCOPED_TRACE(side.name);
        SizeBar* pBar = MakeBar(side.dockID);
        CCLFlatButton* pButton = pBar->Expand();
        ASSERT_NE(pButton, nullptr);
        EXPECT_EQ(pButton->GetDlgCtrlID(), IDS_CTRLKIT_EXPAND_DOCKED);
        const CRect close = pBar->GetBtnCloseRect();
        const CRect expand = pBar->GetBtnExpandRect();
        const bool row = side.dockID == AFX_IDW_DOCKBAR_TOP || side.dockID == AFX_IDW_DOCKBAR_BOTTOM;
        CRect moved = close;
        // In a row the button sits under the close button, in a column to its left, with one free
        // pixel between them. For a close button 11 high the shift down is 12.
        if (row)
            moved.OffsetRect(0, close.Height() + 1);
        else
            moved.OffsetRect(-(close.Width() + 1), 0);
        EXPECT_EQ(expand, moved);
        EXPECT_TRUE(pButton->IsWindowVisible());
        // The rectangle above is only computed; this compares the real child window with it.
        EXPECT_EQ(RectIn(pButton->m_hWnd, pBar->m_hWnd), expand);
        EXPECT_FALSE(pButton->IsWindowEnabled()) << "the library never enables it";
        const CRect gripper = pBar->GetGripperRect();
        // The gripper starts 3 pixels past the expand button on the same axis, so moving or
        // resizing the button moves the gripper too.
        if (row) {
            EXPECT_EQ(gripper.top, expand.bottom + 3);
        } else {
            EXPECT_EQ(gripper.right, expand.left - 3);
        }
        pBar->DestroyWindow();
    }
    SizeBar* pBar = MakeBar(AFX_IDW_DOCKBAR_TOP);
    m_frame->FloatControlBar(pBar, CPoint(300, 300));
    PumpUntilIdle();
    EXPECT_TRUE(pBar->IsFloating());
    EXPECT_TRUE(pBar->IsProbablyFloating());
    EXPECT_FALSE(pBar->Expand()->IsWindowVisible());
    // Floating brings back the third remembered size, 200 x 450, and not the 450 x 200 the bar had
    // at the top.
    EXPECT_EQ(Size(pBar), CSize(200, 450));
}

TEST_F(SizeBarTest, TheFirstCommandHasNothingToRestoreAndOnlyTurnsTheState)
{
    SizeBar* pBar = MakeBar(AFX_IDW_DOCKBAR_TOP);
    // The state starts as expanded although nothing was expanded yet, which is why the first
    // command turns it to FALSE.
    ASSERT_TRUE(pBar->Expanded());
    // The command goes straight to the bar because the button is disabled and would take no click.
    pBar->SendMessage(WM_COMMAND, IDS_CTRLKIT_EXPAND_DOCKED);
    PumpUntilIdle();
    EXPECT_FALSE(pBar->Expanded());
    EXPECT_EQ(pBar->m_szHorz, CSize(450, 200)) << "no size of -1 x -1";
    // -1 x -1 stands for no remembered size. The command must not copy it into m_szHorz, or the
    // next layout would work with a negative size.
    EXPECT_EQ(pBar->m_szHorzRestore, CSize(-1, -1));
    EXPECT_EQ(Size(pBar).cy, 200);
}

TEST_F(SizeBarTest, ExpandingTakesTheRowAndContractingGivesItBack)
{
    SizeBar* pA = MakeBar(AFX_IDW_DOCKBAR_TOP, 0xE880);
    // 0 names no dock bar; the test docks B itself further down, with a rectangle that picks the
    // place.
    SizeBar* pB = MakeBar(0, 0xE881);
    pA->m_szHorz = CSize(250, 120);
    pB->m_szHorz = CSize(250, 120);
    // B beside A, in A's row.
    CRect a;
    pA->GetWindowRect(&a);
    // The rectangle starts at A's right edge and keeps A's top and bottom, which asks for a place
    // in the same row. The assertion on equal tops checks that it worked, since the widths below
    // mean nothing with two rows.
    CRect beside(a.right, a.top, a.right + 250, a.bottom);
    m_frame->DockControlBar(pB, AFX_IDW_DOCKBAR_TOP, &beside);
    m_frame->RecalcLayout();
    PumpUntilIdle();
    CRect b;
    pB->GetWindowRect(&b);
    pA->GetWindowRect(&a);
    ASSERT_EQ(a.top, b.top) << "one row";

    pA->SendMessage(WM_COMMAND, IDS_CTRLKIT_EXPAND_DOCKED); // the first turns the state only
    pA->SendMessage(WM_COMMAND, IDS_CTRLKIT_EXPAND_DOCKED);
    EXPECT_TRUE(pA->Expanded());
    const LONG minB = pB->GetMinSize(TRUE).cx;
    // B shrinks to its least width and A gets what B gave up, so the sum stays 500. With a least
    // width of 50, B has 50 and A has 250 + 200 = 450. Both keep 250 x 120 as the size to restore.
    EXPECT_EQ(pB->m_szHorz, CSize(minB, 120));
    EXPECT_EQ(pB->m_szHorzRestore, CSize(250, 120));
    EXPECT_EQ(pA->m_szHorz, CSize(250 + (250 - minB), 120));
    EXPECT_EQ(pA->m_szHorzRestore, CSize(250, 120));
    // The remembered sizes change with the command itself, but the windows follow only after a
    // layout, so they are measured after the pumping and the RecalcLayout.
    PumpUntilIdle();
    EXPECT_TRUE(pB->IsMinSize());
    m_frame->RecalcLayout(); // what the delayed layout does at idle time
    PumpUntilIdle();
    EXPECT_EQ(Size(pB).cx, minB);
    EXPECT_EQ(Size(pA).cx, 250 + (250 - minB));
    SaveWindowShot(m_hFrame, "sizebar-expanded");

    // The third command contracts. B gets its width back as well, although only A received the
    // command.
    pA->SendMessage(WM_COMMAND, IDS_CTRLKIT_EXPAND_DOCKED);
    EXPECT_FALSE(pA->Expanded());
    EXPECT_EQ(pA->m_szHorz, CSize(250, 120));
    EXPECT_EQ(pB->m_szHorz, CSize(250, 120));
    PumpUntilIdle();
    EXPECT_FALSE(pB->IsMinSize());
}

TEST_F(SizeBarTest, ADoubleClickFloatsADockedBar)
{
    SizeBar* pBar = MakeBar(AFX_IDW_DOCKBAR_LEFT);
    ASSERT_FALSE(pBar->IsFloating());
    // The middle of the gripper lies clear of both buttons, so the double click is one on the bar
    // itself.
    const CRect gripper = pBar->GetGripperRect();
    pBar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON,
                      MAKELPARAM(gripper.CenterPoint().x, gripper.CenterPoint().y));
    PumpUntilIdle();
    EXPECT_TRUE(pBar->IsFloating());
}

TEST_F(SizeBarTest, TidyUpDeletesEveryBarOnceAndTheList)
{
    CCLSizeControlBar::TidyUp(); // nothing there: nothing happens
    EXPECT_EQ(CCLSizeControlBar::GetAllocBars(), nullptr);
    // These two never get a window and the test never deletes them. The count of 3 below shows
    // that the constructor enters a bar in the list, and TidyUp is what frees them.
    new CCLSizeControlBar;
    new CCLSizeControlBar;
    auto* pDocked = new SizeBar;
    ASSERT_TRUE(pDocked->Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE882));
    pDocked->EnableDocking(CBRS_ALIGN_ANY);
    m_frame->DockControlBar(pDocked, AFX_IDW_DOCKBAR_TOP);
    m_frame->RecalcLayout();
    PumpUntilIdle();
    ASSERT_NE(CCLSizeControlBar::GetAllocBars(), nullptr);
    EXPECT_EQ(CCLSizeControlBar::GetAllocBars()->GetSize(), 3);
    // The window goes before TidyUp, so that TidyUp meets no bar the frame still shows.
    pDocked->DestroyWindow();
    PumpUntilIdle();
    CCLSizeControlBar::TidyUp();
    EXPECT_EQ(CCLSizeControlBar::GetAllocBars(), nullptr);
    CCLSizeControlBar::TidyUp();
    {
        // A bar made after TidyUp starts a new list with one entry, and leaving the scope takes
        // that entry out again.
        CCLSizeControlBar last;
        EXPECT_EQ(CCLSizeControlBar::GetAllocBars()->GetSize(), 1);
    }
    EXPECT_EQ(CCLSizeControlBar::GetAllocBars(), nullptr) << "the last bar deletes the list";
}

} // namespace
