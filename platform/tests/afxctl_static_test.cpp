// The static object: its text and id, and the picture it shows.
#include "afxctl_fixture.h"

#include <afx/CStatic.h>

#include <platform/gdibitmap.h>
#include <platform/gdiobjects.h>

using namespace platform::testing;

namespace {

using StaticTest = AfxControlTest;

// Create is called without an id and without WS_CHILD; the test checks that both are supplied.
TEST_F(StaticTest, CreateMakesAChildStaticWithItsTextAndTheSharedId)
{
    CStatic label;
    ASSERT_TRUE(label.Create(L"&Name:", SS_LEFT | WS_VISIBLE, CRect(10, 10, 110, 30), &parent));
    // The ampersand marks the access key when the label is drawn, but it remains part of the
    // window text.
    EXPECT_EQ(Text(label.m_hWnd), L"&Name:");
    EXPECT_EQ(label.GetDlgCtrlID(), 0xFFFF);
    EXPECT_TRUE(label.GetStyle() & WS_CHILD);
    EXPECT_TRUE(label.IsKindOf(RUNTIME_CLASS(CStatic)));
    wchar_t cls[32] = {};
    GetClassName(label.m_hWnd, cls, 32);
    EXPECT_STREQ(cls, WC_STATIC);
}

// Each setter returns the handle it displaced, null the first time, and the getter is compared
// with the control's own answer.
TEST_F(StaticTest, PicturesAreSetAndReturnedWithTheOneTheyReplace)
{
    // Icons loaded from the system with a null instance are shared, so the test does not destroy
    // them.
    HICON appIcon = LoadIcon(nullptr, IDI_APPLICATION);
    HICON otherIcon = LoadIcon(nullptr, IDI_INFORMATION);
    CStatic icon;
    ASSERT_TRUE(icon.Create(L"", SS_ICON | WS_VISIBLE, CRect(10, 40, 42, 72), &parent, 30));
    EXPECT_EQ(icon.SetIcon(appIcon), nullptr);
    EXPECT_EQ(icon.SetIcon(otherIcon), appIcon);
    EXPECT_EQ(icon.GetIcon(), otherIcon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(icon.m_hWnd, STM_GETICON, 0, 0)), otherIcon);

    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    icon.SetCursor(arrow);
    EXPECT_EQ(icon.GetCursor(), arrow);

    // These bitmaps belong to the test. The control hands them back but does not free them, hence
    // the DeleteObject calls at the end.
    HBITMAP first = CreateBitmap(16, 16, 1, 32, nullptr);
    HBITMAP second = CreateBitmap(4, 4, 1, 32, nullptr);
    CStatic picture;
    ASSERT_TRUE(picture.Create(L"", SS_BITMAP | WS_VISIBLE, CRect(50, 40, 90, 80), &parent, 31));
    EXPECT_EQ(picture.GetBitmap(), nullptr);
    EXPECT_EQ(picture.SetBitmap(first), nullptr);
    EXPECT_EQ(picture.SetBitmap(second), first);
    EXPECT_EQ(picture.GetBitmap(), second);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessage(picture.m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0)), second);
    // The window goes before the bitmaps, so it never holds a handle that has been deleted.
    picture.DestroyWindow();
    DeleteObject(first);
    DeleteObject(second);
}

} // namespace
