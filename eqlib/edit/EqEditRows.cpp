/*
 * Reads and changes a formula tree through rows, so that callers deal in item indexes and not in
 * place holders or wrapping mrows. A Row is just an owner and a slot: each call works out from the
 * tree how the items are stored, and changes to a slot go through TakeSlot and SetSlot, which keep
 * its form regular. ChildRow leads from an item to the rows inside it, and RowOf and Fit follow
 * the steps of a Place that way from the root. A Row is usable only while its owner lives; a Place
 * holds indexes alone, so after an edit Fit can adapt it.
 */
#include "EqEditRows.h"

#include <eqlib/EqNodeLayout.h>

#include <algorithm>
#include <cwchar>

namespace eqedit {

// Goes by the text alone, so an mi that a document itself fills with just this character also
// counts as empty.
bool IsPlaceHolder(const CNode* node)
{
    const CTokenNode* t = AsToken(node);
    return t && t->Is(L"mi") && t->GetText().size() == 1 && t->GetText()[0] == kPlaceHolderChar;
}

std::unique_ptr<CNode> MakePlaceHolder()
{
    return std::make_unique<CTokenNode>(L"mi", std::wstring(1, kPlaceHolderChar));
}

std::unique_ptr<CTokenNode> MakeToken(const wchar_t* tag, const std::wstring& text)
{
    return std::make_unique<CTokenNode>(tag, text);
}

const CTokenNode* AsToken(const CNode* node)
{
    return node && node->GetKind() == EqNodeKind::Token ? static_cast<const CTokenNode*>(node) : nullptr;
}

CTokenNode* AsToken(CNode* node)
{
    return node && node->GetKind() == EqNodeKind::Token ? static_cast<CTokenNode*>(node) : nullptr;
}

const CElementNode* AsElement(const CNode* node)
{
    return node && node->GetKind() == EqNodeKind::Element ? static_cast<const CElementNode*>(node) : nullptr;
}

CElementNode* AsElement(CNode* node)
{
    return node && node->GetKind() == EqNodeKind::Element ? static_cast<CElementNode*>(node) : nullptr;
}

bool IsTokenTag(const CNode* node, const wchar_t* tag)
{
    const CTokenNode* t = AsToken(node);
    return t && t->Is(tag);
}

// An mfrac with three children gives 0, so ChildRowCount finds no rows in it and the caret treats
// it as one solid item.
int FixedArity(const CNode* node)
{
    const CElementNode* e = AsElement(node);
    if (!e)
        return 0;
    static const std::pair<const wchar_t*, int> table[] = {
        {L"mfrac", 2}, {L"msup", 2},   {L"msub", 2},  {L"msubsup", 3},
        {L"mroot", 2}, {L"munder", 2}, {L"mover", 2}, {L"munderover", 3},
    };
    for (const auto& [tag, n] : table)
        if (e->Is(tag))
            return e->GetChildCount() == n ? n : 0; // a malformed element is left whole
    return 0;
}

bool IsRowElement(const CNode* node)
{
    const CElementNode* e = AsElement(node);
    if (!e)
        return false;
    static const wchar_t* const tags[] = {L"mrow",     L"msqrt",    L"mstyle", L"merror", L"mpadded",
                                          L"mphantom", L"menclose", L"mtd",    L"mfenced"};
    for (const wchar_t* tag : tags)
        if (e->Is(tag))
            return true;
    return false;
}

// Bars are in both this set and that of IsFenceClose, so for them the position has to decide, as
// in IsFenceGroup.
bool IsFenceOpen(const std::wstring& t)
{
    static const std::wstring opens = L"([{|\u2016\u230A\u2308\u27E8";
    return t.size() == 1 && opens.find(t[0]) != std::wstring::npos;
}

bool IsFenceClose(const std::wstring& t)
{
    static const std::wstring closes = L")]}|\u2016\u230B\u2309\u27E9";
    return t.size() == 1 && closes.find(t[0]) != std::wstring::npos;
}

// Counts bracket depth over the direct children. In (a)+(b) the depth is back to 0 at the second
// child, before the end, so it is no group; in |a| the first bar gives 1 and the last 0, so it is
// one. The kinds of bracket need not match: (a] is a group too.
bool IsFenceGroup(const CNode* node)
{
    const CElementNode* e = AsElement(node);
    if (!e || !e->Is(L"mrow") || e->GetChildCount() < 2)
        return false;
    const CTokenNode* first = AsToken(e->GetFirstChild());
    const CTokenNode* last = AsToken(e->GetLastChild());
    if (!(first && last && first->Is(L"mo") && last->Is(L"mo") && IsFenceOpen(first->GetText()) &&
          IsFenceClose(last->GetText())))
        return false;
    // The first bracket must close only at the end: (a)+(b) is no group.
    const long n = e->GetChildCount();
    int depth = 0;
    for (long i = 0; i < n; ++i) {
        const CTokenNode* t = AsToken(e->GetChild(i));
        if (!t || !t->Is(L"mo"))
            continue;
        const bool open = IsFenceOpen(t->GetText()), close = IsFenceClose(t->GetText());
        if (open && close) {
            // A bar opens or closes only at the ends.
            if (i == 0)
                ++depth;
            else if (i == n - 1)
                --depth;
        } else if (open) {
            ++depth;
        } else if (close) {
            --depth;
        }
        if (depth <= 0 && i < n - 1)
            return false;
    }
    return depth == 0;
}

int DepthOf(const CNode* node)
{
    int d = 0;
    for (const CNode* n = node; n && n->GetParent(); n = n->GetParent())
        ++d;
    return d;
}

// The node must not be null. Every node that is not a token is taken to be a CParentNode.
int HeightOf(const CNode* node)
{
    // Iterative, so that any tree the reader gives is measured without deep recursion.
    int best = 0;
    std::vector<std::pair<const CNode*, int>> stack{{node, 0}};
    while (!stack.empty()) {
        auto [n, d] = stack.back();
        stack.pop_back();
        best = std::max(best, d);
        if (n->GetKind() != EqNodeKind::Token) {
            const auto* p = static_cast<const CParentNode*>(n);
            for (long i = 0; i < p->GetChildCount(); ++i)
                stack.push_back({p->GetChild(i), d + 1});
        }
    }
    return best;
}

// ---- Rows -------------------------------------------------------------------------------------------------

namespace {

// A wrapper that can be dissolved and built again without loss, as it carries no attributes.
// TakeSlot and SetSlot do just that.
bool IsPlainMrow(const CNode* node)
{
    const CElementNode* e = AsElement(node);
    return e && e->Is(L"mrow") && e->Attributes().Empty() && !IsFenceGroup(e);
}

// An mrow that holds a slot's items (a bracket group is an item of its own).
bool IsMrow(const CNode* node)
{
    const CElementNode* e = AsElement(node);
    return e && e->Is(L"mrow") && !IsFenceGroup(e);
}

bool OnlyPlaceHolder(const CParentNode* p)
{
    return p->GetChildCount() == 1 && IsPlaceHolder(p->GetFirstChild());
}

} // namespace

CNode* Row::BoxNode() const
{
    if (!m_owner)
        return nullptr;
    return m_slot >= 0 ? m_owner->GetChild(m_slot) : m_owner;
}

CParentNode* Row::Storage() const
{
    if (!m_owner)
        return nullptr;
    if (m_slot < 0)
        return m_owner;
    CNode* c = m_owner->GetChild(m_slot);
    return IsMrow(c) ? static_cast<CParentNode*>(c) : nullptr;
}

// A lone place holder counts as no item: an exponent holding only the box gives 0, a single mi 1,
// an mrow of three 3. The root and lines are counted as they are, since they need no place holder
// to stand for nothing.
long Row::Count() const
{
    if (!m_owner)
        return 0;
    if (m_slot < 0) {
        if (m_owner->GetKind() == EqNodeKind::Root || m_owner->GetKind() == EqNodeKind::Line)
            return m_owner->GetChildCount();
        return OnlyPlaceHolder(m_owner) ? 0 : m_owner->GetChildCount();
    }
    CNode* c = m_owner->GetChild(m_slot);
    if (!c || IsPlaceHolder(c))
        return 0;
    if (IsMrow(c))
        return OnlyPlaceHolder(static_cast<CParentNode*>(c)) ? 0
                                                             : static_cast<CParentNode*>(c)->GetChildCount();
    return 1;
}

CNode* Row::Item(long i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    // Without a storage node the slot holds one bare item, and the range check above has left only
    // index 0.
    if (CParentNode* s = Storage())
        return s->GetChild(i);
    return m_owner->GetChild(m_slot);
}

void Row::Insert(long i, std::unique_ptr<CNode> node)
{
    if (!m_owner || !node)
        return;
    if (m_slot < 0) {
        if (m_owner->GetKind() == EqNodeKind::Root) {
            if (node->GetKind() != EqNodeKind::Line) {
                auto line = std::make_unique<CLineNode>();
                line->AppendChild(std::move(node));
                node = std::move(line);
            }
        } else if (Count() == 0) {
            // Clears the place holder, which would otherwise stay beside the new item.
            m_owner->RemoveAllChildren();
        }
        m_owner->InsertChild(std::clamp(i, 0L, m_owner->GetChildCount()), std::move(node));
        return;
    }
    auto items = TakeSlot(static_cast<CElementNode*>(m_owner), m_slot);
    // Read only after TakeSlot, which has replaced the slot's child, except for an mrow with
    // attributes, which it puts back holding a place holder.
    CNode* c = m_owner->GetChild(m_slot);
    if (IsMrow(c) && !IsPlainMrow(c)) {
        // An mrow with attributes of its own keeps them: the items go into it.
        auto* p = static_cast<CParentNode*>(c);
        p->RemoveAllChildren();
        items.insert(items.begin() + std::clamp(i, 0L, static_cast<long>(items.size())), std::move(node));
        for (auto& n : items)
            p->AppendChild(std::move(n));
        return;
    }
    items.insert(items.begin() + std::clamp(i, 0L, static_cast<long>(items.size())), std::move(node));
    SetSlot(static_cast<CElementNode*>(m_owner), m_slot, std::move(items));
}

// Hands the node to the caller, or null when i is outside the row. The tree stays editable: an
// emptied root gets a new line and an emptied row element a place holder, while a line may stay
// empty.
std::unique_ptr<CNode> Row::Remove(long i)
{
    if (i < 0 || i >= Count())
        return nullptr;
    if (m_slot < 0) {
        auto node = m_owner->RemoveChild(i);
        if (m_owner->GetKind() == EqNodeKind::Root) {
            if (m_owner->GetChildCount() == 0)
                m_owner->AppendChild(std::make_unique<CLineNode>());
        } else if (m_owner->GetKind() != EqNodeKind::Line && m_owner->GetChildCount() == 0) {
            m_owner->AppendChild(MakePlaceHolder());
        }
        return node;
    }
    CNode* c = m_owner->GetChild(m_slot);
    // Changed in place, because SetSlot would put a new mrow without the attributes there.
    if (IsMrow(c) && !IsPlainMrow(c)) {
        auto* p = static_cast<CParentNode*>(c);
        auto node = p->RemoveChild(i);
        if (p->GetChildCount() == 0)
            p->AppendChild(MakePlaceHolder());
        return node;
    }
    auto items = TakeSlot(static_cast<CElementNode*>(m_owner), m_slot);
    if (i >= static_cast<long>(items.size())) {
        SetSlot(static_cast<CElementNode*>(m_owner), m_slot, std::move(items));
        return nullptr;
    }
    auto node = std::move(items[static_cast<size_t>(i)]);
    items.erase(items.begin() + i);
    // With two items before, the one left now normally stands alone, without its mrow.
    SetSlot(static_cast<CElementNode*>(m_owner), m_slot, std::move(items));
    return node;
}

void Row::InsertMany(long i, std::vector<std::unique_ptr<CNode>> nodes)
{
    if (!m_owner || nodes.empty())
        return;
    // Rebuilding the slot is no gain for one node, does not apply where the owner itself holds the
    // items, and would lose an mrow's attributes. Lines and row elements take the nodes directly;
    // the root goes through Insert, which wraps loose nodes in lines.
    if (nodes.size() == 1 || m_slot < 0 ||
        (IsMrow(m_owner->GetChild(m_slot)) && !IsPlainMrow(m_owner->GetChild(m_slot)))) {
        if (m_slot < 0 && m_owner->GetKind() != EqNodeKind::Root) {
            if (Count() == 0)
                m_owner->RemoveAllChildren();
            long at = std::clamp(i, 0L, m_owner->GetChildCount());
            for (auto& n : nodes)
                m_owner->InsertChild(at++, std::move(n));
            return;
        }
        for (auto& n : nodes)
            Insert(i++, std::move(n));
        return;
    }
    auto items = TakeSlot(static_cast<CElementNode*>(m_owner), m_slot);
    const long at = std::clamp(i, 0L, static_cast<long>(items.size()));
    items.insert(items.begin() + at, std::make_move_iterator(nodes.begin()),
                 std::make_move_iterator(nodes.end()));
    SetSlot(static_cast<CElementNode*>(m_owner), m_slot, std::move(items));
}

std::vector<std::unique_ptr<CNode>> Row::RemoveRange(long first, long last)
{
    std::vector<std::unique_ptr<CNode>> out;
    first = std::max(0L, first);
    last = std::min(last, Count());
    if (first >= last)
        return out;
    // The slot is rebuilt once for the whole range. The moved-out entries are null and must be
    // erased before SetSlot gets the rest.
    if (m_slot >= 0 && IsPlainMrow(m_owner->GetChild(m_slot))) {
        auto items = TakeSlot(static_cast<CElementNode*>(m_owner), m_slot);
        out.assign(std::make_move_iterator(items.begin() + first),
                   std::make_move_iterator(items.begin() + last));
        items.erase(items.begin() + first, items.begin() + last);
        SetSlot(static_cast<CElementNode*>(m_owner), m_slot, std::move(items));
        return out;
    }
    if (m_slot < 0 && m_owner->GetKind() == EqNodeKind::Line) {
        // Taken from the end of the range backwards, so that each removal moves little.
        out.resize(static_cast<size_t>(last - first));
        for (long k = last - 1; k >= first; --k)
            out[static_cast<size_t>(k - first)] = m_owner->RemoveChild(k);
        return out;
    }
    // Later items move down after each removal, so the index stays at first: for 2 to 5, item 2 is
    // removed three times. The number of rounds is fixed beforehand, so the new line that Remove
    // gives an emptied root is not taken as well.
    for (long k = first; k < last; ++k)
        out.push_back(Remove(first));
    return out;
}

long Row::Replace(long i, std::vector<std::unique_ptr<CNode>> nodes)
{
    Remove(i);
    // Counted before the move empties the vector. Replacing item 2 by three nodes returns 5, the
    // gap after them.
    const long n = static_cast<long>(nodes.size());
    InsertMany(i, std::move(nodes));
    return i + n;
}

// In the row of a bracket group, gap 0 lies before the opening bracket. For (ab) there are 4
// items, and the caret may stand at 1 to 3. A group filling a slot is a single item of that slot,
// so there the limits are the plain 0 and 1.
long Row::Start() const
{
    return m_slot < 0 && IsFenceGroup(m_owner) ? 1 : 0;
}

long Row::End() const
{
    const long n = Count();
    return m_slot < 0 && IsFenceGroup(m_owner) ? n - 1 : n;
}

std::vector<std::unique_ptr<CNode>> TakeSlot(CElementNode* element, long slot)
{
    std::vector<std::unique_ptr<CNode>> items;
    std::unique_ptr<CNode> c = element->RemoveChild(slot);
    // Filled at once, so that the element keeps its child count. Otherwise the other slots would
    // shift, and FixedArity would no longer recognise the element.
    element->InsertChild(slot, MakePlaceHolder());
    if (!c || IsPlaceHolder(c.get()))
        return items;
    if (IsPlainMrow(c.get())) {
        auto* p = static_cast<CParentNode*>(c.get());
        if (OnlyPlaceHolder(p))
            return items;
        while (p->GetChildCount() > 0)
            items.push_back(p->RemoveChild(0));
        return items;
    }
    if (IsMrow(c.get())) {
        // Attributes of its own: it stays, empty, and the items come out.
        auto* p = static_cast<CParentNode*>(c.get());
        if (!OnlyPlaceHolder(p))
            while (p->GetChildCount() > 0)
                items.push_back(p->RemoveChild(0));
        p->RemoveAllChildren();
        p->AppendChild(MakePlaceHolder());
        element->RemoveChild(slot);
        element->InsertChild(slot, std::move(c));
        return items;
    }
    items.push_back(std::move(c));
    return items;
}

// Whatever is still in the slot is destroyed, so its items must have been taken out before. A
// single mrow that is no bracket group is wrapped in another one: standing bare, an mrow of a and
// b would be read back as two items instead of one.
void SetSlot(CElementNode* element, long slot, std::vector<std::unique_ptr<CNode>> items)
{
    std::unique_ptr<CNode> c;
    if (items.empty()) {
        c = MakePlaceHolder();
    } else if (items.size() == 1 && !IsMrow(items[0].get())) {
        c = std::move(items[0]);
    } else {
        auto row = std::make_unique<CElementNode>(L"mrow");
        for (auto& n : items)
            row->AppendChild(std::move(n));
        c = std::move(row);
    }
    element->RemoveChild(slot);
    element->InsertChild(slot, std::move(c));
}

// ---- Child rows -------------------------------------------------------------------------------------------

namespace {

// The cells of a table in reading order.
void TableCells(CElementNode* table, std::vector<CParentNode*>& cells)
{
    // Children that are not table rows, or not cells within a row, are skipped, so a cell's index
    // counts real cells only.
    for (long r = 0; r < table->GetChildCount(); ++r) {
        CElementNode* tr = AsElement(table->GetChild(r));
        if (!tr || !(tr->Is(L"mtr") || tr->Is(L"mlabeledtr")))
            continue;
        for (long c = 0; c < tr->GetChildCount(); ++c) {
            CElementNode* td = AsElement(tr->GetChild(c));
            if (td && td->Is(L"mtd"))
                cells.push_back(td);
        }
    }
}

// The children of mmultiscripts that hold a base or a script (mprescripts only marks a place).
bool IsScriptSlot(const CNode* n)
{
    const CElementNode* e = AsElement(n);
    return !(e && e->Is(L"mprescripts"));
}

} // namespace

// Must sort items into the same cases as ChildRow, which relies on this count for its range check.
// An mfrac gives 2, an msqrt 1, a full table of 2 by 3 cells 6, a token 0.
long ChildRowCount(CNode* item)
{
    if (!item)
        return 0;
    if (item->GetKind() == EqNodeKind::Line)
        return 1;
    if (const int n = FixedArity(item))
        return n;
    if (IsRowElement(item))
        return 1;
    CElementNode* e = AsElement(item);
    if (e && e->Is(L"mtable")) {
        std::vector<CParentNode*> cells;
        TableCells(e, cells);
        return static_cast<long>(cells.size());
    }
    if (e && e->Is(L"mmultiscripts")) {
        long n = 0;
        for (long i = 0; i < e->GetChildCount(); ++i)
            n += IsScriptSlot(e->GetChild(i)) ? 1 : 0;
        return n;
    }
    return 0;
}

Row ChildRow(CNode* item, long j)
{
    if (!item || j < 0 || j >= ChildRowCount(item))
        return Row();
    if (item->GetKind() == EqNodeKind::Line || IsRowElement(item))
        return Row(static_cast<CParentNode*>(item), -1);
    if (FixedArity(item))
        return Row(static_cast<CParentNode*>(item), j);
    auto* e = static_cast<CElementNode*>(item);
    if (e->Is(L"mmultiscripts")) {
        // k counts script slots while i counts children. With a base, two scripts, mprescripts and
        // two more scripts, j = 3 gives child 4, as the marker at 3 does not advance k.
        for (long i = 0, k = 0; i < e->GetChildCount(); ++i)
            if (IsScriptSlot(e->GetChild(i)) && k++ == j)
                return Row(e, i);
        return Row();
    }
    std::vector<CParentNode*> cells;
    TableCells(static_cast<CElementNode*>(item), cells);
    return Row(cells[static_cast<size_t>(j)], -1);
}

// ---- Places -----------------------------------------------------------------------------------------------

Row RowOf(CRootNode& root, const Place& place)
{
    Row row(&root, -1);
    // The root's own row holds lines, not caret gaps, so a place needs at least the step into a
    // line.
    if (place.steps.empty())
        return Row();
    for (const auto& [item, child] : place.steps) {
        // Nothing is clamped here: one step that does not match makes the whole place invalid. The
        // gap itself is not checked; that is left to Fit.
        CNode* n = row.Item(item);
        if (!n)
            return Row();
        row = ChildRow(n, child);
        if (!row.IsValid())
            return Row();
    }
    return row;
}

Place Fit(CRootNode& root, const Place& place)
{
    Place out;
    Row row(&root, -1);
    for (const auto& [item, child] : place.steps) {
        CNode* n = row.Item(item);
        Row next = n ? ChildRow(n, child) : Row();
        if (!next.IsValid())
            break;
        out.steps.push_back({item, child});
        row = next;
    }
    if (out.steps.empty()) {
        // Nowhere: the end of the last line.
        const long lines = root.GetChildCount();
        // Relies on the root having at least one line, which Row::Remove sees to.
        out.steps.push_back({lines - 1, 0});
        out.pos = ChildRow(root.GetChild(lines - 1), 0).Count();
        return out;
    }
    const bool whole = out.steps.size() == place.steps.size();
    // When steps were cut, the old gap belonged to a deeper row and means nothing here, so the
    // start is taken. The inner max keeps the upper limit from falling below the lower one, which
    // std::clamp does not allow.
    out.pos = whole ? std::clamp(place.pos, row.Start(), std::max(row.Start(), row.End())) : row.Start();
    out.sub = -1;
    // Kept only strictly inside the text: in sin, 1 and 2 stay, while 0 and 3 are the gaps before
    // and after the token.
    if (whole && place.sub > 0) {
        const CTokenNode* t = AsToken(row.Item(out.pos));
        if (t && place.sub < static_cast<long>(t->GetText().size()))
            out.sub = place.sub;
    }
    return out;
}

// Keys are compared element by element. Gap p becomes 2p and anything inside item p becomes 2p +
// 1, so gap 2 (4) comes before the inside of item 2 (5) and that before gap 3 (6). In the first
// line, gap 3 of the denominator of item 2 gives 1, 0, 5, 1, 6.
std::vector<long> OrderKey(const Place& place)
{
    std::vector<long> key;
    for (const auto& [item, child] : place.steps) {
        key.push_back(2 * item + 1);
        key.push_back(child);
    }
    if (place.sub > 0) {
        key.push_back(2 * place.pos + 1);
        // Takes the place of a child row index, which is never negative, so the text offset cannot
        // be mistaken for a gap in a child row.
        key.push_back(-1);
        key.push_back(place.sub);
    } else {
        key.push_back(2 * place.pos);
    }
    return key;
}

// Steps {0,0}, {2,1} with any gap become {0,0} with gap 2. From a single step no steps would be
// left, and RowOf finds no row for that.
Place Outer(const Place& place)
{
    Place out;
    out.steps.assign(place.steps.begin(), place.steps.end() - 1);
    out.pos = place.steps.back().first;
    return out;
}

// The reverse of Outer, which leads back to the gap before item. Whether the new step fits the
// tree is not checked.
Place Inner(const Place& place, long item, long childRow, long pos)
{
    Place in;
    in.steps = place.steps;
    in.steps.push_back({item, childRow});
    in.pos = pos;
    return in;
}

Extent ExtentOf(const CNode* node)
{
    Extent e;
    if (!node || !node->GetLayout())
        return e;
    double x = 0, y = 0;
    // Each layout position is relative to the parent, so those of the node and its ancestors are
    // added up; ancestors without a layout add nothing.
    for (const CNode* n = node; n; n = n->GetParent())
        if (n->GetLayout()) {
            x += n->GetLayout()->x;
            y += n->GetLayout()->y;
        }
    const EqBox& b = node->GetLayout()->box;
    e.left = x;
    e.right = x + b.width;
    // y is the baseline and grows downwards: with y 20, ascent 8 and descent 3, the box runs from
    // 12 to 23.
    e.top = y - b.ascent;
    e.bottom = y + b.descent;
    e.valid = true;
    return e;
}

} // namespace eqedit
