/*
 * Instantiates the BYTE array code and makes CByteArray serialisable with schema 0.
 */
#include <afx/CByteArray.h>

template class CArray<BYTE, BYTE>;

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
