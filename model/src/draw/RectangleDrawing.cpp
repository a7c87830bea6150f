// A rectangle: its fill first, then its frame over it.

#include "PageGeometry.h"
#include "ShapeStyle.h"

#include <model/DOZ_Draw.h>

#include <qkernel/CQfmDrawEngine.h>

using namespace ZevereDraw;

void DOZ_ZevereObjectObject::Draw_Rectangle(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                                            DOZ_ZevereDocumentTemplate*)
{
    // A width of 0.0 leaves out the fill as well as the frame.
    if (!draw || !IsDrawn(*this))
        return;
    // On a page starting at 0 and 1000 wide, left 10 and right 60 become 100 and 600, so the
    // engine gets a width of 500.
    const PointQde a = PagePoint(page, getLeft(), getTop());
    const PointQde b = PagePoint(page, getRight(), getBottom());
    // A rectangle partly inside the clip passes and goes to the engine whole.
    if (!ClipTest(clip, a, b))
        return;
    CQfmDrawEngine& qde = draw->GetQDE();
    if (HasFill(*this)) {
        const BrushQde brush = ShapeBrush(*this);
        qde.FillRect(a.x, a.y, b.x - a.x, b.y - a.y, &brush);
    }
    const PenQde pen = ShapePen(*this);
    qde.FrameRect(a.x, a.y, b.x - a.x, b.y - a.y, &pen);
}
