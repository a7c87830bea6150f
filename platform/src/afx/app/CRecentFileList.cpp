// The recent-file list.
#include <afx/CCmdUI.h>
#include <afx/CMenu.h>
#include <afx/CRecentFileList.h>
#include <afx/CWinApp.h>

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// Compares without regard to case, character by character. '/' and '\' count as different, and
// nothing is resolved on disk, so two spellings of one file are two paths.
bool SamePath(const CString& a, const CString& b)
{
    std::wstring x(a), y(b);
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::towlower(x[i]) != std::towlower(y[i]))
            return false;
    }
    return true;
}

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// "&" in a path must not mark a menu mnemonic.
std::wstring EscapeAmpersands(const std::wstring& text)
{
    // "R&D.txt" becomes "R&&D.txt", which a menu shows with a single '&'.
    std::wstring out;
    for (wchar_t c : text) {
        out += c;
        if (c == L'&')
            out += L'&';
    }
    return out;
}

// The path with folders after the root left out until it fits: "root\...\last\name".
std::wstring Abbreviate(const std::wstring& path, size_t maxLength, bool atLeastName)
{
    // With a limit of 28, "/home/user/docs/work/report.txt" (31 characters) has the root "/home/"
    // and the tail "/report.txt". Adding "/work" makes 6 + 3 + 16 = 25, which fits; adding "/docs"
    // would make 30, so the result is "/home/.../work/report.txt".
    if (path.size() <= maxLength)
        return path;
    size_t nameStart = path.find_last_of(L"\\/");
    std::wstring name = nameStart == std::wstring::npos ? path : path.substr(nameStart + 1);
    // When nothing shorter fits, atLeastName decides between the bare name, which may itself
    // exceed the limit, and an empty string.
    if (name.size() >= maxLength || nameStart == std::wstring::npos)
        return atLeastName ? name : std::wstring();
    // The root: a drive, a leading separator, or the first folder.
    size_t rootEnd = 0;
    while (rootEnd < path.size() && IsSeparator(path[rootEnd]))
        ++rootEnd;
    size_t firstSep = path.find_first_of(L"\\/", rootEnd);
    std::wstring root = firstSep == std::wstring::npos ? std::wstring() : path.substr(0, firstSep + 1);
    std::wstring tail = path.substr(nameStart);
    // Keep as many trailing folders as fit.
    size_t cut = nameStart;
    // Steps back one separator at a time and stops before the root, which would otherwise appear
    // twice in the result.
    while (cut > firstSep + 1) {
        size_t prev = path.find_last_of(L"\\/", cut - 1);
        if (prev == std::wstring::npos || prev <= firstSep)
            break;
        std::wstring candidate = path.substr(prev);
        // The 3 is the length of the dots.
        if (root.size() + 3 + candidate.size() > maxLength)
            break;
        tail = candidate;
        cut = prev;
    }
    std::wstring result = root + L"..." + tail;
    if (result.size() > maxLength)
        return atLeastName ? name : std::wstring();
    return result;
}

} // namespace

// The number of slots is fixed here and unused ones hold empty strings. A size of zero or less
// gives a list that stays empty.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nStart(nStart), m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat),
      m_nMaxDisplayLength(nMaxDispLen), m_arrNames(static_cast<size_t>(nSize > 0 ? nSize : 0))
{
}

