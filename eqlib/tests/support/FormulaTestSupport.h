#pragma once
// Small helpers for the formula tests: a formula from MathML, and the laid-out boxes of its nodes in
// the formula's own coordinates.

#include <eqlib/CElementNode.h>
#include <eqlib/CRootNode.h>
#include <eqlib/CTokenNode.h>
#include <eqlib/EQUARION__GlobalsStorage.h>
#include <eqlib/EqNodeLayout.h>

#include <memory>
#include <string>

namespace eqtest {

inline std::unique_ptr<CRootNode> Formula(const std::wstring& mathml, int* status = nullptr)
{
    auto root = std::make_unique<CRootNode>();
    const int rc = root->InsertMathML_Force(L"test", mathml.c_str());
    if (status)
        *status = rc;
    return root;
}

inline std::wstring Text(const CRootNode& root)
{
    return std::wstring(root.GetMathML().GetString());
}

// The i-th item of the first line.
inline CNode* Item(CRootNode& root, long i)
{
    return static_cast<CParentNode*>(root.GetFirstChild())->GetChild(i);
}

inline CNode* Child(CNode* node, long i)
{
    return node && node->GetKind() != EqNodeKind::Token ? static_cast<CParentNode*>(node)->GetChild(i)
                                                        : nullptr;
}

// A node's box in formula coordinates (y downwards from the formula's top).
struct Extent
{
    double left, top, right, bottom, baseline;
};

inline Extent ExtentOf(const CNode* node)
{
    double x = 0, y = 0;
    for (const CNode* n = node; n; n = n->GetParent())
        if (n->GetLayout()) {
            x += n->GetLayout()->x;
            y += n->GetLayout()->y;
        }
    const EqBox& b = node->GetLayout()->box;
    return Extent{x, y - b.ascent, x + b.width, y + b.descent, y};
}

} // namespace eqtest
