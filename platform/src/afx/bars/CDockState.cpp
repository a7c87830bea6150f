// The saved arrangement of bars in the application's profile.
#include <afx/CDockState.h>
#include <afx/CWinApp.h>
#include <afx/afxres.h>

#include <string>

// Stores a list of bar records in the application's profile: one numbered section for each bar,
// plus a summary section with their count and the screen size. Saving lets each record write its
// own section and then writes the count; loading reads the count first and rebuilds the list from
// that many sections. The list owns its records through untyped pointers, so they have to be freed
// by hand, which both the destructor and a new load do through Clear.
IMPLEMENT_DYNAMIC(CDockState, CObject)

namespace {

// The name "Main" with index 2 gives "Main-Bar2". Saving and loading both build the name here, so
// a change to the format orphans arrangements already stored.
std::wstring BarSection(LPCTSTR lpszProfileName, int nIndex)
{
    return std::wstring(lpszProfileName) + L"-Bar" + std::to_wstring(nIndex);
}

std::wstring SummarySection(LPCTSTR lpszProfileName)
{
    return std::wstring(lpszProfileName) + L"-Summary";
}

// The range test relies on the dock bar IDs being consecutive, with the top one lowest and the
// floating one highest.
bool IsDockBarID(UINT nID)
{
    return nID >= AFX_IDW_DOCKBAR_TOP && nID <= AFX_IDW_DOCKBAR_FLOAT;
}

} // namespace

BOOL CControlBarInfo::SaveState(LPCTSTR lpszProfileName, int nIndex) const
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return FALSE;
    std::wstring section = BarSection(lpszProfileName, nIndex);
    LPCTSTR s = section.c_str();
    // Every value is written, so nothing of an older arrangement in the same section survives.
    pApp->WriteProfileInt(s, L"BarID", static_cast<int>(m_nBarID));
    pApp->WriteProfileInt(s, L"Visible", m_bVisible ? 1 : 0);
    pApp->WriteProfileInt(s, L"Horz", m_bHorz ? 1 : 0);
    pApp->WriteProfileInt(s, L"Floating", m_bFloating ? 1 : 0);
    pApp->WriteProfileInt(s, L"XPos", m_pointPos.x);
    pApp->WriteProfileInt(s, L"YPos", m_pointPos.y);
    pApp->WriteProfileInt(s, L"MRUWidth", m_nMRUWidth);
    pApp->WriteProfileInt(s, L"Docking", static_cast<int>(m_uMRUDockID));
    // LoadState reads Bar# entries only up to this count, so entries left behind by a longer list
    // are ignored.
    pApp->WriteProfileInt(s, L"Bars", m_bDockBar ? static_cast<int>(m_arrBarID.GetSize()) : 0);
    if (m_bDockBar)
        for (INT_PTR i = 0; i < m_arrBarID.GetSize(); ++i)
            pApp->WriteProfileInt(s, (L"Bar#" + std::to_wstring(i)).c_str(), static_cast<int>(m_arrBarID[i]));
    return TRUE;
}

BOOL CControlBarInfo::LoadState(LPCTSTR lpszProfileName, int nIndex)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return FALSE;
    std::wstring section = BarSection(lpszProfileName, nIndex);
    LPCTSTR s = section.c_str();
    // An absent entry reads as 0, so ID 0 stands for a section that was never written, and a bar
    // whose ID is 0 cannot be restored.
    m_nBarID = pApp->GetProfileInt(s, L"BarID", 0);
    if (m_nBarID == 0)
        return FALSE;
    m_bVisible = pApp->GetProfileInt(s, L"Visible", 1) != 0;
    m_bHorz = pApp->GetProfileInt(s, L"Horz", 1) != 0;
    m_bFloating = pApp->GetProfileInt(s, L"Floating", 0) != 0;
    // The profile hands back an unsigned value; the cast restores the sign, so a stored -1 that
    // reads as 0xFFFFFFFF becomes -1 again.
    m_pointPos.x = static_cast<int>(pApp->GetProfileInt(s, L"XPos", -1));
    m_pointPos.y = static_cast<int>(pApp->GetProfileInt(s, L"YPos", -1));
    m_nMRUWidth = static_cast<int>(pApp->GetProfileInt(s, L"MRUWidth", 32767));
    m_uMRUDockID = pApp->GetProfileInt(s, L"Docking", 0);
    // The flag itself is not stored but derived from the ID again.
    m_bDockBar = IsDockBarID(m_nBarID);
    m_arrBarID.RemoveAll();
    if (m_bDockBar) {
        int n = static_cast<int>(pApp->GetProfileInt(s, L"Bars", 0));
        for (int i = 0; i < n; ++i)
            m_arrBarID.Add(pApp->GetProfileInt(s, (L"Bar#" + std::to_wstring(i)).c_str(), 0));
    }
    return TRUE;
}

CDockState::~CDockState()
{
    Clear();
}

void CDockState::Clear()
{
    // Each pointer is cast back to its real type because deleting an untyped pointer would not run
    // the destructor.
    for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i)
        delete static_cast<CControlBarInfo*>(m_arrBarInfo[i]);
    m_arrBarInfo.RemoveAll();
}

void CDockState::SaveState(LPCTSTR lpszProfileName) const
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    int n = 0;
    // The number moves on only after a successful write, so the sections run from 0 to n - 1
    // without gaps, as LoadState expects.
    for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i)
        if (static_cast<const CControlBarInfo*>(m_arrBarInfo[i])->SaveState(lpszProfileName, n))
            ++n;
    std::wstring summary = SummarySection(lpszProfileName);
    pApp->WriteProfileInt(summary.c_str(), L"Bars", n);
    pApp->WriteProfileInt(summary.c_str(), L"ScreenCX", m_sizeScreen.cx);
    pApp->WriteProfileInt(summary.c_str(), L"ScreenCY", m_sizeScreen.cy);
}

void CDockState::LoadState(LPCTSTR lpszProfileName)
{
    // Clearing comes before the check for an application, so a load that cannot proceed leaves an
    // empty list, not the former one.
    Clear();
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    std::wstring summary = SummarySection(lpszProfileName);
    int n = static_cast<int>(pApp->GetProfileInt(summary.c_str(), L"Bars", 0));
    m_sizeScreen.cx = static_cast<int>(pApp->GetProfileInt(summary.c_str(), L"ScreenCX", 0));
    m_sizeScreen.cy = static_cast<int>(pApp->GetProfileInt(summary.c_str(), L"ScreenCY", 0));
    for (int i = 0; i < n; ++i) {
        auto* pInfo = new CControlBarInfo;
        // A record that fails to load is freed here, and the loop goes on to the later sections.
        if (pInfo->LoadState(lpszProfileName, i))
            m_arrBarInfo.Add(pInfo);
        else
            delete pInfo;
    }
}
