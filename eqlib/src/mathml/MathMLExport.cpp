/*
 * Writes a formula's node tree as indented MathML text. ExportRoot wraps the formula in one math
 * element and hands each line to ExportNode, which calls itself through ExportChildren for
 * whatever lies below. Text is built from the inside out: an element's content is complete before
 * its tag is put around it. Attribute values and token texts are escaped on the way.
 */
#include "mathml/MathMLExport.h"

#include "mathml/MathMLNames.h"

#include <eqlib/CElementNode.h>
#include <eqlib/CRootNode.h>
#include <eqlib/CTokenNode.h>
#include <eqlib/MathMLWriter.h>

namespace eqmml {

namespace {

// Each attribute brings its own leading blank, so the result fits straight after a tag name, and
// an empty list adds nothing.
std::wstring AttributeText(const EqAttributeList& list)
{
    std::wstring out;
    for (const auto& [name, value] : list.Items()) {
        out += L' ';
        out += name;
        out += L"=\"";
        out += mml_escape(value, true);
        out += L'"';
    }
    return out;
}

void ExportChildren(const CParentNode& parent, long level, std::wstring& out)
{
    for (long i = 0; i < parent.GetChildCount(); ++i)
        ExportNode(*parent.GetChild(i), level, out);
}

} // namespace

void ExportNode(const CNode& node, long level, std::wstring& out)
{
    switch (node.GetKind()) {
    case EqNodeKind::Token: {
        const auto& t = static_cast<const CTokenNode&>(node);
        // Bare text has no tag to carry the indentation, so it is written here, two blanks a
        // level.
        if (t.IsBareText()) {
            out.append(static_cast<size_t>(level) * 2, L' ');
            out += mml_escape(t.GetText(), false);
            out += L'\n';
            return;
        }
        out += mml_tag_no_nl(t.GetTag().c_str(), AttributeText(t.Attributes()).c_str(),
                             mml_escape(t.GetText(), false).c_str(), level);
        return;
    }
    case EqNodeKind::Element: {
        const auto& e = static_cast<const CElementNode&>(node);
        const std::wstring attrs = AttributeText(e.Attributes());
        if (e.GetChildCount() == 0) {
            out += mml_tag_self_nl(e.GetTag().c_str(), attrs.c_str(), level);
            return;
        }
        std::wstring content;
        ExportChildren(e, level + 1, content);
        out += mml_tag_nl(e.GetTag().c_str(), attrs.c_str(), content.c_str(), level);
        return;
    }
    // Lines and the root have no tag of their own, so their children stay at the same level.
    case EqNodeKind::Line:
    case EqNodeKind::Root:
        ExportChildren(static_cast<const CParentNode&>(node), level, out);
        return;
    }
}

std::wstring ExportRoot(const CRootNode& root)
{
    EqAttributeList attrs;
    // The import drops namespace declarations, so the namespace is put back here.
    attrs.Set(L"xmlns", kNamespace);
    for (const auto& [name, value] : root.MathAttributes().Items())
        attrs.Set(name, value);
    const std::wstring attrText = AttributeText(attrs);
    std::wstring content;
    for (long i = 0; i < root.GetChildCount(); ++i) {
        // Breaks stand only between lines, three lines giving two. The import splits at an mspace
        // with just this one attribute.
        if (i > 0)
            content += mml_tag_self_nl(L"mspace", L" linebreak=\"newline\"", 1);
        ExportNode(*root.GetChild(i), 1, content);
    }
    // Only a formula without content gets here; two empty lines still hold a break.
    if (content.empty())
        return mml_tag_self_nl(L"math", attrText.c_str(), 0);
    return mml_tag_nl(L"math", attrText.c_str(), content.c_str(), 0);
}

} // namespace eqmml
