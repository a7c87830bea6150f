/*
 * Wraps GDI regions in an object that is either empty or holds one region handle. The creating
 * methods test m_hObject before the GDI call runs, so a wrapper that already holds a region
 * refuses and no second region is made that nobody would own. Combining and setting work on an
 * empty wrapper too, because they create the destination first. Comparing, moving and hit-testing
 * an empty wrapper give FALSE or ERROR without calling GDI.
 */
#include <afx/CDC.h>
#include <afx/CRgn.h>
#include <platform/gdidraw.h>

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// Turns a null wrapper into a null handle, so that CopyRgn can leave out the second source.
HRGN HandleOf(const CRgn* pRgn)
{
    return pRgn ? static_cast<HRGN>(*pRgn) : nullptr;
}

} // namespace

CRgn* CRgn::FromHandle(HRGN hRgn)
{
    return DYNAMIC_DOWNCAST(CRgn, CGdiObject::FromHandle(hRgn));
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return !m_hObject && AttachCreated(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    return !m_hObject && AttachCreated(::CreateRectRgnIndirect(lpRect));
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return !m_hObject && AttachCreated(::CreateEllipticRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect)
{
    return !m_hObject && AttachCreated(::CreateEllipticRgnIndirect(lpRect));
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return !m_hObject && AttachCreated(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode)
{
    return !m_hObject && AttachCreated(::CreatePolygonRgn(lpPoints, nCount, nMode));
}

BOOL CRgn::CreatePolyPolygonRgn(const POINT* lpPoints, const INT* lpPolyCounts, int nCount, int nPolyFillMode)
{
    return !m_hObject && AttachCreated(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
}

BOOL CRgn::CreateFromPath(CDC* pDC)
{
    // The m_hObject test comes first, so a refused call leaves the path in the device context
    // untouched.
    return !m_hObject && pDC && AttachCreated(::PathToRegion(pDC->m_hDC));
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    // GDI combines into an existing region only, so an empty wrapper first gets a 0,0,0,0
    // rectangle, whose content the result replaces.
    if (!m_hObject && !CreateRectRgn(0, 0, 0, 0)) {
        return ERROR;
    }
    return ::CombineRgn(*this, HandleOf(pRgn1), HandleOf(pRgn2), nCombineMode);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc)
{
    // RGN_COPY reads the first source alone, which is why the second may be null.
    return CombineRgn(pRgnSrc, nullptr, RGN_COPY);
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    if (m_hObject) {
        ::SetRectRgn(*this, x1, y1, x2, y2);
    } else {
        CreateRectRgn(x1, y1, x2, y2);
    }
}

void CRgn::SetRectRgn(LPCRECT lpRect)
{
    if (lpRect) {
        SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
}

BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    // Both tests are made before either handle is used; two empty wrappers therefore compare as
    // FALSE, not as equal.
    return m_hObject && pRgn ? ::EqualRgn(*this, *pRgn) : FALSE;
}

int CRgn::OffsetRgn(int x, int y)
{
    return m_hObject ? ::OffsetRgn(*this, x, y) : ERROR;
}

int CRgn::OffsetRgn(POINT point)
{
    return OffsetRgn(point.x, point.y);
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    return m_hObject ? ::GetRgnBox(*this, lpRect) : ERROR;
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return m_hObject ? ::PtInRegion(*this, x, y) : FALSE;
}

BOOL CRgn::PtInRegion(POINT point) const
{
    return PtInRegion(point.x, point.y);
}

BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    return m_hObject ? ::RectInRegion(*this, lpRect) : FALSE;
}
