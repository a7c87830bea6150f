/*
 * Reads named attribute values as text, whole number or real, either from an XML element or from a
 * map of texts. Both sources leave the caller's value untouched unless the read succeeds, and the
 * number reads tell a missing attribute from one that does not convert. The caller decides what to
 * do with an invalid number and can report it at the source's line.
 */
#include "AttributeSource.h"

#include <qkernel/AST_TXML_Tag.h>
#include <qkernel/DRMessageManager.h>

namespace zevere_xml {

void Report(DRMessageManager& messages, long level, const wchar_t* text, long line, const wchar_t* argument)
{
    messages.AddLine(level, text, line, argument, -1);
}

bool AttributeSource::has(const wchar_t* name) const
{
    std::wstring ignored;
    return text(name, ignored);
}

void AttributeSource::report(DRMessageManager& messages, long level, const wchar_t* text,
                             const wchar_t* argument) const
{
    Report(messages, level, text, line(), argument);
}

// A null tag acts as an element without attributes, so each lookup finds nothing.
bool ElementAttributes::text(const wchar_t* name, std::wstring& value) const
{
    AST_TXML_Attribute* attribute = m_tag ? m_tag->getAttribute(name) : nullptr;
    if (attribute == nullptr)
        return false;
    value.assign(attribute->getText().View());
    return true;
}

NumberValue ElementAttributes::integer(const wchar_t* name, long& value) const
{
    AST_TXML_Attribute* attribute = m_tag ? m_tag->getAttribute(name) : nullptr;
    if (attribute == nullptr)
        return NumberValue::Absent;
    // The conversion has to come before the value is fetched, and any result other than 0 means
    // the text is not a number of this kind.
    if (attribute->convert2Integer() != 0)
        return NumberValue::Invalid;
    value = attribute->getIntValue();
    return NumberValue::Valid;
}

NumberValue ElementAttributes::real(const wchar_t* name, double& value) const
{
    AST_TXML_Attribute* attribute = m_tag ? m_tag->getAttribute(name) : nullptr;
    if (attribute == nullptr)
        return NumberValue::Absent;
    if (attribute->convert2Float() != 0)
        return NumberValue::Invalid;
    value = attribute->getFloatValue();
    return NumberValue::Valid;
}

long ElementAttributes::line() const
{
    // Without an element there is no position, which messages carry as -1.
    return m_tag ? m_tag->getLine() : -1;
}

bool ApplyAttributes::text(const wchar_t* name, std::wstring& value) const
{
    auto it = m_values.find(name);
    if (it == m_values.end())
        return false;
    // The text is copied, so the caller's string does not depend on the map afterwards.
    value = it->second;
    return true;
}

// The map's texts are converted as an attribute converts its own, which tells a text that is no
// number from one that reads -1 (the plain text conversions give -1 for both).
NumberValue ApplyAttributes::integer(const wchar_t* name, long& value) const
{
    auto it = m_values.find(name);
    if (it == m_values.end())
        return NumberValue::Absent;
    // A temporary attribute built from the map's text does the conversion, and the map itself
    // stays unchanged.
    AST_TXML_Attribute attribute(name, it->second.c_str());
    if (attribute.convert2Integer() != 0)
        return NumberValue::Invalid;
    value = attribute.getIntValue();
    return NumberValue::Valid;
}

NumberValue ApplyAttributes::real(const wchar_t* name, double& value) const
{
    auto it = m_values.find(name);
    if (it == m_values.end())
        return NumberValue::Absent;
    AST_TXML_Attribute attribute(name, it->second.c_str());
    if (attribute.convert2Float() != 0)
        return NumberValue::Invalid;
    value = attribute.getFloatValue();
    return NumberValue::Valid;
}

} // namespace zevere_xml
