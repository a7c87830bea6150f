#pragma once
// Image lists: equal-sized images, optionally with masks (ILC_MASK) or alpha (ILC_COLOR32), drawn by
// index onto a DC.

#include <platform/wintypes.h>

#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020

#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_BLEND25 0x00000002
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND50 0x00000004
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020

#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L

struct IMAGEINFO
{
    HBITMAP hbmImage; // the list's images side by side (owned by the list)
    HBITMAP hbmMask;  // their masks, or null without ILC_MASK
    int Unused1;
    int Unused2;
    RECT rcImage; // the image's place in hbmImage
};

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// A new list with the same image size, flags, images, masks and background colour; the two change
// independently afterwards. Null for an unknown list.
HIMAGELIST ImageList_Duplicate(HIMAGELIST list);

// Adds the bitmap cut into images of the list's width (a wider bitmap adds several); the mask is a
// monochrome bitmap with 1 where the image is transparent. Returns the first new index, or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Pixels of `maskColour` become transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour);
// index -1 appends; the icon is scaled to the list's size when they differ. Returns the index or -1.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
#define ImageList_AddIcon(list, icon) ImageList_ReplaceIcon(list, -1, icon)
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// index -1 removes all.
BOOL ImageList_Remove(HIMAGELIST list, int index);
#define ImageList_RemoveAll(list) ImageList_Remove(list, -1)

int ImageList_GetImageCount(HIMAGELIST list);
// Grows with empty (transparent) images or cuts the list.
BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Removes every image.
BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy);
// CLR_NONE draws masked images transparently with ILD_NORMAL too; a colour fills their masked parts.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);
// A new icon of image `index`, which the caller destroys.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);

// ILD_NORMAL: masked parts take the background colour (transparent when it is CLR_NONE);
// ILD_TRANSPARENT: masked parts are left alone; ILD_MASK draws the mask; ILD_BLEND25/50 blend the
// image with `foreground` (CLR_DEFAULT: the highlight colour). (x, y) are logical coordinates.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style);
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style);

// A list of cx-wide images cut from a bitmap resource (uType IMAGE_BITMAP), masked by `maskColour`
// unless it is CLR_NONE.
HIMAGELIST ImageList_LoadImage(HINSTANCE instance, LPCWSTR name, int cx, int grow, COLORREF maskColour,
                               UINT type, UINT flags);
#define ImageList_LoadBitmap(instance, name, cx, grow, mask)                                                 \
    ImageList_LoadImage(instance, name, cx, grow, mask, 0, 0)
