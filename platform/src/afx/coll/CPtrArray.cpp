/*
 * Instantiates the void pointer array and gives CPtrArray run-time type information only.
 */
#include <afx/CPtrArray.h>

template class CArray<void*, void*>;

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
