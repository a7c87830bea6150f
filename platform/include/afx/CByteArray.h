#pragma once
// An array of bytes, stored as the bytes themselves.

#include <afx/CArray.h>

extern template class CArray<BYTE, BYTE>;

class CByteArray : public CArray<BYTE, BYTE>
{
    DECLARE_SERIAL(CByteArray)
public:
    CByteArray() = default;
};
