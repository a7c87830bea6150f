#pragma once
// A list of untyped pointers (not owned). It cannot be stored in an archive.

#include <afx/CList.h>

extern template class CList<void*, void*>;

class CPtrList : public CList<void*, void*>
{
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
};
