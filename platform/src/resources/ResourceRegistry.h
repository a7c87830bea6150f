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
    // The program; the libraries put in front (PutInFront, the latest first); the other libraries
    // in the order they registered; the system libraries put in front, in order; the framework's own.
    std::vector<HINSTANCE> SearchOrder();

    // A library that owner (a CDynLinkLibrary) puts in front of the others until it takes it away.
    void PutInFront(HINSTANCE module, const void* owner, bool system);
    void TakeAway(const void* owner);

    // The handle searched first: the one set, or the program.
    HINSTANCE ResourceHandle();
    // The handle as set: null while it is the program by default.
    HINSTANCE SetResourceHandleValue();
    void SetResourceHandle(HINSTANCE handle);

    std::recursive_mutex& Lock() { return m_lock; }

private:
    ResourceRegistry();
    std::recursive_mutex m_lock;
    struct FrontEntry
    {
        HINSTANCE module;
        const void* owner;
        bool system;
    };

    std::vector<Module*> m_modules;  // m_modules[0] is the program; the framework's stays last
    std::vector<FrontEntry> m_front; // the latest first
    HINSTANCE m_resourceHandle = nullptr;
};

// The entry of a resource in a module: exact language, then neutral, then any (language 0xFFFF:
// the first found). Sets the last error when nothing matches.
const ResourceEntry* FindEntry(HINSTANCE module, LPCWSTR type, LPCWSTR name, WORD language);

} // namespace platform::res
