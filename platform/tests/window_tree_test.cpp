// The window tree and its data: classes, window words and properties, text, parents, owners, z-order,
// coordinates, hit testing of the frame, scroll-bar state, and the caret.

#include "support/MessageSequence.h"
#include "support/WindowFixture.h"

#include <platform/sysmetrics.h>
#include <platform/system.h>

#include <vector>

using namespace msgseq;
using namespace platform::testing;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class WindowTreeTest : public WindowTest
{
};

TEST_F(WindowTreeTest, ClassesAreFoundByNameOrAtomAndKeepTheirData)
{
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &MessageSequence::RecordingProc;
    // Room for two words: with 8-byte LONG_PTRs, offsets 0 and 8 are valid and 16 is the first one
    // past the end.
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.lpszClassName = L"TreeTestClass";
    ATOM atom = RegisterClassEx(&wc);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(RegisterClassEx(&wc), 0) << "a second registration fails";
    WNDCLASS got{};
    ASSERT_TRUE(GetClassInfo(nullptr, L"treetestclass", &got)) << "names ignore case";
    EXPECT_EQ(got.style, wc.style);
    // MAKEINTATOM passes the atom in place of the name pointer, so this window is created without
    // the class name.
    HWND w =
        CreateWindowEx(0, MAKEINTATOM(atom), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    // The window was not made by a fixture helper, so it is entered in the fixture's list by hand.
    m_windows.push_back(w);
    wchar_t name[32];
    // The count leaves out the terminator: TreeTestClass has 13 characters.
    EXPECT_EQ(GetClassName(w, name, 32), 13);
    EXPECT_STREQ(name, L"TreeTestClass");
    EXPECT_FALSE(UnregisterClass(L"TreeTestClass", nullptr)) << "the class still has a window";
    // Extra bytes and the words of the window.
    EXPECT_EQ(SetWindowLongPtr(w, sizeof(LONG_PTR), 1234), 0);
    EXPECT_EQ(GetWindowLongPtr(w, sizeof(LONG_PTR)), 1234);
    // 0 is also a valid content of a word, so only the last error tells a failed read from a
    // stored zero; it is cleared first to rule out an older error.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtr(w, 2 * sizeof(LONG_PTR)), 0);
    EXPECT_EQ(GetLastError(), 1413u) << "past the extra bytes";
    SetWindowLongPtr(w, GWLP_USERDATA, 99);
    EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 99);
    SetWindowLongPtr(w, GWLP_ID, 5);
    EXPECT_EQ(GetWindowLongPtr(w, GWLP_ID), 5);
    EXPECT_EQ(
        CreateWindowEx(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), 1407u);
}

TEST_F(WindowTreeTest, StyleChangesAreAnnounced)
{
    HWND top = MakeTopLevel("top", WS_POPUP);
    seq().Start();
    SetWindowLongPtr(top, GWL_STYLE, WS_POPUP | WS_BORDER);
    // Both messages carry GWL_STYLE in wParam; it is negative, hence the cast. lParam points to a
    // structure whose address the test cannot know, so it is not compared.
    EXPECT_TRUE(seq().Check("SetWindowLongPtr GWL_STYLE",
                            {{WM_STYLECHANGING, sent | wparam, static_cast<WPARAM>(GWL_STYLE)},
                             {WM_STYLECHANGED, sent | wparam, static_cast<WPARAM>(GWL_STYLE)}}));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtr(top, GWL_STYLE)) & WS_BORDER,
              static_cast<DWORD>(WS_BORDER));
}

TEST_F(WindowTreeTest, PropertiesAndText)
{
    HWND top = MakeTopLevel("top");
    int value = 0;
    EXPECT_TRUE(SetProp(top, L"Data", &value));
    EXPECT_EQ(GetProp(top, L"Data"), &value);
    EXPECT_EQ(RemoveProp(top, L"Data"), &value);
    EXPECT_EQ(GetProp(top, L"Data"), nullptr);
    seq().Start();
    EXPECT_TRUE(SetWindowText(top, L"Quiltra"));
    EXPECT_EQ(GetWindowTextLength(top), 7);
    wchar_t buffer[5];
    // A buffer of 5 holds 4 characters and the terminator, so the text is cut to "Quil" and 4 is
    // returned. WM_GETTEXT still carries the full size, 5, in wParam.
    EXPECT_EQ(GetWindowText(top, buffer, 5), 4);
    EXPECT_STREQ(buffer, L"Quil");
    EXPECT_TRUE(
        seq().Check("window text", {{WM_SETTEXT}, {WM_GETTEXTLENGTH}, {WM_GETTEXT, sent | wparam, 5}}));
}

