// mspace: an empty box of the given width, height and depth.

#include "layout/LayoutEngine.h"

#include <eqlib/CElementNode.h>

#include <algorithm>

namespace eqlayout {

EqBox LayoutSpace(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style)
{
    EqBox box;
    box.width = engine.Length(e.GetAttribute(L"width"), style, 0.0, style.size);
    box.ascent = std::max(0.0, engine.Length(e.GetAttribute(L"height"), style, 0.0, style.size));
    box.descent = std::max(0.0, engine.Length(e.GetAttribute(L"depth"), style, 0.0, style.size));
    return box;
}

} // namespace eqlayout
