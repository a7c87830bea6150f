#pragma once
// The document of a text edit window: no text of its own (the window holds it), snapshot undo and
// redo through its serialised form, the text and the selection.

#include <afx/CDocument.h>

class CCLEditWindow;
class CUndoRedo;

class CCLEditDocument : public CDocument
{
    DECLARE_DYNCREATE(CCLEditDocument)
public:
    CCLEditDocument();
    ~CCLEditDocument() override;

    void Serialize(CArchive& ar) override;
    void DeleteContents() override;

    CUndoRedo* GetUndo() const { return m_pUndo; }
    // While a snapshot or a file is read back, the text changes without being a new edit.
    BOOL IsLoading() const { return m_bLoading; }

    CCLEditWindow* m_pWindow = nullptr;

protected:
    CUndoRedo* m_pUndo = nullptr;
    BOOL m_bLoading = FALSE;
};
