/*
 * Keeps the elements in one contiguous block, constructed ones in front and raw storage behind.
 * Growth in size goes through SetSize, which picks a capacity and leaves the move to Reallocate;
 * adding, appending, copying and inserting build on it. Growth may move the block, so element
 * pointers and references taken earlier can dangle, and the methods that grow around a passed
 * element copy it first. Loading in Serialize reserves storage itself and then fills the array
 * step by step.
 */
#pragma once
// The framework's growable array. Elements are constructed, moved and destroyed as C++ objects; new
// elements are value-initialised (numbers and pointers start at 0). An index or size out of range
// throws CInvalidArgException, a failed allocation CMemoryException.

#include <afx/CollectionElements.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// TYPE is what is stored and ARG_TYPE how a new element is passed in; a TYPE must be constructible
// and assignable from an ARG_TYPE where the adding methods are used.
template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject
{
public:
    CArray() = default;
    ~CArray() override { Deallocate(); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    // Gives -1 for an empty array, so a loop up to and including it does not run.
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    // nGrowBy >= 0 sets how many elements a reallocation adds (0: a step that grows with the array).
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[CheckedIndex(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_pData[CheckedIndex(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[CheckedIndex(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[CheckedIndex(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_pData[CheckedIndex(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return m_pData[CheckedIndex(nIndex)]; }
    TYPE& operator[](INT_PTR nIndex) { return m_pData[CheckedIndex(nIndex)]; }

    // Null while no storage is held, and valid only until the block is next reallocated or freed.
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // Grows the array as needed so that nIndex exists.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
    // Returns the index of the new element.
    INT_PTR Add(ARG_TYPE newElement);
    // Returns the index of the first appended element.
    INT_PTR Append(const CArray& src);
    void Copy(const CArray& src);

    // Inserts nCount copies at nIndex; an index beyond the end grows the array up to it.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, CArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

    void Serialize(CArchive& ar) override;

protected:
    // Slots 0 to m_nSize - 1 hold constructed objects; those from m_nSize to m_nMaxSize - 1 are
    // raw memory and must be constructed, not assigned. The pointer is null exactly when
    // m_nMaxSize is 0.
    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    INT_PTR m_nGrowBy = 0;

private:
    // Returns the index itself, so that the accessors can check it inside the subscript.
    INT_PTR CheckedIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nSize)
            AfxThrowInvalidArgException();
        return nIndex;
    }
    // Moves the elements into storage for exactly nCapacity elements (nCapacity >= m_nSize).
    void Reallocate(INT_PTR nCapacity);
    void Deallocate();
};

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Reallocate(INT_PTR nCapacity)
{
    if (nCapacity == m_nMaxSize)
        return;
    if (nCapacity == 0) {
        Deallocate();
        return;
    }
    // Keeps the byte count below from overflowing: with 8-byte elements, the limit is PTRDIFF_MAX
    // / 8 elements.
    if (static_cast<std::size_t>(nCapacity) > static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(TYPE))
        AfxThrowMemoryException();
    // Only raw memory is obtained here, so TYPE needs no default constructor to be moved. The
    // alignment given must be repeated in each matching delete.
    auto* pNew = static_cast<TYPE*>(::operator new(static_cast<std::size_t>(nCapacity) * sizeof(TYPE),
                                                   std::align_val_t(alignof(TYPE)), std::nothrow));
    if (!pNew)
        AfxThrowMemoryException();
    // Elements are moved if that cannot throw or if they cannot be copied. Otherwise they are
    // copied, so that a throwing copy leaves the old block intact.
    if constexpr (std::is_nothrow_move_constructible_v<TYPE> || !std::is_copy_constructible_v<TYPE>) {
        std::uninitialized_move(m_pData, m_pData + m_nSize, pNew);
    } else {
        try {
            // On an exception the algorithm destroys the copies it made, which leaves only the raw
            // block to free.
            std::uninitialized_copy(m_pData, m_pData + m_nSize, pNew);
        } catch (...) {
            ::operator delete(pNew, std::align_val_t(alignof(TYPE)));
            throw;
        }
    }
    std::destroy(m_pData, m_pData + m_nSize);
    if (m_pData)
        ::operator delete(m_pData, std::align_val_t(alignof(TYPE)));
    m_pData = pNew;
    m_nMaxSize = nCapacity;
}

// Leaves m_nGrowBy alone, so an emptied array keeps its growth setting.
template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Deallocate()
{
    std::destroy(m_pData, m_pData + m_nSize);
    if (m_pData)
        ::operator delete(m_pData, std::align_val_t(alignof(TYPE)));
    m_pData = nullptr;
    m_nSize = 0;
    m_nMaxSize = 0;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy)
{
    if (nNewSize < 0)
        AfxThrowInvalidArgException();
    // Stored before the size is looked at, so it takes effect even with a new size of 0; a
    // negative value keeps the current setting.
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;
    if (nNewSize == 0) {
        Deallocate();
        return;
    }
    if (nNewSize > m_nMaxSize) {
        INT_PTR nCapacity;
        if (!m_pData) {
            // The first allocation is exact unless m_nGrowBy is larger: size 3 with a growth of 10
            // reserves 10.
            nCapacity = std::max(nNewSize, m_nGrowBy);
        } else {
            INT_PTR nStep = m_nGrowBy;
            if (nStep == 0)
                nStep = std::max<INT_PTR>(m_nSize / 8, 4); // geometric: adding stays cheap
            // With m_nGrowBy 0, a full array of 100 asked for 101 steps by 100 / 8 = 12 and gets
            // room for 112; a full array of 8 steps by the minimum of 4 to 12.
            nCapacity = std::max(nNewSize, m_nMaxSize + nStep);
        }
        Reallocate(nCapacity);
    }
    if (nNewSize > m_nSize) {
        std::uninitialized_value_construct(m_pData + m_nSize, m_pData + nNewSize);
    } else {
        // Shrinking to a nonzero size keeps the capacity; FreeExtra gives it back.
        std::destroy(m_pData + nNewSize, m_pData + m_nSize);
    }
    // Set last, so that if constructing a new element throws, the size still counts only live
    // elements.
    m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
{
    if (nIndex < 0)
        AfxThrowInvalidArgException();
    if (nIndex >= m_nSize) {
        // The new element may live in this array's storage, which growing moves.
        TYPE value(newElement);
        // Slots between the old end and nIndex are value-initialised: setting index 5 in an array
        // of 2 leaves 2, 3 and 4 in that state.
        SetSize(nIndex + 1, -1);
        m_pData[nIndex] = std::move(value);
    } else {
        m_pData[nIndex] = newElement;
    }
}

template <class TYPE, class ARG_TYPE> INT_PTR CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement)
{
    const INT_PTR nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
}

template <class TYPE, class ARG_TYPE> INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    const INT_PTR nOldSize = m_nSize;
    // Read before growing, because appending an array to itself changes src.m_nSize too.
    const INT_PTR nCount = src.m_nSize;
    if (nCount == 0)
        return nOldSize;
    // May replace src.m_pData when src is this array, so the copy below reads the pointer only
    // afterwards.
    SetSize(m_nSize + nCount, -1);
    // With src == *this, the first nCount elements are still the original ones.
    std::copy(src.m_pData, src.m_pData + nCount, m_pData + nOldSize);
    return nOldSize;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    if (this == &src)
        return;
    SetSize(src.m_nSize, -1);
    std::copy(src.m_pData, src.m_pData + src.m_nSize, m_pData);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount)
{
    if (nIndex < 0 || nCount < 0)
        AfxThrowInvalidArgException();
    if (nCount == 0)
        return;
    // The argument may refer to an element of this array, which the growth and shifting below
    // would move or overwrite.
    TYPE value(newElement);
    const INT_PTR nOldSize = m_nSize;
    if (nIndex >= nOldSize) {
        SetSize(nIndex + nCount, -1);
    } else {
        SetSize(nOldSize + nCount, -1);
        // The ranges can overlap, so the tail moves from its last element back. Inserting 2 at
        // index 1 of 5 moves elements 1 to 4 into 3 to 6 and leaves 1 and 2 to be filled.
        std::move_backward(m_pData + nIndex, m_pData + nOldSize, m_pData + nOldSize + nCount);
    }
    std::fill(m_pData + nIndex, m_pData + nIndex + nCount, value);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, CArray* pNewArray)
{
    if (!pNewArray || nStartIndex < 0)
        AfxThrowInvalidArgException();
    const INT_PTR nCount = pNewArray->m_nSize;
    if (nCount == 0)
        return;
    if (pNewArray == this) {
        // Inserting an array into itself would shift the source while it is being read, so a
        // snapshot is taken.
        const std::vector<TYPE> copy(m_pData, m_pData + m_nSize);
        InsertAt(nStartIndex, copy[0], nCount);
        std::copy(copy.begin() + 1, copy.end(), m_pData + nStartIndex + 1);
        return;
    }
    // Opens the whole gap filled with the first element; the remaining elements then overwrite all
    // but its first slot.
    InsertAt(nStartIndex, pNewArray->m_pData[0], nCount);
    std::copy(pNewArray->m_pData + 1, pNewArray->m_pData + nCount, m_pData + nStartIndex + 1);
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    // Compares nCount with the space left rather than adding it to nIndex, which could overflow.
    // An index equal to the size passes only with a count of 0.
    if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex)
        AfxThrowInvalidArgException();
    if (nCount == 0)
        return;
    // Closes the gap by assignment and then destroys the surplus at the end: removing 2 at index 1
    // of 5 moves 3 and 4 to 1 and 2, and slots 3 and 4 are destroyed. The capacity stays.
    std::move(m_pData + nIndex + nCount, m_pData + m_nSize, m_pData + nIndex);
    std::destroy(m_pData + m_nSize - nCount, m_pData + m_nSize);
    m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
        SerializeElements<TYPE>(ar, m_pData, m_nSize);
        return;
    }
    const DWORD_PTR nCount = ar.ReadCount();
    // Rejects a count whose bytes could not be addressed, which also keeps the cast to INT_PTR
    // below from turning negative.
    if (nCount > static_cast<DWORD_PTR>(PTRDIFF_MAX) / sizeof(TYPE))
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Read in steps, so that a damaged count ends at the end of the file rather than in a huge
    // allocation.
    RemoveAll();
    const INT_PTR nTotal = static_cast<INT_PTR>(nCount);
    // About 64 KB of elements a step, but at least one: 16384 for a 4-byte type.
    const INT_PTR nStep = std::max<INT_PTR>(1, 65536 / static_cast<INT_PTR>(sizeof(TYPE)));
    while (m_nSize < nTotal) {
        const INT_PTR nDone = m_nSize;
        const INT_PTR nNext = std::min(nTotal, nDone + nStep);
        // Doubles the capacity, capped at the total, so SetSize need not apply its own growth. For
        // 40000 elements of 4 bytes it reserves 16384, then 32768, then exactly 40000.
        if (nNext > m_nMaxSize)
            Reallocate(std::min(nTotal, std::max(nNext, 2 * m_nMaxSize)));
        // Constructs the step's elements before SerializeElements reads into them.
        SetSize(nNext, -1);
        SerializeElements<TYPE>(ar, m_pData + nDone, nNext - nDone);
    }
}
