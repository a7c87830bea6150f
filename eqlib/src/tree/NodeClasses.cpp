// Out-of-line destructors of the node classes, so each has one home for its virtual table.
#include <eqlib/CElementNode.h>
#include <eqlib/CLineNode.h>
#include <eqlib/CTokenNode.h>

CLineNode::~CLineNode() = default;
CElementNode::~CElementNode() = default;
CTokenNode::~CTokenNode() = default;
