#pragma once
// The attributes of a MathML element in the order they were given.

#include <string>
#include <utility>
#include <vector>

class EqAttributeList
{
public:
    // Null when the attribute is not set.
    const wchar_t* Get(const wchar_t* name) const;
    // Replaces the value of an attribute that is set, appends otherwise.
    void Set(const std::wstring& name, const std::wstring& value);
    bool Remove(const wchar_t* name);
    void Clear() { m_items.clear(); }
    bool Empty() const { return m_items.empty(); }
    const std::vector<std::pair<std::wstring, std::wstring>>& Items() const { return m_items; }

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_items;
};
