#pragma once

#include "GdiObject.h"

#include <platform/gdiobjects.h>

#include <QImage>

namespace platform::gdi {

class GdiBrush : public GdiObject
{
public:
    GdiBrush() : GdiObject(ObjectKind::Brush) {}

    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    bool followsDcColor = false; // the stock DC brush
    int sysColorIndex = -1;      // a shared system colour brush
    // Pattern brushes: the pixels (true colour), or for a monochrome pattern the bits (1 = background).
    QImage pattern;
    bool monoPattern = false;
    HBITMAP sourceBitmap = nullptr; // what GetObject reports as lbHatch

    bool IsNull() const { return style == BS_NULL; }
};

// The 8 x 8 hatch patterns: true where the hatch line lies.
bool HatchBit(int hatch, int x, int y);

} // namespace platform::gdi
