// mpadded: the content in a box of changed width, height and depth, moved by lspace and voffset.
// Values may be lengths, percentages or multiples of the content's own sizes ("2width", "+50%height"),
// and a leading sign changes the content's size by that much.

#include "layout/LayoutEngine.h"

#include <eqlib/CElementNode.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace eqlayout {

namespace {

struct Dims
{
    double width, height, depth;
};

double Value(const wchar_t* text, double current, const Dims& content, double fallbackBase,
             EqLayoutEngine& engine, const EqStyle& style)
{
    if (!text)
        return current;
    std::wstring s;
    for (const wchar_t* p = text; *p; ++p)
        if (!std::iswspace(*p))
            s.push_back(*p);
    if (s.empty())
        return current;
    int sign = 0;
    if (s[0] == L'+' || s[0] == L'-') {
        sign = s[0] == L'+' ? 1 : -1;
        s.erase(0, 1);
    }
    double v;
    // Pseudo-units: a number followed by width, height or depth (or % of one of them).
    auto pseudo = [&](const wchar_t* unit, double base) {
        const size_t n = std::wcslen(unit);
        if (s.size() <= n || s.compare(s.size() - n, n, unit) != 0)
            return false;
        std::wstring number = s.substr(0, s.size() - n);
        bool percent = !number.empty() && number.back() == L'%';
        if (percent)
            number.pop_back();
        wchar_t* end = nullptr;
        const double k = number.empty() ? 1.0 : std::wcstod(number.c_str(), &end);
        if (!number.empty() && *end)
            return false;
        v = (percent ? k / 100 : k) * base;
        return true;
    };
    if (!pseudo(L"width", content.width) && !pseudo(L"height", content.height) &&
        !pseudo(L"depth", content.depth))
        v = engine.Length(s.c_str(), style, 0.0, fallbackBase);
    if (!std::isfinite(v))
        v = 0;
    v = std::clamp(v, -1000.0 * style.size, 1000.0 * style.size);
    if (sign != 0)
        return current + sign * v;
    return v;
}

} // namespace

EqBox LayoutPadded(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style)
{
    EqNodeLayout& own = e.Layout();
    const std::vector<CNode*> row = engine.ChildrenOf(e);
    const EqBox c = engine.LayoutRow(row, own, style);
    const Dims d{c.width, c.ascent, c.descent};
    const double width = std::max(0.0, Value(e.GetAttribute(L"width"), c.width, d, c.width, engine, style));
    const double height =
        std::max(0.0, Value(e.GetAttribute(L"height"), c.ascent, d, c.ascent, engine, style));
    const double depth =
        std::max(0.0, Value(e.GetAttribute(L"depth"), c.descent, d, c.descent, engine, style));
    const double lspace = Value(e.GetAttribute(L"lspace"), 0.0, d, c.width, engine, style);
    const double voffset = Value(e.GetAttribute(L"voffset"), 0.0, d, c.ascent, engine, style);
    for (CNode* n : row)
        EqLayoutEngine::Place(*n, lspace + n->GetLayout()->x, -voffset);
    EqBox box;
    box.width = width;
    box.ascent = height;
    box.descent = depth;
    return box;
}

} // namespace eqlayout
