// mtable: rows of cells in columns as wide as their widest cell, rows aligned on their base lines,
// the whole centred on the math axis; column and row alignment, spacing and lines from the
// attributes of the table, its rows and cells.

#include "layout/LayoutEngine.h"

#include <eqlib/CElementNode.h>

#include <algorithm>
#include <sstream>

namespace eqlayout {

namespace {

// Cuts an attribute value at white space. A missing attribute (null) and a blank one both give an
// empty list, which Pick then answers with its fallback, so callers need no check of their own.
std::vector<std::wstring> Words(const wchar_t* text)
{
    std::vector<std::wstring> out;
    if (!text)
        return out;
    std::wistringstream in(text);
    std::wstring w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// The i-th word of a list, the last one repeated; fallback for an empty list.
std::wstring Pick(const std::vector<std::wstring>& list, size_t i, const wchar_t* fallback)
{
    // This test has to come first: on an empty list size() - 1 would wrap around to a huge index.
    if (list.empty())
        return fallback;
    return list[std::min(i, list.size() - 1)];
}

// Null stands for "not set here", and a node that is not an element gives it too, so the caller
// keeps the value from the level above.
const wchar_t* Attr(CNode* n, const wchar_t* name)
{
    return n && n->GetKind() == EqNodeKind::Element ? static_cast<CElementNode*>(n)->GetAttribute(name)
                                                    : nullptr;
}

} // namespace

// Works in two passes. The first lays out every visible cell to learn column widths and row
// heights; the second places the cells and adds the lines. They cannot be merged, since a cell's
// place depends on the widths and heights of all the others.
EqBox LayoutTable(CElementNode& e, EqLayoutEngine& engine, const EqStyle& parent)
{
    EqNodeLayout& own = e.Layout();
    EqStyle style = parent;
    // Cells are set in text style even when the table itself stands in a display formula.
    style.display = false;
    const double em = style.size;

    struct Row
    {
        // The row element, or the cell itself when the table's child is not a row; y is the base
        // line measured down from the table's top.
        CNode* node;
        std::vector<CNode*> cells;
        double ascent = 0, descent = 0, y = 0;
    };
    std::vector<Row> rows;
    for (long i = 0; i < e.GetChildCount(); ++i) {
        CNode* r = e.GetChild(i);
        Row row{r, {}};
        const bool isRow =
            r->GetKind() == EqNodeKind::Element &&
            (static_cast<CElementNode*>(r)->Is(L"mtr") || static_cast<CElementNode*>(r)->Is(L"mlabeledtr"));
        if (isRow) {
            auto* re = static_cast<CElementNode*>(r);
            // The label of a labelled row is kept but not shown.
            const long first = re->Is(L"mlabeledtr") ? 1 : 0;
            for (long k = 0; k < re->GetChildCount(); ++k) {
                CNode* cell = re->GetChild(k);
                if (k < first) {
                    // The label never reaches engine.Layout below, so its layout is cleared here.
                    cell->Layout().Reset();
                    cell->Layout().hidden = true;
                    continue;
                }
                row.cells.push_back(cell);
            }
            // Only the cells go through the engine, so the row element's own layout is cleared
            // here.
            re->Layout().Reset();
        } else {
            // Any other child counts as a row of one cell, with node and cell the same.
            row.cells.push_back(r);
        }
        rows.push_back(std::move(row));
    }
    // The longest row sets the column count; shorter rows leave their last columns empty.
    size_t cols = 0;
    for (const Row& r : rows)
        cols = std::max(cols, r.cells.size());

    const auto colAlign = Words(e.GetAttribute(L"columnalign"));
    const auto rowAlign = Words(e.GetAttribute(L"rowalign"));
    const auto colSpacing = Words(e.GetAttribute(L"columnspacing"));
    const auto rowSpacing = Words(e.GetAttribute(L"rowspacing"));
    const auto colLines = Words(e.GetAttribute(L"columnlines"));
    const auto rowLines = Words(e.GetAttribute(L"rowlines"));
    const std::wstring frame = Pick(Words(e.GetAttribute(L"frame")), 0, L"none");
    const auto frameSpacing = Words(e.GetAttribute(L"framespacing"));

    // Struts give every row at least the height of a line of text.
    const double strutA = 0.7 * em, strutD = 0.3 * em;
    std::vector<double> colW(cols, 0.0);
    for (Row& r : rows) {
        r.ascent = strutA;
        r.descent = strutD;
        for (size_t k = 0; k < r.cells.size(); ++k) {
            // The box is also read back through BoxOf in the placing pass, so this call must come
            // before it.
            const EqBox b = engine.Layout(*r.cells[k], style);
            colW[k] = std::max(colW[k], b.width);
            // Ascent and descent grow separately, because cells share a base line: cells of 8
            // above and 2 below, and of 5 above and 6 below, make a row of 8 + 6 = 14, higher than
            // either.
            r.ascent = std::max(r.ascent, b.ascent);
            r.descent = std::max(r.descent, b.descent);
        }
    }
    const bool framed = frame == L"solid" || frame == L"dashed";
    // The first word is the space at the sides, the second that above and below; a single word
    // serves both, as Pick repeats it.
    const double fx =
        framed ? engine.Length(Pick(frameSpacing, 0, L"0.4em").c_str(), style, 0.4 * em, em) : 0;
    const double fy =
        framed ? engine.Length(Pick(frameSpacing, 1, L"0.5ex").c_str(), style, 0.225 * em, em) : 0;
    std::vector<double> colX(cols, 0.0);
    double x = fx;
    for (size_t k = 0; k < cols; ++k) {
        // The gap left of column k is entry k - 1. Without a frame, widths 20 and 30 with a gap of
        // 8 give columns at 0 and 28 and a table width of 58.
        if (k > 0)
            x += engine.Length(Pick(colSpacing, k - 1, L"0.8em").c_str(), style, 0.8 * em, em);
        colX[k] = x;
        x += colW[k];
    }
    const double width = x + fx;
    double y = fy;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Likewise downwards: two rows of 7 above and 3 below with a gap of 4.5 get base lines at
        // 7 and 21.5 and a height of 24.5.
        if (i > 0)
            y += engine.Length(Pick(rowSpacing, i - 1, L"1.0ex").c_str(), style, 0.45 * em, em);
        rows[i].y = y + rows[i].ascent; // base line from the top
        y += rows[i].ascent + rows[i].descent;
    }
    const double height = y + fy;
    const double axis = engine.Axis(style);
    // y runs downwards, so the top is negative. Height 24.5 and axis 2.5 give -14.75, which puts
    // the middle of the table at -2.5, on the axis.
    const double top = -(height / 2 + axis); // table top relative to the base line

