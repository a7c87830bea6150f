/*
 * An owning list of child nodes that avoids a vector while it has one child. The child sits in
 * m_single; from two on, all are in m_nodes and m_single is null. Each change must restore this,
 * since getChild picks the storage by whether m_nodes is empty. Nodes passed in are owned from
 * then on and are deleted through DeleteNodes.
 */
#include <qkernel/AST_TXML_Compound.h>

#include "xml/NodeDeletion.h"

AST_TXML_Compound::~AST_TXML_Compound()
{
    if (m_single != nullptr)
        qkernel::xml::DeleteNodes({m_single});
    if (!m_nodes.empty())
        qkernel::xml::DeleteNodes(std::move(m_nodes));
}

AST_TXML_Node* AST_TXML_Compound::getChild(long index) const noexcept
{
    if (index < 0 || index >= getChildNumber())
        return nullptr;
    return m_nodes.empty() ? m_single : m_nodes[static_cast<std::size_t>(index)];
}

void AST_TXML_Compound::addChild(AST_TXML_Node* node)
{
    if (node == nullptr)
        return;
    if (m_nodes.empty() && m_single == nullptr) {
        m_single = node;
        return;
    }
    // The second child moves the list to vector storage, with the first child kept in front.
    if (m_nodes.empty()) {
        m_nodes.reserve(4);
        m_nodes.push_back(m_single);
        m_single = nullptr;
    }
    m_nodes.push_back(node);
}

void AST_TXML_Compound::addChildren(AST_TXML_Node* const* nodes, long count)
{
    if (nodes == nullptr || count <= 0)
        return;
    if (count == 1) {
        addChild(nodes[0]);
        return;
    }
    // Everything goes to the vector first, with room made once; the end of the method returns to
    // m_single if a single node remains.
    if (m_nodes.empty()) {
        m_nodes.reserve(static_cast<std::size_t>(count) + (m_single != nullptr ? 1 : 0));
        if (m_single != nullptr)
            m_nodes.push_back(m_single);
        m_single = nullptr;
    } else {
        m_nodes.reserve(m_nodes.size() + static_cast<std::size_t>(count));
    }
    for (long i = 0; i < count; ++i)
        if (nodes[i] != nullptr)
            m_nodes.push_back(nodes[i]);
    if (m_nodes.size() == 1) { // only one was not null
        m_single = m_nodes.front();
        m_nodes.clear();
    }
}

void AST_TXML_Compound::removeChild(long index)
{
    if (index < 0 || index >= getChildNumber())
        return;
    AST_TXML_Node* node;
    if (m_nodes.empty()) {
        node = m_single;
        m_single = nullptr;
    } else {
        node = m_nodes[static_cast<std::size_t>(index)];
        m_nodes.erase(m_nodes.begin() + index);
        if (m_nodes.size() == 1) {
            m_single = m_nodes.front();
            m_nodes.clear();
        }
    }
    // Deleted last, when the list no longer refers to the node.
    qkernel::xml::DeleteNodes({node});
}

// Appends the children to out in order and gives up ownership, so the destructor then finds
// nothing to delete.
void AST_TXML_Compound::releaseChildren(std::vector<AST_TXML_Node*>& out)
{
    if (m_single != nullptr)
        out.push_back(m_single);
    m_single = nullptr;
    out.insert(out.end(), m_nodes.begin(), m_nodes.end());
    m_nodes.clear();
}
