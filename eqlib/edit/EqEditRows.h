#pragma once
// The editing view of a formula tree: rows of items the caret walks through, and where a caret stands.
//
// A row is a list of items: a line, the content of a row-like element (mrow, msqrt, mstyle, mtd, ...),
// or one argument ("slot") of an element with a fixed number of arguments (mfrac, msup, ...). A slot
// holds its items as the MathML would have them: nothing is a place holder (<mi>&#x25A1;</mi>), one item
// stands alone, several are wrapped in an mrow. So the MathML never depends on where the caret is.

#include <eqlib/CElementNode.h>
#include <eqlib/CLineNode.h>
#include <eqlib/CRootNode.h>
#include <eqlib/CTokenNode.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eqedit {

inline constexpr wchar_t kPlaceHolderChar = 0x25A1;
// Deeper structure than this is not built by editing: it would not survive a round trip through the
// MathML reader, which cuts markup deeper than its own limit into an error box.
inline constexpr int kMaxEditDepth = 100;

bool IsPlaceHolder(const CNode* node);
std::unique_ptr<CNode> MakePlaceHolder();
std::unique_ptr<CTokenNode> MakeToken(const wchar_t* tag, const std::wstring& text);
const CTokenNode* AsToken(const CNode* node);
CTokenNode* AsToken(CNode* node);
const CElementNode* AsElement(const CNode* node);
CElementNode* AsElement(CNode* node);
bool IsTokenTag(const CNode* node, const wchar_t* tag);
// Number of fixed arguments of the element (mfrac 2, msubsup 3, ...); 0 for any other node.
int FixedArity(const CNode* node);
// An element whose children are the items of one row (mrow, msqrt, mstyle, mtd, ...).
bool IsRowElement(const CNode* node);
// An mrow that starts and ends with a fence operator: brackets around their content.
bool IsFenceGroup(const CNode* node);
bool IsFenceOpen(const std::wstring& text);
bool IsFenceClose(const std::wstring& text);
// Node depth below the root.
int DepthOf(const CNode* node);
// Depth of the deepest node below this one (0 for a leaf).
int HeightOf(const CNode* node);

class Row
{
public:
    Row() = default;
    Row(CParentNode* owner, long slot) : m_owner(owner), m_slot(slot) {}

    bool IsValid() const { return m_owner != nullptr; }
    CParentNode* Owner() const { return m_owner; }
    long Slot() const { return m_slot; }
    bool IsRootRow() const { return m_owner && m_owner->GetKind() == EqNodeKind::Root; }
    bool IsLine() const { return m_owner && m_owner->GetKind() == EqNodeKind::Line; }
    // The node whose box is the row's box.
    CNode* BoxNode() const;
    // The node that holds the items as children (null for a slot holding one item or nothing).
    CParentNode* Storage() const;

    long Count() const;
    CNode* Item(long i) const;
    void Insert(long i, std::unique_ptr<CNode> node);
    std::unique_ptr<CNode> Remove(long i);
    // Many at once: a slot is rebuilt once, not once per item.
    void InsertMany(long i, std::vector<std::unique_ptr<CNode>> nodes);
    std::vector<std::unique_ptr<CNode>> RemoveRange(long first, long last);
    // Replaces item i by the nodes (at least zero), gives the index after them.
    long Replace(long i, std::vector<std::unique_ptr<CNode>> nodes);
    // First and last caret gaps: brackets keep the caret between themselves.
    long Start() const;
    long End() const;

    bool operator==(const Row& o) const { return m_owner == o.m_owner && m_slot == o.m_slot; }

private:
    CParentNode* m_owner = nullptr;
    long m_slot = -1;
};

// The rows an item holds, in reading order (arguments, cells, its own content).
long ChildRowCount(CNode* item);
Row ChildRow(CNode* item, long j);
// Sets a slot's items the way MathML holds them.
void SetSlot(CElementNode* element, long slot, std::vector<std::unique_ptr<CNode>> items);
// The items of a slot, taken out of it (the slot is left a place holder).
std::vector<std::unique_ptr<CNode>> TakeSlot(CElementNode* element, long slot);

// Where the caret stands: steps from the root's row of lines (item, child row of that item), then a gap
// of the row reached; sub >= 0 puts it inside the text of the token after that gap.
struct Place
{
    std::vector<std::pair<long, long>> steps;
    long pos = 0;
    long sub = -1;

    bool operator==(const Place& o) const = default;
};

// The row a place leads to; an invalid row when the place does not fit the tree.
Row RowOf(CRootNode& root, const Place& place);
// The place made to fit the tree: steps cut where they stop matching, the gap clamped.
Place Fit(CRootNode& root, const Place& place);
// Document order of places.
std::vector<long> OrderKey(const Place& place);
// The place just before the item that holds the row (the place must have at least two steps).
Place Outer(const Place& place);
Place Inner(const Place& place, long item, long childRow, long pos);

// The laid-out box of a node in formula coordinates (y down from the top of the formula).
struct Extent
{
    double left = 0, top = 0, right = 0, bottom = 0;
    bool valid = false;
};
Extent ExtentOf(const CNode* node);

} // namespace eqedit
