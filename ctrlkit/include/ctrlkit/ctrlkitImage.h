#pragma once
// Picture and drawing helpers shared by the library's controls and the program: loading picture files
// into bitmaps and image lists, saving bitmaps as BMP, GIF, JPEG or PNG, turning bitmaps, copying their
// pixels out and drawing scroll arrows. Integer results are 0 for success and -1 for failure unless said
// otherwise; pointers are null on failure; nothing shows a message.

#include <afx/CBitmap.h>
#include <afx/CDC.h>
#include <afx/CImageList.h>
#include <afx/CRect.h>
#include <afx/CWnd.h>
#include <platform/CString.h>
#include <platform/objidl.h>

// The picture engine, counted: it runs while any start is outstanding. Calls must balance.
void ctrlkitStartUpGdiPlus();
void ctrlkitShutDownGdiPlus();

// The bitmap's pixels, top row first, in its own pixel format; *ppData is new[]'d for the caller. 0 when
// the bitmap, its handle or ppData is missing, else 1 (with zero outputs when no picture could be made).
int Bitmap2BitmapData(CBitmap* pBitmap, long& width, long& height, long& stride, DWORD& pixelFormat,
                      BYTE** ppData);

// A picture file into the bitmap, transparent areas black; the bitmap is untouched on failure.
int LoadImageW(const wchar_t* path, CBitmap* pBitmap);
// The same with the file chosen in the picture dialog; -1 when cancelled.
int LoadImageW(CBitmap* pBitmap);
// The path chosen in the picture dialog (empty and -1 when cancelled).
int LoadImagePath(CString& path);
// A picture file through the OLE picture loader (BMP, GIF, JPEG, icons, metafiles) rendered into a new
// screen-compatible bitmap; size receives its size in screen pixels.
int ctrlkitLoadImage(const wchar_t* path, CBitmap* pBitmap, CSize& size);

// One picture added as one image, alpha kept; a list without handle is made 32-bit with mask, grow 8.
int AddImage2ImageList(const wchar_t* path, CImageList* pList);
// A strip of n pictures side by side, each picture width / n wide, into a new list the caller deletes.
CImageList* LoadImageList(const wchar_t* path, UINT n);
// The OLE picture forms: 24-bit lists whose pixels of the mask colour are transparent.
int AddImage2ImageList(const wchar_t* path, CImageList* pList, DWORD mask);
CImageList* LoadImageList(const wchar_t* path, UINT n, DWORD mask);
// The list's images side by side on magenta; 0 for a missing list or one without images, 1 otherwise.
int ImageList2Bitmap(CImageList* pList, CBitmap* pBitmap);

// Saves by the path's extension, case ignored: "bmp", "gif", "jpg" or "jpeg", "png"; anything else as
// BMP. -1 for a read-only, hidden or system target, a missing encoder or a failed write.
int SaveImage(const wchar_t* path, CBitmap* pBitmap, CDC* pDC, long dpi);
// The same with the file and type chosen in the save dialog; -1 when cancelled.
int SaveImage(CBitmap* pBitmap, CDC* pDC, long dpi);
// Into a stream, type "image/<ext>" ("bmp" for null).
int SaveImage(IStream* pStream, const wchar_t* ext, CBitmap* pBitmap, CDC* pDC, long dpi);

// Turns src clockwise by degrees into a new bitmap just large enough, white where the picture does not
// reach; the offset of its top-left corner is added to *pX, *pY, its size stored in *pWidth, *pHeight
// (each may be null).
void RotateImage(CBitmap* src, CBitmap* dst, CDC* pDC, double degrees, long* pX, long* pY, long* pWidth,
                 long* pHeight);

// A filled triangle arrow in the DC's pen and brush: direction 0 left, 1 up, 2 right, 3 down.
void DrawScrollImage(CDC* pDC, const CRect& rect, long direction);
// Two triangles one behind the other (page scroll), same directions.
void DrawScrollPageImage(CDC* pDC, const CRect& rect, long direction);
// Text in a state (DSS_... flags) turned by type quarter turns clockwise: 1 a quarter (reads downwards,
// occupies size.cy x size.cx at pt), 2 a half, 3 three quarters (reads upwards); other types unturned.
void DrawState(CDC* pDC, CPoint& pt, CSize& size, const wchar_t* text, long flags, long type);

// The window with its edges and all visible child windows, as far as they paint into the DC handed to
// them with WM_ERASEBKGND and WM_PAINT, drawn into pDC with the window's top-left corner at pt.
void DrawWindow2DC(CWnd* pWnd, CDC* pDC, const CPoint& pt);

class CComboBox;
class CListBox;
// Adds the face name of every font family of the character set and pitch-and-family (a face may come
// more than once); reset non-zero empties the box first. The combo box then selects its first item.
void FillFacenameList(CComboBox* pBox, int charset, int pitchAndFamily, int reset);
void FillFacenameList(CListBox* pBox, int charset, int pitchAndFamily, int reset);
