#pragma once
// The framework's module states and extension libraries: which module's resources the framework looks
// in first, switched for a scope, and libraries put at the front of the resource search.
//
// Every module with compiled resources (platform/resources.h) has a state, made on first use: its
// module handle and its resource handle (the module itself unless changed). AFX_MANAGE_STATE makes a
// module's state the one in force for the rest of the scope: AfxGetResourceHandle() is then that
// module's resource handle, so that the framework's loading calls search it first, and both come
// back when the scope ends, however it ends. Scopes nest. The state in force is the process's, as the
// resource handle is.
//
//   void CtrlkitDialog()
//   {
//       AFX_MANAGE_STATE(AfxGetModuleStateOf(L"ctrlkit"));
//       CString title;
//       title.LoadString(IDS_TITLE); // ctrlkit's string first, then the rest of the chain
//   }

#include <platform/wintypes.h>

struct AFX_MODULE_STATE
{
    HINSTANCE m_hCurrentInstanceHandle; // the module
    HINSTANCE m_hCurrentResourceHandle; // searched first while the state is in force
    LPCWSTR m_lpszCurrentAppName;       // the module's registered name ("" for a program without one)
    BOOL m_bDLL;                        // a library rather than the program
};

// The state in force: the one the innermost AFX_MANAGE_STATE scope switched to, else the program's.
// AfxSetResourceHandle changes the resource handle of this state.
AFX_MODULE_STATE* AfxGetModuleState();
// The program's state.
AFX_MODULE_STATE* AfxGetAppModuleState();
// The state of the module registered under that name (compared as GetModuleHandle compares names;
// null names the program). Null, with ERROR_MOD_NOT_FOUND, when no module has that name.
AFX_MODULE_STATE* AfxGetModuleStateOf(LPCWSTR moduleName);

// Makes a module's state the one in force, with its resource handle, until the object goes; a null
// state means the program's.
class AFX_MAINTAIN_STATE2
{
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* newState);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevModuleState;
    HINSTANCE m_hPrevResourceHandle; // as set, null meaning the program
};
typedef AFX_MAINTAIN_STATE2 CAfxManageState;

#define QUILTRA_AFX_JOIN2(a, b) a##b
#define QUILTRA_AFX_JOIN(a, b) QUILTRA_AFX_JOIN2(a, b)
// Switches to the module state p for the rest of the enclosing scope.
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 QUILTRA_AFX_JOIN(afxManageState_, __COUNTER__)(p)

// ---- Extension libraries ---------------------------------------------------------------------------

// What a library records of itself for the framework.
struct AFX_EXTENSION_MODULE
{
    BOOL bInitialized;
    HMODULE hModule;   // the library
    HMODULE hResource; // where its resources are: the library itself unless changed before the
                       // CDynLinkLibrary is made
};

// Fills the record from a library registered with the resource search (GetModuleHandle gives its
// handle): hModule and hResource become that library. FALSE, with the record left alone, for a null
// or unknown handle (ERROR_INVALID_HANDLE) and for the program, which is no extension library. A record
// already initialised stays as it is (TRUE).
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
// The same for the library registered under that name (ERROR_MOD_NOT_FOUND when there is none).
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, LPCWSTR moduleName);
// Deletes the library's CDynLinkLibrary objects (every one with bAll), which takes it out of the
// front of the search, and marks the record uninitialised.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// Puts a library's resources into the framework's search for its lifetime: right after the resource
// handle and the program, before the libraries that registered without one, the latest first. A
// system library (bSystem) goes after those libraries instead, before the framework's own strings.
// Made with new after AfxInitExtensionModule; AfxTermExtensionModule deletes it. Made from a record
// that is not initialised, it changes nothing.
class CDynLinkLibrary
{
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
    virtual ~CDynLinkLibrary();
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;

private:
    void Insert();
};
