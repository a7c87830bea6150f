#include "mathml/MathMLNames.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace eqmml {

bool IsTokenTag(const std::wstring& tag)
{
    return tag == L"mi" || tag == L"mn" || tag == L"mo" || tag == L"mtext" || tag == L"ms" ||
           tag == L"annotation";
}

bool IsKnownTag(const std::wstring& tag)
{
    static const wchar_t* const known[] = {
        L"annotation", L"annotation-xml", L"maction",       L"menclose", L"merror",   L"mfenced", L"mfrac",
        L"mi",         L"mlabeledtr",     L"mmultiscripts", L"mn",       L"mo",       L"mover",   L"mpadded",
        L"mphantom",   L"mprescripts",    L"mroot",         L"mrow",     L"ms",       L"mspace",  L"msqrt",
        L"mstyle",     L"msub",           L"msubsup",       L"msup",     L"mtable",   L"mtd",     L"mtext",
        L"mtr",        L"munder",         L"munderover",    L"none",     L"semantics"};
    return std::binary_search(std::begin(known), std::end(known), tag.c_str(),
                              [](const wchar_t* a, const wchar_t* b) { return std::wcscmp(a, b) < 0; });
}

bool HasValidArity(const std::wstring& tag, long n)
{
    if (tag == L"mfrac" || tag == L"mroot" || tag == L"msub" || tag == L"msup" || tag == L"munder" ||
        tag == L"mover")
        return n == 2;
    if (tag == L"msubsup" || tag == L"munderover")
        return n == 3;
    if (tag == L"mmultiscripts" || tag == L"semantics")
        return n >= 1;
    if (tag == L"mprescripts" || tag == L"none" || tag == L"mspace")
        return n == 0;
    return true;
}

std::wstring LocalName(const std::wstring& name)
{
    // Only a name with both a prefix and a local part loses its prefix, so the name written back is
    // read as the same name again.
    const size_t colon = name.rfind(L':');
    if (colon == std::wstring::npos || colon == 0 || colon + 1 == name.size())
        return name;
    const wchar_t first = name[colon + 1];
    const bool nameStart = (first >= L'a' && first <= L'z') || (first >= L'A' && first <= L'Z') ||
                           first == L'_' || static_cast<unsigned long>(first) >= 0xC0;
    if (!nameStart)
        return name;
    return name.substr(colon + 1);
}

} // namespace eqmml
