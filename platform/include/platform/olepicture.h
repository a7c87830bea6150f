#pragma once
// Pictures loaded from files (BMP, GIF, JPEG, PNG and icons) behind the picture interface: sizes in
// HIMETRIC (0.01 mm) and rendering of any part of the picture onto a DC.

#include <platform/objidl.h>
#include <platform/unknwn.h>
#include <platform/wintypes.h>

typedef wchar_t* LPOLESTR;
typedef const wchar_t* LPCOLESTR;
// Handles are pointers here, so a picture's handle is pointer-sized.
typedef UINT_PTR OLE_HANDLE;
typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;
typedef DWORD OLE_COLOR;

#define PICTYPE_UNINITIALIZED (-1)
#define PICTYPE_NONE 0
#define PICTYPE_BITMAP 1
#define PICTYPE_METAFILE 2
#define PICTYPE_ICON 3
#define PICTYPE_ENHMETAFILE 4

#define CTL_E_FILENOTFOUND (static_cast<HRESULT>(0x800A0035L))
#define CTL_E_INVALIDPICTURE (static_cast<HRESULT>(0x800A01E1L))

struct IPicture : IUnknown
{
    // PICTYPE_BITMAP: an HBITMAP, PICTYPE_ICON: an HICON; owned by the picture.
    virtual HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Type(SHORT* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    // Draws the source rectangle (HIMETRIC, y counted up from the picture's bottom: the whole picture
    // is 0, height, width, -height) into x, y, cx, cy of the DC.
    virtual HRESULT STDMETHODCALLTYPE Render(HDC hdc, LONG x, LONG y, LONG cx, LONG cy,
                                             OLE_XPOS_HIMETRIC xSource, OLE_YPOS_HIMETRIC ySource,
                                             OLE_XSIZE_HIMETRIC cxSource, OLE_YSIZE_HIMETRIC cySource,
                                             LPCRECT bounds) = 0;
};
typedef IPicture* LPPICTURE;

// {7BF80980-BF32-101A-8BBB-00AA00300CAB}
inline constexpr IID IID_IPicture = {
    0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// A picture from a file path (a "file://" address is taken as its path), asked for as IID_IPicture or
// IID_IUnknown. The picture starts with one reference.
HRESULT OleLoadPicturePath(LPOLESTR path, LPUNKNOWN caller, DWORD reserved, OLE_COLOR reservedColour,
                           REFIID riid, LPVOID* picture);
// The same from the bytes of a stream (size 0: up to its end).
HRESULT OleLoadPicture(LPSTREAM stream, LONG size, BOOL runMode, REFIID riid, LPVOID* picture);

// HIMETRIC and pixels at the screen's resolution.
namespace platform {
LONG HimetricFromPixels(LONG pixels);
LONG PixelsFromHimetric(LONG himetric);
} // namespace platform

// Sizes between HIMETRIC and the units of a DC: device pixels at its LOGPIXELSX and LOGPIXELSY (a
// printer's resolution on a printer DC), logical units through the extents of its mapping mode (the
// world transform plays no part). Signs are kept, results rounded to the nearest unit. FALSE for an
// unknown DC or a null size.
BOOL HIMETRICtoDP(HDC hdc, LPSIZE size);
BOOL DPtoHIMETRIC(HDC hdc, LPSIZE size);
BOOL HIMETRICtoLP(HDC hdc, LPSIZE size);
BOOL LPtoHIMETRIC(HDC hdc, LPSIZE size);
