/*
 * Wraps a GDI brush handle made from a solid colour, a hatch, a LOGBRUSH, a bitmap pattern or a
 * system colour. The constructors with arguments delegate to the create methods, which work only
 * while m_hObject is empty and return FALSE otherwise.
 */
#include <afx/CBitmap.h>
#include <afx/CBrush.h>
#include <platform/sysmetrics.h>

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

CBrush* CBrush::FromHandle(HBRUSH hBrush)
{
    return DYNAMIC_DOWNCAST(CBrush, CGdiObject::FromHandle(hBrush));
}

CBrush::CBrush(COLORREF crColor)
{
    // The result is dropped here, so a caller learns of a failure only by looking at the handle.
    CreateSolidBrush(crColor);
}

CBrush::CBrush(int nIndex, COLORREF crColor)
{
    CreateHatchBrush(nIndex, crColor);
}

CBrush::CBrush(CBitmap* pBitmap)
{
    CreatePatternBrush(pBitmap);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return !m_hObject && AttachCreated(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    return !m_hObject && AttachCreated(::CreateHatchBrush(nIndex, crColor));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    return !m_hObject && AttachCreated(::CreateBrushIndirect(lpLogBrush));
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    // pBitmap is tested before it is dereferenced for its handle; a null one gives FALSE.
    return !m_hObject && pBitmap && AttachCreated(::CreatePatternBrush(static_cast<HBITMAP>(*pBitmap)));
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    // A stock object of the drawing layer: the destructor's DeleteObject leaves it alone.
    return !m_hObject && Attach(::GetSysColorBrush(nIndex));
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const
{
    return GetObject(sizeof(LOGBRUSH), pLogBrush);
}
