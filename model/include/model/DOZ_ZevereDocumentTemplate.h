#pragma once
// One puzzle layout: the owning array of its template objects (index 0 a placeholder that stands for
// no object, index 1 the root) with the table from object identifier to index.

#include <model/DOZ_ZevereBasicObject.h>

#include <common/CDSRMap.h>
#include <common/MIArray.h>

#include <string>

class AST_TXML_Compound;
class AST_TXML_Node;
class AST_TXML_Tag;
class DOZ_ZevereObjectObject;
class DOZ_ZeverePageObject;
class DOZ_ZevereTemplateObject;
class DRMessageManager;

class DOZ_ZevereDocumentTemplate final : public MIArray<DOZ_ZevereBasicObject>
{
public:
    // Holds the placeholder and a new root.
    DOZ_ZevereDocumentTemplate();
    ~DOZ_ZevereDocumentTemplate();
    DOZ_ZevereDocumentTemplate(const DOZ_ZevereDocumentTemplate&) = delete;
    DOZ_ZevereDocumentTemplate& operator=(const DOZ_ZevereDocumentTemplate&) = delete;

    virtual void Store(CArchive& ar, unsigned long schema);
    // Throws the archive's exception for a damaged record; the template is then left empty.
    virtual void Load(CArchive& ar, unsigned long schema);
    virtual void printDump(std::wstring& out);

    // Object i, or null outside the array.
    DOZ_ZevereBasicObject* getObject(long i) const;
    // Object 1 when it is a root.
    DOZ_ZevereTemplateObject* getRootObject() const;
    DOZ_ZevereBasicObject* getObjectByID(const std::wstring& id) const;
    DOZ_ZevereBasicObject* getParent4Object(long i) const;
    // The object itself or its nearest ancestor of that type; null when the walk ends first.
    DOZ_ZevereBasicObject* getParentPageObject(DOZ_ZevereBasicObject* object) const;
    DOZ_ZevereBasicObject* getParentViewObject(DOZ_ZevereBasicObject* object) const;
    // The first child view of the root that is the edit view.
    DOZ_ZevereBasicObject* getEditView() const;

    long getTemplateNo() const { return m_templateNo; }
    void setTemplateNo(long number) { m_templateNo = number; }
    CDSRMap<std::wstring, long>& getVarTable() { return m_varTable; }
    const CDSRMap<std::wstring, long>& getVarTable() const { return m_varTable; }
    CDSRMap<std::wstring, std::wstring>& getApplyAttrMap() { return m_applyAttrMap; }

    // Root identifier, ": ", root tip and CR LF; empty without a root.
    std::wstring getTemplateDescr() const;

    // Deletes every object (placeholder and root included) and empties the identifier table.
    void Flush();

    // Template XML. Every problem becomes one message at the given level and reading goes on; only a
    // template element without child nodes fails (null).
    DOZ_ZevereBasicObject* readTemplate(AST_TXML_Tag* tag, DRMessageManager& messages, long level);
    DOZ_ZevereBasicObject* readView(AST_TXML_Tag* tag, long parent, DRMessageManager& messages, long level);
    DOZ_ZevereBasicObject* readOption(AST_TXML_Tag* tag, long parent, DRMessageManager& messages, long level);
    DOZ_ZeverePageObject* readPage(AST_TXML_Tag* tag, long parent, DRMessageManager& messages, long level);
    DOZ_ZevereObjectObject* readObject(AST_TXML_Tag* tag, long parent, DRMessageManager& messages,
                                       long level);
    void readContent(AST_TXML_Compound* children, long parent, DRMessageManager& messages, long level);
    // Appends the object under the parent and enters its identifier; 0 when the identifier is taken.
    long addChild(DOZ_ZevereBasicObject* object, AST_TXML_Node* tag, long parent, DRMessageManager& messages,
                  long level);

    // Checks the template's views and turns the slots' source and bound texts into object indices.
    void translateLink2Data(DRMessageManager& messages, long level);
    void translateLink2Data_4node(DOZ_ZevereBasicObject* object, DRMessageManager& messages, long level);
    void translateLink2Data_4slot(DOZ_ZevereObjectObject* slot, DRMessageManager& messages, long level);

private:
    DOZ_ZevereBasicObject* getParentOfType(DOZ_ZevereBasicObject* object, long type) const;

    CDSRMap<std::wstring, long> m_varTable;
    long m_templateNo = 0;
    CDSRMap<std::wstring, std::wstring> m_applyAttrMap;
};
