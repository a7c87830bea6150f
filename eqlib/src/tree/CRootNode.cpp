/*
 * The root of a formula: a list of lines, filled from MathML, written back as MathML, laid out and
 * drawn. Import and editing change the tree and mark the layout stale; GetSize, GetBaseline and
 * Draw call EnsureLayout, which does the work again only when needed. The selection points at
 * nodes of this tree, so it is emptied or moved whenever content is replaced or inserted.
 */
#include <eqlib/CRootNode.h>

#include <eqlib/CElementNode.h>
#include <eqlib/EQUARION__GlobalsStorage.h>
#include <eqlib/EqNodeLayout.h>

#include "draw/NodePainter.h"
#include "layout/EngineStart.h"
#include "layout/InkExtent.h"
#include "layout/LayoutEngine.h"
#include "mathml/MathMLExport.h"
#include "mathml/MathMLImport.h"

#include <qkernel/QdeStartup.h>

#include <algorithm>
#include <cwchar>

CRootNode::CRootNode() : CParentNode(EqNodeKind::Root)
{
    ClearAll();
}

CRootNode::~CRootNode()
{
    // Gives back each start of the drawing engine that PushQDE counted and nobody popped.
    while (m_pushed > 0)
        PopQDE();
}

CRootNode::CRootNode(const CRootNode& other) : CParentNode(EqNodeKind::Root)
{
    ClearAll();
    *this = other;
}

CRootNode& CRootNode::operator=(const CRootNode& other)
{
    if (this == &other)
        return *this;
    m_left = other.m_left;
    m_top = other.m_top;
    m_right = other.m_right;
    m_bottom = other.m_bottom;
    // The tree is copied by writing it as MathML and reading that again, so the copy has nodes of
    // its own. The other root's selection is not carried over.
    InsertMathML_Force(other.m_label.c_str(), other.GetMathML().GetString());
    return *this;
}

void CRootNode::setLeftIndent(double v)
{
    m_left = v;
    m_layoutValid = false;
}

void CRootNode::setTopIndent(double v)
{
    m_top = v;
    m_layoutValid = false;
}

void CRootNode::setRightIndent(double v)
{
    m_right = v;
    m_layoutValid = false;
}

void CRootNode::setBottomIndent(double v)
{
    m_bottom = v;
    m_layoutValid = false;
}

void CRootNode::ClearAll()
{
    // The selection goes first, as it refers to nodes about to be destroyed.
    m_select.SetEmpty();
    RemoveAllChildren();
    AppendChild(std::make_unique<CLineNode>());
    m_mathAttributes.Clear();
    m_layoutValid = false;
}

bool CRootNode::IsEmpty() const
{
    if (GetChildCount() == 0)
        return true;
    if (GetChildCount() > 1)
        return false;
    // One line without items is empty; two blank lines are not, as the line break itself is
    // content.
    return static_cast<const CParentNode*>(GetFirstChild())->GetChildCount() == 0;
}

CLineNode* CRootNode::LastLine()
{
    // An import that yields no lines leaves the root without children, so a line is made here when
    // needed.
    if (GetChildCount() == 0)
        AppendChild(std::make_unique<CLineNode>());
    return static_cast<CLineNode*>(GetLastChild());
}

namespace {

// Replaces the lines of the root by those of the import.
void ReplaceLines(CRootNode& root, eqmml::ImportResult& r)
{
    root.MathAttributes() = std::move(r.mathAttributes);
    root.RemoveAllChildren();
    for (auto& items : r.lines) {
        auto* line = static_cast<CLineNode*>(root.AppendChild(std::make_unique<CLineNode>()));
        for (auto& node : items)
            line->AppendChild(std::move(node));
    }
    root.Invalidate();
}

} // namespace

int CRootNode::InsertMathML_Force(const wchar_t* label, const wchar_t* text)
{
    ClearAll();
    m_label = label ? label : L"";
    eqmml::ImportResult r = eqmml::ImportMathML(text);
    ReplaceLines(*this, r);
    return r.status;
}

int CRootNode::InsertMathML_Force(const wchar_t* label, const AST_TXML_Tag& math)
{
    ClearAll();
    m_label = label ? label : L"";
    eqmml::ImportResult r = eqmml::ImportMathML(math);
    ReplaceLines(*this, r);
    return r.status;
}

