#pragma once
// A comment inside an element (the text between "<!--" and "-->").

#include <qkernel/AST_TXML_Node.h>

class AST_TXML_Comment : public AST_TXML_Node
{
public:
    explicit AST_TXML_Comment(const wchar_t* text, long line = -1, long level = 0);
    AST_TXML_Comment(CString&& text, long line, long level);

    const CString& getText() const noexcept { return m_text; }

private:
    CString m_text;
};
