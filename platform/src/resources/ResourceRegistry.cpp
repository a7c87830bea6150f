/*
 * Keeps the list of modules that carry compiled resources and finds single resources in them. A
 * ResourceModuleRegistration adds its table when constructed and removes it when destroyed, and
 * tables with the same module name gather in one Module, whose address serves as the module
 * handle. FindEntry looks in one module, while AfxFindResourceHandle tries the current resource
 * handle and then the modules in SearchOrder. The registry's lock guards the lists and is
 * recursive, because methods call one another, and FindEntry calls Find, while holding it.
 */
#include "ResourceRegistry.h"

#include <platform/system.h>
#include <platform/textcodec.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform::res {

namespace {

// Changes only the letters a to z, so the result does not depend on the locale; other characters
// pass through as they are.
std::wstring Upper(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t& c : out) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return out;
}

// "ctrlkit", "libctrlkit.so", "CtrlKit.dll" all name the module ctrlkit.
std::wstring ModuleKey(std::wstring_view name)
{
    // The order of the cuts matters: the directory goes first so that a dot in it cannot end the
    // name, then everything from the first dot, then the prefix. "/opt/v1.2/libctrlkit.so.3"
    // becomes LIBCTRLKIT.SO.3, LIBCTRLKIT and at last CTRLKIT.
    std::wstring key = Upper(name);
    size_t slash = key.find_last_of(L"/\\");
    if (slash != std::wstring::npos)
        key.erase(0, slash + 1);
    size_t dot = key.find(L'.');
    if (dot != std::wstring::npos)
        key.erase(dot);
    // A name that is just "lib" keeps its three letters instead of becoming empty.
    if (key.size() > 3 && key.compare(0, 3, L"LIB") == 0)
        key.erase(0, 3);
    return key;
}

// Brings paths to one spelling so that they can be compared as strings. weakly_canonical accepts a
// path whose last parts do not exist; on an error the path is returned with only its slashes
// changed.
std::wstring CanonicalPath(const std::wstring& path)
{
    std::wstring slashes = path;
    std::replace(slashes.begin(), slashes.end(), L'\\', L'/');
    std::error_code error;
    std::filesystem::path canonical =
        std::filesystem::weakly_canonical(std::filesystem::path(Utf8FromWide(slashes)), error);
    if (error)
        return slashes;
    return WideFromUtf8(canonical.string());
}

std::wstring ProgramPath()
{
    wchar_t buffer[4096];
    DWORD length = GetModuleFileName(nullptr, buffer, 4096);
    return length ? CanonicalPath(std::wstring(buffer, length)) : std::wstring();
}

} // namespace

// Reduces the forms a caller may pass to one key: an integer in the pointer or a text such as
// "#101" gives a number, other text is put in upper case. "#" alone and "#12a" stay text.
ResourceKey KeyOf(LPCWSTR nameOrType)
{
    ResourceKey key;
    if (IS_INTRESOURCE(nameOrType)) {
        key.number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(nameOrType));
        return key;
    }
    std::wstring_view text(nameOrType);
    if (text.size() > 1 && text[0] == L'#') {
        unsigned long value = 0;
        bool digits = true;
        for (wchar_t c : text.substr(1)) {
            // Checking value before it grows keeps the multiplication from overflowing on a long
            // run of digits.
            if (c < L'0' || c > L'9' || value > 0xFFFF) {
                digits = false;
                break;
            }
            value = value * 10 + static_cast<unsigned long>(c - L'0');
        }
        // The range is tested again because the loop does not check the last digit's result:
        // "#70000" leaves it with digits still true and value 70000.
        if (digits && value <= 0xFFFF) {
            key.number = static_cast<WORD>(value);
            return key;
        }
    }
    key.isNumber = false;
    key.text = Upper(text);
    return key;
}

// A number matches only an entry without text, and a text only an entry with one. The comparison
// is exact and the key is in upper case, so the table's texts must be in upper case too.
bool KeyMatches(const ResourceKey& key, WORD id, const wchar_t* text)
{
    if (key.isNumber)
        return text == nullptr && id == key.number;
    return text != nullptr && key.text == text;
}

ResourceRegistry& ResourceRegistry::Instance()
{
    static ResourceRegistry registry;
    return registry;
}

ResourceRegistry::ResourceRegistry()
{
    // The program's module exists before anything registers, so m_modules[0] is valid even when
    // the program has no resources of its own.
    auto* program = new Module;
    program->kind = ResourceModuleKind::Program;
    m_modules.push_back(program);
}

