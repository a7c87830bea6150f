/*
 * Holds an attribute's name and text, and converts the text to a number on request. Both
 * conversions return 0 or -1, and on failure leave the earlier type and values untouched. On
 * success they fill the integer and the floating value together.
 */
#include <qkernel/AST_TXML_Attribute.h>

#include "util/NumberParsing.h"

#include <cmath>

AST_TXML_Attribute::AST_TXML_Attribute(const wchar_t* name, const wchar_t* text, long line, long level)
    : AST_TXML_Node(TXML_NODE_ATTRIBUTE, line, level), m_name(name ? name : L""), m_text(text ? text : L"")
{
}

AST_TXML_Attribute::AST_TXML_Attribute(CString&& name, CString&& text, long line, long level)
    : AST_TXML_Node(TXML_NODE_ATTRIBUTE, line, level), m_name(std::move(name)), m_text(std::move(text))
{
}

long AST_TXML_Attribute::convert2Integer()
{
    long value = 0;
    if (!qkernel::util::ParseWholeNumber(m_text.GetString(), value))
        return -1;
    m_valueType = TXML_VALUE_INTEGER;
    m_intValue = value;
    m_floatValue = static_cast<double>(value);
    return 0;
}

long AST_TXML_Attribute::convert2Float()
{
    double value = 0.0;
    if (!qkernel::util::ParseRealNumber(m_text.GetString(), value))
        return -1;
    m_valueType = TXML_VALUE_FLOAT;
    m_floatValue = value;
    // The whole part, held to the platform's 32-bit long.
    const double whole = std::trunc(value);
    // The bounds are tested before the cast, because casting an out-of-range double is undefined:
    // 3e9 gives 2147483647, while -3.7 gives -3.
    m_intValue = whole >= 2147483647.0    ? 2147483647L
                 : whole <= -2147483648.0 ? -2147483647L - 1
                                          : static_cast<long>(whole);
    return 0;
}
