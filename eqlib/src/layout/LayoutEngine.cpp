/*
 * Computes boxes, positions and paint items for a formula tree. Layout is the way in for a node:
 * it merges the node's attributes into the inherited style, lets Dispatch choose the routine for
 * the node's kind, and stores the returned box in the node's layout record. Those routines call
 * back into the engine for children, fonts, font constants and lengths, and position the children
 * with Place once these are laid out. Font data is shared by the engines of one family under a
 * single mutex, while styles are passed down by value or const reference.
 */
#include "layout/LayoutEngine.h"

#include "layout/MathColor.h"
#include "mathml/MathMLNames.h"

#include <eqlib/CElementNode.h>
#include <eqlib/CTokenNode.h>
#include <eqlib/EqOperatorDictionary.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <mutex>

namespace {

// A null on either side compares unequal, so callers can pass the result of an attribute lookup
// without testing it.
bool Equals(const wchar_t* a, const wchar_t* b)
{
    return a && b && std::wcscmp(a, b) == 0;
}

// A value of true/false attributes; fallback when absent or neither.
bool Flag(const wchar_t* text, bool fallback)
{
    if (Equals(text, L"true"))
        return true;
    if (Equals(text, L"false"))
        return false;
    return fallback;
}

} // namespace

// Returns 0 for a missing or unknown form, which Operator takes as "not stated" and then relies on
// the form its caller passed in.
int EqLayoutEngine::FormAttribute(const CTokenNode& mo)
{
    const wchar_t* formAttr = mo.GetAttribute(L"form");
    if (Equals(formAttr, L"prefix"))
        return EQ_FORM_PREFIX;
    if (Equals(formAttr, L"infix"))
        return EQ_FORM_INFIX;
    if (Equals(formAttr, L"postfix"))
        return EQ_FORM_POSTFIX;
    return 0;
}

// The math font of a family with its constants at size 1, and its sizes in use: the same for every
// formula, so made once.
struct EqLayoutEngine::FamilyData
{
    // The base font is opened at size 1000 and the constants are stored per em; fonts holds the
    // sizes made from it, keyed by thousandths of a unit.
    CQdeFont base;
    std::array<double, static_cast<size_t>(QdeMathConstant::Count)> unit{};
    std::map<long long, CQdeFont> fonts;
};

