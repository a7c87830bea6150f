/*
 * Instantiates the pointer-to-pointer map and gives CMapPtrToPtr run-time type information only.
 */
#include <afx/CMapPtrToPtr.h>

template class CMap<void*, void*, void*, void*>;

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
