#include "mathml/MathMLImport.h"

#include "mathml/MathMLNames.h"

#include <eqlib/CElementNode.h>
#include <eqlib/CRootNode.h>
#include <eqlib/CTokenNode.h>

#include <qkernel/LS_CompileXML.h>
#include <qkernel/QKXmlBlanks.h>

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace eqmml {

namespace {

// Token text as MathML shows it: blanks at the ends dropped, inner runs made one blank.
std::wstring Collapse(const wchar_t* s, size_t n)
{
    return QKCollapseXmlBlanks(std::wstring_view(s, n));
}

bool IsBlank(const std::wstring& s)
{
    for (wchar_t c : s)
        if (!QKIsXmlBlank(c))
            return false;
    return true;
}

// What an element holds, as the formula reads it: its elements, and the texts that stood among them.
// Text split only by comments or instructions is one text, as XML means it; a blank one is left out.
struct ContentItem
{
    const AST_TXML_Tag* tag = nullptr; // else a text
    std::wstring text;                 // as written, blanks not yet collapsed
};

std::vector<ContentItem> ContentOf(const AST_TXML_Compound* kids)
{
    std::vector<ContentItem> items;
    if (!kids)
        return items;
    bool inText = false;
    auto endText = [&] {
        if (inText && IsBlank(items.back().text))
            items.pop_back();
        inText = false;
    };
    for (long i = 0; i < kids->getChildNumber(); ++i) {
        const AST_TXML_Node* kid = kids->getChild(i);
        if (kid->getNodeType() == TXML_NODE_TAG) {
            endText();
            items.push_back({static_cast<const AST_TXML_Tag*>(kid), {}});
        } else if (kid->getNodeType() == TXML_NODE_TEXT) {
            if (!inText)
                items.emplace_back();
            inText = true;
            const CString& t = static_cast<const AST_TXML_Text*>(kid)->getText();
            items.back().text.append(t.GetString(), static_cast<size_t>(t.GetLength()));
        }
    }
    endText();
    return items;
}

void CopyAttributes(const AST_TXML_Tag& tag, EqAttributeList& out)
{
    const AST_TXML_Compound* attrs = tag.getAttributes();
    if (!attrs)
        return;
    for (long i = 0; i < attrs->getChildNumber(); ++i) {
        const auto* a = static_cast<const AST_TXML_Attribute*>(attrs->getChild(i));
        std::wstring name(a->getName().GetString());
        if (name == L"xmlns" || name.rfind(L"xmlns:", 0) == 0)
            continue;
        // Attributes of other namespaces could not be written back without their declarations.
        if (name.find(L':') != std::wstring::npos && name.rfind(L"xml:", 0) != 0)
            continue;
        out.Set(name, std::wstring(a->getText().GetString()));
    }
}

// The element, and whether its content was wholly text.
bool HasOnlyText(const AST_TXML_Tag& tag)
{
    const AST_TXML_Compound* kids = tag.getTags();
    if (!kids)
        return true;
    for (long i = 0; i < kids->getChildNumber(); ++i)
        if (kids->getChild(i)->getNodeType() == TXML_NODE_TAG)
            return false;
    return true;
}

std::wstring TextOf(const AST_TXML_Tag& tag)
{
    std::wstring raw;
    const AST_TXML_Compound* kids = tag.getTags();
    // Mostly a token holds one text.
    if (kids && kids->getChildNumber() == 1 && kids->getChild(0)->getNodeType() == TXML_NODE_TEXT) {
        const CString& t = static_cast<const AST_TXML_Text*>(kids->getChild(0))->getText();
        return Collapse(t.GetString(), static_cast<size_t>(t.GetLength()));
    }
    if (kids)
        for (long i = 0; i < kids->getChildNumber(); ++i)
            if (kids->getChild(i)->getNodeType() == TXML_NODE_TEXT) {
                const CString& t = static_cast<const AST_TXML_Text*>(kids->getChild(i))->getText();
                raw.append(t.GetString(), static_cast<size_t>(t.GetLength()));
            }
    return Collapse(raw.data(), raw.size());
}

std::unique_ptr<CNode> ErrorBox(const wchar_t* raw, size_t length)
{
    // Kept as its writing will give it back: blanks as the mtext reads them, and what XML cannot hold
    // as U+FFFD.
    std::wstring text = Collapse(raw, length);
    for (wchar_t& c : text)
        if ((c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') || (c >= 0xD800 && c <= 0xDFFF) ||
            c == 0xFFFE || c == 0xFFFF || static_cast<unsigned long>(c) > 0x10FFFF)
            c = 0xFFFD;
    auto error = std::make_unique<CElementNode>(L"merror");
    error->AppendChild(std::make_unique<CTokenNode>(L"mtext", std::move(text)));
    return error;
}

bool IsLineBreak(const CNode& node)
{
    if (node.GetKind() != EqNodeKind::Element)
        return false;
    const auto& e = static_cast<const CElementNode&>(node);
    const wchar_t* lb = e.GetAttribute(L"linebreak");
    return e.Is(L"mspace") && lb && std::wstring(lb) == L"newline" && e.GetChildCount() == 0 &&
           e.Attributes().Items().size() == 1;
}

// An merror holding one mtext of text: what the import leaves for markup nested too deeply.
bool IsCutOffBox(const std::wstring& tag, const AST_TXML_Tag& xml)
{
    if (tag != L"merror" || !xml.getTags() || xml.getTags()->getChildNumber() != 1)
        return false;
    const AST_TXML_Node* only = xml.getTags()->getChild(0);
    if (only->getNodeType() != TXML_NODE_TAG)
        return false;
    const auto* t = static_cast<const AST_TXML_Tag*>(only);
    return LocalName(std::wstring(t->getTagName().GetString())) == L"mtext" && HasOnlyText(*t);
}

struct Work
{
    const AST_TXML_Tag* node; // an element, or null for a text that stood among elements
    CParentNode* target;
    int depth;
    std::wstring text;
};

std::unique_ptr<CNode> BareText(const std::wstring& text)
{
    return std::make_unique<CTokenNode>(L"", Collapse(text.data(), text.size()));
}

// Turns the element (and everything below it, without recursion) into nodes appended to target.
// Children are pushed in reverse, so they come off the stack, and are appended, in document order.
void Convert(const AST_TXML_Tag& top, CParentNode& target, int& status)
{
    std::vector<Work> stack;
    stack.push_back({&top, &target, 1, {}});
    while (!stack.empty()) {
        const Work w = std::move(stack.back());
        stack.pop_back();
        if (!w.node) {
            w.target->AppendChild(BareText(w.text));
            status = EQ_MATHML_PARTIAL;
            continue;
        }
        const AST_TXML_Tag* xml = w.node;
        std::wstring tag = LocalName(std::wstring(xml->getTagName().GetString()));
        const EqTagInfo& info = TagInfo(tag);
        const bool token = info.family == EqFamily::Token;
        // Tokens are leaves and may stand at any depth; so may the error box that holds what was cut off
        // below the limit, so that such a formula reads back as it was written.
        const bool leaf = token && HasOnlyText(*xml);
        if (w.depth > kMaxDepth && !leaf && !(w.depth == kMaxDepth + 1 && IsCutOffBox(tag, *xml))) {
            status = EQ_MATHML_PARTIAL;
            const CString text = xml->getXML(TXML_XML_COMPACT);
            w.target->AppendChild(
                ErrorBox(text.GetString(), static_cast<size_t>(text.GetLength())));
            continue;
        }
        if (info.family == EqFamily::Unknown)
            status = EQ_MATHML_PARTIAL;
        if (leaf) {
            auto node = std::make_unique<CTokenNode>(std::move(tag), TextOf(*xml));
            CopyAttributes(*xml, node->Attributes());
            w.target->AppendChild(std::move(node));
            continue;
        }
        if (token)
            status = EQ_MATHML_PARTIAL; // markup inside a token: kept as an element
        auto element = std::make_unique<CElementNode>(std::move(tag));
        CopyAttributes(*xml, element->Attributes());
        auto* parent = static_cast<CParentNode*>(w.target->AppendChild(std::move(element)));
        std::vector<ContentItem> items = ContentOf(xml->getTags());
        const long count = static_cast<long>(items.size());
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            stack.push_back({item->tag, parent, w.depth + 1, std::move(item->text)});
        if (!ArityFits(info, count))
            status = EQ_MATHML_PARTIAL;
    }
}

} // namespace

ImportResult ImportMathML(const wchar_t* text)
{
    ImportResult result;
    result.lines.emplace_back();
    if (!text)
        return result;
    const wchar_t* p = text;
    while (QKIsXmlBlank(*p))
        ++p;
    if (!*p)
        return result;

    DRMessageManager messages;
    AST_TXML_Node* tree = nullptr;
    int rc = LS_CompileXML(L"mathml", text, tree, messages, 0);
    if (rc != 0 || !tree) {
        const std::wstring source(text);
        // A fragment of several elements (as a palette gives) reads as the content of one math element.
        delete tree;
        tree = nullptr;
        const std::wstring wrapped = std::wstring(L"<math>") + source + L"</math>";
        DRMessageManager again;
        rc = LS_CompileXML(L"mathml", wrapped.c_str(), tree, again, 0);
        if (rc != 0 || !tree) {
            delete tree;
            result.status = EQ_MATHML_BAD;
            result.lines.back().push_back(ErrorBox(source.data(), source.size()));
            return result;
        }
    }
    auto* root = tree->getNodeType() == TXML_NODE_TAG ? static_cast<AST_TXML_Tag*>(tree) : nullptr;
    if (!root) {
        delete tree;
        result.status = EQ_MATHML_BAD;
        result.lines.back().push_back(ErrorBox(text, std::wcslen(text)));
        return result;
    }
    result = ImportMathML(*root);
    delete tree;
    return result;
}

ImportResult ImportMathML(const AST_TXML_Tag& root)
{
    ImportResult result;
    result.lines.emplace_back();
    int status = EQ_MATHML_OK;
    // The content goes into a temporary element, then is split into lines at top-level line breaks.
    CElementNode holder(L"mrow");
    if (LocalName(std::wstring(root.getTagName().GetString())) == L"math") {
        result.hadMath = true;
        CopyAttributes(root, result.mathAttributes);
        for (const ContentItem& item : ContentOf(root.getTags())) {
            if (item.tag) {
                Convert(*item.tag, holder, status);
            } else {
                holder.AppendChild(BareText(item.text));
                status = EQ_MATHML_PARTIAL;
            }
        }
    } else {
        Convert(root, holder, status);
    }

    while (holder.GetChildCount() > 0) {
        std::unique_ptr<CNode> node = holder.RemoveChild(0);
        if (IsLineBreak(*node))
            result.lines.emplace_back();
        else
            result.lines.back().push_back(std::move(node));
    }
    result.status = status;
    return result;
}

} // namespace eqmml
