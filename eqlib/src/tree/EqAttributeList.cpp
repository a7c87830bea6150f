/*
 * Keeps attributes in the order they were first set and finds them by exact name. Set changes an
 * existing value in place, so it adds no second entry.
 */
#include <eqlib/EqAttributeList.h>

const wchar_t* EqAttributeList::Get(const wchar_t* name) const
{
    if (!name)
        return nullptr;
    // The pointer returned is good only until the list changes.
    for (const auto& [n, v] : m_items)
        if (n == name)
            return v.c_str();
    return nullptr;
}

void EqAttributeList::Set(const std::wstring& name, const std::wstring& value)
{
    for (auto& item : m_items)
        if (item.first == name) {
            item.second = value;
            return;
        }
    m_items.emplace_back(name, value);
}

bool EqAttributeList::Remove(const wchar_t* name)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (it->first == name) {
            m_items.erase(it);
            return true;
        }
    return false;
}
