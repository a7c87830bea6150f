// The command route: a command routed through five targets (each with a map of twenty entries and a
// base map), an idle update of 100 command states, and a window message dispatched to a typed handler
// through a window object's map. The targets are 5 us a command and a state; the counters give the
// allocations made per routed message, which must be none.

#include <afx/afxwin.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The counting operator new pairs malloc with free on purpose; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long> g_allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

int g_handled = 0;

class BaseTarget : public CCmdTarget
{
protected:
    void OnBase() { ++g_handled; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(BaseTarget, CCmdTarget)
    ON_COMMAND(9000, OnBase)
END_MESSAGE_MAP()
// clang-format on

// Twenty entries that do not match, so the route reads every map to its end.
#define QUILTRA_BENCH_ENTRIES(first)                                                                         \
    ON_COMMAND(first + 0, OnAny)                                                                             \
    ON_COMMAND(first + 1, OnAny)                                                                             \
    ON_COMMAND(first + 2, OnAny) ON_COMMAND(first + 3, OnAny) ON_COMMAND(first + 4, OnAny)                   \
        ON_UPDATE_COMMAND_UI(first + 5, OnUpdateAny) ON_UPDATE_COMMAND_UI(first + 6, OnUpdateAny)            \
            ON_COMMAND_RANGE(first + 7, first + 9, OnRange) ON_NOTIFY(1, first + 10, OnNotifyAny)            \
                ON_NOTIFY(2, first + 11, OnNotifyAny)

class LinkTarget : public BaseTarget
{
public:
    LinkTarget* m_next = nullptr;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override
    {
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pInfo))
            return TRUE;
        return m_next && m_next->OnCmdMsg(nID, nCode, pExtra, pInfo);
    }

protected:
    void OnAny() { ++g_handled; }
    void OnRange(UINT) { ++g_handled; }
    void OnUpdateAny(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    void OnNotifyAny(NMHDR*, LRESULT*) { ++g_handled; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(LinkTarget, BaseTarget)
    QUILTRA_BENCH_ENTRIES(1000)
    QUILTRA_BENCH_ENTRIES(1100) END_MESSAGE_MAP()

    struct Route
    {
    LinkTarget targets[5];
    Route()
    {
        for (int i = 0; i < 4; ++i)
            targets[i].m_next = &targets[i + 1];
    }
    };

    void BM_CommandThroughFiveTargets(benchmark::State& state)
    {
    Route route;
    long before = g_allocations;
    for (auto _ : state) {
        // Handled by the last target's base map: every map of the route is read.
        benchmark::DoNotOptimize(route.targets[0].OnCmdMsg(9000, CN_COMMAND, nullptr, nullptr));
    }
    state.counters["allocations_per_command"] =
        benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
    }
    BENCHMARK(BM_CommandThroughFiveTargets);

    void BM_IdleUpdateOfHundredStates(benchmark::State& state)
    {
    Route route;
    long before = g_allocations;
    for (auto _ : state) {
        for (UINT id = 0; id < 100; ++id) {
            CTestCmdUI ui;
            ui.m_nID = 2000 + id;
            ui.DoUpdate(&route.targets[0], TRUE);
            benchmark::DoNotOptimize(ui.m_bEnabled);
        }
    }
    state.counters["allocations_per_update"] = benchmark::Counter(
        static_cast<double>(g_allocations - before) / 100.0, benchmark::Counter::kAvgIterations);
    state.counters["time_per_state"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    BENCHMARK(BM_IdleUpdateOfHundredStates)->Unit(benchmark::kMicrosecond);

    class SizingWnd : public CWnd
    {
    protected:
    void OnSize(UINT, int cx, int) { g_handled += cx; }
    DECLARE_MESSAGE_MAP()
    };

BEGIN_MESSAGE_MAP(SizingWnd, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()
// clang-format on

void BM_WindowMessageToTypedHandler(benchmark::State& state)
{
    SizingWnd w;
    w.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    long before = g_allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(::SendMessage(w.m_hWnd, WM_SIZE, 0, MAKELPARAM(3, 4)));
    state.counters["allocations_per_message"] =
        benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
    w.DestroyWindow();
}
BENCHMARK(BM_WindowMessageToTypedHandler);

} // namespace
