#include "xml/NodeDeletion.h"

namespace qkernel::xml {

void DeleteNodes(std::vector<AST_TXML_Node*>&& nodes)
{
    std::vector<AST_TXML_Node*> stack = std::move(nodes);
    while (!stack.empty()) {
        AST_TXML_Node* node = stack.back();
        stack.pop_back();
        if (node == nullptr)
            continue;
        node->releaseChildren(stack);
        delete node;
    }
}

} // namespace qkernel::xml
