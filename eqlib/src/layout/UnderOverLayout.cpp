// munder, mover, munderover: limits of large operators, accents, and stacked scripts; stretchy
// horizontal operators (braces, bars, arrows) grow to the width of the stack. With movable limits
// outside display style the scripts go to the side instead.

#include "layout/LayoutEngine.h"

#include <eqlib/CElementNode.h>
#include <eqlib/CTokenNode.h>

#include <algorithm>
#include <cwchar>

namespace eqlayout {

// Declared outside the unnamed namespace, since it is defined elsewhere and must keep external
// linkage.
EqBox LayoutScriptsOf(CElementNode& e, CNode& base, CNode* sub, CNode* sup, EqLayoutEngine& engine,
                      const EqStyle& style);

namespace {

// Characters that sit on their base as accents without being told.
bool IsAccentChar(const std::wstring& t)
{
    // Only a text of a single character can count as an accent by itself.
    if (t.size() != 1)
        return false;
    switch (t[0]) {
    case 0x5E:
    case 0x7E:
    case 0x60:
    case 0xA8:
    case 0xAF:
    case 0xB4:
    case 0x2C6:
    case 0x2C7:
    case 0x2D8:
    case 0x2D9:
    case 0x2DA:
    case 0x2DC:
    case 0x302:
    case 0x303:
    case 0x304:
    case 0x305:
    case 0x306:
    case 0x307:
    case 0x308:
    case 0x30A:
    case 0x30C:
    case 0x20D6:
    case 0x20D7:
    case 0x20E1:
    case 0x2190:
    case 0x2192:
    case 0x2194:
    case 0x203E:
        return true;
    default:
        return false;
    }
}

// An attribute that is set decides alone, and any value but "true" means no. Without one, the
// script's core operator decides, by its operator properties or its character.
bool AccentAttr(const CElementNode& e, const wchar_t* name, CNode* script, EqLayoutEngine& engine,
                const EqStyle& style)
{
    if (const wchar_t* a = e.GetAttribute(name))
        return std::wcscmp(a, L"true") == 0;
    if (!script)
        return false;
    CTokenNode* core = EqLayoutEngine::EmbellishedCore(*script);
    if (!core)
        return false;
    return engine.Operator(*core, 0, style).accent || IsAccentChar(core->GetText());
}

// The ink bottom of a script (y downwards, negative when above its base line).
double InkBottom(CNode& node, const EqBox& box)
{
    // Looks at the glyphs because a token's box cuts its descent off at zero: an accent with ink
    // from -7 to -5 has descent 0, yet its ink bottom is -5, and the accent's distance from the
    // base depends on that.
    const EqNodeLayout* l = node.GetLayout();
    if (l && node.GetKind() == EqNodeKind::Token && !l->items.empty()) {
        double bottom = -1e9;
        for (const EqPaintItem& it : l->items)
            if (it.kind == EqPaintItem::Glyphs && !it.run.glyphs.empty())
                bottom = std::max(bottom, it.y + it.run.ink.bottom);
        // The start value still standing means no glyphs were found, and the box has to do.
        if (bottom > -1e9)
            return bottom;
    }
    return box.descent;
}

// The top accent attachment of a token of one glyph, from its origin.
bool AccentAttachment(CNode& node, double& x)
{
    // Both base and accent must pass this test before the font's attachment points are used; on
    // false x is left unset.
    const EqNodeLayout* l = node.GetLayout();
    if (node.GetKind() != EqNodeKind::Token || !l || l->items.size() != 1)
        return false;
    const EqPaintItem& it = l->items.front();
    if (it.kind != EqPaintItem::Glyphs || it.run.glyphs.size() != 1 || !it.font.HasMathTable())
        return false;
    x = it.x + it.run.glyphs[0].x + it.font.GetTopAccentAttachment(it.run.glyphs[0].id);
    return true;
}

// The node must itself be the operator; one wrapped in other elements is laid out at its natural
// size.
bool StretchesHorizontally(CNode& node, EqLayoutEngine& engine, const EqStyle& style)
{
    CTokenNode* core = EqLayoutEngine::EmbellishedCore(node);
    return core && core == &node && engine.Operator(*core, 0, style).stretchy;
}

} // namespace

// Chooses the scripts' styles, lays out the parts in two rounds so stretchy ones can match the
// others, then stacks them around the base, which keeps its base line at 0. The base child must
// exist, as it is used without a check.
EqBox LayoutUnderOver(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style)
{
    using C = QdeMathConstant;
    CNode& base = *e.GetChild(0);
    // The over script is child 1 of a mover but child 2 of a munderover.
    CNode* under = e.Is(L"mover") ? nullptr : e.GetChild(1);
    CNode* over = e.Is(L"munder") ? nullptr : e.GetChild(e.Is(L"mover") ? 1 : 2);

    CTokenNode* core = EqLayoutEngine::EmbellishedCore(base);
    EqLayoutEngine::OperatorInfo coreInfo;
    if (core)
        coreInfo = engine.Operator(*core, 0, style);
    // Leaves before anything is laid out here, as the other routine takes over the whole element.
    // Under becomes the subscript, over the superscript.
    if (core && coreInfo.movablelimits && !style.display)
        return LayoutScriptsOf(e, base, under, over, engine, style);
    const bool limits = core && coreInfo.largeop;

    const bool accent = AccentAttr(e, L"accent", over, engine, style);
    const bool accentUnder = AccentAttr(e, L"accentunder", under, engine, style);
    // An accent keeps the size of its base; any other script takes the smaller script style.
    EqStyle overStyle = accent ? style : engine.ScriptStyle(style, style.cramped);
    if (accent)
        overStyle.cramped = true;
    EqStyle underStyle = accentUnder ? style : engine.ScriptStyle(style, true);
    if (accentUnder)
        underStyle.display = false;

    // Parts that do not stretch first; then stretchy ones grow to the widest.
    struct Part
    {
        CNode* node;
        EqStyle style;
        EqBox box;
        bool stretchy;
    };
    // The order base, under, over matters: the boxes are read below as parts 0, 1 and 2. An absent
    // script stays null and is skipped.
    Part parts[3] = {{&base, style, {}, false}, {under, underStyle, {}, false}, {over, overStyle, {}, false}};
    double width = 0;
    for (Part& p : parts) {
        if (!p.node)
            continue;
        p.stretchy = StretchesHorizontally(*p.node, engine, p.style);
        if (!p.stretchy) {
            p.box = engine.Layout(*p.node, p.style);
            width = std::max(width, p.box.width);
        }
    }
    // Width now holds the widest part that does not stretch, so a brace over a base 40 wide gets a
    // target of 40. If all parts stretch it is 0, and they are laid out without a target.
    for (Part& p : parts) {
        if (!p.node || !p.stretchy)
            continue;
        EqStretchTarget t;
        t.vertical = false;
        t.width = width;
        p.box = engine.Layout(*p.node, p.style, 0, width > 0 ? &t : nullptr);
    }
    // Measured again, because a stretched part may come out wider than its target.
    for (Part& p : parts)
        if (p.node)
            width = std::max(width, p.box.width);

    const EqBox& b = parts[0].box;
    // The slant of a large operator moves its limits apart: with a correction of 4 the upper one
    // goes 2 to the right and the lower one 2 to the left.
    const double italic = limits ? b.italic : 0;
    EqLayoutEngine::Place(base, (width - b.width) / 2, 0);
    EqBox box;
    box.width = width;
    box.ascent = b.ascent;
    box.descent = b.descent;

    if (over) {
        const EqBox& o = parts[2].box;
        double y;
        if (limits) {
            // The larger of two demands wins: a least rise of 3 against a gap of 2 plus a descent
            // of 4 gives 6, so over a base of ascent 10 the limit's base line is at -16.
            const double shift = std::max(engine.Constant(C::UpperLimitBaselineRiseMin, style),
                                          engine.Constant(C::UpperLimitGapMin, style) + o.descent);
            y = -(b.ascent + shift);
        } else if (accent) {
            // The accent's ink clears the base by a hair, as the font's accents are drawn for x-height.
            const double gap = 0.04 * style.size;
            const double bottom = InkBottom(*over, o);
            // How far the base rises above the height the font's accents are drawn for; zero for
            // low letters.
            const double lift = std::max(0.0, b.ascent - engine.Constant(C::AccentBaseHeight, style));
            // The higher position wins. At size 10 with ascent 8, lift 3 and ink bottom -5, the
            // choice is between -3 and -8.4 + 5 = -3.4; the latter leaves the ink 0.4 above the
            // base.
            y = std::min(-lift, -(b.ascent + gap) - bottom);
        } else {
            const double gap = parts[2].stretchy ? engine.Constant(C::StretchStackGapBelowMin, style)
                                                 : engine.Constant(C::OverbarVerticalGap, style);
            y = -(b.ascent + gap + o.descent);
        }
        double x = (width - o.width) / 2 + italic / 2;
        double baseAttach, accentAttach;
        // Reads the base's x, so the base must have been placed already. Lacking attachment
        // points, a token base shifts the accent by half its italic correction.
        if (accent && !limits && AccentAttachment(base, baseAttach) && AccentAttachment(*over, accentAttach))
            // The font says where on the letter an accent sits (over the slant of an italic letter).
            x = base.GetLayout()->x + baseAttach - accentAttach;
        else if (accent && !limits && base.GetKind() == EqNodeKind::Token)
            x += b.italic / 2;
        EqLayoutEngine::Place(*over, x, y);
        box.ascent = std::max(box.ascent, -y + o.ascent);
        if (!accent)
            box.ascent += engine.Constant(C::OverbarExtraAscender, style) * 0.5;
    }
    // Mirrors the upper side: y is positive below the base line, and the script's ascent is what
    // must clear the base.
    if (under) {
        const EqBox& u = parts[1].box;
        double y;
        if (limits) {
            const double shift = std::max(engine.Constant(C::LowerLimitBaselineDropMin, style),
                                          engine.Constant(C::LowerLimitGapMin, style) + u.ascent);
            y = b.descent + shift;
        } else if (accentUnder) {
            y = b.descent + 0.04 * style.size + u.ascent;
        } else {
            const double gap = parts[1].stretchy ? engine.Constant(C::StretchStackGapAboveMin, style)
                                                 : engine.Constant(C::UnderbarVerticalGap, style);
            y = b.descent + gap + u.ascent;
        }
        EqLayoutEngine::Place(*under, (width - u.width) / 2 - italic / 2, y);
        box.descent = std::max(box.descent, y + u.descent);
    }
    return box;
}

} // namespace eqlayout
