#pragma once
// A growable vector with a virtual destructor, and its plain derived form. Indexed access is checked.

#include <cstddef>
#include <stdexcept>
#include <vector>

template <class T> class CDSRBaseVector : public std::vector<T>
{
public:
    using Base = std::vector<T>;

    explicit CDSRBaseVector(unsigned count = 0, const T& fill = T()) : Base(count, fill) {}
    CDSRBaseVector(const CDSRBaseVector&) = default;
    CDSRBaseVector(CDSRBaseVector&&) noexcept = default;
    CDSRBaseVector& operator=(const CDSRBaseVector&) = default;
    CDSRBaseVector& operator=(CDSRBaseVector&&) noexcept = default;
    // Destroys the elements only; pointers held are not deleted.
    virtual ~CDSRBaseVector() = default;

    T& operator[](std::size_t i) { return Base::at(i); }
    const T& operator[](std::size_t i) const { return Base::at(i); }

    void Add(const T& item) { Base::push_back(item); }

    void RemoveAt(unsigned i)
    {
        if (i >= Base::size())
            throw std::out_of_range("CDSRBaseVector::RemoveAt past the end");
        Base::erase(Base::begin() + i);
    }
    // Removes the elements first to last - 1.
    void RemoveRange(unsigned first, unsigned last)
    {
        if (first > last || last > Base::size())
            throw std::out_of_range("CDSRBaseVector::RemoveRange outside the vector");
        Base::erase(Base::begin() + first, Base::begin() + last);
    }

    // Index of the first equal element at or after start, or -1.
    int Find(const T& item, unsigned start = 0) const
    {
        for (std::size_t i = start; i < Base::size(); ++i)
            if (Base::operator[](i) == item)
                return int(i);
        return -1;
    }
};

template <class T> class CDSRArray : public CDSRBaseVector<T>
{
public:
    using CDSRBaseVector<T>::CDSRBaseVector;
};
