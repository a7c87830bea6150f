// Reading template XML files into the collection: one template per template element.

#include "TemplateXmlMessages.h"

#include <model/DOZ_ZevereDocumentCollection.h>

#include <afx/CFile.h>
#include <platform/textcodec.h>
#include <qkernel/LS_CompileXML.h>

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

using namespace zevere_xml;

namespace {

// Attributes every message of a file to it while the file is read, and puts the old name back after.
class DefaultFileName
{
public:
    DefaultFileName(DRMessageManager& messages, const wchar_t* path)
        : m_messages(messages), m_saved(messages.getDefaultProperty_FileName())
    {
        m_messages.setDefaultProperty_FileName(path);
    }
    ~DefaultFileName() { m_messages.setDefaultProperty_FileName(m_saved.GetString()); }
    DefaultFileName(const DefaultFileName&) = delete;
    DefaultFileName& operator=(const DefaultFileName&) = delete;

private:
    DRMessageManager& m_messages;
    CString m_saved;
};

// The whole file as bytes; false when it cannot be read or gives no bytes.
bool ReadWholeFile(CFile& file, std::vector<char>& bytes)
{
    try {
        const ULONGLONG length = file.GetLength();
        if (length == 0 || length >= UINT_MAX)
            return false;
        bytes.assign(std::size_t(length) + 1, '\0');
        const UINT read = file.Read(bytes.data(), UINT(length));
        if (read == 0)
            return false;
        bytes[read] = '\0';
        bytes.resize(std::size_t(read) + 1);
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return false;
}

} // namespace

int DOZ_ZevereDocumentCollection::AddTemplate(const wchar_t* path, DRMessageManager& messages, long level)
{
    CFile file;
    if (path == nullptr || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        messages.AddLine(level, kCantOpenFile, path ? path : L"", -1, L"", -1);
        return -1;
    }
    std::vector<char> bytes;
    const bool read = ReadWholeFile(file, bytes);
    file.Abort();
    if (!read)
        return -1;
    // 8-bit text in the code page, up to the first zero byte.
    const std::wstring text =
        platform::WideFromAnsi(std::string_view(bytes.data(), std::strlen(bytes.data())));
    bytes.clear();

    DefaultFileName attribution(messages, path);
    AST_TXML_Node* parsed = nullptr;
    const int rc = LS_CompileXML(path, text.c_str(), parsed, messages, level);
    std::unique_ptr<AST_TXML_Node> tree(parsed);
    if (rc != 0 || tree == nullptr)
        return -1;
    return AddTemplate(tree.get(), messages, level);
}

int DOZ_ZevereDocumentCollection::AddTemplate(AST_TXML_Node* tree, DRMessageManager& messages, long level)
{
    std::vector<AST_TXML_Tag*> templates;
    if (tree != nullptr)
        tree->getAllTags(L"template", templates);
    return Read_XML(templates, messages, level);
}

int DOZ_ZevereDocumentCollection::Read_XML(std::vector<AST_TXML_Tag*>& templates, DRMessageManager& messages,
                                           long level)
{
    int result = 0;
    for (AST_TXML_Tag* tag : templates) {
        auto docTemplate = std::make_unique<DOZ_ZevereDocumentTemplate>();
        // A template that fails gives its number to the next one.
        docTemplate->setTemplateNo(long(ArrayDim()));
        if (docTemplate->readTemplate(tag, messages, level) == nullptr) {
            result = -1;
            continue;
        }
        Add(docTemplate.release());
    }
    return result;
}
