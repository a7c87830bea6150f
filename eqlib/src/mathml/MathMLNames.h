#pragma once
// The presentation elements the library knows, and the shape each expects.

#include <string>

namespace eqmml {

inline constexpr const wchar_t* kNamespace = L"http://www.w3.org/1998/Math/MathML";

// Elements deeper than this below the math element are kept as text in an error box, so that every
// walk over a formula stays shallow.
inline constexpr int kMaxDepth = 128;

// Token elements: their content is text.
bool IsTokenTag(const std::wstring& tag);
// Every element the layout understands (tokens included).
bool IsKnownTag(const std::wstring& tag);
// True when the element has the number of children it needs (elements without a fixed number: true).
bool HasValidArity(const std::wstring& tag, long childCount);
// The name without its prefix ("m:mfrac" gives "mfrac").
std::wstring LocalName(const std::wstring& name);

} // namespace eqmml
