#pragma once
// Value records of the draw engine: points, sizes and rectangles of doubles, the affine matrix and the
// pen and brush that callers pass by address. Coordinates are in the caller's units; the engine maps
// them through its current transform.

#include <platform/wintypes.h>

struct PointQde
{
    double x = 0.0;
    double y = 0.0;

    PointQde() = default;
    PointQde(double px, double py) : x(px), y(py) {}
    bool operator==(const PointQde&) const = default;
};

struct SizeQde
{
    double width = 0.0;
    double height = 0.0;

    SizeQde() = default;
    SizeQde(double w, double h) : width(w), height(h) {}
    bool operator==(const SizeQde&) const = default;
};

struct RectQde
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    RectQde() = default;
    RectQde(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    bool operator==(const RectQde&) const = default;
};

// Affine matrix in the order m11, m12, m21, m22, dx, dy: a point (x, y) becomes
// (x * m11 + y * m21 + dx, x * m12 + y * m22 + dy).
struct MatrixQde
{
    double m11 = 1.0;
    double m12 = 0.0;
    double m21 = 0.0;
    double m22 = 1.0;
    double dx = 0.0;
    double dy = 0.0;

    MatrixQde() = default;
    MatrixQde(double a, double b, double c, double d, double x, double y)
        : m11(a), m12(b), m21(c), m22(d), dx(x), dy(y)
    {
    }
    bool operator==(const MatrixQde&) const = default;
};

// Pen: colour, style (0 solid; 5 draws no outline) and width in the caller's units. A width of 0 or
// less draws the thinnest line the device shows (one pixel).
struct PenQde
{
    COLORREF color = 0;
    LONG style = 0;
    double width = 1.0;

    bool operator==(const PenQde&) const = default;
};

// Brush: colour and style (0 solid; 1 fills nothing).
struct BrushQde
{
    COLORREF color = 0;
    LONG style = 0;

    bool operator==(const BrushQde&) const = default;
};

enum : LONG
{
    QDE_PS_SOLID = 0,
    QDE_PS_NULL = 5,
    QDE_BS_SOLID = 0,
    QDE_BS_NULL = 1
};

// Path point types, the values the platform gives them.
#ifndef PT_MOVETO
#define PT_CLOSEFIGURE 0x01
#define PT_LINETO 0x02
#define PT_BEZIERTO 0x04
#define PT_MOVETO 0x06
#endif
