#pragma once
// A node that owns an ordered list of child nodes.

#include <eqlib/CNode.h>

#include <memory>
#include <vector>

class CParentNode : public CNode
{
public:
    ~CParentNode() override;

    long GetChildCount() const noexcept { return static_cast<long>(m_children.size()); }
    // Null when there are no children.
    CNode* GetFirstChild() const noexcept { return m_children.empty() ? nullptr : m_children.front().get(); }
    CNode* GetLastChild() const noexcept { return m_children.empty() ? nullptr : m_children.back().get(); }
    // Null outside 0 .. GetChildCount() - 1.
    CNode* GetChild(long index) const noexcept;
    // -1 when the node is not a child of this one.
    long IndexOf(const CNode* node) const noexcept;

    // Takes ownership; an index outside the list appends. Gives the node.
    CNode* InsertChild(long index, std::unique_ptr<CNode> node);
    CNode* AppendChild(std::unique_ptr<CNode> node) { return InsertChild(GetChildCount(), std::move(node)); }
    // Hands the child back to the caller; null outside the list.
    std::unique_ptr<CNode> RemoveChild(long index);
    void RemoveAllChildren();

protected:
    explicit CParentNode(EqNodeKind kind) : CNode(kind) {}

private:
    std::vector<std::unique_ptr<CNode>> m_children;
};
