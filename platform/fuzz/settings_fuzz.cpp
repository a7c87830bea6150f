// Fuzzes the reader of the settings files (their text form). Besides crashes, sanitizer findings and
// slow or deep inputs it checks that what was read writes text that reads back to the same store, and
// that writing that again gives the same text.

#include "registry/SettingsTextFormat.h"

#include <platform/registry.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::settings;
    const SettingsKey root = ParseSettingsText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string once = FormatSettingsText(root);
    const SettingsKey back = ParseSettingsText(once);
    Require(FormatSettingsText(back) == once);

    // A change of the kind a program makes at start-up, on whatever the file held.
    SettingsKey changed = root;
    SettingsKey& key = changed.AddSubKey(L"Software").AddSubKey(L"Quiltra");
    key.SetValue(L"started", REG_DWORD, {1, 0, 0, 0});
    const SettingsKey reread = ParseSettingsText(FormatSettingsText(changed));
    const SettingsKey* found = reread.Find({FoldName(L"Software"), FoldName(L"Quiltra")});
    Require(found != nullptr && found->FindValue(FoldName(L"started")) != nullptr);
    return 0;
}
