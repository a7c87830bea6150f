/*
 * A leaf node that carries comment text; a null text pointer becomes an empty string.
 */
#include <qkernel/AST_TXML_Comment.h>

AST_TXML_Comment::AST_TXML_Comment(const wchar_t* text, long line, long level)
    : AST_TXML_Node(TXML_NODE_COMMENT, line, level), m_text(text ? text : L"")
{
}

AST_TXML_Comment::AST_TXML_Comment(CString&& text, long line, long level)
    : AST_TXML_Node(TXML_NODE_COMMENT, line, level), m_text(std::move(text))
{
}
