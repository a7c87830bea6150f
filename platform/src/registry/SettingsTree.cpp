/*
 * Holds one store as a tree in which each key owns its subkeys by value, in a vector sorted by
 * folded name, and its values in a second vector, with a hash map from folded name to position.
 * AddSubKey and SetValue take a name as spelled and fold it themselves, while the find and remove
 * calls expect a name already folded. Adding or removing an entry can move its neighbours in the
 * vector, so a pointer from an earlier find must not be kept across such a change.
 */
#include "SettingsTree.h"

#include <QChar>

#include <algorithm>

namespace platform::settings {

// Folds each wchar_t by itself, so the result is as long as the input.
std::wstring FoldName(std::wstring_view name)
{
    std::wstring out;
    out.reserve(name.size());
    for (wchar_t c : name) {
        const auto code = static_cast<char32_t>(c);
        // Upper case does not depend on the user's locale, so a store reads the same everywhere.
        out.push_back(code <= 0x10FFFF ? static_cast<wchar_t>(QChar::toUpper(code)) : c);
    }
    return out;
}

SettingsKey::SettingsKey(std::wstring_view name) : m_name(name), m_folded(FoldName(name)) {}

namespace {

// The binary search is right only while the subkeys stay sorted by Folded(); it is a template so
// that both const and non-const lookups get a fitting iterator.
template <typename Keys> auto LowerBound(Keys& keys, std::wstring_view folded)
{
    return std::lower_bound(keys.begin(), keys.end(), folded, [](const SettingsKey& k, std::wstring_view f) {
        return std::wstring_view(k.Folded()) < f;
    });
}

} // namespace

SettingsKey* SettingsKey::FindSubKey(std::wstring_view folded)
{
    auto it = LowerBound(m_subKeys, folded);
    return it != m_subKeys.end() && it->Folded() == folded ? &*it : nullptr;
}

const SettingsKey* SettingsKey::FindSubKey(std::wstring_view folded) const
{
    auto it = LowerBound(m_subKeys, folded);
    return it != m_subKeys.end() && it->Folded() == folded ? &*it : nullptr;
}

SettingsKey& SettingsKey::AddSubKey(std::wstring_view name, bool* created)
{
    const std::wstring folded = FoldName(name);
    auto it = LowerBound(m_subKeys, folded);
    const bool isNew = it == m_subKeys.end() || it->Folded() != folded;
    // Inserting at the lower bound keeps the order: "Mid" between APP and ZED goes in at ZED's
    // place. An existing key keeps its own spelling.
    if (isNew)
        it = m_subKeys.insert(it, SettingsKey(name));
    if (created)
        *created = isNew;
    return *it;
}

bool SettingsKey::RemoveSubKey(std::wstring_view folded)
{
    auto it = LowerBound(m_subKeys, folded);
    if (it == m_subKeys.end() || it->Folded() != folded)
        return false;
    m_subKeys.erase(it);
    return true;
}

const SettingsValue* SettingsKey::FindValue(std::wstring_view folded) const
{
    const auto it = m_valueIndex.find(std::wstring(folded));
    return it == m_valueIndex.end() ? nullptr : &m_values[it->second];
}

void SettingsKey::SetValue(std::wstring_view name, DWORD type, std::vector<BYTE> data)
{
    std::wstring folded = FoldName(name);
    if (const auto it = m_valueIndex.find(folded); it != m_valueIndex.end()) {
        // The platform keeps the name's first spelling.
        SettingsValue& v = m_values[it->second];
        v.type = type;
        v.data = std::move(data);
        return;
    }
    m_values.push_back(SettingsValue{std::wstring(name), folded, type, std::move(data)});
    // The vector and the index must agree, so a failed index insert takes the new value back out.
    try {
        m_valueIndex.emplace(std::move(folded), m_values.size() - 1);
    } catch (...) {
        m_values.pop_back();
        throw;
    }
}

bool SettingsKey::RemoveValue(std::wstring_view folded)
{
    const auto found = m_valueIndex.find(std::wstring(folded));
    if (found == m_valueIndex.end())
        return false;
    const std::size_t at = found->second;
    m_valueIndex.erase(found);
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(at));
    // Later values have moved down by one: after position 1 is erased, positions 2 and 3 become 1
    // and 2.
    for (auto& [name, index] : m_valueIndex)
        if (index > at)
            --index;
    return true;
}

SettingsKey* SettingsKey::Find(const std::vector<std::wstring>& foldedPath)
{
    SettingsKey* key = this;
    // An empty path runs no step and gives this key itself.
    for (const std::wstring& part : foldedPath) {
        key = key->FindSubKey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

const SettingsKey* SettingsKey::Find(const std::vector<std::wstring>& foldedPath) const
{
    // Dropping const is sound here because the other overload only searches.
    return const_cast<SettingsKey*>(this)->Find(foldedPath);
}

} // namespace platform::settings
