#pragma once
// An ordered map with one built-in cursor for walking it in key order.

#include <functional>
#include <map>
#include <string>

// Key order of the map. Wide strings are ordered as their UTF-16 forms are, code unit by code unit, so
// that a walk (and everything written from one) comes out in the same order wherever wchar_t is wider.
template <class K> struct CDSRKeyLess : std::less<K>
{
};

template <> struct CDSRKeyLess<std::wstring>
{
    // Supplementary characters are surrogate pairs in UTF-16 and so sort below U+E000..U+FFFF.
    static unsigned long weight(wchar_t c)
    {
        unsigned long u = static_cast<unsigned long>(c);
        return (u >= 0xE000 && u <= 0xFFFF) ? u + 0x200000 : u;
    }
    bool operator()(const std::wstring& a, const std::wstring& b) const
    {
        std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (a[i] != b[i])
                return weight(a[i]) < weight(b[i]);
        }
        return a.size() < b.size();
    }
};

template <class K, class V> class CDSRMap : public std::map<K, V, CDSRKeyLess<K>>
{
public:
    using Base = std::map<K, V, CDSRKeyLess<K>>;
    using typename Base::const_iterator;
    using typename Base::iterator;
    using typename Base::size_type;

    CDSRMap() = default;
    // A copy has its own cursor, not placed.
    CDSRMap(const CDSRMap& other) : Base(other) {}
    CDSRMap& operator=(const CDSRMap& other)
    {
        if (this != &other) {
            Base::operator=(other);
            m_placed = false;
        }
        return *this;
    }

    V* is_find(const K& key)
    {
        auto it = Base::find(key);
        return it == Base::end() ? nullptr : &it->second;
    }
    const V* is_find(const K& key) const
    {
        auto it = Base::find(key);
        return it == Base::end() ? nullptr : &it->second;
    }

    bool tofirst()
    {
        m_cursor = Base::begin();
        m_placed = true;
        return m_cursor != Base::end();
    }
    // False once the cursor passed the last entry, and for a cursor that was never placed.
    bool tonext()
    {
        if (!m_placed || m_cursor == Base::end())
            return false;
        ++m_cursor;
        return m_cursor != Base::end();
    }
    // False, leaving key and value untouched, when the cursor stands on no entry.
    bool get(K& key, V& value) const
    {
        if (!m_placed || m_cursor == Base::end())
            return false;
        key = m_cursor->first;
        value = m_cursor->second;
        return true;
    }

    // Removing the entry under the cursor takes the cursor off the map.
    void clear() noexcept
    {
        Base::clear();
        m_placed = false;
    }
    size_type erase(const K& key)
    {
        auto it = Base::find(key);
        if (it == Base::end())
            return 0;
        erase(it);
        return 1;
    }
    iterator erase(iterator pos) { return erase(const_iterator(pos)); }
    iterator erase(const_iterator pos)
    {
        if (m_placed && m_cursor == pos)
            m_placed = false;
        return Base::erase(pos);
    }
    iterator erase(const_iterator first, const_iterator last)
    {
        if (m_placed)
            for (auto it = first; it != last; ++it)
                if (it == const_iterator(m_cursor)) {
                    m_placed = false;
                    break;
                }
        return Base::erase(first, last);
    }

private:
    iterator m_cursor{};
    bool m_placed = false;
};
