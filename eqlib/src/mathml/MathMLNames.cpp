/*
 * Maps a MathML element name to its layout family, the way it passes on an operator and the number
 * of children it needs, and cuts prefixes off names. The table in TagInfo is the one source: the
 * other tag queries read its result, so they cannot disagree with it. Names are matched exactly,
 * so a prefixed name is found only after LocalName has cut it.
 */
#include "mathml/MathMLNames.h"

#include <string_view>
#include <unordered_map>

namespace eqmml {

const EqTagInfo& TagInfo(const std::wstring& tag)
{
    using F = EqFamily;
    using E = EqEmbellish;
    // The keys are views of string literals, which live as long as the program. Fields left out of
    // a row take the defaults of EqTagInfo, so "mi" gets no embellishment and any number of
    // children.
    static const std::unordered_map<std::wstring_view, EqTagInfo> known = {
        {L"mi", {F::Token}},
        {L"mn", {F::Token}},
        {L"mo", {F::Token}},
        {L"mtext", {F::Token}},
        {L"ms", {F::Token}},
        {L"annotation", {F::Token}},
        {L"mrow", {F::Row, E::Only}},
        {L"mstyle", {F::Row, E::Only}},
        {L"mtd", {F::Row}},
        {L"mtr", {F::Row}},
        {L"mlabeledtr", {F::Row}},
        {L"mphantom", {F::Phantom, E::Only}},
        {L"merror", {F::Error}},
        {L"mfrac", {F::Fraction, E::First, 2}},
        {L"msqrt", {F::Radical}},
        {L"mroot", {F::Radical, E::No, 2}},
        {L"msub", {F::Scripts, E::First, 2}},
        {L"msup", {F::Scripts, E::First, 2}},
        {L"msubsup", {F::Scripts, E::First, 3}},
        {L"munder", {F::UnderOver, E::First, 2}},
        {L"mover", {F::UnderOver, E::First, 2}},
        {L"munderover", {F::UnderOver, E::First, 3}},
        {L"mmultiscripts", {F::Multiscripts, E::First, -2}},
        {L"mfenced", {F::Fenced}},
        {L"menclose", {F::Enclose}},
        {L"mtable", {F::Table}},
        {L"mpadded", {F::Padded, E::Only}},
        {L"mspace", {F::Space, E::No, 0}},
        {L"mglyph", {F::Picture, E::No, 0}},
        {L"semantics", {F::Semantics, E::First, -2}},
        {L"maction", {F::Semantics}},
        {L"none", {F::Nothing, E::No, 0}},
        {L"mprescripts", {F::Nothing, E::No, 0}},
        {L"annotation-xml", {F::Nothing}},
    };
    // Static because the function returns a reference to it.
    static const EqTagInfo unknown;
    const auto it = known.find(std::wstring_view(tag));
    return it == known.end() ? unknown : it->second;
}

bool IsTokenTag(const std::wstring& tag)
{
    return TagInfo(tag).family == EqFamily::Token;
}

bool IsKnownTag(const std::wstring& tag)
{
    return TagInfo(tag).family != EqFamily::Unknown;
}

bool ArityFits(const EqTagInfo& info, long n)
{
    // With arity 2, n = 2 fits and n = 3 does not; with -2, only n = 0 or less fails.
    return info.arity == -1 || (info.arity == -2 ? n >= 1 : n == info.arity);
}

bool HasValidArity(const std::wstring& tag, long n)
{
    // An unknown name has arity -1 and passes with any count, so this does not tell whether the
    // name is known.
    return ArityFits(TagInfo(tag), n);
}

std::wstring LocalName(const std::wstring& name)
{
    // Only a name with both a prefix and a local part loses its prefix, so the name written back is
    // read as the same name again.
    const size_t colon = name.rfind(L':');
    if (colon == std::wstring::npos || colon == 0 || colon + 1 == name.size())
        return name;
    // "a:1" stays whole, since "1" could not begin a name.
    const wchar_t first = name[colon + 1];
    const bool nameStart = (first >= L'a' && first <= L'z') || (first >= L'A' && first <= L'Z') ||
                           first == L'_' || static_cast<unsigned long>(first) >= 0xC0;
    if (!nameStart)
        return name;
    return name.substr(colon + 1);
}

} // namespace eqmml
