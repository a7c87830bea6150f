#include <eqlib/CEquarionDoc.h>

#include <afx/CArchive.h>

IMPLEMENT_DYNCREATE(CEquarionDoc, CDocument)

// Fifty steps back are plenty for one formula and keep the memory of a document with many cells small.
CEquarionDoc::CEquarionDoc() : m_undo(this, 50, 1024)
{
    m_bAutoDelete = FALSE;
}

CEquarionDoc::~CEquarionDoc() = default;

void CEquarionDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_root.GetMathML() << m_editState;
    } else {
        CString text, state;
        ar >> text >> state;
        m_root.InsertMathML_Force(L"Undo", text.GetString());
        m_editState = state;
    }
    m_bUnsnapped = FALSE;
}
