// Temporary: there is no CDC class yet, so the object a view paints through is the paint handle itself,
// passed under the CDC type. Nothing may dereference it; OnDraw reaches the handle through
// AfxPaintDcHandle. Once the device-context wrappers exist, AfxDcForPaint returns the object for the
// handle, AfxReleaseDcForPaint lets it go and AfxPaintDcHandle reads its m_hDC.
#include "ViewPaintDC.h"

CDC* AfxDcForPaint(HDC hDC)
{
    return reinterpret_cast<CDC*>(hDC);
}

void AfxReleaseDcForPaint(CDC*) {}

HDC AfxPaintDcHandle(CDC* pDC)
{
    return reinterpret_cast<HDC>(pDC);
}
