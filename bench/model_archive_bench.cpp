// Writing and reading a template collection of 200 templates of 200 objects each, in MB/s.

#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <afx/CArchive.h>
#include <afx/CMemFile.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Builds one large collection in memory and times storing it, loading it back from memory and
// reading it from a file on disk. The collection is made at the first call of Collection and then
// shared; the two reading benchmarks store it once before their timed loops, so they need no
// prepared data file. Each rate is the number of iterations times the stored size in bytes.
constexpr int kTemplates = 200;
constexpr int kObjects = 200;

// The parent must already be in t. The link is kept on both sides, the parent's number in the
// child and the child's index in the parent; an id used twice would leave its table entry pointing
// at the later object.
long AddChild(DOZ_ZevereDocumentTemplate& t, DOZ_ZevereBasicObject* o, long parent, const std::wstring& id)
{
    long index = long(t.Add(o));
    o->setParent(parent);
    o->setID(id);
    t.getObject(parent)->addChild(index);
    t.getVarTable()[id] = index;
    return index;
}

// A root, one view, then pages each carrying a few shapes, up to the object count.
void FillTemplate(DOZ_ZevereDocumentTemplate& t, int n)
{
    t.getRootObject()->setID(L"template" + std::to_wstring(n));
    t.getRootObject()->setGroup(L"group" + std::to_wstring(n % 7));
    t.getRootObject()->setTip(L"A puzzle layout with circles and slots");
    auto* view = new DOZ_ZevereBasicObject(ZEVERE_TYPE_VIEW);
    long v = AddChild(t, view, 1, L"v");
    long page = 0;
    // Pass 0 makes a page, so page is set before the first shape needs it; the seven passes after
    // each page add shapes to it. For example, i = 10 gives a circle from 10 to 30 with the id
    // v.p10.s, under the page v.p8.
    for (int i = 0; long(t.ArrayDim()) < kObjects; ++i) {
        if (i % 8 == 0) {
            auto* p = new DOZ_ZeverePageObject();
            p->setInitialStringValue(L"<math><mi>x</mi></math>");
            page = AddChild(t, p, v, L"v.p" + std::to_wstring(i));
            continue;
        }
        auto* s = new DOZ_ZevereObjectObject();
        s->setType(i % 2 ? ZEVERE_TYPE_SLOT : ZEVERE_TYPE_CIRCLE);
        s->setLeft(i % 100);
        s->setTop(10.0);
        s->setRight(i % 100 + 20.0);
        s->setBottom(30.0);
        s->setSegmentNumber(i % 2 ? 0 : 4);
        for (int k = 0; k < (i % 2 ? 0 : 5); ++k) {
            s->getSegmentLines().push_back(JPoint2(k, k, k, k));
            s->getSegmentBounds().push_back(JPoint2(k, k, k, k));
        }
        AddChild(t, s, page, L"v.p" + std::to_wstring(i) + L".s");
    }
}

DOZ_ZevereDocumentCollection& Collection()
{
    static DOZ_ZevereDocumentCollection* c = [] {
        auto* made = new DOZ_ZevereDocumentCollection();
        for (int n = 0; n < kTemplates; ++n) {
            auto* t = new DOZ_ZevereDocumentTemplate();
            FillTemplate(*t, n);
            made->Add(t);
        }
        return made;
    }();
    return *c;
}

std::string StoredBytes()
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 512);
        Collection().Store(ar, ZEVERE_SCHEMA_2);
        // Close writes out what the 512-byte buffer still holds, so the length may be taken only
        // after it.
        ar.Close();
    }
    std::string bytes(std::size_t(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

void BM_StoreCollection(benchmark::State& state)
{
    DOZ_ZevereDocumentCollection& c = Collection();
    std::size_t bytes = 0;
    for (auto _ : state) {
        CMemFile file(1 << 20);
        CArchive ar(&file, CArchive::store, 512);
        c.Store(ar, ZEVERE_SCHEMA_2);
        ar.Close();
        bytes = std::size_t(file.GetLength());
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
BENCHMARK(BM_StoreCollection)->Unit(benchmark::kMillisecond);

void BM_LoadCollection(benchmark::State& state)
{
    const std::string bytes = StoredBytes();
    CMemFile file;
    file.Write(bytes.data(), UINT(bytes.size()));
    DOZ_ZevereDocumentCollection c;
    for (auto _ : state) {
        // The position is at the end after the write above, and has moved on after each load, so
        // every pass has to rewind first.
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 512);
        // The same c is loaded in every pass, so the count below stays at 200 only if Load
        // replaces the old content; appending would give 400 in the second pass and report an
        // error.
        c.Load(ar, ZEVERE_SCHEMA_2);
        if (c.ArrayDim() != unsigned(kTemplates))
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_LoadCollection)->Unit(benchmark::kMillisecond);

// The program's own road: the collection file read with ReadFile.
void BM_ReadFile(benchmark::State& state)
{
    const std::string bytes = StoredBytes();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quiltra-bench-" + std::to_string(std::rand()) + ".cts");
    {
        // The inner block closes the stream, so all bytes are written out before ReadFile opens
        // the path.
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    const std::string native = path.string();
    const std::wstring wide(native.begin(), native.end());
    DOZ_ZevereDocumentCollection c;
    for (auto _ : state) {
        if (c.ReadFile(wide.c_str()) != 0)
            state.SkipWithError("read failed");
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

} // namespace
