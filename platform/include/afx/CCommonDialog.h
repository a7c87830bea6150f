#pragma once
// The base of the dialogs the desktop draws itself (files, colours): modal through the platform's call
// instead of a template and the framework's loop.

#include <afx/CDialog.h>

class CCommonDialog : public CDialog
{
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd) : CDialog(static_cast<LPCTSTR>(nullptr), pParentWnd) {}
};
