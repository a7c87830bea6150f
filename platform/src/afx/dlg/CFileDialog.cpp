// The file dialog object: the program's filter string turned into the platform's list, the framework's
// titles, and the parts of the chosen path.
#include <afx/CFileDialog.h>
#include <afx/CWinApp.h>

#include <platform/resources.h>

#include <algorithm>
#include <cwchar>
#include <string>

// Keeps one OPENFILENAME record whose pointers lead into the object's own buffers and strings, so
// these must stay in place while the record is in use. The constructor fills the record, DoModal
// adds the owner and a title and passes it to the open or save dialog, and the getters then cut up
// whatever path lpstrFile holds. NameStart finds the split between folder and name for all of
// them.
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

namespace {

bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// The index just after the last separator: 8 for "C:\docs\a.txt", 0 for a bare name, and the full
// length when the path ends in a separator.
int NameStart(const CString& path)
{
    int i = path.GetLength();
    while (i > 0 && !IsSeparator(path[i - 1]))
        --i;
    return i;
}

// "Text (*.txt)|*.txt|All (*.*)|*.*||": each '|' ends a part, and the list ends with an empty part.
std::wstring FilterList(LPCTSTR lpszFilter)
{
    std::wstring list = lpszFilter;
    // Every bar at the end goes, so "A|*.a", "A|*.a|" and "A|*.a||" all give A, null, *.a, null
    // and then the terminator.
    while (!list.empty() && list.back() == L'|')
        list.pop_back();
    std::replace(list.begin(), list.end(), L'|', L'\0');
    list.push_back(L'\0'); // the string's own terminator makes the second
    return list;
}

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL bNewStyle)
    : CCommonDialog(pParentWnd), m_ofn{}, m_bOpenFileDialog(bOpenFileDialog), m_bNewStyle(bNewStyle)
{
    // The platform knows one layout of the record, whatever size the caller names.
    m_ofn.lStructSize = sizeof(OPENFILENAME);
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = static_cast<DWORD>(std::size(m_szFileTitle));
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    if (lpszDefExt) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName)
        std::wcsncpy(m_szFileName, lpszFileName, MAX_PATH - 1);
    if (lpszFilter) {
        m_strFilter = CString(std::wstring_view(FilterList(lpszFilter)));
        m_ofn.lpstrFilter = m_strFilter.GetString();
    }
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal()
{
    HWND hWndTop = nullptr;
    m_ofn.hwndOwner = CWnd::GetSafeOwner_(AfxGetSafeHwnd(m_pParentWnd), &hWndTop);
    // A title already in the record wins; the framework's own is only a stand-by.
    LPCTSTR lpszTitle = m_ofn.lpstrTitle;
    CString title;
    if (!lpszTitle) {
        UINT nID = m_bOpenFileDialog ? AFX_IDS_OPENFILE : AFX_IDS_SAVEFILE;
        if (!title.LoadString(nID) || title.IsEmpty())
            title = m_bOpenFileDialog ? L"Open" : L"Save As";
        m_ofn.lpstrTitle = title;
    }
    BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    // The title made above lives in a local string, so the record must not go on pointing at it
    // after the return.
    m_ofn.lpstrTitle = lpszTitle;
    if (hWndTop && ::IsWindow(hWndTop))
        ::EnableWindow(hWndTop, TRUE);
    // A dialog that failed to open is reported like one the user cancelled.
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    return m_ofn.lpstrFile ? CString(m_ofn.lpstrFile) : CString();
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    return path.Mid(NameStart(path));
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    // Only the last dot counts: "a.tar.gz" has the extension "gz" and the title "a.tar".
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    CString path = GetPathName();
    int start = NameStart(path);
    if (start == 0)
        return CString();
    // The root keeps its separator.
    return path.Left(start == 1 ? 1 : start - 1);
}
