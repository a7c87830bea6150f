#pragma once
// The presentation elements the library knows, and the shape each expects.

#include <string>

namespace eqmml {

inline constexpr const wchar_t* kNamespace = L"http://www.w3.org/1998/Math/MathML";

// Elements deeper than this below the math element are kept as text in an error box, so that every
// walk over a formula stays shallow.
inline constexpr int kMaxDepth = 128;

// The layout family of an element.
enum class EqFamily : unsigned char
{
    Unknown,
    Token,
    Row, // mrow, mstyle and table rows and cells
    Phantom,
    Error,
    Fraction,
    Radical,
    Scripts,
    UnderOver,
    Multiscripts,
    Fenced,
    Enclose,
    Table,
    Padded,
    Space,
    Semantics, // semantics and maction
    Picture,   // mglyph: a picture from a file
    Nothing,   // none, mprescripts, annotation-xml
};

// How an element passes on the operator it is built around: not at all, through its first child, or
// through its only child.
enum class EqEmbellish : unsigned char
{
    No,
    First,
    Only,
};

struct EqTagInfo
{
    EqFamily family = EqFamily::Unknown;
    EqEmbellish embellish = EqEmbellish::No;
    signed char arity = -1; // children it needs: -1 any number, -2 at least one
};

// What the library knows of an element name; the family Unknown for names it does not know. One
// look-up, as layout and import ask for every element.
const EqTagInfo& TagInfo(const std::wstring& tag);

// True when an element of that kind may have n children.
bool ArityFits(const EqTagInfo& info, long n);

// Token elements: their content is text.
bool IsTokenTag(const std::wstring& tag);
// Every element the layout understands (tokens included).
bool IsKnownTag(const std::wstring& tag);
// True when the element has the number of children it needs (elements without a fixed number: true).
bool HasValidArity(const std::wstring& tag, long childCount);
// The name without its prefix ("m:mfrac" gives "mfrac").
std::wstring LocalName(const std::wstring& name);

} // namespace eqmml
