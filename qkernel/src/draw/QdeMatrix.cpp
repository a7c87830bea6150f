/*
 * Builds, chains and applies 2D affine matrices for row vectors: a point stands on the left of its
 * matrix, so dx and dy are added last and the order of the factors matters.
 */
#include "QdeMatrix.h"

#include <cmath>
#include <numbers>

namespace qde {

MatrixQde Multiply(const MatrixQde& a, const MatrixQde& b)
{
    return MatrixQde(a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22,
                     a.m21 * b.m11 + a.m22 * b.m21, a.m21 * b.m12 + a.m22 * b.m22,
                     a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy);
}

PointQde Map(const MatrixQde& m, const PointQde& p)
{
    return PointQde(p.x * m.m11 + p.y * m.m21 + m.dx, p.x * m.m12 + p.y * m.m22 + m.dy);
}

MatrixQde TranslationMatrix(double dx, double dy)
{
    return MatrixQde(1, 0, 0, 1, dx, dy);
}

MatrixQde ScalingMatrix(double sx, double sy)
{
    return MatrixQde(sx, 0, 0, sy, 0, 0);
}

MatrixQde RotationMatrix(double degrees)
{
    // Exact quarter turns keep axis-aligned drawing free of rounding noise.
    double c, s;
    // Folds the angle into one turn so that -90 becomes 270 and reaches its exact branch; fmod
    // keeps the sign of its input, hence the added 360.
    double q = std::fmod(degrees, 360.0);
    if (q < 0)
        q += 360.0;
    if (q == 0.0) {
        c = 1, s = 0;
    } else if (q == 90.0) {
        c = 0, s = 1;
    } else if (q == 180.0) {
        c = -1, s = 0;
    } else if (q == 270.0) {
        c = 0, s = -1;
    } else {
        const double r = degrees * std::numbers::pi / 180.0;
        c = std::cos(r);
        s = std::sin(r);
    }
    return MatrixQde(c, s, -s, c, 0, 0);
}

bool IsFinite(const MatrixQde& m)
{
    return AllFinite({m.m11, m.m12, m.m21, m.m22, m.dx, m.dy});
}

// Infinities and NaN both fail the test; an empty list counts as finite.
bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace qde
