// The application object, its settings profile and the program's entry.
#include "ThreadState.h"

#include <afx/CDocManager.h>
#include <afx/CRecentFileList.h>
#include <afx/CWinApp.h>
#include <afx/CWnd.h>
#include <afx/afxres.h>

#include <platform/images.h>
#include <platform/registry.h>
#include <platform/resources.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <vector>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// Guards the list returned by Apps. The list is in order of construction, and its last element
// counts as the program's own object.
std::mutex g_appMutex;
std::vector<CWinApp*>& Apps()
{
    // Made on first use, so it exists however early a global application object is constructed.
    static std::vector<CWinApp*> apps;
    return apps;
}

LPTSTR HeapCopy(LPCTSTR text)
{
    // wcsdup allocates with malloc, so the copy must go back through HeapFree, not delete.
    return text ? ::wcsdup(text) : nullptr;
}

void HeapFree(LPCTSTR& text)
{
    std::free(const_cast<LPTSTR>(text));
    // The parameter is a reference, so the owner's pointer becomes null and a second HeapFree does
    // no harm.
    text = nullptr;
}

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    m_pszAppName = HeapCopy(lpszAppName);
    m_hInstance = platform::ProgramModule();
    std::lock_guard<std::mutex> lock(g_appMutex);
    Apps().push_back(this);
    // The program's object is made after its libraries' objects: the latest is the thread's.
    MakeCurrent();
}

CWinApp::~CWinApp()
{
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    delete m_pDocManager;
    m_pDocManager = nullptr;
    SelectPrinter(nullptr, nullptr);
    HeapFree(m_pszAppName);
    HeapFree(m_pszRegistryKey);
    HeapFree(m_pszProfileName);
    HeapFree(m_pszExeName);
    std::lock_guard<std::mutex> lock(g_appMutex);
    auto& apps = Apps();
    apps.erase(std::remove(apps.begin(), apps.end(), this), apps.end());
    // The thread's state is checked before Current is asked, because a static application object
    // can be destroyed after that state has ended. If this object was current, the latest
    // remaining one takes over.
    if (platform::afx::CurrentThreadStateIfAlive() && Current() == this && !apps.empty())
        apps.back()->MakeCurrent();
}

int CWinApp::GetAppCount()
{
    std::lock_guard<std::mutex> lock(g_appMutex);
    return static_cast<int>(Apps().size());
}

CWinApp* CWinApp::GetApp(int index)
{
    std::lock_guard<std::mutex> lock(g_appMutex);
    auto& apps = Apps();
    // An index outside the list gives null.
    return index >= 0 && index < static_cast<int>(apps.size()) ? apps[static_cast<size_t>(index)] : nullptr;
}

CWinApp* AfxGetApp()
{
    std::lock_guard<std::mutex> lock(g_appMutex);
    auto& apps = Apps();
    // The latest object made, which AfxWinMain treats as the program, while the earlier ones are
    // libraries.
    return apps.empty() ? nullptr : apps.back();
}

CWnd* AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread ? pThread->GetMainWnd() : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->m_hInstance ? pApp->m_hInstance : platform::ProgramModule();
}

LPCTSTR AfxGetAppName()
{
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pszAppName : nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    // After WM_QUIT has ended the message loop, wParam is the exit code given to PostQuitMessage.
    return static_cast<int>(m_msgCur.wParam);
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    AfxIdleUpdate(this, lCount);
    // A nonzero result asks for another idle call: count 0 gives TRUE, count 1 gives FALSE.
    return lCount < 1;
}

// ---- The settings profile ----------------------------------------------------------------------------

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    HeapFree(m_pszRegistryKey);
    m_pszRegistryKey = HeapCopy(lpszRegistryKey);
    // The profile takes the application's name unless the program named it.
    if (!m_pszProfileName)
        m_pszProfileName = HeapCopy(m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(static_cast<LPCTSTR>(key));
}

