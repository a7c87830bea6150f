#pragma once
// The New dialog: the user picks the template of a new puzzle by group, with the templates' pictures and
// tips, and decides whether the dialog opens at start-up.

#include <afx/CDialog.h>
#include <afx/CImageList.h>
#include <afx/CListCtrl.h>
#include <afx/CStatic.h>
#include <platform/CString.h>

#include <vector>

class CFileTypeDlg : public CDialog
{
public:
    explicit CFileTypeDlg(CWnd* pParent = nullptr);

    CStatic m_wndTip;
    CListCtrl m_wndTemplates;
    CListCtrl m_wndGroups;
    BOOL m_bShowAtStartup;
    CString m_strTemplateID;
    CImageList m_imageTemplates;
    CImageList m_imageGroups;

    // Fills the template list with the visible templates of group item a.
    void FillTemplates(int a);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnGroupChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTemplateChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTemplateDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // The image of each visible template (by its position among them), -1 where its picture is missing.
    std::vector<int> m_templateImage;
};