namespace {

// Guards both the map of families and the font map inside each family; the constructor and Font
// take it.
std::mutex g_familiesMutex;

void ReadConstants(const CQdeFont& base,
                   std::array<double, static_cast<size_t>(QdeMathConstant::Count)>& unit)
{
    const bool math = base.HasMathTable();
    for (size_t i = 0; i < unit.size(); ++i) {
        const auto c = static_cast<QdeMathConstant>(i);
        // Read at size 1000, so dividing by 1000 gives fractions of an em: an axis height of 250
        // becomes 0.25. The three percentages are not lengths and stay as they are, 70 meaning
        // 70%.
        unit[i] = math ? base.GetMathConstant(c) : 0.0;
        if (c != QdeMathConstant::ScriptPercentScaleDown &&
            c != QdeMathConstant::ScriptScriptPercentScaleDown &&
            c != QdeMathConstant::RadicalDegreeBottomRaisePercent)
            unit[i] /= 1000.0;
    }
    // This has to follow the division, since the values here are already per em. A constant not
    // listed stays 0.
    if (!math) {
        // A font without a MATH table: the usual proportions of a Times-like math font.
        auto set = [&](QdeMathConstant c, double v) { unit[static_cast<size_t>(c)] = v; };
        set(QdeMathConstant::ScriptPercentScaleDown, 70);
        set(QdeMathConstant::ScriptScriptPercentScaleDown, 50);
        set(QdeMathConstant::DisplayOperatorMinHeight, 1.3);
        set(QdeMathConstant::AxisHeight, 0.25);
        set(QdeMathConstant::AccentBaseHeight, 0.45);
        set(QdeMathConstant::SubscriptShiftDown, 0.21);
        set(QdeMathConstant::SubscriptTopMax, 0.36);
        set(QdeMathConstant::SubscriptBaselineDropMin, 0.2);
        set(QdeMathConstant::SuperscriptShiftUp, 0.36);
        set(QdeMathConstant::SuperscriptShiftUpCramped, 0.29);
        set(QdeMathConstant::SuperscriptBottomMin, 0.11);
        set(QdeMathConstant::SuperscriptBaselineDropMax, 0.25);
        set(QdeMathConstant::SubSuperscriptGapMin, 0.16);
        set(QdeMathConstant::SuperscriptBottomMaxWithSubscript, 0.36);
        set(QdeMathConstant::SpaceAfterScript, 0.04);
        set(QdeMathConstant::UpperLimitGapMin, 0.2);
        set(QdeMathConstant::UpperLimitBaselineRiseMin, 0.11);
        set(QdeMathConstant::LowerLimitGapMin, 0.17);
        set(QdeMathConstant::LowerLimitBaselineDropMin, 0.6);
        set(QdeMathConstant::StackTopShiftUp, 0.44);
        set(QdeMathConstant::StackTopDisplayStyleShiftUp, 0.68);
        set(QdeMathConstant::StackBottomShiftDown, 0.35);
        set(QdeMathConstant::StackBottomDisplayStyleShiftDown, 0.69);
        set(QdeMathConstant::StackGapMin, 0.12);
        set(QdeMathConstant::StackDisplayStyleGapMin, 0.28);
        set(QdeMathConstant::FractionNumeratorShiftUp, 0.39);
        set(QdeMathConstant::FractionNumeratorDisplayStyleShiftUp, 0.68);
        set(QdeMathConstant::FractionDenominatorShiftDown, 0.49);
        set(QdeMathConstant::FractionDenominatorDisplayStyleShiftDown, 0.69);
        set(QdeMathConstant::FractionNumeratorGapMin, 0.04);
        set(QdeMathConstant::FractionNumDisplayStyleGapMin, 0.12);
        set(QdeMathConstant::FractionRuleThickness, 0.04);
        set(QdeMathConstant::FractionDenominatorGapMin, 0.04);
        set(QdeMathConstant::FractionDenomDisplayStyleGapMin, 0.12);
        set(QdeMathConstant::OverbarVerticalGap, 0.12);
        set(QdeMathConstant::OverbarRuleThickness, 0.04);
        set(QdeMathConstant::OverbarExtraAscender, 0.04);
        set(QdeMathConstant::UnderbarVerticalGap, 0.12);
        set(QdeMathConstant::UnderbarRuleThickness, 0.04);
        set(QdeMathConstant::UnderbarExtraDescender, 0.04);
        set(QdeMathConstant::RadicalVerticalGap, 0.05);
        set(QdeMathConstant::RadicalDisplayStyleVerticalGap, 0.15);
        set(QdeMathConstant::RadicalRuleThickness, 0.04);
        set(QdeMathConstant::RadicalExtraAscender, 0.04);
        set(QdeMathConstant::RadicalKernBeforeDegree, 0.28);
        set(QdeMathConstant::RadicalKernAfterDegree, -0.56);
        set(QdeMathConstant::RadicalDegreeBottomRaisePercent, 60);
    }
}

} // namespace

// A family is read once and reused by later engines. An entry whose font is not valid is made anew
// on the next call, so a failed attempt does not stick. A size of zero or less becomes 16.
EqLayoutEngine::EqLayoutEngine(const std::wstring& family, double size) : m_size(size > 0 ? size : 16.0)
{
    static std::map<std::wstring, FamilyData> families;
    std::lock_guard<std::mutex> lock(g_familiesMutex);
    auto it = families.find(family);
    if (it == families.end() || !it->second.base.IsValid()) {
        FamilyData data;
        QdeFontSpec spec;
        spec.family = family;
        spec.size = 1000.0;
        data.base = CQdeFont(spec);
        ReadConstants(data.base, data.unit);
        it = families.insert_or_assign(family, std::move(data)).first;
    }
    // std::map keeps its elements in place when others are inserted, so this pointer stays good
    // for as long as the static map lives.
    m_family = &it->second;
    m_base = m_family->base;
    m_unit = m_family->unit;
}

EqStyle EqLayoutEngine::RootStyle(bool display) const
{
    EqStyle s;
    s.size = m_size;
    s.display = display;
    return s;
}

