// Input injected at window coordinates through the surface: the window under the mouse or the capture
// window, hit testing, activation by click, double clicks by class style, the wheel, tracking, keys
// and characters to the focus window, window scroll bars.

#include "support/MessageSequence.h"
#include "support/WindowFixture.h"

#include <platform/accelerators.h>
#include <platform/menus.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>

#include <functional>
#include <vector>

using namespace msgseq;
using namespace platform::testing;

namespace {

// Injects mouse and keyboard input and checks which windows get which messages, in what order and
// with what key state. A test usually builds its windows, pumps until idle to be rid of the
// creation messages, starts the recorder, injects in client coordinates, pumps again and compares.
// SetUp hides three messages that accompany mouse input, and tests about those lift the filter
// themselves. Drags that run a modal loop hand their later steps to Script before the press,
// because the loop has to be fed while it is running.
class WindowInputTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Mouse input brings these queries along; with them hidden, the expected lists hold only
        // the messages a test is about.
        seq().Ignore({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE});
    }
    void TearDown() override
    {
        seq().Unignore({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE});
        WindowTest::TearDown();
    }
};

TEST_F(WindowInputTest, MouseMessagesGoToTheWindowUnderTheMouseOrToTheCapture)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 200, 100});
    HWND a = MakeChild("a", top, {10, 10, 60, 60});
    HWND b = MakeChild("b", top, {100, 10, 150, 60});
    PumpUntilIdle();
    seq().Start();
    MouseMove(a, 5, 6);
    MouseDown(a, 5, 6);
    MouseUp(a, 5, 6);
    PumpUntilIdle();
    // The parent is told before the child gets its press, and in its own coordinates: a starts at
    // (10,10) in top, so (5,6) in a becomes (15,16).
    EXPECT_TRUE(seq().Check(
        "click on a", {{WM_MOUSEMOVE, posted | lparam, 0, MAKELPARAM(5, 6), "a"},
                       {WM_PARENTNOTIFY, sent | wparam | lparam, WM_LBUTTONDOWN, MAKELPARAM(15, 16), "top"},
                       {WM_LBUTTONDOWN, posted | wparam | lparam, MK_LBUTTON, MAKELPARAM(5, 6), "a"},
                       {WM_LBUTTONUP, posted | lparam, 0, MAKELPARAM(5, 6), "a"}}));
    // Start is not called again, yet the next list holds only the captured messages: the Check
    // above has used up what was recorded before.
    SetCapture(a);
    MouseMove(b, 1, 2);
    MouseUp(b, 1, 2);
    PumpUntilIdle();
    // b's (1,2) is at (91,2) in a's client coordinates.
    EXPECT_TRUE(seq().Check("moving over b with a capturing",
                            {{WM_MOUSEMOVE, posted | lparam, 0, MAKELPARAM(91, 2), "a"},
                             {WM_LBUTTONUP, posted | lparam, 0, MAKELPARAM(91, 2), "a"}}));
    ReleaseCapture();
    // A fresh start drops whatever the release of the capture itself recorded, leaving only the
    // move to compare.
    seq().Start();
    MouseMove(b, 1, 2);
    PumpUntilIdle();
    EXPECT_TRUE(seq().Check("after release", {{WM_MOUSEMOVE, posted, 0, 0, "b"}}));
}

TEST_F(WindowInputTest, HitTestAndCursorComeBeforeTheMouseMessage)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 100, 100});
    PumpUntilIdle();
    seq().Unignore({WM_NCHITTEST, WM_SETCURSOR});
    seq().Start();
    MouseMove(top, 10, 10);
    PumpUntilIdle();
    // WM_SETCURSOR carries the window under the mouse in wParam, and in lParam the hit code in the
    // low word with the mouse message in the high word. Both queries are sent while the move is
    // being taken, so they precede it.
    EXPECT_TRUE(
        seq().Check("mouse move", {{WM_NCHITTEST, sent},
                                   {WM_SETCURSOR, sent | wparam | lparam, reinterpret_cast<WPARAM>(top),
                                    MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)},
                                   {WM_MOUSEMOVE, posted}}));
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW)) << "the class cursor";
    // The popup has no frame and stands at the screen's origin, so client (10,10) is also screen
    // (10,10).
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 10);
    EXPECT_EQ(WindowFromPoint(p), top);
}

