// Tokens: mi, mn, mtext, ms and bare text. One glyph run each; a single-letter mi is italic.

#include "layout/LayoutEngine.h"
#include "layout/MathVariant.h"

#include <eqlib/CTokenNode.h>

#include <algorithm>
#include <utility>

namespace eqlayout {

EqBox LayoutToken(CTokenNode& token, EqLayoutEngine& engine, const EqStyle& style)
{
    std::wstring text = token.GetText();
    if (token.Is(L"ms")) {
        const wchar_t* l = token.GetAttribute(L"lquote");
        const wchar_t* r = token.GetAttribute(L"rquote");
        text = std::wstring(l ? l : L"\"") + text + (r ? r : L"\"");
    }
    // A number's leading hyphen is a minus sign, as print draws it.
    if (token.Is(L"mn") && !text.empty() && text[0] == L'-')
        text[0] = 0x2212;
    EqBox box;
    if (text.empty())
        return box;
    std::wstring variant;
    if (const wchar_t* v = token.GetAttribute(L"mathvariant"))
        variant = v;
    else if (!style.variant.empty())
        variant = style.variant;
    else if (token.Is(L"mi") && text.size() == 1)
        variant = L"italic";
    const std::wstring shown = ApplyMathVariant(std::move(text), variant);

    CQdeFont font;
    EqNodeLayout& own = token.Layout();
    QdeGlyphRun run = engine.Shape(shown, style, font);
    box.width = run.advance;
    box.ascent = std::max(0.0, -run.ink.top);
    box.descent = std::max(0.0, run.ink.bottom);
    if (!run.glyphs.empty() && token.Is(L"mi"))
        box.italic = font.GetItalicCorrection(run.glyphs.back().id);
    EqPaintItem item;
    item.kind = EqPaintItem::Glyphs;
    item.color = style.color;
    item.font = font;
    item.run = std::move(run);
    own.items.push_back(std::move(item));
    return box;
}

} // namespace eqlayout