TEST_F(WindowTreeTest, ParentsChildrenAndZOrder)
{
    HWND top = MakeTopLevel("top");
    HWND a = MakeChild("a", top, {0, 0, 10, 10}, WS_CHILD, 1);
    HWND b = MakeChild("b", top, {0, 0, 10, 10}, WS_CHILD, 2);
    HWND c = MakeChild("c", b, {0, 0, 5, 5}, WS_CHILD, 3);
    // New children go to the bottom of the z-order, so a, made first, is the top child and b
    // follows it.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);
    EXPECT_EQ(GetDlgItem(top, 2), b);
    EXPECT_EQ(GetDlgItem(top, 3), nullptr) << "only direct children";
    EXPECT_TRUE(IsChild(top, c));
    EXPECT_FALSE(IsChild(a, c));
    EXPECT_EQ(GetAncestor(c, GA_ROOT), top);
    // For a top-level window without an owner the two calls differ: GA_PARENT gives the desktop,
    // GetParent gives null.
    EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetParent(top), nullptr);
    std::vector<HWND> all;
    // The enumeration goes below the direct children: c is listed although its parent is b, not
    // top.
    EnumChildWindows(
        top,
        [](HWND h, LPARAM l) {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    EXPECT_EQ(all, (std::vector<HWND>{a, b, c}));
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);
    // The second argument is the window to be placed behind, so b goes below a and a is the top
    // child again.
    SetWindowPos(b, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    // SetParent returns the old parent. Moving c to a leaves b without children.
    EXPECT_EQ(SetParent(c, a), b);
    EXPECT_EQ(GetParent(c), a);
    EXPECT_EQ(GetWindow(b, GW_CHILD), nullptr);
    EXPECT_FALSE(IsWindowVisible(a)) << "hidden children of a hidden window";
    ShowWindow(top, SW_SHOW);
    ShowWindow(a, SW_SHOW);
    // top and a are shown by now, but c is still hidden itself; a window counts as visible only
    // when it and its ancestors are all shown.
    EXPECT_FALSE(IsWindowVisible(c));
    ShowWindow(c, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(c));
    ShowWindow(top, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(c)) << "an ancestor hidden hides the child";
}

TEST_F(WindowTreeTest, CoordinatesBetweenWindowsAndTheScreen)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, {100, 50, 300, 250});
    HWND child = MakeChild("child", top, {10, 20, 60, 70}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    RECT r;
    // The child's position counts from top's client area, which starts inside the 1-pixel border:
    // 100 + 1 + 10 = 111 across and 50 + 1 + 20 = 71 down.
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 100 + 1 + 10);
    EXPECT_EQ(r.top, 50 + 1 + 20);
    POINT p{0, 0};
    // The child's own border adds one more pixel: its client origin is at 112, 72 on the screen.
    // Taking off top's client origin of 101, 51 then gives 11, 21.
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 100 + 1 + 10 + 1);
    EXPECT_EQ(p.y, 50 + 1 + 20 + 1);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 21);
    POINT pts[2] = {{0, 0}, {5, 5}};
    // The result packs the shift, across in the low word and down in the high word. Here it is 11,
    // 21, so the point 5, 5 becomes 16, 26. The words are signed, hence the casts to short.
    int shift = MapWindowPoints(child, top, pts, 2);
    EXPECT_EQ(pts[1].x, 16);
    EXPECT_EQ(static_cast<short>(LOWORD(shift)), 11);
    EXPECT_EQ(static_cast<short>(HIWORD(shift)), 21);
    POINT inChild{100 + 1 + 30, 50 + 1 + 40};
    EXPECT_EQ(WindowFromPoint(inChild), child);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{30, 40}), child);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{150, 150}), top);
    // WindowFromPoint passes over a disabled window by itself, while the search among children
    // does so only with CWP_SKIPDISABLED.
    EnableWindow(child, FALSE);
    EXPECT_EQ(WindowFromPoint(inChild), top) << "disabled windows are skipped";
    EXPECT_EQ(ChildWindowFromPointEx(top, POINT{30, 40}, CWP_SKIPDISABLED), top);
}

