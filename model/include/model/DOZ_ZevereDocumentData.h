#pragma once
// The content of one puzzle document: one cell per page of the template's edit view, the template's
// identifier, four descriptive texts, the page set-up and zoom, and the user-interface state that
// travels with the document. Saved and read as document XML.

#include <model/DOZ_ZevereDocumentDataRecord.h>

#include <common/CDSRMap.h>
#include <common/MArray.h>
#include <common/QKFlag.h>

#include <string>

class AST_TXML_Node;
class AST_TXML_Tag;
class DOZ_ZevereDocumentCollection;
class DOZ_ZevereDocumentTemplate;
class DOZ_ZeverePageObject;
class DRMessageManager;

// Bits of the document's flag word.
enum DOZ_ZevereDocumentFlag : long
{
    ZEVERE_DOC_LANDSCAPE = 0x1,
    ZEVERE_DOC_ZOOM_SCALE = 0x2,
    ZEVERE_DOC_ZOOM_FIT_PAGE = 0x4,
    ZEVERE_DOC_ZOOM_FIT_WIDTH = 0x8
};

// Encodings of StoreXML.
inline constexpr int ZEVERE_XML_UTF16 = 0;
inline constexpr int ZEVERE_XML_ANSI = 1;

class DOZ_ZevereDocumentData : public MArray<DOZ_ZevereDocumentDataRecord>
{
public:
    DOZ_ZevereDocumentData();
    DOZ_ZevereDocumentData(const DOZ_ZevereDocumentData& other);
    DOZ_ZevereDocumentData& operator=(const DOZ_ZevereDocumentData& other);
    virtual ~DOZ_ZevereDocumentData();

    // One cell per page of the template's edit view, and the root's page set-up. -1, changing
    // nothing, for a null template, one without root or edit view, or one with more pairs or
    // positions than the 16-bit keys hold.
    int Create(DOZ_ZevereDocumentTemplate* docTemplate);

    // Cell indexes, -1 when there is no such cell.
    long getDataIdx(unsigned short option, unsigned short position) const;
    long getDataIdx(const std::wstring& id) const;
    long getDataIdxBySlot(DOZ_ZevereDocumentTemplate* docTemplate, long slot) const;
    long getDataIdxBySlot(DOZ_ZevereDocumentTemplate* docTemplate, const std::wstring& name) const;
    DOZ_ZevereDocumentDataRecord* getDocDataRecBySlot(DOZ_ZevereDocumentTemplate* docTemplate, long slot);

    // MathML of one cell; an empty text, or no change, when there is no such cell.
    std::wstring getMMLData(unsigned short option, unsigned short position) const;
    void setMMLData(std::wstring text, unsigned short option, unsigned short position);
    std::wstring getMMLData(const std::wstring& id) const;
    void setMMLData(std::wstring text, const std::wstring& id);
    std::wstring getMMLDataBySlot(DOZ_ZevereDocumentTemplate* docTemplate, long slot) const;
    void setMMLDataBySlot(std::wstring text, DOZ_ZevereDocumentTemplate* docTemplate, long slot);
    std::wstring getMMLDataBySlot(DOZ_ZevereDocumentTemplate* docTemplate, const std::wstring& name) const;
    void setMMLDataBySlot(std::wstring text, DOZ_ZevereDocumentTemplate* docTemplate,
                          const std::wstring& name);

    std::wstring getAuthor() const { return m_author; }
    void setAuthor(std::wstring text) { m_author = std::move(text); }
    std::wstring getInstitution() const { return m_institution; }
    void setInstitution(std::wstring text) { m_institution = std::move(text); }
    std::wstring getComments() const { return m_comments; }
    void setComments(std::wstring text) { m_comments = std::move(text); }
    std::wstring getBackground() const { return m_background; }
    void setBackground(std::wstring text) { m_background = std::move(text); }
    std::wstring getTemplateID() const { return m_templateID; }
    void setTemplateID(std::wstring id) { m_templateID = std::move(id); }

