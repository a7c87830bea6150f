// The output view's page preview and its printing, with every cell filled with school expressions:
// repainting a whole page of the hexagon template (60 slots) at 100 % (target: under 16 ms), scrolling
// the preview a line at a time (target: 60 frames a second, under 16.7 ms a step), and printing the
// output pages of all shipped templates to one PDF file (target: under 3 s; under 200 KB a page).

#include "COutputCtrl.h"
#include "CZevereApp.h"
#include "CZevereDoc.h"

#include <afx/CDC.h>
#include <afx/CPrintInfo.h>
#include <ctrlkit/CCtrlkitApp.h>
#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereDocumentDataRecord.h>
#include <model/DOZ_ZevereDocumentTemplate.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>
#include <platform/paths.h>
#include <platform/printing.h>
#include <platform/windowtesting.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/QdeStartup.h>

#include "ModelBenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Three benchmarks share one lazily built fixture that holds a filled document for each template
// and a single preview window. The repaint and scroll benchmarks put the hexagon puzzle into the
// preview and then drive the window directly, without the message loop. The print benchmark leads
// each puzzle in turn through the same preview into a PDF device context. As the preview is
// shared, each user first empties it and loads its own pages and document.
const wchar_t* const kExpressions[] = {
    L"<math><mfrac><mn>3</mn><mn>4</mn></mfrac></math>",
    L"<math><msqrt><mn>16</mn></msqrt></math>",
    L"<math><msup><mi>x</mi><mn>2</mn></msup><mo>+</mo><mn>2</mn><mi>x</mi><mo>+</mo><mn>1</mn></math>",
    L"<math><mn>7</mn></math>",
    L"<math><mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mn>2</mn></mfrac></math>",
    L"<math><mn>12</mn><mo>&#x00D7;</mo><mn>3</mn><mo>=</mo><mn>36</mn></math>",
};

// One shipped template with a document on it and its output pages.
struct Puzzle
{
    std::unique_ptr<CZevereDoc> doc;
    // Plain pointers that this struct does not delete.
    std::vector<DOZ_ZeverePageObject*> pages;
};

class PreviewHost : public CWnd
{
public:
    COutputCtrl preview;
};

struct Fixture
{
    // Held by pointer so that the application object is built inside the constructor, after the
    // two start-up calls; a plain member would be built before them.
    std::unique_ptr<CZevereApp> app;
    DOZ_ZevereDocumentCollection collection;
    std::vector<Puzzle> puzzles;
    PreviewHost host;

    Fixture()
    {
        CtrlkitApp().InitInstance();
        StartUpQDE(2);
        app = std::make_unique<CZevereApp>();
        for (const auto& entry : fs::directory_iterator(benchsupport::SourceDir() / "data" / "templates")) {
            if (entry.path().extension() != ".xml")
                continue;
            DRMessageManager messages;
            collection.AddTemplate(platform::WidePath(entry.path().string()).c_str(), messages, 0);
        }
        // The loop ends at the first index that gives null, so the templates are taken to be
        // numbered from 0 without gaps.
        for (long t = 0; collection.getDocumentTemplate(t); ++t) {
            DOZ_ZevereDocumentTemplate* docTemplate = collection.getDocumentTemplate(t);
            Puzzle puzzle;
            puzzle.doc = std::make_unique<CZevereDoc>();
            // The unique_ptr owns the document. An MFC document with this flag set deletes itself
            // when its last view closes, which would make a second delete.
            puzzle.doc->m_bAutoDelete = FALSE;
            // A result other than 0 counts as failure: the template is left out, and its document
            // goes with the local puzzle.
            if (!docTemplate || puzzle.doc->getData()->Create(docTemplate) != 0)
                continue;
            puzzle.doc->setTemplate(docTemplate);
            DOZ_ZevereDocumentData& data = *puzzle.doc->getData();
            // The six expressions repeat over the cells: cell 7 gets expression 7 % 6 = 1, the
            // square root, and 60 cells hold each expression ten times.
            for (unsigned i = 0; i < data.ArrayDim(); ++i)
                data[i].setMMLText(kExpressions[i % std::size(kExpressions)]);
            puzzle.pages = benchsupport::OutputPages(*docTemplate);
            puzzles.push_back(std::move(puzzle));
        }
        CRect rect(0, 0, 1200, 900);
        host.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
        host.preview.Create(WS_CHILD | WS_VISIBLE, rect, &host, 0);
        platform::testing::PumpUntilIdle();
    }

    // Searches by ID because directory order is unspecified, so a position would not do. The
    // pointer stays valid since the vector no longer grows after the constructor.
    Puzzle* Hexagon()
    {
        for (Puzzle& p : puzzles)
            if (p.doc->getTemplate()->getRootObject()->getID() == L"hexagon 24")
                return &p;
        return nullptr;
    }

