/*
 * Turns a node and everything below it into XML text, walking the tree with an explicit stack of
 * frames instead of recursion, so nesting depth costs heap rather than call stack. Opening a node
 * writes what comes before its children and, for a compound or a tag with a child list, pushes a
 * frame; the loop in run then takes the children of the top frame one by one and writes the end
 * tag once they are used up. Each list decides for itself whether its children go on own lines, so
 * added blanks never land beside text.
 */
#include "xml/XmlWriter.h"

#include <qkernel/AST_TXML_Comment.h>
#include <qkernel/AST_TXML_Tag.h>
#include <qkernel/AST_TXML_Text.h>
#include <qkernel/QKXmlEscape.h>

#include <string>
#include <vector>

namespace qkernel::xml {

namespace {

// A raw carriage return would be read back as a line feed; attribute values are normalised on reading,
// so blanks other than spaces must be references there. Characters XML cannot hold (only a tree built
// by hand has them) become U+FFFD.
constexpr unsigned kTextEscape = QK_XML_ESCAPE_CR | QK_XML_ESCAPE_DECIMAL;
// Values are written between double quotes, so a double quote inside one would end it early.
constexpr unsigned kAttributeEscape = kTextEscape | QK_XML_ESCAPE_QUOT | QK_XML_ESCAPE_LF_TAB;

// Two spaces per level: level 2 gives a line break and four spaces. A negative level counts as 0,
// since the cast to size_t would otherwise ask for a huge run of blanks.
void AppendNewLine(std::wstring& out, long level)
{
    out.push_back(L'\n');
    out.append(static_cast<std::size_t>(level > 0 ? level : 0) * 2, L' ');
}

// Content of elements and comments only: those go on lines of their own.
bool IsElementOnly(const AST_TXML_Compound& list)
{
    // An empty list is no block, so its end tag follows the start tag directly, as in <a></a>,
    // with no blank text between them.
    if (list.getChildNumber() == 0)
        return false;
    for (long i = 0; i < list.getChildNumber(); ++i) {
        const long type = list.getChild(i)->getNodeType();
        if (type != TXML_NODE_TAG && type != TXML_NODE_COMMENT)
            return false;
    }
    return true;
}

struct Frame
{
    // Also null for a compound met inside another list; such a frame writes no end tag.
    const AST_TXML_Tag* tag; // null for a compound root
    const AST_TXML_Compound* list;
    // Index of the child to write next; it is advanced before that child is opened, so the walk
    // resumes behind it when the frame is on top again.
    long next;
    bool block;
};

class Writer
{
public:
    explicit Writer(long flags) : m_compact((flags & TXML_XML_COMPACT) != 0) {}

    CString run(const AST_TXML_Node& root)
    {
        if (root.getNodeType() == TXML_NODE_COMPOUND) {
            const auto& list = static_cast<const AST_TXML_Compound&>(root);
            m_stack.push_back({nullptr, &list, 0, !m_compact && IsElementOnly(list)});
        } else {
            // Outside compact mode a tag or comment as root counts as a block child, so the output
            // then begins with a line break.
            open(root, !m_compact);
        }
        while (!m_stack.empty()) {
            Frame& frame = m_stack.back();
            if (frame.next < frame.list->getChildNumber()) {
                const AST_TXML_Node* child = frame.list->getChild(frame.next++);
                open(*child, frame.block); // may push and so move frame
                continue;
            }
            if (frame.tag != nullptr) {
                // Only a block puts its end tag on a line of its own, at the indent of its start
                // tag. With a on level 0 and a childless b on level 1, the lines are <a>, then b
                // indented by two spaces, then </a>.
                if (frame.block)
                    AppendNewLine(m_out, frame.tag->getLevel());
                m_out += L"</";
                m_out += frame.tag->getTagName().GetString();
                m_out.push_back(L'>');
            }
            m_stack.pop_back();
        }
        return CString(std::wstring_view(m_out));
    }

private:
    void open(const AST_TXML_Node& node, bool onOwnLine)
    {
        switch (node.getNodeType()) {
        case TXML_NODE_TAG: {
            const auto& tag = static_cast<const AST_TXML_Tag&>(node);
            if (onOwnLine)
                AppendNewLine(m_out, tag.getLevel());
            m_out.push_back(L'<');
            m_out += tag.getTagName().GetString();
            if (const AST_TXML_Compound* attributes = tag.getAttributes())
                for (long i = 0; i < attributes->getChildNumber(); ++i)
                    appendAttribute(*static_cast<const AST_TXML_Attribute*>(attributes->getChild(i)));
            const AST_TXML_Compound* children = tag.getTags();
            // No list at all gives the short form; a list that exists but is empty still gets a
            // separate end tag.
            if (children == nullptr) {
                m_out += L"/>";
                return;
            }
            m_out.push_back(L'>');
            m_stack.push_back({&tag, children, 0, !m_compact && IsElementOnly(*children)});
            return;
        }
        case TXML_NODE_ATTRIBUTE: {
            const auto& attribute = static_cast<const AST_TXML_Attribute&>(node);
            m_out += attribute.getName().GetString();
            m_out += L"=\"";
            QKAppendXmlEscaped(m_out, attribute.getText().View(), kAttributeEscape);
            m_out.push_back(L'"');
            return;
        }
        case TXML_NODE_TEXT:
            QKAppendXmlEscaped(m_out, static_cast<const AST_TXML_Text&>(node).getText().View(), kTextEscape);
            return;
        case TXML_NODE_COMMENT:
            if (onOwnLine)
                AppendNewLine(m_out, node.getLevel());
            m_out += L"<!--";
            // Written unescaped, because XML recognises no references inside comments: an escaped
            // & would read back as different text.
            m_out += static_cast<const AST_TXML_Comment&>(node).getText().GetString();
            m_out += L"-->";
            return;
        case TXML_NODE_COMPOUND: {
            const auto& list = static_cast<const AST_TXML_Compound&>(node);
            m_stack.push_back({nullptr, &list, 0, !m_compact && IsElementOnly(list)});
            return;
        }
        default:
            return;
        }
    }

    void appendAttribute(const AST_TXML_Attribute& attribute)
    {
        m_out.push_back(L' ');
        m_out += attribute.getName().GetString();
        m_out += L"=\"";
        QKAppendXmlEscaped(m_out, attribute.getText().View(), kAttributeEscape);
        m_out.push_back(L'"');
    }

    bool m_compact;
    std::wstring m_out;
    std::vector<Frame> m_stack;
};

} // namespace

CString WriteXml(const AST_TXML_Node& root, long flags)
{
    return Writer(flags).run(root);
}

} // namespace qkernel::xml
