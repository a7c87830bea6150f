// A straight line from (left, top) to (right, bottom).

#include "PageGeometry.h"
#include "ShapeStyle.h"

#include <model/DOZ_Draw.h>

#include <qkernel/CQfmDrawEngine.h>

using namespace ZevereDraw;

// Converts both ends to page coordinates and tests them against the clip area before building the
// pen and drawing. Without a draw object, or when IsDrawn refuses the shape, nothing happens.
void DOZ_ZevereObjectObject::Draw_Line(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                                       DOZ_ZevereDocumentTemplate*)
{
    if (!draw || !IsDrawn(*this))
        return;
    const PointQde a = PagePoint(page, getLeft(), getTop());
    const PointQde b = PagePoint(page, getRight(), getBottom());
    if (!ClipTest(clip, a, b))
        return;
    const PenQde pen = ShapePen(*this);
    draw->GetQDE().Line(a.x, a.y, b.x, b.y, &pen);
}