// A font that gives no positive percentage counts as 70, so scripts cannot collapse to nothing.
double EqLayoutEngine::Percent(QdeMathConstant c) const
{
    const double v = m_unit[static_cast<size_t>(c)];
    return v > 0 ? v : 70.0;
}

// The stored value is per em, so this is right for lengths only; percentages go through Percent or
// are read directly.
double EqLayoutEngine::Constant(QdeMathConstant c, const EqStyle& style) const
{
    return m_unit[static_cast<size_t>(c)] * style.size;
}

// With 70 and 50 percent and a size of 16, level 1 gives 11.2 and level 2 gives 8. Level 3 would
// be 5.68 but is raised to the floor of 6.4. Negative levels enlarge: level -1 gives about 22.5.
// Both loops stop at 12 steps.
double EqLayoutEngine::SizeForLevel(int level) const
{
    double f = 1.0;
    if (level >= 1)
        f = Percent(QdeMathConstant::ScriptPercentScaleDown) / 100.0;
    if (level >= 2) {
        // Read directly instead of through Percent because the fallback for second-level scripts
        // is 50, not 70.
        const double ss = m_unit[static_cast<size_t>(QdeMathConstant::ScriptScriptPercentScaleDown)];
        f = (ss > 0 ? ss : 50.0) / 100.0;
        for (int i = 2; i < level && i < 12; ++i)
            f *= 0.71;
    }
    for (int i = 0; i > level && i > -12; --i)
        f /= 0.71;
    // Scripts stay readable: never below 40% of the regular size.
    return m_size * std::max(f, 0.4);
}

EqStyle EqLayoutEngine::WithLevel(const EqStyle& style, int level) const
{
    EqStyle s = style;
    // Sizes relative to the current one, so mathsize set above a script carries on.
    const double from = SizeForLevel(style.scriptLevel);
    // Text enlarged to 32 at level 0 with a regular size of 16 becomes 32 * 11.2 / 16 = 22.4 at
    // level 1. The divisor cannot be 0, as SizeForLevel has a positive floor.
    s.scriptLevel = level;
    s.size = style.size * SizeForLevel(level) / from;
    return s;
}

// Display style ends in a script whatever surrounds it; cramping is left to the caller, because it
// differs between the places a script-size part can take.
EqStyle EqLayoutEngine::ScriptStyle(const EqStyle& style, bool cramped) const
{
    EqStyle s = WithLevel(style, style.scriptLevel + 1);
    s.display = false;
    s.cramped = cramped;
    return s;
}

CQdeFont EqLayoutEngine::Font(const EqStyle& style)
{
    // Rounding to thousandths makes an exact integer key, so 11.2 and 11.2000001 share one font.
    const long long key = std::llround(style.size * 1000.0);
    std::lock_guard<std::mutex> lock(g_familiesMutex);
    auto it = m_family->fonts.find(key);
    if (it != m_family->fonts.end())
        return it->second;
    CQdeFont f = m_base.WithSize(style.size);
    // Past 256 sizes the whole cache is dropped and fills again on demand. Fonts are returned by
    // value, so no caller is left with a reference into the map.
    if (m_family->fonts.size() > 256)
        m_family->fonts.clear();
    m_family->fonts.emplace(key, f);
    return f;
}

QdeGlyphRun EqLayoutEngine::Shape(const std::wstring& text, const EqStyle& style, CQdeFont& fontOut)
{
    // The glyphs of the run belong to this font, so the caller has to paint the run with fontOut
    // and no other size.
    fontOut = Font(style);
    // Script-size glyph forms where the font has them.
    static const std::wstring ssty1 = L"ssty=1";
    static const std::wstring ssty2 = L"ssty=2";
    // Level 1 asks for the first script form and deeper levels for the second; regular and
    // negative levels ask for no feature.
    return fontOut.Shape(text, style.scriptLevel >= 2   ? ssty2
                               : style.scriptLevel == 1 ? ssty1
                                                        : std::wstring());
}