TEST_F(WindowInputTest, AClickActivatesAnInactiveWindow)
{
    HWND first = MakeTopLevel("first", WS_POPUP | WS_VISIBLE, 0, {0, 0, 100, 100});
    HWND second = MakeTopLevel("second", WS_POPUP | WS_VISIBLE, 0, {200, 0, 300, 100});
    HWND child = MakeChild("child", first, {10, 10, 50, 50});
    PumpUntilIdle();
    // The window made last holds the activation, so the click below really lands in an inactive
    // one.
    ASSERT_EQ(GetActiveWindow(), second);
    seq().Unignore({WM_MOUSEACTIVATE});
    seq().Ignore({WM_NCACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS});
    seq().Start();
    MouseDown(child, 1, 1);
    MouseUp(child, 1, 1);
    PumpUntilIdle();
    // The child is asked first; its default processing passes the question up to first, which is
    // why that entry is marked defwinproc. The activation then completes, with WA_CLICKACTIVE
    // telling it from one made by code, before the parent's notice and the press arrive.
    EXPECT_TRUE(
        seq().Check("click into an inactive window",
                    {{WM_MOUSEACTIVATE, sent | lparam, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN), "child"},
                     {WM_MOUSEACTIVATE, sent | defwinproc, 0, 0, "first"},
                     {WM_ACTIVATE, sent | wparam, WA_INACTIVE, 0, "second"},
                     {WM_ACTIVATE, sent | wparam, WA_CLICKACTIVE, 0, "first"},
                     {WM_PARENTNOTIFY, sent | wparam, WM_LBUTTONDOWN, 0, "first"},
                     {WM_LBUTTONDOWN, posted, 0, 0, "child"},
                     {WM_LBUTTONUP, posted, 0, 0, "child"}}));
    EXPECT_EQ(GetActiveWindow(), first);
    seq().Unignore({WM_NCACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS});
    // MA_NOACTIVATEANDEAT keeps the activation and eats the click.
    seq().SetHandler(second, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_MOUSEACTIVATE)
            return MA_NOACTIVATEANDEAT;
        // An empty result leaves the message to the normal processing; only the activation query
        // is answered here.
        return std::nullopt;
    });
    seq().Start();
    MouseDown(second, 5, 5);
    MouseUp(second, 5, 5);
    PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), first);
    // Only the press is eaten. The release is a message of its own and still arrives.
    EXPECT_EQ(seq().Count(WM_LBUTTONDOWN), 0);
    EXPECT_EQ(seq().Count(WM_LBUTTONUP), 1);
}

TEST_F(WindowInputTest, DoubleClicksOnlyForClassesThatAskForThem)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 100, 100});
    PumpUntilIdle();
    seq().Start();
    MouseClick(top, 10, 10);
    // One pixel off the first click: a double click allows a small distance, so this press still
    // counts as the second one.
    MouseClick(top, 11, 10);
    PumpUntilIdle();
    EXPECT_TRUE(seq().Check("double click, CS_DBLCLKS", {{WM_LBUTTONDOWN, posted},
                                                         {WM_LBUTTONUP, posted},
                                                         {WM_LBUTTONDBLCLK, posted},
                                                         {WM_LBUTTONUP, posted}}));
    // The style stays zero, so CS_DBLCLKS is absent. The procedure is the recorder's, so that the
    // counts below include this window.
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &MessageSequence::RecordingProc;
    wc.lpszClassName = L"NoDoubleClicks";
    RegisterClassEx(&wc);
    HWND plain = CreateWindowEx(0, L"NoDoubleClicks", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
    m_windows.push_back(plain);
    PumpUntilIdle();
    seq().Start();
    MouseClick(plain, 10, 10);
    MouseClick(plain, 10, 10);
    PumpUntilIdle();
    EXPECT_EQ(seq().Count(WM_LBUTTONDBLCLK), 0);
    // Without the style the second press is an ordinary one, even at the very same point.
    EXPECT_EQ(seq().Count(WM_LBUTTONDOWN), 2);
}

