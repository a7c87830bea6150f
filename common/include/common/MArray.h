#pragma once
// A value array with a stored grow step, growing indexed access and the lookups the model uses.

#include <cstddef>
#include <stdexcept>
#include <vector>

// Not-found result of Find, and the index above which growing access refuses to grow (an index at
// or above it is a caller error, such as indexing with a Find that failed).
inline constexpr unsigned MArrayNotFound = 0x7fffffff;
inline constexpr unsigned MArrayGrowLimit = 1u << 24;

template <class T> class MArray : public std::vector<T>
{
public:
    using Base = std::vector<T>;

    // The second argument is kept for the callers that pass it; it has no use.
    explicit MArray(unsigned initial = 0, unsigned /*unused*/ = 0, unsigned growStep = 0)
        : m_growStep(growStep)
    {
        if (initial != 0)
            Base::reserve(initial);
    }
    MArray(const MArray&) = default;
    MArray(MArray&&) noexcept = default;
    MArray& operator=(const MArray&) = default;
    MArray& operator=(MArray&&) noexcept = default;

    // Grows to i + 1 elements when i is past the end; the new ones are value-initialised.
    T& operator[](unsigned i)
    {
        if (i >= Base::size()) {
            if (i >= MArrayGrowLimit)
                throw std::out_of_range("MArray index beyond the growth limit");
            Base::resize(std::size_t(i) + 1);
        }
        return Base::operator[](i);
    }
    const T& operator[](unsigned i) const { return Base::at(i); }

    unsigned Add(const T& item)
    {
        Base::push_back(item);
        return unsigned(Base::size() - 1);
    }

    // An empty array becomes i + 1 copies of the item; otherwise the item goes before position i.
    unsigned AddAt(const T& item, unsigned i)
    {
        if (Base::empty()) {
            if (i >= MArrayGrowLimit)
                throw std::out_of_range("MArray index beyond the growth limit");
            Base::assign(std::size_t(i) + 1, item);
            return i;
        }
        if (i > Base::size())
            throw std::out_of_range("MArray insert position past the end");
        Base::insert(Base::begin() + i, item);
        return i;
    }

    unsigned ArrayDim() const { return unsigned(Base::size()); }
    unsigned GetItemsInContainer() const { return unsigned(Base::size()); }
    int IsEmpty() const { return Base::empty() ? 1 : 0; }

    void Flush() { Base::clear(); }
    // Removes the last n elements; a count above the size removes nothing.
    void Flush(unsigned n)
    {
        if (n <= Base::size())
            Base::resize(Base::size() - n);
    }

    unsigned Find(const T& item) const
    {
        for (std::size_t i = 0; i < Base::size(); ++i)
            if (Base::operator[](i) == item)
                return unsigned(i);
        return MArrayNotFound;
    }
    unsigned HasMember(const T& item) const
    {
        unsigned i = Find(item);
        return i == MArrayNotFound ? 0 : i + 1;
    }

    void Detach(unsigned i)
    {
        if (i < Base::size())
            Base::erase(Base::begin() + i);
    }

    // Takes the other's elements; the grow step stays.
    void Copy(const MArray& other)
    {
        if (this != &other)
            Base::assign(other.begin(), other.end());
    }

    unsigned getGrowStep() const { return m_growStep; }
    void setGrowStep(unsigned step) { m_growStep = step; }

private:
    unsigned m_growStep;
};
