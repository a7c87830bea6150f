#pragma once
// The desktop's dialog for a file to open or to save as, with the program's filters.

#include <afx/CCommonDialog.h>
#include <platform/CString.h>
#include <platform/commdlg.h>

// The framework's titles when the program gives none.
#define AFX_IDS_OPENFILE 0xF000
#define AFX_IDS_SAVEFILE 0xF001

class CFileDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter pairs names and patterns with '|': "Text (*.txt)|*.txt|All (*.*)|*.*||". dwSize 0 means
    // the size of OPENFILENAME; the dialog's style is the desktop's either way.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bNewStyle = TRUE);
    ~CFileDialog() override;

    // Callers may change it before DoModal, and point lpstrFile at a buffer of their own.
    OPENFILENAME m_ofn;

    // IDOK with the path in m_ofn.lpstrFile, IDCANCEL when the user cancels or the path does not fit.
    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;   // with its extension
    CString GetFileExt() const;    // without the '.'
    CString GetFileTitle() const;  // the name without its extension
    CString GetFolderPath() const; // without the last separator
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

protected:
    BOOL m_bOpenFileDialog;
    BOOL m_bNewStyle;
    CString m_strFilter; // the pairs, each ended by a zero, and a zero after the last
    CString m_strDefExt;
    wchar_t m_szFileName[MAX_PATH] = {};
    wchar_t m_szFileTitle[64] = {};
};
