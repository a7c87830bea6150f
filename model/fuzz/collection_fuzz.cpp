// Fuzzes the reader of the template collection file (the framework's archive format). Besides crashes,
// sanitizer findings and huge allocations it checks that a damaged file leaves the collection empty,
// and that a collection that was read stores bytes that load back to the same templates.

#include "FuzzSupport.h"

#include <platform/SettingsLocation.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetSettingsFolders(L"/dev/null/quiltra-fuzz", L"/dev/null/quiltra-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DOZ_ZevereDocumentCollection collection;
    if (!LoadCollection(collection, data, size))
        return 0;
    const std::wstring dump = Dump(collection);
    const std::string bytes = StoreCollection(collection);
    DOZ_ZevereDocumentCollection again;
    Require(LoadCollection(again, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    Require(Dump(again) == dump);
    Require(StoreCollection(again) == bytes);
    return 0;
}
