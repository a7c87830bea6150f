/*
 * Keeps named values in insertion order and looks them up by linear search. Name lookups go
 * through findIndex, whose -1 for a missing name is turned into null or FALSE by the range checks
 * in getAt and removeAt. Pointers handed out point into m_items, so don't keep them across a
 * change to the list.
 */
#include <qkernel/QKParameterList.h>

namespace {
const std::wstring kNoName;
}

QKParameter* QKParameterList::getAt(long i)
{
    return (i >= 0 && i < getCount()) ? &m_items[i].value : nullptr;
}

const QKParameter* QKParameterList::getAt(long i) const
{
    return (i >= 0 && i < getCount()) ? &m_items[i].value : nullptr;
}

const std::wstring& QKParameterList::getName(long i) const
{
    return (i >= 0 && i < getCount()) ? m_items[i].name : kNoName;
}

// Names may repeat, since add doesn't check; with a, b, a the search for a gives 0.
long QKParameterList::findIndex(const std::wstring& name) const
{
    for (long i = 0; i < getCount(); ++i) {
        if (m_items[i].name == name)
            return i;
    }
    return -1;
}

QKParameter* QKParameterList::find(const std::wstring& name)
{
    return getAt(findIndex(name));
}

const QKParameter* QKParameterList::find(const std::wstring& name) const
{
    return getAt(findIndex(name));
}

void QKParameterList::add(const QKParameter& value, const std::wstring& name)
{
    Item item{name, value}; // copied first: value may live in this list
    m_items.push_back(std::move(item));
}

void QKParameterList::set(const std::wstring& name, const QKParameter& value)
{
    long i = findIndex(name);
    if (i < 0) {
        add(value, name);
        return;
    }
    // value may belong to the very item being overwritten.
    QKParameter copy = value;
    m_items[i].value = std::move(copy);
}

BOOL QKParameterList::remove(const std::wstring& name)
{
    return removeAt(findIndex(name));
}

BOOL QKParameterList::removeAt(long i)
{
    if (i < 0 || i >= getCount())
        return FALSE;
    m_items.erase(m_items.begin() + i);
    return TRUE;
}

// Order counts: the same pairs in another order compare as different.
bool QKParameterList::isEqual(const QKParameterList& other) const
{
    if (m_items.size() != other.m_items.size())
        return false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].name != other.m_items[i].name ||
            !m_items[i].value.isEqualValue(other.m_items[i].value))
            return false;
    }
    return true;
}
