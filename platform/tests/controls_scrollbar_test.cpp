// Scroll bar controls: their state through the SBM_ messages and the SB_CTL calls, and the scroll
// messages to the parent from clicks, the held button (repeated by timer), thumb dragging and keys.

#include "controls_fixture.h"

using namespace platform::testing;

namespace {

// Scroll holds a request code and the position that came with it. The position is 0 for line, page
// and end requests and carries a value for the thumb requests.
class ScrollBarTest : public ControlTest
{
protected:
    using Scroll = std::pair<int, int>;
};

TEST_F(ScrollBarTest, StateThroughMessagesAndTheControlCalls)
{
    HWND sb = Make(WC_SCROLLBAR, L"", SBS_HORZ, {10, 10, 210, 27});
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 0);
    int lo = -1, hi = -1;
    GetScrollRange(sb, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100) << "a new scroll bar control ranges over 0 to 100";
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 50, 10, 60, 0};
    // The highest position is maximum - page + 1, here 50 - 10 + 1 = 41, so the requested 60 is
    // cut to 41.
    EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &si, TRUE), 41) << "the position stops where the page ends";
    // The result is the position before the change, 41, not the new one.
    EXPECT_EQ(SendMessage(sb, SBM_SETPOS, 5, TRUE), 41);
    EXPECT_EQ(SendMessage(sb, SBM_GETPOS, 0, 0), 5);
    SCROLLINFO got{};
    got.cbSize = sizeof(got);
    got.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(sb, SB_CTL, &got));
    EXPECT_EQ(got.nMax, 50);
    EXPECT_EQ(got.nPage, 10u);
    EXPECT_EQ(got.nPos, 5);
    EXPECT_TRUE(SendMessage(sb, SBM_ENABLE_ARROWS, ESB_DISABLE_LEFT, 0));
    EXPECT_FALSE(SendMessage(sb, SBM_ENABLE_ARROWS, ESB_DISABLE_LEFT, 0)) << "nothing changed";
    EXPECT_EQ(SendMessage(sb, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(ScrollBarTest, ANewRangeClampsThePageAgainAndAnInvertedOneBecomesEmpty)
{
    HWND sb = Make(WC_SCROLLBAR, L"", SBS_VERT, {10, 10, 27, 210});
    // Reads the complete state back through the message, so the checks do not rest on what the
    // setting calls return.
    auto state = [sb] {
        SCROLLINFO got{sizeof got, SIF_ALL};
        EXPECT_TRUE(SendMessage(sb, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&got)));
        return got;
    };
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 50, 30, 0};
    SendMessage(sb, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
    // The mask names just the range, so page and position are kept from before and have to be
    // fitted to the new range.
    SCROLLINFO range{sizeof range, SIF_RANGE, 0, 20, 0, 0, 0};
    EXPECT_EQ(SendMessage(sb, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
    SCROLLINFO got = state();
    EXPECT_EQ(got.nMax, 20);
    // A page can be no larger than the range: 20 - 0 + 1 = 21. That leaves 20 - 21 + 1 = 0 as the
    // one possible position.
    EXPECT_EQ(got.nPage, 21u);
    EXPECT_EQ(got.nPos, 0);
    // Page and position are set to other values first, so that the inverted range has something to
    // reset.
    si = SCROLLINFO{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 40, 0};
    SendMessage(sb, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
    // The minimum 30 lies above the maximum 10. The range collapses to 0 to 0, the page to 1 and
    // the position to 0.
    range = SCROLLINFO{sizeof range, SIF_RANGE, 30, 10, 0, 0, 0};
    EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &range, TRUE), 0);
    got = state();
    EXPECT_EQ(got.nMin, 0);
    EXPECT_EQ(got.nMax, 0);
    EXPECT_EQ(got.nPage, 1u);
    EXPECT_EQ(got.nPos, 0);
}

TEST_F(ScrollBarTest, ArrowsAndTrackSendLinesAndPagesThenEndScroll)
{
    HWND sb = Make(WC_SCROLLBAR, L"", SBS_VERT, {10, 10, 27, 210});
    // With a page of 20 the position can reach 81, so 50 puts the thumb a little past the middle,
    // between the two track clicks at y 30 and y 180.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 50, 0};
    SetScrollInfo(sb, SB_CTL, &si, TRUE);
    Paint();
    Listen();
    MouseClick(sb, 8, 3);   // up arrow
    MouseClick(sb, 8, 196); // down arrow
    PumpUntilIdle();
    MouseClick(sb, 8, 30);  // track above the thumb
    MouseClick(sb, 8, 180); // track below it
    PumpUntilIdle();
    EXPECT_EQ(Scrolls(), (std::vector<Scroll>{{SB_LINEUP, 0},
                                              {SB_ENDSCROLL, 0},
                                              {SB_LINEDOWN, 0},
                                              {SB_ENDSCROLL, 0},
                                              {SB_PAGEUP, 0},
                                              {SB_ENDSCROLL, 0},
                                              {SB_PAGEDOWN, 0},
                                              {SB_ENDSCROLL, 0}}));
    for (const auto& r : seq().Messages()) {
        if (r.message == WM_VSCROLL) {
            // A control passes its own handle along, by which a parent can tell its scroll bars
            // apart; a window's standard bars pass null.
            EXPECT_EQ(reinterpret_cast<HWND>(r.lParam), sb);
        }
    }
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 50) << "the parent moves the bar, not the bar itself";
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsByTimer)
{
    HWND sb = Make(WC_SCROLLBAR, L"", SBS_HORZ, {10, 10, 210, 27});
    Paint();
    Listen();
    MouseDown(sb, 3, 8);
    PumpUntilIdle();
    // Long enough for the first delay and several repeats after it.
    PumpFor(700);
    MouseUp(sb, 3, 8);
    PumpUntilIdle();
    std::vector<Scroll> got = Scrolls();
    // Three line requests and the end request are the least that proves repeating. It also makes
    // sure that back() below has an element.
    ASSERT_GE(got.size(), 4u);
    for (size_t i = 0; i + 1 < got.size(); ++i)
        EXPECT_EQ(got[i].first, SB_LINELEFT);
    EXPECT_EQ(got.back().first, SB_ENDSCROLL);
    // The bar captures the mouse while the button is held and must let go of it on release.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition)
{
    HWND sb = Make(WC_SCROLLBAR, L"", SBS_HORZ, {10, 10, 227, 27}); // 217 wide: 17 arrows, 183 track
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(sb, SB_CTL, &si, TRUE);
    Paint();
    Listen();
    int arrow = GetSystemMetrics(SM_CYHSCROLL);
    MouseDown(sb, arrow + 3, 8); // on the thumb at the start of the track
    PumpUntilIdle();
    // The thumb covers about a tenth of the track, some 18 of 183 pixels, and can travel about
    // 165. Moving from x 20 to 108 is 88 of them, so the position is near 88 * 90 / 165 = 48,
    // within 6 of the 45 checked below.
    MouseMove(sb, 217 / 2, 8, MK_LBUTTON);
    PumpUntilIdle();
    SCROLLINFO track{};
    track.cbSize = sizeof(track);
    track.fMask = SIF_TRACKPOS;
    // The tracking position is read while the button is still down and before the next move
    // changes it.
    GetScrollInfo(sb, SB_CTL, &track);
    MouseMove(sb, 400, 8, MK_LBUTTON); // far beyond the end: the last position
    PumpUntilIdle();
    MouseUp(sb, 400, 8);
    PumpUntilIdle();
    std::vector<Scroll> got = Scrolls();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].first, SB_THUMBTRACK);
    EXPECT_NEAR(got[0].second, 45, 6);
    EXPECT_EQ(track.nTrackPos, got[0].second);
    // The last position is 99 - 10 + 1 = 90. Releasing the button reports it once more as
    // SB_THUMBPOSITION, then the scroll ends.
    EXPECT_EQ(got[1], Scroll(SB_THUMBTRACK, 90));
    EXPECT_EQ(got[2], Scroll(SB_THUMBPOSITION, 90));
    EXPECT_EQ(got[3].first, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, KeysScrollWhenFocused)
{
    HWND sb = Make(WC_SCROLLBAR, L"", SBS_VERT | WS_TABSTOP, {10, 10, 27, 210});
    // Key presses go to the window with the focus, so the bar must have it first.
    SetFocus(sb);
    Listen();
    KeyPress(VK_DOWN);
    KeyPress(VK_NEXT);
    KeyPress(VK_HOME);
    PumpUntilIdle();
    // Each key sends its own request followed by SB_ENDSCROLL, just as a click does.
    EXPECT_EQ(Scrolls(), (std::vector<Scroll>{{SB_LINEDOWN, 0},
                                              {SB_ENDSCROLL, 0},
                                              {SB_PAGEDOWN, 0},
                                              {SB_ENDSCROLL, 0},
                                              {SB_TOP, 0},
                                              {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarTest, TheThumbIsDrawnWhereThePositionIs)
{
    HWND sb = Make(WC_SCROLLBAR, L"", SBS_HORZ, {10, 10, 210, 27});
    // A page of 5 in a range of ten makes the thumb half the track. With arrows of 17 pixels the
    // track runs from 17 to 183, and the thumb covers 17 to 100 at position 0.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 9, 5, 0, 0};
    SetScrollInfo(sb, SB_CTL, &si, TRUE);
    Paint();
    int arrow = GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(ReadClientPixel(sb, arrow + 40, 8), GetSysColor(COLOR_BTNFACE)) << "thumb at the start";
    EXPECT_EQ(ReadClientPixel(sb, 200 - arrow - 20, 8), GetSysColor(COLOR_SCROLLBAR)) << "track at the end";
    // 9 - 5 + 1 = 5 is the last position, so the thumb now covers the other half and the two
    // sampled colours swap.
    SetScrollPos(sb, SB_CTL, 5, TRUE);
    Paint();
    EXPECT_EQ(ReadClientPixel(sb, arrow + 40, 8), GetSysColor(COLOR_SCROLLBAR));
    EXPECT_EQ(ReadClientPixel(sb, 200 - arrow - 20, 8), GetSysColor(COLOR_BTNFACE));
}

} // namespace
