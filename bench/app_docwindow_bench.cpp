// The document window with twelve formula areas, drawn on a headless surface: switching to an option of
// twelve filled cells until its areas are loaded, laid out and painted (target: under 50 ms), and one
// key typed into an area until it is on the surface (target: under 16 ms). Run with
// QT_QPA_PLATFORM=offscreen.

#include "CInputWnd.h"
#include "CProjectView.h"
#include "CZevereApp.h"
#include "CZevereDoc.h"

#include <ctrlkit/CCtrlkitApp.h>
#include <eqlib/EQUARION__GlobalsStorage.h>

#include <afx/CWnd.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <platform/SettingsLocation.h>
#include <platform/paths.h>
#include <platform/windowtesting.h>
#include <platform/winuser.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/LS_CompileXML.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform::testing;

namespace {

// The number of cells in each option, and so the number of areas the input window must show.
constexpr int kCells = 12;

// Two options of equal size, so that the switching benchmark can go back and forth between them
// with the same work each time.
std::wstring TemplateXml()
{
    std::wostringstream xml;
    xml << L"<?xml version=\"1.0\"?>\n<template id=\"bench 12\" group=\"Bench\" name=\"Bench\" size=\"A4\" "
           L"orientation=\"portrait\">\n  <view id=\"edit\" type=\"edit\" name=\"Expressions\">\n";
    for (int o = 1; o <= 2; ++o) {
        xml << L"    <option id=\"o" << o << L"\" name=\"Option " << o << L"\">";
        for (int p = 1; p <= kCells; ++p)
            xml << L"<page id=\"p" << p << L"\" name=\"Cell\"/>";
        xml << L"</option>\n";
    }
    xml << L"  </view>\n  <view id=\"sheet\" name=\"Sheet\"><page id=\"p\" "
           L"name=\"Sheet\"/></view>\n</template>\n";
    return xml.str();
}

// A visible top-level window to hold the view, which is itself created as a child window.
class Host : public CWnd
{
public:
    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 1200),
                        nullptr, 0);
    }
};

// Builds the window by hand in the order the steps depend on: settings folders, libraries, app,
// template, document, and last the view that shows it.
struct Fixture
{
    fs::path dir;
    std::unique_ptr<CZevereApp> app;
    Host host;
    CZevereDoc* doc = nullptr;
    CProjectView* view = nullptr;

    Fixture()
    {
        dir = fs::temp_directory_path() / ("quiltra-docwindow-bench-" + std::to_string(getpid()));
        fs::create_directories(dir / "settings");
        // The folders are redirected before the libraries and the app start, so none of them works
        // with the user's own settings.
        platform::SetSettingsFolders(platform::WidePath((dir / "settings").string()),
                                     platform::WidePath((dir / "settings").string()));
        CtrlkitApp().InitInstance();
        getProjectGlobalsStorage()->loadStyles(0);
        app = std::make_unique<CZevereApp>();
        app->SetRegInfo(L"QuiltraBench", L"Editor", L"3.9", L"Quiltra");
        DRMessageManager messages;
        AST_TXML_Node* tree = nullptr;
        const std::wstring xml = TemplateXml();
        LS_CompileXML(L"bench.xml", xml.c_str(), tree, messages, 0);
        // With the collection emptied first, the new document can only be made on the benchmark's
        // template.
        getDocumentCollection().Flush();
        getDocumentCollection().AddTemplate(tree, messages, 0);
        delete tree;

        host.Make();
        doc = new CZevereDoc;
        // The framework must not delete the document, since the fixture keeps using its pointer.
        doc->m_bAutoDelete = FALSE;
        doc->OnNewDocument();
        // Fills all 24 cells, from edit.o1.p1 to edit.o2.p12. The page number stands in the
        // numerator, so the twelve formulas of an option differ.
        for (int o = 1; o <= 2; ++o)
            for (int p = 1; p <= kCells; ++p)
                doc->getData()->setMMLData(
                    L"<math><mfrac><mrow><mn>" + std::to_wstring(p) +
                        L"</mn><mi>x</mi></mrow><mn>4</mn></mfrac><mo>+</mo><msup><mi>y</mi>"
                        L"<mn>2</mn></msup></math>",
                    L"edit.o" + std::to_wstring(o) + L".p" + std::to_wstring(p));
        // The view is made through its runtime class, as the framework makes views.
        view = static_cast<CProjectView*>(RUNTIME_CLASS(CProjectView)->CreateObject());
        // The view is attached before its window is created and updated, because both steps may
        // already ask for the document.
        doc->AddView(view);
        view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 1200), &host, 1, nullptr);
        view->OnInitialUpdate();
        // The typing benchmark sends its keys to the window with the focus. Pumping afterwards
        // finishes the first layout and painting, so that this work is not measured.
        host.SetActiveWindow();
        view->SetFocus();
        PumpUntilIdle();
    }
};

// Its settings folder goes at the end; the windows are left to the end of the process, since the
// window system may be gone before static objects are destroyed.
struct TempFolder
{
    fs::path dir;
    ~TempFolder()
    {
        std::error_code ignored;
        // The path stays empty if the fixture could not be built, and then there is nothing to
        // remove.
        if (!dir.empty())
            fs::remove_all(dir, ignored);
    }
};

Fixture& Shared()
{
    // The folder object is a static and cleans up at exit, while the fixture is allocated and
    // deliberately never deleted, so no window is destroyed that late.
    static TempFolder folder;
    static Fixture* f = new Fixture;
    folder.dir = f->dir;
    return *f;
}

void BM_SwitchToTwelveCells(benchmark::State& state)
{
    Fixture& f = Shared();
    int tab = PROJECTBAR_FIRST_TAB;
    for (auto _ : state) {
        // Changes between the first tab and the one after it, since selecting the tab already
        // shown would leave nothing to load.
        tab = tab == PROJECTBAR_FIRST_TAB ? PROJECTBAR_FIRST_TAB + 1 : PROJECTBAR_FIRST_TAB;
        f.view->SelectItem(1, tab, 0);
        // Loading, layout and painting happen partly through messages, so the time is complete
        // only when the queue is idle.
        PumpUntilIdle();
    }
    auto* input = dynamic_cast<CInputWnd*>(f.view->GetCurrentObjectWindow());
    // Checked after the loop, outside the measured time: a switch that opened no areas, or too
    // few, would otherwise pass as a good result.
    if (!input || input->GetAreaCount() != kCells)
        state.SkipWithError("the areas are not there");
    state.counters["areas"] = kCells;
}
BENCHMARK(BM_SwitchToTwelveCells)->Unit(benchmark::kMillisecond);

void BM_KeyInAreaWithTwelveOpen(benchmark::State& state)
{
    // The view is the one the switching benchmark uses, in whatever state that left it.
    Fixture& f = Shared();
    bool typed = false;
    for (auto _ : state) {
        // A digit and its Backspace in turn, so that the formula stays as long as it was.
        if (!typed)
            TypeText(L"7");
        else
            KeyPress(VK_BACK);
        typed = !typed;
        // Pumped within the measured time, so each run lasts until the key has been handled and
        // the area repainted.
        PumpUntilIdle();
    }
    auto* input = dynamic_cast<CInputWnd*>(f.view->GetCurrentObjectWindow());
    // The modified mark shows that typing changed an area; without the focus the keys would go
    // nowhere and the loop would measure an idle queue.
    if (!input || !input->IsAreaModified())
        state.SkipWithError("the keys did not reach an area");
    state.counters["areas"] = kCells;
}
BENCHMARK(BM_KeyInAreaWithTwelveOpen)->Unit(benchmark::kMillisecond);

} // namespace
