#pragma once
// Data in clipboard formats as objects (a drag in progress, the clipboard) and windows registered as drop
// targets. A drag from another program over a top-level window goes to the deepest window under the
// pointer that is registered here (or, failing that, accepts files: see dragdrop.h). The target hears
// DragEnter, DragOver as the pointer moves and again every DD_DEFSCROLLINTERVAL ms while it rests, then
// Drop, or DragLeave when the pointer leaves it, the drag is cancelled or its last answer was
// DROPEFFECT_NONE. Points are in screen coordinates; *pdwEffect comes in as the effects the source allows
// and goes out as the target's answer, which goes back to the source.

#include <platform/objidl.h>

typedef WORD CLIPFORMAT;
typedef CLIPFORMAT* LPCLIPFORMAT;

// A description of a device the data is rendered for; data here is always for the screen (ptd null).
struct DVTARGETDEVICE;

struct FORMATETC
{
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};
typedef FORMATETC* LPFORMATETC;

#define DVASPECT_CONTENT 1
#define DVASPECT_THUMBNAIL 2
#define DVASPECT_ICON 4
#define DVASPECT_DOCPRINT 8

#define TYMED_NULL 0
#define TYMED_HGLOBAL 1
#define TYMED_FILE 2
#define TYMED_ISTREAM 4
#define TYMED_ISTORAGE 8
#define TYMED_GDI 16
#define TYMED_MFPICT 32
#define TYMED_ENHMF 64

#define DATADIR_GET 1
#define DATADIR_SET 2

// Where the data of one format is: only global memory here.
struct STGMEDIUM
{
    DWORD tymed;
    union {
        HGLOBAL hGlobal;
        HBITMAP hBitmap;
        IStream* pstm;
    };
    IUnknown* pUnkForRelease; // null: the receiver frees the medium
};
typedef STGMEDIUM* LPSTGMEDIUM;
// Frees the medium (a global block with GlobalFree) or hands it back to pUnkForRelease.
void ReleaseStgMedium(LPSTGMEDIUM medium);

#define DV_E_FORMATETC (static_cast<HRESULT>(0x80040064L))
#define DV_E_LINDEX (static_cast<HRESULT>(0x80040068L))
#define DV_E_TYMED (static_cast<HRESULT>(0x80040069L))
#define DV_E_DVASPECT (static_cast<HRESULT>(0x8004006BL))
#define DRAGDROP_E_NOTREGISTERED (static_cast<HRESULT>(0x80040100L))
#define DRAGDROP_E_ALREADYREGISTERED (static_cast<HRESULT>(0x80040101L))
#define DRAGDROP_E_INVALIDHWND (static_cast<HRESULT>(0x80040102L))
#define CLIPBRD_E_CANT_OPEN (static_cast<HRESULT>(0x800401D0L))

// The formats of a data object, in the order it prefers them.
struct IEnumFORMATETC : IUnknown
{
    // S_OK when all `count` were fetched, S_FALSE when fewer were left.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** copy) = 0;
};
typedef IEnumFORMATETC* LPENUMFORMATETC;

// Data offered in clipboard formats. GetData gives a new global block that the receiver owns.
struct IDataObject : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
    // S_OK when GetData would give the format.
    virtual HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) = 0;
    // Only DATADIR_GET: the formats GetData gives.
    virtual HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;
};
typedef IDataObject* LPDATAOBJECT;

typedef DWORD DROPEFFECT;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000

// The system's settings for scrolling a window while something is dragged over it: the width of the
// band along the edges of the client area, the wait before the first step and between the next ones.
#define DD_DEFSCROLLINSET 11
#define DD_DEFSCROLLDELAY 50
#define DD_DEFSCROLLINTERVAL 50

struct IDropTarget : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL pt,
                                                DWORD* pdwEffect) = 0;
    virtual HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL pt, DWORD* pdwEffect) = 0;
    virtual HRESULT STDMETHODCALLTYPE DragLeave() = 0;
    virtual HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL pt,
                                           DWORD* pdwEffect) = 0;
};
typedef IDropTarget* LPDROPTARGET;

// {0000010e-0000-0000-C000-000000000046}
inline constexpr IID IID_IDataObject = {
    0x0000010e, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000103-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumFORMATETC = {
    0x00000103, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000122-0000-0000-C000-000000000046}
inline constexpr IID IID_IDropTarget = {
    0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The window takes drops through `target`, which is held (AddRef) until revoked or the window goes.
// DRAGDROP_E_INVALIDHWND for no window, DRAGDROP_E_ALREADYREGISTERED when it has a target already.
HRESULT RegisterDragDrop(HWND hwnd, LPDROPTARGET target);
// A target revoked while the pointer is over it hears DragLeave first. DRAGDROP_E_NOTREGISTERED when
// the window has none.
HRESULT RevokeDragDrop(HWND hwnd);
// The clipboard as a data object (one reference for the caller): each GetData reads the clipboard as it
// is then.
HRESULT OleGetClipboard(LPDATAOBJECT* data);
