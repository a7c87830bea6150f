#pragma once
// A page of a view: the base of the shapes and slots drawn on it.

#include <model/DOZ_ZevereBasicObject.h>

class DOZ_Draw;
class DOZ_ZevereDocumentTemplate;
struct RectQde;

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

    // Draws every shape and slot of the page in child order. A scale of 0.0 becomes the page's
    // maximum scale; see DOZ_Draw::Draw for what the scale means.
    void Draw(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
              DOZ_ZevereDocumentTemplate* docTemplate, double scale);

protected:
    // A page whose Type the caller sets (the shapes start as unknown).
    explicit DOZ_ZeverePageObject(long type);

private:
    std::wstring m_initialStringValue;
};