HKEY CWinApp::GetAppRegistryKey()
{
    // Without a profile name there is no key, so the reading methods give their defaults and the
    // writing ones fail.
    if (!m_pszProfileName || !*m_pszProfileName)
        return nullptr;
    // Registry key "Vendor" and profile name "Editor" give Software\Vendor\Editor; without a
    // registry key it is Software\Editor.
    std::wstring path = L"Software\\";
    if (m_pszRegistryKey && *m_pszRegistryKey) {
        path += m_pszRegistryKey;
        path += L"\\";
    }
    path += m_pszProfileName;
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Opens the key or creates it, so even reading a setting can leave an empty key behind. The
    // caller closes the returned handle.
    if (::RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                         KEY_WRITE | KEY_READ, nullptr, &key, &disposition) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    HKEY app = GetAppRegistryKey();
    if (!app)
        return nullptr;
    HKEY key = nullptr;
    DWORD disposition = 0;
    // The section's handle does not depend on its parent's, which is why the parent can be closed
    // right after this, whether the call succeeded or not.
    LONG rc = ::RegCreateKeyEx(app, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                               nullptr, &key, &disposition);
    ::RegCloseKey(app);
    return rc == ERROR_SUCCESS ? key : nullptr;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return static_cast<UINT>(nDefault);
    DWORD value = 0, type = 0, size = sizeof(value);
    LONG rc = ::RegQueryValueEx(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    ::RegCloseKey(key);
    // A value of another type or size counts as absent, so that the caller gets the default rather
    // than partial data.
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value))
        return static_cast<UINT>(nDefault);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return FALSE;
    // Negative numbers survive the trip: -1 is stored as 0xFFFFFFFF and comes back as that UINT,
    // which converts to -1 again.
    DWORD value = static_cast<DWORD>(nValue);
    LONG rc =
        ::RegSetValueEx(key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    CString fallback = lpszDefault ? lpszDefault : L"";
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return fallback;
    DWORD type = 0, size = 0;
    // A first call without a buffer asks only for the type and the size, which is in bytes.
    LONG rc = ::RegQueryValueEx(key, lpszEntry, nullptr, &type, nullptr, &size);
    if (rc != ERROR_SUCCESS || type != REG_SZ) {
        ::RegCloseKey(key);
        return fallback;
    }
    // The extra zeroed element ends the string even if it was stored without a terminator. Three
    // characters and their terminator make 4 elements, so the buffer has 5.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    rc = ::RegQueryValueEx(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size);
    ::RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return fallback;
    return CString(buffer.data());
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (!lpszEntry) {
        // No entry: the whole section goes.
        HKEY app = GetAppRegistryKey();
        if (!app)
            return FALSE;
        LONG rc = ::RegDeleteKey(app, lpszSection);
        ::RegCloseKey(app);
        // A section that does not exist counts as deleted.
        return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
    }
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return FALSE;
    LONG rc;
    // A null value deletes the entry, and one that is already missing counts as success.
    if (!lpszValue) {
        rc = ::RegDeleteValue(key, lpszEntry);
        if (rc == ERROR_FILE_NOT_FOUND)
            rc = ERROR_SUCCESS;
    } else {
        // The registry wants bytes, terminator included, hence the + 1 and the multiplication.
        rc = ::RegSetValueEx(key, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                             static_cast<DWORD>((std::wcslen(lpszValue) + 1) * sizeof(wchar_t)));
    }
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

// On TRUE the caller owns *ppData and must free it with delete[]. On FALSE the outputs are null
// and 0.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return FALSE;
    DWORD type = 0, size = 0;
    LONG rc = ::RegQueryValueEx(key, lpszEntry, nullptr, &type, nullptr, &size);
    if (rc != ERROR_SUCCESS || type != REG_BINARY) {
        ::RegCloseKey(key);
        return FALSE;
    }
    // At least one byte, so that an empty value still yields an array of its own with *pBytes at
    // 0.
    auto* data = new BYTE[size ? size : 1];
    rc = ::RegQueryValueEx(key, lpszEntry, nullptr, &type, data, &size);
    ::RegCloseKey(key);
    if (rc != ERROR_SUCCESS) {
        delete[] data;
        return FALSE;
    }
    *ppData = data;
    *pBytes = size;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    HKEY key = GetSectionKey(lpszSection);
    if (!key)
        return FALSE;
    LONG rc = ::RegSetValueEx(key, lpszEntry, 0, REG_BINARY, pData, nBytes);
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

// ---- Resources and messages ---------------------------------------------------------------------------

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    // The module is looked up by resource and type first, since the cursor may lie in a library
    // rather than in the program.
    return ::LoadCursor(AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), RT_GROUP_CURSOR),
                        MAKEINTRESOURCE(nIDResource));
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIcon(AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), RT_GROUP_ICON),
                      MAKEINTRESOURCE(nIDResource));
}

HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const
{
    return ::LoadIcon(nullptr, lpszIconName);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    HWND hWndTop = nullptr;
    // hWndTop receives the window that has to be enabled again once the box has closed.
    HWND owner = CWnd::GetSafeOwner_(nullptr, &hWndTop);
    // An icon is added only if the caller chose none: MB_YESNO (4) becomes 0x24 with the question
    // mark.
    if (!(nType & MB_ICONMASK)) {
        UINT button = nType & MB_TYPEMASK;
        if (button == MB_OK || button == MB_OKCANCEL)
            nType |= MB_ICONEXCLAMATION;
        else if (button == MB_YESNO || button == MB_YESNOCANCEL)
            nType |= MB_ICONQUESTION;
        else if (button == MB_ABORTRETRYIGNORE || button == MB_RETRYCANCEL)
            nType |= MB_ICONEXCLAMATION;
    }
    int result = ::MessageBox(owner, lpszPrompt, m_pszAppName, nType);
    if (hWndTop)
        ::EnableWindow(hWndTop, TRUE);
    return result;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    // With no application object there is no name to show, so the caption is left to the system.
    return ::MessageBox(CWnd::GetSafeOwner_(nullptr, nullptr), lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    // -1 means no help id was given; the prompt's own id then serves as one.
    if (nIDHelp == static_cast<UINT>(-1))
        nIDHelp = nIDPrompt;
    return AfxMessageBox(static_cast<LPCTSTR>(text), nType, nIDHelp);
}

// ---- The program's entry ----------------------------------------------------------------------------

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    rCmdInfo.ParseArguments(AfxGetCommandLineArguments());
}

int AfxWinMain(int argc, char** argv)
{
    // A null argv keeps the arguments that were set before.
    if (argv)
        AfxSetCommandLineArguments(argc, argv);
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return -1;
    // A program that names itself nowhere else is called by its title string, so that its message
    // boxes carry its name.
    if (!pApp->m_pszAppName) {
        CString title;
        // If the string is missing or empty, the name stays null. HeapCopy is needed because the
        // destructor frees it.
        if (title.LoadString(AFX_IDS_APP_TITLE) && !title.IsEmpty())
            pApp->m_pszAppName = HeapCopy(title);
    }
    std::vector<CWinApp*> libraries;
    // Leaves out the last object, the program's own: of three, 0 and 1 are libraries. The list is
    // copied first, so that what an InitInstance does to the list cannot disturb the loops.
    for (int i = 0; i < CWinApp::GetAppCount() - 1; ++i)
        libraries.push_back(CWinApp::GetApp(i));
    for (CWinApp* pLib : libraries)
        pLib->InitInstance();
    // A library's InitInstance may have made another object current, so the program's object is
    // put back before it starts.
    pApp->MakeCurrent();
    int nResult;
    // A refusal skips the message loop. ExitInstance is then called here, because Run, which ends
    // with that call, never starts.
    if (!pApp->InitInstance()) {
        if (pApp->m_pMainWnd) {
            pApp->m_pMainWnd->DestroyWindow();
        }
        nResult = pApp->ExitInstance();
    } else {
        nResult = pApp->Run();
    }
    // Temporary wrappers go before the libraries shut down.
    AfxDeleteTempMaps();
    // Libraries end in the reverse of the order in which they started.
    for (auto it = libraries.rbegin(); it != libraries.rend(); ++it)
        (*it)->ExitInstance();
    return nResult;
}

BOOL AfxOleInit()
{
    return TRUE;
}

void AfxEnableControlContainer() {}

CWaitCursor::CWaitCursor()
{
    // The count behind BeginWaitCursor belongs to the thread, so these objects can nest: the
    // cursor comes back when the outermost one is destroyed. Without an application object nothing
    // happens.
    if (CWinApp* p = AfxGetApp())
        p->BeginWaitCursor();
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* p = AfxGetApp())
        p->EndWaitCursor();
}

void CWaitCursor::Restore()
{
    // For use after something else, such as a message box, has changed the cursor; it leaves the
    // count as it is.
    if (CWinApp* p = AfxGetApp())
        p->RestoreWaitCursor();
}
