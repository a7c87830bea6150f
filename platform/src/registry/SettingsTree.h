#pragma once
// The keys and values of one settings store in memory. Names compare without regard to case (by their
// upper-case form, as the platform does) and keep the case they were created with.

#include <platform/wintypes.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::settings {

// The deepest key a store holds, counted in names below the root. Deeper keys cannot be made, and a
// file that names one reads as damaged there.
constexpr std::size_t kMaxKeyDepth = 512;

// The form names are compared in.
std::wstring FoldName(std::wstring_view name);

struct SettingsValue
{
    std::wstring name;
    std::wstring folded;
    DWORD type = 0;
    std::vector<BYTE> data;
};

class SettingsKey
{
public:
    SettingsKey() = default;
    explicit SettingsKey(std::wstring_view name);

    const std::wstring& Name() const { return m_name; }
    const std::wstring& Folded() const { return m_folded; }

    // Subkeys stay sorted by their folded names.
    const std::vector<SettingsKey>& SubKeys() const { return m_subKeys; }
    SettingsKey* FindSubKey(std::wstring_view folded);
    const SettingsKey* FindSubKey(std::wstring_view folded) const;
    // The existing subkey of that name, or a new one; created tells which.
    SettingsKey& AddSubKey(std::wstring_view name, bool* created = nullptr);
    bool RemoveSubKey(std::wstring_view folded);

    // Values stay in the order they were first set.
    const std::vector<SettingsValue>& Values() const { return m_values; }
    const SettingsValue* FindValue(std::wstring_view folded) const;
    void SetValue(std::wstring_view name, DWORD type, std::vector<BYTE> data);
    bool RemoveValue(std::wstring_view folded);

    // The key at the end of a path of folded names, or null.
    SettingsKey* Find(const std::vector<std::wstring>& foldedPath);
    const SettingsKey* Find(const std::vector<std::wstring>& foldedPath) const;

private:
    std::wstring m_name;
    std::wstring m_folded;
    std::vector<SettingsKey> m_subKeys;
    std::vector<SettingsValue> m_values;
    // Folded name to position in m_values, so that setting and finding a value does not walk them all.
    std::unordered_map<std::wstring, std::size_t> m_valueIndex;
};

} // namespace platform::settings
