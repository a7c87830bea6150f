// A list control of 100,000 rows: scrolling by a page with its repaint (target under 4 ms), and opening
// the window with its first paint (target under 50 ms). Only the visible rows are drawn. Two lists: the
// tree list with a text in every row (its drop-down use), and a grid of six columns whose cells are
// plain fills (the list's own work without the subclass's text).

#include <afx/CWnd.h>
#include <ctrlkit/CCLListControl.h>
#include <ctrlkit/CCLListree.h>
#include <ctrlkit/CCtrlkitApp.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/windowtesting.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

class FillList : public CCLListControl
{
public:
    void OnDrawItem(CDC* pDC, CRect& rect, long, long, BOOL selected, LONG_PTR, UINT_PTR) override
    {
        pDC->FillSolidRect(&rect, selected ? ctrlkitData.clrHighlight : ctrlkitData.clrWindow);
    }
};

const long kRows = 100000;

struct Lists
{
    CWnd top;
    CCLListree tree;
    FillList grid;
    Lists()
    {
        CtrlkitApp().InitInstance();
        top.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600),
                     nullptr, 0);
        tree.InsertCol(-1, L"", 1, 600);
        for (long r = 0; r < kRows; ++r) {
            tree.InsertRow(-1, L"", 4, 20);
            tree.SetString(r, (L"item number " + std::to_wstring(r)).c_str());
            tree.SetLevel(r, r % 4);
        }
        for (long c = 0; c < 6; ++c)
            grid.InsertCol(-1, L"column", 4, 100);
        for (long r = 0; r < kRows; ++r)
            grid.InsertRow(-1, L"row", 1, 20);
    }
};

// Made once and kept: the windows go with the process.
Lists& TheLists()
{
    static Lists* lists = new Lists;
    return *lists;
}

BOOL Open(CCLListControl& list)
{
    return list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, CRect(0, 0, 640, 480),
                       &TheLists().top, 1);
}

void PageDown(benchmark::State& state, CCLListControl& list)
{
    Open(list);
    list.UpdateWindow();
    for (auto _ : state) {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        list.GetScrollInfo(SB_VERT, &si, SIF_POS | SIF_RANGE | SIF_PAGE);
        const bool atEnd = si.nPos + static_cast<int>(si.nPage) > si.nMax;
        list.SendMessage(WM_VSCROLL, MAKEWPARAM(atEnd ? SB_TOP : SB_PAGEDOWN, 0), 0);
        list.UpdateWindow();
    }
    list.DestroyWindow();
}

void PageAtTheEnd(benchmark::State& state, CCLListControl& list)
{
    Open(list);
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    list.UpdateWindow();
    bool up = true;
    for (auto _ : state) {
        list.SendMessage(WM_VSCROLL, MAKEWPARAM(up ? SB_PAGEUP : SB_PAGEDOWN, 0), 0);
        list.UpdateWindow();
        up = !up;
    }
    list.DestroyWindow();
}

void OpenWithFirstPaint(benchmark::State& state, CCLListControl& list)
{
    for (auto _ : state) {
        Open(list);
        list.UpdateWindow();
        state.PauseTiming();
        list.DestroyWindow();
        platform::testing::PumpUntilIdle();
        state.ResumeTiming();
    }
}

void TreePageDown(benchmark::State& s)
{
    PageDown(s, TheLists().tree);
}
void TreePageAtTheEnd(benchmark::State& s)
{
    PageAtTheEnd(s, TheLists().tree);
}
void TreeOpen(benchmark::State& s)
{
    OpenWithFirstPaint(s, TheLists().tree);
}
void GridPageDown(benchmark::State& s)
{
    PageDown(s, TheLists().grid);
}
void GridPageAtTheEnd(benchmark::State& s)
{
    PageAtTheEnd(s, TheLists().grid);
}
void GridOpen(benchmark::State& s)
{
    OpenWithFirstPaint(s, TheLists().grid);
}
BENCHMARK(TreePageDown)->Unit(benchmark::kMillisecond);
BENCHMARK(TreePageAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(GridPageDown)->Unit(benchmark::kMillisecond);
BENCHMARK(GridPageAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(GridOpen)->Unit(benchmark::kMillisecond);

} // namespace
