// Static controls: text alignment and ellipsis, frames and rectangles in the system colours, images,
// and clicks reported only with SS_NOTIFY.

#include "controls_fixture.h"

#include <platform/images.h>

using namespace platform::testing;

namespace {

// InkColumns measures drawn text by its pixels, which lets the tests check alignment without
// knowing the font. It compares exact colours, so smoothed glyph edges are not counted, and it
// reads what is on the screen, so the window must be painted first.
class StaticTest : public ControlTest
{
protected:
    // The leftmost and rightmost columns holding text-coloured pixels.
    static std::pair<int, int> InkColumns(HWND h)
    {
        RECT r;
        GetClientRect(h, &r);
        COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
        // Both stay -1 when no pixel matches, which is how a caller recognises an empty control.
        int left = -1, right = -1;
        for (int x = 0; x < r.right; ++x)
            for (int y = 0; y < r.bottom; ++y)
                if (ReadClientPixel(h, x, y) == text) {
                    if (left < 0)
                        left = x;
                    right = x;
                    // One match settles a column. The break leaves the inner loop, and the scan
                    // goes on with the next column, so right ends at the last match.
                    break;
                }
        return {left, right};
    }
};

TEST_F(StaticTest, TextIsAlignedAsTheStyleSays)
{
    HWND left = Make(WC_STATIC, L"Label", SS_LEFT, {10, 10, 210, 30}, 1);
    HWND centre = Make(WC_STATIC, L"Label", SS_CENTER, {10, 40, 210, 60}, 2);
    HWND right = Make(WC_STATIC, L"Label", SS_RIGHT, {10, 70, 210, 90}, 3);
    Paint();
    auto l = InkColumns(left), c = InkColumns(centre), r = InkColumns(right);
    // Without any ink the columns would be -1 and the checks after this would mean nothing.
    ASSERT_GE(l.first, 0);
    EXPECT_LT(l.first, 3);
    EXPECT_GT(r.second, 195);
    // The three labels share text and font, so the width of the left one serves to predict where
    // the centred one starts.
    int width = l.second - l.first;
    EXPECT_NEAR(c.first, (200 - width) / 2, 3);
    EXPECT_EQ(ReadClientPixel(left, 150, 10), GetSysColor(COLOR_BTNFACE)) << "the dialog background";
    EXPECT_EQ(SendMessage(left, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, SetTextRepaintsAndEllipsisKeepsInside)
{
    HWND s = Make(WC_STATIC, L"short", SS_LEFT | SS_ENDELLIPSIS, {10, 10, 70, 30});
    Paint();
    int before = InkColumns(s).second;
    // No explicit invalidation follows: the control has to ask for its own repaint.
    SetWindowText(s, L"a much longer text than fits here");
    Paint();
    // The ellipsis belongs to the drawing; the window text keeps its full length.
    EXPECT_EQ(Text(s), L"a much longer text than fits here");
    auto after = InkColumns(s);
    EXPECT_GT(after.second, before);
    EXPECT_LT(after.second, 60);
}

TEST_F(StaticTest, FramesAndRectanglesUseTheSystemColours)
{
    struct Case
    {
        DWORD style;
        POINT at;
        int colour;
    };
    // Rectangles are sampled inside and frames on their left edge. The etched line is two pixels
    // high, with the shadow at y 0 and the highlight at y 1, so it takes two cases.
    const Case cases[] = {
        {SS_BLACKRECT, {10, 10}, COLOR_WINDOWFRAME},  {SS_GRAYRECT, {10, 10}, COLOR_BTNSHADOW},
        {SS_WHITERECT, {10, 10}, COLOR_BTNHIGHLIGHT}, {SS_BLACKFRAME, {0, 10}, COLOR_WINDOWFRAME},
        {SS_GRAYFRAME, {0, 10}, COLOR_BTNSHADOW},     {SS_ETCHEDHORZ, {10, 0}, COLOR_BTNSHADOW},
        {SS_ETCHEDHORZ, {10, 1}, COLOR_BTNHIGHLIGHT}, {SS_ETCHEDFRAME, {0, 10}, COLOR_BTNSHADOW},
    };
    int id = 10;
    for (const Case& c : cases) {
        HWND h = Make(WC_STATIC, L"", c.style, {20, 20, 60, 60}, ++id);
        InvalidateRect(h, nullptr, TRUE);
        Paint();
        EXPECT_EQ(ReadClientPixel(h, c.at.x, c.at.y), GetSysColor(c.colour)) << "style " << c.style;
        // The cases share one place, so each control is removed and the parent repainted before
        // the next is made.
        DestroyWindow(h);
        Paint();
    }
}

TEST_F(StaticTest, OnlyNotifyingStaticsTakeClicks)
{
    HWND quiet = Make(WC_STATIC, L"quiet", SS_LEFT, {10, 10, 100, 30}, 1);
    HWND loud = Make(WC_STATIC, L"loud", SS_LEFT | SS_NOTIFY, {10, 40, 100, 60}, 2);
    Paint();
    // HTTRANSPARENT makes the system pass the mouse on to the window underneath, so the control
    // gets no clicks.
    EXPECT_EQ(SendMessage(quiet, WM_NCHITTEST, 0, MAKELPARAM(70, 70)), HTTRANSPARENT);
    Listen();
    MouseClick(loud, 5, 5);
    // The second click at the same place becomes a double click and is reported as STN_DBLCLK in
    // place of another STN_CLICKED.
    MouseClick(loud, 5, 5);
    MouseClick(quiet, 5, 5);
    PumpUntilIdle();
    EXPECT_EQ(Codes(2), (std::vector<int>{STN_CLICKED, STN_DBLCLK}));
    EXPECT_TRUE(Codes(1).empty());
    Listen();
    // The notification arrives during the call, so no messages need to be pumped before the check.
    EnableWindow(loud, FALSE);
    EXPECT_EQ(Codes(2), std::vector<int>{STN_DISABLE});
}

TEST_F(StaticTest, IconsAndBitmapsAreShownAndSwapped)
{
    HWND s = Make(WC_STATIC, L"", SS_ICON, {10, 10, 20, 20});
    HICON icon = LoadIcon(nullptr, IDI_HAND);
    ASSERT_NE(icon, nullptr);
    // The result is the image shown before; 0 means there was none.
    EXPECT_EQ(SendMessage(s, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(s, STM_GETICON, 0, 0)), icon);
    RECT r;
    GetClientRect(s, &r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON)) << "the static takes the icon's size";
    Paint();
    int coloured = 0;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            coloured += ReadClientPixel(s, x, y) != GetSysColor(COLOR_BTNFACE);
    EXPECT_GT(coloured, 50);

    HWND b = Make(WC_STATIC, L"", SS_BITMAP, {100, 10, 110, 20}, 2);
    HDC screen = GetDC(nullptr);
    // The screen is the model because a fresh memory context holds a monochrome bitmap, and a
    // bitmap compatible with that could not show green.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 6);
    ReleaseDC(nullptr, screen);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bitmap);
    RECT all{0, 0, 8, 6};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(mem, &all, green);
    // A bitmap can be selected into one device context at a time, so it is released here before
    // the static needs it for drawing.
    SelectObject(mem, old);
    DeleteDC(mem);
    EXPECT_EQ(SendMessage(b, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
    EXPECT_EQ(SendMessage(b, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
    Paint();
    EXPECT_EQ(ReadClientPixel(b, 4, 3), RGB(0, 255, 0));
    // The window goes first, so that it does not refer to a deleted bitmap; the test owns the
    // bitmap and deletes it.
    DestroyWindow(b);
    DeleteObject(bitmap);
    DeleteObject(green);
}

} // namespace
