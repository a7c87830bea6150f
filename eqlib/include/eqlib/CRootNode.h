#pragma once
// The root of a formula: one or more lines (an empty formula is one empty line), the attributes of its
// math element, the four indents around the laid-out content, and the selection.
//
// Units: a formula is laid out at scale 1 in page units of 1/96 inch (a point is 4/3 of a unit), so
// GetSize gives what Draw covers when the engine's transform is the identity. Draw works at whatever
// transform the engine has (translation, scale, rotation, mirroring are the caller's).

#include <eqlib/CLineNode.h>
#include <eqlib/EqAttributeList.h>
#include <eqlib/SelectNode.h>

#include <platform/CString.h>
#include <platform/wintypes.h>

#include <string>
#include <vector>

class AST_TXML_Tag;
class CQfmDrawEngine;

// Results of the MathML insertions.
#define EQ_MATHML_OK 0      // everything was understood
#define EQ_MATHML_PARTIAL 1 // something was not understood: it is kept, and shown as an error box
#define EQ_MATHML_BAD (-1)  // the text is no MathML: it is kept as text in an error box

// Flags of InsertMathML.
#define EQ_INSERT_REPLACE_SELECTION 0x1 // a non-empty selection is replaced by the new content

class CRootNode : public CParentNode
{
public:
    CRootNode();
    ~CRootNode() override;
    // Copies go through the MathML of the source, so they hold a tree of their own.
    CRootNode(const CRootNode& other);
    CRootNode& operator=(const CRootNode& other);

    void setLeftIndent(double v);
    void setTopIndent(double v);
    void setRightIndent(double v);
    void setBottomIndent(double v);
    double getLeftIndent() const { return m_left; }
    double getTopIndent() const { return m_top; }
    double getRightIndent() const { return m_right; }
    double getBottomIndent() const { return m_bottom; }

    // Replaces the whole formula by the MathML text (a math element, or a fragment of presentation
    // markup). label names the change. Gives one of the EQ_MATHML_* results.
    int InsertMathML_Force(const wchar_t* label, const wchar_t* text);
    // The same for markup already parsed: the tree, the result and the MathML read back are those of
    // the element written out as text and given to the form above.
    int InsertMathML_Force(const wchar_t* label, const AST_TXML_Tag& math);
    // Inserts the MathML text at the selection (at its begin; with EQ_INSERT_REPLACE_SELECTION a
    // non-empty selection is removed first), or at the end of the last line when there is none.
    // targets, when given, receives the top-level nodes inserted. Gives one of the EQ_MATHML_* results;
    // the selection ends up after the inserted nodes.
    int InsertMathML(const wchar_t* label, const wchar_t* text, std::vector<CNode*>* targets, long flags);
    // Leaves one empty line, no math attributes and an empty selection.
    void ClearAll();
    // The label of the last insertion.
    const std::wstring& GetLastChangeLabel() const { return m_label; }

    // True for a root with one empty line.
    bool IsEmpty() const;
    // The content as one math element, canonical: reading it back gives the same tree and the same text.
    CString GetMathML() const;
    EqAttributeList& MathAttributes() { return m_mathAttributes; }
    const EqAttributeList& MathAttributes() const { return m_mathAttributes; }

    // Size at scale 1, indents included; (0, 0) for an empty formula.
    SizeQde GetSize() override;
    // Distance from the top (indent included) to the base line of the first line.
    double GetBaseline();
    // Draws the formula with its top-left corner (indents included) at the point; parts wholly
    // outside the visible rectangle (in the same coordinates) are skipped. An empty formula draws
    // nothing.
    void Draw(CQfmDrawEngine& qde, const PointQde& at, const RectQde& visible);

    // A measuring context for layout. The device context may be null (the engine's own metrics are
    // used); each PushQDE is matched by one PopQDE.
    void PushQDE(HDC dc = nullptr);
    void PopQDE();

    SelectInfo& GetSelectInfo() { return m_select; }

    // Call after changing the tree through the node classes, so that the next size or drawing lays
    // it out again.
    void Invalidate() { m_layoutValid = false; }
    bool IsLayoutValid() const { return m_layoutValid; }

private:
    void EnsureLayout();
    CLineNode* LastLine();

    double m_left = 0.0;
    double m_top = 0.0;
    double m_right = 0.0;
    double m_bottom = 0.0;
    EqAttributeList m_mathAttributes;
    SelectInfo m_select;
    std::wstring m_label;
    bool m_layoutValid = false;
    double m_layoutSize = 0.0; // the base size the layout was made for
    double m_layoutSpacing = 0.0; // and the line spacing
    int m_pushed = 0;
};
