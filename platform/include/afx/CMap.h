/*
 * Stores entries in chains hanging from an array of buckets, an entry living in bucket nHashValue
 * % m_nHashTableSize. Insertion happens in operator[] alone, which SetAt and Serialize also use,
 * so key uniqueness and the count are kept in one place. The array is created on the first
 * insertion or by InitHashTable, so the other methods accept a null table. Walks and lookups share
 * the private helpers FirstFrom and Find.
 */
#pragma once
// The framework's hash map from keys to values, walked with POSITION values. The table keeps the size
// it was given (17 buckets unless InitHashTable says otherwise). GetNextAssoc moves the position to the
// following entry before it returns, so the entry just returned may be removed during the walk; adding
// entries during a walk may or may not visit them.

#include <afx/CollectionElements.h>

#include <new>
#include <utility>

// KEY and VALUE are the stored types, ARG_KEY and ARG_VALUE the types they are passed as, such as
// CString stored and LPCTSTR passed. Hashing is chosen by ARG_KEY, so lookups need not build a
// KEY.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap : public CObject
{
public:
    class CPair
    {
    public:
        // Constant because a changed key would no longer match its stored hash and bucket.
        const KEY key;
        VALUE value;

    protected:
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

protected:
    class CAssoc : public CPair
    {
    public:
        CAssoc(ARG_KEY keyval, UINT hash) : CPair(keyval), pNext(nullptr), nHashValue(hash) {}
        CAssoc* pNext;
        UINT nHashValue; // the key's full hash
    };

public:
    // Entries are allocated one by one; the block size of the framework's pool is accepted and not needed.
    explicit CMap(INT_PTR /*nBlockSize*/ = 10) {}
    ~CMap() override
    {
        // Must precede the delete, since the entries are reachable only through the table.
        RemoveAll();
        delete[] m_pHashTable;
    }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // When the key is missing, rValue is left untouched.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const;
    // The pointer stays valid until its entry is removed; InitHashTable relinks entries without
    // moving them.
    const CPair* PLookup(ARG_KEY key) const { return Find(key); }
    CPair* PLookup(ARG_KEY key) { return Find(key); }

    // The value of key, added (value-initialised) when the key is new.
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    // Null for an empty map.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets (a prime a little above the expected count works best); entries
    // already present are kept. bAllocNow FALSE delays the table until the first entry.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

    void Serialize(CArchive& ar) override;

protected:
    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;

private:
    CAssoc* Find(ARG_KEY key) const;
    CAssoc* FirstFrom(UINT nBucket) const;
    void AllocTable();
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::AllocTable()
{
    // The trailing parentheses set every bucket to null, which the chain loops rely on to stop.
    m_pHashTable = new (std::nothrow) CAssoc*[m_nHashTableSize]();
    if (!m_pHashTable)
        AfxThrowMemoryException();
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Find(ARG_KEY key) const
{
    if (!m_pHashTable)
        return nullptr;
    const UINT nHash = HashKey<ARG_KEY>(key);
    for (CAssoc* pAssoc = m_pHashTable[nHash % m_nHashTableSize]; pAssoc; pAssoc = pAssoc->pNext) {
        // Different hashes can share a bucket: 5 and 22 both land in bucket 5 of 17. Comparing the
        // stored hash first skips most key comparisons, but equal hashes still need the key check.
        if (pAssoc->nHashValue == nHash && CompareElements(&pAssoc->key, &key))
            return pAssoc;
    }
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Lookup(ARG_KEY key, VALUE& rValue) const
{
    const CAssoc* pAssoc = Find(key);
    if (!pAssoc)
        return FALSE;
    rValue = pAssoc->value;
    return TRUE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    if (CAssoc* pAssoc = Find(key))
        return pAssoc->value;
    // The table comes before the entry, so a failure here has no new entry to release.
    if (!m_pHashTable)
        AllocTable();
    const UINT nHash = HashKey<ARG_KEY>(key);
    auto* pAssoc = new (std::nothrow) CAssoc(key, nHash);
    if (!pAssoc)
        AfxThrowMemoryException();
    // A reference to the bucket itself, so the assignment below replaces the chain's head and the
    // newest entry comes first.
    CAssoc*& rBucket = m_pHashTable[nHash % m_nHashTableSize];
    pAssoc->pNext = rBucket;
    rBucket = pAssoc;
    ++m_nCount;
    return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    if (!m_pHashTable)
        return FALSE;
    const UINT nHash = HashKey<ARG_KEY>(key);
    // Points at whichever pointer leads to the current entry, the bucket or the previous entry's
    // pNext, so unlinking the first entry needs no special case.
    CAssoc** ppLink = &m_pHashTable[nHash % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppLink; pAssoc; ppLink = &pAssoc->pNext, pAssoc = *ppLink) {
        if (pAssoc->nHashValue == nHash && CompareElements(&pAssoc->key, &key)) {
            *ppLink = pAssoc->pNext;
            delete pAssoc;
            --m_nCount;
            return TRUE;
        }
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    if (m_pHashTable) {
        for (UINT i = 0; i < m_nHashTableSize; ++i) {
            CAssoc* pAssoc = m_pHashTable[i];
            while (pAssoc) {
                // Read before the delete, as the entry's memory is gone afterwards.
                CAssoc* pNext = pAssoc->pNext;
                delete pAssoc;
                pAssoc = pNext;
            }
            // The table itself is kept with its size, so the emptied map can be filled again.
            m_pHashTable[i] = nullptr;
        }
    }
    m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FirstFrom(UINT nBucket) const
{
    if (!m_pHashTable)
        return nullptr;
    // nBucket may equal the table size when a walk leaves the last bucket; the loop then does
    // nothing and null ends the walk.
    for (; nBucket < m_nHashTableSize; ++nBucket) {
        if (m_pHashTable[nBucket])
            return m_pHashTable[nBucket];
    }
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey,
                                                        VALUE& rValue) const
{
    CAssoc* pAssoc =
        rNextPosition == BEFORE_START_POSITION ? FirstFrom(0) : reinterpret_cast<CAssoc*>(rNextPosition);
    // Reached when the walk is continued past its end or started on an empty map.
    if (!pAssoc)
        AfxThrowInvalidArgException();
    CAssoc* pNext = pAssoc->pNext;
    // At the end of a chain the walk goes on in the next bucket. With 17 buckets, hash 40 sits in
    // bucket 6, so the search resumes at 7; hash 33 sits in 16, and resuming at 17 finds nothing.
    if (!pNext)
        pNext = FirstFrom(pAssoc->nHashValue % m_nHashTableSize + 1);
    // The position is the address of the following entry, so that entry must not be removed before
    // the next call.
    rNextPosition = reinterpret_cast<POSITION>(pNext);
    rKey = pAssoc->key;
    rValue = pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL bAllocNow)
{
    if (hashSize == 0)
        AfxThrowInvalidArgException();
    CAssoc** pOld = m_pHashTable;
    const UINT nOldSize = m_nHashTableSize;
    CAssoc** pNew = nullptr;
    // Existing entries need buckets to hang from, so a filled map gets its table at once even with
    // bAllocNow FALSE.
    if (bAllocNow || m_nCount > 0) {
        // The new table first, so that a failed allocation leaves the map as it was.
        pNew = new (std::nothrow) CAssoc*[hashSize]();
        if (!pNew)
            AfxThrowMemoryException();
    }
    m_pHashTable = pNew;
    m_nHashTableSize = hashSize;
    if (pOld) {
        for (UINT i = 0; i < nOldSize; ++i) {
            CAssoc* pAssoc = pOld[i];
            while (pAssoc) {
                CAssoc* pNext = pAssoc->pNext;
                // The stored hash saves hashing the key again: hash 40 moves from bucket 6 of 17
                // to bucket 9 of 31. Nothing is allocated in this loop, so it cannot fail halfway.
                CAssoc*& rBucket = m_pHashTable[pAssoc->nHashValue % m_nHashTableSize];
                pAssoc->pNext = rBucket;
                rBucket = pAssoc;
                pAssoc = pNext;
            }
        }
        delete[] pOld;
    }
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The count goes first because loading reads exactly that many pairs; a map without a
        // table writes just the zero.
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        if (!m_pHashTable)
            return;
        for (UINT i = 0; i < m_nHashTableSize; ++i) {
            for (CAssoc* pAssoc = m_pHashTable[i]; pAssoc; pAssoc = pAssoc->pNext) {
                // SerializeElements takes a non-const pointer because it serves both directions;
                // while storing, the key is only written out.
                SerializeElements<KEY>(ar, const_cast<KEY*>(&pAssoc->key), 1);
                SerializeElements<VALUE>(ar, &pAssoc->value, 1);
            }
        }
        return;
    }
    DWORD_PTR nCount = ar.ReadCount();
    // Loading does not clear the map: pairs join those present, and a repeated key takes the later
    // value. Entries are hashed anew, so the table size need not match the one used when storing.
    for (; nCount > 0; --nCount) {
        KEY newKey{};
        VALUE newValue{};
        SerializeElements<KEY>(ar, &newKey, 1);
        SerializeElements<VALUE>(ar, &newValue, 1);
        (*this)[newKey] = std::move(newValue);
    }
}
