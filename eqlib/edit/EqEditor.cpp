/*
 * Edits a formula tree at a caret and reports where the caret stands. A place is a path of steps
 * (first the line, then an item and one of its child rows per level), a gap number in the row
 * reached, and a character offset above 0 inside a token. Caret and anchor both have this form,
 * and a selection is the run of items between them in their deepest common row. Editing methods
 * change nodes through Row objects, then set both places anew. Places hold indices, not pointers,
 * so Refit must run after the tree changed elsewhere. Change::None can also mean that only the
 * caret moved.
 */
#include "EqEditor.h"

#include <eqlib/EQUARION__GlobalsStorage.h>
#include <eqlib/EqNodeLayout.h>
#include <eqlib/EqOperatorDictionary.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <sstream>

namespace eqedit {

namespace {

// The element is complete from the start: each slot holds a place holder, so an mfrac made with 2
// slots has both children before SetSlot fills either of them.
std::unique_ptr<CElementNode> MakeElement(const wchar_t* tag, int slots)
{
    auto e = std::make_unique<CElementNode>(tag);
    for (int i = 0; i < slots; ++i)
        e->AppendChild(MakePlaceHolder());
    return e;
}

// These are the tokens whose text the caret can enter character by character when moving or
// clicking, and that Backspace and Delete shorten by one character. Null gives false, so the
// result of AsToken can be passed in unchecked.
bool IsTextToken(const CTokenNode* t)
{
    return t && (t->Is(L"mn") || t->Is(L"mtext") || t->Is(L"ms"));
}

// MergeFunctionName depends on the lengths in this list: the longest name has six letters (arcsin)
// and the shortest two (ln, lg). A longer or shorter name needs its limits changed too. The
// comparison is case sensitive.
bool IsFunctionName(const std::wstring& s)
{
    static const wchar_t* const names[] = {
        L"sin",    L"cos",    L"tan",    L"cot", L"sec", L"csc", L"sinh", L"cosh", L"tanh", L"coth",
        L"arcsin", L"arccos", L"arctan", L"log", L"ln",  L"lg",  L"exp",  L"lim",  L"max",  L"min",
        L"det",    L"gcd",    L"lcm",    L"deg", L"dim", L"ker", L"sup",  L"inf",  L"arg"};
    for (const wchar_t* n : names)
        if (s == n)
            return true;
    return false;
}

// True for a single letter and for a whole name such as sin, as long as the mi has no attributes.
// Callers rebuild such tokens from their text alone, so attributes would be lost. The test c < 128
// comes first and keeps iswalpha to ASCII letters.
bool IsPlainLetterMi(const CNode* n)
{
    const CTokenNode* t = AsToken(n);
    return t && t->Is(L"mi") && t->Attributes().Empty() && !t->GetText().empty() &&
           std::all_of(t->GetText().begin(), t->GetText().end(),
                       [](wchar_t c) { return c < 128 && std::iswalpha(c); });
}

// Where the caret stands inside a token, from the token's left edge: at the glyph shaped from that
// character, or in proportion when the layout has no such glyph.
double OffsetInToken(const CTokenNode* t, long sub, double width)
{
    // At least 1, so that the division at the end is defined for an empty or null token. In the
    // proportional case a width of 30 and three characters put offset 2 at 20.
    const double len = t ? std::max<double>(1.0, static_cast<double>(t->GetText().size())) : 1.0;
    if (t && t->GetLayout())
        for (const EqPaintItem& item : t->GetLayout()->items) {
            if (item.kind != EqPaintItem::Glyphs)
                continue;
            // A character that no glyph names as its cluster matches nothing here and falls
            // through to the proportional answer.
            for (const QdeGlyph& g : item.run.glyphs)
                if (static_cast<long>(g.cluster) == sub)
                    return item.x + g.x;
        }
    return width * static_cast<double>(sub) / len;
}

// Turns the regular size from points into units of 1/96 inch: 12 gives 16.
double DefaultSize()
{
    return getProjectGlobalsStorage()->getRegularSize() * 96.0 / 72.0;
}

// The first place holder of the nodes in reading order.
CNode* FirstPlaceHolder(std::vector<std::unique_ptr<CNode>>& items)
{
    // An explicit stack instead of recursion. Nodes are pushed from last to first, both here and
    // for children below, so that popping yields them in reading order and the first hit is the
    // right one.
    std::vector<CNode*> stack;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        CNode* n = stack.back();
        stack.pop_back();
        if (IsPlaceHolder(n))
            return n;
        if (n->GetKind() != EqNodeKind::Token) {
            auto* p = static_cast<CParentNode*>(n);
            for (long i = p->GetChildCount() - 1; i >= 0; --i)
                stack.push_back(p->GetChild(i));
        }
    }
    return nullptr;
}

// The table row and column of cell j (cells counted as ChildRow counts them).
void TableCellAt(const CElementNode* table, long j, long& row, long& column)
{
    // Both stay 0 when j is past the last cell. Children that are not rows, and row children that
    // are not mtd, are not counted. With rows of 2 and 3 cells, j = 3 gives row 1, column 1.
    row = column = 0;
    long k = 0, r = 0;
    for (long i = 0; i < table->GetChildCount(); ++i) {
        const CElementNode* tr = AsElement(table->GetChild(i));
        if (!tr || !(tr->Is(L"mtr") || tr->Is(L"mlabeledtr")))
            continue;
        long c = 0;
        for (long m = 0; m < tr->GetChildCount(); ++m)
            if (const CElementNode* td = AsElement(tr->GetChild(m)); td && td->Is(L"mtd")) {
                if (k++ == j) {
                    row = r;
                    column = c;
                    return;
                }
                ++c;
            }
        ++r;
    }
}

// Which child row a vertical move goes to from row j of the item; -1 when none.
long VerticalTarget(CNode* item, long j, bool up)
{
    // Works on child row numbers only and moves nothing. MoveCaret calls it for each level from
    // the inside out, so -1 means that the next structure outward is asked.
    const CElementNode* e = AsElement(item);
    if (!e)
        return -1;
    struct Rule
    {
        const wchar_t* tag;
        long from;
        bool up;
        long to;
    };
    // In the three-part elements child 1 is the lower script and child 2 the upper one. The
    // scripts of msubsup lead to each other, while those of munderover lead back to the base,
    // which lies between them. For mroot, child 1 is the index, reached by moving up from the
    // radicand.
    static const Rule rules[] = {
        {L"mfrac", 0, false, 1},     {L"mfrac", 1, true, 0},       {L"msup", 0, true, 1},
        {L"msup", 1, false, 0},      {L"msub", 0, false, 1},       {L"msub", 1, true, 0},
        {L"msubsup", 0, true, 2},    {L"msubsup", 0, false, 1},    {L"msubsup", 1, true, 2},
        {L"msubsup", 2, false, 1},   {L"mroot", 0, true, 1},       {L"mroot", 1, false, 0},
        {L"munder", 0, false, 1},    {L"munder", 1, true, 0},      {L"mover", 0, true, 1},
        {L"mover", 1, false, 0},     {L"munderover", 0, true, 2},  {L"munderover", 0, false, 1},
        {L"munderover", 1, true, 0}, {L"munderover", 2, false, 0},
    };
    if (FixedArity(item)) {
        for (const Rule& r : rules)
            if (e->Is(r.tag) && r.from == j && r.up == up)
                return r.to;
        return -1;
    }
    if (e->Is(L"mtable")) {
        // Cells by table row and column, in the order ChildRow counts them.
        std::vector<std::pair<long, long>> cells;
        long r = 0;
        for (long i = 0; i < e->GetChildCount(); ++i) {
            const CElementNode* tr = AsElement(e->GetChild(i));
            if (!tr || !(tr->Is(L"mtr") || tr->Is(L"mlabeledtr")))
                continue;
            long c = 0;
            for (long k = 0; k < tr->GetChildCount(); ++k)
                if (const CElementNode* td = AsElement(tr->GetChild(k)); td && td->Is(L"mtd"))
                    cells.push_back({r, c++});
            ++r;
        }
        if (j < 0 || j >= static_cast<long>(cells.size()))
            return -1;
        // In the first row going up this is -1, and in the last row going down it is one past the
        // end. No cell has such a row number, so best stays -1 and the search goes on outside the
        // table.
        const long wantRow = cells[static_cast<size_t>(j)].first + (up ? -1 : 1);
        long best = -1;
        // The first cell of the wanted row is taken, then replaced by later ones whose column is
        // not beyond the present one. From column 2 into a row of two cells the result is column
        // 1, so short rows still give a target.
        for (long k = 0; k < static_cast<long>(cells.size()); ++k)
            if (cells[static_cast<size_t>(k)].first == wantRow &&
                (best < 0 || cells[static_cast<size_t>(k)].second <= cells[static_cast<size_t>(j)].second))
                best = k;
        return best;
    }
    return -1;
}

// Wording for Describe: the element's name and one name per child, in child order, so that a child
// row number indexes slots directly.
struct SlotNames
{
    const wchar_t* tag;
    const wchar_t* name;
    const wchar_t* slots[3];
};

// Two-part elements leave the third slot null. A tag with another number of children must not be
// added without widening slots, since Describe indexes it without a check.
const SlotNames kSlotNames[] = {
    {L"mfrac", L"Fraction", {L"numerator", L"denominator", nullptr}},
    {L"msup", L"Superscript", {L"base", L"exponent", nullptr}},
    {L"msub", L"Subscript", {L"base", L"index", nullptr}},
    {L"msubsup", L"Sub- and superscript", {L"base", L"subscript", L"superscript"}},
    {L"mroot", L"Root", {L"radicand", L"index", nullptr}},
    {L"munder", L"Limit below", {L"base", L"script below", nullptr}},
    {L"mover", L"Accent above", {L"base", L"script above", nullptr}},
    {L"munderover", L"Limits", {L"base", L"script below", L"script above"}},
};

} // namespace

// ---- Caret and selection ----------------------------------------------------------------------------------

void EqEditor::SetRoot(CRootNode* root)
{
    // Old places would index into the former tree, so both are cleared before the caret goes to
    // the end of the new one. The pointer is kept as it is, so the tree must outlive its use here.
    // Null is allowed and leaves empty places.
    m_root = root;
    m_caret = m_anchor = Place();
    if (m_root)
        CaretToEnd();
}

// Fits the wanted place to the tree before storing it; without a root it is stored as given. With
// extend the anchor stays behind, and the stretch between the two becomes the selection.
void EqEditor::SetCaret(const Place& place, bool extend)
{
    m_caret = m_root ? Fit(*m_root, place) : place;
    if (!extend)
        m_anchor = m_caret;
}

