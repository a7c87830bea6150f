// The toolbar and tool tip window objects: buttons made and changed through the members, a click that
// reaches the parent object's OnCommand, a drop-down that reaches its OnNotify, and tips relayed from
// the parent's messages.

#include "afxctl_fixture.h"
#include "data/ctl/ctl_ids.h"

#include <afx/CImageList.h>
#include <afx/CToolBarCtrl.h>
#include <afx/CToolTipCtrl.h>

using namespace platform::testing;

namespace {

// Notes the WM_NOTIFY codes that reach the object.
class CNotifiedParent : public CNotingParent
{
public:
    // Codes in the order they arrive, whichever control sent them.
    std::vector<UINT> codes;
    // For TBN_DROPDOWN, iItem is the button's command id and not its index.
    std::vector<int> dropItems;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // Noted before the base class sees the message, so the entry does not depend on what the
        // base does with it.
        codes.push_back(hdr->code);
        // Only the toolbar's notification has the larger structure behind the common header, so
        // the cast has to wait for this check.
        if (hdr->code == TBN_DROPDOWN)
            dropItems.push_back(reinterpret_cast<NMTOOLBAR*>(lParam)->iItem);
        return CNotingParent::OnNotify(wParam, lParam, pResult);
    }
};

class AfxToolbarTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Parent", WS_POPUP | WS_VISIBLE, CRect(50, 50, 450, 350),
                                    nullptr, 0));
        // The tool tip test relies on the parent being the active window, to show that a tip does
        // not take activation away.
        SetActiveWindow(parent.m_hWnd);
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture tears down what it set up.
        parent.DestroyWindow();
        WindowTest::TearDown();
    }

    // Builds an enabled button. The state must be set because a zeroed one means disabled, and
    // iString is -1 because 0 would name the first string in the toolbar's list.
    static TBBUTTON Btn(int image, int id, BYTE style = TBSTYLE_BUTTON)
    {
        TBBUTTON b{};
        b.iBitmap = image;
        b.idCommand = id;
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = style;
        b.iString = -1;
        return b;
    }

    CNotifiedParent parent;
};

