// One formula holding a long mtext, as a cell a user pasted a whole text into: import, layout and
// export, in characters per second, with the peak resident memory of the process beside them. Time per
// character should stay the same from 100,000 to 4,000,000 characters.

#include <eqlib/CRootNode.h>

#include <qkernel/QdeStartup.h>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using benchsupport::PeakMegabytes;

std::wstring LongText(std::int64_t characters)
{
    std::wstring text = L"<math><mtext>";
    const std::wstring words = L"Matching puzzles from mathematical expressions. ";
    for (std::int64_t i = 0; i < characters; ++i)
        text += words[static_cast<std::size_t>(i) % words.size()];
    return text + L"</mtext></math>";
}

void BM_LongTextImportAndLayout(benchmark::State& state)
{
    StartUpQDE(2);
    const std::wstring text = LongText(state.range(0));
    for (auto _ : state) {
        CRootNode root;
        root.InsertMathML_Force(L"bench", text.c_str());
        benchmark::DoNotOptimize(root.GetSize());
        benchmark::DoNotOptimize(root.GetMathML().GetLength());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_MB"] = PeakMegabytes();
    ShutDownQDE();
}

BENCHMARK(BM_LongTextImportAndLayout)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(4000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
