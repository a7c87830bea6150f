#pragma once
// A node of a formula tree. The tree mirrors presentation MathML: a root holds lines, a line holds the
// items of a row; an element node is a MathML element with its attributes and child nodes; a token
// node is a token element (mi, mn, mo, mtext, ms) with its text, or bare text that a row held.

#include <qkernel/QdeTypes.h>

#include <memory>

class CParentNode;
struct EqNodeLayout;

enum class EqNodeKind
{
    Root,
    Line,
    Element,
    Token
};

class CNode
{
public:
    virtual ~CNode();
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;

    EqNodeKind GetKind() const noexcept { return m_kind; }
    CParentNode* GetParent() const noexcept { return m_parent; }
    // The siblings; null at the ends.
    CNode* GetPrev() const;
    CNode* GetNext() const;

    // The laid-out size. For the root it lays the formula out when needed and gives the whole size at
    // scale 1; for any other node the size its last layout gave (zero before one).
    virtual SizeQde GetSize();

    // Layout results, owned by the node; null before the first layout. For the layout and drawing code.
    EqNodeLayout* GetLayout() const noexcept { return m_layout.get(); }
    EqNodeLayout& Layout();

protected:
    explicit CNode(EqNodeKind kind);

private:
    friend class CParentNode;
    EqNodeKind m_kind;
    CParentNode* m_parent = nullptr;
    std::unique_ptr<EqNodeLayout> m_layout;
};
