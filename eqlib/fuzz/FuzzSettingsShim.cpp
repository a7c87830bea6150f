// The fuzz target leaves the settings store out (its files are no part of what is fuzzed): these
// parameter calls answer as a store with nothing in it and keep nothing.

#include <qkernel/QKSysParameter.h>

LONG GetSysParameter(HKEY, const wchar_t*, const wchar_t*, CString&)
{
    return ERROR_FILE_NOT_FOUND;
}

DWORD GetSysParameter(HKEY, const wchar_t*, const wchar_t*, DWORD defaultValue)
{
    return defaultValue;
}

LONG GetSysParameter(HKEY, const wchar_t*, const wchar_t*, void*, DWORD& size)
{
    size = 0;
    return ERROR_FILE_NOT_FOUND;
}

LONG SetSysParameter(HKEY, const wchar_t*, const wchar_t*, const CString&)
{
    return ERROR_ACCESS_DENIED;
}

LONG SetSysParameter(HKEY, const wchar_t*, const wchar_t*, DWORD)
{
    return ERROR_ACCESS_DENIED;
}

LONG SetSysParameter(HKEY, const wchar_t*, const wchar_t*, const void*, DWORD)
{
    return ERROR_ACCESS_DENIED;
}
