// Module states over the resource registry: the state in force decides the resource handle, and
// CDynLinkLibrary objects put libraries in front of the search.

#include "../../resources/ResourceRegistry.h"

#include <afx/afxstate.h>
#include <platform/resources.h>
#include <platform/system.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using platform::res::ResourceRegistry;

namespace {

// Ties a state to the string that its m_lpszCurrentAppName points into, so the two have to live
// and change together.
struct StateRecord
{
    AFX_MODULE_STATE state{};
    std::wstring name;
};

// Shared by all the functions below, which read and change it with the registry's lock held.
struct States
{
    // Nothing here erases a record, so a pointer handed out by StateOf stays good even after its
    // module has gone.
    std::map<HINSTANCE, std::unique_ptr<StateRecord>> byModule;
    AFX_MODULE_STATE* active = nullptr;      // null: the program's
    std::vector<CDynLinkLibrary*> libraries; // the latest first
};

// Kept to the very end: libraries' static objects may still switch states while the process exits.
States& TheStates()
{
    static States* states = new States;
    return *states;
}

// The registry's lock is held.
AFX_MODULE_STATE* StateOf(HINSTANCE module)
{
    ResourceRegistry& registry = ResourceRegistry::Instance();
    platform::res::Module* found = registry.Find(module);
    if (!found)
        return nullptr;
    // The first request for a module makes an empty slot, filled just below; later requests find
    // the same record. A handle unknown to the registry has already returned null and leaves no
    // slot behind.
    std::unique_ptr<StateRecord>& slot = TheStates().byModule[module];
    if (!slot) {
        slot = std::make_unique<StateRecord>();
        // Both handles start as the module itself. They are set only when the record is made, so a
        // resource handle chosen later through AfxSetResourceHandle outlives further lookups.
        slot->state.m_hCurrentInstanceHandle = module;
        slot->state.m_hCurrentResourceHandle = module;
    }
    // A handle may be reused by a module loaded after another went.
    slot->state.m_bDLL = found->kind == platform::ResourceModuleKind::Library;
    // Assigning the string may move its characters, so the pointer is taken again after each
    // change. The null test covers a new record whose module has an empty name: the names already
    // match, but the pointer is not set yet.
    if (slot->name != found->name || !slot->state.m_lpszCurrentAppName) {
        slot->name = found->name;
        slot->state.m_lpszCurrentAppName = slot->name.c_str();
    }
    return &slot->state;
}

AFX_MODULE_STATE* AppState()
{
    return StateOf(ResourceRegistry::Instance().Program());
}

AFX_MODULE_STATE* ActiveState()
{
    // Null is resolved at each call instead of being stored as a pointer, so the default follows
    // whatever the registry names as the program.
    AFX_MODULE_STATE* active = TheStates().active;
    return active ? active : AppState();
}

} // namespace

// ---- The resource handle of the state in force ------------------------------------------------------------

HINSTANCE AfxGetResourceHandle()
{
    return ResourceRegistry::Instance().ResourceHandle();
}

void AfxSetResourceHandle(HINSTANCE instance)
{
    ResourceRegistry& registry = ResourceRegistry::Instance();
    std::lock_guard guard(registry.Lock());
    // The registry and the state in force are changed under one lock, so that they agree on the
    // handle.
    registry.SetResourceHandle(instance);
    // Null is recorded as the program's handle, so that a later switch to this state passes on a
    // definite module.
    ActiveState()->m_hCurrentResourceHandle = instance ? instance : registry.Program();
}

// ---- Module states ----------------------------------------------------------------------------------------

AFX_MODULE_STATE* AfxGetModuleState()
{
    std::lock_guard guard(ResourceRegistry::Instance().Lock());
    return ActiveState();
}

AFX_MODULE_STATE* AfxGetAppModuleState()
{
    std::lock_guard guard(ResourceRegistry::Instance().Lock());
    return AppState();
}

