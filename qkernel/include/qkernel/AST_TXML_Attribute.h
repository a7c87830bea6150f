#pragma once
// An attribute of an element: its name and text, and the number its text gives once converted.

#include <qkernel/AST_TXML_Node.h>

// Value types.
#define TXML_VALUE_INTEGER 1
#define TXML_VALUE_FLOAT 2
#define TXML_VALUE_TEXT 3

class AST_TXML_Attribute : public AST_TXML_Node
{
public:
    // A text attribute (value type 3).
    AST_TXML_Attribute(const wchar_t* name, const wchar_t* text, long line = -1, long level = 0);
    AST_TXML_Attribute(CString&& name, CString&& text, long line, long level);

    const CString& getName() const noexcept { return m_name; }
    const CString& getText() const noexcept { return m_text; }
    long getValueType() const noexcept { return m_valueType; }

    // 0 when the text is a whole number (then the value type is 1), -1 when it is not (nothing changes).
    // Conversions accept what _qatol and _qatof accept.
    long convert2Integer();
    // 0 when the text is a number (then the value type is 2), -1 when it is not (nothing changes).
    long convert2Float();
    // The converted value; 0 before a conversion succeeded.
    long getIntValue() const noexcept { return m_intValue; }
    double getFloatValue() const noexcept { return m_floatValue; }

private:
    CString m_name;
    CString m_text;
    long m_valueType = TXML_VALUE_TEXT;
    long m_intValue = 0;
    double m_floatValue = 0.0;
};
