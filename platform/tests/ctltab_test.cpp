// The tab control: items, their rectangles, the display area, selection by mouse and keys with the
// parent's say in it, and the up-down control that scrolls a row too wide for the control.
#include "controls_fixture.h"

#include <platform/ctltab.h>
#include <platform/ctlupdown.h>

#include <optional>

namespace {

// Drives the tab control and a stand-alone up-down through window messages and simulated input,
// then compares what they report with what is expected. SetUp hooks the parent window, so the code
// of a WM_NOTIFY sent there lands in codes, and refuse turns the parent's answer to
// TCN_SELCHANGING into a veto. Tests build a control, clear codes just before the action under
// test, send the input, pump the queue and only then look at codes and the control's state. Item
// rectangles are read back from the control and used as mouse targets, so the tests need no fixed
// text widths.
class TabTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // The lambda captures this, so it must not outlive the fixture; TearDown takes it off
        // again.
        seq().SetHandler(m_parent,
                         [this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                             if (message != WM_NOTIFY)
                                 return std::nullopt;
                             auto* nm = reinterpret_cast<NMHDR*>(lParam);
                             // NMHDR keeps the code unsigned while the TCN_ and UDN_ constants are
                             // compared here as negative ints, hence the cast before storing.
                             codes.push_back(static_cast<int>(nm->code));
                             // Nonzero vetoes a TCN_SELCHANGING; other notifications get 0 even
                             // with refuse set, which also lets an up-down's UDN_DELTAPOS step go
                             // ahead.
                             return (refuse && static_cast<int>(nm->code) == TCN_SELCHANGING) ? 1 : 0;
                         });
    }
    void TearDown() override
    {
        // Removed before the base teardown, so nothing sent to the parent from there on reaches
        // the lambda and its captured fixture.
        seq().SetHandler(m_parent, nullptr);
        ControlTest::TearDown();
    }
    // The rectangle is in the parent's client coordinates. The default gives a control 380 wide
    // and 190 high, with 100 as its id.
    HWND MakeTab(DWORD style = 0, RECT r = {10, 10, 390, 200})
    {
        return Make(WC_TABCONTROL, nullptr, style, r, 100);
    }
    static int Insert(HWND tab, int at, const wchar_t* text, LPARAM param = 0, int image = -1)
    {
        // All three fields are sent on every insert, so a caller that leaves out the image gets
        // -1, no image, and not image 0. The const_cast is needed because TCITEM serves reading as
        // well as writing; an insert only reads the text.
        TCITEM item{};
        item.mask = TCIF_TEXT | TCIF_PARAM | TCIF_IMAGE;
        item.pszText = const_cast<wchar_t*>(text);
        item.lParam = param;
        item.iImage = image;
        return static_cast<int>(
            SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item)));
    }
    static RECT ItemRect(HWND tab, int i)
    {
        // An ASSERT cannot be used in a function that returns a value, so a bad index records a
        // failure and the test goes on with the rectangle as it stands.
        RECT r{};
        EXPECT_TRUE(SendMessage(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    static POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static std::wstring TextOf(HWND tab, int i)
    {
        // Zeroed because the result of TCM_GETITEM is not checked here: if the call fails, the
        // caller compares with an empty string and not with stack garbage.
        wchar_t buffer[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 64;
        SendMessage(tab, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }

    // Notification codes in order of arrival. They pile up until a test clears them, and inserting
    // or focusing may add some.
    std::vector<int> codes;
    bool refuse = false;
};

TEST_F(TabTest, ItemsRoundTrip)
{
    // Inserting at 5 with one tab present gives index 1. Inserting at 1 then pushes Layout to 2,
    // so the final order is General, Colours, Layout.
    HWND tab = MakeTab();
    EXPECT_EQ(Insert(tab, 0, L"General", 10, 0), 0);
    EXPECT_EQ(Insert(tab, 5, L"Layout", 20, 1), 1); // past the end: appended
    EXPECT_EQ(Insert(tab, 1, L"Colours", 30, 2), 1);
    struct Expect
    {
        const wchar_t* text;
        LPARAM param;
        int image;
    } expected[] = {{L"General", 10, 0}, {L"Colours", 30, 2}, {L"Layout", 20, 1}};
    // Asserted and not just expected, since the loop below relies on indexes 0 to 2 being there.
    ASSERT_EQ(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0), 3);
    for (int i = 0; i < 3; ++i) {
        wchar_t buffer[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT | TCIF_PARAM | TCIF_IMAGE;
        item.pszText = buffer;
        item.cchTextMax = 64;
        ASSERT_TRUE(SendMessage(tab, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
        EXPECT_STREQ(buffer, expected[i].text);
        EXPECT_EQ(item.lParam, expected[i].param);
        EXPECT_EQ(item.iImage, expected[i].image);
    }
    // The first tab inserted is selected; inserting before it moves the selection along.
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 0);
    TCITEM change{};
    change.mask = TCIF_TEXT | TCIF_STATE;
    change.pszText = const_cast<wchar_t*>(L"Colors");
    // Only the state bits named in dwStateMask are changed, so the mask has to carry the same bit
    // as the value.
    change.dwState = change.dwStateMask = TCIS_HIGHLIGHTED;
    ASSERT_TRUE(SendMessage(tab, TCM_SETITEM, 1, reinterpret_cast<LPARAM>(&change)));
    EXPECT_EQ(TextOf(tab, 1), L"Colors");
    TCITEM state{};
    state.mask = TCIF_STATE;
    // Two bits are asked for and one comes back, which shows that the pressed bit is clear as well
    // as that the highlight is set.
    state.dwStateMask = TCIS_HIGHLIGHTED | TCIS_BUTTONPRESSED;
    SendMessage(tab, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(state.dwState, static_cast<DWORD>(TCIS_HIGHLIGHTED));

    // Cutting the text to the buffer.
    wchar_t small[4] = {};
    TCITEM cut{};
    cut.mask = TCIF_TEXT;
    cut.pszText = small;
    // The size counts the terminating zero: 4 leaves room for three letters.
    cut.cchTextMax = 4;
    SendMessage(tab, TCM_GETITEM, 0, reinterpret_cast<LPARAM>(&cut));
    EXPECT_STREQ(small, L"Gen");

    // Layout, at index 2, is selected. Deleting index 0 slides it to 1 and the selection must
    // follow the tab, not stay on the number.
    SendMessage(tab, TCM_SETCURSEL, 2, 0);
    EXPECT_TRUE(SendMessage(tab, TCM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(tab, 0), L"Colors");
    EXPECT_FALSE(SendMessage(tab, TCM_DELETEITEM, 7, 0));
    EXPECT_TRUE(SendMessage(tab, TCM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), -1);
}

TEST_F(TabTest, TabsSitSideBySideSizedByTextPaddingOrFixedWidth)
{
    HWND tab = MakeTab();
    Insert(tab, 0, L"A");
    Insert(tab, 1, L"A much longer caption");
    Insert(tab, 2, L"B");
    RECT r[] = {ItemRect(tab, 0), ItemRect(tab, 1), ItemRect(tab, 2)};
    EXPECT_EQ(r[1].left, r[0].right);
    EXPECT_EQ(r[2].left, r[1].right);
    // A ratio and not a pixel width, so the test holds whatever font measures the captions.
    EXPECT_GT(r[1].right - r[1].left, 2 * (r[0].right - r[0].left));
    for (const RECT& x : r) {
        EXPECT_EQ(x.top, r[0].top);
        EXPECT_EQ(x.bottom, r[0].bottom);
    }
    EXPECT_EQ(SendMessage(tab, TCM_GETROWCOUNT, 0, 0), 1);

    int before = r[0].right - r[0].left;
    SendMessage(tab, TCM_SETPADDING, 0, MAKELPARAM(16, 3));
    RECT padded = ItemRect(tab, 0);
    // The default horizontal padding is 6 and applies on both sides, so going to 16 adds 2 * 10 =
    // 20: a tab 30 wide would become 50.
    EXPECT_EQ(padded.right - padded.left, before + 2 * (16 - 6));

    HWND fixed = MakeTab(TCS_FIXEDWIDTH, {10, 210, 390, 290});
    Insert(fixed, 0, L"A");
    Insert(fixed, 1, L"A much longer caption");
    // With TCS_FIXEDWIDTH the width given here applies to the short and the long caption alike.
    SendMessage(fixed, TCM_SETITEMSIZE, 0, MAKELPARAM(80, 24));
    for (int i = 0; i < 2; ++i) {
        RECT x = ItemRect(fixed, i);
        EXPECT_EQ(x.right - x.left, 80);
        EXPECT_EQ(x.bottom - x.top, 24);
    }
}

TEST_F(TabTest, AdjustRectGoesBothWays)
{
    // The braced DWORDs give the list a single element type, which the range-for needs to deduce
    // it.
    for (DWORD style : {DWORD{0}, DWORD{TCS_BOTTOM}, DWORD{TCS_BUTTONS}}) {
        HWND tab = MakeTab(style);
        Insert(tab, 0, L"One");
        Insert(tab, 1, L"Two");
        RECT window;
        GetClientRect(tab, &window);
        RECT display = window;
        // FALSE turns a window rectangle into the display area inside it, and TRUE below goes the
        // other way. The two must be exact inverses, or a page sized with one and a window sized
        // with the other would drift apart.
        SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        RECT item = ItemRect(tab, 0);
        EXPECT_GE(display.left, window.left) << style;
        EXPECT_LE(display.right, window.right) << style;
        if (style & TCS_BOTTOM)
            EXPECT_LE(display.bottom, item.top) << style;
        else
            EXPECT_GE(display.top, item.bottom) << style;
        RECT back = display;
        SendMessage(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
        EXPECT_TRUE(EqualRect(&back, &window)) << style;
        DestroyWindow(tab);
    }
}

TEST_F(TabTest, HitTestFindsTheTabUnderAPoint)
{
    HWND tab = MakeTab();
    Insert(tab, 0, L"One");
    Insert(tab, 1, L"Two");
    TCHITTESTINFO info{Centre(ItemRect(tab, 1)), 0};
    EXPECT_EQ(SendMessage(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(info.flags, static_cast<UINT>(TCHT_ONITEMLABEL));
    // Still inside the 380 x 190 control but far below the row of tabs, so it falls in the display
    // area.
    info.pt = {370, 150};
    EXPECT_EQ(SendMessage(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), -1);
    EXPECT_EQ(info.flags, static_cast<UINT>(TCHT_NOWHERE));
}

TEST_F(TabTest, ClickingATabAsksThenTellsTheParent)
{
    HWND tab = MakeTab();
    for (const wchar_t* t : {L"One", L"Two", L"Three"})
        Insert(tab, 99, t);
    // Drops whatever the inserts sent, so that only the click is judged.
    codes.clear();
    POINT p = Centre(ItemRect(tab, 2));
    platform::testing::MouseClick(tab, p.x, p.y);
    platform::testing::PumpUntilIdle();
    std::vector<int> expected{TCN_SELCHANGING, TCN_SELCHANGE};
    std::vector<int> changes;
    // A click may bring other notifications such as focus changes; only the pair about selection
    // and its order matter here.
    for (int c : codes)
        if (c == TCN_SELCHANGING || c == TCN_SELCHANGE)
            changes.push_back(c);
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), tab);

    // Refused: the selection stays.
    refuse = true;
    codes.clear();
    p = Centre(ItemRect(tab, 0));
    platform::testing::MouseClick(tab, p.x, p.y);
    platform::testing::PumpUntilIdle();
    changes.clear();
    for (int c : codes)
        if (c == TCN_SELCHANGING || c == TCN_SELCHANGE)
            changes.push_back(c);
    EXPECT_EQ(changes, std::vector<int>{TCN_SELCHANGING});
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 2);

    // Selecting by message tells nobody.
    refuse = false;
    codes.clear();
    // TCM_SETCURSEL returns the index it replaces, here the 2 that survived the refusal.
    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 1, 0), 2);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 9, 0), -1);
}

TEST_F(TabTest, ArrowKeysMoveTheSelection)
{
    HWND tab = MakeTab();
    for (const wchar_t* t : {L"One", L"Two", L"Three"})
        Insert(tab, 99, t);
    // KeyPress names no window, so the keys go to whichever has the focus.
    SetFocus(tab);
    struct Case
    {
        UINT key;
        int selected;
        std::vector<int> codes;
    } cases[] = {
        {VK_RIGHT, 1, {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}},
        {VK_RIGHT, 2, {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}},
        {VK_RIGHT, 2, {TCN_KEYDOWN}}, // the last one
        {VK_LEFT, 1, {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}},
    };
    // The cases build on one another: the selection runs 0, 1, 2, stays at 2, then goes back to 1.
    // The codes are compared whole, so an extra notification fails the test too.
    for (const Case& c : cases) {
        codes.clear();
        platform::testing::KeyPress(c.key);
        platform::testing::PumpUntilIdle();
        EXPECT_EQ(codes, c.codes) << c.key;
        EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), c.selected) << c.key;
    }
}

TEST_F(TabTest, AnUpDownScrollsTabsThatDoNotFit)
{
    HWND tab = MakeTab(0, {10, 10, 300, 150});
    Insert(tab, 0, L"First");
    Insert(tab, 1, L"Second");
    // The up-down is a child of the tab control with id 1, and it exists only while the tabs do
    // not fit.
    EXPECT_EQ(GetDlgItem(tab, 1), nullptr);
    for (int i = 0; i < 8; ++i)
        Insert(tab, 99, L"Another tab");
    HWND upDown = GetDlgItem(tab, 1);
    ASSERT_NE(upDown, nullptr);
    wchar_t cls[64] = {};
    GetClassName(upDown, cls, 64);
    EXPECT_STREQ(cls, UPDOWN_CLASS);
    RECT ud, tc;
    GetWindowRect(upDown, &ud);
    GetWindowRect(tab, &tc);
    EXPECT_EQ(ud.right, tc.right);

    RECT first = ItemRect(tab, 0), second = ItemRect(tab, 1);
    RECT c;
    GetClientRect(upDown, &c);
    platform::testing::MouseClick(upDown, c.right - 3, c.bottom / 2);
    platform::testing::PumpUntilIdle(); // the right arrow
    RECT scrolled = ItemRect(tab, 1);
    // One click scrolls by one whole tab, so the second takes the place the first had before the
    // click.
    EXPECT_EQ(scrolled.left, first.left);
    EXPECT_LT(ItemRect(tab, 0).right, second.left);
    // The low word is the position, which here counts the tabs scrolled off to the left.
    EXPECT_EQ(LOWORD(SendMessage(upDown, UDM_GETPOS, 0, 0)), 1);

    // Selecting the last tab brings it into view, clear of the arrows.
    SendMessage(tab, TCM_SETCURSEL, 9, 0);
    // The up-down's rectangle is in screen coordinates and must be brought into the tab's client
    // area before it can be compared with an item.
    POINT udLeft{ud.left, ud.top};
    ScreenToClient(tab, &udLeft);
    EXPECT_LE(ItemRect(tab, 9).right, udLeft.x);

    // Deleting at 2 moves the rest down, so the same index serves until two tabs are left. The
    // arrows must then go and the scrolling be undone.
    while (SendMessage(tab, TCM_GETITEMCOUNT, 0, 0) > 2)
        SendMessage(tab, TCM_DELETEITEM, 2, 0);
    EXPECT_EQ(GetDlgItem(tab, 1), nullptr);
    EXPECT_EQ(ItemRect(tab, 0).left, first.left);
}

TEST_F(TabTest, UpDownStepsWithinItsRangeAndTheParentMayRefuse)
{
    HWND upDown = Make(UPDOWN_CLASS, nullptr, UDS_HORZ, {10, 10, 50, 30}, 100);
    // The low word is the upper end and the high word the lower, so this is 0 to 2.
    SendMessage(upDown, UDM_SETRANGE, 0, MAKELONG(2, 0));
    struct Case
    {
        bool right;
        int pos;
    } cases[] = {{true, 1}, {true, 2}, {true, 2}, {false, 1}};
    // From 0 the position goes 1, 2, 2, 1. The third click is held at the upper end yet still
    // sends UDN_DELTAPOS. The control is 40 wide, so x = 35 hits the right arrow and x = 3 the
    // left.
    for (const Case& c : cases) {
        codes.clear();
        Listen();
        platform::testing::MouseClick(upDown, c.right ? 35 : 3, 10);
        platform::testing::PumpUntilIdle();
        EXPECT_EQ(LOWORD(SendMessage(upDown, UDM_GETPOS, 0, 0)), c.pos);
        EXPECT_EQ(codes, std::vector<int>{UDN_DELTAPOS});
    }
    auto scrolls = Scrolls();
    EXPECT_FALSE(scrolls.empty());
    EXPECT_EQ(scrolls.front().first, SB_THUMBPOSITION);
}

} // namespace
