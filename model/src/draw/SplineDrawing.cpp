// A path of points: moves, lines and Bezier pieces, filled when the shape has a fill colour.

#include "PageGeometry.h"
#include "ShapeStyle.h"

#include <model/DOZ_Draw.h>

#include <qkernel/CQfmDrawEngine.h>

#include <algorithm>
#include <cfloat>
#include <vector>

using namespace ZevereDraw;

void DOZ_ZevereObjectObject::Draw_Spline(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                                         DOZ_ZevereDocumentTemplate*)
{
    // Point types that do not match the points would send the engine past the end of one list.
    if (!draw || !IsDrawn(*this) || !isValidSpline() || getPointNumber() == 0)
        return;
    const long count = getPointNumber();
    std::vector<PointQde> points;
    points.reserve(std::size_t(count));
    PointQde low(DBL_MAX, DBL_MAX);
    PointQde high(0.0, 0.0);
    for (long i = 0; i < count; ++i) {
        unsigned char type = 0;
        double x = 0.0, y = 0.0;
        getPoint(i, type, x, y);
        const PointQde p = PagePoint(page, x, y);
        points.push_back(p);
        low = PointQde(std::min(low.x, p.x), std::min(low.y, p.y));
        high = PointQde(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    if (!ClipTest(clip, low, high))
        return;
    const PenQde pen = ShapePen(*this);
    const BYTE* types = getPointType().data();
    if (HasFill(*this)) {
        const BrushQde brush = ShapeBrush(*this);
        draw->GetQDE().FillPath(points.data(), types, int(count), &pen, &brush);
    } else {
        draw->GetQDE().Path(points.data(), types, int(count), &pen);
    }
}
