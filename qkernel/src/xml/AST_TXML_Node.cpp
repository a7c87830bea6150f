#include <qkernel/AST_TXML_Node.h>

#include <qkernel/AST_TXML_Tag.h>
#include <qkernel/AST_TXML_Text.h>

#include "xml/TreeWalk.h"
#include "xml/XmlWriter.h"

#include <cwchar>

using qkernel::xml::WalkTree;

AST_TXML_Node::~AST_TXML_Node() = default;

void AST_TXML_Node::releaseChildren(std::vector<AST_TXML_Node*>&) {}

void AST_TXML_Node::setLevelThrouhTree(long level)
{
    WalkTree(this, level, [](AST_TXML_Node* node, long nodeLevel) {
        node->setLevel(nodeLevel);
        if (node->getNodeType() == TXML_NODE_TAG) {
            auto* tag = static_cast<AST_TXML_Tag*>(node);
            tag->children().setLevel(nodeLevel + 1);
        }
    });
}

namespace {

inline bool IsXmlBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

// Collapses runs of blanks into one and trims both ends; true when text is left.
bool NormaliseBlanks(CString& text)
{
    const int length = text.GetLength();
    const wchar_t* src = text.GetString();
    bool needed = length > 0 && (IsXmlBlank(src[0]) || IsXmlBlank(src[length - 1]));
    for (int i = 0; i < length && !needed; ++i)
        needed = IsXmlBlank(src[i]) && (src[i] != L' ' || (i + 1 < length && IsXmlBlank(src[i + 1])));
    if (!needed)
        return length > 0;
    CString result;
    wchar_t* dst = result.GetBufferSetLength(length);
    int n = 0;
    bool pendingBlank = false;
    for (int i = 0; i < length; ++i) {
        if (IsXmlBlank(src[i])) {
            pendingBlank = n > 0;
            continue;
        }
        if (pendingBlank)
            dst[n++] = L' ';
        pendingBlank = false;
        dst[n++] = src[i];
    }
    result.ReleaseBuffer(n);
    text = std::move(result);
    return n > 0;
}

void NormaliseList(AST_TXML_Compound& list)
{
    for (long i = list.getChildNumber() - 1; i >= 0; --i) {
        AST_TXML_Node* child = list.getChild(i);
        if (child->getNodeType() == TXML_NODE_TEXT &&
            !NormaliseBlanks(static_cast<AST_TXML_Text*>(child)->text()))
            list.removeChild(i);
    }
}

} // namespace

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
        if (list != nullptr)
            for (long i = list->getChildNumber() - 1; i >= 0; --i)
                stack.push_back(list->getChild(i));
    }
    return found;
}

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
