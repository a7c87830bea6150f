// Changes of the system's settings reach the windows: WM_SYSCOLORCHANGE after SetSysColors and
// WM_SETTINGCHANGE after a parameter set with SPIF_SENDCHANGE, sent to each top-level window of the
// thread, in z-order from the top, and to no child.

#include "support/MessageSequence.h"
#include "support/WindowFixture.h"

#include <platform/sysmetrics.h>
#include <platform/system.h>
#include <platform/windowtesting.h>

using namespace msgseq;

namespace {

// Puts back what the tests change: COLOR_INFOBK and the wheel's scroll lines belong to no window,
// so a changed value would carry over into later tests.
class WindowSettingsTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_saved = GetSysColor(COLOR_INFOBK);
    }
    void TearDown() override
    {
        // Recording ends first, so the message sent by the restoring SetSysColors is not recorded.
        seq().Stop();
        const INT index = COLOR_INFOBK;
        SetSysColors(1, &index, &m_saved);
        // The lines go back to the fixed value 3. Flags of 0 leave out SPIF_SENDCHANGE, so this
        // restore sends no message.
        SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
        WindowTest::TearDown();
    }

    // The thread's top-level windows, first as EnumThreadWindows gives them (z-order from the top).
    static std::vector<HWND> TopLevels()
    {
        std::vector<HWND> list;
        // The callback has to be a plain function pointer, so the lambda captures nothing and the
        // list's address travels in the LPARAM. Returning TRUE keeps the enumeration going.
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM p) -> BOOL {
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&list));
        return list;
    }

    COLORREF m_saved = 0;
};

TEST_F(WindowSettingsTest, SysColorChangeIsSentToEachTopLevelWindowAfterTheColoursChanged)
{
    HWND lower = MakeTopLevel("lower", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {10, 10, 210, 160});
    HWND upper = MakeTopLevel("upper", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {50, 50, 250, 200});
    HWND child = MakeChild("child", upper, {5, 5, 50, 50});
    HWND hidden = MakeTopLevel("hidden", WS_OVERLAPPEDWINDOW, 0, {0, 0, 100, 100});
    // hidden is made after upper, so upper is raised explicitly to give order[0] a known window.
    // The flags make the zero position and size ignored.
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Messages left over from creating and raising the windows are handled before recording
    // starts.
    platform::testing::PumpUntilIdle();
    std::vector<HWND> order = TopLevels();
    ASSERT_EQ(order.size(), 3u);
    ASSERT_EQ(order[0], upper) << "the window raised last is on top";

    const COLORREF yellow = RGB(255, 255, 0);
    std::vector<COLORREF> seen;
    for (HWND h : {lower, upper, hidden}) {
        // Each handler reads the colour twice while the message is being handled, from the table
        // and from the brush, so three windows give the 6 entries compared with yellow below.
        seq().SetHandler(h, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_SYSCOLORCHANGE) {
                seen.push_back(GetSysColor(COLOR_INFOBK));
                LOGBRUSH lb{};
                GetObject(GetSysColorBrush(COLOR_INFOBK), sizeof lb, &lb);
                seen.push_back(lb.lbColor);
            }
            return std::nullopt;
        });
    }
    seq().Start();
    const INT index = COLOR_INFOBK;
    ASSERT_TRUE(SetSysColors(1, &index, &yellow));
    std::vector<Expected> expected;
    // The names follow the enumerated order; the test itself fixes only upper's place.
    for (HWND h : order) {
        const char* name = h == upper ? "upper" : h == lower ? "lower" : "hidden";
        expected.push_back({WM_SYSCOLORCHANGE, sent | wparam | lparam, 0, 0, name});
    }
    EXPECT_TRUE(seq().Check("SetSysColors", expected));
    EXPECT_EQ(seen, std::vector<COLORREF>(6, yellow)) << "the table and the brush hold the new colour";
    EXPECT_EQ(seq().Count(WM_SYSCOLORCHANGE, child), 0);

    // The visible windows then repaint, children included.
    seq().Start();
    // The new recording holds only what pumping brings. hidden was sent the colour message too,
    // but without WS_VISIBLE it has nothing to paint.
    platform::testing::PumpUntilIdle();
    EXPECT_GT(seq().Count(WM_PAINT, upper), 0);
    EXPECT_GT(seq().Count(WM_PAINT, lower), 0);
    EXPECT_GT(seq().Count(WM_PAINT, child), 0);
    EXPECT_EQ(seq().Count(WM_PAINT, hidden), 0);

    // An index out of range changes nothing and tells no one.
    seq().Start();
    const INT bad = 99;
    // Both calls report success although nothing changes: 99 names no colour, and a count of 0
    // leaves the null arrays unread.
    EXPECT_TRUE(SetSysColors(1, &bad, &yellow));
    EXPECT_TRUE(SetSysColors(0, nullptr, nullptr));
    EXPECT_EQ(seq().Count(WM_SYSCOLORCHANGE), 0);
    // The handlers refer to the local seen, so they are removed before it goes out of scope.
    for (HWND h : {lower, upper, hidden})
        seq().SetHandler(h, nullptr);
}

