#pragma once
// The file dialog the picture helpers open: the framework's, in its new style.

#include <afx/CFileDialog.h>

class CCLFileDialog : public CFileDialog
{
    DECLARE_DYNAMIC(CCLFileDialog)
public:
    CCLFileDialog(BOOL bOpen, const wchar_t* defExt, const wchar_t* fileName, DWORD flags,
                  const wchar_t* filter, CWnd* parent);
};
