// FindResource and friends: a resource handle is the entry of the compiled table, its data the bytes
// the compiler embedded.

#include "ResourceRegistry.h"

#include <platform/resources.h>
#include <platform/system.h>

HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    return reinterpret_cast<HRSRC>(
        const_cast<platform::ResourceEntry*>(platform::res::FindEntry(module, type, name, 0xFFFF)));
}

HRSRC FindResourceEx(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language)
{
    return reinterpret_cast<HRSRC>(
        const_cast<platform::ResourceEntry*>(platform::res::FindEntry(module, type, name, language)));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    if (!resource) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    auto* entry = reinterpret_cast<const platform::ResourceEntry*>(resource);
    return const_cast<BYTE*>(entry->data);
}

LPVOID LockResource(HGLOBAL data)
{
    return data;
}

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    if (!resource)
        return 0;
    return reinterpret_cast<const platform::ResourceEntry*>(resource)->size;
}

BOOL FreeResource(HGLOBAL data)
{
    // Compiled resources live as long as their module; there is nothing to free.
    return FALSE;
}
