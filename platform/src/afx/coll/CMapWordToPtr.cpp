/*
 * Instantiates the WORD-to-pointer map and gives CMapWordToPtr run-time type information only.
 */
#include <afx/CMapWordToPtr.h>

template class CMap<WORD, WORD, void*, void*>;

IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
