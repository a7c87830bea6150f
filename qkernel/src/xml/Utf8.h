#pragma once
// Fast UTF-8 conversions for the XML reader: the parser works on UTF-8, the tree holds wide text.

#include <platform/CString.h>

#include <cstddef>
#include <string>

namespace qkernel::xml {

// Wide text (code points) to UTF-8. A code point that is no Unicode scalar value (a surrogate, or
// beyond U+10FFFF) becomes U+FFFD.
void AppendUtf8(const wchar_t* text, std::string& out);
void AppendUtf8(const wchar_t* text, std::size_t length, std::string& out);

// UTF-8 to wide text. The parser hands over well-formed UTF-8 only; a malformed sequence all the same
// becomes U+FFFD rather than being trusted.
CString WideFromUtf8(const char* text, std::size_t length);

} // namespace qkernel::xml