HINSTANCE ResourceRegistry::Add(const ResourceModuleInfo* info, const std::wstring& filePath)
{
    std::lock_guard guard(m_lock);
    Module* module = nullptr;
    if (info->kind == ResourceModuleKind::Program) {
        module = m_modules[0];
    } else {
        // Libraries are recognised by their reduced name, so several tables of one library end up
        // in the same Module.
        std::wstring key = ModuleKey(info->name ? info->name : L"");
        for (size_t i = 1; i < m_modules.size(); ++i) {
            if (ModuleKey(m_modules[i]->name) == key)
                module = m_modules[i];
        }
        if (!module) {
            module = new Module;
            module->kind = ResourceModuleKind::Library;
            const std::wstring framework = ModuleKey(kFrameworkModuleName);
            // A new library goes in just before the framework, which must stay last: program, A,
            // platform plus B gives program, A, B, platform. Without a framework in the list,
            // find_if returns the end and the library is appended.
            auto before = m_modules.end();
            if (key != framework) {
                before = std::find_if(m_modules.begin() + 1, m_modules.end(),
                                      [&](const Module* m) { return ModuleKey(m->name) == framework; });
            }
            m_modules.insert(before, module);
        }
    }
    // The first registration that brings a name or a path decides it; later tables of the module
    // do not change it.
    if (module->name.empty() && info->name)
        module->name = info->name;
    if (module->filePath.empty() && !filePath.empty())
        module->filePath = CanonicalPath(filePath);
    module->tables.push_back(info);
    return reinterpret_cast<HINSTANCE>(module);
}

// Finds the table by its address, the same pointer that Add stored, and stops after the first
// module that holds it.
void ResourceRegistry::Remove(const ResourceModuleInfo* info)
{
    std::lock_guard guard(m_lock);
    for (size_t i = 0; i < m_modules.size(); ++i) {
        Module* module = m_modules[i];
        auto it = std::find(module->tables.begin(), module->tables.end(), info);
        if (it == module->tables.end())
            continue;
        module->tables.erase(it);
        // An unloaded library leaves the search; its handle goes stale.
        if (i > 0 && module->tables.empty()) {
            // References to the handle are cleared before the module is deleted, so neither the
            // resource handle nor the front list keeps a dead address. The program, at index 0,
            // stays even without tables.
            const HINSTANCE handle = reinterpret_cast<HINSTANCE>(module);
            if (m_resourceHandle == handle)
                m_resourceHandle = nullptr;
            std::erase_if(m_front, [&](const FrontEntry& e) { return e.module == handle; });
            m_modules.erase(m_modules.begin() + static_cast<long>(i));
            delete module;
        }
        return;
    }
}

HINSTANCE ResourceRegistry::Program()
{
    return reinterpret_cast<HINSTANCE>(m_modules[0]);
}

// Compares addresses and never dereferences the handle, so a stale one gives null. Hold Lock()
// across the call and the use of the result, as FindEntry does, or Remove may delete the module in
// between.
Module* ResourceRegistry::Find(HINSTANCE handle)
{
    std::lock_guard guard(m_lock);
    if (!handle)
        return m_modules[0];
    for (Module* module : m_modules) {
        if (reinterpret_cast<HINSTANCE>(module) == handle)
            return module;
    }
    return nullptr;
}

HINSTANCE ResourceRegistry::FindByName(const std::wstring& name)
{
    std::lock_guard guard(m_lock);
    std::wstring key = ModuleKey(name);
    for (Module* module : m_modules) {
        // Modules registered without a name cannot be found by name.
        if (!module->name.empty() && ModuleKey(module->name) == key)
            return reinterpret_cast<HINSTANCE>(module);
    }
    return nullptr;
}

HINSTANCE ResourceRegistry::FindByFile(const std::wstring& path)
{
    // The path is resolved before the lock is taken, because this may go to the file system. The
    // program is compared by its own path, since registration records a file only for libraries.
    std::wstring wanted = CanonicalPath(path);
    if (wanted == ProgramPath())
        return Program();
    std::lock_guard guard(m_lock);
    for (size_t i = 1; i < m_modules.size(); ++i) {
        if (m_modules[i]->filePath == wanted)
            return reinterpret_cast<HINSTANCE>(m_modules[i]);
    }
    return nullptr;
}

// Returns a copy of the order, so the caller can walk it without the lock. With modules program,
// A, B, S, platform, where B is in front and S is in front as a system library, the result is
// program, B, A, S, platform.
std::vector<HINSTANCE> ResourceRegistry::SearchOrder()
{
    std::lock_guard guard(m_lock);
    std::vector<HINSTANCE> order;
    // A module that comes up twice keeps its earlier place.
    auto add = [&](HINSTANCE module) {
        if (std::find(order.begin(), order.end(), module) == order.end())
            order.push_back(module);
    };
    add(Program());
    for (const FrontEntry& entry : m_front) {
        if (!entry.system)
            add(entry.module);
    }
    const bool frameworkLast =
        m_modules.size() > 1 && ModuleKey(m_modules.back()->name) == ModuleKey(kFrameworkModuleName);
    const size_t libraries = m_modules.size() - (frameworkLast ? 1 : 0);
    for (size_t i = 1; i < libraries; ++i) {
        const HINSTANCE module = reinterpret_cast<HINSTANCE>(m_modules[i]);
        // System libraries are left out of this pass, or they would take a place among the
        // ordinary ones instead of after them.
        const bool system = std::any_of(m_front.begin(), m_front.end(),
                                        [&](const FrontEntry& e) { return e.system && e.module == module; });
        if (!system)
            add(module);
    }
    // System libraries in the order they were put in, as the framework's own list keeps them.
    for (auto it = m_front.rbegin(); it != m_front.rend(); ++it) {
        if (it->system)
            add(it->module);
    }
    if (frameworkLast)
        add(reinterpret_cast<HINSTANCE>(m_modules.back()));
    return order;
}

