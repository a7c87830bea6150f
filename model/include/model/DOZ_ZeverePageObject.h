#pragma once
// A page of a view: the base of the shapes and slots drawn on it.

#include <model/DOZ_ZevereBasicObject.h>

class DOZ_ZevereDocumentTemplate;

class DOZ_ZeverePageObject : public DOZ_ZevereBasicObject
{
public:
    DOZ_ZeverePageObject();
    DOZ_ZeverePageObject(const DOZ_ZeverePageObject&) = default;
    DOZ_ZeverePageObject& operator=(const DOZ_ZeverePageObject&) = default;
    ~DOZ_ZeverePageObject() override;

    void Store(CArchive& ar, unsigned long schema) override;
    void Load(CArchive& ar, unsigned long schema) override;
    void printDump(std::wstring& out) override;
    void readAttr(AST_TXML_Tag* tag, std::wstring prefix, long parent, DRMessageManager& messages,
                  long level) override;
    void addAttr(CDSRMap<std::wstring, std::wstring>& attributes, std::wstring prefix,
                 DRMessageManager& messages, long level, long line) override;

    std::wstring getInitialStringValue() const { return m_initialStringValue; }
    void setInitialStringValue(std::wstring text) { m_initialStringValue = std::move(text); }

    using DOZ_ZevereBasicObject::getMaxScale;
    // The maximum expression scale that applies to this page: its option's, else its view's; 0.0 for
    // none.
    double getMaxScale(DOZ_ZevereDocumentTemplate* docTemplate) const;

protected:
    // A page whose Type the caller sets (the shapes start as unknown).
    explicit DOZ_ZeverePageObject(long type);

private:
    std::wstring m_initialStringValue;
};
