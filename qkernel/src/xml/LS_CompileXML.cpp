#include <qkernel/LS_CompileXML.h>

#include "xml/Utf8.h"
#include "xml/XmlTreeBuilder.h"

#include <string>

int LS_CompileXML(const wchar_t* sourceName, const wchar_t* text, AST_TXML_Node*& tree,
                  DRMessageManager& messages, long level)
{
    tree = nullptr;
    std::string utf8;
    qkernel::xml::AppendUtf8(text, utf8);

    qkernel::xml::XmlTreeBuilder builder;
    const bool ok = builder.parse(utf8);
    if (ok) {
        tree = builder.takeTree();
        return 0;
    }
    // Named after the file the caller is reading when it has said so, else after the source name.
    const bool useSourceName = messages.getDefaultProperty_FileName().IsEmpty();
    for (const qkernel::xml::XmlProblem& p : builder.problems()) {
        if (useSourceName)
            messages.AddLine(level, p.text, sourceName ? sourceName : L"", p.line, p.argument, p.column);
        else
            messages.AddLine(level, p.text, p.line, p.argument, p.column);
    }
    return -1;
}
