#include "xml/NodeDeletion.h"

#include <algorithm>

namespace qkernel::xml {

void DeleteNodes(std::vector<AST_TXML_Node*>&& nodes)
{
    // First every node is taken apart, in document order, which is the order the reader made them;
    // then they are deleted the other way round, which the allocator handles best.
    std::vector<AST_TXML_Node*> stack = std::move(nodes);
    std::reverse(stack.begin(), stack.end());
    std::vector<AST_TXML_Node*> order;
    order.reserve(stack.size());
    while (!stack.empty()) {
        AST_TXML_Node* node = stack.back();
        stack.pop_back();
        if (node == nullptr)
            continue;
        const std::size_t before = stack.size();
        node->releaseChildren(stack);
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(before), stack.end());
        order.push_back(node);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        delete *it;
}

} // namespace qkernel::xml
