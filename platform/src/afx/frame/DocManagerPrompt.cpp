// The file dialog of the document manager.
#include <afx/CDocManager.h>
#include <afx/CDocTemplate.h>
#include <afx/CFileDialog.h>
#include <afx/CWinApp.h>
#include <afx/afxres.h>

#include <platform/resources.h>

#include <string>

namespace {

// "Puzzle (*.zare)|*.zare|" for one template, from its filter name and extensions.
void AppendFilter(std::wstring& filter, CDocTemplate* pTemplate, CString* pDefaultExt)
{
    CString name, exts;
    // A template without a filter name or without extensions adds nothing, so it has no entry in
    // the dialog's list.
    if (!pTemplate->GetDocString(name, CDocTemplate::filterName) ||
        !pTemplate->GetDocString(exts, CDocTemplate::filterExt))
        return;
    std::wstring patterns;
    std::wstring list(exts);
    size_t start = 0;
    // The test allows start to equal the size, as after a final semicolon; substr is valid there
    // and gives an empty piece, which is skipped. ".abc;.abd" ends as "*.abc;*.abd".
    while (start <= list.size()) {
        size_t end = list.find(L';', start);
        std::wstring one = list.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!one.empty()) {
            if (one[0] == L'.')
                one = L"*" + one;
            if (!patterns.empty())
                patterns += L';';
            patterns += one;
            // The first extension found wins. "*.abc" gives "abc"; for an entry without a dot,
            // npos + 1 wraps to 0 and the whole entry is taken.
            if (pDefaultExt && pDefaultExt->IsEmpty())
                *pDefaultExt = one.substr(one.find(L'.') + 1).c_str();
        }
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    filter += std::wstring(name) + L"|" + patterns + L"|";
}

} // namespace

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate)
{
    std::wstring filter;
    CString defaultExt;
    if (pTemplate) {
        AppendFilter(filter, pTemplate, &defaultExt);
    } else {
        // All templates share one list, and the default extension comes from the first that
        // supplies one.
        POSITION pos = GetFirstDocTemplatePosition();
        while (pos)
            AppendFilter(filter, GetNextDocTemplate(pos), defaultExt.IsEmpty() ? &defaultExt : nullptr);
    }
    std::wstring all;
    if (!platform::LoadChainString(AFX_IDS_ALLFILTER, all))
        all = L"All Files (*.*)";
    filter += all + L"|*.*||";
    std::wstring title;
    platform::LoadChainString(nIDSTitle, title);

    CFileDialog dlg(bOpenFileDialog, defaultExt.IsEmpty() ? nullptr : static_cast<LPCTSTR>(defaultExt),
                    fileName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(fileName),
                    lFlags | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, filter.c_str(),
                    AfxGetMainWnd());
    // The dialog record keeps a bare pointer, so title must live until DoModal returns.
    if (!title.empty())
        dlg.m_ofn.lpstrTitle = title.c_str();
    // On cancel or failure fileName keeps the caller's value.
    if (dlg.DoModal() != IDOK)
        return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}
