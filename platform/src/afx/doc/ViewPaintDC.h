#pragma once
// The device-context object a view paints through, made from the handle BeginPaint gave, and the handle
// behind such an object.

#include <platform/wintypes.h>

class CDC;

CDC* AfxDcForPaint(HDC hDC);
void AfxReleaseDcForPaint(CDC* pDC);
HDC AfxPaintDcHandle(CDC* pDC);
