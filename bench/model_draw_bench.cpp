// Drawing every output page of the hexagon template with all cells filled with typical school
// expressions: to the recording engine (the model's own work and the formulas' layout and drawing
// calls) and to an A4 image at 150 dpi (with the back end's painting). Reports ms per page.

#include <model/DOZ_Draw.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <platform/paths.h>
#include <qkernel/CQdeImage.h>
#include <qkernel/CQdeRecordingEngine.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/QdeStartup.h>

#include "ModelBenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

using benchsupport::OutputPages;
using benchsupport::SourceDir;

// Draws the same filled document through two engines, so that the cost of painting can be told
// from the cost of the model and the formulas. Setup prepares the engine, template, document and
// page list once, and both benchmarks share the result. If that fails, the page list stays empty,
// which is the sign for a benchmark to skip. Each benchmark adds up its drawing time on its own
// clock and hands the sum to ReportPerPage.
const wchar_t* const kExpressions[] = {
    L"<math><mfrac><mn>3</mn><mn>4</mn></mfrac></math>",
    L"<math><msqrt><mn>16</mn></msqrt></math>",
    L"<math><msup><mi>x</mi><mn>2</mn></msup><mo>+</mo><mn>2</mn><mi>x</mi><mo>+</mo><mn>1</mn></math>",
    L"<math><mn>7</mn></math>",
    L"<math><mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mn>2</mn></mfrac></math>",
    L"<math><mn>12</mn><mo>&#x00D7;</mo><mn>3</mn><mo>=</mo><mn>36</mn></math>",
};

constexpr double kDpi = 150.0;

struct Hexagon
{
    DOZ_ZevereDocumentCollection collection;
    DOZ_ZevereDocumentTemplate* docTemplate = nullptr;
    DOZ_ZevereDocumentData data;
    std::vector<DOZ_ZeverePageObject*> pages;
    // Both stay 0 until Setup has created the document, so they are valid only when pages is not
    // empty.
    double width = 0, height = 0; // page units of 1/96 inch
    RectQde printable;
};

Hexagon& Setup()
{
    static Hexagon* h = [] {
        StartUpQDE(2);
        auto* s = new Hexagon;
        DRMessageManager messages;
        s->collection.AddTemplate(
            platform::WidePath((SourceDir() / "data" / "templates" / "hexagon24.xml").string()).c_str(),
            messages, 0);
        s->docTemplate = s->collection.getDocumentTemplate(L"hexagon 24");
        // Returning here leaves pages empty; the callers test that before they use any other
        // member.
        if (!s->docTemplate || s->data.Create(s->docTemplate) != 0)
            return s;
        for (unsigned i = 0; i < s->data.ArrayDim(); ++i)
            s->data[i].setMMLText(kExpressions[i % std::size(kExpressions)]);
        s->pages = OutputPages(*s->docTemplate);
        // Millimetres to page units: 25.4 mm are 96 units, so a width of 210 mm becomes about
        // 793.7.
        const double k = 96.0 / 25.4;
        s->width = s->data.getWidth() * k;
        s->height = s->data.getHeight() * k;
        // The rectangle takes edges, not sizes, so the right and bottom margins are subtracted
        // from the page's width and height.
        s->printable =
            RectQde(s->data.getLeftMargin() * k, s->data.getTopMargin() * k,
                    s->width - s->data.getRightMargin() * k, s->height - s->data.getBottomMargin() * k);
        return s;
    }();
    return *h;
}

// One DOZ_Draw serves all pages, and they go to the same engine one after another without being
// cleared in between.
void DrawAll(Hexagon& h, CQfmDrawEngine& qde)
{
    DOZ_Draw draw(h.data, qde);
    const RectQde clip(0, 0, h.width, h.height);
    for (DOZ_ZeverePageObject* page : h.pages)
        page->Draw(&draw, h.printable, clip, h.docTemplate, 0.0);
}

// The seconds cover all iterations together. Ten iterations over 4 pages in 0.2 s make 40 pages
// and 5 ms per page; with no pages drawn the result is 0 instead of a division by zero.
void ReportPerPage(benchmark::State& state, const Hexagon& h, double seconds)
{
    const double pages = double(state.iterations()) * double(h.pages.size());
    state.counters["pages"] = double(h.pages.size());
    state.counters["ms_per_page"] = pages > 0 ? seconds * 1000.0 / pages : 0.0;
}

void BM_DrawHexagonToRecording(benchmark::State& state)
{
    Hexagon& h = Setup();
    if (h.pages.empty()) {
        state.SkipWithError("hexagon template not found");
        return;
    }
    CQdeRecordingEngine qde;
    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DrawAll(h, qde);
        spent += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(qde.GetRecords().size());
        state.PauseTiming();
        // Emptying the records keeps one pass from adding to those of the last. It lies outside
        // both clocks: spent is already summed up, and the framework's timing is paused.
        qde.Clear();
        state.ResumeTiming();
    }
    ReportPerPage(state, h, spent.count());
}
BENCHMARK(BM_DrawHexagonToRecording)->Unit(benchmark::kMillisecond);

void BM_DrawHexagonToA4Image150dpi(benchmark::State& state)
{
    Hexagon& h = Setup();
    if (h.pages.empty()) {
        state.SkipWithError("hexagon template not found");
        return;
    }
    // Adding 0.5 rounds to the nearest pixel: 210 by 297 mm at 150 dpi is 1240.2 by 1753.9, which
    // gives 1240 by 1754.
    const int w = int(h.width * kDpi / 96.0 + 0.5), ht = int(h.height * kDpi / 96.0 + 0.5);
    CQdeImage image(w, ht, kDpi);
    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (DOZ_ZeverePageObject* page : h.pages) {
            // The image is reused for every page, so without the white fill the previous page
            // would show through.
            image.Fill(RGB(255, 255, 255));
            CQfmDrawEngine* qde = CreateQDE(&image);
            qde->SetPrinting(true);
            // Page units are 1/96 inch, so a factor of 150 / 96 = 1.5625 brings them to pixels.
            // Each page gets a new engine, so the factor is applied once per engine.
            qde->Scale(kDpi / 96.0, kDpi / 96.0);
            DOZ_Draw draw(h.data, *qde);
            page->Draw(&draw, h.printable, RectQde(0, 0, h.width, h.height), h.docTemplate, 0.0);
            DeleteQDE(qde);
        }
        spent += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(image.GetPixel(w / 2, ht / 2));
    }
    ReportPerPage(state, h, spent.count());
}
BENCHMARK(BM_DrawHexagonToA4Image150dpi)->Unit(benchmark::kMillisecond);

} // namespace
