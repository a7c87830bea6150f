#pragma once
// A node of the XML tree that LS_CompileXML builds: elements (tags), their attributes, texts, comments
// and the child lists that hold them. Every node knows its source line and its nesting level (the root
// element is level 0; its children and attributes level 1, and so on).
//
// Every operation that walks a subtree (deleting it, renumbering levels, normalising blanks, writing
// XML, searching) uses its own stack, so that a tree of any depth is safe.

#include <platform/CString.h>

#include <vector>

class AST_TXML_Tag;

// Node types.
#define TXML_NODE_ATTRIBUTE 1
#define TXML_NODE_COMPOUND 2
#define TXML_NODE_TAG 3
#define TXML_NODE_TEXT 4
#define TXML_NODE_COMMENT 5

// Flags of getXML. 0: every element of element-only content on a line of its own, indented by two
// blanks per level and preceded by a line feed. TXML_XML_COMPACT: no line feeds or indentation at all.
#define TXML_XML_COMPACT 0x1

class AST_TXML_Node
{
public:
    AST_TXML_Node(const AST_TXML_Node&) = delete;
    AST_TXML_Node& operator=(const AST_TXML_Node&) = delete;
    virtual ~AST_TXML_Node();

    long getNodeType() const noexcept { return m_type; }
    long getLine() const noexcept { return m_line; }
    void setLine(long line) noexcept { m_line = static_cast<int>(line); }
    long getLevel() const noexcept { return m_level; }
    void setLevel(long level) noexcept { m_level = static_cast<int>(level); }

    // This node gets the level given; everything inside it one more per step down.
    void setLevelThrouhTree(long level);

    // Normalises the white space of every text in the subtree: runs of blanks, tabs and line breaks
    // become one blank, leading and trailing ones go, and texts left empty are removed.
    void formatBlank();

    // The subtree as XML text that parses back to the same tree (flags: TXML_XML_*).
    CString getXML(long flags = 0) const;

    // The first element of that name (exact comparison) in document order, this node included; a null
    // name matches every element. Null when there is none.
    AST_TXML_Tag* getFirstTag(const wchar_t* name);
    // Appends every element of that name in document order, this node included; gives the number added.
    long getAllTags(const wchar_t* name, std::vector<AST_TXML_Tag*>& tags);

    // Hands over the nodes this one owns, leaving it without children; used to delete deep trees
    // without recursion.
    virtual void releaseChildren(std::vector<AST_TXML_Node*>& out);

protected:
    explicit AST_TXML_Node(long type, long line = -1, long level = 0)
        : m_type(static_cast<int>(type)), m_line(static_cast<int>(line)), m_level(static_cast<int>(level))
    {
    }

private:
    // Kept small: a large document has hundreds of thousands of nodes.
    int m_type;
    int m_line;
    int m_level;
};