// Called at the start of key handling, because the tree may have been changed by undo, loading or
// other code while the places kept their old indices. A root without children is reset first,
// since a place starts with a line index.
void EqEditor::Refit()
{
    if (!m_root)
        return;
    if (m_root->GetChildCount() == 0)
        m_root->ClearAll();
    m_caret = Fit(*m_root, m_caret);
    m_anchor = Fit(*m_root, m_anchor);
}

// The path to the last line is set first and the gap second, because RowOf needs the path to find
// the row whose end is asked for.
void EqEditor::CaretToEnd()
{
    if (!m_root)
        return;
    Place p;
    p.steps = {{m_root->GetChildCount() - 1, 0}};
    p.pos = RowOf(*m_root, p).End();
    Collapse(Fit(*m_root, p));
}

// With several lines the two places differ in their first step, so Selection reports whole lines;
// with one line it reports that line's items. A single empty line gives equal places and thus no
// selection.
void EqEditor::SelectAll()
{
    if (!m_root)
        return;
    Place a;
    a.steps = {{0, 0}};
    a.pos = 0;
    Place c;
    c.steps = {{m_root->GetChildCount() - 1, 0}};
    c.pos = RowOf(*m_root, c).End();
    m_anchor = Fit(*m_root, a);
    m_caret = Fit(*m_root, c);
}

// Reduces anchor and caret to a half-open range [first, last) of items in their deepest common
// row. It returns false, with the outputs not to be used, when the places are equal or the range
// is empty. The order of anchor and caret does not matter.
bool EqEditor::Selection(Row& row, long& first, long& last) const
{
    if (!m_root || m_anchor == m_caret)
        return false;
    size_t i = 0;
    while (i < m_anchor.steps.size() && i < m_caret.steps.size() && m_anchor.steps[i] == m_caret.steps[i])
        ++i;
    Place prefix;
    prefix.steps.assign(m_caret.steps.begin(), m_caret.steps.begin() + static_cast<long>(i));
    // No common step means that the places lie in different lines. The row is then the root's own,
    // and the range counts lines instead of items.
    row = i == 0 ? Row(m_root, -1) : RowOf(*m_root, prefix);
    if (!row.IsValid())
        return false;
    // A place that ends in the common row contributes its gap, widened to the whole token if it
    // lies inside one. A deeper place contributes the whole item it is in. With the anchor at gap
    // 1 and the caret inside item 3, the ranges 1..1 and 3..4 give the selection 1..4.
    auto range = [&](const Place& p, long& lo, long& hi) {
        if (p.steps.size() == i) {
            lo = p.pos;
            hi = p.sub > 0 ? p.pos + 1 : p.pos;
        } else {
            lo = p.steps[i].first;
            hi = lo + 1;
        }
    };
    long a0, a1, c0, c1;
    range(m_anchor, a0, a1);
    range(m_caret, c0, c1);
    first = std::max(0L, std::min(a0, c0));
    last = std::min(row.Count(), std::max(a1, c1));
    return first < last;
}

bool EqEditor::HasSelection() const
{
    Row r;
    long a, b;
    return Selection(r, a, b);
}

// Cuts the selection out and hands its nodes to the caller; "at" receives the gap where they
// stood, and the caret collapses there. Without a selection the list is empty and "at" is the
// caret, so callers can insert at "at" in both cases.
std::vector<std::unique_ptr<CNode>> EqEditor::TakeSelection(Place& at)
{
    std::vector<std::unique_ptr<CNode>> items;
    Row r;
    long first, last;
    if (!Selection(r, first, last)) {
        at = m_caret;
        return items;
    }
    if (r.IsRootRow()) {
        // Whole lines: their items come out, one empty line takes their place.
        for (long i = first; i < last; ++i) {
            std::unique_ptr<CNode> line = m_root->RemoveChild(first);
            auto* p = static_cast<CParentNode*>(line.get());
            while (p->GetChildCount() > 0)
                items.push_back(p->RemoveChild(0));
        }
        m_root->InsertChild(first, std::make_unique<CLineNode>());
        at = Place();
        at.steps = {{first, 0}};
        at.pos = 0;
    } else {
        // Selection returns only the row, so the common path is worked out again to build a place
        // from it.
        size_t i = 0;
        while (i < m_anchor.steps.size() && i < m_caret.steps.size() && m_anchor.steps[i] == m_caret.steps[i])
            ++i;
        at = Place();
        at.steps.assign(m_caret.steps.begin(), m_caret.steps.begin() + static_cast<long>(i));
        items = r.RemoveRange(first, last);
        at.pos = first;
    }
    Collapse(at);
    return items;
}

// Takes over the nodes and moves "at" past them, so repeated calls insert one run after another.
// The caret is not touched; the caller sets it.
void EqEditor::InsertItems(std::vector<std::unique_ptr<CNode>> items, Place& at)
{
    Row r = RowOf(*m_root, at);
    // Counted before the move, after which the vector no longer tells how many items went in.
    const long n = static_cast<long>(items.size());
    r.InsertMany(at.pos, std::move(items));
    at.pos += n;
}

// The place is fitted after the removal, since the row has changed under it. Without a selection
// nothing happens, so the typing methods call this unconditionally.
Change EqEditor::DeleteSelection()
{
    if (!HasSelection())
        return Change::None;
    Place at;
    TakeSelection(at);
    Collapse(Fit(*m_root, at));
    m_root->Invalidate();
    return Change::Structure;
}

// Makes a gap between items where the caret stood inside a token, as insertion works on gaps only.
// "abcd" with offset 1 becomes "a" and "bcd", with the caret between them. It returns false when
// there was nothing to split; an offset on an item that is no token is dropped.
bool EqEditor::SplitTokenAtCaret()
{
    if (m_caret.sub <= 0)
        return false;
    Row r = CaretRow();
    CTokenNode* t = AsToken(r.Item(m_caret.pos));
    if (!t) {
        m_caret.sub = -1;
        return false;
    }
    // A copy, not a reference: the left half is written back into the same token further down.
    const std::wstring text = t->GetText();
    const size_t at = static_cast<size_t>(m_caret.sub);
    auto right = std::make_unique<CTokenNode>(t->GetTag(), text.substr(at));
    // Both halves keep the same attributes, so the split does not change how the text looks.
    right->Attributes() = t->Attributes();
    t->SetText(text.substr(0, at));
    r.Insert(m_caret.pos + 1, std::move(right));
    m_caret.pos += 1;
    m_caret.sub = -1;
    m_anchor = m_caret;
    return true;
}

// Asks whether "extra" more levels fit below the caret's row. The making methods call it before
// they change anything, so a refusal leaves the tree as it was.
bool EqEditor::DepthAllows(int extra) const
{
    Row r = CaretRow();
    return r.IsValid() && DepthOf(r.BoxNode()) + 1 + extra <= kMaxEditDepth;
}

// As DepthAllows, but the items first to last - 1 go down with the change, so the tallest of them
// counts too. A row box at depth 3, extra 2 and a tallest item of height 4 need 3 + 1 + 2 + 4 = 10
// levels.
bool EqEditor::DepthAllowsMoving(const Row& row, long first, long last, int extra) const
{
    if (!row.IsValid())
        return false;
    int height = 0;
    for (long i = first; i < last; ++i)
        if (const CNode* n = row.Item(i))
            height = std::max(height, HeightOf(n));
    return DepthOf(row.BoxNode()) + 1 + extra + height <= kMaxEditDepth;
}

// Answers for the present selection and is true without one. It must be asked before
// TakeSelection, because once the items are cut out there is no way back in these methods.
bool EqEditor::SelectionMayMove(int extra) const
{
    Row r;
    long first, last;
    if (!Selection(r, first, last))
        return true;
    if (r.IsRootRow()) {
        // Whole lines: their items move, from the top.
        int height = 0;
        for (long i = first; i < last; ++i)
            height = std::max(height, HeightOf(r.Item(i)));
        return extra + height <= kMaxEditDepth;
    }
    return DepthAllowsMoving(r, first, last, extra);
}

// ---- Typing -----------------------------------------------------------------------------------------------

Change EqEditor::TypeText(const std::wstring& text)
{
    // The strongest change of all characters is reported: Structure beats Typing, and Typing beats
    // None. For "x^2" the steps are Typing, Structure, Typing, so the result is Structure.
    // Skipping \r makes a \r\n pair one line break.
    Change result = Change::None;
    for (wchar_t c : text) {
        Change ch = Change::None;
        if (c == L'\n')
            ch = NewLine();
        else if (c == L'\r' || c == L'\t')
            continue;
        else
            ch = TypeChar(c);
        if (ch == Change::Structure || (ch == Change::Typing && result == Change::None))
            result = ch;
    }
    return result;
}

Change EqEditor::TypeChar(wchar_t c)
{
    // Control characters and delete are refused here; a line break has to come through TypeText or
    // NewLine.
    if (!m_root || c < 0x20 || c == 0x7F)
        return Change::None;
    Refit(); // places stay within the tree whatever changed it
    Change result = Change::None;
    const long style = getProjectGlobalsStorage()->getCurrentUserStyle();
    const EqTextStyle* textStyle = getProjectGlobalsStorage()->getStyle(style);
    // The order of these tests matters. In a text style characters go into mtext, spaces included,
    // except the three that build structures. Otherwise brackets are taken before the general
    // punctuation test, which would make plain operators of them, and the dot counts as a digit so
    // that 3.5 is one number. What no test claims becomes an identifier.
    if (textStyle && textStyle->tokenTag == L"mtext" && c != L'/' && c != L'^' && c != L'_')
        result = InsertMtext(c);
    else if (c == L'/')
        result = MakeFraction();
    else if (c == L'^')
        result = MakeScript(true);
    else if (c == L'_')
        result = MakeScript(false);
    else if (c == L'(' || c == L'[' || c == L'{')
        result = OpenFence(c);
    else if (c == L')' || c == L']' || c == L'}')
        result = CloseFence(c);
    else if (c == L' ')
        return Change::None;
    else if (std::iswdigit(c) || (c == L'.'))
        result = InsertDigit(c);
    else if (std::iswalpha(c))
        result = InsertLetter(c);
    else if (c == L'-')
        result = InsertOperator(L"\u2212");
    else if (c == L'*')
        result = InsertOperator(L"\u22C5");
    else if (c == L'\'')
        result = InsertOperator(L"\u2032");
    else if (std::iswpunct(c) || getOperatorEntryByName(std::wstring(1, c).c_str(), -1))
        result = InsertOperator(std::wstring(1, c));
    else
        result = InsertLetter(c);
    if (result != Change::None)
        m_root->Invalidate();
    return result;
}

