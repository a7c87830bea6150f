#pragma once
// The pen and brush of a shape, as the engine takes them.

#include <model/DOZ_ZevereObjectObject.h>

#include <qkernel/QdeTypes.h>

namespace ZevereDraw {

inline PenQde ShapePen(const DOZ_ZevereObjectObject& shape)
{
    PenQde pen;
    pen.color = shape.getColor();
    pen.style = QDE_PS_SOLID;
    pen.width = shape.getWidth();
    return pen;
}

inline BrushQde ShapeBrush(const DOZ_ZevereObjectObject& shape)
{
    BrushQde brush;
    brush.color = shape.getBkColor();
    brush.style = QDE_BS_SOLID;
    return brush;
}

inline bool HasFill(const DOZ_ZevereObjectObject& shape)
{
    return shape.getBkColor() != ZEVERE_NO_FILL;
}

// A shape of width 0.0 is not drawn at all.
inline bool IsDrawn(const DOZ_ZevereObjectObject& shape)
{
    return shape.getWidth() != 0.0;
}

} // namespace ZevereDraw
