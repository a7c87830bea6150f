// Elements that lay their content out as it is: mrow and mstyle (whose attributes the engine has
// already taken into the style), table rows and cells, mphantom (room without ink), and semantics and
// maction, which show one child and keep the others unseen.

#include "layout/LayoutEngine.h"

#include <eqlib/CElementNode.h>

#include <cwchar>

namespace eqlayout {

EqBox LayoutStyle(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style, int form,
                  const EqStretchTarget* stretch)
{
    EqNodeLayout& own = e.Layout();
    // A row of one embellished operator passes the row's form and stretch on to it.
    if (e.GetChildCount() == 1) {
        CNode& only = *e.GetFirstChild();
        const EqBox b = engine.Layout(only, style, form, stretch);
        EqLayoutEngine::Place(only, 0, 0);
        own.lspace = only.GetLayout()->lspace;
        own.rspace = only.GetLayout()->rspace;
        return b;
    }
    return engine.LayoutRow(e, own, style);
}

EqBox LayoutPhantom(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style)
{
    EqNodeLayout& own = e.Layout();
    const EqBox b = engine.LayoutRow(e, own, style);
    own.hidden = true;
    return b;
}

EqBox LayoutSemantics(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style, int form,
                      const EqStretchTarget* stretch)
{
    long shown = 0;
    if (e.Is(L"maction"))
        if (const wchar_t* sel = e.GetAttribute(L"selection")) {
            const long v = std::wcstol(sel, nullptr, 10);
            if (v >= 1 && v <= e.GetChildCount())
                shown = v - 1;
        }
    EqBox b;
    for (long i = 0; i < e.GetChildCount(); ++i) {
        CNode& kid = *e.GetChild(i);
        if (i == shown) {
            b = engine.Layout(kid, style, form, stretch);
            EqLayoutEngine::Place(kid, 0, 0);
        } else {
            kid.Layout().Reset();
            kid.Layout().hidden = true;
        }
    }
    return b;
}

} // namespace eqlayout
