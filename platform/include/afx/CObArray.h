#pragma once
// An array of framework objects (not owned: removing an element does not delete it). Stored as archive
// objects.

#include <afx/CArray.h>

extern template class CArray<CObject*, CObject*>;

class CObArray : public CArray<CObject*, CObject*>
{
    DECLARE_SERIAL(CObArray)
public:
    CObArray() = default;
};
