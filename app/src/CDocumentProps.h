#pragma once
// The document properties dialog: the template the puzzle is built on, with a menu to choose another,
// and the puzzle's author, institution, comments and background picture.

#include <afx/CDialog.h>
#include <platform/CString.h>

class CDocumentProps : public CDialog
{
public:
    explicit CDocumentProps(CWnd* pParent = nullptr);

    CString m_strTemplateID;
    CString m_strTemplateName;
    CString m_strAuthor;
    CString m_strInstitution;
    CString m_strComments;
    CString m_strBackground;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnChangeTemplate();
    afx_msg void OnBrowseBackground();
    DECLARE_MESSAGE_MAP()
};
