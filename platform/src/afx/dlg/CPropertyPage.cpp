/*
 * A dialog meant to be held by another window, described by a PROPSHEETPAGE record that Construct
 * fills with its template and title. Leaving the page validates its fields through OnKillActive,
 * while applying and resetting go through OnOK and OnCancel, which do nothing here.
 */
#include <afx/CPropertyPage.h>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage()
{
    m_psp.dwSize = sizeof(m_psp);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
{
    Construct(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    Construct(lpszTemplateName, nIDCaption);
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    Construct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
    // Set last, since the call above knows only the template name.
    m_nIDHelp = nIDTemplate;
}

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    m_psp = {};
    m_psp.dwSize = sizeof(m_psp);
    m_psp.pszTemplate = lpszTemplateName;
    m_lpszTemplateName = lpszTemplateName;
    if (nIDCaption && m_strCaption.LoadString(nIDCaption)) {
        m_psp.dwFlags |= PSP_USETITLE;
        // The record points at the text of m_strCaption, so a change to that string must set
        // pszTitle again.
        m_psp.pszTitle = m_strCaption;
    }
}

BOOL CPropertyPage::Create(CWnd* pParentWnd)
{
    return CDialog::Create(m_psp.pszTemplate, pParentWnd);
}

CString CPropertyPage::GetCaption() const
{
    if (m_psp.dwFlags & PSP_USETITLE)
        return m_strCaption;
    CString caption;
    if (m_hWnd)
        GetWindowText(caption);
    return caption;
}

BOOL CPropertyPage::OnSetActive()
{
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // False when a field is refused, which keeps the user on the page.
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    SetModified(FALSE);
    return TRUE;
}

// A page is not ended by its buttons: the window that holds it decides.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}
