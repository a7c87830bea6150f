#pragma once
// Element writers for MathML and the document text: two blanks of indentation per level, content and
// attribute text inserted as given (an attribute text starts with its blank: L" id='a'").

#include <string>

// Start tag, the content on lines of its own, end tag: "<tag attrs>\n" content "</tag>\n".
std::wstring mml_tag_nl(const wchar_t* tag, const wchar_t* attributes, const wchar_t* content, long level);
// Start tag, content and end tag on one line: "<tag attrs>content</tag>\n".
std::wstring mml_tag_no_nl(const wchar_t* tag, const wchar_t* attributes, const wchar_t* content, long level);
// One empty-element tag: "<tag attrs/>\n".
std::wstring mml_tag_self_nl(const wchar_t* tag, const wchar_t* attributes, long level);

// Text made safe for element content (&, <, >) or, with attribute set, for an attribute value in
// either quote (also " and '). Characters outside ASCII become numeric character references, so the
// text survives every file encoding; characters XML cannot hold become U+FFFD.
std::wstring mml_escape(const std::wstring& text, bool attribute);
