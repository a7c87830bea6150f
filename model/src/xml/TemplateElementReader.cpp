// The element readers of a template: the tree of views, options, pages and objects, the apply-attr
// scopes around them, and the entering of each object under its identifier.

#include "AttributeSource.h"
#include "TemplateXmlMessages.h"

#include <model/DOZ_ZevereDocumentTemplate.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>
#include <qkernel/AST_TXML_Tag.h>

#include <memory>
#include <string_view>

using namespace zevere_xml;

namespace {

// The type test guards the cast. A null entry and any node that is not an element both come back
// as nullptr, so callers need only one pointer test.
AST_TXML_Tag* AsTag(AST_TXML_Node* node)
{
    return node != nullptr && node->getNodeType() == TXML_NODE_TAG ? static_cast<AST_TXML_Tag*>(node)
                                                                   : nullptr;
}

// The tag must not be null. The comparison is exact, so a name in another case does not match.
bool IsNamed(const AST_TXML_Tag* tag, std::wstring_view name)
{
    return tag->getTagName().View() == name;
}

// Every attribute of the element into the map, replacing values of the same name.
void collectTagAttributes(AST_TXML_Tag* tag, CDSRMap<std::wstring, std::wstring>& values)
{
    // A null tag, or one without attributes, leaves the map as it was.
    AST_TXML_Compound* attributes = tag ? tag->getAttributes() : nullptr;
    if (attributes == nullptr)
        return;
    for (long i = 0; i < attributes->getChildNumber(); ++i) {
        AST_TXML_Node* node = attributes->getChild(i);
        if (node == nullptr || node->getNodeType() != TXML_NODE_ATTRIBUTE)
            continue;
        auto* attribute = static_cast<AST_TXML_Attribute*>(node);
        // Assignment through the index lets the nearer element win. With a=1 and b=2 already in
        // the map, an apply-attr with b=3 leaves a=1 and b=3.
        values[std::wstring(attribute->getName().View())] = std::wstring(attribute->getText().View());
    }
}

} // namespace

// Returns the root once the whole tree is read and its links are resolved. The result is nullptr
// when the tag, the root or the child list is missing. In the last case the root has already taken
// its attributes, but the link step is not run.
DOZ_ZevereBasicObject* DOZ_ZevereDocumentTemplate::readTemplate(AST_TXML_Tag* tag, DRMessageManager& messages,
                                                                long level)
{
    DOZ_ZevereTemplateObject* root = getRootObject();
    if (tag == nullptr || root == nullptr)
        return nullptr;
    root->readAttr(tag, std::wstring(), 0, messages, level);

    AST_TXML_Compound* children = tag->getTags();
    if (children == nullptr)
        return nullptr;
    for (long i = 0; i < children->getChildNumber(); ++i) {
        AST_TXML_Tag* child = AsTag(children->getChild(i));
        // Views are hung under index 1, and translateLink2Data later looks for them among the
        // root's children, so the root must sit at that index. Other elements at this level are
        // passed over without a message.
        if (child != nullptr && IsNamed(child, L"view"))
            readView(child, 1, messages, level);
    }
    // Links wait until every view has been read, because a slot may name a page that comes later
    // in the document.
    translateLink2Data(messages, level);
    return root;
}

// Returns the view if the template took it. Returns nullptr if it was refused, and the object is
// then deleted on leaving.
DOZ_ZevereBasicObject* DOZ_ZevereDocumentTemplate::readView(AST_TXML_Tag* tag, long parent,
                                                            DRMessageManager& messages, long level)
{
    if (tag == nullptr)
        return nullptr;
    // Apply-attr values never reach from one view into the next.
    m_applyAttrMap.clear();
    DOZ_ZevereBasicObject* parentObject = getObject(parent);
    const std::wstring prefix = parentObject ? parentObject->getID() : std::wstring();

    auto view = std::make_unique<DOZ_ZevereBasicObject>(ZEVERE_TYPE_VIEW);
    view->setLine(tag->getLine());
    view->readAttr(tag, prefix, parent, messages, level);
    // Attributes come first because addChild enters the object under the identifier they set.
    // Index 0 means refused, and only an accepted view is released from the unique_ptr, since the
    // template then holds the pointer.
    const long index = addChild(view.get(), tag, parent, messages, level);
    DOZ_ZevereBasicObject* kept = index != 0 ? view.release() : nullptr;
    readContent(tag->getTags(), index, messages, level);
    return kept;
}

namespace {

// What the option, page and object readers share; Object is the class built, the check names the
// parent types allowed.
template <class Object, class Check, class Finish>
Object* ReadElement(DOZ_ZevereDocumentTemplate& t, std::unique_ptr<Object> object, AST_TXML_Tag* tag,
                    long parent, Check parentAllowed, const wchar_t* parentMessage, Finish finish,
                    DRMessageManager& messages, long level)
{
    // A missing or wrong parent gives a message only. The element is still built, read and offered
    // to the template under the index it was given.
    DOZ_ZevereBasicObject* parentObject = t.getObject(parent);
    const std::wstring prefix = parentObject ? parentObject->getID() : std::wstring();
    if (parentObject == nullptr || !parentAllowed(parentObject->getType()))
        Report(messages, level, parentMessage, tag->getLine());

    // The line is kept in the object because the link checks run after the tree is read and name
    // it in their messages.
    object->setLine(tag->getLine());
    object->readAttr(tag, prefix, parent, messages, level);
    const long index = t.addChild(object.get(), tag, parent, messages, level);
    // A refused object is still read through, its children hanging below the placeholder, and deleted
    // at the end.
    Object* current = object.get();
    // Ownership is settled before the content is read, but current stays valid either way: the
    // object is held by the template or still by the unique_ptr.
    Object* kept = index != 0 ? object.release() : nullptr;
    t.readContent(tag->getTags(), index, messages, level);
    // readContent puts the map back after each inner apply-attr, so the values taken here are
    // those in force around this element, not ones set inside it.
    current->addAttr(t.getApplyAttrMap(), prefix, messages, level, tag->getLine());
    // Runs last, so that the check sees both the element's own attributes and the apply-attr
    // values.
    finish(*current);
    return kept;
}

} // namespace

