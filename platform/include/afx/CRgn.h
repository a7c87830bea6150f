#pragma once
// CRgn: the framework's wrapper of a region handle (see CGdiObject.h for ownership and the handle map).
// Regions are in device coordinates.

#include <afx/CGdiObject.h>
#include <platform/gdiregion.h>

class CDC;

class CRgn : public CGdiObject
{
    DECLARE_DYNAMIC(CRgn)
public:
    // The wrapper of a region handle; null for a null handle or when the handle's wrapper is no CRgn.
    static CRgn* FromHandle(HRGN hRgn);

    CRgn() = default;

    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
    BOOL CreateEllipticRgnIndirect(LPCRECT lpRect);
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode);
    BOOL CreatePolyPolygonRgn(const POINT* lpPoints, const INT* lpPolyCounts, int nCount, int nPolyFillMode);
    // The region of the path that pDC's EndPath closed.
    BOOL CreateFromPath(CDC* pDC);

    operator HRGN() const { return reinterpret_cast<HRGN>(m_hObject); }

    // The result goes into this region, which is made (empty) first when the wrapper holds none.
    // Return the kind of the result (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    int CopyRgn(const CRgn* pRgnSrc);
    void SetRectRgn(int x1, int y1, int x2, int y2);
    void SetRectRgn(LPCRECT lpRect);

    BOOL EqualRgn(const CRgn* pRgn) const;
    int OffsetRgn(int x, int y);
    int OffsetRgn(POINT point);
    int GetRgnBox(LPRECT lpRect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const;
    BOOL RectInRegion(LPCRECT lpRect) const;
};
