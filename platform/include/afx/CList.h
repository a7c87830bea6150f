/*
 * Keeps elements in individually allocated nodes linked both ways, with head, tail and count held
 * in the list object. A POSITION is simply a node's address, so it stays usable while other nodes
 * come and go and dies with its own node. Both insert methods do the linking for the
 * single-element adds, the whole-list adds and loading from an archive, while Unlink does the
 * reverse for the single removals. Null positions are caught by Checked, but a position whose node
 * was already deleted is not detected.
 */
#pragma once
// The framework's doubly linked list, walked with POSITION values. GetNext and GetPrev return the
// element at the position and move the position on first, so the element just returned may be
// removed during the walk. Operations on an empty list or a null position throw
// CInvalidArgException.

#include <afx/CollectionElements.h>

#include <new>
#include <utility>

template <class TYPE, class ARG_TYPE = const TYPE&> class CList : public CObject
{
protected:
    // The member order matters: NewNode fills this aggregate by position as next, previous, data.
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // Nodes are allocated one by one; the block size of the framework's pool is accepted and not needed.
    explicit CList(INT_PTR /*nBlockSize*/ = 10) {}
    // Destroys the elements themselves; when TYPE is a pointer, the objects pointed at are left
    // alone.
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return Checked(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return Checked(m_pNodeHead)->data; }
    TYPE& GetTail() { return Checked(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return Checked(m_pNodeTail)->data; }

    TYPE RemoveHead();
    TYPE RemoveTail();

    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(nullptr, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(nullptr, newElement); }
    // The other list's elements, in their order, before the head or after the tail.
    void AddHead(CList* pNewList);
    void AddTail(CList* pNewList);

    void RemoveAll();

    POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }
    // After the last element rPosition becomes null, which is the usual end test of a walk;
    // calling again with that null throws.
    TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, true)->data; }
    const TYPE& GetNext(POSITION& rPosition) const { return Step(rPosition, true)->data; }
    TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, false)->data; }
    const TYPE& GetPrev(POSITION& rPosition) const { return Step(rPosition, false)->data; }

    TYPE& GetAt(POSITION position) { return Checked(FromPosition(position))->data; }
    const TYPE& GetAt(POSITION position) const { return Checked(FromPosition(position))->data; }
    void SetAt(POSITION position, ARG_TYPE newElement) { Checked(FromPosition(position))->data = newElement; }
    void RemoveAt(POSITION position);

    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    // The first match after startAfter (from the head when it is null), or null.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const;
    // The position of the element with that index from the head, or null.
    POSITION FindIndex(INT_PTR nIndex) const;

    void Serialize(CArchive& ar) override;

protected:
    // Head and tail are both null exactly when the list is empty, and m_nCount matches the number
    // of linked nodes.
    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;

private:
    static POSITION ToPosition(CNode* pNode) { return reinterpret_cast<POSITION>(pNode); }
    static CNode* FromPosition(POSITION position) { return reinterpret_cast<CNode*>(position); }
    static CNode* Checked(CNode* pNode)
    {
        if (!pNode)
            AfxThrowInvalidArgException();
        return pNode;
    }
    // The node is remembered before rPosition is overwritten, so the caller gets the current
    // element while the position already names its neighbour.
    static CNode* Step(POSITION& rPosition, bool bForward)
    {
        CNode* pNode = Checked(FromPosition(rPosition));
        rPosition = ToPosition(bForward ? pNode->pNext : pNode->pPrev);
        return pNode;
    }
    // Allocates and copies the element before any list pointer changes, so a failure here leaves
    // the list as it was. The neighbours are not touched; the caller must link them to the new
    // node.
    static CNode* NewNode(CNode* pNext, CNode* pPrev, ARG_TYPE newElement)
    {
        CNode* pNode = new (std::nothrow) CNode{pNext, pPrev, TYPE(newElement)};
        if (!pNode)
            AfxThrowMemoryException();
        return pNode;
    }
    void Unlink(CNode* pNode);
};

// Takes the node out of the chain without freeing it. A missing neighbour means the node was an
// end, so the head or tail moves instead; for a sole node both become null.
template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::Unlink(CNode* pNode)
{
    if (pNode->pPrev)
        pNode->pPrev->pNext = pNode->pNext;
    else
        m_pNodeHead = pNode->pNext;
    if (pNode->pNext)
        pNode->pNext->pPrev = pNode->pPrev;
    else
        m_pNodeTail = pNode->pPrev;
    --m_nCount;
}

template <class TYPE, class ARG_TYPE> TYPE CList<TYPE, ARG_TYPE>::RemoveHead()
{
    CNode* pNode = Checked(m_pNodeHead);
    // The value is moved out while the node still exists, since deleting the node destroys its
    // data.
    TYPE value(std::move(pNode->data));
    Unlink(pNode);
    delete pNode;
    return value;
}

