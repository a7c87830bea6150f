/*
 * Ties the program to its registry settings and reads its version strings. SetRegInfo hands four
 * names to m_regMan, then takes the registry key and profile name back from it for the framework's
 * profile calls to use. GetProductInfo touches none of that state: it reads the version resource
 * of the running executable.
 */
#include <ctrlkit/CCLApp.h>

#include <platform/resources.h>
#include <platform/system.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

IMPLEMENT_DYNCREATE(CCLApp, CWinApp)

CCLApp::CCLApp() : CWinApp(nullptr) {}

CCLApp::~CCLApp() = default;

BOOL CCLApp::InitInstance()
{
    return TRUE;
}

int CCLApp::ExitInstance()
{
    return CWinApp::ExitInstance();
}

void CCLApp::SetRegInfo(const wchar_t* company, const wchar_t* product, const wchar_t* version,
                        const wchar_t* component)
{
    m_regMan.SetRegInfo(company, product, version, component);
    // Must come before the profile name is replaced below, since MFC's SetRegistryKey sets
    // m_pszProfileName itself.
    SetRegistryKey(m_regMan.GetProductName());
    // The framework's profile name is a malloc'd copy the program may replace.
    std::free(const_cast<wchar_t*>(m_pszProfileName));
    const wchar_t* name = m_regMan.GetProfileName();
    const std::size_t bytes = (std::wcslen(name) + 1) * sizeof(wchar_t);
    wchar_t* copy = static_cast<wchar_t*>(std::malloc(bytes));
    if (copy)
        std::memcpy(copy, name, bytes);
    // A failed allocation stores null here, so the freed pointer does not stay behind.
    m_pszProfileName = copy;
}

BOOL CCLApp::GetProductInfo(CString& productName, CString& fileVersion, CString& specialBuild)
{
    // Cleared first, so a FALSE return leaves all three strings empty.
    productName.Empty();
    fileVersion.Empty();
    specialBuild.Empty();

    // The program's own block, not the library's.
    wchar_t path[MAX_PATH + 1] = {};
    ::GetModuleFileName(nullptr, path, MAX_PATH);
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSize(path, &handle);
    if (size == 0)
        return FALSE;
    std::vector<BYTE> block(size);
    if (!::GetFileVersionInfo(path, handle, size, block.data()))
        return FALSE;

    struct Wanted
    {
        const wchar_t* key;
        CString* out;
    } wanted[] = {
        {L"\\StringFileInfo\\040904b0\\ProductName", &productName},
        {L"\\StringFileInfo\\040904b0\\FileVersion", &fileVersion},
        {L"\\StringFileInfo\\040904b0\\SpecialBuild", &specialBuild},
    };
    // A key missing from the block leaves its string empty without failing the call.
    for (const Wanted& w : wanted) {
        LPVOID value = nullptr;
        UINT length = 0;
        if (::VerQueryValue(block.data(), w.key, &value, &length) && value)
            *w.out = static_cast<const wchar_t*>(value);
    }
    return TRUE;
}
