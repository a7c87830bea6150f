#pragma once
// A page of settings: a modeless child dialog made from a template inside a parent window, told when
// it becomes the shown page (OnSetActive) and when it is left (OnKillActive, which reads its controls).

#include <afx/CDialog.h>

#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USETITLE 0x00000008

// What the page is made from; the title is the caption given at construction.
struct PROPSHEETPAGE
{
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCTSTR pszTemplate;
    LPCTSTR pszTitle;
    LPARAM lParam;
};

class CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
    void Construct(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

    using CDialog::Create;
    // Makes the page, a child of pParentWnd, from its template; it shows when the template says so.
    BOOL Create(CWnd* pParentWnd);

    // The page's caption: the caption string, or the template's own caption once the page exists.
    CString GetCaption() const;

    void SetModified(BOOL bChanged = TRUE) { m_bModified = bChanged; }
    BOOL IsModified() const { return m_bModified; }

    // ---- Overridables ----
    // The page is about to be shown; FALSE keeps it from being shown.
    virtual BOOL OnSetActive();
    // The page is about to be left: reads its controls; FALSE keeps it shown.
    virtual BOOL OnKillActive();
    // Apply or OK were chosen: OnApply calls OnOK and clears the modified flag.
    virtual BOOL OnApply();
    void OnOK() override;
    void OnCancel() override;
    virtual void OnReset();
    virtual BOOL OnQueryCancel();

    PROPSHEETPAGE m_psp{};

protected:
    CString m_strCaption;
    BOOL m_bModified = FALSE;
};
