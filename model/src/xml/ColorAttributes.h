#pragma once
// Line colours: a colour word, or the three components as whole numbers from 0 to 255.

#include <platform/wintypes.h>

class AST_TXML_Attribute;
class AST_TXML_Tag;
class DRMessageManager;

namespace zevere_xml {

// Picks color, color-red, color-green and color-blue from the element and parses them; an element
// without attributes leaves the colour alone.
void readColorAttributes(AST_TXML_Tag* tag, COLORREF& colour, DRMessageManager& messages, long level);

// Any of the four may be null. A colour word wins over the components; what is absent or refused
// counts as 0.
void parseColorValue(AST_TXML_Attribute* color, AST_TXML_Attribute* red, AST_TXML_Attribute* green,
                     AST_TXML_Attribute* blue, COLORREF& colour, DRMessageManager& messages, long level);

} // namespace zevere_xml
