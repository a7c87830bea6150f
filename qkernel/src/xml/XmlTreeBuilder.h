#pragma once
// Builds the AST_TXML tree from the events of the expat parser.

#include <qkernel/AST_TXML_Tag.h>

#include <memory>
#include <string>
#include <vector>

namespace qkernel::xml {

// One problem found while parsing: the message text (a %s in it stands for argument), where it is.
struct XmlProblem
{
    CString text;
    CString argument;
    long line = -1;
    long column = -1;
};

class XmlTreeBuilder
{
public:
    XmlTreeBuilder();
    ~XmlTreeBuilder();
    XmlTreeBuilder(const XmlTreeBuilder&) = delete;
    XmlTreeBuilder& operator=(const XmlTreeBuilder&) = delete;

    // Parses the whole UTF-8 text. True when it is well-formed and every check passed; the tree is then
    // handed over by takeTree. Problems are listed in the order they were found.
    bool parse(const std::string& utf8);
    AST_TXML_Tag* takeTree();
    const std::vector<XmlProblem>& problems() const noexcept { return m_problems; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::vector<XmlProblem> m_problems;
};

} // namespace qkernel::xml
