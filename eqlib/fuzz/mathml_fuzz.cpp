// Fuzzes the formula library's MathML import with file bytes as the document reader hands them over
// (UTF-16LE after its signature, else the 8-bit code page). Besides crashes and sanitizer findings it
// checks that the result is one of the documented ones, that the MathML written reads back to the same
// text, and that the formula lays out to a finite size and draws.

#include <eqlib/CRootNode.h>

#include <qkernel/CQdeRecordingEngine.h>
#include <qkernel/QKHelpers.h>

#include <platform/SettingsLocation.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

// The settings files are no part of what is fuzzed: a folder below a plain file reads as an empty
// store and refuses every write.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetSettingsFolders(L"/dev/null/quiltra-fuzz", L"/dev/null/quiltra-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CString text;
    data_to_str(data, size, text);
    CRootNode root;
    const int rc = root.InsertMathML_Force(L"fuzz", text.GetString());
    Require(rc == EQ_MATHML_OK || rc == EQ_MATHML_PARTIAL || rc == EQ_MATHML_BAD);
    Require(root.GetChildCount() >= 1);

    const CString once = root.GetMathML();
    CRootNode again;
    again.InsertMathML_Force(L"fuzz", once.GetString());
    Require(again.GetMathML() == once);

    const SizeQde s = root.GetSize();
    Require(std::isfinite(s.width) && std::isfinite(s.height) && s.width >= 0 && s.height >= 0);
    CQdeRecordingEngine qde;
    root.Draw(qde, PointQde(0, 0), RectQde(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX));
    return 0;
}
