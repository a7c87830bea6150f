#pragma once
// Affine matrix arithmetic shared by the back ends and the metafile reader (no Qt here).

#include <qkernel/QdeTypes.h>

#include <initializer_list>

namespace qde {

// first acts before second: Map(Multiply(first, second), p) == Map(second, Map(first, p)).
MatrixQde Multiply(const MatrixQde& first, const MatrixQde& second);
PointQde Map(const MatrixQde& m, const PointQde& p);
MatrixQde TranslationMatrix(double dx, double dy);
MatrixQde ScalingMatrix(double sx, double sy);
// Clockwise on a page whose y grows downwards.
MatrixQde RotationMatrix(double degrees);
bool IsFinite(const MatrixQde& m);
bool AllFinite(std::initializer_list<double> values);

} // namespace qde
