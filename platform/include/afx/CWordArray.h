#pragma once
// An array of 16-bit numbers, stored little-endian.

#include <afx/CArray.h>

extern template class CArray<WORD, WORD>;

class CWordArray : public CArray<WORD, WORD>
{
    DECLARE_SERIAL(CWordArray)
public:
    CWordArray() = default;
};