TEST_F(WindowInputTest, TheWheelGoesToTheFocusAndUpToItsParents)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 200, 100});
    HWND a = MakeChild("a", top, {10, 10, 60, 60});
    HWND b = MakeChild("b", top, {100, 10, 150, 60});
    SetFocus(a);
    PumpUntilIdle();
    seq().Start();
    // The mouse is over b but the focus is in a, so the two possible receivers differ.
    MouseWheel(b, 5, 5, -WHEEL_DELTA);
    PumpUntilIdle();
    // The delta is the signed high word of wParam: -120 is stored as 0xFF88, hence the cast to
    // WORD. The second entry is a's default processing handing the unused wheel message to its
    // parent.
    EXPECT_TRUE(
        seq().Check("wheel over b with the focus in a",
                    {{WM_MOUSEWHEEL, posted | wparam, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0, "a"},
                     {WM_MOUSEWHEEL, sent | defwinproc, 0, 0, "top"}}));
}

TEST_F(WindowInputTest, KeysGoToTheFocusWindowAndTranslateIntoCharacters)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 200, 100});
    HWND edit = MakeChild("edit", top, {10, 10, 60, 60});
    SetFocus(edit);
    PumpUntilIdle();
    seq().Start();
    KeyPress('A', L"a");
    KeyPress(VK_RETURN, L"\r");
    PumpUntilIdle();
    // Each WM_CHAR comes from translating its key-down and overtakes the key-up that was already
    // queued behind it.
    EXPECT_TRUE(seq().Check("typing a and Return", {{WM_KEYDOWN, posted | wparam, 'A', 0, "edit"},
                                                    {WM_CHAR, posted | wparam, L'a', 0, "edit"},
                                                    {WM_KEYUP, posted | wparam, 'A', 0, "edit"},
                                                    {WM_KEYDOWN, posted | wparam, VK_RETURN, 0, "edit"},
                                                    {WM_CHAR, posted | wparam, L'\r', 0, "edit"},
                                                    {WM_KEYUP, posted | wparam, VK_RETURN, 0, "edit"}}));
    // The live state follows the input as it arrives; GetKeyState the messages as they are taken.
    KeyDown(VK_SHIFT);
    // The high bit, 0x8000, means the key is down. The key-down is still queued here, so the two
    // functions must disagree until the pump.
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    PumpUntilIdle();
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    KeyUp(VK_SHIFT);
    EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    // The mirror case: the release has arrived but has not been taken, so the queue's view still
    // has Shift down.
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    PumpUntilIdle();
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

