// Repainting a window tree of 500 child windows: the whole tree invalidated and painted, through
// UpdateWindow-style synchronous painting and through the message loop. The target is 16 ms a frame.

#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/sysmetrics.h>
#include <platform/windowtesting.h>
#include <platform/winuser.h>

#include <benchmark/benchmark.h>

namespace {

// Measures repainting and mouse handling over a top window and its grid of child cells, which
// share this procedure. Tree builds the windows, stores a brush in each cell's user data and pumps
// messages, so creation work is finished before timing starts. One benchmark then paints inside
// RedrawWindow, another leaves painting to the message loop, and the last sends mouse moves. Tree
// owns the brushes; the procedure only borrows them.
LRESULT CALLBACK CellProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region; without it the window would go on receiving
        // WM_PAINT.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

struct Tree
{
    HWND top = nullptr;
    std::vector<HWND> cells;
    std::vector<HBRUSH> brushes;

    Tree()
    {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = CellProc;
        // A class background given as a system colour is the index plus one, so that index 0
        // differs from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = L"BenchCell";
        RegisterClassEx(&wc);
        top = CreateWindowEx(0, L"BenchCell", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800, 600,
                             nullptr, nullptr, nullptr, nullptr);
        for (int i = 0; i < 500; ++i) {
            // 25 columns of 32 by 20 rows of 30 cover the 800 x 600 window; cell 27 lands at (64,
            // 30).
            int x = (i % 25) * 32, y = (i / 25) * 30;
            HWND cell =
                CreateWindowEx(0, L"BenchCell", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, 30, 28, top,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(i + 1)), nullptr, nullptr);
            HBRUSH b = CreateSolidBrush(RGB(i % 256, (i * 7) % 256, (i * 13) % 256));
            // Has to happen before the pump below, which can deliver the cell's first WM_PAINT.
            SetWindowLongPtr(cell, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(b));
            brushes.push_back(b);
            cells.push_back(cell);
        }
        platform::testing::PumpUntilIdle();
    }
    ~Tree()
    {
        // Destroying the top window takes the cells with it, so no window is left to paint with a
        // brush once the brushes go.
        DestroyWindow(top);
        for (HBRUSH b : brushes)
            DeleteObject(b);
    }
};

void RepaintTreeNow(benchmark::State& state)
{
    Tree tree;
    for (auto _ : state)
        RedrawWindow(tree.top, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The 500 cells and the top window.
    state.counters["windows"] = 501;
}
BENCHMARK(RepaintTreeNow)->Unit(benchmark::kMillisecond);

void RepaintTreeThroughTheLoop(benchmark::State& state)
{
    Tree tree;
    for (auto _ : state) {
        // Without RDW_UPDATENOW this only marks the windows; the painting happens in the pump.
        RedrawWindow(tree.top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        platform::testing::PumpUntilIdle();
    }
}
BENCHMARK(RepaintTreeThroughTheLoop)->Unit(benchmark::kMillisecond);

void MouseMovesOverTheTree(benchmark::State& state)
{
    Tree tree;
    int x = 0;
    for (auto _ : state) {
        // Both coordinates change at every step, so no move repeats the position before it: x =
        // 100 gives (100, 100), x = 101 gives (101, 107).
        platform::testing::MouseMove(tree.top, x % 800, (x * 7) % 600);
        platform::testing::PumpUntilIdle();
        ++x;
    }
}
BENCHMARK(MouseMovesOverTheTree)->Unit(benchmark::kMicrosecond);

} // namespace
