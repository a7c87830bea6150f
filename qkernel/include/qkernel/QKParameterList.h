#pragma once
// An ordered list of parameters, each with an optional name. The same class holds a parameter's named
// sub-parameters ("min", "max", "value") and the unnamed elements of a list value.

#include <qkernel/QKParameter.h>

#include <string>
#include <vector>

class QKParameterList
{
public:
    QKParameterList() = default;

    long getCount() const { return static_cast<long>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // Element i, or null when i is not below the count.
    QKParameter* getAt(long i);
    const QKParameter* getAt(long i) const;
    // The name of element i; empty for unnamed elements and for i out of range.
    const std::wstring& getName(long i) const;

    // The first element of that name, or null (-1 for the index) when there is none.
    QKParameter* find(const std::wstring& name);
    const QKParameter* find(const std::wstring& name) const;
    long findIndex(const std::wstring& name) const;

    // Appends an element (unnamed unless a name is given).
    void add(const QKParameter& value, const std::wstring& name = std::wstring());
    // Replaces the first element of that name, or appends it when there is none.
    void set(const std::wstring& name, const QKParameter& value);

    // FALSE when there was nothing to remove.
    BOOL remove(const std::wstring& name);
    BOOL removeAt(long i);
    void clear() { m_items.clear(); }

    bool isEqual(const QKParameterList& other) const;

private:
    struct Item
    {
        std::wstring name;
        QKParameter value;
    };
    std::vector<Item> m_items;
};