void ResourceRegistry::PutInFront(HINSTANCE module, const void* owner, bool system)
{
    std::lock_guard guard(m_lock);
    // An unknown handle is ignored, and null is stored as the program's real handle so that later
    // comparisons work. One module may have several entries with different owners, and TakeAway
    // removes only those of the owner given.
    if (Find(module))
        m_front.insert(m_front.begin(), FrontEntry{module ? module : Program(), owner, system});
}

void ResourceRegistry::TakeAway(const void* owner)
{
    std::lock_guard guard(m_lock);
    std::erase_if(m_front, [&](const FrontEntry& e) { return e.owner == owner; });
}

HINSTANCE ResourceRegistry::ResourceHandle()
{
    std::lock_guard guard(m_lock);
    return m_resourceHandle ? m_resourceHandle : Program();
}

HINSTANCE ResourceRegistry::SetResourceHandleValue()
{
    std::lock_guard guard(m_lock);
    return m_resourceHandle;
}

// The handle is stored unchecked; null goes back to the program by default.
void ResourceRegistry::SetResourceHandle(HINSTANCE handle)
{
    std::lock_guard guard(m_lock);
    m_resourceHandle = handle;
}

const ResourceEntry* FindEntry(HINSTANCE handle, LPCWSTR type, LPCWSTR name, WORD language)
{
    ResourceRegistry& registry = ResourceRegistry::Instance();
    // Held for the whole search, so that the module and its list of tables cannot change during
    // the loops.
    std::lock_guard guard(registry.Lock());
    Module* module = registry.Find(handle);
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ResourceKey typeKey = KeyOf(type);
    ResourceKey nameKey = KeyOf(name);
    bool typeSeen = false;
    const ResourceEntry* neutral = nullptr;
    const ResourceEntry* any = nullptr;
    for (const ResourceModuleInfo* table : module->tables) {
        for (int i = 0; i < table->count; ++i) {
            const ResourceEntry& entry = table->entries[i];
            if (!KeyMatches(typeKey, entry.typeId, entry.typeName))
                continue;
            typeSeen = true;
            if (!KeyMatches(nameKey, entry.nameId, entry.nameText))
                continue;
            // The exact language ends the search at once; the fallbacks are only noted, since a
            // later table may still hold the exact one. A request for 0x0407 with entries 0x0409
            // and 0x0000 gives 0x0000, and without that entry 0x0409.
            if (language == 0xFFFF || entry.language == language)
                return &entry;
            if (!neutral && PRIMARYLANGID(entry.language) == LANG_NEUTRAL)
                neutral = &entry;
            if (!any)
                any = &entry;
        }
    }
    if (neutral)
        return neutral;
    if (any)
        return any;
    // Tells a type the module lacks altogether from a type that is there without this name.
    SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

} // namespace platform::res

// ---- Registration and module handles ---------------------------------------------------------------

namespace platform {

ResourceModuleRegistration::ResourceModuleRegistration(const ResourceModuleInfo* info) : m_info(info)
{
    std::wstring filePath;
    Dl_info where{};
    // dladdr names the shared object that contains the info structure, which is the library's own
    // file. FindByFile later compares against this path.
    if (info->kind == ResourceModuleKind::Library && dladdr(static_cast<const void*>(info), &where) &&
        where.dli_fname)
        filePath = WideFromUtf8(where.dli_fname);
    m_handle = res::ResourceRegistry::Instance().Add(info, filePath);
}

ResourceModuleRegistration::~ResourceModuleRegistration()
{
    res::ResourceRegistry::Instance().Remove(m_info);
}

HINSTANCE ProgramModule()
{
    return res::ResourceRegistry::Instance().Program();
}

} // namespace platform

HMODULE GetModuleHandle(LPCWSTR moduleName)
{
    auto& registry = platform::res::ResourceRegistry::Instance();
    if (!moduleName)
        return registry.Program();
    HMODULE module = registry.FindByName(moduleName);
    if (!module)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return module;
}

// Returns the resource handle even when no module has the resource, so the caller must still look
// it up and handle a failure. Name comes before type here, the other way round from FindEntry.
HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type)
{
    auto& registry = platform::res::ResourceRegistry::Instance();
    HINSTANCE first = registry.ResourceHandle();
    // The failed lookups on the way set the last error, so the caller's value is put back on each
    // way out.
    DWORD savedError = GetLastError();
    if (platform::res::FindEntry(first, type, name, 0xFFFF)) {
        SetLastError(savedError);
        return first;
    }
    for (HINSTANCE module : registry.SearchOrder()) {
        if (module != first && platform::res::FindEntry(module, type, name, 0xFFFF)) {
            SetLastError(savedError);
            return module;
        }
    }
    SetLastError(savedError);
    return first;
}
