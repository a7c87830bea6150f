#pragma once
// The templates the program offers, and the one process-wide collection.

#include <model/DOZ_ZevereDocumentTemplate.h>

#include <common/CDSRArray.h>
#include <common/MIArray.h>

#include <string>
#include <vector>

class AST_TXML_Node;
class AST_TXML_Tag;
class DRMessageManager;

class DOZ_ZevereDocumentCollection final : public MIArray<DOZ_ZevereDocumentTemplate>
{
public:
    DOZ_ZevereDocumentCollection();
    ~DOZ_ZevereDocumentCollection();
    DOZ_ZevereDocumentCollection(const DOZ_ZevereDocumentCollection&) = delete;
    DOZ_ZevereDocumentCollection& operator=(const DOZ_ZevereDocumentCollection&) = delete;

    virtual void printDump(std::wstring& out);
    virtual void Store(CArchive& ar, unsigned long schema);
    // Throws the archive's exception for a damaged file; the collection is then left empty.
    virtual void Load(CArchive& ar, unsigned long schema);
    // 0 on success; -1 when the file cannot be opened (the collection keeps what it held) or is
    // damaged (the collection is left empty).
    virtual int ReadFile(const wchar_t* path);
    // 0 on success; -1 when the file cannot be written.
    virtual int WriteFile(const wchar_t* path);

    // The first template whose root has this identifier.
    DOZ_ZevereDocumentTemplate* getDocumentTemplate(const std::wstring& id) const;
    DOZ_ZevereDocumentTemplate* getDocumentTemplate(long i) const;
    DOZ_ZevereTemplateObject* getRootObject(const std::wstring& id) const;
    DOZ_ZevereTemplateObject* getRootObject(long i) const;
    DOZ_ZevereBasicObject* getObject(long templateIndex, long objectIndex) const;
    // Index of the first template with the same root identifier, or -1.
    long getDocumentTemplateIdx(DOZ_ZevereDocumentTemplate* docTemplate) const;
    std::wstring getTemplateDescr() const;

    // Flushes and deletes every template.
    void Flush();

    // Template XML, added to what the collection holds. 0, or -1 when the file cannot be read or
    // parsed or a template failed; the problems are messages at the given level.
    int AddTemplate(const wchar_t* path, DRMessageManager& messages, long level);
    // Reads every template element of the tree (which stays the caller's).
    int AddTemplate(AST_TXML_Node* tree, DRMessageManager& messages, long level);
    int Read_XML(std::vector<AST_TXML_Tag*>& templates, DRMessageManager& messages, long level);
};

// The process-wide collection, filled once at start-up.
DOZ_ZevereDocumentCollection& getDocumentCollection();
// Reads the collection file into the process-wide collection; the result of ReadFile.
int Zevere_LoadDocumentCollection(const wchar_t* path);
// The groups of the visible templates, each once, in order of first appearance.
void getDocumentCollectionGroups(CDSRArray<std::wstring>& groups);
// Identifier, name and tip of every visible template of the group, in collection order.
void getTemplatesByGroup(const wchar_t* group, CDSRArray<std::wstring>& ids, CDSRArray<std::wstring>& names,
                         CDSRArray<std::wstring>& tips);
