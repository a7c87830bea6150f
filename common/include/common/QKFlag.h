#pragma once
// A word of flag bits with test, set and clear by mask.

template <class T> class QKFlag
{
public:
    QKFlag(T word = 0) : m_word(word) {}
    QKFlag(const QKFlag&) = default;
    QKFlag& operator=(const QKFlag&) = default;

    T get() const { return m_word; }
    // Nonzero when any bit of the mask is set.
    T test(T mask) const { return m_word & mask; }
    QKFlag& set(T mask)
    {
        m_word |= mask;
        return *this;
    }
    T clear(T mask)
    {
        m_word &= ~mask;
        return m_word;
    }

    bool operator==(const QKFlag&) const = default;

private:
    T m_word;
};
