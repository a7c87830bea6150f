/*
 * Finds the program's folders and keeps its settings under one registry key of the current user.
 * Eqlib_SetRegInfo changes that key, and each later read or write uses the new one, so it has to
 * run before the first setting is asked for if all are to share a key.
 */
#include <eqlib/EqlibStartup.h>

#include <platform/paths.h>
#include <platform/system.h>

#include <qkernel/QKSysParameter.h>

#include <mutex>
#include <string>

namespace {

// Guards g_regKey. Readers take a copy under the lock, so it is not held during registry access.
std::mutex g_regMutex;
CString g_regKey = L"Quiltra\\Quiltra\\3.9\\Equarion";

DWORD Read(const wchar_t* name, DWORD fallback)
{
    return GetSysParameter(HKEY_CURRENT_USER, Eqlib_GetRegKey().GetString(), name, fallback);
}

void Write(const wchar_t* name, DWORD value)
{
    SetSysParameter(HKEY_CURRENT_USER, Eqlib_GetRegKey().GetString(), name, value);
}

} // namespace

void Eqlib_SetRegInfo(const wchar_t* company, const wchar_t* product, const wchar_t* version)
{
    CString key;
    // Empty parts leave no doubled separator: "A", null, "3" gives "A\3\Equarion", and no parts at
    // all give "Equarion".
    for (const wchar_t* part : {company, product, version}) {
        if (!part || !*part)
            continue;
        key += part;
        key += L"\\";
    }
    key += L"Equarion";
    std::lock_guard<std::mutex> lock(g_regMutex);
    g_regKey = key;
}

CString Eqlib_GetRegKey()
{
    std::lock_guard<std::mutex> lock(g_regMutex);
    return g_regKey;
}

// The application folder is the running program's own folder, with a closing separator: the program
// appends its data paths ("-quiltra\bin\qtemplate.cts", "help\...") to it unchanged, and the build
// lays those out beside the program.
CString Eqlib_GetAppDir()
{
    wchar_t buffer[4096] = {};
    const DWORD n = GetModuleFileName(nullptr, buffer, 4096);
    // A result of 0 is failure and 4096 a path cut short; both leave the path empty, and the
    // folder becomes "./".
    std::wstring path(buffer, n < 4096 ? n : 0);
    const size_t slash = path.find_last_of(L"/\\");
    std::wstring dir = slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
    dir += L'/';
    return CString(dir.c_str());
}

CString Eqlib_GetImagesPath()
{
    return Eqlib_GetAppDir() + L"-quiltra\\palettes\\images\\";
}

DWORD Eqlib_GetTimes2Times()
{
    return Read(L"times2times", 0);
}

void Eqlib_SetTimes2Times(DWORD value)
{
    Write(L"times2times", value);
}

DWORD Eqlib_GetTranslator()
{
    return Read(L"translator", 0);
}

void Eqlib_SetTranslator(DWORD value)
{
    Write(L"translator", value);
}

DWORD Eqlib_GetOptionsValue()
{
    return Read(L"options", 0);
}

void Eqlib_SetOptionsValue(DWORD value)
{
    Write(L"options", value);
}

DWORD Eqlib_GetCheck4Updates()
{
    // The fallback here is 1, where the other settings use 0.
    return Read(L"check4updates", 1);
}

void Eqlib_SetCheck4Updates(DWORD value)
{
    Write(L"check4updates", value);
}
