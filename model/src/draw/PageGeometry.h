#pragma once
// Page coordinates of template values: template coordinates are per cent of the page rectangle, and
// page values are held below the largest coordinate a 16-bit device takes.

#include <qkernel/QdeTypes.h>

namespace ZevereDraw {

// 32766 for anything above 32767; there is no lower clamp.
inline double ClampPage(double v)
{
    return v > 32767.0 ? 32766.0 : v;
}

inline double PageX(const RectQde& page, double x)
{
    return ClampPage(page.left + page.Width() * x / 100.0);
}

inline double PageY(const RectQde& page, double y)
{
    return ClampPage(page.top + page.Height() * y / 100.0);
}

inline PointQde PagePoint(const RectQde& page, double x, double y)
{
    return PointQde(PageX(page, x), PageY(page, y));
}

// A per-cent length, always of the page width.
inline double PageLength(const RectQde& page, double v)
{
    return ClampPage(page.Width() * v / 100.0);
}

// A per-cent length of the page height (the vertical offsets of an ellipse).
inline double PageHeightLength(const RectQde& page, double v)
{
    return ClampPage(page.Height() * v / 100.0);
}

// Whether the box spanned by p and q (in either order) overlaps the clip rectangle, edges included.
bool ClipTest(const RectQde& clip, const PointQde& p, const PointQde& q);

// Radians, clockwise on the page, from a to b.
double LineAngle(const PointQde& a, const PointQde& b);

// The third corner of the equilateral triangle over a to b, left of a to b as seen on the page.
PointQde TriangleApex(const PointQde& a, const PointQde& b);

PointQde RotateAbout(const PointQde& centre, double sine, double cosine, const PointQde& p);

} // namespace ZevereDraw
