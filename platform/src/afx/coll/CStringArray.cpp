/*
 * Instantiates the CString array, passing elements by reference, and makes CStringArray
 * serialisable.
 */
#include <afx/CStringArray.h>

template class CArray<CString, const CString&>;

IMPLEMENT_SERIAL(CStringArray, CObject, 0)
