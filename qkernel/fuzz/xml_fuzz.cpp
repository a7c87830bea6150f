// Fuzzes the XML reader with file bytes as the document readers see them (UTF-16LE after its
// signature, else the 8-bit code page). Besides crashes and sanitizer findings it checks that a tree
// that was read writes XML that reads back to the same tree, in both layouts.

#include <qkernel/LS_CompileXML.h>
#include <qkernel/QKHelpers.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void Exercise(AST_TXML_Node* tree)
{
    std::vector<AST_TXML_Tag*> tags;
    tree->getAllTags(nullptr, tags);
    for (AST_TXML_Tag* tag : tags) {
        Require(tree->getFirstTag(tag->getTagName()) != nullptr);
        (void)tag->getText();
        if (AST_TXML_Compound* attributes = tag->getAttributes())
            for (long i = 0; i < attributes->getChildNumber(); ++i) {
                auto* a = static_cast<AST_TXML_Attribute*>(attributes->getChild(i));
                Require(tag->getAttribute(a->getName()) != nullptr);
                a->convert2Integer();
                a->convert2Float();
                (void)_qatol(a->getText());
                (void)_qatof(a->getText());
            }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CString text;
    data_to_str(data, size, text);

    DRMessageManager messages;
    AST_TXML_Node* tree = nullptr;
    const int result = LS_CompileXML(L"fuzz.xml", text, tree, messages, 0);
    for (long i = 0; i < messages.getCount(); ++i)
        (void)messages.getFormatedText(i);
    if (result != 0) {
        Require(tree == nullptr && messages.getCount() > 0);
        return 0;
    }
    Require(tree != nullptr && messages.getCount() == 0);
    Exercise(tree);

    for (long flags : {0L, static_cast<long>(TXML_XML_COMPACT)}) {
        const CString xml = tree->getXML(flags);
        DRMessageManager again;
        AST_TXML_Node* copy = nullptr;
        Require(LS_CompileXML(L"copy.xml", xml, copy, again, 0) == 0);
        Require(copy->getXML(flags) == xml);
        delete copy;
    }
    tree->formatBlank();
    tree->setLevelThrouhTree(1);
    (void)tree->getXML(0);
    delete tree;
    return 0;
}
