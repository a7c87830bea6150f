// The status bar: parts and their texts, their rectangles, the simple mode, the size grip, placement
// along the parent's edge and the drawing of raised and sunken parts.
#include "controls_fixture.h"

#include <platform/ctlstatusbar.h>
#include <platform/gdihelpers.h>

namespace {

class StatusBarTest : public ControlTest
{
protected:
    // The bar is created with no size at all, and tests read its client area straight away, so it
    // has to size itself when it is created. The handle is added to m_windows.
    HWND MakeBar(HWND parent, DWORD style = 0, LPCWSTR text = L"")
    {
        HWND h = CreateWindowEx(0, STATUSCLASSNAME, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(7), nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        m_windows.push_back(h);
        return h;
    }
    // For parts that must exist, since a refusal is reported as a failure; a test that expects a
    // refusal sends SB_GETRECT itself. The answer is in client coordinates of the bar.
    static RECT PartRect(HWND bar, int part)
    {
        RECT r{};
        EXPECT_TRUE(SendMessage(bar, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    // The window rectangle is in screen coordinates. Both corners are mapped in one call, which
    // gives the place of the bar within its parent's client area.
    static RECT InParent(HWND h)
    {
        RECT r;
        GetWindowRect(h, &r);
        MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};

TEST_F(StatusBarTest, PartsKeepTheirTextsAndDrawingTypes)
{
    HWND bar = MakeBar(m_parent);
    // The numbers are right edges, not widths, and -1 runs the last part to the end of the bar.
    int edges[] = {100, 200, -1};
    ASSERT_TRUE(SendMessage(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
    // Part 1 comes twice on purpose: the second round must replace both its text and its type, and
    // an empty text must come back with length 0.
    struct Case
    {
        int part;
        UINT type;
        const wchar_t* text;
    } cases[] = {
        {0, 0, L"Ready"},
        {1, SBT_POPOUT, L"Line 4"},
        {2, SBT_NOBORDERS, L"left\tcentre\tright"},
        {1, SBT_NOBORDERS | SBT_POPOUT, L""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SendMessage(bar, SB_SETTEXT, c.part | c.type, reinterpret_cast<LPARAM>(c.text)));
        wchar_t buffer[64] = {};
        auto answer =
            static_cast<DWORD>(SendMessage(bar, SB_GETTEXT, c.part, reinterpret_cast<LPARAM>(buffer)));
        EXPECT_EQ(LOWORD(answer), wcslen(c.text)) << c.part;
        EXPECT_EQ(HIWORD(answer), c.type) << c.part;
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(static_cast<DWORD>(SendMessage(bar, SB_GETTEXTLENGTH, c.part, 0)), answer);
    }
    // There is room for four edges but only three are filled; the return value tells how many
    // parts there are.
    int back[4] = {};
    EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(back)), 3);
    EXPECT_EQ(back[0], 100);
    EXPECT_EQ(back[1], 200);
    EXPECT_EQ(back[2], -1);
    // A part beyond the last one takes no text.
    EXPECT_FALSE(SendMessage(bar, SB_SETTEXT, 3, reinterpret_cast<LPARAM>(L"x")));

    // The window text and the text of part 0 are the same thing seen through two messages.
    SetWindowText(bar, L"From the window text");
    wchar_t buffer[64] = {};
    SendMessage(bar, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, L"From the window text");
}

TEST_F(StatusBarTest, OwnerDrawnPartsKeepTheirDataAndTipsAreStored)
{
    HWND bar = MakeBar(m_parent);
    int edges[] = {150, -1};
    SendMessage(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    // For an owner-drawn part the last parameter is a plain value and not a pointer to text. It
    // comes back as the result of SB_GETTEXT, in place of the length and type.
    SendMessage(bar, SB_SETTEXT, 1 | SBT_OWNERDRAW, 0x1234);
    EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 1, 0), 0x1234);

    SendMessage(bar, SB_SETTIPTEXT, 1, reinterpret_cast<LPARAM>(L"Where the caret is"));
    wchar_t tip[8] = {};
    // The low word names the part and the high word the size of the buffer. Eight characters leave
    // room for seven and the terminator.
    SendMessage(bar, SB_GETTIPTEXT, MAKEWPARAM(1, 8), reinterpret_cast<LPARAM>(tip));
    EXPECT_STREQ(tip, L"Where t"); // cut to the buffer
}

TEST_F(StatusBarTest, PartRectanglesFollowTheRightEdges)
{
    HWND bar = MakeBar(m_parent);
    int edges[] = {100, 250, -1};
    SendMessage(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    // The three values are the border at the sides, the border above and below, and the gap
    // between parts. A part therefore begins one gap after the edge before it: part 1 at 100 plus
    // the gap.
    int borders[3] = {};
    ASSERT_TRUE(SendMessage(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
    RECT client;
    GetClientRect(bar, &client);
    RECT parts[] = {PartRect(bar, 0), PartRect(bar, 1), PartRect(bar, 2)};
    EXPECT_EQ(parts[0].left, borders[0]);
    EXPECT_EQ(parts[0].right, 100);
    EXPECT_EQ(parts[1].left, 100 + borders[2]);
    EXPECT_EQ(parts[1].right, 250);
    EXPECT_EQ(parts[2].left, 250 + borders[2]);
    EXPECT_EQ(parts[2].right, client.right - borders[0]);
    for (const RECT& r : parts) {
        EXPECT_EQ(r.top, borders[1]);
        EXPECT_EQ(r.bottom, client.bottom - borders[1]);
    }
    RECT none{};
    EXPECT_FALSE(SendMessage(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&none)));

    // The simple mode shows one part across the bar, with a text of its own.
    SendMessage(bar, SB_SIMPLE, TRUE, 0);
    EXPECT_TRUE(SendMessage(bar, SB_ISSIMPLE, 0, 0));
    // In simple mode index 0 stands for the single wide part, although three parts are still set
    // up.
    RECT simple = PartRect(bar, 0);
    EXPECT_EQ(simple.left, borders[0]);
    EXPECT_EQ(simple.right, client.right - borders[0]);
    SendMessage(bar, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>(L"Menu help"));
    // Part 0 is written while the simple text is showing. Each text is then read back unchanged,
    // so neither mode overwrites the other's text.
    SendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Part zero"));
    wchar_t buffer[32] = {};
    SendMessage(bar, SB_GETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, L"Menu help");
    SendMessage(bar, SB_SIMPLE, FALSE, 0);
    EXPECT_FALSE(SendMessage(bar, SB_ISSIMPLE, 0, 0));
    SendMessage(bar, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, L"Part zero");
}

TEST_F(StatusBarTest, HeightComesFromTheFontAndTheMinimum)
{
    HWND bar = MakeBar(m_parent);
    RECT before;
    GetClientRect(bar, &before);
    HFONT big = CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Sans");
    SendMessage(bar, WM_SETFONT, reinterpret_cast<WPARAM>(big), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(bar, WM_GETFONT, 0, 0)), big);
    // The height is worked out again on WM_SIZE, so this comes before measuring. The same holds
    // after the minimum height is set.
    SendMessage(bar, WM_SIZE, 0, 0);
    RECT withFont;
    GetClientRect(bar, &withFont);
    EXPECT_GT(withFont.bottom, before.bottom + 10);

    // The large font is taken away first, so that the height of 60 has to come from the minimum.
    SendMessage(bar, WM_SETFONT, 0, FALSE);
    SendMessage(bar, SB_SETMINHEIGHT, 60, 0);
    SendMessage(bar, WM_SIZE, 0, 0);
    RECT tall;
    GetClientRect(bar, &tall);
    EXPECT_GE(tall.bottom, 60);
    // The bar goes before the font is deleted. WM_SETFONT does not hand over ownership, so the
    // font remains the test's to delete.
    DestroyWindow(bar);
    DeleteObject(big);
}

TEST_F(StatusBarTest, PlacesItselfAlongTheParentOnWmSize)
{
    // Each case gets a new frame and a bar placed at 10, 40. By default it moves to the bottom and
    // takes the full width, and CCS_TOP moves it to the top. The last two styles keep it where it
    // was created, which is why its top must still be 40.
    struct Case
    {
        DWORD style;
        bool atBottom, atTop, fullWidth;
    } cases[] = {
        {0, true, false, true},
        {CCS_BOTTOM, true, false, true},
        {CCS_TOP, false, true, true},
        {CCS_NOPARENTALIGN, false, false, false},
        {CCS_NORESIZE, false, false, false},
    };
    for (const Case& c : cases) {
        HWND frame = MakeTopLevel("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {60, 60, 460, 360});
        HWND bar = CreateWindowEx(0, STATUSCLASSNAME, L"", WS_CHILD | WS_VISIBLE | c.style, 10, 40, 120, 30,
                                  frame, reinterpret_cast<HMENU>(7), nullptr, nullptr);
        ASSERT_NE(bar, nullptr);
        // The parent grows; its WM_SIZE handler hands the message on to the bar.
        SetWindowPos(frame, nullptr, 0, 0, 520, 420, SWP_NOMOVE | SWP_NOZORDER);
        // Both parameters are 0, so the bar cannot take the new size from the message and has to
        // ask its parent.
        SendMessage(bar, WM_SIZE, 0, 0);
        RECT pc;
        GetClientRect(frame, &pc);
        RECT r = InParent(bar);
        EXPECT_EQ(r.bottom == pc.bottom, c.atBottom) << c.style;
        EXPECT_EQ(r.top == 0, c.atTop) << c.style;
        EXPECT_EQ(r.left == 0 && r.right == pc.right, c.fullWidth) << c.style;
        if (c.style & (CCS_NOPARENTALIGN | CCS_NORESIZE)) {
            EXPECT_EQ(r.top, 40) << c.style;
        }
        DestroyWindow(frame);
    }
}

TEST_F(StatusBarTest, SizeGripAnswersBottomRightOnlyInASizableWindow)
{
    HWND frame = MakeTopLevel("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {60, 60, 460, 360});
    HWND gripped = MakeBar(frame, SBARS_SIZEGRIP);
    HWND plain = MakeBar(m_parent, SBARS_SIZEGRIP); // a parent without a sizing frame
    for (HWND bar : {gripped, plain}) {
        RECT c;
        GetClientRect(bar, &c);
        POINT corner{c.right - 2, c.bottom - 2}, middle{c.right / 2, c.bottom / 2};
        // WM_NCHITTEST carries screen coordinates, so the client points are converted first.
        // HTBOTTOMRIGHT is the answer that makes the corner act as a sizing handle.
        ClientToScreen(bar, &corner);
        ClientToScreen(bar, &middle);
        EXPECT_EQ(SendMessage(bar, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)),
                  bar == gripped ? HTBOTTOMRIGHT : HTCLIENT);
        EXPECT_EQ(SendMessage(bar, WM_NCHITTEST, 0, MAKELPARAM(middle.x, middle.y)), HTCLIENT);
    }
}

TEST_F(StatusBarTest, RaisedAndSunkenPartsAreDrawnWithTheirEdges)
{
    HWND bar = MakeBar(m_parent);
    int edges[] = {120, 240, -1};
    SendMessage(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    // Empty texts keep letters away from the pixels that are read below.
    SendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    SendMessage(bar, SB_SETTEXT, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>(L""));
    SendMessage(bar, SB_SETTEXT, 2 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(L""));
    Paint();
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW),
             face = GetSysColor(COLOR_BTNFACE);
    RECT sunken = PartRect(bar, 0), raised = PartRect(bar, 1), flat = PartRect(bar, 2);
    // The light falls from the upper left: a sunken part is dark on the left and light on the
    // right, a raised one the other way round. Reading 3 pixels down avoids the top edge, and
    // right - 1 is the last column because right lies outside the rectangle.
    EXPECT_EQ(platform::testing::ReadClientPixel(bar, sunken.left, sunken.top + 3), dark);
    EXPECT_EQ(platform::testing::ReadClientPixel(bar, sunken.right - 1, sunken.top + 3), light);
    EXPECT_EQ(platform::testing::ReadClientPixel(bar, raised.left, raised.top + 3), light);
    EXPECT_EQ(platform::testing::ReadClientPixel(bar, raised.right - 1, raised.top + 3), dark);
    EXPECT_EQ(platform::testing::ReadClientPixel(bar, flat.left, flat.top + 3), face);

    // WM_PRINTCLIENT draws the same into the DC it brings.
    HDC screen = GetDC(bar);
    HDC mem = CreateCompatibleDC(screen);
    RECT c;
    GetClientRect(bar, &c);
    // The bitmap is made to match the window's DC and not the memory DC, which starts out with a
    // monochrome bitmap and would give one without colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, c.right, c.bottom);
    HGDIOBJ old = SelectObject(mem, bitmap);
    SendMessage(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), 4);
    EXPECT_EQ(GetPixel(mem, raised.left, raised.top + 3), light);
    EXPECT_EQ(GetPixel(mem, raised.right - 1, raised.top + 3), dark);
    // The bitmap must be selected out before it can be deleted, and it goes before the DC.
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(bar, screen);
}

} // namespace
