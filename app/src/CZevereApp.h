#pragma once
// The program's application: start-up and shut-down in their fixed order, and the application-level
// commands (New with and without the template dialog, Open, recent files, print set-up, About, help,
// the tip of the day, the template menu of the New button).

#include <ctrlkit/CCLApp.h>

class CMenu;

class CZevereApp : public CCLApp
{
public:
    CZevereApp();
    ~CZevereApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    // Every open by path comes here: it sets CurrentFileType from the path's extension first.
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;

    // The visible templates by group, each item's id the complement of the template's collection index;
    // the template whose id is defaultId is its pop-up's default item. FALSE without a menu handle.
    BOOL AppendTemplateMenu(CMenu* menu, const wchar_t* defaultId);

    afx_msg void OnAppAbout();
    afx_msg void OnHelpContents();
    afx_msg void OnHelpFinder();
    afx_msg void OnHelpIndex();
    afx_msg void OnTipOfTheDay();
    afx_msg void OnFileNewFromTemplate();
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg BOOL OnOpenRecentFile(UINT nID);
    afx_msg void OnTemplateDropDown(NMHDR* pNMHDR, LRESULT* pResult);

protected:
    // The update check reads the product information and fetches through the base.
    friend class CUpdateCheck;
    void ShowHelp(UINT command);

    bool m_bIdleSeen = false;
    DECLARE_MESSAGE_MAP()
};
