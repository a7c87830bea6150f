#pragma once
// An array of pointers that may own the objects it points to. An owning array deletes what it holds
// when it is flushed or destroyed, and holds each object at most once.

#include <common/MArray.h>

#include <cstddef>
#include <stdexcept>
#include <vector>

enum MIArrayShouldDelete
{
    MIArrayDoNotDelete = 0,
    MIArrayDelete = 1
};

template <class T> class MIArray : public std::vector<T*>
{
public:
    using Base = std::vector<T*>;

    // The second count is kept for the callers that pass it; it has no use.
    MIArray(MIArrayShouldDelete owns, unsigned initial, unsigned /*unused*/, unsigned growStep)
        : m_owns(owns), m_growStep(growStep)
    {
        if (initial != 0)
            Base::reserve(initial);
    }
    explicit MIArray(unsigned initial = 0, unsigned unused = 0, unsigned growStep = 0)
        : MIArray(MIArrayDelete, initial, unused, growStep)
    {
    }
    // Copying would leave two owners of the same objects.
    MIArray(const MIArray&) = delete;
    MIArray& operator=(const MIArray&) = delete;

    ~MIArray()
    {
        if (m_owns == MIArrayDelete)
            for (T* p : *this)
                delete p;
    }

    // Grows to i + 1 entries when i is past the end; the new ones are null.
    T*& operator[](unsigned i)
    {
        if (i >= Base::size()) {
            if (i >= MArrayGrowLimit)
                throw std::out_of_range("MIArray index beyond the growth limit");
            Base::resize(std::size_t(i) + 1, nullptr);
        }
        return Base::operator[](i);
    }
    T* const& operator[](unsigned i) const { return Base::at(i); }

    unsigned Add(T* item)
    {
        Base::push_back(item);
        return unsigned(Base::size() - 1);
    }

    // In an empty array the item ends up at position i. A non-owning array is filled with i + 1
    // copies of the pointer; an owning one puts nulls before it, so the object has one owner.
    unsigned AddAt(T* item, unsigned i)
    {
        if (Base::empty()) {
            if (i >= MArrayGrowLimit)
                throw std::out_of_range("MIArray index beyond the growth limit");
            if (m_owns == MIArrayDelete) {
                Base::assign(std::size_t(i) + 1, nullptr);
                Base::back() = item;
            } else {
                Base::assign(std::size_t(i) + 1, item);
            }
            return i;
        }
        if (i > Base::size())
            throw std::out_of_range("MIArray insert position past the end");
        Base::insert(Base::begin() + i, item);
        return i;
    }

    unsigned ArrayDim() const { return unsigned(Base::size()); }
    unsigned GetItemsInContainer() const { return unsigned(Base::size()); }
    int IsEmpty() const { return Base::empty() ? 1 : 0; }

    void Flush()
    {
        if (m_owns == MIArrayDelete)
            for (T* p : *this)
                delete p;
        Base::clear();
    }
    // Removes the last n entries; a count of 0 or above the size is refused and does nothing.
    void Flush(unsigned n)
    {
        if (n == 0 || n > Base::size())
            return;
        std::size_t keep = Base::size() - n;
        if (m_owns == MIArrayDelete)
            for (std::size_t i = keep; i < Base::size(); ++i)
                delete Base::operator[](i);
        Base::resize(keep);
    }

    // Removes entry i, deleting its object when the array owns it.
    void Detach(unsigned i)
    {
        if (i >= Base::size())
            return;
        T* p = Base::operator[](i);
        Base::erase(Base::begin() + i);
        if (m_owns == MIArrayDelete)
            delete p;
    }
    // Removes entry i and leaves its object to the caller, whatever the ownership.
    void Delete(unsigned i)
    {
        if (i < Base::size())
            Base::erase(Base::begin() + i);
    }

    unsigned Find(T* item) const
    {
        if (item == nullptr)
            return MArrayNotFound;
        for (std::size_t i = 0; i < Base::size(); ++i) {
            T* p = Base::operator[](i);
            if (p != nullptr && *p == *item)
                return unsigned(i);
        }
        return MArrayNotFound;
    }
    unsigned HasMember(T* item) const
    {
        unsigned i = Find(item);
        return i == MArrayNotFound ? 0 : i + 1;
    }

    MIArrayShouldDelete getShouldDelete() const { return m_owns; }
    unsigned getGrowStep() const { return m_growStep; }
    void setGrowStep(unsigned step) { m_growStep = step; }

private:
    MIArrayShouldDelete m_owns;
    unsigned m_growStep;
};
