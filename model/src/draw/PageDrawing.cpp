// A page: its direct children that are shapes or slots, in child order, later ones over earlier ones.

#include <model/DOZ_ZevereDocumentTemplate.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>

void DOZ_ZeverePageObject::Draw(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                                DOZ_ZevereDocumentTemplate* docTemplate, double scale)
{
    if (!docTemplate || !draw)
        return;
    if (scale == 0.0)
        scale = getMaxScale(docTemplate);
    for (long i = 0; i < getChildNumber(); ++i) {
        const long index = getChildIdx(i);
        DOZ_ZevereBasicObject* object = docTemplate->getObject(index);
        if (!object || !object->isGraphicsObject())
            continue;
        if (auto* shape = dynamic_cast<DOZ_ZevereObjectObject*>(object))
            shape->Draw(draw, page, clip, docTemplate, index, scale);
    }
}
