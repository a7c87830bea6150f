// A document cell: its numbers and its formula tree.

#include "../archive/ArchiveFields.h"

#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZevereDocumentDataRecord.h>

#include <afx/CArchive.h>

#include <cfloat>

namespace {

void clearIndents(CRootNode& formula)
{
    formula.setLeftIndent(0.0);
    formula.setTopIndent(0.0);
    formula.setRightIndent(0.0);
    formula.setBottomIndent(0.0);
}

} // namespace

DOZ_ZevereDocumentDataRecord::DOZ_ZevereDocumentDataRecord()
{
    // Each constructor zeroes the indents itself, since setting the text afterwards does not call
    // this helper again.
    clearIndents(m_formula);
}

DOZ_ZevereDocumentDataRecord::DOZ_ZevereDocumentDataRecord(std::wstring text, bool image)
    : m_isImage(image ? 1 : 0)
{
    clearIndents(m_formula);
    setMMLText(std::move(text));
}

DOZ_ZevereDocumentDataRecord::DOZ_ZevereDocumentDataRecord(const DOZ_ZevereDocumentDataRecord& other)
{
    // The assignment below carries over the formula's MathML but not its indents, so the new
    // formula's indents are cleared here.
    clearIndents(m_formula);
    *this = other;
}

const DOZ_ZevereDocumentDataRecord&
DOZ_ZevereDocumentDataRecord::operator=(const DOZ_ZevereDocumentDataRecord& other)
{
    // Returning early spares an object assigned to itself the cost of writing out and parsing its
    // own formula.
    if (this == &other)
        return *this;
    m_pageIDX = other.m_pageIDX;
    m_optionNo = other.m_optionNo;
    m_pageNo = other.m_pageNo;
    m_isImage = other.m_isImage;
    // The formula is copied as text: the other cell writes its tree out and this one parses it
    // again. That makes every copy of a cell costly, which matters when an array of cells has to
    // grow.
    setMMLText(other.getMMLText());
    return *this;
}

DOZ_ZevereDocumentDataRecord::~DOZ_ZevereDocumentDataRecord() = default;

void DOZ_ZevereDocumentDataRecord::setMMLText(std::wstring text)
{
    // A null drawing engine is pushed for the time of the insertion and popped after it. The two
    // calls must stay paired, or the formula would be left with the wrong engine.
    m_formula.PushQDE(nullptr);
    m_formula.InsertMathML_Force(L"Zevere Data Record", text.c_str());
    m_formula.PopQDE();
}

void DOZ_ZevereDocumentDataRecord::setMMLElement(const AST_TXML_Tag& math)
{
    m_formula.PushQDE(nullptr);
    // Takes an element that is already parsed, so no text has to be parsed. The reader uses this
    // for math elements.
    m_formula.InsertMathML_Force(L"Zevere Data Record", math);
    m_formula.PopQDE();
}

std::wstring DOZ_ZevereDocumentDataRecord::getMMLText() const
{
    const CString text = m_formula.GetMathML();
    // The length is passed along, so the copy does not depend on finding a terminating zero.
    return std::wstring(text.GetString(), size_t(text.GetLength()));
}

SizeQde DOZ_ZevereDocumentDataRecord::getSize()
{
    return m_formula.GetSize();
}

void DOZ_ZevereDocumentDataRecord::draw(CQfmDrawEngine& qde)
{
    // The visible rectangle spans every coordinate, the negative ones included: ink that leans left
    // of or above the origin is still drawn.
    static const PointQde origin(0.0, 0.0);
    static const RectQde everything(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX);
    m_formula.Draw(qde, origin, everything);
}

void DOZ_ZevereDocumentDataRecord::Store(CArchive& ar, unsigned long schema)
{
    if (!Zevere_IsAcceptedSchema(schema))
        return;
    // The formula is stored as its text, ahead of the numbers, and Load reads the five fields in
    // this same order.
    ZevereArchive::writeWide(ar, getMMLText());
    ZevereArchive::writeLong(ar, m_pageIDX);
    ZevereArchive::writeLong(ar, m_optionNo);
    ZevereArchive::writeLong(ar, m_pageNo);
    ZevereArchive::writeByte(ar, m_isImage);
}

void DOZ_ZevereDocumentDataRecord::Load(CArchive& ar, unsigned long schema)
{
    // Declared outside the branch because it is used in both cases. With an unaccepted schema it
    // stays empty, so the formula is reset to empty text while the numbers keep their values.
    std::wstring text;
    if (Zevere_IsAcceptedSchema(schema)) {
        ZevereArchive::LoadScope scope(ar);
        text = ZevereArchive::readWide(ar);
        m_pageIDX = ZevereArchive::readLong(ar);
        m_optionNo = ZevereArchive::readLong(ar);
        m_pageNo = ZevereArchive::readLong(ar);
        m_isImage = ZevereArchive::readByte(ar);
    }
    // The formula is built only after all fields have been read and the load scope has ended.
    setMMLText(std::move(text));
}
