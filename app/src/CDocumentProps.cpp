/*
 * Lets the user edit a puzzle's properties as plain strings held in the dialog's members. Data
 * exchange moves them between controls and members, and the two button handlers change one member
 * each in between. The caller fills the members before showing the dialog and reads them
 * afterwards; nothing here touches the document itself.
 */
#include "CDocumentProps.h"

#include "CZevereApp.h"
#include "resource.h"

#include <afx/CFileDialog.h>
#include <afx/CMenu.h>
#include <afx/afxdd.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereTemplateObject.h>
#include <platform/commdlg.h>
#include <platform/menus.h>

namespace {

constexpr wchar_t kPictureFilter[] = L"Image Files (*.wmf,*.emf)|*.wmf;*.emf|All Files (*.*)|*.*||";

} // namespace

BEGIN_MESSAGE_MAP(CDocumentProps, CDialog)
ON_BN_CLICKED(IDC_PROP_CHANGE_TEMPLATE, OnChangeTemplate)
ON_BN_CLICKED(IDC_PROP_BROWSE_BACKGROUND, OnBrowseBackground)
END_MESSAGE_MAP()

CDocumentProps::CDocumentProps(CWnd* pParent) : CDialog(IDD_DOCPROPERTIES, pParent) {}

void CDocumentProps::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Only the name has a control. The template ID travels beside it, so code that changes one
    // must change the other.
    DDX_Text(pDX, IDC_PROP_TEMPLATE_NAME, m_strTemplateName);
    DDX_Text(pDX, IDC_PROP_AUTHOR, m_strAuthor);
    DDX_Text(pDX, IDC_PROP_INSTITUTION, m_strInstitution);
    DDX_Text(pDX, IDC_PROP_COMMENTS, m_strComments);
    DDX_Text(pDX, IDC_PROP_BACKGROUND, m_strBackground);
}

void CDocumentProps::OnChangeTemplate()
{
    auto* app = dynamic_cast<CZevereApp*>(AfxGetApp());
    CWnd* button = GetDlgItem(IDC_PROP_CHANGE_TEMPLATE);
    CMenu menu;
    if (!app || !button || !menu.CreatePopupMenu() || !app->AppendTemplateMenu(&menu, nullptr))
        return;
    RECT r = {};
    button->GetWindowRect(&r);
    CWnd* main = AfxGetMainWnd();
    // TPM_RETURNCMD hands the chosen command back as the result instead of sending it; 0 means the
    // menu was dismissed.
    const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_NONOTIFY | TPM_RETURNCMD, r.left, r.bottom,
                                                              main ? main->GetSafeHwnd() : GetSafeHwnd()));
    if (chosen == 0)
        return;
    // A menu command is the bitwise complement of the collection index: 0xFFFFFFFD gives index 2.
    DOZ_ZevereTemplateObject* root = getDocumentCollection().getRootObject(static_cast<long>(~chosen));
    if (!root)
        return;
    // Saves what was typed in the other fields, because UpdateData(FALSE) below rewrites all the
    // controls.
    UpdateData(TRUE);
    m_strTemplateID = root->getID().c_str();
    m_strTemplateName = root->getName().c_str();
    UpdateData(FALSE);
}

void CDocumentProps::OnBrowseBackground()
{
    UpdateData(TRUE);
    CFileDialog dialog(TRUE, L"emf", m_strBackground, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kPictureFilter,
                       AfxGetMainWnd(), 0, TRUE);
    if (dialog.DoModal() != IDOK)
        return;
    UpdateData(TRUE);
    m_strBackground = dialog.GetPathName();
    UpdateData(FALSE);
}
