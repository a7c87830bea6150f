// A document of 500 pairs of two cells with typical school expressions: made from its template, saved
// and loaded in both encodings (ms and MB/s). Loading is compared with the bare XML parse of the same
// bytes: the counter "x_parse" is the load time over the parse time.

#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <platform/paths.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/LS_CompileXML.h>
#include <qkernel/QKHelpers.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Times a document's life in steps: creating and filling it, storing it as XML, parsing the stored
// bytes alone, and loading them into a document. All benchmarks share one Fixture, made at the
// first call of Shared, which holds the template, the collection that storing and loading are
// given, and a temporary directory. The parsing and loading benchmarks store their own file before
// the timed loop, so each can run alone or in any order. The benchmark argument chooses the
// encoding, and with it the file name and the label.
constexpr int kPairs = 500;

// Six entries: the fifth is split over two literals that the compiler joins, so there must be no
// comma between them. A comma would add a seventh entry and leave two broken formulas.
const wchar_t* const kExpressions[] = {
    L"<math><mfrac><mrow><mn>3</mn><mi>x</mi></mrow><mn>4</mn></mfrac><mo>+</mo><mn>1</mn></math>",
    L"<math><msup><mi>x</mi><mn>2</mn></msup><mo>-</mo><mn>5</mn><mi>x</mi><mo>+</mo><mn>6</mn></math>",
    L"<math><msqrt><mn>16</mn></msqrt><mo>=</mo><mn>4</mn></math>",
    L"<math><mn>2</mn><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></math>",
    L"<math><mi>sin</mi><mo>&#x2061;</mo><mi>&#x3B1;</mi><mo>=</mo><mfrac><mn>1</mn><mn>2</mn></mfrac></"
    L"math>",
    L"<math><msub><mi>a</mi><mi>n</mi></msub><mo>=</mo><msup><mn>2</mn><mi>n</mi></msup></math>",
};

// The parent has to be added before its children, because it is fetched from t to record the new
// index. The returned index serves as the parent for the next level down.
long Add(DOZ_ZevereDocumentTemplate& t, DOZ_ZevereBasicObject* o, long parent, const std::wstring& id)
{
    const long index = long(t.Add(o));
    o->setParent(parent);
    o->setID(id);
    t.getObject(parent)->addChild(index);
    t.getVarTable()[id] = index;
    return index;
}

// Owns the temporary directory for the whole run: Shared keeps the fixture in a static, so the
// directory is removed at normal program exit and the files stay usable across benchmarks.
struct Fixture
{
    DOZ_ZevereDocumentCollection collection;
    DOZ_ZevereDocumentTemplate* docTemplate = nullptr;
    fs::path dir;

