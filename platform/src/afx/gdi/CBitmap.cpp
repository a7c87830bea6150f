/*
 * Wraps a GDI bitmap handle: the object is filled once by loading a resource or by one of the
 * create calls, and then serves for size queries and raw pixel access. Each creator first tests
 * that m_hObject is empty, calls the matching global function and hands the new handle to
 * AttachCreated. A bitmap object that already holds a handle therefore refuses a second one with
 * FALSE and keeps the first.
 */
#include <afx/CBitmap.h>
#include <afx/CDC.h>
#include <platform/images.h>
#include <platform/resources.h>

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap)
{
    return DYNAMIC_DOWNCAST(CBitmap, CGdiObject::FromHandle(hBitmap));
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    // Testing before the resource lookup means no bitmap is loaded that this object could not take
    // over.
    if (m_hObject || !lpszResourceName) {
        return FALSE;
    }
    HINSTANCE instance = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    return AttachCreated(::LoadBitmap(instance, lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    // Goes through the string overload and so inherits its checks. An id of 0 becomes a null name
    // and returns FALSE.
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return !m_hObject && AttachCreated(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* lpBitmap)
{
    return !m_hObject && AttachCreated(::CreateBitmapIndirect(lpBitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    // The pixel format follows the output DC; a null pDC is passed on as a null HDC.
    return !m_hObject && AttachCreated(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return !m_hObject &&
           AttachCreated(::CreateDiscardableBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

BOOL CBitmap::CreateDIBitmap(CDC* pDC, const BITMAPINFOHEADER* lpbmih, DWORD fdwInit, const void* lpbInit,
                             const BITMAPINFO* lpbmi, UINT fuUsage)
{
    return !m_hObject && AttachCreated(::CreateDIBitmap(pDC ? pDC->m_hDC : nullptr, lpbmih, fdwInit, lpbInit,
                                                        lpbmi, fuUsage));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    return GetObject(sizeof(BITMAP), pBitMap);
}

DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits)
{
    // Without a handle the answer is 0 bytes and the global call is not made.
    return m_hObject ? static_cast<DWORD>(::SetBitmapBits(*this, dwCount, lpBits)) : 0;
}

DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
{
    return m_hObject ? static_cast<DWORD>(::GetBitmapBits(*this, static_cast<LONG>(dwCount), lpBits)) : 0;
}

CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight)
{
    CSize previous;
    ::SetBitmapDimensionEx(*this, nWidth, nHeight, &previous);
    // The size set before this call, written by the API through the pointer.
    return previous;
}

CSize CBitmap::GetBitmapDimension() const
{
    CSize size;
    ::GetBitmapDimensionEx(*this, &size);
    return size;
}
