#pragma once
// A MathML element that is not a token: its name (without prefix), its attributes and its children
// (the arguments of mfrac, msub, ..., the items of mrow, the rows of mtable). Elements the library
// does not know are kept the same way, and shown as an error box.

#include <eqlib/CParentNode.h>
#include <eqlib/EqAttributeList.h>

#include <string>

class CElementNode : public CParentNode
{
public:
    explicit CElementNode(std::wstring tag) : CParentNode(EqNodeKind::Element), m_tag(std::move(tag)) {}
    ~CElementNode() override;

    const std::wstring& GetTag() const noexcept { return m_tag; }
    bool Is(const wchar_t* tag) const { return m_tag == tag; }
    EqAttributeList& Attributes() noexcept { return m_attributes; }
    const EqAttributeList& Attributes() const noexcept { return m_attributes; }
    const wchar_t* GetAttribute(const wchar_t* name) const { return m_attributes.Get(name); }

private:
    std::wstring m_tag;
    EqAttributeList m_attributes;
};