TEST_F(WindowTreeTest, HitTestingOfTheFrame)
{
    HWND top = MakeTopLevel("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_HSCROLL, 0, {0, 0, 300, 200});
    int frame = GetSystemMetrics(SM_CXFRAME);
    int caption = GetSystemMetrics(SM_CYCAPTION);
    struct Case
    {
        POINT screen;
        LRESULT hit;
    } cases[] = {
        {{150, 1}, HTTOP},
        {{1, 100}, HTLEFT},
        {{298, 100}, HTRIGHT},
        {{1, 1}, HTTOPLEFT},
        {{298, 198}, HTBOTTOMRIGHT},
        {{150, frame + caption / 2}, HTCAPTION},
        {{300 - frame - 5, frame + caption / 2}, HTCLOSE},
        {{frame + 3, frame + caption / 2}, HTSYSMENU},
        {{150, 100}, HTCLIENT},
        {{150, 200 - frame - 3}, HTHSCROLL},
        {{400, 100}, HTNOWHERE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessage(top, WM_NCHITTEST, 0, MAKELPARAM(c.screen.x, c.screen.y)), c.hit)
            << "at " << c.screen.x << "," << c.screen.y;
    // The client rectangle starts at 0, 0 and grows outwards, so left and top become negative.
    // WS_CAPTION without a sizing border takes the dialog frame's width; the client edge adds its
    // own, and the caption adds to the top only.
    RECT client{0, 0, 100, 50};
    AdjustWindowRectEx(&client, WS_CAPTION | WS_BORDER, FALSE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(client.left, -GetSystemMetrics(SM_CXDLGFRAME) - GetSystemMetrics(SM_CXEDGE));
    EXPECT_EQ(client.top, -GetSystemMetrics(SM_CYDLGFRAME) - GetSystemMetrics(SM_CXEDGE) - caption);
}

TEST_F(WindowTreeTest, ScrollBarStateIsClampedAndShowsTheBar)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 200, 100});
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 500, 0};
    // The last position is nMax - nPage + 1 = 99 - 20 + 1 = 80, so the 500 asked for becomes 80,
    // and that is what the call returns.
    EXPECT_EQ(SetScrollInfo(top, SB_HORZ, &si, TRUE), 80) << "the position stops a page before the end";
    EXPECT_TRUE(GetWindowLongPtr(top, GWL_STYLE) & WS_HSCROLL) << "a scrollable range shows the bar";
    SCROLLINFO got{sizeof got, SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(top, SB_HORZ, &got));
    EXPECT_EQ(got.nMax, 99);
    EXPECT_EQ(got.nPage, 20u);
    EXPECT_EQ(got.nPos, 80);
    // Unlike SetScrollInfo, which returns the new position, SetScrollPos returns the one before,
    // still 80.
    EXPECT_EQ(SetScrollPos(top, SB_HORZ, 10, FALSE), 80);
    EXPECT_EQ(GetScrollPos(top, SB_HORZ), 10);
    SetScrollRange(top, SB_HORZ, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLongPtr(top, GWL_STYLE) & WS_HSCROLL) << "an empty range hides it";
    // Starting at -1 shows that the zeros below were written by the call.
    int lo = -1, hi = -1;
    GetScrollRange(top, SB_HORZ, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
}

TEST_F(WindowTreeTest, ANewRangeClampsThePageAgainAndAnInvertedOneBecomesEmpty)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 200, 100});
    // Uses EXPECT_TRUE because ASSERT_TRUE returns without a value, which a lambda returning a
    // SCROLLINFO does not allow.
    auto state = [top] {
        SCROLLINFO got{sizeof got, SIF_ALL};
        EXPECT_TRUE(GetScrollInfo(top, SB_VERT, &got));
        return got;
    };
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 50, 30, 0};
    SetScrollInfo(top, SB_VERT, &si, TRUE);
    // Only the range changes: the page is no larger than the new range.
    SCROLLINFO range{sizeof range, SIF_RANGE, 0, 20, 0, 0, 0};
    // The range 0 to 20 has 21 positions, so the page of 50 is cut to 21. The last position is
    // then 20 - 21 + 1 = 0, and the old 30 becomes 0.
    EXPECT_EQ(SetScrollInfo(top, SB_VERT, &range, TRUE), 0);
    SCROLLINFO got = state();
    EXPECT_EQ(got.nMin, 0);
    EXPECT_EQ(got.nMax, 20);
    EXPECT_EQ(got.nPage, 21u);
    EXPECT_EQ(got.nPos, 0);
    EXPECT_FALSE(GetWindowLongPtr(top, GWL_STYLE) & WS_VSCROLL) << "a page as large as the range";
    // A minimum above the maximum is no range at all.
    si = SCROLLINFO{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 40, 0};
    // Sets up a valid bar again, so the page of 1 and position of 0 below come from the inverted
    // range and not from the step before.
    SetScrollInfo(top, SB_VERT, &si, TRUE);
    // 30 to 10 is stored as 0 to 0, which has a single position: the page of 10 is cut to 1 and
    // the position of 40 to 0.
    range = SCROLLINFO{sizeof range, SIF_RANGE, 30, 10, 0, 0, 0};
    EXPECT_EQ(SetScrollInfo(top, SB_VERT, &range, TRUE), 0);
    got = state();
    EXPECT_EQ(got.nMin, 0);
    EXPECT_EQ(got.nMax, 0);
    EXPECT_EQ(got.nPage, 1u);
    EXPECT_EQ(got.nPos, 0);
    // SetScrollRange takes the same way.
    si = SCROLLINFO{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 40, 0};
    SetScrollInfo(top, SB_VERT, &si, TRUE);
    SetScrollRange(top, SB_VERT, 50, 5, TRUE);
    got = state();
    EXPECT_EQ(got.nMin, 0);
    EXPECT_EQ(got.nMax, 0);
    EXPECT_EQ(got.nPos, 0);
}

