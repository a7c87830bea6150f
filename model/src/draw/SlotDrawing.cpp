// A slot: the line or box it takes, from itself or from the shape it is bound to, and its kind; then
// the expression of its cell fitted into it.

#include "PageGeometry.h"

#include <model/DOZ_Draw.h>
#include <model/DOZ_ZevereDocumentTemplate.h>
#include <model/DOZ_ZevereObjectObject.h>

using namespace ZevereDraw;

namespace {

long KindFromFlags(const DOZ_ZevereObjectObject& slot)
{
    for (long bit : {long(ZEVERE_SLOT_SQUARE), long(ZEVERE_SLOT_TRIANGLE), long(ZEVERE_SLOT_BOX),
                     long(ZEVERE_SLOT_LINE)})
        if (slot.getFlag().test(bit))
            return bit;
    return ZEVERE_SLOT_NONE;
}

long KindFromBound(const DOZ_ZevereObjectObject& bound)
{
    switch (bound.getType()) {
    case ZEVERE_TYPE_RECTANGLE:
    case ZEVERE_TYPE_SPLINE:
        return ZEVERE_SLOT_BOX;
    case ZEVERE_TYPE_LINE:
        return ZEVERE_SLOT_LINE;
    case ZEVERE_TYPE_TRIANGLE:
        return ZEVERE_SLOT_TRIANGLE;
    case ZEVERE_TYPE_ELLIPSE:
    case ZEVERE_TYPE_CIRCLE:
        if (bound.getSegmentNumber() < 1)
            return ZEVERE_SLOT_BOX;
        return bound.getCut() > 0.0 ? ZEVERE_SLOT_RING_SEGMENT : ZEVERE_SLOT_SEGMENT;
    default:
        // A slot bound to a slot or to an unknown shape has no kind; it is not drawn.
        return ZEVERE_SLOT_NONE;
    }
}

} // namespace

void DOZ_ZevereObjectObject::Draw_Slot(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                                       DOZ_ZevereDocumentTemplate* docTemplate, long index, double scale)
{
    if (!draw || !docTemplate)
        return;
    long kind = KindFromFlags(*this);
    PointQde p1, p2;
    JPoint2 extra(0.0, 0.0, 0.0, 0.0);
    if (getInscribedCoord() == 0) {
        p1 = PagePoint(page, getLeft(), getTop());
        p2 = PagePoint(page, getRight(), getBottom());
        if (kind == ZEVERE_SLOT_NONE)
            kind = ZEVERE_SLOT_BOX;
    } else {
        DOZ_ZevereBasicObject* object = docTemplate->getObject(getBound());
        auto* bound =
            object && object->isGraphicsObject() ? dynamic_cast<DOZ_ZevereObjectObject*>(object) : nullptr;
        if (!bound)
            return;
        bound->getBoundCoord(page, p1, p2, extra, getBoundExt());
        if (kind == ZEVERE_SLOT_NONE)
            kind = KindFromBound(*bound);
    }

    // The expression stands off its base line, so the clip test takes in the box it covers: while
    // scrolling, an expression in view is drawn even when its base line is not.
    const double left = getLeftMargin(), top = getTopMargin();
    const double right = getRightMargin(), bottom = getBottomMargin();
    const DOZ_DrawPlacement placement =
        draw->GetPlacement(docTemplate, kind, index, p1, p2, extra, left, top, right, bottom, scale);
    if (!placement.visible)
        return;
    const RectQde box = placement.GetBox();
    if (!ClipTest(clip, p1, p2) &&
        !ClipTest(clip, PointQde(box.left, box.top), PointQde(box.right, box.bottom)))
        return;
    draw->Draw(docTemplate, kind, index, p1, p2, extra, left, top, right, bottom, scale);
}