AFX_MODULE_STATE* AfxGetModuleStateOf(LPCWSTR moduleName)
{
    ResourceRegistry& registry = ResourceRegistry::Instance();
    std::lock_guard guard(registry.Lock());
    // No name means the program's own state; a name that matches no module gives null and
    // ERROR_MOD_NOT_FOUND.
    if (!moduleName)
        return AppState();
    HINSTANCE module = registry.FindByName(moduleName);
    if (!module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return StateOf(module);
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* newState)
{
    ResourceRegistry& registry = ResourceRegistry::Instance();
    std::lock_guard guard(registry.Lock());
    // Saved as it stands, null included, so that the destructor brings back the default and not
    // one fixed state.
    m_pPrevModuleState = TheStates().active;
    m_hPrevResourceHandle = registry.SetResourceHandleValue();
    AFX_MODULE_STATE* state = newState ? newState : AppState();
    TheStates().active = state;
    // The handle remembered in the state becomes the registry's, so resource searches follow the
    // switch.
    registry.SetResourceHandle(state->m_hCurrentResourceHandle);
}

// Objects must go in the reverse order of their making, as nested locals do: with A in force,
// switching to B and then C, the inner object restores B and the outer one A. A handle set through
// AfxSetResourceHandle meanwhile stays in that state's record and returns when the state is next
// switched to.
AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2()
{
    ResourceRegistry& registry = ResourceRegistry::Instance();
    std::lock_guard guard(registry.Lock());
    TheStates().active = m_pPrevModuleState;
    registry.SetResourceHandle(m_hPrevResourceHandle);
}

// ---- Extension libraries ----------------------------------------------------------------------------------

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module)
{
    // A second call succeeds without looking at the module passed.
    if (state.bInitialized)
        return TRUE;
    ResourceRegistry& registry = ResourceRegistry::Instance();
    std::lock_guard guard(registry.Lock());
    platform::res::Module* found = module ? registry.Find(module) : nullptr;
    // The program itself is refused as well, since only a registered library can be an extension.
    if (!found || found->kind != platform::ResourceModuleKind::Library) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    state.hModule = module;
    state.hResource = module;
    state.bInitialized = TRUE;
    return TRUE;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, LPCWSTR moduleName)
{
    if (state.bInitialized)
        return TRUE;
    if (!moduleName) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    HMODULE module = GetModuleHandle(moduleName);
    return module ? AfxInitExtensionModule(state, module) : FALSE;
}

// With bAll every registered library object is deleted, whatever its module. The objects must
// therefore come from new, and nobody may use them afterwards.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll)
{
    if (!state.bInitialized)
        return;
    // Collected under the lock but deleted after it is released: each destructor takes that lock
    // itself and erases from the very list this loop walks.
    std::vector<CDynLinkLibrary*> doomed;
    {
        std::lock_guard guard(ResourceRegistry::Instance().Lock());
        for (CDynLinkLibrary* library : TheStates().libraries) {
            if (bAll || library->m_hModule == state.hModule)
                doomed.push_back(library);
        }
    }
    for (CDynLinkLibrary* library : doomed)
        delete library;
    state.bInitialized = FALSE;
}

// A state that was not initialised gives null handles, and Insert then registers nothing.
CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.bInitialized ? state.hModule : nullptr),
      m_hResource(state.bInitialized ? state.hResource : nullptr), m_bSystem(bSystem)
{
    Insert();
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_bSystem(FALSE)
{
    Insert();
}

void CDynLinkLibrary::Insert()
{
    if (!m_hModule)
        return;
    ResourceRegistry& registry = ResourceRegistry::Instance();
    std::lock_guard guard(registry.Lock());
    TheStates().libraries.insert(TheStates().libraries.begin(), this);
    // The object's address is the key by which the destructor takes the entry away again.
    registry.PutInFront(m_hResource ? m_hResource : m_hModule, this, m_bSystem != FALSE);
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    ResourceRegistry& registry = ResourceRegistry::Instance();
    std::lock_guard guard(registry.Lock());
    std::vector<CDynLinkLibrary*>& libraries = TheStates().libraries;
    // For an object that Insert skipped, this finds nothing and changes nothing.
    libraries.erase(std::remove(libraries.begin(), libraries.end(), this), libraries.end());
    registry.TakeAway(this);
}
