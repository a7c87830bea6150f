/*
 * Builds data file paths by plain concatenation onto the folder that Eqlib_GetAppDir returns, and
 * screens the picture names found in templates before joining them.
 */
#include "AppPaths.h"

#include <eqlib/EqlibStartup.h>

CString AppDataPath(const wchar_t* relative)
{
    return Eqlib_GetAppDir() + relative;
}

BOOL TemplatePicturePath(const std::wstring& name, CString& path)
{
    path.Empty();
    if (name.empty())
        return FALSE;
    // Both separators count: the folder paths use '\', and the platform also reads '/'.
    if (name.front() == L'\\' || name.front() == L'/')
        return FALSE;
    // Also catches a drive-relative name such as C:pic.emf, which has no leading separator.
    if (name.size() >= 2 && name[1] == L':')
        return FALSE;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = name.size();
        // Whole components are compared: a\..\b is refused at its second component, while a..b
        // passes.
        if (name.compare(start, end - start, L"..") == 0)
            return FALSE;
        start = end + 1;
    }
    path = AppDataPath(kTemplateDataFolder) + name.c_str();
    return TRUE;
}
