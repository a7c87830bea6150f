#pragma once
// CBitmap: the framework's wrapper of a bitmap handle (see CGdiObject.h for ownership and the handle map).

#include <afx/CGdiObject.h>
#include <afx/CRect.h>
#include <platform/gdibitmap.h>

class CDC;

class CBitmap : public CGdiObject
{
    DECLARE_DYNAMIC(CBitmap)
public:
    // The wrapper of a bitmap handle; null for a null handle or when the handle's wrapper is no CBitmap.
    static CBitmap* FromHandle(HBITMAP hBitmap);

    CBitmap() = default;

    // The bitmap resource, found through the framework's resource chain (AfxFindResourceHandle).
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL CreateBitmapIndirect(const BITMAP* lpBitmap);
    // Like the bitmap selected into pDC (monochrome for a fresh memory DC).
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateDIBitmap(CDC* pDC, const BITMAPINFOHEADER* lpbmih, DWORD fdwInit, const void* lpbInit,
                        const BITMAPINFO* lpbmi, UINT fuUsage);

    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
    int GetBitmap(BITMAP* pBitMap) const;
    // Rows padded to 16 bits, as the drawing layer's GetBitmapBits and SetBitmapBits use them.
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const;
    // The size a program gave the bitmap, in 0.1 mm; 0 x 0 until set. Returns the previous one.
    CSize SetBitmapDimension(int nWidth, int nHeight);
    CSize GetBitmapDimension() const;
};
