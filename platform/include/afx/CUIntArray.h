#pragma once
// An array of unsigned numbers, stored little-endian in 4 bytes each.

#include <afx/CArray.h>

// UINT and DWORD are one type here: the instantiation is the one of CDWordArray.
extern template class CArray<UINT, UINT>;

class CUIntArray : public CArray<UINT, UINT>
{
    DECLARE_SERIAL(CUIntArray)
public:
    CUIntArray() = default;
};
