// An equilateral triangle over its base line: three lines, each tested against the clip on its own.

#include "PageGeometry.h"
#include "ShapeStyle.h"

#include <model/DOZ_Draw.h>

#include <qkernel/CQfmDrawEngine.h>

using namespace ZevereDraw;

void DOZ_ZevereObjectObject::Draw_Triangle(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                                           DOZ_ZevereDocumentTemplate*)
{
    if (!draw || !IsDrawn(*this))
        return;
    const PointQde a = PagePoint(page, getLeft(), getTop());
    const PointQde b = PagePoint(page, getRight(), getBottom());
    const PointQde t = TriangleApex(a, b);
    const PenQde pen = ShapePen(*this);
    CQfmDrawEngine& qde = draw->GetQDE();
    const PointQde sides[3][2] = {{a, b}, {b, t}, {t, a}};
    for (const auto& side : sides)
        if (ClipTest(clip, side[0], side[1]))
            qde.Line(side[0].x, side[0].y, side[1].x, side[1].y, &pen);
}
