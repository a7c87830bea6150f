#include <qkernel/AST_TXML_Compound.h>

#include "xml/NodeDeletion.h"

AST_TXML_Compound::~AST_TXML_Compound()
{
    if (!m_nodes.empty())
        qkernel::xml::DeleteNodes(std::move(m_nodes));
}

AST_TXML_Node* AST_TXML_Compound::getChild(long index) const noexcept
{
    if (index < 0 || index >= getChildNumber())
        return nullptr;
    return m_nodes[static_cast<std::size_t>(index)];
}

void AST_TXML_Compound::addChild(AST_TXML_Node* node)
{
    if (node != nullptr)
        m_nodes.push_back(node);
}

void AST_TXML_Compound::addChildren(AST_TXML_Node* const* nodes, long count)
{
    if (nodes == nullptr || count <= 0)
        return;
    m_nodes.reserve(m_nodes.size() + static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i)
        if (nodes[i] != nullptr)
            m_nodes.push_back(nodes[i]);
}

void AST_TXML_Compound::removeChild(long index)
{
    if (index < 0 || index >= getChildNumber())
        return;
    AST_TXML_Node* node = m_nodes[static_cast<std::size_t>(index)];
    m_nodes.erase(m_nodes.begin() + index);
    qkernel::xml::DeleteNodes({node});
}

void AST_TXML_Compound::releaseChildren(std::vector<AST_TXML_Node*>& out)
{
    out.insert(out.end(), m_nodes.begin(), m_nodes.end());
    m_nodes.clear();
}
