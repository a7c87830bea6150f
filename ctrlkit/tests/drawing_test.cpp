// Drawing helpers read back as pixels of a memory DC: scroll arrows, turned state text, a window with its
// children rendered into a DC, and font face lists.

#include "support/CtrlkitStarted.h"

#include <afx/CBrush.h>
#include <afx/CComboBox.h>
#include <afx/CDC.h>
#include <afx/CListBox.h>
#include <afx/CPen.h>
#include <afx/CWnd.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/ctrlkitImage.h>
#include <platform/controls.h>
#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdiobjects.h>
#include <platform/gditext.h>
#include <platform/messages.h>
#include <platform/paint.h>
#include <platform/sysmetrics.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// A white w x h memory DC.
class Canvas
{
public:
    // The bitmap is made compatible with the screen and not with the new memory DC, which starts
    // out monochrome. It is then filled white, so any other colour has been drawn by the code
    // under test.
    Canvas(int w, int h)
    {
        HDC screen = ::GetDC(nullptr);
        m_bitmap.Attach(::CreateCompatibleBitmap(screen, w, h));
        dc.Attach(::CreateCompatibleDC(screen));
        ::ReleaseDC(nullptr, screen);
        m_old = dc.SelectObject(&m_bitmap);
        dc.FillSolidRect(0, 0, w, h, kWhite);
    }
    // Puts the first bitmap back before the members go. `m_bitmap` is declared after `dc` and so
    // destroyed before it, while GDI refuses to delete a bitmap that is still selected.
    ~Canvas() { dc.SelectObject(m_old); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Both forms read a pixel of the canvas itself, so the colour does not depend on what is on
    // the screen.
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    COLORREF At(POINT p) const { return dc.GetPixel(p.x, p.y); }
    // Pixels of the colour in the rectangle.
    int Count(const CRect& r, COLORREF colour) const
    {
        // The right and bottom edges are left out, as usual for a rectangle: {12, 0, 13, 30} is
        // the single column x = 12.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += dc.GetPixel(x, y) == colour ? 1 : 0;
        return n;
    }

    CDC dc;

private:
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

// Black pen and brush, as the scroll arrows take them from the DC.
void UseBlack(CDC& dc)
{
    // Stock objects need no deleting, so the ones they replace are not kept.
    dc.SelectObject(CPen::FromHandle(reinterpret_cast<HPEN>(::GetStockObject(BLACK_PEN))));
    dc.SelectObject(CBrush::FromHandle(reinterpret_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH))));
}

