/*
 * Instantiates the CObject pointer list and makes CObList serialisable with schema 0.
 */
#include <afx/CObList.h>

template class CList<CObject*, CObject*>;

IMPLEMENT_SERIAL(CObList, CObject, 0)
