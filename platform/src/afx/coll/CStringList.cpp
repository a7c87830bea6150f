/*
 * Instantiates the CString list, passing elements by reference, and makes CStringList
 * serialisable.
 */
#include <afx/CStringList.h>

template class CList<CString, const CString&>;

IMPLEMENT_SERIAL(CStringList, CObject, 0)
