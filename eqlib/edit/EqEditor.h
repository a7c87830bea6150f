#pragma once
// Structured editing of one formula tree: the caret and the selection, typing that builds structure,
// removal, moves through the structure, place holders, and insertion of MathML fragments. Knows no
// windows; the formula window turns keys and commands into these calls and draws what they leave.

#include "EqEditRows.h"

#include <functional>
#include <string>
#include <vector>

namespace eqedit {

enum class Move
{
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    First, // start of the formula
    Last   // end of the formula
};

// What a call did to the formula.
enum class Change
{
    None,     // nothing; the caret may have moved
    Typing,   // a small change that merges with the ones that follow
    Structure // a change that is a step of its own
};

// Replaces a row-like item by its content (brackets and place holders left out); gives the number of
// items that took its place.
long UnwrapItem(Row& row, long k);

class EqEditor
{
public:
    explicit EqEditor(CRootNode* root = nullptr) { SetRoot(root); }
    void SetRoot(CRootNode* root);
    CRootNode* Root() const { return m_root; }

    const Place& Caret() const { return m_caret; }
    const Place& Anchor() const { return m_anchor; }
    void SetCaret(const Place& place, bool extend = false);
    bool HasSelection() const;
    // The row the selection covers and its range of items [first, last).
    bool Selection(Row& row, long& first, long& last) const;
    // After the tree was changed from outside: the places made to fit it.
    void Refit();
    void CaretToEnd();
    void SelectAll();

    Change TypeChar(wchar_t c);
    Change TypeText(const std::wstring& text);
    Change Backspace();
    Change Delete();
    Change NewLine();
    bool MoveCaret(Move move, bool extend, double caretX = -1);
    // Tab: to the next (back: previous) place holder; FALSE when there is none.
    bool NextPlaceHolder(bool back);
    Change DeleteSelection();
    // A MathML fragment at the caret; with wrap, a selection goes into the fragment's first place holder.
    // The caret then stands in the first place holder left, or after the fragment.
    Change InsertFragment(const std::wstring& mathml, bool wrap);
    // Text from outside: MathML when it looks like markup, else typed.
    Change InsertText(const std::wstring& text);
    // The selection as a math element; empty without a selection.
    std::wstring SelectionMathML();
    // Calls fn for every token of the selection (or, without one, does nothing and gives FALSE). fn may
    // give a replacement node.
    bool ForSelectedTokens(const std::function<std::unique_ptr<CNode>(CTokenNode&)>& fn);

    // The caret as text and back (for undo snapshots).
    std::wstring SaveCaret() const;
    void RestoreCaret(const std::wstring& text);

    // Geometry in formula coordinates (layout must be current).
    void CaretBox(double& x, double& top, double& bottom) const;
    std::vector<Extent> SelectionBoxes() const;
    Place HitTest(double x, double y) const;
    // The item around a point (a double-click selects it).
    void SelectItemAt(double x, double y);

    // Describes where the caret stands, for the status bar.
    std::wstring Describe() const;

    // The token tag and variant new letters get (the user style) and the size new tokens get.
    std::function<void(CTokenNode&)> m_tokenStyler;

private:
    Row CaretRow() const { return RowOf(*m_root, m_caret); }
    void Collapse(const Place& p) { m_caret = m_anchor = p; }
    bool SplitTokenAtCaret();
    std::vector<std::unique_ptr<CNode>> TakeSelection(Place& at);
    void InsertItems(std::vector<std::unique_ptr<CNode>> items, Place& at);
    bool DepthAllows(int extra) const;
    // Whether items [first, last) of the row may move extra levels deeper.
    bool DepthAllowsMoving(const Row& row, long first, long last, int extra) const;
    bool SelectionMayMove(int extra) const;
    Change InsertDigit(wchar_t c);
    Change InsertLetter(wchar_t c);
    Change InsertOperator(const std::wstring& text);
    Change MakeFraction();
    Change MakeScript(bool sup);
    Change OpenFence(wchar_t open);
    Change CloseFence(wchar_t close);
    Change InsertMtext(wchar_t c);
    // With the caret inside a token: one the test accepts takes the character (TRUE), any other is split.
    bool TypeInsideToken(Row& r, wchar_t c, bool (*takes)(const CTokenNode&));
    // A new token, styled, at the caret; the caret moves past it.
    CTokenNode* InsertStyledToken(Row& r, const wchar_t* tag, const std::wstring& text);
    void MergeFunctionName();
    Change BackspaceAtStart();
    Change DeleteAtEnd();
    bool Vertical(bool up, double caretX);
    void PlaceNearX(const Place& rowPlace, double x);
    void Holders(const Row& row, const Place& at, std::vector<std::pair<Place, bool>>& out) const;
    void SelectFirstHolderIn(const Place& from, const Place& to);
    void SelectHolder(const std::pair<Place, bool>& h);

    CRootNode* m_root = nullptr;
    Place m_caret;
    Place m_anchor;
};

} // namespace eqedit
