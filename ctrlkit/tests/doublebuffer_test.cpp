// The double-buffered window: its class, a background that is never erased on screen, and painting
// through Draw into a buffer filled with the background colour, or into the DC a WM_PAINT carries.

#include "support/ControlShots.h"
#include "support/CtrlkitStarted.h"

#include <afx/CBitmap.h>
#include <afx/CClientDC.h>
#include <ctrlkit/CCLDoubleBufferWnd.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

namespace {

using platform::testing::PumpUntilIdle;
using platform::testing::ReadClientPixel;

const COLORREF kInk = RGB(200, 0, 0);

// Records what each Draw call is given and paints one small square, so a test can tell the
// background from what was drawn on it.
class Square : public CCLDoubleBufferWnd
{
public:
    void Draw(CDC* pDC, CRect& rect, LONG_PTR value, UINT_PTR extra) override
    {
        ++draws;
        lastRect = rect;
        lastValue = value;
        lastExtra = extra;
        // Read inside the call, since the font belongs to the DC only while it is being painted.
        font = pDC->GetCurrentFont() ? pDC->GetCurrentFont()->m_hObject : nullptr;
        pDC->FillSolidRect(5, 5, 10, 10, kInk);
    }
    int draws = 0;
    CRect lastRect;
    // Starts at a value the tests do not expect, as does `lastExtra`, so the zeros they check must
    // come from a call to Draw.
    LONG_PTR lastValue = -1;
    UINT_PTR lastExtra = 1;
    HGDIOBJ font = nullptr;
};

class Top : public CWnd
{
public:
    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0, nullptr, ctrlkitData.hbrWindow), L"top",
                        WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0);
    }
};

class DoubleBufferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        ASSERT_TRUE(top.Make());
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // A test may end before the window was created, so the handle is checked first. The child
        // goes before its parent.
        if (w.GetSafeHwnd())
            w.DestroyWindow();
        top.DestroyWindow();
        PumpUntilIdle();
    }
    // Keep this above `top` and `w`. Members are constructed in the order they are declared, and
    // before SetUp runs.
    CtrlkitStartedFirst started;
    Top top;
    Square w;
};

TEST_F(DoubleBufferTest, PaintsThroughDrawOnItsBackground)
{
    // The default colour is in place before the window exists, and setting another one then
    // already counts for the first paint.
    EXPECT_EQ(w.GetBkgndColour(), ctrlkitData.clrBtnFace);
    w.SetBkgndColour(RGB(0, 120, 0));
    ASSERT_TRUE(w.Create(WS_CHILD | WS_VISIBLE, CRect(20, 30, 80, 70), &top, 4));
    PumpUntilIdle();
    EXPECT_GE(w.draws, 1);
    // Draw gets the client area from its own origin: the child from (20, 30) to (80, 70) gives 60
    // x 40.
    EXPECT_EQ(w.lastRect, CRect(0, 0, 60, 40));
    EXPECT_EQ(w.lastValue, 0);
    EXPECT_EQ(w.lastExtra, 0u);
    EXPECT_EQ(w.font, reinterpret_cast<HGDIOBJ>(ctrlkitData.hfontGui));
    // The point (50, 30) lies outside the square from 5 to 15 and shows the background; (8, 8)
    // lies inside it and shows the ink.
    EXPECT_EQ(ReadClientPixel(w, 50, 30), RGB(0, 120, 0));
    EXPECT_EQ(ReadClientPixel(w, 8, 8), kInk);
    EXPECT_EQ(w.GetDlgCtrlID(), 4);
    CString text;
    w.GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
    const UINT classStyle = static_cast<UINT>(::GetClassLongPtr(w, GCL_STYLE));
    EXPECT_EQ(classStyle & (CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS),
              UINT(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
    EXPECT_EQ(::GetClassLongPtr(w, GCLP_HBRBACKGROUND), 0) << "nothing to erase with";
    EXPECT_EQ(reinterpret_cast<HCURSOR>(::GetClassLongPtr(w, GCLP_HCURSOR)), ctrlkitData.hcurArrow);
    SaveWindowShot(w, "doublebuffer");
}

TEST_F(DoubleBufferTest, NeverErasesAndPaintsIntoAGivenDC)
{
    ASSERT_TRUE(w.Create(WS_CHILD | WS_VISIBLE, CRect(20, 30, 80, 70), &top, 4));
    PumpUntilIdle();
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    {
        // The bitmap is made from a screen DC because a new memory DC is monochrome and would give
        // a monochrome bitmap. The inner block releases the screen DC straight away.
        CClientDC screen(&w);
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 60, 40));
    }
    CBitmap* old = mem.SelectObject(&bitmap);
    // A colour that is neither background nor ink, so any pixel the window touches shows.
    mem.FillSolidRect(0, 0, 60, 40, RGB(1, 2, 3));
    EXPECT_EQ(w.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), 0), TRUE);
    EXPECT_EQ(mem.GetPixel(30, 30), RGB(1, 2, 3)) << "erasing leaves the DC alone";

    const int before = w.draws;
    // The DC travels in the first parameter of WM_PAINT, and the window must draw there just once
    // instead of on the screen.
    w.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), 0);
    EXPECT_EQ(w.draws, before + 1);
    EXPECT_EQ(mem.GetPixel(30, 30), ctrlkitData.clrBtnFace) << "the buffer's background, copied whole";
    EXPECT_EQ(mem.GetPixel(8, 8), kInk);
    // Takes the bitmap out of the DC again. `bitmap` is destroyed before `mem`, and GDI does not
    // delete a bitmap that is still selected.
    mem.SelectObject(old);
}

} // namespace
