#pragma once
// The modules with compiled resources, in search order, and the lookup of one resource in one module.

#include <platform/resources.h>

#include <mutex>
#include <string>
#include <vector>

namespace platform::res {

struct Module
{
    std::vector<const ResourceModuleInfo*> tables; // one per compiled script linked into the module
    ResourceModuleKind kind = ResourceModuleKind::Library;
    std::wstring name;
    std::wstring filePath; // the file the module was loaded from
};

// A resource name or type as the calls receive it: a number, or upper-case text.
struct ResourceKey
{
    bool isNumber = true;
    WORD number = 0;
    std::wstring text;
};
ResourceKey KeyOf(LPCWSTR nameOrType);
bool KeyMatches(const ResourceKey& key, WORD id, const wchar_t* text);

// The framework's own module (platform/res/platform.rc): the last library searched, so that every
// other module may override its strings.
constexpr const wchar_t* kFrameworkModuleName = L"platform";

class ResourceRegistry
{
public:
    static ResourceRegistry& Instance();

    HINSTANCE Add(const ResourceModuleInfo* info, const std::wstring& filePath);
    void Remove(const ResourceModuleInfo* info);

    HINSTANCE Program();
    // Null for an unknown handle; a null handle means the program.
    Module* Find(HINSTANCE handle);
    HINSTANCE FindByName(const std::wstring& name);
    HINSTANCE FindByFile(const std::wstring& path);
    // The program, then the libraries in the order they registered, the framework's own last.
    std::vector<HINSTANCE> SearchOrder();

    HINSTANCE ResourceHandle();
    void SetResourceHandle(HINSTANCE handle);

    std::recursive_mutex& Lock() { return m_lock; }

private:
    ResourceRegistry();
    std::recursive_mutex m_lock;
    std::vector<Module*> m_modules; // m_modules[0] is the program; the framework's stays last
    HINSTANCE m_resourceHandle = nullptr;
};

// The entry of a resource in a module: exact language, then neutral, then any (language 0xFFFF:
// the first found). Sets the last error when nothing matches.
const ResourceEntry* FindEntry(HINSTANCE module, LPCWSTR type, LPCWSTR name, WORD language);

} // namespace platform::res
