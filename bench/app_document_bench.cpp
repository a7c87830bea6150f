// The editor opening a puzzle of 500 pairs, as File > Open does it: a fresh document object, its model
// made on the last template, then the file read in either encoding (target: under 150 ms).

#include "AppSettings.h"
#include "CZevereApp.h"
#include "CZevereDoc.h"

#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <platform/SettingsLocation.h>
#include <platform/paths.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/LS_CompileXML.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each pair has two cells, so a document holds 1000 of them.
constexpr int kPairs = 500;

// The cells take these in turn, so the 1000 cells hold each of the five expressions 200 times.
// Some contain character references for signs outside ASCII, which both file encodings have to
// carry.
const wchar_t* const kExpressions[] = {
    L"<math><mfrac><mrow><mn>3</mn><mi>x</mi></mrow><mn>4</mn></mfrac><mo>+</mo><mn>1</mn></math>",
    L"<math><msup><mi>x</mi><mn>2</mn></msup><mo>-</mo><mn>5</mn><mi>x</mi><mo>+</mo><mn>6</mn></math>",
    L"<math><msqrt><mn>16</mn></msqrt><mo>=</mo><mn>4</mn></math>",
    L"<math><mi>sin</mi><mo>&#x2061;</mo><mi>&#x3B1;</mi><mo>=</mo><mfrac><mn>1</mn><mn>2</mn></mfrac></math>",
    L"<math><msub><mi>a</mi><mi>n</mi></msub><mo>=</mo><msup><mn>2</mn><mi>n</mi></msup><mo>&#x2264;</mo>"
    L"<mn>9</mn></math>",
};

// Builds one option per pair with the pages a and b, which gives cell ids from edit.o1.a to
// edit.o500.b.
std::wstring TemplateXml()
{
    std::wostringstream xml;
    xml << L"<?xml version=\"1.0\"?>\n<template id=\"bench 500\" group=\"Bench\" name=\"Bench\" size=\"A4\" "
           L"orientation=\"portrait\">\n  <view id=\"edit\" type=\"edit\" name=\"Expressions\">\n";
    for (int p = 1; p <= kPairs; ++p)
        xml << L"    <option id=\"o" << p << L"\" name=\"Pair " << p << L"\"><page id=\"a\" name=\"Q\"/>"
            << L"<page id=\"b\" name=\"A\"/></option>\n";
    xml << L"  </view>\n  <view id=\"sheet\" name=\"Sheet\"><page id=\"p\" name=\"Sheet\"/></view>\n</template>\n";
    return xml.str();
}

// Prepares once what the runs share: the settings, the app, the template and one saved file in
// each encoding.
struct Fixture
{
    fs::path dir;
    std::unique_ptr<CZevereApp> app;
    std::wstring zare, qjsw;

    Fixture()
    {
        // The process id keeps two benchmark runs at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("quiltra-app-document-bench-" + std::to_string(getpid()));
        fs::create_directories(dir / "settings");
        // Set before the app is made, so the benchmark does not touch the user's own settings.
        platform::SetSettingsFolders(platform::WidePath((dir / "settings").string()),
                                     platform::WidePath((dir / "settings").string()));
        app = std::make_unique<CZevereApp>();
        app->SetRegInfo(L"QuiltraBench", L"Editor", L"3.9", L"Quiltra");

        DRMessageManager messages;
        AST_TXML_Node* tree = nullptr;
        const std::wstring xml = TemplateXml();
        LS_CompileXML(L"bench.xml", xml.c_str(), tree, messages, 0);
        // The collection is emptied first, so that new documents can only be made on the
        // benchmark's template.
        getDocumentCollection().Flush();
        getDocumentCollection().AddTemplate(tree, messages, 0);
        delete tree;

        zare = platform::WidePath((dir / "bench.zare").string());
        qjsw = platform::WidePath((dir / "bench.qjsw").string());
        // The same contents are saved twice, type 1 as .zare and type 2 as .qjsw. The type is a
        // global that has to be set before the document is made and saved.
        for (int type : {1, 2}) {
            CurrentFileType = type;
            CZevereDoc doc;
            // The document is on the stack, so the framework must not delete it when it closes.
            doc.m_bAutoDelete = FALSE;
            doc.OnNewDocument();
            DOZ_ZevereDocumentData* data = doc.getData();
            for (unsigned i = 0; i < data->ArrayDim(); ++i)
                (*data)[i].setMMLText(kExpressions[i % std::size(kExpressions)]);
            doc.OnSaveDocument((type == 1 ? zare : qjsw).c_str());
        }
    }
    ~Fixture()
    {
        // The app goes before the folder that holds its settings.
        app.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

Fixture& Shared()
{
    // Built on the first call, which the benchmark makes before its timed loop.
    static Fixture f;
    return f;
}

void BM_OpenDocument(benchmark::State& state)
{
    Fixture& f = Shared();
    const int type = static_cast<int>(state.range(0));
    const std::wstring& path = type == 1 ? f.zare : f.qjsw;
    // Making and destroying the document are part of the measured time, as well as reading the
    // file.
    for (auto _ : state) {
        CurrentFileType = type;
        CZevereDoc doc;
        doc.m_bAutoDelete = FALSE;
        if (!doc.OnOpenDocument(path.c_str())) {
            state.SkipWithError("open failed");
            break;
        }
        // A file that opens but loses its contents would look fast. The count must be 1000, and
        // the very last cell must have its text, which shows that the file was read to its end.
        if (doc.getData()->ArrayDim() != 2 * kPairs || doc.getData()->getMMLData(L"edit.o500.b").empty()) {
            state.SkipWithError("the cells did not come back");
            break;
        }
    }
    state.counters["pairs"] = kPairs;
    state.SetLabel(type == 1 ? ".zare, 8-bit" : ".qjsw, UTF-16");
}
BENCHMARK(BM_OpenDocument)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
