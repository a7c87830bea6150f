#pragma once
// CImageList: the framework's wrapper of an image list handle, with its handle map.
//
// A CImageList owns the list it holds: its destructor destroys it (DeleteImageList), unless Detach took
// the handle back first. FromHandle returns the permanent CImageList that Attach (or a Create call)
// registered for a handle, else a temporary one of the calling thread, freed by DeleteTempMap, which
// never destroys its list; FromHandlePermanent finds permanent ones only.

#include <afx/CObject.h>
#include <afx/CRect.h>
#include <platform/imagelist.h>

class CBitmap;
class CDC;

class CImageList : public CObject
{
    DECLARE_DYNCREATE(CImageList)
public:
    HIMAGELIST m_hImageList = nullptr;

    CImageList() = default;
    ~CImageList() override;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    // The permanent CImageList of the handle, else a temporary one. Null for a null handle.
    static CImageList* FromHandle(HIMAGELIST hImageList);
    // The permanent CImageList of the handle, or null when there is none.
    static CImageList* FromHandlePermanent(HIMAGELIST hImageList);
    // Frees the calling thread's temporary CImageLists (their lists stay).
    static void DeleteTempMap();

    // Takes ownership of the list. FALSE for a null handle or when this CImageList already holds one.
    BOOL Attach(HIMAGELIST hImageList);
    // Gives the handle back without destroying the list.
    HIMAGELIST Detach();

    // An empty list of cx x cy images (ILC_ flags).
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // A list of cx-wide images cut from the bitmap resource (found through the framework's resource
    // chain), masked by crMask unless it is CLR_NONE.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
    // A copy of pImageList (ImageList_Duplicate): the same size, flags, images, masks and background
    // colour, changed independently from then on.
    BOOL Create(CImageList* pImageList);
    BOOL DeleteImageList();

    int GetImageCount() const;
    // Grows with empty (transparent) images or cuts the list.
    BOOL SetImageCount(UINT uNewCount);
    BOOL GetIconSize(int* cx, int* cy) const;
    // Removes every image.
    BOOL SetIconSize(int cx, int cy);
    // CLR_NONE draws masked images transparently; a colour fills their masked parts. Return the
    // previous colour.
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;

    // The bitmap is cut into images of the list's width; the mask is monochrome with 1 where the image
    // is transparent. Return the first new index, or -1.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    // Pixels of crMask become transparent.
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON hIcon);
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
    // Returns the index, or -1. nImage -1 appends.
    int Replace(int nImage, HICON hIcon);
    // nImage -1 removes all.
    BOOL Remove(int nImage);
    // A new icon of the image, which the caller destroys.
    HICON ExtractIcon(int nImage);

    // At pt in pDC's logical coordinates, in the ILD_ style.
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    // sz (0, 0: the image's size) cuts the image; clrBk and clrFg as ImageList_DrawEx.
    BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);
};
