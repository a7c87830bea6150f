/*
 * Holds the objects of one template in an array in which they refer to each other by index. Index
 * 0 is a placeholder and index 1 the root, so a parent of 0 ends a chain. Searches go up through
 * parent indexes or down through the root's child list, and both resolve each index through the
 * range-checked getObject. A table from identifier to index serves lookups by identifier.
 */
#include <model/DOZ_ZevereDocumentTemplate.h>

#include <model/DOZ_ZevereTemplateObject.h>

DOZ_ZevereDocumentTemplate::DOZ_ZevereDocumentTemplate()
    : MIArray<DOZ_ZevereBasicObject>(MIArrayDelete, 1024, 0, 256)
{
    // The order of these two calls fixes the indexes: the placeholder becomes 0 and the root 1,
    // where getRootObject looks for it.
    Add(new DOZ_ZevereBasicObject(ZEVERE_TYPE_NONE));
    Add(new DOZ_ZevereTemplateObject());
}

DOZ_ZevereDocumentTemplate::~DOZ_ZevereDocumentTemplate() = default;

DOZ_ZevereBasicObject* DOZ_ZevereDocumentTemplate::getObject(long i) const
{
    if (i < 0 || i >= long(size()))
        return nullptr;
    return data()[i];
}

DOZ_ZevereTemplateObject* DOZ_ZevereDocumentTemplate::getRootObject() const
{
    DOZ_ZevereBasicObject* root = getObject(1);
    // The object at index 1 counts as the root only if its type says so and it really is a
    // template object.
    if (root == nullptr || root->getType() != ZEVERE_TYPE_TEMPLATE)
        return nullptr;
    return dynamic_cast<DOZ_ZevereTemplateObject*>(root);
}

DOZ_ZevereBasicObject* DOZ_ZevereDocumentTemplate::getObjectByID(const std::wstring& id) const
{
    const long* index = m_varTable.is_find(id);
    return index ? getObject(*index) : nullptr;
}

DOZ_ZevereBasicObject* DOZ_ZevereDocumentTemplate::getParent4Object(long i) const
{
    DOZ_ZevereBasicObject* object = getObject(i);
    // A top object with parent 0 yields the placeholder here, not null, unlike the walk in
    // getParentOfType.
    return object ? getObject(object->getParent()) : nullptr;
}

DOZ_ZevereBasicObject* DOZ_ZevereDocumentTemplate::getParentOfType(DOZ_ZevereBasicObject* object,
                                                                   long type) const
{
    // A chain longer than the array would be a loop; built templates never hold one.
    for (std::size_t steps = 0; object != nullptr && steps <= size(); ++steps) {
        // The starting object is tested too, so a page passed to getParentPageObject returns
        // itself.
        if (object->getType() == type)
            return object;
        long parent = object->getParent();
        // The walk stops here because index 0 would resolve to the placeholder.
        if (parent == 0)
            return nullptr;
        object = getObject(parent);
    }
    return nullptr;
}

DOZ_ZevereBasicObject* DOZ_ZevereDocumentTemplate::getParentPageObject(DOZ_ZevereBasicObject* object) const
{
    return getParentOfType(object, ZEVERE_TYPE_PAGE);
}

DOZ_ZevereBasicObject* DOZ_ZevereDocumentTemplate::getParentViewObject(DOZ_ZevereBasicObject* object) const
{
    return getParentOfType(object, ZEVERE_TYPE_VIEW);
}

DOZ_ZevereBasicObject* DOZ_ZevereDocumentTemplate::getEditView() const
{
    DOZ_ZevereTemplateObject* root = getRootObject();
    if (root == nullptr)
        return nullptr;
    // Only direct children of the root are searched, and the first view with object type 0 wins.
    for (long i = 0; i < root->getChildNumber(); ++i) {
        DOZ_ZevereBasicObject* child = getObject(root->getChildIdx(i));
        if (child != nullptr && child->getType() == ZEVERE_TYPE_VIEW && child->getObjectType() == 0)
            return child;
    }
    return nullptr;
}

std::wstring DOZ_ZevereDocumentTemplate::getTemplateDescr() const
{
    DOZ_ZevereTemplateObject* root = getRootObject();
    if (root == nullptr)
        return std::wstring();
    return root->getID() + L": " + root->getTip() + L"\r\n";
}

void DOZ_ZevereDocumentTemplate::Flush()
{
    MIArray<DOZ_ZevereBasicObject>::Flush();
    // The table holds indexes into the array, so it has to go with the objects. Neither the
    // placeholder nor a root is added back here.
    m_varTable.clear();
}
