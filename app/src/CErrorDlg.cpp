/*
 * Shows collected diagnostics in one text box under a stop icon. AddMessages appends to the text,
 * so it can be called for several sources, but it has to run before the dialog opens, when data
 * exchange copies the text into the control.
 */
#include "CErrorDlg.h"

#include "resource.h"

#include <afx/CWinApp.h>
#include <afx/afxdd.h>
#include <qkernel/DRMessageManager.h>

CErrorDlg::CErrorDlg(CWnd* pParent) : CDialog(IDD_ERROR, pParent) {}

void CErrorDlg::AddMessages(const DRMessageManager& messages)
{
    for (long i = 0; i < messages.getCount(); ++i) {
        m_strText += messages.getFormatedText(i);
        m_strText += L"\r\n";
    }
}

void CErrorDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ERROR_ICON, m_wndIcon);
    DDX_Text(pDX, IDC_ERROR_TEXT, m_strText);
}

BOOL CErrorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A null instance loads the system's shared icon, which must not be destroyed here.
    m_wndIcon.SetIcon(::LoadIcon(nullptr, IDI_HAND));
    if (!m_strHeading.IsEmpty())
        SetDlgItemText(IDC_ERROR_HEADING, m_strHeading);
    return TRUE;
}
