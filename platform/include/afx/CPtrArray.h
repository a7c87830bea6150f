#pragma once
// An array of untyped pointers (not owned). It cannot be stored in an archive.

#include <afx/CArray.h>

extern template class CArray<void*, void*>;

class CPtrArray : public CArray<void*, void*>
{
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
};
