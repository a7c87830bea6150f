// One object of a page, drawn by its type; objects of an unknown type are never drawn.

#include <model/DOZ_ZevereObjectObject.h>

void DOZ_ZevereObjectObject::Draw(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                                  DOZ_ZevereDocumentTemplate* docTemplate, long index, double scale)
{
    if (!docTemplate || !draw)
        return;
    switch (getType()) {
    // Only a slot needs its index and the scale, which it hands on to the placement of the
    // expression; the other shapes take their geometry from their own fields.
    case ZEVERE_TYPE_SLOT:
        Draw_Slot(draw, page, clip, docTemplate, index, scale);
        break;
    case ZEVERE_TYPE_RECTANGLE:
        Draw_Rectangle(draw, page, clip, docTemplate);
        break;
    case ZEVERE_TYPE_LINE:
        Draw_Line(draw, page, clip, docTemplate);
        break;
    case ZEVERE_TYPE_TRIANGLE:
        Draw_Triangle(draw, page, clip, docTemplate);
        break;
    case ZEVERE_TYPE_ELLIPSE:
        Draw_Ellipse(draw, page, clip, docTemplate);
        break;
    case ZEVERE_TYPE_CIRCLE:
        Draw_Circle(draw, page, clip, docTemplate);
        break;
    case ZEVERE_TYPE_SPLINE:
        Draw_Spline(draw, page, clip, docTemplate);
        break;
    // A newly constructed object has the unknown type and still passes isGraphicsObject, so a page
    // can send it here; it is skipped without an error.
    default:
        break;
    }
}