TEST_F(WindowInputTest, TheKeyStateIsThatOfTheMessageInHand)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 200, 100});
    HWND edit = MakeChild("edit", top, {10, 10, 60, 60});
    SetFocus(edit);
    PumpUntilIdle();
    // A snapshot taken inside the handler: shift and button are the state that goes with the
    // message in hand, asyncShift is the live one.
    struct Seen
    {
        UINT message;
        WPARAM key;
        bool shift;
        bool asyncShift;
        bool button;
    };
    std::vector<Seen> seen;
    // The handler holds a reference to the local vector, so it is removed again once the pump is
    // done.
    seq().SetHandler(edit, [&seen](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP) {
            BYTE keys[256] = {};
            GetKeyboardState(keys);
            // GetKeyboardState marks a pressed key with 0x80 in its byte, GetKeyState with 0x8000;
            // both must tell the same story.
            EXPECT_EQ((keys[VK_SHIFT] & 0x80) != 0, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
            seen.push_back({m, w, (GetKeyState(VK_SHIFT) & 0x8000) != 0,
                            (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0,
                            (GetKeyState(VK_LBUTTON) & 0x8000) != 0});
        }
        return std::nullopt;
    });
    // Shift down, A, Shift up, a click: all queued before the program reads any of them.
    KeyDown(VK_SHIFT);
    KeyPress('A', L"A", MK_SHIFT);
    KeyUp(VK_SHIFT);
    MouseDown(edit, 5, 5);
    MouseUp(edit, 5, 5);
    // Five inputs are queued but none has been taken, so the state is still that of before the
    // Shift press.
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    PumpUntilIdle();
    seq().SetHandler(edit, nullptr);
    // Seven entries: Shift down, A down, the character, A up, Shift up, button down, button up.
    // The indexes below rely on this count.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(seen[0].key, static_cast<WPARAM>(VK_SHIFT));
    EXPECT_TRUE(seen[0].shift);
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(seen[1].key, static_cast<WPARAM>('A'));
    EXPECT_TRUE(seen[1].shift) << "Shift is down while its A is handled";
    EXPECT_FALSE(seen[1].asyncShift) << "though it is up by now";
    EXPECT_EQ(seen[2].message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(seen[2].key, static_cast<WPARAM>(L'A'));
    EXPECT_TRUE(seen[2].shift);
    EXPECT_EQ(seen[3].message, static_cast<UINT>(WM_KEYUP));
    EXPECT_TRUE(seen[3].shift);
    EXPECT_EQ(seen[4].message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(seen[4].key, static_cast<WPARAM>(VK_SHIFT));
    // A key's own release already counts as taken while it is handled, so Shift reads as up here.
    EXPECT_FALSE(seen[4].shift);
    EXPECT_EQ(seen[5].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_TRUE(seen[5].button);
    EXPECT_EQ(seen[6].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_FALSE(seen[6].button);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
}

TEST_F(WindowInputTest, AShortcutQueuedWholeStillFiresItsAccelerator)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 200, 100});
    SetFocus(top);
    PumpUntilIdle();
    // One entry: Ctrl+S as a virtual key gives command 77.
    ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'S', 77}};
    HACCEL table = CreateAcceleratorTable(entries, 1);
    ASSERT_NE(table, nullptr);
    seq().Start();
    KeyDown(VK_CONTROL);
    KeyPress('S', L"\x13", MK_CONTROL);
    KeyUp(VK_CONTROL);
    // A busy program reads them only now, with Control up already.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The accelerator has to be tried before TranslateMessage. A message it takes skips the
        // rest, so no WM_CHAR is made from it. The match needs Control to read as down while S is
        // in hand, although it is up in the live state.
        if (TranslateAccelerator(top, table, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    DestroyAcceleratorTable(table);
    int commands = 0;
    // The command id is the low word of wParam; for accelerators the high word is not zero, so
    // comparing the whole value would miss.
    for (const auto& r : seq().Messages())
        if (r.hwnd == top && r.message == WM_COMMAND && LOWORD(r.wParam) == 77)
            ++commands;
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(seq().Count(WM_CHAR), 0) << "no control character typed";
}

TEST_F(WindowInputTest, TrackMouseEventReportsLeavingOnce)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 200, 100});
    HWND a = MakeChild("a", top, {10, 10, 60, 60});
    PumpUntilIdle();
    // The mouse must be inside a before tracking starts, or it would count as having left at once.
    MouseMove(a, 5, 5);
    PumpUntilIdle();
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, a, 0};
    ASSERT_TRUE(TrackMouseEvent(&t));
    seq().Start();
    MouseMove(a, 6, 6);
    MouseMove(top, 100, 80);
    MouseMove(top, 101, 80);
    PumpUntilIdle();
    // The leave message comes between the last move in a and the first in top. The second move in
    // top brings no other, because tracking ends with its message.
    EXPECT_TRUE(seq().Check("leaving a tracked window", {{WM_MOUSEMOVE, posted, 0, 0, "a"},
                                                         {WM_MOUSELEAVE, posted, 0, 0, "a"},
                                                         {WM_MOUSEMOVE, posted, 0, 0, "top"},
                                                         {WM_MOUSEMOVE, posted, 0, 0, "top"}}));
}

