/*
 * Parse compiles a text and hands back the result code, the tree and the messages in one Parsed,
 * which owns the tree. Describe turns a tree into a string, so a test can compare two trees with a
 * single equality check and see the difference in its output.
 */
#pragma once
// Helpers for the XML tests: parse into a tree owned by the test, and compare trees.

#include <qkernel/LS_CompileXML.h>

#include <memory>
#include <string>

namespace qkxml_test {

struct Parsed
{
    int result = 0;
    std::unique_ptr<AST_TXML_Node> tree;
    DRMessageManager messages;

    // Null when there is no tree or its top node is not a tag. The pointer is valid only as long
    // as this Parsed keeps the tree.
    AST_TXML_Tag* root() const
    {
        return tree && tree->getNodeType() == TXML_NODE_TAG ? static_cast<AST_TXML_Tag*>(tree.get())
                                                            : nullptr;
    }
    std::wstring allMessages() const
    {
        std::wstring all;
        for (long i = 0; i < messages.getCount(); ++i) {
            all += messages.getFormatedText(i).GetString();
            all += L"\n";
        }
        return all;
    }
};

inline std::unique_ptr<Parsed> Parse(const std::wstring& text, const wchar_t* source = L"test.xml")
{
    auto p = std::make_unique<Parsed>();
    AST_TXML_Node* tree = reinterpret_cast<AST_TXML_Node*>(1); // must be overwritten
    p->result = LS_CompileXML(source, text.c_str(), tree, p->messages, 0);
    // Takes ownership, so LS_CompileXML has to set tree even when it fails: the 1 left in place
    // would be deleted as if it were a node.
    p->tree.reset(tree);
    return p;
}

// A description of a subtree that two equal trees share: names, attributes with values, texts,
// comments; lines and levels left out.
inline std::wstring Describe(const AST_TXML_Node* node)
{
    // A tag a with attribute b="1" and text t gives <a [b=1]>{t}</>.
    std::wstring out;
    if (node == nullptr)
        return L"(null)";
    switch (node->getNodeType()) {
    case TXML_NODE_TAG: {
        auto* tag = static_cast<const AST_TXML_Tag*>(node);
        out += L"<";
        out += tag->getTagName().GetString();
        // A missing attribute list and an empty one read the same.
        if (const AST_TXML_Compound* a = tag->getAttributes())
            for (long i = 0; i < a->getChildNumber(); ++i) {
                auto* attr = static_cast<const AST_TXML_Attribute*>(a->getChild(i));
                out += L" [";
                out += attr->getName().GetString();
                out += L"=";
                out += attr->getText().GetString();
                out += L"]";
            }
        out += L">";
        if (const AST_TXML_Compound* c = tag->getTags())
            for (long i = 0; i < c->getChildNumber(); ++i)
                out += Describe(c->getChild(i));
        out += L"</>";
        break;
    }
    case TXML_NODE_TEXT:
        out += L"{";
        out += static_cast<const AST_TXML_Text*>(node)->getText().GetString();
        out += L"}";
        break;
    case TXML_NODE_COMMENT:
        out += L"(!";
        out += static_cast<const AST_TXML_Comment*>(node)->getText().GetString();
        out += L")";
        break;
    default:
        // Other node types all give the same mark, so differences between them stay unseen.
        out += L"?";
    }
    return out;
}

} // namespace qkxml_test
