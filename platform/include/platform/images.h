#pragma once
// Icons, and bitmaps, icons and cursors loaded from resources or files. Icons keep a colour image with
// alpha and a mask; they draw onto any DC of the drawing layer.

#include <platform/gdibitmap.h>
#include <platform/resources.h>
#include <platform/wintypes.h>

struct ICONINFO
{
    BOOL fIcon; // TRUE: an icon; FALSE: a cursor with its hot spot
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;  // 1 bit per pixel: 1 where the icon is transparent
    HBITMAP hbmColor; // the picture (32 bits with alpha, or black where transparent)
};
typedef ICONINFO* PICONINFO;

// The standard icons (LoadIcon with a null instance).
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// Icons made from a mask and a colour bitmap: the mask's 1 pixels are transparent; a 32-bit colour
// bitmap with alpha other than 0 uses its alpha. The bitmaps stay the caller's.
HICON CreateIconIndirect(PICONINFO info);
// Copies of the icon's bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, PICONINFO info);
HICON CopyIcon(HICON icon);
// Shared icons (LoadIcon, LR_SHARED) are not destroyed.
BOOL DestroyIcon(HICON icon);
// An icon or cursor from its resource bytes (RT_ICON/RT_CURSOR data: a DIB with its mask, or PNG);
// version 0x00030000. cx, cy 0: the image's own size.
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_VGACOLOR 0x00000080
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
#define LR_SHARED 0x00008000
HICON CreateIconFromResourceEx(BYTE* bits, DWORD size, BOOL icon, DWORD version, int cx, int cy, UINT flags);
// The image of a group directory (RT_GROUP_ICON/RT_GROUP_CURSOR data) that best fits cx by cy.
int LookupIconIdFromDirectoryEx(BYTE* directory, BOOL icon, int cx, int cy, UINT flags);

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008
#define DI_NOMIRROR 0x0010
// Draws at (x, y) in the DC's logical coordinates; cx, cy 0 draw at the icon's size (DI_DEFAULTSIZE:
// the system icon size). `flickerFreeBrush`: the area is first filled with it.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFreeBrush,
                UINT flags);

// ---- Loading -----------------------------------------------------------------------------------------

// The bitmap resource `name` as a DIB section of its own depth and colours. Null instance: the program.
HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name);
// The icon resource `name` at the system icon size (SM_CXICON), shared; a null instance gives the
// standard icons (IDI_...).
HICON LoadIcon(HINSTANCE instance, LPCWSTR name);

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
// A bitmap, icon or cursor from a resource, or with LR_LOADFROMFILE from a file (`name` is the path;
// bitmaps in any picture format Qt reads). cx, cy 0 with LR_DEFAULTSIZE: the system metrics; 0
// without it: the image's own size. Cursors go to the window layer's cursors.
HANDLE LoadImage(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