// Turns a MathML length into page units. Missing, blank or unreadable text gives fallback. Bare
// numbers and percentages are taken of percentBase: with a base of 0.8, "2" gives 1.6 and "150%"
// gives 1.2.
double EqLayoutEngine::Length(const wchar_t* text, const EqStyle& style, double fallback,
                              double percentBase) const
{
    if (!text)
        return fallback;
    std::wstring s(text);
    // Blanks are dropped everywhere, not just at the ends, so "2 em" reads like "2em".
    s.erase(std::remove_if(s.begin(), s.end(), [](wchar_t c) { return std::iswspace(c) != 0; }), s.end());
    if (s.empty())
        return fallback;
    const double em = style.size;
    static const struct
    {
        const wchar_t* name;
        double ems;
    } named[] = {{L"veryverythinmathspace", 1.0 / 18}, {L"verythinmathspace", 2.0 / 18},
                 {L"thinmathspace", 3.0 / 18},         {L"mediummathspace", 4.0 / 18},
                 {L"thickmathspace", 5.0 / 18},        {L"verythickmathspace", 6.0 / 18},
                 {L"veryverythickmathspace", 7.0 / 18}};
    bool negative = false;
    std::wstring body = s;
    // The prefix is eight characters long. At 16 units per em "negativethinmathspace" gives -3/18
    // * 16, about -2.67. If no name follows, the number parse below works on the unstripped text
    // and ends in the fallback.
    if (body.rfind(L"negative", 0) == 0) {
        negative = true;
        body = body.substr(8);
    }
    for (const auto& n : named)
        if (body == n.name)
            return (negative ? -1 : 1) * n.ems * em;
    wchar_t* end = nullptr;
    // In "2em" the e starts no exponent, since no digits follow it, so parsing stops after the 2
    // and leaves the unit. wcstod also accepts "inf" and "nan", which the finite test turns away.
    const double v = std::wcstod(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(v))
        return fallback;
    // The rest must match a unit exactly, in lower case. Absolute units assume 96 page units to
    // the inch, so 12pt gives 16 and 2.54cm gives 96.
    const std::wstring unit(end);
    double r;
    if (unit.empty())
        r = v * percentBase;
    else if (unit == L"%")
        r = v / 100.0 * percentBase;
    else if (unit == L"em")
        r = v * em;
    else if (unit == L"ex")
        r = v * em * 0.45;
    else if (unit == L"px")
        r = v;
    else if (unit == L"pt")
        r = v * 96.0 / 72.0;
    else if (unit == L"pc")
        r = v * 16.0;
    else if (unit == L"in")
        r = v * 96.0;
    else if (unit == L"cm")
        r = v * 96.0 / 2.54;
    else if (unit == L"mm")
        r = v * 96.0 / 25.4;
    else
        return fallback;
    // Lengths of a formula stay within reason, whatever the markup asks for.
    return std::clamp(r, -1000.0 * em, 1000.0 * em);
}

