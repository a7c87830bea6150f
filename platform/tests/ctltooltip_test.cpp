// The tool tip: its tools, showing after the initial delay when the mouse rests on a tool, hiding on a
// press, on leaving and after the auto-pop delay, the text asked of the tool's window, string ids, and
// a window that never takes activation or the focus.

#include "controls_fixture.h"
#include "data/ctl/ctl_ids.h"

#include <platform/commctrl.h>
#include <platform/resources.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>

#include <cwchar>

using namespace platform::testing;

namespace {

// Milliseconds, set as the tip's initial delay in SetUp. The tests derive their waits from it:
// half of it (50) for "not yet shown", twice it (200) for "no new tip came", so changing it shifts
// those waits too.
constexpr UINT kDelay = 100;

// The fixture gives each test one tool window and one tip whose initial delay is short. Tests
// register tools through Info and AddTool, move the mouse with RestAt, wait with WaitShown and,
// where notifications matter, read m_codes after RecordNotifications. In most tests the tool is
// the rectangle {0, 0, 60, 40}, so (10, 10) lies on it and (100, 50) lies off it but still on the
// same window.
class TooltipTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        m_tool = MakeChild("tool", m_parent, {20, 20, 140, 80});
        // TTS_ALWAYSTIP lets the tip show even while its owner is inactive, so the tests do not
        // hang on activation. The size is zero because the control sizes itself to its text when
        // it shows.
        m_tip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_parent,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(m_tip, nullptr);
        m_windows.push_back(m_tip);
        SendMessage(m_tip, TTM_SETDELAYTIME, TTDT_INITIAL, kDelay);
    }
    void TearDown() override
    {
        // The handler holds `this` and, in some tests, references to locals that are gone by now.
        // It is removed before the base class tears down, so that late messages cannot reach it.
        seq().SetHandler(m_tool, nullptr);
        ControlTest::TearDown();
    }

    // The control finds a tool by the pair hwnd and uId, so later messages can name a tool with
    // flags 0 and an empty rectangle. `text` may be a string, LPSTR_TEXTCALLBACK, a string id used
    // together with `hinst`, or a buffer to be filled. Tools that are a whole window must replace
    // hwnd with the parent afterwards.
    TOOLINFO Info(UINT flags, UINT_PTR id, RECT rect, LPWSTR text, HINSTANCE hinst = nullptr) const
    {
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        ti.uFlags = flags;
        ti.hwnd = m_tool;
        ti.uId = id;
        ti.rect = rect;
        ti.hinst = hinst;
        ti.lpszText = text;
        return ti;
    }

    bool AddTool(TOOLINFO ti)
    {
        return SendMessage(m_tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
    }

    // Asks the tip for the text of a tool of m_tool. For a callback tool this can send
    // TTN_GETDISPINFO to the tool window, so a call may run the recorded handler. The 128
    // characters leave room for an 80-character answer and its terminator; an untouched buffer
    // yields an empty string.
    std::wstring Text(UINT_PTR id)
    {
        wchar_t buffer[128] = {};
        TOOLINFO ti = Info(0, id, {}, buffer);
        SendMessage(m_tip, TTM_GETTEXT, 128, reinterpret_cast<LPARAM>(&ti));
        return buffer;
    }

    // The mouse comes to rest at (x, y) of the tool window.
    void RestAt(int x, int y)
    {
        MouseMove(m_tool, x, y);
        PumpUntilIdle();
    }

    bool Shown() const { return IsWindowVisible(m_tip) != FALSE; }
    // Pumps until the tip shows or a generous limit passes, so that a busy machine does not fail the test.
    void WaitShown(DWORD limit = 3000)
    {
        DWORD start = GetTickCount();
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32. Running into the limit is not reported here, so callers check Shown()
        // themselves.
        while (!Shown() && GetTickCount() - start < limit)
            PumpFor(20);
    }

    // Notes the notification codes the tool window receives; `answer` may fill TTN_GETDISPINFO.
    void RecordNotifications(std::function<void(NMTTDISPINFO*)> answer = nullptr)
    {
        // `answer` is copied into the handler, but whatever it captured by reference must outlive
        // the handler. Messages other than WM_NOTIFY return nullopt and so are left unanswered
        // here.
        seq().SetHandler(m_tool, [this, answer](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
            if (m != WM_NOTIFY)
                return std::nullopt;
            auto* hdr = reinterpret_cast<NMHDR*>(l);
            m_codes.push_back(hdr->code);
            if (hdr->code == TTN_GETDISPINFO && answer)
                answer(reinterpret_cast<NMTTDISPINFO*>(l));
            // For TTN_SHOW, zero leaves the placing of the tip to the control.
            return 0;
        });
    }

    HWND m_tool = nullptr;
    HWND m_tip = nullptr;
    // Codes pile up in order of arrival until a test clears them.
    std::vector<UINT> m_codes;
};

