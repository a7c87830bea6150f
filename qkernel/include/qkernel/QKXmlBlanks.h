#pragma once
// White space as XML text reads it when blanks are not significant, shared by every reader that
// normalises text.

#include <string>
#include <string_view>

// Blank, tab, line feed and carriage return.
inline bool QKIsXmlBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

// The text with the blanks at its ends dropped and every inner run of them made one space.
std::wstring QKCollapseXmlBlanks(std::wstring_view text);
