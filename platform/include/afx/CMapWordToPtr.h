#pragma once
// A map from 16-bit numbers to pointers (not owned).

#include <afx/CMap.h>

extern template class CMap<WORD, WORD, void*, void*>;

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*>
{
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap<WORD, WORD, void*, void*>(nBlockSize) {}
};
