#pragma once
// A multi-line plain-text editor on the edit control that can be placed in any window. It carries its
// own document for snapshot undo and redo and a serialised form (text and selection), shares one table
// of editing keys among all edit windows, offers an optional context menu from the resources, handles
// the standard edit commands with their states, and prints with pagination on demand and optional word
// wrap (word wrap is on when ES_AUTOHSCROLL is taken away after creation).

#include <afx/CEdit.h>
#include <afx/CUIntArray.h>

class CCLEditDocument;
class CDC;
class CPrintInfo;

class CCLEditWindow : public CEdit
{
    DECLARE_DYNCREATE(CCLEditWindow)
public:
    CCLEditWindow();
    ~CCLEditWindow() override;

    virtual BOOL TranslateAccel(MSG* pMsg);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The document's modified flag; FALSE without a document.
    BOOL IsModified();
    void SetModified(BOOL bModified);
    // Undo snapshots: bNow FALSE one second after the last call, TRUE at once.
    BOOL CheckPoint(BOOL bNow);
    BOOL InitCheck();
    void ClearCheck();

    // TRUE: every "\n" becomes "\r\n" (text for the control); FALSE: every "\r\n" becomes "\n".
    static void MofidyCaretReturn(CString& text, BOOL bToEdit);

    // The control's text, locked until UnlockBuffer; NULL when the control has none.
    const wchar_t* LockBuffer();
    void UnlockBuffer();
    UINT GetBufferLength();

    // Prints the text from start (up to end) into rect; returns where printing stopped and sets
    // rect.bottom to the height reached.
    UINT PrintInsideRect(CDC* pDC, RECT& rect, UINT start, UINT end);
    // Walks the pages before the current one without output, so that its start is known.
    BOOL PaginateTo(CDC* pDC, CPrintInfo* pInfo);

    void SetContextMenuID(UINT nID) { m_nContextMenuID = nID; }
    UINT GetContextMenuID() const { return m_nContextMenuID; }
    void SetContextMenuOwner(CWnd* pOwner) { m_pContextMenuOwner = pOwner; }
    CWnd* GetContextMenuOwner() const { return m_pContextMenuOwner; }
    void EnableContextMenu(BOOL bEnable) { m_bContextMenu = bEnable; }
    BOOL IsContextMenuEnabled() const { return m_bContextMenu; }
    // In screen pixels.
    void SetPrintingMargins(const CRect& rect) { m_rectMargins = rect; }
    CRect GetPrintingMargins() const { return m_rectMargins; }
    // The page starts known so far (entry n - 1 for page n).
    const CUIntArray& GetPageStarts() const { return m_arrPageStarts; }

    static HACCEL GetAccelTable() { return m_hAccel; }
    static int GetAccelUsers() { return m_nAccel; }

protected:
    CCLEditDocument* GetDocument() const { return m_pDocument; }
    // The text of the control, for printing.
    CString PrintText();
    // How many characters from text[from] up to limit fit in width.
    int FitCount(CDC* pDC, const wchar_t* text, int from, int limit, int width, int tabWidth,
                 const int* widths, int average);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnChange();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnEditSelectAll();
    afx_msg void OnEditDelete();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCutCopy(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    CCLEditDocument* m_pDocument = nullptr;
    int m_nTabWidth = 32;
    CUIntArray m_arrPageStarts;
    HFONT m_hPrinterFont = nullptr;
    HFONT m_hPrinterFontToDelete = nullptr;
    CRect m_rectMargins;
    UINT m_nContextMenuID = 0;
    CWnd* m_pContextMenuOwner = nullptr;
    BOOL m_bContextMenu = TRUE;

    static HACCEL m_hAccel;
    static int m_nAccel;

    // The margins as set, kept through a print job so that they come back unchanged.
    CRect m_rectScreenMargins;
    // This window counts among the users of the shared key table.
    BOOL m_bUsesAccel = FALSE;
};