void CRecentFileList::Add(LPCTSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName || m_arrNames.empty())
        return;
    // Copied before any slot moves, so the argument may point into one of the list's own entries.
    CString path(lpszPathName);
    size_t i = 0;
    // The same file found lower down leaves its place; otherwise the last entry drops off.
    for (; i + 1 < m_arrNames.size(); ++i) {
        if (SamePath(m_arrNames[i], path))
            break;
    }
    // Shifts the entries above slot i down by one, overwriting slot i. With A B C D, adding C
    // stops at i = 2 and gives C A B D; adding E stops at the last slot, i = 3, and gives E A B C.
    for (; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = path;
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetSize())
        return;
    m_arrNames.erase(m_arrNames.begin() + nIndex);
    // An empty slot at the end replaces the erased one, so the size stays constant and the entries
    // after it move up.
    m_arrNames.emplace_back();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const
{
    if (nIndex < 0 || nIndex >= GetSize() || m_arrNames[static_cast<size_t>(nIndex)].IsEmpty())
        return FALSE;
    std::wstring path(m_arrNames[static_cast<size_t>(nIndex)]);
    size_t nameStart = path.find_last_of(L"\\/");
    // The bare name is used only for a file directly in the current folder. nCurDir must count the
    // trailing separator: for "/home/user/a.txt" the folder "/home/user/" has 11 characters, one
    // more than the last separator's index of 10.
    if (lpszCurDir && nCurDir > 0 && nameStart != std::wstring::npos &&
        static_cast<size_t>(nCurDir) == nameStart + 1 &&
        SamePath(CString(path.substr(0, nameStart + 1).c_str()),
                 CString(std::wstring(lpszCurDir, static_cast<size_t>(nCurDir)).c_str()))) {
        strName = path.substr(nameStart + 1).c_str();
        return TRUE;
    }
    // The result is still TRUE when the abbreviation came out empty, so TRUE means that the entry
    // exists, not that there is text to show.
    strName = Abbreviate(path, static_cast<size_t>(m_nMaxDisplayLength), bAtLeastName != FALSE).c_str();
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    HMENU hMenu = pCmdUI->m_pMenu ? pCmdUI->m_pMenu->m_hMenu : nullptr;
    // The placeholder has to be read before the first file replaces it, since its menu item is
    // deleted below; later calls use the stored text.
    if (hMenu && m_strOriginal.IsEmpty()) {
        wchar_t text[256] = {};
        ::GetMenuString(hMenu, pCmdUI->m_nID, text, 256, MF_BYCOMMAND);
        m_strOriginal = text;
    }
    if (m_arrNames.empty() || m_arrNames[0].IsEmpty()) {
        // No file yet: the placeholder, greyed.
        if (!m_strOriginal.IsEmpty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (!hMenu)
        return;
    // Clears one command ID for each slot, not just for the filled ones, so items from a longer
    // list also go. Those IDs must belong to this list alone.
    for (size_t i = 0; i < m_arrNames.size(); ++i)
        ::DeleteMenu(hMenu, pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    for (size_t i = 0; i < m_arrNames.size(); ++i) {
        CString name;
        // The first empty slot ends the menu, so an entry behind a gap is not shown.
        if (!GetDisplayName(name, static_cast<int>(i), nullptr, 0))
            break;
        wchar_t prefix[16];
        // The digit is the mnemonic: entries 1 to 9 get their own number, the tenth gets 0 and the
        // eleventh starts again at 1.
        std::swprintf(prefix, 16, L"&%d ", static_cast<int>(i + 1) % 10);
        std::wstring text = prefix + EscapeAmpersands(std::wstring(name));
        ::InsertMenu(hMenu, pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID++, text.c_str());
    }
    // The route goes on after the last entry added.
    pCmdUI->m_nIndex--;
    // Deleting and inserting changed the number of items, so the limit of the caller's walk over
    // the menu is counted afresh.
    pCmdUI->m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(hMenu));
    pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    for (size_t i = 0; i < m_arrNames.size(); ++i) {
        wchar_t entry[64];
        // Keys count from 1, so "File%d" gives "File1" for slot 0. The format must take exactly
        // one int, and WriteList has to build its keys in the same way.
        std::swprintf(entry, 64, static_cast<LPCTSTR>(m_strEntryFormat), static_cast<int>(i + 1));
        m_arrNames[i] = pApp->GetProfileString(m_strSectionName, entry, L"");
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    // The section is written anew so that entries beyond the list do not linger.
    pApp->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (size_t i = 0; i < m_arrNames.size(); ++i) {
        // Writing ends at the first empty slot, so whatever follows a gap is not saved.
        if (m_arrNames[i].IsEmpty())
            break;
        wchar_t entry[64];
        std::swprintf(entry, 64, static_cast<LPCTSTR>(m_strEntryFormat), static_cast<int>(i + 1));
        pApp->WriteProfileString(m_strSectionName, entry, m_arrNames[i]);
    }
}
