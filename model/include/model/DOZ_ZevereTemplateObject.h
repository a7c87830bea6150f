/*
 * Holds what applies to a whole template instead of one page: margins, paper size and three
 * picture texts, on top of the basic object record. The collection loader default-constructs this
 * class when it meets the stored type code ZEVERE_TYPE_TEMPLATE, then calls Load to fill it. After
 * Load the object's type must still be that code, or the whole load fails as damaged.
 */
#pragma once
// The root of a template: its paper set-up and picture reference.

#include <model/DOZ_ZevereBasicObject.h>

class DOZ_ZevereTemplateObject : public DOZ_ZevereBasicObject
{
public:
    DOZ_ZevereTemplateObject();
    DOZ_ZevereTemplateObject(const DOZ_ZevereTemplateObject&) = default;
    DOZ_ZevereTemplateObject& operator=(const DOZ_ZevereTemplateObject&) = default;
    ~DOZ_ZevereTemplateObject() override;

    void Store(CArchive& ar, unsigned long schema) override;
    // The archive carries no field names, so this must read the same fields in the same order as
    // Store writes them; one field too many or too few shifts every object after it.
    void Load(CArchive& ar, unsigned long schema) override;
    void printDump(std::wstring& out) override;
    void readAttr(AST_TXML_Tag* tag, std::wstring prefix, long parent, DRMessageManager& messages,
                  long level) override;
    void addAttr(CDSRMap<std::wstring, std::wstring>& attributes, std::wstring prefix,
                 DRMessageManager& messages, long level, long line) override;

    std::wstring getImage() const { return m_image; }
    std::wstring getImageTitle() const { return m_imageTitle; }
    std::wstring getImageGroup() const { return m_imageGroup; }
    double getLeftMargin() const { return m_leftMargin; }
    double getTopMargin() const { return m_topMargin; }
    double getRightMargin() const { return m_rightMargin; }
    double getBottomMargin() const { return m_bottomMargin; }
    long getWidth() const { return m_width; }
    long getHeight() const { return m_height; }

    void setImage(std::wstring image) { m_image = std::move(image); }
    void setImageTitle(std::wstring title) { m_imageTitle = std::move(title); }
    void setImageGroup(std::wstring group) { m_imageGroup = std::move(group); }
    void setLeftMargin(double v) { m_leftMargin = v; }
    void setTopMargin(double v) { m_topMargin = v; }
    void setRightMargin(double v) { m_rightMargin = v; }
    void setBottomMargin(double v) { m_bottomMargin = v; }
    void setWidth(long width) { m_width = width; }
    void setHeight(long height) { m_height = height; }
    // Takes the two values as given and does not sort them by orientation: setSize(297, 210) makes
    // the page wider than it is high.
    void setSize(long width, long height)
    {
        m_width = width;
        m_height = height;
    }
    void rotateSize();

    // Portrait paper sizes A1 (index 0) to A5 (index 4) in millimetres; 0 for any other index.
    static long getPaperWidth(long index);
    static long getPaperHeight(long index);

private:
    std::wstring m_image;
    std::wstring m_imageTitle;
    std::wstring m_imageGroup;
    double m_leftMargin = 0.0;
    double m_topMargin = 0.0;
    double m_rightMargin = 0.0;
    double m_bottomMargin = 0.0;
    // The defaults 210 by 297 are portrait A4 in millimetres, index 3 of the paper sizes above.
    long m_width = 210;
    long m_height = 297;
};