TEST_F(WindowInputTest, ClicksOnTheWindowScrollBarScroll)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, {0, 0, 200, 100});
    // Range 0 to 99, page 10, position 0: there is room to scroll down, so the bottom arrow has
    // something to do.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(top, SB_VERT, &si, TRUE);
    PumpUntilIdle();
    RECT client;
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
    // The bottom arrow, in client coordinates just right of the client area.
    int x = client.right + 2, y = client.bottom - 3;
    POINT screen{x, y};
    ClientToScreen(top, &screen);
    // Makes sure that the chosen point is on the bar before the click relies on it. WM_NCHITTEST
    // takes screen coordinates, hence the conversion.
    EXPECT_EQ(SendMessage(top, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), HTVSCROLL);
    seq().Start();
    MouseDown(top, x, y);
    MouseUp(top, x, y);
    PumpUntilIdle();
    seq().Ignore({WM_CAPTURECHANGED});
    std::vector<Recorded> scrolls;
    for (const auto& r : seq().Messages())
        if (r.message == WM_VSCROLL)
            scrolls.push_back(r);
    // The first must be the line step and the last the end notice. More steps may lie between
    // them, so only a minimum is asked for.
    ASSERT_GE(scrolls.size(), 2u);
    EXPECT_EQ(LOWORD(scrolls.front().wParam), SB_LINEDOWN);
    EXPECT_EQ(LOWORD(scrolls.back().wParam), SB_ENDSCROLL);
    seq().Unignore({WM_CAPTURECHANGED});
    // Hiding the bar gives its room back to the client area.
    ShowScrollBar(top, SB_VERT, FALSE);
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 200);
}

TEST_F(WindowInputTest, MovingTheMouseOverManyWindowsRepaintsNothing)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, {0, 0, 500, 500});
    std::vector<HWND> children;
    for (int i = 0; i < 500; ++i) {
        // A grid of 25 columns and 20 rows at a pitch of 20, with cells of 18 so that gaps of top
        // show between them. Cell 37, for example, is column 12 of row 1 and starts at (240,20).
        int x = (i % 25) * 20, y = (i / 25) * 20;
        children.push_back(MakeChild("cell", top, {x, y, x + 18, y + 18}));
    }
    // The first painting is done here, before the recorder starts, so the zero counts below are
    // about the moves alone.
    PumpUntilIdle();
    seq().Start();
    // x runs from 0 to 497 in 72 steps, while y climbs three times as fast and wraps: x = 168
    // gives 504, so y = 4. The path crosses many cells and gaps.
    for (int x = 0; x < 500; x += 7)
        MouseMove(top, x, (x * 3) % 500);
    PumpUntilIdle();
    EXPECT_EQ(seq().Count(WM_PAINT), 0);
    EXPECT_EQ(seq().Count(WM_NCPAINT), 0);
    EXPECT_EQ(seq().Count(WM_ERASEBKGND), 0);
    // With 72 moves injected, this shows that the zero counts do not come from moves that never
    // arrived.
    EXPECT_GT(seq().Count(WM_MOUSEMOVE), 50);
}

} // namespace

