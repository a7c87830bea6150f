// A hexagon document one of whose cells holds a long mtext (a whole text pasted into a cell): saved once,
// then loaded and every output page drawn to an A4 image at 150 dpi, as opening and printing it does.
// Reports the seconds of that and the process's peak memory; run one size per process
// (--benchmark_filter=/10000000) so the peak is that size's own.

#include <model/DOZ_Draw.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>

#include <platform/paths.h>
#include <qkernel/CQdeImage.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/QdeStartup.h>

#include "BenchSupport.h"
#include "ModelBenchSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using benchsupport::OutputPages;
using benchsupport::SourceDir;

// Measures opening and printing a document with one very long cell. The setup creates the document
// from the template, fills its cells, stores it and lets it go; the timed part then loads the file
// into a new document and paints each output page into one image. Memory is read once before the
// timed part and once after it, so the two counters show whether loading and drawing went beyond
// what the setup had needed.
constexpr double kDpi = 150.0;

// The sentence is 48 characters long and repeats, so character 48 is its M again. It holds no
// markup characters and can go between the tags unescaped. The count covers the text only, not the
// tags.
std::wstring LongCell(std::int64_t characters)
{
    std::wstring text = L"<math><mtext>";
    const std::wstring words = L"Matching puzzles from mathematical expressions. ";
    // The opening and closing tags take 13 + 15 = 28 characters, so 40 extra leave room for both.
    text.reserve(std::size_t(characters) + 40);
    for (std::int64_t i = 0; i < characters; ++i)
        text += words[static_cast<std::size_t>(i) % words.size()];
    return text + L"</mtext></math>";
}

void BM_OpenAndDrawHugeCell(benchmark::State& state)
{
    StartUpQDE(2);
    DOZ_ZevereDocumentCollection collection;
    DRMessageManager messages;
    collection.AddTemplate(
        platform::WidePath((SourceDir() / "data" / "templates" / "hexagon24.xml").string()).c_str(), messages,
        0);
    DOZ_ZevereDocumentTemplate* docTemplate = collection.getDocumentTemplate(L"hexagon 24");
    const fs::path dir = fs::temp_directory_path() / ("quiltra-hugecell-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::wstring path = platform::WidePath((dir / "huge.zare").string());
    {
        // The inner block ends the life of this document before the timed part, so its long text
        // is not held beside the loaded one.
        DOZ_ZevereDocumentData data;
        // The template pointer is tested first; past this point it may be dereferenced, as
        // OutputPages does below.
        if (!docTemplate || data.Create(docTemplate) != 0) {
            state.SkipWithError("hexagon template not found");
            return;
        }
        for (unsigned i = 0; i < data.ArrayDim(); ++i)
            data[i].setMMLText(L"<math><mn>7</mn></math>");
        // This has to follow the loop, which would otherwise overwrite the long text with the
        // short formula.
        data[0].setMMLText(LongCell(state.range(0)).c_str());
        if (data.StoreXML(path.c_str(), &collection, messages, 0, 1) != 0) {
            state.SkipWithError("store failed");
            return;
        }
    }
    const std::vector<DOZ_ZeverePageObject*> pages = OutputPages(*docTemplate);
    // A peak never falls, so peak_MB at the end can only be equal to this value or higher. When
    // the two are equal, the setup was the larger user of memory.
    state.counters["setup_peak_MB"] = benchsupport::PeakMegabytes();
    for (auto _ : state) {
        DOZ_ZevereDocumentData data;
        if (data.LoadXML(path.c_str(), &collection, messages, 0) != 0) {
            state.SkipWithError("load failed");
            break;
        }
        // The sizes come from the loaded document in millimetres and are turned into units of 1/96
        // inch: a margin of 10 mm becomes about 37.8.
        const double k = 96.0 / 25.4;
        const double width = data.getWidth() * k, height = data.getHeight() * k;
        const RectQde printable(data.getLeftMargin() * k, data.getTopMargin() * k,
                                width - data.getRightMargin() * k, height - data.getBottomMargin() * k);
        const int w = int(width * kDpi / 96.0 + 0.5), h = int(height * kDpi / 96.0 + 0.5);
        CQdeImage image(w, h, kDpi);
        for (DOZ_ZeverePageObject* page : pages) {
            // All pages share one image, so each starts by painting over the page before it.
            image.Fill(RGB(255, 255, 255));
            CQfmDrawEngine* qde = CreateQDE(&image);
            qde->SetPrinting(true);
            qde->Scale(kDpi / 96.0, kDpi / 96.0);
            DOZ_Draw draw(data, *qde);
            page->Draw(&draw, printable, RectQde(0, 0, width, height), docTemplate, 0.0);
            DeleteQDE(qde);
        }
        benchmark::DoNotOptimize(image.GetPixel(w / 2, h / 2));
    }
    state.counters["pages"] = double(pages.size());
    state.counters["peak_MB"] = benchsupport::PeakMegabytes();
    // The directory goes only after the loop, since every pass loads the file from it.
    fs::remove_all(dir);
    ShutDownQDE();
}

BENCHMARK(BM_OpenAndDrawHugeCell)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
