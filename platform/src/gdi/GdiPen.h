#pragma once

#include "GdiObject.h"

#include <platform/gdiobjects.h>

#include <vector>

namespace platform::gdi {

class GdiPen : public GdiObject
{
public:
    GdiPen() : GdiObject(ObjectKind::Pen) {}
    void MarkExtended() { SetKind(ObjectKind::ExtPen); }

    UINT style = PS_SOLID; // with type, cap and join bits
    int width = 0;
    COLORREF color = 0;
    bool followsDcColor = false; // the stock DC pen
    std::vector<DWORD> userStyle;

    int LineStyle() const { return static_cast<int>(style & PS_STYLE_MASK); }
    bool IsNull() const { return LineStyle() == PS_NULL; }
};

} // namespace platform::gdi