// Handles a caret inside a token. If "takes" accepts the token, the character goes in at the
// offset and the result is true: 5 typed at offset 1 of "12" gives "152". Otherwise the token is
// split and false tells the caller to insert at the gap; r is fetched again because the caret has
// moved.
bool EqEditor::TypeInsideToken(Row& r, wchar_t c, bool (*takes)(const CTokenNode&))
{
    if (m_caret.sub <= 0)
        return false;
    CTokenNode* t = AsToken(r.Item(m_caret.pos));
    if (t && takes(*t)) {
        std::wstring s = t->GetText();
        s.insert(static_cast<size_t>(m_caret.sub), 1, c);
        t->SetText(s);
        ++m_caret.sub;
        m_anchor = m_caret;
        return true;
    }
    SplitTokenAtCaret();
    r = CaretRow();
    return false;
}

// The styler runs before insertion and may alter the token, even its tag, so callers must look at
// the result instead of assuming the tag they asked for. The returned pointer is owned by the tree
// and is good only until the token is removed.
CTokenNode* EqEditor::InsertStyledToken(Row& r, const wchar_t* tag, const std::wstring& text)
{
    auto t = MakeToken(tag, text);
    if (m_tokenStyler)
        m_tokenStyler(*t);
    CTokenNode* inserted = t.get();
    r.Insert(m_caret.pos++, std::move(t));
    m_anchor = m_caret;
    return inserted;
}

// Consecutive characters gather in one mtext: the one the caret is in, else the one just before
// it. The gap number stays right when the previous token grows, as it counts items and not
// characters.
Change EqEditor::InsertMtext(wchar_t c)
{
    DeleteSelection();
    Row r = CaretRow();
    if (TypeInsideToken(r, c, [](const CTokenNode& t) { return t.Is(L"mtext"); }))
        return Change::Typing;
    if (m_caret.pos > r.Start())
        if (CTokenNode* prev = AsToken(r.Item(m_caret.pos - 1)); prev && prev->Is(L"mtext")) {
            prev->SetText(prev->GetText() + c);
            return Change::Typing;
        }
    InsertStyledToken(r, L"mtext", std::wstring(1, c));
    return Change::Typing;
}

// A digit typed inside mn or mtext joins that token; inside another token it splits it and starts
// or extends a number at the new gap.
Change EqEditor::InsertDigit(wchar_t c)
{
    DeleteSelection();
    Row r = CaretRow();
    if (TypeInsideToken(r, c, [](const CTokenNode& t) { return t.Is(L"mn") || t.Is(L"mtext"); }))
        return Change::Typing;
    // Digits join the number they touch.
    if (m_caret.pos > r.Start())
        if (CTokenNode* prev = AsToken(r.Item(m_caret.pos - 1)); prev && prev->Is(L"mn")) {
            prev->SetText(prev->GetText() + c);
            return Change::Typing;
        }
    if (m_caret.pos < r.End())
        if (CTokenNode* next = AsToken(r.Item(m_caret.pos)); next && next->Is(L"mn")) {
            // The caret stood before the number and must end up behind the new digit, which is now
            // inside the token: 5 typed before "12" gives "512" with offset 1.
            next->SetText(std::wstring(1, c) + next->GetText());
            m_caret.sub = 1;
            m_anchor = m_caret;
            return Change::Typing;
        }
    InsertStyledToken(r, L"mn", std::wstring(1, c));
    return Change::Typing;
}

// Each letter is its own mi, which is how a product such as ab is kept apart. Names are put
// together afterwards from these single letters.
Change EqEditor::InsertLetter(wchar_t c)
{
    DeleteSelection();
    Row r = CaretRow();
    if (TypeInsideToken(r, c, [](const CTokenNode& t) { return t.Is(L"mtext"); }))
        return Change::Typing;
    const CTokenNode* t = InsertStyledToken(r, L"mi", std::wstring(1, c));
    // Only a letter the styler left plain may join a name. After MergeFunctionName t must not be
    // used any more, as that call can remove the token.
    if (t->Attributes().Empty() && t->Is(L"mi"))
        MergeFunctionName();
    return Change::Typing;
}

// Looks back from the caret over single-letter mi tokens and turns a known name at their end into
// one mi, or "sqrt" into a root. Running after each letter, it catches a name at the moment its
// last letter is typed.
void EqEditor::MergeFunctionName()
{
    Row r = CaretRow();
    const long end = m_caret.pos;
    std::wstring run;
    long start = end;
    // Six letters are enough for the longest name. Styled letters, longer tokens and other items
    // end the run.
    while (start > r.Start() && run.size() < 6) {
        const CTokenNode* t = AsToken(r.Item(start - 1));
        if (!IsPlainLetterMi(t) || t->GetText().size() != 1)
            break;
        run.insert(0, t->GetText());
        --start;
    }
    if (run.empty())
        return;
    // A function name typed on: sin then h is sinh.
    if (start > r.Start()) {
        const CTokenNode* before = AsToken(r.Item(start - 1));
        if (IsPlainLetterMi(before) && before->GetText().size() > 1 &&
            IsFunctionName(before->GetText() + run)) {
            const std::wstring name = before->GetText() + run;
            // Removes the old name and the run, end - start + 1 items, at one index because the
            // rest moves down. With a, sin, h and end 3, start is 2: two items go at index 1, sinh
            // takes their place and the caret stands at gap 2.
            for (long i = start - 1; i < end; ++i)
                r.Remove(start - 1);
            r.Insert(start - 1, MakeToken(L"mi", name));
            m_caret.pos = start;
            m_anchor = m_caret;
            return;
        }
    }
    // The longest tail is tried first, so that the letters of arcsin give arcsin and not arc
    // followed by sin. For "xsin" the tail of four fails and the one of three fits, which leaves x
    // alone.
    for (long len = static_cast<long>(run.size()); len >= 2; --len) {
        const std::wstring tail = run.substr(run.size() - static_cast<size_t>(len));
        const bool sqrt = tail == L"sqrt";
        if (!sqrt && !IsFunctionName(tail))
            continue;
        const long from = end - len;
        for (long i = 0; i < len; ++i)
            r.Remove(from);
        // Too deep for a root: the letters stay one name.
        if (sqrt && DepthAllows(2)) {
            r.Insert(from, MakeElement(L"msqrt", 1));
            // The caret's steps still hold, since the row is the same; only its gap is stale after
            // the removals, so it is set to the root's index before going inside.
            Place p = m_caret;
            p.pos = from;
            Collapse(Inner(p, from, 0, 0));
            return;
        }
        r.Insert(from, MakeToken(L"mi", tail));
        m_caret.pos = from + 1;
        m_anchor = m_caret;
        return;
    }
}

Change EqEditor::InsertOperator(const std::wstring& text)
{
    DeleteSelection();
    SplitTokenAtCaret();
    Row r = CaretRow();
    if (m_caret.pos > r.Start())
        if (CTokenNode* prev = AsToken(r.Item(m_caret.pos - 1)); prev && prev->Is(L"mo")) {
            static const std::pair<const wchar_t*, const wchar_t*> pairs[] = {
                {L"<=", L"\u2264"},      {L">=", L"\u2265"}, {L"!=", L"\u2260"},
                {L"\u2212>", L"\u2192"}, {L"=>", L"\u21D2"},
            };
            const std::wstring both = prev->GetText() + text;
            for (const auto& [typed, made] : pairs)
                if (both == typed) {
                    prev->SetText(made);
                    return Change::Typing;
                }
        }
    InsertStyledToken(r, L"mo", text);
    return Change::Typing;
}

// The selection, or else what stands before the caret, becomes the numerator. The caret then goes
// to the part still to be filled: the denominator, or the numerator if there was nothing to take.
Change EqEditor::MakeFraction()
{
    if (!DepthAllows(2))
        return Change::None;
    auto frac = MakeElement(L"mfrac", 2);
    if (HasSelection()) {
        // Asked before TakeSelection, so a selection too deep to move stays in place and selected.
        if (!SelectionMayMove(2))
            return Change::None;
        Place at;
        auto items = TakeSelection(at);
        SetSlot(frac.get(), 0, std::move(items));
        // The row is looked up anew from "at", because TakeSelection may have replaced whole lines
        // by a fresh one.
        RowOf(*m_root, at).Insert(at.pos, std::move(frac));
        Collapse(Inner(at, at.pos, 1, 0));
        return Change::Structure;
    }
    SplitTokenAtCaret();
    Row r = CaretRow();
    // The numerator: what stands before the caret back to the last operator.
    long start = m_caret.pos;
    // In a + b c the walk stops behind the plus, at start = 2, and b c goes into the numerator. A
    // bracket group is a single mrow and not an mo, so (a+b)/ takes the whole group.
    while (start > r.Start() && !IsTokenTag(r.Item(start - 1), L"mo"))
        --start;
    if (!DepthAllowsMoving(r, start, m_caret.pos, 2))
        start = m_caret.pos; // too deep to take along: an empty fraction
    std::vector<std::unique_ptr<CNode>> items = r.RemoveRange(start, m_caret.pos);
    const bool numerator = !items.empty();
    SetSlot(frac.get(), 0, std::move(items));
    r.Insert(start, std::move(frac));
    Place p = m_caret;
    p.pos = start;
    Collapse(Inner(p, start, numerator ? 1 : 0, 0));
    return Change::Structure;
}

namespace {

// A base whose scripts are limits, set below and above it: lim, max, min, ... and the large
// operators with movable limits (sums, products, unions).
bool TakesLimits(const CNode* base)
{
    if (const CTokenNode* t = AsToken(base)) {
        if (t->Is(L"mi")) {
            static const wchar_t* const names[] = {L"lim", L"max", L"min", L"sup", L"inf", L"det", L"gcd"};
            for (const wchar_t* n : names)
                if (t->GetText() == n)
                    return true;
            return false;
        }
        if (t->Is(L"mo")) {
            // Looked up in prefix form, the form a large operator has before its operand. An
            // operator the dictionary does not know gives null and takes no limits.
            const EqOperatorEntry* op = getOperatorEntryByName(t->GetText().c_str(), EQ_FORM_PREFIX);
            return op && (op->flags & EQ_OP_MOVABLELIMITS);
        }
    }
    return false;
}

// The element's kind of script: 1 for one below (msub, munder), 2 for one above (msup, mover), 3 for
// both; and whether they are limits. 0 for any other element.
int ScriptKind(const CElementNode* e, bool& limits)
{
    // Set for each element, so it is false when the result is 0 as well as for msub, msup and
    // msubsup.
    limits = e->Is(L"munder") || e->Is(L"mover") || e->Is(L"munderover");
    if (e->Is(L"msub") || e->Is(L"munder"))
        return 1;
    if (e->Is(L"msup") || e->Is(L"mover"))
        return 2;
    if (e->Is(L"msubsup") || e->Is(L"munderover"))
        return 3;
    return 0;
}

} // namespace

