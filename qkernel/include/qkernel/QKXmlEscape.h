#pragma once
// Escaping text for XML output, shared by every writer of XML text.

#include <string>
#include <string_view>

// What is escaped beyond &, < and >, which always become entity references. Characters XML cannot
// hold at all (most control characters, surrogates, U+FFFE, U+FFFF, above U+10FFFF) always become
// U+FFFD: not even a reference can carry them.
enum QKXmlEscapeFlags : unsigned
{
    // " as &quot;, for values quoted with ".
    QK_XML_ESCAPE_QUOT = 0x01,
    // ' as &apos;, for values quoted with '.
    QK_XML_ESCAPE_APOS = 0x02,
    // Carriage return as a reference: a raw one is read back as a line feed.
    QK_XML_ESCAPE_CR = 0x04,
    // Line feed and tab as references: in attribute values reading turns raw ones into spaces.
    QK_XML_ESCAPE_LF_TAB = 0x08,
    // Every character above U+007E as a reference, so the text survives any file encoding (U+FFFD
    // put in for a character XML cannot hold included).
    QK_XML_ESCAPE_NON_ASCII = 0x10,
    // References in decimal (&#13;) instead of upper-case hexadecimal (&#xD;).
    QK_XML_ESCAPE_DECIMAL = 0x20,
};

// Appends text to out, escaped as the flags (QKXmlEscapeFlags, or-ed) say.
void QKAppendXmlEscaped(std::wstring& out, std::wstring_view text, unsigned flags);