    // The preview showing the puzzle's output pages.
    void Show(Puzzle& puzzle, double zoom)
    {
        // Pages are added to those already there, so the pages of the puzzle shown before must go
        // first. The zoom is set in the document's data, before the preview gets the document.
        host.preview.RemoveAllPages();
        for (DOZ_ZeverePageObject* page : puzzle.pages)
            host.preview.AddPage(page);
        puzzle.doc->getData()->setScale(zoom);
        host.preview.SetDocument(puzzle.doc.get());
        host.preview.UpdateWindow();
        platform::testing::PumpUntilIdle();
    }
};

Fixture& Get()
{
    // Built at the first call, which each benchmark makes before its timed loop, so loading the
    // templates is not measured. It is not deleted, so its destructor does not run at exit.
    static Fixture* f = new Fixture;
    return *f;
}

void BM_RepaintHexagonPageAt100(benchmark::State& state)
{
    Fixture& f = Get();
    Puzzle* hexagon = f.Hexagon();
    if (!hexagon) {
        state.SkipWithError("hexagon template not found");
        return;
    }
    f.Show(*hexagon, 1.0);
    for (auto _ : state) {
        // Invalidate just marks the area, and UpdateWindow paints it at once; together they make
        // one full repaint a step.
        f.host.preview.Invalidate(TRUE);
        f.host.preview.UpdateWindow();
    }
    state.counters["slots"] = double(hexagon->doc->getData()->ArrayDim());
}
BENCHMARK(BM_RepaintHexagonPageAt100)->Unit(benchmark::kMillisecond);

void BM_ScrollPreviewByLines(benchmark::State& state)
{
    Fixture& f = Get();
    Puzzle* hexagon = f.Hexagon();
    if (!hexagon) {
        state.SkipWithError("hexagon template not found");
        return;
    }
    // Two pages at 150 %: taller and wider than the window, so that there is room to scroll.
    f.Show(*hexagon, 1.5);
    bool down = true;
    for (auto _ : state) {
        // The high byte carries the vertical scroll code, and 0xFF in the low byte stands for no
        // horizontal one. A false result means that nothing moved, so the direction turns at
        // either end.
        if (!f.host.preview.OnScroll(MAKEWORD(0xFF, down ? SB_LINEDOWN : SB_LINEUP), 0, TRUE))
            down = !down;
        f.host.preview.UpdateWindow();
    }
}
BENCHMARK(BM_ScrollPreviewByLines)->Unit(benchmark::kMillisecond);

void BM_PrintShippedOutputPagesToPdf(benchmark::State& state)
{
    Fixture& f = Get();
    const fs::path file =
        fs::temp_directory_path() / ("quiltra-output-bench-" + std::to_string(getpid()) + ".pdf");
    int pages = 0;
    for (auto _ : state) {
        // Set back for each job, as the counters describe one file; summed over three iterations,
        // the size per page would come out at a third.
        pages = 0;
        DEVMODE mode{};
        mode.dmSize = sizeof mode;
        // Names the members of the zeroed structure that hold a value; the paper size and
        // orientation count through these flags.
        mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
        mode.dmPaperSize = DMPAPER_A4;
        mode.dmOrientation = DMORIENT_PORTRAIT;
        CDC printer;
        printer.Attach(::CreateDC(nullptr, L"PDF", file.wstring().c_str(), &mode));
        DOCINFO info{};
        info.cbSize = sizeof info;
        info.lpszDocName = L"bench";
        printer.StartDoc(&info);
        for (Puzzle& puzzle : f.puzzles) {
            f.host.preview.RemoveAllPages();
            for (DOZ_ZeverePageObject* page : puzzle.pages)
                f.host.preview.AddPage(page);
            f.host.preview.SetDocument(puzzle.doc.get());
            CPrintInfo job;
            f.host.preview.OnBeginPrinting(&printer, &job);
            // The range is read after OnBeginPrinting, which has to set it: a new CPrintInfo in
            // MFC has 0xFFFF as its last page.
            for (UINT p = job.GetMinPage(); p <= job.GetMaxPage(); ++p) {
                job.m_nCurPage = p;
                printer.StartPage();
                f.host.preview.OnPrint(&printer, &job);
                printer.EndPage();
                ++pages;
            }
        }
        printer.EndDoc();
        printer.DeleteDC();
    }
    // Read after EndDoc and DeleteDC have finished the job. For example, 2,048,000 bytes on 20
    // pages give 2000 / 20 = 100 kB a page.
    const double bytes = double(fs::file_size(file));
    state.counters["pages"] = pages;
    state.counters["kB_per_page"] = pages ? bytes / 1024.0 / pages : 0.0;
    // Kept for looking at when asked for.
    if (const char* dir = std::getenv("QUILTRA_OUTPUT_PICTURES"))
        fs::copy_file(file, fs::path(dir) / "shipped-output-pages.pdf", fs::copy_options::overwrite_existing);
    fs::remove(file);
}
BENCHMARK(BM_PrintShippedOutputPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
