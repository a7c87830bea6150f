#pragma once
// One puzzle layout: the owning array of its template objects (index 0 a placeholder that stands for
// no object, index 1 the root) with the table from object identifier to index.

#include <model/DOZ_ZevereBasicObject.h>

#include <common/CDSRMap.h>
#include <common/MIArray.h>

#include <string>

class DOZ_ZevereTemplateObject;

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

private:
    DOZ_ZevereBasicObject* getParentOfType(DOZ_ZevereBasicObject* object, long type) const;

    CDSRMap<std::wstring, long> m_varTable;
    long m_templateNo = 0;
    CDSRMap<std::wstring, std::wstring> m_applyAttrMap;
};