TEST(ScrollArrowTest, OneTrianglePointsTheWayOfItsDirection)
{
    // In a 30 x 30 box; `narrow` is a line across the arrow near its tip, `wide` one near its base.
    struct Case
    {
        // The points show the meaning: 0 points left, 1 up, 2 right and 3 down. For 0 the tip is
        // to the left, with x = 8 still white before it and x = 22 white behind the base.
        long direction;
        // One point in the arrow and three around it. `beside` is level with the arrow's body but
        // far off its axis, so a filled bar across the box would fail there.
        POINT inside, beforeTip, behindBase, beside;
        // For direction 0 these are the columns x = 12, near the tip, and x = 19, near the base.
        CRect narrow, wide;
    } cases[] = {
        {0, {17, 15}, {8, 15}, {22, 15}, {17, 4}, {12, 0, 13, 30}, {19, 0, 20, 30}},
        {1, {15, 17}, {15, 8}, {15, 22}, {4, 17}, {0, 12, 30, 13}, {0, 19, 30, 20}},
        {2, {13, 15}, {22, 15}, {8, 15}, {13, 4}, {18, 0, 19, 30}, {11, 0, 12, 30}},
        {3, {15, 13}, {15, 22}, {15, 8}, {4, 13}, {0, 18, 30, 19}, {0, 11, 30, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Canvas canvas(30, 30);
        UseBlack(canvas.dc);
        DrawScrollImage(&canvas.dc, CRect(0, 0, 30, 30), c.direction);
        EXPECT_EQ(canvas.At(c.inside), kBlack);
        EXPECT_EQ(canvas.At(c.beforeTip), kWhite);
        EXPECT_EQ(canvas.At(c.behindBase), kWhite);
        EXPECT_EQ(canvas.At(c.beside), kWhite);
        // The margin of 4 asks for a clear taper from base to tip. A rectangle, or a triangle
        // pointing the other way, would fail.
        EXPECT_LT(canvas.Count(c.narrow, kBlack), canvas.Count(c.wide, kBlack) - 4);
    }
    Canvas untouched(30, 30);
    UseBlack(untouched.dc);
    DrawScrollImage(&untouched.dc, CRect(0, 0, 30, 30), 4);
    // All 30 x 30 = 900 pixels must still be white: direction 4 draws nothing instead of falling
    // back to one of the four arrows.
    EXPECT_EQ(untouched.Count(CRect(0, 0, 30, 30), kWhite), 900) << "no arrow for an unknown direction";
}

TEST(ScrollArrowTest, PageArrowIsTwoTrianglesOneBehindTheOther)
{
    // In a 36 x 36 box: a point in each triangle, white before the first tip and behind the second
    // base, and the notch between the first triangle's wide base and the second's narrow tip.
    struct Case
    {
        long direction;
        // `firstBase` and `notch` lie two pixels apart, well off the axis. For direction 0, (19,
        // 9) is black in the first base and (21, 9) is white, because the second triangle is still
        // narrow there. A single large triangle would not give that step.
        POINT first, second, beforeTip, behindBase, firstBase, notch;
    } cases[] = {
        {0, {14, 18}, {25, 18}, {7, 18}, {33, 18}, {19, 9}, {21, 9}},
        {1, {18, 14}, {18, 26}, {18, 7}, {18, 34}, {9, 19}, {9, 21}},
        {2, {22, 18}, {11, 18}, {29, 18}, {3, 18}, {17, 9}, {15, 9}},
        {3, {18, 22}, {18, 11}, {18, 29}, {18, 3}, {9, 17}, {9, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Canvas canvas(36, 36);
        UseBlack(canvas.dc);
        DrawScrollPageImage(&canvas.dc, CRect(0, 0, 36, 36), c.direction);
        EXPECT_EQ(canvas.At(c.first), kBlack);
        EXPECT_EQ(canvas.At(c.second), kBlack);
        EXPECT_EQ(canvas.At(c.firstBase), kBlack);
        EXPECT_EQ(canvas.At(c.beforeTip), kWhite);
        EXPECT_EQ(canvas.At(c.behindBase), kWhite);
        EXPECT_EQ(canvas.At(c.notch), kWhite);
    }
}

class StateTextTest : public ::testing::Test
{
protected:
    // Yellow differs from the white canvas and from the black text, so box, surroundings and ink
    // can be counted separately.
    static constexpr COLORREF kFill = RGB(255, 255, 0);
    void SetUp() override { EnsureCtrlkitStarted(); }
};

TEST_F(StateTextTest, TextIsTurnedByQuarterTurns)
{
    // The text starts at the left of its 60 x 20 box; `start` and `end` are the halves of the turned box
    // where the reading begins and ends.
    const CPoint pt(10, 10);
    struct Case
    {
        // The number of quarter turns. Type 1 reads downwards, 2 from right to left and 3 upwards;
        // 7 is out of that range and must come out like 0.
        long type;
        // The box after turning. A quarter turn swaps width and height, so 60 x 20 becomes 20 x
        // 60; the top left corner stays at the given point.
        CSize occupied;
        CRect start, end;
    } cases[] = {
        {0, {60, 20}, {10, 10, 40, 30}, {40, 10, 70, 30}}, {1, {20, 60}, {10, 10, 30, 40}, {10, 40, 30, 70}},
        {2, {60, 20}, {40, 10, 70, 30}, {10, 10, 40, 30}}, {3, {20, 60}, {10, 40, 30, 70}, {10, 10, 30, 40}},
        {7, {60, 20}, {10, 10, 40, 30}, {40, 10, 70, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Canvas canvas(90, 90);
        // The brush and the background colour are both set to the fill, so the pixel counts do not
        // depend on which of them paints the box.
        CBrush fill;
        fill.CreateSolidBrush(kFill);
        CBrush* oldBrush = canvas.dc.SelectObject(&fill);
        canvas.dc.SetTextColor(kBlack);
        canvas.dc.SetBkColor(kFill);
        CPoint at = pt;
        // The size is given as for unturned text in each case; only the type says how it is
        // turned.
        CSize size(60, 20);
        DrawState(&canvas.dc, at, size, L"Wm", DSS_NORMAL, c.type);
        // The brush must leave the DC before it is destroyed at the end of the pass, since `fill`
        // goes before the canvas does.
        canvas.dc.SelectObject(oldBrush);

        const CRect box(pt, c.occupied);
        EXPECT_EQ(canvas.At(box.left, box.top), kFill);
        EXPECT_EQ(canvas.At(box.right - 1, box.bottom - 1), kFill);
        EXPECT_EQ(canvas.At(box.right, box.bottom - 1), kWhite) << "nothing beyond the turned box";
        EXPECT_EQ(canvas.At(box.right - 1, box.bottom), kWhite);
        // The box covers 60 x 20 = 1200 pixels whichever way it is turned, so 8100 - 1200 = 6900
        // must stay white. Filling too much or too little anywhere changes the count.
        EXPECT_EQ(canvas.Count(CRect(0, 0, 90, 90), kWhite), 90 * 90 - 60 * 20);
        // The two letters are short enough to stay in the first half of the 60 pixels. Ink in one
        // half and none in the other therefore shows the direction of reading, which the box alone
        // could not: types 0 and 2 fill the same box.
        EXPECT_GT(canvas.Count(c.start, kBlack), 10) << "the text begins here";
        EXPECT_EQ(canvas.Count(c.end, kBlack), 0);
    }
}

TEST_F(StateTextTest, DisabledTextIsNotDrawnInTheTextColour)
{
    struct Case
    {
        long flags;
        bool inTextColour;
    } cases[] = {{DSS_NORMAL, true}, {DSS_DISABLED, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Canvas canvas(40, 60);
        CBrush fill;
        fill.CreateSolidBrush(kFill);
        CBrush* oldBrush = canvas.dc.SelectObject(&fill);
        canvas.dc.SetTextColor(kBlack);
        CPoint at(0, 0);
        // Given unturned again; type 1 makes it a box 20 wide and 60 high, which just fits the
        // height of the canvas.
        CSize size(60, 20);
        DrawState(&canvas.dc, at, size, L"Wm", c.flags, 1);
        canvas.dc.SelectObject(oldBrush);
        const CRect box(0, 0, 20, 60);
        // Counts as ink whatever is not the fill, in any colour: 1200 pixels less the yellow ones.
        // The disabled text must leave ink as well, so simply drawing nothing does not pass.
        const int ink = 20 * 60 - canvas.Count(box, kFill);
        EXPECT_GT(ink, 10);
        EXPECT_EQ(canvas.Count(box, kBlack) > 0, c.inTextColour);
    }
}

// Erases with its class brush and paints nothing into a DC it is handed.
class Plain : public CWnd
{
public:
    // The brush is a member because the window class keeps its handle and erases with it for as
    // long as the window is used. MFC builds the class name from the brush among other things, so
    // each colour gets a class of its own.
    BOOL Make(CWnd* parent, DWORD style, DWORD exStyle, const CRect& rect, COLORREF background)
    {
        m_brush.CreateSolidBrush(background);
        const LPCTSTR cls =
            AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(m_brush.GetSafeHandle()));
        return CreateEx(exStyle, cls, L"", style, rect, parent, 0);
    }

private:
    CBrush m_brush;
};

// Paints its client area green into the DC that WM_PAINT hands it.
class PaintsIntoGivenDC : public Plain
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only a WM_PAINT that carries a DC is painted green. An ordinary one goes on to the base
        // class, so green in the result proves that the DC was handed over.
        if (message == WM_PAINT && wParam) {
            CRect client;
            GetClientRect(&client);
            CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
            dc->FillSolidRect(&client, RGB(0, 255, 0));
            return 0;
        }
        return Plain::WindowProc(message, wParam, lParam);
    }
};

class WindowToDCTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        ASSERT_TRUE(
            top.Make(nullptr, WS_POPUP | WS_VISIBLE | WS_BORDER, 0, CRect(50, 50, 170, 140), RGB(255, 0, 0)));
        ASSERT_TRUE(
            edged.Make(&top, WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, CRect(10, 10, 50, 40), RGB(0, 0, 255)));
        // Its class brush is black. If the window were merely erased into the DC, or copied from
        // the screen, the green expected below would be missing.
        ASSERT_TRUE(painting.Make(&top, WS_CHILD | WS_VISIBLE, 0, CRect(60, 10, 90, 40), RGB(0, 0, 0)));
        // Made without WS_VISIBLE and in yellow, a colour that must not turn up in the result.
        ASSERT_TRUE(hidden.Make(&top, WS_CHILD, 0, CRect(10, 50, 40, 80), RGB(255, 255, 0)));
        platform::testing::PumpUntilIdle();
    }
    void TearDown() override { top.DestroyWindow(); }

    // Where a point of the window's client area lands when the top window is drawn at `at`.
    CPoint Place(CWnd& wnd, int x, int y, CPoint at) const
    {
        // Goes through screen coordinates, so borders and client edges are counted without being
        // named. With `at` = (5, 7) and a border of 1, the point (5, 60) of the top window's
        // client lands at (5 + 1 + 5, 7 + 1 + 60) = (11, 68).
        CRect whole;
        top.GetWindowRect(&whole);
        CPoint p(x, y);
        wnd.ClientToScreen(&p);
        return CPoint(p.x - whole.left + at.x, p.y - whole.top + at.y);
    }

    Plain top, edged, hidden;
    PaintsIntoGivenDC painting;
};

TEST_F(WindowToDCTest, DrawsTheWindowItsEdgesAndItsVisibleChildren)
{
    Canvas canvas(200, 200);
    const CPoint at(5, 7);
    DrawWindow2DC(&top, &canvas.dc, at);

    CRect edgedRect;
    edged.GetWindowRect(&edgedRect);
    CRect topRect;
    top.GetWindowRect(&topRect);
    // The corner of the whole window including its edge. Place would not do here, since it starts
    // from the client area, inside the sunken edge.
    const CPoint edgedCorner(edgedRect.left - topRect.left + at.x, edgedRect.top - topRect.top + at.y);

    EXPECT_EQ(canvas.At(at.x, at.y), ctrlkitData.clrWindowFrame) << "the top window's border";
    // The window is 120 x 90, so its last pixel lies 119 and 89 from the corner. Both ends of the
    // border together fix the drawn size.
    EXPECT_EQ(canvas.At(at.x + 119, at.y + 89), ctrlkitData.clrWindowFrame);
    EXPECT_EQ(canvas.At(Place(top, 5, 60, at)), RGB(255, 0, 0)) << "the top window's background";
    // The place where the hidden child would be shows the parent's red instead of the child's
    // yellow.
    EXPECT_EQ(canvas.At(Place(hidden, 10, 10, at)), RGB(255, 0, 0)) << "hidden children are left out";
    EXPECT_EQ(canvas.At(Place(edged, 10, 10, at)), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(edgedCorner), ::GetSysColor(COLOR_BTNSHADOW)) << "the sunken edge";
    EXPECT_EQ(canvas.At(Place(painting, 15, 15, at)), RGB(0, 255, 0)) << "painted into the given DC";
    // The first column past the right border. Together with the pixel left of the corner it shows
    // that the drawing stays within the window's own extent.
    EXPECT_EQ(canvas.At(at.x + 120, at.y + 45), kWhite) << "nothing beyond the window";
    EXPECT_EQ(canvas.At(at.x - 1, at.y), kWhite);
}

class FaceListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Faces", WS_POPUP | WS_VISIBLE, CRect(50, 50, 350, 350),
                                    nullptr, 0));
    }
    void TearDown() override { parent.DestroyWindow(); }

    // Every face the screen enumerates for the description, once per family reported.
    static std::vector<std::wstring> Enumerated(int charset, int pitchAndFamily)
    {
        // Takes the list straight from GDI, so the expected faces are those of the machine the
        // test runs on and no font name is fixed here.
        LOGFONT description = {};
        description.lfCharSet = static_cast<BYTE>(charset);
        description.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
        std::vector<std::wstring> faces;
        HDC screen = ::GetDC(nullptr);
        ::EnumFontFamiliesEx(
            screen, &description,
            [](const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM lParam) {
                reinterpret_cast<std::vector<std::wstring>*>(lParam)->push_back(font->lfFaceName);
                // A value other than zero keeps the enumeration going; returning 0 would stop it
                // after the first face.
                return 1;
            },
            reinterpret_cast<LPARAM>(&faces), 0);
        ::ReleaseDC(nullptr, screen);
        return faces;
    }
    // Combo boxes and list boxes answer the same three questions under different message numbers,
    // so the caller passes the numbers in.
    template <class Box>
    static std::vector<std::wstring> Items(Box& box, UINT countMessage, UINT lengthMessage, UINT textMessage)
    {
        std::vector<std::wstring> items;
        const int n = static_cast<int>(box.SendMessage(countMessage));
        for (int i = 0; i < n; ++i) {
            // One character more than the reported length, because the control writes the
            // terminating zero too. It is cut off again below, or no item would equal its expected
            // string.
            std::wstring s(static_cast<size_t>(box.SendMessage(lengthMessage, i)) + 1, L'\0');
            box.SendMessage(textMessage, i, reinterpret_cast<LPARAM>(s.data()));
            s.resize(s.size() - 1);
            items.push_back(s);
        }
        return items;
    }

    CWnd parent;
};

