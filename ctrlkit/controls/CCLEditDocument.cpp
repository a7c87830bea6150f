// The text edit document: the window's text and selection as its serialised form, and its undo.
#include "CCLEditDocument.h"

#include <ctrlkit/CCLEditWindow.h>
#include <ctrlkit/CUndoRedo.h>

#include <afx/CArchive.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CCLEditDocument, CDocument)

namespace {

constexpr long kUndoLevels = 1024;
constexpr long kGrowBytes = 32767;

// A 16-bit half of the selection word: past 65,535 it stays at the largest value rather than wrap.
WORD Saturated(int index)
{
    return static_cast<WORD>(std::clamp(index, 0, 0xFFFF));
}

} // namespace

CCLEditDocument::CCLEditDocument() : m_pUndo(new CUndoRedo(this, kUndoLevels, kGrowBytes)) {}

CCLEditDocument::~CCLEditDocument()
{
    delete m_pUndo;
}

void CCLEditDocument::DeleteContents()
{
    delete m_pUndo;
    m_pUndo = new CUndoRedo(this, kUndoLevels, kGrowBytes);
    CDocument::DeleteContents();
}

void CCLEditDocument::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CString text;
        int start = 0, end = 0;
        if (m_pWindow && m_pWindow->GetSafeHwnd()) {
            m_pWindow->GetWindowText(text);
            m_pWindow->GetSel(start, end);
        }
        ar << text;
        ar << static_cast<DWORD>(MAKELONG(Saturated(start), Saturated(end)));
        return;
    }
    CString text;
    DWORD selection = 0;
    ar >> text;
    ar >> selection;
    if (!m_pWindow || !m_pWindow->GetSafeHwnd())
        return;
    // The change notifications of the new text are no edit of the user's.
    struct Guard
    {
        BOOL& flag;
        explicit Guard(BOOL& f) : flag(f) { flag = TRUE; }
        ~Guard() { flag = FALSE; }
    } guard(m_bLoading);
    m_pWindow->SetWindowText(text);
    m_pWindow->SetSel(LOWORD(selection), HIWORD(selection));
}