namespace {

// Input given while a modal loop runs: each step fires from a thread timer, in order.
struct Script
{
    // The timer callback captures nothing, as a plain function pointer must, so it reaches the
    // steps through this static vector.
    static std::vector<std::function<void()>>& Steps()
    {
        static std::vector<std::function<void()>> steps;
        return steps;
    }
    static void Run(std::vector<std::function<void()>> steps)
    {
        Steps() = std::move(steps);
        // The timer belongs to the thread and not to a window, so whichever loop is dispatching at
        // the time, modal ones included, runs the next step.
        SetTimer(nullptr, 0, 15, [](HWND, UINT, UINT_PTR id, DWORD) {
            auto& s = Steps();
            // The timer ends itself on the tick after the last step.
            if (s.empty()) {
                KillTimer(nullptr, id);
                return;
            }
            // The step is copied and taken off the list before it runs. If it pumps messages
            // itself, the next tick finds the following step and not the same one again.
            auto step = s.front();
            s.erase(s.begin());
            step();
        });
    }
};

TEST_F(WindowInputTest, DraggingTheCaptionMovesTheWindowAndAnEdgeSizesIt)
{
    HWND top = MakeTopLevel("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {100, 100, 400, 300});
    PumpUntilIdle();
    int frame = GetSystemMetrics(SM_CXFRAME);
    // Halfway along the top edge and five pixels below the frame, which is inside the caption. In
    // client coordinates y becomes negative, as the caption lies above the client area.
    POINT caption{250, 100 + frame + 5};
    ScreenToClient(top, &caption);
    seq().Start();
    // The steps are set up before the press because the move loop may keep control until the
    // release. They refer to locals, so the pump below must outlast them: two steps at 15 ms fit
    // well within 200.
    Script::Run({[&] { MouseMove(top, caption.x + 30, caption.y + 20, MK_LBUTTON); },
                 [&] { MouseUp(top, caption.x + 30, caption.y + 20); }});
    MouseDown(top, caption.x, caption.y);
    PumpFor(200);
    RECT r;
    GetWindowRect(top, &r);
    // The drag of (30,20) takes the corner from (100,100) to (130,120), and the width stays 300.
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(seq().Count(WM_ENTERSIZEMOVE), 1);
    EXPECT_EQ(seq().Count(WM_EXITSIZEMOVE), 1);
    // One move step gives one WM_MOVING; the release adds none.
    EXPECT_EQ(seq().Count(WM_MOVING), 1);
    // The right edge, dragged, makes the window wider.
    POINT edge{r.right - 1, (r.top + r.bottom) / 2};
    ScreenToClient(top, &edge);
    Script::Run({[&] { MouseMove(top, edge.x + 50, edge.y, MK_LBUTTON); },
                 [&] { MouseUp(top, edge.x + 50, edge.y); }});
    MouseDown(top, edge.x, edge.y);
    PumpFor(200);
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 130);
    // Only the right edge follows the mouse: 300 + 50 = 350, with the left side where the first
    // drag put it.
    EXPECT_EQ(r.right - r.left, 350);
}

TEST_F(WindowInputTest, HoverIsReportedOnceTheMouseRests)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 200, 100});
    PumpUntilIdle();
    MouseMove(top, 20, 20);
    PumpUntilIdle();
    TRACKMOUSEEVENT t{sizeof t, TME_HOVER, top, 30};
    ASSERT_TRUE(TrackMouseEvent(&t));
    seq().Start();
    // More than three times the 30 ms hover time, so a second report would show up in the list.
    PumpFor(100);
    EXPECT_TRUE(seq().Check("resting mouse", {{WM_MOUSEHOVER, posted | lparam, 0, MAKELPARAM(20, 20)}}));
    TRACKMOUSEEVENT q{sizeof q, TME_QUERY};
    TrackMouseEvent(&q);
    EXPECT_EQ(q.dwFlags & TME_HOVER, 0u) << "hover tracking ends with its message";
}

