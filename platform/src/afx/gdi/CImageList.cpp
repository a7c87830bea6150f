// CImageList: the image-list calls and the image-list handle map.

#include "HandleMap.h"

#include <afx/CBitmap.h>
#include <afx/CDC.h>
#include <afx/CImageList.h>
#include <platform/resources.h>

using platform::afx::HandleMap;

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {

// Empties the wrapper so that its destructor finds nothing to destroy; the image list belongs to
// someone else.
void ReleaseTemporary(CImageList* list)
{
    list->m_hImageList = nullptr;
}

// The map is kept per thread, so a wrapper registered on one thread is not found from another.
// With create false the result can be null.
HandleMap<CImageList>* Map(bool create)
{
    return platform::afx::ThreadHandleMap<CImageList, &ReleaseTemporary>(create);
}

CImageList* MakeTemporary(const void* handle)
{
    auto* list = new CImageList;
    // Bypasses Attach, which would enter this wrapper in the map as permanent.
    list->m_hImageList = static_cast<HIMAGELIST>(const_cast<void*>(handle));
    return list;
}

// Lets callers leave out a bitmap, such as the mask, by passing a null pointer.
HBITMAP BitmapOf(const CBitmap* pBitmap)
{
    return pBitmap ? static_cast<HBITMAP>(*pBitmap) : nullptr;
}

} // namespace

// Destroys the list still attached; call Detach first to keep it alive.
CImageList::~CImageList()
{
    DeleteImageList();
}

// Can make a temporary wrapper for a handle that has none. Such a pointer should not be kept
// beyond DeleteTempMap.
CImageList* CImageList::FromHandle(HIMAGELIST hImageList)
{
    HandleMap<CImageList>* map = Map(true);
    return map ? map->FromHandle(hImageList, MakeTemporary) : nullptr;
}

// Looks up without creating a map or a wrapper, so null means that no CImageList on this thread
// was attached to the handle.
CImageList* CImageList::FromHandlePermanent(HIMAGELIST hImageList)
{
    HandleMap<CImageList>* map = Map(false);
    return map && hImageList ? map->LookupPermanent(hImageList) : nullptr;
}

void CImageList::DeleteTempMap()
{
    if (HandleMap<CImageList>* map = Map(false)) {
        map->DeleteTemporary();
    }
}

// Makes this object the owner and registers it for FromHandlePermanent. It fails on a null handle
// or when a list is already held, leaving the existing one untouched.
BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (!hImageList || m_hImageList) {
        return FALSE;
    }
    m_hImageList = hImageList;
    if (HandleMap<CImageList>* map = Map(true)) {
        map->SetPermanent(hImageList, this);
    }
    return TRUE;
}

// Unregisters the wrapper and passes ownership to the caller, who then has to destroy the list.
HIMAGELIST CImageList::Detach()
{
    HIMAGELIST hImageList = m_hImageList;
    if (hImageList) {
        if (HandleMap<CImageList>* map = Map(false)) {
            map->RemovePermanent(hImageList, this);
        }
    }
    m_hImageList = nullptr;
    return hImageList;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    // Checked before the creating call, because a new list that Attach refused would have no
    // owner.
    if (m_hImageList) {
        return FALSE;
    }
    return Attach(::ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    // Packs the number into a resource name pointer and leaves the checks and loading to the
    // string overload.
    return Create(MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    if (m_hImageList || !lpszBitmapID) {
        return FALSE;
    }
    // Finds the module that holds the bitmap, so resources outside the main executable can be
    // loaded too.
    HINSTANCE instance = AfxFindResourceHandle(lpszBitmapID, RT_BITMAP);
    // The number of images follows from the bitmap's width divided by cx: a strip 64 pixels wide
    // with cx 16 gives 4 images.
    return Attach(ImageList_LoadBitmap(instance, lpszBitmapID, cx, nGrow, crMask));
}

BOOL CImageList::Create(CImageList* pImageList)
{
    if (m_hImageList || !pImageList) {
        return FALSE;
    }
    // The duplicate is a separate list, so later changes to either one do not show in the other.
    return Attach(::ImageList_Duplicate(pImageList->m_hImageList));
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList) {
        return FALSE;
    }
    // Detaching first removes the map entry while the handle is still valid, so a later list with
    // the same handle value cannot be matched to this wrapper.
    return ::ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const
{
    return ::ImageList_GetImageCount(m_hImageList);
}

BOOL CImageList::SetImageCount(UINT uNewCount)
{
    return ::ImageList_SetImageCount(m_hImageList, uNewCount);
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const
{
    return ::ImageList_GetIconSize(m_hImageList, cx, cy);
}

BOOL CImageList::SetIconSize(int cx, int cy)
{
    return ::ImageList_SetIconSize(m_hImageList, cx, cy);
}

// Returns the previous colour, which a caller can keep to restore it later.
COLORREF CImageList::SetBkColor(COLORREF cr)
{
    return ::ImageList_SetBkColor(m_hImageList, cr);
}

COLORREF CImageList::GetBkColor() const
{
    return ::ImageList_GetBkColor(m_hImageList);
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    return ::ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    // The list copies the pixels, so the caller keeps both bitmaps and may delete them afterwards.
    return ::ImageList_Add(m_hImageList, BitmapOf(pbmImage), BitmapOf(pbmMask));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    // Pixels of colour crMask become transparent, and the mask is built from them.
    return ::ImageList_AddMasked(m_hImageList, BitmapOf(pbmImage), crMask);
}

int CImageList::Add(HICON hIcon)
{
    // Index -1 appends the icon instead of replacing an image; the return value is the new index,
    // or -1 on failure.
    return ::ImageList_ReplaceIcon(m_hImageList, -1, hIcon);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ::ImageList_Replace(m_hImageList, nImage, BitmapOf(pbmImage), BitmapOf(pbmMask));
}

int CImageList::Replace(int nImage, HICON hIcon)
{
    return ::ImageList_ReplaceIcon(m_hImageList, nImage, hIcon);
}

BOOL CImageList::Remove(int nImage)
{
    return ::ImageList_Remove(m_hImageList, nImage);
}

// Creates a new icon from the image and mask; the caller has to destroy it.
HICON CImageList::ExtractIcon(int nImage)
{
    return ::ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    // Drawing goes to the output DC, and a null pDC gives FALSE without touching the list.
    return pDC ? ::ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle) : FALSE;
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle)
{
    // A zero in sz.cx or sz.cy means the full image extent in that direction.
    return pDC ? ::ImageList_DrawEx(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, sz.cx, sz.cy, clrBk, clrFg,
                                    nStyle)
               : FALSE;
}
