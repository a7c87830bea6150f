#pragma once
// The recent-file list: the last documents opened or saved, kept in the settings profile and shown in
// the menu in place of its "Recent File" item.

#include <platform/CString.h>

#include <vector>

class CCmdUI;

class CRecentFileList
{
public:
    // nStart: the first entry's command id; entries are stored as lpszEntryFormat % n (1-based).
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = 30);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    CString& operator[](int nIndex) { return m_arrNames[static_cast<size_t>(nIndex)]; }

    // The path goes to the top; an entry for the same file (letter case aside) leaves its place.
    virtual void Add(LPCTSTR lpszPathName);
    virtual void Remove(int nIndex);
    // The menu text of an entry: its name alone when it lies in lpszCurDir, otherwise the path
    // shortened to the display length with "..." for the folders left out. FALSE for an empty entry.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;
    // Replaces the item of pCmdUI (the first entry's id) by the entries, or greys the placeholder when
    // the list is empty.
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    virtual void ReadList();
    virtual void WriteList();

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nMaxDisplayLength;
    CString m_strOriginal; // the placeholder's text

protected:
    std::vector<CString> m_arrNames;
};
