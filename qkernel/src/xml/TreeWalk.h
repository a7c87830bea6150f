#pragma once
// Walking a subtree without recursion.

#include <qkernel/AST_TXML_Compound.h>
#include <qkernel/AST_TXML_Tag.h>

#include <vector>

namespace qkernel::xml {

// Calls visit(node, level) for every node of the subtree in document order: a tag, then its attributes,
// then its children. A tag's or a compound's items get its level + 1 and the tag's own, the compound
// itself the same level as its items (it is transparent). The root gets rootLevel.
template <class Visit> void WalkTree(AST_TXML_Node* root, long rootLevel, Visit visit)
{
    struct Item
    {
        AST_TXML_Node* node;
        long level;
    };
    std::vector<Item> stack;
    stack.push_back({root, rootLevel});
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        if (item.node == nullptr)
            continue;
        visit(item.node, item.level);
        const AST_TXML_Compound* lists[2] = {nullptr, nullptr};
        long itemLevel = item.level;
        if (item.node->getNodeType() == TXML_NODE_TAG) {
            auto* tag = static_cast<AST_TXML_Tag*>(item.node);
            lists[0] = &tag->children();
            lists[1] = tag->getAttributes();
            itemLevel = item.level + 1;
        } else if (item.node->getNodeType() == TXML_NODE_COMPOUND) {
            lists[0] = static_cast<AST_TXML_Compound*>(item.node);
        }
        // Pushed in reverse so that they come off the stack in document order (attributes first).
        for (const AST_TXML_Compound* list : lists) {
            if (list == nullptr)
                continue;
            for (long i = list->getChildNumber() - 1; i >= 0; --i)
                stack.push_back({list->getChild(i), itemLevel});
        }
    }
}

} // namespace qkernel::xml
