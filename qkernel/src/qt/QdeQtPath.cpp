/*
 * Walks points and types in step and rebuilds their figures as a Qt path. The close flag is split
 * from each type first and acted on after the point is added, so it can end a line or a curve.
 */
#include "QdeQtPath.h"

#include <cmath>

namespace qde {

namespace {

bool Finite(const PointQde& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

bool BuildQtPath(const PointQde* points, const BYTE* types, int count, QPainterPath& path)
{
    path = QPainterPath();
    path.setFillRule(Qt::OddEvenFill);
    if (!points || !types || count <= 0)
        return false;
    // False until a finite move; a move that is not finite clears it, so the lines and curves
    // after it are dropped until the next good move.
    bool started = false;
    for (int i = 0; i < count; ++i) {
        const int type = types[i] & ~PT_CLOSEFIGURE;
        bool close = (types[i] & PT_CLOSEFIGURE) != 0;
        const PointQde& p = points[i];
        switch (type) {
        case PT_MOVETO:
            if (Finite(p)) {
                path.moveTo(p.x, p.y);
                started = true;
            } else {
                started = false;
            }
            break;
        case PT_LINETO:
            if (started && Finite(p))
                path.lineTo(p.x, p.y);
            break;
        case PT_BEZIERTO: {
            const bool whole = i + 2 < count && (types[i + 1] & ~PT_CLOSEFIGURE) == PT_BEZIERTO &&
                               (types[i + 2] & ~PT_CLOSEFIGURE) == PT_BEZIERTO;
            if (!whole) {
                // The inner break leaves only the switch, so the index is what ends the loop.
                i = count; // an unfinished curve ends the path
                close = false;
                break;
            }
            if (started && Finite(p) && Finite(points[i + 1]) && Finite(points[i + 2]))
                path.cubicTo(p.x, p.y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
            // Only the third point's close flag counts for a curve.
            close = (types[i + 2] & PT_CLOSEFIGURE) != 0;
            i += 2;
            break;
        }
        default:
            close = false;
            break;
        }
        if (close && started)
            path.closeSubpath();
    }
    // A lone move is one element and draws nothing, so it reports false.
    return path.elementCount() > 1;
}

} // namespace qde
