#pragma once
// Points with path point types into a Qt path. Points before the first move, unknown types, Beziers
// without their three points and points that are not finite are left out.

#include <qkernel/QdeTypes.h>

#include <QPainterPath>

namespace qde {

bool BuildQtPath(const PointQde* points, const BYTE* types, int count, QPainterPath& path);

} // namespace qde
