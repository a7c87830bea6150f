#pragma once
// Deleting subtrees without recursion: every node hands over what it owns before it is deleted, so no
// destructor ever reaches further than its own members.

#include <qkernel/AST_TXML_Node.h>

#include <vector>

namespace qkernel::xml {

void DeleteNodes(std::vector<AST_TXML_Node*>&& nodes);

} // namespace qkernel::xml
