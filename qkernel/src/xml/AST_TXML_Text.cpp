/*
 * A leaf node that carries character data; a null text pointer becomes an empty string.
 */
#include <qkernel/AST_TXML_Text.h>

AST_TXML_Text::AST_TXML_Text(const wchar_t* text, long line, long level)
    : AST_TXML_Node(TXML_NODE_TEXT, line, level), m_text(text ? text : L"")
{
}

AST_TXML_Text::AST_TXML_Text(CString&& text, long line, long level)
    : AST_TXML_Node(TXML_NODE_TEXT, line, level), m_text(std::move(text))
{
}