// Tries in turn: the selection as base, the second script beside the one the caret is leaving, the
// item before the caret, and an empty base. An existing script is entered instead of being made
// twice, which reports None.
Change EqEditor::MakeScript(bool sup)
{
    if (!DepthAllows(2))
        return Change::None;
    auto tagFor = [sup](bool limits) {
        return sup ? (limits ? L"mover" : L"msup") : (limits ? L"munder" : L"msub");
    };
    if (HasSelection()) {
        if (!SelectionMayMove(2))
            return Change::None;
        Place at;
        auto items = TakeSelection(at);
        // Limits make sense for a single base such as lim; several selected items always get an
        // ordinary script.
        const bool limits = items.size() == 1 && TakesLimits(items[0].get());
        auto e = MakeElement(tagFor(limits), 2);
        SetSlot(e.get(), 0, std::move(items));
        RowOf(*m_root, at).Insert(at.pos, std::move(e));
        Collapse(Inner(at, at.pos, 1, 0));
        return Change::Structure;
    }
    SplitTokenAtCaret();
    Row r = CaretRow();
    const long pos = m_caret.pos;
    // Turns a one-script element into the two-script one, the existing script kept, the caret in the
    // new one.
    auto addScript = [&](CElementNode* e, bool limits, Row& in, long at, const Place& where) {
        // Read before e is taken apart and removed. In the three-part elements slot 1 is below and
        // slot 2 above, so the script of an msup moves from slot 1 to slot 2, while that of an
        // msub stays in slot 1.
        const bool hadBelow = e->Is(L"msub") || e->Is(L"munder");
        auto both = MakeElement(limits ? L"munderover" : L"msubsup", 3);
        SetSlot(both.get(), 0, TakeSlot(e, 0));
        SetSlot(both.get(), hadBelow ? 1 : 2, TakeSlot(e, 1));
        in.Remove(at);
        in.Insert(at, std::move(both));
        Collapse(Inner(where, at, sup ? 2 : 1, 0));
    };
    if (pos == r.End() && r.Slot() == 1 && m_caret.steps.size() >= 2) {
        // At the end of a subscript, ^ adds the superscript beside it (and _ the subscript beside a
        // superscript): x_1^2 is one element.
        auto* e = static_cast<CElementNode*>(r.Owner());
        bool limits = false;
        const int kind = ScriptKind(e, limits);
        // Only the missing kind is added. A ^ at the end of a superscript fails this test and goes
        // on below, where it raises the last item of that superscript: x^a^b nests b on a.
        if ((sup && kind == 1) || (!sup && kind == 2)) {
            const Place o = Outer(m_caret);
            Row pr = RowOf(*m_root, o);
            addScript(e, limits, pr, o.pos, o);
            return Change::Structure;
        }
    }
    if (pos > r.Start()) {
        CNode* prev = r.Item(pos - 1);
        CElementNode* e = AsElement(prev);
        Place here = m_caret;
        bool limits = false;
        const int kind = e && FixedArity(e) ? ScriptKind(e, limits) : 0;
        // Kind 3 has both scripts, so there either key finds its script present, at child 2 for
        // the upper and child 1 for the lower. Only the caret moves.
        if ((kind == 2 && sup) || (kind == 1 && !sup) || kind == 3) {
            // The script is there already: the caret goes into it.
            const long j = kind == 3 ? (sup ? 2 : 1) : 1;
            Collapse(Inner(here, pos - 1, j, ChildRow(prev, j).End()));
            return Change::None;
        }
        if (kind == 1 || kind == 2) {
            Place where = here;
            addScript(e, limits, r, pos - 1, where);
            return Change::Structure;
        }
        if (!DepthAllowsMoving(r, pos - 1, pos, 2))
            return Change::None;
        // TakesLimits must see the base before the next lines take it out of the row. Just the one
        // item before the caret becomes the base, so ab^2 raises b alone.
        auto script = MakeElement(tagFor(TakesLimits(prev)), 2);
        std::vector<std::unique_ptr<CNode>> base;
        base.push_back(r.Remove(pos - 1));
        SetSlot(script.get(), 0, std::move(base));
        r.Insert(pos - 1, std::move(script));
        Collapse(Inner(here, pos - 1, 1, 0));
        return Change::Structure;
    }
    // At the start of a row there is nothing to raise, so the base stays empty and the caret goes
    // there first.
    r.Insert(pos, MakeElement(tagFor(false), 2));
    Collapse(Inner(m_caret, pos, 0, 0));
    return Change::Structure;
}

// Inserts both brackets at once as one mrow, so a bracket pair is always balanced when made this
// way. A selection is put between them and the caret ends behind the group; otherwise it ends
// between the brackets.
Change EqEditor::OpenFence(wchar_t open)
{
    if (!DepthAllows(1))
        return Change::None;
    const wchar_t close = open == L'(' ? L')' : open == L'[' ? L']' : L'}';
    auto group = std::make_unique<CElementNode>(L"mrow");
    group->AppendChild(MakeToken(L"mo", std::wstring(1, open)));
    if (HasSelection()) {
        if (!SelectionMayMove(1))
            return Change::None;
        Place at;
        auto items = TakeSelection(at);
        for (auto& n : items)
            group->AppendChild(std::move(n));
        group->AppendChild(MakeToken(L"mo", std::wstring(1, close)));
        RowOf(*m_root, at).Insert(at.pos, std::move(group));
        at.pos += 1;
        Collapse(at);
        return Change::Structure;
    }
    SplitTokenAtCaret();
    group->AppendChild(MakeToken(L"mo", std::wstring(1, close)));
    Row r = CaretRow();
    const long pos = m_caret.pos;
    r.Insert(pos, std::move(group));
    // Gap 1, not 0: positions in the group's row count the opening bracket as item 0.
    Collapse(Inner(m_caret, pos, 0, 1));
    return Change::Structure;
}

// OpenFence has already set the closing bracket, so typing it at the end of the group must not add
// a second one. A different bracket, such as ] at the end of a ( group, does not match and goes in
// as an operator.
Change EqEditor::CloseFence(wchar_t close)
{
    Row r = CaretRow();
    if (!HasSelection() && m_caret.sub <= 0 && m_caret.steps.size() >= 2 && r.Slot() < 0 &&
        IsFenceGroup(r.Owner()) && m_caret.pos == r.End()) {
        const CTokenNode* last = AsToken(r.Owner()->GetLastChild());
        if (last && last->GetText() == std::wstring(1, close)) {
            // Typing the closing bracket steps over it.
            Place o = Outer(m_caret);
            o.pos += 1;
            Collapse(o);
            return Change::None;
        }
    }
    return InsertOperator(std::wstring(1, close));
}

// ---- Removal ----------------------------------------------------------------------------------------------

Change EqEditor::Backspace()
{
    // Removes in small steps: one character, one token, or the letters' last one of a name. Before
    // a structure it first moves the caret inside, and at the start of a row BackspaceAtStart
    // decides.
    if (!m_root)
        return Change::None;
    Refit(); // places stay within the tree whatever changed it
    if (HasSelection())
        return DeleteSelection();
    Row r = CaretRow();
    if (m_caret.sub > 0) {
        CTokenNode* t = AsToken(r.Item(m_caret.pos));
        std::wstring s = t->GetText();
        // The character before the offset goes: "abc" at offset 1 becomes "bc". The offset would
        // then be 0, which is written as -1, the form for a gap before the item.
        s.erase(static_cast<size_t>(m_caret.sub - 1), 1);
        t->SetText(s);
        if (--m_caret.sub == 0)
            m_caret.sub = -1;
        m_anchor = m_caret;
        m_root->Invalidate();
        return Change::Typing;
    }
    Change result = Change::None;
    if (m_caret.pos > r.Start()) {
        CNode* n = r.Item(m_caret.pos - 1);
        CTokenNode* t = AsToken(n);
        // A token of one character does not come here; it is removed whole further down, so no
        // empty token stays behind.
        if (t && t->GetText().size() > 1 && IsTextToken(t)) {
            std::wstring s = t->GetText();
            s.pop_back();
            t->SetText(s);
            result = Change::Typing;
        } else if (t && t->GetText().size() > 1 && IsPlainLetterMi(t)) {
            // A function name falls back into its letters, less the last.
            const std::wstring s = t->GetText();
            // sinh gives s, i, n as separate letters, the same form they had when typed. They are
            // not merged back here, since merging happens only when a letter is typed.
            std::vector<std::unique_ptr<CNode>> letters;
            for (size_t i = 0; i + 1 < s.size(); ++i)
                letters.push_back(MakeToken(L"mi", std::wstring(1, s[i])));
            m_caret.pos = r.Replace(m_caret.pos - 1, std::move(letters));
            result = Change::Typing;
        } else if (t) {
            r.Remove(--m_caret.pos);
            result = Change::Typing;
        } else if (const long rows = ChildRowCount(n); rows > 0) {
            // Into the structure first, so that nothing is lost by one key too many.
            Collapse(Inner(m_caret, m_caret.pos - 1, rows - 1, ChildRow(n, rows - 1).End()));
            return Change::None;
        } else {
            r.Remove(--m_caret.pos);
            result = Change::Structure;
        }
        m_anchor = m_caret;
    } else {
        result = BackspaceAtStart();
    }
    if (result != Change::None)
        m_root->Invalidate();
    return result;
}