TEST_F(TooltipTest, ToolsAreAddedCountedChangedAndDeleted)
{
    wchar_t first[] = L"First";
    ASSERT_TRUE(AddTool(Info(0, 1, {0, 0, 50, 30}, first)));
    ASSERT_TRUE(AddTool(Info(0, 2, {60, 0, 110, 30}, LPSTR_TEXTCALLBACK)));
    TOOLINFO whole = Info(TTF_IDISHWND, reinterpret_cast<UINT_PTR>(m_tool), {}, const_cast<LPWSTR>(L"Whole"));
    // With TTF_IDISHWND the id is the tool's window handle, and hwnd names the window that gets
    // the notifications, here the parent.
    whole.hwnd = m_parent;
    ASSERT_TRUE(AddTool(whole));
    EXPECT_EQ(SendMessage(m_tip, TTM_GETTOOLCOUNT, 0, 0), 3);
    first[0] = L'X'; // the control keeps its own copy
    EXPECT_EQ(Text(1), L"First");

    // Enumerated in order, with their rectangles and texts.
    struct Expect
    {
        UINT_PTR id;
        LONG left;
        bool callback;
    };
    const Expect order[] = {{1, 0, false}, {2, 60, true}, {reinterpret_cast<UINT_PTR>(m_tool), 0, false}};
    for (int i = 0; i < 3; ++i) {
        // Buffer and structure are made afresh in each round because the control may replace
        // lpszText itself: for a callback tool it returns LPSTR_TEXTCALLBACK there and not a
        // copied text.
        wchar_t buffer[80] = {};
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        ti.lpszText = buffer;
        ASSERT_TRUE(SendMessage(m_tip, TTM_ENUMTOOLS, i, reinterpret_cast<LPARAM>(&ti)));
        EXPECT_EQ(ti.uId, order[i].id) << i;
        EXPECT_EQ(ti.rect.left, order[i].left) << i;
        EXPECT_EQ(ti.lpszText == LPSTR_TEXTCALLBACK, order[i].callback) << i;
    }
    TOOLINFO none{};
    none.cbSize = sizeof(none);
    // Indexes start at zero, so 3 is one past the last of the three tools.
    EXPECT_FALSE(SendMessage(m_tip, TTM_ENUMTOOLS, 3, reinterpret_cast<LPARAM>(&none)));

    // A new rectangle and new text.
    TOOLINFO moved = Info(0, 1, {5, 5, 15, 15}, nullptr);
    EXPECT_TRUE(SendMessage(m_tip, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&moved)));
    TOOLINFO update = Info(0, 1, {}, const_cast<LPWSTR>(L"Renamed"));
    SendMessage(m_tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&update));
    wchar_t buffer[80] = {};
    TOOLINFO got = Info(0, 1, {}, buffer);
    ASSERT_TRUE(SendMessage(m_tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.rect.right, 15);
    EXPECT_STREQ(buffer, L"Renamed");
    TOOLINFO unknown = Info(0, 9, {}, buffer);
    EXPECT_FALSE(SendMessage(m_tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&unknown)));

    // `got` still carries the hwnd and id of tool 1, which is all that the deletion and the query
    // after it need.
    SendMessage(m_tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(SendMessage(m_tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    EXPECT_FALSE(SendMessage(m_tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&got)));

    // The hit test finds the tool at a point of its window.
    TTHITTESTINFO hit{};
    hit.hwnd = m_tool;
    // The point is in client coordinates of hit.hwnd. x = 70 falls within tool 2, which spans 60
    // to 110; the whole-window tool is still registered, yet the answer must be 2.
    hit.pt = POINT{70, 10};
    hit.ti.cbSize = sizeof(hit.ti);
    ASSERT_TRUE(SendMessage(m_tip, TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    EXPECT_EQ(hit.ti.uId, 2u);
}

TEST_F(TooltipTest, ItIsATopMostToolWindow)
{
    // The tip was created with no extended styles, so both bits must come from the control itself.
    const LONG_PTR ex = GetWindowLongPtr(m_tip, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(GetWindowLongPtr(m_tip, GWL_STYLE) & WS_POPUP);
    EXPECT_EQ(SendMessage(m_tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), static_cast<LRESULT>(kDelay));
    // TTDT_AUTOMATIC with -1 resets all three delays, including the initial one from SetUp. With a
    // double-click time of 500 they become 500, 5000 and 100.
    SendMessage(m_tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(-1));
    // The documented defaults come from the double-click time: 1, 10 and 1/5 of it.
    const UINT base = GetDoubleClickTime();
    EXPECT_EQ(SendMessage(m_tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), static_cast<LRESULT>(base));
    EXPECT_EQ(SendMessage(m_tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), static_cast<LRESULT>(base * 10));
    EXPECT_EQ(SendMessage(m_tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), static_cast<LRESULT>(base / 5));
}

TEST_F(TooltipTest, ShowsAfterTheInitialDelayWhenTheMouseRests)
{
    ASSERT_TRUE(AddTool(Info(TTF_SUBCLASS, 1, {0, 0, 60, 40}, const_cast<LPWSTR>(L"Zoom in"))));
    RecordNotifications();
    // Gives the focus a known owner, so that the checks below would notice if the tip took it.
    SetFocus(m_tool);
    RestAt(10, 10);
    EXPECT_FALSE(Shown()) << "not at once";
    PumpFor(kDelay / 2);
    EXPECT_FALSE(Shown()) << "not before the delay";
    WaitShown();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(std::count(m_codes.begin(), m_codes.end(), TTN_SHOW), 1);
    // Below the cursor, never active, never the focus.
    RECT r;
    GetWindowRect(m_tip, &r);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_GE(r.top, cursor.y);
    EXPECT_EQ(GetActiveWindow(), m_parent);
    EXPECT_EQ(GetFocus(), m_tool);
    // A click on the tip itself does not activate it either; it goes away.
    MouseClick(m_tip, 3, 3);
    PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), m_parent);
    EXPECT_EQ(GetFocus(), m_tool);
    EXPECT_FALSE(Shown());
}

TEST_F(TooltipTest, PaintsInTheInfoColoursWithABlackFrame)
{
    ASSERT_TRUE(AddTool(Info(TTF_SUBCLASS, 1, {0, 0, 60, 40}, const_cast<LPWSTR>(L"Zoom in"))));
    RestAt(10, 10);
    WaitShown();
    ASSERT_TRUE(Shown());
    PumpUntilIdle();
    RECT client;
    GetClientRect(m_tip, &client);
    EXPECT_EQ(ReadClientPixel(m_tip, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(ReadClientPixel(m_tip, client.right - 1, client.bottom - 1), RGB(0, 0, 0));
    EXPECT_EQ(ReadClientPixel(m_tip, 1, 1), GetSysColor(COLOR_INFOBK));
    // Counts pixels that match the text colour exactly. The outermost ring is left out because the
    // frame is black and could equal the text colour; blended glyph edges do not count, hence the
    // low threshold.
    int ink = 0;
    for (int y = 1; y < client.bottom - 1; ++y)
        for (int x = 1; x < client.right - 1; ++x)
            ink += ReadClientPixel(m_tip, x, y) == GetSysColor(COLOR_INFOTEXT);
    EXPECT_GT(ink, 10) << "the text is drawn";
}

TEST_F(TooltipTest, HidesOnAPressOnLeavingAndAfterTheAutoPopDelay)
{
    ASSERT_TRUE(AddTool(Info(TTF_SUBCLASS, 1, {0, 0, 60, 40}, const_cast<LPWSTR>(L"Zoom in"))));
    RecordNotifications();
    struct Case
    {
        const char* name;
        std::function<void()> end;
        // Long enough that time cannot end the tip in the other cases: 30000 is far beyond the
        // 3000 of WaitShown plus the 350 pumped below. Only the auto-pop case shortens it, to 200,
        // which fits into the 350.
        UINT autoPop = 30000;
    };
    const Case cases[] = {
        {"a press",
         [this] {
             MouseDown(m_tool, 10, 10);
             MouseUp(m_tool, 10, 10);
         }},
        {"leaving the tool for the rest of its window", [this] { RestAt(100, 50); }},
        {"leaving the window", [this] { MouseMove(m_parent, 300, 250); }},
        {"the auto-pop delay", [] {}, 200},
        {"TTM_POP", [this] { SendMessage(m_tip, TTM_POP, 0, 0); }},
        {"deactivating", [this] { SendMessage(m_tip, TTM_ACTIVATE, FALSE, 0); }},
    };
    for (const Case& c : cases) {
        // Set in every round so that no case depends on whether an earlier one switched the tip
        // off.
        SendMessage(m_tip, TTM_ACTIVATE, TRUE, 0);
        SendMessage(m_tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, c.autoPop);
        // Some cases end with the mouse still on the tool, where no new tip would come. Going off
        // the tool first makes the move to (10, 10) a fresh entry.
        RestAt(100, 50); // away from the tool first
        PumpFor(150);
        // Drops the codes of earlier rounds, so that the count of TTN_POP below belongs to this
        // case alone.
        m_codes.clear();
        RestAt(10, 10);
        WaitShown();
        ASSERT_TRUE(Shown()) << c.name;
        c.end();
        PumpFor(350);
        EXPECT_FALSE(Shown()) << c.name;
        EXPECT_EQ(std::count(m_codes.begin(), m_codes.end(), TTN_POP), 1) << c.name;
        // Resting on afterwards brings no new tip until the mouse comes back.
        PumpFor(kDelay * 2);
        EXPECT_FALSE(Shown()) << c.name;
    }
}

TEST_F(TooltipTest, RelayedMessagesAndWholeWindowToolsWork)
{
    // No subclassing: the tool's window hands its mouse messages over itself.
    TOOLINFO whole = Info(TTF_IDISHWND, reinterpret_cast<UINT_PTR>(m_tool), {}, const_cast<LPWSTR>(L"Whole"));
    whole.hwnd = m_parent;
    ASSERT_TRUE(AddTool(whole));
    // Without TTF_SUBCLASS the tip sees no mouse messages of the tool, so each one is packed into
    // a MSG and relayed. Returning nullopt afterwards keeps the relay from swallowing the message.
    seq().SetHandler(m_tool, [this](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) {
            MSG msg{h, m, w, l, 0, {}};
            SendMessage(m_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
        }
        return std::nullopt;
    });
    // This point is off the tool in the rectangle tests, but here the whole window is the tool.
    RestAt(100, 50);
    WaitShown();
    EXPECT_TRUE(Shown());
    TOOLINFO current{};
    current.cbSize = sizeof(current);
    ASSERT_TRUE(SendMessage(m_tip, TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&current)));
    EXPECT_EQ(current.uId, reinterpret_cast<UINT_PTR>(m_tool));
    MouseClick(m_tool, 100, 50);
    PumpUntilIdle();
    EXPECT_FALSE(Shown());
}

TEST_F(TooltipTest, CallbackTextIsAskedWithAnEightyCharacterBuffer)
{
    ASSERT_TRUE(AddTool(Info(TTF_SUBCLASS, 5, {0, 0, 60, 40}, LPSTR_TEXTCALLBACK)));
    NMTTDISPINFO seen{};
    int asked = 0;
    RecordNotifications([&](NMTTDISPINFO* di) {
        ++asked;
        // The copy is taken before the buffer is filled, and its lpszText points into the
        // control's structure. Only the header fields are used after the handler returns.
        seen = *di;
        EXPECT_EQ(di->lpszText, di->szText);
        EXPECT_EQ(sizeof(di->szText) / sizeof(di->szText[0]), 80u);
        // All 80 characters filled, no terminator: the control stops at the buffer's end.
        for (wchar_t& c : di->szText)
            c = L'w';
    });
    RestAt(10, 10);
    WaitShown();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(seen.hdr.code, TTN_NEEDTEXTW);
    EXPECT_EQ(seen.hdr.hwndFrom, m_tip);
    EXPECT_EQ(seen.hdr.idFrom, 5u);
    EXPECT_EQ(static_cast<int>(TTN_NEEDTEXTW), -530);
    // The control must supply the terminator itself, since the answer filled its 80 characters
    // completely.
    EXPECT_EQ(Text(5), std::wstring(80, L'w'));

    // The answer may be a string id with its module, or a text of the handler's own.
    struct Case
    {
        std::function<void(NMTTDISPINFO*)> answer;
        std::wstring text;
    };
    // Static, because the control reads the text through the pointer after the handler has
    // returned.
    static const wchar_t own[] = L"Handler's own text";
    const Case cases[] = {
        {[](NMTTDISPINFO* di) {
             di->hinst = GetModuleHandle(nullptr);
             di->lpszText = MAKEINTRESOURCE(IDS_CTL_TIP);
         },
         L"Tip from the string table"},
        {[](NMTTDISPINFO* di) { di->lpszText = const_cast<LPWSTR>(own); }, own},
        {[](NMTTDISPINFO* di) { wcscpy(di->szText, L"Short"); }, L"Short"},
    };
    // Without TTF_DI_SETITEM an answer is not kept, so each call of Text asks again and gets the
    // new handler's answer.
    for (const Case& c : cases) {
        RecordNotifications(c.answer);
        EXPECT_EQ(Text(5), c.text);
    }
    // TTF_DI_SETITEM keeps the answer: the window is not asked again.
    RecordNotifications([&](NMTTDISPINFO* di) {
        ++asked;
        wcscpy(di->szText, L"Kept");
        di->uFlags |= TTF_DI_SETITEM;
    });
    // Earlier calls have already raised the count. From zero, the first Text asks the window and
    // the second is served from the stored text, leaving 1.
    asked = 0;
    EXPECT_EQ(Text(5), L"Kept");
    EXPECT_EQ(Text(5), L"Kept");
    EXPECT_EQ(asked, 1);
}

TEST_F(TooltipTest, TextFromAStringIdOfAModule)
{
    ASSERT_TRUE(AddTool(
        Info(TTF_SUBCLASS, 3, {0, 0, 60, 40}, MAKEINTRESOURCE(IDS_CTL_TIP), GetModuleHandle(nullptr))));
    EXPECT_EQ(Text(3), L"Tip from the string table");
    TOOLINFO ti = Info(0, 3, {}, nullptr);
    SendMessage(m_tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ti));
    // The query returns the id itself and not the loaded string, so lpszText must not be read as
    // text here.
    EXPECT_EQ(ti.lpszText, MAKEINTRESOURCE(IDS_CTL_TIP));
    EXPECT_EQ(ti.hinst, GetModuleHandle(nullptr));
    RestAt(10, 10);
    WaitShown();
    EXPECT_TRUE(Shown());
}

TEST_F(TooltipTest, LongTextWrapsAtTheMaximumWidth)
{
    static const wchar_t text[] = L"A rather long tip that will not fit on one short line at all";
    ASSERT_TRUE(AddTool(Info(TTF_SUBCLASS, 1, {0, 0, 60, 40}, const_cast<LPWSTR>(text))));
    // Shows the tip anew and measures it. The mouse leaves the tool first so that the old tip goes
    // and the next one is laid out with the current maximum width. EXPECT is used because ASSERT
    // cannot return from a lambda that yields a value.
    auto shownSize = [&] {
        RestAt(100, 50);
        PumpFor(150);
        RestAt(10, 10);
        WaitShown();
        EXPECT_TRUE(Shown());
        RECT r;
        GetWindowRect(m_tip, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    };
    EXPECT_EQ(SendMessage(m_tip, TTM_GETMAXTIPWIDTH, 0, 0), -1);
    const SIZE one = shownSize();
    // The single line must be wider than the limit of 120 set next, or nothing would have to wrap.
    EXPECT_GT(one.cx, 150);
    // The message returns the previous width; -1 stands for no limit.
    EXPECT_EQ(SendMessage(m_tip, TTM_SETMAXTIPWIDTH, 0, 120), -1);
    const SIZE wrapped = shownSize();
    EXPECT_LE(wrapped.cx, 120 + 6);
    // The 6 allows for the border and margins around the text and is taken off both heights, so
    // that only text is compared. If one line makes the tip 19 high, its text takes 13, and the
    // wrapped tip must be at least 3 * 13 + 6 = 45.
    EXPECT_GE(wrapped.cy - 6, 3 * (one.cy - 6)) << "at least three lines";
}

TEST_F(TooltipTest, TrackingToolsShowWhereTheyAreTold)
{
    TOOLINFO ti = Info(TTF_TRACK | TTF_ABSOLUTE, 9, {}, const_cast<LPWSTR>(L"Tracked"));
    ASSERT_TRUE(AddTool(ti));
    // The position is set before activation, so the tip appears there at once. TTF_ABSOLUTE makes
    // it the exact top left corner in screen coordinates.
    SendMessage(m_tip, TTM_TRACKPOSITION, 0, MAKELPARAM(210, 160));
    SendMessage(m_tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    // Tracking bypasses the initial delay, so the tip is checked without WaitShown.
    ASSERT_TRUE(Shown());
    RECT r;
    GetWindowRect(m_tip, &r);
    EXPECT_EQ(r.left, 210);
    EXPECT_EQ(r.top, 160);
    SendMessage(m_tip, TTM_TRACKPOSITION, 0, MAKELPARAM(230, 170));
    GetWindowRect(m_tip, &r);
    EXPECT_EQ(r.left, 230);
    PumpFor(kDelay * 3);
    EXPECT_TRUE(Shown()) << "no auto-pop while tracking";
    SendMessage(m_tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
    EXPECT_FALSE(Shown());
}

TEST_F(TooltipTest, SubclassingEndsWithTheTool)
{
    // This is the only subclassing tool on the window, so deleting it must put back exactly this
    // window procedure.
    const LONG_PTR before = GetWindowLongPtr(m_tool, GWLP_WNDPROC);
    TOOLINFO ti = Info(TTF_SUBCLASS, 1, {0, 0, 60, 40}, const_cast<LPWSTR>(L"Tip"));
    ASSERT_TRUE(AddTool(ti));
    EXPECT_NE(GetWindowLongPtr(m_tool, GWLP_WNDPROC), before);
    SendMessage(m_tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(GetWindowLongPtr(m_tool, GWLP_WNDPROC), before);
}

} // namespace