    Fixture()
    {
        docTemplate = new DOZ_ZevereDocumentTemplate();
        docTemplate->getRootObject()->setID(L"bench");
        auto* edit = new DOZ_ZevereBasicObject(ZEVERE_TYPE_VIEW);
        edit->setObjectType(0);
        const long e = Add(*docTemplate, edit, 1, L"e");
        // Each pass adds an option with two page objects below it; for o = 3 the ids are e.o3,
        // e.o3.q and e.o3.a.
        for (int o = 0; o < kPairs; ++o) {
            const std::wstring oid = L"e.o" + std::to_wstring(o);
            const long option = Add(*docTemplate, new DOZ_ZevereBasicObject(ZEVERE_TYPE_OPTION), e, oid);
            Add(*docTemplate, new DOZ_ZeverePageObject(), option, oid + L".q");
            Add(*docTemplate, new DOZ_ZeverePageObject(), option, oid + L".a");
        }
        collection.Add(docTemplate);
        // The process id in the name keeps two runs at the same time from writing over, or
        // deleting, each other's files.
        dir = fs::temp_directory_path() / ("quiltra-document-bench-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    ~Fixture() { fs::remove_all(dir); }

    void Fill(DOZ_ZevereDocumentData& d)
    {
        d.Create(docTemplate);
        d.setAuthor(L"A teacher");
        d.setComments(L"Revision sheet\r\nfor the whole year");
        // The expressions repeat in order over the cells: cell 8 takes entry 8 % 6 = 2, the square
        // root.
        for (unsigned i = 0; i < d.ArrayDim(); ++i)
            d[i].setMMLText(kExpressions[i % std::size(kExpressions)]);
    }

    fs::path File(int encoding) const { return dir / (encoding ? "doc.zare" : "doc.qjsw"); }
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

std::wstring Wide(const fs::path& p)
{
    return platform::WidePath(p.string());
}

std::size_t FileSize(const fs::path& p)
{
    return std::size_t(fs::file_size(p));
}

void BM_CreateAndFill(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        // The document is local to the pass, so its destruction is timed together with creating
        // and filling it.
        DOZ_ZevereDocumentData d;
        f.Fill(d);
        benchmark::DoNotOptimize(d.ArrayDim());
    }
    state.counters["cells"] = 2.0 * kPairs;
}
BENCHMARK(BM_CreateAndFill)->Unit(benchmark::kMillisecond);

void BM_Store(benchmark::State& state)
{
    Fixture& f = Shared();
    const int encoding = int(state.range(0));
    DOZ_ZevereDocumentData d;
    f.Fill(d);
    DRMessageManager messages;
    const std::wstring path = Wide(f.File(encoding));
    for (auto _ : state)
        if (d.StoreXML(path.c_str(), &f.collection, messages, 0, encoding) != 0)
            state.SkipWithError("store failed");
    // The size is read after the loop because the file exists only once a pass has stored it.
    // Every pass writes to the same path, so one size stands for all. The rate counts file bytes,
    // so compare the two encodings by their milliseconds.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileSize(f.File(encoding))));
    state.SetLabel(encoding ? "8-bit" : "UTF-16");
}
BENCHMARK(BM_Store)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The bare parse of the file: its bytes read and turned into text, the tree built and deleted.
double ParseSeconds(const fs::path& p, int rounds)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::ifstream in(p, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::wstring text;
        data_to_str(bytes.data(), bytes.size(), text);
        // Starting from null keeps the delete below harmless if the parse sets no tree.
        AST_TXML_Node* tree = nullptr;
        DRMessageManager messages;
        LS_CompileXML(L"bench", text.c_str(), tree, messages, 0);
        delete tree;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_ParseOnly(benchmark::State& state)
{
    Fixture& f = Shared();
    const int encoding = int(state.range(0));
    DOZ_ZevereDocumentData d;
    f.Fill(d);
    DRMessageManager messages;
    d.StoreXML(Wide(f.File(encoding)).c_str(), &f.collection, messages, 0, encoding);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseSeconds(f.File(encoding), 1));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileSize(f.File(encoding))));
    state.SetLabel(encoding ? "8-bit" : "UTF-16");
}
BENCHMARK(BM_ParseOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    Fixture& f = Shared();
    const int encoding = int(state.range(0));
    DOZ_ZevereDocumentData d;
    f.Fill(d);
    DRMessageManager messages;
    const std::wstring path = Wide(f.File(encoding));
    d.StoreXML(path.c_str(), &f.collection, messages, 0, encoding);
    // A clock of its own, beside the framework's, gives the mean load time in seconds that x_parse
    // needs.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        DOZ_ZevereDocumentData back;
        if (back.LoadXML(path.c_str(), &f.collection, messages, 0) != 0)
            state.SkipWithError("load failed");
    }
    const double load = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileSize(f.File(encoding))));
    // The ten parse rounds run after the timed loop and so do not count as loading. A load of 30
    // ms against a parse of 10 ms gives 3.
    state.counters["x_parse"] = load / ParseSeconds(f.File(encoding), 10);
    state.SetLabel(encoding ? "8-bit" : "UTF-16");
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
