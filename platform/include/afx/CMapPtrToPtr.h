#pragma once
// A map from pointers to pointers, by address (neither owned).

#include <afx/CMap.h>

extern template class CMap<void*, void*, void*, void*>;

class CMapPtrToPtr : public CMap<void*, void*, void*, void*>
{
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap<void*, void*, void*, void*>(nBlockSize) {}
};
