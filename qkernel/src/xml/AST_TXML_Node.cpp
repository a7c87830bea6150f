/*
 * Provides the operations that work on a whole subtree: setting levels, tidying blanks, writing
 * XML and finding tags. Most go through WalkTree, which uses its own stack, so deep documents
 * don't exhaust the call stack. The visitor sees a node before its lists are read, which lets
 * formatBlank remove children during the walk.
 */
#include <qkernel/AST_TXML_Node.h>

#include <qkernel/AST_TXML_Tag.h>
#include <qkernel/AST_TXML_Text.h>
#include <qkernel/QKXmlBlanks.h>

#include "xml/TreeWalk.h"
#include "xml/XmlWriter.h"

#include <cwchar>

using qkernel::xml::WalkTree;

AST_TXML_Node::~AST_TXML_Node() = default;

// The default for nodes that own no others; those with children override it so that DeleteNodes
// can take them apart.
void AST_TXML_Node::releaseChildren(std::vector<AST_TXML_Node*>&) {}

void AST_TXML_Node::setLevelThrouhTree(long level)
{
    WalkTree(this, level, [](AST_TXML_Node* node, long nodeLevel) {
        node->setLevel(nodeLevel);
        if (node->getNodeType() == TXML_NODE_TAG) {
            auto* tag = static_cast<AST_TXML_Tag*>(node);
            // WalkTree goes straight to the items of a tag and doesn't visit the list object
            // itself, so its level is set here, equal to that of its items.
            tag->children().setLevel(nodeLevel + 1);
        }
    });
}

namespace {

// Collapses runs of blanks into one and trims both ends; true when text is left. Most texts need
// nothing done, and keep their buffer.
bool NormaliseBlanks(CString& text)
{
    const int length = text.GetLength();
    const wchar_t* src = text.GetString();
    bool needed = length > 0 && (QKIsXmlBlank(src[0]) || QKIsXmlBlank(src[length - 1]));
    // A single space between words is fine as it is; a tab, a line break or a blank followed by
    // another calls for work. So "a b" is kept, while "a  b" is rebuilt as "a b".
    for (int i = 0; i < length && !needed; ++i)
        needed = QKIsXmlBlank(src[i]) && (src[i] != L' ' || (i + 1 < length && QKIsXmlBlank(src[i + 1])));
    if (!needed)
        return length > 0;
    const std::wstring collapsed = QKCollapseXmlBlanks(std::wstring_view(src, static_cast<size_t>(length)));
    text = CString(collapsed.c_str(), static_cast<int>(collapsed.size()));
    return !collapsed.empty();
}

void NormaliseList(AST_TXML_Compound& list)
{
    // Runs backwards, because removeChild shifts the later items down.
    for (long i = list.getChildNumber() - 1; i >= 0; --i) {
        AST_TXML_Node* child = list.getChild(i);
        if (child->getNodeType() == TXML_NODE_TEXT &&
            !NormaliseBlanks(static_cast<AST_TXML_Text*>(child)->text()))
            list.removeChild(i);
    }
}

} // namespace

// Texts left empty are deleted from their list. A text that is itself the root has no list here,
// so it may end up empty but stays. Attributes are not changed.
void AST_TXML_Node::formatBlank()
{
    WalkTree(this, 0, [](AST_TXML_Node* node, long) {
        switch (node->getNodeType()) {
        case TXML_NODE_TAG:
            NormaliseList(static_cast<AST_TXML_Tag*>(node)->children());
            break;
        case TXML_NODE_COMPOUND:
            NormaliseList(*static_cast<AST_TXML_Compound*>(node));
            break;
        case TXML_NODE_TEXT:
            NormaliseBlanks(static_cast<AST_TXML_Text*>(node)->text());
            break;
        default:
            break;
        }
    });
}

CString AST_TXML_Node::getXML(long flags) const
{
    return qkernel::xml::WriteXml(*this, flags);
}

// Searches in document order, starting with this node itself; a null name accepts the first tag.
// Returns null if there is none.
AST_TXML_Tag* AST_TXML_Node::getFirstTag(const wchar_t* name)
{
    AST_TXML_Tag* found = nullptr;
    // A walk of its own, over elements only, that stops at the first find.
    std::vector<AST_TXML_Node*> stack{this};
    while (!stack.empty() && found == nullptr) {
        AST_TXML_Node* node = stack.back();
        stack.pop_back();
        const AST_TXML_Compound* list = nullptr;
        if (node->getNodeType() == TXML_NODE_TAG) {
            auto* tag = static_cast<AST_TXML_Tag*>(node);
            if (name == nullptr || tag->getTagName() == name) {
                found = tag;
                break;
            }
            list = &tag->children();
        } else if (node->getNodeType() == TXML_NODE_COMPOUND) {
            list = static_cast<AST_TXML_Compound*>(node);
        }
        // Pushed last to first, so the first child is popped next and its whole subtree is
        // searched before its siblings.
        if (list != nullptr)
            for (long i = list->getChildNumber() - 1; i >= 0; --i)
                stack.push_back(list->getChild(i));
    }
    return found;
}

// Appends to tags without clearing it, and returns how many this call added. This node counts too,
// and matches nested in other matches are included.
long AST_TXML_Node::getAllTags(const wchar_t* name, std::vector<AST_TXML_Tag*>& tags)
{
    long added = 0;
    WalkTree(this, 0, [&](AST_TXML_Node* node, long) {
        if (node->getNodeType() != TXML_NODE_TAG)
            return;
        auto* tag = static_cast<AST_TXML_Tag*>(node);
        if (name == nullptr || tag->getTagName() == name) {
            tags.push_back(tag);
            ++added;
        }
    });
    return added;
}
