// The button object: its calls against the control's own state, and an owner-drawn button drawing
// itself through the parent's WM_DRAWITEM.
#include "afxctl_fixture.h"

#include <afx/CButton.h>

#include <platform/gdibitmap.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>

#include <functional>

using namespace platform::testing;

namespace {

using ButtonTest = AfxControlTest;

// Checks a button object against the control behind it: a change made through one is read back
// through the other. The parent and its record of notification codes come from the shared fixture,
// and clicks are simulated, followed by pumping messages until none are left. The last test uses
// its own pair of classes, where the parent receives the drawing request and its base class passes
// it on to the button's DrawItem. Each button there has to exist as a window before its calls mean
// anything.
TEST_F(ButtonTest, CreateMakesAChildButtonWithTheCaptionAndId)
{
    CButton button;
    ASSERT_TRUE(button.Create(L"&Apply", BS_PUSHBUTTON | WS_VISIBLE, CRect(10, 10, 110, 40), &parent, 7));
    EXPECT_EQ(Text(button.m_hWnd), L"&Apply");
    EXPECT_EQ(button.GetDlgCtrlID(), 7);
    EXPECT_TRUE(button.GetStyle() & WS_CHILD);
    EXPECT_EQ(::GetParent(button.m_hWnd), parent.m_hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(button.m_hWnd), &button);
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CButton)));
    wchar_t cls[32] = {};
    GetClassName(button.m_hWnd, cls, 32);
    EXPECT_STREQ(cls, WC_BUTTON);
    // Clicks reach the parent as before.
    MouseClick(button.m_hWnd, 20, 10);
    PumpUntilIdle();
    EXPECT_EQ(parent.Codes(7), (std::vector<int>{BN_CLICKED}));
}

TEST_F(ButtonTest, CallsChangeTheControlsState)
{
    CButton button;
    ASSERT_TRUE(button.Create(L"Shout", BS_AUTO3STATE | WS_VISIBLE, CRect(10, 10, 110, 30), &parent, 8));
    HWND h = button.m_hWnd;
    struct Step
    {
        const char* call;
        std::function<void()> act;
        UINT check;  // BM_GETCHECK
        bool pushed; // BST_PUSHED in BM_GETSTATE
        UINT type;   // the BS_ type of the style
    };
    // The steps build on each other: each one starts from the state the one before left. SetState,
    // for instance, must keep the indeterminate check set just before it, so the order can't be
    // changed freely.
    const Step steps[] = {
        {"SetCheck(BST_CHECKED)", [&] { button.SetCheck(BST_CHECKED); }, BST_CHECKED, false, BS_AUTO3STATE},
        {"SetCheck(BST_INDETERMINATE)", [&] { button.SetCheck(BST_INDETERMINATE); }, BST_INDETERMINATE, false,
         BS_AUTO3STATE},
        {"SetState(TRUE)", [&] { button.SetState(TRUE); }, BST_INDETERMINATE, true, BS_AUTO3STATE},
        {"SetState(FALSE)", [&] { button.SetState(FALSE); }, BST_INDETERMINATE, false, BS_AUTO3STATE},
        {"SetButtonStyle(BS_AUTOCHECKBOX)", [&] { button.SetButtonStyle(BS_AUTOCHECKBOX); },
         BST_INDETERMINATE, false, BS_AUTOCHECKBOX},
        {"SetCheck(BST_UNCHECKED)", [&] { button.SetCheck(BST_UNCHECKED); }, BST_UNCHECKED, false,
         BS_AUTOCHECKBOX},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.call);
        s.act();
        // The state is read first by plain messages and then through the object, so a wrong setter
        // and a wrong getter can't hide each other.
        EXPECT_EQ(static_cast<UINT>(SendMessage(h, BM_GETCHECK, 0, 0)), s.check);
        EXPECT_EQ((SendMessage(h, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0, s.pushed);
        EXPECT_EQ(static_cast<UINT>(GetWindowLongPtr(h, GWL_STYLE) & BS_TYPEMASK), s.type);
        EXPECT_EQ(static_cast<UINT>(button.GetCheck()), s.check);
        EXPECT_EQ((button.GetState() & BST_PUSHED) != 0, s.pushed);
        EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, s.type);
        // The button's style is the low 16 bits of the window style; the high bits hold general
        // flags such as WS_VISIBLE.
        EXPECT_EQ(button.GetButtonStyle(), static_cast<UINT>(GetWindowLongPtr(h, GWL_STYLE) & 0xFFFF));
    }
    // A click moves the automatic check box on.
    MouseClick(h, 5, 5);
    PumpUntilIdle();
    EXPECT_EQ(button.GetCheck(), BST_CHECKED);
}

