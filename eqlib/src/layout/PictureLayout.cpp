// mglyph: the picture its src names, on the base line. Its size is the width and height it is given
// (one of them keeps the picture's proportions), else the picture's own, a pixel being one page unit
// (1/96 inch). valign moves it: a positive length up, a negative one down. A picture that cannot be
// read leaves an error box with the alt text, so the reader sees what is missing.

#include "layout/LayoutEngine.h"

#include <eqlib/CElementNode.h>
#include <eqlib/CTokenNode.h>

#include <qkernel/CQdePicture.h>

#include <algorithm>
#include <memory>

namespace eqlayout {

namespace {

// A length the attribute gives, or 0 when it gives none that can be used.
double GivenLength(const CElementNode& e, const wchar_t* name, EqLayoutEngine& engine, const EqStyle& style,
                   double percentBase)
{
    const double v = engine.Length(e.GetAttribute(name), style, 0.0, percentBase);
    return v > 0 ? v : 0.0;
}

EqBox Missing(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style)
{
    EqNodeLayout& own = e.Layout();
    std::vector<CNode*> row;
    const wchar_t* alt = e.GetAttribute(L"alt");
    if (alt && *alt) {
        auto text = std::make_shared<CTokenNode>(L"mtext", alt);
        own.extra.push_back(text);
        row.push_back(text.get());
    }
    return LayoutErrorRow(e, row, engine, style);
}

} // namespace

EqBox LayoutPicture(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style)
{
    const wchar_t* src = e.GetAttribute(L"src");
    CQdePicture picture(src);
    if (picture.IsEmpty())
        return Missing(e, engine, style);
    const double naturalWidth = picture.GetWidth(), naturalHeight = picture.GetHeight();
    double w = GivenLength(e, L"width", engine, style, naturalWidth);
    double h = GivenLength(e, L"height", engine, style, naturalHeight);
    if (w > 0 && h == 0)
        h = w * naturalHeight / naturalWidth;
    else if (h > 0 && w == 0)
        w = h * naturalWidth / naturalHeight;
    else if (w == 0 && h == 0) {
        w = naturalWidth;
        h = naturalHeight;
    }
    const double raise = engine.Length(e.GetAttribute(L"valign"), style, 0.0, h);
    EqPaintItem item;
    item.kind = EqPaintItem::Picture;
    item.x = 0;
    item.y = -(h + raise);
    item.w = w;
    item.h = h;
    item.picture = std::move(picture);
    e.Layout().items.push_back(std::move(item));
    EqBox box;
    box.width = w;
    box.ascent = std::max(0.0, h + raise);
    box.descent = std::max(0.0, -raise);
    return box;
}

} // namespace eqlayout
