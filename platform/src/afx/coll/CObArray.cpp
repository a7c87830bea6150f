/*
 * Instantiates the CObject pointer array and makes CObArray serialisable with schema 0.
 */
#include <afx/CObArray.h>

template class CArray<CObject*, CObject*>;

IMPLEMENT_SERIAL(CObArray, CObject, 0)