TEST_F(AfxToolbarTest, MembersReachTheControl)
{
    CToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(TBSTYLE_FLAT | CCS_NODIVIDER | WS_VISIBLE, CRect(0, 0, 200, 30), &parent, 300));
    EXPECT_EQ(bar.GetDlgCtrlID(), 300);
    TBBUTTON buttons[] = {Btn(0, 1), Btn(1, 2, TBSTYLE_CHECK), Btn(2, 3)};
    ASSERT_TRUE(bar.AddButtons(3, buttons));
    TBBUTTON first = Btn(3, 9);
    // Inserting in front gives the commands 9, 1, 2, 3, so index 2 below holds command 2. Deleting
    // index 0 restores 1, 2, 3.
    ASSERT_TRUE(bar.InsertButton(0, &first));
    EXPECT_EQ(bar.GetButtonCount(), 4);
    EXPECT_EQ(bar.CommandToIndex(9), 0);
    TBBUTTON got{};
    ASSERT_TRUE(bar.GetButton(2, &got));
    EXPECT_EQ(got.idCommand, 2);
    ASSERT_TRUE(bar.DeleteButton(0));
    EXPECT_EQ(bar.GetButtonCount(), 3);

    // The state calls take command ids, while GetItemRect, HitTest and SetHotItem further down
    // take indexes.
    EXPECT_TRUE(bar.CheckButton(2));
    EXPECT_TRUE(bar.IsButtonChecked(2));
    EXPECT_TRUE(bar.EnableButton(3, FALSE));
    EXPECT_FALSE(bar.IsButtonEnabled(3));
    EXPECT_TRUE(bar.PressButton(1));
    EXPECT_TRUE(bar.IsButtonPressed(1));
    // SetState replaces the whole state, so the pressed bit set just above is gone.
    EXPECT_TRUE(bar.SetState(1, TBSTATE_ENABLED));
    EXPECT_EQ(bar.GetState(1), TBSTATE_ENABLED);
    EXPECT_TRUE(bar.HideButton(1));
    EXPECT_TRUE(bar.IsButtonHidden(1));
    CRect r;
    EXPECT_FALSE(bar.GetItemRect(0, &r)) << "hidden";
    // With command 1 hidden, the button at index 1 moves to the left edge, which is why the point
    // (5, 5) hits index 1 and not 0.
    ASSERT_TRUE(bar.GetItemRect(1, &r));
    EXPECT_EQ(r, CRect(0, 0, 24, 22));
    CPoint inside(5, 5);
    EXPECT_EQ(bar.HitTest(&inside), 1);

    TBBUTTONINFO info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_IMAGE;
    info.iImage = 8;
    ASSERT_TRUE(bar.SetButtonInfo(3, &info));
    // Reset so that the 8 expected below must come from the control. The call returns the button's
    // index: command 3 stands at 2.
    info.iImage = 0;
    EXPECT_EQ(bar.GetButtonInfo(3, &info), 2);
    EXPECT_EQ(info.iImage, 8);

    EXPECT_EQ(bar.GetButtonSize(), CSize(24, 22));
    EXPECT_TRUE(bar.SetBitmapSize(CSize(20, 18)));
    // The button is the bitmap plus 8 by 7 pixels: 20 + 8 = 28 and 18 + 7 = 25.
    EXPECT_EQ(bar.GetButtonSize(), CSize(28, 25));
    EXPECT_TRUE(bar.SetButtonSize(CSize(40, 30)));
    EXPECT_EQ(bar.GetButtonSize(), CSize(40, 30));
    EXPECT_TRUE(bar.GetStyle() & TBSTYLE_FLAT);
    bar.SetStyle(bar.GetStyle() | TBSTYLE_LIST);
    EXPECT_TRUE(::GetWindowLongPtr(bar.m_hWnd, GWL_STYLE) & TBSTYLE_LIST);
    // Setters such as this one and SetHotItem return the former value: no extended styles, and -1
    // for no hot item.
    EXPECT_EQ(bar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS), 0u);
    EXPECT_EQ(bar.GetExtendedStyle(), static_cast<DWORD>(TBSTYLE_EX_DRAWDDARROWS));
    EXPECT_EQ(bar.SetHotItem(2), -1);
    EXPECT_EQ(bar.GetHotItem(), 2);
    CSize max;
    ASSERT_TRUE(bar.GetMaxSize(&max));
    // Two of the three buttons are visible, each 40 by 30, so the width is 2 * 40 = 80.
    EXPECT_EQ(max, CSize(80, 30));

    CImageList images;
    ASSERT_TRUE(images.Create(20, 18, ILC_COLOR32, 4, 4));
    EXPECT_EQ(bar.SetImageList(&images), nullptr);
    // Handles are compared, so the test does not depend on getting the same object back.
    EXPECT_EQ(bar.GetImageList()->GetSafeHandle(), images.GetSafeHandle());
    // The image list is declared after the bar and would be destroyed first, so the control has to
    // let go of it here.
    bar.SetImageList(nullptr);
    bar.DestroyWindow();
}

TEST_F(AfxToolbarTest, BitmapsAndStringsComeFromTheResourceChain)
{
    CToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(TBSTYLE_FLAT | WS_VISIBLE, CRect(0, 0, 200, 30), &parent, 300));
    // The size has to be set before AddBitmap, because the strip is cut into images by it.
    ASSERT_TRUE(bar.SetBitmapSize(CSize(4, 4)));
    EXPECT_EQ(bar.AddBitmap(3, IDB_CTL_STRIP), 0);
    EXPECT_EQ(bar.GetImageList()->GetImageCount(), 3);
    EXPECT_EQ(bar.AddString(IDS_CTL_LABEL), 0);
    // The argument is a run of strings closed by an empty one; the literal's own terminator
    // supplies that final null. The call returns the index of its first string, so "One" is 1 and
    // "Two" is 2, after the resource string at 0.
    EXPECT_EQ(bar.AddStrings(L"One\0Two\0"), 1);
    TBBUTTON b = Btn(0, 5);
    b.iString = 2;
    bar.AddButtons(1, &b);
    wchar_t text[16];
    // The 5 is the button's command id, not an index.
    bar.SendMessage(TB_GETBUTTONTEXT, 5, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Two");
    bar.DestroyWindow();
}

