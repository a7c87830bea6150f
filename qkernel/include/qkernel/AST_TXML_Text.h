#pragma once
// Character data inside an element, with every reference resolved (CDATA sections included).

#include <qkernel/AST_TXML_Node.h>

class AST_TXML_Text : public AST_TXML_Node
{
public:
    explicit AST_TXML_Text(const wchar_t* text, long line = -1, long level = 0);
    AST_TXML_Text(CString&& text, long line, long level);

    const CString& getText() const noexcept { return m_text; }
    void setText(const wchar_t* text) { m_text = text; }
    CString& text() noexcept { return m_text; }

private:
    CString m_text;
};
