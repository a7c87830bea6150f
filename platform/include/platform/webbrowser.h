#pragma once
// The web-browser control: a control hosted by its class identifier (CLSID_WebBrowser) whose window is
// an HTML control (htmlview.h), used through IWebBrowser2. It navigates to files, res:// pages of the
// modules already loaded and registered schemes (no network, no scripts), keeps a history, and gives
// its document as an object that saves itself to a stream and loads itself from one (UTF-16 text).
// Command status and execution cover copy, select all, refresh and stop.

#include <platform/objidl.h>
#include <platform/oleauto.h>
#include <platform/wintypes.h>

// ---- Commands -----------------------------------------------------------------------------------------

// A fixed type, so that -1 ("no command") is a value of it.
enum OLECMDID : int
{
    OLECMDID_OPEN = 1,
    OLECMDID_NEW = 2,
    OLECMDID_SAVE = 3,
    OLECMDID_SAVEAS = 4,
    OLECMDID_SAVECOPYAS = 5,
    OLECMDID_PRINT = 6,
    OLECMDID_PRINTPREVIEW = 7,
    OLECMDID_PAGESETUP = 8,
    OLECMDID_SPELL = 9,
    OLECMDID_PROPERTIES = 10,
    OLECMDID_CUT = 11,
    OLECMDID_COPY = 12,
    OLECMDID_PASTE = 13,
    OLECMDID_PASTESPECIAL = 14,
    OLECMDID_UNDO = 15,
    OLECMDID_REDO = 16,
    OLECMDID_SELECTALL = 17,
    OLECMDID_CLEARSELECTION = 18,
    OLECMDID_ZOOM = 19,
    OLECMDID_GETZOOMRANGE = 20,
    OLECMDID_UPDATECOMMANDS = 21,
    OLECMDID_REFRESH = 22,
    OLECMDID_STOP = 23,
};

enum OLECMDF
{
    OLECMDF_SUPPORTED = 0x1,
    OLECMDF_ENABLED = 0x2,
    OLECMDF_LATCHED = 0x4,
    OLECMDF_NINCHED = 0x8,
};

enum OLECMDEXECOPT
{
    OLECMDEXECOPT_DODEFAULT = 0,
    OLECMDEXECOPT_PROMPTUSER = 1,
    OLECMDEXECOPT_DONTPROMPTUSER = 2,
    OLECMDEXECOPT_SHOWHELP = 3,
};

enum READYSTATE
{
    READYSTATE_UNINITIALIZED = 0,
    READYSTATE_LOADING = 1,
    READYSTATE_LOADED = 2,
    READYSTATE_INTERACTIVE = 3,
    READYSTATE_COMPLETE = 4,
};

#define OLECMDERR_E_NOTSUPPORTED (static_cast<HRESULT>(0x80040100L))

// Levels of Refresh2.
#define REFRESH_NORMAL 0
#define REFRESH_IFEXPIRED 1
#define REFRESH_COMPLETELY 3

// Flags of Navigate.
#define navOpenInNewWindow 0x1
#define navNoHistory 0x2

// ---- Shell item lists ---------------------------------------------------------------------------------
// A chain of items, each led by its byte count (which counts the count itself), ended by a count of 0.
// There is no shell namespace here: the browser refuses item lists (E_INVALIDARG).

struct SHITEMID
{
    USHORT cb;
    BYTE abID[1];
};
struct ITEMIDLIST
{
    SHITEMID mkid;
};
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;

// ---- Interfaces ---------------------------------------------------------------------------------------

struct IPersist : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) = 0;
};

struct IPersistStreamInit : IPersist
{
    // S_OK when changed since the last save, S_FALSE otherwise.
    virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save(LPSTREAM stream, BOOL clearDirty) = 0;
    // The bytes Save would write.
    virtual HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE InitNew() = 0;
};

struct IWebBrowser2 : IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE GoBack() = 0;
    virtual HRESULT STDMETHODCALLTYPE GoForward() = 0;
    virtual HRESULT STDMETHODCALLTYPE GoHome() = 0;
    virtual HRESULT STDMETHODCALLTYPE GoSearch() = 0;
    virtual HRESULT STDMETHODCALLTYPE Navigate(BSTR url, VARIANT* flags, VARIANT* targetFrame,
                                               VARIANT* postData, VARIANT* headers) = 0;
    virtual HRESULT STDMETHODCALLTYPE Refresh() = 0;
    virtual HRESULT STDMETHODCALLTYPE Refresh2(VARIANT* level) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Application(IDispatch** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Container(IDispatch** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Document(IDispatch** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TopLevelContainer(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Type(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Left(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Left(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Top(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Top(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Width(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Width(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Height(LONG* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Height(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LocationName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Busy(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Quit() = 0;
    virtual HRESULT STDMETHODCALLTYPE ClientToWindow(int* cx, int* cy) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutProperty(BSTR name, VARIANT value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProperty(BSTR name, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HWND(LONG_PTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FullName(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Path(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_StatusBar(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_StatusBar(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_StatusText(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_StatusText(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ToolBar(int* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ToolBar(int value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MenuBar(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MenuBar(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FullScreen(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_FullScreen(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrame,
                                                VARIANT* postData, VARIANT* headers) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryStatusWB(OLECMDID command, OLECMDF* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExecWB(OLECMDID command, OLECMDEXECOPT option, VARIANT* in,
                                             VARIANT* out) = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowBrowserBar(VARIANT* bar, VARIANT* show, VARIANT* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReadyState(READYSTATE* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Offline(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Offline(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Silent(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Silent(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RegisterAsBrowser(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_RegisterAsBrowser(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RegisterAsDropTarget(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_RegisterAsDropTarget(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TheaterMode(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TheaterMode(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AddressBar(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AddressBar(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Resizable(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Resizable(VARIANT_BOOL value) = 0;
};

// {8856F961-340A-11D0-A96B-00C04FD705A2}
inline constexpr CLSID CLSID_WebBrowser = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
// {D30C1661-CDAF-11D0-8A3E-00C04FC9E26E}
inline constexpr IID IID_IWebBrowser2 = {
    0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
// {0000010C-0000-0000-C000-000000000046}
inline constexpr IID IID_IPersist = {
    0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {7FD52380-4E07-101B-AE2D-08002B2EC713}
inline constexpr IID IID_IPersistStreamInit = {
    0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};

// ---- Hosting ------------------------------------------------------------------------------------------

// Makes the control of a class as a child window (the control's own window, with that name, style,
// rectangle and id). Null for a class that is not known here (only CLSID_WebBrowser is). The window
// holds the control while it exists.
HWND CreateHostedControl(REFCLSID clsid, LPCWSTR windowName, DWORD style, const RECT& rect, HWND parent,
                         UINT id);
// The control of a window CreateHostedControl made, without a new reference; null for other windows.
IUnknown* GetHostedControl(HWND hwnd);