TEST_F(ButtonTest, PicturesAreSetAndReturnedWithTheOneTheyReplace)
{
    HBITMAP first = CreateBitmap(16, 16, 1, 32, nullptr);
    HBITMAP second = CreateBitmap(8, 8, 1, 32, nullptr);
    CButton bitmapButton;
    ASSERT_TRUE(
        bitmapButton.Create(L"", BS_PUSHBUTTON | BS_BITMAP | WS_VISIBLE, CRect(10, 10, 50, 50), &parent, 9));
    // A button without a picture answers null, and so does the first SetBitmap, as there is
    // nothing to replace.
    EXPECT_EQ(bitmapButton.GetBitmap(), nullptr);
    EXPECT_EQ(bitmapButton.SetBitmap(first), nullptr);
    // The replaced bitmap is handed back and not deleted, so it still belongs to the caller.
    EXPECT_EQ(bitmapButton.SetBitmap(second), first);
    EXPECT_EQ(bitmapButton.GetBitmap(), second);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessage(bitmapButton.m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0)),
              second);

    // This is a shared system icon, which is why it is not destroyed at the end, unlike the two
    // bitmaps.
    HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
    CButton iconButton;
    ASSERT_TRUE(
        iconButton.Create(L"", BS_PUSHBUTTON | BS_ICON | WS_VISIBLE, CRect(60, 10, 100, 50), &parent, 10));
    EXPECT_EQ(iconButton.SetIcon(icon), nullptr);
    EXPECT_EQ(iconButton.GetIcon(), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(iconButton.m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0)), icon);
    // The button goes first, so that it no longer shows a bitmap when that bitmap is deleted.
    bitmapButton.DestroyWindow();
    DeleteObject(first);
    DeleteObject(second);
}

// Paints itself red and notes what it was asked to draw.
class CRedButton : public CButton
{
public:
    std::vector<DRAWITEMSTRUCT> draws;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        // The structure is copied because the pointer is good only during the message. In the
        // copies, ids, flags and the rectangle can be compared later, but the device context must
        // not be drawn on.
        draws.push_back(*lpDrawItemStruct);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(lpDrawItemStruct->hDC, &lpDrawItemStruct->rcItem, red);
        // A brush is made for each drawing and has to be released each time, or every repaint
        // would leak one.
        DeleteObject(red);
    }
};

// Notes the drawing requests that reach the parent's own handler.
class CDrawNotingParent : public CWnd
{
public:
    int drawItems = 0;

protected:
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
    {
        ++drawItems;
        // The base class is what passes the request to the button's object; without this call the
        // count would rise but DrawItem would not run.
        CWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CDrawNotingParent, CWnd)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()
// clang-format on

TEST_F(ButtonTest, AnOwnerDrawnButtonDrawsItselfThroughItsParent)
{
    CDrawNotingParent owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, CRect(500, 50, 700, 200), nullptr, 0));
    CRedButton button;
    ASSERT_TRUE(button.Create(L"Red", BS_OWNERDRAW | WS_VISIBLE, CRect(10, 10, 90, 40), &owner, 11));
    PumpUntilIdle();

    ASSERT_FALSE(button.draws.empty()) << "showing the button draws it";
    // Equal numbers show that each drawing came through the parent exactly once.
    EXPECT_EQ(owner.drawItems, static_cast<int>(button.draws.size())) << "by way of the parent";
    const DRAWITEMSTRUCT& d = button.draws.back();
    EXPECT_EQ(d.CtlType, UINT{ODT_BUTTON});
    EXPECT_EQ(d.CtlID, 11u);
    EXPECT_EQ(d.hwndItem, button.m_hWnd);
    EXPECT_TRUE(d.itemAction & ODA_DRAWENTIRE);
    // The item covers the whole button: 90 - 10 = 80 wide and 40 - 10 = 30 high.
    EXPECT_EQ(d.rcItem.right - d.rcItem.left, 80);
    EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 30);
    EXPECT_FALSE(d.itemState & ODS_SELECTED);
    // The point 40,15 is the middle of the 80 by 30 button.
    EXPECT_EQ(ReadClientPixel(button.m_hWnd, 40, 15), RGB(255, 0, 0));

    // Earlier drawings are dropped so that the next check can pass only on one caused by SetState.
    button.draws.clear();
    button.SetState(TRUE);
    PumpUntilIdle();
    ASSERT_FALSE(button.draws.empty());
    EXPECT_TRUE(button.draws.back().itemState & ODS_SELECTED) << "pushed";
    button.DestroyWindow();
    owner.DestroyWindow();
}

} // namespace
