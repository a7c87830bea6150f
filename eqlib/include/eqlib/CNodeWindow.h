#pragma once
// The formula editing window: shows one formula tree at a scale of 1 to 10 and edits it from the
// keyboard, the mouse, the palettes (WM_COMMAND 0xFF80) and the clipboard. It edits the tree it is
// given (SetRootNode) and reports its changes to the undo object and the document it is given.

#include <ctrlkit/CCLScrollWindow.h>

#include <afx/CCmdUI.h>
#include <platform/CString.h>

#include <memory>

class CEquarionDoc;
class CRootNode;
class CUndoRedo;

// The palette manager's notification that a palette button was picked.
#define EQ_ID_PALETTE_PICK 0xFF80

// Callback kinds of set_cbf.
#define EQ_CBF_CHANGE 0 // the caret moved or the formula changed; gets the window's top-level frame

typedef int (*EQ_NODEWINDOW_CALLBACK)(CWnd* pWnd);

namespace eqedit {
class EqEditor;
enum class Change;
} // namespace eqedit

class CNodeWindow : public CCLScrollWindow
{
    DECLARE_DYNAMIC(CNodeWindow)
public:
    CNodeWindow();
    ~CNodeWindow() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void set_cbf(int nKind, EQ_NODEWINDOW_CALLBACK pfn);
    void SetContextMenuID(UINT nID) { m_nContextMenuID = nID; }
    UINT GetContextMenuID() const { return m_nContextMenuID; }
    void SetContextMenuOwner(CWnd* pOwner) { m_pContextMenuOwner = pOwner; }
    CWnd* GetContextMenuOwner() const { return m_pContextMenuOwner; }

    void SetDocument(CEquarionDoc* pDoc);
    CEquarionDoc* GetDocument() const { return m_pDoc; }
    void SetRootNode(CRootNode* pRoot);
    CRootNode* GetRootNode() const { return m_pRoot; }
    void SetUndoRedo(CUndoRedo* pUndo) { m_pUndo = pUndo; }
    CUndoRedo* GetUndoRedo() const { return m_pUndo; }

    // After binding: lays the formula out, the caret at its end, an undo history begun when it has none.
    void InitialUpdate();
    // After the tree was changed from outside: laid out and shown again; an empty selection of the tree
    // puts the caret at the end.
    void UpdateAll();
    // Where the caret stands, for the status bar.
    void GetCaretMessage(CString& text);

    // Read-only: shown, selected and copied, never changed.
    void SetReadOnly(BOOL bReadOnly) { m_bReadOnly = bReadOnly; }
    BOOL IsReadOnly() const { return m_bReadOnly; }

    // Styles and sizes. The style is the storage's user style (-1 automatic); without a selection it
    // applies to what is typed next.
    void ApplyUserStyle();
    // The list of styles to pick from; the chosen index, or -1 when cancelled.
    int DoOtherStyleDialog();
    void DoStyleDefinitions();
    // A size level of the current style set (-1 large symbol .. 2 sub-subscript), the offset cleared.
    void ApplySizeLevel(int nLevel);
    // The current size changed by the points.
    void ApplySizeOffset(double dPoints);
    BOOL CanApplySize(double dPoints) const;
    int DoOtherSizeDialog();
    void DoSizeDefinitions();
    // The options dialog opened at a page (0 general, 3 line spacing).
    int DoOptionsDialog(int nPage);
    // Kind 1: a picture file chosen by the user, as an mglyph.
    BOOL InsertNewExternalNode(int nKind);

    // Editing calls, as the keys and commands make them.
    BOOL TypeText(const wchar_t* text);
    BOOL InsertMathML(const wchar_t* mathml, BOOL bWrapSelection);
    BOOL Copy();
    BOOL Cut();
    BOOL Paste();
    BOOL CanPaste() const;
    void SelectAll();
    BOOL Undo();
    BOOL Redo();
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    BOOL HasSelection() const;
    // The selection as a math element (empty without one).
    CString GetSelectionMathML();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The registered clipboard format of MathML.
    static UINT GetMathMLClipboardFormat();

    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave() override;
    DROPEFFECT OnDragScroll(DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnScale(double dScale) override;
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    void OnDraw(CDC* pDC, CRect& rcClient) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    afx_msg void OnEditUndo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnEditCut();
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnEditSelectAll();
    afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    afx_msg void OnPalettePick();
    afx_msg void OnUpdatePalettePick(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void AfterEdit(eqedit::Change change);
    void AfterMove();
    void BeginCommand();
    void Relayout();
    void EnsureCaretVisible();
    void Notify();
    void SyncDocState();
    void AfterRestore();
    void ToFormula(CPoint point, double& x, double& y) const;
    BOOL ReadClipboardText(CString& text) const;
    void StyleNewToken(class CTokenNode& token) const;
    void RestartBlink();

    std::unique_ptr<eqedit::EqEditor> m_pEditor;
    CEquarionDoc* m_pDoc = nullptr;
    CRootNode* m_pRoot = nullptr;
    CUndoRedo* m_pUndo = nullptr;
    EQ_NODEWINDOW_CALLBACK m_pfnChange = nullptr;
    UINT m_nContextMenuID = 0;
    CWnd* m_pContextMenuOwner = nullptr;
    BOOL m_bFocus = FALSE;
    BOOL m_bCaretOn = TRUE;
    BOOL m_bDragging = FALSE;
    BOOL m_bReadOnly = FALSE;
};
