/*
 * Finds templates and their objects by identifier or by index, and joins the descriptions of all
 * templates into one text. Lookups by identifier walk the array and compare the root object's
 * identifier, so a template without a root cannot be found that way. The root and object lookups
 * first find the template and then ask it, passing on null when there is none. Flush works on the
 * templates before it works on the array that holds them.
 */
#include <model/DOZ_ZevereDocumentCollection.h>

#include <model/DOZ_ZevereTemplateObject.h>

DOZ_ZevereDocumentCollection::DOZ_ZevereDocumentCollection()
    : MIArray<DOZ_ZevereDocumentTemplate>(MIArrayDelete, 32, 0, 32)
{
}

DOZ_ZevereDocumentCollection::~DOZ_ZevereDocumentCollection() = default;

DOZ_ZevereDocumentTemplate* DOZ_ZevereDocumentCollection::getDocumentTemplate(const std::wstring& id) const
{
    for (DOZ_ZevereDocumentTemplate* t : *this) {
        if (t == nullptr)
            continue;
        DOZ_ZevereTemplateObject* root = t->getRootObject();
        if (root != nullptr && root->getID() == id)
            return t;
    }
    return nullptr;
}

DOZ_ZevereDocumentTemplate* DOZ_ZevereDocumentCollection::getDocumentTemplate(long i) const
{
    // An index outside 0 to size - 1 gives null, so callers can pass an unchecked number.
    if (i < 0 || i >= long(size()))
        return nullptr;
    return data()[i];
}

DOZ_ZevereTemplateObject* DOZ_ZevereDocumentCollection::getRootObject(const std::wstring& id) const
{
    DOZ_ZevereDocumentTemplate* t = getDocumentTemplate(id);
    return t ? t->getRootObject() : nullptr;
}

DOZ_ZevereTemplateObject* DOZ_ZevereDocumentCollection::getRootObject(long i) const
{
    DOZ_ZevereDocumentTemplate* t = getDocumentTemplate(i);
    return t ? t->getRootObject() : nullptr;
}

DOZ_ZevereBasicObject* DOZ_ZevereDocumentCollection::getObject(long templateIndex, long objectIndex) const
{
    DOZ_ZevereDocumentTemplate* t = getDocumentTemplate(templateIndex);
    return t ? t->getObject(objectIndex) : nullptr;
}

long DOZ_ZevereDocumentCollection::getDocumentTemplateIdx(DOZ_ZevereDocumentTemplate* docTemplate) const
{
    if (docTemplate == nullptr)
        return -1;
    DOZ_ZevereTemplateObject* wanted = docTemplate->getRootObject();
    if (wanted == nullptr)
        return -1;
    // The match is by identifier, not by pointer. A template that is not itself in the collection
    // gets the index of the first entry with the same identifier, or -1.
    const std::wstring id = wanted->getID();
    for (std::size_t i = 0; i < size(); ++i) {
        DOZ_ZevereDocumentTemplate* t = data()[i];
        DOZ_ZevereTemplateObject* root = t ? t->getRootObject() : nullptr;
        if (root != nullptr && root->getID() == id)
            return long(i);
    }
    return -1;
}

std::wstring DOZ_ZevereDocumentCollection::getTemplateDescr() const
{
    std::wstring text;
    for (DOZ_ZevereDocumentTemplate* t : *this)
        if (t != nullptr)
            text += t->getTemplateDescr();
    return text;
}

void DOZ_ZevereDocumentCollection::Flush()
{
    // The templates are flushed while the array still holds their pointers; after the base Flush
    // the loop could no longer rely on them.
    for (DOZ_ZevereDocumentTemplate* t : *this)
        if (t != nullptr)
            t->Flush();
    MIArray<DOZ_ZevereDocumentTemplate>::Flush();
}