    unsigned short getMaxOptionNo() const { return m_maxOptionNo; }
    void setMaxOptionNo(unsigned short count) { m_maxOptionNo = count; }
    unsigned short getMaxPageNo() const { return m_maxPageNo; }
    void setMaxPageNo(unsigned short count) { m_maxPageNo = count; }

    long getWidth() const { return m_width; }
    void setWidth(long mm) { m_width = mm; }
    long getHeight() const { return m_height; }
    void setHeight(long mm) { m_height = mm; }
    double getLeftMargin() const { return m_leftMargin; }
    void setLeftMargin(double mm) { m_leftMargin = mm; }
    double getTopMargin() const { return m_topMargin; }
    void setTopMargin(double mm) { m_topMargin = mm; }
    double getRightMargin() const { return m_rightMargin; }
    void setRightMargin(double mm) { m_rightMargin = mm; }
    double getBottomMargin() const { return m_bottomMargin; }
    void setBottomMargin(double mm) { m_bottomMargin = mm; }

    double getScale() const { return m_scale; }
    // Kept within 0.5 to 5.0.
    void setScale(double scale);
    QKFlag<long>& getFlag() { return m_flag; }
    const QKFlag<long>& getFlag() const { return m_flag; }
    // Leaves exactly the given zoom-mode bits (0x2, 0x4, 0x8); the landscape bit stays.
    void setScaleFlag(long bits);

    // Valid until the next change.
    const wchar_t* getActiveView() const { return m_activeView.c_str(); }
    void setActiveView(std::wstring view) { m_activeView = std::move(view); }
    void setActiveOption(std::wstring view, std::wstring option);
    // Null when the view has none.
    const wchar_t* getActiveOption(std::wstring view) const;

    // Document XML. GetXML appends the document text to out and cannot fail; StoreXML writes it to a
    // new file beside path and puts that in place of path, so a failure leaves an old file as it was.
    // Encoding ZEVERE_XML_UTF16 (0): UTF-16LE with signature; any other: 8-bit code-page text.
    int GetXML(std::wstring& out, DOZ_ZevereDocumentCollection* collection, DRMessageManager& messages,
               long level);
    int StoreXML(const wchar_t* path, DOZ_ZevereDocumentCollection* collection, DRMessageManager& messages,
                 long level, int encoding);
    // Reading: 0, or -1 with the problems in messages. The document is rebuilt on the template the
    // text names, looked up in the collection.
    int SetXML(const wchar_t* text, DOZ_ZevereDocumentCollection* collection, DRMessageManager& messages,
               long level);
    int LoadXML(const wchar_t* path, DOZ_ZevereDocumentCollection* collection, DRMessageManager& messages,
                long level);

protected:
    int LoadXML(AST_TXML_Node* tree, DOZ_ZevereDocumentCollection* collection, DRMessageManager& messages,
                long level);
    int LoadXML(AST_TXML_Tag* root, DOZ_ZevereDocumentCollection* collection, DRMessageManager& messages,
                long level);

    void Flush();
    void allocateDataElement(DOZ_ZeverePageObject* page, long pageIDX, unsigned short option,
                             unsigned short position);

private:
    void resetSettings();
    // The cell index of a lookup, or -1 when it is outside the cells.
    long checkedIdx(long index) const;

    CDSRMap<std::wstring, long> m_idIndex;
    CDSRMap<long, long> m_positionIndex;
    // Template index of a cell's edit-view page to the cell: pages may share an identifier, a slot's
    // source names its own page all the same.
    CDSRMap<long, long> m_pageIndex;
    unsigned short m_maxOptionNo = 0;
    unsigned short m_maxPageNo = 0;
    std::wstring m_author;
    std::wstring m_institution;
    std::wstring m_comments;
    std::wstring m_background;
    std::wstring m_templateID;

    double m_scale = 1.0;
    QKFlag<long> m_flag{ZEVERE_DOC_ZOOM_SCALE};
    long m_width = 0;
    long m_height = 0;
    double m_leftMargin = 0.0;
    double m_topMargin = 0.0;
    double m_rightMargin = 0.0;
    double m_bottomMargin = 0.0;
    std::wstring m_activeView;
    CDSRMap<std::wstring, std::wstring> m_activeOption;
};
