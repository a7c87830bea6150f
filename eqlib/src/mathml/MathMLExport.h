#pragma once
// Formula nodes to MathML text.

#include <string>

class CNode;
class CRootNode;

namespace eqmml {

// The node as MathML at the given indentation level.
void ExportNode(const CNode& node, long level, std::wstring& out);
// The whole formula as one math element.
std::wstring ExportRoot(const CRootNode& root);

} // namespace eqmml
