/*
 * Instantiates the DWORD array code, which CUIntArray also uses, and makes CDWordArray
 * serialisable.
 */
#include <afx/CDWordArray.h>

template class CArray<DWORD, DWORD>;

IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
