#pragma once
// An array of 32-bit numbers, stored little-endian.

#include <afx/CArray.h>

extern template class CArray<DWORD, DWORD>;

class CDWordArray : public CArray<DWORD, DWORD>
{
    DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray() = default;
};