TEST_F(AfxToolbarTest, ClicksReachOnCommandAndDropDownsOnNotify)
{
    CToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(TBSTYLE_FLAT | CCS_NODIVIDER | WS_VISIBLE, CRect(0, 0, 200, 30), &parent, 300));
    // Gives a drop-down button an arrow section of its own, apart from its face.
    bar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    TBBUTTON buttons[] = {Btn(0, 31), Btn(1, 32, TBSTYLE_DROPDOWN)};
    bar.AddButtons(2, buttons);
    PumpUntilIdle();
    // The point (5, 5) lies in the first button, whose click arrives as a WM_COMMAND for id 31.
    MouseClick(bar.m_hWnd, 5, 5);
    PumpUntilIdle();
    EXPECT_EQ(parent.Codes(31), std::vector<int>{BN_CLICKED});
    CRect r;
    bar.GetItemRect(1, &r);
    // Four pixels from the right edge is the arrow section. A press there sends TBN_DROPDOWN
    // alone, so no command may be noted for 32.
    MouseClick(bar.m_hWnd, r.right - 4, 5);
    PumpUntilIdle();
    EXPECT_EQ(parent.dropItems, std::vector<int>{32});
    EXPECT_TRUE(parent.Codes(32).empty());
    bar.DestroyWindow();
}

TEST_F(AfxToolbarTest, ToolTipObjectShowsTextForRelayedMessages)
{
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &parent, 400));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent));
    EXPECT_TRUE(::GetWindowLongPtr(tip.m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    ASSERT_TRUE(tip.AddTool(&child, L"The child"));
    // A second tool on the same window, limited to a 20 by 20 corner and known by id 7. Calls that
    // leave the id out mean the tool for the whole window.
    CRect corner(0, 0, 20, 20);
    ASSERT_TRUE(tip.AddTool(&child, IDS_CTL_TIP, &corner, 7));
    EXPECT_EQ(tip.GetToolCount(), 2);
    CString text;
    tip.GetText(text, &child, 7);
    EXPECT_EQ(text, CString(L"Tip from the string table"));
    tip.UpdateTipText(L"Renamed", &child);
    // The new text went to the whole-window tool, which is the one read here.
    tip.GetText(text, &child);
    EXPECT_EQ(text, CString(L"Renamed"));
    TOOLINFO ti;
    ASSERT_TRUE(tip.GetToolInfo(ti, &child));
    EXPECT_TRUE(ti.uFlags & TTF_IDISHWND);
    EXPECT_EQ(ti.hwnd, parent.m_hWnd) << "the parent holds a whole-window tool";

    // The former width is -1, which stands for no limit.
    EXPECT_EQ(tip.SetMaxTipWidth(200), -1);
    EXPECT_EQ(tip.GetMaxTipWidth(), 200);
    // A short delay, so that the 200 ms of pumping below is enough for the tip to appear.
    tip.SetDelayTime(TTDT_INITIAL, 50);
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 50);

    // The frame relays what reaches the child, as PreTranslateMessage does.
    MSG msg{child.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(60, 30), 0, {}};
    // The point (60, 30) is inside the child but outside the corner tool, so the whole-window tool
    // is the one that shows.
    MouseMove(child.m_hWnd, 60, 30);
    tip.RelayEvent(&msg);
    PumpFor(200);
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(GetActiveWindow(), parent.m_hWnd);
    tip.Pop();
    EXPECT_FALSE(tip.IsWindowVisible());
    // Removes the corner tool only; the whole-window one remains and is the 1 counted below.
    tip.DelTool(&child, 7);
    EXPECT_EQ(tip.GetToolCount(), 1);
    tip.DestroyWindow();
    child.DestroyWindow();
}

} // namespace