// Replaces item k of the row by its own children and returns how many were put in, which
// DeleteAtEnd needs to set the caret behind them. The outer brackets of a fence group and place
// holders are dropped: (a+b) has five children and leaves three.
long UnwrapItem(Row& row, long k)
{
    // Out of the row first: a slot must not see its item half taken apart.
    std::unique_ptr<CNode> node = row.Remove(k);
    auto* e = static_cast<CParentNode*>(node.get());
    const bool fences = IsFenceGroup(e);
    std::vector<std::unique_ptr<CNode>> items;
    // Fixed before the loop, because the child count shrinks with each removal and the last
    // bracket is recognised by n - 1.
    const long n = e->GetChildCount();
    for (long i = 0; i < n; ++i) {
        std::unique_ptr<CNode> c = e->RemoveChild(0);
        if ((fences && (i == 0 || i == n - 1)) || IsPlaceHolder(c.get()))
            continue;
        items.push_back(std::move(c));
    }
    const long count = static_cast<long>(items.size());
    row.InsertMany(k, std::move(items));
    return count;
}

// The caret is at the start of its row. Depending on what holds the row, this joins lines,
// dissolves the structure or only moves the caret back; content is not deleted, so only empty
// parts disappear.
Change EqEditor::BackspaceAtStart()
{
    if (m_caret.steps.size() == 1) {
        const long l = m_caret.steps[0].first;
        if (l == 0)
            return Change::None;
        // Joins this line to the one above.
        std::unique_ptr<CNode> line = m_root->RemoveChild(l);
        auto* prev = static_cast<CParentNode*>(m_root->GetChild(l - 1));
        // Taken before the other line's items are added: it is the seam, where the caret goes
        // afterwards. On the first line there is nothing to join.
        const long at = prev->GetChildCount();
        auto* p = static_cast<CParentNode*>(line.get());
        while (p->GetChildCount() > 0)
            prev->AppendChild(p->RemoveChild(0));
        Place c;
        c.steps = {{l - 1, 0}};
        c.pos = at;
        Collapse(c);
        return Change::Structure;
    }
    const Place o = Outer(m_caret);
    Row pr = RowOf(*m_root, o);
    const long k = o.pos;
    CNode* item = pr.Item(k);
    const long j = m_caret.steps.back().second;
    // Brackets and similar row elements dissolve at once and their content stays in the outer row.
    // The caret ends before it, so item must not be used after this call.
    if (IsRowElement(item)) {
        UnwrapItem(pr, k);
        Collapse(o);
        return Change::Structure;
    }
    CElementNode* e = AsElement(item);
    if (const int arity = FixedArity(item)) {
        auto empty = [&](long s) { return ChildRow(item, s).Count() == 0; };
        bool othersEmpty = true;
        for (long s = 1; s < arity; ++s)
            othersEmpty = othersEmpty && empty(s);
        // From the first part the structure dissolves only if the others are empty: ab over
        // nothing becomes a b with the caret before a. If another part has content, the caret just
        // steps out in front.
        if (j == 0) {
            if (othersEmpty) {
                pr.Replace(k, TakeSlot(e, 0));
                Collapse(o);
                return Change::Structure;
            }
            Collapse(o);
            return Change::None;
        }
        // A part with content is never removed from its start; the caret goes to the end of the
        // part before it.
        if (!empty(j)) {
            Collapse(Inner(o, k, j - 1, ChildRow(item, j - 1).End()));
            return Change::None;
        }
        if (arity == 3) {
            // One script of two goes: the element keeps the other.
            const bool under = e->Is(L"munderover");
            // j is 1 or 2 here, as 0 was handled above. An empty lower script leaves the element
            // with the upper one, which is then fetched from slot 2, and the other way round.
            const wchar_t* tag = j == 1 ? (under ? L"mover" : L"msup") : (under ? L"munder" : L"msub");
            auto two = MakeElement(tag, 2);
            SetSlot(two.get(), 0, TakeSlot(e, 0));
            SetSlot(two.get(), 1, TakeSlot(e, j == 1 ? 2 : 1));
            pr.Remove(k);
            pr.Insert(k, std::move(two));
            Collapse(Inner(o, k, 0, ChildRow(pr.Item(k), 0).End()));
            return Change::Structure;
        }
        if (e->Is(L"mroot")) {
            auto root = std::make_unique<CElementNode>(L"msqrt");
            // A root whose index is empty becomes a square root. The radicand's items become
            // direct children of msqrt, with a place holder if there are none, and the caret goes
            // behind them at gap n.
            auto items = TakeSlot(e, 0);
            const long n = static_cast<long>(items.size());
            for (auto& c : items)
                root->AppendChild(std::move(c));
            if (n == 0)
                root->AppendChild(MakePlaceHolder());
            pr.Remove(k);
            pr.Insert(k, std::move(root));
            Collapse(Inner(o, k, 0, n));
            return Change::Structure;
        }
        // An empty denominator or script: the structure dissolves into its first part.
        auto items = TakeSlot(e, 0);
        // Counted before the items are handed over, so the caret can be set behind what remains: x
        // with an empty exponent leaves x and the caret after it.
        const long n = static_cast<long>(items.size());
        pr.Replace(k, std::move(items));
        Place after = o;
        after.pos = k + n;
        Collapse(after);
        return Change::Structure;
    }
    // In a table Backspace goes back cell by cell. At the first cell the table is removed only if
    // each cell is empty; otherwise the caret moves in front of it.
    if (e && e->Is(L"mtable")) {
        if (j > 0) {
            Collapse(Inner(o, k, j - 1, ChildRow(item, j - 1).End()));
            return Change::None;
        }
        bool allEmpty = true;
        for (long s = 0; s < ChildRowCount(item); ++s)
            allEmpty = allEmpty && ChildRow(item, s).Count() == 0;
        if (allEmpty) {
            pr.Remove(k);
            Collapse(o);
            return Change::Structure;
        }
    }
    Collapse(o);
    return Change::None;
}

// The mirror of Backspace, working on what follows the caret. The caret usually keeps its gap,
// because the items behind it move up.
Change EqEditor::Delete()
{
    if (!m_root)
        return Change::None;
    Refit(); // places stay within the tree whatever changed it
    if (HasSelection())
        return DeleteSelection();
    Row r = CaretRow();
    if (m_caret.sub > 0) {
        CTokenNode* t = AsToken(r.Item(m_caret.pos));
        std::wstring s = t->GetText();
        // The character after the offset goes. If it was the last one, the offset would point at
        // the token's end, so the caret becomes the gap behind it: "ab" at offset 1 leaves "a" and
        // the next gap.
        s.erase(static_cast<size_t>(m_caret.sub), 1);
        t->SetText(s);
        if (m_caret.sub >= static_cast<long>(s.size())) {
            m_caret.sub = -1;
            ++m_caret.pos;
        }
        m_anchor = m_caret;
        m_root->Invalidate();
        return Change::Typing;
    }
    Change result = Change::None;
    if (m_caret.pos < r.End()) {
        CNode* n = r.Item(m_caret.pos);
        CTokenNode* t = AsToken(n);
        if (t && t->GetText().size() > 1 && IsTextToken(t)) {
            t->SetText(t->GetText().substr(1));
            result = Change::Typing;
        } else if (t && t->GetText().size() > 1 && IsPlainLetterMi(t)) {
            const std::wstring s = t->GetText();
            std::vector<std::unique_ptr<CNode>> letters;
            // Starts at 1, so the first letter is the one lost: sin leaves i and n, with the caret
            // before i.
            for (size_t i = 1; i < s.size(); ++i)
                letters.push_back(MakeToken(L"mi", std::wstring(1, s[i])));
            r.Replace(m_caret.pos, std::move(letters));
            result = Change::Typing;
        } else if (t) {
            r.Remove(m_caret.pos);
            result = Change::Typing;
        } else if (ChildRowCount(n) > 0) {
            // The caret enters the structure's first part and nothing is deleted. None is returned
            // early because the tree needs no new layout.
            Collapse(Inner(m_caret, m_caret.pos, 0, ChildRow(n, 0).Start()));
            return Change::None;
        } else {
            r.Remove(m_caret.pos);
            result = Change::Structure;
        }
        m_anchor = m_caret;
    } else {
        result = DeleteAtEnd();
    }
    if (result != Change::None)
        m_root->Invalidate();
    return result;
}

// The caret is at the end of its row. Parts are visited one after the other, and a structure
// dissolves only from its last part: in a over an empty denominator the first Delete moves into
// the denominator and the second leaves a alone.
Change EqEditor::DeleteAtEnd()
{
    if (m_caret.steps.size() == 1) {
        const long l = m_caret.steps[0].first;
        if (l + 1 >= m_root->GetChildCount())
            return Change::None;
        std::unique_ptr<CNode> next = m_root->RemoveChild(l + 1);
        auto* line = static_cast<CParentNode*>(m_root->GetChild(l));
        auto* p = static_cast<CParentNode*>(next.get());
        while (p->GetChildCount() > 0)
            line->AppendChild(p->RemoveChild(0));
        // The caret stays as it is: it already stands at the seam, before the items that were
        // added.
        return Change::Structure;
    }
    const Place o = Outer(m_caret);
    Row pr = RowOf(*m_root, o);
    const long k = o.pos;
    CNode* item = pr.Item(k);
    const long j = m_caret.steps.back().second;
    const long rows = ChildRowCount(item);
    if (IsRowElement(item)) {
        const long count = UnwrapItem(pr, k);
        Place after = o;
        after.pos = k + count;
        Collapse(after);
        return Change::Structure;
    }
    if (j + 1 < rows) {
        Collapse(Inner(o, k, j + 1, ChildRow(item, j + 1).Start()));
        return Change::None;
    }
    if (const int arity = FixedArity(item)) {
        bool othersEmpty = true;
        for (long s = 1; s < arity; ++s)
            othersEmpty = othersEmpty && ChildRow(item, s).Count() == 0;
        // Reached only from the last part. With all parts after the first empty, the first part's
        // items replace the structure and the caret goes behind them; otherwise it just steps out
        // behind the item.
        if (othersEmpty) {
            auto items = TakeSlot(static_cast<CElementNode*>(item), 0);
            const long n = static_cast<long>(items.size());
            pr.Replace(k, std::move(items));
            Place after = o;
            after.pos = k + n;
            Collapse(after);
            return Change::Structure;
        }
    }
    Place after = o;
    after.pos = k + 1;
    Collapse(after);
    return Change::None;
}

// Lines exist only at the top level, so inside a fraction or bracket nothing happens. The rest of
// the line after the caret moves to a new line, where the caret then starts.
Change EqEditor::NewLine()
{
    if (!m_root || m_caret.steps.size() != 1)
        return Change::None;
    DeleteSelection();
    SplitTokenAtCaret();
    const long l = m_caret.steps[0].first;
    auto* line = static_cast<CParentNode*>(m_root->GetChild(l));
    auto fresh = std::make_unique<CLineNode>();
    // The index stays the same while items leave, as the next one moves into it. a b c with the
    // caret at gap 1 gives a and b c.
    while (line->GetChildCount() > m_caret.pos)
        fresh->AppendChild(line->RemoveChild(m_caret.pos));
    m_root->InsertChild(l + 1, std::move(fresh));
    Place c;
    c.steps = {{l + 1, 0}};
    c.pos = 0;
    Collapse(c);
    m_root->Invalidate();
    return Change::Structure;
}