TEST_F(WindowTreeTest, TheCaretBlinksByInvertingAndHidesForPainting)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 100, 100});
    PumpUntilIdle();
    // The bare background is read before there is a caret; the later reads compare the same pixel,
    // the top left one of a caret placed at 10, 10.
    COLORREF background = ReadClientPixel(top, 10, 10);
    ASSERT_TRUE(CreateCaret(top, nullptr, 2, 12));
    SetCaretPos(10, 10);
    EXPECT_EQ(ReadClientPixel(top, 10, 10), background) << "a new caret is hidden";
    ShowCaret(top);
    EXPECT_NE(ReadClientPixel(top, 10, 10), background);
    POINT p;
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 10);
    // Blinking: within two blink times the caret is seen both on and off.
    SetCaretBlinkTime(20);
    HideCaret(top);
    ShowCaret(top);
    bool on = false, off = false;
    DWORD start = GetTickCount();
    // Allows up to 200 ms, ten blink times of 20 ms, and stops as soon as both states were seen.
    // Pumping 5 ms at a time gives several reads within each blink time.
    while (GetTickCount() - start < 200 && !(on && off)) {
        PumpFor(5);
        (ReadClientPixel(top, 10, 10) == background ? off : on) = true;
    }
    EXPECT_TRUE(on);
    EXPECT_TRUE(off);
    // The loop may end in either state, so the caret is hidden before the pixel is compared with
    // the background.
    HideCaret(top);
    EXPECT_EQ(ReadClientPixel(top, 10, 10), background);
    DestroyCaret();
    // The blink time does not belong to the caret and outlives it, so it is set again for later
    // tests.
    SetCaretBlinkTime(530);
}

} // namespace

TEST(WindowExitTest, AProgramThatEndsWithWindowsOpenEndsCleanly)
{
    // The threadsafe style runs the test program afresh for the child instead of going on from a
    // fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The status tells the outcomes apart: 3 when the window existed at exit, 4 when it could not
    // be created. The empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            HWND top = CreateWindowEx(0, L"BUTTON", L"left open", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                      nullptr, nullptr, nullptr, nullptr);
            std::exit(top ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}

// Run on its own by the test below: leaves a shown top-level window and a child open, and the test
// program returns from main with them.
TEST(WindowExitTest, LeavesWindowsOpenForTheProgramsEnd)
{
    // An ordinary run of the whole program skips this test, so no windows are left open among the
    // others.
    if (!std::getenv("QUILTRA_LEAVE_WINDOWS_OPEN"))
        GTEST_SKIP() << "only run by AProgramThatReturnsFromMainWithWindowsOpenEndsWithStatusZero";
    HWND top = CreateWindowEx(0, L"BUTTON", L"left open", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    HWND child = CreateWindowEx(0, L"EDIT", L"text", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    UpdateWindow(top);
    MSG msg;
    // PeekMessage returns at once when the queue is empty, so the loop ends; GetMessage would wait
    // for more.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

TEST(WindowExitTest, AProgramThatReturnsFromMainWithWindowsOpenEndsWithStatusZero)
{
    char self[4096] = {};
    // readlink writes no terminator. The array is zeroed and one byte is held back, so self ends
    // in a zero.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    // The variables are set for the child only. Without the first one the chosen test would skip
    // itself and still end with status 0.
    const std::string command = std::string("QUILTRA_LEAVE_WINDOWS_OPEN=1 QT_QPA_PLATFORM=offscreen ") + self +
                                " --gtest_filter=WindowExitTest.LeavesWindowsOpenForTheProgramsEnd >/dev/null 2>&1";
    // system returns a wait status, so WIFEXITED has to hold before WEXITSTATUS means anything.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
