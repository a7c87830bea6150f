/*
 * Finds the maximum scale for a page from the objects above it. getMaxScale goes from the page to
 * its parent and, when that is an option, at most one step further to the view; a missing
 * template, parent or view gives 0.0.
 */
#include <model/DOZ_ZeverePageObject.h>

#include <model/DOZ_ZevereDocumentTemplate.h>

DOZ_ZeverePageObject::DOZ_ZeverePageObject() : DOZ_ZevereBasicObject(ZEVERE_TYPE_PAGE) {}

DOZ_ZeverePageObject::DOZ_ZeverePageObject(long type) : DOZ_ZevereBasicObject(type) {}

DOZ_ZeverePageObject::~DOZ_ZeverePageObject() = default;

double DOZ_ZeverePageObject::getMaxScale(DOZ_ZevereDocumentTemplate* docTemplate) const
{
    long parentIndex = getParent();
    if (docTemplate == nullptr || parentIndex == -1 || parentIndex == 0)
        return 0.0;
    const DOZ_ZevereBasicObject* parent = docTemplate->getObject(parentIndex);
    if (parent == nullptr)
        return 0.0;
    if (parent->getType() == ZEVERE_TYPE_VIEW)
        return parent->getMaxScale();
    // An option's own scale counts only above 0.01. With 0.005 on the option and 2.0 on the view
    // above it, the result is 2.0.
    if (parent->getType() == ZEVERE_TYPE_OPTION) {
        if (parent->getMaxScale() > 0.01)
            return parent->getMaxScale();
        const DOZ_ZevereBasicObject* view = docTemplate->getParent4Object(parentIndex);
        if (view != nullptr && view->getType() == ZEVERE_TYPE_VIEW)
            return view->getMaxScale();
    }
    return 0.0;
}
