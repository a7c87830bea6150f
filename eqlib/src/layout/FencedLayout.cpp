// mfenced: the content between an opening and a closing fence, separated by separators; laid out as
// the row of stretchy operators it stands for. The operators are made for the layout and kept with it.

#include "layout/LayoutEngine.h"

#include <eqlib/CElementNode.h>
#include <eqlib/CTokenNode.h>

#include <cwctype>

namespace eqlayout {

EqBox LayoutFenced(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style)
{
    EqNodeLayout& own = e.Layout();
    const wchar_t* open = e.GetAttribute(L"open");
    const wchar_t* close = e.GetAttribute(L"close");
    const wchar_t* seps = e.GetAttribute(L"separators");
    std::wstring separators;
    for (const wchar_t* p = seps ? seps : L","; *p; ++p)
        if (!std::iswspace(*p))
            separators.push_back(*p);

    auto make = [&](std::wstring text, bool fence) {
        auto mo = std::make_shared<CTokenNode>(L"mo", std::move(text));
        mo->Attributes().Set(fence ? L"fence" : L"separator", L"true");
        if (fence)
            mo->Attributes().Set(L"stretchy", L"true");
        own.extra.push_back(mo);
        return mo.get();
    };
    std::vector<CNode*> items;
    if (!open || *open)
        items.push_back(make(open ? open : L"(", true));
    for (long i = 0; i < e.GetChildCount(); ++i) {
        if (i > 0 && !separators.empty()) {
            const size_t k = std::min(static_cast<size_t>(i - 1), separators.size() - 1);
            items.push_back(make(std::wstring(1, separators[k]), false));
        }
        items.push_back(e.GetChild(i));
    }
    if (!close || *close)
        items.push_back(make(close ? close : L")", true));
    return engine.LayoutRow(items, own, style);
}

} // namespace eqlayout
