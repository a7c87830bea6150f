// readAttr and addAttr of the root, views, options and pages.

#include "AttributeSource.h"
#include "CommonAttributes.h"

#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

using namespace zevere_xml;

// Reads the values the element itself gives. A parent index of 1 drops the prefix: with prefix "a"
// and id "b" the object becomes "b", while under another parent it becomes "a.b".
void DOZ_ZevereBasicObject::readAttr(AST_TXML_Tag* tag, std::wstring prefix, long parent,
                                     DRMessageManager& messages, long level)
{
    if (tag == nullptr)
        return;
    ReadBasicAttributes(*this, ElementAttributes(tag), prefix, parent == 1, messages, level);
}

// Here the prefix is never dropped, as no parent index is passed. The line is used for messages
// only, since the map's texts have no position of their own.
void DOZ_ZevereBasicObject::addAttr(CDSRMap<std::wstring, std::wstring>& attributes, std::wstring prefix,
                                    DRMessageManager& messages, long level, long line)
{
    ReadBasicAttributes(*this, ApplyAttributes(attributes, line), prefix, false, messages, level);
}

void DOZ_ZevereTemplateObject::readAttr(AST_TXML_Tag* tag, std::wstring prefix, long parent,
                                        DRMessageManager& messages, long level)
{
    if (tag == nullptr)
        return;
    // The common attributes are read first, then the page setup from the same element.
    DOZ_ZevereBasicObject::readAttr(tag, prefix, parent, messages, level);
    ReadTemplateAttributes(*this, ElementAttributes(tag), messages, level);
}

// An attribute the map does not give leaves the object's present value, so applied values can be
// laid over earlier ones one by one.
void DOZ_ZevereTemplateObject::addAttr(CDSRMap<std::wstring, std::wstring>& attributes, std::wstring prefix,
                                       DRMessageManager& messages, long level, long line)
{
    DOZ_ZevereBasicObject::addAttr(attributes, prefix, messages, level, line);
    ReadTemplateAttributes(*this, ApplyAttributes(attributes, line), messages, level);
}

void DOZ_ZeverePageObject::readAttr(AST_TXML_Tag* tag, std::wstring prefix, long parent,
                                    DRMessageManager& messages, long level)
{
    if (tag == nullptr)
        return;
    DOZ_ZevereBasicObject::readAttr(tag, prefix, parent, messages, level);
    // The page's extra attribute is plain text, so this step needs neither messages nor level.
    ReadPageAttributes(*this, ElementAttributes(tag));
}

void DOZ_ZeverePageObject::addAttr(CDSRMap<std::wstring, std::wstring>& attributes, std::wstring prefix,
                                   DRMessageManager& messages, long level, long line)
{
    DOZ_ZevereBasicObject::addAttr(attributes, prefix, messages, level, line);
    ReadPageAttributes(*this, ApplyAttributes(attributes, line));
}
