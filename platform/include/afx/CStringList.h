/*
 * Gives the CList of CString a serializable class of its own, handing the block size to the base.
 */
#pragma once
// A list of texts.

#include <afx/CList.h>

extern template class CList<CString, const CString&>;

class CStringList : public CList<CString, const CString&>
{
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList<CString, const CString&>(nBlockSize) {}
};
