// The formula editing window: one keystroke in a formula of 300 nodes, laid out and repainted (the
// target is under 5 ms), and the making of formula windows as the input window makes one per cell.

#include <ctrlkit/CCtrlkitApp.h>
#include <eqlib/CEquarionDoc.h>
#include <eqlib/CNodeWindow.h>
#include <eqlib/CRootNode.h>
#include <eqlib/EQUARION__GlobalsStorage.h>

#include <afx/CWnd.h>
#include <platform/messages.h>
#include <platform/windowtesting.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two benchmarks work on formula windows placed in a plain top window. Area ties a document to its
// window, loads the markup and clears the undo history, so that each measurement starts from a
// freshly loaded formula. The first benchmark sends key messages straight to one such window; the
// second builds many of them and takes them down with the clock stopped. Start must run before any
// window is made.
const bool kHeadless = [] {
    // The last argument 0 keeps a value that is already set, so the caller can still choose
    // another display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();

void Start()
{
    static const bool started = [] {
        CtrlkitApp().InitInstance();
        getProjectGlobalsStorage()->loadStyles(0);
        return true;
    }();
    (void)started;
}

class Top : public CWnd
{
public:
    BOOL Make()
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 400),
                        nullptr, 0);
    }
};

// Counts the node itself and everything below it: a parent with two tokens gives 3. Each kind
// other than Token is cast to CParentNode unchecked, and null is not allowed.
long CountNodes(const CNode* n)
{
    long count = 1;
    if (n->GetKind() != EqNodeKind::Token) {
        const auto* p = static_cast<const CParentNode*>(n);
        for (long i = 0; i < p->GetChildCount(); ++i)
            count += CountNodes(p->GetChild(i));
    }
    return count;
}

// Terms like x^2 + 3/(k+1) - sqrt(y) until the formula holds about the given number of nodes.
std::wstring FormulaOf(long nodes)
{
    std::wstring body;
    for (int i = 0;; ++i) {
        body += L"<msup><mi>x</mi><mn>" + std::to_wstring(i % 9 + 1) + L"</mn></msup><mo>+</mo><mfrac><mn>" +
                std::to_wstring(i + 2) +
                L"</mn><mrow><mi>k</mi><mo>+</mo><mn>1</mn></mrow></mfrac>"
                L"<mo>&#x2212;</mo><msqrt><mi>y</mi></msqrt><mo>+</mo>";
        // The whole markup is imported anew each round and counted, root included. The result is
        // the first formula that reaches the wanted number, so it may hold somewhat more; even for
        // 0 it has one term.
        CRootNode probe;
        probe.InsertMathML_Force(L"bench", (L"<math>" + body + L"</math>").c_str());
        if (CountNodes(&probe) >= nodes)
            return L"<math>" + body + L"</math>";
    }
}

struct Area
{
    // Declared before the window, so it is destroyed after it: the window object points into the
    // document.
    std::unique_ptr<CEquarionDoc> doc;
    std::unique_ptr<CNodeWindow> wnd;

    BOOL Make(CWnd* parent, const CRect& rect, const std::wstring& mathml)
    {
        doc.reset(DYNAMIC_DOWNCAST(CEquarionDoc, RUNTIME_CLASS(CEquarionDoc)->CreateObject()));
        wnd = std::make_unique<CNodeWindow>();
        // A failed downcast leaves the document null, and Make then gives up before anything uses
        // it.
        if (!doc || !wnd->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, 0))
            return FALSE;
        // SWP_FRAMECHANGED makes the system work out the frame again, so that the new edge takes
        // effect.
        wnd->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
        wnd->SetDocument(doc.get());
        wnd->SetRootNode(doc->GetRootNode());
        wnd->SetUndoRedo(doc->GetUndoRedo());
        wnd->InitialUpdate();
        wnd->MoveWindow(rect);
        CRootNode* root = doc->GetRootNode();
        root->ClearAll();
        root->InsertMathML(L"Zevere Set MathML", mathml.c_str(), nullptr, 1);
        root->GetSelectInfo().SetEmpty();
        wnd->UpdateAll();
        // Cleared after the import, so that the history begins with the loaded formula.
        doc->GetUndoRedo()->Clear();
        doc->GetUndoRedo()->Init();
        return TRUE;
    }
    ~Area()
    {
        // The handle is already null if the parent's destruction took the child along, as at the
        // end of the keystroke benchmark, or if Make failed early.
        if (wnd && wnd->GetSafeHwnd())
            wnd->DestroyWindow();
    }
};

void BM_KeystrokeIn300Nodes(benchmark::State& state)
{
    Start();
    Top top;
    top.Make();
    Area area;
    area.Make(&top, CRect(0, 0, 1000, 400), FormulaOf(300));
    area.wnd->SetFocus();
    area.wnd->SetScale(2.0);
    platform::testing::PumpUntilIdle();
    state.counters["nodes"] = static_cast<double>(CountNodes(area.doc->GetRootNode()));
    bool type = true;
    for (auto _ : state) {
        // A digit typed, then taken back, each laid out and repainted at once.
        area.wnd->SendMessage(WM_CHAR, type ? L'7' : 8, 1);
        if (!type)
            area.wnd->SendMessage(WM_KEYDOWN, VK_BACK, 1);
        area.wnd->UpdateWindow();
        // Typing and deleting alternate, so the reported time is the mean of the two.
        type = !type;
    }
    top.DestroyWindow();
    platform::testing::PumpUntilIdle();
}
BENCHMARK(BM_KeystrokeIn300Nodes)->Unit(benchmark::kMillisecond);

void BM_MakeFormulaWindows(benchmark::State& state)
{
    Start();
    Top top;
    top.Make();
    const std::wstring mathml = FormulaOf(40);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<std::unique_ptr<Area>> areas;
        for (int i = 0; i < count; ++i) {
            areas.push_back(std::make_unique<Area>());
            // Windows 60 high start every 20 pixels, so neighbours overlap: the second covers 20
            // to 80, the third 40 to 100.
            areas.back()->Make(&top, CRect(0, i * 20, 1000, i * 20 + 60), mathml);
        }
        top.UpdateWindow();
        state.PauseTiming();
        areas.clear();
        platform::testing::PumpUntilIdle();
        state.ResumeTiming();
    }
    top.DestroyWindow();
    platform::testing::PumpUntilIdle();
}
BENCHMARK(BM_MakeFormulaWindows)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