TEST_F(WindowInputTest, DraggingTheScrollThumbTracksAndEndsWithItsPosition)
{
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 200, 216});
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0, 0};
    // The window was made without WS_VSCROLL; giving it a range brings the bar up, so the client
    // area is measured only afterwards.
    SetScrollInfo(top, SB_VERT, &si, TRUE);
    PumpUntilIdle();
    RECT client;
    GetClientRect(top, &client);
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    // The thumb starts just below the top arrow; the track is 216 - 2 arrows long.
    int x = client.right + arrow / 2, y = arrow + 3;
    int track = 216 - 2 * arrow;
    seq().Start();
    Script::Run({[&] { MouseMove(top, x, y + track / 4, MK_LBUTTON); },
                 [&] { MouseMove(top, x, y + track / 2, MK_LBUTTON); },
                 [&] { MouseUp(top, x, y + track / 2); }});
    MouseDown(top, x, y);
    PumpFor(250);
    std::vector<WPARAM> codes;
    for (const auto& r : seq().Messages())
        if (r.message == WM_VSCROLL)
            codes.push_back(r.wParam);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(LOWORD(codes[0]), SB_THUMBTRACK);
    // The last two notices are the final position and then the end. The number of tracking notices
    // before them is left open.
    EXPECT_EQ(LOWORD(codes[codes.size() - 2]), SB_THUMBPOSITION);
    EXPECT_EQ(LOWORD(codes.back()), SB_ENDSCROLL);
    int position = HIWORD(codes[codes.size() - 2]);
    // Half the track is half the range the thumb can cover (0..80).
    EXPECT_NEAR(position, 50, 6);
    EXPECT_EQ(GetScrollPos(top, SB_VERT), 0) << "the window sets the position itself";
}

} // namespace

TEST_F(WindowInputTest, AKeyThatComesWithCtrlHeldBringsCtrlsPressFirst)
{
    // The window never saw Ctrl go down (it was pressed while another window had the keyboard).
    HWND top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {0, 0, 200, 100});
    SetFocus(top);
    PumpUntilIdle();
    // Each key-down with whether Ctrl read as down while it was handled.
    std::vector<std::pair<WPARAM, bool>> downs;
    seq().SetHandler(top, [&downs](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KEYDOWN)
            downs.emplace_back(w, (GetKeyState(VK_CONTROL) & 0x8000) != 0);
        return std::nullopt;
    });
    // Only S is injected, with Ctrl given as a modifier; the Ctrl press expected below has to be
    // supplied by the window layer.
    KeyPress('S', L"", MK_CONTROL);
    // The next key without Ctrl lets it go first.
    KeyPress('T', L"t");
    PumpUntilIdle();
    seq().SetHandler(top, nullptr);
    // Ctrl's own press comes first and already reads as down, S follows under it, and T finds it
    // released. Only key-downs are kept, so Ctrl's release shows in T's false.
    EXPECT_EQ(downs, (std::vector<std::pair<WPARAM, bool>>{{VK_CONTROL, true}, {'S', true}, {'T', false}}));
    EXPECT_FALSE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
}

TEST(CursorConfinement, TheRectangleIsKeptUntilFreed)
{
    // An unconfined cursor reports the whole desktop, so this rectangle is what "free" is compared
    // with.
    RECT desktop = {};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    RECT clip = {};
    ASSERT_TRUE(::GetClipCursor(&clip));
    EXPECT_TRUE(::EqualRect(&clip, &desktop)) << "free at start";
    const RECT box = {10, 20, 110, 220};
    ASSERT_TRUE(::ClipCursor(&box));
    ASSERT_TRUE(::GetClipCursor(&clip));
    EXPECT_TRUE(::EqualRect(&clip, &box));
    // Null lifts the confinement. It is state of the whole process, so leaving it set would reach
    // into later tests.
    ASSERT_TRUE(::ClipCursor(nullptr));
    ASSERT_TRUE(::GetClipCursor(&clip));
    EXPECT_TRUE(::EqualRect(&clip, &desktop)) << "freed";
    EXPECT_FALSE(::GetClipCursor(nullptr));
}