// ---- Moves ------------------------------------------------------------------------------------------------

bool EqEditor::MoveCaret(Move move, bool extend, double)
{
    // Works out the new place in p and stores it through SetCaret at the end, which also decides
    // about the anchor. With extend, structures and tokens are passed as a whole and not entered.
    // False means that there is nowhere to go.
    if (!m_root)
        return false;
    Refit(); // places stay within the tree whatever changed it
    Place p = m_caret;
    Row r = CaretRow();
    const long lines = m_root->GetChildCount();
    auto lineStart = [&](long l) {
        Place s;
        s.steps = {{l, 0}};
        s.pos = 0;
        return s;
    };
    auto lineEnd = [&](long l) {
        // The gap depends on the line's content, so the path is built first and its row then asked
        // for the end.
        Place s = lineStart(l);
        s.pos = RowOf(*m_root, s).End();
        return s;
    };
    if (extend && p.sub > 0 && (move == Move::Left || move == Move::Right)) {
        // A selection takes tokens whole.
        p.sub = -1;
        if (move == Move::Right)
            ++p.pos;
        SetCaret(p, true);
        return true;
    }
    switch (move) {
    case Move::Right:
        if (p.sub > 0) {
            const CTokenNode* t = AsToken(r.Item(p.pos));
            // Offsets run from 1 to length - 1. Reaching the length means the gap behind the
            // token, so each position between characters has just one form.
            if (++p.sub >= static_cast<long>(t->GetText().size())) {
                p.sub = -1;
                ++p.pos;
            }
        } else if (p.pos < r.End()) {
            CNode* n = r.Item(p.pos);
            const CTokenNode* t = AsToken(n);
            // Entering starts at offset 1, since the step already passes the first character. A
            // token of one character has no inner position and is passed whole, as is a name such
            // as sin.
            if (!extend && IsTextToken(t) && t->GetText().size() > 1)
                p.sub = 1;
            else if (!extend && ChildRowCount(n) > 0)
                p = Inner(p, p.pos, 0, ChildRow(n, 0).Start());
            else
                ++p.pos;
        } else if (p.steps.size() == 1) {
            const long l = p.steps[0].first;
            if (l + 1 >= lines)
                return false;
            p = lineStart(l + 1);
        } else {
            // At the end of a nested row: on to the next part of the same structure, or out behind
            // it after the last part.
            const Place o = Outer(p);
            const long j = p.steps.back().second;
            CNode* item = RowOf(*m_root, o).Item(o.pos);
            if (!extend && j + 1 < ChildRowCount(item)) {
                p = Inner(o, o.pos, j + 1, ChildRow(item, j + 1).Start());
            } else {
                p = o;
                ++p.pos;
            }
        }
        break;
    case Move::Left:
        if (p.sub > 0) {
            if (--p.sub == 0)
                p.sub = -1;
        } else if (p.pos > r.Start()) {
            CNode* n = r.Item(p.pos - 1);
            const CTokenNode* t = AsToken(n);
            // Entering from the right passes the last character: for "123" the offset becomes 2.
            if (!extend && IsTextToken(t) && t->GetText().size() > 1) {
                --p.pos;
                p.sub = static_cast<long>(t->GetText().size()) - 1;
            } else if (const long rows = ChildRowCount(n); !extend && rows > 0) {
                p = Inner(p, p.pos - 1, rows - 1, ChildRow(n, rows - 1).End());
            } else {
                --p.pos;
            }
        } else if (p.steps.size() == 1) {
            const long l = p.steps[0].first;
            if (l == 0)
                return false;
            p = lineEnd(l - 1);
        } else {
            const Place o = Outer(p);
            const long j = p.steps.back().second;
            CNode* item = RowOf(*m_root, o).Item(o.pos);
            if (!extend && j > 0)
                p = Inner(o, o.pos, j - 1, ChildRow(item, j - 1).End());
            else
                p = o;
        }
        break;
    case Move::Home:
        p.pos = r.Start();
        p.sub = -1;
        break;
    case Move::End:
        p.pos = r.End();
        p.sub = -1;
        break;
    case Move::First:
        p = lineStart(0);
        break;
    case Move::Last:
        p = lineEnd(lines - 1);
        break;
    case Move::Up:
    case Move::Down: {
        // The horizontal position is taken once, before the climb, so that the caret lands below
        // or above where it was and not where an outer structure begins.
        double x, top, bottom;
        CaretBox(x, top, bottom);
        Place q = m_caret;
        bool found = false;
        // Climbs from the innermost structure outward until one has a part in the wanted
        // direction. From a script inside a numerator, moving down can thus reach the denominator.
        // Only when no structure offers a target is the next line tried.
        while (q.steps.size() >= 2) {
            const Place o = Outer(q);
            const long j = q.steps.back().second;
            CNode* item = RowOf(*m_root, o).Item(o.pos);
            const long target = VerticalTarget(item, j, move == Move::Up);
            if (target >= 0) {
                PlaceNearX(Inner(o, o.pos, target, 0), x);
                found = true;
                break;
            }
            q = o;
        }
        if (!found) {
            const long l = q.steps[0].first + (move == Move::Up ? -1 : 1);
            if (l < 0 || l >= lines)
                return false;
            PlaceNearX(lineStart(l), x);
        }
        p = m_caret;
        break;
    }
    }
    SetCaret(p, extend);
    return true;
}

// Sets the caret to the gap of the given row whose edge is nearest to x. On equal distance the
// earlier gap wins, because only a smaller distance replaces it.
void EqEditor::PlaceNearX(const Place& rowPlace, double x)
{
    Row r = RowOf(*m_root, rowPlace);
    Place best = rowPlace;
    best.pos = r.Start();
    double bestDist = 1e300;
    for (long g = r.Start(); g <= r.End(); ++g) {
        double gx;
        // Tested first because an empty row has no item to measure; the last branch would
        // otherwise ask for item -1.
        if (r.Count() == 0)
            gx = ExtentOf(r.BoxNode()).left;
        else if (g < r.Count())
            gx = ExtentOf(r.Item(g)).left;
        else
            gx = ExtentOf(r.Item(g - 1)).right;
        if (std::abs(gx - x) < bestDist) {
            bestDist = std::abs(gx - x);
            best.pos = g;
        }
    }
    // Moving with Shift keeps the anchor: only the caret is set here, MoveCaret decides the rest.
    m_caret = best;
}

// ---- Place holders ----------------------------------------------------------------------------------------

void EqEditor::Holders(const Row& row, const Place& at, std::vector<std::pair<Place, bool>>& out) const
{
    // Collects the places still to be filled, depth first in row order. The flag is false for an
    // empty row, which offers only a caret position, and true for a place holder node, which can
    // be selected.
    if (row.Count() == 0) {
        Place p = at;
        p.pos = 0;
        out.push_back({p, false});
        return;
    }
    for (long i = 0; i < row.Count(); ++i) {
        CNode* n = row.Item(i);
        if (IsPlaceHolder(n)) {
            Place p = at;
            p.pos = i;
            out.push_back({p, true});
        }
        for (long j = 0; j < ChildRowCount(n); ++j)
            Holders(ChildRow(n, j), Inner(at, i, j, 0), out);
    }
}

// A place holder node is selected as one item, so a letter, digit or operator typed next deletes
// it first and takes its place. An empty row has nothing to select.
void EqEditor::SelectHolder(const std::pair<Place, bool>& h)
{
    if (h.second) {
        m_anchor = h.first;
        m_caret = h.first;
        ++m_caret.pos;
    } else {
        Collapse(h.first);
    }
}

// Jumps to the next or previous place to fill and wraps round at the ends. The list is built anew
// on each call, so it follows earlier edits. False means that nothing is left to fill.
bool EqEditor::NextPlaceHolder(bool back)
{
    if (!m_root)
        return false;
    std::vector<std::pair<Place, bool>> all;
    for (long l = 0; l < m_root->GetChildCount(); ++l) {
        Place at;
        at.steps = {{l, 0}};
        Row line(static_cast<CParentNode*>(m_root->GetChild(l)), -1);
        // An empty line is skipped: it is a normal caret position at the top level, not a gap in a
        // structure.
        if (line.Count() > 0)
            Holders(line, at, all);
    }
    if (all.empty())
        return false;
    if (!back) {
        // With a place holder selected the caret stands behind it, so the strict comparison does
        // not find the same one again.
        const auto cur = OrderKey(m_caret);
        for (const auto& h : all)
            if (OrderKey(h.first) > cur) {
                SelectHolder(h);
                return true;
            }
        SelectHolder(all.front());
        return true;
    }
    // Going back, the earlier of anchor and caret counts. A selected place holder begins at the
    // anchor, and comparing with the caret behind it would return that same holder each time.
    const auto ka = OrderKey(m_anchor), kc = OrderKey(m_caret);
    const auto cur = std::min(ka, kc);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (OrderKey(it->first) < cur) {
            SelectHolder(*it);
            return true;
        }
    SelectHolder(all.back());
    return true;
}

// Looks at places from "from" up to but not including "to", in reading order. If none is there to
// fill, the caret goes to "to", behind what was inserted.
void EqEditor::SelectFirstHolderIn(const Place& from, const Place& to)
{
    std::vector<std::pair<Place, bool>> all;
    for (long l = 0; l < m_root->GetChildCount(); ++l) {
        Place at;
        at.steps = {{l, 0}};
        Row line(static_cast<CParentNode*>(m_root->GetChild(l)), -1);
        if (line.Count() > 0)
            Holders(line, at, all);
    }
    const auto a = OrderKey(from), b = OrderKey(to);
    for (const auto& h : all) {
        const auto k = OrderKey(h.first);
        if (k >= a && k < b) {
            SelectHolder(h);
            return;
        }
    }
    Collapse(to);
}

// ---- Fragments and text -----------------------------------------------------------------------------------

