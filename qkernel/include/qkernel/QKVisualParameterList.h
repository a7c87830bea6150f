#pragma once
// Visual parameters by key, kept in the order they were first set, with one cursor for walking them
// (tofirst, then get and tonext until tonext gives false).

#include <qkernel/QKVisualParameter.h>

#include <string>
#include <vector>

class QKVisualParameterList
{
public:
    QKVisualParameterList() = default;
    // Copies hold their own parameters; their cursor is not placed.
    QKVisualParameterList(const QKVisualParameterList& other);
    QKVisualParameterList& operator=(const QKVisualParameterList& other);
    virtual ~QKVisualParameterList() = default;

    long getParameterCount() const { return static_cast<long>(m_items.size()); }
    BOOL hasParameter(const std::wstring& key) const { return findIndex(key) >= 0; }

    // The parameter of that key, or null.
    QKVisualParameter* findParameter(const std::wstring& key);
    const QKVisualParameter* findParameter(const std::wstring& key) const;
    // The parameter of that key; for a key that is not there, an empty parameter that belongs to no key
    // (reset on every such call), so that a stale key never adds an entry or reaches another one.
    QKVisualParameter& getParameter(const std::wstring& key);

    // Stores a copy under the key: in the key's place when it is there, else at the end. An empty key is
    // refused (FALSE).
    BOOL setParameter(const std::wstring& key, const QKVisualParameter& parameter);
    // FALSE when the key is not there.
    BOOL deleteParameter(const std::wstring& key);
    void clearParameters();

    // By position in the list's order; an empty key and null out of range.
    const std::wstring& getKey(long i) const;
    QKVisualParameter* getAt(long i);
    const QKVisualParameter* getAt(long i) const;
    long findIndex(const std::wstring& key) const;

    // The cursor. Deleting the entry under the cursor leaves it before the following entry, so that the
    // next tonext stands on that one; deleting another entry keeps it on its entry.
    bool tofirst();
    bool tonext();
    // Copies key and parameter under the cursor; false (nothing copied) when the cursor stands on none.
    bool get(std::wstring& key, QKVisualParameter& parameter) const;

private:
    struct Item
    {
        std::wstring key;
        QKVisualParameter parameter;
    };
    std::vector<Item> m_items;
    long m_cursor = -1;          // index, -1 when not placed
    bool m_cursorBefore = false; // the entry under the cursor was deleted
    QKVisualParameter m_absent;
};
