#pragma once
// One line of a formula: the items of a row, laid out side by side.

#include <eqlib/CParentNode.h>

class CLineNode : public CParentNode
{
public:
    CLineNode() : CParentNode(EqNodeKind::Line) {}
    ~CLineNode() override;
};
