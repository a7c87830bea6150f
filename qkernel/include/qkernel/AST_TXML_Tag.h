#pragma once
// An element: its name, its attributes and its child nodes (elements, texts, comments).

#include <qkernel/AST_TXML_Attribute.h>
#include <qkernel/AST_TXML_Compound.h>

#include <memory>

class AST_TXML_Tag : public AST_TXML_Node
{
public:
    explicit AST_TXML_Tag(const wchar_t* name, long line = -1, long level = 0);
    AST_TXML_Tag(CString&& name, long line, long level);
    ~AST_TXML_Tag() override;

    const CString& getTagName() const noexcept { return m_name; }

    // The child list, or null when the element has no child nodes.
    AST_TXML_Compound* getTags() noexcept { return m_children.getChildNumber() ? &m_children : nullptr; }
    const AST_TXML_Compound* getTags() const noexcept
    {
        return m_children.getChildNumber() ? &m_children : nullptr;
    }
    // The attribute list (AST_TXML_Attribute nodes in source order), or null when there is none.
    AST_TXML_Compound* getAttributes() noexcept
    {
        return m_attributes && m_attributes->getChildNumber() ? m_attributes.get() : nullptr;
    }
    const AST_TXML_Compound* getAttributes() const noexcept
    {
        return m_attributes && m_attributes->getChildNumber() ? m_attributes.get() : nullptr;
    }
    // The attribute of that name (exact comparison), or null.
    AST_TXML_Attribute* getAttribute(const wchar_t* name) const noexcept;

    // The element's content as text. Without child elements: its texts joined (comments left out).
    // With child elements: the content written as compact XML, so that markup inside survives.
    CString getText() const;

    // Take ownership; null is ignored.
    void addChild(AST_TXML_Node* node) { m_children.addChild(node); }
    void addAttribute(AST_TXML_Attribute* attribute) { getAttributesList().addChild(attribute); }
    // The lists for changes (removeChild and the like), also when they are empty.
    AST_TXML_Compound& children() noexcept { return m_children; }
    AST_TXML_Compound& getAttributesList();

    void releaseChildren(std::vector<AST_TXML_Node*>& out) override;

private:
    CString m_name;
    AST_TXML_Compound m_children;
    std::unique_ptr<AST_TXML_Compound> m_attributes; // made with the first attribute: most elements have none
};
