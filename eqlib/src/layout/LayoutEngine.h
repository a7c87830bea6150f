#pragma once
// The layout of a formula: one small algorithm per element family (the Layout*.cpp files beside this
// one), each taking its children's boxes and giving its own box and its children's offsets. This class
// holds what they share: fonts and the math font's constants at the sizes in use, styles, lengths, and
// the dispatch from an element to its family.

#include "layout/EqStyle.h"

#include <eqlib/EqNodeLayout.h>

#include <qkernel/CQdeFont.h>
#include <qkernel/QdeMathTable.h>

#include <array>
#include <map>
#include <string>
#include <vector>

class CNode;
class CParentNode;
class CElementNode;
class CTokenNode;
struct EqOperatorEntry;

// What a stretchy operator is asked to cover: vertically the extent above and below the base line,
// horizontally a width.
struct EqStretchTarget
{
    bool vertical = true;
    double ascent = 0.0;
    double descent = 0.0;
    double width = 0.0;
};

class EqLayoutEngine
{
public:
    // family: the math font; size: the regular size in page units.
    EqLayoutEngine(const std::wstring& family, double size);

    bool IsValid() const { return m_base.IsValid(); }
    EqStyle RootStyle(bool display) const;

    // Lays out the node (and everything below it) and gives its box; the node's offset is left at 0.
    // form: the operator form a row gives an mo at its place (0 for none); stretch: for a stretchy
    // operator, what it must cover.
    EqBox Layout(CNode& node, const EqStyle& style, int form = 0, const EqStretchTarget* stretch = nullptr);
    static void Place(CNode& node, double x, double y);
    static const EqBox& BoxOf(const CNode& node);

    // Fonts and constants at a style's size.
    CQdeFont Font(const EqStyle& style);
    double Constant(QdeMathConstant c, const EqStyle& style) const;
    double Percent(QdeMathConstant c) const;
    double Axis(const EqStyle& style) const { return Constant(QdeMathConstant::AxisHeight, style); }
    double RuleThickness(const EqStyle& style) const
    {
        return Constant(QdeMathConstant::FractionRuleThickness, style);
    }

    // Style of scripts (scriptlevel one more, no display style), and size for a script level.
    EqStyle ScriptStyle(const EqStyle& style, bool cramped) const;
    EqStyle WithLevel(const EqStyle& style, int level) const;
    double SizeForLevel(int level) const;

    // A MathML length ("2em", "3px", "50%", "thinmathspace", ...) in page units; fallback when the
    // text is absent or no length. percentBase is what 100% means; a unitless number multiplies it.
    double Length(const wchar_t* text, const EqStyle& style, double fallback, double percentBase) const;

    // Glyphs of a text at the style's size, with a run item added to the layout at (x, 0).
    QdeGlyphRun Shape(const std::wstring& text, const EqStyle& style, CQdeFont& fontOut);

    // The operator of an embellished operator (an mo, or a script, under-over, style, row or
    // phantom element whose first or only child is one); null otherwise.
    static CTokenNode* EmbellishedCore(CNode& node);
    // A multi-letter identifier such as sin or lim, alone or with scripts or limits.
    static bool IsFunctionName(CNode& node);

    // Operator properties of an mo at its form.
    struct OperatorInfo
    {
        int form = 2; // of the dictionary entry that applies
        double lspace = 0.0;
        double rspace = 0.0;
        bool stretchy = false;
        bool symmetric = false;
        bool largeop = false;
        bool movablelimits = false;
        bool accent = false;
        bool fence = false;
    };
    OperatorInfo Operator(const CTokenNode& mo, int form, const EqStyle& style) const;
    // The form an mo's own form attribute sets; 0 when it sets none.
    static int FormAttribute(const CTokenNode& mo);

    // The row algorithm for any list of items (mrow, lines, inferred rows of msqrt, mstyle, ...).
    EqBox LayoutRow(const std::vector<CNode*>& items, EqNodeLayout& own, const EqStyle& style);
    EqBox LayoutRow(CParentNode& parent, EqNodeLayout& own, const EqStyle& style);
    struct RowSlot;
    std::vector<CNode*> ChildrenOf(CParentNode& parent) const;

private:
    EqBox LayoutSlots(std::vector<RowSlot>& slots, const EqStyle& style);
    EqBox Dispatch(CNode& node, const EqStyle& style, int form, const EqStretchTarget* stretch);
    EqStyle Inherit(const CNode& node, const EqStyle& style) const;

    struct FamilyData;
    FamilyData* m_family = nullptr;
    CQdeFont m_base;
    double m_size;
    std::array<double, static_cast<size_t>(QdeMathConstant::Count)> m_unit{}; // constants at size 1
};

// The family algorithms. Each lays out the element's children through the engine, places them and
// gives the element's box; own is the element's layout record, for what it paints itself.
namespace eqlayout {

EqBox LayoutToken(CTokenNode& token, EqLayoutEngine& engine, const EqStyle& style);
EqBox LayoutOperator(CTokenNode& mo, EqLayoutEngine& engine, const EqStyle& style, int form,
                     const EqStretchTarget* stretch);
EqBox LayoutFraction(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style);
EqBox LayoutRadical(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style);
EqBox LayoutScripts(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style);
EqBox LayoutUnderOver(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style);
EqBox LayoutMultiscripts(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style);
EqBox LayoutFenced(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style);
EqBox LayoutEnclose(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style);
EqBox LayoutTable(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style);
EqBox LayoutPadded(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style);
EqBox LayoutSpace(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style);
EqBox LayoutError(CParentNode& e, EqLayoutEngine& engine, const EqStyle& style);
// The error box of the element around a row of other nodes (nodes made for the layout, kept in its
// extra nodes).
EqBox LayoutErrorRow(CParentNode& e, const std::vector<CNode*>& row, EqLayoutEngine& engine,
                     const EqStyle& style);
EqBox LayoutPicture(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style);
EqBox LayoutStyle(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style, int form,
                  const EqStretchTarget* stretch);
EqBox LayoutPhantom(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style);
EqBox LayoutSemantics(CElementNode& e, EqLayoutEngine& engine, const EqStyle& style, int form,
                      const EqStretchTarget* stretch);

// Scripts placed beside a base whose box is known (shared by msub/msup/msubsup, mmultiscripts and
// under-over with movable limits): gives the shifts. base may be null (prescripts).
struct ScriptShifts
{
    double sub = 0.0; // down, positive
    double sup = 0.0; // up, positive
};
ScriptShifts ComputeScriptShifts(const EqBox& base, bool baseIsChar, const EqBox* sub, const EqBox* sup,
                                 EqLayoutEngine& engine, const EqStyle& style);

} // namespace eqlayout
