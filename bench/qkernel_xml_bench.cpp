// Building the XML tree of a 1 MB document of MathML-rich content, against expat alone parsing the
// same bytes (no handlers; only the entity declarations it needs to get through the text at all).

#include <qkernel/LS_CompileXML.h>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <string>

namespace {

using benchsupport::Utf8;

// A puzzle document of many cells, each a formula with tokens, scripts, fractions, operators given as
// named and numeric references, and attributes.
std::wstring MakeDocument(bool namedEntities, std::size_t targetBytes)
{
    std::wstring doc =
        L"<?xml version=\"1.0\"?>\n<eqnpairs>\n  <author>A &amp; B</author>\n"
        L"  <template id=\"puzzle\" left-margin=\"10.00\" scale=\"1.00\" orientation=\"portrait\"/>\n";
    // Both spellings stand for the same characters, so the two variants differ in how references
    // are resolved, not in the resulting content. The named ones need declarations, which XML
    // itself does not supply.
    const wchar_t* alpha = namedEntities ? L"&alpha;" : L"&#x3B1;";
    const wchar_t* times = namedEntities ? L"&InvisibleTimes;" : L"&#x2062;";
    const wchar_t* minus = namedEntities ? L"&minus;" : L"&#x2212;";
    const wchar_t* sum = namedEntities ? L"&sum;" : L"&#x2211;";
    // The size is tested only between pairs, so the text ends somewhat past the target but is
    // always well formed. It is counted in characters, which equals UTF-8 bytes here because
    // everything written is ASCII.
    for (int pair = 0; doc.size() < targetBytes; ++pair) {
        doc += L"  <eqnpair>\n";
        for (int cell = 0; cell < 4; ++cell) {
            // Numbers the cells through the whole document: pair 3, cell 2 gives 14.
            const std::wstring n = std::to_wstring(pair * 4 + cell);
            doc += L"    <math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\">\n"
                   L"      <mrow>\n"
                   L"        <munderover><mo movablelimits=\"false\">";
            doc += sum;
            doc += L"</mo><mrow><mi>k</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover>\n"
                   L"        <mfrac linethickness=\"1\"><mrow><msup><mi>";
            doc += alpha;
            doc += L"</mi><mn>" + n + L"</mn></msup><mo>";
            doc += minus;
            doc += L"</mo><mn>2</mn><mo>";
            doc += times;
            doc += L"</mo><mi mathvariant=\"italic\">x</mi></mrow><mrow><msqrt><mi>y</mi></msqrt>"
                   L"<mo stretchy=\"false\">+</mo><mn>3.5</mn></mrow></mfrac>\n"
                   L"        <mo>&lt;</mo><mtext>text &amp; more</mtext>\n"
                   L"      </mrow>\n"
                   L"    </math>\n";
        }
        doc += L"  </eqnpair>\n";
    }
    doc += L"</eqnpairs>\n";
    return doc;
}

const std::size_t kSize = 1024 * 1024;

// Covers just the four names MakeDocument uses; a new named entity there needs a declaration here.
// amp and lt are predefined in XML.
const char kEntities[] = "<!ENTITY alpha \"&#x3B1;\"><!ENTITY InvisibleTimes \"&#x2062;\">"
                         "<!ENTITY minus \"&#x2212;\"><!ENTITY sum \"&#x2211;\">";

int XMLCALL SupplyEntities(XML_Parser parser, const XML_Char* context, const XML_Char*, const XML_Char*,
                           const XML_Char*)
{
    // The child parser takes its state from the context, so the declarations it reads become known
    // to the parent.
    XML_Parser child = XML_ExternalEntityParserCreate(parser, context, nullptr);
    // The size less one drops the terminating null, which would be an illegal character in XML.
    // The text is complete in one call, so it is marked final.
    const XML_Status status = XML_Parse(child, kEntities, sizeof kEntities - 1, XML_TRUE);
    XML_ParserFree(child);
    // An error status is 0, which expat takes as a failed handler, so the outer parse stops as
    // well.
    return status;
}

void ExpatAlone(benchmark::State& state, bool named)
{
    // Built and converted once, outside the timed loop.
    const std::string bytes = Utf8(MakeDocument(named, kSize));
    for (auto _ : state) {
        // A parser reads one document, so each pass makes a new one and its creation and release
        // are part of the time.
        XML_Parser parser = XML_ParserCreate("UTF-8");
        if (named) {
            XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_ALWAYS);
            // Makes expat ask for an external DTD although the document has no DOCTYPE; the
            // handler answers with the entities. This must be set before parsing starts, and it
            // depends on the parameter entity setting above. Without it, the first named reference
            // would be an undefined entity.
            XML_UseForeignDTD(parser, XML_TRUE);
            XML_SetExternalEntityRefHandler(parser, &SupplyEntities);
        }
        const XML_Status status = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
        // The error has to be read before the parser is freed. SkipWithError does not leave the
        // body, so the parser is still released.
        if (status != XML_STATUS_OK)
            state.SkipWithError(XML_ErrorString(XML_GetErrorCode(parser)));
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// The whole reader: wide text in, tree out, and (unless only building is timed) the tree deleted again.
void TreeBuilder(benchmark::State& state, bool named, bool timeDeletion = true)
{
    const std::wstring text = MakeDocument(named, kSize);
    // The reader takes wide text, but throughput is counted in UTF-8 bytes so that it compares
    // directly with expat's figure.
    const std::size_t bytes = Utf8(text).size();
    for (auto _ : state) {
        // A new manager each pass keeps messages from piling up across iterations.
        DRMessageManager messages;
        // Starts null so that the delete below does nothing if no tree comes back.
        AST_TXML_Node* tree = nullptr;
        if (LS_CompileXML(L"bench", text.c_str(), tree, messages, 0) != 0)
            state.SkipWithError("the document did not parse");
        benchmark::DoNotOptimize(tree);
        if (!timeDeletion)
            state.PauseTiming();
        // The caller owns the tree. It is deleted in every pass, even when that is not timed, or
        // memory would grow with the iteration count.
        delete tree;
        if (!timeDeletion)
            state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_ExpatAlone_NamedEntities(benchmark::State& state)
{
    ExpatAlone(state, true);
}
void BM_TreeBuilder_NamedEntities(benchmark::State& state)
{
    TreeBuilder(state, true);
}
// Subtracting this time from the previous benchmark's gives roughly the cost of deleting the tree.
void BM_TreeBuilder_NamedEntities_BuildOnly(benchmark::State& state)
{
    TreeBuilder(state, true, false);
}
void BM_ExpatAlone_NumericReferences(benchmark::State& state)
{
    ExpatAlone(state, false);
}
void BM_TreeBuilder_NumericReferences(benchmark::State& state)
{
    TreeBuilder(state, false);
}

} // namespace

// Registered with expat first in each group, so the baseline is printed just above the reader's
// figures for the same input.
BENCHMARK(BM_ExpatAlone_NamedEntities)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeBuilder_NamedEntities)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeBuilder_NamedEntities_BuildOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatAlone_NumericReferences)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeBuilder_NumericReferences)->Unit(benchmark::kMillisecond);
