#pragma once
// Resources compiled into a module by the resource compiler (tools/rc), and the calls that find and
// load them. Every module that links compiled resources registers its table when it is loaded; the
// framework-style search looks in the program first, then in the libraries in the order they
// registered, and last in the framework's own strings and prompts (platform/res/platform.rc, the
// platform library's module "platform"), which every other module may so override.
//
// The binary layouts are the platform's: string tables hold blocks of 16 counted UTF-16 strings, menu
// and dialog templates and the version block hold their texts as UTF-16 code units (16-bit WORDs,
// not wchar_t), bitmaps are DIBs without the file header, icons and cursors are split into their
// images and a group directory.

#include <platform/wintypes.h>

#include <string>

// ---- Names and types -----------------------------------------------------------------------------

// A resource name or type is either text or a 16-bit number carried in the pointer.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCEW(i) MAKEINTRESOURCE(i)
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_DLGINCLUDE MAKEINTRESOURCE(17)
#define RT_ANICURSOR MAKEINTRESOURCE(21)
#define RT_ANIICON MAKEINTRESOURCE(22)
#define RT_HTML MAKEINTRESOURCE(23)
#define RT_MANIFEST MAKEINTRESOURCE(24)
// The framework's own types.
#define RT_DLGINIT MAKEINTRESOURCE(240)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

#define MAKELANGID(p, s) (static_cast<WORD>((static_cast<WORD>(s) << 10) | static_cast<WORD>(p)))
#define PRIMARYLANGID(lgid) (static_cast<WORD>(lgid) & 0x3ff)
#define SUBLANGID(lgid) (static_cast<WORD>(lgid) >> 10)
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01

#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815L

// ---- The compiled tables (written by the resource compiler) ---------------------------------------

namespace platform {

struct ResourceEntry
{
    WORD typeId;             // numeric type, or 0 when typeName is set
    const wchar_t* typeName; // upper-case text type, or null
    WORD nameId;             // numeric name, or 0 when nameText is set
    const wchar_t* nameText; // upper-case text name, or null
    WORD language;
    const BYTE* data;
    DWORD size;
};

enum class ResourceModuleKind
{
    Program, // the executable: searched first
    Library, // a shared library: searched after the program, in the order of registration (the
             // framework's own module "platform" last)
};

struct ResourceModuleInfo
{
    const wchar_t* name; // the module's name (its build target), for GetModuleHandle
    ResourceModuleKind kind;
    const ResourceEntry* entries;
    int count;
};

// Registers a module's table for the life of the object (the generated code holds one per module).
class ResourceModuleRegistration
{
public:
    explicit ResourceModuleRegistration(const ResourceModuleInfo* info);
    ~ResourceModuleRegistration();
    ResourceModuleRegistration(const ResourceModuleRegistration&) = delete;
    ResourceModuleRegistration& operator=(const ResourceModuleRegistration&) = delete;

    HINSTANCE Handle() const { return m_handle; }

private:
    const ResourceModuleInfo* m_info;
    HINSTANCE m_handle;
};

// The program's module handle (valid even when the program has no resources of its own).
HINSTANCE ProgramModule();

} // namespace platform

// ---- Modules --------------------------------------------------------------------------------------

// Null gives the program; otherwise the module registered under that name (case ignored, an extension
// such as ".dll" or ".exe" and a leading "lib" ignored). Null with ERROR_MOD_NOT_FOUND when unknown.
#define ERROR_MOD_NOT_FOUND 126L
HMODULE GetModuleHandle(LPCWSTR moduleName);

// The framework's resource handle: where its loading calls look first. Starts as the program; null
// sets it back to the program. It is the resource handle of the module state in force
// (afx/afxstate.h), which AFX_MANAGE_STATE switches for a scope.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);
// The module that holds a resource: the resource handle first, then the program, then the libraries
// a CDynLinkLibrary put in front (afx/afxstate.h; the latest first), then the other libraries in the
// order they registered, the framework's own strings last. When none holds it, the resource handle
// (so that the caller's own FindResource fails as usual).
HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);

// ---- Finding and loading --------------------------------------------------------------------------

// A null module means the program. Names and types are numbers (MAKEINTRESOURCE) or text compared
// without case; text of the form "#123" means the number 123. Failures return null and set the last
// error (ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_LANG_NOT_FOUND,
// ERROR_INVALID_HANDLE for an unknown module).
HRSRC FindResource(HMODULE module, LPCWSTR name, LPCWSTR type);
// Exact language first, then the neutral language, then any.
HRSRC FindResourceEx(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
// The data stays valid as long as its module is loaded; it is read-only.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

// ---- Strings --------------------------------------------------------------------------------------

// Copies string `id` into buffer (at most bufferMax - 1 characters and a terminator) and returns the
// number of characters copied. A bufferMax of 0 stores, in *(LPCWSTR*)buffer, a read-only pointer to the
// whole string (terminated here) and returns its length. A missing string returns 0 with an empty
// buffer and ERROR_RESOURCE_NAME_NOT_FOUND.
int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);

// The framework's forms: search the resource chain (AfxFindResourceHandle).
int AfxLoadString(UINT id, LPWSTR buffer, UINT bufferMax = 256);

namespace platform {
// The whole string `id` found through the resource chain; false (and an empty result) when missing.
bool LoadChainString(UINT id, std::wstring& text);
} // namespace platform

// ---- Version information --------------------------------------------------------------------------

struct VS_FIXEDFILEINFO
{
    DWORD dwSignature; // VS_FFI_SIGNATURE
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

#define VS_FFI_SIGNATURE 0xFEEF04BDL
#define VS_FFI_STRUCVERSION 0x00010000L
#define VS_FFI_FILEFLAGSMASK 0x0000003FL
#define VS_FF_DEBUG 0x00000001L
#define VS_FF_PRERELEASE 0x00000002L
#define VS_FF_PATCHED 0x00000004L
#define VS_FF_PRIVATEBUILD 0x00000008L
#define VS_FF_INFOINFERRED 0x00000010L
#define VS_FF_SPECIALBUILD 0x00000020L
#define VOS_UNKNOWN 0x00000000L
#define VOS_NT 0x00040000L
#define VOS__WINDOWS32 0x00000004L
#define VOS_NT_WINDOWS32 0x00040004L
#define VFT_UNKNOWN 0x00000000L
#define VFT_APP 0x00000001L
#define VFT_DLL 0x00000002L
#define VS_VERSION_INFO 1

// The version block (RT_VERSION 1) of the module whose file is `fileName`: the program's path
// (GetModuleFileName(nullptr)) or a library's. 0 with ERROR_RESOURCE_TYPE_NOT_FOUND when that module
// has none, ERROR_FILE_NOT_FOUND when no loaded module has that file. *handle is set to 0.
DWORD GetFileVersionInfoSize(LPCWSTR fileName, LPDWORD handle);
// Fills `data` (of the size GetFileVersionInfoSize gave) with a self-contained copy: the block and
// the wide-character copies of its texts that VerQueryValue hands out. A shorter buffer is left
// untouched (ERROR_INSUFFICIENT_BUFFER).
BOOL GetFileVersionInfo(LPCWSTR fileName, DWORD handle, DWORD length, LPVOID data);
// "\\" gives the VS_FIXEDFILEINFO (length: its size in bytes); "\\StringFileInfo\\<lang><cp>\\<name>"
// a terminated wide text (length: characters with the terminator); "\\VarFileInfo\\Translation" the
// language and code page words (length: bytes). Keys compare without case. FALSE when absent.
BOOL VerQueryValue(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, UINT* length);
