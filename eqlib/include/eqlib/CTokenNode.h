#pragma once
// A token element (mi, mn, mo, mtext, ms) with its text and attributes. A token node with an empty tag
// is bare text that stood where elements belong; it is kept and shown, but is no MathML of its own.

#include <eqlib/CNode.h>
#include <eqlib/EqAttributeList.h>

#include <string>

class CTokenNode : public CNode
{
public:
    CTokenNode(std::wstring tag, std::wstring text)
        : CNode(EqNodeKind::Token), m_tag(std::move(tag)), m_text(std::move(text))
    {
    }
    ~CTokenNode() override;

    const std::wstring& GetTag() const noexcept { return m_tag; }
    bool Is(const wchar_t* tag) const { return m_tag == tag; }
    bool IsBareText() const noexcept { return m_tag.empty(); }
    const std::wstring& GetText() const noexcept { return m_text; }
    void SetText(std::wstring text) { m_text = std::move(text); }
    EqAttributeList& Attributes() noexcept { return m_attributes; }
    const EqAttributeList& Attributes() const noexcept { return m_attributes; }
    const wchar_t* GetAttribute(const wchar_t* name) const { return m_attributes.Get(name); }

private:
    std::wstring m_tag;
    std::wstring m_text;
    EqAttributeList m_attributes;
};
