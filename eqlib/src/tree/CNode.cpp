/*
 * Gives a tree node its siblings, found through the parent's list, and a layout record made on
 * first use.
 */
#include <eqlib/CNode.h>

#include <eqlib/CParentNode.h>

#include <eqlib/EqNodeLayout.h>

CNode::CNode(EqNodeKind kind) : m_kind(kind) {}

CNode::~CNode() = default;

CNode* CNode::GetPrev() const
{
    if (!m_parent)
        return nullptr;
    // For the first child the index is -1, which GetChild answers with null.
    return m_parent->GetChild(m_parent->IndexOf(this) - 1);
}

CNode* CNode::GetNext() const
{
    if (!m_parent)
        return nullptr;
    const long i = m_parent->IndexOf(this);
    // Without the test, -1 + 1 would give the first child.
    return i < 0 ? nullptr : m_parent->GetChild(i + 1);
}

SizeQde CNode::GetSize()
{
    if (!m_layout)
        return SizeQde();
    return SizeQde(m_layout->box.width, m_layout->box.ascent + m_layout->box.descent);
}

EqNodeLayout& CNode::Layout()
{
    if (!m_layout)
        m_layout = std::make_unique<EqNodeLayout>();
    return *m_layout;
}
