#pragma once
// Dialogs as window objects: made from a template found through the resource chain, run modally by the
// framework's own loop over a disabled owner or left modeless, with data exchange when OK is pressed and
// the dialog manager's keyboard.

#include <afx/CWnd.h>

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    // For Create or InitModalIndirect later.
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // ---- Modeless ----
    // A null parent gives the main window. The dialog shows only if its template says WS_VISIBLE.
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                                HINSTANCE hInst = nullptr);

    // ---- Modal ----
    // Uses a template in memory instead of a resource for DoModal.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // IDOK, IDCANCEL or EndDialog's value; -1 when the template is missing or the dialog cannot be made.
    virtual INT_PTR DoModal();

    // Ends the modal loop, or hides a modeless dialog (its owner destroys it).
    void EndDialog(int nResult);

    // ---- The dialog manager ----
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    // The default button's id in the low word, DC_HASDEFID in the high word; 0 when there is none.
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;

    // ---- Overridables ----
    // Fills the controls (UpdateData(FALSE)); TRUE lets the dialog put the focus on its first tab stop.
    virtual BOOL OnInitDialog();
    // Reads the controls and ends with IDOK only when the exchange succeeded.
    virtual void OnOK();
    virtual void OnCancel();
    // Keyboard input for the dialog or its controls goes through the dialog manager.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    UINT m_nIDHelp = 0;
    LPCTSTR m_lpszTemplateName = nullptr;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // Makes the window from the template with this object attached before its first message.
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);

private:
    BOOL m_bFocusFirst = FALSE; // OnInitDialog left the focus to the dialog

    DECLARE_MESSAGE_MAP()
};

// The dialog procedure of the framework's dialogs: WM_INITDIALOG goes to the object's OnInitDialog; every
// other message reaches the object through its window procedure, so this procedure leaves it alone.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
