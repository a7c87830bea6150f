#pragma once
// Text and byte forms of the document XML: escaping of texts and attribute values, numbers with a
// full stop, the two file encodings, and writing a file so that a failure keeps the old one.

#include <string>

namespace ZevereDocXml {

// &, < and > as entity references; in attribute values also the apostrophe that quotes them, and
// carriage returns, line feeds and tabs as character references, so that they come back as they were
// and not as blanks. Characters XML cannot hold become U+FFFD. With keepBreaks, element text keeps its
// line breaks and tabs as references too.
std::wstring escape(const std::wstring& text, bool attribute, bool keepBreaks = false);

// "%.2f" and "%ld", whatever the locale.
std::wstring formatFixed2(double value);
std::wstring formatLong(long value);

// The UTF-16 signature, then the text as UTF-16LE.
std::string utf16Bytes(const std::wstring& text);
// The 8-bit code page; a character it lacks is written as a numeric character reference.
std::string ansiBytes(const std::wstring& text);

// Writes the bytes to a new file beside path, then puts it in place of path. False, with path as it
// was and no new file left behind, when any step fails.
bool replaceFile(const wchar_t* path, const std::string& bytes);

} // namespace ZevereDocXml