// Finds the operator that an element is built around, by stepping down one child at a time until a
// token is reached. The result is null when that token is not an mo or when an element on the way
// cannot pass the role on. An mo given directly is its own core.
CTokenNode* EqLayoutEngine::EmbellishedCore(CNode& node)
{
    CNode* n = &node;
    // The bound ends the walk in a tree deeper than the limit, and the null test ends it at an
    // element without children.
    for (int guard = 0; guard < eqmml::kMaxDepth + 2 && n; ++guard) {
        if (n->GetKind() == EqNodeKind::Token) {
            auto* t = static_cast<CTokenNode*>(n);
            return t->Is(L"mo") ? t : nullptr;
        }
        if (n->GetKind() != EqNodeKind::Element)
            return nullptr;
        auto* e = static_cast<CElementNode*>(n);
        switch (eqmml::TagInfo(e->GetTag()).embellish) {
        case eqmml::EqEmbellish::First:
            n = e->GetFirstChild();
            break;
        case eqmml::EqEmbellish::Only:
            // This kind of element stands for its operator only while it holds nothing else; a
            // second child makes it ordinary content.
            n = e->GetChildCount() == 1 ? e->GetFirstChild() : nullptr;
            break;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

// Collects what the layout needs to know about an operator from three sources: the form attribute
// or the form passed in selects the dictionary entry, the entry supplies spacing and flags, and
// the mo's own attributes override those. Spacing is kept in ems until the final Length calls,
// which return page units.
EqLayoutEngine::OperatorInfo EqLayoutEngine::Operator(const CTokenNode& mo, int form,
                                                      const EqStyle& style) const
{
    OperatorInfo info;
    // Most operators carry no attributes at all.
    const bool plain = mo.Attributes().Empty();
    auto attribute = [&](const wchar_t* name) { return plain ? nullptr : mo.GetAttribute(name); };
    const int explicitForm = plain ? 0 : FormAttribute(mo);
    if (explicitForm > 0)
        form = explicitForm;
    // With neither a stated nor a passed form the lookup gets -1 in place of a form.
    const EqOperatorEntry* e = getOperatorEntryByName(mo.GetText().c_str(), form > 0 ? form : -1);
    // A stated form stands. Otherwise the form of the entry found goes before the one asked for,
    // and infix is the last resort.
    info.form = explicitForm > 0 ? explicitForm : e ? e->form : form > 0 ? form : EQ_FORM_INFIX;
    // Operators missing from the dictionary take the default spacing of a thick space.
    double l = e ? e->lspace : 5.0 / 18, r = e ? e->rspace : 5.0 / 18;
    // Punctuation is set close to what precedes it and followed by its space, as in print; the table
    // gives these the other way round.
    const std::wstring& t = mo.GetText();
    // The test for r == 0 leaves an entry alone that already has space behind it. An entry with
    // 0.17 before and 0 after comes out as 0 before and 0.17 after.
    if (e && e->form == EQ_FORM_INFIX && (t == L"," || t == L";") && r == 0)
        std::swap(l, r);
    // A colon between two operands is a ratio, spaced alike on both sides as the ratio sign is; at the
    // end of a row it is punctuation.
    if (e && t == L":") {
        // This tests the form stated or passed in, not the one the entry reports, so a colon whose
        // place is unknown is handled as punctuation.
        const EqOperatorEntry* ratio =
            form == EQ_FORM_INFIX ? getOperatorEntryByName(L"\x2236", EQ_FORM_INFIX) : nullptr;
        if (ratio) {
            l = ratio->lspace;
            r = ratio->rspace;
        } else if (r == 0) {
            std::swap(l, r);
        }
    }
    // An operator that is itself a space character brings its own width.
    if (!e && !t.empty() && std::all_of(t.begin(), t.end(), [](wchar_t c) {
            return c == L' ' || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x205F || c == 0x3000;
        }))
        l = r = 0;
    // For each flag an attribute of "true" or "false" decides; anything else leaves the
    // dictionary's value, which is off for operators without an entry.
    const unsigned flags = e ? e->flags : 0;
    info.stretchy = Flag(attribute(L"stretchy"), (flags & EQ_OP_STRETCHY) != 0);
    info.symmetric = Flag(attribute(L"symmetric"), (flags & EQ_OP_SYMMETRIC) != 0);
    info.largeop = Flag(attribute(L"largeop"), (flags & EQ_OP_LARGEOP) != 0);
    info.movablelimits = Flag(attribute(L"movablelimits"), (flags & EQ_OP_MOVABLELIMITS) != 0);
    info.accent = Flag(attribute(L"accent"), (flags & EQ_OP_ACCENT) != 0);
    info.fence = Flag(attribute(L"fence"), (flags & EQ_OP_FENCE) != 0);
    // In scripts the spacing of operators goes, as in printed mathematics.
    if (style.scriptLevel > 0)
        l = r = 0;
    // The computed spacing is only the fallback, so an lspace given in the markup holds even
    // inside scripts, where the default has just been set to 0. Bare numbers and percentages count
    // in ems.
    info.lspace = Length(attribute(L"lspace"), style, l * style.size, style.size);
    info.rspace = Length(attribute(L"rspace"), style, r * style.size, style.size);
    return info;
}

std::vector<CNode*> EqLayoutEngine::ChildrenOf(CParentNode& parent) const
{
    std::vector<CNode*> items;
    items.reserve(static_cast<size_t>(parent.GetChildCount()));
    for (long i = 0; i < parent.GetChildCount(); ++i)
        items.push_back(parent.GetChild(i));
    return items;
}

// Sets the position relative to the parent's origin and nothing else. Call it after the child's
// Layout, which begins by resetting the same record.
void EqLayoutEngine::Place(CNode& node, double x, double y)
{
    EqNodeLayout& l = node.Layout();
    l.x = x;
    l.y = y;
}

const EqBox& EqLayoutEngine::BoxOf(const CNode& node)
{
    // Static, so the returned reference stays valid for a node that has no layout record.
    static const EqBox empty;
    return node.GetLayout() ? node.GetLayout()->box : empty;
}

// Works out the style a node starts with. The order counts: scriptlevel rescales the size first,
// and mathsize then changes or replaces the result. Root and line nodes, and nodes without
// attributes, pass the style on unchanged.
EqStyle EqLayoutEngine::Inherit(const CNode& node, const EqStyle& style) const
{
    const EqAttributeList* attrs = nullptr;
    if (node.GetKind() == EqNodeKind::Element)
        attrs = &static_cast<const CElementNode&>(node).Attributes();
    else if (node.GetKind() == EqNodeKind::Token)
        attrs = &static_cast<const CTokenNode&>(node).Attributes();
    if (!attrs || attrs->Empty())
        return style;
    EqStyle s = style;
    if (const wchar_t* v = attrs->Get(L"displaystyle"))
        s.display = Flag(v, s.display);
    if (const wchar_t* v = attrs->Get(L"scriptlevel")) {
        wchar_t* end = nullptr;
        const long n = std::wcstol(v, &end, 10);
        // The whole text must be a number, so "1x" is ignored. A sign makes it relative: at level
        // 1, "+1" leads to level 2, while "1" stays at level 1.
        if (end != v && *end == 0) {
            const bool relative = v[0] == L'+' || v[0] == L'-';
            const int level = static_cast<int>(std::clamp<long>(relative ? s.scriptLevel + n : n, -8, 8));
            const bool display = s.display;
            s = WithLevel(s, level);
            s.display = display;
        }
    }
    if (const wchar_t* v = attrs->Get(L"mathsize")) {
        // "small" and "big" scale the size after any scriptlevel change. A length or percentage is
        // taken of the incoming size and replaces it, so "50%" is half of what the parent passed
        // down.
        if (Equals(v, L"small"))
            s.size *= 0.71;
        else if (Equals(v, L"big"))
            s.size *= 1.41;
        else if (!Equals(v, L"normal"))
            s.size = Length(v, style, style.size, style.size);
        // With a regular size of 16 the result stays between 1 and 320, which also turns zero and
        // negative sizes into 1.
        s.size = std::clamp(s.size, 1.0, m_size * 20.0);
    }
    if (const wchar_t* v = attrs->Get(L"mathcolor")) {
        COLORREF c;
        // A colour that cannot be parsed leaves the inherited one in force.
        if (eqlayout::ParseColor(v, c))
            s.color = c;
    }
    // Only elements hand a variant down; a token's own mathvariant is not taken up here.
    if (node.GetKind() == EqNodeKind::Element)
        if (const wchar_t* v = attrs->Get(L"mathvariant"))
            s.variant = v;
    return s;
}

// Lays out one node with its subtree and returns its box. The node's own position is not set here:
// the parent does that with Place once it knows the boxes of its children. form and stretch matter
// to operators and to the wrappers that pass them on.
EqBox EqLayoutEngine::Layout(CNode& node, const EqStyle& parentStyle, int form,
                             const EqStretchTarget* stretch)
{
    EqNodeLayout& own = node.Layout();
    // A node can be laid out more than once, for instance after an edit or at another size, so the
    // record is reset before new items are added.
    own.Reset();
    const EqStyle style = Inherit(node, parentStyle);
    EqBox box = Dispatch(node, style, form, stretch);
    EqNodeLayout& after = node.Layout();
    after.box = box;
    const wchar_t* bg = nullptr;
    if (node.GetKind() == EqNodeKind::Element) {
        const auto& e = static_cast<CElementNode&>(node);
        bg = e.Attributes().Empty() ? nullptr : e.GetAttribute(L"mathbackground");
    } else if (node.GetKind() == EqNodeKind::Token) {
        const auto& t = static_cast<CTokenNode&>(node);
        bg = t.Attributes().Empty() ? nullptr : t.GetAttribute(L"mathbackground");
    }
    COLORREF c;
    if (bg && eqlayout::ParseColor(bg, c)) {
        EqPaintItem item;
        item.kind = EqPaintItem::Background;
        item.x = 0;
        // The origin is on the baseline, so the rectangle starts one ascent above it and covers
        // the full box.
        item.y = -box.ascent;
        item.w = box.width;
        item.h = box.ascent + box.descent;
        item.color = c;
        // Put in front so that it lies under a background the element's own layout added, such as
        // the one of the error box.
        after.items.insert(after.items.begin(), item);
    }
    return box;
}

// Chooses the layout routine by node kind and, for elements, by tag family. The style passed in
// already includes the node's own attributes, so the routines must not apply Inherit to the same
// node again.
EqBox EqLayoutEngine::Dispatch(CNode& node, const EqStyle& style, int form, const EqStretchTarget* stretch)
{
    EqNodeLayout& own = node.Layout();
    switch (node.GetKind()) {
    case EqNodeKind::Token: {
        auto& t = static_cast<CTokenNode&>(node);
        if (t.Is(L"mo"))
            return eqlayout::LayoutOperator(t, *this, style, form, stretch);
        if (t.Is(L"annotation")) {
            // The hidden mark stops both the painter and the ink walk at this node, and the empty
            // box takes no room in the row.
            own.hidden = true;
            return EqBox();
        }
        return eqlayout::LayoutToken(t, *this, style);
    }
    case EqNodeKind::Root:
    case EqNodeKind::Line:
        return LayoutRow(static_cast<CParentNode&>(node), own, style);
    case EqNodeKind::Element:
        break;
    }
    auto& e = static_cast<CElementNode&>(node);
    const eqmml::EqTagInfo& info = eqmml::TagInfo(e.GetTag());
    // Checked ahead of the family switch because routines such as LayoutFraction use their
    // children by index without testing. An element carrying a token's name also ends up in the
    // error box, where its children remain visible.
    if (info.family == eqmml::EqFamily::Unknown || info.family == eqmml::EqFamily::Token ||
        !eqmml::ArityFits(info, e.GetChildCount()))
        return eqlayout::LayoutError(e, *this, style);
    using F = eqmml::EqFamily;
    switch (info.family) {
    case F::Row:
        // Form and stretch target go on only to the row and semantics families, and to mo above;
        // the other families lay out without them.
        return eqlayout::LayoutStyle(e, *this, style, form, stretch);
    case F::Phantom:
        return eqlayout::LayoutPhantom(e, *this, style);
    case F::Error:
        return eqlayout::LayoutError(e, *this, style);
    case F::Fraction:
        return eqlayout::LayoutFraction(e, *this, style);
    case F::Radical:
        return eqlayout::LayoutRadical(e, *this, style);
    case F::Scripts:
        return eqlayout::LayoutScripts(e, *this, style);
    case F::UnderOver:
        return eqlayout::LayoutUnderOver(e, *this, style);
    case F::Multiscripts:
        return eqlayout::LayoutMultiscripts(e, *this, style);
    case F::Fenced:
        return eqlayout::LayoutFenced(e, *this, style);
    case F::Enclose:
        return eqlayout::LayoutEnclose(e, *this, style);
    case F::Table:
        return eqlayout::LayoutTable(e, *this, style);
    case F::Padded:
        return eqlayout::LayoutPadded(e, *this, style);
    case F::Space:
        return eqlayout::LayoutSpace(e, *this, style);
    case F::Picture:
        return eqlayout::LayoutPicture(e, *this, style);
    case F::Semantics:
        return eqlayout::LayoutSemantics(e, *this, style, form, stretch);
    default:
        break;
    }
    // none, mprescripts, annotation-xml: nothing to show.
    if (e.Is(L"annotation-xml"))
        own.hidden = true;
    // No child was laid out on this path. For annotation-xml the hidden mark also keeps painting
    // and ink measuring from going down into its children.
    return EqBox();
}
