/*
 * Stores visual parameters under unique keys, in insertion order, with a built-in cursor for
 * iteration. Call tofirst, then get and tonext until one returns false. Deleting and clearing
 * adjust the cursor, so a loop may remove the current entry and still carry on with tonext.
 */
#include <qkernel/QKVisualParameterList.h>

namespace {
const std::wstring kNoKey;
}

// Copies the entries but not the other list's cursor position.
QKVisualParameterList::QKVisualParameterList(const QKVisualParameterList& other) : m_items(other.m_items) {}

QKVisualParameterList& QKVisualParameterList::operator=(const QKVisualParameterList& other)
{
    if (this != &other) {
        m_items = other.m_items;
        m_cursor = -1;
        m_cursorBefore = false;
    }
    return *this;
}

long QKVisualParameterList::findIndex(const std::wstring& key) const
{
    for (long i = 0; i < getParameterCount(); ++i) {
        if (m_items[i].key == key)
            return i;
    }
    return -1;
}

QKVisualParameter* QKVisualParameterList::findParameter(const std::wstring& key)
{
    return getAt(findIndex(key));
}

const QKVisualParameter* QKVisualParameterList::findParameter(const std::wstring& key) const
{
    return getAt(findIndex(key));
}

// A missing key yields m_absent, reset on each miss. Changes made to it don't enter the list, and
// the next miss wipes them.
QKVisualParameter& QKVisualParameterList::getParameter(const std::wstring& key)
{
    if (QKVisualParameter* found = findParameter(key))
        return *found;
    m_absent = QKVisualParameter();
    return m_absent;
}

BOOL QKVisualParameterList::setParameter(const std::wstring& key, const QKVisualParameter& parameter)
{
    if (key.empty())
        return FALSE;
    QKVisualParameter copy = parameter; // parameter may be one of ours
    long i = findIndex(key);
    if (i >= 0)
        m_items[i].parameter = std::move(copy);
    else
        m_items.push_back(Item{key, std::move(copy)});
    return TRUE;
}

BOOL QKVisualParameterList::deleteParameter(const std::wstring& key)
{
    long i = findIndex(key);
    if (i < 0)
        return FALSE;
    // Later entries move down one place. With A, B, C and the cursor on B (1), deleting B puts C
    // at 1; m_cursorBefore then makes tonext stop on C instead of stepping past it.
    m_items.erase(m_items.begin() + i);
    if (m_cursor > i)
        --m_cursor;
    else if (m_cursor == i)
        m_cursorBefore = true;
    return TRUE;
}

void QKVisualParameterList::clearParameters()
{
    m_items.clear();
    // A started iteration stays started: an entry added after this is what tonext reaches first.
    if (m_cursor >= 0) {
        m_cursor = 0;
        m_cursorBefore = true;
    }
}

const std::wstring& QKVisualParameterList::getKey(long i) const
{
    return (i >= 0 && i < getParameterCount()) ? m_items[i].key : kNoKey;
}

QKVisualParameter* QKVisualParameterList::getAt(long i)
{
    return (i >= 0 && i < getParameterCount()) ? &m_items[i].parameter : nullptr;
}

const QKVisualParameter* QKVisualParameterList::getAt(long i) const
{
    return (i >= 0 && i < getParameterCount()) ? &m_items[i].parameter : nullptr;
}

bool QKVisualParameterList::tofirst()
{
    m_cursor = 0;
    m_cursorBefore = false;
    return !m_items.empty();
}

// Returns false before tofirst has been called and once the end is reached; the cursor stops at
// the count and goes no further.
bool QKVisualParameterList::tonext()
{
    if (m_cursor < 0)
        return false;
    if (m_cursorBefore)
        m_cursorBefore = false;
    else if (m_cursor < getParameterCount())
        ++m_cursor;
    return m_cursor < getParameterCount();
}

bool QKVisualParameterList::get(std::wstring& key, QKVisualParameter& parameter) const
{
    if (m_cursor < 0 || m_cursorBefore || m_cursor >= getParameterCount())
        return false;
    key = m_items[m_cursor].key;
    parameter = m_items[m_cursor].parameter;
    return true;
}
