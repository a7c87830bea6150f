/*
 * Owns the children of a node in order and keeps each child's parent pointer in step with the
 * list, which IndexOf relies on.
 */
#include <eqlib/CParentNode.h>

CParentNode::~CParentNode() = default;

CNode* CParentNode::GetChild(long index) const noexcept
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

long CParentNode::IndexOf(const CNode* node) const noexcept
{
    // The parent pointer rules out foreign nodes without a search.
    if (!node || node->GetParent() != this)
        return -1;
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == node)
            return static_cast<long>(i);
    return -1;
}

CNode* CParentNode::InsertChild(long index, std::unique_ptr<CNode> node)
{
    if (!node)
        return nullptr;
    // An index out of range, such as -1, means append.
    if (index < 0 || index > GetChildCount())
        index = GetChildCount();
    node->m_parent = this;
    CNode* raw = node.get();
    m_children.insert(m_children.begin() + index, std::move(node));
    return raw;
}

std::unique_ptr<CNode> CParentNode::RemoveChild(long index)
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the node the caller is to own.
    std::unique_ptr<CNode> node = std::move(m_children[static_cast<size_t>(index)]);
    m_children.erase(m_children.begin() + index);
    node->m_parent = nullptr;
    return node;
}

void CParentNode::RemoveAllChildren()
{
    m_children.clear();
}
