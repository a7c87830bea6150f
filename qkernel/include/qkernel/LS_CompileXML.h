#pragma once
// The XML reader: parses a text into a tree of AST_TXML_* nodes.

#include <qkernel/AST_TXML_Comment.h>
#include <qkernel/AST_TXML_Tag.h>
#include <qkernel/AST_TXML_Text.h>
#include <qkernel/DRMessageManager.h>

// Limits beyond which a text is refused as damaged: elements nested deeper than this, and attribute
// values longer than this many bytes (UTF-8).
#define LS_XML_MAX_DEPTH 4096
#define LS_XML_MAX_ATTRIBUTE_BYTES (1024L * 1024L)

// Parses text (zero-terminated wide text; files are turned into it with data_to_str or the ANSI
// conversion first). On success returns 0 and sets tree to the root element (an AST_TXML_Tag, level 0),
// which the caller deletes. Otherwise returns -1, sets tree to null and adds one message per problem to
// messages, each with level, the line and the column: named after the messages' default file name,
// or after sourceName when that is empty.
//
// Texts and attribute values arrive with references resolved: the five XML entities, numeric
// character references, the named character entities of MathML and HTML, and entities the document
// declares itself. An unknown entity is an error. External entities are never read. Comments outside
// the root element, processing instructions and the document type declaration are not kept;
// white-space-only texts beside elements are dropped.
int LS_CompileXML(const wchar_t* sourceName, const wchar_t* text, AST_TXML_Node*& tree,
                  DRMessageManager& messages, long level);
