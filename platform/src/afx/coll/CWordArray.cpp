/*
 * Instantiates the WORD array code and makes CWordArray serialisable with schema 0.
 */
#include <afx/CWordArray.h>

template class CArray<WORD, WORD>;

IMPLEMENT_SERIAL(CWordArray, CObject, 0)