    for (size_t i = 0; i < rows.size(); ++i) {
        Row& r = rows[i];
        const wchar_t* ra = Attr(r.node, L"rowalign");
        for (size_t k = 0; k < r.cells.size(); ++k) {
            CNode* cell = r.cells[k];
            const EqBox& b = EqLayoutEngine::BoxOf(*cell);
            // The nearest setting wins: the cell's own, then the row's list by column, then the
            // table's list by column.
            std::wstring ca = Pick(colAlign, k, L"center");
            if (const wchar_t* rowCa = Attr(r.node, L"columnalign"))
                ca = Pick(Words(rowCa), k, L"center");
            if (const wchar_t* cellCa = Attr(cell, L"columnalign"))
                ca = cellCa;
            // Same order of precedence, but the table's list is read by row, and the row gives one
            // value for all its cells.
            std::wstring va = Pick(rowAlign, i, L"baseline");
            if (ra)
                va = ra;
            if (const wchar_t* cellRa = Attr(cell, L"rowalign"))
                va = cellRa;
            // Centred unless told left or right, so an unknown value centres too.
            double cxp = colX[k] + (colW[k] - b.width) / 2;
            if (ca == L"left")
                cxp = colX[k];
            else if (ca == L"right")
                cxp = colX[k] + colW[k] - b.width;
            const double rowTop = top + r.y - r.ascent, rowBottom = top + r.y + r.descent;
            double cy = top + r.y;
            // Each case solves for the cell's base line. For center, a row from -10 to 10 and a
            // cell of 8 above and 2 below give 0 + 3 = 3, so the cell spans -5 to 5. Other values
            // keep the row's base line.
            if (va == L"top")
                cy = rowTop + b.ascent;
            else if (va == L"bottom")
                cy = rowBottom - b.descent;
            else if (va == L"center" || va == L"axis")
                cy = (rowTop + rowBottom) / 2 + (b.ascent - b.descent) / 2;
            if (r.node != cell) {
                // Cells sit in their row element, which sits at the table's origin.
                EqLayoutEngine::Place(*r.node, 0, 0);
            }
            EqLayoutEngine::Place(*cell, cxp, cy);
        }
    }

    const double t = engine.RuleThickness(style);
    // Takes the left and top edge, so callers subtract half the thickness to centre a line.
    auto rule = [&](double rx, double ry, double rw, double rh) {
        EqPaintItem it;
        it.kind = EqPaintItem::Rule;
        it.x = rx;
        it.y = ry;
        it.w = rw;
        it.h = rh;
        it.color = style.color;
        own.items.push_back(it);
    };
    // Lines stand in the middle of the gap: a column ending at 20 and the next starting at 28 put
    // the line's centre at 24. They run the table's full height, frame spacing included.
    for (size_t k = 1; k < cols; ++k) {
        const std::wstring kind = Pick(colLines, k - 1, L"none");
        if (kind == L"solid" || kind == L"dashed")
            rule((colX[k - 1] + colW[k - 1] + colX[k]) / 2 - t / 2, top, t, height);
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::wstring kind = Pick(rowLines, i - 1, L"none");
        if (kind == L"solid" || kind == L"dashed") {
            // Halfway between the bottom of the upper row and the top of the lower one.
            const double between =
                (top + rows[i - 1].y + rows[i - 1].descent + top + rows[i].y - rows[i].ascent) / 2;
            rule(0, between - t / 2, width, t);
        }
    }
    // Inset by half the thickness, so a stroke centred on this rectangle stays within the table's
    // box.
    if (framed) {
        EqPaintItem it;
        it.kind = EqPaintItem::Frame;
        it.x = t / 2;
        it.y = top + t / 2;
        it.w = width - t;
        it.h = height - t;
        it.thickness = t;
        it.color = style.color;
        own.items.push_back(it);
    }
    // Ascent and descent add up to the height, as both are measured from the same top.
    EqBox box;
    box.width = width;
    box.ascent = -top;
    box.descent = height + top;
    return box;
}

} // namespace eqlayout
