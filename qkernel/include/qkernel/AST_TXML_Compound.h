#pragma once
// An owning list of nodes: the children or the attributes of an element.

#include <qkernel/AST_TXML_Node.h>

#include <vector>

class AST_TXML_Compound : public AST_TXML_Node
{
public:
    AST_TXML_Compound() : AST_TXML_Node(TXML_NODE_COMPOUND) {}
    ~AST_TXML_Compound() override;

    long getChildNumber() const noexcept
    {
        return m_nodes.empty() ? (m_single != nullptr ? 1 : 0) : static_cast<long>(m_nodes.size());
    }
    // Null outside 0 .. getChildNumber() - 1.
    AST_TXML_Node* getChild(long index) const noexcept;

    // Takes ownership; a null node is ignored.
    void addChild(AST_TXML_Node* node);
    // Takes ownership of count nodes at once (nulls are ignored).
    void addChildren(AST_TXML_Node* const* nodes, long count);
    // Deletes the node at index (and its subtree); nothing outside the list.
    void removeChild(long index);

    void releaseChildren(std::vector<AST_TXML_Node*>& out) override;

private:
    // Most lists of a document hold one node (the text of a token element): that one needs no array.
    AST_TXML_Node* m_single = nullptr; // the node while it is the only one
    std::vector<AST_TXML_Node*> m_nodes;
};
