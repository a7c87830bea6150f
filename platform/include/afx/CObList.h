#pragma once
// A list of framework objects (not owned: removing an element does not delete it). Stored as archive objects.

#include <afx/CList.h>

extern template class CList<CObject*, CObject*>;

class CObList : public CList<CObject*, CObject*>
{
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
};
