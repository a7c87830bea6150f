/*
 * An element with a name, a child list and an attribute list that is created on first use. Reading
 * through getAttribute doesn't create the list, whereas getAttributesList does.
 */
#include <qkernel/AST_TXML_Tag.h>

#include <qkernel/AST_TXML_Text.h>

AST_TXML_Tag::AST_TXML_Tag(const wchar_t* name, long line, long level)
    : AST_TXML_Node(TXML_NODE_TAG, line, level), m_name(name ? name : L"")
{
}

AST_TXML_Tag::AST_TXML_Tag(CString&& name, long line, long level)
    : AST_TXML_Node(TXML_NODE_TAG, line, level), m_name(std::move(name))
{
}

AST_TXML_Tag::~AST_TXML_Tag() = default;

AST_TXML_Compound& AST_TXML_Tag::getAttributesList()
{
    if (!m_attributes)
        m_attributes = std::make_unique<AST_TXML_Compound>();
    return *m_attributes;
}

AST_TXML_Attribute* AST_TXML_Tag::getAttribute(const wchar_t* name) const noexcept
{
    if (name == nullptr || !m_attributes)
        return nullptr;
    // With duplicate names the first one wins. The cast relies on the list holding nothing but
    // attributes.
    for (long i = 0; i < m_attributes->getChildNumber(); ++i) {
        auto* attribute = static_cast<AST_TXML_Attribute*>(m_attributes->getChild(i));
        if (attribute->getName() == name)
            return attribute;
    }
    return nullptr;
}

// With an element among the direct children, the result is the compact XML of all children;
// otherwise it is the joined text nodes, with comments left out. For example, "a", a comment and
// "b" give "ab".
CString AST_TXML_Tag::getText() const
{
    bool hasElements = false;
    for (long i = 0; i < m_children.getChildNumber() && !hasElements; ++i)
        hasElements = m_children.getChild(i)->getNodeType() == TXML_NODE_TAG;
    if (hasElements)
        return m_children.getXML(TXML_XML_COMPACT);
    CString text;
    for (long i = 0; i < m_children.getChildNumber(); ++i) {
        const AST_TXML_Node* child = m_children.getChild(i);
        if (child->getNodeType() == TXML_NODE_TEXT)
            text += static_cast<const AST_TXML_Text*>(child)->getText();
    }
    return text;
}

void AST_TXML_Tag::releaseChildren(std::vector<AST_TXML_Node*>& out)
{
    // Attributes go before children, which keeps the document order DeleteNodes works in.
    if (m_attributes)
        m_attributes->releaseChildren(out);
    m_children.releaseChildren(out);
}