DOZ_ZevereBasicObject* DOZ_ZevereDocumentTemplate::readOption(AST_TXML_Tag* tag, long parent,
                                                              DRMessageManager& messages, long level)
{
    if (tag == nullptr)
        return nullptr;
    return ReadElement(
        *this, std::make_unique<DOZ_ZevereBasicObject>(ZEVERE_TYPE_OPTION), tag, parent,
        [](long type) { return type == ZEVERE_TYPE_VIEW; }, kOptionParent, [](DOZ_ZevereBasicObject&) {},
        messages, level);
}

// A page may stand directly in a view or inside one of its options.
DOZ_ZeverePageObject* DOZ_ZevereDocumentTemplate::readPage(AST_TXML_Tag* tag, long parent,
                                                           DRMessageManager& messages, long level)
{
    if (tag == nullptr)
        return nullptr;
    return ReadElement(
        *this, std::make_unique<DOZ_ZeverePageObject>(), tag, parent,
        [](long type) { return type == ZEVERE_TYPE_OPTION || type == ZEVERE_TYPE_VIEW; }, kPageParent,
        [](DOZ_ZeverePageObject&) {}, messages, level);
}

DOZ_ZevereObjectObject* DOZ_ZevereDocumentTemplate::readObject(AST_TXML_Tag* tag, long parent,
                                                               DRMessageManager& messages, long level)
{
    if (tag == nullptr)
        return nullptr;
    const long line = tag->getLine();
    return ReadElement(
        *this, std::make_unique<DOZ_ZevereObjectObject>(), tag, parent,
        [](long type) { return type == ZEVERE_TYPE_PAGE; }, kObjectParent,
        [&](DOZ_ZevereObjectObject& object) {
            // Tested only now because the source text may still be empty after the element's own
            // attributes are read.
            if (object.getType() == ZEVERE_TYPE_SLOT && object.getSrcStr().empty())
                Report(messages, level, kSlotWithoutSource, line);
            object.prepareDraw();
        },
        messages, level);
}

// Walks the children in document order and recurses through the readers, which call back here for
// their own content. Elements with other names are skipped without a message.
void DOZ_ZevereDocumentTemplate::readContent(AST_TXML_Compound* children, long parent,
                                             DRMessageManager& messages, long level)
{
    if (children == nullptr)
        return;
    for (long i = 0; i < children->getChildNumber(); ++i) {
        AST_TXML_Tag* child = AsTag(children->getChild(i));
        if (child == nullptr)
            continue;
        if (IsNamed(child, L"apply-attr")) {
            AST_TXML_Compound* inner = child->getTags();
            // An apply-attr without child elements has nothing to act on, so its values are not
            // even collected.
            if (inner == nullptr)
                continue;
            // The values hold for this element's extent only.
            const CDSRMap<std::wstring, std::wstring> outer = m_applyAttrMap;
            collectTagAttributes(child, m_applyAttrMap);
            // The same parent is passed on, so an apply-attr adds no level to the object tree.
            readContent(inner, parent, messages, level);
            // With a=2 nested inside a=1, the elements in the inner scope get 2 and those after it
            // get 1 again.
            m_applyAttrMap = outer;
        } else if (IsNamed(child, L"page")) {
            readPage(child, parent, messages, level);
        } else if (IsNamed(child, L"option")) {
            readOption(child, parent, messages, level);
        } else if (IsNamed(child, L"object")) {
            readObject(child, parent, messages, level);
        }
    }
}

// Returns the index of the new object, or 0 if it is null or its identifier is taken. On 0 the
// caller still owns the object. On any other value it must give up ownership.
long DOZ_ZevereDocumentTemplate::addChild(DOZ_ZevereBasicObject* object, AST_TXML_Node* tag, long parent,
                                          DRMessageManager& messages, long level)
{
    if (object == nullptr)
        return 0;
    const std::wstring id = object->getID();
    // Objects without an identifier are not refused as duplicates. They share one table entry,
    // which ends up naming the last of them.
    if (!id.empty() && m_varTable.is_find(id) != nullptr) {
        Report(messages, level, kIdentifierTaken, tag ? tag->getLine() : object->getLine());
        return 0;
    }
    const long index = long(Add(object));
    // The link is made in both directions, the parent's index in the object and the object's index
    // in the parent's child list, because later walks go both up and down.
    if (DOZ_ZevereBasicObject* parentObject = getObject(parent)) {
        object->setParent(parent);
        parentObject->addChild(index);
    }
    m_varTable[id] = index;
    return index;
}
