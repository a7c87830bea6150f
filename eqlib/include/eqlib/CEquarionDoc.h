#pragma once
// The document of one formula: its tree and its undo history. The undo snapshots hold the formula's
// MathML and where the caret stood, so that undoing puts both back.

#include <eqlib/CRootNode.h>

#include <ctrlkit/CUndoRedo.h>

#include <afx/CDocument.h>

class CEquarionDoc : public CDocument
{
    DECLARE_DYNCREATE(CEquarionDoc)
public:
    CEquarionDoc();
    ~CEquarionDoc() override;

    CRootNode* GetRootNode() { return &m_root; }
    CUndoRedo* GetUndoRedo() { return &m_undo; }

    void Serialize(CArchive& ar) override;

    // The editing window's caret, as text it alone reads.
    void SetEditState(const CString& state) { m_editState = state; }
    const CString& GetEditState() const { return m_editState; }
    // A change since the last snapshot was written or read: the window reports changes here, so that
    // an undo also takes back a change whose snapshot is still waiting for its timer.
    void NoteChange() { m_bUnsnapped = TRUE; }
    BOOL HasUnsnappedChange() const { return m_bUnsnapped; }

private:
    CRootNode m_root;
    CUndoRedo m_undo;
    CString m_editState;
    BOOL m_bUnsnapped = FALSE;
};