int CRootNode::InsertMathML(const wchar_t* label, const wchar_t* text, std::vector<CNode*>* targets,
                            long flags)
{
    m_label = label ? label : L"";
    eqmml::ImportResult r = eqmml::ImportMathML(text);
    // Only an empty formula takes over the attributes of the math element; one with content keeps
    // its own, such as its display mode.
    if (IsEmpty() && r.hadMath)
        m_mathAttributes = r.mathAttributes;

    // Where the content goes: the selection's begin when it names a node of this tree that can hold
    // items, otherwise the end of the last line.
    CParentNode* parent = nullptr;
    long position = 0;
    SelectNode& begin = m_select.GetBegin();
    // A token holds text, not items, so it cannot be the target. The walk up the parents makes
    // sure that the node hangs in this tree.
    if (!begin.IsEmpty() && begin.GetNode()->GetKind() != EqNodeKind::Token) {
        for (CNode* n = begin.GetNode(); n; n = n->GetParent())
            if (n == this) {
                parent = static_cast<CParentNode*>(begin.GetNode());
                break;
            }
    }
    // The root holds only lines, so items must not go into it directly.
    if (parent == this)
        parent = nullptr;
    if (parent) {
        position = std::clamp(begin.GetPosition(), 0L, parent->GetChildCount());
        const SelectNode& end = m_select.GetEnd();
        // Only a selection within one parent is replaced; one that spans two parents keeps its
        // content.
        if ((flags & EQ_INSERT_REPLACE_SELECTION) && end.GetNode() == begin.GetNode() &&
            end.GetPosition() > position) {
            const long stop = std::min(end.GetPosition(), parent->GetChildCount());
            // The index stays the same because later children move down: for 1 to 3, child 1 is
            // removed twice.
            for (long i = position; i < stop; ++i)
                parent->RemoveChild(position);
        }
    } else {
        parent = LastLine();
        position = parent->GetChildCount();
    }

    if (targets)
        targets->clear();
    for (size_t li = 0; li < r.lines.size(); ++li) {
        if (li > 0) {
            // Content of several lines: the rest of this line moves to a new line after it.
            CLineNode* line = nullptr;
            // With the caret between a and b, inserting the lines x and y gives "ax" and "yb": b
            // moves to the new line, and y goes in before it at position 0. Inside another kind of
            // parent there is no line to split, so the items of all lines follow one another.
            if (parent->GetKind() == EqNodeKind::Line) {
                auto fresh = std::make_unique<CLineNode>();
                while (parent->GetChildCount() > position)
                    fresh->AppendChild(parent->RemoveChild(position));
                line = static_cast<CLineNode*>(InsertChild(IndexOf(parent) + 1, std::move(fresh)));
                parent = line;
                position = 0;
            }
        }
        for (auto& node : r.lines[li]) {
            CNode* added = parent->InsertChild(position++, std::move(node));
            if (targets)
                targets->push_back(added);
        }
    }
    // Both ends go behind the last inserted item, so a further insertion continues from there.
    m_select.GetBegin().Set(parent, position);
    m_select.GetEnd().Set(parent, position);
    m_layoutValid = false;
    return r.status;
}

CString CRootNode::GetMathML() const
{
    const std::wstring text = eqmml::ExportRoot(*this);
    return CString(text.c_str(), static_cast<int>(text.size()));
}

void CRootNode::PushQDE(HDC)
{
    // Only a successful start is counted, so PopQDE never shuts down more than was started.
    if (StartUpQDE(2))
        ++m_pushed;
}

void CRootNode::PopQDE()
{
    if (m_pushed > 0) {
        --m_pushed;
        ShutDownQDE();
    }
}

void CRootNode::EnsureLayout()
{
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    // Points to pixels at 96 to the inch: 12 points give 16.
    const double size = storage->getRegularSize() * 96.0 / 72.0;
    // Size and line spacing are shared settings that can change without this root being told, so
    // they are compared with the values of the last layout.
    if (m_layoutValid && m_layoutSize == size && m_layoutSpacing == storage->getLineSpacing())
        return;
    eqlayout::EnsureDrawEngine();
    EqLayoutEngine engine(storage->getMathFontFamily(), size);
    const wchar_t* display = m_mathAttributes.Get(L"display");
    // A formula stands on its own unless its markup says it runs in text.
    const EqStyle style = engine.RootStyle(!(display && std::wcscmp(display, L"inline") == 0));
    // Lines one below the other; the box of each grows to take in ink that leans out of it, so that
    // nothing drawn lies outside the size.
    double y = m_top, width = 0;
    const double gap = storage->getLineSpacing() * size;
    for (long i = 0; i < GetChildCount(); ++i) {
        CNode& line = *GetChild(i);
        const EqBox b = engine.Layout(line, style);
        double left = 0, right = b.width, top = -b.ascent, bottom = b.descent;
        // Placed at the origin first, so that the ink is measured relative to the line's own
        // baseline and left edge.
        EqLayoutEngine::Place(line, 0, 0);
        RectQde ink;
        if (eqlayout::InkExtent(line, ink)) {
            left = std::min(left, ink.left);
            right = std::max(right, ink.right);
            top = std::min(top, ink.top);
            bottom = std::max(bottom, ink.bottom);
        }
        // The gap stands between lines, not above the first.
        if (i > 0)
            y += gap;
        EqLayoutEngine::Place(line, m_left - left, y - top);
        y += bottom - top;
        width = std::max(width, right - left);
    }
    EqNodeLayout& own = Layout();
    own.Reset();
    own.box.width = m_left + width + m_right;
    // The root has no baseline of its own: its whole height is kept as descent, which GetSize
    // reads.
    own.box.ascent = 0;
    own.box.descent = y + m_bottom;
    m_layoutSize = size;
    m_layoutSpacing = storage->getLineSpacing();
    m_layoutValid = true;
}

SizeQde CRootNode::GetSize()
{
    // An empty formula has no size at all, not even its indents.
    if (IsEmpty())
        return SizeQde();
    EnsureLayout();
    return SizeQde(GetLayout()->box.width, GetLayout()->box.descent);
}

double CRootNode::GetBaseline()
{
    if (IsEmpty())
        return 0;
    EnsureLayout();
    // Distance from the top of the formula to the baseline of its first line; later lines do not
    // count.
    return GetFirstChild()->GetLayout()->y;
}

void CRootNode::Draw(CQfmDrawEngine& qde, const PointQde& at, const RectQde& visible)
{
    if (IsEmpty())
        return;
    EnsureLayout();
    // The same offset serves for all lines, as each was already placed below the one before.
    for (long i = 0; i < GetChildCount(); ++i)
        eqdraw::PaintNode(*GetChild(i), qde, at.x, at.y, visible);
}