TEST_F(WindowSettingsTest, AWindowDestroyedByAnEarlierAnswerIsSkipped)
{
    HWND first = MakeTopLevel("first", WS_OVERLAPPEDWINDOW, 0, {0, 0, 100, 100});
    HWND second = MakeTopLevel("second", WS_OVERLAPPEDWINDOW, 0, {0, 0, 100, 100});
    std::vector<HWND> order = TopLevels();
    ASSERT_EQ(order.size(), 2u);
    HWND victim = order[1];
    // The victim is destroyed inside the SetSysColors call, between the first window's message and
    // its own turn. A sender working from handles gathered beforehand must therefore check each
    // one before sending.
    seq().SetHandler(order[0], [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_SYSCOLORCHANGE)
            DestroyWindow(victim);
        return std::nullopt;
    });
    seq().Start();
    const INT index = COLOR_INFOBK;
    const COLORREF cyan = RGB(0, 255, 255);
    ASSERT_TRUE(SetSysColors(1, &index, &cyan));
    EXPECT_EQ(seq().Count(WM_SYSCOLORCHANGE, order[0]), 1);
    EXPECT_EQ(seq().Count(WM_SYSCOLORCHANGE, victim), 0);
    EXPECT_FALSE(IsWindow(victim));
    seq().SetHandler(order[0], nullptr);
    (void)first;
    (void)second;
}

TEST_F(WindowSettingsTest, SettingChangeIsSentOnlyWhenAsked)
{
    HWND top = MakeTopLevel("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = MakeChild("child", top, {5, 5, 50, 50});
    platform::testing::PumpUntilIdle();

    seq().Start();
    // With flags of 0 the value is set but no window is told.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 4, nullptr, 0));
    EXPECT_EQ(seq().Count(WM_SETTINGCHANGE), 0);

    // Starts at 0, so WHEEL_PAGESCROLL can only come from the handler's query while the message is
    // being handled.
    UINT lines = 0;
    seq().SetHandler(top, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_SETTINGCHANGE)
            SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        return std::nullopt;
    });
    seq().Start();
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr,
                                     SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
    // wParam names the parameter that was set, and lParam is 0.
    EXPECT_TRUE(seq().Check("SPI_SETWHEELSCROLLLINES",
                            {{WM_SETTINGCHANGE, sent | wparam | lparam, SPI_SETWHEELSCROLLLINES, 0, "top"}}));
    EXPECT_EQ(lines, WHEEL_PAGESCROLL) << "the new value is in force when the window hears of it";
    EXPECT_EQ(seq().Count(WM_SETTINGCHANGE, child), 0);
    seq().SetHandler(top, nullptr);
}

} // namespace
