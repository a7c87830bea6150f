#pragma once
// Writing a subtree back as XML text.

#include <qkernel/AST_TXML_Node.h>

namespace qkernel::xml {

// Elements whose content is elements and comments only go on lines of their own (unless
// TXML_XML_COMPACT), indented by their level; any other content is written as it stands, so that the
// text parses back to the same tree.
CString WriteXml(const AST_TXML_Node& root, long flags);

} // namespace qkernel::xml
