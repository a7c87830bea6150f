/*
 * Gives the CArray of CString a class of its own that supports serialization.
 */
#pragma once
// An array of texts.

#include <afx/CArray.h>

extern template class CArray<CString, const CString&>;

class CStringArray : public CArray<CString, const CString&>
{
    DECLARE_SERIAL(CStringArray)
public:
    CStringArray() = default;
};