Change EqEditor::InsertFragment(const std::wstring& mathml, bool wrap)
{
    // The markup is read into a scratch root and its nodes are moved out, so the formula itself is
    // not touched until it is known what arrives.
    if (!m_root)
        return Change::None;
    Refit(); // places stay within the tree whatever changed it
    CRootNode scratch;
    scratch.InsertMathML_Force(L"fragment", mathml.c_str());
    std::vector<std::vector<std::unique_ptr<CNode>>> lines;
    int height = 0;
    for (long l = 0; l < scratch.GetChildCount(); ++l) {
        auto* line = static_cast<CParentNode*>(scratch.GetChild(l));
        std::vector<std::unique_ptr<CNode>> items;
        while (line->GetChildCount() > 0) {
            items.push_back(line->RemoveChild(0));
            // Counts the item itself as one level on top of what is below it; the result is later
            // held against the depth limit at the caret.
            height = std::max(height, HeightOf(items.back().get()) + 1);
        }
        lines.push_back(std::move(items));
    }
    // A fragment that is one plain mrow brings its items; brackets stay one group.
    if (lines.size() == 1 && lines[0].size() == 1) {
        CElementNode* e = AsElement(lines[0][0].get());
        // The wrapper is taken off only if nothing is lost by it: attributes would vanish, and the
        // brackets of a fence group would no longer belong together.
        if (e && e->Is(L"mrow") && e->Attributes().Empty() && !IsFenceGroup(e)) {
            std::vector<std::unique_ptr<CNode>> items;
            while (e->GetChildCount() > 0)
                items.push_back(e->RemoveChild(0));
            lines[0] = std::move(items);
        }
    }
    bool any = false;
    for (auto& l : lines)
        any = any || !l.empty();
    // A fragment without content acts like typing nothing over the selection: the selection goes,
    // and without one the result is None.
    if (!any)
        return DeleteSelection();

    Place at;
    if (HasSelection()) {
        if (!wrap) {
            DeleteSelection();
        } else if (CNode* holder = FirstPlaceHolder(lines[0])) {
            // The selection goes into the fragment's first place holder.
            Place sel;
            auto items = TakeSelection(sel);
            int selHeight = 0;
            for (auto& n : items)
                selHeight = std::max(selHeight, HeightOf(n.get()) + 1);
            // The two heights are added because the place holder may sit at the deepest point of
            // the fragment. The sum is an upper bound, exact in that case.
            height += selHeight;
            CParentNode* parent = holder->GetParent();
            // Items were taken out of their scratch line, so a place holder that is itself an item
            // of the fragment has no parent. The selection then replaces it within the list.
            if (!parent) {
                auto& top = lines[0];
                auto it = std::find_if(top.begin(), top.end(), [&](auto& n) { return n.get() == holder; });
                long idx = static_cast<long>(it - top.begin());
                top.erase(it);
                for (auto& n : items)
                    top.insert(top.begin() + idx++, std::move(n));
            } else if (FixedArity(parent)) {
                // In an element with a fixed number of children each child is one part, so several
                // items cannot simply be put side by side there; SetSlot takes them as one part.
                SetSlot(static_cast<CElementNode*>(parent), parent->IndexOf(holder), std::move(items));
            } else {
                // Any other parent holds a free list of children. The items go in one after
                // another from the place holder's index, which keeps their order.
                long idx = parent->IndexOf(holder);
                parent->RemoveChild(idx);
                for (auto& n : items)
                    parent->InsertChild(idx++, std::move(n));
            }
            Collapse(sel);
        } else {
            DeleteSelection();
        }
    }
    SplitTokenAtCaret();
    if (!DepthAllows(height)) {
        m_root->Invalidate();
        return Change::None;
    }
    at = m_caret;
    const Place start = at;
    for (size_t li = 0; li < lines.size(); ++li) {
        if (li > 0) {
            if (at.steps.size() != 1)
                continue; // lines only split at the top; elsewhere they run on
            m_caret = at;
            NewLine();
            at = m_caret;
        }
        InsertItems(std::move(lines[li]), at);
    }
    m_root->Invalidate();
    SelectFirstHolderIn(start, at);
    return Change::Structure;
}