TEST_F(FaceListTest, BoxesGetEveryEnumeratedFace)
{
    struct Case
    {
        int charset, pitchAndFamily;
    } cases[] = {{DEFAULT_CHARSET, 0}, {ANSI_CHARSET, 0}, {DEFAULT_CHARSET, FIXED_PITCH}};
    for (const Case& c : cases) {
        // Puts both values into one number for the trace: the three cases give 1000, 0 and 1001.
        SCOPED_TRACE(c.charset * 1000 + c.pitchAndFamily);
        const std::vector<std::wstring> faces = Enumerated(c.charset, c.pitchAndFamily);
        // 0 adds the faces after what is in the box, 1 empties it first. New boxes are made for
        // each value, so no pass sees the items of another.
        for (int reset : {0, 1}) {
            SCOPED_TRACE(reset);
            CComboBox combo;
            // Neither box is created with a sort style, so the items keep the order in which they
            // were added and can be compared with the enumeration directly.
            ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_CHILD | WS_VISIBLE,
                                     CRect(10, 10, 200, 200), &parent, 40));
            CListBox list;
            ASSERT_TRUE(
                list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 200, 200), &parent, 41));
            // An item from before the call; whether it is still there tells the two values of
            // `reset` apart.
            combo.AddString(L"kept");
            list.AddString(L"kept");
            FillFacenameList(&combo, c.charset, c.pitchAndFamily, reset);
            FillFacenameList(&list, c.charset, c.pitchAndFamily, reset);

            std::vector<std::wstring> expected = faces;
            // Without a reset the old item stays first and the faces follow in the order of
            // enumeration.
            if (!reset)
                expected.insert(expected.begin(), L"kept");
            EXPECT_EQ(Items(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT), expected);
            EXPECT_EQ(Items(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT), expected);
            // The combo box ends with its first item selected, which is "kept" when nothing was
            // reset. With no items there is nothing to select and the answer is CB_ERR.
            EXPECT_EQ(combo.GetCurSel(), expected.empty() ? CB_ERR : 0);
            EXPECT_EQ(list.GetCurSel(), LB_ERR) << "the list box selects nothing";
            combo.DestroyWindow();
            list.DestroyWindow();
        }
    }
    // With no faces at all, the comparisons above would hold for a function that adds nothing.
    // This makes sure there was something to add.
    EXPECT_FALSE(Enumerated(DEFAULT_CHARSET, 0).empty()) << "the screen has fonts to list";
}

} // namespace