template <class TYPE, class ARG_TYPE> TYPE CList<TYPE, ARG_TYPE>::RemoveTail()
{
    CNode* pNode = Checked(m_pNodeTail);
    TYPE value(std::move(pNode->data));
    Unlink(pNode);
    delete pNode;
    return value;
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::AddHead(CList* pNewList)
{
    if (!pNewList)
        AfxThrowInvalidArgException();
    // Counted, so that adding a list to itself takes its original elements once.
    INT_PTR nLeft = pNewList->m_nCount;
    // Walks the source backwards because each insertion goes to the front: adding 1, 2 to a list
    // holding 3 gives 2, 3 and then 1, 2, 3.
    CNode* pNode = pNewList->m_pNodeTail;
    for (; nLeft > 0; --nLeft, pNode = pNode->pPrev)
        AddHead(pNode->data);
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::AddTail(CList* pNewList)
{
    if (!pNewList)
        AfxThrowInvalidArgException();
    // The count is taken up front for the same reason as in AddHead: when a list is added to
    // itself, the chain grows while it is walked and its end would never be reached.
    INT_PTR nLeft = pNewList->m_nCount;
    CNode* pNode = pNewList->m_pNodeHead;
    for (; nLeft > 0; --nLeft, pNode = pNode->pNext)
        AddTail(pNode->data);
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::RemoveAll()
{
    CNode* pNode = m_pNodeHead;
    while (pNode) {
        // The link must be read before the delete, as it lives inside the node.
        CNode* pNext = pNode->pNext;
        delete pNode;
        pNode = pNext;
    }
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position)
{
    // The caller's position is passed by value and dangles afterwards, so a walk has to step past
    // the element before removing it.
    CNode* pNode = Checked(FromPosition(position));
    Unlink(pNode);
    delete pNode;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement)
{
    CNode* pAt = FromPosition(position);
    if (!pAt)
        pAt = m_pNodeHead;
    // With A and C linked, inserting B before C gives B the next C and the previous A; then A's
    // next and C's previous are redirected to B. In an empty list pAt is still null here, so the
    // new node becomes both head and tail.
    CNode* pNode = NewNode(pAt, pAt ? pAt->pPrev : nullptr, newElement);
    if (pNode->pPrev)
        pNode->pPrev->pNext = pNode;
    else
        m_pNodeHead = pNode;
    if (pAt)
        pAt->pPrev = pNode;
    else
        m_pNodeTail = pNode;
    ++m_nCount;
    return ToPosition(pNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement)
{
    CNode* pAt = FromPosition(position);
    if (!pAt)
        pAt = m_pNodeTail;
    // The mirror image of InsertBefore: the old successor is read from pAt before pAt's own link
    // is redirected below.
    CNode* pNode = NewNode(pAt ? pAt->pNext : nullptr, pAt, newElement);
    if (pNode->pNext)
        pNode->pNext->pPrev = pNode;
    else
        m_pNodeTail = pNode;
    if (pAt)
        pAt->pNext = pNode;
    else
        m_pNodeHead = pNode;
    ++m_nCount;
    return ToPosition(pNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const
{
    // The search excludes startAfter itself, so passing back the last match finds the next one
    // without repeating it.
    CNode* pNode = startAfter ? FromPosition(startAfter)->pNext : m_pNodeHead;
    for (; pNode; pNode = pNode->pNext) {
        if (CompareElements(&pNode->data, &searchValue))
            return ToPosition(pNode);
    }
    return nullptr;
}

template <class TYPE, class ARG_TYPE> POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const
{
    // Valid indexes run from 0 to m_nCount - 1, and this check is what lets the loop follow links
    // without testing for null. Index 2 takes two steps from the head, so the cost grows with the
    // index.
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    CNode* pNode = m_pNodeHead;
    for (; nIndex > 0; --nIndex)
        pNode = pNode->pNext;
    return ToPosition(pNode);
}

// Stores the count followed by the elements from head to tail, and loads in the same order.
// Loading appends, so elements already in the list stay in front of the loaded ones.
template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CNode* pNode = m_pNodeHead; pNode; pNode = pNode->pNext)
            SerializeElements<TYPE>(ar, &pNode->data, 1);
        return;
    }
    DWORD_PTR nCount = ar.ReadCount();
    for (; nCount > 0; --nCount) {
        // A fresh value-initialised element for each round keeps data of the previous one from
        // carrying over; TYPE therefore needs a default constructor.
        TYPE newData{};
        SerializeElements<TYPE>(ar, &newData, 1);
        AddTail(newData);
    }
}
