#pragma once
// mathvariant: the text mapped to the styled letters and digits of Unicode's mathematical alphanumeric
// symbols (italic, bold, double-struck, script, fraktur, sans-serif, monospace, ...).

#include <string>

namespace eqlayout {

// Characters without a styled form stay as they are; "normal" and unknown variants change nothing.
std::wstring ApplyMathVariant(std::wstring text, const std::wstring& variant);

} // namespace eqlayout
