// Laying out a frame's bars: RecalcLayout of a frame with ten docked bars on four sides, and of a
// multiple-document frame with twenty bars and its client. The target is under 1 ms a layout.

#include <afx/CControlBar.h>
#include <afx/CMDIFrameWnd.h>
#include <afx/afxwin.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class SizedBar : public CControlBar
{
public:
    explicit SizedBar(CSize size) : m_size(size) {}
    BOOL Create(CWnd* pParent, UINT nID)
    {
        m_dwStyle = CBRS_TOP;
        return CWnd::CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID);
    }
    CSize CalcFixedLayout(BOOL, BOOL bHorz) override { return bHorz ? m_size : CSize(m_size.cy, m_size.cx); }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

private:
    CSize m_size;
};

// Docks nBars bars round the sides, a few to a row, and times RecalcLayout while the width changes, so
// that the rows wrap differently each time and every bar moves.
void RunLayout(benchmark::State& state, CFrameWnd* pFrame, int nBars)
{
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    std::vector<std::unique_ptr<SizedBar>> bars;
    const UINT sides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                          AFX_IDW_DOCKBAR_RIGHT};
    for (int i = 0; i < nBars; ++i) {
        bars.push_back(std::make_unique<SizedBar>(CSize(80 + 10 * (i % 5), 22 + (i % 3) * 2)));
        bars.back()->Create(pFrame, 0xE880 + static_cast<UINT>(i));
        bars.back()->EnableDocking(CBRS_ALIGN_ANY);
        pFrame->DockControlBar(bars.back().get(), sides[i % 4]);
    }
    int step = 0;
    for (auto _ : state) {
        pFrame->SetWindowPos(nullptr, 0, 0, 700 + (step++ % 2) * 200, 500,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        pFrame->RecalcLayout();
    }
    pFrame->DestroyWindow();
}

void BM_RecalcLayoutTenBars(benchmark::State& state)
{
    CWinApp app(L"BarsBench");
    auto* pFrame = new CFrameWnd;
    pFrame->Create(nullptr, L"Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600));
    CWnd pane;
    pane.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pFrame, AFX_IDW_PANE_FIRST);
    RunLayout(state, pFrame, 10);
}
BENCHMARK(BM_RecalcLayoutTenBars)->Unit(benchmark::kMicrosecond);

void BM_RecalcLayoutTwentyBarsMdi(benchmark::State& state)
{
    CWinApp app(L"BarsBench");
    auto* pFrame = new CMDIFrameWnd;
    pFrame->Create(nullptr, L"Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600));
    RunLayout(state, pFrame, 20);
}
BENCHMARK(BM_RecalcLayoutTwentyBarsMdi)->Unit(benchmark::kMicrosecond);

} // namespace
