#pragma once
// One cell of a puzzle document: the expression of one page of the template's edit view, known by
// its pair and its position in the pair. The formula tree is the only store of the cell's MathML.

#include <eqlib/CRootNode.h>
#include <qkernel/QdeTypes.h>

#include <string>

class AST_TXML_Tag;
class CArchive;
class CQfmDrawEngine;

class DOZ_ZevereDocumentDataRecord
{
public:
    DOZ_ZevereDocumentDataRecord();
    DOZ_ZevereDocumentDataRecord(std::wstring text, bool image);
    // Copies rebuild the formula from the source's MathML.
    DOZ_ZevereDocumentDataRecord(const DOZ_ZevereDocumentDataRecord& other);
    const DOZ_ZevereDocumentDataRecord& operator=(const DOZ_ZevereDocumentDataRecord& other);
    virtual ~DOZ_ZevereDocumentDataRecord();

    // Cells have no content equality: any two compare equal.
    int operator==(const DOZ_ZevereDocumentDataRecord&) const { return 1; }

    long getPageIDX() const { return m_pageIDX; }
    void setPageIDX(long index) { m_pageIDX = index; }
    long getOptionNo() const { return m_optionNo; }
    void setOptionNo(long option) { m_optionNo = option; }
    long getPageNo() const { return m_pageNo; }
    void setPageNo(long position) { m_pageNo = position; }
    unsigned char getIsImage() const { return m_isImage; }
    void setIsImage(unsigned char image) { m_isImage = image; }

    // Replaces the formula by the parsed text; text that does not parse leaves what the parser made.
    void setMMLText(std::wstring text);
    // The same for a math element already parsed (as a document file holds it), without writing it
    // out as text and parsing it again; the formula is the one its text would give.
    void setMMLElement(const AST_TXML_Tag& math);
    // The formula's own MathML, not the text it was given.
    std::wstring getMMLText() const;
    // The laid-out size at scale 1; (0, 0) for an empty formula.
    SizeQde getSize();
    // Draws at (0, 0) through the engine's current transform, clipping nothing.
    void draw(CQfmDrawEngine& qde);

    // The cell record of the archive: MathML text, page index, pair, position, image flag.
    void Store(CArchive& ar, unsigned long schema);
    void Load(CArchive& ar, unsigned long schema);

private:
    long m_pageIDX = 0;
    long m_optionNo = -1;
    long m_pageNo = -1;
    unsigned char m_isImage = 0;
    CRootNode m_formula;
};
