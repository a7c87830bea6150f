#pragma once
// The attribute readers of the three non-graphics classes, written once over either source.

#include <string>

class DOZ_ZevereBasicObject;
class DOZ_ZeverePageObject;
class DOZ_ZevereTemplateObject;
class DRMessageManager;

namespace zevere_xml {

class AttributeSource;

// The identifier of an element read below the prefix.
std::wstring ComposeID(const std::wstring& prefix, const std::wstring& id);

// dropPrefix: the element is a child of the root, whose identifier is not part of its children's.
void ReadBasicAttributes(DOZ_ZevereBasicObject& object, const AttributeSource& source,
                         const std::wstring& prefix, bool dropPrefix, DRMessageManager& messages, long level);
void ReadTemplateAttributes(DOZ_ZevereTemplateObject& root, const AttributeSource& source,
                            DRMessageManager& messages, long level);
void ReadPageAttributes(DOZ_ZeverePageObject& page, const AttributeSource& source);

} // namespace zevere_xml