// Takes pasted text. A first visible character < makes it markup, very long text becomes plain
// mtext, and the rest is typed character by character, so a/b builds a fraction. Blank text does
// nothing, not even to a selection.
Change EqEditor::InsertText(const std::wstring& text)
{
    if (!m_root)
        return Change::None;
    const size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return Change::None;
    if (text[first] == L'<')
        return InsertFragment(text, false);
    // Long text is kept as it stands, as text: typing it in would take long and make little sense.
    if (text.size() > 2000) {
        DeleteSelection();
        SplitTokenAtCaret();
        std::wstring flat = text;
        std::replace_if(
            flat.begin(), flat.end(), [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\t'; }, L' ');
        // In pieces, so that drawing skips what lies outside the window.
        std::vector<std::unique_ptr<CNode>> pieces;
        // 2100 characters give nine pieces, eight of 256 and one of 52.
        constexpr size_t kPiece = 256;
        for (size_t at = 0; at < flat.size(); at += kPiece)
            pieces.push_back(MakeToken(L"mtext", flat.substr(at, kPiece)));
        const long n = static_cast<long>(pieces.size());
        CaretRow().InsertMany(m_caret.pos, std::move(pieces));
        m_caret.pos += n;
        m_anchor = m_caret;
        m_root->Invalidate();
        return Change::Structure;
    }
    const Change c = TypeText(text);
    // Reported as a structural change even if only characters were typed, so a caller sees the
    // insertion as one edit and not as single keystrokes.
    return c == Change::None ? Change::None : Change::Structure;
}

// The selected nodes are moved to a scratch root, written out and moved back, which avoids copying
// them. That is why the method is not const. The nodes return to the same indices, so caret and
// anchor stay valid.
std::wstring EqEditor::SelectionMathML()
{
    Row r;
    long first, last;
    if (!Selection(r, first, last))
        return std::wstring();
    CRootNode scratch;
    std::wstring text;
    if (r.IsRootRow()) {
        // The new root comes with a line of its own, which the other branch uses. Here whole lines
        // are moved in, and that one would appear as an extra empty line.
        scratch.RemoveAllChildren();
        for (long i = first; i < last; ++i)
            scratch.AppendChild(m_root->RemoveChild(first));
        text = scratch.GetMathML().GetString();
        // Takes the last line each time and puts it at the same index, in front of those returned
        // before, so the order is restored.
        for (long i = last - 1; i >= first; --i)
            m_root->InsertChild(first, scratch.RemoveChild(scratch.GetChildCount() - 1));
    } else {
        auto* line = static_cast<CParentNode*>(scratch.GetFirstChild());
        for (auto& n : r.RemoveRange(first, last))
            line->AppendChild(std::move(n));
        text = scratch.GetMathML().GetString();
        // Collected from the end and then reversed, so that removing a child never shifts those
        // still to come.
        std::vector<std::unique_ptr<CNode>> back;
        for (long i = line->GetChildCount() - 1; i >= 0; --i)
            back.push_back(line->RemoveChild(i));
        std::reverse(back.begin(), back.end());
        r.InsertMany(first, std::move(back));
    }
    m_root->Invalidate();
    return text;
}

// Calls fn for each token in the selection, at all depths. fn may change the token in place and
// return null, or return a node that takes its place. The result tells whether there were tokens,
// not whether fn changed them.
bool EqEditor::ForSelectedTokens(const std::function<std::unique_ptr<CNode>(CTokenNode&)>& fn)
{
    Row r;
    long first, last;
    if (!Selection(r, first, last))
        return false;
    // Gathered before the first call of fn, because replacing nodes during the walk would change
    // the child lists being walked.
    std::vector<CTokenNode*> tokens;
    std::vector<CNode*> stack;
    for (long i = last - 1; i >= first; --i)
        stack.push_back(r.Item(i));
    while (!stack.empty()) {
        CNode* n = stack.back();
        stack.pop_back();
        if (CTokenNode* t = AsToken(n)) {
            // Place holders and bare text nodes are left out, so styling a selection does not
            // touch parts still to be filled.
            if (!IsPlaceHolder(t) && !t->IsBareText())
                tokens.push_back(t);
        } else {
            auto* p = static_cast<CParentNode*>(n);
            for (long i = p->GetChildCount() - 1; i >= 0; --i)
                stack.push_back(p->GetChild(i));
        }
    }
    for (CTokenNode* t : tokens) {
        std::unique_ptr<CNode> repl = fn(*t);
        if (repl) {
            CParentNode* parent = t->GetParent();
            const long idx = parent->IndexOf(t);
            // The old token is destroyed here, so t must not be used below this line.
            parent->RemoveChild(idx);
            parent->InsertChild(idx, std::move(repl));
        }
    }
    m_root->Invalidate();
    return !tokens.empty();
}

// ---- Caret text -------------------------------------------------------------------------------------------

std::wstring EqEditor::SaveCaret() const
{
    // Each place is written as its steps, its gap and its offset, anchor first. A caret at gap 2
    // of the first line gives 0,0;|2|-1#0,0;|2|-1. RestoreCaret reads exactly this form, so both
    // must change together.
    auto one = [](const Place& p) {
        std::wostringstream s;
        for (const auto& [i, j] : p.steps)
            s << i << L',' << j << L';';
        s << L'|' << p.pos << L'|' << p.sub;
        return s.str();
    };
    return one(m_anchor) + L"#" + one(m_caret);
}

// Text that cannot be read sends the caret to the end instead of leaving it where it was. Both
// places are parsed before either is stored.
void EqEditor::RestoreCaret(const std::wstring& text)
{
    auto parse = [](const std::wstring& s, Place& p) {
        p = Place();
        const size_t bar = s.find(L'|');
        if (bar == std::wstring::npos)
            return false;
        std::wistringstream steps(s.substr(0, bar));
        long i, j;
        wchar_t comma, semi;
        while (steps >> i >> comma >> j >> semi)
            p.steps.push_back({i, j});
        std::wistringstream rest(s.substr(bar + 1));
        wchar_t sep;
        return static_cast<bool>(rest >> p.pos >> sep >> p.sub);
    };
    const size_t hash = text.find(L'#');
    Place a, c;
    if (!m_root || hash == std::wstring::npos || !parse(text.substr(0, hash), a) ||
        !parse(text.substr(hash + 1), c)) {
        CaretToEnd();
        return;
    }
    // The text may have been saved for another state of the formula, so its indices are fitted to
    // the present tree.
    m_anchor = Fit(*m_root, a);
    m_caret = Fit(*m_root, c);
}

// ---- Geometry ---------------------------------------------------------------------------------------------

void EqEditor::CaretBox(double& x, double& top, double& bottom) const
{
    // Stays at zero if there is no root or no valid row. Otherwise x comes from the character, the
    // empty row's box or the neighbouring items, and the height from the same source.
    x = top = bottom = 0;
    if (!m_root)
        return;
    Row r = CaretRow();
    if (!r.IsValid())
        return;
    const double size = DefaultSize();
    const long n = r.Count();
    Extent e;
    if (m_caret.sub > 0 && m_caret.pos < n) {
        e = ExtentOf(r.Item(m_caret.pos));
        x = e.left + OffsetInToken(AsToken(r.Item(m_caret.pos)), m_caret.sub, e.right - e.left);
    } else if (n == 0) {
        e = ExtentOf(r.BoxNode());
        // An empty line has its caret at the left edge, while an empty part of a structure shows
        // it in the middle of its box.
        x = r.IsLine() ? e.left : (e.left + e.right) / 2;
    } else {
        Extent before = m_caret.pos > 0 ? ExtentOf(r.Item(m_caret.pos - 1)) : Extent();
        Extent after = m_caret.pos < n ? ExtentOf(r.Item(m_caret.pos)) : Extent();
        // The item after the caret gives x if it has an extent, else the right edge of the one
        // before. With both present the height covers the two, so the caret does not jump in size
        // between a letter and a fraction.
        x = after.valid ? after.left : before.right;
        e = after.valid ? after : before;
        if (before.valid && after.valid) {
            e.top = std::min(before.top, after.top);
            e.bottom = std::max(before.bottom, after.bottom);
        }
    }
    top = e.top;
    bottom = e.bottom;
    // Keeps the caret visible where there is little or nothing to measure. With a size of 16 and a
    // base line at 100 it reaches from 88 to 104, as y grows downward.
    if (bottom - top < 0.5 * size) {
        // An empty line: the height of a letter on its base line.
        const double base = r.IsLine() && r.Owner()->GetLayout() ? ExtentOf(r.Owner()).top : top;
        top = base - 0.75 * size;
        bottom = base + 0.25 * size;
    }
}

// Whole lines give one box each; items of one row give a single box around them all. Items without
// a valid extent are left out, so the list can be empty despite a selection.
std::vector<Extent> EqEditor::SelectionBoxes() const
{
    std::vector<Extent> out;
    Row r;
    long first, last;
    if (!Selection(r, first, last))
        return out;
    Extent u;
    for (long i = first; i < last; ++i) {
        const Extent e = ExtentOf(r.Item(i));
        if (!e.valid)
            continue;
        if (r.IsRootRow()) {
            out.push_back(e);
            continue;
        }
        if (!u.valid) {
            u = e;
        } else {
            u.left = std::min(u.left, e.left);
            u.right = std::max(u.right, e.right);
            u.top = std::min(u.top, e.top);
            u.bottom = std::max(u.bottom, e.bottom);
        }
    }
    if (u.valid)
        out.push_back(u);
    return out;
}

Place EqEditor::HitTest(double x, double y) const
{
    Place p;
    if (!m_root)
        return p;
    // The nearest line by vertical distance is taken, with 0 for a point within it, so a click
    // above or below the formula still finds one. On a tie the upper line wins.
    long bestLine = 0;
    double bestDist = 1e300;
    for (long l = 0; l < m_root->GetChildCount(); ++l) {
        const Extent e = ExtentOf(m_root->GetChild(l));
        const double d = y < e.top ? e.top - y : y > e.bottom ? y - e.bottom : 0;
        if (d < bestDist) {
            bestDist = d;
            bestLine = l;
        }
    }
    p.steps = {{bestLine, 0}};
    Row r = RowOf(*m_root, p);
    // The last gap has no item after it and uses the right edge of the item before. It needs a row
    // that is not empty, which the loop makes sure of before calling it.
    auto gapX = [&](const Row& row, long g) {
        if (g < row.Count())
            return ExtentOf(row.Item(g)).left;
        return ExtentOf(row.Item(g - 1)).right;
    };
    // Each turn goes one level deeper or returns. The bound keeps the loop finite whatever the
    // depth, and the place reached is then fitted.
    for (int guard = 0; guard <= kMaxEditDepth + 32; ++guard) {
        const long n = r.Count();
        if (n == 0) {
            p.pos = r.Start();
            return p;
        }
        long hit = -1;
        for (long i = 0; i < n; ++i) {
            const Extent e = ExtentOf(r.Item(i));
            // The right edge does not belong to the item, so a point on the border of two touching
            // items hits just the second.
            if (x >= e.left && x < e.right) {
                hit = i;
                break;
            }
        }
        if (hit < 0) {
            long best = r.Start();
            double bd = 1e300;
            for (long g = r.Start(); g <= r.End(); ++g)
                if (std::abs(gapX(r, g) - x) < bd) {
                    bd = std::abs(gapX(r, g) - x);
                    best = g;
                }
            p.pos = best;
            return p;
        }
        CNode* item = r.Item(hit);
        const long rows = ChildRowCount(item);
        if (rows > 0) {
            long bestRow = 0;
            double bd = 1e300;
            for (long j = 0; j < rows; ++j) {
                // Horizontal and vertical distance are added, and the sum is 0 for a point inside
                // the part's box. The nearest part is thus found even if the point is on a
                // fraction bar or between table cells.
                const Extent e = ExtentOf(ChildRow(item, j).BoxNode());
                const double dx = x < e.left ? e.left - x : x > e.right ? x - e.right : 0;
                const double dy = y < e.top ? e.top - y : y > e.bottom ? y - e.bottom : 0;
                if (dx + dy < bd) {
                    bd = dx + dy;
                    bestRow = j;
                }
            }
            // A point in a part goes into it, as does any point on a single-part item or a table.
            // For fixed parts a near miss does not: the caret then goes before or after the whole
            // item, which keeps these gaps reachable with the mouse.
            if (bd == 0 || rows == 1 || !FixedArity(item)) {
                p = Inner(p, hit, bestRow, 0);
                r = ChildRow(item, bestRow);
                continue;
            }
        }
        const Extent e = ExtentOf(item);
        const CTokenNode* t = AsToken(item);
        if (IsTextToken(t) && t->GetText().size() > 1 && e.right > e.left) {
            // The gap between characters nearest to the point.
            const long len = static_cast<long>(t->GetText().size());
            long s = 0;
            double best = 1e300;
            // Both ends are candidates: offset 0 becomes the gap before the token and len the gap
            // behind it. Only what lies between stays an offset, so "123" can give 1 or 2.
            for (long k = 0; k <= len; ++k) {
                const double gx = k == len ? e.right : e.left + OffsetInToken(t, k, e.right - e.left);
                if (std::abs(gx - x) < best) {
                    best = std::abs(gx - x);
                    s = k;
                }
            }
            p.pos = s >= len ? hit + 1 : hit;
            p.sub = s > 0 && s < len ? s : -1;
        } else {
            p.pos = x < (e.left + e.right) / 2 ? hit : hit + 1;
        }
        // In a bracket group the brackets are items too, but the caret has to stay between them.
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // requires.
        p.pos = std::clamp(p.pos, r.Start(), std::max(r.Start(), r.End()));
        if (p.pos >= r.End())
            p.sub = -1;
        return p;
    }
    return Fit(*m_root, p);
}

void EqEditor::SelectItemAt(double x, double y)
{
    Place p = HitTest(x, y);
    Row r = RowOf(*m_root, p);
    if (!r.IsValid())
        return;
    p.sub = -1;
    // A gap at the end of the row has no item after it, so the one before is taken: gap 3 of three
    // items selects item 2. In an empty row the caret is only placed.
    if (p.pos >= r.End() && p.pos > r.Start())
        --p.pos;
    if (p.pos >= r.Count()) {
        Collapse(p);
        return;
    }
    m_anchor = p;
    m_caret = p;
    ++m_caret.pos;
}

// ---- Description ------------------------------------------------------------------------------------------

std::wstring EqEditor::Describe() const
{
    // Builds a sentence about the caret from the inside out, such as "Fraction, numerator in
    // Square root", then adds whether the row is empty and how much is selected. Without a root or
    // a valid row it is empty.
    if (!m_root)
        return std::wstring();
    Row r = CaretRow();
    if (!r.IsValid())
        return std::wstring();
    std::vector<std::wstring> parts;
    Place q = m_caret;
    // Stops at one step, which is the line itself and no structure; that case is worded below as
    // "Formula", with the line number if there are several.
    while (q.steps.size() >= 2) {
        const Place o = Outer(q);
        const long j = q.steps.back().second;
        CNode* item = RowOf(*m_root, o).Item(o.pos);
        std::wstring part;
        const CElementNode* e = AsElement(item);
        if (IsFenceGroup(item)) {
            part = L"Brackets";
        } else if (e && FixedArity(e)) {
            for (const SlotNames& s : kSlotNames)
                if (e->Is(s.tag)) {
                    part = std::wstring(s.name) + L", " + s.slots[j];
                    break;
                }
        } else if (e && e->Is(L"msqrt")) {
            part = L"Square root";
        } else if (e && e->Is(L"mtable")) {
            long row = 0, column = 0;
            // The child row number counts cells through the whole table, so it is turned back into
            // row and column. Both are told from 1 on.
            TableCellAt(e, j, row, column);
            part = L"Table, row " + std::to_wstring(row + 1) + L", column " + std::to_wstring(column + 1);
        } else if (e) {
            part = L"Element " + e->GetTag();
        }
        parts.push_back(part);
        q = o;
    }
    std::wstring text;
    if (parts.empty()) {
        text = L"Formula";
        if (m_root->GetChildCount() > 1)
            text += L", line " + std::to_wstring(m_caret.steps[0].first + 1) + L" of " +
                    std::to_wstring(m_root->GetChildCount());
    } else {
        text = parts[0];
        // At most three levels are named, the innermost first; "in ..." stands for the rest.
        for (size_t i = 1; i < parts.size() && i < 3; ++i)
            text += L" in " + parts[i];
        if (parts.size() > 3)
            text += L" in ...";
    }
    // An empty line is left out, since an empty formula or line is nothing that has to be filled.
    if (r.Count() == 0 && !r.IsLine())
        text += L": empty place holder";
    Row sr;
    long a, b;
    if (Selection(sr, a, b))
        text += L" (" + std::to_wstring(b - a) +
                (sr.IsRootRow() ? L" lines"
                 : b - a == 1   ? L" item"
                                : L" items") +
                L" selected)";
    return text;
}

} // namespace eqedit
