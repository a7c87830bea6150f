// Fuzzes the template XML reader with file bytes as it reads them (UTF-16LE after its signature, else
// the 8-bit code page). Besides crashes and sanitizer findings it checks that what was read stores into
// a collection file that loads back to the same templates, and that a document made on each template
// writes text that reads back.

#include "FuzzSupport.h"

#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <platform/SettingsLocation.h>
#include <qkernel/LS_CompileXML.h>
#include <qkernel/QKHelpers.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetSettingsFolders(L"/dev/null/quiltra-fuzz", L"/dev/null/quiltra-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CString text;
    data_to_str(data, size, text);

    DRMessageManager messages;
    AST_TXML_Node* parsed = nullptr;
    if (LS_CompileXML(L"fuzz.xml", text, parsed, messages, 0) != 0) {
        Require(parsed == nullptr);
        return 0;
    }
    std::unique_ptr<AST_TXML_Node> tree(parsed);
    DOZ_ZevereDocumentCollection collection;
    const int result = collection.AddTemplate(tree.get(), messages, 0);
    for (long i = 0; i < messages.getCount(); ++i)
        (void)messages.getFormatedText(i);
    Require(result == 0 || result == -1);

    // The file keeps resolved links, not the names they were written with, so the bytes are compared.
    const std::string bytes = StoreCollection(collection);
    DOZ_ZevereDocumentCollection loaded;
    Require(LoadCollection(loaded, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    Require(StoreCollection(loaded) == bytes);

    for (DOZ_ZevereDocumentTemplate* docTemplate : collection) {
        // Documents name their template by its identifier, which finds the first of that name.
        DOZ_ZevereTemplateObject* root = docTemplate->getRootObject();
        if (root == nullptr || collection.getDocumentTemplate(root->getID()) != docTemplate)
            continue;
        DOZ_ZevereDocumentData document;
        if (document.Create(docTemplate) != 0)
            continue;
        std::wstring xml;
        Require(document.GetXML(xml, &collection, messages, 0) == 0);
        DOZ_ZevereDocumentData back;
        Require(back.SetXML(xml.c_str(), &collection, messages, 0) == 0);
    }
    return 0;
}
