#pragma once
// Presentation MathML text to formula nodes.

#include <eqlib/EqAttributeList.h>

#include <memory>
#include <vector>

class AST_TXML_Tag;
class CNode;

namespace eqmml {

struct ImportResult
{
    int status = 0;                 // EQ_MATHML_*
    bool hadMath = false;           // the text was a math element
    EqAttributeList mathAttributes; // its attributes (namespace declarations left out)
    std::vector<std::vector<std::unique_ptr<CNode>>> lines; // at least one
};

// Never fails: what cannot be read is kept as text in an error box.
ImportResult ImportMathML(const wchar_t* text);
// The same for an element already parsed (a math element, or one element of presentation markup);
// the text form parses and then comes here.
ImportResult ImportMathML(const AST_TXML_Tag& root);

} // namespace eqmml
